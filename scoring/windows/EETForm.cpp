/*
 * Stores the set-up, bibs and backup times of one EET set, has CalcEET work out the result, and
 * either shows that result or writes it into the runs. Data travels in a circle: a control that is
 * clicked or left calls a Store or Set function, which writes to the race records, then
 * RefreshEETWindow rebuilds an EETWindowView from those records and showView copies it to the
 * widgets. The functions share the current half, its EETData entry and the result behind
 * EETResult, so CalcEET has to run before EETResult is read. Stored choices are zero-based radio
 * indexes, while rows, slots and the runs in Time count from 1. The refreshing_ flag keeps focus
 * changes caused by repainting from being taken for input.
 */
#include "scoring/windows/EETForm.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <limits>

#include "core/ChangeStamps.h"
#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/Prompt.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "scoring/AuditLines.h"
#include "scoring/EET.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"

namespace {

// Unit tags the log entries. KindMissed below holds the same text but is the row kind handed
// between the row and storage functions, so the two must be changed independently.
const QString Unit = QStringLiteral("EET");
const QString KindGood = QStringLiteral("GOOD");
const QString KindMissed = QStringLiteral("EET");
// Shown on a missed row until an EET can be compared with the run; BuildEETWindowView then
// replaces it with one of the next two texts.
const QString StatusPlain = QStringLiteral("<------------ EET");
const QString StatusApplied = QStringLiteral("<----- EET Applied");
const QString StatusNotApplied = QStringLiteral("<--- EET Not Applied");

// Narrows to the 32-bit milliseconds that the formatters and SetRunElapsed are given here. A value
// outside that range, roughly 24.8 days either way, throws instead of wrapping round to a
// plausible but wrong time.
int32_t toMilliseconds(int64_t ms)
{
    if (ms < std::numeric_limits<int32_t>::min() || ms > std::numeric_limits<int32_t>::max())
        throw ERangeError("Range check error");
    return static_cast<int32_t>(ms);
}

// The stored bib of a row of the set.
QString& storedBib(EETDataType& set, const QString& kind, int number)
{
    // Both branches return a reference into the set, so SetEETBib can assign through it; a copy
    // would lose the typed bib.
    if (kind == KindGood)
        return set.GoodComp[number];
    if (kind == KindMissed)
        return set.EETComp[number];
    throw ERangeError("Range check error");
}

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

// One row from the race: the bib, and what the race holds of that
// competitor's run for the set.
void fillRow(EETRowView& row, const SexType& half, const EETDataType& set, int EETnum, bool reference,
             const QString& bib)
{
    // The bib is filled in before the checks below, so a row still shows what was entered when its
    // competitor cannot be found or the set-up is incomplete. Its times then stay as they were in
    // the fresh row.
    row.Bib = TrimText(bib);
    int index = 0;
    if (!inRange(EETnum, 1, 10) || !IsRunIndexAllowed(set.EETrun) ||
        !inRange(set.SourceNum, EETSourceHand, EETSourceSystemB) || !FindCompetitorByBib(half, row.Bib, index))
        return;
    const CompetitorType& c = half.Comps[index];
    // EETrun is the zero-based radio index and Time is indexed from 1: EETrun 0 reads Time[1].
    const int run = set.EETrun + 1;
    const TimeType& t = c.Time[run];
    const int type = set.EETType;

    row.StartNumber = c.StartNumber;
    // Repeats the test for an empty bib because visibility here must not rest on the lookup alone.
    // layoutView may later take the flag away again for a hidden missed row.
    row.StartNumberVisible = !row.Bib.isEmpty();
    // The last argument selects the field: 1 start, 2 finish, 3 elapsed, the same numbers that
    // SetEETTime and the boxes' eetField property use.
    const int64_t start = EETBackupValue(t, set.SourceNum, 1);
    const int64_t finish = EETBackupValue(t, set.SourceNum, 2);
    // The start text is needed for elapsed and start EETs, the finish text for elapsed and finish
    // EETs. layoutView decides separately whether the boxes are shown.
    if (type == EETElapsedTime || type == EETStartTime)
        row.Start = FormatTenThousandths(start, 13);
    if (type == EETElapsedTime || type == EETFinishTime)
        row.Finish = FormatTenThousandths(finish, 13);
    // A typed elapsed time is kept in microseconds, hence the division: 61230000 becomes 61230 ms.
    // In the other mode the elapsed time is derived from start and finish, and since 0 stands for
    // "no time" it is left blank until both are there.
    if (set.InputData == EETBasedOnElapsed)
        row.Elapsed = FormatMilliseconds(toMilliseconds(EETBackupValue(t, set.SourceNum, 3) / 1000), 13);
    else if (start != 0 && finish != 0)
        row.Elapsed =
            FormatMilliseconds(toMilliseconds(EETBackupElapsedMs(t, set.SourceNum, EETBasedOnTimesOfDay)), 13);

    // Missed rows stop here: they have no electronic box, the grid shows the EET and its status in
    // those columns instead.
    if (!reference)
        return;
    switch (type) {
    case EETElapsedTime: {
        // The time the difference is taken from: the raw run time at
        // hundredths; a run without one shows its status.
        const int64_t raw = EETElectronicElapsedMs(t);
        row.Electronic = raw > 0 ? FormatMillisecondsAt(toMilliseconds(raw), 8, 100) : RunResultText(c, run);
        break;
    }
    case EETStartTime: row.Electronic = FormatTenThousandths(t.MicroStart, 13); break;
    case EETFinishTime: row.Electronic = FormatTenThousandths(t.MicroFinish, 13); break;
    default: break;
    }
}

// Visibility, captions and headings by the set-up and the bibs entered.
void layoutView(EETWindowView& v, const EETDataType& set)
{
    const int T = set.EETType;
    const int D = set.InputData;
    // NumEETs is a radio index, so 0 means one EET and 2 means three; the plural caption therefore
    // starts at N >= 1.
    const int N = set.NumEETs;
    // Reference rows stay hidden until every missed bib the set needs is entered, which leads the
    // official through the missed rows first.
    const bool M = MissedBibsComplete(set);
    // S and F tell whether the start and finish columns are in use. An elapsed EET based on times
    // of day needs both, one based on elapsed times needs neither, and a start or finish EET needs
    // just its own column.
    const bool S = T == EETStartTime || (T == EETElapsedTime && D == EETBasedOnTimesOfDay);
    const bool F = T == EETFinishTime || (T == EETElapsedTime && D == EETBasedOnTimesOfDay);

    v.BasedOnVisible = T == EETElapsedTime;
    v.ReferenceBibsVisible = M;
    // The hints stay on until some missed row holds a bib; the loop switches them off.
    v.HintsVisible = true;
    for (int row = 1; row <= EETRowCount; ++row) {
        EETRowView& r = v.Rows[row];
        const bool filled = !r.Bib.isEmpty();
        if (EETRowKind(row) == KindGood) {
            r.BibVisible = M;
            r.StartVisible = S && M && filled;
            r.FinishVisible = F && M && filled;
            r.ElapsedVisible = T == EETElapsedTime && M && filled;
            r.ElectronicVisible = M && filled;
        } else {
            if (filled)
                v.HintsVisible = false;
            // The boxes of a hidden missed row stay hidden with it, so that
            // nothing is typed for a slot that is not shown.
            r.RowVisible = EETMissedSlotShown(N, EETRowNumber(row));
            r.BibVisible = r.RowVisible;
            r.StartNumberVisible = r.StartNumberVisible && r.RowVisible;
            r.StartVisible = S && filled && r.RowVisible;
            r.FinishVisible = F && filled && r.RowVisible;
            r.ElapsedVisible = T == EETElapsedTime && filled && r.RowVisible;
        }
    }
    v.StartHeadingVisible = S;
    v.FinishHeadingVisible = F;
    v.ElapsedHeadingVisible = T == EETElapsedTime;
    v.ElectronicHeading = T != EETElapsedTime ? QStringLiteral("Electronic TOD") : QStringLiteral("Electronic Time");
    // When the elapsed time is computed from start and finish its box is read-only, which also
    // makes TimeExit ignore it.
    v.ElapsedEditable = D == EETBasedOnElapsed;
    v.NoteVisible = T != EETElapsedTime;
    v.ApplyCaption =
        N >= 1 ? QStringLiteral("&Apply EETs to Competitors") : QStringLiteral("&Apply EET to Competitor(s)");
}

// Zero counts as not negative and is drawn in blue.
void setNegativeColour(QLabel* label, bool negative)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, negative ? Qt::red : Qt::blue);
    label->setPalette(palette);
}

void selectItem(QButtonGroup* group, int index)
{
    // A negative index or an id without a button ends with a null button, which means that no
    // choice is to be shown as selected.
    QAbstractButton* button = index >= 0 ? group->button(index) : nullptr;
    if (button) {
        button->setChecked(true);
        return;
    }
    // An exclusive QButtonGroup does not let its checked button be unchecked, so exclusivity is
    // lifted while the buttons are cleared and restored afterwards.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

}  // namespace

// ---------------------------------------------------------------- rows

QString EETRowKind(int row)
{
    // Rows 6 to 8 sit between the two blocks of references. Any other number, even one outside the
    // grid, is reported as a reference row, so callers must pass a valid row.
    if (row >= 6 && row <= 8)
        return KindMissed;
    return KindGood;
}

// The references continue after the three missed rows: row 5 is reference 5, rows 6 to 8 are
// missed 1 to 3, row 9 is reference 6 and row 13 is reference 10.
int EETRowNumber(int row)
{
    if (row <= 5)
        return row;
    if (row <= 8)
        return row - 5;
    return row - 3;
}

// Inverse of EETRowKind and EETRowNumber: reference 6 gives row 9, missed 2 gives row 7. A kind
// and number without a row throws, so a bad pair cannot land on some other row.
int EETRowOf(const QString& kind, int number)
{
    if (kind == KindGood && inRange(number, 1, 10))
        return number <= 5 ? number : number + 3;
    if (kind == KindMissed && inRange(number, 1, 3))
        return number + 5;
    throw ERangeError("Range check error");
}

// ---------------------------------------------------------------- storage rules

bool EETMissedSlotShown(int numEETs, int slot)
{
    switch (slot) {
    case 1: return numEETs >= 1;
    case 2: return true;
    case 3: return numEETs == 2;
    default: return false;
    }
}

// Must require the same slots that EETMissedSlotShown shows for a given index; if the two drifted
// apart, the references could wait for a bib that has no visible box. An index outside 0 to 2
// counts as incomplete.
bool MissedBibsComplete(const EETDataType& set)
{
    const bool second = !set.EETComp[2].isEmpty();
    switch (set.NumEETs) {
    case 0: return second;
    case 1: return second && !set.EETComp[1].isEmpty();
    case 2: return second && !set.EETComp[1].isEmpty() && !set.EETComp[3].isEmpty();
    default: return false;
    }
}

bool StoreEETChoice(int EETnum, EETChoice choice, int index)
{
    try {
        EETDataType& set = CurrentHalf().NonComp.EETData[EETnum];
        switch (choice) {
        case EETChoice::NumEETs: set.NumEETs = index; return true;
        case EETChoice::Run:
            // EETrun later serves, plus one, as an index into Time, so a run the race does not
            // have is turned away before it is stored.
            if (!IsRunIndexAllowed(index))
                return false;
            set.EETrun = index;
            return true;
        case EETChoice::Source: set.SourceNum = index; return true;
        case EETChoice::InputData: set.InputData = index; return true;
        case EETChoice::Type: set.EETType = index; return true;
        }
    }
    LOG_CATCH(Unit, 201)
    return false;
}

bool SetEETBib(int EETnum, const QString& kind, int number, const QString& text)
{
    try {
        SexType& half = CurrentHalf();
        // Resolved before the text is looked at, so an unknown kind throws and is logged before
        // any message appears.
        QString& stored = storedBib(half.NonComp.EETData[EETnum], kind, number);
        const QString bib = TrimText(text);
        int index = 0;
        // An empty text skips the lookup and is stored, which is how a slot is cleared.
        if (!bib.isEmpty() && !FindCompetitorByBib(half, bib, index)) {
            // The stored bib is untouched at this point; the refresh that BibExit makes afterwards
            // puts it back in the box.
            Prompt().Error(bib + QStringLiteral("\r\rBib Not Found"));
            return false;
        }
        stored = bib;
        return true;
    }
    LOG_CATCH(Unit, 202)
    return false;
}

bool SetEETTime(int EETnum, const QString& kind, int field, int number, const QString& text)
{
    try {
        SexType& half = CurrentHalf();
        EETDataType& set = half.NonComp.EETData[EETnum];
        int index = 0;
        // The row's stored bib decides whose time is written, not the text now in the bib box.
        const QString& bib = storedBib(set, kind, number);
        if (bib.isEmpty() || !FindCompetitorByBib(half, bib, index))
            return false;
        // The time lives in the competitor's run, not in the set. Another set that names the same
        // bib, run and source therefore shows and changes the same value.
        int64_t& value = EETBackupField(half.Comps[index].Time[set.EETrun + 1], set.SourceNum, field);
        QString typed = TrimText(text);
        // Stays 0 when the text is empty, and storing 0 is what clears the time.
        int64_t micro = 0;
        // A mistyped time keeps what was stored; the parser has said why.
        if (!typed.isEmpty() && !ParseMicroTimeText(typed, micro))
            return false;
        value = micro;
        return true;
    }
    LOG_CATCH(Unit, 203)
    return false;
}

// Builds the origin text for an audit line. For set 3 an elapsed EET in slot 2 gives "EET Time
// (EET #3)", while slots 1 and 3 give "EET Time (EET 3)" without the number sign. A type outside
// the three known ones gives an empty string.
QString EETAuditSource(int eetType, int slot, int EETnum)
{
    QString prefix;
    switch (eetType) {
    case EETElapsedTime:
        prefix = slot == 2 ? QStringLiteral("EET Time (EET #") : QStringLiteral("EET Time (EET ");
        break;
    case EETStartTime: prefix = QStringLiteral("EET Start TOD (EET "); break;
    case EETFinishTime: prefix = QStringLiteral("EET Finish TOD (EET "); break;
    default: return QString();
    }
    return prefix + QString::number(EETnum) + QStringLiteral(")");
}

int ApplyEETs(int EETnum)
{
    int applied = 0;
    try {
        if (!inRange(EETnum, 1, 10))
            return 0;
        SexType& half = CurrentHalf();
        // Set and result are taken as copies, so the loop works from one fixed state while it
        // changes the competitors' runs.
        const EETDataType set = half.NonComp.EETData[EETnum];
        if (!IsRunIndexAllowed(set.EETrun))
            return 0;
        // Calculates afresh from the stored data instead of relying on the result of the last
        // refresh.
        CalcEET(EETnum);
        const CalcEETType result = EETResult();
        if (!result.EETvalid)
            return 0;
        const int r = set.EETrun + 1;
        // Every slot has its own try block: if one competitor's run cannot be written, the error
        // is logged and the remaining slots are still handled.
        for (int j = 1; j <= 3; ++j) {
            try {
                // A bib left in a slot the window does not show is never applied.
                if (!EETMissedSlotShown(set.NumEETs, j))
                    continue;
                const int64_t eet = result.EETtime[j];
                int index = 0;
                // An EET of 0 means that none was worked out for the slot. Such a slot, or one
                // whose bib is empty or unknown, is skipped without an audit line.
                if (set.EETComp[j].isEmpty() || eet == 0 || !FindCompetitorByBib(half, set.EETComp[j], index))
                    continue;
                CompetitorType& c = half.Comps[index];
                switch (set.EETType) {
                case EETElapsedTime:
                    // For this type the EET is in milliseconds; for the two time-of-day types it
                    // has the scale of the stored start and finish times and is passed on without
                    // conversion.
                    SetRunElapsed(c, r, toMilliseconds(eet));
                    SetRunStatus(c, r, 1);
                    break;
                case EETStartTime:
                case EETFinishTime:
                    if (set.EETType == EETStartTime)
                        SetRunStart(c, r, 0, eet, 0);
                    else
                        SetRunFinish(c, r, 0, eet);
                    // Read after the new time has been written, so the EET itself counts. A run
                    // with a finish but no start matches neither branch and keeps its status.
                    if (GetRunStart(c, r) != 0 && GetRunFinish(c, r) != 0)
                        SetRunStatus(c, r, 1);
                    else if (GetRunStart(c, r) != 0)
                        SetRunStatus(c, r, 2);
                    break;
                // Continues the slot loop, not merely the switch, so an unknown type leaves no
                // mark, audit line or stamp and is not counted.
                default: continue;
                }
                c.Time[r].FromEET = true;
                // Comes after the time and status are set, because the line records the run's
                // result text as it now stands.
                AddAuditLine(c.Time[r], RunResultWithDSQReason(c, r), EETAuditSource(set.EETType, j, EETnum));
                StampCompetitorChange(c);
                ++applied;
            }
            LOG_CATCH(Unit, 204)
        }
    }
    LOG_CATCH(Unit, 205)
    return applied;
}

// ---------------------------------------------------------------- what the window shows

EETWindowView BuildEETWindowView(int EETnum)
{
    EETWindowView v;
    try {
        // Set before anything that can throw, so the missed rows carry their default text even if
        // the calculation below fails.
        for (int slot = 1; slot <= 3; ++slot)
            v.Rows[EETRowOf(KindMissed, slot)].Status = StatusPlain;
        v.RunItems = IsThreeRunSlalom() ? 3 : 2;
        // Has to precede the read of EETResult, and also brings the differences and EETs in line
        // with what was just typed.
        CalcEET(EETnum);
        const CalcEETType& result = EETResult();
        const SexType& half = CurrentHalf();
        const EETDataType& set = half.NonComp.EETData[EETnum];

        // An index of -1 makes selectItem clear the group. A stored run index of 2 in a race that
        // offers two runs is therefore shown as no selection.
        v.RunIndex = IsRunIndexAllowed(set.EETrun) && set.EETrun < v.RunItems ? set.EETrun : -1;
        v.NumEETsIndex = inRange(set.NumEETs, 0, 2) ? set.NumEETs : -1;
        v.SourceIndex = inRange(set.SourceNum, 0, 1) ? set.SourceNum : -1;
        v.InputDataIndex = inRange(set.InputData, 0, 1) ? set.InputData : -1;
        v.EETTypeIndex = inRange(set.EETType, 0, 2) ? set.EETType : -1;

        for (int row = 1; row <= EETRowCount; ++row) {
            // An error in one row, such as a time too large for toMilliseconds, is logged and the
            // other rows are still filled.
            try {
                const int n = EETRowNumber(row);
                const bool reference = EETRowKind(row) == KindGood;
                EETRowView& r = v.Rows[row];
                fillRow(r, half, set, EETnum, reference, reference ? set.GoodComp[n] : set.EETComp[n]);
                if (reference) {
                    r.Difference = result.GoodDiffString[n];
                    r.DifferenceNegative = result.GoodDiff[n] < 0;
                }
            }
            LOG_CATCH(Unit, 206)
        }

        // Without a valid result the total, average and EETs are not filled in and Apply is not
        // enabled here; the rows above are shown all the same.
        if (result.EETvalid) {
            v.ApplyEnabled = true;
            v.Total = result.EETtotString;
            v.TotalNegative = result.EETtot < 0;
            v.Average = result.EETaveString;
            v.AverageNegative = result.EETave < 0;
            for (int j = 1; j <= 3; ++j) {
                try {
                    const int64_t eet = result.EETtime[j];
                    if (set.EETComp[j].isEmpty() || eet == 0 || !IsRunIndexAllowed(set.EETrun))
                        continue;
                    EETRowView& r = v.Rows[EETRowOf(KindMissed, j)];
                    // The same difference in units as in ApplyEETs: milliseconds for an elapsed
                    // EET, the finer time-of-day scale otherwise.
                    r.EET = set.EETType == EETElapsedTime ? FormatMilliseconds(toMilliseconds(eet), 13)
                                                          : FormatTenThousandths(eet, 13);
                    int index = 0;
                    // "Applied" is not remembered anywhere but judged by exact equality between
                    // the run's present value and the EET. If a backup time is changed after
                    // applying and the EET moves, the row turns to "Not Applied" until it is
                    // applied again.
                    if (FindCompetitorByBib(half, set.EETComp[j], index))
                        r.Status = EETPresentValue(half.Comps[index].Time[set.EETrun + 1], set.EETType) == eet
                                       ? StatusApplied
                                       : StatusNotApplied;
                }
                LOG_CATCH(Unit, 207)
            }
        }
        // Comes last because visibility depends on the bibs and start-number flags filled in
        // above.
        layoutView(v, set);
    }
    LOG_CATCH(Unit, 208)
    return v;
}

QString EETHelpText()
{
    const QStringList lines = {
        QStringLiteral("Time of day information may be entered to the microsecond"),
        QStringLiteral("based on a 24 hour clock using the format hh:mm:ss.xxxxxx"),
        QStringLiteral("or a subset of that."),
        QStringLiteral("Examples:    15:23:41.7729   or   8:12:9.77"),
        QString(),
        QStringLiteral("This is difficult for data entry so the software will fill"),
        QStringLiteral("in the colons if missing, giving a valid format of"),
        QStringLiteral("hhmmss.xxxx or a subset"),
        QStringLiteral("Examples:    152341.7729   is equivalent to 15:23:41.7729"),
        QStringLiteral("                        81209.77    is equivalent to 8:12:09.77"),
        QString(),
        QStringLiteral("If the point (.) is omitted it is assumed to be a time of"),
        QStringLiteral("day to 1/100 of a second (such as off a simple stopwatch)"),
        QStringLiteral("in the format hhmmsshh or a subset"),
        QStringLiteral("Examples:   15234177  is equivalent to 15:23:41.77"),
        QStringLiteral("                   8120977   is equivalent to 8:12:09.77"),
    };
    // Lines are parted by a bare carriage return, as in the message of SetEETBib, and the null
    // strings in the list give the blank lines.
    return lines.join(QLatin1Char('\r'));
}

// ---------------------------------------------------------------- the window

namespace {

// Builds a captioned box of radio buttons and hands the new button group back through the
// reference argument. The box owns the layout, the buttons and the group, so they are destroyed
// with it.
QGroupBox* radioGroup(QWidget* parent, const QString& caption, const QStringList& items, QButtonGroup*& group,
                      const QString& name)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name + QStringLiteral("Box"));
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    group->setObjectName(name);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], box);
        button->setObjectName(name + QString::number(i));
        // The id is the item's position from 0, and that id is the value StoreEETChoice stores.
        // Reordering the captions would change the meaning of data already stored.
        group->addButton(button, i);
        layout->addWidget(button);
    }
    return box;
}

}  // namespace

// Builds all widgets with the dialog as their ancestor, so Qt frees them with it. The event filter
// is installed at the very end because findChildren sees just the widgets that exist by then; a
// focusable control created later would need its own installEventFilter.
TEETForm::TEETForm(QWidget* parent) : QDialog(parent)
{
    try {
        setObjectName(QStringLiteral("EETForm"));
        setWindowTitle(QStringLiteral("EET (Electronic Equivalent Time)"));
        setModal(true);

        auto* main = new QVBoxLayout(this);

        // Step 1: the set-up.
        auto* setup = new QHBoxLayout();
        auto* step1 = new QLabel(QStringLiteral("Step 1"), this);
        auto* pleaseSelect = new QLabel(QStringLiteral("Please select from these options first!"), this);
        auto* step1Column = new QVBoxLayout();
        step1Column->addWidget(step1);
        step1Column->addWidget(pleaseSelect);
        step1Column->addStretch();
        setup->addLayout(step1Column);
        // The captions count from 1 but the ids from 0: clicking "3" stores NumEETs 2.
        NumEETsBox = radioGroup(this, QStringLiteral("Number of EETs needed"),
                                {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, NumEETsRadio,
                                QStringLiteral("NumEETsRadio"));
        RunBox =
            radioGroup(this, QStringLiteral("Run"), {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                       RunRadio, QStringLiteral("RunRadio"));
        SourceBox =
            radioGroup(this, QStringLiteral("Source"), {QStringLiteral("Hand Times"), QStringLiteral("System B")},
                       SourceRadio, QStringLiteral("SourceRadio"));
        // A doubled ampersand shows as a single one; alone it would mark a keyboard shortcut.
        InputDataBox = radioGroup(this, QStringLiteral("Based On"),
                                  {QStringLiteral("Start && Fin TOD"), QStringLiteral("Elapsed")}, InputDataRadio,
                                  QStringLiteral("InputDataRadio"));
        EETTypeBox = radioGroup(
            this, QStringLiteral("EET Type"),
            {QStringLiteral("Elapsed Time"), QStringLiteral("Start Time of Day"), QStringLiteral("Finish Time of Day")},
            EETTypeRadio, QStringLiteral("EETTypeRadio"));
        for (QGroupBox* box : {NumEETsBox, RunBox, SourceBox, InputDataBox, EETTypeBox})
            setup->addWidget(box);
        main->addLayout(setup);

        // Step 2: the grid.
        auto* grid = new QGridLayout();
        int gridRow = 0;
        StartHeading = new QLabel(QStringLiteral("Start TOD"), this);
        FinishHeading = new QLabel(QStringLiteral("Finish TOD"), this);
        ElapsedHeading = new QLabel(QStringLiteral("Elapsed"), this);
        ElectronicHeading = new QLabel(QStringLiteral("Electronic Time"), this);
        grid->addWidget(new QLabel(QStringLiteral("Bib"), this), gridRow, 1);
        grid->addWidget(new QLabel(QStringLiteral("Start#"), this), gridRow, 2);
        grid->addWidget(StartHeading, gridRow, 3);
        grid->addWidget(FinishHeading, gridRow, 4);
        grid->addWidget(ElapsedHeading, gridRow, 5);
        grid->addWidget(ElectronicHeading, gridRow, 6);
        grid->addWidget(new QLabel(QStringLiteral("Difference"), this), gridRow, 7);
        ++gridRow;

        // Bib boxes are named Edit1 to Edit13 by row, and the time boxes go on from Edit14, three
        // to a row: row 1 has 14 to 16, row 13 has 50 to 52.
        int timeEdit = 14;
        for (int row = 1; row <= EETRowCount; ++row) {
            if (row == 1)
                grid->addWidget(new QLabel(QStringLiteral("10 Before"), this), gridRow, 0);
            if (row == 6) {
                grid->addWidget(new QLabel(QStringLiteral("Missed"), this), gridRow, 0);
                grid->addWidget(new QLabel(QStringLiteral("(Step 2)"), this), gridRow + 1, 0);
            }
            auto makeEdit = [&](const QString& name, int field) {
                auto* edit = new QLineEdit(this);
                edit->setObjectName(name);
                // eventFilter reads these two properties to learn which box was left. A line edit
                // without them reads as row 0 and is ignored.
                edit->setProperty("eetRow", row);
                edit->setProperty("eetField", field);
                return edit;
            };
            BibEdit[row] = makeEdit(QStringLiteral("Edit%1").arg(row), 0);
            StartNumberLabel[row] = new QLabel(this);
            StartEdit[row] = makeEdit(QStringLiteral("Edit%1").arg(timeEdit++), 1);
            FinishEdit[row] = makeEdit(QStringLiteral("Edit%1").arg(timeEdit++), 2);
            ElapsedEdit[row] = makeEdit(QStringLiteral("Edit%1").arg(timeEdit++), 3);
            grid->addWidget(BibEdit[row], gridRow, 1);
            grid->addWidget(StartNumberLabel[row], gridRow, 2);
            grid->addWidget(StartEdit[row], gridRow, 3);
            grid->addWidget(FinishEdit[row], gridRow, 4);
            grid->addWidget(ElapsedEdit[row], gridRow, 5);
            // The arrays filled in one branch stay null for rows of the other kind, and showView
            // tells the kinds apart by that.
            if (EETRowKind(row) == KindGood) {
                ElectronicEdit[row] = new QLineEdit(this);
                ElectronicEdit[row]->setReadOnly(true);
                // Without focus the box is left out of the Tab and Enter order, and the event
                // filter is not installed on it.
                ElectronicEdit[row]->setFocusPolicy(Qt::NoFocus);
                DifferenceLabel[row] = new QLabel(this);
                grid->addWidget(ElectronicEdit[row], gridRow, 6);
                grid->addWidget(DifferenceLabel[row], gridRow, 7);
            } else {
                EETLabel[row] = new QLabel(this);
                StatusLabel[row] = new QLabel(StatusPlain, this);
                grid->addWidget(EETLabel[row], gridRow, 6);
                grid->addWidget(StatusLabel[row], gridRow, 7);
            }
            ++gridRow;
        }
        TotalLabel = new QLabel(this);
        AverageLabel = new QLabel(this);
        grid->addWidget(new QLabel(QStringLiteral("Total"), this), gridRow, 6);
        grid->addWidget(TotalLabel, gridRow, 7);
        ++gridRow;
        grid->addWidget(new QLabel(QStringLiteral("Average"), this), gridRow, 6);
        grid->addWidget(AverageLabel, gridRow, 7);
        main->addLayout(grid);

        Hint1Label = new QLabel(
            QStringLiteral("Please fill in the selections above before filling in anything on this section !"), this);
        Hint2Label = new QLabel(
            QStringLiteral("Time entry fields will become available as needed data is filled in . . ."), this);
        NoteLabel = new QLabel(
            QStringLiteral("All times and calculations for Start and Finish TOD EETs are to 1/1000 second"), this);
        main->addWidget(Hint1Label);
        main->addWidget(Hint2Label);
        main->addWidget(
            new QLabel(QStringLiteral("When entering data it's not 'accepted' until leaving the field.  Press "
                                      "[Tab] or [Enter] to move to the next field."),
                       this));
        main->addWidget(NoteLabel);

        auto* buttons = new QHBoxLayout();
        ApplyButton = new QPushButton(QStringLiteral("&Apply EET to Competitor(s)"), this);
        SpeedButton1 = new QPushButton(QStringLiteral("Print"), this);
        SpeedButton22 = new QPushButton(QStringLiteral("How to Enter Times Quickly"), this);
        OKButton = new QPushButton(QStringLiteral("OK"), this);
        for (QPushButton* b : {ApplyButton, SpeedButton1, SpeedButton22, OKButton}) {
            // Buttons in a QDialog are auto-default unless told otherwise, and such a button can
            // be triggered by Enter, which in this window is meant to move to the next field.
            b->setAutoDefault(false);
            buttons->addWidget(b);
        }
        main->addLayout(buttons);

        connect(NumEETsRadio, &QButtonGroup::idClicked, this,
                [this](int id) { choiceClicked(EETChoice::NumEETs, id); });
        connect(RunRadio, &QButtonGroup::idClicked, this, [this](int id) { choiceClicked(EETChoice::Run, id); });
        connect(SourceRadio, &QButtonGroup::idClicked, this, [this](int id) { choiceClicked(EETChoice::Source, id); });
        connect(InputDataRadio, &QButtonGroup::idClicked, this,
                [this](int id) { choiceClicked(EETChoice::InputData, id); });
        connect(EETTypeRadio, &QButtonGroup::idClicked, this, [this](int id) { choiceClicked(EETChoice::Type, id); });
        connect(ApplyButton, &QPushButton::clicked, this, &TEETForm::ApplyButtonClick);
        connect(SpeedButton1, &QPushButton::clicked, this, &TEETForm::SpeedButton1Click);
        connect(SpeedButton22, &QPushButton::clicked, this, &TEETForm::SpeedButton22Click);
        // OK closes the dialog and does nothing else; typed data is stored when a box loses the
        // focus.
        connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

        // Enter moves on as Tab does, on every control that takes the focus;
        // leaving a box accepts what was typed into it.
        for (QWidget* w : findChildren<QWidget*>())
            if (w->focusPolicy() != Qt::NoFocus)
                w->installEventFilter(this);
    }
    LOG_CATCH(Unit, 209)
}

// exec shows the dialog, which leads through showEvent to FormShow, so EETnum must hold the wanted
// set before this call.
int TEETForm::ShowModal() { return exec(); }

// Refills the window whenever it is shown, which matters because EETForm reuses one instance and
// the race or the set may have changed in between.
void TEETForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TEETForm::FormShow()
{
    try {
        // Programmatic changes never fire idClicked, so nothing is stored here.
        RunRadio->button(2)->setVisible(IsThreeRunSlalom());
        // Must follow the change to the third run button, since showView looks at that button to
        // decide how many runs can be selected.
        RefreshEETWindow();
    }
    LOG_CATCH(Unit, 210)
}

// Turns Enter into a field change and a lost focus into an accepted entry. Focus events are passed
// on, so the box still does its own handling. They are ignored while refreshing_ is set, because
// hiding the focused box during a repaint also takes its focus away.
bool TEETForm::eventFilter(QObject* watched, QEvent* event)
{
    try {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Moving the focus sends a FocusOut to the box being left, which comes back
                // through this filter and stores its text; Enter needs no storing code of its own.
                focusNextChild();
                // The key is swallowed here, so Enter on a focused button moves on and does not
                // press it.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && !refreshing_) {
            // Focus that leaves the window (a message box, another window)
            // is no leaving of the box.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Radio and push buttons pass through here too when they lose the focus; the cast
            // yields null for them and they are skipped.
            auto* edit = qobject_cast<QLineEdit*>(watched);
            if (edit && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                const int row = edit->property("eetRow").toInt();
                const int field = edit->property("eetField").toInt();
                if (row >= 1 && row <= EETRowCount) {
                    if (field == 0)
                        BibExit(row);
                    else
                        TimeExit(row, field);
                }
            }
        }
    }
    LOG_CATCH(Unit, 211)
    return QDialog::eventFilter(watched, event);
}

// Redraws after a successful store, because a choice can change which rows and columns are shown
// as well as the result.
void TEETForm::choiceClicked(EETChoice choice, int index)
{
    try {
        if (StoreEETChoice(EETnum, choice, index))
            RefreshEETWindow();
    }
    LOG_CATCH(Unit, 212)
}

void TEETForm::BibExit(int row)
{
    try {
        QLineEdit* edit = BibEdit[row];
        // The modified flag is set by typing and reset by setText, so a box that is just tabbed
        // through stores nothing and causes no recalculation.
        if (refreshing_ || !edit->isModified())
            return;
        // Cleared before storing, since SetEETBib may open a message box; a further exit from this
        // box meanwhile then finds nothing left to store.
        edit->setModified(false);
        ::SetEETBib(EETnum, EETRowKind(row), EETRowNumber(row), edit->text());
        // Runs whether or not the bib was accepted: a refused text is replaced by the stored bib.
        RefreshEETWindow();
    }
    LOG_CATCH(Unit, 213)
}

void TEETForm::TimeExit(int row, int field)
{
    try {
        // Any field other than 1 or 2 picks the elapsed box here; the range check that follows
        // rejects all but 3.
        QLineEdit* edit = field == 1 ? StartEdit[row] : field == 2 ? FinishEdit[row] : ElapsedEdit[row];
        // A box the official did not type into (or could not: a computed
        // elapsed time) accepts nothing; so tabbing through never rewrites a
        // stored time with its four-decimal display.
        if (refreshing_ || field < 1 || field > 3 || edit->isReadOnly() || !edit->isModified())
            return;
        // Cleared first for the same reason as in BibExit, as the parser may show a warning. The
        // refresh after it restores the stored time if the text was refused.
        edit->setModified(false);
        ::SetEETTime(EETnum, EETRowKind(row), field, EETRowNumber(row), edit->text());
        RefreshEETWindow();
    }
    LOG_CATCH(Unit, 214)
}

void TEETForm::ApplyButtonClick()
{
    try {
        ApplyEETs(EETnum);
        // Recalculates and compares again, which is what turns the status of the applied rows.
        RefreshEETWindow();
    }
    LOG_CATCH(Unit, 215)
}

// Returns a reference to one shared function object, so the program installs its report by
// assigning to the result. The static inside the function is created on the first call, so it is
// ready whenever it is asked for.
std::function<void(int EETnum, const EETWindowView& view)>& EETPrintSeam()
{
    static std::function<void(int, const EETWindowView&)> seam;
    return seam;
}

void TEETForm::SpeedButton1Click()
{
    try {
        // Calling an empty std::function would throw a less telling error; this one is caught
        // below and logged with a clear text.
        if (!EETPrintSeam())
            throw EProgramError("The EET report is not installed");
        // Hands over the view last put on screen, not a new calculation, so the print agrees with
        // the window.
        EETPrintSeam()(EETnum, shownView_);
    }
    LOG_CATCH(Unit, 7930)
}

void TEETForm::SpeedButton22Click()
{
    try {
        Prompt().Information(EETHelpText());
    }
    LOG_CATCH(Unit, 216)
}

// Single way by which stored data reaches the widgets. A call that arrives while a refresh is
// running returns at once, which prevents recursion through focus events.
void TEETForm::RefreshEETWindow()
{
    if (refreshing_)
        return;
    // Covers the calculation as well as the repaint. The reset stands after the catch, so an error
    // does not leave the window ignoring all later input.
    refreshing_ = true;
    try {
        showView(BuildEETWindowView(EETnum));
    }
    LOG_CATCH(Unit, 217)
    refreshing_ = false;
}

// Copies a finished view to the widgets and decides almost nothing itself. Call it through
// RefreshEETWindow, because hiding boxes moves the focus and refreshing_ must then be set.
void TEETForm::showView(const EETWindowView& v)
{
    selectItem(NumEETsRadio, v.NumEETsIndex);
    // isHidden tells whether the button was hidden explicitly. isVisible would also be false
    // whenever the dialog itself is not on screen, and a three-run race would then be taken for a
    // two-run one.
    const int runItems = RunRadio->button(2)->isHidden() ? 2 : 3;
    selectItem(RunRadio, v.RunIndex < runItems ? v.RunIndex : -1);
    selectItem(SourceRadio, v.SourceIndex);
    selectItem(InputDataRadio, v.InputDataIndex);
    selectItem(EETTypeRadio, v.EETTypeIndex);
    InputDataBox->setVisible(v.BasedOnVisible);

    for (int row = 1; row <= EETRowCount; ++row) {
        const EETRowView& r = v.Rows[row];
        // setText also resets the modified flag, so after a refresh every box counts as not typed
        // into.
        BibEdit[row]->setText(r.Bib);
        BibEdit[row]->setVisible(r.BibVisible);
        StartNumberLabel[row]->setText(r.StartNumber);
        StartNumberLabel[row]->setVisible(r.StartNumberVisible);
        StartEdit[row]->setText(r.Start);
        StartEdit[row]->setVisible(r.StartVisible);
        FinishEdit[row]->setText(r.Finish);
        FinishEdit[row]->setVisible(r.FinishVisible);
        ElapsedEdit[row]->setText(r.Elapsed);
        ElapsedEdit[row]->setVisible(r.ElapsedVisible);
        ElapsedEdit[row]->setReadOnly(!v.ElapsedEditable);
        // Reference rows have an electronic box and missed rows do not, so this test also guards
        // the pointers used in each branch.
        if (ElectronicEdit[row]) {
            ElectronicEdit[row]->setText(r.Electronic);
            ElectronicEdit[row]->setVisible(r.ElectronicVisible);
            DifferenceLabel[row]->setText(r.Difference);
            setNegativeColour(DifferenceLabel[row], r.DifferenceNegative);
        } else {
            EETLabel[row]->setText(r.EET);
            EETLabel[row]->setVisible(r.RowVisible);
            StatusLabel[row]->setText(r.Status);
            StatusLabel[row]->setVisible(r.RowVisible);
        }
    }
    TotalLabel->setText(v.Total);
    setNegativeColour(TotalLabel, v.TotalNegative);
    AverageLabel->setText(v.Average);
    setNegativeColour(AverageLabel, v.AverageNegative);
    ApplyButton->setEnabled(v.ApplyEnabled);
    ApplyButton->setText(v.ApplyCaption);
    Hint1Label->setVisible(v.HintsVisible);
    Hint2Label->setVisible(v.HintsVisible);
    StartHeading->setVisible(v.StartHeadingVisible);
    FinishHeading->setVisible(v.FinishHeadingVisible);
    ElapsedHeading->setVisible(v.ElapsedHeadingVisible);
    ElectronicHeading->setText(v.ElectronicHeading);
    NoteLabel->setVisible(v.NoteVisible);
    SpeedButton1->setEnabled(true);
    // Kept last, once every widget has been updated, so a repaint that fails halfway does not
    // replace the view that Print uses.
    shownView_ = v;
}

// The QPointer turns null if the dialog is ever deleted, and the next call then creates a new one
// instead of returning a dangling pointer. If construction throws, the error is logged and the
// result is null.
TEETForm* EETForm()
{
    static QPointer<TEETForm> instance;
    try {
        if (!instance)
            instance = new TEETForm();
    }
    LOG_CATCH(Unit, 218)
    return instance.data();
}
