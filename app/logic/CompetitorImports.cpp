/*
 * Turns lines of comma-separated text into competitors added behind those the current half already
 * holds. Each command gathers its answers first (confirmation, file, outcome of the check or the
 * header question) and changes the half only after the last of them, so a refusal leaves the race
 * as it was. A line then goes through a splitter that guarantees a fixed number of fields, a
 * builder that reads them by position, and AppendCompetitor, which relies on the capacity test in
 * the calling loop. When the half fills up, the competitors appended so far stay.
 */
#include "app/logic/CompetitorImports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>

#include "competitors/lists/PointsLists.h"
#include "core/ChangeStamps.h"
#include "core/CompetitorLists.h"
#include "core/Cp1252.h"
#include "core/Prompt.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "reports/PrintReport.h"

namespace {

const QLatin1Char Comma(',');
const QLatin1Char Blank(' ');

// The field numbers of the year and of the points of a competitor file.
struct CompImportColumns {
    // Field numbers count from 1, as the problem list reports them; an index into the split fields
    // is one less.
    int Year = 0;
    int FirstPoints = 0;  // 0: the file holds no points
};

// CompetitorFromImportFields holds the same positions as fixed indexes, so the two must change
// together: year field 6 here is f[5] there. With separated names a Canadian file has free text in
// fields 11 to 13, which must not be checked as points; the name-together layout has points in
// either kind of race.
CompImportColumns ColumnsOf(CompImportKind kind, bool canadian)
{
    if (kind == CompImportKind::NameTogether)
        return {6, 10};
    return {7, canadian ? 0 : 11};
}

// Four national then four FIS points fields from field first on.
void TakePoints(CompetitorType& c, const QStringList& f, int first)
{
    // With first = 11, i = 1 reads f[10] and f[14] (fields 11 and 15) and i = 4 reads f[13] and
    // f[17]. Element 5 of both arrays is left alone; only the registration import fills it.
    for (int i = 1; i <= 4; ++i) {
        c.UssaPoints[i] = StrToHundredths(f[first + i - 2]);
        c.FisPoints[i] = StrToHundredths(f[first + i + 2]);
    }
}

// The blank test stands apart from the number check, so a missing year counts as no number
// whatever WholeNumberProblem says of blanks.
bool IsNumber(const QString& field) { return !TrimText(field).isEmpty() && WholeNumberProblem(field).isEmpty(); }

QString FileNotFoundText(const QString& fileName) { return fileName + QStringLiteral("\r\rfile not found"); }

// The file the user picks; empty when none (or a blank name) was picked or
// it does not exist (the box then said so).
QString PickImportFile(const QString& title, const QString& folder, const QStringList& filters)
{
    QString fileName;
    if (!Prompt().OpenFileName(title, folder, filters, fileName) || TrimText(fileName).isEmpty())
        return QString();
    if (!QFileInfo::exists(fileName)) {
        Prompt().Error(FileNotFoundText(fileName));
        return QString();
    }
    return fileName;
}

bool ReadWholeFile(const QString& fileName, QByteArray& bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    // readAll returns whatever it got even when reading breaks off, so only the error state tells
    // a partial file from a whole one.
    return file.error() == QFileDevice::NoError;
}

// The caller must have checked the capacity: the slot is written without a test. Slots count from
// 1, so with 12 competitors the new one goes to Comps[13]. The stamp is put on the stored
// competitor, after the move.
void AppendCompetitor(SexType& half, CompetitorType competitor)
{
    const int slot = half.NumberComps + 1;
    half.Comps[slot] = std::move(competitor);
    half.NumberComps = slot;
    StampCompetitorChange(half.Comps[slot]);
}

}  // namespace

// ---------------------------------------------------------------- the competitor files

QStringList splitImportFields(const QString& line)
{
    QStringList fields;
    QString rest = line;
    // The trimmed test ends the loop after a trailing comma or trailing blanks, so these add no
    // field of their own; text after the 20th field is dropped.
    while (fields.size() < CompImportFieldCount && !TrimText(rest).isEmpty()) {
        qsizetype comma = rest.indexOf(Comma);
        if (comma < 0) {
            // A closing comma is added so the last field is cut off by the same two statements as
            // the others, leaving an empty rest.
            rest += Comma;
            comma = rest.size() - 1;
        }
        // The cut is made before the quotes go, so "Smith, Jr" in quotes becomes the two fields
        // Smith and Jr (with its leading blank), and the later fields move up one.
        fields << rest.left(comma).remove(QLatin1Char('"'));
        rest = rest.mid(comma + 1);
    }
    // The padding lets the check and the builder index up to f[17] without testing the size,
    // however short the line is.
    while (fields.size() < CompImportFieldCount)
        fields << QString();
    return fields;
}

QString ImportedName(const QString& field)
{
    QString name = field;
    const qsizetype blank = name.indexOf(Blank);
    // A name without a blank gets no comma and is kept as it is. The blank stays behind the
    // inserted comma, which gives the ", " between the names.
    if (blank >= 0)
        name.insert(blank, Comma);
    // One replace pass only shortens a run: four blanks become two, and the next pass makes them
    // one. Hence the loop.
    while (name.contains(QLatin1String("  ")))
        name.replace(QLatin1String("  "), QLatin1String(" "));
    return name;
}

int32_t ImportedYearOfBirth(const QString& field)
{
    if (!IsNumber(field))
        return 0;
    // The century is added in 64 bits and the range tested afterwards, so the sum cannot overflow
    // the 32-bit result.
    int64_t year = StrToInt64Safe(field);
    // Examples: 1985 stays, 85 gives 1985, 11 gives 1911, 10 gives 2010 and 5 gives 2005.
    if (year > 1900) {
    } else if (year >= 11) {
        year += 1900;
    } else {
        year += 2000;
    }
    if (year > std::numeric_limits<int32_t>::max() || year < std::numeric_limits<int32_t>::min())
        return 0;
    return static_cast<int32_t>(year);
}

// The field lists shown here describe what CompetitorFromImportFields reads by position; a change
// of layout has to be made in both. The canadian flag has no effect on the name-together text.
QString CompImportQuestion(CompImportKind kind, bool canadian)
{
    if (kind == CompImportKind::NameTogether)
        return QStringLiteral(
            "Import Competitor Data\r\rThis expects a comma separated text file with 1 line per person.\r"
            "Fields as follows:\r\rBib, Start#, USSA#, FIS#, Name(without a comma), Year of Birth (YY or YYYY),\r"
            "Team, Club, Class, USSA DH pts, SL, GS, SG, FIS DH, SL, GS, SG");
    const QString federation = canadian ? QStringLiteral("ACA") : QStringLiteral("USSA");
    const QString expects =
        canadian ? QStringLiteral("This expects a UTF-8 encoded comma separated text file with 1 line per person.")
                 : QStringLiteral("This expects a comma separated text file with 1 line per person.");
    const QString second = canadian ? QStringLiteral("Team, Club, Class, Custom1, Custom2, Notes")
                                    : QStringLiteral("Team, Club, Class, ") + federation +
                                          QStringLiteral(" DH pts, SL, GS, SG, FIS DH, SL, GS, SG");
    return QStringLiteral("Import Competitor Data\r\r") + expects + QStringLiteral("\r") +
           QStringLiteral("Fields as follows:") + QStringLiteral("\r\r") + QStringLiteral("Bib, Start#, ") +
           federation + QStringLiteral("#, FIS#, Last Name, First Name, Year of Birth (YY or YYYY),") +
           QStringLiteral("\r") + second;
}

bool CompImportIsUtf8(const QByteArray& bytes, CompImportKind kind, bool canadian)
{
    // This comes before the byte-order mark test, so a mark does not switch a name-together file
    // to UTF-8.
    if (kind == CompImportKind::NameTogether)
        return false;
    return canadian || bytes.startsWith("\xEF\xBB\xBF");
}

// The check, both append loops and the search for the registration header share this test, so a
// line skipped by one is skipped by the others.
bool IsBlankImportLine(const QString& line) { return TrimText(line).isEmpty(); }

// Expects the padded list from splitImportFields, as no index is tested. Text fields are stored as
// they stand, blanks included; a year that is not a number becomes 0.
CompetitorType CompetitorFromImportFields(const QStringList& f, CompImportKind kind, bool canadian)
{
    CompetitorType c;
    c.Bib = f[0];
    c.StartNumber = f[1];
    c.USSANumber = f[2];
    c.FISNumber = f[3];
    if (kind == CompImportKind::NameTogether) {
        c.Name = ImportedName(f[4]);
        c.YearOfBirth = ImportedYearOfBirth(f[5]);
        c.Team = f[6];
        c.ClubQuota = f[7];
        c.CompClass = f[8];
        TakePoints(c, f, 10);
        return c;
    }
    c.Name = f[4] + QStringLiteral(", ") + f[5];
    c.YearOfBirth = ImportedYearOfBirth(f[6]);
    c.Team = f[7];
    c.ClubQuota = f[8];
    c.CompClass = f[9];
    if (canadian) {
        c.Custom[1] = f[10];
        c.Custom[2] = f[11];
        c.Notes = f[12];
    } else {
        TakePoints(c, f, 11);
    }
    return c;
}

QVector<ImportFileProblem> CompImportProblems(const ImportFileText& text, CompImportKind kind, bool canadian)
{
    // The decoder's problems come first in the list, and those of the fields are added behind
    // them; the sort at the end brings both kinds together.
    QVector<ImportFileProblem> problems = text.Problems;
    const CompImportColumns columns = ColumnsOf(kind, canadian);
    for (qsizetype i = 0; i < text.Lines.size(); ++i) {
        if (IsBlankImportLine(text.Lines[i]))
            continue;
        // Counted from the position in the file, with skipped blank lines included, so the number
        // matches what a text editor shows.
        const int number = static_cast<int>(i) + 1;
        const QStringList f = splitImportFields(text.Lines[i]);
        const QString year = WholeNumberProblem(f[columns.Year - 1]);
        if (!year.isEmpty())
            problems.append({number, columns.Year, year});
        if (columns.FirstPoints == 0)
            continue;
        // Eight columns, four national and four FIS, the same span that TakePoints reads: fields
        // 10 to 17 or 11 to 18.
        for (int col = columns.FirstPoints; col < columns.FirstPoints + 8; ++col) {
            const QString points = HundredthsProblem(f[col - 1]);
            if (!points.isEmpty())
                problems.append({number, col, points});
        }
    }
    SortImportProblems(problems);
    return problems;
}

CompImportOutcome AppendImportLines(SexType& half, const QStringList& lines, CompImportKind kind, bool canadian)
{
    CompImportOutcome outcome;
    for (const QString& line : lines) {
        if (IsBlankImportLine(line))
            continue;
        // Tested after the blank-line skip, so blank lines at the end of a file that just fills
        // the half do not report it as full.
        if (half.NumberComps >= CompetitorCapacity(half)) {
            outcome.Full = true;
            break;
        }
        AppendCompetitor(half, CompetitorFromImportFields(splitImportFields(line), kind, canadian));
        ++outcome.Appended;
    }
    return outcome;
}

void CompImportCommand(CompImportKind kind)
{
    // Read once, so the question, the decoding, the check and the import all go by the same
    // layout.
    const bool canadian = IsCanadianRace();
    if (!Prompt().ConfirmOkCancel(CompImportQuestion(kind, canadian)))
        return;
    const QString fileName = PickImportFile(
        QStringLiteral("Comp Import . . ."), QDir::homePath(),
        {QStringLiteral("Text File (*.txt)"), QStringLiteral("CSV File (*.csv)"), QStringLiteral("All files (*.*)")});
    if (fileName.isEmpty())
        return;
    QByteArray bytes;
    if (!ReadWholeFile(fileName, bytes)) {
        Prompt().Error(QStringLiteral("Unable to read Import File\r\r") + fileName);
        return;
    }
    const ImportFileText text = DecodeImportFile(bytes, CompImportIsUtf8(bytes, kind, canadian));
    const QVector<ImportFileProblem> problems = CompImportProblems(text, kind, canadian);
    // Problems do not rule out the import: if the user goes on, all lines are taken, including
    // those with a bad year or points field. This is the last point where nothing has changed yet.
    if (!problems.isEmpty() && !Prompt().Confirm(ImportProblemsQuestion(problems)))
        return;
    SexType& half = CurrentHalf();
    const CompImportOutcome outcome = AppendImportLines(half, text.Lines, kind, canadian);
    // A full half is not undone: the message appears, then the window is refreshed and the number
    // that did fit is shown.
    if (outcome.Full)
        Prompt().Error(QStringLiteral("Maximum competitors exceeded!"));
    RefreshMainWindow(half);
    Prompt().Information(QString::number(outcome.Appended) + QStringLiteral(" Competitors imported"));
}

// ---------------------------------------------------------------- the registration file

QStringList SplitRegistrationFields(const QString& line)
{
    QStringList fields;
    QString rest = line;
    while (fields.size() < RegistrationFieldCount) {
        // Unlike splitImportFields, this keeps double quotes and does not stop at a blank rest, so
        // "7,," gives "7" and two empty fields before the padding.
        const qsizetype comma = rest.indexOf(Comma);
        if (comma < 0) {
            fields << TrimText(rest);
            break;
        }
        fields << rest.left(comma);
        // Trimming the rest removes the blanks in front of the next field, but those before its
        // comma stay: "12, SMITH ,x" gives "12", "SMITH " and "x".
        rest = TrimText(rest.mid(comma + 1));
    }
    while (fields.size() < RegistrationFieldCount)
        fields << QString();
    return fields;
}

QString RegistrationHeaderQuestion(const QStringList& header)
{
    return QStringLiteral("This list contains ") + header[0] + QStringLiteral(" Competitors where:") +
           QStringLiteral("\r") + QStringLiteral("Sex = ") + header[1] + QStringLiteral("\r") +
           QStringLiteral("USSA Code = ") + header[2] + QStringLiteral("\r") + QStringLiteral("FIS Code = ") +
           header[3] + QStringLiteral("\r\r") + QStringLiteral("Also, the points list you need to use for this race must ") +
           QStringLiteral("\r") + QStringLiteral("be loaded and selected for this race") + QStringLiteral("\r\r") +
           QStringLiteral("Continue ?");
}

// The title line is spaced to the column widths of RegistrationNotFoundLine: "Last Name" and
// "First Name" fill 15 characters each, "YOB" 7 and "USSA #" 10. Change both together.
QStringList RegistrationPreviewHead(const QString& fileName)
{
    return {QStringLiteral("Registration file from USSA : ") + fileName,
            QString(),
            QStringLiteral("The following records could not be found:"),
            QString(),
            QStringLiteral("Last Name      First Name     YOB    USSA #    FIS #"),
            QString()};
}

// Built from the file's own fields, since the competitor has no name to show when neither list
// gave one.
QString RegistrationNotFoundLine(const QStringList& f)
{
    return PadRight(f[3], 15) + PadRight(f[4], 15) + PadRight(f[5], 7) + PadRight(f[1], 10) + f[2];
}

// The competitor passed in must be new: its empty name and zero year are what let the national
// list fill the gaps. Name, year and class come from the FIS entry first, the team from it alone,
// and club and national points from the national entry alone.
bool CompetitorFromRegistration(const QStringList& f, const FISListType& fis, const USSAListType& national,
                                CompetitorType& c)
{
    // Stored before the lookup, so a code that is not in the FIS list is still kept.
    c.FISNumber = f[2];
    FISCompType fisEntry;
    if (FindFISCompetitor(fis, f[2], fisEntry)) {
        c.Name = fisEntry.Name;
        // Class and year are set together, so an entry without a year leaves both open for the
        // national list.
        if (fisEntry.YearOfBirth > 0) {
            c.YearOfBirth = fisEntry.YearOfBirth;
            c.CompClass = AgeClassForBirthYear(fisEntry.YearOfBirth);
        }
        c.Team = fisEntry.Nation;
        for (int i = 1; i <= 5; ++i)
            c.FisPoints[i] = fisEntry.Points[i];
    }
    USSACompType entry;
    if (FindUSSACompetitor(national, f[1], entry)) {
        if (c.Name.isEmpty())
            c.Name = entry.Name;
        // Only a missing year is filled, so a class already derived from the FIS year is not
        // replaced.
        if (c.YearOfBirth == 0 && entry.YearOfBirth > 0) {
            c.YearOfBirth = entry.YearOfBirth;
            c.CompClass = AgeClassForBirthYear(entry.YearOfBirth);
        }
        // The entry's number is field 2 without a letter before it, so a
        // number given with its letter does not get it twice.
        c.USSANumber = entry.NumberPrefix.isSpace() ? entry.USSANumber : entry.NumberPrefix + entry.USSANumber;
        c.ClubQuota = entry.ClubQuota;
        for (int i = 1; i <= 5; ++i)
            c.UssaPoints[i] = entry.Points[i];
    } else {
        // Without an entry the number is kept just as the file gives it.
        c.USSANumber = f[1];
    }
    // The name decides, not the lookups: an entry found with an empty name still counts as not
    // found.
    return !c.Name.isEmpty();
}

RegistrationOutcome AppendRegistrationLines(SexType& half, const QStringList& lines, const FISListType& fis,
                                            const USSAListType& national)
{
    RegistrationOutcome outcome;
    for (const QString& line : lines) {
        if (IsBlankImportLine(line))
            continue;
        if (half.NumberComps >= CompetitorCapacity(half)) {
            outcome.Full = true;
            break;
        }
        const QStringList fields = SplitRegistrationFields(line);
        CompetitorType competitor;
        // A competitor without a name is listed and still appended with its numbers, so Appended
        // includes the ones in NotFound.
        if (!CompetitorFromRegistration(fields, fis, national, competitor))
            outcome.NotFound << RegistrationNotFoundLine(fields);
        AppendCompetitor(half, std::move(competitor));
        ++outcome.Appended;
    }
    return outcome;
}

// The two counts overlap: 40 lines with 3 unknown competitors read "3 records not found, 40
// competitors imported".
QStringList RegistrationPreviewFoot(const RegistrationOutcome& outcome)
{
    return {QString(),
            QString::number(outcome.NotFound.size()) + QStringLiteral(" records not found, ") +
                QString::number(outcome.Appended) + QStringLiteral(" competitors imported"),
            PageMarker};
}

void RegistrationImportCommand(const std::function<void(const QStringList&)>& showPreview)
{
    const QString fileName =
        PickImportFile(QStringLiteral("Import from USSA . . ."), QString(),
                       {QStringLiteral("USSA Registration (*.usr)"), QStringLiteral("All files (*.*)")});
    if (fileName.isEmpty())
        return;
    const QString readError = QStringLiteral("File Error reading USSA Registration File\r\r") + fileName;
    bool ok = false;
    const QStringList lines = ReadTextLinesCp1252(fileName, &ok);
    qsizetype header = 0;
    // The first line that is not blank is the header. The bound keeps an empty or all-blank file
    // from running past the end; it then stops at lines.size().
    while (header < lines.size() && IsBlankImportLine(lines[header]))
        ++header;
    // A file that cannot be read, or holds no header line, is no registration list.
    if (!ok || header == lines.size()) {
        Prompt().Error(readError);
        return;
    }
    const QStringList head = SplitRegistrationFields(lines[header]);
    if (!Prompt().ConfirmOkCancel(RegistrationHeaderQuestion(head)))
        return;
    SexType& half = CurrentHalf();
    // Set once the user has accepted the header and before the lines are appended, so the new race
    // codes stay even when the half turns out to be full.
    half.NonComp.Header.USSARaceCode = head[2];
    half.NonComp.Header.FisRaceCode = head[3];
    const RegistrationOutcome outcome = AppendRegistrationLines(half, lines.mid(header + 1), FISList(), USSAList());
    // A full half ends here with the read error text; neither the count nor the list of those not
    // found is shown.
    if (outcome.Full) {
        Prompt().Error(readError);
        // What was appended is in the half: the grid shows it.
        RefreshMainWindow(half);
        return;
    }
    if (outcome.NotFound.isEmpty()) {
        Prompt().Information(QString::number(outcome.Appended) + QStringLiteral(" Competitors successfully imported"));
    } else {
        // The function is called only when someone was not found, and must then hold a target:
        // calling an empty std::function throws.
        showPreview(RegistrationPreviewHead(fileName) + outcome.NotFound + RegistrationPreviewFoot(outcome));
    }
    RefreshMainWindow(half);
}
