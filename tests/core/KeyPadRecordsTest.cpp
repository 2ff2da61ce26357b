/*
 * Follows a judge's keypad message from the raw unit record to a row of the keypad log.
 * ReadKeyPadRecord cuts the texts out of the record, KeyPadNote judges the message against the
 * current half, KeyPadLogRowFor builds the row and AppendKeyPadLogRow stores it; TakeKeyPadRecord
 * does the whole way for one record. A row's note decides whether GetNextScore later hands the
 * score on, so the notes are tested most closely.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <string>

#include "core/KeyPadRecords.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "platform/SRT1000Library.h"
#include "tests/support/GlobalsFixture.h"

namespace {

// Half 1 holds bibs 12 and 15.
class KeyPadRecordsTest : public GlobalsTest {
protected:
    // The base set-up runs first, as the race is filled on top of it. Competitor slots count from
    // 1, hence the increment before the index: bib 12 lands in slot 1 and 15 in slot 2, and
    // NumberComps ends as 2.
    void SetUp() override
    {
        GlobalsTest::SetUp();
        Race().CurrentSex = 1;
        SexType& half = CurrentHalf();
        for (const char* bib : {"12", "15"})
            half.Comps[++half.NumberComps].Bib = QString::fromLatin1(bib);
    }
    static QDateTime At(int h, int m, int s) { return QDateTime(QDate(2026, 1, 17), QTime(h, m, s)); }
};

// One message and the note it must get; an empty note means the score is accepted.
struct NoteCase {
    const char* name;
    int keyPad;
    const char* score;
    const char* bib;
    QString note;
};

}  // namespace

// The rows fix the order of the checks: keypad number, blank bib, unknown bib, missing score,
// invalid score. Keypad 0 with a blank bib and no score thus gets the device note. Keypad 1, the
// head judge, may leave the score out or go below 0 (-0.5 passes), but is held to the upper limit
// of 100 and to a readable number like the others.
TEST_F(KeyPadRecordsTest, EachMessageGetsTheFirstNoteThatApplies)
{
    const NoteCase cases[] = {
        {"judge A scores", 2, "8.5", "12", QString()},
        {"keypad 0", 0, "8.5", "12", InvalidDeviceNote},
        {"keypad 8", 8, "8.5", "12", InvalidDeviceNote},
        {"keypad 0 before a blank bib", 0, "", "", InvalidDeviceNote},
        {"blank bib", 3, "8.5", "", BlankBibNote},
        {"blank bib before the missing score", 3, "", "", BlankBibNote},
        {"bib not in the half", 3, "8.5", "99", BibNotFoundNote},
        {"keypad 3 without a score", 3, "", "12", ScoreMissingNote},
        {"keypad 7 without a score", 7, "", "15", ScoreMissingNote},
        {"head judge without a score", 1, "", "12", QString()},
        {"120.0", 2, "120.0", "12", InvalidScoreNote},
        {"100.0", 2, "100.0", "12", QString()},
        {"100.01", 2, "100.01", "12", InvalidScoreNote},
        {"head judge above 100", 1, "100.5", "12", InvalidScoreNote},
        {"judge below 0", 2, "-0.5", "12", InvalidScoreNote},
        {"head judge below 0", 1, "-0.5", "12", QString()},
        {"letters", 2, "abc", "12", InvalidScoreNote},
        {"digits and letters", 2, "8.5x", "12", InvalidScoreNote},
        {"two points", 2, "8.5.1", "12", InvalidScoreNote},
        {"head judge letters", 1, "abc", "12", InvalidScoreNote},
        {"a point alone", 2, ".", "12", InvalidScoreNote},
        {"a huge number", 2, "99999999999999999999", "12", InvalidScoreNote},
        {"leading point", 2, ".5", "12", QString()},
    };
    for (const NoteCase& c : cases) {
        const KeyPadMessage m =
            ReadKeyPadRecord(KeyPadRecord(c.keyPad, QString::fromLatin1(c.score), QString::fromLatin1(c.bib)));
        EXPECT_EQ(KeyPadNote(CurrentHalf(), m), c.note) << c.name;
    }
}

TEST_F(KeyPadRecordsTest, TextsLoseTheirLastCharacterAndBibsTheirBlanks)
{
    SrtRecord r;
    r.SetInteger(KeyPadDeviceArgument, 2);
    // The blanks around the text go first and then the last character: " 8.5 *" becomes "8.5 *"
    // and then "8.5 ". The bib is trimmed once more after the cut, so "  12 *  " ends as "12".
    r.SetText(KeyPadScoreBuffer, " 8.5 *");
    r.SetText(KeyPadBibBuffer, "  12 *  ");
    KeyPadMessage m = ReadKeyPadRecord(r);
    EXPECT_EQ(m.KeyPad, 2);
    // The score is cut but not trimmed again; the reader of the log trims
    // it, so the blank before the cut character is no fault.
    EXPECT_EQ(m.Score, QStringLiteral("8.5 "));
    EXPECT_EQ(m.Bib, QStringLiteral("12"));
    EXPECT_EQ(KeyPadNote(CurrentHalf(), m), QString());

    // The extra character alone leaves nothing.
    r.SetText(KeyPadScoreBuffer, "*");
    r.SetText(KeyPadBibBuffer, " * ");
    m = ReadKeyPadRecord(r);
    EXPECT_EQ(m.Score, QString());
    EXPECT_EQ(m.Bib, QString());

    // A buffer without a NUL is read for its 22 bytes only.
    r.Texts[KeyPadBibBuffer - 1].fill('1');
    r.Texts[KeyPadBibBuffer].fill('9');
    EXPECT_EQ(ReadKeyPadRecord(r).Bib, QString(21, QLatin1Char('1')));
}

// Keypad 2 is judge A and each further keypad the next letter, up to F at 7. The three blanks
// indent the letters under "Head".
TEST(KeyPadJudgeNames, HeadThenLettersByKeypad)
{
    EXPECT_EQ(KeypadJudgeName(1), QStringLiteral("Head"));
    EXPECT_EQ(KeypadJudgeName(2), QStringLiteral("   A"));
    EXPECT_EQ(KeypadJudgeName(4), QStringLiteral("   C"));
    EXPECT_EQ(KeypadJudgeName(7), QStringLiteral("   F"));
    // A garbled keypad number from the units names no letter.
    EXPECT_EQ(KeypadJudgeName(2147483647), QStringLiteral("   ?"));
    EXPECT_EQ(KeypadJudgeName(-100), QStringLiteral("   ?"));
}

TEST(KeyPadStamps, ShortDateAndTwelveHourClock)
{
    const QDate day(2026, 1, 17);
    // The date part is built with the same system locale as the expected text, so the test holds
    // on machines with other date forms. The clock part is fixed: hour 0 shows as 12 am, 12 as 12
    // pm and 13 as 1 pm, with no leading zero.
    const QString date = QLocale::system().toString(day, QLocale::ShortFormat);
    const std::pair<QTime, const char*> cases[] = {
        {QTime(9, 5, 3), " 9:05:03 am"},  {QTime(0, 0, 0), " 12:00:00 am"},   {QTime(12, 30, 59), " 12:30:59 pm"},
        {QTime(13, 7, 0), " 1:07:00 pm"}, {QTime(23, 59, 9), " 11:59:09 pm"},
    };
    for (const auto& [time, text] : cases)
        EXPECT_EQ(KeyPadStampText(QDateTime(day, time)), date + QLatin1String(text)) << text;
}

TEST_F(KeyPadRecordsTest, RowsFillTheEmptyLogsFirstRowThenAppend)
{
    // A cleared log has two rows, the heading and one empty data row, so the first message fills
    // row 1 and the second makes the log grow to three.
    ClearKeyPadLog();
    ASSERT_EQ(KeyPadLog().Rows.size(), 2u);

    const KeyPadLogRow first =
        KeyPadLogRowFor(CurrentHalf(), {2, QStringLiteral("8.5"), QStringLiteral("12")}, At(9, 5, 3));
    EXPECT_EQ(first[KeyPadStampColumn], KeyPadStampText(At(9, 5, 3)));
    EXPECT_EQ(first[KeyPadKeyPadColumn], QStringLiteral("2"));
    EXPECT_EQ(first[KeyPadJudgeColumn], QStringLiteral("   A"));
    EXPECT_EQ(first[KeyPadBibColumn], QStringLiteral("12"));
    EXPECT_EQ(first[KeyPadScoreColumn], QStringLiteral("8.5"));
    EXPECT_EQ(first[KeyPadNotesColumn], QString());

    // The empty log's one data row is used, not a new one.
    EXPECT_EQ(AppendKeyPadLogRow(first), 1);
    ASSERT_EQ(KeyPadLog().Rows.size(), 2u);
    EXPECT_EQ(KeyPadLog().Rows[1], first);

    const KeyPadLogRow second = KeyPadLogRowFor(CurrentHalf(), {3, QString(), QStringLiteral("12")}, At(9, 5, 4));
    EXPECT_EQ(AppendKeyPadLogRow(second), 2);
    ASSERT_EQ(KeyPadLog().Rows.size(), 3u);
    EXPECT_EQ(KeyPadLog().Rows[2][KeyPadNotesColumn], ScoreMissingNote);

    // The rows reach the reader: the row with a note is passed over.
    int row = 0, judge = 0, score = 0;
    QString bib;
    ASSERT_TRUE(GetNextScore(row, judge, bib, score));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(judge, 1);
    EXPECT_EQ(bib, QStringLiteral("12"));
    EXPECT_EQ(score, 850);
    EXPECT_FALSE(GetNextScore(row, judge, bib, score));
}

// With no record waiting the result is 0 and the log stays as it was; otherwise the result is the
// row written. Two records therefore need two calls, and a message from an invalid keypad is
// logged with its note and not dropped.
TEST_F(KeyPadRecordsTest, ATickTakesAtMostOneRecordWithArgumentOneZero)
{
    ClearKeyPadLog();
    SimulatedSrtTimerLibrary units;
    EXPECT_EQ(TakeKeyPadRecord(units, At(10, 0, 0)), 0);
    EXPECT_EQ(KeyPadLog().Rows.size(), 2u);

    units.AddRecord(KeyPadRecord(8, QStringLiteral("8.0"), QStringLiteral("12")));
    units.AddRecord(KeyPadRecord(1, QString(), QStringLiteral("15")));
    EXPECT_EQ(TakeKeyPadRecord(units, At(10, 0, 1)), 1);
    EXPECT_EQ(units.PendingRecords(), 1);
    EXPECT_EQ(TakeKeyPadRecord(units, At(10, 0, 2)), 2);
    EXPECT_EQ(TakeKeyPadRecord(units, At(10, 0, 3)), 0);

    EXPECT_EQ(KeyPadLog().Rows[1][KeyPadNotesColumn], InvalidDeviceNote);
    EXPECT_EQ(KeyPadLog().Rows[2][KeyPadJudgeColumn], QStringLiteral("Head"));
    EXPECT_EQ(KeyPadLog().Rows[2][KeyPadNotesColumn], QString());
    for (const QString& call : units.Calls())
        EXPECT_EQ(call, QStringLiteral("dll_get_next_timer_record(0)"));
}
