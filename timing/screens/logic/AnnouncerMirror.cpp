/*
 * Keeps a plain copy of what the announcer window shows and works out, tick by tick, what has to
 * change on it. Tick asks for the active timing screen and hands it, or null, to Follow, which
 * compares grids, column widths, status panels and caption with the copy. Each difference is
 * stored and noted in the same step, so the returned update and the copy stay in agreement. The
 * two functions at the end are pure layout arithmetic.
 */
#include "timing/screens/logic/AnnouncerMirror.h"

#include <algorithm>

#include "core/ErrorLog.h"

namespace {
const char* const unit = "SingleCourseAnnouncer";
}  // namespace

AnnouncerMirror::AnnouncerMirror()
{
    for (size_t g = 0; g < grids_.size(); ++g)
        grids_[g].SetSize(DesignRows[g], DesignColumns);
}

AnnouncerUpdate AnnouncerMirror::Tick()
{
    TimingSourceType source;
    bool found = false;
    // found starts false outside the try, so a failed lookup is followed like having no source.
    try {
        found = DescribeActiveTimingScreen(source);
    }
    LOG_CATCH(unit, 1)
    return Follow(found && source.Form && source.View ? &source : nullptr);
}

void MirrorGrid(const GridText& source, GridText& shown, AnnouncerGrid grid, AnnouncerUpdate& update)
{
    const int g = static_cast<int>(grid);
    // The counts are matched first because the loop below addresses shown with the source's row
    // and column numbers.
    if (shown.RowCount() != source.RowCount() || shown.ColumnCount() != source.ColumnCount()) {
        shown.SetSize(source.RowCount(), source.ColumnCount());
        update.Resized[static_cast<size_t>(g)] = true;
    }
    for (int r = 0; r < source.RowCount(); ++r)
        for (int c = 0; c < source.ColumnCount(); ++c) {
            const QString text = source.Cell(r, c);
            if (shown.SetCell(r, c, text))
                update.Cells.push_back({g, r, c, text});
        }
}

AnnouncerUpdate AnnouncerMirror::Follow(const TimingSourceType* source)
{
    AnnouncerUpdate update;
    try {
        if (!source || !source->View) {
            // Nobody to follow: empty rows and panels, the plain caption.
            for (size_t g = 0; g < grids_.size(); ++g) {
                // The grid keeps its size here and only its text goes, so Resized stays false;
                // cells already blank are not reported.
                GridText& shown = grids_[g];
                for (int r = 0; r < shown.RowCount(); ++r)
                    for (int c = 0; c < shown.ColumnCount(); ++c)
                        if (shown.SetCell(r, c, QString()))
                            update.Cells.push_back({static_cast<int>(g), r, c, QString()});
            }
            for (size_t i = 0; i < statusTexts_.size(); ++i)
                if (!statusTexts_[i].isEmpty()) {
                    statusTexts_[i].clear();
                    update.PanelTexts.push_back(static_cast<int>(i));
                }
            if (caption_ != QLatin1String("Announcer")) {
                caption_ = QStringLiteral("Announcer");
                update.CaptionChanged = true;
            }
            // Forgetting the form makes the next source count as changed, even when it is the same
            // screen and run as before.
            SourceForm = nullptr;
            return update;
        }

        const TimingScreenView& view = *source->View;
        MirrorGrid(view.StartGrid, grids_[0], AnnouncerGrid::Start, update);
        MirrorGrid(view.OnCourseGrid, grids_[1], AnnouncerGrid::OnCourse, update);
        MirrorGrid(view.FinishedGrid, grids_[2], AnnouncerGrid::Finished, update);
        MirrorGrid(view.LeadersGrid, grids_[3], AnnouncerGrid::Leaders, update);

        SourceColWidths = source->ColWidths;
        if (source->Form != SourceForm || source->Run != SourceRun) {
            SourceForm = source->Form;
            SourceRun = source->Run;
            update.SourceChanged = true;
        }

        // Texts restart blank, so the loop below reports each panel that has text. Widths are read
        // only when the panel count changes, and a panel without a width in the view keeps 0.
        if (statusTexts_.size() != view.StatusTexts.size()) {
            statusTexts_.assign(view.StatusTexts.size(), QString());
            statusWidths_.assign(view.StatusTexts.size(), 0);
            for (size_t i = 0; i < statusWidths_.size() && i < view.StatusWidths.size(); ++i)
                statusWidths_[i] = view.StatusWidths[i];
            update.PanelsRebuilt = true;
        }
        for (size_t i = 0; i < statusTexts_.size(); ++i)
            if (statusTexts_[i] != view.StatusTexts[i]) {
                statusTexts_[i] = view.StatusTexts[i];
                update.PanelTexts.push_back(static_cast<int>(i));
            }

        if (caption_ != view.Caption) {
            caption_ = view.Caption;
            update.CaptionChanged = true;
        }
    }
    LOG_CATCH(unit, 2)
    return update;
}

std::vector<int> AnnouncerColumnWidths(const std::array<int, 9>& widths, int startColumns, int windowWidth)
{
    const int n = std::clamp(startColumns, 0, static_cast<int>(widths.size()));
    std::vector<int> result(widths.begin(), widths.begin() + n);
    if (n == 0)
        return result;
    // One pixel at a time, column 0 first: the first (extra mod n) columns
    // get one more than the rest.
    const int extra = windowWidth - 600;
    // A window of 620 with nine columns has 20 pixels over: each column gets 2, and the first two
    // get 3. At 600 or less the source's widths stay unchanged.
    if (extra > 0)
        for (int c = 0; c < n; ++c)
            result[static_cast<size_t>(c)] += extra / n + (c < extra % n ? 1 : 0);
    return result;
}

// The 350 pixels are taken off first and the rest is halved: a height of 750 gives 200.
int AnnouncerFinishedHeight(int windowHeight) { return (windowHeight - 350) / 2; }
