/*
 * Works out the face of the timing board from the followed timing screen and the race store. Two
 * ticks drive it: Timer1Tick fills the competitor part, and LeadersTick sorts, pages and colours
 * the leader list. Both call Sync first, which refreshes the source and drops the queue and paging
 * when the form, run or sex changes. Timing screens feed the finisher queue through AddToQueue and
 * RemoveFromQueue, and Timer1Tick gives that queue precedence over the course and the next
 * starter. The results land in one face that the window reads.
 */
#include "timing/screens/logic/DigitalBoards.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "core/CompetitorLists.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "scoring/Ranks.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "scoring/Sort.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {
const QString unit = QStringLiteral("DSTiming");

int32_t NowMs() { return TimingScreenClock().TimeOfDayMs(); }

// The name a forerunner is shown with: its first 21 characters.
QString NameFor(const QString& bib, const QString& name) { return BibStartsWithF(bib) ? name.left(21) : name; }
}  // namespace

// ---------------------------------------------------------------- shared rules

uint32_t FadeColour(int32_t halfSeconds)
{
    // A negative count, as after midnight when the time of day starts again, also stays yellow.
    if (halfSeconds < 120)
        return BoardYellow;
    if (halfSeconds >= 150)
        return BoardWhite;
    // Integer halving raises the blue once per full second: 125 half-seconds give 2 steps, so 0x22
    // and the colour 0xFFFF22. The last value, 149, gives 14 steps or 0xEE. Yellow has no blue
    // bits, so the OR below simply fills them in.
    const uint32_t blue = 0x11u * static_cast<uint32_t>((halfSeconds - 120) / 2);
    return BoardYellow | blue;
}

uint32_t FinishFadeColour(const CompetitorType& competitor, int run, int32_t nowMs)
{
    // The sum and difference are taken in 64 bits so they cannot overflow, and the count is
    // clamped before it is narrowed. A finish at 36,065,000 seen at 36,130,000 is 65,000 ms old,
    // which makes 130 half-seconds.
    const int64_t finished = int64_t{GetRunTime(competitor, run)} + competitor.Time[run].SystemStart;
    const int64_t half = (int64_t{nowMs} - finished) / 500;
    return FadeColour(static_cast<int32_t>(std::clamp<int64_t>(half, std::numeric_limits<int32_t>::min(),
                                                               std::numeric_limits<int32_t>::max())));
}

QString BoardPageLabel(int page, int pages)
{
    if (pages < 10)
        return QStringLiteral(" Page %1 / %2").arg(page).arg(pages);
    return QStringLiteral("Page %1/%2").arg(page).arg(pages);
}

void BoardPaging::Step(int entries, int perPage, int ticksPerPage, int ticksPerEmptyPlace)
{
    const int pages = Pages(entries, perPage);
    // With a single page the counter is refilled at each step, so it never runs out.
    if (Page == 0 || Page > pages || pages == 1) {
        Page = 1;
        Counter = ticksPerPage;
    }
    if (Counter < 1) {
        Page = Page < pages ? Page + 1 : 1;
        Counter = ticksPerPage;
        // With 23 entries at 10 a page, 30 ticks a page and 2 per empty place, page 3 has 7 empty
        // places and stays 30 - 14 = 16 ticks. The cut is made once, on arriving at the page.
        if (Page == pages && Page != 1)
            Counter -= ticksPerEmptyPlace * (perPage * pages - entries);
    }
}

bool BibStartsWithF(const QString& bib) { return bib.startsWith(QLatin1Char('F'), Qt::CaseInsensitive); }

// ---------------------------------------------------------------- the board

DigitalTimingBoard::DigitalTimingBoard(Describe describe) : describe_(std::move(describe)) {}

int DigitalTimingBoard::DisplayTicks()
{
    // A display time of 0 would drop every finisher unseen: one second at least.
    return std::max<int>(1, Defaults().TimingData.SBDisplayTime) * 10;
}

// The face and the remembered source are left alone, so the next Sync clears the board only if the
// source differs.
void DigitalTimingBoard::Shown()
{
    queue_.clear();
    queueItemCounter_ = 0;
    paging_ = BoardPaging{};
}

// Returns whether there is a screen to follow. When there is none the face is left as it is, and
// the two ticks clear their own part of it.
bool DigitalTimingBoard::Sync()
{
    TimingSourceType s;
    if (!describe_ || !describe_(s) || !s.Form) {
        source_ = TimingSourceType{};
        // With no form remembered, the next source found takes the full reset below.
        sourceForm_ = nullptr;
        queue_.clear();
        queueItemCounter_ = 0;
        return false;
    }
    // Copied at each call, even for an unchanged screen, so that the grids and codes used
    // afterwards are the current ones.
    source_ = s;
    const int sex = Race().CurrentSex;
    if (s.Form == sourceForm_ && s.Run == sourceRun_ && sex == sourceSex_)
        return true;
    queue_.clear();
    queueItemCounter_ = 0;
    paging_ = BoardPaging{};
    sourceForm_ = s.Form;
    sourceRun_ = s.Run;
    sourceSex_ = sex;
    ClearBoard();
    return true;
}

// Clears only the competitor part; the leader list has its own ClearLeaders.
void DigitalTimingBoard::ClearBoard()
{
    face_.Name.clear();
    face_.Team.clear();
    face_.Club.clear();
    face_.Class.clear();
    for (int row = 1; row <= 3; ++row) {
        SetBoardRow(row, QString(), 0);
        face_.RunLabelVisible[static_cast<size_t>(row - 1)] = false;
        face_.StatusVisible[static_cast<size_t>(row - 1)] = false;
    }
}

void DigitalTimingBoard::SetDigitRowVisible(int row, bool visible)
{
    face_.DigitsVisible[static_cast<size_t>(row - 1)] = visible;
}

void DigitalTimingBoard::SetBoardRow(int row, const QString& text, int rank)
{
    if (row < 1 || row > 3)
        return;
    const auto i = static_cast<size_t>(row - 1);
    QString s = text.trimmed();
    if (s == u"DNS")
        s.clear();
    // Two blanks stand in for the hundredths, so a running "1:23." puts its point in the same cell
    // as a finished "1:23.45".
    if (!s.isEmpty() && s.endsWith(QLatin1Char('.')))
        s += QStringLiteral("  ");
    s = PadLeft(s, 8);
    const QString trimmed = s.trimmed();
    // In rows 1 and 2 a text without a point counts as a status such as "DNF". Running times must
    // therefore end in a point, which is why the callers append one. Row 3 writes any text into
    // the digit cells.
    if (row < 3 && !trimmed.isEmpty() && !trimmed.contains(QLatin1Char('.'))) {
        SetDigitRowVisible(row, false);
        face_.Status[i] = trimmed;
        face_.StatusVisible[i] = true;
    } else {
        SetDigitRowVisible(row, true);
        face_.StatusVisible[i] = false;
        // Past the end of the text mid gives an empty string, and characters beyond the eighth are
        // not shown.
        for (size_t k = 0; k < 8; ++k)
            face_.Cells[i][k] = s.mid(static_cast<qsizetype>(k), 1);
    }
    face_.RankVisible[i] = rank != 0;
    if (rank != 0)
        face_.Rank[i] = QStringLiteral("(%1)").arg(rank);
}

// Reads shownIndex_, so ShowCompetitor must set it first. Without a time, codes 1 to 3 still show
// their result text, unranked, while other codes leave the row blank.
void DigitalTimingBoard::ShowRunResultRow(int row, int code)
{
    const SexType& half = CurrentHalf();
    const CompetitorType& c = half.Comps[shownIndex_];
    if (RunResultMs(c, code) >= 1)
        SetBoardRow(row, RunResultText(c, code), RankInRun(c, shownIndex_, code));
    else if (code >= 1 && code <= 3)
        SetBoardRow(row, RunResultText(c, code), 0);
    else
        SetBoardRow(row, QString(), 0);
}

// The timeText "result" is a marker that asks for the stored results; anything else is written as
// it stands into the middle row, and an empty text leaves that row blank.
void DigitalTimingBoard::ShowCompetitor(int index, const QString& nameText, const QString& timeText)
{
    if (!Sync())
        return;
    const SexType& half = CurrentHalf();
    const CompetitorType& c = half.Comps[index];
    shownIndex_ = index;
    face_.Name = c.Bib + QStringLiteral("  ") + nameText;
    face_.Team = c.Team;
    face_.Club = c.ClubQuota;
    face_.Class = c.CompClass;
    const bool threeRun = source_.ThreeRun;
    const int run = source_.Run;
    face_.RunLabelVisible[1] = threeRun;
    face_.RunLabelVisible[0] = threeRun && run > 1;
    face_.RunLabelVisible[2] = threeRun && run > 1;
    const bool result = timeText == u"result";
    const bool forerunner = BibStartsWithF(c.Bib);

    if (threeRun) {
        face_.RunLabel[1] = QStringLiteral("Run %1").arg(run);
        // Run 2 reads "Run 1", "Run 2", "Runs 1+2" from top to bottom; run 3 reads "Runs 1+2",
        // "Run 3", "Total".
        face_.RunLabel[0] = run == 3 ? QStringLiteral("Runs 1+2") : QStringLiteral("Run 1");
        face_.RunLabel[2] = run == 3 ? QStringLiteral("Total") : QStringLiteral("Runs 1+2");
        for (int row = 1; row <= 3; ++row) {
            SetBoardRow(row, QString(), 0);
            face_.StatusVisible[static_cast<size_t>(row - 1)] = false;
        }
        if (forerunner)
            return;
        if (run > 1)
            ShowRunResultRow(1, source_.PreviousCode);
        if (result) {
            ShowRunResultRow(2, run);
            if (run > 1)
                ShowRunResultRow(3, source_.ResultCode);
            return;
        }
        SetBoardRow(2, timeText, 0);
        if (run > 1 && !timeText.isEmpty()) {
            const int64_t p = RunResultMs(c, source_.PreviousCode);
            const int64_t e = int64_t{NowMs()} - c.Time[run].SystemStart;
            // The live total needs an earlier time and a start that is not after now. The
            // milliseconds are added before dividing: 61,500 + 30,700 gives 92 seconds, where
            // separate rounding would give 91.
            if (p > 0 && e >= 0)
                SetBoardRow(3, FormatWholeSeconds(static_cast<int32_t>((e + p) / 1000), 5) + QLatin1Char('.'), 0);
        }
        return;
    }

    if (run == 1) {
        for (int row : {1, 3}) {
            SetBoardRow(row, QString(), 0);
            // This must follow SetBoardRow, which turns the digits on for a blank text.
            SetDigitRowVisible(row, false);
            face_.StatusVisible[static_cast<size_t>(row - 1)] = false;
        }
        if (forerunner)
            SetBoardRow(2, QString(), 0);
        else if (result)
            SetBoardRow(2, RunResultText(c, 1), RankInRun(c, index, 1));
        else
            SetBoardRow(2, timeText, 0);
        return;
    }
    int slot = 0;
    if (!FindCompetitorByBib(half, c.Bib, slot))
        return;
    const CompetitorType& again = half.Comps[slot];
    if (forerunner) {
        for (int row = 1; row <= 3; ++row)
            SetBoardRow(row, QString(), 0);
        return;
    }
    SetBoardRow(1, RunResultText(again, 1), RankInRun(again, slot, 1));
    if (result)
        SetBoardRow(2, RunResultText(again, 2), RankInRun(again, slot, 2));
    else
        SetBoardRow(2, timeText, 0);
    // This row does not depend on the result marker, so it can show while the middle row still has
    // a running time.
    if (GetRunStatus(again, 9999) == 1)
        SetBoardRow(3, RunResultText(again, 9999).trimmed(), RankInRun(again, slot, 9999));
    else
        SetBoardRow(3, QString(), 0);
}

void DigitalTimingBoard::Timer1Tick()
{
    if (!Showing)
        return;
    try {
        if (!Sync()) {
            ClearBoard();
            return;
        }
        ShowQueuedOrOnCourse();
    }
    LOG_CATCH(unit, 1)
}

void DigitalTimingBoard::ShowQueuedOrOnCourse()
{
    const SexType& half = CurrentHalf();
    const int ticks = DisplayTicks();
    int slot = 0;
    if (!queue_.isEmpty()) {
        // The finisher is drawn only on the tick where the counter is full; later ticks just count
        // down and leave the face standing. With 40 ticks it is drawn at 40 and removed when the
        // count reaches 0, and the refilled counter makes the next tick draw the one behind it.
        if (queueItemCounter_ > 0 && queueItemCounter_ == ticks) {
            const QString& bib = queue_.first();
            if (FindCompetitorByBib(half, bib, slot))
                ShowCompetitor(slot, NameFor(bib, half.Comps[slot].Name), QStringLiteral("result"));
        }
        if (--queueItemCounter_ <= 0 && !queue_.isEmpty()) {
            queue_.removeFirst();
            queueItemCounter_ = ticks;
        }
        return;
    }
    const QString onCourse = source_.OnCourseGrid ? source_.OnCourseGrid->Cell(7, 1).trimmed() : QString();
    if (!onCourse.isEmpty()) {
        // An on-course bib that is not in the current half leaves the face as it was, and the next
        // starter is not tried.
        if (!FindCompetitorByBib(half, onCourse, slot))
            return;
        const CompetitorType& c = half.Comps[slot];
        // Across midnight the difference is negative: no running time.
        const int64_t s = (int64_t{NowMs()} - c.Time[source_.Run].SystemStart) / 1000;
        ShowCompetitor(slot, NameFor(onCourse, c.Name),
                       s > 0 ? FormatWholeSeconds(static_cast<int32_t>(s), 5) + QLatin1Char('.') : QString());
        return;
    }
    const QString next = source_.StartGrid ? source_.StartGrid->Cell(1, 1).trimmed() : QString();
    if (!FindCompetitorByBib(half, next, slot)) {
        ClearBoard();
        return;
    }
    const CompetitorType& c = half.Comps[slot];
    if (BibStartsWithF(next)) {
        ShowCompetitor(slot, NameFor(next, c.Name), QString());
        return;
    }
    // The start grid marks the competitor the Dak board follows with
    // "<Dak>" after the name; that mark is not part of the name.
    QString gridName = source_.StartGrid->Cell(1, 2);
    // The mark is five characters long, and it has to go before the name is cut to 21.
    if (gridName.endsWith(QLatin1String("<Dak>")))
        gridName.chop(5);
    const QString shownName = gridName.left(21).trimmed();
    // The bib alone is not enough: the name in the start grid must also agree with the stored one
    // in its first 21 characters, otherwise the board goes blank.
    if (shownName != c.Name.left(21).trimmed()) {
        ClearBoard();
        return;
    }
    ShowCompetitor(slot, c.Name, QString());
}

void DigitalTimingBoard::AddToQueue(const QString& bib)
{
    try {
        // Sync comes before the append because a change of source empties the queue; done
        // afterwards, it would drop the bib just added.
        if (!Sync())
            return;
        const QString shown = ForerunnerDisplayCode(CurrentHalf(), bib);
        // When ten are already waiting, a further finisher is dropped.
        if (!Showing || queue_.size() >= MaxQueue)
            return;
        queue_.append(shown);
        // Only the first entry starts the counter; later ones queue up without prolonging the one
        // on show.
        if (queue_.size() == 1)
            queueItemCounter_ = DisplayTicks();
    }
    LOG_CATCH(unit, 2)
}

void DigitalTimingBoard::RemoveFromQueue(const QString& bib)
{
    try {
        if (!Showing || Race().CurrentSex < 1 || Race().CurrentSex > 2)
            return;
        // The queue holds display codes, so the bib needs the same conversion as in AddToQueue to
        // be found.
        const QString shown = ForerunnerDisplayCode(CurrentHalf(), bib);
        const qsizetype i = queue_.indexOf(shown);
        if (i < 0)
            return;
        queue_.removeAt(i);
        // Removing the front entry gives the next one its full time, and the full counter is also
        // what gets it drawn.
        if (i == 0)
            queueItemCounter_ = DisplayTicks();
    }
    LOG_CATCH(unit, 3)
}

void DigitalTimingBoard::ClearLeaders()
{
    for (auto& row : face_.Leaders)
        for (QString& cell : row)
            cell.clear();
    face_.PageLabel.clear();
}

void DigitalTimingBoard::LeadersTick()
{
    if (!Showing)
        return;
    try {
        if (!Sync()) {
            ClearLeaders();
            return;
        }
        const int code = source_.ResultCode;
        const int run = source_.Run;
        if (source_.ThreeRun)
            face_.ResultHeader = run == 1   ? QStringLiteral("Run 1")
                                 : run == 2 ? QStringLiteral("Run 1+2")
                                            : QStringLiteral("Total");
        else
            face_.ResultHeader = QStringLiteral("Result");

        const SexType& half = CurrentHalf();
        const int count = std::clamp(half.NumberComps, 0, MaxCompetitors);
        const RunTimeReader reader;
        std::vector<std::pair<int32_t, int>> order;
        order.reserve(static_cast<size_t>(count));
        if (source_.ThreeRun) {
            for (int i = 1; i <= count; ++i) {
                const int ms = reader.ResultMs(half.Comps[i], code);
                // Competitors without a time get the largest key and so sort behind everyone who
                // has one.
                order.emplace_back(ms > 0 ? ms : std::numeric_limits<int32_t>::max(), i);
            }
        } else {
            BuildRunSortKeys(code);
            const SortKeyArray& keys = SortKeys();
            for (int i = 1; i <= count; ++i)
                order.emplace_back(keys[i], i);
        }
        // Equal keys keep the stored order.
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        int n = 0;
        for (const auto& [key, i] : order) {
            const CompetitorType& c = half.Comps[i];
            // Stopping at the first competitor without a valid result relies on the sort having
            // put the valid ones in front; n is then the length of the list to page.
            if (reader.RunStatus(c, code) != 1 || reader.ResultMs(c, code) <= 0)
                break;
            ++n;
        }
        paging_.Step(n, 10, LeaderTicksPerPage, 2);
        face_.PageLabel = BoardPageLabel(paging_.Page, BoardPaging::Pages(n, 10));
        const int32_t now = NowMs();
        for (int k = 1; k <= 10; ++k) {
            const auto r = static_cast<size_t>(k - 1);
            // Entries count from 1 across all pages while order counts from 0: row 3 of page 2 is
            // entry 13, found at order[12].
            const int entry = (paging_.Page - 1) * 10 + k;
            auto& cells = face_.Leaders[r];
            if (entry > n) {
                for (QString& cell : cells)
                    cell.clear();
                continue;
            }
            const int i = order[static_cast<size_t>(entry - 1)].second;
            const CompetitorType& c = half.Comps[i];
            cells[0] = QString::number(RankInRun(c, i, code));
            cells[1] = c.Bib;
            cells[2] = QStringLiteral(" ") + c.Name;
            cells[3] = RunResultText(c, code).trimmed();
            // The colour follows the finish of the current run, even when the list is ranked by a
            // combined result.
            face_.LeaderColour[r] = FinishFadeColour(c, run, now);
        }
        // Counting down after drawing gives a page set to 30 exactly 30 draws before Step moves
        // on.
        --paging_.Counter;
    }
    LOG_CATCH(unit, 4)
}
