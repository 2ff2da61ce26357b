#pragma once
// The report by the referee of one run of the current race half: the rules
// that the referee's window and the printed form share.
//
// Who is listed: a DSQ is any competitor with status 4 in the run. The
// DNS (0), NPS (6) and DNF (2) lists of run 1 take anyone; those of run 2
// only competitors with status 1 in run 1; those of run 3 only competitors
// with status 1 in runs 1 and 2. The window and the form apply the same
// rule, so both list the same bibs.
//
// The form's fields (H1..H12, Run, SpecialNote, Q1A..Q10F, Memo1..Memo95)
// are kept by name in RefereeReportFields; the drawing of the form
// (reports/windows/RefereeReportDesign.h) places them on the page.
//
// Messages go through Prompt(); errors are logged under "PrintGraphicsNew"
// (the form) or "RefereeReport" (the window's rules).

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "core/RaceRecords.h"

inline constexpr int RefereeDsqRowCount = 10;
inline constexpr int RefereeDnsBoxCount = 36;
inline constexpr int RefereeNpsBoxCount = 10;
inline constexpr int RefereeDnfBoxCount = 49;
// The DNS boxes are Memo1..Memo36, the NPS boxes Memo37..Memo46, the DNF
// boxes Memo47..Memo95.
inline constexpr int RefereeFirstNpsMemo = 37;
inline constexpr int RefereeFirstDnfMemo = 47;
inline constexpr int RefereeMemoCount = 95;

// ---------------------------------------------------------------- who is listed
// True when the competitor's earlier runs (before run 1..3) all have status 1.
bool RefereeRunCounts(const CompetitorType& competitor, int run);
// Slots 1..NumberComps, in slot order, of the competitors listed with the
// status (0 DNS, 6 NPS, 2 DNF) in the run.
QList<int> RefereeStatusSlots(const SexType& half, int run, int status);
// Their bibs.
QStringList RefereeStatusBibs(const SexType& half, int run, int status);
// Slots 1..NumberComps, in slot order, with status 4 in the run.
QList<int> RefereeDsqSlots(const SexType& half, int run);
// The row of the form the first DSQ goes into: 2 when fewer than 10, else 1.
int RefereeFirstDsqRow(int dsqCount);

// ---------------------------------------------------------------- texts
// "h:nn AM" / "h:nn PM" (12-hour, no leading zero), whatever the locale.
QString RefereeClockText(const QTime& time);
// The window's first DSQ edit: the rule when it has one, else the gate
// number (blank when 0).
QString RefereeGateEditText(const TimeType& run);
// The form's gate column: "gate, rule" when both are set (gate above 0,
// trimmed rule not empty), else the gate above 0, else the rule.
QString RefereeGateText(const TimeType& run);
// Stores the window's first DSQ edit: a whole number above 0 becomes the
// gate number, any other text (trimmed; empty included) the rule. The other
// of the two stays as it was.
void StoreRefereeGateEdit(TimeType& run, const QString& text);
// The note shown when the window is cancelled after count DSQs were added
// (empty for 0).
QString RefereeCancelNote(int count);

// Packs bibs, joined by two blanks, into lineCount lines. A bib that would
// make a line too wide (fits false) starts the next line; when the last line
// is full the list stops there, a last line of several ending with "...".
QStringList PackRefereeBibLines(const QStringList& bibs, int lineCount,
                                const std::function<bool(const QString&)>& fits);

// ---------------------------------------------------------------- the window's changes
// "Add DSQ" with the bib typed: the bib (trimmed) is matched exactly among
// slots 1..NumberComps (forerunners never). Empty, not found and already
// disqualified give their warnings and change nothing. Otherwise the run's
// status becomes 4, an audit line with the run's result and the source
// "Referee Report" is added, the competitor is stamped changed, and true
// comes back with slot set.
bool AddRefereeDsq(SexType& half, int run, const QString& typedBib, int* slot = nullptr);
// "Bib " + bib + " set to DSQ".
QString RefereeDsqSetText(const QString& bib);

// One DSQ row of the window, tied to the competitor it was filled from.
struct RefereeDsqEntry {
    int32_t CompID = 0;
    QString Gate;
    QString Judge;
    QString Note;
};
// Gives the competitor an id when it has none (stamping it changed), so a
// row can find it again whatever happens to bibs and order meanwhile.
int32_t RefereeCompetitorId(CompetitorType& competitor);
// "Create Report": the run's note and times, then each row into the
// competitor with its id (a competitor removed meanwhile is skipped). A
// competitor whose details change is stamped changed.
void StoreRefereeRun(SexType& half, int run, const QString& note, const QString& published, const QString& deadline,
                     const QList<RefereeDsqEntry>& rows);

// ---------------------------------------------------------------- the form's fields
class RefereeReportFields {
public:
    RefereeReportFields();

    // Every field name of the form, in drawing order.
    static const QStringList& FieldNames();
    bool Has(const QString& name) const { return fields.contains(name); }

    // Empties H1..H12, Q1A..Q10F and Memo1..Memo95 (Run and SpecialNote are
    // always set by the report).
    void ClearRefereeFields();
    // A name the form lacks is logged as "Field not found: " + name and skipped.
    void SetRefereeField(const QString& name, const QString& text);
    void SetRefereeFieldVisible(const QString& name, bool visible);

    QString Text(const QString& name) const;
    bool Visible(const QString& name) const;

private:
    struct Field {
        QString Text;
        bool Visible = true;
    };
    QHash<QString, Field> fields;
};

// The form of the run.
RefereeReportFields& RefereeReportDesign();

// Clears the form and fills it for the run of the half (sex 1 or 2: the
// gender box): the header, the DSQ rows, the DNS, NPS and DNF boxes, with a
// warning for each section that has more than the form's room.
void FillRefereeReport(RefereeReportFields& form, const SexType& half, int sex, int run);
