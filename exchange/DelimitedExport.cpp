/*
 * Turns a range of competitors into delimited text, one line each, and saves and loads the options
 * that shape it. A catalogue, built once, ties each column name to a quoting flag and a function
 * that computes the value. BuildExportLine looks up the chosen names there, ExportLines adds the
 * header, ExportFileBytes encodes the lines and WriteExportFile puts them on disk. The competitors
 * and the race header come from the current half, so the right half must be current before an
 * export starts. The options travel separately, as a small tagged text file that is written whole
 * and read back line by line.
 */
#include "exchange/DelimitedExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <functional>
#include <limits>
#include <vector>

#include "core/Cp1252.h"
#include "core/DataFolder.h"
#include "core/DropDownLists.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "scoring/Judged.h"
#include "scoring/Points.h"
#include "scoring/Ranks.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "scoring/SpeedTraps.h"

namespace {

// Both the catalogue and ThirdRunValue build on this prefix, and its closing blank is part of it:
// what follows is compared as the bare item name.
const QString ThirdRunPrefix = QStringLiteral("Third Run ");
// Compared character by character with the text of the speed routine, so the blanks around the
// question mark count.
const QString NoSpeed = QStringLiteral("    ? ");

// What a column's value is computed from.
struct Row {
    // A reference, so a Row must not outlive the competitor it was made for. BuildExportLine makes
    // one per line and drops it at the end.
    const CompetitorType& C;
    int Slot;
    // Start and Fini are the first and last slot of the export; the race points are computed over
    // this range, not from the competitor alone.
    int Start;
    int Fini;
    // Already brought into 0 to 3 by BuildExportLine.
    int TimeFormat;
};

struct Column {
    QString Name;
    // Marks a text column. Quotes are written only when the export options ask for them as well.
    bool Quoted;
    std::function<QString(const Row&)> Value;
};

// h:mm:ss with six decimals, empty for 0.
QString TodText(int64_t micro) { return TrimText(FormatMicroseconds(micro, 15)); }
// For ranks and years, where 0 means that there is none: the field stays empty instead of showing
// a 0.
QString EmptyWhenZero(int64_t value) { return value == 0 ? QString() : QString::number(value); }
// A null character would otherwise end up in the file as a character of its own.
QString LetterOrEmpty(QChar c) { return c.isNull() ? QString() : QString(c); }
QString Decimals(int64_t value, int decimals) { return FixedToStr(value, 0, decimals); }
// Intermediate times keep their thousandths whatever time format the export uses. The width only
// pads the text, and trimming takes the padding off again.
QString SplitText(int ms) { return TrimText(FormatMillisecondsThousandths(ms, 12)); }

// Builds the columns in the order in which ExportColumnNames lists them. The names are also what
// settings files store and what the lookup uses, so renaming one here makes saved settings lose
// that column.
std::vector<Column> MakeCatalogue()
{
    std::vector<Column> cols;
    const auto add = [&cols](const QString& name, bool quoted, std::function<QString(const Row&)> value) {
        cols.push_back({name, quoted, std::move(value)});
    };
    // These three helpers return a function that holds its own copy of the name or code. It must
    // be a copy, as the argument is gone long before the first row is exported.
    const auto third = [](const QString& name) {
        return [name](const Row& r) { return ThirdRunValue(name, r.C, r.Slot, r.TimeFormat); };
    };
    const auto result = [](int code) {
        return [code](const Row& r) { return TrimText(RunResultForExport(r.C, code, r.TimeFormat)); };
    };
    const auto rank = [](int code) {
        return [code](const Row& r) { return EmptyWhenZero(RankInRun(r.C, r.Slot, code)); };
    };

    add(QStringLiteral("Bib"), true, [](const Row& r) { return r.C.Bib; });
    add(QStringLiteral("Start Number"), true, [](const Row& r) { return r.C.StartNumber; });
    add(QStringLiteral("Class"), true, [](const Row& r) { return ClassText(r.C); });
    add(QStringLiteral("Team"), true, [](const Row& r) { return r.C.Team; });
    add(QStringLiteral("Club/Quota"), true, [](const Row& r) { return r.C.ClubQuota; });
    add(QStringLiteral("Full Name"), true, [](const Row& r) { return r.C.Name; });
    add(QStringLiteral("First"), true, [](const Row& r) { return FirstNameOf(r.C); });
    add(QStringLiteral("Last"), true, [](const Row& r) { return LastNameOf(r.C); });
    add(QStringLiteral("Year of Birth"), false, [](const Row& r) { return EmptyWhenZero(r.C.YearOfBirth); });
    add(QStringLiteral("NAT Number"), true, [](const Row& r) { return r.C.USSANumber; });
    add(QStringLiteral("FIS Number"), false, [](const Row& r) { return r.C.FISNumber; });
    add(QStringLiteral("USCSA Number"), false, [](const Row& r) { return r.C.USCSANumber; });
    add(QStringLiteral("Para Class"), false, [](const Row& r) { return r.C.ParaClass; });
    add(QStringLiteral("First Run Result"), true, result(1));
    add(QStringLiteral("First Run Rank"), false, rank(1));
    add(QStringLiteral("Second Run Result"), true, result(2));
    add(QStringLiteral("Second Run Rank"), false, rank(2));
    // These words must match the comparisons in ThirdRunValue exactly; a name that is only listed
    // here would export as an empty field.
    QStringList thirdNames = {QStringLiteral("Result"),           QStringLiteral("Rank"),
                              QStringLiteral("Start TOD"),        QStringLiteral("Finish TOD"),
                              QStringLiteral("Hand Time Start"),  QStringLiteral("Hand Time Finish"),
                              QStringLiteral("Hand Time Elapsed"), QStringLiteral("Sys B Start"),
                              QStringLiteral("Sys B Finish"),     QStringLiteral("Sys B Elapsed")};
    for (int k = 1; k <= 6; ++k)
        thirdNames << QStringLiteral("Intermediate %1").arg(k);
    for (int k = 1; k <= 3; ++k)
        thirdNames << QStringLiteral("Speed %1").arg(k);
    for (const QString& n : thirdNames)
        add(ThirdRunPrefix + n, true, third(ThirdRunPrefix + n));
    // Code 9999 asks the result and rank routines for the combined result, where 1, 2 and 3 stand
    // for single runs.
    add(QStringLiteral("Combined Result"), true, result(9999));
    add(QStringLiteral("Combined Rank"), false, rank(9999));
    for (int run = 1; run <= 2; ++run) {
        const QString which = run == 1 ? QStringLiteral("First") : QStringLiteral("Second");
        // The loop variables are captured by value in all these loops: the functions run after the
        // loops have ended.
        add(which + QStringLiteral(" Run Start TOD"), true,
            [run](const Row& r) { return TodText(r.C.Time[run].MicroStart); });
        add(which + QStringLiteral(" Run Finish TOD"), true,
            [run](const Row& r) { return TodText(r.C.Time[run].MicroFinish); });
    }
    for (int run = 1; run <= 2; ++run) {
        const QString which = run == 1 ? QStringLiteral("First") : QStringLiteral("Second");
        add(QStringLiteral("Hand Timing ") + which + QStringLiteral(" Run Start TOD"), true,
            [run](const Row& r) { return TodText(r.C.Time[run].Alt1Start); });
        add(QStringLiteral("Hand Timing ") + which + QStringLiteral(" Run Finish TOD"), true,
            [run](const Row& r) { return TodText(r.C.Time[run].Alt1Fini); });
    }
    for (int run = 1; run <= 2; ++run) {
        const QString which = run == 1 ? QStringLiteral("First") : QStringLiteral("Second");
        add(QStringLiteral("System B ") + which + QStringLiteral(" Run Start TOD"), true,
            [run](const Row& r) { return TodText(r.C.Time[run].Alt2Start); });
        add(QStringLiteral("System B ") + which + QStringLiteral(" Run Finish TOD"), true,
            [run](const Row& r) { return TodText(r.C.Time[run].Alt2Fini); });
    }
    add(QStringLiteral("Race Points"), false, [](const Row& r) {
        // NoRacePoints is a marker for a competitor without points and gives an empty field, so
        // that 0 points can still be told apart from none.
        const int32_t points = RacePointsFromTime(r.C, r.Start, r.Fini);
        return points == NoRacePoints ? QString() : Decimals(points, 2);
    });
    const QStringList disciplines = {QStringLiteral("DH"), QStringLiteral("SL"), QStringLiteral("GS"),
                                     QStringLiteral("SG"), QStringLiteral("AC"), QStringLiteral("KK")};
    // The point arrays count from 1 and the name list from 0, hence i - 1 in the name and i in the
    // value.
    for (int i = 1; i <= 6; ++i)
        add(QStringLiteral("NAT ") + disciplines[i - 1] + QStringLiteral(" Points"), false,
            [i](const Row& r) { return Decimals(r.C.UssaPoints[i], 2); });
    for (int i = 1; i <= 6; ++i)
        add(QStringLiteral("FIS ") + disciplines[i - 1] + QStringLiteral(" Points"), false,
            [i](const Row& r) { return Decimals(r.C.FisPoints[i], 2); });
    add(QStringLiteral("Sex (Masters or XC)"), true, [](const Row& r) { return LetterOrEmpty(r.C.MastersSex); });
    add(QStringLiteral("Amount Paid"), false, [](const Row& r) { return Decimals(r.C.AmountPaid, 2); });
    add(QStringLiteral("Notes"), true, [](const Row& r) { return r.C.Notes; });
    add(QStringLiteral("Distance (XC)"), false, [](const Row& r) { return QString::number(r.C.Distance); });
    for (int i = 1; i <= 2; ++i)
        add(QStringLiteral("Custom %1").arg(i), true, [i](const Row& r) { return r.C.Custom[i]; });
    for (int i = 1; i <= 2; ++i)
        add(QStringLiteral("Cross Reference %1").arg(i), true, [i](const Row& r) { return r.C.XRef[i]; });
    for (int run = 1; run <= 2; ++run)
        for (int k = 1; k <= 6; ++k)
            add(QStringLiteral("Intermediate %1 Run %2").arg(k).arg(run), true,
                [run, k](const Row& r) { return SplitText(GetRunTime(r.C, 10 * run + k)); });
    for (int run = 1; run <= 2; ++run)
        for (int k = 1; k <= 3; ++k)
            add(QStringLiteral("Speed %1 Run %2").arg(k).arg(run), true,
                [run, k](const Row& r) { return TrimText(SpeedForExport(r.C.Time[run], k)); });
    const QStringList rounds = {QStringLiteral("Finals"), QStringLiteral("Semi-Finals"),
                                QStringLiteral("Quarter-Finals")};
    for (int round = 1; round <= 3; ++round) {
        const QString prefix = QStringLiteral("HP/SS ") + rounds[round - 1];
        for (int run = 1; run <= 3; ++run) {
            for (int j = 1; j <= 6; ++j)
                add(prefix + QStringLiteral(", Run %1, Judge %2").arg(run).arg(j), false, [round, run, j](const Row& r) {
                    // The last digit of the stored score is cut, not rounded, before one decimal
                    // is shown: 857 goes on as 85. The score for the run is treated alike, while
                    // the round total keeps two decimals.
                    return Decimals(r.C.HalfPRound[round].Run[run].Score[j] / 10, 1);
                });
            add(prefix + QStringLiteral(", Run %1, Score For Run").arg(run), false, [round, run](const Row& r) {
                return Decimals(JudgedRunScore(r.C.HalfPRound[round].Run[run]) / 10, 1);
            });
        }
        add(prefix + QStringLiteral(", Score For Round"), false,
            [round](const Row& r) { return Decimals(JudgedTotal(r.C.HalfPRound[round]), 2); });
    }
    add(QStringLiteral("TTR G/R"), false, [](const Row& r) { return r.C.TTRGR; });
    add(QStringLiteral("TTR Nationality"), false, [](const Row& r) { return r.C.TTRNationality; });
    add(QStringLiteral("TTR Sponsor"), false, [](const Row& r) { return r.C.TTRSponsor; });
    add(QStringLiteral("TTR Birthdate"), false, [](const Row& r) { return r.C.TTRBirthdate; });
    add(QStringLiteral("TTR ID"), false, [](const Row& r) { return r.C.TTRID; });
    add(QStringLiteral("Snowboard Heat"), false, [](const Row& r) { return LetterOrEmpty(r.C.MastersSex); });
    const QStringList rankNames = {QStringLiteral("Finals"), QStringLiteral("Semi Finals"),
                                   QStringLiteral("Quarter Finals")};
    for (int round = 1; round <= 3; ++round)
        add(QStringLiteral("HP/SS ") + rankNames[round - 1] + QStringLiteral(" Rank"), false, [round](const Row& r) {
            return EmptyWhenZero(JudgedRank(r.C.HalfPRound[round], r.Slot, round));
        });
    add(QStringLiteral("XC Seed"), false, [](const Row& r) { return r.C.XCSeed; });
    const QStringList xc = {QStringLiteral("Sprint"), QStringLiteral("Distance"), QStringLiteral("Combined")};
    for (int i = 1; i <= 3; ++i)
        add(QStringLiteral("NAT XC ") + xc[i - 1] + QStringLiteral(" Points"), false,
            [i](const Row& r) { return Decimals(r.C.XCPoints[i], 2); });
    for (int i = 1; i <= 3; ++i)
        add(QStringLiteral("FIS XC ") + xc[i - 1] + QStringLiteral(" Points"), false,
            [i](const Row& r) { return Decimals(r.C.XCFISPoints[i], 2); });
    for (int run = 1; run <= 2; ++run) {
        add(QStringLiteral("Telemark Raw Result Run %1").arg(run), false,
            [run](const Row& r) { return TrimText(RunResultTextNoPenalty(r.C, run)); });
        add(QStringLiteral("Telemark Gate Penalty Run %1").arg(run), false,
            [run](const Row& r) { return QString::number(r.C.Time[run].TeleGate); });
        add(QStringLiteral("Telemark Jump Penalty Run %1").arg(run), false,
            [run](const Row& r) { return QString::number(r.C.Time[run].TeleJump); });
    }
    return cols;
}

// Built on first use and constant afterwards. The positions kept in CatalogueIndex rely on this.
const std::vector<Column>& Catalogue()
{
    static const std::vector<Column> catalogue = MakeCatalogue();
    return catalogue;
}

// Name to position in the catalogue.
const QHash<QString, int>& CatalogueIndex()
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> out;
        const std::vector<Column>& cols = Catalogue();
        for (int i = 0; i < static_cast<int>(cols.size()); ++i)
            out.insert(cols[static_cast<size_t>(i)].Name, i);
        return out;
    }();
    return index;
}

// The value as its field: no character of it ends the line or the field.
QString FieldSafe(QString value, QChar delimiter)
{
    // Each character is replaced by one blank, so the length stays the same. With a tab as
    // delimiter, commas are left alone.
    for (QChar& c : value)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == delimiter)
            c = QLatin1Char(' ');
    return value;
}

// Keeps a number that is too large from wrapping into a plausible one: 4294967297 would become 1
// when cut to 32 bits, and gives 0 here.
int32_t ToInt32OrZero(int64_t value)
{
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(value);
}

}  // namespace

// ============================================================== catalogue

const QStringList& ExportColumnNames()
{
    static const QStringList names = [] {
        QStringList out;
        for (const Column& c : Catalogue())
            out << c.Name;
        return out;
    }();
    return names;
}

bool ExportColumnQuoted(const QString& name)
{
    // A name that is not in the catalogue counts as unquoted. The end check has to come first, as
    // the iterator may not be read there.
    const auto it = CatalogueIndex().constFind(name);
    return it != CatalogueIndex().constEnd() && Catalogue()[static_cast<size_t>(*it)].Quoted;
}

// ============================================================== time formats

const QStringList& ExportTimeFormatItems()
{
    // The position in this list is the format number that is stored in the options and switched on
    // in RunResultForExport, so the order must not change.
    static const QStringList items = {QStringLiteral("h:mm:ss.hh   (default)"),
                                      QStringLiteral("h:mm:ss.t     (to 1/10)"), QStringLiteral("h:mm:ss"),
                                      QStringLiteral("sss.hh         (number format)")};
    return items;
}

// Anything outside 0 to 3, such as a 7 from an edited settings file, falls back to the default
// format.
int ExportTimeFormatOf(int timeFormat) { return timeFormat >= 0 && timeFormat <= 3 ? timeFormat : 0; }

int ExportTimeFormatOfText(const QString& shown)
{
    const QStringList& items = ExportTimeFormatItems();
    // The shown text must match in full, including its inner blanks. The default item is not
    // tested, since it and any unknown text both give 0.
    for (int i = 3; i >= 1; --i)
        if (shown == items[i])
            return i;
    return 0;
}

// ============================================================== values

QString QuoteField(const QString& text, bool quoted)
{
    // A text that is just one null character counts as empty.
    const QString value = text.size() == 1 && text[0].isNull() ? QString() : text;
    if (!quoted)
        return value;
    QString doubled = value;
    // Quotes inside the value are doubled so that they do not end the field: 5" pole becomes "5""
    // pole". An empty value still gets its pair of quotes.
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

// Formats one result in the chosen time format. For 83456 ms, format 0 gives 1:23.45, format 1
// gives 1:23.4, format 2 gives 1:23 and format 3 gives 83.45; digits are cut, never rounded.
QString RunResultForExport(const CompetitorType& competitor, int code, int timeFormat)
{
    const int ms = GetRunTime(competitor, code);
    // Without a time there is nothing to format, so the result text takes over. It may change the
    // program-wide precision, which the guard puts back.
    if (ms == 0) {
        const TimePrecisionScope keep;
        return RunResultText(competitor, code);
    }
    switch (ExportTimeFormatOf(timeFormat)) {
    case 1:
        return TrimText(FormatMillisecondsAt(ms, 15, 10));
    case 2:
        return TrimText(FormatWholeSeconds(ms / 1000, 10));
    case 3:
        // Plain seconds with no minutes, so that a spreadsheet can read a number. The hundredths
        // are padded to two digits: 83056 ms is 83.05, where 83.5 would be another time.
        return QString::number(ms / 1000) + QLatin1Char('.') +
               QString::number((ms / 10) % 100).rightJustified(2, QLatin1Char('0'));
    default:
        return TrimText(FormatMillisecondsAt(ms, 15, 100));
    }
}

// Tells two cases without a speed apart: the placeholder stays when at least one of the trap's two
// times was recorded, and the field is empty when neither was.
QString SpeedForExport(const TimeType& run, int trap)
{
    const QString speed = SpeedTrapSpeedWithUnit(run, trap);
    if (speed != NoSpeed)
        return speed;
    return run.MicroStartOfSpeed[trap] != 0 || run.MicroEndOfSpeed[trap] != 0 ? NoSpeed : QString();
}

// Computes a third-run field from its full column name. It serves the catalogue's functions and
// also BuildExportLine directly, for names with the prefix that the catalogue does not hold.
QString ThirdRunValue(const QString& name, const CompetitorType& competitor, int slot, int timeFormat)
{
    const HeaderDataType& header = CurrentHalf().NonComp.Header;
    // Third-run columns carry data only in a plain alpine slalom set to three runs. In other races
    // they stay empty, even if the third run still holds times.
    if (!IsPlainAlpineSlalom(header) || header.NumRuns != 3 || !name.startsWith(ThirdRunPrefix))
        return QString();
    const TimeType& run = competitor.Time[3];
    const QString what = name.mid(ThirdRunPrefix.size());
    if (what == u"Result")
        return RunResultForExport(competitor, 3, timeFormat);
    if (what == u"Rank")
        return EmptyWhenZero(RankInRun(competitor, slot, 3));
    if (what == u"Start TOD")
        return TodText(run.MicroStart);
    if (what == u"Finish TOD")
        return TodText(run.MicroFinish);
    if (what == u"Hand Time Start")
        return TodText(run.Alt1Start);
    if (what == u"Hand Time Finish")
        return TodText(run.Alt1Fini);
    // The elapsed times are kept in microseconds like the times of day, so the same formatter
    // serves both.
    if (what == u"Hand Time Elapsed")
        return TodText(run.Alt1Elapsed);
    if (what == u"Sys B Start")
        return TodText(run.Alt2Start);
    if (what == u"Sys B Finish")
        return TodText(run.Alt2Fini);
    if (what == u"Sys B Elapsed")
        return TodText(run.Alt2Elapsed);
    for (int k = 1; k <= 6; ++k)
        if (what == QStringLiteral("Intermediate %1").arg(k))
            return SplitText(GetRunTime(competitor, 30 + k));
    for (int k = 1; k <= 3; ++k)
        if (what == QStringLiteral("Speed %1").arg(k))
            return SpeedForExport(run, k);
    return QString();
}

// ============================================================== lines

QChar ExportDelimiterChar(const ExportType& options)
{
    // Only 1 means tab; every other number means comma.
    return options.Delimiter == 1 ? QLatin1Char('\t') : QLatin1Char(',');
}

QString BuildExportLine(const ExportType& options, int slot, int start, int fini)
{
    // The result texts set the program's precision while they format.
    const TimePrecisionScope keep;
    const QChar delimiter = ExportDelimiterChar(options);
    const CompetitorType& c = CurrentHalf().Comps[slot];
    // The format is normalised once here, so the column functions can hand it on as it is.
    const Row row{c, slot, start, fini, ExportTimeFormatOf(options.TimeFormat)};
    const QHash<QString, int>& index = CatalogueIndex();
    QString line;
    bool first = true;
    for (const QString& name : options.ExportColumn) {
        QString value;
        // A name that is not found still takes up a field, which keeps the later columns under
        // their headers.
        const auto it = index.constFind(name);
        if (it != index.constEnd()) {
            const Column& col = Catalogue()[static_cast<size_t>(*it)];
            value = col.Value(row);
            // Third-run texts are trimmed before quoting, as blanks inside the quotes would become
            // part of the value. Columns not marked as quoted go out bare whatever the options
            // say.
            if (col.Quoted)
                value = QuoteField(name.startsWith(ThirdRunPrefix) ? TrimText(value) : value,
                                   options.QuotedTextFields);
        } else if (name.startsWith(ThirdRunPrefix)) {
            value = QuoteField(TrimText(ThirdRunValue(name, c, slot, row.TimeFormat)), options.QuotedTextFields);
        }
        // The flag is needed because an empty line does not mean that no field was written: an
        // empty first field followed by A must give ",A", not "A".
        if (!first)
            line += delimiter;
        first = false;
        // Runs after quoting, so a delimiter inside quotes becomes a blank too. Even a reader that
        // splits without regard to quotes then finds the right number of fields.
        line += FieldSafe(value, delimiter);
    }
    return line;
}

// Joins the chosen names in the order in which BuildExportLine writes their values.
QString BuildHeaderLine(const ExportType& options)
{
    if (!options.IncludeHeaderLine)
        return QString();
    const QChar delimiter = ExportDelimiterChar(options);
    QStringList names;
    for (const QString& name : options.ExportColumn) {
        // A comma stays in a quoted name (it is the catalogue's text); in a
        // bare one it would split the header out of line with the data, so
        // it becomes a blank, as in a value. A line end never stays.
        QString safe = name;
        for (QChar& c : safe)
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || (delimiter == u'\t' && c == u'\t') ||
                (!options.QuotedTextFields && c == delimiter))
                c = QLatin1Char(' ');
        // With quoting on, every name is quoted, including those of number columns whose values
        // stay bare.
        names << QuoteField(safe, options.QuotedTextFields);
    }
    return names.join(delimiter);
}

QStringList ExportLines(const ExportType& options, int start, int fini)
{
    QStringList lines;
    // Checked here as well, because BuildHeaderLine returns an empty text when the header is off,
    // and that would become a blank first line.
    if (options.IncludeHeaderLine)
        lines << BuildHeaderLine(options);
    // Both ends are included. With start above fini the result is the header alone, or no line at
    // all.
    for (int slot = start; slot <= fini; ++slot)
        lines << BuildExportLine(options, slot, start, fini);
    return lines;
}

QByteArray ExportFileBytes(const ExportType& options, int start, int fini)
{
    const QStringList lines = ExportLines(options, start, fini);
    QByteArray bytes;
    // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding. It belongs
    // to UTF-8 output only; in Windows-1252 it would show up as three stray characters.
    if (options.ExportUTF8)
        bytes = QByteArrayLiteral("\xEF\xBB\xBF");
    for (const QString& line : lines) {
        bytes += options.ExportUTF8 ? line.toUtf8() : EncodeCp1252(line);
        // The last line gets its line end too.
        bytes += "\r\n";
    }
    return bytes;
}

void WriteExportFile(const QString& fileName, const ExportType& options, int start, int fini)
{
    // The content is complete before the disk is touched, so an error while formatting leaves an
    // existing file as it was.
    const QByteArray bytes = ExportFileBytes(options, start, fini);
    QFile existing(fileName);
    // QSaveFile refuses to open over a file that is not writable, so the owner's write permission
    // is added first. If that fails, the open below reports it.
    if (existing.exists())
        existing.setPermissions(existing.permissions() | QFileDevice::WriteOwner);
    // Writes to a temporary file that takes the place of the target only in commit. Until then the
    // previous export stays whole, also when the disk fills up.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        // Read before cancelWriting, which sets an error text of its own and would hide the real
        // cause.
        const QString reason = file.errorString();
        file.cancelWriting();
        throw EExportFileError(QStringLiteral("Cannot write %1: %2").arg(fileName, reason));
    }
}

// Gives out the variable itself, so callers both read and set the folder through it. It is empty
// at start-up and nothing here saves it.
QString& LastExportFolder()
{
    static QString folder;
    return folder;
}

// ============================================================== settings files

QString ExportSettingsFolder() { return QDir(DataPath()).filePath(QStringLiteral("Export Settings")); }

// Sets only the columns, in the order of the fields; the other options keep the defaults of
// ExportType.
ExportType DOSTmgExportPreset()
{
    ExportType preset;
    preset.ExportColumn = {QStringLiteral("Bib"),
                           QStringLiteral("Class"),
                           QStringLiteral("Team"),
                           QStringLiteral("Full Name"),
                           QStringLiteral("First Run Result"),
                           QStringLiteral("Second Run Result"),
                           QStringLiteral("Combined Result")};
    return preset;
}

QString EnsureExportSettingsFolder()
{
    const QString folder = ExportSettingsFolder();
    try {
        // The preset is written only when the folder is newly made. An operator who deletes or
        // changes it later does not get it back at the next call.
        if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
            WriteExportSettingsFile(QDir(folder).filePath(ExportPresetFileName), DOSTmgExportPreset(), false);
    } catch (const std::exception&) {
        // A folder that cannot be made shows up in the dialog itself.
    }
    // The path is returned even if the folder could not be made, so a caller cannot take it as
    // proof that the folder exists.
    return folder;
}

QStringList ExportSettingsLines(const ExportType& options, bool withUTF8)
{
    // Puts a whole element on one line. The reader depends on this, as it looks at single lines
    // and does not join them.
    const auto element = [](const QString& tag, const QString& value) {
        return QStringLiteral("  <") + tag + QLatin1Char('>') + value + QStringLiteral("</") + tag + QLatin1Char('>');
    };
    const auto tf = [](bool b) { return b ? QStringLiteral("T") : QStringLiteral("F"); };
    QStringList lines;
    lines << QStringLiteral("<?xml version='1.0' ?>") << QStringLiteral("<ExportOptions>");
    lines << element(QStringLiteral("Delimiter"), QString::number(options.Delimiter));
    lines << element(QStringLiteral("TimeFormat"), QString::number(options.TimeFormat));
    lines << element(QStringLiteral("Quoted"), tf(options.QuotedTextFields));
    lines << element(QStringLiteral("Header"), tf(options.IncludeHeaderLine));
    for (const QString& column : options.ExportColumn)
        lines << element(QStringLiteral("ExportColumn"), TrimText(column));
    // When the element is left out, a later reading keeps the ExportType default for UTF-8.
    if (withUTF8)
        lines << element(QStringLiteral("ExportUTFEight"), tf(options.ExportUTF8));
    lines << QStringLiteral("</ExportOptions>");
    return lines;
}

void WriteExportSettingsFile(const QString& fileName, const ExportType& options, bool withUTF8)
{
    WriteListFile(fileName, ExportSettingsLines(options, withUTF8));
}

// Takes one line and moves the reading along: before the options element, inside it, done. The
// state lives in the reading, so the caller only has to feed the lines in order.
void ReadExportSettingsLine(const QString& line, ExportSettingsReading& reading)
{
    // The question mark test skips the XML declaration; lines without a tag carry nothing to read.
    if (reading.Done || !line.contains(QLatin1Char('<')) || line.contains(QLatin1Char('?')))
        return;
    const QString t = TrimText(line);
    const qsizetype gt = t.indexOf(QLatin1Char('>'));
    // For <Delimiter>1</Delimiter> the first > is at position 10, so the name is the 9 characters
    // from position 1. A closing tag keeps its slash, which is how /ExportOptions is recognised
    // below.
    const QString name = gt < 0 ? QString() : t.mid(1, gt - 1);
    QString value;
    if (gt >= 0) {
        const QString rest = t.mid(gt + 1);
        // The last < is where the closing tag starts, so a < inside the value survives. Without a
        // closing tag the value stays empty.
        const qsizetype lt = rest.lastIndexOf(QLatin1Char('<'));
        if (lt >= 0)
            value = rest.left(lt);
    }
    // Whatever comes before the opening tag is ignored. The tag itself starts from fresh options,
    // so elements absent from the file keep their defaults.
    if (!reading.InOptions) {
        if (name == u"ExportOptions") {
            reading.InOptions = true;
            reading.Options = ExportType{};
        }
        return;
    }
    ExportType& o = reading.Options;
    if (name == u"/ExportOptions")
        reading.Done = true;
    else if (name == u"Delimiter")
        o.Delimiter = ToInt32OrZero(StrToInt64Safe(value));
    else if (name == u"TimeFormat")
        o.TimeFormat = ToInt32OrZero(StrToInt64Safe(value));
    else if (name == u"Quoted")
        o.QuotedTextFields = value == u"T";
    else if (name == u"Header")
        o.IncludeHeaderLine = value == u"T";
    else if (name == u"ExportUTFEight")
        o.ExportUTF8 = value == u"T";
    else if (name == u"ExportColumn")
        o.ExportColumn << TrimText(value);
}

ExportType ReadExportSettingsLines(const QStringList& lines)
{
    ExportSettingsReading reading;
    for (const QString& line : lines) {
        ReadExportSettingsLine(line, reading);
        // Nothing after the closing tag is looked at. If that tag is absent, the options gathered
        // up to the last line are returned.
        if (reading.Done)
            break;
    }
    return reading.Options;
}
