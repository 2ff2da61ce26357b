/*
 * Reads comma- or tab-separated text into the competitors of the current half, and keeps the
 * settings files that hold a choice of columns. RunDelimitedImport drives an import: it reads and
 * decodes the file, has CheckDelimitedImportLines split and test every line, asks the user what
 * must be asked, and only then lets ApplyDelimitedImportFields change the race. A column's name is
 * resolved once to a ColumnUse, and both the check and the import switch on its kind, so a new use
 * needs a place in UseTable, ApplyUse and, when it parses a number, FieldProblem. The splitting is
 * shared as well, so problems are reported for the same fields that are applied.
 */
#include "exchange/DelimitedImport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>

#include "competitors/lists/USCSAList.h"
#include "core/ChangeStamps.h"
#include "core/CompetitorLists.h"
#include "core/Cp1252.h"
#include "core/DataFolder.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/RunRecords.h"
#include "core/TextHelpers.h"
#include "scoring/AuditLines.h"
#include "scoring/ParaClasses.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"

namespace {

const QString Unit = QStringLiteral("Import");

QChar DelimiterChar(int delimiter) { return delimiter == 1 ? QLatin1Char('\t') : QLatin1Char(','); }

// Only a count of exactly 1 keeps the singular, so zero reads "0 duplicates".
QString Plural(int count, const QString& word)
{
    return count == 1 ? word : word + QLatin1Char('s');
}

// ---------------------------------------------------------------- uses as codes

enum class UseKind : uint8_t {
    // What "--", a blank name and a name missing from UseTable resolve to; the column is read past
    // and changes nothing.
    None,
    Bib,
    StartNumber,
    Class,
    Team,
    ClubQuota,
    FullName,
    First,
    Last,
    YearOfBirth,
    NatNumber,
    FisNumber,
    USCSANumber,
    USCSAClass,
    ParaClass,
    AmountPaid,
    Notes,
    RunResult,    // Run
    StartTOD,     // Run
    FinishTOD,    // Run
    Alternate,    // Run, Index 1..6
    NatPoints,    // Index 1..6
    FisPoints,    // Index 1..6
    MastersSex,
    Distance,
    Custom,  // Index 1..2
    XRef,    // Index 1..2
    TTRGR,
    TTRNationality,
    TTRSponsor,
    TTRBirthdate,
    TTRID,
    XCSeed,
    SnowboardHeat,
    XCPoints,     // Index 1..3
    XCFISPoints,  // Index 1..3
    Judge,        // Index round 1..3, Run 1..3, Judge 1..6
};

// What one column of the file does, resolved from its name. Run, Index and JudgeNumber are 1-based
// and used directly as subscripts into the competitor's arrays; 0 means the kind has no such part.
struct ColumnUse {
    UseKind Kind = UseKind::None;
    int8_t Run = 0;
    int8_t Index = 0;
    int8_t JudgeNumber = 0;
};

// Position in this list plus 1 is the round's subscript in HalfPRound, so "Semi-Finals" is round
// 2. Reordering the names would send judge scores to another round.
const QStringList& RoundNames()
{
    static const QStringList names{QStringLiteral("Finals"), QStringLiteral("Semi-Finals"),
                                   QStringLiteral("Quarter-Finals")};
    return names;
}

// The order is tied to the array of field pointers in ApplyUse's Alternate case: Index 1 is the
// first name here and the first pointer there. Change both together.
const QStringList& AlternateNames()
{
    static const QStringList names{
        QStringLiteral("Hand Time Start"), QStringLiteral("Hand Time Finish"), QStringLiteral("Hand Time Elapsed"),
        QStringLiteral("Sys B Start"),     QStringLiteral("Sys B Finish"),     QStringLiteral("Sys B Elapsed")};
    return names;
}

// Position plus 1 is the subscript into both UssaPoints and FisPoints, so "GS" is entry 3.
const QStringList& PointsNames()
{
    static const QStringList names{QStringLiteral("DH"), QStringLiteral("SL"), QStringLiteral("GS"),
                                   QStringLiteral("SG"), QStringLiteral("AC"), QStringLiteral("KK")};
    return names;
}

const QStringList& XCPointsNames()
{
    static const QStringList names{QStringLiteral("Sprint"), QStringLiteral("Distance"), QStringLiteral("Combined")};
    return names;
}

// Builds the text for the pick list and for the key in UseTable alike, so the two cannot drift
// apart. JudgeUseName(2, 3, 4) gives "HP/SS Semi-Finals, Run 3, Judge 4". The round must be 1..3,
// as it indexes RoundNames.
QString JudgeUseName(int round, int run, int judge)
{
    return QStringLiteral("HP/SS ") + RoundNames()[round - 1] + QStringLiteral(", Run ") + QString::number(run) +
           QStringLiteral(", Judge ") + QString::number(judge);
}

// Returns eight names in a fixed order: start, finish, then the six alternates. UseTable picks
// them by position, so a name added at the front or in the middle shifts the meaning of those
// after it.
QStringList RunUseNames(const QString& prefix)
{
    QStringList names{prefix + QStringLiteral("Start TOD"), prefix + QStringLiteral("Finish TOD")};
    for (const QString& a : AlternateNames())
        names << prefix + a;
    return names;
}

// Every name a column may have, with what it does.
const QHash<QString, ColumnUse>& UseTable()
{
    // Built on the first call and kept, so resolving a name is one hash lookup. The keys are
    // case-sensitive and must match the pick list's texts exactly.
    static const QHash<QString, ColumnUse> table = [] {
        QHash<QString, ColumnUse> t;
        const auto add = [&t](const QString& name, UseKind kind, int run = 0, int index = 0, int judge = 0) {
            t.insert(name, ColumnUse{kind, int8_t(run), int8_t(index), int8_t(judge)});
        };
        add(QStringLiteral("Bib"), UseKind::Bib);
        add(QStringLiteral("Start Number"), UseKind::StartNumber);
        add(QStringLiteral("Class"), UseKind::Class);
        add(QStringLiteral("Team"), UseKind::Team);
        add(QStringLiteral("Club/Quota"), UseKind::ClubQuota);
        add(QStringLiteral("Full Name"), UseKind::FullName);
        add(QStringLiteral("First"), UseKind::First);
        add(QStringLiteral("Last"), UseKind::Last);
        add(QStringLiteral("Year of Birth"), UseKind::YearOfBirth);
        add(QStringLiteral("NAT Number"), UseKind::NatNumber);
        add(QStringLiteral("FIS Number"), UseKind::FisNumber);
        add(QStringLiteral("USCSA Number"), UseKind::USCSANumber);
        add(QStringLiteral("USCSA Class"), UseKind::USCSAClass);
        add(QStringLiteral("Para Class"), UseKind::ParaClass);
        add(QStringLiteral("Amount Paid"), UseKind::AmountPaid);
        add(QStringLiteral("Notes"), UseKind::Notes);
        add(QStringLiteral("First Run Result"), UseKind::RunResult, 1);
        add(QStringLiteral("Second Run Result"), UseKind::RunResult, 2);
        add(QStringLiteral("Third Run Result"), UseKind::RunResult, 3);
        add(QStringLiteral("Sex (Masters or XC)"), UseKind::MastersSex);
        add(QStringLiteral("Distance (XC)"), UseKind::Distance);
        add(QStringLiteral("Custom 1"), UseKind::Custom, 0, 1);
        add(QStringLiteral("Custom 2"), UseKind::Custom, 0, 2);
        add(QStringLiteral("Cross Reference 1"), UseKind::XRef, 0, 1);
        add(QStringLiteral("Cross Reference 2"), UseKind::XRef, 0, 2);
        // The timing columns say "1st Run " and "2nd Run " while the result columns say "First
        // Run" and "Second Run". The third run uses "Third Run " for both, which lets
        // RunDelimitedImport find every third-run column by that one prefix.
        const QStringList prefixes{QStringLiteral("1st Run "), QStringLiteral("2nd Run "),
                                   QStringLiteral("Third Run ")};
        for (int run = 1; run <= 3; ++run) {
            const QStringList names = RunUseNames(prefixes[run - 1]);
            add(names[0], UseKind::StartTOD, run);
            add(names[1], UseKind::FinishTOD, run);
            // Entries 0 and 1 are the start and the finish, so alternate a sits at a + 1: a = 1 is
            // names[2], "Hand Time Start", and a = 6 is names[7], "Sys B Elapsed".
            for (int a = 1; a <= 6; ++a)
                add(names[a + 1], UseKind::Alternate, run, a);
        }
        for (int i = 1; i <= 6; ++i) {
            add(QStringLiteral("NAT ") + PointsNames()[i - 1] + QStringLiteral(" Points"), UseKind::NatPoints, 0, i);
            add(QStringLiteral("FIS ") + PointsNames()[i - 1] + QStringLiteral(" Points"), UseKind::FisPoints, 0, i);
        }
        add(QStringLiteral("TTR G/R"), UseKind::TTRGR);
        add(QStringLiteral("TTR Nationality"), UseKind::TTRNationality);
        add(QStringLiteral("TTR Sponsor"), UseKind::TTRSponsor);
        add(QStringLiteral("TTR Birthdate"), UseKind::TTRBirthdate);
        add(QStringLiteral("TTR ID"), UseKind::TTRID);
        add(QStringLiteral("XC Seed"), UseKind::XCSeed);
        add(QStringLiteral("Snowboard Heat"), UseKind::SnowboardHeat);
        for (int i = 1; i <= 3; ++i) {
            add(QStringLiteral("NAT XC ") + XCPointsNames()[i - 1] + QStringLiteral(" Points"), UseKind::XCPoints, 0,
                i);
            add(QStringLiteral("FIS XC ") + XCPointsNames()[i - 1] + QStringLiteral(" Points"), UseKind::XCFISPoints,
                0, i);
        }
        // For judges the run goes into Run and the round into Index, so "HP/SS Semi-Finals, Run 3,
        // Judge 4" becomes Run 3, Index 2, JudgeNumber 4 and is stored in
        // HalfPRound[2].Run[3].Score[4].
        for (int round = 1; round <= 3; ++round)
            for (int run = 1; run <= 3; ++run)
                for (int judge = 1; judge <= 6; ++judge)
                    add(JudgeUseName(round, run, judge), UseKind::Judge, run, round, judge);
        return t;
    }();
    return table;
}

// Blanks around the name are ignored. QHash::value returns a default ColumnUse for an unknown
// name, so a misspelt use in a settings file is ignored rather than refused.
ColumnUse ResolveUse(const QString& name) { return UseTable().value(name.trimmed()); }

// Keeps one entry per name, unknown ones included, so that an entry's position stays the column's
// position in the file. Names beyond MaxImportColumns are dropped.
QVector<ColumnUse> ResolveUses(const QStringList& names)
{
    QVector<ColumnUse> uses;
    const int count = std::min<int>(static_cast<int>(names.size()), MaxImportColumns);
    uses.reserve(count);
    for (int i = 0; i < count; ++i)
        uses.append(ResolveUse(names[i]));
    return uses;
}

// The last column with the kind, 0-based; -1 when none.
int LastColumnOf(const QVector<ColumnUse>& uses, UseKind kind)
{
    // Searches from the right because ApplyUse runs the columns left to right and a later column
    // overwrites an earlier one. With two "NAT Number" columns, the number used to find the
    // competitor is therefore the one that ends up stored.
    for (int i = static_cast<int>(uses.size()) - 1; i >= 0; --i)
        if (uses[i].Kind == kind)
            return i;
    return -1;
}

// A column the line does not reach, or the -1 of LastColumnOf, reads as empty text, so callers
// need no check for short lines.
QString FieldAt(const QStringList& fields, int column)
{
    return column >= 0 && column < fields.size() ? fields[column] : QString();
}

// ---------------------------------------------------------------- applying a use

struct LineState {
    // Set by the first "First" or "Last" column of the line. It must start as false for each line,
    // so the caller makes a new LineState per line.
    bool NameStarted = false;
    // Every audit line of one import carries the moment it began.
    const QDateTime* When = nullptr;
};

// Takes the text for the audit line from the competitor as it stands, so call it after the run has
// been changed. line.When must point to a live time; ApplyDelimitedImportFields owns it for the
// whole import.
void AddImportAudit(CompetitorType& c, int run, const LineState& line)
{
    AddAuditLineAt(c.Time[run], RunResultWithDSQReason(c, run), QString::fromLatin1(AuditSourceImport), *line.When);
}

// Writes one field into the competitor. The columns of a line are applied from left to right, and
// some depend on what earlier ones left: the name parts join up, the start and finish of a run
// complete each other, and a later column overwrites the same field. An empty field is applied
// like any other for the plain text uses, so on an update it clears the value that was there.
void ApplyUse(CompetitorType& c, const ColumnUse& use, const QString& v, bool setClassFromYear, LineState& line,
              DelimitedImportCounts& counts)
{
    switch (use.Kind) {
    case UseKind::None:
    case UseKind::Bib:  // only when the competitor is created or replaced
        return;
    case UseKind::StartNumber: c.StartNumber = v; return;
    case UseKind::Class: c.CompClass = v; return;
    case UseKind::Team: c.Team = v; return;
    case UseKind::ClubQuota: c.ClubQuota = v; return;
    case UseKind::FullName: c.Name = ImportFullName(v); return;
    case UseKind::First:
    case UseKind::Last: {
        // A line's first name part starts from an empty name, so an update
        // never builds on the name the competitor already has.
        const QString sofar = line.NameStarted ? c.Name : QString();
        line.NameStarted = true;
        // Either order of the two columns gives the same name. First then Last: ", Ann", then
        // "Lee" put in front makes "Lee, Ann". Last then First: "Lee", then ", Ann" added behind
        // makes "Lee, Ann" too.
        c.Name = use.Kind == UseKind::First ? sofar + QStringLiteral(", ") + v : v + sofar;
        return;
    }
    case UseKind::YearOfBirth:
        c.YearOfBirth = static_cast<int32_t>(StrToInt64Safe(v));
        // The class is overwritten at once, so when the file also has a Class column, whichever of
        // the two stands further right decides the class.
        if (setClassFromYear)
            c.CompClass = AgeClassForBirthYear(c.YearOfBirth);
        return;
    case UseKind::NatNumber: c.USSANumber = v; return;
    case UseKind::FisNumber: c.FISNumber = v; return;
    // The number is stored only when FindUSCSASchool knows it; otherwise the competitor keeps the
    // number held before. The school's name is not needed here.
    case UseKind::USCSANumber: {
        QString school;
        if (FindUSCSASchool(v, school))
            c.USCSANumber = v;
        return;
    }
    case UseKind::USCSAClass: c.USCSAClass = v; return;
    case UseKind::ParaClass: {
        // Compares without blanks and without regard to case, but stores the table's own spelling,
        // so the rest of the program sees one form of each class. A class that matches none of the
        // entries 1..20 leaves the competitor's class unchanged.
        const QString wanted = RemoveSpaces(v.toUpper());
        const ParaClassTable& table = ParaClasses();
        for (int i = 1; i <= 20; ++i) {
            if (RemoveSpaces(table[i].ParaClass.toUpper()) == wanted) {
                c.ParaClass = table[i].ParaClass;
                return;
            }
        }
        return;
    }
    case UseKind::AmountPaid: c.AmountPaid = StrToHundredths(v); return;
    case UseKind::Notes: c.Notes = v; return;
    case UseKind::RunResult:
        // Status 5 is a DNQ, which comes from making the start list and not from a result. It is
        // kept and counted, and the count is shown to the user at the end. The first run is not
        // tested.
        if (use.Run >= 2 && c.Time[use.Run].Status == 5) {
            ++counts.DNQSkipped;
            return;
        }
        // The result goes in first and the audit line second, because the audit line quotes the
        // run's new result.
        SetRunResultFromText(c.Time[use.Run], v);
        AddImportAudit(c, use.Run, line);
        return;
    case UseKind::StartTOD:
    case UseKind::FinishTOD: {
        TimeType& run = c.Time[use.Run];
        if (use.Run == 3 && run.Status == 5) {
            ++counts.DNQSkipped;
            return;
        }
        (use.Kind == UseKind::StartTOD ? run.MicroStart : run.MicroFinish) = ImportInteger(v);
        // For the first two runs, status and audit line wait until there is a start that is not 0
        // and lies before the finish. With both columns in a line for a new competitor, the first
        // column only stores its time and the second completes the run. The third run gets an
        // audit line for each column, and its status changes only once both times are set and in
        // order.
        if (use.Run == 3) {
            if (run.MicroStart != 0 && run.MicroFinish != 0 && run.MicroStart < run.MicroFinish)
                SetRunStatus(c, 3, 1);
            AddImportAudit(c, 3, line);
        } else if (run.MicroStart != 0 && run.MicroStart < run.MicroFinish) {
            SetRunStatus(c, use.Run, 1);
            AddImportAudit(c, use.Run, line);
        }
        return;
    }
    case UseKind::Alternate: {
        TimeType& run = c.Time[use.Run];
        // The pointers stand in the order of AlternateNames, so Index 4, "Sys B Start", reaches
        // Alt2Start. These times leave the run's status alone.
        int64_t* fields[] = {&run.Alt1Start, &run.Alt1Fini, &run.Alt1Elapsed,
                             &run.Alt2Start, &run.Alt2Fini, &run.Alt2Elapsed};
        *fields[use.Index - 1] = ImportInteger(v);
        if (use.Run == 3)
            AddImportAudit(c, 3, line);
        return;
    }
    case UseKind::NatPoints: c.UssaPoints[use.Index] = StrToHundredths(v); return;
    case UseKind::FisPoints: c.FisPoints[use.Index] = StrToHundredths(v); return;
    case UseKind::MastersSex: {
        if (v.isEmpty())
            return;
        // Only the first character counts, and an ASCII small letter is raised: "female" and "f"
        // both give 'F'. Text starting with anything other than F or M leaves the field as it was.
        QChar first = v[0];
        if (first >= QLatin1Char('a') && first <= QLatin1Char('z'))
            first = QChar(first.unicode() - 'a' + 'A');
        if (first == QLatin1Char('F') || first == QLatin1Char('M'))
            c.MastersSex = first;
        return;
    }
    case UseKind::Distance: c.Distance = static_cast<int32_t>(StrToInt64Safe(v)); return;
    case UseKind::Custom: c.Custom[use.Index] = v; return;
    case UseKind::XRef: c.XRef[use.Index] = v; return;
    case UseKind::TTRGR: c.TTRGR = v; return;
    case UseKind::TTRNationality: c.TTRNationality = v; return;
    case UseKind::TTRSponsor: c.TTRSponsor = v; return;
    case UseKind::TTRBirthdate: c.TTRBirthdate = v; return;
    case UseKind::TTRID: c.TTRID = v; return;
    case UseKind::XCSeed: c.XCSeed = v; return;
    // The heat shares the MastersSex field with the sex column and takes any character as it is,
    // without the F or M test. With both columns in one file, the one further right stays.
    case UseKind::SnowboardHeat:
        if (!v.isEmpty())
            c.MastersSex = v[0];
        return;
    case UseKind::XCPoints: c.XCPoints[use.Index] = StrToHundredths(v); return;
    case UseKind::XCFISPoints: c.XCFISPoints[use.Index] = StrToHundredths(v); return;
    case UseKind::Judge:
        // Round, run and judge come from the column's name. FieldProblem has reported scores
        // outside 0..65535, the range of the uint16_t they are stored in.
        c.HalfPRound[use.Index].Run[use.Run].Score[use.JudgeNumber] = static_cast<uint16_t>(StrToHundredths(v));
        return;
    }
}

// Why the use cannot read the field; empty when it can.
QString FieldProblem(const ColumnUse& use, const QString& v)
{
    // Covers the kinds whose text ApplyUse turns into a number, a time or a result, and must be
    // kept in step with it. Everything else is taken as text and reports nothing, which includes
    // values that ApplyUse passes over, such as an unknown para class or school number.
    switch (use.Kind) {
    case UseKind::YearOfBirth:
    case UseKind::Distance: {
        const QString reason = WholeNumberProblem(v);
        if (!reason.isEmpty())
            return reason;
        // Read as 64 bits first so that a value too big for the 32-bit field can be seen:
        // 3000000000 is a whole number but exceeds INT32_MAX, and the cast in ApplyUse would
        // change it.
        const int64_t value = StrToInt64Safe(v);
        if (value < INT32_MIN || value > INT32_MAX)
            return QStringLiteral("\"%1\" is too large").arg(v.trimmed());
        return QString();
    }
    case UseKind::AmountPaid:
    case UseKind::NatPoints:
    case UseKind::FisPoints:
    case UseKind::XCPoints:
    case UseKind::XCFISPoints: return HundredthsProblem(v);
    case UseKind::Judge: {
        const QString reason = HundredthsProblem(v);
        if (!reason.isEmpty())
            return reason;
        const int32_t score = StrToHundredths(v);
        if (score < 0 || score > 65535)
            return QStringLiteral("\"%1\" is not a score").arg(v.trimmed());
        return QString();
    }
    case UseKind::RunResult: return ResultProblem(v);
    case UseKind::StartTOD:
    case UseKind::FinishTOD:
    case UseKind::Alternate: return MicrosecondsProblem(v);
    default: return QString();
    }
}

}  // namespace

// Returned by reference so that the caller can both read and set it. It is empty until something
// is stored and lasts until the program ends.
QString& LastImportFolder()
{
    static QString folder;
    return folder;
}

// ---------------------------------------------------------------- splitting

ImportLineFields SplitImportFields(const QString& line, int delimiter, int limit)
{
    // Walks the line from pos, one field per turn, and leaves pos just after the delimiter that
    // ended the field. A field is quoted only when the quote is its very first character; a quote
    // further in does not protect a delimiter.
    ImportLineFields result;
    const QChar d = DelimiterChar(delimiter);
    const QChar quote = QLatin1Char('"');
    const qsizetype n = line.size();
    qsizetype pos = 0;
    // A rest of nothing but blanks and control characters ends the line. A tab counts as blank
    // here, so trailing empty fields disappear: "a", tab, tab gives one field, while "a,," gives
    // two, since the second comma is not blank. LineWidth exists to count the lost ones.
    const auto restBlank = [&line, n](qsizetype from) {
        for (qsizetype i = from; i < n; ++i)
            if (line[i].unicode() > ' ')
                return false;
        return true;
    };
    while (result.Fields.size() < limit && !restBlank(pos)) {
        QString field;
        if (line[pos] == quote) {
            qsizetype i = pos + 1;
            bool closed = false;
            while (i < n) {
                const QChar c = line[i];
                if (c == quote) {
                    // Two quotes in a row stand for one quote in the text, and the field goes on.
                    // The field "a ""b"" c" therefore reads a "b" c.
                    if (i + 1 < n && line[i + 1] == quote) {
                        field += quote;
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                // With the comma delimiter, a comma inside quotes becomes a blank. "Van Dyke, Ann"
                // so turns into "Van Dyke  Ann" with two blanks, and ImportFullName uses that
                // double blank to put the comma back in the right place. With the tab delimiter
                // the character is kept.
                field += (delimiter == 0 && c == d) ? QLatin1Char(' ') : c;
                ++i;
            }
            // Without a closing quote the field runs to the end of the line and takes in the
            // columns after it. The flag lets the check report this; the text read so far is still
            // returned.
            if (!closed)
                result.OpenQuote = true;
            // Text after the closing quote, up to the delimiter, quotes removed.
            while (i < n && line[i] != d) {
                if (line[i] != quote)
                    field += line[i];
                ++i;
            }
            pos = i < n ? i + 1 : n;
        } else {
            qsizetype end = line.indexOf(d, pos);
            if (end < 0)
                end = n;
            field = line.mid(pos, end - pos);
            // Stray quotes in an unquoted field are dropped, not reported.
            field.remove(quote);
            pos = end < n ? end + 1 : n;
        }
        result.Fields.append(field);
    }
    return result;
}

QStringList SplitImportLine(const QString& line, int delimiter)
{
    return SplitImportFields(line, delimiter, MaxImportFields).Fields;
}

// Stops at the number of columns that can be given a use, where SplitImportLine reads on up to
// MaxImportFields so that surplus fields can be noticed.
QStringList SplitColumnsLine(const QString& line, int delimiter)
{
    return SplitImportFields(line, delimiter, MaxImportColumns).Fields;
}

// ---------------------------------------------------------------- uses

QStringList ImportUsePickList(bool threeRunSlalom)
{
    // The texts offered for a column, in the order shown. Except for "--", each must be a key of
    // UseTable, or choosing it would make the column be ignored.
    QStringList list{QStringLiteral("--"),
                     QStringLiteral("Bib"),
                     QStringLiteral("Start Number"),
                     QStringLiteral("Class"),
                     QStringLiteral("Team"),
                     QStringLiteral("Club/Quota"),
                     QStringLiteral("Full Name"),
                     QStringLiteral("First"),
                     QStringLiteral("Last"),
                     QStringLiteral("Year of Birth"),
                     QStringLiteral("NAT Number"),
                     QStringLiteral("FIS Number"),
                     QStringLiteral("USCSA Number"),
                     QStringLiteral("USCSA Class"),
                     QStringLiteral("Para Class"),
                     QStringLiteral("Amount Paid"),
                     QStringLiteral("Notes"),
                     QStringLiteral("First Run Result"),
                     QStringLiteral("Second Run Result"),
                     QStringLiteral("Sex (Masters or XC)"),
                     QStringLiteral("Distance (XC)"),
                     QStringLiteral("Custom 1"),
                     QStringLiteral("Custom 2"),
                     QStringLiteral("Cross Reference 1"),
                     QStringLiteral("Cross Reference 2")};
    list << RunUseNames(QStringLiteral("1st Run ")) << RunUseNames(QStringLiteral("2nd Run "));
    // The third-run uses are offered only here, but UseTable resolves them in any race. A settings
    // file can therefore still bring them in, which is why RunDelimitedImport tests for them
    // again.
    if (threeRunSlalom)
        list << QStringLiteral("Third Run Result") << RunUseNames(QStringLiteral("Third Run "));
    for (const QString& fed : {QStringLiteral("NAT "), QStringLiteral("FIS ")})
        for (const QString& p : PointsNames())
            list << fed + p + QStringLiteral(" Points");
    list << QStringLiteral("TTR G/R") << QStringLiteral("TTR Nationality") << QStringLiteral("TTR Sponsor")
         << QStringLiteral("TTR Birthdate") << QStringLiteral("TTR ID") << QStringLiteral("Snowboard Heat");
    for (const QString& fed : {QStringLiteral("NAT XC "), QStringLiteral("FIS XC ")})
        for (const QString& p : XCPointsNames())
            list << fed + p + QStringLiteral(" Points");
    for (int round = 1; round <= 3; ++round)
        for (int run = 1; run <= 3; ++run)
            for (int judge = 1; judge <= 6; ++judge)
                list << JudgeUseName(round, run, judge);
    return list;
}

bool ImportThirdRunAllowed()
{
    const HeaderDataType& header = CurrentHalf().NonComp.Header;
    return IsPlainAlpineSlalom(header) && header.NumRuns == 3;
}

QStringList ImportUsePickList() { return ImportUsePickList(ImportThirdRunAllowed()); }

QString ImportFullName(const QString& text)
{
    QString name = text;
    // A name that already has a comma is taken as "Last, First" and left alone.
    if (name.isEmpty() || name.contains(QLatin1Char(',')))
        return name;
    // A double blank is preferred as the break because it can follow a last name of several words:
    // "Van Dyke  Ann" becomes "Van Dyke, Ann". Without one the first single blank is used, so "Lee
    // Ann" becomes "Lee, Ann". A single word stays as it is.
    qsizetype at = name.indexOf(QStringLiteral("  "));
    qsizetype length = 2;
    if (at < 0) {
        at = name.indexOf(QLatin1Char(' '));
        length = 1;
    }
    if (at >= 0)
        name.replace(at, length, QStringLiteral(", "));
    return name;
}

int64_t ImportInteger(const QString& text)
{
    QString v = text;
    ParseResultStatus(v);
    return StrToInt64Safe(v);
}

// ---------------------------------------------------------------- the file

ImportFileLines ImportFileLinesOf(const QByteArray& bytes, bool utf8, int64_t linesToIgnore)
{
    ImportFileLines out;
    ImportFileText text = DecodeImportFile(bytes, utf8);
    // Limited to the number of lines while still 64 bits wide, then narrowed. Ignoring 5 lines of
    // a 3-line file skips 3 and leaves none; a negative number skips none.
    const qsizetype skip = linesToIgnore > 0 ? static_cast<qsizetype>(std::min<int64_t>(linesToIgnore, text.Lines.size()))
                                             : 0;
    // Problems are reported with the line's number in the file, not in the shortened list: after 2
    // skipped lines, the first line read is number 3.
    out.FirstLineNumber = static_cast<int>(skip) + 1;
    out.Lines = text.Lines.mid(skip);
    for (const ImportFileProblem& p : text.Problems) {
        // Skipped lines are not read, but a byte-order mark says the whole
        // file is of the other encoding.
        if (p.LineNumber >= out.FirstLineNumber || (!utf8 && p.LineNumber == 1 && bytes.startsWith("\xEF\xBB\xBF")))
            out.EncodingProblems.append(p);
    }
    return out;
}

bool ReadImportFileLines(const QString& fileName, bool utf8, int64_t linesToIgnore, ImportFileLines& out)
{
    // The file is read whole before anything is decoded, and out is assigned only after a read
    // without error, so on false the caller's lines are unchanged.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    out = ImportFileLinesOf(bytes, utf8, linesToIgnore);
    return true;
}

// The widest line decides, so a short first line does not hide columns that appear further down.
// Without lines the count is 0.
int ImportColumnCount(const QStringList& lines, int delimiter)
{
    int columns = 0;
    for (const QString& line : lines)
        columns = std::max(columns, static_cast<int>(SplitColumnsLine(line, delimiter).size()));
    return columns;
}

int ImportColumnCount(const QVector<QStringList>& fields)
{
    // The columns are the first 50 fields: splitting stops there.
    int columns = 0;
    for (const QStringList& f : fields)
        columns = std::max(columns, std::min(static_cast<int>(f.size()), MaxImportColumns));
    return columns;
}

namespace {

// The fields a line has, its empty last ones included: a first line whose
// last columns are empty is as wide as the lines under it (an export writes
// an empty field for a competitor without a value).
qsizetype LineWidth(const QString& line, int delimiter)
{
    // The splitter drops empty fields at the end, so a delimiter and an "x" are added to keep them
    // from being last, and the added field is subtracted again. "a,," becomes "a,,,x", which
    // splits into 4 fields and gives a width of 3. The limit is one higher to leave room for the
    // added field.
    const QString marked = line + DelimiterChar(delimiter) + QLatin1Char('x');
    return SplitImportFields(marked, delimiter, MaxImportFields + 1).Fields.size() - 1;
}

}  // namespace

QVector<ImportFileProblem> CheckDelimitedImportLines(const ImportFileLines& file, int delimiter,
                                                     const QStringList& columnUse, QVector<QStringList>* fields)
{
    // The caller can have the split fields too, one list per line in the same order, so the import
    // need not split the file a second time. This is filled whether or not there are problems.
    if (fields) {
        fields->clear();
        fields->reserve(file.Lines.size());
    }
    QVector<ImportFileProblem> problems = file.EncodingProblems;
    const QVector<ColumnUse> uses = ResolveUses(columnUse);
    // Stays -1 until the first line that is not blank. Only lines with more fields than that one
    // are reported; shorter ones are accepted, since missing fields read as empty.
    qsizetype expected = -1;
    for (qsizetype i = 0; i < file.Lines.size(); ++i) {
        const int number = file.FirstLineNumber + static_cast<int>(i);
        const ImportLineFields split = SplitImportFields(file.Lines[i], delimiter, MaxImportFields);
        // The first line that holds anything sets the width.
        if (expected < 0) {
            // After an open quote the marker of LineWidth would be swallowed by the quoted field,
            // so the fields found are counted as they are.
            if (!file.Lines[i].trimmed().isEmpty())
                expected = split.OpenQuote ? split.Fields.size() : LineWidth(file.Lines[i], delimiter);
        } else if (split.Fields.size() > expected)
            problems.append(
                {number, 0, TooManyFieldsProblem(static_cast<int>(split.Fields.size()), static_cast<int>(expected))});
        // Column 0 means the problem concerns the whole line; a problem of a single field carries
        // its column, counted from 1.
        if (split.OpenQuote)
            problems.append({number, 0, OpenQuoteProblem()});
        // Columns the line does not have are not tested, and fields without a use are not tested
        // either.
        const int columns = std::min<int>(static_cast<int>(uses.size()), static_cast<int>(split.Fields.size()));
        for (int c = 0; c < columns; ++c) {
            const QString reason = FieldProblem(uses[c], split.Fields[c]);
            if (!reason.isEmpty())
                problems.append({number, c + 1, reason});
        }
        if (fields)
            fields->append(split.Fields);
    }
    // The encoding problems were put in first and the others added line by line, so the list has
    // to be sorted before it is shown.
    SortImportProblems(problems);
    return problems;
}

// ---------------------------------------------------------------- the import

DelimitedImportCounts ApplyDelimitedImportLines(const QStringList& lines, const DelimitedImportChoice& choice,
                                                bool setClassFromYear)
{
    // For callers that have only the text lines. No check is made here, so call
    // CheckDelimitedImportLines beforehand if the problems are to be shown.
    QVector<QStringList> split;
    split.reserve(lines.size());
    for (const QString& line : lines)
        split.append(SplitImportLine(line, choice.Delimiter));
    return ApplyDelimitedImportFields(split, choice, setClassFromYear);
}

DelimitedImportCounts ApplyDelimitedImportFields(const QVector<QStringList>& lines,
                                                 const DelimitedImportChoice& choice, bool setClassFromYear)
{
    // Each line finds its competitor, or gets a new slot, and then has its columns applied. Slots
    // are 1-based, and 0 means not found. OverwriteMethod 0 matches by bib, any other value by NAT
    // or FIS number; Overwrite 0 leaves a found competitor alone, 2 replaces it, and any other
    // value updates it. Nothing here asks the user or undoes a change.
    DelimitedImportCounts counts;
    SexType& half = CurrentHalf();
    const QVector<ColumnUse> uses = ResolveUses(choice.ColumnUse);
    const int bibColumn = LastColumnOf(uses, UseKind::Bib);
    const int natColumn = LastColumnOf(uses, UseKind::NatNumber);
    const int fisColumn = LastColumnOf(uses, UseKind::FisNumber);
    const int capacity = CompetitorCapacity(half);
    // Taken once, so that every audit line of this import bears the same time however long it
    // runs.
    const QDateTime when = QDateTime::currentDateTime();
    // The first slot of each bib, upper-cased, as FindCompetitorByBib finds
    // it in the list; a bib not in it is looked for there (the forerunners).
    QHash<QString, int> bibSlots;
    if (choice.OverwriteMethod == 0 && bibColumn >= 0) {
        bibSlots.reserve(half.NumberComps + lines.size());
        // Runs from the last slot to the first because insert overwrites: when slots 4 and 9 share
        // a bib, 4 is written last and stays, which is the first match a search through the list
        // would give.
        for (int i = half.NumberComps; i >= 1; --i)
            bibSlots.insert(half.Comps[i].Bib.toUpper(), i);
    }
    for (const QStringList& fields : lines) {
        int found = 0;
        if (choice.OverwriteMethod == 0) {
            if (bibColumn >= 0) {
                const QString bib = FieldAt(fields, bibColumn).trimmed();
                // A blank bib is not looked up in the hash, since all competitors without a bib
                // share that one key and would be taken for the same person.
                found = bib.isEmpty() ? 0 : bibSlots.value(bib.toUpper());
                if (found == 0)
                    FindCompetitorByBib(half, bib, found);
            }
        } else {
            int byNat = 0;
            int byFis = 0;
            if (natColumn >= 0)
                FindCompetitorByUSSANumber(half, FieldAt(fields, natColumn), byNat);
            if (fisColumn >= 0)
                FindCompetitorByFISNumber(half, FieldAt(fields, fisColumn), byFis);
            // When both numbers find someone, the FIS number wins, even if the NAT number points
            // to another competitor.
            found = byFis > 0 ? byFis : byNat;
        }
        CompetitorType* c = nullptr;
        if (found > 0) {
            ++counts.Duplicates;
            // The line counts as a duplicate and is left out altogether, including its results.
            if (choice.Overwrite == 0)
                continue;
            c = &half.Comps[found];
            if (choice.Overwrite == 2) {
                // Clearing the whole record takes the bib with it, and ApplyUse skips the Bib
                // column, so the bib is put back here. On a plain update the competitor's own bib
                // stays.
                ClearCompetitor(*c);
                if (bibColumn >= 0)
                    c->Bib = FieldAt(fields, bibColumn).trimmed();
                StampCompetitorChange(*c);
            }
        } else {
            // Tested before a slot is taken. The import ends here, and the lines already applied
            // stay in the race; the flag makes the caller show the capacity message instead of the
            // summary.
            if (half.NumberComps >= capacity) {
                counts.CapacityReached = true;
                return counts;
            }
            ++counts.NewCompetitors;
            // The count goes up first, because with 1-based slots the new count is also the new
            // competitor's slot.
            ++half.NumberComps;
            c = &half.Comps[half.NumberComps];
            ClearCompetitor(*c);
            if (bibColumn >= 0) {
                c->Bib = FieldAt(fields, bibColumn).trimmed();
                // A new bib is added at once, so a later line of the same file with that bib is
                // found as a duplicate instead of making a second competitor. The bib is stored as
                // written, and only the key is upper-cased: "a12" is kept and found under "A12".
                if (!bibSlots.isEmpty() || choice.OverwriteMethod == 0)
                    bibSlots.insert(c->Bib.toUpper(), half.NumberComps);
            }
            StampCompetitorChange(*c);
        }
        LineState line;
        line.When = &when;
        // Runs over the uses and not the fields, so a line that is too short has its missing
        // columns applied as empty text.
        for (int col = 0; col < uses.size(); ++col)
            ApplyUse(*c, uses[col], FieldAt(fields, col), setClassFromYear, line, counts);
        // Stamped once the line is applied, which is later than any column.
        StampCompetitorChange(*c);
    }
    return counts;
}

// Every question comes before the first change, so a return of false means that the race was left
// as it was. True means the import was carried through or ended with an error message: the file
// could not be read, or the list became full after some of the lines had been added.
bool RunDelimitedImport(const QString& fileName, const DelimitedImportChoice& choice)
{
    const QVector<ColumnUse> uses = ResolveUses(choice.ColumnUse);
    if (!ImportThirdRunAllowed()) {
        for (const QString& use : choice.ColumnUse) {
            if (use.trimmed().startsWith(QStringLiteral("Third Run "))) {
                Prompt().Error(ImportThirdRunRefusal());
                return false;
            }
        }
    }
    ImportFileLines file;
    if (!ReadImportFileLines(fileName, choice.UTF8, choice.LinesToIgnore, file)) {
        Prompt().Error(ImportReadErrorMessage(fileName));
        return true;
    }
    QVector<QStringList> fields;
    const QVector<ImportFileProblem> problems =
        CheckDelimitedImportLines(file, choice.Delimiter, choice.ColumnUse, &fields);
    // Problems do not forbid the import. If the user goes on, the fields are applied as they are,
    // with whatever the number routines make of them.
    if (!problems.isEmpty() && !Prompt().Confirm(ImportProblemsQuestion(problems)))
        return false;
    // Without a column to match by, no line can be recognised as a duplicate by its number or bib,
    // so the user has to agree to having every line added as new.
    if (choice.OverwriteMethod == 0) {
        if (LastColumnOf(uses, UseKind::Bib) < 0 && !Prompt().InformationOkCancel(ImportNoBibColumnQuestion()))
            return false;
    } else if (LastColumnOf(uses, UseKind::NatNumber) < 0 && LastColumnOf(uses, UseKind::FisNumber) < 0 &&
               !Prompt().InformationOkCancel(ImportNoNumberColumnQuestion())) {
        return false;
    }
    bool setClass = false;
    // Asked only when the answer can matter: there is a birth year column, the race is not
    // Canadian, and the file has lines. Otherwise the class is not derived from the year.
    if (LastColumnOf(uses, UseKind::YearOfBirth) >= 0 && !IsCanadianRace() && !file.Lines.isEmpty())
        setClass = Prompt().Confirm(ImportSetClassQuestion());
    const DelimitedImportCounts counts = ApplyDelimitedImportFields(fields, choice, setClass);
    if (counts.CapacityReached) {
        Prompt().Error(ImportCapacityMessage(CompetitorCapacity(CurrentHalf())));
        return true;
    }
    const QString dnq = ImportDNQMessage(counts.DNQSkipped);
    if (!dnq.isEmpty())
        Prompt().Information(dnq);
    Prompt().Information(ImportSummary(choice.Overwrite, counts.NewCompetitors, counts.Duplicates));
    return true;
}

// ---------------------------------------------------------------- messages

QString ImportThirdRunRefusal()
{
    return QStringLiteral(
        "Third-run timing fields can only be imported into an eligible three-run Alpine slalom race.");
}

QString ImportNoBibColumnQuestion()
{
    return QStringLiteral(
        "A column for 'Bib' was not defined.\r\rA new entry will be created for all entries in the import file");
}

QString ImportNoNumberColumnQuestion()
{
    return QStringLiteral(
        "A column for 'NAT' or 'FIS' was not defined.\r\rA new entry will be created for all entries in the import "
        "file");
}

QString ImportCapacityMessage(int capacity)
{
    return QStringLiteral("Import not completed\r\rCan't have more than ") + QString::number(capacity) +
           QStringLiteral("Competitors!");
}

QString ImportDNQMessage(int skipped)
{
    // Empty text tells the caller to show no message. For 2 skipped runs the message starts "2 2nd
    // run DNQs not overwritten".
    if (skipped <= 0)
        return QString();
    return QString::number(skipped) + Plural(skipped, QStringLiteral(" 2nd run DNQ")) +
           QStringLiteral(" not overwritten") + QStringLiteral("\r\r") +
           QStringLiteral("DNQ values are not overwritten because they are only generated by") + QStringLiteral("\r") +
           QStringLiteral("creating a 2nd run start list when a value for '# qualified 2nd Run' is set");
}

QString ImportSummary(int overwrite, int newCompetitors, int duplicates)
{
    // For 1 new and 2 duplicates with overwrite 1, the text is "1 new competitor imported" and,
    // after the line break, "2 duplicates updated". When duplicates are skipped, the word "new" is
    // left out.
    const QString newWord = overwrite == 0 ? QStringLiteral(" competitor") : QStringLiteral(" new competitor");
    const QString done = overwrite == 0   ? QStringLiteral(" not imported")
                         : overwrite == 1 ? QStringLiteral(" updated")
                                          : QStringLiteral(" replaced");
    return QString::number(newCompetitors) + Plural(newCompetitors, newWord) + QStringLiteral(" imported") +
           QStringLiteral("\r") + QString::number(duplicates) + Plural(duplicates, QStringLiteral(" duplicate")) +
           done;
}

QString ImportSetClassQuestion() { return QStringLiteral("Set Class from YOB?"); }

QString ImportReadErrorMessage(const QString& fileName)
{
    return QStringLiteral("File Error reading Import File\r\r") + fileName;
}

QString ImportDefineColumnsErrorMessage(const QString& fileName)
{
    return QStringLiteral("File Error reading Import File to define columns\r\r") + fileName;
}

QString ImportEmptyFileMessage() { return QStringLiteral("File is empty or doesn't contain any data"); }

QString ImportLockedFileMessage(const QString& fileName)
{
    return fileName + QStringLiteral("\r\r") + QStringLiteral("File is locked by another application!");
}

QString ImportReplaceWarning()
{
    return QStringLiteral(
        "NOTE : You have the import set to 'Replace'.\r\rTHERE IS A SERIOUS RISK OF LOSING DATA!!\r\rContinue?");
}

// ---------------------------------------------------------------- settings files

QString ImportSettingsFolder() { return DataPath() + QStringLiteral("Import Settings"); }

void EnsureImportSettingsFolder()
{
    try {
        const QString folder = ImportSettingsFolder();
        // An existing folder is never touched, so a preset the user has deleted or changed does
        // not come back.
        if (QDir(folder).exists())
            return;
        if (!QDir().mkpath(folder))
            return;
        ImportType preset;
        preset.ColumnUse = {QStringLiteral("Bib"),
                            QStringLiteral("Class"),
                            QStringLiteral("Team"),
                            QStringLiteral("Full Name"),
                            QStringLiteral("First Run Result"),
                            QStringLiteral("Second Run Result"),
                            QStringLiteral("--")};
        QStringList lines = ImportSettingsLines(preset);
        // The preset has no encoding line.
        lines.removeAt(lines.size() - 2);
        QSaveFile file(folder + QDir::separator() + QStringLiteral("DOS tmg format.TindrelImport"));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(EncodeCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
            file.commit();
        }
    } catch (...) {
        // The folder and its preset are a convenience; the dialog still opens.
    }
}

QStringList ImportSettingsLines(const ImportType& options)
{
    const auto element = [](const QString& tag, const QString& value) {
        return QStringLiteral("  <") + tag + QLatin1Char('>') + value + QStringLiteral("</") + tag + QLatin1Char('>');
    };
    // The reader works line by line, so each element needs a line of its own, and the column uses
    // must stay in column order, because their position is all that ties them to a column.
    QStringList lines{QStringLiteral("<?xml version='1.0' ?>"), QStringLiteral("<ImportOptions>")};
    lines << element(QStringLiteral("Delimiter"), QString::number(options.Delimiter))
          << element(QStringLiteral("LinesToIgnore"), QString::number(options.LinesToIgnore))
          << element(QStringLiteral("Overwrite"), QString::number(options.Overwrite));
    for (const QString& use : options.ColumnUse)
        lines << element(QStringLiteral("ColumnUse"), use);
    lines << element(QStringLiteral("UTFEight"), options.UTF8 ? QStringLiteral("Y") : QStringLiteral("N"))
          << QStringLiteral("</ImportOptions>");
    return lines;
}

bool WriteImportSettingsFile(const QString& fileName, const ImportType& options)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = EncodeCp1252(ImportSettingsLines(options).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // QSaveFile puts the new file in place only on commit, so a short or failed write returns
    // false and leaves an existing file as it was.
    return file.write(bytes) == bytes.size() && file.commit();
}

void ImportSettingsReader::ReadImportSettingsLine(const QString& raw)
{
    // Once the closing tag has been seen, the rest of the file is ignored. The test for '?' passes
    // over the XML declaration, and a line without '<' holds no element.
    if (done_ || !raw.contains(QLatin1Char('<')) || raw.contains(QLatin1Char('?')))
        return;
    const QString line = raw.trimmed();
    const qsizetype close = line.indexOf(QLatin1Char('>'));
    // For "<Delimiter>1</Delimiter>" the '>' is at 10, so the name is the 9 characters from 1,
    // "Delimiter". The rest is "1</Delimiter>", and what stands before its last '<' gives the
    // value "1". The name in the closing tag is not compared.
    const QString name = close < 0 ? line.mid(1) : line.mid(1, close - 1);
    QString value;
    if (close >= 0) {
        const QString rest = line.mid(close + 1);
        const qsizetype last = rest.lastIndexOf(QLatin1Char('<'));
        value = last < 0 ? QString() : rest.left(last);
    }
    if (!inside_) {
        // Nothing counts until the opening ImportOptions tag has been read, so the elements of
        // another kind of file are not taken over.
        inside_ = name == u"ImportOptions";
        return;
    }
    if (name == u"/ImportOptions") {
        done_ = true;
        return;
    }
    // Evaluated only for the elements that need it. Elements with an unknown name fall through and
    // are ignored, and uses are appended, so the options should start without columns.
    const auto number = [&value] { return static_cast<int32_t>(StrToInt64Safe(value)); };
    if (name == u"Delimiter")
        options_.Delimiter = number();
    else if (name == u"LinesToIgnore")
        options_.LinesToIgnore = number();
    else if (name == u"Overwrite")
        options_.Overwrite = number();
    else if (name == u"ColumnUse")
        options_.ColumnUse.append(value.trimmed());
    else if (name == u"UTFEight")
        options_.UTF8 = value == u"Y";
}

ImportType ReadImportSettings(const QByteArray& bytes)
{
    // Elements the file does not have keep the defaults of ImportType, as with the preset, which
    // has no encoding line.
    ImportType options;
    ImportSettingsReader reader(options);
    for (const QString& line : SplitTextLines(DecodeCp1252(bytes)))
        reader.ReadImportSettingsLine(line);
    return options;
}
