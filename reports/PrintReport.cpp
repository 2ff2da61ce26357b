/*
 * Collects report pages as text lines in lines_ or fills the header and footer fields of a graphic
 * model, then turns the text into print jobs, files or a queued message. Title and footer read the
 * race through CurrentHalf() and Race() at the moment of the call, so the wanted half must be
 * current before a report starts. A page of text ends with a PageMarker line; page counting, print
 * splitting, RTF and the queued text recognise page ends by comparing whole lines with it. A
 * report therefore adds title, body and footer in that order for each page.
 */
#include "reports/PrintReport.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "core/CodeTables.h"
#include "core/Cp1252.h"
#include "core/DropDownLists.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceState.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "reports/ReportTexts.h"
#include "reports/ReportWording.h"
#include "scoring/LiveResultQueue.h"
#include "scoring/TimeBehind.h"

// 35 + 10 + 35 characters make a full 80-column line. Page ends are found by equality, so the
// marker must be added unchanged, without indent or padding.
const QString PageMarker = QString(35, QLatin1Char('~')) + QStringLiteral(" NEW PAGE ") + QString(35, QLatin1Char('~'));

namespace {
const QString Unit = QStringLiteral("Print");
}  // namespace

PrintReport::PrintReport(ReportContext& context, GraphicReportModel& model) : ctx_(context), model_(model) {}

ReportContext& TheReportContext()
{
    // Created on the first call and never deleted, so the reference stays valid even while other
    // static objects are being destroyed at exit.
    static ReportContext* context = new ReportContext();
    return *context;
}

PrintReport& TheReportEngine()
{
    // The engine is built on the same context that TheReportContext() returns, so settings made
    // there reach the reports of this shared engine.
    static PrintReport* engine = new PrintReport(TheReportContext(), GraphicReport());
    return *engine;
}

// The leading :: is needed: without it the method would find its own name and call itself without
// end.
QString PrintReport::Language(const QString& s) const { return ::Language(s); }

// Puts the model into a known state for a new list, so columns and rows of the previous report do
// not remain. GraphicsReportType must be set before AddPageTitle(), because GraphicsPageTitle()
// shows it as the report type.
void PrintReport::BeginGraphicList(const QString& reportType, bool rightBottomBand)
{
    GraphicsReportType = reportType;
    model_.ClearReportStyles();
    model_.ClearReportData();
    model_.SetHeaderField(QStringLiteral("RunNumEdit"), QString(), true);
    model_.SetJuryBandVisible(false);
    model_.SetBottomBands(false, rightBottomBand);
    AddPageTitle();
}

// ---------------------------------------------------------------- lines

void PrintReport::AddReportLine(const QString& line)
{
    try {
        // With CreateRept off the line is dropped silently, while the calling report runs on as
        // usual. Text lines of the title, body and footer pass through here, so this one flag
        // switches all of them.
        if (CreateRept)
            lines_ << line;
    }
    LOG_CATCH(Unit, 1)
}

void PrintReport::AddBlankLines(int count)
{
    try {
        for (int i = 0; i < count; ++i)
            AddReportLine(QString());
    }
    LOG_CATCH(Unit, 2)
}

// ---------------------------------------------------------------- title

void PrintReport::AddPageTitle()
{
    try {
        // The graphic title replaces the text title entirely; no text line is added in that mode.
        if (DoingGraphicsReport()) {
            GraphicsPageTitle();
            return;
        }
        const HeaderDataType& h = CurrentHalf().NonComp.Header;
        AddReportLine(CenterText(h.GoverningBody, 80));
        AddReportLine(QString());
        AddReportLine(CenterText(h.RaceName, 80));
        AddReportLine(QString());
        // Masters is tested before the level, so a masters race at level U gets the masters line.
        // Each of the branches adds exactly one line, a blank one if need be, so the title is
        // always eight lines high and page lengths stay equal.
        if (h.Masters)
            AddReportLine(CenterText(h.LGB + QStringLiteral(" MASTERS ") + h.USSARaceCode, 80));
        else if (h.RaceLevel == QLatin1Char('U')) {
            if (ReportInFrench())
                AddReportLine(CenterText(QStringLiteral("CODEX ") + h.LGB + QStringLiteral(" No. ") + h.USSARaceCode, 80));
            else
                AddReportLine(CenterText(h.LGB + Language(QStringLiteral(" RACE CODE No. ")) + h.USSARaceCode, 80));
        } else
            AddReportLine(QString());
        // The widths 55 + 25 here and 50 + 30 on the next line both fill the 80 columns of the
        // rule below.
        AddReportLine(PadRight(h.ClubName, 55) + PadLeft(FormatDateCode(RaceDateCode(h), 1).toUpper(), 25));
        AddReportLine(PadRight(h.SkiAreaName, 50) + PadLeft(h.Division, 30));
        AddReportLine(Dashes(80));
    }
    LOG_CATCH(Unit, 3)
}

void PrintReport::GraphicsPageTitle()
{
    const SexType& half = CurrentHalf();
    const HeaderDataType& h = half.NonComp.Header;
    const int sex = Race().CurrentSex;
    model_.SetHeaderField(QStringLiteral("ReportTypeEdit"), Language(GraphicsReportType), true);
    model_.SetHeaderField(QStringLiteral("RaceNameEdit"), h.RaceName, true);
    QString event;
    // French puts the sport and event first and the sex last; the other wording begins with the
    // sex.
    if (ReportInFrench())
        event = SportHeading(h).toUpper() + QStringLiteral("  ") + Language(EventName(h.RaceType).trimmed()) +
                QStringLiteral("  ") + Language(SexNameUpper(sex));
    else
        event = Language(SexNameUpper(sex)) + QStringLiteral("  ") + SportHeading(h).toUpper() + EventName(h.RaceType);
    model_.SetHeaderField(QStringLiteral("EventTypeEdit"), event, true);
    const int date = RaceDateCode(h);
    QString dateText = Language(FormatDateCode(date, 7)) + QLatin1Char(' ') + FormatDateCode(date, 5) + QLatin1Char(' ') +
                       Language(QStringLiteral("Start Time")) + QLatin1Char(' ') +
                       StartTimeText(half.NonComp.RunData[1].StartTime);
    // The first run's time is always shown. A second follows unless the race has exactly one run,
    // and a third is added for a three-run slalom, each after a slash.
    if (h.NumRuns != 1)
        dateText += QStringLiteral(" / ") + StartTimeText(half.NonComp.RunData[2].StartTime);
    if (IsThreeRunSlalom())
        dateText += QStringLiteral(" / ") + StartTimeText(half.NonComp.RunData[3].StartTime);
    model_.SetHeaderField(QStringLiteral("DateEdit"), dateText, true);
    model_.SetHeaderField(QStringLiteral("DivisionEdit"), h.Division, true);
    model_.SetHeaderField(QStringLiteral("ClubEdit"), h.ClubName, true);
    model_.SetHeaderField(QStringLiteral("SkiAreaEdit"), h.SkiAreaName, true);
}

// ---------------------------------------------------------------- footers

void PrintReport::AddReportFooter(int reportCode, int pageNumber)
{
    try {
        // The graphic footer takes no page number; pageNumber is used by the text footer alone.
        if (DoingGraphicsReport()) {
            GraphicsReportFooter(reportCode);
            return;
        }
        const HeaderDataType& h = CurrentHalf().NonComp.Header;
        const int sex = Race().CurrentSex;
        const bool fis = IsFISLevelRace(h);
        const bool french = ReportInFrench();
        AddReportLine(QString());
        // Stays empty for races that are not alpine. The padding to 20 below still reserves its
        // columns, so the code after it does not move.
        QString list;
        if (IsAlpineRace(h))
            list = (french ? QStringLiteral("LISTE: ") : QStringLiteral("LIST: ")) +
                   (fis ? ctx_.FISListName[sex] : ctx_.NATListName[sex]);
        const QString code = fis ? FISFileName() : Spaces(7) + h.USSARaceCode;
        // Masters races carry X whatever the sex; otherwise sex 1 gives M and any other value F.
        const QString sexLetter = h.Masters ? QStringLiteral("X") : (sex == 1 ? QStringLiteral("M") : QStringLiteral("F"));
        AddReportLine(FormatDateCode(RaceDateCode(h), 3) + QStringLiteral(" / ") + PadRight(h.SkiAreaName, 25) +
                      PadRight(list, 20) + PadRight(code, 17) + DisciplineLetter(h, h.RaceType) + sexLetter +
                      QString::number(reportCode) + QStringLiteral(" /") + IntRight(pageNumber, 2));
        AddReportLine(Dashes(80));
        const QString& te = h.TimingEquipment;
        if (h.Country == QLatin1String("USA")) {
            if (fis)
                AddReportLine(QStringLiteral("DATA PROCESSING BY HARROWMEADE TIMING ") + Spaces(10) +
                              PadLeft(te + QStringLiteral(" TIMING"), 32));
            else
                AddReportLine(QStringLiteral("DATA PROCESSING BY HARROWMEADE TIMING") + PadLeft(te + QStringLiteral(" TIMING"), 48));
        } else {
            // The length of this text depends on the language, so the padding below is worked out
            // from a.size(). Below FIS level the timing text thus ends at column 80 in both
            // languages.
            const QString a = (french ? QStringLiteral("DONNÉES TRAITÉES PAR ") : QStringLiteral("DATA PROCESSING BY ")) +
                              QStringLiteral("HARROWMEADE SOFTWARE");
            const QString b = french ? QStringLiteral("CHRONOMÉTRAGE ") : QStringLiteral("TIMING ");
            if (fis)
                AddReportLine(a + Spaces(54 - int(a.size())) + PadLeft(b + te, 32));
            else
                AddReportLine(a + PadLeft(b + te, 80 - int(a.size())));
        }
        if (!h.ExtraLineForReport.trimmed().isEmpty())
            AddReportLine(h.ExtraLineForReport);
        // Must be the last line of the footer, since whatever follows it belongs to the next page.
        AddReportLine(PageMarker);
    }
    LOG_CATCH(Unit, 4)
}

void PrintReport::GraphicsReportFooter(int reportCode)
{
    const SexType& half = CurrentHalf();
    const HeaderDataType& h = half.NonComp.Header;
    const FFactorsDataType& ff = half.NonComp.FFactors;
    const int sex = Race().CurrentSex;
    const bool fis = IsFISLevelRace(h);
    model_.SetHeaderField(QStringLiteral("Legend"), Language(QStringLiteral("Legend:")), true);
    QString info = FormatDateCode(RaceDateCode(h), 5) + QStringLiteral(" / ") + h.SkiAreaName + QStringLiteral(" (") +
                   h.Country + QStringLiteral(") / ") + (fis ? h.FisRaceCode : h.USSARaceCode);
    // Just the points list, code 1001, names the seed lists. Sex 1 uses entry 1 and, at FIS level,
    // also entry 3; otherwise it is entries 2 and 4. A para event shows its own list in place of
    // entry 3 or 4.
    if (reportCode == 1001) {
        info += Spaces(6) + ff.SeedListUsed[sex == 1 ? 1 : 2];
        if (fis)
            info += Spaces(3) + (h.ParaEvent ? ff.ParaListUsed : ff.SeedListUsed[sex == 1 ? 3 : 4]);
    }
    model_.SetHeaderField(QStringLiteral("FooterInfoEdit"), info, true);
    model_.SetHeaderField(QStringLiteral("DPEdit"),
                          Language(QStringLiteral("Data Processing by")) + QStringLiteral(" Harrowmeade Ver. ") +
                              ctx_.VersionNumber + QStringLiteral(" Rev. ") + ctx_.RevisionNumber,
                          true);
    // A clock supplied in the context takes precedence over the system time. It is read once, so
    // date and time agree even around midnight.
    const QDateTime now = ctx_.Now ? ctx_.Now() : QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    // The date is month/day/year without leading zeros, the time has two digits throughout:
    // 3/7/2024 at 09:05:02.
    model_.SetHeaderField(QStringLiteral("StampEdit"),
                          Language(QStringLiteral("Created")) + QStringLiteral(" %1/%2/%3 ").arg(d.month()).arg(d.day()).arg(d.year()) +
                              Language(QStringLiteral("at")) + QLatin1Char(' ') +
                              QStringLiteral("%1:%2:%3")
                                  .arg(t.hour(), 2, 10, QLatin1Char('0'))
                                  .arg(t.minute(), 2, 10, QLatin1Char('0'))
                                  .arg(t.second(), 2, 10, QLatin1Char('0')),
                          true);
    model_.SetHeaderField(QStringLiteral("TimingEdit"),
                          ReportInFrench() ? Language(QStringLiteral("Timing")) + QLatin1Char(' ') + h.TimingEquipment
                                           : h.TimingEquipment + QLatin1Char(' ') + Language(QStringLiteral("Timing")),
                          true);
    // Both branches set the field and the line, because the model may still hold the state of an
    // earlier report. The extra text and Line6 are never shown together.
    if (ctx_.ExtraLineVisible && !ctx_.ExtraLine.isEmpty()) {
        model_.SetHeaderField(QStringLiteral("XtraLineEdit"), ctx_.ExtraLine, true);
        model_.SetLineVisible(QStringLiteral("Line6"), false);
    } else {
        model_.SetHeaderField(QStringLiteral("XtraLineEdit"), QString(), false);
        model_.SetLineVisible(QStringLiteral("Line6"), true);
    }
}

// A shorter footer with no race data and no graphic form. It ends with the same marker, so the
// page is split like any other.
void PrintReport::AddPageFooter()
{
    try {
        AddReportLine(Dashes(80));
        AddReportLine(PadRight(QStringLiteral("HARROWMEADE SOFTWARE"), 40) + PadLeft(ctx_.PublicWebAddress, 40));
        AddReportLine(PageMarker);
    }
    LOG_CATCH(Unit, 5)
}

QString PrintReport::DifferenceFromWinnerString(int whoIAm, int runNumber, int resultWanted)
{
    // The :: picks the free function of the same name; without it the call would look among the
    // class members.
    return ::DifferenceFromWinnerString(whoIAm, runNumber, resultWanted, false);
}

// ---------------------------------------------------------------- printing

int PrintReport::PageCount() const { return int(lines_.count(PageMarker)); }

// Cuts the preview at its markers and returns one job for each page within the range.
// putSpacesLeft is both input and output: a margin switch stays in force over later pages and,
// through the reference, after the call.
QList<PrintJob> SplitPrintJobs(const QStringList& preview, const PrintRange& range, bool seedCards, bool bigWide,
                               bool& putSpacesLeft)
{
    // Declared outside the try so that the return after the handler can still reach it.
    QList<PrintJob> jobs;
    try {
        int page = 0;
        // Counts the lines taken since the last marker, not the five blank ones that startPage()
        // puts in. Two markers in a row therefore produce neither an empty page nor a gap in the
        // numbers.
        int buffered = 0;
        QStringList buffer;
        // Ordinary pages start with five blank lines as a top margin; seed cards start at the very
        // top.
        auto startPage = [&] {
            buffer.clear();
            if (!seedCards)
                for (int i = 0; i < 5; ++i)
                    buffer << QString();
        };
        auto printPending = [&] {
            if (buffered == 0)
                return;
            // The number rises for pages outside the range too, so job numbers match the preview:
            // with range 2 to 3 of four pages, the jobs are numbered 2 and 3.
            ++page;
            if (range.AllPages || (page >= range.FromPage && page <= range.ToPage)) {
                PrintJob job;
                job.PageNumber = page;
                job.Title = QStringLiteral("Alpine/Snowboard/Cross Country Page ") + QString::number(page);
                job.Lines = buffer;
                job.PointSize = seedCards ? (bigWide ? 22 : 16) : 10;
                job.Bold = seedCards;
                jobs << job;
            }
            buffered = 0;
            startPage();
        };
        startPage();
        for (const QString& line : preview) {
            if (line == PageMarker) {
                printPending();
                continue;
            }
            // Margin switches work for ordinary reports only. There they change the indent of the
            // following lines between 8 and 2 spaces and are not printed themselves.
            if (seedCards)
                buffer << QLatin1Char(' ') + line;
            else if (line == LeftOffLine)
                putSpacesLeft = false;
            else if (line == LeftOnLine)
                putSpacesLeft = true;
            else
                buffer << Spaces(putSpacesLeft ? 8 : 2) + line;
            ++buffered;
        }
        // Prints the last page when the preview does not end with a marker; after a closing marker
        // it does nothing.
        printPending();
    }
    LOG_CATCH(Unit, 10)
    return jobs;
}

// ---------------------------------------------------------------- writers

QByteArray ReportTextBytes(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines) {
        // The encoding has to agree with the \ansicpg1252 declared in the RTF header, as
        // ReportRtfBytes() sends its output through here as well.
        out += EncodeCp1252(line);
        out += "\r\n";
    }
    return out;
}

namespace {
// Backslash and braces are RTF syntax, so each gets a backslash in front: a{b} becomes a\{b\}.
// Unescaped, a brace in a name would upset the grouping of the document.
QString RtfEscaped(const QString& line)
{
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}
}  // namespace

QByteArray ReportRtfBytes(const QStringList& lines)
{
    QStringList out;
    // The outer brace stays open here and is closed by the last line added below.
    out << QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 "
        "Symbol;}{\\f2\\fmodern Courier New;}}");
    out << QStringLiteral("{\\colortbl\\red0\\green0\\blue0;}");
    // \fs counts half points, so 16 means 8 point, in Courier New so that the columns stay
    // aligned. value(0) yields an empty string for an empty report, where an index would be out of
    // range.
    out << QStringLiteral("\\deflang1033\\pard\\plain\\f2\\fs16") + RtfEscaped(lines.value(0));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // With 100 lines, a marker at index 95 has four lines after it and becomes a page break;
        // at index 96 just three follow, and it is dropped.
        if (lines[i] == PageMarker) {
            // A break among the last three lines would leave an empty page.
            if (lines.size() - 1 - i > 3)
                out << QStringLiteral("\\page ");
        } else
            out << QStringLiteral("\\par ") + RtfEscaped(lines[i]);
    }
    out << QStringLiteral("\\par }");
    return ReportTextBytes(out);
}

// Filter 2 writes RTF under .doc, any other filter plain text under .txt. Retry tells the caller
// that the user wants to choose a name again; NotSaved covers both a refusal and a failure.
PrintReport::SaveOutcome PrintReport::SaveToFile(const QString& chosen, int filterIndex)
{
    // Kept outside the try because the error message at the end names the file.
    QString fileName = chosen;
    try {
        if (fileName.isEmpty())
            return SaveOutcome::NotSaved;
        const QString wanted = filterIndex == 2 ? QStringLiteral(".doc") : QStringLiteral(".txt");
        const QFileInfo info(fileName);
        // A name without extension gets the wanted one, "list" becoming "list.txt". The comparison
        // ignores case, so "list.TXT" passes, but "list.2" counts as a wrong extension.
        if (info.suffix().isEmpty())
            fileName += wanted;
        else if (QLatin1Char('.') + info.suffix().toUpper() != wanted.toUpper()) {
            if (Prompt().WarningRetryCancel(fileName + QStringLiteral("\r\r") +
                                            QStringLiteral("Invalid extension for type of file selected")))
                return SaveOutcome::Retry;
            return SaveOutcome::NotSaved;
        }
        // Asked after the extension has been added, so the test is for the file that will really
        // be written.
        if (QFileInfo::exists(fileName) &&
            !Prompt().Confirm(fileName + QStringLiteral(" already exists") + QStringLiteral("\r\r") +
                              QStringLiteral("Do you want to overwrite this file ?")))
            return SaveOutcome::NotSaved;
        if (!EnsureFileWritable(fileName))
            return SaveOutcome::NotSaved;
        const QByteArray bytes = filterIndex == 2 ? ReportRtfBytes(lines_) : ReportTextBytes(lines_);
        // QSaveFile writes to a temporary file and replaces the target on commit(). If opening,
        // writing or committing fails, an existing file keeps its old contents and control goes on
        // to the error message below.
        QSaveFile file(fileName);
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
            return SaveOutcome::Saved;
    }
    LOG_CATCH(Unit, 11)
    Prompt().Error(QStringLiteral("File Error. Unable to Save to File\r\r") + fileName);
    return SaveOutcome::NotSaved;
}

// ---------------------------------------------------------------- attach

QString CleanReportName(const QString& name)
{
    // Keeps ASCII letters, digits, space, brackets, hyphen and underscore. Other characters are
    // removed, not replaced: "Été 2024" becomes "t 2024".
    QString out;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'(' || u == u')' || u == u'-' || u == u'_' || (u >= u'0' && u <= u'9') ||
            (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
            out += c;
    }
    return out.left(20);
}

// Joins the report into one string in which ^^^ closes every line, the last included, and *PB*
// stands for a page end. The line "A" followed by a marker gives "A^^^*PB*^^^".
QString JoinedReportText(const QStringList& lines)
{
    QString out;
    for (const QString& line : lines)
        out += (line == PageMarker ? QStringLiteral("*PB*") : line) + QStringLiteral("^^^");
    return out;
}

void PrintReport::AttachReport()
{
    try {
        QString name;
        if (!Prompt().InputQuery(QStringLiteral("Name for Report"),
                                 QStringLiteral("Name (max 20 characters, invalid characters will be removed)"), name))
            return;
        // The cut to 20 comes before the cleaning, so removed characters use up room: 20 typed
        // with 3 invalid leave 17. Spaces survive the cleaning, hence the trim, which makes a name
        // of blanks empty and has it refused below.
        name = CleanReportName(name.left(20)).trimmed();
        if (name.isEmpty()) {
            Prompt().Error(QStringLiteral("File Name is empty! (perhaps due to removing invalid characters)"));
            return;
        }
        // The text is joined from lines_ at this moment, so lines added to the preview later are
        // not in the queued copy.
        QueueLiveResult(QLatin1Char('R'), 9, QString(), name, JoinedReportText(lines_));
        Prompt().Information(QStringLiteral("Attach to \"Quorvane\" - ") + name + QStringLiteral("\r\r") +
                             QStringLiteral("Your report has been queued for sending to Quorvane") +
                             QStringLiteral("\r\r") +
                             QStringLiteral("It will be sent all at once but may take a few seconds for a") +
                             QStringLiteral("\r") + QStringLiteral("large report.") + QStringLiteral("\r\r") +
                             QStringLiteral("The report will be sent once the Print Preview screen is closed."));
    }
    LOG_CATCH(Unit, 12)
}
