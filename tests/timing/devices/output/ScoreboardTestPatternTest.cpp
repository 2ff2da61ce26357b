// The "Scoreboard" page's rules: the type change, the test patterns (bytes
// written by hand from the pattern table) and the RTNM screen selection.

#include <gtest/gtest.h>

#include "tests/support/GlobalsFixture.h"
#include "tests/support/ScriptedScoreboardClock.h"
#include "tests/support/SteppedScheduler.h"
#include "timing/devices/input/PacedSerialLine.h"
#include "timing/devices/input/SerialLineOut.h"
#include "timing/devices/output/ScoreboardEngine.h"
#include "timing/devices/output/ScoreboardTest.h"

namespace {

// Spaces in the literal only group the bytes by field and are stripped before decoding, so "0D 42"
// and "0D42" give the same two bytes.
QByteArray Hex(const char* hex) { return QByteArray::fromHex(QByteArray(hex).replace(' ', "")); }

// ---------------------------------------------------------------- type change

struct TypeChangeCase {
    // The first four fields are the rule's inputs: the chosen type, the rate shown before the
    // change, whether the window shows, and the stored type. From sbIndex on they are expected
    // results. The cases fill the struct by position, so a field added or moved here shifts the
    // meaning of every case.
    int item;
    const char* shownBaud;
    bool showing;
    int sbIndexBefore;
    int sbIndex;
    QStringList bauds;
    const char* baud;
    const char* parity;
    int dataBits;
    bool enabled;
    bool alge, tag980, rtnm, microtab;
};

TEST(ScoreboardTypeChange, BaudsFramingAndControlsPerType)
{
    const QStringList b1200{"1200"};
    const QStringList b9600{"9600"};
    // All four rates are on offer, so the 1200 expected for a shown 9600 or 4800 comes from the
    // window showing and not from the fallback to the first rate.
    const QStringList microgate{"1200", "2400", "4800", "9600"};
    const TypeChangeCase cases[] = {
        // Electronumerics: 1200 only, even parity, 7 bits.
        {9, "9600", false, 1, 9, b1200, "1200", "E", 7, true, false, false, false, false},
        // A Microgate display while the window shows is forced to 1200 ...
        {16, "9600", true, 0, 16, microgate, "1200", "N", 8, true, false, false, false, true},
        {17, "4800", true, 0, 17, microgate, "1200", "N", 8, true, false, false, false, true},
        // ... and keeps its rate at start-up.
        {16, "9600", false, 0, 16, microgate, "9600", "N", 8, true, false, false, false, true},
        // A rate the type does not offer becomes its first.
        {2, "1200", false, 0, 2, {"2400", "9600"}, "2400", "N", 8, true, true, false, false, false},
        {13, "2400", false, 0, 13, b9600, "9600", "N", 8, true, false, true, false, false},
        {23, "9600", false, 0, 23, b9600, "9600", "N", 8, true, false, true, false, false},
        {14, "9600", false, 0, 14, {"2400", "9600"}, "9600", "N", 8, true, false, false, true, false},
        {15, "2400", false, 0, 15, {"2400", "9600"}, "2400", "N", 8, true, false, false, true, false},
        {6, "9600", false, 0, 6, {"1200", "2400"}, "1200", "N", 8, true, false, false, false, false},
        // "none" keeps the stored type, empties the rate and disables the list.
        {0, "1200", true, 9, 9, {}, "", "N", 8, false, false, false, false, false},
    };
    for (const TypeChangeCase& c : cases) {
        SCOPED_TRACE(c.item);
        // The rule returns its whole result as a value, so the test needs no window. With type 2
        // and "1200" shown, the list 2400, 9600 lacks the rate and the first entry, 2400, is
        // taken; with type 14 and "9600" the rate is in the same list and stays.
        const ScoreboardTypeView v =
            SBTypeChangeRule(c.item, QString::fromLatin1(c.shownBaud), c.showing, c.sbIndexBefore);
        EXPECT_EQ(v.SBIndex, c.sbIndex);
        EXPECT_EQ(v.BaudItems, c.bauds);
        EXPECT_EQ(v.Baud, QString::fromLatin1(c.baud));
        EXPECT_EQ(v.ParityLabel, QString::fromLatin1(c.parity));
        EXPECT_EQ(v.DataBits, c.dataBits);
        // The label must be the same number as DataBits, including for "none", which still reports
        // 8 bits and parity N although it has no rate.
        EXPECT_EQ(v.BitsLabel, QString::number(c.dataBits));
        EXPECT_EQ(v.BaudListEnabled, c.enabled);
        EXPECT_EQ(v.ALGEradioVisible, c.alge);
        EXPECT_EQ(v.TAG980ButtonVisible, c.tag980);
        EXPECT_EQ(v.DefineRTNMButtonVisible, c.rtnm);
        EXPECT_EQ(v.MicrotabControlsVisible, c.microtab);
    }
}

TEST(ScoreboardTypeChange, PreviewLayoutPerType)
{
    EXPECT_FALSE(ScoreboardTestLayoutOf(1).SecondLineUsed);
    EXPECT_TRUE(ScoreboardTestLayoutOf(6).SecondLineUsed);
    EXPECT_TRUE(ScoreboardTestLayoutOf(12).SecondLineUsed);
    // The preview size is a matter of its own: type 20 has two lines and type 22 four, and the
    // note shown for 20 is absent for 21.
    EXPECT_EQ(ScoreboardTestLayoutOf(20).PreviewLines, 2);
    EXPECT_TRUE(ScoreboardTestLayoutOf(20).WidePanel);
    EXPECT_TRUE(ScoreboardTestLayoutOf(20).NoteVisible);
    EXPECT_EQ(ScoreboardTestLayoutOf(22).PreviewLines, 4);
    EXPECT_FALSE(ScoreboardTestLayoutOf(21).NoteVisible);
    EXPECT_FALSE(ScoreboardTestLayoutOf(13).WidePanel);
    EXPECT_TRUE(ScoreboardTestLayoutOf(14).TextOutputPreview);
}

// ---------------------------------------------------------------- patterns

class ScoreboardPatternTest : public GlobalsTest {
protected:
    // Builds a new pattern on each call, so its counting starts over, while formats lives on for
    // the whole test and keeps options set earlier. The pattern is gone on return; a test that
    // needs it after stepping, for example for EndTexts, must build its own.
    QList<ScoreboardTestStep> Steps(int type, int count)
    {
        formats.Options.Type = type;
        ScoreboardTestPattern pattern(type, formats, [this]() { return timeOfDay; });
        QList<ScoreboardTestStep> steps;
        for (int i = 0; i < count; ++i)
            steps << pattern.Next();
        return steps;
    }
    ScoreboardFormats formats;
    // 32,707,000 ms since midnight, that is 09:05:07.00. The lambda in Steps reads this field when
    // it is called, so the samples do not depend on the real clock.
    int32_t timeOfDay = (9 * 3600 + 5 * 60 + 7) * 1000;
};

TEST_F(ScoreboardPatternTest, TagHeuerDigitCountsOneToNineThenZero)
{
    // Eleven steps cover one full round of ten digits plus the first repeat: step index 8 would
    // show 9, index 9 shows 0 and index 10 is back at 1.
    const QList<ScoreboardTestStep> steps = Steps(1, 11);
    EXPECT_EQ(steps[0].Texts, QList<QByteArray>{Hex("FF 31313131313131313131313131 0D")});
    EXPECT_EQ(steps[1].Texts, QList<QByteArray>{Hex("FF 32323232323232323232323232 0D")});
    EXPECT_EQ(steps[9].Texts, QList<QByteArray>{Hex("FF 30303030303030303030303030 0D")});
    EXPECT_EQ(steps[10].Texts, steps[0].Texts);
    EXPECT_EQ(steps[0].WaitMs, 3000);
    EXPECT_EQ(steps[0].Preview.value(0), QStringLiteral("111 1 11:11.11 111"));
}

TEST_F(ScoreboardPatternTest, SouthernCrossBoardOneCountsFromZeroBoardTwoFromNine)
{
    const QList<ScoreboardTestStep> one = Steps(5, 1);
    // ASSERT stops the test here if the count is wrong; the indexing below would otherwise read
    // past the end of the list.
    ASSERT_EQ(one[0].Texts.size(), 1);
    EXPECT_EQ(one[0].Texts[0], Hex("00 53 31 3030303030303030303030303030303030303030303030 20 20 0A 00"));
    // Three leading bytes, 23 digits and four closing bytes make 30.
    EXPECT_EQ(one[0].Texts[0].size(), 30);

    // At step n, counted from 0, board one shows n and board two (n + 9) mod 10, so the pair goes
    // from 0 and 9 to 1 and 0. The second board wraps a step after the first one starts.
    const QList<ScoreboardTestStep> two = Steps(6, 2);
    ASSERT_EQ(two[0].Texts.size(), 2);
    EXPECT_EQ(two[0].Texts[1], Hex("00 53 32 3939393939393939393939393939393939393939393939 20 20 0A 00"));
    EXPECT_EQ(two[1].Texts[0], Hex("00 53 31 3131313131313131313131313131313131313131313131 20 20 0A 00"));
    EXPECT_EQ(two[1].Texts[1], Hex("00 53 32 3030303030303030303030303030303030303030303030 20 20 0A 00"));
    EXPECT_EQ(two[0].WaitMs, 7000);
    EXPECT_EQ(two[0].Preview, (QStringList{QString(23, '0'), QString(23, '9')}));
}

TEST_F(ScoreboardPatternTest, TwoAlgeBoardsShowDAndDPlusFive)
{
    // Because d stays below 5, d + 5 is always a single digit and each board keeps its text width:
    // 4 gives 9, and 0 gives 5. The sixth step is needed to see the round close.
    const QList<ScoreboardTestStep> steps = Steps(12, 6);
    // d = 1: board B shows 1, board D 6.
    EXPECT_EQ(steps[0].Texts, (QList<QByteArray>{Hex("0D 42 2020202020202020 31313A31313A31312E3131 20 0D"),
                                                 Hex("0D 44 2020202020202020 36363A36363A36362E3636 20 0D")}));
    // d runs 1, 2, 3, 4, 0: the fifth step shows 0 and 5, the sixth 1 and 6.
    EXPECT_EQ(steps[4].Texts, (QList<QByteArray>{Hex("0D 42 2020202020202020 30303A30303A30302E3030 20 0D"),
                                                 Hex("0D 44 2020202020202020 35353A35353A35352E3535 20 0D")}));
    EXPECT_EQ(steps[5].Texts, steps[0].Texts);
    EXPECT_EQ(steps[0].Preview, (QStringList{"11:11:11.11", "66:66:66.66"}));
}

TEST_F(ScoreboardPatternTest, HL980LettersThenBoardNumbersAtTheChosenBrightness)
{
    formats.Options.TAG980intensity = 1;  // "2 Medium": G = 2
    const QList<ScoreboardTestStep> steps = Steps(13, 3);
    // One text goes to each of nine boards, numbered by the second byte from "1" to "9". The third
    // byte is the brightness, one more than the stored option here: 1 is sent as "2".
    ASSERT_EQ(steps[0].Texts.size(), 9);
    EXPECT_EQ(steps[0].Texts[0], Hex("02 31 32 4141414141414141 0A"));
    EXPECT_EQ(steps[0].Texts[8], Hex("02 39 32 4141414141414141 0A"));
    ASSERT_EQ(steps[1].Texts.size(), 9);
    // The board number stands between four and three blanks, which fills the same eight characters
    // as the letters do. Number steps lie between letter steps, so the letter advances only every
    // second step: A, numbers, B.
    EXPECT_EQ(steps[1].Texts[2], Hex("02 33 32 20202020 33 202020 0A"));
    EXPECT_EQ(steps[1].Preview.value(0), QStringLiteral("The Board Number"));
    EXPECT_EQ(steps[2].Texts[0], Hex("02 31 32 4242424242424242 0A"));
    EXPECT_EQ(steps[0].WaitMs, 2000);
    EXPECT_EQ(steps[1].WaitMs, 2000);
}

TEST_F(ScoreboardPatternTest, MicrographRowsRunningAndFixed)
{
    const QList<ScoreboardTestStep> steps = Steps(20, 2);
    // Row 1: rank 0 (two blanks), bib "123", 1 s as a running time
    // (" " FF " 1" FF "  "); row 2: rank 1, bib "8", "41.73" (" " FF "41.73").
    const QByteArray row1 =
        Hex("1B 40 53 00 00 00 00 00 02 20 20 03 73"
            "1B 40 53 1A 00 00 00 00 02 31 32 33 03 63"
            "1B 40 53 47 00 00 00 00 02 20 FF 20 31 FF 20 20 03 29");
    // Differs from row 1 in the sixth byte of each field, 10 instead of 00, as well as in the
    // texts. The fourth byte, 00, 1A or 47, is the same in both rows for the same field.
    const QByteArray row2 =
        Hex("1B 40 53 00 00 10 00 00 02 31 20 03 14"
            "1B 40 53 1A 00 10 00 00 02 20 20 38 03 55"
            "1B 40 53 47 00 10 00 00 02 20 FF 34 31 2E 37 33 03 26");
    EXPECT_EQ(steps[0].Texts, (QList<QByteArray>{row1, row2}));
    EXPECT_EQ(steps[0].WaitMs, 1000);
    // Only the first row changes between steps; the second holds a fixed time and must come out
    // byte for byte the same.
    EXPECT_EQ(steps[1].Texts.value(1), row2);
    EXPECT_NE(steps[1].Texts.value(0), row1);  // the running time moved on
    EXPECT_EQ(Steps(21, 1)[0].Texts.size(), 4);
    EXPECT_EQ(Steps(22, 1)[0].Preview.size(), 4);
}

TEST_F(ScoreboardPatternTest, MakersBoardsOnePositionPerStepFromTheRight)
{
    const QList<ScoreboardTestStep> one = Steps(3, 1);
    EXPECT_EQ(one[0].Texts, QList<QByteArray>{QByteArray("000\r")});
    EXPECT_EQ(one[0].WaitMs, 333);

    // Each text is board digit, position digit, shown digit and CR, so "195" means board two,
    // position 9, digit 5. Eleven steps make one sweep over ten positions and the start of the
    // next.
    const QList<ScoreboardTestStep> two = Steps(4, 11);
    // Sweep 0: board 1 shows 0, board 2 shows 5; position digit 0 is the
    // rightmost position.
    EXPECT_EQ(two[0].Texts, (QList<QByteArray>{"000\r", "105\r"}));
    EXPECT_EQ(two[0].Preview, (QStringList{"         0", "         5"}));
    EXPECT_EQ(two[9].Texts, (QList<QByteArray>{"090\r", "195\r"}));
    // The preview builds up across steps as the board does: each step replaces one position and
    // leaves the rest. That is why the first step of sweep 1 changes only the rightmost digit.
    EXPECT_EQ(two[9].Preview, (QStringList{"0000000000", "5555555555"}));
    // Sweep 1: 1 and 6.
    EXPECT_EQ(two[10].Texts, (QList<QByteArray>{"001\r", "106\r"}));
    EXPECT_EQ(two[10].Preview, (QStringList{"0000000001", "5555555556"}));
}

TEST_F(ScoreboardPatternTest, InfomasterTextsBothEndInCR)
{
    // Time and word take turns, so the third step equals the first. The word is padded with a
    // blank to the eight characters of the time, so that it overwrites all of it.
    const QList<ScoreboardTestStep> one = Steps(18, 3);
    EXPECT_EQ(one[0].Texts, QList<QByteArray>{QByteArray("12:34.56\r")});
    EXPECT_EQ(one[1].Texts, QList<QByteArray>{QByteArray("Testing \r")});
    EXPECT_EQ(one[2].Texts, one[0].Texts);
    const QList<ScoreboardTestStep> three = Steps(19, 2);
    // Three parts of eight characters follow each other without a separator: "Testing ", "Line
    // Two" and "3rd Line". A part of another length would push the later ones out of place.
    EXPECT_EQ(three[0].Texts, QList<QByteArray>{QByteArray("12:34.56ABCDEFGHIJKLMNOP\r")});
    EXPECT_EQ(three[1].Texts, QList<QByteArray>{QByteArray("Testing Line Two3rd Line\r")});
    EXPECT_EQ(one[0].WaitMs, 3000);
}

TEST_F(ScoreboardPatternTest, TextOutputSamplesCarryTheTimeOfDay)
{
    const QList<ScoreboardTestStep> one = Steps(14, 1);
    const QByteArray line1 =
        "1234Competitor Name     NZL09:05:07.00+1.11.11          Leader Name         12:34:45.67 123Club \r";
    EXPECT_EQ(line1.size(), 97);
    EXPECT_EQ(one[0].Texts, QList<QByteArray>{line1});
    EXPECT_EQ(one[0].Text1to50, QString::fromLatin1(line1.left(50)));
    // The text is 96 characters plus CR. The second preview part takes the 46 characters after the
    // first 50, which leaves the CR out.
    EXPECT_EQ(one[0].Text51to99, QString::fromLatin1(line1.mid(50, 46)));
    EXPECT_EQ(one[0].WaitMs, 1000);

    const QList<ScoreboardTestStep> two = Steps(15, 1);
    // This format writes the hour without a leading zero, 9:05:07.00, where the other text output
    // writes 09:05:07.00 for the same time.
    EXPECT_EQ(two[0].Texts, QList<QByteArray>{QByteArray("12345Competitor Name     TEAM CLASS9:05:07.00"
                                                         "  1112:22:22.22  2223:33:33.33  333\r")});
}

TEST_F(ScoreboardPatternTest, QuorvaneDisplaysScrollThenShowStaticTextAndClearAtTheEnd)
{
    formats.Options.Type = 17;
    // Built here and not through Steps because EndTexts is asked of the same pattern after
    // stepping. The time source is left empty, as these steps show no time of day.
    ScoreboardTestPattern pattern(17, formats, {});
    const ScoreboardTestStep scroll = pattern.Next();
    EXPECT_EQ(scroll.Texts.size(), 2);
    EXPECT_EQ(scroll.WaitMs, 12000);
    // The pattern writes to the formats object it was given, so the scrolling flags of both
    // displays can be read from the fixture after the step.
    EXPECT_TRUE(formats.MicrotabScrolling[1]);
    EXPECT_TRUE(formats.MicrotabScrolling[2]);
    const ScoreboardTestStep still = pattern.Next();
    EXPECT_EQ(still.Preview, (QStringList{"Board One 1:11.11", "Board Two 2:22.22"}));
    EXPECT_EQ(still.WaitMs, 12000);
    // Clear line B, clear line C.
    EXPECT_EQ(pattern.EndTexts(), (QList<QByteArray>{Hex("1B 42 52 03 32"), Hex("1B 43 52 03 33")}));

    const QList<ScoreboardTestStep> one = Steps(16, 2);
    EXPECT_EQ(one[0].WaitMs, 12000);
    // With one display the static text stays for 5 s, against 12 s with two.
    EXPECT_EQ(one[1].WaitMs, 5000);
    EXPECT_EQ(one[1].Preview.value(0), QStringLiteral("Test Two"));
}

TEST_F(ScoreboardPatternTest, OtherFixedPatterns)
{
    struct Case {
        int type;
        int algeFormat;
        QByteArray first;
    };
    const Case cases[] = {
        {2, 0, Hex("0D 2020202020202020 31313A31313A31312E3131 20 0D")},
        {2, 1, Hex("20 3131 202020202020202020 31 3A 3131 2E 3131 202020 0D")},
        {7, 0, Hex("41 313131 2020202020202020 31313A31312E3131 202020 0D")},
        {8, 0, Hex("02 4C 30 09 41 313131 09 202020 31313A31312E3131 20 09 0D 0A")},
        {9, 0, Hex("23 3131313131313131 0D")},
        {10, 0, Hex("02 4C 30 09 41 313131313131313131 09 0D 0A")},
        {11, 0, QByteArray("\r         1:23:45.678\r")},
    };
    // The ALGE format is set before Steps, which changes only the type. Type 2 is the one listed
    // with both formats, and they differ in the layout of the whole text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        formats.Options.AlgeFormat = c.algeFormat;
        EXPECT_EQ(Steps(c.type, 1)[0].Texts, QList<QByteArray>{c.first});
    }
    // Type 11 goes on: the ALGE blank after a CR, the eights, the blank.
    const QList<ScoreboardTestStep> phoenix = Steps(11, 4);
    // Has the same 20 characters between its CRs as the time texts, with blanks for the digits and
    // the colons and point left standing, so it covers each digit of the text before it.
    const QByteArray blank = "\r          :  :  .   \r";
    EXPECT_EQ(phoenix[1].Texts, QList<QByteArray>{blank});
    EXPECT_EQ(phoenix[2].Texts, QList<QByteArray>{QByteArray("\r         8:88:88.888\r")});
    EXPECT_EQ(phoenix[3].Texts, QList<QByteArray>{blank});
    // "none" sends nothing.
    EXPECT_TRUE(Steps(0, 1)[0].Texts.isEmpty());
}

// ---------------------------------------------------------------- RTNM screens

TEST(RTNMScreenSelect, CodeThenAPauseThenTheCodeAgainOrTheCustomLines)
{
    struct Case {
        // The code sent is 932 + k: 2 gives 934 and 29 gives 961. Of these cases, only k = 2 sends
        // the custom lines as its second text.
        int k;
        QByteArray first, second;
    };
    const Case cases[] = {
        {0, "932\r", "932\r"},
        {2, "934\r", "LINE ONE        SECOND LINE TOO \r"},
        {29, "961\r", "961\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        RecordingSerialLine line;
        SteppedScheduler scheduler;
        // Time moves only when the test calls Advance, so the pause is checked to the millisecond
        // without any real waiting.
        PacedSerialLine paced(&line, &scheduler);
        RTNMScreenSelect(c.k, paced, {"LINE ONE", "SECOND LINE TOO"});
        // Only the code has gone out on return; the second text after 100 ms.
        EXPECT_EQ(line.Writes, QList<QByteArray>{c.first});
        // At 99 ms nothing more may have gone out; one further millisecond releases the second
        // text, which pins the pause at exactly 100 ms.
        scheduler.Advance(99);
        EXPECT_EQ(line.Writes.size(), 1);
        scheduler.Advance(1);
        EXPECT_EQ(line.Writes, (QList<QByteArray>{c.first, c.second}));
    }
}

TEST(RTNMScreenSelect, TheScoreboardsOwnTextsWaitBehindThePause)
{
    // A finish text sent to the board during the pause goes out after the
    // second RTNM text, never between; a text that no longer fits when its
    // turn comes is dropped.
    RecordingSerialLine line;
    SteppedScheduler scheduler;
    ScriptedScoreboardClock clock(0, 0);
    ScoreboardEngine engine(clock, &line);
    engine.SetPacedScheduler(&scheduler);
    // The selection must use the engine's own paced line. That is the queue SendToScoreboard
    // joins, and a separate one over the same port would let a finish text through during the
    // pause.
    RTNMScreenSelect(5, *engine.ScoreboardPacedLine(), {});
    engine.SendToScoreboard("FINISH\r");
    engine.SendToScoreboard(QByteArray(300, 'X'));
    EXPECT_EQ(line.Writes, QList<QByteArray>{"937\r"});
    // Space shrinks only after both texts are queued, which shows that the fit is judged on
    // sending: the 300 bytes exceed 200 and are dropped, while the 7 bytes of the finish text
    // still go.
    line.FreeSpace = 200;
    scheduler.Advance(100);
    EXPECT_EQ(line.Writes, (QList<QByteArray>{"937\r", "937\r", "FINISH\r"}));
    // With the queue empty again a text goes out at once, without any Advance.
    engine.SendToScoreboard("NEXT\r");
    EXPECT_EQ(line.Writes.back(), QByteArray("NEXT\r"));
}

TEST(RTNMScreenSelect, CustomLinesArePaddedOrCutToSixteen)
{
    // The empty first line still takes its 16 blanks, otherwise the second would start in the
    // wrong place. The 18 letters lose Q and R, and the whole text is 33 bytes with its CR.
    EXPECT_EQ(RTNMSelect::CustomLinesText(QString(), QStringLiteral("ABCDEFGHIJKLMNOPQR")),
              QByteArray(16, ' ') + "ABCDEFGHIJKLMNOP\r");
    // Windows-1252 bytes.
    EXPECT_EQ(RTNMSelect::CustomLinesText(QStringLiteral("\u00C9T\u00C9"), QString()).left(3), Hex("C9 54 C9"));
    // A control character typed into a line would end the board's line early.
    EXPECT_EQ(RTNMSelect::CustomLinesText(QStringLiteral("A\rB"), QString()).left(4), QByteArray("A B "));
}

}  // namespace
