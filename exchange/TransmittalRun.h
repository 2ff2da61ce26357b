#pragma once
// One generation of the results transmittals of a race half: for each chosen
// destination (0 FIS, 1 the national federation, 2 Alpine Canada) the
// covering report with the results as its hard copy, then the results file,
// both kept in the transmittal session; the generated files are shown at the
// end. The windows the run asks are steps the caller gives, so the run is
// the same in the program and in tests.
//
// A masters race sends one sex at a time to the national federation. That
// sex is taken from a filtered copy of the half: the race store is never
// changed, so an autosave or a backup during any box of the run writes the
// whole race.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "core/RaceRecords.h"
#include "exchange/FisResultsFile.h"

// Empty when every competitor of the half has a bib; otherwise the error
// text with the count of those without one.
QString MissingBibsError(const SexType& half);

// The covering report's lines before the results: the heading of the race's
// kind, the attachment line, the software and credit lines and a line of 80
// "~".
QStringList CoveringReportLines(const HeaderDataType& header, const QString& version, const QString& revision);
inline const QString CoveringCreditLine =
    QStringLiteral("Race timing and scoring by Harrowmeade - www.harrowmeade.com");

// The confirmation asked before the first destination of a parallel race;
// empty for any other race. Alpine parallel races get the bracket order.
QString ParallelOrderWarning(const HeaderDataType& header);
// True when the alpine warning (OK and Cancel as a warning) is meant, false
// for the confirmation of the other parallel races.
bool ParallelOrderWarningIsAlpine(const HeaderDataType& header);

// A copy of the half with only the competitors of one sex (female: sex
// letter "F"; male: every other), in their order; the female copy carries
// the second national race code as its race code. first..last, a range of
// the half's slots, becomes the range of the same competitors in the copy
// (empty, first > last, when none of them is kept).
std::unique_ptr<SexType> MastersSexCopy(const SexType& half, bool female, int& first, int& last);

// The masters gender chosen for the national file.
enum class MastersSex { Cancelled, Male, Female };

struct TransmittalSteps {
    // Empties the session and fills the destinations; false when cancelled.
    std::function<bool()> ChooseDestinations;
    // The box before a parallel race's first destination; false for Cancel.
    std::function<bool(const QString& text, bool alpine)> ConfirmParallelOrder;
    // "Masters - Select Gender".
    std::function<MastersSex()> AskMastersSex;
    // "Masters FIS Gender for XML": 0 mixed, 1 men, 2 ladies.
    std::function<int()> AskMastersFisGender;
    // The covering report of the half (the current half while it runs) into
    // the print preview; the default writes the lines above and the results.
    std::function<void(SexType& half, int first, int last)> WriteCoveringReport;
    // The results file; the default is MakeFISResultsFile.
    std::function<bool(SexType& half, const FisXmlContext& context)> MakeResultsFile;
    // The print preview's whole text (the hard copy).
    std::function<QString()> PreviewText;
    // Shows the generated files.
    std::function<void()> ShowGeneratedFiles;
};

// The covering report into the program's report engine: its preview
// emptied, the covering lines written, then the results of the race's kind
// (an alpine or masters race that is not parallel, or a cross event, gets
// the race results in their transmittal mode; other kinds only the covering
// lines).
void WriteCoveringReport(SexType& half, int first, int last, const QString& version, const QString& revision);

// The program's report engine's preview as one text, lines joined with CR LF.
QString ReportPreviewText();

// The generation of the half over first..last. The bib check's box comes
// first (nothing is generated then); the transmittal session's ExportActive
// and the report engine's two graphic switches are held for the run and come
// back on every path, and before the generated files are shown. The masters
// FIS gender starts as context's and follows the last choice. False when
// nothing was shown (a box, a cancel or a failure); a failed results file
// ends the run and its files are not shown.
bool RunTransmittals(SexType& half, int first, int last, FisXmlContext context, const TransmittalSteps& steps);
