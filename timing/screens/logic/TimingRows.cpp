/*
 * Works out the texts and sizes an alpine timing window draws, without touching a widget.
 * BeginRedraw comes before the rows of a redraw: it sets the time the running clocks count to and
 * starts a new RankCache when the change stamp, half, its size or the run differs. Both public row
 * methods end in Fill, which resolves the bib to a slot, writes the competitor's details and goes
 * on to FillResults and, on course, FillIntermediateLine. These share one RankCache, so times read
 * for one grid serve the others.
 */
#include "timing/screens/logic/TimingRows.h"

#include <algorithm>

#include "core/ChangeStamps.h"
#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "scoring/Ranks.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "scoring/SpeedTraps.h"

namespace {

// The columns of the intermediate line: intermediates from 2, the trap.
constexpr int IntermediateColumn1 = 2;
constexpr int TrapColumn = 6;
// A speed text equal to this, spaces included, means the trap has no speed; FillIntermediateLine
// then looks at whether the trap was started or missed.
const QString NoSpeed = QStringLiteral("    ? ");

}  // namespace

int PopUpOffset(TimingGrid grid)
{
    switch (grid) {
    case TimingGrid::Start: return 50;
    case TimingGrid::OnCourse: return 100;
    case TimingGrid::Finished: return 250;
    case TimingGrid::Leaders: return 300;
    }
    // A value outside the four kinds, possible through a cast, gets no offset.
    return 0;
}

// ---------------------------------------------------------------- ranks

RankCache::RankCache() = default;

// The times above 0 of every competitor of the half that counts for the
// code (runs: only those with status 1), ascending.
void RankCache::Expect(std::initializer_list<int> codes)
{
    // Each code may be kept only once: a code held twice would have its times pushed twice into
    // the same list, and the second-best competitor would then rank 3.
    for (int code : codes)
        if (std::find(expected_.begin(), expected_.end(), code) == expected_.end())
            expected_.push_back(code);
}

// Reads a code's list on first use and keeps it even when it is empty, so a code nobody has a time
// for does not cost another pass.
const std::vector<int>& RankCache::Times(int code)
{
    auto found = times_.find(code);
    if (found != times_.end())
        return found->second;
    // One pass reads every expected code (or this one alone), so each
    // competitor's record is visited once per redraw after a change.
    std::vector<int> codes;
    if (std::find(expected_.begin(), expected_.end(), code) != expected_.end()) {
        for (int c : expected_)
            if (times_.find(c) == times_.end())
                codes.push_back(c);
    } else {
        // A code not announced through Expect, such as that of an intermediate, takes a pass of
        // its own the first time it is asked for.
        codes.push_back(code);
    }
    const RunTimeReader reader;
    const SexType& half = CurrentHalf();
    std::vector<std::vector<int>*> lists;
    for (int c : codes) {
        // Pointers to these lists stay valid while further codes are inserted, because
        // unordered_map does not move its elements when it rehashes.
        std::vector<int>& list = times_[c];
        list.reserve(static_cast<size_t>(std::max(half.NumberComps, 0)));
        lists.push_back(&list);
    }
    for (int i = 1; i <= half.NumberComps; ++i) {
        const CompetitorType& other = half.Comps[i];
        for (size_t k = 0; k < codes.size(); ++k) {
            const int c = codes[k];
            if (c <= 3 && reader.RunStatus(other, c) != 1)
                continue;
            const int t = reader.RunTime(other, c);
            if (t > 0)
                lists[k]->push_back(t);
        }
    }
    // The binary search in Rank relies on this order.
    for (std::vector<int>* list : lists)
        std::sort(list->begin(), list->end());
    return times_[code];
}

// 1 plus the competitors with a strictly better time: the competitor's own
// time is never below itself, so it need not be left out.
int RankCache::Rank(const CompetitorType& competitor, int code)
{
    // Decided once for the life of the cache; BeginRedraw drops the answer together with the
    // cache.
    if (!prepared_) {
        const HeaderDataType& header = CurrentHalf().NonComp.Header;
        byCategory_ = header.ParaEvent && IsFISLevelRace(header);
        prepared_ = true;
    }
    if (byCategory_) {
        int slot = 0;
        FindCompetitorByBib(CurrentHalf(), competitor.Bib, slot);
        return RankInRun(competitor, slot, code);
    }
    const int t = RunTimeReader().RunTime(competitor, code);
    if (t <= 0)
        return 0;
    const std::vector<int>& times = Times(code);
    // lower_bound counts the times strictly below t, so equal times share a place and the next
    // place is skipped: 61200, 61200 and 62000 rank 1, 1 and 3.
    return 1 + static_cast<int>(std::lower_bound(times.begin(), times.end(), t) - times.begin());
}

QString RankCache::ResultWithRank(const CompetitorType& competitor, int code)
{
    QString text = RunResultText(competitor, code);
    const RunTimeReader reader;
    // A run whose status is not 1, or a result of 0 ms, keeps its plain text, because a place in
    // brackets would have no time behind it.
    if (code <= 3 && reader.RunStatus(competitor, code) != 1)
        return text;
    if (reader.ResultMs(competitor, code) == 0)
        return text;
    const int rank = Rank(competitor, code);
    if (rank != 0)
        text += QStringLiteral(" (") + QString::number(rank) + QLatin1Char(')');
    return text;
}

QString RankCache::ResultWithRank(const CompetitorType& competitor, int slot, int code)
{
    // Slot and code share one number without clashing as long as codes stay within 0 to 99999:
    // slot 12 with code 21 gives 1200021.
    const qint64 key = static_cast<qint64>(slot) * 100000 + code;
    auto found = texts_.constFind(key);
    if (found != texts_.constEnd())
        return found.value();
    const QString text = ResultWithRank(competitor, code);
    // The text contains a rank, which another competitor's time can alter, so it may live no
    // longer than the cache's time lists.
    texts_.insert(key, text);
    return text;
}

// ---------------------------------------------------------------- rows

TimingRowBuilder::TimingRowBuilder(const TimingSession& session) : session_(session) {}

void TimingRowBuilder::BeginRedraw(int32_t nowMs)
{
    nowMs_ = nowMs;
    const SexType& half = CurrentHalf();
    const RanksOf now{LastChangeStamp(), &half, half.NumberComps, session_.Flavour.Run};
    // The first redraw never matches, since ranksOf_ starts with a null half. Replacing the cache
    // also empties its remembered texts and expected codes, so Expect has to be called again after
    // it.
    if (!(now == ranksOf_)) {
        ranks_ = RankCache();
        const ScreenFlavour& flavour = session_.Flavour;
        ranks_.Expect({flavour.CumulativeCode(), flavour.FirstResultCode(), flavour.SecondResultRun(),
                       flavour.CombinedResultCode()});
        ranksOf_ = now;
    }
}

CompetitorRow TimingRowBuilder::FillCompetitorRow(TimingGrid grid, int row, int rowCount, const QString& bib)
{
    return Fill(grid, row, rowCount, bib, 0);
}

CompetitorRow TimingRowBuilder::FillCompetitorRowForSlot(TimingGrid grid, int row, int rowCount, int slot)
{
    const SexType& half = CurrentHalf();
    const QString bib = slot >= 1 && slot <= 500 ? half.Comps[slot].Bib : QString();
    // An unusable slot or a blank bib turns into "?" with slot 0. Fill then looks "?" up and
    // normally leaves the row unchanged, whereas an empty bib would have cleared it.
    return Fill(grid, row, rowCount, bib.isEmpty() ? QStringLiteral("?") : bib, bib.isEmpty() ? 0 : slot);
}

// Find only: a row never asks to create a competitor.
bool TimingRowBuilder::FindSlot(const QString& bib, int& slot)
{
    const SexType& half = CurrentHalf();
    const auto remembered = lastSlots_.constFind(bib);
    if (remembered != lastSlots_.constEnd()) {
        const int s = remembered.value();
        // The list may have been reordered or shortened since, so the remembered slot counts only
        // if it is still in range and holds this bib. Otherwise the full search below runs and its
        // answer replaces the old entry.
        if (s >= 1 && s <= half.NumberComps && half.Comps[s].Bib.compare(bib, Qt::CaseInsensitive) == 0) {
            slot = s;
            return true;
        }
    }
    if (!FindCompetitorByBib(half, bib, slot))
        return false;
    lastSlots_.insert(bib, slot);
    return true;
}

CompetitorRow TimingRowBuilder::Fill(TimingGrid grid, int row, int rowCount, const QString& bib, int knownSlot)
{
    CompetitorRow out;
    const ScreenFlavour& flavour = session_.Flavour;
    try {
        // Unlike an unknown bib, a bad row number is logged on every call.
        if (row < 0 || row >= rowCount) {
            LogError(flavour.UnitName(), 7101,
                     QStringLiteral("Invalid RowNumber: ") + QString::number(row) + QStringLiteral(" RowCount: ") +
                         QString::number(rowCount));
            return out;
        }
        const SexType& half = CurrentHalf();
        const HeaderDataType& header = half.NonComp.Header;
        const bool line =
            grid == TimingGrid::OnCourse && header.NumIntervals + header.STData.STNumSTs > 0 && row + 1 < rowCount;
        if (bib.isEmpty()) {
            out.What = CompetitorRow::Outcome::Cleared;
            // This does not ask for intermediates or traps as `line` does, so the row below is
            // emptied even when the header has neither.
            out.HasIntermediateLine = grid == TimingGrid::OnCourse && row + 1 < rowCount;
            return out;
        }
        int slot = knownSlot;
        // A slot of 0 means the caller knows only the bib; any other slot skips the search but
        // still has to lie within 1 to 500.
        if ((slot == 0 && !FindSlot(bib, slot)) || slot < 1 || slot > 500) {
            if (!loggedBibs_.contains(bib)) {
                loggedBibs_.insert(bib);
                LogError(flavour.UnitName(), 7102,
                         QStringLiteral("Invalid Who: ") + QString::number(slot) + QStringLiteral(" CompBib: ") + bib);
            }
            return out;
        }
        // Once found, the bib may be logged again should it later disappear.
        loggedBibs_.remove(bib);
        const CompetitorType& c = half.Comps[slot];
        const int run = flavour.Run;
        out.What = CompetitorRow::Outcome::Filled;
        out.Cells[1] = ForerunnerDisplayCode(half, c.Bib);
        out.Cells[2] = c.Name;
        // The comparison uses the code as displayed in cell 1, not c.Bib, so BibToDak has to hold
        // the displayed form.
        if (session_.DakBoxVisible && out.Cells[1] == session_.BibToDak)
            out.Cells[2] += QStringLiteral("<Dak>");
        out.Cells[3] = c.Team;
        out.Cells[4] = c.ClubQuota;
        // Masters show their sex before the class, so F and class A3 read "F A3"; with any other
        // sex value the class stands alone.
        if (header.Masters && (c.MastersSex == QLatin1Char('F') || c.MastersSex == QLatin1Char('M')))
            out.Cells[5] = QString(c.MastersSex) + QLatin1Char(' ') + c.CompClass;
        else
            out.Cells[5] = c.CompClass;
        FillResults(grid, c, slot, run, out);
        if (line) {
            out.HasIntermediateLine = true;
            FillIntermediateLine(c, run, out);
        }
    }
    LOG_CATCH(flavour.UnitName(), 7103)
    return out;
}

void TimingRowBuilder::FillResults(TimingGrid grid, const CompetitorType& c, int slot, int run, CompetitorRow& out)
{
    const ScreenFlavour& flavour = session_.Flavour;
    const bool twoOrMore = CurrentHalf().NonComp.Header.NumRuns >= 2;
    // Off course, cell 6 holds the first result, and cells 7 and 8 stay empty in a race of fewer
    // than two runs. Cell 0 is the place by the cumulative code, left out on the start grid and
    // blank when the rank is 0.
    if (grid != TimingGrid::OnCourse) {
        out.Cells[6] = ranks_.ResultWithRank(c, slot, flavour.FirstResultCode());
        if (twoOrMore) {
            out.Cells[7] = ranks_.ResultWithRank(c, slot, flavour.SecondResultRun());
            out.Cells[8] = ranks_.ResultWithRank(c, slot, flavour.CombinedResultCode());
        }
        if (grid != TimingGrid::Start) {
            const int rank = ranks_.Rank(c, flavour.CumulativeCode());
            out.Cells[0] = rank != 0 ? QString::number(rank) : QString();
        }
        return;
    }
    // On course: the earlier result where it means something, and the
    // running time.
    if (run == 2 || (flavour.ThreeRun() && run == 3))
        out.Cells[6] = ranks_.ResultWithRank(c, slot, flavour.FirstResultCode());
    const int column = flavour.CurrentRunColumn();
    // Keeps the write inside the nine cells; a column outside them leaves the row without a
    // running time.
    if (column < 0 || column > 8)
        return;
    // Integer division drops the fraction: 64900 ms after the start shows 64 seconds. The cell
    // stays blank during the first second, and also when the time of day is below the start, as
    // after midnight.
    const int32_t seconds = (nowMs_ - c.Time[run].SystemStart) / 1000;
    out.Cells[column] = seconds > 0 ? PadLeft(FormatWholeSeconds(seconds, 5).trimmed(), 8) : QString();
}

void TimingRowBuilder::FillIntermediateLine(const CompetitorType& c, int run, CompetitorRow& out)
{
    const HeaderDataType& header = CurrentHalf().NonComp.Header;
    std::array<QString, 9>& cells = out.IntermediateLine;
    cells[1] = out.Cells[1];
    const TimeType& t = c.Time[run];
    // The column layout below is made for at most six intermediates.
    const int n = std::clamp(header.NumIntervals, 0, 6);
    if (n > 0) {
        QString text = QStringLiteral("Int");
        for (int k = 1; k <= n; ++k) {
            // Before intermediates 3 and 4 the collected text is stored and a new one begun.
            // Intermediates 1 and 2 thus share column 2, the third has column 3, and 4 to 6 share
            // column 4.
            if (k == 3 || k == 4) {
                cells[IntermediateColumn1 + k - 3] = text;
                text.clear();
            }
            // Intermediate 3 of run 2 has code 23. These codes are above 3, so the run status does
            // not filter the times they are ranked against.
            const int code = 10 * run + k;
            if (t.MicroInterval[k] == -1)
                text += QString::number(k) + QStringLiteral("=missed  ");
            else if (GetRunTime(c, code) != 0)
                text += QString::number(k) + QLatin1Char('=') + RunResultText(c, code).trimmed() +
                        QStringLiteral(" (") + QString::number(ranks_.Rank(c, code)) + QStringLiteral(")   ");
            else
                text += QString(10, QLatin1Char(' '));
        }
        // Stores what the loop still holds: with five intermediates, 4 and 5 go to column 4; with
        // three, the third goes to column 3.
        cells[n >= 4 ? 4 : n == 3 ? 3 : 2] = text;
    }
    const int traps = std::clamp(header.STData.STNumSTs, 0, 3);
    QString trap;
    // Goes from the last trap back and stops at the first with something to show, so a start at
    // trap 2 replaces the speed from trap 1. A speed carries its prefix only when there are
    // several traps; "started" and "missed" always do.
    for (int i = traps; i >= 1 && trap.isEmpty(); --i) {
        const QString prefix = QStringLiteral("ST") + QString::number(i) + QLatin1Char('=');
        const QString speed = SpeedTrapSpeedWithUnit(t, i);
        if (speed != NoSpeed)
            trap = (traps > 1 ? prefix : QString()) + speed;
        else if (t.MicroStartOfSpeed[i] > 0)
            trap = prefix + QStringLiteral("started");
        else if (t.MicroStartOfSpeed[i] == -1)
            trap = prefix + QStringLiteral("missed");
    }
    cells[TrapColumn] = trap;
}

bool FalseStartEnabled(const TimingSession& session) { return !session.OnCourse[0].isEmpty(); }

bool FalseFinishEnabled(const TimingSession& session)
{
    // The empty check has to come first, because front() on an empty container is undefined.
    return !session.Finished.isEmpty() && !session.Finished.front().isEmpty() && session.OnCourse[3].isEmpty();
}

// ---------------------------------------------------------------- layout

ResizeLayout FormResize(const ResizeInputs& in)
{
    static const std::array<std::pair<const char*, int>, 25> FromRight = {{
        {"FalseStartButton", 237},
        {"UndoFSButton", 145},
        {"PressEnterLabel", 232},
        {"StartMessageLabel", 238},
        {"Label1", 144},
        {"FalseFinishButton", 236},
        {"UndoFFButton", 137},
        {"TimingLogButton", 112},
        {"MinimumTimeLabel", 232},
        {"MinimumTimeButton", 104},
        {"NumIntervalsLabel", 230},
        {"IntervalMinTimesButton", 231},
        {"IntervalMinTimesLabel1", 124},
        {"IntervalMinTimesLabel2", 124},
        {"Label4", 224},
        {"IntervalInstructionLabel", 224},
        {"Label5", 224},
        {"CloseButton", 97},
        {"DigitalSBButton", 232},
        {"RTMessageButton", 232},
        {"NotesButton", 232},
        {"IgnoreSnowSeedCheckBox", 136},
        {"CustomSBRadio", 229},
        {"LargeTextCheckBox", 158},
        {"LargeTextLabel", 232},
    }};
    ResizeLayout out;
    const int w = in.W;
    out.StartGridWidth = w - 244;
    out.GroupBox1Width = w - 240;
    out.Panel4Width = w - 240;
    // Half of the height beyond 600 goes to this box: 128 at 600, 178 at 700.
    out.GroupBox3Height = (in.H - 600) / 2 + 128;
    for (const auto& [name, distance] : FromRight) {
        out.Lefts.emplace_back(QLatin1String(name), w - distance);
    }
    // A blocked state moves the control 220 pixels further left, from 528 to 308 in a window 808
    // wide.
    out.BlockStartLeft = in.StartBlocked ? w - 500 : w - 280;
    out.BlockFinishLeft = in.FinishBlocked ? w - 500 : w - 280;
    // Above a height of 670 a visible radio button moves down 65 pixels, and the notes button and
    // check box move with it.
    const bool tall = in.CustomSBRadioVisible && in.H - 600 > 70;
    out.CustomSBRadioTop = tall ? 216 : 151;
    out.NotesButtonTop = tall ? 280 : 215;
    out.IgnoreSnowSeedTop = tall ? 281 : 216;
    out.ColumnWidths = ColWidthsDefault;
    // At least one column avoids a division by zero, and at most nine keeps the index inside
    // ColumnWidths.
    const int columns = std::clamp(in.Columns, 1, 9);
    const int extra = w - 808;
    if (extra > 0) {
        // The leftover pixels go one each to the first columns, so no width is lost: at 1000 the
        // extra 192 over nine columns is 21 each, and the first three get 22. Below 808 the
        // default widths stay.
        for (int i = 0; i < columns; ++i)
            out.ColumnWidths[static_cast<size_t>(i)] += extra / columns + (i < extra % columns ? 1 : 0);
    }
    out.LargeTextEnabled = w > 1200;
    // A checked box has no effect at a width of 1200 or less.
    out.LargeLayout = out.LargeTextEnabled && in.LargeTextChecked;
    out.Panel2Height = out.LargeLayout ? 70 : 58;
    out.FontPoints = out.LargeLayout ? 11 : 8;
    out.RowHeight = out.LargeLayout ? 19 : 16;
    out.Panel1Height = out.LargeLayout ? 210 : 177;
    return out;
}
