// The EET report from a view of the EET window: one EET in the finish
// time-of-day layout written out by hand, and a row of the elapsed layout.

#include "core/ErrorLog.h"
#include "scoring/EETWindowView.h"
#include "tests/reports/ReportFixture.h"

namespace {

// Rows of the window: references 1..5, missed 1..3, references 6..10.
constexpr int MissedRow1 = 6, MissedRow2 = 7;
int ReferenceRow(int k) { return k <= 5 ? k : k + 3; }

class EETReportTest : public ReportTest {
protected:
    // A finish time-of-day set of one EET on run 2 from System B: nine
    // references (bibs 1..9), the tenth left empty; the missed bib 21 in
    // slot 2 and a stray bib in slot 1, which one EET does not print.
    static EETWindowView FinishView()
    {
        EETWindowView v;
        v.NumEETsIndex = 0;
        v.RunIndex = 1;
        v.SourceIndex = 1;
        v.EETTypeIndex = 2;
        for (int k = 1; k <= 10; ++k) {
            EETRowView& r = v.Rows[ReferenceRow(k)];
            r.BibVisible = true;
            r.FinishVisible = true;
            r.ElapsedVisible = false;
            r.StartVisible = false;
            if (k == 10)
                continue;
            r.Bib = QString::number(k);
            r.StartNumber = QString::number(k + 100);
            r.Start = "10:00:00.00";  // hidden: not printed
            r.Finish = QString("10:1%1:01.2345").arg(k);
            r.Electronic = QString("  10:1%1:01.22").arg(k);
            r.Difference = QString("+0.014%1").arg(k);
        }
        for (int row : {MissedRow1, MissedRow2}) {
            EETRowView& r = v.Rows[row];
            r.BibVisible = true;
            r.FinishVisible = true;
            r.Bib = row == MissedRow1 ? "88" : "21";
            r.StartNumber = "121";
            r.Finish = "10:20:30.4567";
            r.EET = " 10:20:30.44";
            r.Status = "<------------ EET";
        }
        v.Total = "  +0.1305";
        v.Average = " +0.0145";
        return v;
    }
};

}  // namespace

TEST_F(EETReportTest, OneEETInTheFinishTimeOfDayLayout)
{
    engine.EETreport(4, FinishView());
    QStringList expected = CanadianTitle() << QStringList{
                               "",
                               c80("G I A N T   S L A L O M     M E N"),
                               c80("EET REPORT"),
                               "Run: 2",
                               "Source: System B Times",
                               "Finish Time-Of-Day EET",
                               "",
                               "Bib  Start#                 Finish TOD        Electronic TOD          Difference",
                               dash(80),
                               "10 Before",
                           };
    // The hidden start box is 16 blanks; without the elapsed box the
    // electronic time is right-aligned in 19.
    for (int k = 1; k <= 9; ++k)
        expected << r(QString::number(k), 4) + r(QString::number(k + 100), 4) + sp(16) +
                        r(QString("10:1%1:01.2345").arg(k), 16) + r(QString("10:1%1:01.22").arg(k), 19) +
                        r(QString("+0.014%1").arg(k), 21);
    expected << "";  // the tenth reference has no bib
    expected << sp(70) + "==========" << sp(56) + "Total    " + r("+0.1305", 15)
             << sp(56) + "Average  " + r("+0.0145", 15) << "Missed"
             << "  21 121" + sp(16) + r("10:20:30.4567", 16) + r("10:20:30.44", 19) + r("<------------ EET", 21);
    for (int i = 0; i < 15; ++i)
        expected << "";
    expected << ""
             << "13-01-24 / Mont Area" + sp(16) + "LIST: NAT24" + sp(9) + "       A1234" + sp(5) + "GM1 / 1" << dash(80)
             << "DATA PROCESSING BY HARROWMEADE SOFTWARE" + sp(30) + "TIMING ALGE" << PageMarker;
    EXPECT_TRUE(SameLines(expected, SavedLines()));
    EXPECT_EQ(engine.DescriptionHold, "Giant Slalom");
    EXPECT_EQ(ErrorCount(), 0) << ErrorLogText().toStdString();
}

TEST_F(EETReportTest, ElapsedLayoutAndUnusedRows)
{
    EETWindowView v = FinishView();
    v.EETTypeIndex = 0;
    v.NumEETsIndex = 2;  // three EETs: slots 1..3, the third without a bib
    v.SourceIndex = 0;
    EETRowView& first = v.Rows[1];
    first.StartVisible = true;
    first.ElapsedVisible = true;
    first.Elapsed = " 1:01.2345 ";
    first.Electronic = " 1:01.22";
    engine.EETreport(4, v);
    const QStringList lines = engine.Lines();
    ASSERT_GT(lines.size(), 35);
    EXPECT_EQ(lines[12], "Source: Hand Times");
    EXPECT_EQ(lines[13], "");
    EXPECT_EQ(lines[14], "Bib  Start#  Start TOD      Finish TOD    Elapsed   Electronic Time   Difference");
    // Elapsed in 9 and the electronic time in 10 end where the 19 end.
    EXPECT_EQ(lines[17], "   1 101" + r("10:00:00.00", 16) + r("10:11:01.2345", 16) + r("1:01.2345", 9) +
                             r("1:01.22", 10) + r("+0.0141", 21));
    EXPECT_EQ(lines[30], "Missed");
    EXPECT_TRUE(lines[31].startsWith("  88 121")) << "slot 1 with two or three EETs";
    EXPECT_TRUE(lines[32].startsWith("  21 121"));
    EXPECT_EQ(lines[33], "") << "slot 3 has no bib";
}
