/*
 * Runs the link between a race and Vola's SQLite event files against files made by VolaTwin in a
 * temporary folder. The tests cover the event list, the checks before opening, the conversion of
 * runs and bibs, and the saving of times. Saving rests on a snapshot: TakeSnapshot records the
 * race as opened, SaveTimes writes the runs that differ from it and then moves it on. Most save
 * tests therefore take the snapshot, change runs, save, and read the heat tables back. The last
 * test covers the warning shown while Vola is running.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "exchange/VolaLink.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/VolaTwin.h"

namespace {

// A run of the time given in milliseconds (start at 10:00:00).
TimeType timed(int64_t ms)
{
    TimeType t;
    t.Status = 1;
    // Microseconds: 36,000,000,000 is ten hours. timed(61239) thus finishes at 36,061,239,000.
    t.MicroStart = 36000000000LL;
    t.MicroFinish = t.MicroStart + ms * 1000;
    return t;
}

// A run without a time. The status codes are the race's own; the table in
// StatusesAndTimesAsVolaHoldsThem shows what Vola gets for each.
TimeType withStatus(int status)
{
    TimeType t;
    t.Status = status;
    return t;
}

QString shortDate(int64_t days)
{
    // Dates are stored as days since 30 December 1899, so 45000 is 15 March 2023. The text follows
    // the system's locale, so the expected value is computed in the same way instead of being
    // fixed.
    return QLocale::system().toString(QDate(1899, 12, 30).addDays(days), QLocale::ShortFormat);
}

// Fixture with an event folder, a race whose first half is current, and a link. Tests make the
// events they need, mostly number 7, since the race file is named after it.
class VolaLinkTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        folder = QDir(dir.path()).filePath(QStringLiteral("Events"));
        twin = std::make_unique<VolaTwin>(folder);
        race = std::make_unique<RaceType>();
        race->CurrentSex = 1;
        // The number in the name and the folder tie the race to its event: Event007 here leads to
        // the files of event 7.
        raceFile = QDir(folder).filePath(QStringLiteral("Event007.Tindrel"));
        // A short wait for a locked database, so that the lock test fails its saves quickly.
        link.BusyTimeoutMs = 50;
    }
    CompetitorType& Add(const QString& bib, const TimeType& run1, const TimeType& run2 = {})
    {
        SexType& half = race->Sexes[1];
        // Slots count from 1, so the counter is raised before it is used. The runs below are
        // numbered from 1 as well, and Time[1] belongs to heat 1.
        CompetitorType& c = half.Comps[++half.NumberComps];
        c.Bib = bib;
        c.Time[1] = run1;
        c.Time[2] = run2;
        return c;
    }
    // Rows of one heat from the times file of event n. In the expected values below a row reads
    // bib, status, time in milliseconds, and a further number that is Vola's own.
    QVector<VolaTwin::TimesRow> Heat(int heat, int n = 7) const { return VolaTwin::Rows(twin->TimesFile(n), heat); }

    QString folder;
    std::unique_ptr<VolaTwin> twin;
    std::unique_ptr<RaceType> race;
    QString raceFile;
    VolaLink link;
};

TEST_F(VolaLinkTest, ListShowsTitlesAndDatesOfTheFolder)
{
    twin->MakeEvent(1, QStringLiteral("Harrowmeade Cup"), QStringLiteral("GS Men"), QStringLiteral("45000"));
    twin->MakeEvent(7, QStringLiteral("Émile's Slalom"), QString(), QString());
    twin->MakeEvent(200, QString(), QStringLiteral("Second title only"), QStringLiteral("46001"));
    static constexpr char damaged[] = "SQLite format 3\0 but nothing after it";
    // The text has a zero byte in the middle, so its length is passed; a plain C string would end
    // there. The file starts like an SQLite database but has no content.
    twin->MakeDamagedEvent(3, QByteArray(damaged, sizeof damaged - 1));
    twin->MakeEvent(4, QStringLiteral("No date"), QString(), QStringLiteral("abc"));

    const QVector<VolaEventInfo> rows = ListVolaEvents(folder);
    // Event n is at index n - 1, and the list has 200 rows however few files exist.
    ASSERT_EQ(rows.size(), 200);
    EXPECT_EQ(rows[0], (VolaEventInfo{QStringLiteral("Harrowmeade Cup"), QStringLiteral("GS Men"), shortDate(45000)}));
    EXPECT_EQ(rows[6], (VolaEventInfo{QStringLiteral("Émile's Slalom"), QString(), QString()}));
    EXPECT_EQ(rows[199], (VolaEventInfo{QString(), QStringLiteral("Second title only"), shortDate(46001)}));
    EXPECT_TRUE(rows[2].IsEmpty());  // unreadable: no title, logged
    // "abc" is not a day number. The date stays empty and the title is still listed.
    EXPECT_EQ(rows[3].Date, QString());
    EXPECT_TRUE(rows[1].IsEmpty());
    EXPECT_TRUE(rows[198].IsEmpty());
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("VolaOpen")));
    // Only the event files were read: nothing was made beside them.
    EXPECT_FALSE(QFileInfo::exists(twin->EventFile(2)));

    // An empty folder still has its 200 rows.
    const QVector<VolaEventInfo> none = ListVolaEvents(QDir(dir.path()).filePath(QStringLiteral("nothing")));
    EXPECT_EQ(none.size(), 200);
    EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](const VolaEventInfo& r) { return r.IsEmpty(); }));
}

TEST_F(VolaLinkTest, OpenChecksNameTheMissingFileOrTheEmptyRow)
{
    // The last argument leaves out the times file, so the event file is found and the second check
    // has something to report.
    twin->MakeEvent(5, QStringLiteral("Title"), QString(), QString(), true, false);
    twin->MakeEvent(6, QString(), QString(), QString());
    twin->MakeEvent(7, QStringLiteral("Title"), QString(), QString());
    const QVector<VolaEventInfo> rows = ListVolaEvents(folder);
    // The checks go in order: event file, times file, then the row. Event 4 has neither file and
    // the event file is the one named. An empty result means that the event can be opened.
    EXPECT_EQ(VolaOpenProblem(folder, 4, rows[3]), QStringLiteral("Vola Race file not found!\r") + twin->EventFile(4));
    EXPECT_EQ(VolaOpenProblem(folder, 5, rows[4]), QStringLiteral("Vola Times file not found!\r") + twin->TimesFile(5));
    EXPECT_EQ(VolaOpenProblem(folder, 6, rows[5]), QStringLiteral("Vola Race file 6 is empty!"));
    EXPECT_EQ(VolaOpenProblem(folder, 7, rows[6]), QString());
}

TEST(VolaRows, StatusesAndTimesAsVolaHoldsThem)
{
    // Each run with the status and time Vola should get. Hundredths are cut, not rounded: 61239
    // gives 61230, where rounding would give 61240. Any run without a time gets time 0.
    const struct {
        TimeType run;
        VolaRunRow row;
    } cases[] = {
        {timed(61239), {0, 61230}},                               // cut to hundredths
        {timed(3723456), {0, 3723450}}, {withStatus(0), {1, 0}},  // DNS
        {withStatus(2), {2, 0}},                                  // DNF
        {withStatus(4), {3, 0}},                                  // DSQ
        {withStatus(5), {0, 0}},                                  // DNQ: no result
        {withStatus(6), {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VolaRowOfRun(c.run), c.row) << c.run.Status;
}

TEST(VolaRows, OnlyWholeNumbersAreBibs)
{
    // Blanks around the number and leading zeros are accepted, so "007" is 7. A sign, a decimal
    // point or any letter refuses the bib, and so does the 19-digit number, although it would fit
    // into 64 bits.
    const struct {
        const char* bib;
        bool number;
        int64_t value;
    } cases[] = {{"12", true, 12},  {" 7 ", true, 7},           {"007", true, 7},
                 {"", false, 0},    {"F1", false, 0},           {"-3", false, 0},
                 {"1.5", false, 0}, {"1' OR '1'='1", false, 0}, {"1234567890123456789", false, 0}};
    for (const auto& c : cases) {
        int64_t n = -1;
        EXPECT_EQ(VolaBibNumber(QString::fromUtf8(c.bib), n), c.number) << c.bib;
        // For a refused bib the test leaves open what n holds, so callers should go by the
        // returned flag.
        if (c.number) {
            EXPECT_EQ(n, c.value) << c.bib;
        }
    }
}

TEST_F(VolaLinkTest, SaveWritesTheRunsThatChangedSinceTheRaceWasOpened)
{
    twin->MakeEvent(7, QStringLiteral("Title"), QString(), QString());
    VolaTwin::AddVolaRow(twin->TimesFile(7), 1, 1, 0, 61230);
    VolaTwin::AddVolaRow(twin->TimesFile(7), 1, 2, 0, 58000);
    Add(QStringLiteral("1"), timed(61234));
    Add(QStringLiteral("2"), timed(58000));
    Add(QString(), timed(50000));  // no bib: never written
    Add(QStringLiteral("5"), withStatus(0));
    Add(QStringLiteral("9"), timed(70000), timed(71000));
    // Taken after the competitors are in place: what is here now counts as known, and the changes
    // below are measured against it.
    link.TakeSnapshot(*race, raceFile);

    // 61234 and 61239 are both 61230 once cut, so this is no change and Vola's row stays as it is.
    race->Sexes[1].Comps[1].Time[1] = timed(61239);   // equal at hundredths
    race->Sexes[1].Comps[2].Time[1] = withStatus(2);  // TIME -> DNF
    race->Sexes[1].Comps[3].Time[1] = timed(49000);
    race->Sexes[1].Comps[4].Time[1] = timed(65432);  // a bib without a row
    // 71000 and 71005 are equal in hundredths too, so heat 2 stays empty. The first run of bib 9
    // is unchanged since the snapshot and is not written to heat 1 either.
    race->Sexes[1].Comps[5].Time[2] = timed(71005);  // equal at hundredths
    ASSERT_TRUE(link.SaveTimes(*race, raceFile));

    // Vola's own numbers of an existing row stay; a new row has only zeros.
    EXPECT_EQ(Heat(1), (QVector<VolaTwin::TimesRow>{{1, 0, 61230, 30100}, {2, 2, 0, 30100}, {5, 0, 65430, 0}}));
    EXPECT_TRUE(Heat(2).isEmpty());

    // The snapshot moved on: the same race saved again writes nothing, a
    // second-run time goes to heat 2.
    race->Sexes[1].Comps[5].Time[2] = timed(72000);
    ASSERT_TRUE(link.SaveTimes(*race, raceFile));
    EXPECT_EQ(Heat(1).size(), 3);
    EXPECT_EQ(Heat(2), (QVector<VolaTwin::TimesRow>{{9, 0, 72000, 0}}));
}

TEST_F(VolaLinkTest, CompetitorIsFoundByBibWhenTheSlotsMoved)
{
    twin->MakeEvent(7, QStringLiteral("Title"), QString(), QString());
    Add(QStringLiteral("3"), timed(60000));
    Add(QStringLiteral("4"), timed(61000));
    link.TakeSnapshot(*race, raceFile);
    // Comparing slot by slot would now see 60000 against 61000 and write both runs. Matching by
    // bib finds no difference.
    std::swap(race->Sexes[1].Comps[1], race->Sexes[1].Comps[2]);  // a sort
    ASSERT_TRUE(link.SaveTimes(*race, raceFile));
    EXPECT_TRUE(Heat(1).isEmpty());  // nothing changed
    // Slot 2 holds bib 3 since the swap, so the row expected below is {3, 3, 0, 0}: bib 3,
    // disqualified.
    race->Sexes[1].Comps[2].Time[1] = withStatus(4);
    Add(QStringLiteral("8"), timed(1000));    // added since: its timed run goes too
    // A competitor unknown to the snapshot is compared with having no run, so status 0 is no
    // change and no DNS row appears for bib 6.
    Add(QStringLiteral("6"), withStatus(0));  // added without a run: nothing to write
    ASSERT_TRUE(link.SaveTimes(*race, raceFile));
    EXPECT_EQ(Heat(1), (QVector<VolaTwin::TimesRow>{{3, 3, 0, 0}, {8, 0, 1000, 0}}));
}

TEST_F(VolaLinkTest, RunsOfTheOtherHalfGoAtItsOwnSave)
{
    twin->MakeEvent(7, QStringLiteral("Title"), QString(), QString());
    Add(QStringLiteral("1"), withStatus(0));
    SexType& women = race->Sexes[2];
    women.Comps[++women.NumberComps].Bib = QStringLiteral("21");
    link.TakeSnapshot(*race, raceFile);

    // The women's run is timed, then the men's half becomes current and saves.
    women.Comps[1].Time[1] = timed(55000);
    race->Sexes[1].Comps[1].Time[1] = timed(60000);
    ASSERT_TRUE(link.SaveTimes(*race, raceFile));
    EXPECT_EQ(Heat(1), (QVector<VolaTwin::TimesRow>{{1, 0, 60000, 0}}));

    race->CurrentSex = 2;
    ASSERT_TRUE(link.SaveTimes(*race, raceFile));
    EXPECT_EQ(Heat(1), (QVector<VolaTwin::TimesRow>{{1, 0, 60000, 0}, {21, 0, 55000, 0}}));
}

TEST_F(VolaLinkTest, AnotherRacesSnapshotNeverApplies)
{
    twin->MakeEvent(7, QStringLiteral("Title"), QString(), QString());
    // A snapshot belongs to one race file. This one is for event 8 and must not serve as the base
    // for event 7.
    link.TakeSnapshot(RaceType(), QDir(folder).filePath(QStringLiteral("Event008.Tindrel")));
    Add(QStringLiteral("1"), timed(60000));
    // The first save of a race without its own snapshot only takes one.
    ASSERT_TRUE(link.SaveTimes(*race, raceFile));
    // The 60000 was in the race before any snapshot of its own existed, so there was nothing to
    // compare it with and it is not written.
    EXPECT_TRUE(Heat(1).isEmpty());
    EXPECT_EQ(link.SnapshotFile(), raceFile);
    race->Sexes[1].Comps[1].Time[1] = withStatus(2);
    ASSERT_TRUE(link.SaveTimes(*race, raceFile));
    EXPECT_EQ(Heat(1), (QVector<VolaTwin::TimesRow>{{1, 2, 0, 0}}));
}

TEST_F(VolaLinkTest, SaveAfterTheListWritesItsOwnEventOnly)
{
    for (int n : {1, 7, 8, 200})
        twin->MakeEvent(n, QStringLiteral("Event %1").arg(n), QString(), QStringLiteral("45000"));
    Add(QStringLiteral("1"), withStatus(0));
    link.TakeSnapshot(*race, raceFile);
    // Listing reads the event files in the folder between snapshot and save. The save must still
    // go to event 7 alone.
    ASSERT_EQ(ListVolaEvents(folder).size(), 200);
    race->Sexes[1].Comps[1].Time[1] = timed(60000);
    ASSERT_TRUE(link.SaveTimes(*race, raceFile));
    EXPECT_EQ(Heat(1), (QVector<VolaTwin::TimesRow>{{1, 0, 60000, 0}}));
    for (int n : {1, 8, 200})
        EXPECT_TRUE(Heat(1, n).isEmpty()) << n;
    EXPECT_TRUE(VolaTwin::Rows(twin->EventFile(7), 1).isEmpty());
}

TEST_F(VolaLinkTest, WriteBlockedByVolasLockIsRetriedAtTheNextSave)
{
    twin->MakeEvent(7, QStringLiteral("Title"), QString(), QString());
    Add(QStringLiteral("1"), withStatus(0));
    Add(QStringLiteral("2"), withStatus(0));
    link.TakeSnapshot(*race, raceFile);
    race->Sexes[1].Comps[1].Time[1] = timed(60000);
    race->Sexes[1].Comps[2].Time[1] = withStatus(2);
    for (const bool exclusive : {false, true}) {
        // Held for one turn of the loop and released at its end, so the rows can be read and
        // written again afterwards. Both kinds of lock must make the save fail.
        VolaTwin::Lock vola(twin->TimesFile(7), exclusive);
        ClearErrorLogText();
        EXPECT_FALSE(link.SaveTimes(*race, raceFile));
        EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Vola2"))) << exclusive;
    }
    EXPECT_TRUE(Heat(1).isEmpty());  // nothing half written
    // Works because a failed save leaves the snapshot where it was. Had it moved on, both runs
    // would count as written and this save would do nothing.
    ASSERT_TRUE(link.SaveTimes(*race, raceFile));
    EXPECT_EQ(Heat(1), (QVector<VolaTwin::TimesRow>{{1, 0, 60000, 0}, {2, 2, 0, 0}}));
}

TEST_F(VolaLinkTest, TextBibIsNotWrittenAndLeavesTheTablesIntact)
{
    twin->MakeEvent(7, QStringLiteral("Title"), QString(), QString());
    VolaTwin::AddVolaRow(twin->TimesFile(7), 1, 1, 0, 60000);
    VolaTwin::AddVolaRow(twin->TimesFile(7), 1, 2, 0, 61000);
    // Put into an SQL statement as plain text, this bib would make the condition true for every
    // row. Vola's two rows keeping their values shows that it did not get there.
    const QString injected = QStringLiteral("1' OR '1'='1");
    Add(injected, withStatus(0));
    Add(QStringLiteral("F1"), withStatus(0));
    Add(QStringLiteral("3"), withStatus(0));
    link.TakeSnapshot(*race, raceFile);
    for (int i = 1; i <= 3; ++i)
        race->Sexes[1].Comps[i].Time[1] = withStatus(4);
    ClearErrorLogText();
    // Bibs that are not numbers are passed over and logged but do not fail the save; bib 3 is
    // still written.
    ASSERT_TRUE(link.SaveTimes(*race, raceFile));
    EXPECT_EQ(Heat(1), (QVector<VolaTwin::TimesRow>{{1, 0, 60000, 30100}, {2, 0, 61000, 30100}, {3, 3, 0, 0}}));
    EXPECT_EQ(VolaTwin::Tables(twin->TimesFile(7)), (QStringList{"TRUNINFOS", "TTIMEINFOS_HEAT1", "TTIMEINFOS_HEAT2"}));
    // One line for the save, naming both bibs.
    EXPECT_EQ(ErrorLogText().count(QStringLiteral("not whole numbers")), 1);
    EXPECT_TRUE(ErrorLogText().contains(injected + QStringLiteral(", F1")));
}

TEST_F(VolaLinkTest, TimesTablesInTheEventFileOrMadeInTheTimesFile)
{
    // Only the event file has them: they are written there.
    twin->MakeEvent(7, QStringLiteral("Title"), QString(), QString(), false);
    VolaTwin::MakeTimesTables(twin->EventFile(7));
    // The target is the file that holds the heat tables, here the event file, even though a times
    // file exists beside it.
    EXPECT_EQ(VolaWriteDatabase(raceFile), twin->EventFile(7));
    Add(QStringLiteral("1"), withStatus(0));
    link.TakeSnapshot(*race, raceFile);
    race->Sexes[1].Comps[1].Time[1] = withStatus(2);
    ASSERT_TRUE(link.SaveTimes(*race, raceFile));
    EXPECT_EQ(VolaTwin::Rows(twin->EventFile(7), 1), (QVector<VolaTwin::TimesRow>{{1, 2, 0, 0}}));
    EXPECT_EQ(VolaTwin::Tables(twin->TimesFile(7)), QStringList{"TRUNINFOS"});

    // Neither has them: they are made in the times file.
    twin->MakeEvent(8, QStringLiteral("Title"), QString(), QString(), false);
    const QString race8 = QDir(folder).filePath(QStringLiteral("Event008.Tindrel"));
    EXPECT_EQ(VolaWriteDatabase(race8), twin->TimesFile(8));
    // Takes the place of the snapshot for event 7. The same race is now compared and saved under
    // the file name of event 8.
    link.TakeSnapshot(*race, race8);
    race->Sexes[1].Comps[1].Time[1] = timed(45670);
    ASSERT_TRUE(link.SaveTimes(*race, race8));
    EXPECT_EQ(Heat(1, 8), (QVector<VolaTwin::TimesRow>{{1, 0, 45670, 0}}));
    // The event file still has just its own two tables, so the heat tables were made in the times
    // file alone.
    EXPECT_EQ(VolaTwin::Tables(twin->EventFile(8)), (QStringList{"TCOMPETITORS", "TPARAMETERS"}));
}

TEST_F(VolaLinkTest, RaceFileAwayFromItsEventWritesNothing)
{
    twin->MakeEvent(7, QStringLiteral("Title"), QString(), QString());
    // The right name in the wrong folder. The next check turns this round: the right folder with a
    // name that is not an event's.
    const QString elsewhere = QDir(dir.path()).filePath(QStringLiteral("Event007.Tindrel"));
    EXPECT_EQ(VolaWriteDatabase(elsewhere), QString());
    EXPECT_EQ(VolaWriteDatabase(QDir(folder).filePath(QStringLiteral("Race7.Tindrel"))), QString());
    Add(QStringLiteral("1"), withStatus(0));
    // With a snapshot for this very path, the failed save below comes from the missing database
    // and not from a missing base for comparison.
    link.TakeSnapshot(*race, elsewhere);
    race->Sexes[1].Comps[1].Time[1] = withStatus(2);
    EXPECT_FALSE(link.SaveTimes(*race, elsewhere));
    EXPECT_TRUE(Heat(1).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("Event007Ex.scdb"))));
}

TEST_F(VolaLinkTest, WarningWhileVolaRunsUntilRetryFindsItClosed)
{
    int looks = 0;
    // Reports Vola as running at the first two looks and as closed at the third, so two Retry
    // answers lead to success after two warnings.
    const auto runningTwice = [&looks] { return ++looks <= 2; };
    prompt.QueueAnswer(true);  // Retry
    prompt.QueueAnswer(true);  // Retry
    EXPECT_TRUE(WaitWhileVolaRuns(runningTwice));
    EXPECT_EQ(prompt.Texts(QStringLiteral("abortretry")), QStringList(2, VolaRunningWarning));

    // The counter starts again, so Vola is running once more. No answer is queued this time, and
    // the prompt then counts as aborted after a single warning.
    looks = 0;
    prompt.shown.clear();
    EXPECT_FALSE(WaitWhileVolaRuns(runningTwice));  // Abort
    EXPECT_EQ(prompt.Texts(QStringLiteral("abortretry")).size(), 1);
    EXPECT_TRUE(WaitWhileVolaRuns([] { return false; }));
}

}  // namespace
