/*
 * Builds races in memory, saves them, loads the files back into the global race store, and checks
 * that the loaded race equals the built one and that saving it again gives identical bytes. One
 * test uses a race filled to its maximum size; the other walks a table of small builder functions
 * and also compares each result with a checked-in file. The race is passed to the writer, but the
 * timing and key-pad logs are global, so they must be filled before a save and reset before a
 * load. Values that a load assigns itself are cleared from a copy of the loaded race before
 * comparing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "core/RaceFileReader.h"
#include "core/RaceFileWriter.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "core/Scrambler.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/RecordFiller.h"
#include "tests/support/TempConfigHome.h"

// Race files written by the writer read back to the same race and, written
// again, to the same bytes. The race-kind files under tests/data were made by
// the writer from the small races built here; set TINDREL_WRITE_FIXTURES=1 to
// make them again after a deliberate change of the format.

namespace {

// Gives an empty array when the file cannot be opened, the same as for an empty file. Two
// unreadable files would therefore compare equal, which is why the race-kind test first asserts
// that the fixture's bytes are not empty.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

const QString ValidKey = QStringLiteral("0123456789abcdef0123456789abcdef");

// Both tests apply this to the race before saving, because FirstDifference compares ReportGraphics
// after the load. It starts from a fresh value, so nothing set earlier survives.
void SetDefaultGraphics(ReportGraphicsType& g)
{
    g = ReportGraphicsType{};
    for (int row = 1; row <= 2; ++row) {
        g[row][1].ImageName = QStringLiteral("default");
        g[row][3].ImageName = QStringLiteral("default");
    }
}

// ------------------------------------------------------------------ what the file keeps

// Fields held in memory only, and the ids and stamps a load hands out.
void ClearInMemoryFields(CompetitorType& c)
{
    c.ClassSortKey = 0;
    c.BracketPosition = 0;
    c.CompID = 0;
    c.ChangeStamp = 0;
    c.USCSACounts = false;
    c.TeamTime = 0;
    c.TeamTimeValid = 0;
    c.TeamPoints = 0;
    c.TeamTotal = 0;
    c.TeamRank = 0;
    c.CountsForTeam = false;
    c.ScoringTeam.clear();
    for (int r = 1; r <= 3; ++r)
        c.Time[r].FromEET = false;
}

// Clears the forerunner times' FromEET flag as well as the member types, so the run data can be
// compared with a plain ==.
void ClearMemberTypes(NonCompType& n)
{
    auto clear = [](OfficialType& o) { o.MemberType.clear(); };
    for (auto& o : n.Header.HalfPJudge)
        clear(o);
    clear(n.Header.HalfPHeadJudge);
    for (auto& o : n.Header.XCJury)
        clear(o);
    OfficialsDataType& of = n.Officials;
    // Officials held as single members have to be listed one by one. One added to the struct but
    // not here keeps its MemberType and can make the Officials comparison fail.
    for (OfficialType* o : {&of.TD, &of.Ref, &of.AsstRef, &of.ChiefOfRace, &of.ChiefOfCrs, &of.StartRef, &of.FinishRef,
                            &of.RaceAdmin, &of.ChiefOfTC, &of.PacketAssembler})
        clear(*o);
    for (auto& o : of.CrsSetter)
        clear(o);
    for (auto& run : n.RunData) {
        for (auto& o : run.Forunner)
            clear(o);
        for (auto& t : run.ForunnerTimes)
            t.FromEET = false;
    }
}

// Walks the whole arrays rather than stopping at NumberComps, because FirstDifference also
// compares the unused slots. Call it on a copy of the loaded race, not on the store, so that the
// second save still writes what the load produced.
void ClearInMemoryFields(RaceType& race)
{
    for (SexType& half : race.Sexes) {
        for (auto& c : half.Comps)
            ClearInMemoryFields(c);
        for (auto& c : half.HiddenComps)
            ClearInMemoryFields(c);
        ClearMemberTypes(half.NonComp);
    }
}

// Where two races differ, for a readable failure.
std::string FirstDifference(const RaceType& a, const RaceType& b)
{
    // The checks run from the outside in and stop at the first mismatch, so a failure names one
    // part, such as "half 2 competitor 17", even when several differ.
    if (a.CurrentSex != b.CurrentSex)
        return "CurrentSex";
    if (!(a.ReportGraphics == b.ReportGraphics))
        return "ReportGraphics";
    for (int s = 1; s <= 2; ++s) {
        const SexType& x = a.Sexes[s];
        const SexType& y = b.Sexes[s];
        const std::string half = "half " + std::to_string(s) + " ";
        // Counts are compared before any competitor, so a missing competitor is reported as
        // "counts" and not as a puzzling difference in some slot.
        if (x.NumberComps != y.NumberComps || x.NumberHidden != y.NumberHidden)
            return half + "counts";
        const NonCompType& n = x.NonComp;
        const NonCompType& m = y.NonComp;
        if (!(n.Header == m.Header))
            return half + "Header";
        if (!(n.Officials == m.Officials))
            return half + "Officials";
        if (!(n.RunData == m.RunData))
            return half + "RunData";
        if (!(n.FFactors == m.FFactors))
            return half + "FFactors";
        if (!(n.RTData == m.RTData))
            return half + "RTData";
        if (!(n.FISLiveData == m.FISLiveData))
            return half + "FISLiveData";
        if (!(n.EETData == m.EETData))
            return half + "EETData";
        if (!(n.Notes == m.Notes))
            return half + "Notes";
        // Runs to the array limit instead of NumberComps, so stray data left behind the last
        // competitor is found too. Slot 0 is not looked at, here or for hidden competitors.
        for (int i = 1; i <= MaxCompetitors; ++i)
            if (!(x.Comps[i] == y.Comps[i]))
                return half + "competitor " + std::to_string(i);
        for (int i = 1; i <= MaxHiddenCompetitors; ++i)
            if (!(x.HiddenComps[i] == y.HiddenComps[i]))
                return half + "hidden competitor " + std::to_string(i);
    }
    return "none";
}

// ------------------------------------------------------------------ the full race

// Filled values adjusted to what the file can hold: whole days, times of day
// in whole seconds, a valid race key, the password as the file keeps it,
// 100 extra officials in use, no category adders (never taken from a file).
void MakeStorable(SexType& half, int sex)
{
    // Clearing comes first and the fixed values after it. The expected race then already has the
    // shape that ClearInMemoryFields gives the loaded one.
    for (auto& c : half.Comps)
        ClearInMemoryFields(c);
    for (auto& c : half.HiddenComps)
        ClearInMemoryFields(c);
    NonCompType& n = half.NonComp;
    ClearMemberTypes(n);
    // Half 1 gets day 45001 and half 2 day 45002, so a date read into the wrong half shows up.
    n.Header.RaceDate = 45000 + sex;
    n.Header.StartTemp = -12;
    n.Header.NumACAOfficials = MaxACAOfficials;
    // Times of day are fractions of a day: 36000 seconds is 10:00:00, so run 1 starts at 10:00:01
    // and run 3 at 10:00:03. Dividing whole seconds by 86400 keeps each value on a second
    // boundary.
    for (int r = 1; r <= 3; ++r)
        n.RunData[r].StartTime = (36000.0 + r) / 86400.0;
    n.FFactors.CategoryAdder.Fill(0);
    n.RTData.RTDate = 45001;
    n.RTData.RTTime = 43210.0 / 86400.0;
    n.RTData.RTRaceKey = ValidKey;
    n.RTData.RTPassword = QStringLiteral("******");
    // Three kinds of line ending: a bare LF, a CR LF, and two CR LF in a row that leave an empty
    // line. Each must come back as it was, not normalised to one form.
    n.Notes.Page[1] = QStringLiteral("a\nb");
    n.Notes.Page[2] = QStringLiteral("a\r\nb");
    n.Notes.Page[3] = QStringLiteral("a\r\n\r\nb");

    // Texts that need escaping, a CR LF inside a value, untrimmed user fields.
    CompetitorType& c = half.Comps[1];
    c.Name = QStringLiteral("O'NEIL & \"SONS\" <b>, J\u00E9r\u00F4me");
    // The text "&#10;" is five literal characters here and must not come back as a line feed, so
    // the ampersand itself has to survive escaping. The full-race test checks this value again
    // directly on the loaded store.
    c.Notes = QStringLiteral("first\r\nsecond\tthird &#10; &amp;");
    c.XRef[1] = QStringLiteral("A<B&amp;C");
    c.Custom[2] = QStringLiteral("  padded  ");
    c.AmountPaid = AmountPaidComp;
    // A lone CR, the line ending that the note pages above do not cover.
    c.Time[1].DSQRule = QStringLiteral("line\rbreak");
    half.HiddenComps[1].Name = QStringLiteral("HIDDEN, One");
}

std::unique_ptr<RaceType> FullRace()
{
    auto race = std::make_unique<RaceType>();
    FieldFiller filler;
    for (int s = 1; s <= 2; ++s) {
        // FillSex must run before MakeStorable, which overwrites the filled values that a file
        // could not return unchanged.
        FillSex(race->Sexes[s], MaxCompetitors, MaxHiddenCompetitors, filler);
        MakeStorable(race->Sexes[s], s);
    }
    race->CurrentSex = 2;
    SetDefaultGraphics(race->ReportGraphics);
    return race;
}

void FillLogs()
{
    ClearTimingLog();
    // The text takes at most 31 characters, so the dots always pad it, to widths from 40 (i = 0)
    // to 79 (i = 39) and then round again. The angle brackets and the ampersand make the log need
    // escaping as well.
    for (int i = 0; i < 2000; ++i)
        AddToTimingLog(QStringLiteral("%1 impulse C%2 <%3> & more")
                           .arg(i, 5, 10, QLatin1Char('0'))
                           .arg(i % 8)
                           .arg(i * 37)
                           .leftJustified(40 + i % 40, QLatin1Char('.')),
                       false);
    ClearKeyPadLog();
    KeyPadLogType& kp = KeyPadLog();
    kp.PosInGrid = 3;
    // Six entries give rows 1 to 5; row 0 stays empty because the rows are filled from 1.
    kp.Rows.resize(6);
    for (std::size_t r = 1; r < kp.Rows.size(); ++r)
        kp.Rows[r] = {QStringLiteral("10:0%1:00").arg(r),
                      QString::number(r),
                      r == 1 ? QStringLiteral("Head") : QStringLiteral("   %1").arg(r),
                      QString::number(100 + r),
                      QString::number(50 + r),
                      r == 2 ? QStringLiteral("late") : QString()};
}

// Every file is read back by one reader and by two (the Women section on a
// worker thread), as a large file is.
class RaceFileRoundTripTest : public GlobalsTest, public ::testing::WithParamInterface<int> {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs, so the restoring calls
    // there have to work after a partial set-up.
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The scrambler key comes from the settings; keep the user's out.
        ASSERT_TRUE(config.isValid());
        // Drops a key cached before the temporary settings were in place; otherwise an earlier
        // test's key could be used for this one.
        ResetScramblerKeyCache();
        // The minimum decides which files count as large: 0 sends even the smallest fixture
        // through two readers, and the largest qsizetype keeps the full race on one.
        SetTwoReaderLoadMinimum(GetParam() == 2 ? 0 : std::numeric_limits<qsizetype>::max());
    }
    void TearDown() override
    {
        // The minimum outlives the test object, so it is put back for whatever test runs next in
        // this process.
        SetTwoReaderLoadMinimum(defaultMinimum);
        ResetScramblerKeyCache();
        GlobalsTest::TearDown();
    }
    // Initialised when the test object is constructed, before SetUp changes the minimum, so it
    // holds the value to restore.
    const qsizetype defaultMinimum = TwoReaderLoadMinimum();

    QString Path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    TempConfigHome config;
};

TEST_P(RaceFileRoundTripTest, FullRaceReadsBackFieldForFieldAndWritesTheSameBytes)
{
    const auto expected = FullRace();
    FillLogs();
    // Both logs are copied now because ResetRaceLogs below empties the originals before the load.
    const QStringList log = TimingLogLines();
    const KeyPadLogType keyPad = KeyPadLog();

    const QString first = Path(QStringLiteral("full.Tindrel"));
    ASSERT_TRUE(SaveRaceFile(first, *expected, true))
        << (prompt.shown.empty() ? "" : prompt.shown.back().text.toStdString());
    const QByteArray bytes = ReadAll(first);

    // Empties the store and the logs, so that a part the reader skips cannot pass by still being
    // in memory from before the save.
    ResetRaceStore();
    ResetRaceLogs();
    ASSERT_TRUE(LoadRaceFile(first)) << (prompt.shown.empty() ? "" : prompt.shown.back().text.toStdString());
    EXPECT_TRUE(prompt.shown.empty());

    // Clearing is done on a copy. Race() keeps its loaded state for the direct checks below and
    // for SaveCurrentRace.
    const auto loaded = std::make_unique<RaceType>(Race());
    ClearInMemoryFields(*loaded);
    EXPECT_EQ(FirstDifference(*expected, *loaded), "none");
    // The whole-race comparison backs up FirstDifference, which looks at selected parts and could
    // answer "none" while something else differs.
    EXPECT_TRUE(*expected == *loaded);
    EXPECT_EQ(Race().Sexes[1].NumberHidden, MaxHiddenCompetitors);
    EXPECT_EQ(Race().Sexes[2].Comps[1].Notes, QStringLiteral("first\r\nsecond\tthird &#10; &amp;"));

    ASSERT_EQ(TimingLogLines().size(), log.size());
    // Lines are expected back exactly 80 characters wide: one that was 40 long gains 40 spaces.
    // The final true would also cut a longer line to 80. ASSERT stops at the first bad line
    // instead of reporting up to 2000.
    for (qsizetype i = 0; i < log.size(); ++i)
        ASSERT_EQ(TimingLogLines()[i], log[i].leftJustified(80, QLatin1Char(' '), true)) << i;
    EXPECT_EQ(KeyPadLog().Rows, keyPad.Rows);
    EXPECT_EQ(KeyPadLog().PosInGrid, keyPad.PosInGrid);

    const QString second = Path(QStringLiteral("again.Tindrel"));
    ASSERT_TRUE(SaveCurrentRace(second, true));
    // Compared as a bool, so a failure does not print two complete race files.
    EXPECT_TRUE(ReadAll(second) == bytes);
}

// ------------------------------------------------------------------ one file per race kind

void BaseHalf(SexType& half, int sex)
{
    HeaderDataType& h = half.NonComp.Header;
    h.Country = QStringLiteral("USA");
    h.GoverningBody = QStringLiteral("U.S. SKI & SNOWBOARD");
    h.LGB = QStringLiteral("NAT");
    h.ClubName = QStringLiteral("Mount Harrow Ski Club");
    h.SkiAreaName = QStringLiteral("Harrow Peak");
    h.State = QStringLiteral("VT");
    h.RaceName = sex == 1 ? QStringLiteral("Harrow Cup - Men") : QStringLiteral("Harrow Cup - Women");
    h.USSARaceCode = QStringLiteral("U0123");
    h.RaceDate = 45678;
    h.RaceLevel = QLatin1Char('U');
    h.RaceLocation = QStringLiteral("Upper Chute");
    h.StartElev = 1450;
    h.FinishElev = 1180;
    h.CrsLength = 1200;
    h.StartTemp = -8;
    h.FinishTemp = -3;
    h.Weather = QStringLiteral("Cloudy");
    h.Snow = QStringLiteral("Hard");
    h.ScoredRace = true;
    OfficialsDataType& o = half.NonComp.Officials;
    o.TD = {QStringLiteral("BROOK, Dana (USA)"), QString(), QStringLiteral("E1234")};
    o.Ref = {QStringLiteral("FIELD, Sam (USA)"), QString(), QStringLiteral("E2345")};
    o.ChiefOfRace = {QStringLiteral("STONE, Pat"), QString(), QString()};
    FFactorsDataType& f = half.NonComp.FFactors;
    for (int i = 1; i <= 10; ++i) {
        f.FNumber[i] = 1000 + 10 * i;
        f.USSAMaxSeed[i] = 990;
        f.FISMaxSeed[i] = 990;
    }
    f.SeedListUsed[1] = QStringLiteral("USSA Men 2526.txt");
    f.SeedListUsed[2] = QStringLiteral("USSA Women 2526.txt");
    half.NonComp.RTData.RTCountry = QStringLiteral("USA");
    half.NonComp.RTData.RTSex = sex == 1 ? QStringLiteral("Men") : QStringLiteral("Women");
    half.NonComp.Notes.Page[1] = QStringLiteral("Course inspection 9:00\r\nStart 10:00");
    for (int r = 1; r <= 3; ++r) {
        // Starts are one hour apart: 10:00, 11:00 and 12:00. All three runs are filled, even for a
        // race with fewer.
        half.NonComp.RunData[r].StartTime = (36000.0 + 3600.0 * (r - 1)) / 86400.0;
        half.NonComp.RunData[r].Homologation = QStringLiteral("12345/01/24");
    }
}

// Counts up before indexing, so the first competitor goes into slot 1 and slot 0 stays unused. The
// count is not checked against the array limit. The returned reference points into the half, so
// callers set further fields directly in the race.
CompetitorType& AddCompetitor(SexType& half, const QString& bib, const QString& name, bool hidden = false)
{
    CompetitorType& c = hidden ? half.HiddenComps[++half.NumberHidden] : half.Comps[++half.NumberComps];
    c.Bib = bib;
    c.StartNumber = bib;
    c.Name = name;
    c.USSANumber = QStringLiteral("I") + bib + QStringLiteral("77");
    c.Team = QStringLiteral("HSC");
    c.YearOfBirth = 2006;
    return c;
}

// Start and finish are in microseconds and the elapsed time in milliseconds, hence the factor
// 1000. With any status other than 1 the finish and its sequence number stay 0. Run 2 gets
// sequence numbers 20 and 21, the same for each competitor.
void Timed(CompetitorType& c, int run, int64_t start, int64_t elapsedMs, int status = 1)
{
    TimeType& t = c.Time[run];
    t.Status = status;
    t.MicroStart = start;
    t.MicroFinish = status == 1 ? start + elapsedMs * 1000 : 0;
    t.StartSequence = 10 * run;
    t.FinishSequence = status == 1 ? 10 * run + 1 : 0;
    t.Audit[1] = QStringLiteral("10:15:00 run %1 time entered").arg(run);
}

void AlpineRace(RaceType& race, int raceType, int runs)
{
    for (int s = 1; s <= 2; ++s) {
        SexType& half = race.Sexes[s];
        BaseHalf(half, s);
        half.NonComp.Header.RaceType = raceType;
        half.NonComp.Header.NumRuns = runs;
        half.NonComp.Header.NumIntervals = 1;
        half.NonComp.Header.STData.STNumSTs = 1;
        half.NonComp.Header.STData.STLength[1] = 5000;
        for (int i = 1; i <= 3; ++i) {
            CompetitorType& c =
                AddCompetitor(half, QString::number(s * 100 + i), QStringLiteral("RACER%1, Alex").arg(i));
            // Points go into the slot of the race's own type: with raceType 3, racer 2 has 2726 in
            // UssaPoints[3].
            c.UssaPoints[raceType] = 2500 + i * 113;
            c.FisPoints[raceType] = 4000 + i * 7;
            for (int r = 1; r <= runs; ++r) {
                // Racer 1 in run 1 starts at 39660 seconds (11:01:00) and takes 62.234 seconds.
                // Racer 3 gets status 2 in run 2, so races with two or more runs also hold a time
                // without a finish, though its interval is still set below.
                Timed(c, r, 36000000000LL + r * 3600000000LL + i * 60000000LL, 61000 + 1234 * i,
                      i == 3 && r == 2 ? 2 : 1);
                c.Time[r].MicroInterval[1] = c.Time[r].MicroStart + 30000000;
            }
        }
        AddCompetitor(half, QString::number(s * 100 + 9), QStringLiteral("GONE, Gary"), true);
        half.NonComp.RunData[1].Forunner[1] = {QStringLiteral("EARLY, Eve"), QString(), QString()};
        half.NonComp.RunData[1].ForunnerTimes[1].Status = 1;
        half.NonComp.RunData[1].ForunnerTimes[1].MicroStart = 35500000000LL;
        half.NonComp.RunData[1].ForunnerTimes[1].MicroFinish = 35563000000LL;
    }
}

void BuildAlpine(RaceType& race) { AlpineRace(race, 3, 2); }

void BuildThreeRunSlalom(RaceType& race)
{
    AlpineRace(race, 2, 3);
    // A second audit line, and below it a gate count in run 3 for one half only, so the last run
    // and a difference between the halves are both stored.
    race.Sexes[1].Comps[1].Time[3].Audit[2] = QStringLiteral("10:20:00 finish time corrected by hand");
    race.Sexes[1].NonComp.RunData[3].NumGates = 58;
    // Overrides the 1 that the test sets before calling the builder, so one fixture has the second
    // half as the current one.
    race.CurrentSex = 2;
}

void BuildSnowboardJudged(RaceType& race)
{
    for (int s = 1; s <= 2; ++s) {
        SexType& half = race.Sexes[s];
        BaseHalf(half, s);
        HeaderDataType& h = half.NonComp.Header;
        h.Snowboard = true;
        h.RaceType = 4;
        h.NumRuns = 2;
        h.SnowboardLevel = 2;
        h.SnowboardRounds = 2;
        h.SnowboardCurrentRound = 1;
        h.SnowboardNumJudges = 5;
        h.SnowboardNumBest = 1;
        h.SnowboardBestOf = 2;
        h.HalfPAverage = true;
        h.HalfPHeadJudge = {QStringLiteral("HEAD, Hanna"), QString(), QStringLiteral("J100")};
        for (int j = 1; j <= 5; ++j) {
            h.HalfPJudge[j] = {QStringLiteral("JUDGE%1, Jo").arg(j), QString(), QStringLiteral("J10%1").arg(j)};
            h.HalfPJudgeFunction[j] = j == 5 ? QStringLiteral("Execution") : QStringLiteral("Overall");
        }
        for (int i = 1; i <= 3; ++i) {
            CompetitorType& c = AddCompetitor(half, QString::number(s * 10 + i), QStringLiteral("RIDER%1, Rae").arg(i));
            c.SBPoints[4] = 300 + i;
            for (int run = 1; run <= 2; ++run) {
                c.HalfPRound[1].Run[run].Status = 1;
                for (int j = 1; j <= 5; ++j)
                    c.HalfPRound[1].Run[run].Score[j] = static_cast<uint16_t>(6000 + 100 * i + 10 * j + run);
            }
        }
        half.Comps[2].SnowboardPreQ = true;
    }
    // This builder also writes the global key-pad log, so the test must reset the logs before
    // building and not between building and saving.
    ClearKeyPadLog();
    KeyPadLogType& kp = KeyPadLog();
    kp.PosInGrid = 2;
    kp.Rows.resize(3);
    kp.Rows[1] = {QStringLiteral("10:31:02"), QStringLiteral("1"),     QStringLiteral("Head"),
                  QStringLiteral("11"),       QStringLiteral("61.00"), QString()};
    kp.Rows[2] = {QStringLiteral("10:31:09"), QStringLiteral("2"),     QStringLiteral("   2"),
                  QStringLiteral("11"),       QStringLiteral("63.00"), QStringLiteral("checked")};
}

void BuildCross(RaceType& race)
{
    for (int s = 1; s <= 2; ++s) {
        SexType& half = race.Sexes[s];
        BaseHalf(half, s);
        HeaderDataType& h = half.NonComp.Header;
        h.Snowboard = true;
        h.RaceType = 5;
        h.NumRuns = 2;
        h.BXNumberInHeat = 4;
        h.BXNumberAdvance = 2;
        h.BXConsolationHeat = true;
        for (int i = 1; i <= 4; ++i) {
            CompetitorType& c = AddCompetitor(half, QString::number(s * 10 + i), QStringLiteral("CROSS%1, Cy").arg(i));
            c.SBPoints[5] = 150 + i;
            c.SBFISPoints[5] = 90 + i;
            Timed(c, 1, 39600000000LL + i * 40000000LL, 52000 + 500 * i);
            c.BXRound[1] = {1, static_cast<uint16_t>(i)};
            // Only the first two go on to round 2, with their second values swapped: 1 becomes 2
            // and 2 becomes 1. The other two keep an untouched round 2.
            if (i <= 2)
                c.BXRound[2] = {1, static_cast<uint16_t>(3 - i)};
        }
    }
}

void BuildCrossCountry(RaceType& race)
{
    for (int s = 1; s <= 2; ++s) {
        SexType& half = race.Sexes[s];
        BaseHalf(half, s);
        HeaderDataType& h = half.NonComp.Header;
        h.XC = true;
        h.XCRaceType = 1;
        h.RaceType = 1;
        h.NumRuns = 1;
        h.XCHD = 45;
        h.XCMC = 32;
        h.XCTC = 380;
        h.XCClassic = true;
        h.XCDistance = QStringLiteral("10 km");
        h.XCJury[1] = {QStringLiteral("JURY, Jan"), QString(), QStringLiteral("X11")};
        // Slot 2 is skipped on purpose of the data's shape: values at 1 and 3 show whether the
        // index is kept when an entry between them is unset.
        half.NonComp.FFactors.XCFNumber[1] = 1200;
        half.NonComp.FFactors.XCFNumber[3] = 800;
        half.NonComp.FFactors.XCSeedListUsed[1] = QStringLiteral("XC Men.txt");
        for (int i = 1; i <= 3; ++i) {
            CompetitorType& c =
                AddCompetitor(half, QString::number(s * 10 + i), QStringLiteral("NORDIC%1, Nils").arg(i));
            c.XCPoints[1] = 8000 + i;
            c.XCFISPoints[1] = 12000 + i;
            c.XCSeed = QStringLiteral("A");
            Timed(c, 1, 36000000000LL + i * 30000000LL, 1710000 + 4321 * i);
            // The same moment as the start time above, in milliseconds instead of microseconds:
            // 36030000 against 36030000000 for the first skier.
            c.Time[1].AssStart = 36000000 + i * 30000;
        }
    }
}

void BuildMasters(RaceType& race)
{
    // AlpineRace has to come first: the loop below runs to NumberComps, which is 0 until the
    // competitors have been added.
    AlpineRace(race, 1, 1);
    for (int s = 1; s <= 2; ++s) {
        SexType& half = race.Sexes[s];
        half.NonComp.Header.Masters = true;
        half.NonComp.FFactors.MastersSeedListUsed[1] = QStringLiteral("Masters 2526.txt");
        for (int i = 1; i <= half.NumberComps; ++i) {
            half.Comps[i].MastersSex = i == 2 ? QLatin1Char('F') : QLatin1Char('M');
            half.Comps[i].CompClass = QStringLiteral("%1").arg(40 + 5 * i);
            half.Comps[i].AmountPaid = i == 1 ? AmountPaidComp : 6500;
        }
    }
}

void BuildPara(RaceType& race)
{
    AlpineRace(race, 3, 2);
    for (int s = 1; s <= 2; ++s) {
        SexType& half = race.Sexes[s];
        half.NonComp.Header.ParaEvent = true;
        half.NonComp.FFactors.ParaListUsed = QStringLiteral("Para 2526.txt");
        const QString classes[] = {QStringLiteral("LW2"), QStringLiteral("B2"), QStringLiteral("LW12-1")};
        for (int i = 1; i <= half.NumberComps; ++i) {
            CompetitorType& c = half.Comps[i];
            // The class list has three entries, matching the three competitors AlpineRace adds to
            // a half. Adding a fourth there needs a fourth class here, or this reads past the end
            // of the array.
            c.ParaClass = classes[i - 1];
            c.ParaFactor = 8000 + 500 * i;
            c.FISNumber = QStringLiteral("50%1%2").arg(s).arg(i);
        }
        half.Comps[2].ParaGuide = QStringLiteral("GUIDE, Gil");
        half.Comps[2].ParaGuideFISNum = QStringLiteral("509999");
        half.Comps[2].ParaGuideNation = QStringLiteral("USA");
    }
}

// Pairs a fixture's file name with the function that builds its race. A new kind needs its file
// under the test data directory, which a run with TINDREL_WRITE_FIXTURES=1 creates.
struct Kind {
    const char* file;
    void (*build)(RaceType&);
};

const Kind Kinds[] = {
    {"roundtrip-alpine.Tindrel", BuildAlpine},
    {"roundtrip-slalom-three-runs.Tindrel", BuildThreeRunSlalom},
    {"roundtrip-snowboard-judged.Tindrel", BuildSnowboardJudged},
    {"roundtrip-cross.Tindrel", BuildCross},
    {"roundtrip-cross-country.Tindrel", BuildCrossCountry},
    {"roundtrip-masters.Tindrel", BuildMasters},
    {"roundtrip-para.Tindrel", BuildPara},
};

TEST_P(RaceFileRoundTripTest, EachRaceKindFileReadsAndWritesBackToTheSameBytes)
{
    const bool regenerate = qEnvironmentVariableIntValue("TINDREL_WRITE_FIXTURES") == 1;
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.file);
        const QString fixture = QStringLiteral(TINDREL_TEST_DATA "/") + QString::fromLatin1(kind.file);

        // The checked-in file is what the writer makes of the built race.
        ResetRaceLogs();
        ClearTimingLog();
        // The log is saved with the race, so its lines are fixed text; anything that varied, such
        // as the current time, would change the bytes on each run.
        AddToTimingLog(QStringLiteral("10:00:00.0000 C0  Start  Bib 11"), false);
        AddToTimingLog(QStringLiteral("10:01:01.2340 C1  Finish Bib 11 1:01.23"), false);
        auto built = std::make_unique<RaceType>();
        built->CurrentSex = 1;
        SetDefaultGraphics(built->ReportGraphics);
        kind.build(*built);
        const QString made = Path(QStringLiteral("made.Tindrel"));
        ASSERT_TRUE(SaveRaceFile(made, *built, true));
        if (regenerate) {
            // QFile::copy does not overwrite an existing file, so the old fixture has to go first.
            QFile::remove(fixture);
            ASSERT_TRUE(QFile::copy(made, fixture));
        }
        const QByteArray bytes = ReadAll(fixture);
        ASSERT_FALSE(bytes.isEmpty());
        // Catches a writer change that the reader would also accept, which a round trip alone
        // could miss. Right after regenerating, it compares the file with its own copy.
        EXPECT_TRUE(ReadAll(made) == bytes) << "the writer no longer makes this file";

        // Read, then written again: the same bytes and the same race.
        ResetRaceStore();
        ResetRaceLogs();
        ASSERT_TRUE(LoadRaceFile(fixture));
        const auto loaded = std::make_unique<RaceType>(Race());
        ClearInMemoryFields(*loaded);
        // The built race is compared without clearing, so a builder that gives a value to one of
        // the cleared fields will show up here as a difference.
        EXPECT_EQ(FirstDifference(*built, *loaded), "none");
        const QString again = Path(QStringLiteral("again.Tindrel"));
        ASSERT_TRUE(SaveCurrentRace(again, true));
        EXPECT_TRUE(ReadAll(again) == bytes);
    }
    // Checked once after the loop: none of the saves and loads may have shown a prompt.
    EXPECT_TRUE(prompt.shown.empty());
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Readers, RaceFileRoundTripTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The returned text becomes the last part of the test name, so it
                             // must be unique for each value and use only characters GoogleTest
                             // allows in names.
                             return info.param == 2 ? std::string("TwoReaders") : std::string("OneReader");
                         });
