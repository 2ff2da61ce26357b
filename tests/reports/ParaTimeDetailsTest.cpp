// The para time details over a para race file: the rows by category with
// their factor, measured and factored times and guide rows; the styles and
// columns; the text skeleton; a range of one category; and a failure in the
// middle, which leaves every factor as it was.

#include <stdexcept>

#include "core/ErrorLog.h"
#include "core/RaceFileReader.h"
#include "core/RaceFileWriter.h"
#include "core/RaceStore.h"
#include "reports/ParaTimeDetails.h"
#include "tests/reports/ReportFixture.h"

namespace {
const char* ParaFixture = TINDREL_TEST_DATA "/reports/para-race.Tindrel";

class ParaTimeDetailsTest : public ReportTest {
protected:
    void TearDown() override
    {
        ParaTimeRowHook() = nullptr;
        ReportTest::TearDown();
    }
    static CompetitorType& ParaRacer(const QString& bib, const QString& name, const QString& paraClass, int factor,
                                     int run1, int run2, int status2 = 1)
    {
        CompetitorType& c = Person(bib, name, "CAN");
        c.ParaClass = paraClass;
        c.ParaFactor = factor;
        SetRunMs(c, 1, run1);
        SetRunMsOrUntimed(c, 2, run2, status2);
        return c;
    }
    void LoadParaFixture() { ASSERT_TRUE(LoadRaceFile(QString::fromLatin1(ParaFixture))); }
    QList<QStringList> Rows() const
    {
        QList<QStringList> out;
        const ReportDataType& d = model.ReportData();
        for (int i = 1; i <= d.NumLines; ++i) {
            QStringList row{QString::number(d.Lines[i].Style)};
            int last = 0;
            for (int c = 1; c <= ReportCellCount; ++c)
                if (!d.Lines[i].Cells[c].isEmpty())
                    last = c;
            for (int c = 1; c <= last; ++c)
                row << d.Lines[i].Cells[c];
            out << row;
        }
        return out;
    }
};
}  // namespace

// Writes the para race with the program's race-file writer; run once by
// hand (--gtest_also_run_disabled_tests) when the fixture must change.
TEST_F(ParaTimeDetailsTest, DISABLED_WriteParaFixture)
{
    H().ParaEvent = true;
    // In no order: sitting, unknown class, vision impaired (one without a
    // factor nor a guide), standing.
    ParaRacer("1", "SIT, Sam", "LW10-1", 8750, 61230, 62000);
    ParaRacer("5", "ODD, Oz", "XX9", 0, 60000, 0, 2);
    ParaRacer("4", "VIEW, Val", "AS1", 0, 57000, 57500);
    ParaRacer("2", "STAND, Sue", "LW2", 8581, 58000, 59000);
    ParaRacer("3", "VIEW, Vic", "AS2", 8874, 55000, 56000).ParaGuide = "GUIDE, Gil";
    ASSERT_TRUE(SaveCurrentRace(QString::fromLatin1(ParaFixture), false));
}

TEST_F(ParaTimeDetailsTest, RowsByCategoryWithFactoredTimes)
{
    LoadParaFixture();
    const int n = Half().NumberComps;
    ASSERT_EQ(n, 5);
    DoingGraphicsReportScope graphic;
    ASSERT_TRUE(engine.ParaTimeDetails(1, n));
    // Factored = measured x factor / 10000, cut to hundredths: 1:01.23 x 0.875
    // = 53.576 gives 53.57; the total adds the factored runs. A factor of 0
    // leaves the times as measured.
    const QList<QStringList> expected = {
        {"4", "Men / Vision Impaired"},
        {"1", "3", "VIEW, Vic", "CAN", "AS2", "0.8874", "55.00", "56.00", "1:51.00", "48.80", "49.69", "1:38.49"},
        {"5", "Guide: GUIDE, Gil"},
        {"1", "4", "VIEW, Val", "CAN", "AS1", "0.0000", "57.00", "57.50", "1:54.50", "57.00", "57.50", "1:54.50"},
        {"5", "Guide: "},
        {"1"},
        {"4", "Men / Standing"},
        {"1", "2", "STAND, Sue", "CAN", "LW2", "0.8581", "58.00", "59.00", "1:57.00", "49.76", "50.62", "1:40.38"},
        {"1"},
        {"4", "Men / Sitting"},
        {"1", "1", "SIT, Sam", "CAN", "LW10-1", "0.8750", "1:01.23", "1:02.00", "2:03.23", "53.57", "54.25", "1:47.82"},
        {"1"},
        {"4", "Men / "},
        {"1", "5", "ODD, Oz", "CAN", "XX9", "0.0000", "1:00.00", "DNF", "", "1:00.00", "DNF"},
    };
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Order(), "3 4 2 1 5") << "the report's order stays";
    EXPECT_EQ(engine.GraphicsReportType, "PARA TIME DETAILS");

    // The columns from 50, and the heading and guide styles.
    const ReportStyleType& s1 = model.ReportStyle(1);
    ASSERT_EQ(s1.NumItems, 11);
    EXPECT_EQ(s1.Items[1], (ReportStyleItemType{50, 20, true, QLatin1Char('R')}));
    EXPECT_EQ(s1.Items[2], (ReportStyleItemType{80, 160, true, QLatin1Char('L')}));
    EXPECT_EQ(s1.Items[3], (ReportStyleItemType{245, 40, false, QLatin1Char('L')}));
    // SpCl 295, then the seven times of 45, Total with 10 after it.
    EXPECT_EQ(s1.Items[9], (ReportStyleItemType{535, 45, false, QLatin1Char('R')}));
    EXPECT_EQ(s1.Items[11], (ReportStyleItemType{625, 45, false, QLatin1Char('R')}));
    EXPECT_EQ(model.ReportStyle(4).Items[1], (ReportStyleItemType{40, 500, true, QLatin1Char('L')}));
    EXPECT_EQ(model.ReportStyle(5).Items[1], (ReportStyleItemType{100, 250, false, QLatin1Char('L')}));
    EXPECT_EQ(model.ReportStyle(5).Items[16], (ReportStyleItemType{600, 1, true, QLatin1Char('L')}));

    // The text part: the title and the heads, filled to 40 counted lines
    // (3 and one per competitor) and two more.
    QStringList text = {"",
                        c80("G I A N T   S L A L O M     M E N"),
                        c80("PARA TIME DETAILS"),
                        "",
                        sp(12) + "ACA " + "      COMPETITOR-----------------------------    NAT",
                        sp(12) + "NO        SURNAME+NAME                CLS  NAT/YR  POINTS",
                        ""};
    for (int i = 3 + 5; i < 40 + 2; ++i)
        text << "";
    EXPECT_TRUE(SameLines(text, engine.Lines()));
}

TEST_F(ParaTimeDetailsTest, OneCategoryHasOneHeadingAndNoEmptyRowBeforeIt)
{
    H().ParaEvent = true;
    H().RaceLevel = QLatin1Char('F');
    ParaRacer("8", "SIT, Two", "LW11", 8277, 60000, 60000);
    ParaRacer("7", "SIT, One", "LW12-1", 8519, 59000, 59000);
    DoingGraphicsReportScope graphic;
    ASSERT_TRUE(engine.ParaTimeDetails(1, 2));
    const QList<QStringList> rows = Rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], QStringList({"4", "Men / Sitting"}));
    // In the order of the factored totals: 1:39.32 before 1:40.52, though
    // bib 7 was faster as measured.
    EXPECT_EQ(rows[1].mid(0, 2), QStringList({"1", "8"}));
    EXPECT_EQ(rows[2].mid(0, 2), QStringList({"1", "7"}));
    EXPECT_EQ(rows[1][11], "1:39.32");
    // The heads of a FIS race.
    EXPECT_EQ(engine.Lines().mid(4, 2),
              QStringList({sp(15) + "CODE    COMPETITOR----------------------      FIS",
                           sp(23) + "SURNAME+NAME                 NAT    POINTS"}));
}

TEST_F(ParaTimeDetailsTest, AFailureMidwayLeavesEveryFactorAsItWas)
{
    LoadParaFixture();
    const int n = Half().NumberComps;
    auto byBib = [&] {
        QMap<QString, int> out;
        for (int i = 1; i <= n; ++i)
            out[Comp(i).Bib] = Comp(i).ParaFactor;
        return out;
    };
    const QMap<QString, int> before = byBib();
    // Between the measured and the factored times the race holds its own
    // factors.
    ParaTimeRowHook() = [&](const CompetitorType& c) {
        EXPECT_EQ(byBib(), before) << c.Bib.toStdString();
        if (c.Bib == "2")
            throw std::runtime_error("formatting failed");
    };
    const int errors = ErrorCount();
    DoingGraphicsReportScope graphic;
    EXPECT_TRUE(engine.ParaTimeDetails(1, n));
    EXPECT_EQ(ErrorCount(), errors + 1);
    EXPECT_TRUE(ErrorLogText().contains("Print 7740")) << ErrorLogText().toStdString();
    EXPECT_EQ(byBib(), before);
    // The rows filled so far stay for the graphic report.
    const QList<QStringList> rows = Rows();
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[6], QStringList({"4", "Men / Standing"}));
    EXPECT_EQ(rows.last().value(1), "2");
}
