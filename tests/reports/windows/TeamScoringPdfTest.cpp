// The graphic team scoring as a PDF read back with pdftotext: shared ranks,
// an incomplete team last, a complete team over 999 in a field of 500 and two
// finishers tied at 30th both scoring.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/RaceStore.h"
#include "reports/PrintReport.h"
#include "reports/windows/GraphicReportOutput.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/ProgramOutput.h"

namespace {

class TeamScoringPdf : public HalfTest {
protected:
    TeamScoringPdf() : HalfTest(1), engine(ctx, model) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        H().RaceType = 3;
        H().RaceLevel = QLatin1Char('U');
        H().RaceName = "Harrow Cup";
    }
    // Adds a racer with a time for run 1 in milliseconds. Bib and start number are the number of
    // racers so far, so tests can tell racers apart by the order of the calls, and the times alone
    // decide the places.
    static void Racer(const QString& name, const QString& team, int ms)
    {
        CompetitorType& c = Append();
        c.Bib = QString::number(Half().NumberComps);
        c.StartNumber = c.Bib;
        c.Name = name;
        c.Team = team;
        SetRunMs(c, 1, ms);
    }
    // The report of every competitor written as a PDF; its text, page by
    // page in layout, with blanks runs made single.
    QStringList Report()
    {
        const QString file = WritePdf();
        // The blanks between columns depend on their widths, so each run of blanks is made single
        // and the expected texts need just one.
        QStringList lines;
        for (const QString& line : ProgramOutput("pdftotext", {"-layout", file, "-"}).split('\n'))
            lines << line.simplified();
        return lines;
    }
    QString WritePdf()
    {
        {
            // The scope ends before the PDF is written; the model keeps what the engine put into
            // it, and the layout reads it from there.
            DoingGraphicsReportScope graphic;
            engine.GraphicsTeamScoringReport(1, Half().NumberComps);
        }
        const QString file = dir.path() + "/team.pdf";
        QString error;
        EXPECT_TRUE(WriteReportPdf(PrepareReport(RenderInputFromModel(model, false)), file,
                                   ReportDocumentInfo(H(), "Team Scoring"), &error))
            << error.toStdString();
        return file;
    }
    // The first line containing text, or "".
    static QString LineWith(const QStringList& lines, const QString& text)
    {
        for (const QString& l : lines)
            if (l.contains(text))
                return l;
        return QString();
    }
    // Index of the first line containing the text, or -1. Tests compare these numbers to check the
    // order down the report.
    static int LineOf(const QStringList& lines, const QString& text)
    {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(text))
                return i;
        return -1;
    }

    QTemporaryDir dir;
    ReportContext ctx;
    GraphicReportModel model;
    // Comes after ctx and model because members are built in the order of declaration and the
    // engine takes both in its constructor.
    PrintReport engine;
};

TEST_F(TeamScoringPdf, SharedRanksAndTheTwoMemberTeamLast)
{
    // P and Q tie member for member (places 1, 3, 5 each).
    for (const int ms : {50000, 52000, 54000}) {
        Racer(QStringLiteral("PAPA, %1").arg(ms / 1000), "P", ms);
        Racer(QStringLiteral("QUEBEC, %1").arg(ms / 1000), "Q", ms);
    }
    // Entered before R and S, so team T can come last in the report only through the ranking. Its
    // racers are the slowest, with places 13 and 14.
    Racer("TANGO, One", "T", 62000);
    Racer("TANGO, Two", "T", 63000);
    for (const int ms : {56000, 57000, 58000})
        Racer(QStringLiteral("ROMEO, %1").arg(ms / 1000), "R", ms);
    for (const int ms : {59000, 60000, 61000})
        Racer(QStringLiteral("SIERRA, %1").arg(ms / 1000), "S", ms);
    const QStringList text = Report();
    // Totals are sums of places: 1 + 3 + 5 = 9 for P and for Q, 7 + 8 + 9 = 24 for R and 10 + 11 +
    // 12 = 33 for S. After two teams at 1st the next is 2nd, whereas two racers sharing place 1
    // are followed by place 3.
    const QStringList headers = {"1st Team 'P' Total of 9", "1st Team 'Q' Total of 9", "2nd Team 'R' Total of 24",
                                 "3rd Team 'S' Total of 33", "Team 'T' - not enough participants for a team score"};
    // Starts at -1, the value for a text not found, so a missing heading fails the first
    // comparison as well as a misplaced one.
    int previous = -1;
    for (const QString& h : headers) {
        const int at = LineOf(text, h);
        EXPECT_GT(at, previous) << h.toStdString() << "\n" << text.join('\n').toStdString();
        previous = at;
    }
    // The ranking stands in columns beside the settings, so the first and the last ranked team end
    // up on one line of text.
    EXPECT_TRUE(LineWith(text, "TEAM SETTINGS:").contains("1st P 9 3rd S 33")) << text.join('\n').toStdString();
    // The star marks a racer whose place counts in the team's total. The racer of team T below has
    // a place but no star.
    EXPECT_TRUE(LineWith(text, "PAPA, 50").endsWith("1 *"));
    EXPECT_TRUE(LineWith(text, "TANGO, One").endsWith(" 13")) << LineWith(text, "TANGO, One").toStdString();
}

TEST_F(TeamScoringPdf, CompleteTeamOver999RanksByItsTotal)
{
    for (int i = 1; i <= 500; ++i) {
        // Times rise with i, so racer i takes place i. AAA scores 3 + 4 + 5 = 12, ZZZ 332 + 333 +
        // 334 = 999 and YYY 335 + 336 + 337 = 1008, just past three digits. BBB has the two
        // fastest racers but no third.
        QString team = "AAA";
        if (i <= 2)
            team = "BBB";
        else if (i >= 332 && i <= 334)
            team = "ZZZ";
        else if (i >= 335 && i <= 337)
            team = "YYY";
        Racer(QStringLiteral("RACER, Number %1").arg(i), team, 40000 + 10 * i);
    }
    const QStringList text = Report();
    const int a = LineOf(text, "1st Team 'AAA' Total of 12");
    const int z = LineOf(text, "2nd Team 'ZZZ' Total of 999");
    const int y = LineOf(text, "3rd Team 'YYY' Total of 1008");
    const int b = LineOf(text, "Team 'BBB' - not enough participants for a team score");
    // With a at least 0, the chain of comparisons also proves that the other three lines were
    // found.
    EXPECT_GE(a, 0);
    EXPECT_GT(z, a);
    EXPECT_GT(y, z);
    EXPECT_GT(b, y);
    // The blank after the number keeps a short number from matching a longer one, which matters
    // for racer 1 below: without it 10 or 100 would match too.
    EXPECT_TRUE(LineWith(text, "RACER, Number 334 ").endsWith("334 *")) << LineWith(text, "Number 334").toStdString();
    EXPECT_FALSE(LineWith(text, "RACER, Number 1 ").contains("*"));
}

TEST_F(TeamScoringPdf, PerformanceTwoTiedAt30thBothScore)
{
    // Format 1 is the performance-based one. It is set before Report() runs the engine; the other
    // options stay at their defaults, which gives the best 3 competitors.
    engine.TeamScoringOptions.Format = 1;
    for (int i = 1; i <= 33; ++i) {
        QString team = i <= 10 ? "AAA" : i <= 28 ? "BBB" : i <= 31 ? "TIE" : "LOW";
        // Racer 31 gets the time of racer 30, 43000 ms, so both are 30th. Racers 32 and 33 follow
        // behind the places that earn points.
        Racer(QStringLiteral("RACER, Number %1").arg(i), team, 40000 + 100 * (i == 31 ? 30 : i));
    }
    const QStringList text = Report();
    EXPECT_TRUE(LineWith(text, "TEAM SETTINGS:")
                    .startsWith("TEAM SETTINGS: Performance Based Format, Best 3 Competitors, NAT used as 'Team'"));
    // Points by place: AAA has 100 + 80 + 60 = 240, BBB from 11th place 24 + 22 + 20 = 66, and TIE
    // 2 + 1 + 1 = 4. Were racer 31 counted as 31st, TIE would have 3.
    EXPECT_GE(LineOf(text, "1st Team 'AAA' Total of 240"), 0) << text.join('\n').toStdString();
    EXPECT_GE(LineOf(text, "2nd Team 'BBB' Total of 66"), 0);
    EXPECT_GE(LineOf(text, "3rd Team 'TIE' Total of 4"), 0);
    EXPECT_TRUE(LineWith(text, "RACER, Number 30 ").endsWith("1 *"));
    EXPECT_TRUE(LineWith(text, "RACER, Number 31 ").endsWith("1 *"));
    EXPECT_GT(LineOf(text, "Team 'LOW' - no competitors earning points"), LineOf(text, "Team 'TIE'"));
    EXPECT_FALSE(LineWith(text, "RACER, Number 32 ").contains("*"));
}

TEST_F(TeamScoringPdf, ScreenshotOfTheFirstPage)
{
    const QString folder = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
    // Runs only on request, as its product is a picture to look at.
    if (folder.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR not set";
    H().ClubName = "Harrow Ski Club";
    H().SkiAreaName = "Mount Harrow";
    // A race date is held as a number of days, so the calendar date is turned into a count from
    // the zero day.
    H().RaceDate = QDate(1899, 12, 30).daysTo(QDate(2024, 1, 13));
    ctx.VersionNumber = "27.01";
    ctx.RevisionNumber = "5";
    // A fixed clock keeps the time out of the picture's differences from one run to the next.
    ctx.Now = [] { return QDateTime(QDate(2024, 1, 13), QTime(14, 5, 0)); };
    const char* nations[] = {"AUT", "CAN", "FRA", "ITA", "NOR", "SUI", "USA"};
    const char* names[] = {"ANDERS, Kai", "BERGER, Lea",  "COSTA, Mia", "DUVAL, Noe",    "EKLUND, Ola",
                           "FABER, Pia",  "GARNIER, Ria", "HOLM, Sven", "IRELAND, Tess", "JANSEN, Uma"};
    for (int i = 1; i <= 26; ++i) {
        // Steps of 3 through ten names and 5 through seven nations reach every entry before
        // repeating. The times look random but are the same in each run: racer 1 has 7919 % 97 =
        // 62, so 61000 + 62 * 130 = 69060 ms. Racer 26 gets no time.
        Racer(QStringLiteral("%1 %2").arg(names[(i * 3) % 10]).arg(i), nations[(i * 5) % 7],
              i == 26 ? 0 : 61000 + (i * 7919 % 97) * 130);
        if (i == 26)
            Comp(i).Time[1].Status = 2;
    }
    // Leaves two teams too small to score: GER has this one racer, and FRA, where racer 20 was
    // placed (20 * 5 % 7 = 2), keeps two.
    Comp(20).Team = "GER";
    const QString pdf = WritePdf();
    const QString prefix = QDir(folder).filePath(QStringLiteral("team-scoring"));
    // Draws page 1 alone, and -singlefile keeps a page number out of the name, so the check below
    // knows which file to expect.
    ProgramOutput(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                   QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, prefix});
    EXPECT_TRUE(QFile::exists(prefix + QStringLiteral(".png")));
}

}  // namespace
