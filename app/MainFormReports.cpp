/*
 * Builds the main window's report pop-up and runs the item clicked. CreatePrintPopUp turns menu
 * entries into actions whose object names are the keys of one static command table. A click goes
 * through PrintPopUpItemClick to RunCommand, which settles the special cases before it hands a
 * table entry to a text or graphic run. Availability follows the current race, so it is worked out
 * when the menu is built, when it opens and again at the click. The commands share one report
 * engine and one report context, so options left there last into the next command.
 */
#include "app/MainFormReports.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <memory>

#include "app/AboutBox.h"
#include "app/CompetitorGrid.h"
#include "app/MainForm.h"
#include "app/MainFormPtbCommands.h"
#include "app/logic/ReportCommands.h"
#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "core/RaceState.h"
#include "core/ScopedValue.h"
#include "core/RaceStore.h"
#include "app/HeaderSheets.h"
#include "reports/GraphicReportModel.h"
#include "scoring/Sort.h"
#include "scoring/StartOrders.h"
#include "reports/PrintReport.h"
#include "reports/TeamScoringChoices.h"
#include "reports/windows/BXPrintSelectionForm.h"
#include "reports/windows/PrintForm.h"
#include "reports/windows/SeedCardForm.h"
#include "reports/windows/PrintGraphicsNewForm.h"
#include "reports/windows/ReportHeadersForm.h"

namespace {

const QString unit = QStringLiteral("Main");
// PrintPopUp finds the menu again by this object name among the form's direct children, so the
// menu needs both this name and the form as its parent.
const QString popUpName = QStringLiteral("PrintPopUp");

// Any mouse button released over the Report button opens the pop-up.
class PrintButtonWatcher final : public QObject {
public:
    PrintButtonWatcher(TMainForm& form, QObject* parent) : QObject(parent), form_(form) {}

protected:
    // The pop-up is opened first and the event then goes on as usual, so the button still handles
    // its own release.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            PrintButtonMouseUp(form_);
        return QObject::eventFilter(watched, event);
    }

private:
    TMainForm& form_;
};

// ---------------------------------------------------------------- the report windows

TPrintGraphicsNewForm* GraphicWindow();

// The window side of a report command: the run functions ask it for the selected rows, the
// previews and the grid. One is made on the stack for each command, so its reference to the form
// has to last only that long.
class MainWindowReportViews final : public ReportCommandViews {
public:
    explicit MainWindowReportViews(TMainForm& form) : form_(form) {}
    bool AutoSort() override { return Defaults().Options.AutoSort; }
    int FirstSelectedRow() override { return form_.FirstSelectedRow(); }
    int LastSelectedRow() override { return form_.LastSelectedRow(); }
    void ShowPrintPreview() override
    {
        TPrintForm* preview = PrintForm();
        // A missing preview window raises an exception, so the command does not end as if the
        // report had been shown.
        if (!preview)
            throw EProgramError(QStringLiteral("PrintForm not created"));
        preview->exec();
    }
    // The leading :: is needed: the member has the same name and parameter, and without it would
    // call itself without end.
    void SetDoingGraphicsReport(bool on) override { ::SetDoingGraphicsReport(on); }
    bool ShowGraphicOptions(const QString& title, int condensedNum) override
    {
        TPrintGraphicsNewForm* window = GraphicWindow();
        // The number and the title are set before the window opens, so that it starts with them.
        // The number goes into the shared report model and stays there after Cancel too; only an
        // accepted window gives true.
        GraphicReport().CondensedNum = condensedNum;
        window->LTNameEdit->setText(title);
        return window->exec() == QDialog::Accepted;
    }
    void GenerateReport() override { GraphicWindow()->GenerateReport(); }
    bool ZebraStriping() override { return GraphicWindow()->ZebraStripingCheckBox->isChecked(); }
    void SetZebraStriping(bool on) override { GraphicWindow()->ZebraStripingCheckBox->setChecked(on); }
    void RefreshCompetitorGrid() override { ::RefreshCompetitorGrid(CurrentHalf()); }

private:
    TMainForm& form_;
};

// Gives the graphic window or throws, so callers can use the result without a null test.
TPrintGraphicsNewForm* GraphicWindow()
{
    TPrintGraphicsNewForm* window = PrintGraphicsNewForm();
    if (!window)
        throw EProgramError(QStringLiteral("PrintGraphicsNewForm not created"));
    return window;
}

// ---------------------------------------------------------------- the commands

// A report command of the pop-up.
struct ReportCommand {
    // Sends the command through RunGraphicReport, unless TextIn says that this race gets the text
    // report.
    bool Graphic = false;
    // The table's wish only: RunCommand replaces it for judged events under NeverSortJudged and
    // for masters reports under MastersType.
    ReportSort Sort = ReportSort::Ask;
    // Judged events print their current round as it stands.
    bool NeverSortJudged = false;
    // In a masters race the command makes this masters report (1..3) in the
    // text preview instead, sorted first always for the second run.
    int MastersType = 0;
    // Only in a three-run slalom; elsewhere the command does nothing at all.
    bool ThreeRunSlalomOnly = false;
    // Called with the header when the command runs, because some titles depend on the race. Text
    // commands leave it empty, and RunCommand does not call it for them.
    std::function<QString(const HeaderDataType&)> Title;
    // Reaches the report model through ShowGraphicOptions. The condensed start lists use 1 to 4
    // and the other commands 0.
    int CondensedNum = 0;
    // For a text command RunCommand tests the number of runs itself and shows a message; for a
    // graphic one the flag is passed on to RunGraphicReport.
    bool NeedsThreeRuns = false;
    // The grid is left as it is afterwards.
    bool NoRefresh = false;
    bool WithoutZebraStriping = false;
    // A graphic item that makes its text report in these races.
    std::function<bool(const HeaderDataType&)> TextIn;
    // Called with the first row, the last row and the settled sort flag. False means that no
    // preview is to follow, either because the user cancelled or because the entry showed a window
    // of its own.
    ReportEntryPoint Entry;
};

// One engine serves all the commands here, so what is kept in it, such as the seed-card options,
// the team options and the speed switch, is still there for the next command.
PrintReport& Engine() { return TheReportEngine(); }

// The current half's header; before a race is set up (no current half) an
// empty one, in which the reports' items are as for a plain race.
HeaderDataType CurrentHeader()
{
    // Only 1 and 2 name a half, so the test has to come before CurrentHalf is asked. The caller
    // gets a copy: changing it does not change the race, and it does not follow later changes of
    // the race.
    const int sex = Race().CurrentSex;
    if (sex != 1 && sex != 2)
        return HeaderDataType{};
    return CurrentHalf().NonComp.Header;
}

// "Start List for Finals (brackets)": after its confirmation, "Sort first ?"
// whatever the autosort option; Yes puts the range in the bracket's order.
bool FinalsBracketCommand(int first, int last, bool)
{
    // Cancel gives false before anything is sorted or assigned, so the competitors keep their
    // order and no preview follows.
    if (!Prompt().ConfirmOkCancel(QStringLiteral("This will assign ladder positions.\r\rContinue ?")))
        return false;
    // The three steps build on each other: the results order is what the positions are assigned
    // from, and the last sort needs those positions. No skips all three, and the bracket is then
    // made from the rows as they stand.
    if (Prompt().Confirm(QStringLiteral("Sort first ?"))) {
        SortForResults(first, last);
        AssignBracketPositions(first, last);
        SortByBracketPosition(first, last);
    }
    Engine().PGSBracket(first, last);
    return true;
}

// "Boarder X / Ski Cross Heats": the rounds window, then the heats of the
// rounds chosen.
bool BoarderXHeatsCommand(int first, int last, bool)
{
    // The window works on the rounds kept in the shared report context. They are not handed to
    // BXHeatsReport, which takes the range alone. A cancelled window gives false, so no heats are
    // made.
    if (!RunBXPrintSelection(nullptr, CurrentHeader(), TheReportContext().BXRounds))
        return false;
    Engine().BXHeatsReport(first, last);
    return true;
}

// Kinds 11..13 run without speeds and leave the switch as it was.
bool GraphicIntermediateOfThreeRuns(int number, int first, int last, bool sortFirst)
{
    PrintReport& engine = Engine();
    // The guard needs a name to live until the function returns. An unnamed one would end at once
    // and put the old switch back before the report is generated.
    const ScopedValue<bool> speeds(engine.IntermediatesGraphicsIncludeSpeeds, false);
    return engine.GraphicsIntermediateReports(number, first, last, sortFirst);
}

const QString sortedWarning = QStringLiteral(
    "This expects the competitors to be sorted correctly\rbefore taking this option.\r\rYou should have the "
    "competitors in the following order:\r\r");

QString ParallelWarning(bool alpine, bool graphic)
{
    // Both the graphic and the text item end in the same text report; the flag changes only the
    // wording of the warning. For snowboard the first line asks for the top 4 from the graphic
    // item and the top 8 from the text item, and the lines after it are shared.
    if (alpine)
        return sortedWarning +
               (graphic ? QStringLiteral(" - Top 4 in the correct order from the brackets\r - 5th through 8th grouped "
                                         "together\r - 9th through 16th grouped together\r - 17th through 32th "
                                         "grouped together\r")
                        : QStringLiteral(" - Top 4 in the correct order from the brackets\r - 5th through 8th grouped "
                                         "together\r - 9th through 16th grouped together (if 16 or 32 qualifiers)\r "
                                         "- 17th through 32th grouped together (if 32 qualifiers)\r"));
    return sortedWarning + (graphic ? QStringLiteral(" - Top 4 in the right order\r") : QStringLiteral(" - Top 8 in the correct order\r")) +
           QStringLiteral(" - 5th through 8th sorted by Qualifying Time\r - 9th through 16th sorted by Qualifying "
                          "Time (if 16 finalists)\r - Non-qualifiers sorted by Qualifying Time\r - Competitors with "
                          "only 1 result should be sorted by Best");
}

// "Race Results" of every branch but the last: their text reports.
void RunRaceResultsBranch(ReportCommandViews& views, int site, RaceResultsBranch branch, const HeaderDataType& h,
                          bool graphic)
{
    switch (branch) {
    case RaceResultsBranch::CrossCountry:
        // Race types other than 1, 2 and 3 still go through RunTextReport, with an entry that
        // gives false, so they differ from the others in the entry and the sort choice and not in
        // the path taken.
        if (h.XCRaceType == 1 || h.XCRaceType == 2)
            RunTextReport(views, site, ReportSort::Ask,
                          [](int f, int l, bool s) { return Engine().XCResults(f, l, s, false); });
        else if (h.XCRaceType == 3)
            RunTextReport(views, site, ReportSort::Ask,
                          [](int f, int l, bool s) { return Engine().XCPursuitResults(f, l, s, false); });
        else
            // A sprint has no results report.
            RunTextReport(views, site, ReportSort::Never, [](int, int, bool) { return false; });
        return;
    case RaceResultsBranch::Judged:
        RunTextReport(views, site, ReportSort::Ask,
                      [](int f, int l, bool s) { return Engine().HalfPResults(f, l, s); });
        return;
    case RaceResultsBranch::AlpineParallel:
    case RaceResultsBranch::SnowboardParallel: {
        const bool alpine = branch == RaceResultsBranch::AlpineParallel;
        const QString warning = ParallelWarning(alpine, graphic);
        // ReportSort::Never is needed here: the warning asks for an order the user has prepared,
        // and a sort before the report would undo it. Cancel in the warning gives false, so no
        // report is made.
        RunTextReport(views, site, ReportSort::Never, [alpine, warning](int f, int l, bool) {
            if (!Prompt().WarningOkCancel(warning))
                return false;
            if (alpine)
                Engine().AlpinePGSFinalResults(f, l);
            else
                Engine().SnowboardPGSFinalResults(f, l);
            return true;
        });
        return;
    }
    case RaceResultsBranch::Masters: {
        // Cancel in the options window ends the command without the refresh.
        bool cancelled = false;
        // Both functions below use the flag by reference, which relies on RunTextReport calling
        // them before it returns. The first sets it, and the second is asked afterwards whether
        // the grid is to be refreshed.
        RunTextReport(
            views, site, ReportSort::Ask,
            [&cancelled](int f, int l, bool s) {
                ReportContext& ctx = TheReportContext();
                ReportOptionsWanted wanted;
                wanted.WantOfficials = true;
                // An options hook that was never set counts as Cancel, so a report is not made
                // with options nobody confirmed.
                if (!ctx.ShowReportOptions || !ctx.ShowReportOptions(wanted, ctx.ReportOptions)) {
                    cancelled = true;
                    return false;
                }
                // Report 4 is the masters race results; types 1 to 3 come from the table through
                // RunCommand. Only a result of 1 counts as a report to preview, and any other
                // value gives false.
                return Engine().MastersReports(4, f, l, s) == 1;
            },
            [&cancelled] { return !cancelled; });
        return;
    }
    // RunCommand does not send these two here: it runs the table's own entry for them, as a text
    // or a graphic report.
    case RaceResultsBranch::CrossEvent:
    case RaceResultsBranch::Other:
        break;
    }
}

// "Seed Cards": the Seed Card window made for the command; on OK the cards
// in the seed-card mode, which holds while the preview shows (printing reads
// it), then the grid refreshed. Cancel ends the command.
void RunSeedCards(ReportCommandViews& views, int site)
{
    // Tells the refresh question at the end whether the options window was accepted. The report
    // function cannot say so by its own result, since it gives false in both cases.
    bool made = false;
    RunTextReport(
        views, site, ReportSort::Never,
        [&views, &made](int f, int l, bool) {
            if (!RunSeedCardOptions(nullptr, CurrentHeader(), Engine().SeedCardOptions))
                return false;
            made = true;
            const DoingSeedCardsScope cards(Engine());
            Engine().SeedCards(f, l);
            // Shown from here and not by RunTextReport, because the seed-card scope ends when this
            // function returns. The false below then keeps the preview from being shown a second
            // time.
            views.ShowPrintPreview();
            return false;
        },
        [&made] { return made; });
}

// "Results by Class" of one run: its questions are asked first, on the race
// as it is; then the class report of run 1 alone (or of run 2 standing in for
// run 1) is written from a working copy of the half, while the race store,
// which saves, backups and the timing screens use, is never touched. The
// preview shows after, from the report's lines (empty after Cancel in the
// options window, as after every report without a result).
bool ResultsByClassOfRun(int run, int first, int last, bool sortFirst)
{
    bool newPagePerClass = false;
    if (!Engine().AskResultsByClassQuestions(newPagePerClass))
        return true;
    // A full copy of the half, competitors included. The changes to the header and the times below
    // land in it alone, so nothing has to be put back afterwards, even after an exception.
    auto copy = std::make_unique<SexType>(CurrentHalf());
    HeaderDataType& h = copy->NonComp.Header;
    // Competitors count from 1 up to and including NumberComps. One with 61.20 in run 1 and 59.80
    // in run 2 has 59.80 as run 1 in the copy, while the race store keeps both times as they were.
    if (run == 2)
        for (int i = 1; i <= copy->NumberComps; ++i)
            copy->Comps[i].Time[1] = copy->Comps[i].Time[2];
    // The title has to be chosen before NumRuns is set to 1 below; after that each race would look
    // like a race of one run and get the plain title.
    const QString title = h.NumRuns == 1 ? QStringLiteral("RESULTS BY CLASS")
                          : run == 1     ? QStringLiteral("RESULTS BY CLASS 1ST RUN")
                                         : QStringLiteral("RESULTS BY CLASS 2ND RUN");
    // This also reads the real number of runs, so it too comes before the change to 1. Run 1 of a
    // one-run race keeps its ScoredRace flag; run 1 of a two-run race, or run 2 of any race, has
    // it cleared.
    if (run == 2 || h.NumRuns >= 2)
        h.ScoredRace = false;
    h.NumRuns = 1;
    // Makes the copy the half the report works on until the function returns. The copy is declared
    // earlier and so destroyed later, which keeps it alive for as long as the scope refers to it.
    const WorkingHalfScope working(*copy);
    Engine().WriteResultsByClass(first, last, sortFirst, true, title, newPagePerClass);
    return true;
}

const QString kidsClubExplanation = QStringLiteral(
    "This generates a team report as follows:\r\r- Teams are based on the Club/Quota field.\r- Team scores are the "
    "average of all racers that have a time less than 150% of the fastest time.\r- There must be 3 racers with a time "
    "in a team to get a result.\r- Teams are ranked from fastest to slowest total of the averaged team time for each "
    "race.\r- The Custom 1 field is used to split groups");

using TextCommandAdder = std::function<void(const char*, ReportEntryPoint, bool)>;
using GraphicCommandAdder =
    std::function<void(const char*, std::function<QString(const HeaderDataType&)>, ReportEntryPoint, int, bool)>;

// The judged, cross-country, parallel, masters, intermediate, audit, quota
// and para commands.
void AddDisciplineCommands(QHash<QString, ReportCommand>& t, const TextCommandAdder& text,
                           const GraphicCommandAdder& graphic)
{
    // Turns a report without a result into an entry point that gives true, so that its preview is
    // shown. The report is captured by value because the entry stays in the static table long
    // after this function has returned.
    const auto shown = [](std::function<void(int, int, bool)> report) {
        return [report](int f, int l, bool s) {
            report(f, l, s);
            return true;
        };
    };
    // Keeps only the pointer to the title, so it may be given string literals, or other text that
    // lasts as long as the program.
    const auto fixed = [](const char* title) {
        return [title](const HeaderDataType&) { return QLatin1String(title); };
    };
    // Has to follow the command's own text or graphic call. Before it, the [] would create an
    // empty record, and the insert that came later would replace it and set Sort back to Ask.
    const auto never = [&t](const char* name) { t[QLatin1String(name)].Sort = ReportSort::Never; };

    // The masters forms of the start-list and result items.
    for (const char* name : {"StartListGraphicsFormat1", "StartListOldFormat1"})
        t[QLatin1String(name)].MastersType = 1;
    for (const char* name : {"Run1ResultsGraphicsFormat1", "Results1"})
        t[QLatin1String(name)].MastersType = 2;
    // These five names were put into the table by ReportCommandTable before it called this
    // function, so [] changes the existing records. Inserting one of them again afterwards would
    // lose its masters type.
    t[QStringLiteral("StartList2")].MastersType = 3;

    // The last argument is written out in these calls because a std::function does not carry over
    // the default arguments of the lambda it holds.
    text("Results3", [](int f, int l, bool s) { return Engine().HalfPResultsFromRound(f, l, s); }, false);
    text("StartList5", shown([](int f, int l, bool s) { Engine().PGSFirstRunStartList(f, l, s, false); }), false);
    text("Results5", shown([](int f, int l, bool s) { Engine().PGSQualifierResults(f, l, s); }), false);
    text("XCStartListReport", [](int f, int l, bool s) { return Engine().XCStartList(f, l, s); }, false);
    text("N2ndRunStartListforFreestyle1",
         [](int f, int l, bool s) { return Engine().XCPursuit2ndRunStartList(f, l, s); }, false);
    text("StartListforFinalsbrackets1", FinalsBracketCommand, false);
    // The command asks its own "Sort first ?" after the confirmation, so the general question must
    // not come before it.
    never("StartListforFinalsbrackets1");
    text("BXQualifyingResultswhenbest21", [](int f, int l, bool s) { return Engine().BXBestOf2Results(f, l, s); },
         false);
    text("BoarderXHeats1", BoarderXHeatsCommand, false);
    never("BoarderXHeats1");
    text("RaceResultsdifferentXCformat1", [](int f, int l, bool s) { return Engine().XCResults2(f, l, s, false); },
         false);
    text("XCResultsbyClass1", shown([](int f, int l, bool s) { Engine().XCResultsByClass(f, l, s); }), false);
    text("RaceResultswithRanks1", shown([](int f, int l, bool s) { Engine().ResultsWithRanks(f, l, s); }), false);
    text("ResultsbyBestTime1", shown([](int f, int l, bool s) { Engine().ResultsByBest(f, l, s); }), false);
    // AuditBothRuns passes 3, so the number selects an audit and is not simply the number of a
    // run. The sort flag is ignored and the sort set to Never to match.
    const auto audit = [&](const char* name, int runs) {
        text(name, shown([runs](int f, int l, bool) { Engine().AuditReport(f, l, runs); }), false);
        never(name);
    };
    audit("Audit1stRun", 1);
    audit("Audit2ndRun", 2);
    audit("AuditBothRuns", 3);
    text("QuotaReport1", shown([](int f, int l, bool) { Engine().QuotaReport(f, l); }), false);
    never("QuotaReport1");
    graphic("ParaTimeDetails1", fixed("Para Time Details"),
            [](int f, int l, bool) { return Engine().ParaTimeDetails(f, l); }, 0, false);
    never("ParaTimeDetails1");

    // The race office's lists.
    text("TransmittalSheet1", shown([](int, int, bool) { Engine().TransmittalSheet(); }), false);
    never("TransmittalSheet1");
    // RunCommand turns this into a refresh function that gives false.
    t[QStringLiteral("TransmittalSheet1")].NoRefresh = true;
    static const QPair<const char*, int> lists[] = {
        {"NameOrder1", 1},    {"TeamOrder1", 2},     {"ClassOrder1", 3},    {"PointsOrder1", 4},
        {"CurrentOrder1", 5}, {"withAllPoints1", 6}, {"ClubOrder1", 7},
    };
    for (const auto& [name, option] : lists) {
        // A plain copy for the lambda to capture, since a structured binding cannot be captured
        // before C++20. The same is done in the two loops of this kind further down.
        const int o = option;
        text(name, [o](int f, int l, bool) { return Engine().CompetitorLists(o, f, l); }, false);
        never(name);
    }
    text("FinancialReport1", shown([](int f, int l, bool s) { Engine().FinancialReport(f, l, s); }), false);
    text("NotesReport1", shown([](int f, int l, bool s) { Engine().NotesReport(f, l, s); }), false);
    // The point report takes no range; with too few starters it warns and
    // shows nothing.
    text("PointReport1", [](int, int, bool) { return Engine().SnowboardPointReport(); }, false);
    never("PointReport1");
    // Made by RunSeedCards: the preview shows while the seed-card mode holds.
    text("SeedCards1", [](int, int, bool) { return false; }, false);
    // The record is needed although RunCommand turns off to RunSeedCards before using its entry:
    // ItemAvailable and PrintPopUpItemClick both refuse a name that the table does not hold.
    never("SeedCards1");

    // Times for proofing; run 3 only in a race of three runs.
    static const QPair<const char*, int> proofing[] = {
        {"Timesforproofing2", 1}, {"Timesforproofing1", 2}, {"imesForProofing1", 3}};
    for (const auto& [name, run] : proofing) {
        const int r = run;
        text(name, shown([r](int f, int l, bool s) { Engine().ProofingReport(r, f, l, s); }), false);
    }
    // This is a text command, so in a race of two runs RunCommand answers with the message about
    // three-run races and the report is not started.
    t[QStringLiteral("imesForProofing1")].NeedsThreeRuns = true;
    // The referee reports take no range and ask their own questions; only
    // run 3's leaves the grid refreshed.
    for (int run = 1; run <= 3; ++run) {
        // Gives RefereeReport1 to RefereeReport3. The array lives for one pass of the loop only,
        // which is enough because the table keeps its own copy of the name as the key.
        const QByteArray name = "RefereeReport" + QByteArray::number(run);
        text(name.constData(),
             [run](int, int, bool) {
                 GraphicWindow()->RefereeReport(run);
                 return false;
             },
             false);
        never(name.constData());
        t[QLatin1String(name)].NoRefresh = run != 3;
    }
    // Results by class of one run, then of the race.
    for (int run = 1; run <= 2; ++run) {
        // Gives N1stRun2 for run 1 and N2ndRun2 for run 2. The names must match the menu entries
        // exactly, because the click looks its command up by them.
        const QByteArray name = "N" + QByteArray::number(run) + (run == 1 ? "stRun2" : "ndRun2");
        text(name.constData(), [run](int f, int l, bool s) { return ResultsByClassOfRun(run, f, l, s); }, false);
        t[QLatin1String(name)].NoRefresh = true;
    }
    text("WithJustTimes2",
         shown([](int f, int l, bool s) { Engine().ResultsByClass(f, l, s, false, QStringLiteral("RESULTS BY CLASS")); }),
         false);
    text("WithRanksforEachRun2", shown([](int f, int l, bool s) {
             Engine().ResultsByClass(f, l, s, true, QStringLiteral("RESULTS BY CLASS WITH RANKS"));
         }),
         false);
    // Team scoring.
    text("USCSATeamScoring1", shown([](int f, int l, bool) { Engine().USCSATeamScoring(f, l); }), false);
    never("USCSATeamScoring1");
    text("LaurentiennedeSkikids10TeamReport1", shown([](int f, int l, bool) {
             Prompt().Information(kidsClubExplanation);
             Engine().LaurentienneKidsTeamReport(f, l);
         }),
         false);
    never("LaurentiennedeSkikids10TeamReport1");
    // After the team window (RunCommand), the graphic report.
    graphic("TeamScoring1", fixed("Team Scoring"),
            [](int f, int l, bool) {
                Engine().GraphicsTeamScoringReport(f, l);
                return true;
            },
            0, false);
    never("TeamScoring1");

    // The graphic intermediate reports: kinds 1..10 ask about speed traps
    // where they show them and are generated whatever they gave; kinds
    // 11..13 (three-run slaloms only) leave the speed switch as it was.
    struct Kind {
        const char* Name;
        // Goes unchanged to GraphicsIntermediateReports. From 11 up it also selects the path
        // without speeds and limits the item to three-run slaloms.
        int Number;
        bool AsksSpeeds;
        const char* Title;
    };
    static const Kind kinds[] = {
        {"N1Intermediate1Run1", 5, true, "Intermediate Report"},
        {"N1Intermediate1SpeedTrap1Run1", 6, false, "Intermediate Report"},
        {"OneIntermediate2RunsShort1", 1, true, "Intermediate Report"},
        {"N1Intermediate1SpeedTrap2Runs1", 7, false, "Intermediate Report"},
        {"N1Intermediate3Runs1", 11, false, "1 Intermediate 3 Runs"},
        {"N2Intermediates1Run1", 2, true, "Intermediate Report"},
        {"N2Intermediate21SpeedTrap1Run1", 8, false, "Intermediate Report"},
        {"N2Intermediates2Runs1", 3, true, "Intermediate Report"},
        {"N2Intermediates3Runs1", 12, false, "2 Intermediates 3 Runs"},
        {"N3Intermediates1Run1", 4, true, "Intermediate Report"},
        {"N3Intermediates1SpeedTrap1Run1", 9, false, "Intermediate Report"},
        {"N3Intermediates2Runs1", 10, true, "Intermediate Report"},
        {"N3Intermediates3Runs1", 13, false, "3 Intermediates 3 Runs"},
    };
    for (const Kind& k : kinds) {
        const int number = k.Number;
        const bool asks = k.AsksSpeeds;
        graphic(k.Name, fixed(k.Title),
                [number, asks](int f, int l, bool s) {
                    if (number >= 11)
                        return GraphicIntermediateOfThreeRuns(number, f, l, s);
                    // With STNumSTs at 0 no question is asked, and the switch keeps the false it
                    // got when the sub-menu opened. With 1 or more the answer is stored in the
                    // engine, where GraphicsIntermediateReports finds it on the next call.
                    if (asks && CurrentHeader().STData.STNumSTs > 0)
                        Engine().IntermediatesGraphicsIncludeSpeeds =
                            Prompt().Confirm(QStringLiteral("Add speed trap data?"));
                    Engine().GraphicsIntermediateReports(number, f, l, s);
                    return true;
                },
                0, false);
        // Set after the call to graphic, which inserts a fresh record. Kind 10 gets false and kind
        // 11 true.
        t[QLatin1String(k.Name)].ThreeRunSlalomOnly = number >= 11;
    }
    // The text intermediate reports.
    static const QPair<const char*, int> intervals[] = {
        {"N1Interval1RunRace1", 2},          {"N1Interval1SpeedTrap1RunRace1", 18},
        {"N1Intermediate1SpeedTrap2Run1", 21}, {"N1Interval2RunRace1", 3},
        {"N1Interval2RunLong1", 7},          {"N2Intervals1RunShort1", 5},
        {"N2Interval1SpeedTrap1RunShort1", 19}, {"N2Intervals1RunLong1", 9},
        {"N2Intervals2RunShort1", 12},       {"N2Intervals2RunsLong1", 11},
        {"N3Intervals1RunShort1", 13},       {"N3Intermediates1SpeedTrap1RunShort1", 20},
        {"N3Intervals1RunLong1", 14},        {"N4Intervals1RunLong1", 15},
        {"N5Intervals1RunLong1", 16},        {"N6Intervals1RunLong1", 17},
    };
    for (const auto& [name, number] : intervals) {
        // The numbers select the report inside IntervalReports and do not follow the order of the
        // list: the second entry is 18 and the fourth 3.
        const int n = number;
        text(name, shown([n](int f, int l, bool s) { Engine().IntervalReports(n, f, l, s); }), false);
    }
}

// The commands whose reports are part of the program, by item name.
const QHash<QString, ReportCommand>& ReportCommandTable()
{
    // Built once, at the first call, and not changed afterwards. The entries therefore hold no
    // form, header or race; they fetch the engine and the current half when they run, so the table
    // stays valid when another race is loaded.
    static const QHash<QString, ReportCommand> table = [] {
        QHash<QString, ReportCommand> t;
        // A second insert under the same name replaces the whole record, so flags such as
        // NoRefresh or MastersType are set only after the name has been added. Sort starts at Ask.
        const auto text = [&t](const char* name, ReportEntryPoint entry, bool neverSortJudged = false) {
            ReportCommand c;
            c.NeverSortJudged = neverSortJudged;
            c.Entry = std::move(entry);
            t.insert(QLatin1String(name), c);
        };
        const auto graphic = [&t](const char* name, std::function<QString(const HeaderDataType&)> title,
                                  ReportEntryPoint entry, int condensedNum = 0, bool threeRuns = false) {
            ReportCommand c;
            c.Graphic = true;
            c.Title = std::move(title);
            c.CondensedNum = condensedNum;
            c.NeedsThreeRuns = threeRuns;
            c.Entry = std::move(entry);
            t.insert(QLatin1String(name), c);
        };
        const auto fixed = [](const char* title) {
            return [title](const HeaderDataType&) { return QLatin1String(title); };
        };
        const auto pointsList = [](int f, int l, bool s) { return Engine().PointsList(f, l, s); };
        // This and the helpers after it return lambdas that capture by value, because their
        // arguments are gone by the time a stored entry is called.
        const auto startList = [](bool handTimers) {
            return [handTimers](int f, int l, bool s) { return Engine().FirstRunStartList(f, l, s, handTimers); };
        };
        const auto runResults = [](int run) {
            return [run](int f, int l, bool s) { return Engine().RunResults(run, f, l, s); };
        };
        // An entry point without a result: its report is always shown.
        const auto made = [](void (PrintReport::*list)(int, int, bool)) {
            // Takes a pointer to a member of PrintReport and calls it on the shared engine, so one
            // helper serves several reports that have the same parameters.
            return [list](int f, int l, bool s) {
                (Engine().*list)(f, l, s);
                return true;
            };
        };
        const auto raceResults = [](bool training) {
            return [training](int f, int l, bool s) { return Engine().RaceResults(f, l, s, training, false); };
        };
        // The include question comes after SortFirst is settled.
        const auto secondRunList = [](bool (PrintReport::*list)(int, int, bool, bool, bool)) {
            return [list](int f, int l, bool s) {
                const bool include = IncludeNonFinishersInSecondRunList(CurrentHeader());
                // One answer fills both of the last flags, so the user is asked once for the list.
                return (Engine().*list)(f, l, s, include, include);
            };
        };

        // The graphic and the text item often share one entry. What differs is the record around
        // it: the Graphic flag, the title and the window's number.
        graphic("GraphicsFormatPointsList", fixed("Points List"), pointsList);
        text("PointsListOriginalFormat1", pointsList);
        graphic("StartListGraphicsFormat1", FirstRunStartListTitle, startList(false));
        text("StartListOldFormat1", startList(false));
        graphic(
            "StartListCondensedGraphicsFormat", fixed("Run 1 Condensed St"),
            [](int f, int l, bool s) {
                Engine().GraphicsCondensedStartListRun1(f, l, s);
                return true;
            },
            1);
        graphic(
            "GraphicsFormat3Column1", fixed("Run 1 Condensed St"),
            [](int f, int l, bool s) {
                Engine().GraphicsCondensedStartListRun1_3Column(f, l, s);
                return true;
            },
            2);
        text("CondensedStartList1", [](int f, int l, bool s) { return Engine().FirstRunStartListCondensed(f, l, s); });
        text("StartListforhandtimers1", startList(true));
        graphic("Run1ResultsGraphicsFormat1", fixed("Run 1 Results"), runResults(1));
        text("Results1", runResults(1));
        graphic("Run2ResultsGraphicsFormat1", fixed("Run 2 Results"), runResults(2));
        text("Results2", runResults(2));
        graphic("Results6", fixed("Run 3 Results"), runResults(3), 0, true);
        // The true sets NeverSortJudged. The list is the same one as for StartListOldFormat1, but
        // in half-pipe, slopestyle and big air races RunCommand changes the sort to Never.
        text("StartList3", startList(false), true);
        text("StartListforhandtimers2", startList(true), true);

        graphic("StartListCondensedGraphicsFormatRun2", fixed("Run 2 Start List"),
                made(&PrintReport::GraphicsStartListRun2));
        text("StartList2", secondRunList(&PrintReport::SecondRunStartList));
        graphic("GraphicsFormat2ColumnsRun2", fixed("Run 2 Condensed St"),
                made(&PrintReport::GraphicsCondensedStartListRun2), 3);
        graphic("GraphicsFormat3ColumnsRun2", fixed("Run 2 Condensed St"),
                made(&PrintReport::GraphicsCondensedStartListRun2_3column), 4);
        text("CondensedStartList2", secondRunList(&PrintReport::SecondRunStartListCondensed));
        graphic("StartList6", fixed("Run 3 Start List"), made(&PrintReport::GraphicsStartListRun3), 0, true);
        // Both items call the same engine method. The numbers 3 and 4, which reach the report
        // model through the options window, are what tells them apart, as their titles are the
        // same.
        graphic("N2Column1", fixed("Run 3 Condensed St"), made(&PrintReport::GraphicsCondensedStartListRun3), 3);
        graphic("N3Column1", fixed("Run 3 Condensed St"), made(&PrintReport::GraphicsCondensedStartListRun3), 4);

        text("TrainingResults1", raceResults(true));
        text("TrainingResults2", raceResults(true));
        text("RaceResults1", raceResults(false));
        graphic("RaceResultsGraphicsFormat", fixed("Race Results"), raceResults(false));
        // RunCommand asks this only after the other special branches have returned, so in practice
        // it sends a CrossEvent race to the text report. The entry stays the same,
        // raceResults(false).
        t["RaceResultsGraphicsFormat"].TextIn = [](const HeaderDataType& h) {
            return RaceResultsBranchOf(h, true) != RaceResultsBranch::Other;
        };
        // PenaltyReport takes the sort flag first and the range after it, unlike the other reports
        // here, so the arguments have to be turned round.
        text("PenaltyReportOriginalFormat1", [](int f, int l, bool s) { return Engine().PenaltyReport(s, f, l); });
        // Generated whatever the calculation gave, without zebra striping.
        graphic("GraphicsFormatPenalty", fixed("Penalty Calculation"), [](int f, int l, bool s) {
            Engine().PenaltyReport(s, f, l);
            return true;
        });
        t["GraphicsFormatPenalty"].WithoutZebraStriping = true;
        // The printing timer's lists show their own preview window.
        const auto ptbList = [](PtbReportList list) {
            return [list](int f, int l, bool s) { return RunPtbReport(list, f, l, s); };
        };
        text("StartList4", ptbList(PtbReportList::StartList));
        text("N2ndRunStartList1", ptbList(PtbReportList::SecondRunStartList));
        text("Results4", ptbList(PtbReportList::Results));

        // Comes last because it changes records that the lines above have inserted.
        AddDisciplineCommands(t, text, graphic);
        return t;
    }();
    return table;
}

// These three are left out of the availability checks: SetReportLanguage alone decides which
// language can be chosen, and ItemAvailable would know nothing of that choice.
bool IsLanguageItem(const QString& name) { return name == u"Language1" || name == u"English1" || name == u"French1"; }

// Whether an item can be chosen now: its report is part of the program and
// the race allows it; a sub-menu while any item under it can.
bool ItemAvailable(const QString& name, const HeaderDataType& header)
{
    // The run-time items of the audit report.
    if (name == u"Audit3rdRun" || name == u"AuditAllRuns")
        return IsThreeRunSlalom();
    // A name that is not among the menu entries ends at the false below, so an item added
    // elsewhere stays disabled unless it is named here, as the two audit items above are.
    for (const ReportMenuEntry& e : ReportMenuEntries()) {
        if (e.Name != name)
            continue;
        // A sub-menu may hold further sub-menus, so the function calls itself for the children.
        // One available item at any depth is enough to open the way to it.
        if (e.SubMenu) {
            for (const ReportMenuEntry& child : ReportMenuEntries())
                if (child.Parent == name && ItemAvailable(child.Name, header))
                    return true;
            return false;
        }
        if (name == u"DefineHeaderandFooterGraphics1")
            return true;
        // The own PDF upload: only for a half registered with the live
        // results service.
        if (name == u"UploadUserPDFtoQuorvane1") {
            const int sex = Race().CurrentSex;
            // The sex is tested first, so CurrentHalf is not asked before a race has been set up.
            return (sex == 1 || sex == 2) && CurrentHalf().NonComp.RTData.RTRaceID != 0;
        }
        return ReportItemEnabled(name, header) && ReportCommandTable().contains(name);
    }
    return false;
}

// Holds an item disabled while it is not available, whoever enables it.
void KeepAvailability(QAction* action)
{
    // Disabling the action emits the changed signal once more, but by then isEnabled is false and
    // the second call does nothing, so this does not go round in circles. With the action as
    // context the connection ends together with it.
    QObject::connect(action, &QAction::changed, action, [action] {
        if (action->isEnabled() && !ItemAvailable(action->objectName(), CurrentHeader()))
            action->setEnabled(false);
    });
}

// The main window's values that reports read.
void MainWindowToReportContext(TMainForm& form)
{
    // Called before a report runs, so that the report reads what the main window shows at that
    // moment and not what it showed for the previous report.
    ReportContext& ctx = TheReportContext();
    const auto comboText = [&form](const char* name) {
        auto* combo = form.findChild<QComboBox*>(QLatin1String(name));
        return combo ? combo->currentText() : QString();
    };
    // Slot 1 holds the men's list and slot 2 the women's, the same numbers as CurrentSex. A
    // selector that is not found gives an empty name.
    ctx.NATListName[1] = comboText("PointsListUSSAMenCombo");
    ctx.NATListName[2] = comboText("PointsListUSSAWomenCombo");
    ctx.FISListName[1] = comboText("PointsListFISMenCombo");
    ctx.FISListName[2] = comboText("PointsListFISWomenCombo");
    if (auto* extra = form.findChild<QLineEdit*>(QStringLiteral("ExtraLineForReportEdit"))) {
        ctx.ExtraLine = extra->text();
        // Asks whether the field would be seen within the form, which does not depend on the form
        // itself being on screen, as isVisible would. When the field is not found, both values
        // keep what the last command left in the context.
        ctx.ExtraLineVisible = extra->isVisibleTo(&form);
    }
    if (auto* technique = form.findChild<TRadioGroup*>(QStringLiteral("ClassicOrFree")))
        ctx.ClassicOrFree = technique->ItemIndex();
    ctx.VersionNumber = TindrelVersionNumber;
    ctx.RevisionNumber = TindrelRevisionNumber;
}

void RunCommand(TMainForm& form, const QString& name, const ReportCommand& c, int site)
{
    // A copy taken once, so the tests below all decide on the same header, whatever a dialog does
    // to the race in between.
    const HeaderDataType header = CurrentHeader();
    if (c.ThreeRunSlalomOnly && !IsThreeRunSlalom())
        return;
    MainWindowToReportContext(form);
    MainWindowReportViews views(form);
    // Tested before the graphic branch, so a graphic item with a masters type makes a text report
    // in such a race. Run1ResultsGraphicsFormat1, for example, carries type 2 and ends in
    // MastersReports(2, ...) with the sort question.
    if (c.MastersType != 0 && header.Masters) {
        const int type = c.MastersType;
        RunTextReport(views, site, type == 3 ? ReportSort::Always : ReportSort::Ask,
                      [type](int f, int l, bool s) { return Engine().MastersReports(type, f, l, s) == 1; });
        return;
    }
    if (name == u"SeedCards1")
        return RunSeedCards(views, site);
    // Cancel in the team window ends the command before the report options.
    if (name == u"TeamScoring1") {
        bool chosen = false;
        // The options window has its own guard. A failure in it is logged, chosen stays false, and
        // the command ends as it does after Cancel; a hook that was not set has the same effect.
        try {
            const auto& show = ShowTeamScoringOptions();
            chosen = show && show(Engine().TeamScoringOptions);
        }
        LOG_CATCH(unit, 6414)
        if (!chosen)
            return;
    }
    if (name == u"RaceResults1" || name == u"RaceResultsGraphicsFormat") {
        // CrossEvent and Other fall through to the general path below, where the table's entry is
        // used. The other branches have their own reports and end the command here.
        const RaceResultsBranch branch = RaceResultsBranchOf(header, c.Graphic);
        if (branch != RaceResultsBranch::Other && branch != RaceResultsBranch::CrossEvent)
            return RunRaceResultsBranch(views, site, branch, header, c.Graphic);
    }
    // The judged kinds are recognised from the header at the time of the command, since the static
    // table cannot know which race will be open.
    const ReportSort sort = c.NeverSortJudged && (IsHalfPipe(header) || IsSlopestyle(header) || IsBigAir(header))
                                ? ReportSort::Never
                                : c.Sort;
    // A graphic command hands its three-run condition to RunGraphicReport; the test that follows
    // therefore concerns text reports, including graphic items that TextIn has turned into text.
    if (c.Graphic && !(c.TextIn && c.TextIn(header)))
        RunGraphicReport(views, site, sort, c.Title ? c.Title(header) : QString(), c.CondensedNum, c.Entry,
                         c.NeedsThreeRuns, &header, c.WithoutZebraStriping);
    else if (c.NeedsThreeRuns && header.NumRuns != 3)
        Prompt().Information(QStringLiteral("This report requires a three-run race."));
    else
        RunTextReport(views, site, sort, c.Entry, c.NoRefresh ? std::function<bool()>([] { return false; }) : nullptr);
}

}  // namespace

// ---------------------------------------------------------------- the pop-up

QMenu* PrintPopUp(const TMainForm& form) { return form.findChild<QMenu*>(popUpName, Qt::FindDirectChildrenOnly); }

QMenu* CreatePrintPopUp(TMainForm& form)
{
    // A second call gives the menu that already exists, so the entries, the button and the signal
    // connections are not made twice.
    if (QMenu* existing = PrintPopUp(form))
        return existing;
    auto* popUp = new QMenu(&form);
    popUp->setObjectName(popUpName);
    QHash<QString, QMenu*> menus;
    for (const ReportMenuEntry& e : ReportMenuEntries()) {
        // A sub-menu has to come before its children in ReportMenuEntries. A parent name not met
        // so far falls back to the pop-up itself, and the item then appears at the top level.
        QMenu* parent = e.Parent.isEmpty() ? popUp : menus.value(e.Parent, popUp);
        QAction* action = nullptr;
        if (e.SubMenu) {
            QMenu* sub = parent->addMenu(e.Caption);
            sub->setObjectName(e.Name);
            // The layout shows and hides a sub-menu through its item.
            sub->menuAction()->setObjectName(e.Name);
            menus.insert(e.Name, sub);
            action = sub->menuAction();
        } else {
            action = parent->addAction(e.Caption);
            action->setObjectName(e.Name);
            // The lambda keeps its own copy of the name, because it runs long after the loop
            // variable has gone.
            const QString name = e.Name;
            QObject::connect(action, &QAction::triggered, &form, [&form, name] { PrintPopUpItemClick(form, name); });
        }
        if (e.Hidden)
            action->setVisible(false);
        // The state is set first and the watch connected after it. The language items are left
        // out, or the watch would disable them as soon as SetReportLanguage enabled one.
        if (!IsLanguageItem(e.Name)) {
            action->setEnabled(ItemAvailable(e.Name, CurrentHeader()));
            KeepAvailability(action);
        }
    }
    // Null when the entries hold no such sub-menu, since value gives a null pointer for a missing
    // key.
    form.AuditReport = menus.value(QStringLiteral("AuditReport"));
    // Every graphic intermediate report starts without speeds.
    if (QMenu* intermediates = menus.value(QStringLiteral("IntermediateReportsGraphics1")))
        QObject::connect(intermediates, &QMenu::aboutToShow, &form,
                         [] { Engine().IntermediatesGraphicsIncludeSpeeds = false; });
    QObject::connect(popUp, &QMenu::aboutToShow, &form, [&form] { PrintPopUpPopup(form); });

    // The Report button, after the Sort button.
    if (!form.findChild<QPushButton*>(QStringLiteral("PrintButton")) && form.CompToolPanel) {
        // The cast gives null for a layout of another kind. The button is then still made as a
        // child of the panel, but no layout places it.
        auto* row = qobject_cast<QHBoxLayout*>(form.CompToolPanel->layout());
        auto* button = new QPushButton(QStringLiteral("Report"), form.CompToolPanel);
        button->setObjectName(QStringLiteral("PrintButton"));
        button->setEnabled(false);
        if (row) {
            // With the Sort button at index 3 the new button goes to index 4. Without a Sort
            // button, or with one outside this row, it goes to the end.
            const int at = form.SortButton ? row->indexOf(form.SortButton) : -1;
            row->insertWidget(at >= 0 ? at + 1 : row->count(), button);
        }
        // The watcher is a child of the button, so it is deleted together with it.
        button->installEventFilter(new PrintButtonWatcher(form, button));
        form.PrintButton = button;
    }
    SetReportLanguage(form);
    // Reading the defaults file shows the language it holds.
    const QPointer<TMainForm> guarded(&form);
    // The hook can outlive the window, so it holds a guarded pointer and does nothing once the
    // form is gone. The number passed in is not used, as SetReportLanguage reads the stored
    // default itself.
    DefaultsFileHooks().SetReportLanguage = [guarded](int) {
        if (guarded)
            SetReportLanguage(*guarded);
    };
    return popUp;
}

QPoint PrintPopUpPoint(const QPoint& windowTopLeft, const QPoint& buttonTopLeft)
{
    // The button counts for the horizontal place only; the height is a fixed distance from the top
    // of the window. A window at (100, 50) and a button at (240, 6) give (348, 146).
    return {windowTopLeft.x() + buttonTopLeft.x() + 8, windowTopLeft.y() + 96};
}

void PrintButtonMouseUp(TMainForm& form)
{
    try {
        QMenu* popUp = PrintPopUp(form);
        auto* button = form.findChild<QPushButton*>(QStringLiteral("PrintButton"));
        if (!popUp || !button)
            return;
        // popup returns at once and leaves the menu open, so the mouse release that brought us
        // here is finished normally. The chosen item arrives later through its triggered signal.
        popUp->popup(PrintPopUpPoint(form.pos(), button->pos()));
    }
    LOG_CATCH(unit, 6400)
}

void PrintPopUpPopup(TMainForm& form)
{
    try {
        QMenu* popUp = PrintPopUp(form);
        if (!popUp)
            return;
        const HeaderDataType header = CurrentHeader();
        // The search goes through the sub-menus too. Actions without an object name are skipped,
        // because ItemAvailable finds no entry for an empty name and would have them disabled.
        for (QAction* a : popUp->findChildren<QAction*>())
            if (!a->objectName().isEmpty() && !IsLanguageItem(a->objectName()))
                a->setEnabled(ItemAvailable(a->objectName(), header));
        // A sub-menu is switched through its menu action, which is the item seen in the parent
        // menu.
        for (QMenu* m : popUp->findChildren<QMenu*>())
            if (!IsLanguageItem(m->objectName()))
                m->menuAction()->setEnabled(ItemAvailable(m->objectName(), header));
    }
    LOG_CATCH(unit, 6401)
}

void AdditionalAuditClick(TMainForm& form, int runs)
{
    try {
        // These audits do not go through the command table or RunCommand, so the three-run test
        // and the filling of the report context are done here.
        if (!IsThreeRunSlalom())
            return;
        MainWindowToReportContext(form);
        MainWindowReportViews views(form);
        RunTextReport(views, 6412, ReportSort::Never, [runs](int f, int l, bool) {
            Engine().AuditReport(f, l, runs);
            return true;
        });
    }
    LOG_CATCH(unit, 6413)
}

// ---------------------------------------------------------------- report language

void SetReportLanguage(TMainForm& form)
{
    try {
        auto* language = form.findChild<QMenu*>(QStringLiteral("Language1"));
        auto* english = form.findChild<QAction*>(QStringLiteral("English1"));
        auto* french = form.findChild<QAction*>(QStringLiteral("French1"));
        if (!language || !english || !french)
            return;
        const int l = Defaults().ReportLanguage;
        // A stored value other than 0 or 1 leaves the title and both items as they are.
        if (l != 0 && l != 1)
            return;
        language->setTitle(l == 0 ? QStringLiteral("Report Language (English)")
                                  : QStringLiteral("Report Language (French)"));
        // The language in use is disabled and the other one enabled: with 0, English1 is grey and
        // French1 can be chosen. The title names the language in use.
        english->setEnabled(l == 1);
        french->setEnabled(l == 0);
    }
    LOG_CATCH(unit, 6402)
}

void English1Click(TMainForm& form)
{
    try {
        // The new value is set before the file is saved and the menu updated, since both of them
        // read it from the defaults.
        Defaults().ReportLanguage = 0;
        SaveDefaultsFile();
        SetReportLanguage(form);
    }
    LOG_CATCH(unit, 6403)
}

void French1Click(TMainForm& form)
{
    try {
        Defaults().ReportLanguage = 1;
        SaveDefaultsFile();
        SetReportLanguage(form);
        // Comes after the language has been saved and shown, so the choice is already complete
        // while the message is open.
        Prompt().Information(QStringLiteral(
            "Note:\r\rNot all reports have been converted to French.\rBut, most reports contain common sections, "
            "such\ras header and footer that may have been\rconverted. So, reports that havn't been\rconverted may be "
            "a mix of English and French."));
    }
    LOG_CATCH(unit, 6404)
}

// ---------------------------------------------------------------- the commands

void PrintPopUpItemClick(TMainForm& form, const QString& name)
{
    try {
        // The language items and the header window are handled before the lookup, because the
        // command table has no records for them.
        if (name == u"English1")
            return English1Click(form);
        if (name == u"French1")
            return French1Click(form);
        if (name == u"DefineHeaderandFooterGraphics1") {
            if (TReportHeadersForm* headers = ReportHeadersForm())
                headers->exec();
            return;
        }
        // The table is static and does not change after it is built, so the record found here
        // stays valid while the command shows its modal windows. Availability is tested again
        // because the race may have changed since the menu was last brought up to date.
        const auto it = ReportCommandTable().constFind(name);
        if (it == ReportCommandTable().cend() || !ItemAvailable(name, CurrentHeader()))
            return;
        RunCommand(form, name, *it, 6410);
    }
    LOG_CATCH(unit, 6405)
}
