// The masters lists by class: race results and second-run start list of a
// two-run masters race (tests/data/reports/masters-two-runs.Tindrel), the
// class titles with their age ranges, the second-run options and the page
// breaks at class changes.

#include "core/Defaults.h"
#include "core/RaceFileReader.h"
#include "core/RaceStore.h"
#include "core/TimeTexts.h"
#include "reports/MastersClasses.h"
#include "tests/reports/ReportFixture.h"
#include "tests/support/ScriptedPrompt.h"

namespace {
class MastersReportsTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        SetPrompt(&prompt);
        SetBuiltInMastersClasses(Defaults().MastersClassData);
        Defaults().MastersClassData.MastersMinAge = 0;
    }
    void TearDown() override
    {
        SetPrompt(nullptr);
        ReportTest::TearDown();
    }
    void LoadMastersRace()
    {
        ASSERT_TRUE(LoadRaceFile(QStringLiteral(TINDREL_TEST_DATA "/reports/masters-two-runs.Tindrel")));
        ASSERT_EQ(Half().NumberComps, 11);
    }
    // The second-run options answered with these choices (OK).
    void SecondRunChoices(int dnf, int timeOrder = 1, bool sortFirst = true, bool fullHeader = false)
    {
        ctx.ShowMasters2ndRunOptions = [=](Masters2ndRunChoices& c) {
            c.SortFirst = sortFirst;
            c.DNFRadio = dnf;
            c.TimeOrderRadio = timeOrder;
            c.FullHeader = fullHeader;
            return true;
        };
    }
    // The title block of every page of the fixture race.
    static QStringList PageTitle()
    {
        return {c80("ALPINE CANADA"),
                "",
                c80("Masters Cup"),
                "",
                c80("ACA MASTERS M0042"),
                l("Mont Club", 55) + r("FEBRUARY 8, 2025", 25),
                l("Mont Area", 50) + r("East", 30),
                dash(80)};
    }
    static QStringList Footer(int page)
    {
        return {
            "",
            "08-02-25 / Mont Area" + sp(16) + sp(20) + "       M0042" + sp(5) + "GX0 /" + r(QString::number(page), 2),
            dash(80), "DATA PROCESSING BY HARROWMEADE SOFTWARE" + sp(30) + "TIMING ALGE", PageMarker};
    }
    static QStringList ClassTitle(const QString& title) { return {"", c80(title), c80(dash(27))}; }
    static QStringList Blanks(int n) { return QStringList(n, QString()); }
    // A race results line of two runs.
    static QString Total(const QString& place, const QString& bib, const QString& name, const QString& team,
                         const QString& year, const QString& r1, const QString& r2, const QString& total)
    {
        return r(place, 4) + r(bib, 6) + sp(3) + l(name, 30) + r(team, 5) + year + r(r1, 10) + r(r2, 9) +
               (total.isEmpty() ? QString() : r(total, 10));
    }
    // A first-run result / second-run start list line.
    static QString RunOne(const QString& place, const QString& bib, const QString& name, const QString& team,
                          const QString& year, const QString& r1)
    {
        return r(place, 9) + r(bib, 6) + sp(9) + l(name, 31) + r(team, 5) + year + r(r1, 11);
    }
    QStringList Preview() const { return engine.Lines(); }

    ScriptedPrompt prompt;
};
}  // namespace

// Race results of two runs: equal totals share a place (1, 1, 3) and the next
// class starts again at 1; women's and men's class 14, mixed in the result
// order, each print once, women first, with their own places.
TEST_F(MastersReportsTest, RaceResultsOfTwoRunsByClass)
{
    LoadMastersRace();
    SetTimePrecision(10);
    EXPECT_EQ(engine.MastersReports(4, 1, 11, true), 1);
    EXPECT_EQ(TimePrecision(), 10);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, "Full Header (forerunners etc.) ?");

    QStringList expected = PageTitle();
    expected << "" << c80("GIANT SLALOM UNOFFICIAL RESULTS") << "" << dash(80)
             << "PLACE  Bib   COMPETITOR----------------------------   1st RUN  2nd RUN     TOTAL"
             << "        Nr   SURNAME+NAME                    NAT/YR    RESULT   RESULT";
    expected << ClassTitle("CLASS 14:  Women 90-99 (F14)")
             << Total("1", "1", "ALDER, Ann", "CAN", "/34", "50.00", "51.00", "1:41.00")
             << Total("2", "4", "DOVE, Dee", "USA", "/31", "53.00", "53.50", "1:46.50");
    expected << ClassTitle("CLASS 14:  Men 90-99 (M14)")
             << Total("1", "2", "BIRCH, Bob", "CAN", "/33", "49.00", "50.00", "1:39.00")
             << Total("2", "3", "CEDAR, Cal", "USA", "/32", "52.00", "52.00", "1:44.00");
    expected << ClassTitle("CLASS 3:  Women 35-39 (F3)")
             << Total("1", "5", "ELM, Eva", "USA", "/88", "45.00", "46.00", "1:31.00")
             << Total("", "6", "FIR, Fay", "CAN", "/89", "DNF", "DNS", "");
    expected << ClassTitle("CLASS 3:  Men 35-39 (M3)")
             << Total("1", "8", "HAZEL, Hal", "USA", "/86", "45.00", "44.00", "1:29.00")
             << Total("1", "7", "GALE, Gus", "CAN", "/87", "44.00", "45.00", "1:29.00")
             << Total("3", "9", "IVY, Ike", "CAN", "/85", "43.50", "46.00", "1:29.50")
             << Total("", "10", "JUNCO, Jo", "USA", "/84", "44.50", "DSQ", "");
    expected << ClassTitle("CLASS 1:  Men 18-29 (M1)")
             << Total("1", "11", "KITE, Kim", "CAN", "/00", "40.00", "41.00", "1:21.00");
    // 39 counted lines, filled to 54.
    expected << Blanks(15) << Footer(1);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
    // The youngest age of 0 was read as 18 and is kept as 18.
    EXPECT_EQ(Defaults().MastersClassData.MastersMinAge, 18);
    // The report's order stays in the race.
    EXPECT_EQ(Order(), "1 4 2 3 5 6 8 7 9 10 11");
}

// The official word comes from the report options; the first-run results
// split class 14 too, and the start list keeps the start-number order.
TEST_F(MastersReportsTest, ClassesPrintOnceInResultsAndInStartOrderInTheStartList)
{
    LoadMastersRace();
    auto titles = [&] {
        QStringList out;
        for (const QString& line : Preview())
            if (line.trimmed().startsWith("CLASS "))
                out << line.trimmed();
        return out;
    };
    ctx.ReportOptions.OfficialResults = true;
    EXPECT_EQ(engine.MastersReports(4, 1, 11, true), 1);
    EXPECT_TRUE(Preview().contains(c80("GIANT SLALOM OFFICIAL RESULTS")));

    EXPECT_EQ(engine.MastersReports(2, 1, 11, true), 1);
    EXPECT_TRUE(Preview().contains(c80("GIANT SLALOM FIRST RUN RESULTS    Start Time 10:00")));
    EXPECT_EQ(titles(),
              QStringList({"CLASS 14:  Women 90-99 (F14)", "CLASS 14:  Men 90-99 (M14)", "CLASS 3:  Women 35-39 (F3)",
                           "CLASS 3:  Men 35-39 (M3)", "CLASS 1:  Men 18-29 (M1)"}));
    EXPECT_EQ(Order(), "1 4 2 3 5 6 9 7 10 8 11");
    EXPECT_TRUE(Preview().contains(RunOne("4", "8", "HAZEL, Hal", "USA", "/86", "45.00")));
    EXPECT_TRUE(Preview().contains(RunOne("", "6", "FIR, Fay", "CAN", "/89", "DNF")));

    EXPECT_EQ(engine.MastersReports(1, 1, 11, true), 1);
    EXPECT_EQ(Order(), "1 2 3 4 5 6 7 8 9 10 11");
    EXPECT_EQ(titles().mid(0, 4), QStringList({"CLASS 14:  Women 90-99 (F14)", "CLASS 14:  Men 90-99 (M14)",
                                               "CLASS 14:  Women 90-99 (F14)", "CLASS 3:  Women 35-39 (F3)"}));
    EXPECT_TRUE(Preview().contains("  START #    BIB #   COMPETITOR                      TEAM/YR"));
    EXPECT_TRUE(Preview().contains(r("1", 6) + r("1", 10) + sp(5) + l("ALDER, Ann", 31) + r("CAN", 5) + "/34"));
}

// The second-run start list with the run-1 non-finishers after everyone with a
// time: one "Non Ranked" heading, their class in the place column, no class
// title for them. Class 14 keeps the running order (they run mixed).
TEST_F(MastersReportsTest, SecondRunStartListWithNonFinishersAfterAllTimed)
{
    LoadMastersRace();
    SecondRunChoices(1);
    EXPECT_EQ(engine.MastersReports(3, 1, 11, false), 1);
    EXPECT_TRUE(prompt.shown.empty()) << "the window decides the header";

    QStringList expected = PageTitle();
    expected << "" << c80("GIANT SLALOM 2ND RUN START LIST    Start Time 12:30") << "" << dash(80)
             << "     PLACE  Bib         COMPETITOR-----------------------------    1st RUN"
             << "             Nr         SURNAME+NAME                     NAT/YR     RESULT";
    expected << ClassTitle("CLASS 14:  Men 90-99 (M14)") << RunOne("1", "2", "BIRCH, Bob", "CAN", "/33", "49.00");
    expected << ClassTitle("CLASS 14:  Women 90-99 (F14)") << RunOne("1", "1", "ALDER, Ann", "CAN", "/34", "50.00");
    expected << ClassTitle("CLASS 14:  Men 90-99 (M14)") << RunOne("2", "3", "CEDAR, Cal", "USA", "/32", "52.00");
    expected << ClassTitle("CLASS 14:  Women 90-99 (F14)") << RunOne("2", "4", "DOVE, Dee", "USA", "/31", "53.00");
    expected << ClassTitle("CLASS 3:  Women 35-39 (F3)") << RunOne("1", "5", "ELM, Eva", "USA", "/88", "45.00");
    expected << ClassTitle("CLASS 3:  Men 35-39 (M3)") << RunOne("1", "9", "IVY, Ike", "CAN", "/85", "43.50")
             << RunOne("2", "7", "GALE, Gus", "CAN", "/87", "44.00")
             << RunOne("3", "10", "JUNCO, Jo", "USA", "/84", "44.50")
             << RunOne("4", "8", "HAZEL, Hal", "USA", "/86", "45.00");
    expected << ClassTitle("CLASS 1:  Men 18-29 (M1)") << RunOne("1", "11", "KITE, Kim", "CAN", "/00", "40.00");
    expected << ""
             << "     Class" + sp(19) + "Non Ranked Competitors" + sp(19) << "     -----" + sp(16) + dash(27) + sp(17);
    expected << RunOne("F3", "6", "FIR, Fay", "CAN", "/89", "DNF");
    // 45 counted lines (the "Non Ranked" heading is not counted), filled to 54.
    expected << Blanks(9) << Footer(1);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
    EXPECT_EQ(Order(), "2 1 3 4 5 9 7 10 8 11 6");
}

// Where the run-1 non-finishers go: at the end of their class (no heading, a
// blank place), or nowhere.
TEST_F(MastersReportsTest, SecondRunStartListPlacesOrDropsTheNonFinishers)
{
    LoadMastersRace();
    const QString elm = RunOne("1", "5", "ELM, Eva", "USA", "/88", "45.00");
    const QString fir = RunOne("", "6", "FIR, Fay", "CAN", "/89", "DNF");

    SecondRunChoices(0);
    EXPECT_EQ(engine.MastersReports(3, 1, 11, false), 1);
    QStringList lines = Preview();
    ASSERT_TRUE(lines.contains(elm));
    EXPECT_EQ(lines.value(lines.indexOf(elm) + 1), fir);
    EXPECT_FALSE(lines.join("\n").contains("Non Ranked"));

    const qsizetype withNonFinisher = lines.size();

    SecondRunChoices(2);
    EXPECT_EQ(engine.MastersReports(3, 1, 11, false), 1);
    lines = Preview();
    EXPECT_TRUE(lines.contains(elm));
    EXPECT_FALSE(lines.join("\n").contains("FIR, Fay"));
    EXPECT_FALSE(lines.join("\n").contains("Non Ranked"));
    // The line left out still counts: the page is filled with one blank less.
    EXPECT_EQ(lines.size(), withNonFinisher - 1);
}

// Cancel (or no window to show) ends the report before anything is written
// or sorted.
TEST_F(MastersReportsTest, CancelledSecondRunOptionsWriteNothing)
{
    LoadMastersRace();
    const std::string before = Order();
    for (const bool windowShown : {true, false}) {
        SCOPED_TRACE(windowShown);
        engine.SetLines({"earlier report"});
        ctx.Masters2ndRun = Masters2ndRunChoices{};
        if (windowShown)
            ctx.ShowMasters2ndRunOptions = [](Masters2ndRunChoices& c) {
                c.DNFRadio = 2;  // changed, then cancelled
                return false;
            };
        else
            ctx.ShowMasters2ndRunOptions = nullptr;
        EXPECT_EQ(engine.MastersReports(3, 1, 11, true), 2);
        EXPECT_TRUE(engine.Lines().isEmpty());
        EXPECT_EQ(Order(), before);
        EXPECT_TRUE(prompt.shown.empty());
    }
}

// A full header comes from the race header (the question for types 1, 2 and
// 4; the window's box for type 3).
TEST_F(MastersReportsTest, FullHeaderFromTheQuestionOrTheWindow)
{
    LoadMastersRace();
    auto headerOf = [&](const QString& description) {
        ReportContext otherCtx;
        GraphicReportModel otherModel;
        PrintReport other(otherCtx, otherModel);
        other.MakeReportHeader(description);
        return other.Lines();
    };
    prompt.QueueAnswer(true);
    EXPECT_EQ(engine.MastersReports(1, 1, 11, true), 1);
    QStringList header = headerOf("START LIST");
    EXPECT_EQ(Preview().mid(0, header.size()), header);
    EXPECT_EQ(Preview().mid(header.size(), 2), QStringList({"", dash(80)}));

    SecondRunChoices(0, 0, true, true);
    EXPECT_EQ(engine.MastersReports(3, 1, 11, true), 1);
    header = headerOf("2ND RUN START LIST");
    EXPECT_EQ(Preview().mid(0, header.size()), header);
    EXPECT_EQ(prompt.shown.size(), 1u) << "asked once, for the start list";
}

TEST(MastersClassTitles, AgeRanges)
{
    ClassDataType classes;
    for (int i = 1; i <= 14; ++i)
        classes.ClassItem[i].ClassAge = 24 + 5 * i;  // 29, 34, 39, ...
    struct Case {
        const char* classText;
        int minAge;
        int number;
        const char* range;
        int minAgeAfter;
    };
    const Case cases[] = {
        {"M1", 0, 1, "Men 18-29", 18},
        {"M1", 21, 1, "Men 21-29", 21},
        {"F3", 0, 3, "Women 35-39", 0},
        {"F14", 30, 14, "Women 90-94", 30},
        {"M", 0, 0, "", 0},
        {"MX", 0, 0, "Men ", 0},
        {"F16", 0, 16, "Women ", 0},
        {"M0", 0, 0, "Men ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classText);
        classes.MastersMinAge = c.minAge;
        EXPECT_EQ(MastersClassNumber(c.classText), c.number);
        EXPECT_EQ(MastersAgeRange(c.classText, classes), c.range);
        EXPECT_EQ(classes.MastersMinAge, c.minAgeAfter);
    }
    classes.MastersMinAge = 18;
    EXPECT_EQ(MastersClassTitle("F3", classes), "CLASS 3:  Women 35-39 (F3)");
    EXPECT_EQ(MastersClassTitle("M", classes), "CLASS 0:   (M)");
}

// Page ends: a class that starts with the line count above 46 starts on a
// new page; a page full at 54 goes on under the heading and the class title.
class MastersPagesTest : public MastersReportsTest {
protected:
    // The fixture race's header with count men of class 5, then one of
    // class 6, in slot order.
    void AddClasses(int count)
    {
        LoadMastersRace();
        const NonCompType nonComp = Half().NonComp;
        ClearSex(Half());
        Half().NonComp = nonComp;
        for (int i = 1; i <= count + 1; ++i) {
            CompetitorType& c = Person(QString::number(i), QStringLiteral("Racer %1").arg(i), "CAN");
            c.MastersSex = QLatin1Char('M');
            c.CompClass = i <= count ? "5" : "6";
        }
    }
    static QString Entry(int i)
    {
        return r(QString::number(i), 6) + r(QString::number(i), 10) + sp(5) + l(QStringLiteral("Racer %1").arg(i), 31) +
               r("CAN", 5) + sp(3);
    }
    QList<QStringList> Pages() const
    {
        QList<QStringList> pages{{}};
        for (const QString& line : Preview()) {
            pages.last() << line;
            if (line == PageMarker)
                pages << QStringList();
        }
        pages.removeLast();
        return pages;
    }
    const QString heading = QStringLiteral("  START #    BIB #   COMPETITOR                      TEAM/YR");
};

TEST_F(MastersPagesTest, ClassChangeAboveLine46StartsANewPage)
{
    // 11 header lines, 2 of heading, 3 of title: class 5 ends at 16 + count.
    for (const int count : {30, 31}) {
        SCOPED_TRACE(count);
        AddClasses(count);
        EXPECT_EQ(engine.MastersReports(1, 1, count + 1, false), 1);
        const QList<QStringList> pages = Pages();
        const QStringList men6 = ClassTitle("CLASS 6:  Men 50-54 (M6)");
        if (count == 30) {
            ASSERT_EQ(pages.size(), 1);
            const int at = int(pages[0].indexOf(Entry(30)));
            EXPECT_EQ(pages[0].mid(at + 1, 4), men6 + QStringList{Entry(31)});
        } else {
            ASSERT_EQ(pages.size(), 2);
            // Page 1: the class ends at line 47, blank lines up to 54.
            const int at = int(pages[0].indexOf(Entry(31)));
            EXPECT_EQ(pages[0].mid(at + 1), Blanks(7) + Footer(1));
            QStringList page2 = PageTitle();
            page2 << "" << heading << men6 << Entry(32) << Blanks(54 - 15) << Footer(2);
            EXPECT_TRUE(SameLines(page2, pages[1]));
        }
    }
}

TEST_F(MastersPagesTest, FullPageRepeatsHeadingAndClassTitle)
{
    AddClasses(40);
    EXPECT_EQ(engine.MastersReports(1, 1, 40, false), 1);
    const QList<QStringList> pages = Pages();
    ASSERT_EQ(pages.size(), 2);
    // Lines 17..54 hold entries 1..38.
    const QStringList men5 = ClassTitle("CLASS 5:  Men 45-49 (M5)");
    EXPECT_EQ(pages[0].mid(pages[0].size() - 6), QStringList{Entry(38)} + Footer(1));
    QStringList page2 = PageTitle();
    page2 << "" << heading << men5 << Entry(39) << Entry(40) << Blanks(54 - 16) << Footer(2);
    EXPECT_TRUE(SameLines(page2, pages[1]));
}
