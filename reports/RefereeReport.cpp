/*
 * Works out which competitors of a run belong on the referee's form, writes the window's edits
 * back into the race records and fills the form's named text fields. The slot functions pick the
 * competitors, and FillRefereeReport turns their lists into rows and boxes. AddRefereeDsq and
 * StoreRefereeRun change the race half directly, so a form filled earlier keeps its old texts
 * until it is filled again. StoreRefereeRun finds competitors by id, so a row needs the id from
 * RefereeCompetitorId before it can be stored. RefereeReportDesign hands out one shared form,
 * which is why each fill starts by clearing it.
 */
#include "reports/RefereeReport.h"

#include <limits>

#include "core/ChangeStamps.h"
#include "core/CodeTables.h"
#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "reports/ReportWording.h"
#include "scoring/AuditLines.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"

namespace {

const QString ReportUnit = QStringLiteral("PrintGraphicsNew");
const QString WindowUnit = QStringLiteral("RefereeReport");

bool validRun(int run) { return run >= 1 && run <= 3; }

QString memo(int n) { return QStringLiteral("Memo") + QString::number(n); }

// Builds names such as "Q10F". These and the memo names must match what FieldNames lists, or
// SetRefereeField logs an error and drops the text.
QString qField(int row, char column) { return QStringLiteral("Q%1%2").arg(row).arg(QLatin1Char(column)); }

// Heading and plural are separate because the NPS section uses a different word for each.
QString tooManyText(const QString& heading, int room, const QString& plural)
{
    return QStringLiteral(
               "Too many %1!\r\rThere is only room on the form for\r%2 %3 to be listed. The remaining\r"
               "will need to be written manually!")
        .arg(heading)
        .arg(room)
        .arg(plural);
}

// Puts the bibs into the boxes first..first+room-1; one more gives the warning.
void fillBoxes(RefereeReportFields& form, const QStringList& bibs, int first, int room, const QString& warning)
{
    // With first 37 and room 10, the bibs go into Memo37 to Memo46. An eleventh bib gives one
    // warning and ends the loop, while exactly ten give none.
    for (int i = 0; i < bibs.size(); ++i) {
        if (i == room) {
            Prompt().Warning(warning);
            return;
        }
        form.SetRefereeField(memo(first + i), bibs[i]);
    }
}

}  // namespace

// ---------------------------------------------------------------- who is listed

bool RefereeRunCounts(const CompetitorType& competitor, int run)
{
    if (!validRun(run))
        return false;
    // For run 1 the loop has no turns, so anyone counts. For run 3 it checks runs 1 and 2.
    for (int r = 1; r < run; ++r)
        if (competitor.Time[r].Status != 1)
            return false;
    return true;
}

QList<int> RefereeStatusSlots(const SexType& half, int run, int status)
{
    QList<int> found;
    if (!validRun(run))
        return found;
    for (int i = 1; i <= half.NumberComps; ++i) {
        const CompetitorType& c = half.Comps[i];
        // Someone with status 1 in run 1 and 0 in run 2 is a DNS of run 2. Someone with status 2
        // in run 1 is left out of the run 2 lists, whatever run 2 holds.
        if (c.Time[run].Status == status && RefereeRunCounts(c, run))
            found << i;
    }
    return found;
}

QStringList RefereeStatusBibs(const SexType& half, int run, int status)
{
    QStringList bibs;
    for (int i : RefereeStatusSlots(half, run, status))
        bibs << half.Comps[i].Bib;
    return bibs;
}

// Unlike RefereeStatusSlots, this does not ask about earlier runs: a status 4 in run 2 is listed
// even when run 1 was not finished with status 1.
QList<int> RefereeDsqSlots(const SexType& half, int run)
{
    QList<int> found;
    if (!validRun(run))
        return found;
    for (int i = 1; i <= half.NumberComps; ++i)
        if (half.Comps[i].Time[run].Status == 4)
            found << i;
    return found;
}

// Nine DSQs fill rows 2 to 10; ten need row 1 as well.
int RefereeFirstDsqRow(int dsqCount) { return dsqCount < RefereeDsqRowCount ? 2 : 1; }

// ---------------------------------------------------------------- texts

QString RefereeClockText(const QTime& time)
{
    const int h = time.hour();
    // Hours 0 and 12 both show as 12, so 0:05 becomes "12:05 AM" and 13:07 becomes "1:07 PM".
    const int twelve = h % 12 == 0 ? 12 : h % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(twelve)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(h < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

// The edit has room for one value, so a rule hides the gate number. RefereeGateText, for the
// printed form, shows both.
QString RefereeGateEditText(const TimeType& run)
{
    if (!run.DSQRule.isEmpty())
        return run.DSQRule;
    return run.GateNumber == 0 ? QString() : QString::number(run.GateNumber);
}

QString RefereeGateText(const TimeType& run)
{
    // Trimming is only for the test; the rule itself is printed as stored. Gate 12 with rule "abc"
    // gives "12, abc".
    if (run.GateNumber > 0 && !TrimText(run.DSQRule).isEmpty())
        return QString::number(run.GateNumber) + QStringLiteral(", ") + run.DSQRule;
    if (run.GateNumber > 0)
        return QString::number(run.GateNumber);
    return run.DSQRule;
}

void StoreRefereeGateEdit(TimeType& run, const QString& text)
{
    const QString trimmed = TrimText(text);
    bool whole = false;
    const int gate = trimmed.toInt(&whole);
    // "12" sets the gate, while "0", "-3" and "12a" are stored as the rule.
    if (whole && gate > 0)
        run.GateNumber = gate;
    else
        run.DSQRule = trimmed;
}

QString RefereeCancelNote(int count)
{
    if (count == 1)
        return QStringLiteral(
            "NOTE: Even though you've hit Cancel the DSQ added has already been set as DSQ.\rTo change it back use "
            "the Edit Competitor screen.");
    if (count > 1)
        return QStringLiteral("NOTE: Even though you've hit Cancel the ") + QString::number(count) +
               QStringLiteral(" DSQs added have already been set as DSQ.") + QStringLiteral("\r") +
               QStringLiteral("To change them back use the Edit Competitor screen.");
    return QString();
}

QStringList PackRefereeBibLines(const QStringList& bibs, int lineCount, const std::function<bool(const QString&)>& fits)
{
    QStringList lines;
    // All lines are created up front, so the result has lineCount entries even when the bibs run
    // out early.
    for (int i = 0; i < lineCount; ++i)
        lines << QString();
    if (lineCount <= 0)
        return lines;
    int line = 0;
    for (const QString& bib : bibs) {
        // The trim removes the two leading blanks when the line was still empty.
        QString next = TrimText(lines[line] + QStringLiteral("  ") + bib);
        // If fits allows 8 characters and there are two lines, 101 to 105 pack as "101  102" and
        // "103  104..."; 105 is dropped.
        if (!fits(next) && line + 1 < lineCount) {
            ++line;
            next = TrimText(lines[line] + QStringLiteral("  ") + bib);
        }
        // Reached with no further line to move to, or with a bib too wide even for the fresh line.
        // Later bibs are not tried, so the list never skips one and carries on. A single line gets
        // no dots.
        if (!fits(next)) {
            if (lineCount > 1)
                lines[line] += QStringLiteral("...");
            break;
        }
        lines[line] = next;
    }
    return lines;
}

// ---------------------------------------------------------------- the window's changes

bool AddRefereeDsq(SexType& half, int run, const QString& typedBib, int* slot)
{
    try {
        const QString bib = TrimText(typedBib);
        if (bib.isEmpty()) {
            Prompt().Warning(QStringLiteral("No Bib entered!"));
            return false;
        }
        // Slots start at 1, so 0 can mean not found. The loop stops at the first match, so of two
        // equal bibs the lower slot is taken.
        int found = 0;
        for (int i = 1; i <= half.NumberComps && found == 0; ++i)
            if (half.Comps[i].Bib == bib)
                found = i;
        if (found == 0) {
            Prompt().Warning(QStringLiteral("Bib ") + bib + QStringLiteral(" not found!"));
            return false;
        }
        CompetitorType& c = half.Comps[found];
        if (c.Time[run].Status == 4) {
            Prompt().Warning(QStringLiteral("Bib ") + bib + QStringLiteral(" is already DSQ for run ") +
                             QString::number(run) + QStringLiteral("."));
            return false;
        }
        // The status comes first because the audit text below is built from the competitor's
        // result, which must already be the disqualification.
        SetRunStatus(c, run, 4);
        {
            // The braces end the precision object's life right after the audit line, before the
            // change is stamped.
            TimePrecisionScope precision;
            AddAuditLine(c.Time[run], RunResultWithDSQReason(c, run), QLatin1String(AuditSourceRefereeReport));
        }
        StampCompetitorChange(c);
        // Written only on success; after a warning the caller's variable keeps its old value.
        if (slot)
            *slot = found;
        return true;
    }
    LOG_CATCH(WindowUnit, 8200)
    return false;
}

QString RefereeDsqSetText(const QString& bib) { return QStringLiteral("Bib ") + bib + QStringLiteral(" set to DSQ"); }

int32_t RefereeCompetitorId(CompetitorType& competitor)
{
    // Showing a row is no change: the competitor gets its id without a
    // change stamp, so the backup and the change feed see nothing new.
    if (competitor.CompID == 0) {
        const int32_t id = NextCompID();
        // Checked before anything is stored, because id + 1 would overflow a 32-bit integer. The
        // throw is not caught here and reaches the caller.
        if (id == std::numeric_limits<int32_t>::max())
            throw EIntOverflow("Integer overflow");
        competitor.CompID = id;
        SetNextCompID(id + 1);
    }
    return competitor.CompID;
}

// The run's own texts are stored even when there are no rows. The run is used as an index and must
// be valid.
void StoreRefereeRun(SexType& half, int run, const QString& note, const QString& published, const QString& deadline,
                     const QList<RefereeDsqEntry>& rows)
{
    try {
        RunDataType& data = half.NonComp.RunData[run];
        data.RefereeNote = note;
        data.RefereePublished = published;
        data.RefereeDeadline = deadline;
        for (const RefereeDsqEntry& row : rows) {
            // Without this skip, a row tied to nobody would match the first competitor that has no
            // id yet.
            if (row.CompID == 0)
                continue;
            for (int i = 1; i <= half.NumberComps; ++i) {
                CompetitorType& c = half.Comps[i];
                if (c.CompID != row.CompID)
                    continue;
                TimeType& t = c.Time[run];
                // A copy from before the edits, so that rows left as they were cause no stamp and
                // only real changes are marked.
                const TimeType before = t;
                StoreRefereeGateEdit(t, row.Gate);
                t.DSQGateJudge = row.Judge;
                t.DSQNote = row.Note;
                if (!(t == before))
                    StampCompetitorChange(c);
                break;
            }
        }
    }
    LOG_CATCH(WindowUnit, 8201)
}

// ---------------------------------------------------------------- the form's fields

const QStringList& RefereeReportFields::FieldNames()
{
    // Built once, on first use: 2 general names, 12 header names, 60 DSQ cells and 95 memos, 169
    // in all. The list carries the order, since the hash that holds the fields has none.
    static const QStringList names = [] {
        QStringList n{QStringLiteral("SpecialNote"), QStringLiteral("Run")};
        for (int i = 1; i <= 12; ++i)
            n << QStringLiteral("H") + QString::number(i);
        for (int row = 1; row <= RefereeDsqRowCount; ++row)
            for (char col : {'A', 'B', 'C', 'D', 'E', 'F'})
                n << qField(row, col);
        for (int i = 1; i <= RefereeMemoCount; ++i)
            n << memo(i);
        return n;
    }();
    return names;
}

// Creates the full set of fields; the setters only look names up and never add one.
RefereeReportFields::RefereeReportFields()
{
    for (const QString& name : FieldNames())
        fields.insert(name, Field{});
}

void RefereeReportFields::ClearRefereeFields()
{
    // Goes by the start of the name, so a new field beginning with H, Q or Memo would be cleared
    // too. Visibility is left alone.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (it.key().startsWith(QLatin1Char('H')) || it.key().startsWith(QLatin1Char('Q')) ||
            it.key().startsWith(QLatin1String("Memo")))
            it->Text.clear();
}

void RefereeReportFields::SetRefereeField(const QString& name, const QString& text)
{
    auto it = fields.find(name);
    if (it == fields.end()) {
        LogError(ReportUnit, 8202, QStringLiteral("Field not found: ") + name);
        return;
    }
    it->Text = text;
}

void RefereeReportFields::SetRefereeFieldVisible(const QString& name, bool visible)
{
    auto it = fields.find(name);
    if (it == fields.end()) {
        LogError(ReportUnit, 8203, QStringLiteral("Field not found: ") + name);
        return;
    }
    it->Visible = visible;
}

// An unknown name reads as empty text, and as visible in the function below, with no log entry.
QString RefereeReportFields::Text(const QString& name) const { return fields.value(name).Text; }
bool RefereeReportFields::Visible(const QString& name) const { return fields.value(name).Visible; }

RefereeReportFields& RefereeReportDesign()
{
    static RefereeReportFields design;
    return design;
}

void FillRefereeReport(RefereeReportFields& form, const SexType& half, int sex, int run)
{
    // Needed because empty judges, empty notes and unused boxes are not written below; without it
    // they would still show the previous run's texts.
    form.ClearRefereeFields();
    const HeaderDataType& h = half.NonComp.Header;
    const RunDataType& data = half.NonComp.RunData[run];
    const QString date = FormatDateCode(DateToYYYYMMDD(h.RaceDate), 5);

    form.SetRefereeField(QStringLiteral("Run"), QStringLiteral("Run ") + QString::number(run));
    // Set on each fill, whether shown or hidden, because clearing does not reset visibility on the
    // shared form.
    form.SetRefereeFieldVisible(QStringLiteral("Run"), h.NumRuns != 1);
    form.SetRefereeField(QStringLiteral("SpecialNote"), data.RefereeNote);
    form.SetRefereeField(QStringLiteral("H1"), h.SkiAreaName);
    form.SetRefereeField(QStringLiteral("H2"), h.Country);
    form.SetRefereeField(QStringLiteral("H3"), IsFISLevelRace(h) ? h.FisRaceCode : h.USSARaceCode);
    form.SetRefereeField(QStringLiteral("H4"), h.RaceName);
    form.SetRefereeField(QStringLiteral("H5"), date);
    form.SetRefereeField(QStringLiteral("H6"), ListLabel(h));
    form.SetRefereeField(QStringLiteral("H7"), Language(SexNameUpper(sex)));
    form.SetRefereeField(QStringLiteral("H8"), CategoryName(h));
    form.SetRefereeField(QStringLiteral("H9"), data.RefereePublished);
    form.SetRefereeField(QStringLiteral("H10"), data.RefereeDeadline);
    form.SetRefereeField(QStringLiteral("H11"), date);
    form.SetRefereeField(QStringLiteral("H12"), half.NonComp.Officials.Ref.Name);

    // DSQs: with fewer than ten, row 1 stays empty.
    const int dsqCount = CountWithStatusInRun(half, 1, half.NumberComps, run, 4, true);
    // Holds the last row used, hence one less than the first: 3 DSQs start it at 1 and fill rows 2
    // to 4, while 10 start it at 0.
    int row = RefereeFirstDsqRow(dsqCount) - 1;
    for (int i : RefereeDsqSlots(half, run)) {
        // Tested before moving on, so row 10 is still filled and only a further DSQ brings the
        // warning.
        if (row == RefereeDsqRowCount) {
            Prompt().Warning(tooManyText(QStringLiteral("DSQs"), RefereeDsqRowCount, QStringLiteral("DSQs")));
            break;
        }
        ++row;
        const CompetitorType& c = half.Comps[i];
        const TimeType& t = c.Time[run];
        form.SetRefereeField(qField(row, 'A'), c.Bib);
        form.SetRefereeField(qField(row, 'B'), c.Name);
        form.SetRefereeField(qField(row, 'C'), c.Team);
        form.SetRefereeField(qField(row, 'D'), RefereeGateText(t));
        if (!t.DSQGateJudge.isEmpty())
            form.SetRefereeField(qField(row, 'E'), t.DSQGateJudge);
        if (!t.DSQNote.isEmpty())
            form.SetRefereeField(qField(row, 'F'), t.DSQNote);
    }
    // Q2B lies in row 2, where the first DSQ would go when there are few.
    if (dsqCount == 0)
        form.SetRefereeField(QStringLiteral("Q2B"), QStringLiteral("  --  NO DSQs  --"));

    // The three box sections warn independently, so one fill can show several messages.
    fillBoxes(form, RefereeStatusBibs(half, run, 0), 1, RefereeDnsBoxCount,
              tooManyText(QStringLiteral("DNSs"), RefereeDnsBoxCount, QStringLiteral("DNSs")));
    // "DPSs" is the form's own wording.
    fillBoxes(form, RefereeStatusBibs(half, run, 6), RefereeFirstNpsMemo, RefereeNpsBoxCount,
              tooManyText(QStringLiteral("DPSs"), RefereeNpsBoxCount, QStringLiteral("NPSs")));
    fillBoxes(form, RefereeStatusBibs(half, run, 2), RefereeFirstDnfMemo, RefereeDnfBoxCount,
              tooManyText(QStringLiteral("DNFs"), RefereeDnfBoxCount, QStringLiteral("DNFs")));
}
