/*
 * Reads scores out of the key pad log one after another, prints the log, and carries it through a
 * saved race file. The log is one shared object with its own read position, so the tests fill it
 * through SetRows before they read. Next then asks for the following usable row and gets its row
 * number, judge, bib and score back; the position moves only when a row is found. The last test
 * checks that this position travels with the race file.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/ErrorLog.h"
#include "core/RaceFileReader.h"
#include "core/RaceFileWriter.h"
#include "core/RaceLogs.h"
#include "core/Scrambler.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/TempConfigHome.h"
#include "timing/devices/input/KeyPadLogPrint.h"

namespace {

class KeyPadLogTest : public GlobalsTest {
protected:
    // Data rows in order: stamp, keypad, judge, bib, score, note.
    void SetRows(const std::vector<KeyPadLogRow>& rows)
    {
        // Clearing also puts the read position back to the start, which lets a test fill and read
        // the log repeatedly.
        ClearKeyPadLog();
        // Index 0 is not a data row, hence one row more than given: the third row passed in is
        // read back as row 3.
        KeyPadLog().Rows.resize(rows.size() + 1);
        for (std::size_t i = 0; i < rows.size(); ++i)
            KeyPadLog().Rows[i + 1] = rows[i];
    }

    // The judge counts from 0 and the score is in hundredths, so keypad 3 with 8.25 gives judge 2
    // and score 825.
    struct Score {
        int row = 0;
        int judge = 0;
        QString bib;
        int score = 0;
    };
    bool Next(Score& s) { return GetNextScore(s.row, s.judge, s.bib, s.score); }
};

TEST_F(KeyPadLogTest, AnEmptyLogGivesNothingAndKeepsItsPosition)
{
    // Values no row could supply here, so that any write by a failing call would show.
    Score s{99, 98, QStringLiteral("x"), 97};
    EXPECT_FALSE(Next(s));
    EXPECT_EQ(KeyPadLog().PosInGrid, -1);
    EXPECT_EQ(s.row, 99);
    EXPECT_EQ(s.judge, 98);
    EXPECT_EQ(s.bib, QStringLiteral("x"));
    EXPECT_EQ(s.score, 97);
}

TEST_F(KeyPadLogTest, RowsWithANoteArePassedOver)
{
    // The first two rows are complete but carry a note, and that alone rules them out. The third
    // has blanks around its cells, which must be trimmed.
    SetRows({{QStringLiteral("10:00:01"), QStringLiteral("1"), QStringLiteral("   J1"), QStringLiteral("7"),
              QStringLiteral("8.5"), QStringLiteral("no bib")},
             {QStringLiteral("10:00:02"), QStringLiteral("2"), QStringLiteral("   J2"), QStringLiteral("7"),
              QStringLiteral("8.5"), QStringLiteral("late")},
             {QStringLiteral("10:00:03"), QStringLiteral(" 3 "), QStringLiteral("   J3"), QStringLiteral(" 12 "),
              QStringLiteral(" 8.25 "), QString()}});
    Score s;
    ASSERT_TRUE(Next(s));
    EXPECT_EQ(s.row, 3);
    EXPECT_EQ(s.judge, 2);
    EXPECT_EQ(s.bib, QStringLiteral("12"));
    EXPECT_EQ(s.score, 825);
    EXPECT_EQ(KeyPadLog().PosInGrid, 3);
    EXPECT_FALSE(Next(s));
    EXPECT_EQ(KeyPadLog().PosInGrid, 3);
    EXPECT_EQ(s.row, 3);
}

TEST_F(KeyPadLogTest, KeypadCellGivesTheJudgeNumberFromZero)
{
    struct Case {
        const char* keyPad;
        int judge;
    };
    // Text that is no number, or too large for an int, gives -1. The smallest int is listed
    // because subtracting 1 from it would overflow. The row is delivered in all these cases.
    for (const Case c : {Case{"1", 0}, Case{"3", 2}, Case{"x", -1}, Case{"", -1}, Case{"99999999999", -1},
                         Case{"-2147483648", -1}, Case{"2147483647", 2147483646}}) {
        SetRows({{QStringLiteral("10:00:01"), QString::fromLatin1(c.keyPad), QString(), QStringLiteral("7"),
                  QStringLiteral("9"), QString()}});
        Score s;
        ASSERT_TRUE(Next(s)) << c.keyPad;
        EXPECT_EQ(s.judge, c.judge) << c.keyPad;
        EXPECT_EQ(s.score, 900);
    }
}

TEST_F(KeyPadLogTest, ABadReadPositionIsLoggedNotReadOutside)
{
    SetRows({{QStringLiteral("10:00:01"), QStringLiteral("1"), QString(), QStringLiteral("7"), QStringLiteral("9"),
              QString()}});
    SetErrorLoggingOn(true);
    // Neither -5 nor 40 fits a log whose last index is 1; the call must give up before it touches
    // the rows.
    KeyPadLog().PosInGrid = -5;
    Score s;
    EXPECT_FALSE(Next(s));
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("KeyPadLog")));
    KeyPadLog().PosInGrid = 40;
    EXPECT_FALSE(Next(s));
}

TEST_F(KeyPadLogTest, PrintoutRightAlignsAndCutsEveryCell)
{
    // An empty log still prints title, blank line, headings and one blank row of 23 + 5 * 15 = 98
    // characters.
    EXPECT_EQ(KeyPadLogPrintLines(QStringLiteral("Tindrel")),
              (QStringList{QStringLiteral("Tindrel - Key Pad Log"), QString(),
                           QStringLiteral(
                               "             Date/Time              KeyPad      Judge      Bib      Score      Notes"),
                           QString(23 + 5 * 15, QLatin1Char(' '))}));
    SetRows({{QStringLiteral("2026-01-02 10:00:01.123456"), QStringLiteral("1"), QStringLiteral("   J1"),
              QStringLiteral("7"), QStringLiteral("8.5"), QStringLiteral("a note longer than fifteen")}});
    const QStringList lines = KeyPadLogPrintLines(QStringLiteral("Tindrel"));
    ASSERT_EQ(lines.size(), 4);
    // The stamp is cut to 23 characters, the other cells fill 15 each: 14 blanks and "1", 13 and
    // "J1", and so on. The note fills its 15 with no blank in front, so it touches the score.
    EXPECT_EQ(lines[3], QStringLiteral("2026-01-02 10:00:01.123") + QString(14, QLatin1Char(' ')) +
                            QStringLiteral("1") + QString(13, QLatin1Char(' ')) + QStringLiteral("J1") +
                            QString(14, QLatin1Char(' ')) + QStringLiteral("7") + QString(12, QLatin1Char(' ')) +
                            QStringLiteral("8.5") + QStringLiteral("a note longer t"));
}

TEST_F(KeyPadLogTest, AfterSaveAndLoadReadingGoesOnWhereItStood)
{
    const TempConfigHome config;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid() && config.isValid());
    // Emptied once the temporary config home is in place, and again at the end, so that no cached
    // key passes between this test and others.
    ResetScramblerKeyCache();

    SetRows({{QStringLiteral("10:00:01"), QStringLiteral("1"), QStringLiteral("   1"), QStringLiteral("7"),
              QStringLiteral("8"), QString()},
             {QStringLiteral("10:00:02"), QStringLiteral("2"), QStringLiteral("   2"), QStringLiteral("7"),
              QStringLiteral("7.5"), QString()}});
    Score s;
    ASSERT_TRUE(Next(s));
    EXPECT_EQ(s.row, 1);
    const QString file = dir.filePath(QStringLiteral("keypad.Tindrel"));
    ASSERT_TRUE(SaveCurrentRace(file, true));
    // With the log emptied, both the rows and the position can only come from the file.
    ClearKeyPadLog();
    ASSERT_TRUE(LoadRaceFile(file));

    EXPECT_EQ(KeyPadLog().PosInGrid, 1);
    ASSERT_TRUE(Next(s));
    EXPECT_EQ(s.row, 2);
    EXPECT_EQ(s.judge, 1);
    EXPECT_EQ(s.score, 750);
    EXPECT_FALSE(Next(s));

    ResetScramblerKeyCache();
}

}  // namespace
