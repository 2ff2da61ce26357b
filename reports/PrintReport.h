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

#include "reports/GraphicReportModel.h"
#include "reports/ReportContext.h"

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
    void GraphicsPageTitle();
    void GraphicsReportFooter(int reportCode);
    void AddPointsListColumnHeader(bool clubYear);
    void AddFirstRunColumnHeader(bool includeClub, bool forHandTimers);
    void AddRunResultsGraphicColumns(int start, int fini);
    void GraphicsCondensedStartListRun1Columns(int start, int fini, bool sortFirst, int columns);
    ReportContext& ctx_;
    GraphicReportModel& model_;
    QStringList lines_;
};

// The program's one engine, over its context and GraphicReport().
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
