#pragma once
// The text report engine behind the report window "Print Preview": the
// preview lines with their page markers, the window's fields, the line,
// title, footer and marker operations every report calls (in text and in
// graphic mode), and the report entry points. TPrintForm shows the lines
// and forwards to this object under the same names.
//
// Entry points empty the preview, write the whole report and return true
// when the window should be shown; false when the user cancelled a question
// (then nothing is shown). In graphic mode (DoingGraphicsReport) they fill
// the graphic report model instead of writing lines.
//
// Every operation catches its own errors and logs them (unit "Print").

#include <QString>
#include <QStringList>

#include <functional>

#include "core/ScopedValue.h"
#include "reports/GraphicReportModel.h"
#include "reports/ReportContext.h"
#include "reports/SeedCardChoices.h"
#include "reports/TeamScoringChoices.h"

// A race penalty in hundredths that was not calculated.
inline constexpr int NoPenalty = 2147483647;

struct CompetitorType;
struct SexType;
struct EETWindowView;

// 35 "~", " NEW PAGE ", 35 "~".
extern const QString PageMarker;
inline const QString LeftOffLine = QStringLiteral("$LeftOff");
inline const QString LeftOnLine = QStringLiteral("$LeftOn");

class PrintReport {
public:
    PrintReport(ReportContext& context, GraphicReportModel& model);

    ReportContext& Context() { return ctx_; }
    GraphicReportModel& Model() { return model_; }

    // ------------------------------------------------------------ the preview
    const QStringList& Lines() const { return lines_; }
    void ClearPreview() { lines_.clear(); }
    // Replaces the preview (the window's edits).
    void SetLines(const QStringList& lines) { lines_ = lines; }

    // ------------------------------------------------------------ fields
    QString DescriptionHold;
    QString GraphicsReportType;
    bool RTTimerHold = false;
    int penaltyAppliedForGraphicsReport = 0;
    int FISPenaltyBeforeApplied = 0;
    int USSAPenaltyBeforeApplied = 0;
    bool CreateRept = true;
    bool DoingSeedCards = false;
    bool PutSpacesLeft = true;
    bool IntermediatesGraphicsIncludeSpeeds = false;

    // ------------------------------------------------------------ shared operations
    void AddReportLine(const QString& line);
    void AddBlankLines(int count);
    void AddPageTitle();
    void AddReportFooter(int reportCode, int pageNumber);
    void AddPageFooter();
    // Unsigned time behind the winner of the current half (empty for the
    // winner and without times).
    QString DifferenceFromWinnerString(int whoIAm, int runNumber, int resultWanted);
    QString Language(const QString& s) const;

    // ------------------------------------------------------------ race header
    void MakeReportHeader(const QString& description);
    void AddCondensedStartListHeader(int kind);
    void AddGoverningBodyLine();
    void GraphicsSetForerunnersAndCourseConditions();
    // The three-run information block of the graphic header.
    void SetThreeRunInformationBlock();

    // ------------------------------------------------------------ entry points
    bool PointsList(int start, int fini, bool sortFirst);
    bool FirstRunStartList(int start, int fini, bool sortFirst, bool forHandTimers);
    bool FirstRunStartListCondensed(int start, int fini, bool sortFirst);
    void GraphicsCondensedStartListRun1(int start, int fini, bool sortFirst);
    void GraphicsCondensedStartListRun1_3Column(int start, int fini, bool sortFirst);
    bool RunResults(int run, int start, int fini, bool sortFirst);
    bool GraphicsRunThreeResults(int start, int fini, bool sortFirst);

    // The penalty calculation of first..fini: the penalty in hundredths, or
    // NoPenalty. Writes the "PENALTY CALCULATION" block while createTheReport
    // (CreateRept is that for the call and true afterwards), and graphic rows
    // while DoingGraphicsPenaltyReport.
    void DoPenaltyReport(bool sortFirst, bool createTheReport, int& penalty, int st, int fini);
    // The menu's penalty report (text or graphic); false after Cancel or
    // without a penalty.
    bool PenaltyReport(bool sortFirst, int st, int fini);
    // The cross-country penalty of st..fini from the seed points of the best
    // five at the finish: NoPenalty while it cannot be computed (fewer than
    // five, a fifth without race points, an error). Its text block is
    // written while createTheReport (CreateRept is that for the call).
    void DoXCPenaltyReport(bool sortFirst, bool createTheReport, int& penalty, int st, int fini);

    // The shared text results list of a three-run slalom: mode 0 results,
    // 1 with ranks, 2 by class, 3 by class with ranks, 4 by best run.
    void PrintResultsList(int start, int fini, int mode, int penalty, const QString& title, bool newPagePerClass);
    // The graphic results of a plain three-run slalom; false for an unusable
    // range (nothing filled). Errors propagate to the caller, after the order,
    // the sort keys and CreateRept are back.
    bool GraphicThreeRunResults(int st, int fini, bool sortFirst);

    // Start lists of runs 2 and 3.
    bool SecondRunStartList(int start, int fini, bool sortFirst, bool includeDnfDq, bool includeDNS);
    bool SecondRunStartListCondensed(int start, int fini, bool sortFirst, bool includeDnfDq, bool includeDNS);
    // Run-2 DNQ for a run-1 finisher ranked beyond NumQual2ndRun in run 1
    // (ties share the rank) who has no run-2 status; saved in the race.
    void MarkNotQualifiedForSecondRun(int start, int fini);
    void GraphicsStartListRun2(int start, int fini, bool sortFirst);
    void GraphicsStartListRun3(int start, int fini, bool sortFirst);
    void GraphicsCondensedStartListRun2(int start, int fini, bool sortFirst);
    void GraphicsCondensedStartListRun2_3column(int start, int fini, bool sortFirst);
    void GraphicsCondensedStartListRun3(int start, int fini, bool sortFirst);

    // The race results (official, unofficial, training; the transmittal
    // mode with forSkiData).
    bool RaceResults(int st, int fini, bool sortFirst, bool training, bool forSkiData);

    // ------------------------------------------------------------ judged events and heats
    // Final results of a halfpipe, slopestyle or big air event; false when
    // an error stopped it.
    bool HalfPResults(int st, int fini, bool sortFirst);
    // The results of the judged round being run (no points).
    bool HalfPResultsFromRound(int st, int fini, bool sortFirst);
    // The cross heats of the rounds chosen in Context().BXRounds.
    void BXHeatsReport(int st, int fini);

    // ------------------------------------------------------------ cross country
    void XCResultHeader(const QString& description);
    bool XCStartList(int start, int fini, bool sortFirst);
    bool XCPursuit2ndRunStartList(int start, int fini, bool sortFirst);
    bool XCResults(int startComp, int finiComp, bool sortFirst, bool forSkiData);
    bool XCPursuitResults(int startComp, int finiComp, bool sortFirst, bool forSkiData);
    bool XCResults2(int startComp, int finiComp, bool sortFirst, bool forSkiData);
    void XCResultsByClass(int start, int fini, bool sortFirst);

    // ------------------------------------------------------------ masters
    // Type 1 start list, 2 run-1 results, 3 second-run start list, 4 race
    // results, each grouped by class: 1 when built, 2 when the second-run
    // options window was cancelled.
    int MastersReports(int reportType, int start, int fini, bool sortFirst);

    // ------------------------------------------------------------ intermediates and speeds
    // Text reports 2..21.
    void IntervalReports(int reportNumber, int start, int fini, bool sortFirst);
    // Graphic reports 1..13: true when a row was produced.
    bool GraphicsIntermediateReports(int reportNumber, int start, int fini, bool sortFirst);

    // ------------------------------------------------------------ with ranks, by best run
    // False when the options window was cancelled (nothing written).
    bool ResultsWithRanks(int start, int fini, bool sortFirst);
    bool ResultsByBest(int start, int fini, bool sortFirst);

    // ------------------------------------------------------------ parallel events
    void PGSFirstRunStartList(int start, int fini, bool sortFirst, bool forHandTimers);
    void PGSQualifierResults(int start, int fini, bool sortFirst);
    void PGSBracket(int start, int fini);
    void AlpinePGSFinalResults(int st, int fini);
    void SnowboardPGSFinalResults(int st, int fini);

    // ------------------------------------------------------------ best of two, audit, quota
    bool BXBestOf2Results(int start, int fini, bool sortFirst);
    // runRequested 0 every run, 1 or 2 that run, 3 runs 1 and 2, 4 run 3
    // (three-run slalom only).
    void AuditReport(int start, int fini, int runRequested);
    void QuotaReport(int start, int fini);

    // ------------------------------------------------------------ para
    // The graphic para time details (and its text skeleton); always true.
    bool ParaTimeDetails(int start, int fini);

    // ---- transmittal sheet and competitor lists
    // The one-page sheet for the national federation, of the current sex.
    void TransmittalSheet();
    // Option 1 name, 2 team, 3 class, 4 points, 5 current order, 6 with all
    // points, 7 club order. False when the user cancels.
    bool CompetitorLists(int option, int start, int fini);

    // ---- fees, notes and seed cards
    // The entry fees of start..fini: the summary and the lists of the
    // complimentary, under-paid and over-paid competitors.
    void FinancialReport(int start, int fini, bool sortFirst);
    // One line per competitor of start..fini with a note.
    void NotesReport(int start, int fini, bool sortFirst);
    // Seed cards of start..fini on the label sheets of SeedCardOptions; the
    // caller holds DoingSeedCards around it (DoingSeedCardsScope).
    void SeedCards(int start, int fini);
    SeedCardChoices SeedCardOptions;

    // ---- point and EET reports
    // How the point scale of a snowboard or freeski race is found (it runs
    // CalcRaceValue on the current half). False, after the warning, when
    // fewer than five counted; then nothing is written.
    bool SnowboardPointReport();
    // The same report from RaceValueList and RaceValue as they stand; a
    // list line whose slot names no competitor of the half is logged and
    // left out.
    bool WritePointReport();
    // One EET calculation (eetNum 1..10) as the EET window shows it; it
    // copies the view's texts and computes nothing.
    void EETreport(int eetNum, const EETWindowView& view);

    // ---- results by class and proofing
    // The results of start..fini grouped by class, each class with its own
    // places, its finishers and its non-finishers by run and status, then
    // anyone left under "OTHER STATUS"; run ranks when withRanks.
    void ResultsByClass(int start, int fini, bool sortFirst, bool withRanks, const QString& description);
    // The class report's questions asked on their own, before anything of the
    // race is touched: the new-page question, then the report options in a
    // national race. False when the options window is cancelled.
    bool AskResultsByClassQuestions(bool& newPagePerClass);
    // The class report after its questions: sorts when sortFirst, then writes.
    void WriteResultsByClass(int start, int fini, bool sortFirst, bool withRanks, const QString& description,
                             bool newPagePerClass);
    // "TIMES FOR PROOFING" of run 1..3: everyone of start..fini with a time
    // in the run, in the run's start order when sortFirst.
    void ProofingReport(int run, int start, int fini, bool sortFirst);

    // ---- team scoring
    // The graphic team scoring of start..fini by TeamScoringOptions.
    void GraphicsTeamScoringReport(int start, int fini);
    TeamScoringChoices TeamScoringOptions;
    // The collegiate team scoring (best three class "A" members, ghost times).
    void USCSATeamScoring(int start, int fini);
    // The children's club scoring per Custom 1 group, in French.
    void LaurentienneKidsTeamReport(int start, int fini);

    // ------------------------------------------------------------ graphic helpers the families share
    // The start of a graphic list without the jury band: its type, no styles
    // and no rows yet, the run number field empty and shown, the bottom bands
    // off (the right one when rightBottomBand), the page title.
    void BeginGraphicList(const QString& reportType, bool rightBottomBand = false);
    void GraphicsPageTitle();
    void GraphicsReportFooter(int reportCode);
    // The para group rows and guide rows of a graphic list: their styles, a
    // category's group row when it differs from the last one written (after
    // an empty row between groups), a guide's row under a vision-impaired
    // competitor.
    void SaveParaStyles();
    void ParaGroupRows(const CompetitorType& c, int& lastGroup);
    void GuideRow(const CompetitorType& c);

    // ------------------------------------------------------------ temporary race changes
    // A report that changes the race for a while (the level, the points
    // fallback, run statuses) holds a ReportRaceChange for exactly that time.
    // While any is held a warning of the report waits: a box shown then would
    // let the autosave, the backup and the timing screens see the altered
    // race. The last change to end puts its part back and shows the waiting
    // warnings, in order.
    void ReportWarning(const QString& text);
    int RaceChangesInForce() const { return raceChanges_; }


    // ------------------------------------------------------------ save and attach
    // The number of page markers in the preview (the printer dialog's
    // maximum page).
    int PageCount() const;
    enum class SaveOutcome { Saved, Retry, NotSaved };
    // Saves the preview under fileName chosen with the save dialog's filter
    // (1 text, 2 word file): the extension rule, the overwrite question, the
    // writable check and the writer, with their messages. Retry: the caller
    // shows the save dialog again.
    SaveOutcome SaveToFile(const QString& fileName, int filterIndex);
    // Asks for a name and queues the preview for the live results service.
    void AttachReport();

private:
    void AddPointsListColumnHeader(bool clubYear);
    void AddFirstRunColumnHeader(bool includeClub, bool forHandTimers);
    void AddRunResultsGraphicColumns(int start, int fini);
    void GraphicsCondensedStartListRun1Columns(int start, int fini, bool sortFirst, int columns);
    void GraphicsCondensedStartListRun2Columns(int start, int fini, bool sortFirst, int columns);

    // What the start lists share.
    // A line more on a full text start list: beyond 42 the page ends (a
    // blank line more on the first) with the footer of footerCode, and the
    // next begins with the title and the column heads.
    void NextStartListLine(int& linesOnPage, int& pageNumber, int footerCode, const std::function<void()>& columnHeads);
    // The last page filled to 42 lines and its footer.
    void EndStartListPages(int linesOnPage, int pageNumber, int footerCode);
    // The condensed text entry: the team column is 6 wide when a team of
    // start..fini is longer than 4, else 5; the name takes what the chosen
    // fields leave of fullNameWidth.
    static int CondensedTeamWidth(const SexType& half, int start, int fini);
    static int CondensedNameWidth(const CondensedOptionsChoices& o, int fullNameWidth, int teamWidth);
    // The chosen class, year, team, club and seed points of an entry.
    static QString CondensedFields(const CondensedOptionsChoices& o, const CompetitorType& c, int teamWidth);
    // One column group's heads of a condensed graphic list: St # (when
    // chosen), Bib and Name in the widths given, then the chosen YB, Club,
    // NAT, Class and Points.
    void SetCondensedHeads(int& item, int& left, int startWidth, int bibWidth, int nameWidth, int namePadding);
    // The chosen YB, Club, NAT, Class and Points cells of an entry, from cell on.
    void SetCondensedCells(int row, int& cell, const CompetitorType& c);
    // The rows of a condensed graphic list filled down its columns: 41 rows
    // on a first page under the top graphic, else 45; column group g starts
    // at cell firsts[g] + 1; only entries kept are written.
    void FillCondensedColumns(int start, int fini, int columns, const QList<int>& firsts,
                              const std::function<bool(int)>& kept,
                              const std::function<void(int row, int firstCell, int k)>& entry);
    friend class ReportRaceChange;
    void EndRaceChange();
    ReportContext& ctx_;
    GraphicReportModel& model_;
    QStringList lines_;
    int raceChanges_ = 0;
    QStringList waitingWarnings_;
};

// Holds one temporary change of the race for one report: the change is
// made by the caller after construction; restore puts it back when the
// guard ends, on every path out (it must not throw).
class ReportRaceChange {
public:
    ReportRaceChange(PrintReport& engine, std::function<void()> restore);
    ~ReportRaceChange();
    ReportRaceChange(const ReportRaceChange&) = delete;
    ReportRaceChange& operator=(const ReportRaceChange&) = delete;

private:
    PrintReport& engine_;
    std::function<void()> restore_;
};

// The race level of the current half set to 'U' (with FISPointsFallback on
// when fallback) for the guard's lifetime.
class NationalLevelScope {
public:
    NationalLevelScope(PrintReport& engine, bool fallback);
    NationalLevelScope(const NationalLevelScope&) = delete;
    NationalLevelScope& operator=(const NationalLevelScope&) = delete;

private:
    ReportRaceChange change_;
};

// CreateRept set for the guard's lifetime and put back afterwards.
class CreateReptScope {
public:
    CreateReptScope(PrintReport& engine, bool on);
    ~CreateReptScope();
    CreateReptScope(const CreateReptScope&) = delete;
    CreateReptScope& operator=(const CreateReptScope&) = delete;

private:
    PrintReport& engine_;
    bool previous_;
};

// The program's one engine, over its context and GraphicReport().
// DoingSeedCards of the engine for the guard's lifetime (the print window
// lays seed-card pages out while it is set).
class DoingSeedCardsScope {
public:
    explicit DoingSeedCardsScope(PrintReport& engine) : guard_(engine.DoingSeedCards, true) {}

private:
    ScopedValue<bool> guard_;
};

ReportContext& TheReportContext();
PrintReport& TheReportEngine();

// ---------------------------------------------------------------- printing
// The page range of the printer dialog.
struct PrintRange {
    bool AllPages = true;
    int FromPage = 1;
    int ToPage = 1;
};
// One print job: one page of the preview behind its margins.
struct PrintJob {
    int PageNumber = 0;
    QString Title;  // "Alpine/Snowboard/Cross Country Page n"
    QStringList Lines;
    int PointSize = 10;
    bool Bold = false;
};
// Splits the preview into print jobs: pages end at the marker; each page
// starts with 5 empty lines (none for seed cards); a line is indented by 8
// blanks, or 2 after "$LeftOff" until "$LeftOn" (seed cards: 1); the two
// control lines are not printed but count as buffered lines. A page without
// buffered lines gives no job; pages outside the range are skipped but
// counted. putSpacesLeft is the window's state, kept from one print to the
// next.
QList<PrintJob> SplitPrintJobs(const QStringList& preview, const PrintRange& range, bool seedCards, bool bigWide,
                               bool& putSpacesLeft);

// ---------------------------------------------------------------- writers
// Every line followed by CR LF, in Windows-1252 (best fit, else "?").
QByteArray ReportTextBytes(const QStringList& lines);
// The word file: rich text in Windows-1252.
QByteArray ReportRtfBytes(const QStringList& lines);
// Keeps blank ( ) - 0-9 A-Z _ a-z, cut to 20 characters.
QString CleanReportName(const QString& name);
// The lines joined, each followed by "^^^", a page marker as "*PB*".
QString JoinedReportText(const QStringList& lines);
