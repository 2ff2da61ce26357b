// The Report pop-up's race results, penalty and later-run start list
// commands in the main window, over a FIS giant slalom of two runs whose
// penalties are worked out by hand below.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include "app/CompetitorGrid.h"
#include "app/MainForm.h"
#include "app/MainFormReports.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "reports/GraphicReportModel.h"
#include "reports/PrintReport.h"
#include "reports/windows/GraphicReportPreview.h"
#include "reports/windows/PrintForm.h"
#include "reports/windows/PrintGraphicsNewForm.h"
#include "reports/windows/ReportOptionsForm.h"
#include "scoring/Points.h"
#include "tests/app/PopUpChoice.h"
#include "tests/support/ProgramOutput.h"
#include "tests/support/HalfFixture.h"

namespace {

// Records the race level of the current half whenever a warning shows: no
// box may show while a report holds the race at another level.
class LevelWatchingPrompt final : public ScriptedPrompt {
public:
    void Warning(const QString& text) override
    {
        ScriptedPrompt::Warning(text);
        levels << CurrentHalf().NonComp.Header.RaceLevel;
    }
    QList<QChar> levels;
};

// A FIS giant slalom (F 1010, maxima 330, FIS category adder 15) of two runs.
// Total times 100.00 s + d; race points d x 1.01 hundredths. Seed points in
// hundredths: FIS as given, national 1000 more.
//
// FIS: A = the five lowest seeds among the finishers (BAKER 1000, DIAZ 2000,
// FOSTER 3000, ARNOLD 4000, EVANS 5000) = 15000; C = their race points
// 1010 + 3030 + 5050 + 0 + 4040 = 13130; B = the five lowest seeds of those
// who started (GRANT 500 with a DNF, BAKER, DIAZ, FOSTER, ARNOLD) = 10500.
// (15000 + 10500 - 13130) / 10 = 1237, + 1500 adder = 2737: 27.37.
// National: A 20000, B 15500, C 13130: 2237, 22.37, below the national GS
// minimum of 110 with fewer than 10 finishers.
class ResultCommandsTest : public HalfTest {
protected:
    ResultCommandsTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        AssignDataPath(dir.path());
        HeaderDataType& h = H();
        h.RaceName = QStringLiteral("Fixture Cup");
        h.LGB = QStringLiteral("USSA");
        h.Country = QStringLiteral("USA");
        h.RaceLevel = QLatin1Char('F');
        h.RaceType = 3;
        FFactorsDataType& f = Half().NonComp.FFactors;
        f.FNumber[3] = 1010;
        f.FISMaxSeed[3] = 330;
        f.USSAMaxSeed[3] = 330;
        f.CategoryAdder[3] = 15;
        Half().NonComp.Officials.TD.Name = QStringLiteral("Tess Delegate");
        struct Racer {
            const char* name;
            int behindMs;  // -1: DNF in run 1
            int fisPoints;
            const char* team;
        };
        const Racer field[] = {
            {"GRANT, Gail", -1, 500, "USA"},  {"FOSTER, Fay", 5000, 3000, "CAN"}, {"BAKER, Bea", 1000, 1000, "USA"},
            {"ARNOLD, Ava", 0, 4000, "NOR"},  {"EVANS, Eve", 4000, 5000, "USA"},  {"CARTER, Cleo", 2000, 6000, "AUT"},
            {"DIAZ, Dana", 3000, 2000, "USA"},
        };
        for (const Racer& r : field) {
            CompetitorType& c = Comp(Add());
            c.Name = QLatin1String(r.name);
            c.StartNumber = c.Bib;
            c.Team = QLatin1String(r.team);
            c.FISNumber = QStringLiteral("54%1").arg(c.Bib.toInt(), 4, 10, QLatin1Char('0'));
            c.USSANumber = QStringLiteral("65%1").arg(c.Bib.toInt(), 5, 10, QLatin1Char('0'));
            c.FisPoints[3] = r.fisPoints;
            c.UssaPoints[3] = r.fisPoints + 1000;
            if (r.behindMs < 0) {
                SetRunMsOrUntimed(c, 1, 0, 2);
                continue;
            }
            SetRunMs(c, 1, 50000);
            SetRunMs(c, 2, 50000 + r.behindMs);
        }
        Defaults().Options.AutoSort = true;
        form = std::make_unique<TMainForm>();
        preview = std::make_unique<TPrintForm>();
        RefreshCompetitorGrid(Half());
    }
    void TearDown() override
    {
        preview.reset();
        form.reset();
        TheReportEngine().ClearPreview();
        HalfTest::TearDown();
    }
    // Chooses a pop-up item; the print preview, when it shows, is read and
    // closed.
    void Choose(const QString& name) { shownPreview = ChoosePopUpItem(*form, *preview, name); }
    // Chooses a graphic item and generates its report as the options window
    // comes; the PDF written, or empty.
    QString ChooseGraphic(const QString& name, TPrintGraphicsNewForm& window)
    {
        QString pdf;
        window.ShowPreview = [&pdf](TGraphicReportPreview& p) {
            pdf = p.SuggestedPdfName();
            EXPECT_TRUE(p.ExportPdf());
        };
        QTimer::singleShot(0, &window, [&window] { window.GenerateReportClick(); });
        Choose(name);
        return pdf;
    }
    static QString Run(const QString& program, const QStringList& arguments)
    {
        return ProgramOutput(program, arguments, 20000);
    }
    static QString PdfText(const QString& pdf) { return Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}); }
    // The options window answered OK with the FIS and national sets and the
    // penalty reports chosen.
    static void AcceptBothSets(TReportOptionsForm& options)
    {
        QTimer::singleShot(0, &options, [&options] {
            options.OfficialResults->setChecked(true);
            options.IncludeFISResults->setChecked(true);
            options.IncludeUSSAResults->setChecked(true);
            options.IncludePenaltyReport->setChecked(true);
            options.accept();
        });
    }
    static QString PenaltyAppliedLine(const char* penalty)
    {
        return QStringLiteral("PENALTY APPLIED:   ") + QString(50, QLatin1Char(' ')) +
               QStringLiteral("%1").arg(QLatin1String(penalty), 9);
    }
    QTemporaryDir dir;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TPrintForm> preview;
    QString shownPreview;
};

TEST_F(ResultCommandsTest, GraphicRaceResultsGiveAPdfWhoseCompetitorLineEndsWithTheAppliedPenalty)
{
    TPrintGraphicsNewForm window;
    const QString pdf = ChooseGraphic(QStringLiteral("RaceResultsGraphicsFormat"), window);
    EXPECT_EQ(pdf, QDir(dir.path()).filePath(QStringLiteral("Reports/Fixture Cup M Race Results.pdf")));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(shownPreview.isEmpty());
    const QString text = PdfText(pdf);
    QString competitors;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("Number of Competitors:")))
            competitors = line.trimmed();
    EXPECT_TRUE(competitors.startsWith(QStringLiteral("Number of Competitors: 7,"))) << text.toStdString();
    EXPECT_TRUE(competitors.endsWith(QStringLiteral("27.37"))) << competitors.toStdString();
    // Winner first, the DNF after the finishers.
    EXPECT_LT(text.indexOf(QStringLiteral("ARNOLD, Ava")), text.indexOf(QStringLiteral("CARTER, Cleo")));
    EXPECT_LT(text.indexOf(QStringLiteral("FOSTER, Fay")), text.indexOf(QStringLiteral("GRANT, Gail")));
    EXPECT_TRUE(Run(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("(A4)")));
    EXPECT_FALSE(DoingGraphicsReport());
    EXPECT_EQ(H().RaceLevel, QLatin1Char('F'));
    EXPECT_EQ(Order(), "4 3 6 7 5 2 1");
}

TEST_F(ResultCommandsTest, TextRaceResultsWriteBothSetsAndWarnOnlyWhenTheRaceIsBackAtItsLevel)
{
    LevelWatchingPrompt watching;
    SetPrompt(&watching);
    TReportOptionsForm options;
    AcceptBothSets(options);
    Choose(QStringLiteral("RaceResults1"));
    SetPrompt(&prompt);

    const qsizetype fisPenalty = shownPreview.indexOf(PenaltyAppliedLine("27.37"));
    const qsizetype nationalPenalty = shownPreview.indexOf(PenaltyAppliedLine("22.37"));
    EXPECT_GE(fisPenalty, 0) << shownPreview.toStdString();
    EXPECT_GT(nationalPenalty, fisPenalty);
    EXPECT_TRUE(shownPreview.contains(QStringLiteral("OFFICIAL RESULTS")));
    // The national minimum, shown while the race was a FIS race again.
    bool minimum = false;
    for (const auto& s : watching.shown)
        minimum = minimum || (s.kind == u"warning" && s.text.contains(QStringLiteral("22.37")) &&
                              s.text.startsWith(QStringLiteral("U.S. Ski & Snowboard national penalty")));
    EXPECT_TRUE(minimum) << watching.Texts().join(QLatin1Char('|')).toStdString();
    for (QChar level : watching.levels)
        EXPECT_EQ(level, QLatin1Char('F'));
    EXPECT_EQ(H().RaceLevel, QLatin1Char('F'));
    EXPECT_FALSE(FISPointsFallback());

    // Cancel in the options window: no preview.
    QTimer::singleShot(0, &options, [&options] { options.reject(); });
    Choose(QStringLiteral("RaceResults1"));
    EXPECT_TRUE(shownPreview.isEmpty());
}

TEST_F(ResultCommandsTest, PenaltyReportsAsTextAndAsAPdfWithoutZebraStriping)
{
    TReportOptionsForm options;
    QTimer::singleShot(0, &options, [&options] {
        options.IncludeFISResults->setChecked(true);
        options.IncludeUSSAResults->setChecked(false);
        options.accept();
    });
    Choose(QStringLiteral("PenaltyReportOriginalFormat1"));
    EXPECT_TRUE(shownPreview.contains(PenaltyAppliedLine("27.37"))) << shownPreview.toStdString();
    EXPECT_FALSE(shownPreview.contains(PenaltyAppliedLine("22.37")));

    TPrintGraphicsNewForm window;
    window.ZebraStripingCheckBox->setChecked(true);
    bool zebraWhileRendered = true;
    QString pdf;
    window.ShowPreview = [&](TGraphicReportPreview& p) {
        zebraWhileRendered = window.ZebraStripingCheckBox->isChecked();
        pdf = p.SuggestedPdfName();
        EXPECT_TRUE(p.ExportPdf());
    };
    QTimer::singleShot(0, &window, [&window] { window.GenerateReportClick(); });
    Choose(QStringLiteral("GraphicsFormatPenalty"));
    EXPECT_FALSE(zebraWhileRendered);
    EXPECT_TRUE(window.ZebraStripingCheckBox->isChecked());
    EXPECT_EQ(pdf, QDir(dir.path()).filePath(QStringLiteral("Reports/Fixture Cup M Penalty Calculation.pdf")));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Penalty Applied"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("27.37")));
    EXPECT_FALSE(DoingGraphicsReport());
    EXPECT_FALSE(DoingGraphicsPenaltyReport());
}

TEST_F(ResultCommandsTest, GraphicItemsPresetTheirTitleAndCondensedLayout)
{
    TPrintGraphicsNewForm window;
    struct Case {
        const char* item;
        const char* title;
        int condensed;
    };
    const Case cases[] = {
        {"StartListCondensedGraphicsFormatRun2", "Run 2 Start List", 0},
        {"GraphicsFormat2ColumnsRun2", "Run 2 Condensed St", 3},
        {"GraphicsFormat3ColumnsRun2", "Run 2 Condensed St", 4},
        {"N2Column1", "Run 3 Condensed St", 3},
        {"N3Column1", "Run 3 Condensed St", 4},
        {"RaceResultsGraphicsFormat", "Race Results", 0},
        {"GraphicsFormatPenalty", "Penalty Calculation", 0},
    };
    for (const Case& c : cases) {
        QString title = QStringLiteral("not shown");
        int condensed = -1;
        QTimer::singleShot(0, &window, [&] {
            title = window.LTNameEdit->text();
            condensed = GraphicReport().CondensedNum;
            window.reject();
        });
        Choose(QLatin1String(c.item));
        EXPECT_EQ(title, QLatin1String(c.title)) << c.item;
        EXPECT_EQ(condensed, c.condensed) << c.item;
    }

    // The third-run start list wants a three-run race; its condensed lists do not.
    prompt.shown.clear();
    QString title = QStringLiteral("not shown");
    const auto readTitle = [&] {
        QTimer::singleShot(0, &window, [&] {
            title = window.LTNameEdit->text();
            window.reject();
        });
    };
    readTitle();
    Choose(QStringLiteral("StartList6"));
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("This report requires a three-run race.")});
    EXPECT_EQ(title, QStringLiteral("not shown"));
    // (The timer still waits: a three-run race takes it.)
    H().NumRuns = 3;
    Choose(QStringLiteral("StartList6"));
    EXPECT_EQ(title, QStringLiteral("Run 3 Start List"));
}

TEST_F(ResultCommandsTest, TheSecondRunListsAskTheIncludeQuestionOnlyInNationalRaces)
{
    const QString question = QStringLiteral("Include DNFs, DQs and DNSs in the start list ?");
    // FIS: not asked, and the run-1 DNF is left out.
    prompt.QueueThreeWay(PromptAnswer::Yes);  // "Include Club/Quota"
    Choose(QStringLiteral("StartList2"));
    EXPECT_FALSE(prompt.Texts().contains(question));
    EXPECT_TRUE(shownPreview.contains(QStringLiteral("ARNOLD, Ava"))) << shownPreview.toStdString();
    EXPECT_FALSE(shownPreview.contains(QStringLiteral("GRANT, Gail")));

    // National: Yes includes the DNF.
    H().RaceLevel = QLatin1Char('U');
    prompt.QueueAnswer(true);
    prompt.QueueThreeWay(PromptAnswer::Yes);
    Choose(QStringLiteral("StartList2"));
    EXPECT_EQ(prompt.Texts().count(question), 1);
    EXPECT_TRUE(shownPreview.contains(QStringLiteral("GRANT, Gail"))) << shownPreview.toStdString();

    prompt.QueueAnswer(true);
    Choose(QStringLiteral("CondensedStartList2"));
    EXPECT_EQ(prompt.Texts().count(question), 2);
}

TEST_F(ResultCommandsTest, TheGraphicItemOfACrossEventMakesTheTextResults)
{
    H().Freestyle = true;
    H().RaceType = 2;  // ski cross
    TReportOptionsForm options;
    QTimer::singleShot(0, &options, [&options] { options.accept(); });
    TPrintGraphicsNewForm window;
    bool graphicShown = false;
    QTimer::singleShot(0, &window, [&] {
        graphicShown = window.isVisible();
        if (graphicShown)
            window.reject();
    });
    Choose(QStringLiteral("RaceResultsGraphicsFormat"));
    EXPECT_FALSE(graphicShown);
    EXPECT_TRUE(shownPreview.contains(QStringLiteral("ARNOLD, Ava"))) << shownPreview.toStdString();
}

TEST_F(ResultCommandsTest, BothTrainingItemsMakeTheTrainingResults)
{
    // A run-1 disqualification with both times is ranked with " DQ".
    Comp(1).Time[1].Status = 4;
    Comp(1).Time[1].MicroStart = TenOClock;
    Comp(1).Time[1].MicroFinish = TenOClock + 49000000LL;
    H().NumRuns = 1;
    TReportOptionsForm options;
    for (const char* item : {"TrainingResults1", "TrainingResults2"}) {
        QTimer::singleShot(0, &options, [&options] { options.accept(); });
        Choose(QLatin1String(item));
        EXPECT_TRUE(shownPreview.contains(QStringLiteral(" DQ"))) << item << shownPreview.toStdString();
        EXPECT_TRUE(shownPreview.contains(QStringLiteral("GRANT, Gail")));
        for (int i = 1; i <= Half().NumberComps; ++i) {
            if (Comp(i).Name == u"GRANT, Gail") {
                EXPECT_EQ(Comp(i).Time[1].Status, 4) << item;
            }
        }
    }
}

}  // namespace
