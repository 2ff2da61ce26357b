// The audit report over a race file whose runs carry audit lines of several
// sources, the best-of-two qualification and the quota report, their pages
// written out by hand.

#include <QDateTime>
#include <QDir>

#include "core/ErrorLog.h"
#include "core/RaceFileReader.h"
#include "core/RaceFileWriter.h"
#include "core/RaceStore.h"
#include "scoring/AuditLines.h"
#include "scoring/Sort.h"
#include "tests/reports/ReportFixture.h"

namespace {
const char* AuditFixture = TINDREL_TEST_DATA "/reports/audit-sources.Tindrel";

class AuditAndQuotaTest : public ReportTest {
protected:
    static QStringList TitleBlock() { return CanadianTitle(); }
    // The footer of a giant slalom (G) or slalom (S).
    static QStringList Footer(int page, const QString& discipline = "G") { return CanadianFooter(page, discipline); }
    // One history line as the report writes it.
    static QString History(const QString& time, const QString& result, const QString& source)
    {
        return sp(7) + r("1/13/2024", 10) + r(time, 13) + r(result, 12) + "   " + source;
    }
    static QString Bibs(int first, int last)
    {
        QString out;
        for (int b = first; b <= last; ++b)
            out += r(QString::number(b), 5);
        return out;
    }
    static void Audit(CompetitorType& c, int run, const QList<QPair<QString, QString>>& oldestFirst, int minute)
    {
        for (const auto& [result, source] : oldestFirst)
            AddAuditLineAt(c.Time[run], result, source, QDateTime(QDate(2024, 1, 13), QTime(10, minute++, 5)));
    }
    // A result text: right-aligned in 8; longer (a DSQ without a time)
    // whole; no best run is no text.
    static QString Result(const QString& text) { return text.isEmpty() || text.size() >= 8 ? text : r(text, 8); }
    void LoadAuditFixture() { ASSERT_TRUE(LoadRaceFile(QString::fromLatin1(AuditFixture))); }
    // The intro of the audit report after the title block.
    static QStringList AuditIntro()
    {
        return {"",
                c80("G I A N T   S L A L O M     M E N"),
                c80("AUDIT REPORT"),
                "",
                "This goal of this report is to show where the results came from and hilight possible",
                "problems. Every time a result is created or changed an audit entry is added for that",
                "result. Each result may have up to 20 entries but typically will have just one.",
                "The results with more than one audit entry are of most interest and so are listed",
                "here in full. This way the history related to that result may be inspected."};
    }
};
}  // namespace

// Writes the audit fixture with the program's race-file writer; run once
// by hand (--gtest_also_run_disabled_tests) when the fixture must change.
TEST_F(AuditAndQuotaTest, DISABLED_WriteAuditFixture)
{
    const QString sct = AuditSourceSingleCourse;
    // In no order: twenty single entries, a history of three whose older
    // lines name other sources, an import over an edit, a referee's DSQ over
    // a timed run, a practice time, two runs without any line.
    for (int b = 30; b >= 11; --b)
        Audit(Person(QString::number(b), QStringLiteral("RACER, No%1").arg(b), "QC"), 1, {{"   50.00", sct}}, b);
    Audit(Person("7", "REF, Rae", "ON"), 1, {{"   52.10", sct}, {"DSQ   GATE   12", AuditSourceRefereeReport}}, 1);
    Person("2", "NONE, Ned", "BC");
    Audit(Person("5", "MULTI, Mo", "QC"), 1,
          {{"   51.00", sct}, {"   51.20", AuditSourceTODEdit}, {"   51.23", sct}}, 1);
    Audit(Person("3", "PRACTICE, Pia", "ON"), 1, {{"   49.00", AuditSourcePracticeSingleCourse}}, 7);
    Audit(Person("6", "TWICE, Tia", "QC"), 1, {{"   53.00", AuditSourceEditCompetitor}, {"   53.40", AuditSourceImport}}, 3);
    Person("1", "NONE, Nan", "BC");
    // Run 2: one import, nothing else.
    Audit(Comp(22), 2, {{"   50.50", AuditSourceImport}}, 40);
    ASSERT_TRUE(SaveCurrentRace(QString::fromLatin1(AuditFixture), false));
}

TEST_F(AuditAndQuotaTest, AuditOfOneRunBySource)
{
    LoadAuditFixture();
    engine.AuditReport(1, Half().NumberComps, 1);
    const QString sct = "Electronic Time (via Single Course Timing)";
    const QString heading = "   Bib  Name                        Result   Source";
    const QString onlyEntry = "   Bibs with this as their only entry : ";
    QStringList expected = TitleBlock() + AuditIntro();
    // The history of bib 5 shows newest first; its older "TOD Edit" makes
    // no section, nor does the older "Edit Competitor" of bib 6.
    expected << "" << "Run 1 - " + sct << heading << r("5", 5) + "  " + l("MULTI, Mo", 18)
             << History("10:03:05 am", "51.23", sct) << History("10:02:05 am", "51.20", "TOD Edit")
             << History("10:01:05 am", "51.00", sct) << "" << onlyEntry << Bibs(11, 25) << Bibs(26, 30);
    expected << "" << "Run 1 - Import" << heading << r("6", 5) + "  " + l("TWICE, Tia", 18)
             << History("10:04:05 am", "53.40", "Import") << History("10:03:05 am", "53.00", "Edit Competitor") << "";
    // Sources outside the known eleven, in the order first met.
    expected << "" << "Run 1 - Referee Report" << heading << r("7", 5) + "  " + l("REF, Rae", 18)
             << History("10:02:05 am", "DSQ GATE 12", "Referee Report") << History("10:01:05 am", "52.10", sct) << "";
    expected << "" << "Run 1 - Practice Time (via Single Course Timing)" << onlyEntry << r("3", 5);
    expected << "" << "Run 1 - No Audit Entries" << Bibs(1, 2);
    // One long page: the lines after the intro count from 12 up to 44.
    while (expected.size() - 5 < 44)
        expected << "";
    expected << "" << "" << Footer(1);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
    EXPECT_EQ(Order(1, 4), "5 6 7 3") << "the order of the report stays";
}

TEST_F(AuditAndQuotaTest, AuditRunsRequested)
{
    LoadAuditFixture();
    const int n = Half().NumberComps;
    auto runTitles = [&] {
        QStringList out;
        for (const QString& line : engine.Lines())
            if (line.startsWith("Run "))
                out << line.left(7);
        out.removeDuplicates();
        return out;
    };
    engine.AuditReport(1, n, 0);
    EXPECT_EQ(runTitles(), QStringList({"Run 1 -", "Run 2 -"}));
    EXPECT_TRUE(engine.Lines().contains("Run 2 - Import"));
    engine.AuditReport(1, n, 3);
    EXPECT_EQ(runTitles(), QStringList({"Run 1 -", "Run 2 -"}));
    engine.AuditReport(1, n, 2);
    EXPECT_EQ(runTitles(), QStringList({"Run 2 -"}));
    // Run 3 only exists in a three-run slalom; an unknown request writes
    // nothing either.
    for (int request : {4, 5, -1}) {
        engine.SetLines({"kept?"});
        engine.AuditReport(1, n, request);
        EXPECT_TRUE(engine.Lines().isEmpty()) << request;
    }
    // A damaged run count: three runs at most, logged, and the page closed.
    H().NumRuns = 2147483647;
    const int errors = ErrorCount();
    engine.AuditReport(1, n, 0);
    EXPECT_EQ(runTitles(), QStringList({"Run 1 -", "Run 2 -", "Run 3 -"}));
    EXPECT_EQ(ErrorCount(), errors + 1);
    EXPECT_TRUE(ErrorLogText().contains("Print 7725 NumRuns 2147483647 outside 0..3, 3 used"));
    EXPECT_EQ(engine.Lines().last(), PageMarker);
}

TEST_F(AuditAndQuotaTest, AuditOfAThreeRunSlalomBreaksPagesAndKeepsTheOrder)
{
    H().RaceType = 2;
    H().NumRuns = 3;
    // Ten histories of five lines: 7 lines each after the intro's 12.
    for (int b = 10; b >= 1; --b) {
        CompetitorType& c = Person(QString::number(b), QStringLiteral("RACER, No%1").arg(b), "QC");
        for (int j = 0; j < 5; ++j)
            Audit(c, 3, {{"   50.00", AuditSourceThreeRun}}, j);
    }
    const std::string before = Order();
    engine.AuditReport(1, 10, 4);
    EXPECT_EQ(Order(), before);
    QList<QStringList> pages{{}};
    for (const QString& line : engine.Lines()) {
        pages.last() << line;
        if (line == PageMarker)
            pages << QStringList();
    }
    pages.removeLast();
    ASSERT_EQ(pages.size(), 2);
    // Page 1: the title block (9 lines) and 44 counted lines; page 2 the
    // title block, counted from 1.
    EXPECT_EQ(pages[0].size(), 9 + 44 - 12 + 8 + 2 + 5);
    EXPECT_EQ(pages[0].mid(pages[0].size() - 7), QStringList({"", ""}) + Footer(1, "S"));
    EXPECT_EQ(pages[1].mid(0, 9), TitleBlock() + QStringList{""});
    EXPECT_EQ(pages[1].mid(pages[1].size() - 5), Footer(2, "S"));
    EXPECT_EQ(pages[1].size(), 9 + 43 + 2 + 5);
    EXPECT_EQ(engine.Lines().count(r("1", 5) + "  " + l("RACER, No1", 18)), 1);
    EXPECT_EQ(engine.Lines().count(r("10", 5) + "  " + l("RACER, No10", 18)), 1);
}

TEST_F(AuditAndQuotaTest, QuotaCountsTheTeamsOfTheRange)
{
    // QC has 3, "ON" none in the range (only after it), BC 2; an empty team
    // is a team too.
    Person("1", "A, A", "QC");
    Person("2", "B, B", "BC");
    Person("3", "C, C", "QC");
    Person("4", "D, D", "");
    Person("5", "E, E", "QC");
    Person("6", "F, F", "BC");
    Person("7", "G, G", "ON");
    engine.QuotaReport(1, 6);
    QStringList expected = TitleBlock();
    expected << "" << c80("G I A N T   S L A L O M     M E N") << c80("QUOTA REPORT") << "" << ""
             << sp(34) + sp(9) + "  1" << sp(34) + l("BC", 9) + "  2" << sp(34) + l("QC", 9) + "  3";
    while (expected.size() - 5 < 44)
        expected << "";
    expected << "" << "" << Footer(1);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
    EXPECT_EQ(Order(), "4 2 6 1 3 5 7");
}

TEST_F(AuditAndQuotaTest, BestOfTwoPagesCloseAtFortyThreeLines)
{
    H().RaceLevel = QLatin1Char('F');
    for (int i = 1; i <= 17; ++i)
        SetRunMs(Person(QString::number(i), QStringLiteral("RACER, No%1").arg(i), "CAN"), 1, 30000 + 10 * i);
    ASSERT_TRUE(engine.BXBestOf2Results(1, 17, true));
    const QStringList lines = engine.Lines();
    const qsizetype marker = lines.indexOf(PageMarker);
    ASSERT_GT(marker, 0);
    // From 28, fifteen lines reach 43: the sixteenth goes on page 2, after
    // a blank line more on page 1.
    const QString fifteenth =
        " 15    15  " + l("RACER, No15", 28) + sp(8) + "CAN" + "     30.15" + "       DNS" + "     30.15";
    EXPECT_EQ(lines.mid(marker - 6, 2), QStringList({fifteenth, ""}));
    const QStringList page2 = lines.mid(marker + 1);
    EXPECT_EQ(page2.mid(8, 4), QStringList({"", " PL    ST  COMPETITOR" + dash(29),
                                            "       Nr  SURNAME+NAME" + sp(24) + "NAT   1st RUN   2nd RUN      BEST",
                                            ""}));
    EXPECT_TRUE(page2[12].startsWith(" 16    16  RACER, No16"));
    EXPECT_TRUE(page2[13].startsWith(" 17    17  RACER, No17"));
    // Counted from 1: blank lines up to 43.
    EXPECT_EQ(page2.size(), 12 + 2 + (43 - 3) + 5);
}

TEST_F(AuditAndQuotaTest, BestOfTwoQualifying)
{
    H().Weather = "Sunny";
    H().Snow = "Hard";
    H().StartTemp = -3;
    H().FinishTemp = 2;
    auto racer = [&](const QString& bib, const QString& name, const QString& team, int year, int r1, int s1, int r2,
                     int s2) {
        CompetitorType& c = Person(bib, name, team, "CLB", year);
        SetRunMsOrUntimed(c, 1, r1, s1);
        SetRunMsOrUntimed(c, 2, r2, s2);
    };
    // Two share the best run; two have none.
    racer("4", "DUNN, Di", "QC", 2004, 0, 2, 0, 2);
    racer("1", "ABLE, Ann", "QC", 2007, 30000, 1, 31000, 1);
    racer("3", "CRUZ, Cy", "BC", 0, 31500, 1, 0, 4);
    racer("2", "BOND, Bea", "ON", 2006, 30500, 1, 30000, 1);
    racer("5", "EAST, Ed", "ON", 2005, 0, 0, 0, 0);
    ReportOptionsWanted asked;
    ctx.ShowReportOptions = [&](const ReportOptionsWanted& w, ReportOptionsChoices& c) {
        asked = w;
        c.OfficialResults = true;
        return true;
    };
    ASSERT_TRUE(engine.BXBestOf2Results(1, 5, true));
    EXPECT_TRUE(asked.WantOfficials && asked.WantNumber && asked.WantClub);
    EXPECT_FALSE(asked.WantInclude || asked.WantPenalty || asked.WantClubFIS);

    const QStringList lines = engine.Lines();
    const qsizetype weather = lines.indexOf(l("WEATHER: Sunny", 30) + l("SNOW: Hard", 28) + "TEMP. S: -3 C F:  2 C");
    ASSERT_GT(weather, 0);
    EXPECT_EQ(lines[10], c80("OFFICIAL QUALIFYING RESULTS"));
    auto line = [&](const QString& place, const QString& st, const QString& name, const QString& team,
                    const QString& year, const QString& r1, const QString& r2, const QString& best) {
        return r(place, 3) + r(st, 6) + "  " + l(name, 28) + sp(3) + r(team, 5) + year + "  " + Result(r1) + "  " +
               Result(r2) + "  " + Result(best);
    };
    // Equal best runs rank by the start number descending: the place shows
    // once; those without a best run show none (never "0").
    QStringList expected = {dash(80),
                            "",
                            " PL    ST  COMPETITOR" + dash(29),
                            "       Nr  SURNAME+NAME" + sp(16) + "CLS  NAT/YY   1st RUN   2nd RUN      BEST",
                            "",
                            line("1", "2", "BOND, Bea", "ON", "/06", "30.50", "30.00", "30.00"),
                            line("", "1", "ABLE, Ann", "QC", "/07", "30.00", "31.00", "30.00"),
                            line("3", "3", "CRUZ, Cy", "BC", "   ", "31.50", sp(9) + "DSQ", "31.50"),
                            line("", "5", "EAST, Ed", "ON", "/05", "DNS", "DNS", ""),
                            line("", "4", "DUNN, Di", "QC", "/04", "DNF", "DNF", "")};
    while (expected.size() + 28 - 5 < 43)
        expected << "";
    expected << Footer(1);
    // As saved: Windows-1252, CR LF, the page marker kept.
    EXPECT_TRUE(SameLines(expected, SavedLines().mid(weather + 1)));

    // A range from slot 2: its first line shows the place shared with the
    // slot before the range.
    ASSERT_TRUE(engine.BXBestOf2Results(2, 5, false));
    EXPECT_TRUE(engine.Lines().contains(line("1", "1", "ABLE, Ann", "QC", "/07", "30.00", "31.00", "30.00")));

    // Cancel: nothing written, nothing sorted.
    ctx.ShowReportOptions = [](const ReportOptionsWanted&, ReportOptionsChoices&) { return false; };
    SortByBib(1, 5, true);
    EXPECT_FALSE(engine.BXBestOf2Results(1, 5, true));
    EXPECT_TRUE(engine.Lines().isEmpty());
    EXPECT_EQ(Order(), "1 2 3 4 5");
}
