/*
 * Holds the competitor editor's rules: which fields a race shows, how a competitor's values become
 * texts, and how edited texts return to the record. EditorVisibilityFor works from the race header
 * alone, while PointsToGrid and ShowRunFields fill the fields from a working copy. Result, start
 * and finish texts enter that copy through the Apply functions; ReadBackEditor collects the
 * remaining fields and adds audit lines for changed runs. WriteBackIfStampUnchanged comes last and
 * replaces the competitor in the race only if its change stamp is still the one seen at opening.
 * PointsSportOf and PointsCell serve reading and writing alike, so a grid row maps to the same
 * stored value both ways.
 */
#include "competitors/logic/EditCompRules.h"

#include "core/CodeTables.h"
#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "scoring/AuditLines.h"
#include "scoring/Heats.h"
#include "scoring/Judged.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"

namespace {

const QString Unit = QStringLiteral("EditComp");

// Decides whether ShowRunFields shows two times for a run, so a ParaEvent flag on a race that is
// not alpine has no effect there.
bool isPara(const HeaderDataType& h) { return IsAlpineRace(h) && h.ParaEvent; }

}  // namespace

// The order of the tests decides when a header has several of these flags set. Masters is what
// remains when none applies; h.Masters itself is not read.
PointsSport PointsSportOf(const HeaderDataType& header)
{
    if (header.XC)
        return PointsSport::CrossCountry;
    if (header.Freestyle)
        return PointsSport::Freeski;
    if (header.Snowboard)
        return PointsSport::Snowboard;
    if (IsAlpineRace(header))
        return PointsSport::Alpine;
    return PointsSport::Masters;
}

bool IsJudgedEvent(const HeaderDataType& header)
{
    return IsHalfPipe(header) || IsSlopestyle(header) || IsBigAir(header);
}

// ShowRunFields and ReadBackEditor both go by this to handle three runs instead of two, so the
// third run is shown and stored under the same condition.
bool IsThreeRunSlalomHeader(const HeaderDataType& header) { return header.NumRuns == 3 && IsPlainAlpineSlalom(header); }

// Flags are worked out from the header without looking at a competitor. After an exception the
// caller gets the flags set so far, the others keeping their defaults.
EditorVisibility EditorVisibilityFor(const HeaderDataType& h)
{
    EditorVisibility v;
    try {
        const bool alpine = IsAlpineRace(h);
        const bool masters = h.Masters;
        const bool snowboard = h.Snowboard;
        const bool freeski = h.Freestyle;
        const bool xc = h.XC;
        const bool fis = IsFISLevelRace(h);
        const bool judged = IsJudgedEvent(h);
        const bool cross = IsCrossEvent(h);
        const PointsSport sport = PointsSportOf(h);

        v.NationalNumberCaption = h.LGB + QStringLiteral(" Number");
        v.NationalPointsCaption = h.LGB + QStringLiteral(" Points");
        v.ClassMaxLength = xc ? 5 : 4;

        v.StartNumber = !xc;
        v.FISNumber = fis;
        v.DistanceSeed = xc;
        // ReadBackEditor repeats this condition before it stores MastersSex. If the two differ, a
        // hidden field could overwrite the stored letter or a shown one be ignored.
        v.GenderHeat = masters || xc || ((snowboard || freeski) && judged);
        // One field serves two purposes: the heat letter in judged snowboard and freeski events,
        // the gender elsewhere. Both end up in MastersSex.
        const bool heatLetter = (snowboard || freeski) && judged;
        v.GenderHeatCaption = heatLetter ? QStringLiteral("            Heat") : QStringLiteral("Gender (M/F)");
        v.GenderHeatMaxLength = heatLetter ? 1 : 0;
        v.GenderAsWord = v.GenderHeat && (masters || xc);
        v.ClassCaption = v.GenderAsWord ? QStringLiteral("Class (1..14)") : QStringLiteral("Class (eg J-1)");
        v.SnowSeed = !(xc || masters || judged || cross);
        v.PreQualify = judged;
        v.TTRGR = h.TTR || snowboard;
        v.TTRGRCaption = h.TTR ? QStringLiteral("TTR G/R") : QStringLiteral("     G/R");
        v.TTROther = h.TTR;
        v.USCSA = h.USCSAEvent;
        v.TelemarkRun1 = h.TelemarkEvent;
        v.TelemarkRun2 = h.TelemarkEvent && h.NumRuns >= 2;
        v.Para = isPara(h);

        // Points grid.
        v.NationalHeader = !masters;
        // Cross country shows its three FIS rows even when the race is not at FIS level; the rows
        // from 4 on need that level.
        v.FISHeader = xc || fis;
        for (int r = 1; r <= 3; ++r) {
            v.NationalCell[r] = !masters;
            v.FISCell[r] = xc || fis;
        }
        // The cells shown follow the rows PointsCell can store: 4 for freeski, 6 for alpine, 7 for
        // snowboard. A cell shown beyond them would lose its text, since GridToPoints skips a row
        // without a store.
        v.NationalCell[4] = alpine || snowboard || freeski;
        v.NationalCell[5] = alpine || snowboard;
        v.NationalCell[6] = alpine || snowboard;
        v.NationalCell[7] = snowboard;
        v.FISCell[4] = fis && !xc;
        v.FISCell[5] = fis && (alpine || snowboard || masters);
        v.FISCell[6] = fis && (alpine || snowboard);
        v.FISCell[7] = fis && snowboard;
        v.Row7CellsEnabled = snowboard;

        // Each table needs seven entries, with empty texts filling the end, because the loop below
        // reads labels[r - 1] for every grid row whatever the sport.
        static const char* const alpineLabels[] = {
            "Downhill", "Slalom", "Giant Slalom", "Super-G", "Alpine Combined", "Kinder Kombi", ""};
        static const char* const snowboardLabels[] = {"Slopestyle", "Slalom",    "Giant Slalom", "Super-G",
                                                      "Half Pipe",  "Boarder X", "PGS"};
        static const char* const freeskiLabels[] = {"Half Pipe", "SkiCross", "Slopestyle", "Big Air", "", "", ""};
        static const char* const xcLabels[] = {"Sprint", "Distance", "Combined (n/a)", "", "", "", ""};
        const char* const* labels = alpineLabels;
        switch (sport) {
        case PointsSport::CrossCountry: labels = xcLabels; break;
        case PointsSport::Freeski: labels = freeskiLabels; break;
        case PointsSport::Snowboard: labels = snowboardLabels; break;
        case PointsSport::Alpine:
        case PointsSport::Masters: labels = alpineLabels; break;
        }
        for (int r = 1; r <= PointsRows; ++r)
            v.RowLabel[r] = QLatin1String(labels[r - 1]);
        // Masters have no national cells, so their labels for these rows appear only when the FIS
        // cells do.
        for (int r = 1; r <= 3; ++r)
            v.RowLabelShown[r] = !masters || fis;
        v.RowLabelShown[4] = !xc && (alpine || snowboard || freeski || (masters && fis));
        v.RowLabelShown[5] = !xc && !freeski && (snowboard || alpine || masters);
        v.RowLabelShown[6] = sport == PointsSport::Alpine || sport == PointsSport::Snowboard;
        v.RowLabelShown[7] = sport == PointsSport::Snowboard;

        // The enabled label marks the row of the race's own discipline. In alpine and masters
        // races RaceType is the row number itself.
        switch (sport) {
        case PointsSport::Alpine:
        case PointsSport::Masters:
            for (int r = 1; r <= 6; ++r)
                v.RowLabelEnabled[r] = h.RaceType == r;
            break;
        case PointsSport::Snowboard:
            v.RowLabelEnabled[1] = IsSlopestyle(h);
            // Row 1 is Slopestyle, so the timed disciplines sit one row lower than their RaceType:
            // type 2 enables row 3, Giant Slalom.
            for (int r = 2; r <= 4; ++r)
                v.RowLabelEnabled[r] = h.RaceType == r - 1;
            v.RowLabelEnabled[5] = IsHalfPipe(h);
            v.RowLabelEnabled[6] = cross;
            v.RowLabelEnabled[7] = IsParallelRace(h);
            break;
        case PointsSport::Freeski:
            v.RowLabelEnabled[1] = IsHalfPipe(h);
            v.RowLabelEnabled[2] = IsSkiCross(h);
            v.RowLabelEnabled[3] = IsSlopestyle(h);
            v.RowLabelEnabled[4] = IsBigAir(h);
            break;
        case PointsSport::CrossCountry:
            v.RowLabelEnabled[1] = h.RaceType == 4;
            v.RowLabelEnabled[2] = h.RaceType >= 1 && h.RaceType <= 3;
            break;
        }

        // Result rows.
        v.ThreeRunSlalom = IsThreeRunSlalomHeader(h);
        // Cross events keep the run rows beside their rounds; judged events and cross country
        // replace them with rows of their own.
        v.RunResult[1] = !xc && !judged;
        v.RunResult[2] = v.RunResult[1] && h.NumRuns >= 2;
        v.RunResult[3] = v.ThreeRunSlalom;
        v.JudgedRounds = judged;
        v.CrossRounds = cross;
        // Judged events stop at three rounds and cross events go on to five, the same limits
        // ShowRunFields uses when it fills the round texts.
        v.Round[1] = judged || cross;
        v.Round[2] = v.Round[1] && h.SnowboardRounds > 1;
        v.Round[3] = v.Round[1] && h.SnowboardRounds > 2;
        v.Round[4] = cross && h.SnowboardRounds > 3;
        v.Round[5] = cross && h.SnowboardRounds > 4;
        v.PublishedStart = xc && h.XCRaceType != 2;
        v.XCTimes = xc;
        v.Pursuit = xc && h.XCRaceType == 3;
        // The second run is skied in the other technique, so a classic race names Freestyle here.
        v.PursuitCaption = h.XCClassic ? QStringLiteral("2nd Run (Freestyle)") : QStringLiteral(" 2nd Run (Classic)");
    }
    LOG_CATCH(Unit, 801)
    return v;
}

// ---------------------------------------------------------------- points grid

int32_t* PointsCell(CompetitorType& c, PointsSport sport, int row, bool fis)
{
    // The pointer leads into c and is good only as long as c is. A null pointer means the sport
    // stores nothing in that cell, and callers must test for it.
    if (row < 1 || row > PointsRows)
        return nullptr;
    switch (sport) {
    // For example, row 2 with fis set gives XCFISPoints[2], while row 4 gives null because cross
    // country has three rows.
    case PointsSport::CrossCountry: return row <= 3 ? &(fis ? c.XCFISPoints : c.XCPoints)[row] : nullptr;
    case PointsSport::Freeski: return row <= 4 ? &(fis ? c.FreestyleFISPoints : c.FreestylePoints)[row] : nullptr;
    // Snowboard uses the full grid, so the range test at the top is limit enough.
    case PointsSport::Snowboard: return &(fis ? c.SBFISPoints : c.SBPoints)[row];
    case PointsSport::Alpine: return row <= 6 ? &(fis ? c.FisPoints : c.UssaPoints)[row] : nullptr;
    // Masters have no national points, so that column is null in every row; the FIS column shares
    // the alpine store.
    case PointsSport::Masters: return fis && row <= 5 ? &c.FisPoints[row] : nullptr;
    }
    return nullptr;
}

PointsGridTexts PointsToGrid(const CompetitorType& competitor, PointsSport sport)
{
    PointsGridTexts texts;
    try {
        // PointsCell hands out writable pointers because GridToPoints needs them. Here the values
        // are only read, so the caller's const record stays unchanged.
        CompetitorType& c = const_cast<CompetitorType&>(competitor);  // read only
        for (int r = 1; r <= PointsRows; ++r) {
            // A cell without a store keeps an empty text, which sets it apart from stored points
            // of zero.
            if (const int32_t* p = PointsCell(c, sport, r, false))
                texts.National[r] = FixedToStr(*p, 0, 2);
            if (const int32_t* p = PointsCell(c, sport, r, true))
                texts.FIS[r] = FixedToStr(*p, 0, 2);
        }
    }
    LOG_CATCH(Unit, 802)
    return texts;
}

void GridToPoints(const PointsGridTexts& texts, PointsSport sport, CompetitorType& competitor)
{
    try {
        // The reverse of PointsToGrid in hundredths: 4512 is shown as "45.12" and read back as
        // 4512. Text in a cell the sport does not store is passed over.
        for (int r = 1; r <= PointsRows; ++r) {
            if (int32_t* p = PointsCell(competitor, sport, r, false))
                *p = StrToHundredths(texts.National[r]);
            if (int32_t* p = PointsCell(competitor, sport, r, true))
                *p = StrToHundredths(texts.FIS[r]);
        }
    }
    LOG_CATCH(Unit, 803)
}

// ---------------------------------------------------------------- run results

QString CombinedCodeWarning(int run, const QString& text, const HeaderDataType& header)
{
    if (header.RaceLevel == QLatin1Char('M'))
        return QString();
    const QString upper = text.toUpper();
    // Runs 1 and 2 are checked for codes ending in 2, run 3 for codes ending in 3. Typing "dnf2"
    // in run 1 becomes "DNF2" and is refused; the whole text must match, so a plain "DNF" passes.
    const QString digit = run == 3 ? QStringLiteral("3") : QStringLiteral("2");
    for (const char* word : {"NPS", "DNS", "DNF", "DSQ"}) {
        if (upper == QLatin1String(word) + digit) {
            switch (run) {
            case 1: return QStringLiteral("NPS2, DNS2, DNF2 and DSQ2 may only be set ECOM event.");
            case 2: return QStringLiteral("NPS2, DNS2, DNF2 and DSQ2 may only be set ECOM events for 1st run.");
            default: return QStringLiteral("NPS3, DNS3, DNF3 and DSQ3 may only be set ECOM events for 2nd run.");
            }
        }
    }
    return QString();
}

void ApplyRunResultText(CompetitorType& competitor, int run, QString& text, const HeaderDataType& header)
{
    try {
        TimeType& r = competitor.Time[run];
        // Taken before the text is applied, because SetRunResultFromText writes straight into the
        // competitor's run.
        const TimeType copy = r;
        const QString warning = CombinedCodeWarning(run, text, header);
        if (!warning.isEmpty()) {
            // Emptied through the reference, so the caller's text is cleared too. The empty text
            // then goes into the run like a typed one, and the refused code never reaches it.
            text.clear();
            Prompt().Warning(warning);
        }
        SetRunResultFromText(r, text);
        // Keeps digits finer than the hundredths compared here. If a run of 61.234 is set again
        // from the text "61.23", both agree at two decimals and the earlier record is put back
        // whole; a real change such as "61.24" stays.
        if (r.Status == 1 && RunElapsedAtPrecision(r, 2) == RunElapsedAtPrecision(copy, 2))
            r = copy;
    }
    LOG_CATCH(Unit, 804)
}

void ApplyXCFinishText(TimeType& run, QString& text)
{
    try {
        const QString upper = TrimText(text).toUpper();
        // Status codes as used here: 0 DNS, 1 a finish time, 2 DNF, 4 DSQ, 6 NPS. A DSQ or NPS
        // keeps its times, a DNS clears start and finish, and a DNF clears the finish but keeps
        // the start.
        auto dsq = [&] { run.Status = 4; };
        auto dns = [&] {
            run.MicroStart = 0;
            run.MicroFinish = 0;
            run.Status = 0;
        };
        auto dnf = [&] {
            run.MicroFinish = 0;
            run.Status = 2;
        };
        auto nps = [&] { run.Status = 6; };
        // Whole words are tested before single letters because the letters overlap: "NPS" contains
        // an S and would otherwise become DNS. Among the letters Q comes before S for the same
        // reason, so "DSQX" is still a DSQ.
        if (upper == QLatin1String("DSQ"))
            dsq();
        else if (upper == QLatin1String("DNS"))
            dns();
        else if (upper == QLatin1String("DNF"))
            dnf();
        else if (upper == QLatin1String("NPS"))
            nps();
        else if (upper.contains(QLatin1Char('Q')))
            dsq();
        else if (upper.contains(QLatin1Char('S')))
            dns();
        else if (upper.contains(QLatin1Char('F')))
            dnf();
        else if (upper.contains(QLatin1Char('P')))
            nps();
        else {
            int64_t micro = 0;
            // Text that is neither a code nor a readable time leaves the run as it was, finish and
            // status included.
            if (ParseMicroTimeText(text, micro)) {
                run.MicroFinish = micro;
                run.Status = 1;
            }
        }
    }
    LOG_CATCH(Unit, 805)
}

void ApplyXCStartText(TimeType& run, QString& text)
{
    try {
        int64_t micro = 0;
        // The status is not touched here. ShowRunFields settles it later, so a run without a
        // finish turns from DNS to DNF once it has a start.
        if (ParseMicroTimeText(text, micro))
            run.MicroStart = micro;
    }
    LOG_CATCH(Unit, 806)
}

void ApplyPublishedStartText(TimeType& run, QString& text)
{
    try {
        // The published start is kept in milliseconds, unlike the actual start and finish, which
        // are in microseconds. The two need different parsers.
        int32_t ms = 0;
        if (ParseTimeText(text, ms))
            run.AssStart = ms;
    }
    LOG_CATCH(Unit, 807)
}

// ---------------------------------------------------------------- amount, year of birth

namespace {
bool startsWithC(const QString& text)
{
    // The empty test must come first, since text[0] needs at least one character.
    return !text.isEmpty() && (text[0] == QLatin1Char('C') || text[0] == QLatin1Char('c'));
}
}  // namespace

QString AmountPaidText(int32_t amount)
{
    // AmountPaidComp is a marker stored in place of an amount, so it has to be caught before the
    // value is formatted as money.
    return amount == AmountPaidComp ? QStringLiteral("Comp") : FixedToStr(amount, 0, 2);
}

// Any text that begins with C in either case counts, so "Comp" from AmountPaidText reads back as
// the marker, and so does a bare "c".
int32_t ParseAmountPaid(const QString& text) { return startsWithC(text) ? AmountPaidComp : StrToHundredths(text); }

QString YearOfBirthWarning(const QString& text, int raceYear)
{
    // An empty field is accepted, so the year of birth stays optional.
    if (text.isEmpty())
        return QString();
    const int64_t year = StrToInt64Safe(text);
    // Both ends are included. With a race year of 2024, "2024" passes, while "2025" and a
    // two-digit "98" are warned about.
    if (year >= 1900 && year <= raceYear)
        return QString();
    return text + QStringLiteral("\r\rInvalid year of birth, must be in the range 1900 - ") + QString::number(raceYear);
}

QString ClassAfterYearOfBirth(const QString& yearText, const QString& currentClass, bool canadian)
{
    // A Canadian class is not derived from age; ShowNationalListEntry likewise takes it from the
    // list.
    if (canadian)
        return currentClass;
    const QString ageClass = AgeClassForBirthYear(static_cast<int>(StrToInt64Safe(yearText)));
    // A year that yields no age class must not wipe a class already chosen.
    return ageClass.isEmpty() ? currentClass : ageClass;
}

// ---------------------------------------------------------------- duplicates

QString DuplicateWarning(const SexType& half, int editWho, DuplicateField field, const QString& text)
{
    try {
        // Blank fields are not compared, or two competitors without a bib would be reported.
        if (TrimText(text).isEmpty())
            return QString();
        // Both sides are put in upper case, so "Smith" and "SMITH" are the same name. Blanks are
        // not trimmed, so "12 " does not match "12".
        const QString upper = text.toUpper();
        for (int i = 1; i <= half.NumberComps; ++i) {
            // The competitor being edited still stands in this slot and would match its own
            // unchanged text.
            if (i == editWho)
                continue;
            const CompetitorType& c = half.Comps[i];
            switch (field) {
            case DuplicateField::Bib:
                if (c.Bib.toUpper() == upper)
                    return text + QStringLiteral("\r\rCompetitor with this bib already exists!");
                // Leaves the switch only; the loop goes on to the next competitor.
                break;
            case DuplicateField::StartNumber:
                if (c.StartNumber.toUpper() == upper)
                    return text + QStringLiteral("\r\rCompetitor with this start number already exists!");
                break;
            case DuplicateField::Name:
                if (c.Name.toUpper() == upper)
                    return text + QStringLiteral("\r\rCompetitor with this name already exists!");
                break;
            }
        }
    }
    LOG_CATCH(Unit, 809)
    return QString();
}

// ---------------------------------------------------------------- OK

bool NameGiven(const QString& name) { return !TrimText(name).isEmpty(); }

// The keys in originalAudit must be joined in this same order, because ReadBackEditor decides by
// plain comparison whether a run was edited.
QString RunAuditKey(const QString& result, const QString& gate, const QString& rule) { return result + gate + rule; }

void ReadBackEditor(const EditCompFields& f, const FixedArray<QString, 3>& originalAudit, const HeaderDataType& h,
                    CompetitorType& c)
{
    try {
        const EditorVisibility v = EditorVisibilityFor(h);
        c.QVID = RemoveTabs(f.QVID);
        c.Bib = RemoveTabs(f.Bib);
        c.StartNumber = RemoveTabs(f.StartNumber);
        c.USSANumber = RemoveTabs(f.USSANumber);
        c.FISNumber = RemoveTabs(f.FISNumber);
        c.Name = RemoveTabs(f.Name);
        c.YearOfBirth = static_cast<int32_t>(StrToInt64Safe(f.YearOfBirth));
        c.Team = RemoveTabs(f.Team);
        c.ClubQuota = RemoveTabs(f.Club);
        c.CompClass = RemoveTabs(f.Class);
        // Outside a collegiate event the stored class is kept, while the USCSA number is read back
        // in any event.
        if (h.USCSAEvent)
            c.USCSAClass = RemoveTabs(f.USCSAClass);
        c.USCSANumber = RemoveTabs(f.USCSANumber);
        c.AmountPaid = ParseAmountPaid(f.AmountPaid);
        c.Notes = RemoveTabs(f.Notes);
        c.Distance = static_cast<int32_t>(StrToInt64Safe(f.Distance));
        c.XCSeed = RemoveTabs(f.Seed);
        // Only the first character is stored: "Female" gives F, a heat letter goes in as it is,
        // and an empty field gives a blank. In other races the stored letter is kept.
        if (h.Masters || h.XC || ((h.Snowboard || h.Freestyle) && IsJudgedEvent(h)))
            c.MastersSex = f.GenderHeat.isEmpty() ? QLatin1Char(' ') : f.GenderHeat[0];
        GridToPoints(f.Points, PointsSportOf(h), c);
        c.TTRGR = RemoveTabs(f.TTRGR);
        c.TTRNationality = RemoveTabs(f.TTRNationality);
        c.TTRSponsor = RemoveTabs(f.TTRSponsor);
        c.TTRBirthdate = RemoveTabs(f.TTRBirthdate);
        c.TTRID = RemoveTabs(f.TTRID);
        // Outside a three-run slalom the third run's gate, rule and notes are left as they were.
        const int runs = v.ThreeRunSlalom ? 3 : 2;
        for (int r = 1; r <= runs; ++r) {
            TimeType& t = c.Time[r];
            // The result text itself is not parsed in this function; times and codes must already
            // be in the copy through ApplyRunResultText.
            t.GateNumber = static_cast<int32_t>(StrToInt64Safe(f.Gate[r]));
            t.DSQRule = f.Rule[r];
            t.DSQGateJudge = f.DSQJudge[r];
            t.DSQNote = f.DSQNote[r];
        }
        c.SnowSeed = f.SnowSeed;
        c.SnowboardPreQ = f.PreQualify;
        // A separate loop after the gates and rules are stored, so the result text written to the
        // audit line is built from the new values. A run whose key is unchanged gets no line.
        for (int r = 1; r <= runs; ++r) {
            if (RunAuditKey(f.Result[r], f.Gate[r], f.Rule[r]) != originalAudit[r])
                AddAuditLine(c.Time[r], RunResultWithDSQReason(c, r), QStringLiteral("Edit Competitor"));
        }
        c.Custom[1] = TrimText(f.Custom[1]);
        c.Custom[2] = TrimText(f.Custom[2]);
        // The four texts go in pairs: 1 and 2 are gate and jump of the first run, 3 and 4 those of
        // the second.
        c.Time[1].TeleGate = static_cast<int32_t>(StrToInt64Safe(f.Tele[1]));
        c.Time[1].TeleJump = static_cast<int32_t>(StrToInt64Safe(f.Tele[2]));
        c.Time[2].TeleGate = static_cast<int32_t>(StrToInt64Safe(f.Tele[3]));
        c.Time[2].TeleJump = static_cast<int32_t>(StrToInt64Safe(f.Tele[4]));
    }
    LOG_CATCH(Unit, 810)
}

// ---------------------------------------------------------------- run rows

namespace {
// Cross country: a run without a finish that is neither DSQ nor NPS is DNF
// when it started, DNS otherwise.
void settleXCStatus(TimeType& run)
{
    // A finish of 0 means there is none. With a start the status becomes 2, without one 0,
    // whatever it was before, so a finish time that was removed cannot leave status 1 behind.
    if (run.Status != 4 && run.Status != 6 && run.MicroFinish == 0)
        run.Status = run.MicroStart != 0 ? 2 : 0;
}

QString xcFinishText(const TimeType& run)
{
    // Status is tested before the time because a disqualified run may still hold a finish.
    // ApplyXCFinishText reads both words back to the same status.
    if (run.Status == 4)
        return QStringLiteral("DSQ");
    if (run.Status == 6)
        return QStringLiteral("NPS");
    return TrimText(FormatMicroseconds(run.MicroFinish, 15));
}
}  // namespace

// Takes the competitor as writable because in cross country it settles run statuses while showing
// them, so calling it can change the working copy.
RunRowsView ShowRunFields(CompetitorType& c, const HeaderDataType& h)
{
    RunRowsView view;
    try {
        const bool xc = h.XC;
        const bool judged = IsJudgedEvent(h);
        const bool cross = IsCrossEvent(h);
        const bool threeRun = IsThreeRunSlalomHeader(h);
        const int runs = threeRun ? 3 : 2;
        for (int r = 1; r <= runs; ++r) {
            const TimeType& t = c.Time[r];
            view.Result[r] = TrimText(RunResultTextNoPenalty(c, r));
            view.GateLabel[r] = QStringLiteral("Gate #");
            view.GateLabelShown[r] = !xc && t.Status == 4;
            // A para run with a time is shown twice: the actual time in the result field and the
            // adjusted one in the gate label. The gate number stays hidden, since that needs
            // status 4.
            if (r <= 2 && isPara(h) && t.Status == 1) {
                // The factor is set to 0 on a copy, so the actual time can be formatted without
                // losing the competitor's own factor.
                CompetitorType actual = c;
                actual.ParaFactor = 0;
                view.Result[r] = TrimText(RunResultTextNoPenalty(actual, r));
                view.GateLabel[r] =
                    QStringLiteral("<--- Actual Time    Adjusted Time --->  ") + RunResultTextNoPenalty(c, r);
                view.GateLabelShown[r] = true;
            }
            bool runRow = true;
            if (r == 2)
                runRow = h.NumRuns >= 2;
            if (r == 3)
                runRow = threeRun;
            view.Gate[r] = QString::number(t.GateNumber);
            view.GateShown[r] = !xc && t.Status == 4 && runRow;
            view.Rule[r] = t.DSQRule;
            // Applies to the second run alone: in judged and cross events its rule, judge and note
            // fields stay hidden.
            const bool run2Plain = r != 2 || (!judged && !cross);
            // A rule can go with a DSQ or an NPS, while the gate, judge and note belong to a DSQ
            // only.
            view.RuleShown[r] = !xc && (t.Status == 4 || t.Status == 6) && run2Plain;
            view.JudgeNoteShown[r] = !xc && t.Status == 4 && run2Plain;
        }
        if (xc) {
            // Must run before the texts are built, so that the finish and elapsed texts see the
            // settled status.
            settleXCStatus(c.Time[1]);
            const TimeType& t = c.Time[1];
            view.PublishedStart = TrimText(FormatMillisecondsThousandths(t.AssStart, 15));
            view.ActualStart = TrimText(FormatMicroseconds(t.MicroStart, 15));
            view.Finish = xcFinishText(t);
            view.Elapsed = XCRunResultText(c, 1);
            // The same test sets Pursuit in EditorVisibilityFor. In other cross-country races the
            // second run is neither settled nor shown.
            if (h.XCRaceType == 3) {
                settleXCStatus(c.Time[2]);
                const TimeType& t2 = c.Time[2];
                view.PursuitStart = TrimText(FormatMicroseconds(t2.MicroStart, 15));
                view.PursuitFinish = xcFinishText(t2);
                view.PursuitElapsed = XCRunResultText(c, 2);
            }
        }
        if (judged) {
            for (int r = 1; r <= 3; ++r)
                view.Round[r] = JudgedTotalText(c.HalfPRound[r]);
        } else if (cross) {
            for (int r = 1; r <= 5; ++r)
                view.Round[r] = HeatRankText(c.BXRound[r]);
        }
    }
    LOG_CATCH(Unit, 811)
    return view;
}

// ---------------------------------------------------------------- write back

QString NewTimingDataText()
{
    return QStringLiteral(
        "New timing data arrived for this competitor while the editor was open.\r\r"
        "The new timing data has been kept. Please reopen the editor to make your changes.");
}

bool WriteBackIfStampUnchanged(SexType& half, int slot, const CompetitorType& copy, int64_t openedStamp)
{
    try {
        CompetitorType& target = half.Comps[slot];
        // A different stamp means the race's record changed after the editor opened. The whole
        // copy is then refused, not merged, so the newer data stays as it is.
        if (target.ChangeStamp != openedStamp) {
            Prompt().Information(NewTimingDataText());
            return false;
        }
        // Replaces the complete record, including fields the editor does not show, so the copy
        // must have been taken from this same slot. False goes back both for a refusal and after
        // an exception.
        target = copy;
        return true;
    }
    LOG_CATCH(Unit, 812)
    return false;
}
