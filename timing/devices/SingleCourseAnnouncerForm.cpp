/*
 * Builds four stacked grids and a status bar and keeps them a copy of another timing screen. A 100
 * ms timer asks the mirror for an update, and apply() writes it into the widgets: grid sizes
 * first, then cells, status panels and caption. Column widths and the finished box's height are
 * worked out again on showing, on resizing and after a change of source. The constructor puts the
 * window into a file-level pointer, which SingleCourseAnnouncerForm() returns and the destructor
 * clears.
 */
#include "timing/devices/SingleCourseAnnouncerForm.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/ErrorLog.h"
#include "timing/devices/BoardWrites.h"

namespace {
TSingleCourseAnnouncerForm* instance = nullptr;
const char* const unit = "SingleCourseAnnouncer";

// The grid is owned by the box and fills its layout. The row and column counts given here are just
// the starting size; apply() changes them to the mirror's.
QTableWidget* makeGrid(QGroupBox* box, const char* name, int rows, bool rowSelect)
{
    auto* grid = new QTableWidget(rows, AnnouncerMirror::DesignColumns, box);
    grid->setObjectName(QLatin1String(name));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(19);
    grid->setFont(f);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setDefaultSectionSize(26);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->setSelectionBehavior(rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(grid);
    return grid;
}
}  // namespace

TSingleCourseAnnouncerForm::TSingleCourseAnnouncerForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SingleCourseAnnouncerForm"));
    setWindowTitle(QStringLiteral("Single Course Timing - Announcer Screen"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    instance = this;
    try {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 4, 4, 0);
        const auto box = [this, layout](const char* name, const QString& title) {
            auto* b = new QGroupBox(title, this);
            b->setObjectName(QLatin1String(name));
            layout->addWidget(b);
            return b;
        };
        StartGroupBox = box("StartGroupBox", QStringLiteral("Start"));
        OnCourseGroupBox = box("OnCourseGroupBox", QStringLiteral("On Course"));
        FinishedGroupBox = box("FinishedGroupBox", QStringLiteral("Finished"));
        LeadersGroupBox = box("LeadersGroupBox", QStringLiteral("Leaders"));
        StartGrid = makeGrid(StartGroupBox, "StartGrid", AnnouncerMirror::DesignRows[0], false);
        OnCourseGrid = makeGrid(OnCourseGroupBox, "OnCourseGrid", AnnouncerMirror::DesignRows[1], true);
        FinishedGrid = makeGrid(FinishedGroupBox, "FinishedGrid", AnnouncerMirror::DesignRows[2], true);
        LeadersGrid = makeGrid(LeadersGroupBox, "LeadersGrid", AnnouncerMirror::DesignRows[3], true);
        // The start grid has two rows; the others share what is left, the
        // finished box at the height FormResize gives it.
        StartGroupBox->setFixedHeight(2 * 26 + 40);
        // The indexes follow the order in which the boxes were added: 1 is On Course and 3 is
        // Leaders, which share the spare height equally. Start (0) is fixed at 2 * 26 + 40 = 92
        // pixels, two rows of makeGrid's 26 plus room for the frame and title.
        layout->setStretch(1, 1);
        layout->setStretch(3, 1);

        StatusBar = new QStatusBar(this);
        StatusBar->setObjectName(QStringLiteral("StatusBar"));
        StatusBar->setSizeGripEnabled(false);
        layout->addWidget(StatusBar);

        resize(1920, 1080);
        Timer1.setInterval(100);
        connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
        Timer1.start();
    }
    LOG_CATCH(unit, 10)
}

TSingleCourseAnnouncerForm::~TSingleCourseAnnouncerForm()
{
    Timer1.stop();
    // A window created later has taken over the pointer; destroying the older one must not clear
    // it.
    if (instance == this)
        instance = nullptr;
}

// The numbers must stay in step with AnnouncerGrid, because apply() uses one index both here and
// for the mirror's grid. Any number other than 0, 1 or 2 gives the leaders grid.
QTableWidget* TSingleCourseAnnouncerForm::gridOf(int grid) const
{
    switch (grid) {
    case 0: return StartGrid;
    case 1: return OnCourseGrid;
    case 2: return FinishedGrid;
    default: return LeadersGrid;
    }
}

void TSingleCourseAnnouncerForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimising, and
    // need no new placing or sizing.
    if (!event->spontaneous())
        FormShow();
}

void TSingleCourseAnnouncerForm::FormShow()
{
    try {
        // Like the other public windows, first shown just beside the main
        // window; the organiser drags it to the announcer's monitor.
        if (!placed_) {
            // Set before the call, so that placing is tried once and later showings keep the
            // position the user chose.
            placed_ = true;
            PlaceBesideMainWindow(*this);
        }
        FormResize();
    }
    LOG_CATCH(unit, 11)
}

void TSingleCourseAnnouncerForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TSingleCourseAnnouncerForm::FormResize()
{
    try {
        // Without a source there are no widths to scale, and without the start grid there is no
        // column count to scale them for.
        if (!mirror_.SourceForm || !StartGrid)
            return;
        // One set of widths, worked out for the start grid's column count, serves all four grids;
        // the loop's second bound covers a grid with fewer columns.
        const std::vector<int> widths =
            AnnouncerColumnWidths(mirror_.SourceColWidths, StartGrid->columnCount(), width());
        for (QTableWidget* grid : {StartGrid, OnCourseGrid, FinishedGrid, LeadersGrid})
            for (int c = 0; c < static_cast<int>(widths.size()) && c < grid->columnCount(); ++c)
                grid->setColumnWidth(c, widths[static_cast<size_t>(c)]);
        // A window 1080 pixels high gives (1080 - 350) / 2 = 365. One 300 high would give a
        // negative height, which becomes 0.
        FinishedGroupBox->setFixedHeight(std::max(0, AnnouncerFinishedHeight(height())));
    }
    LOG_CATCH(unit, 12)
}

void TSingleCourseAnnouncerForm::Timer1Timer()
{
    try {
        const AnnouncerUpdate update = mirror_.Tick();
        if (!update.Empty())
            apply(update);
    }
    LOG_CATCH(unit, 13)
}

// The order matters. Grids get their new size before the cells are written, because a cell outside
// the row and column counts cannot be stored. Panels are rebuilt before their texts are set, so
// that the indexes in PanelTexts meet the new labels.
void TSingleCourseAnnouncerForm::apply(const AnnouncerUpdate& update)
{
    for (int g = 0; g < 4; ++g) {
        if (!update.Resized[static_cast<size_t>(g)])
            continue;
        QTableWidget* grid = gridOf(g);
        const GridText& shown = mirror_.Grid(static_cast<AnnouncerGrid>(g));
        if (grid->columnCount() != shown.ColumnCount())
            grid->setColumnCount(shown.ColumnCount());
        if (grid->rowCount() != shown.RowCount())
            grid->setRowCount(shown.RowCount());
    }
    for (const AnnouncerUpdate::CellWrite& w : update.Cells) {
        QTableWidget* grid = gridOf(w.Grid);
        // Cells hold plain text: a QTableWidgetItem never reads markup.
        if (QTableWidgetItem* item = grid->item(w.Row, w.Column)) {
            item->setText(w.Text);
        } else if (!w.Text.isEmpty()) {
            // A cell without an item already looks blank, so an item is made just for text that is
            // not empty. The table then owns it.
            grid->setItem(w.Row, w.Column, new QTableWidgetItem(w.Text));
        }
    }
    if (update.PanelsRebuilt)
        rebuildPanels();
    for (int i : update.PanelTexts)
        if (i >= 0 && i < static_cast<int>(StatusPanels.size()))
            StatusPanels[static_cast<size_t>(i)]->setText(mirror_.StatusTexts()[static_cast<size_t>(i)]);
    if (update.CaptionChanged)
        setWindowTitle(mirror_.Caption());
    // Comes after the grids were resized, since the widths are worked out from the start grid's
    // column count.
    if (update.SourceChanged)
        FormResize();
}

void TSingleCourseAnnouncerForm::rebuildPanels()
{
    for (QLabel* panel : StatusPanels) {
        // removeWidget takes the label out of the bar without deleting it, hence the delete that
        // follows.
        StatusBar->removeWidget(panel);
        delete panel;
    }
    StatusPanels.clear();
    const std::vector<int>& widths = mirror_.StatusWidths();
    for (size_t i = 0; i < widths.size(); ++i) {
        auto* panel = new QLabel(StatusBar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setTextFormat(Qt::PlainText);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        // The source's width, less when the window is narrower: the panels
        // never hold the window wider than the announcer makes it.
        panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        panel->setMinimumWidth(1);
        // A width of 0 or less sets no upper limit, and the panel may take whatever space is free.
        if (widths[i] > 0)
            panel->setMaximumWidth(widths[i]);
        StatusBar->addWidget(panel);
        StatusPanels.push_back(panel);
        // Texts and widths are read with the same index, so the mirror must hold at least as many
        // texts as widths.
        panel->setText(mirror_.StatusTexts()[i]);
    }
}

TSingleCourseAnnouncerForm* SingleCourseAnnouncerForm() { return instance; }
