/*
 * Turns the current half of the race store into a page of cell texts and row colours, rebuilt on
 * each Tick while the board is showing. Tick asks describe_ which timing screen to follow,
 * restarts paging when that screen, its run or the sex changes, lays the grid out for two or three
 * runs, then sorts the bibs and fills the rows. ApplyLayout sizes cells_ and colours_ together
 * from threeRun_, so a change of layout has to go through SetThreeRunColumns for the column
 * arithmetic to match the stored grids. Row 0 holds the headers and rows 1 to 25 the competitors.
 */
#include "timing/screens/logic/PostingBoard.h"

#include <algorithm>
#include <utility>

#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "scoring/Ranks.h"
#include "scoring/ResultTexts.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {
const QString unit = QStringLiteral("DSPostingBoard");

// The index is the column within a half, so the two lengths must equal what HalfColumns() gives
// for each layout, 9 and 11.
const std::array<const char*, 9> twoRunHeaders = {"Bib", " Name", "Class", "Run 1", "Rnk",
                                                  "Run 2", "Rnk", "Total", "Rnk"};
const std::array<const char*, 11> threeRunHeaders = {"Bib",   " Name", "Class", "Run 1", "Rnk", "Run 2",
                                                     "Rnk",   "Run 3", "Rnk",   "Total", "Rnk"};
}  // namespace

PostingBoard::PostingBoard(DigitalTimingBoard::Describe describe) : describe_(std::move(describe))
{
    // Gives the grids their size before the first Cell or Colour call; threeRun_ is still false,
    // so this is the two-run layout.
    ApplyLayout();
}

QString PostingBoard::Cell(int column, int row) const
{
    // Guards the size_t casts below: a negative index would become a huge one.
    if (row < 0 || row >= Rows || column < 0 || column >= ColumnCount())
        return {};
    return cells_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

uint32_t PostingBoard::Colour(int column, int row) const
{
    if (row < 0 || row >= Rows || column < 0 || column >= ColumnCount())
        return BoardWhite;
    return colours_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

QString PostingBoard::BibKey(const QString& bib)
{
    // Bib 7 becomes two blanks, "7" and a blank, while 1000 fills all four places. The trailing
    // blank puts 100 ahead of 1000 when the keys compare as texts. A bib that reads as 0 takes the
    // four-wide form.
    const int64_t value = StrToInt64Safe(bib);
    if (value != 0 && value <= 999)
        return PadLeft(bib, 3) + QLatin1Char(' ');
    return PadLeft(bib, 4);
}

void PostingBoard::Shown()
{
    paging_ = BoardPaging{};
    logoSwapCounter_ = 0;
}

void PostingBoard::ApplyLayout()
{
    // Every row emptied; the headers of the layout in both halves.
    const auto columns = static_cast<size_t>(ColumnCount());
    // Drops the old texts and colours along with the old column count. Two runs give halves at
    // columns 0..8 and 11..19, three runs 0..10 and 13..23; the two columns between them get no
    // header and stay blank.
    cells_.assign(Rows, std::vector<QString>(columns));
    colours_.assign(Rows, std::vector<uint32_t>(columns, BoardWhite));
    const int half = HalfColumns();
    for (int k = 0; k < half; ++k) {
        const QString header = QString::fromLatin1(threeRun_ ? threeRunHeaders[static_cast<size_t>(k)]
                                                             : twoRunHeaders[static_cast<size_t>(k)]);
        cells_[0][static_cast<size_t>(k)] = header;
        cells_[0][static_cast<size_t>(k + HalfOffset())] = header;
    }
}

void PostingBoard::SetThreeRunColumns(bool threeRun)
{
    // Tick calls this each time, and without this return the page would be wiped and its colours
    // set back to white on every tick.
    if (threeRun == threeRun_)
        return;
    threeRun_ = threeRun;
    ApplyLayout();
}

void PostingBoard::SetPostingCell(int column, int row, const QString& text)
{
    // A cell outside the grid is dropped silently.
    if (row < 0 || row >= Rows || column < 0 || column >= ColumnCount())
        return;
    QString& cell = cells_[static_cast<size_t>(row)][static_cast<size_t>(column)];
    // A competitor who did not start shows a blank result instead of the status.
    const QString shown = text.trimmed() == u"DNS" ? QString() : text;
    if (cell != shown)
        cell = shown;
}

void PostingBoard::SetPostingRowColour(int firstColumn, int row, uint32_t colour)
{
    // Has no range check of its own: row must be a grid row and firstColumn 0 or HalfOffset(), as
    // Tick passes them.
    for (int k = 0; k < HalfColumns(); ++k)
        colours_[static_cast<size_t>(row)][static_cast<size_t>(firstColumn + k)] = colour;
}

void PostingBoard::EmptyRows()
{
    // Starts at 1 to keep the headers. Colours are left as they are.
    for (int row = 1; row < Rows; ++row)
        for (QString& cell : cells_[static_cast<size_t>(row)])
            cell.clear();
}

void PostingBoard::Tick()
{
    // While hidden, neither the paging nor the sponsor swap advances.
    if (!Showing)
        return;
    try {
        TimingSourceType source;
        if (!describe_ || !describe_(source) || !source.Form) {
            EmptyRows();
            RaceName.clear();
            PageLabel.clear();
            // Forgetting the form makes the next source count as new, so the board restarts its
            // paging even when the same screen comes back.
            sourceForm_ = nullptr;
            return;
        }
        const int sex = Race().CurrentSex;
        // A page number belongs to one list of competitors, so another screen, run or sex begins
        // with fresh paging.
        if (source.Form != sourceForm_ || source.Run != sourceRun_ || sex != sourceSex_) {
            paging_ = BoardPaging{};
            sourceForm_ = source.Form;
            sourceRun_ = source.Run;
            sourceSex_ = sex;
        }
        // Must come before half and offset are read, since both follow from the layout it sets.
        SetThreeRunColumns(source.ThreeRun);
        const int half = HalfColumns();
        const int offset = HalfOffset();
        // The total and its rank are the last two columns of a half: 9 - 2 = 7 with two runs, 11 -
        // 2 = 9 with three.
        const int total = half - 2;
        const QString totalHeader =
            source.ThreeRun && source.Run < 3 ? QStringLiteral("Run 1+2") : QStringLiteral("Total");
        const QString classHeader = source.ClubInsteadOfClass ? QStringLiteral("Club") : QStringLiteral("Class");
        // ApplyLayout writes the default headings only when the layout changes, but these two also
        // depend on the run and the club setting, so they are set again on each tick.
        for (int first : {0, offset}) {
            SetPostingCell(first + total, 0, totalHeader);
            SetPostingCell(first + 2, 0, classHeader);
        }
        const SexType& store = CurrentHalf();
        RaceName = SexNameUpper(sex) + QStringLiteral(" - ") + store.NonComp.Header.RaceName;

        // Flips on the 60th tick, about every 30 seconds at 500 ms. The two flags start opposite
        // and are flipped together, so one of them is visible at a time.
        if (++logoSwapCounter_ >= LogoSwapTicks) {
            PresenterVisible = !PresenterVisible;
            DesignerVisible = !DesignerVisible;
            logoSwapCounter_ = 0;
        }

        // Keeps the loop inside the competitor slots whatever count is stored.
        const int count = std::clamp(store.NumberComps, 0, MaxCompetitors);
        std::vector<std::pair<QString, int>> order;
        order.reserve(static_cast<size_t>(count));
        for (int i = 1; i <= count; ++i)
            order.emplace_back(BibKey(store.Comps[i].Bib), i);
        // Ordinal text order; equal keys keep the stored order.
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

        paging_.Step(count, 50, TicksPerPage, 1);
        PageLabel = BoardPageLabel(paging_.Page, BoardPaging::Pages(count, 50));

        const int runs = source.ThreeRun ? 3 : 2;
        // Read once, so that all rows of the page fade against the same moment.
        const int32_t now = TimingScreenClock().TimeOfDayMs();
        // Places 1 to 25 go to the left half and 26 to 50 to the right. On page 2, place 26 is
        // entry 76 and lands in row 1 of the right half.
        for (int place = 1; place <= 50; ++place) {
            const int row = place <= 25 ? place : place - 25;
            const int first = place <= 25 ? 0 : offset;
            const int entry = (paging_.Page - 1) * 50 + place;
            // Past the last competitor the cells are blanked, or a short last page would keep
            // texts from the page before.
            if (entry > count) {
                for (int k = 0; k < half; ++k)
                    SetPostingCell(first + k, row, QString());
                continue;
            }
            const int i = order[static_cast<size_t>(entry - 1)].second;
            const CompetitorType& c = store.Comps[i];
            int column = first;
            SetPostingCell(column++, row, c.Bib);
            SetPostingCell(column++, row, QStringLiteral(" ") + c.Name);
            SetPostingCell(column++, row, source.ClubInsteadOfClass ? c.ClubQuota : c.CompClass);
            // Writes a result and its rank and moves column on by two, so the order of the calls
            // decides the layout: run 1 at offsets 3 and 4, the total right after the last run.
            const auto result = [&](int code) {
                SetPostingCell(column++, row, RunResultText(c, code).trimmed());
                SetPostingCell(column++, row, IntRightOrBlank(RankInRun(c, i, code), 3).trimmed());
            };
            for (int run = 1; run <= runs; ++run)
                result(run);
            result(source.TotalCode);
            SetPostingRowColour(first, row, FinishFadeColour(c, source.Run, now));
        }
        --paging_.Counter;
    }
    LOG_CATCH(unit, 1)
}
