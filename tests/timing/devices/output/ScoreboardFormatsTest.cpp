/*
 * Checks, byte for byte, the messages built for each type of scoreboard. The fixture holds one
 * competitor, bib 12, and a formatter; a test picks a type in its options and asks for a finish,
 * running or blank text, while some helpers are called directly. The formatter also remembers
 * whether a board is scrolling, so the scrolling test depends on the order of its calls, and the
 * big table starts each row with a new formatter. The last test covers the properties looked up by
 * type number: names, boards, data bits, parity and baud rates.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CoreHooks.h"
#include "core/TimeTexts.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/ScreenShowing.h"
#include "timing/devices/output/ScoreboardFormats.h"

namespace {

// "0D 20 31" -> the bytes.
QByteArray Hex(const char* hex) { return QByteArray::fromHex(QByteArray(hex).replace(' ', "")); }
// Both sides of a comparison pass through here, so spacing and letter case in the expected hex do
// not matter and a failure prints readable bytes, including NULs and values above 127.
std::string Shown(const QByteArray& b) { return b.toHex(' ').toUpper().toStdString(); }

// Its half has bib 12 as the only competitor, so types that show a name find one for 12 and none
// for 77.
class ScoreboardFormatsTest : public HalfTest {
protected:
    ScoreboardFormatsTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        CompetitorType& c = Append();
        c.Bib = "12";
        // At 14 characters the name exercises both cutting and padding: type 19 shows its first 8
        // characters, SMITHSON, and type 21 fills it up with six blanks to 20.
        c.Name = "SMITHSON, Anna";
        formats.Options.TAG980intensity = 1;
    }
    ScoreboardFormats formats;
};

// Finish (F), running (R) and blank (B) texts of every type but the maker's
// boards, the Southern Cross commands and the text outputs. The running texts
// take the bib as the board's counting bib and ms as the elapsed time.
TEST_F(ScoreboardFormatsTest, EveryTypesTexts)
{
    // One expected text. For a finish ms is the race time, for a running text the elapsed time,
    // and a blank text uses neither it nor the bib. An empty hex string means that no bytes are
    // expected.
    struct Case {
        const char* label;
        int type;
        // Chooses between the usual (0) and the alternate (1) layout of type 2; the rows of other
        // types leave it at 0.
        int alge;
        // F asks for FinishText, R for RunningTexts, and any other letter, here B, for BlankTexts.
        char kind;
        int board;
        const char* bib;
        int place;
        int ms;
        const char* hex;
    };
    // Times are cut, not rounded: 62345 ms is 1:02.345, which a type with hundredths writes as
    // 1:02.34. Type 20's time field is seven characters wide, so 723456 ms becomes 12:03.4 and
    // loses its hundredths. Type 9 writes no separators: bib 5 with 65430 ms is "#", "  5", "1",
    // "05", "43" and a carriage return. Running texts stop at whole seconds, 65400 ms giving 1:05,
    // and leave out the minutes when they are zero. A bib without digits, such as AB on type 2,
    // leaves the bib field blank.
    const Case cases[] = {
        {"T0 finish", 0, 0, 'F', 1, "12", 3, 62345, ""},
        {"T0 running", 0, 0, 'R', 1, "12", 0, 65400, "0D 20 31 32 20 20 20 20 20 20 20 3A 20 31 3A 30 35 2E 0D"},
        {"T0 blank", 0, 0, 'B', 1, "", 0, 0,
         "00 53 31 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 0A 00"},
        {"T1 finish bib 7", 1, 0, 'F', 1, "7", 2, 5430, "FF 3F 3F 37 30 3F 3F 3F 35 34 33 20 20 32 0D"},
        {"T1 finish bib 12", 1, 0, 'F', 1, "12", 3, 62345, "FF 3F 31 32 30 3F 31 30 32 33 34 20 20 33 0D"},
        {"T1 running 1:05", 1, 0, 'R', 1, "12", 0, 65400, "FF 3F 3F 3F 30 3F 31 30 35 3F 3F 30 30 30 0D"},
        {"T1 running 0:05", 1, 0, 'R', 1, "12", 0, 5000, "FF 3F 3F 3F 30 3F 3F 3F 35 3F 3F 30 30 30 0D"},
        {"T1 blank", 1, 0, 'B', 1, "", 0, 0, "FF 3F 3F 3F 3F 3F 3F 3F 3F 3F 3F 3F 3F 3F 0D"},
        {"T2 usual finish", 2, 0, 'F', 1, "12", 3, 62345,
         "0D 20 31 32 20 20 20 20 20 20 20 3A 20 31 3A 30 32 2E 33 34 35 20 33 0D"},
        {"T2 usual running", 2, 0, 'R', 1, "12", 0, 65400, "0D 20 31 32 20 20 20 20 20 20 20 3A 20 31 3A 30 35 2E 0D"},
        {"T2 usual running 0:05", 2, 0, 'R', 1, "12", 0, 5400,
         "0D 20 31 32 20 20 20 20 20 20 20 3A 20 20 3A 20 35 2E 0D"},
        {"T2 usual blank", 2, 0, 'B', 1, "", 0, 0, "20 20 20 20 20 20 20 20 20 20 3A 20 20 3A 20 20 2E 20 20 20 0D"},
        {"T2 alternate finish", 2, 1, 'F', 1, "12", 3, 62345,
         "20 31 32 20 20 20 20 20 20 20 20 20 31 3A 30 32 2E 33 34 20 20 20 0D"},
        {"T2 alternate finish 0:05", 2, 1, 'F', 1, "12", 3, 5430,
         "20 31 32 20 20 20 20 20 20 20 20 20 20 3A 20 35 2E 34 33 20 20 20 0D"},
        {"T2 alternate running", 2, 1, 'R', 1, "12", 0, 65400,
         "20 31 32 20 20 20 20 20 20 20 20 20 31 3A 30 35 2E 20 20 20 20 20 0D"},
        {"T2 alternate blank", 2, 1, 'B', 1, "", 0, 0,
         "20 20 20 20 20 20 20 20 20 20 20 20 20 3A 20 20 2E 20 20 20 20 20 0D"},
        {"T2 bib without digits", 2, 0, 'F', 1, "AB", 3, 62345,
         "0D 20 20 20 20 20 20 20 20 20 20 3A 20 31 3A 30 32 2E 33 34 35 20 33 0D"},
        {"T2 minutes 12", 2, 0, 'F', 1, "12", 3, 723456,
         "0D 20 31 32 20 20 20 20 20 20 20 3A 31 32 3A 30 33 2E 34 35 36 20 33 0D"},
        {"T5 finish 1:23.45", 5, 0, 'F', 1, "12", 3, 83450,
         "00 53 31 20 31 32 20 20 20 20 20 33 20 20 20 20 20 20 20 31 30 32 33 2E 34 35 20 20 0A 00"},
        {"T6 finish board 2 no bib", 6, 0, 'F', 2, "", 3, 83450,
         "00 53 32 20 20 20 20 20 20 20 20 33 20 20 20 20 20 20 20 31 30 32 33 2E 34 35 20 20 0A 00"},
        {"T6 blank board 2", 6, 0, 'B', 2, "", 0, 0,
         "00 53 32 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 0A 00"},
        {"T7 finish", 7, 0, 'F', 1, "12", 3, 62345,
         "41 20 31 32 20 20 20 20 20 20 20 20 20 31 3A 30 32 2E 33 34 35 20 33 0D"},
        {"T7 running", 7, 0, 'R', 1, "12", 0, 65400,
         "41 20 31 32 20 20 20 20 20 20 20 20 20 31 3A 30 35 2E 20 20 20 20 20 0D"},
        {"T7 blank", 7, 0, 'B', 1, "", 0, 0, "41 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 0D"},
        {"T8 finish", 8, 0, 'F', 1, "12", 3, 62345,
         "02 4C 30 09 41 20 31 32 09 20 20 20 20 31 3A 30 32 2E 33 34 35 09 0D 0A"},
        {"T8 running", 8, 0, 'R', 1, "12", 0, 65400,
         "02 4C 30 09 41 20 31 32 09 20 20 20 20 31 3A 30 35 2E 20 20 20 09 0D 0A"},
        {"T8 blank", 8, 0, 'B', 1, "", 0, 0, "02 4C 30 09 41 20 20 20 09 20 20 20 20 20 3A 20 20 2E 20 20 20 09 0D 0A"},
        {"T9 finish 65.43", 9, 0, 'F', 1, "5", 0, 65430, "23 20 20 35 31 30 35 34 33 0D"},
        {"T9 running 65", 9, 0, 'R', 1, "5", 0, 65000, "23 20 20 35 31 30 35 20 20 0D"},
        {"T9 finish 0:05", 9, 0, 'F', 1, "5", 0, 5430, "23 20 20 35 20 20 35 34 33 0D"},
        {"T9 blank", 9, 0, 'B', 1, "", 0, 0, "23 20 20 20 20 20 20 20 20 0D"},
        {"T10 finish", 10, 0, 'F', 1, "12", 3, 62345, "02 4C 30 09 41 20 31 32 20 31 30 32 33 34 09 0D 0A"},
        {"T10 running is the ALGE line", 10, 0, 'R', 1, "12", 0, 65400,
         "0D 20 31 32 20 20 20 20 20 20 20 3A 20 31 3A 30 35 2E 0D"},
        {"T10 blank", 10, 0, 'B', 1, "", 0, 0, "02 4C 30 09 41 20 20 20 20 20 20 20 20 20 09 0D 0A"},
        {"T11 finish writes the place", 11, 0, 'F', 1, "12", 3, 62345,
         "0D 20 20 20 20 20 20 20 20 20 33 3A 20 20 3A 31 30 2E 32 33 34 0D"},
        {"T11 finish place 123 0:05", 11, 0, 'F', 1, "12", 123, 5430,
         "0D 20 20 20 20 20 20 20 20 20 31 3A 32 33 3A 20 20 2E 35 34 33 0D"},
        {"T11 running writes the bib", 11, 0, 'R', 1, "12", 0, 65400,
         "0D 20 20 20 20 20 20 20 20 20 31 3A 32 20 3A 31 30 2E 35 20 20 0D"},
        {"T11 running without bib", 11, 0, 'R', 1, "", 0, 15400,
         "0D 20 20 20 20 20 20 20 20 20 20 3A 20 20 3A 20 31 2E 35 20 20 0D"},
        {"T11 blank", 11, 0, 'B', 1, "", 0, 0, "20 20 20 20 20 20 20 20 20 20 3A 20 20 3A 20 20 2E 20 20 20 0D"},
        {"T12 finish board 1", 12, 0, 'F', 1, "12", 3, 62345,
         "0D 42 20 31 32 20 20 20 20 20 20 20 3A 20 31 3A 30 32 2E 33 34 35 20 33 0D"},
        {"T12 finish board 2", 12, 0, 'F', 2, "12", 3, 62345,
         "0D 44 20 31 32 20 20 20 20 20 20 20 3A 20 31 3A 30 32 2E 33 34 35 20 33 0D"},
        {"T12 running board 2", 12, 0, 'R', 2, "12", 0, 65400,
         "0D 44 20 31 32 20 20 20 20 20 20 20 3A 20 31 3A 30 35 2E 0D"},
        {"T12 blank board 1", 12, 0, 'B', 1, "", 0, 0,
         "42 20 20 20 20 20 20 20 20 20 20 3A 20 20 3A 20 20 2E 20 20 20 0D"},
        {"T12 blank board 2", 12, 0, 'B', 2, "", 0, 0,
         "44 20 20 20 20 20 20 20 20 20 20 3A 20 20 3A 20 20 2E 20 20 20 0D"},
        {"T13 finish", 13, 0, 'F', 1, "12", 3, 62345, "02 31 32 20 31 3A 30 32 2E 33 34 0A"},
        {"T13 running", 13, 0, 'R', 1, "12", 0, 65400, "02 31 32 20 31 3A 30 35 20 20 20 0A"},
        {"T18 finish", 18, 0, 'F', 1, "12", 3, 62345, "20 31 3A 30 32 2E 33 34 0D"},
        {"T18 finish 0:05", 18, 0, 'F', 1, "12", 3, 5430, "20 20 20 20 35 2E 34 33 0D"},
        {"T18 running", 18, 0, 'R', 1, "12", 0, 65400, "20 31 3A 30 35 2E 20 20 0D"},
        {"T18 blank", 18, 0, 'B', 1, "", 0, 0, "20 20 20 20 20 20 20 20 0D"},
        {"T19 finish not found", 19, 0, 'F', 1, "77", 3, 62345,
         "20 31 3A 30 32 2E 33 34 42 20 37 37 20 52 20 33 20 20 20 20 20 20 20 20 0D"},
        {"T19 finish found", 19, 0, 'F', 1, "12", 3, 62345,
         "20 31 3A 30 32 2E 33 34 42 20 31 32 20 52 20 33 53 4D 49 54 48 53 4F 4E 0D"},
        {"T19 running found", 19, 0, 'R', 1, "12", 0, 65400,
         "20 31 3A 30 35 2E 20 20 42 20 31 32 20 20 20 20 53 4D 49 54 48 53 4F 4E 0D"},
        {"T19 blank", 19, 0, 'B', 1, "", 0, 0,
         "20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 0D"},
        {"T23 finish", 23, 0, 'F', 1, "12", 3, 62345,
         "02 31 32 20 31 3A 30 32 2E 33 34 0A 02 32 32 31 32 20 20 20 20 20 33 0A"},
        {"T23 finish no place", 23, 0, 'F', 1, "A12", 0, 62345,
         "02 31 32 20 31 3A 30 32 2E 33 34 0A 02 32 32 41 31 32 20 20 20 20 20 0A"},
        {"T23 running", 23, 0, 'R', 1, "A12", 0, 65400,
         "02 31 32 20 31 3A 30 35 20 20 20 0A 02 32 32 31 32 20 20 20 20 20 20 0A"},
        {"T20 finish", 20, 0, 'F', 1, "12", 3, 62345,
         "1B 40 53 00 00 00 00 00 02 31 32 20 03 36 1B 40 53 28 00 00 00 00 02 31 3A 30 32 2E 33 34 03 3D 1B 40 53 6B "
         "00 00 00 00 02 20 33 03 71"},
        {"T20 finish 12 minutes no place", 20, 0, 'F', 1, "12", 0, 723456,
         "1B 40 53 00 00 00 00 00 02 31 32 20 03 36 1B 40 53 28 00 00 00 00 02 31 32 3A 30 33 2E 34 03 3D 1B 40 53 6B "
         "00 00 00 00 02 20 20 03 5E"},
        {"T20 running", 20, 0, 'R', 1, "12", 0, 5400,
         "1B 40 53 00 00 00 00 00 02 31 32 20 03 36 1B 40 53 28 00 00 00 00 02 20 20 20 35 2E 20 20 03 5E 1B 40 53 6B "
         "00 00 00 00 02 20 20 03 5E"},
        {"T21 finish board 2 is line 3", 21, 0, 'F', 2, "12", 3, 62345,
         "1B 40 53 00 00 20 00 00 02 31 32 20 03 56 1B 40 53 28 00 20 00 00 02 31 3A 30 32 2E 33 34 03 5D 1B 40 53 6B "
         "00 20 00 00 02 20 33 03 11 1B 40 53 00 00 30 00 00 02 53 4D 49 54 48 53 4F 4E 2C 20 41 6E 6E 61 20 20 20 20 "
         "20 20 03 62"},
        {"T21 running board 1", 21, 0, 'R', 1, "12", 0, 65400,
         "1B 40 53 00 00 00 00 00 02 31 32 20 03 36 1B 40 53 28 00 00 00 00 02 31 3A 30 35 2E 20 20 03 19 1B 40 53 6B "
         "00 00 00 00 02 20 20 03 5E 1B 40 53 00 00 10 00 00 02 53 4D 49 54 48 53 4F 4E 2C 20 41 6E 6E 61 20 20 20 20 "
         "20 20 03 42"},
        {"T22 finish", 22, 0, 'F', 2, "12", 3, 62345,
         "1B 40 53 00 00 00 00 00 02 33 20 03 06 1B 40 53 1A 00 00 00 00 02 20 31 32 03 50 1B 40 53 3C 00 00 00 00 02 "
         "53 4D 49 54 48 53 4F 4E 2C 20 41 6E 6E 61 20 20 20 20 20 20 03 6E 1B 40 53 C7 00 00 00 00 02 31 3A 30 32 2E "
         "33 34 03 5C"},
        {"T22 running board 2", 22, 0, 'R', 2, "12", 0, 5400,
         "1B 40 53 00 00 20 00 00 02 20 20 03 13 1B 40 53 1A 00 20 00 00 02 20 31 32 03 70 1B 40 53 3C 00 20 00 00 02 "
         "53 4D 49 54 48 53 4F 4E 2C 20 41 6E 6E 61 20 20 20 20 20 20 03 0E 1B 40 53 C7 00 20 00 00 02 20 FF 20 35 FF "
         "20 20 03 4D"},
        {"T22 finish not found", 22, 0, 'F', 1, "77", 3, 62345, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new formatter per row drops the options and any scrolling state of the row before. It
        // also drops the intensity set by the fixture, which is why that is assigned again below.
        formats = ScoreboardFormats();
        formats.Options.Type = c.type;
        formats.Options.AlgeFormat = c.alge;
        formats.Options.TAG980intensity = 1;
        QByteArray got;
        // A finish is a single text, while running and blank texts come as lists. Their entries
        // are joined before the comparison, so this table checks the bytes and their order but not
        // where one message ends and the next begins.
        if (c.kind == 'F')
            got = formats.FinishText(c.board, c.bib, c.place, c.ms, 1);
        else
            for (const QByteArray& text :
                 c.kind == 'R' ? formats.RunningTexts(c.board, c.bib, c.ms, 1) : formats.BlankTexts(c.board))
                got += text;
        EXPECT_EQ(Shown(got), Shown(Hex(c.hex)));
    }
}

// Blanking takes nine messages, one for each display line. The byte after 02 is the line's digit,
// 31 in the first message and 39 in the last, followed by 31 and eight blanks.
TEST_F(ScoreboardFormatsTest, HL980BlanksEveryDisplayLine)
{
    for (int type : {SBType::HL980, SBType::TwoHL980}) {
        formats.Options.Type = type;
        const QList<QByteArray> texts = formats.BlankTexts(1);
        // ASSERT ends the test here if the list has another length, so the fixed indexes 0 and 8
        // below are not used on a shorter list.
        ASSERT_EQ(texts.size(), 9);
        EXPECT_EQ(Shown(texts[0]), Shown(Hex("02 31 31 20 20 20 20 20 20 20 20 0A")));
        EXPECT_EQ(Shown(texts[8]), Shown(Hex("02 39 31 20 20 20 20 20 20 20 20 0A")));
    }
}

// Another text may leave thousandths set; the HL 980 boards keep the race's
// hundredths.
TEST_F(ScoreboardFormatsTest, HL980FinishKeepsTheRacePrecision)
{
    // The precision is shared state outside the formatter. With thousandths asked for, 62345 ms
    // must still end in .34 and not in .345.
    SetTimePrecision(1000);
    for (int type : {SBType::HL980, SBType::TwoHL980}) {
        formats.Options.Type = type;
        // The intensity shows in the byte after the line digit: 0 gives 33 here, while the type 13
        // and 23 rows of the big table, with intensity 1, have 32.
        formats.Options.TAG980intensity = 0;
        // Only the beginning is compared because the type with two displays adds a second message
        // for the bib and place behind this one.
        EXPECT_TRUE(formats.FinishText(1, "12", 3, 62345, 1).startsWith(Hex("02 31 33 20 31 3A 30 32 2E 33 34 0A")));
    }
}

// Harrowmeade's boards: the wanted 10 characters and the one-character
// messages that bring the board there.
TEST_F(ScoreboardFormatsTest, MakersBoardsTexts)
{
    struct Case {
        const char* bib;
        int place;
        int ms;
        const char* want;
    };
    // The ten characters are three for the bib, two for the place and five for the time without
    // separators: " 12", " 3" and "10234" for 1:02.34. Place 0 is left blank, and 100 is capped at
    // 99. Bib 1000 does not fit its three characters and AB has no digits, so both leave the field
    // blank while place and time still appear.
    for (const Case c :
         {Case{"12", 3, 62345, " 12 310234"}, Case{"7", 0, 5430, "  7    543"}, Case{"7", 100, 5430, "  799  543"},
          Case{"1000", 5, 125000, "    520500"}, Case{"AB", 12, 65430, "   1210543"}})
        EXPECT_EQ(ScoreboardFormats::MakersFinishText(c.bib, c.place, c.ms), c.want) << c.bib;

    // A running text keeps the first five characters already on the board, bib and place, and
    // replaces only the time. The hundredths are blank, so 65400 ms turns "10234" into "105  ".
    EXPECT_EQ(ScoreboardFormats::MakersRunningText(" 12 310234", 65400), " 12 3105  ");
    EXPECT_EQ(ScoreboardFormats::MakersRunningText("  7       ", 5400), "  7    5  ");
    // A count starts with the bib and seven blanks, which also wipes the last finisher's place. A
    // bib of four digits gives ten blanks, not a shortened number.
    EXPECT_EQ(ScoreboardFormats::MakersCountStartText("7"), "  7       ");
    EXPECT_EQ(ScoreboardFormats::MakersCountStartText("1000"), "          ");

    struct Message {
        int board;
        int position;
        QChar c;
        const char* hex;
    };
    // The first digit is the board less 1 and the second is 10 less the position, so board 2,
    // position 3 begins with "17". Positions count from the left, which makes the rightmost one 0.
    // B and R are replaced by one special byte each in either case, but p only in lower case. A
    // character the board cannot show, such as x or P, is left out and just the address and
    // carriage return remain.
    for (const Message m :
         {Message{1, 10, ' ', "30 30 20 0D"}, Message{1, 1, '7', "30 39 37 0D"}, Message{2, 3, 'B', "31 37 FC 0D"},
          Message{2, 4, 'b', "31 36 FC 0D"}, Message{1, 5, 'R', "30 35 D0 0D"}, Message{1, 6, 'r', "30 34 D0 0D"},
          Message{1, 7, 'p', "30 33 F3 0D"}, Message{1, 8, 'x', "30 32 0D"}, Message{1, 9, 'P', "30 31 0D"}})
        EXPECT_EQ(Shown(ScoreboardFormats::MakersCharacterMessage(m.board, m.position, m.c)), Shown(Hex(m.hex)))
            << m.c.toLatin1();
}

// Both commands begin and end with a NUL byte, so they must be handled with their length and not
// as C strings. The bib line carries the board's digit after the S. The count command drops the
// fraction: 65400 ms is written as 0H 01M 05.000S.
TEST_F(ScoreboardFormatsTest, SouthernCrossCommands)
{
    EXPECT_EQ(Shown(ScoreboardFormats::SouthernCrossBibLine(2, "12")),
              Shown(Hex("00 53 32 20 31 32 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 0A 00")));
    EXPECT_EQ(Shown(ScoreboardFormats::CountFrom(65400)),
              Shown(Hex("00 54 31 20 30 48 20 30 31 4D 20 30 35 2E 30 30 30 53 0A 00")));
}

// The checksum starts from the 27 of ESC and adds byte after byte, taking off 128 at most once per
// addition. That is how 381 can leave 253, and why the final value is not always below 128.
TEST_F(ScoreboardFormatsTest, MicrogateFrameAndLeaderRow)
{
    // ESC "AS00" + 20 blanks + ETX.
    EXPECT_EQ(Shown(MicroGraphSBString(1, QString())),
              Shown(Hex("1B 41 53 30 30 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 03 12")));
    // 27 + 0xF0 = 267 -> 139; + 3 = 142 -> 14.
    EXPECT_EQ(Shown(MicroGraphFrame(Hex("F0"))), Shown(Hex("1B F0 03 0E")));
    // 27 + 99 = 126; + 255 = 381 -> 253; + 3 = 256 -> 128: a checksum above 127 goes out as it is.
    EXPECT_EQ(Shown(MicroGraphFrame(Hex("63 FF"))), Shown(Hex("1B 63 FF 03 80")));

    // The time column at x 71 and row 0: " " 0xFF "41.73", running " " 0xFF "41" 0xFF and two blanks.
    const QByteArray row = MicroGraphRowString(SBType::Micrograph, 1, 120, "7", "ignored", " 41.73 ", false);
    // Three frames follow each other, for rank, bib and time. The given name does not appear in
    // this row type, and the blanks around the time are trimmed. First checksum: 27 + 64 = 91, +
    // 83 = 174 -> 46, + 2 = 48, + 57 = 105, + 57 = 162 -> 34, + 3 = 37, which is hex 25.
    EXPECT_EQ(Shown(row), Shown(Hex("1B 40 53 00 00 00 00 00 02 39 39 03 25"  // rank 120 shows 99
                                    "1B 40 53 1A 00 00 00 00 02 20 20 37 03 44"
                                    "1B 40 53 47 00 00 00 00 02 20 FF 34 31 2E 37 33 03 16")));
    // A running row replaces the last three characters of the time, here ".73", with 0xFF and two
    // blanks. The field keeps its width, so nothing of an older time stays visible at the end.
    EXPECT_TRUE(MicroGraphRowString(SBType::Micrograph, 1, 0, "7", "", "41.73", true)
                    .endsWith(Hex("02 20 FF 34 31 FF 20 20 03 3D")));
    // Rank 0 is two blanks; a time shorter than three characters is replaced whole.
    EXPECT_TRUE(MicroGraphRowString(SBType::Micrograph, 1, 0, "7", "", "1.", true)
                    .startsWith(Hex("1B 40 53 00 00 00 00 00 02 20 20 03")));
    // With only two characters there is nothing to keep in front of the replacement, so "1."
    // disappears and the field holds just 0xFF and two blanks.
    EXPECT_TRUE(MicroGraphRowString(SBType::Micrograph, 1, 0, "7", "", "1.", true).endsWith(Hex("02 FF 20 20 03 39")));
}

// The Quorvane boards: a finish scrolls (line A behind a stop-scroll), and
// the next running text stops the scrolling first.
TEST_F(ScoreboardFormatsTest, QuorvaneScrollingAndStatic)
{
    formats.Options.Type = SBType::Quorvane;
    formats.Options.ScrollSpeed = 5;
    formats.Options.BoardsWide = 2;
    formats.Options.NumericOnly = true;
    // With NumericOnly set the finish shows no name, and place 0 goes out as "(0)". The finish on
    // the other type below, with NumericOnly off, leaves out the 0 and adds the name.
    const QByteArray finish = formats.FinishText(1, "12", 0, 62345, 1);
    EXPECT_EQ(Shown(finish), Shown(Hex("1B 41 72 03 51"
                                       "1B 41 4F 30 30 31 38 30 30 35 31 32 20 20 31 3A 30 32 2E 33 34 20 28 30 29 "
                                       "20 20 20 20 20 03 52")));
    // The flag is kept per board number. FinishText sets it, and the next running or blank text
    // for that board reads it, so the calls from here on must stay in this order.
    EXPECT_TRUE(formats.MicrotabScrolling[1]);
    // Two messages come back because board 1 is still scrolling: first the command that stops it,
    // then the static text. A static text sent alone would meet a board that is still in scrolling
    // mode.
    const QList<QByteArray> running = formats.RunningTexts(1, "12", 5400, 1);
    ASSERT_EQ(running.size(), 2);
    EXPECT_EQ(Shown(running[0]), Shown(Hex("1B 41 72 03 51")));
    EXPECT_EQ(Shown(running[1]),
              Shown(Hex("1B 41 53 30 30 31 32 20 20 20 20 3A 30 35 20 20 20 20 20 20 20 20 20 20 20 03 74")));
    EXPECT_FALSE(formats.MicrotabScrolling[1]);
    // The flag was cleared by the call before, so the next second needs only the static text and
    // the stop command is not repeated every second.
    EXPECT_EQ(formats.RunningTexts(1, "12", 6400, 1).size(), 1);

    // The same formatter goes on with another type, so state left from board 1 is still in it.
    // Board 2 has a flag of its own.
    formats.Options.Type = SBType::Quorvane2;
    formats.Options.NumericOnly = false;
    // Board 2 scrolls on line C; a place of 0 is left out, the name follows.
    EXPECT_EQ(Shown(formats.FinishText(2, "12", 0, 5430, 1)),
              Shown(Hex("1B 43 4F 30 30 31 38 30 30 35 31 32 20 20 35 2E 34 33 20 20 53 4D 49 54 48 53 4F 4E 2C 20 "
                        "41 6E 6E 61 20 20 20 03 5A")));
    EXPECT_TRUE(formats.MicrotabScrolling[2]);
    // value(0) returns an empty array if the list is empty, so a missing text fails the comparison
    // instead of reading outside the list. Blanking ends the scrolling too, as the check of the
    // flag below shows.
    EXPECT_EQ(Shown(formats.BlankTexts(2).value(0)), Shown(Hex("1B 43 52 03 33")));
    EXPECT_FALSE(formats.MicrotabScrolling[2]);
}

// While a timing screen shows, board 2 of the two-high Micrograph (the
// combined time on line 3) carries no bib and no name row.
TEST_F(ScoreboardFormatsTest, Micrograph2HighBoard2DuringTiming)
{
    formats.Options.Type = SBType::Micrograph2High;
    ScreenShowing screens(TimingScreen::SingleCourse, 2);
    // Registers a pointer to a local object, so it has to be taken back before the test ends. The
    // checks in between are EXPECTs, which do not return early, so a failed comparison still
    // reaches the reset.
    SetTimingScreens(&screens);
    // Without a timing screen, the type 21 row of the big table has the same bib on board 2 in its
    // first frame and a fourth frame with the name. Here the bib frame holds three blanks and the
    // name frame is missing, while the time and place frames are unchanged.
    EXPECT_EQ(Shown(formats.FinishText(2, "12", 3, 62345, 3)),
              Shown(Hex("1B 40 53 00 00 20 00 00 02 20 20 20 03 33"
                        "1B 40 53 28 00 20 00 00 02 31 3A 30 32 2E 33 34 03 5D"
                        "1B 40 53 6B 00 20 00 00 02 20 33 03 11")));
    SetTimingScreens(nullptr);
}

// A type's number is its index in the list of names, so inserting a name in the middle would shift
// every type behind it. The literal 24 here and in the loop has to follow when a type is added.
TEST_F(ScoreboardFormatsTest, TypeTable)
{
    const QStringList names = ScoreboardTypeNames();
    ASSERT_EQ(names.size(), 24);
    EXPECT_EQ(names[0], "none");
    EXPECT_EQ(names[10], "TAG Heuer mode \"000\"");
    EXPECT_EQ(names[23], "2 x TAG HL 980 (Alpha Numeric)");
    for (int type = 0; type < 24; ++type) {
        // Six types have two boards. Type 23 is not one of them: despite the "2 x" in its name it
        // counts as a single board, and its finish text carries both displays' lines.
        const bool two = type == 4 || type == 6 || type == 12 || type == 17 || type == 21 || type == 22;
        EXPECT_EQ(NumberOfBoardsOfType(type), two ? 2 : 1) << type;
        // Type 9 is the exception twice over, with 7 data bits and even parity; the other types
        // use 8 bits without even parity.
        EXPECT_EQ(ScoreboardDataBits(type), type == 9 ? 7 : 8) << type;
        EXPECT_EQ(ScoreboardEvenParity(type), type == 9) << type;
    }
    // The lists are compared with their order, lowest rate first. The parentheses around each list
    // protect its commas from the macro.
    EXPECT_EQ(ScoreboardBaudRates(0), (QList<int>{1200, 2400}));
    EXPECT_EQ(ScoreboardBaudRates(4), (QList<int>{1200, 2400, 9600}));
    EXPECT_EQ(ScoreboardBaudRates(15), (QList<int>{2400, 9600}));
    EXPECT_EQ(ScoreboardBaudRates(23), (QList<int>{9600}));
    EXPECT_EQ(ScoreboardBaudRates(9), (QList<int>{1200}));
    EXPECT_EQ(ScoreboardBaudRates(20), (QList<int>{1200, 2400, 4800, 9600}));
}

}  // namespace
