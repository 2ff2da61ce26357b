/*
 * Checks the hidden form that moves keypad records from the timer library into the shared keypad
 * log. A call of its tick handler takes at most one record, writes it as a stamped row and fires a
 * static callback. The tests call the handler themselves, since the timer is not running after
 * construction.
 */
#include <gtest/gtest.h>

#include <QTimer>

#include "core/ErrorLog.h"
#include "core/KeyPadRecords.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "platform/SRT1000Library.h"
#include "scoring/windows/KeyPadLogTimerForm.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class KeyPadLogTimerFormTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        Race().CurrentSex = 1;
        // The records below carry bib 12, so a rider needs it. Comps counts from 1, hence the
        // increment before the index is used.
        CurrentHalf().Comps[++CurrentHalf().NumberComps].Bib = QStringLiteral("12");
        TKeyPadLogTimerForm::KeyPadLogChanged = [this] { ++changes; };
    }
    void TearDown() override
    {
        // The callback is static and captures this fixture, so it would outlive the object it
        // points to.
        TKeyPadLogTimerForm::KeyPadLogChanged = nullptr;
        GlobalsTest::TearDown();
    }
    int changes = 0;
};

}  // namespace

TEST_F(KeyPadLogTimerFormTest, EachTickWritesOneRecordAndTellsTheLogWindow)
{
    TKeyPadLogTimerForm form;
    EXPECT_EQ(KeyPadLogTimerForm(), &form);
    EXPECT_EQ(form.KeyPadTimer->interval(), 100);
    EXPECT_FALSE(form.KeyPadTimer->isActive());
    EXPECT_FALSE(form.isVisible());

    SimulatedSrtTimerLibrary units;
    units.AddRecord(KeyPadRecord(2, QStringLiteral("8.5"), QStringLiteral("12")));
    units.AddRecord(KeyPadRecord(3, QString(), QStringLiteral("12")));
    form.Library = &units;
    // A fixed clock lets the stamp in the row be compared exactly.
    form.Now = [] { return QDateTime(QDate(2026, 1, 17), QTime(14, 2, 9)); };

    form.KeyPadTimerTimer();
    // Still two rows, because the first record replaced the blank row of an empty log. The second
    // record is left for the next tick.
    ASSERT_EQ(KeyPadLog().Rows.size(), 2u);
    EXPECT_EQ(KeyPadLog().Rows[1][KeyPadStampColumn], KeyPadStampText(form.Now()));
    EXPECT_EQ(KeyPadLog().Rows[1][KeyPadScoreColumn], QStringLiteral("8.5"));
    EXPECT_EQ(changes, 1);

    form.KeyPadTimerTimer();
    // Both records are gone by now, so this third tick finds nothing to write.
    form.KeyPadTimerTimer();
    ASSERT_EQ(KeyPadLog().Rows.size(), 3u);
    EXPECT_EQ(KeyPadLog().Rows[2][KeyPadNotesColumn], ScoreMissingNote);
    // A tick without a record tells nobody.
    EXPECT_EQ(changes, 2);
}

TEST_F(KeyPadLogTimerFormTest, WithoutTheLibraryTicksWriteNothingAndSaySoOnce)
{
    SetErrorLoggingOn(true);
    QStringList reports;
    SetSrtLibraryReport([&](const QString& text) { reports << text; });
    TKeyPadLogTimerForm form;
    // Library is left unset, so the three ticks meet the same failure, and the single report shows
    // that it is not repeated.
    for (int tick = 0; tick < 3; ++tick)
        form.KeyPadTimerTimer();
    EXPECT_EQ(KeyPadLog().Rows.size(), 2u);
    EXPECT_EQ(KeyPadLog().Rows[1], KeyPadLogRow{});
    EXPECT_EQ(reports, QStringList{SrtLibraryNotAvailableText});
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(ErrorCount(), 0);
}
