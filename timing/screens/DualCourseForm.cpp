/*
 * Shows two timing courses side by side and passes clicks, typed bibs and timer ticks to Session,
 * which holds the race state. Session asks for drawing through OnRedraw; the requests gather in
 * pending_ while a handler runs, and Flush draws them from Session's data when it ends. Handle
 * wraps most handlers with that counting and with the error log. The constructor builds the
 * widgets and connects them, FormShow starts the session and the two timers, and FormClose stops
 * the timers if the session agrees to close. Throughout, course 1 is the left side and course 2
 * the right.
 */
#include "timing/screens/DualCourseForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "competitors/NotesForm.h"
#include "core/CompetitorLists.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/UndoStacks.h"
#include "timing/devices/TimingLogForm.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/screens/DualTimingPopUpForm.h"
#include "timing/screens/EditCourseForm.h"
#include "timing/screens/GridCells.h"
#include "timing/screens/SetMinimumTimeForm.h"
#include "timing/screens/TimingScreenRegistry.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {
// Set by the constructor and cleared by the destructor, so DualCourseForm() returns null while no
// window exists.
TDualCourseForm* instance = nullptr;
const char* const unit = "DualCourse.pas";

// The five columns of one course at a window width of 800, 330 pixels together; DualColumnWidths
// adds to them for wider windows.
constexpr std::array<int, 5> BaseWidths = {40, 110, 60, 60, 60};
constexpr int RowHeight = 16;

// Cells drawn as on a string grid: the text 2 pixels from the left edge and
// cut at the right one, so the narrow columns (40, 60, the DNF list's 10)
// show their texts whole.
class GridCells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QString text = cell.text;
        // With the text emptied, the style draws just the background, selection and focus. Left in
        // place, the text would appear twice, once with the style's own margins.
        cell.text.clear();
        const QWidget* view = cell.widget;
        // An option without a widget falls back on the application's style, so the delegate does
        // not depend on a view being given.
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);
        painter->save();
        painter->setFont(cell.font);
        // The colour is taken from the active palette group, so the text keeps it when the window
        // loses activation.
        painter->setPen(cell.palette.color(QPalette::Normal, (cell.state & QStyle::State_Selected)
                                                                 ? QPalette::HighlightedText
                                                                 : QPalette::Text));
        painter->drawText(cell.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          text);
        painter->restore();
    }
};

QTableWidget* MakeGrid(QWidget* parent, const char* name, int rows, int columns)
{
    auto* grid = new QTableWidget(rows, columns, parent);
    // setItemDelegate() does not take ownership, so the grid is made the delegate's parent and
    // deletes it with itself.
    grid->setItemDelegate(new GridCells(grid));
    grid->setObjectName(QLatin1String(name));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // A style's own minimum section size can be larger than 16 pixels, so the minimum is lowered
    // along with the default.
    grid->verticalHeader()->setMinimumSectionSize(RowHeight);
    grid->verticalHeader()->setDefaultSectionSize(RowHeight);
    // The minimum must lie below the narrowest column in use, the first one of the trash grid with
    // 10 pixels.
    grid->horizontalHeader()->setMinimumSectionSize(4);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setWordWrap(false);
    // Tab would otherwise step through the cells. It has to leave the grid, because leaving a
    // start grid is what confirms a typed bib.
    grid->setTabKeyNavigation(false);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setFocusPolicy(Qt::StrongFocus);
    return grid;
}

// Blanks the cells and keeps the row, so grids with a fixed number of rows hold their shape.
void ClearRow(QTableWidget* grid, int row)
{
    for (int c = 0; c < grid->columnCount(); ++c)
        SetCell(grid, row, c, QString());
}

void SetRowCount(QTableWidget* grid, int rows)
{
    if (grid->rowCount() != rows)
        grid->setRowCount(rows);
}

// Header cells are not selectable.
void SetHeader(QTableWidget* grid, const QStringList& titles)
{
    // Stops at the shorter of the two, so surplus titles are dropped and surplus columns stay
    // untouched. The titles are ordinary cells in row 0, since MakeGrid hides both Qt headers.
    for (int c = 0; c < titles.size() && c < grid->columnCount(); ++c) {
        SetCell(grid, 0, c, titles[c]);
        if (QTableWidgetItem* item = grid->item(0, c))
            item->setFlags(Qt::ItemIsEnabled);
    }
}

QColor ColourOf(DualColour colour)
{
    switch (colour) {
    case DualColour::Red:
        return QColor(0xff, 0x00, 0x00);
    case DualColour::Blue:
        return QColor(0x00, 0x00, 0xff);
    case DualColour::Yellow:
        return QColor(0xff, 0xff, 0x00);
    case DualColour::Green:
        return QColor(0x00, 0x80, 0x00);
    // This colour has no fixed value. It leaves the switch and takes the button colour of the
    // current palette, as would a value outside the enumeration.
    case DualColour::ButtonFace:
        break;
    }
    return QApplication::palette().color(QPalette::Button);
}

// Flags are only ever added, so a grid asked for by an earlier request stays marked when a later
// one names other grids.
void Merge(DualRedraw& into, const DualRedraw& what)
{
    into.OnCourse |= what.OnCourse;
    into.Finished |= what.Finished;
    into.Start |= what.Start;
    into.Trash |= what.Trash;
    into.Buttons |= what.Buttons;
}

bool Any(const DualRedraw& what) { return what.OnCourse || what.Finished || what.Start || what.Trash || what.Buttons; }
}  // namespace

// Half of the width beyond 800 goes to each course and is shared among its five columns, the
// remainder going one pixel each to the first ones. A width of 1007 gives 103 extra pixels: 20 for
// each column and one more for the first three, so 61, 131, 81, 80 and 80. Below 800 the base
// widths are returned unchanged.
std::array<int, 5> DualColumnWidths(int windowWidth)
{
    std::array<int, 5> widths = BaseWidths;
    const int extra = std::max(0, (windowWidth - 800) / 2);
    for (int c = 0; c < 5; ++c)
        widths[static_cast<size_t>(c)] += extra / 5 + (c < extra % 5 ? 1 : 0);
    return widths;
}

// ---------------------------------------------------------------- creation

TDualCourseForm::TDualCourseForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DualCourseForm"));
    setWindowTitle(QStringLiteral("Dual Course Timing"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowMinMaxButtonsHint);
    setModal(false);
    QFont small = font();
    small.setFamily(QStringLiteral("Arial"));
    small.setPointSize(8);
    setFont(small);
    setMinimumSize(800, 550);
    resize(800, 550);
    // A later window replaces an earlier one here, which is why the destructor compares before it
    // clears the pointer.
    instance = this;

    try {
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(0);

        // ---- the two courses
        auto* courses = new QHBoxLayout;
        courses->setContentsMargins(2, 2, 2, 0);
        courses->setSpacing(4);
        const QStringList leftTitles{QStringLiteral("Bib"), QStringLiteral("Name"), QStringLiteral(">> Blue <<"),
                                     QStringLiteral("   Red   "), QStringLiteral("Combined")};
        const QStringList rightTitles{QStringLiteral("Bib"), QStringLiteral("Name"), QStringLiteral("   Blue   "),
                                      QStringLiteral(">> Red <<"), QStringLiteral("Combined")};
        // Builds the start, on-course and finished boxes of one side. The members come in as
        // references to pointers, so one body can fill both the left and the right set.
        const auto course = [&](const char* side, QWidget*& panel, QGroupBox*& startBox, QTableWidget*& startGrid,
                                QGroupBox*& onCourseBox, QTableWidget*& onCourseGrid, QGroupBox*& finishedBox,
                                QTableWidget*& finishedGrid) {
            const QString s = QLatin1String(side);
            panel = new QWidget(this);
            panel->setObjectName(QStringLiteral("Panel") + s);
            auto* column = new QVBoxLayout(panel);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(2);
            // A positive height fixes the box; 0 lets it stretch over what the fixed ones leave.
            // The finished box is the one that uses 0, so a taller window shows more finishers.
            const auto box = [&](const QString& name, const QString& caption, int height) {
                auto* b = new QGroupBox(caption, panel);
                b->setObjectName(name);
                if (height > 0)
                    b->setFixedHeight(height);
                auto* inside = new QVBoxLayout(b);
                inside->setContentsMargins(4, 0, 4, 4);
                column->addWidget(b, height > 0 ? 0 : 1);
                return b;
            };
            startBox = box(s + QStringLiteral("StartBox"), QStringLiteral("Start"), 56);
            // Two rows: the titles in row 0 and the competitor at the gate in row 1. Code that
            // reads or writes the bib therefore uses cell (1, 0).
            startGrid = MakeGrid(startBox, (s == QLatin1String("Left") ? "LeftStartGrid" : "RightStartGrid"), 2, 5);
            startGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            startBox->layout()->addWidget(startGrid);
            onCourseBox = box(s + QStringLiteral("OnCourseBox"), QStringLiteral("On Course"), 175);
            onCourseGrid =
                MakeGrid(onCourseBox, (s == QLatin1String("Left") ? "LeftOnCourseGrid" : "RightOnCourseGrid"), 9, 5);
            // These nine rows have no title row, so row 0 is a data row here, unlike in the start
            // and finished grids. Loops and clicks on this grid begin at 0.
            onCourseGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
            onCourseGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            onCourseBox->layout()->addWidget(onCourseGrid);
            finishedBox = box(s + QStringLiteral("FinishedBox"), QStringLiteral("Finished"), 0);
            finishedGrid =
                MakeGrid(finishedBox, (s == QLatin1String("Left") ? "LeftFinishedGrid" : "RightFinishedGrid"), 2, 5);
            finishedGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
            finishedBox->layout()->addWidget(finishedGrid);
            // Keys and focus changes of the start grids go to eventFilter() first. The other grids
            // need no filter, as nothing is typed there.
            startGrid->installEventFilter(this);
            courses->addWidget(panel, 1);
        };
        course("Left", PanelLeft, LeftStartBox, LeftStartGrid, LeftOnCourseBox, LeftOnCourseGrid, LeftFinishedBox,
               LeftFinishedGrid);
        course("Right", PanelRight, RightStartBox, RightStartGrid, RightOnCourseBox, RightOnCourseGrid,
               RightFinishedBox, RightFinishedGrid);
        SetHeader(LeftStartGrid, leftTitles);
        SetHeader(LeftFinishedGrid, leftTitles);
        SetHeader(RightStartGrid, rightTitles);
        SetHeader(RightFinishedGrid, rightTitles);
        outer->addLayout(courses, 1);

        // ---- the buttons below
        Panel3 = new QWidget(this);
        Panel3->setObjectName(QStringLiteral("Panel3"));
        Panel3->setFixedHeight(128);
        auto* bottom = new QVBoxLayout(Panel3);
        bottom->setContentsMargins(2, 2, 2, 2);
        bottom->setSpacing(2);

        auto* coursePanels = new QHBoxLayout;
        coursePanels->setSpacing(4);
        // Builds the false start and false finish buttons of one side with their undo buttons,
        // filling the members through references as the course builder above does.
        const auto buttons = [&](const char* side, QFrame*& panel, QPushButton*& falseStart, QPushButton*& undoFS,
                                 QPushButton*& falseFinish, QPushButton*& undoFF) {
            const QString s = QLatin1String(side);
            panel = new QFrame(Panel3);
            panel->setObjectName(s == QLatin1String("Left") ? QStringLiteral("Panel1") : QStringLiteral("Panel2"));
            panel->setFrameShape(QFrame::StyledPanel);
            auto* row = new QHBoxLayout(panel);
            row->setContentsMargins(6, 4, 6, 4);
            const auto button = [&](const QString& name, const QString& caption) {
                auto* b = new QPushButton(caption, panel);
                b->setObjectName(s + name);
                // An auto-default button in a dialog would react to Enter, which here belongs to
                // the bib entry.
                b->setAutoDefault(false);
                // A button that took the focus would make the start grid lose it, and
                // eventFilter() would then confirm a half-typed bib as a side effect of the click.
                b->setFocusPolicy(Qt::NoFocus);
                return b;
            };
            falseStart = button(QStringLiteral("FalseStartButton"), QStringLiteral("False Start"));
            undoFS = button(QStringLiteral("UndoFSButton"), QStringLiteral("Undo FS"));
            falseFinish = button(QStringLiteral("FalseFinishButton"), QStringLiteral("False Finish"));
            undoFF = button(QStringLiteral("UndoFFButton"), QStringLiteral("Undo FF"));
            for (QPushButton* undo : {undoFS, undoFF}) {
                undo->setToolTip(QStringLiteral("Undo False Start"));
                // Hidden until the undo stack's handler, registered further down, reports that the
                // button should be visible.
                undo->hide();
            }
            // A hidden undo button keeps its place, so the others stay put.
            for (QPushButton* b : {falseStart, undoFS, falseFinish, undoFF}) {
                QSizePolicy keep = b->sizePolicy();
                keep.setRetainSizeWhenHidden(true);
                b->setSizePolicy(keep);
            }
            row->addWidget(falseStart);
            row->addWidget(undoFS);
            row->addStretch(1);
            row->addWidget(falseFinish);
            row->addWidget(undoFF);
            coursePanels->addWidget(panel, 1);
        };
        buttons("Left", Panel1, LeftFalseStartButton, LeftUndoFSButton, LeftFalseFinishButton, LeftUndoFFButton);
        buttons("Right", Panel2, RightFalseStartButton, RightUndoFSButton, RightFalseFinishButton,
                RightUndoFFButton);
        bottom->addLayout(coursePanels);

        auto* lower = new QHBoxLayout;
        lower->setSpacing(6);
        // The hints about the gate and the grids.
        auto* hints = new QVBoxLayout;
        hints->setSpacing(1);
        StartMessageLabel =
            Named<QLabel>(Panel3, "StartMessageLabel", QStringLiteral("Key in Bib Number to change Comp at start. "));
        Label1 = Named<QLabel>(Panel3, "Label1", QStringLiteral("Forunners start with 'F'"));
        PressEnterLabel = Named<QLabel>(Panel3, "PressEnterLabel", QStringLiteral("Press [Enter]  when finished"));
        PressEnterLabel->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
        PressEnterLabel->hide();
        Label4 = Named<QLabel>(Panel3, "Label4",
                               QStringLiteral("Clicking on a competitor will  give options for DNF, Pass, Edit etc."));
        Label5 = Named<QLabel>(
            Panel3, "Label5",
            QStringLiteral(
                "Clicking a competitor in the DNF list will give you the option to put them back on course."));
        for (QLabel* label : {StartMessageLabel, Label1, PressEnterLabel, Label4, Label5}) {
            label->setWordWrap(true);
            QSizePolicy keep = label->sizePolicy();
            // DrawButtons() shows and hides these hints when typing begins and ends. Keeping their
            // space stops the lower panel from moving at each change.
            keep.setRetainSizeWhenHidden(true);
            label->setSizePolicy(keep);
        }
        hints->addWidget(StartMessageLabel);
        hints->addWidget(Label1);
        hints->addWidget(PressEnterLabel);
        hints->addWidget(Label4);
        hints->addStretch(1);
        lower->addLayout(hints, 3);

        auto* commands = new QGridLayout;
        commands->setHorizontalSpacing(4);
        commands->setVerticalSpacing(2);
        const auto command = [&](const char* name, const QString& caption) {
            auto* b = Named<QPushButton>(Panel3, name, caption);
            b->setAutoDefault(false);
            // As with the course buttons, a click here must not take the focus from a start grid
            // and so confirm a bib by accident.
            b->setFocusPolicy(Qt::NoFocus);
            return b;
        };
        SpeedButton1 = command("SpeedButton1", QStringLiteral("Timing Log"));
        SpeedButton2 = command("SpeedButton2", QStringLiteral("Min. Time"));
        MinimumTimeLabel = Named<QLabel>(Panel3, "MinimumTimeLabel", QStringLiteral("Minimum Time: none"));
        SpeedButton3 = command("SpeedButton3", QStringLiteral("Change Colors"));
        NotesButton = command("NotesButton", QStringLiteral("Notes"));
        NotesButton->setToolTip(QStringLiteral("Brings up the screen to keep notes"));
        RTMessageButton = command("RTMessageButton", QStringLiteral("Quorvane Message"));
        // Stays off until FormShow() copies the session's RTMessageEnabled.
        RTMessageButton->setEnabled(false);
        CloseButton = command("CloseButton", QStringLiteral("&Close"));
        commands->addWidget(SpeedButton1, 0, 0);
        commands->addWidget(SpeedButton3, 0, 1);
        commands->addWidget(SpeedButton2, 1, 0);
        commands->addWidget(MinimumTimeLabel, 1, 1);
        commands->addWidget(NotesButton, 2, 0);
        commands->addWidget(RTMessageButton, 2, 1);
        commands->addWidget(CloseButton, 3, 0, 1, 2);
        commands->setRowStretch(4, 1);
        lower->addLayout(commands, 3);

        auto* dnf = new QVBoxLayout;
        dnf->addWidget(Label5);
        dnf->addStretch(1);
        lower->addLayout(dnf, 2);

        TrashBox = Named<QGroupBox>(Panel3, "TrashBox", QStringLiteral("Trash (DNF)"));
        auto* trash = new QVBoxLayout(TrashBox);
        trash->setContentsMargins(4, 0, 4, 4);
        TrashGrid = MakeGrid(TrashBox, "TrashGrid", 2, 3);
        TrashGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
        TrashGrid->setColumnWidth(0, 10);
        TrashGrid->setColumnWidth(1, 25);
        TrashGrid->setColumnWidth(2, 80);
        // The hidden header still governs the column sizes, so the name column takes the width
        // that the first two leave.
        TrashGrid->horizontalHeader()->setStretchLastSection(true);
        SetHeader(TrashGrid, {QString(), QStringLiteral("Bib"), QStringLiteral("Name")});
        trash->addWidget(TrashGrid);
        TrashBox->setFixedWidth(150);
        lower->addWidget(TrashBox);
        bottom->addLayout(lower, 1);
        outer->addWidget(Panel3);

        // ---- the status bar
        StatusBar1 = new QWidget(this);
        StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
        StatusBar1->setFixedHeight(20);
        auto* status = new QHBoxLayout(StatusBar1);
        status->setContentsMargins(0, 1, 0, 1);
        status->setSpacing(2);
        const std::array<int, 3> panelWidths = {324, 140, 50};
        for (size_t i = 0; i < StatusPanels.size(); ++i) {
            StatusPanels[i] = new QLabel(StatusBar1);
            StatusPanels[i]->setFrameShape(QFrame::Panel);
            StatusPanels[i]->setFrameShadow(QFrame::Sunken);
            StatusPanels[i]->setMinimumWidth(panelWidths[i]);
            // Just the last panel gets a stretch factor. The first two are given fixed widths
            // below, so extra window width goes to the clock text.
            status->addWidget(StatusPanels[i], i + 1 == StatusPanels.size() ? 1 : 0);
        }
        StatusPanels[0]->setFixedWidth(panelWidths[0]);
        StatusPanels[1]->setFixedWidth(panelWidths[1]);
        StatusPanels[1]->setAlignment(Qt::AlignCenter);
        StatusPanels[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        StatusPanels[2]->setText(QStringLiteral("Time         "));
        outer->addWidget(StatusBar1);

        // ---- handlers
        for (int c : {1, 2}) {
            connect(c == 1 ? LeftFalseStartButton : RightFalseStartButton, &QPushButton::clicked, this,
                    [this, c] { Handle(7301, [this, c] { Session.FalseStartButtonClick(c); }); });
            connect(c == 1 ? LeftFalseFinishButton : RightFalseFinishButton, &QPushButton::clicked, this,
                    [this, c] { Handle(7302, [this, c] { Session.FalseFinishButtonClick(c); }); });
            connect(c == 1 ? LeftUndoFSButton : RightUndoFSButton, &QPushButton::clicked, this,
                    [this, c] { Handle(7303, [this, c] { Session.UndoFSButtonClick(c); }); });
            connect(c == 1 ? LeftUndoFFButton : RightUndoFFButton, &QPushButton::clicked, this,
                    [this, c] { Handle(7304, [this, c] { Session.UndoFFButtonClick(c); }); });
            // Start grid clicks pass the column too, because the bib column is for typing and does
            // not open the pop-up.
            connect(StartGrid(c), &QTableWidget::cellClicked, this,
                    [this, c](int row, int column) { StartGridClick(c, row, column); });
            connect(OnCourseGrid(c), &QTableWidget::cellClicked, this,
                    [this, c](int row, int) { OnCourseGridClick(c, row); });
            connect(FinishedGrid(c), &QTableWidget::cellClicked, this,
                    [this, c](int row, int) { FinishedGridClick(c, row); });
        }
        connect(TrashGrid, &QTableWidget::cellClicked, this, [this](int row, int) { TrashGridClick(row); });
        connect(SpeedButton1, &QPushButton::clicked, this, [this] {
            Handle(7305, [this] {
                if (TTimingLogForm* log = TimingLogForm()) {
                    log->show();
                    log->raise();
                }
                SetActiveControl();
            });
        });
        connect(SpeedButton2, &QPushButton::clicked, this, [this] { MinimumTimeButtonClick(); });
        connect(SpeedButton3, &QPushButton::clicked, this, [this] { ChangeColorsButtonClick(); });
        connect(NotesButton, &QPushButton::clicked, this, [this] {
            Handle(7306, [] {
                if (TNotesForm* notes = NotesForm()) {
                    notes->show();
                    notes->raise();
                    notes->activateWindow();
                }
            });
        });
        connect(RTMessageButton, &QPushButton::clicked, this,
                [this] { Handle(8803, [] { TimingOutputs().ShowLiveResultsMessage(); }); });
        connect(CloseButton, &QPushButton::clicked, this, [this] { CloseButtonClick(); });

        // The timers are only set up here. FormShow() starts them, so a window that was built but
        // not shown does no polling.
        DualCourseTimer.setInterval(100);
        connect(&DualCourseTimer, &QTimer::timeout, this, [this] { tick(); });
        SecondTimer.setInterval(1000);
        connect(&SecondTimer, &QTimer::timeout, this, [this] { SecondTimerTimer(); });
        // The callback holds this, so the destructor has to remove it before the window's members
        // go.
        Session.OnRedraw = [this](const DualRedraw& what) { Redraw(what); };

        // The undo buttons follow their stacks while this window exists.
        const auto follow = [this](UndoStackType& stack, QPushButton* button) {
            // The handler keeps a plain pointer to the button, while the stack is reached through
            // a function and can outlive the window. The destructor therefore puts a null handler
            // in its place.
            SetUndoButtonHandler(stack, TimingScreen::DualCourse, [button](bool visible) { button->setVisible(visible); });
        };
        follow(LeftUndoFSStack(), LeftUndoFSButton);
        follow(LeftUndoFFStack(), LeftUndoFFButton);
        follow(RightUndoFSStack(), RightUndoFSButton);
        follow(RightUndoFFStack(), RightUndoFFButton);
    }
    LOG_CATCH(unit, 7300)

    TimingScreenWindows().SetWindow(TimingScreen::DualCourse, this);
    SetActiveDualCourseSession(&Session);
    // Gives the grids their first column widths; before this call they still have Qt's default
    // ones.
    FormResize();
}

TDualCourseForm::~TDualCourseForm()
{
    // Everything that can call back into the window is cut off first, while the members and the
    // child widgets still exist. The children are deleted later, by the base class destructor.
    DualCourseTimer.stop();
    SecondTimer.stop();
    Session.OnRedraw = nullptr;
    for (UndoStackType* stack : {&LeftUndoFSStack(), &LeftUndoFFStack(), &RightUndoFSStack(), &RightUndoFFStack()})
        SetUndoButtonHandler(*stack, TimingScreen::DualCourse, nullptr);
    // Another window may have registered its own session since, and that registration must survive
    // the end of this one. The instance check below follows the same rule.
    if (ActiveDualCourseSession() == &Session)
        SetActiveDualCourseSession(nullptr);
    if (instance == this)
        instance = nullptr;
}

// Runs one handler body with handling_ raised, so that the session's redraw requests gather in
// pending_ and are drawn together afterwards. An exception goes to the log under the site number,
// and the flush still follows, so changes made before the failure reach the screen. Calls can
// nest, for example when a timer fires while a dialog is open; an inner call flushes at its own
// end without waiting for the outer one.
template <typename F>
void TDualCourseForm::Handle(int site, F&& body)
{
    ++handling_;
    try {
        body();
    }
    LOG_CATCH(unit, site)
    --handling_;
    Flush();
}

// ---------------------------------------------------------------- show and close

void TDualCourseForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The window system also sends a show event when a minimised window is restored. Starting the
    // session again at that moment would blank the grids in the middle of a race.
    if (!event->spontaneous())
        FormShow();
}

// Starts a timing session each time the window is opened. The grids are blanked before
// Session.Show(), and the timers start after it, so the first tick finds a session that is already
// set up.
void TDualCourseForm::FormShow()
{
    // Raised by hand instead of through Handle(), because the cells and the focus are set in a
    // second step that must come after the flush.
    ++handling_;
    try {
        // The constructor did this too, but a window that is closed and opened again must become
        // the registered one once more.
        TimingScreenWindows().SetWindow(TimingScreen::DualCourse, this);
        SetActiveDualCourseSession(&Session);
        IgnoreFinishedGridClick = false;
        SetUpGrids();
        SetColors();
        UpdateTitle();
        Session.Show();
        // XON for the timers that wait for it.
        TTimingTestForm* setup = TimingTestForm();
        // The null check comes first, so without a test form neither its port nor its timer
        // setting is touched. The byte goes out just when the port is open and the chosen timer
        // asks for it.
        if (setup && setup->Ports.TimerSerial.IsOpen() &&
            TimerWantsDC1(setup->TimingData.TimerIndex))
            setup->Ports.TimerSerial.WriteText(QByteArray(1, '\x11'));
        // The notes window comes with the program; without it there is
        // nothing to bring up.
        NotesButton->setEnabled(NotesForm() != nullptr);
        RTMessageButton->setEnabled(Session.RTMessageEnabled);
        FormResize();
        DualCourseTimer.start();
        SecondTimer.start();
        // Assigned rather than merged: with all five flags set, nothing requested earlier can be
        // lost.
        pending_ = DualRedraw{true, true, true, true, true};
    }
    LOG_CATCH(unit, 7310)
    --handling_;
    Flush();
    try {
        // A separate block, so the operator gets a usable bib cell and the focus even if something
        // above failed. Row 0 holds the titles, hence row 1.
        for (int c : {1, 2})
            StartGrid(c)->setCurrentCell(1, 0);
        Session.ActiveCourse = 1;
        SetActiveControl();
    }
    LOG_CATCH(unit, 7311)
}

// Borrows the title of the top-level window whose object name is MainForm. If there is none, the
// title given in the constructor stays.
void TDualCourseForm::UpdateTitle()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("MainForm")) {
            setWindowTitle(w->windowTitle());
            return;
        }
    }
}

void TDualCourseForm::SetUpGrids()
{
    for (int c : {1, 2}) {
        for (QTableWidget* grid : {StartGrid(c), OnCourseGrid(c), FinishedGrid(c)}) {
            // Row 0 is a competitor in the on-course grids and the titles in the other two, so the
            // loop starts at 0 or at 1.
            for (int r = grid == OnCourseGrid(c) ? 0 : 1; r < grid->rowCount(); ++r)
                ClearRow(grid, r);
        }
        // One title row and one blank row are the smallest form of this grid; DrawFinished() keeps
        // to the same lower limit.
        SetRowCount(FinishedGrid(c), 2);
    }
    SetRowCount(TrashGrid, 2);
    ClearRow(TrashGrid, 1);
}

void TDualCourseForm::closeEvent(QCloseEvent* event)
{
    if (FormClose()) {
        // Not QDialog's close handling: it would reject, which closes again.
        event->accept();
        return;
    }
    event->ignore();
}

// Asks the session whether the window may close. On a refusal both timers keep running and
// closeEvent() ignores the event, so timing goes on undisturbed. The flush comes before the answer
// is returned and shows whatever the session changed while it was asked.
bool TDualCourseForm::FormClose()
{
    bool closing = true;
    ++handling_;
    try {
        closing = Session.Close();
        if (closing) {
            DualCourseTimer.stop();
            SecondTimer.stop();
        }
    }
    LOG_CATCH(unit, 7312)
    --handling_;
    Flush();
    return closing;
}

// Escape in a dialog arrives here. Passing it on to close() leads it through closeEvent(), so the
// session can refuse it like any other way of closing.
void TDualCourseForm::reject() { close(); }

// The refresh has its own handler, so a failure in the main window's grid is logged and the window
// is still asked to close.
void TDualCourseForm::CloseButtonClick()
{
    try {
        MainWindowViewsInUse().RefreshCompetitorGrid();
    }
    LOG_CATCH(unit, 7313)
    close();
}

// ---------------------------------------------------------------- the poll

void TDualCourseForm::tick()
{
    // One tick may ask for several redraws. Inside Handle() they are merged, and each grid is
    // drawn at most once at the end.
    Handle(7320, [this] { Session.Tick(); });
}

void TDualCourseForm::SecondTimerTimer()
{
    Handle(7321, [this] {
        // The timer may still be running while the window is hidden, and then the second is
        // skipped. A minimised window counts as visible to Qt and goes on.
        if (isVisible())
            Session.SecondTick();
    });
}

// ---------------------------------------------------------------- drawing

void TDualCourseForm::Redraw(const DualRedraw& what)
{
    // Inside a handler the request waits for that handler's own flush. Outside one, with handling_
    // at 0, there is nobody to draw it later, so it is drawn at once.
    Merge(pending_, what);
    if (handling_ == 0)
        Flush();
}

// Draws immediately even when a handler is active, unlike Redraw().
void TDualCourseForm::RedrawAll()
{
    Merge(pending_, DualRedraw{true, true, true, true, true});
    Flush();
}

// Draws the parts marked in pending_, on both courses. DrawButtons() runs in each flush that has a
// flag set, so the Buttons flag matters just when nothing else is marked; with no flag at all the
// call returns without touching a widget.
void TDualCourseForm::Flush()
{
    if (!Any(pending_))
        return;
    // The flags are copied and reset before drawing. A request that arrives while the grids are
    // being written then stays in pending_ for the next flush instead of being wiped at the end.
    const DualRedraw what = pending_;
    pending_ = DualRedraw();
    try {
        for (int c : {1, 2}) {
            if (what.Start)
                DrawStart(c);
            if (what.OnCourse)
                DrawOnCourse(c);
            if (what.Finished)
                DrawFinished(c);
        }
        if (what.Trash)
            DrawTrash();
        // The buttons follow the grids.
        DrawButtons();
    }
    LOG_CATCH(unit, 7322)
}

// Writes one competitor's five cells as the session words them for this kind of grid. An empty bib
// stands for an empty place and blanks the row, so texts of a competitor who has moved on do not
// linger.
void TDualCourseForm::WriteRow(QTableWidget* grid, int row, int course, DualGrid kind, const QString& bib)
{
    if (bib.isEmpty()) {
        ClearRow(grid, row);
        return;
    }
    const DualRowText text = Session.RowText(course, kind, bib);
    for (int c = 0; c < 5; ++c) {
        // A competitor just started keeps the result columns as they were.
        if (text.KeepRunColumns && (c == 2 || c == 3))
            continue;
        SetCell(grid, row, c, text.Cells[static_cast<size_t>(c)]);
    }
}

// During an edit the bib cell alone is written, and the other four columns stay as they are.
// Writing the whole row from StartBibKeep would overwrite what the operator has typed so far.
void TDualCourseForm::DrawStart(int course)
{
    const DualCourseLane& lane = Session.Lane(course);
    QTableWidget* grid = StartGrid(course);
    // While the operator types, the cell shows what was typed.
    if (lane.EditingStart)
        SetCell(grid, 1, 0, lane.StartCell);
    else
        WriteRow(grid, 1, course, DualGrid::Start, lane.StartBibKeep);
}

void TDualCourseForm::DrawOnCourse(int course)
{
    const DualCourseLane& lane = Session.Lane(course);
    QTableWidget* grid = OnCourseGrid(course);
    for (int row = 0; row < grid->rowCount(); ++row) {
        // The order on the screen differs from the session's list, so the place is looked up per
        // row. A negative answer means a row without a place and leads to an empty bib, which
        // blanks it.
        const int place = DualCourseSession::PlaceOfRow(row);
        WriteRow(grid, row, course, DualGrid::OnCourse,
                 place >= 0 ? lane.OnCourse[static_cast<size_t>(place)] : QString());
    }
}

void TDualCourseForm::DrawFinished(int course)
{
    const DualCourseLane& lane = Session.Lane(course);
    QTableWidget* grid = FinishedGrid(course);
    // The list is cut at DualFinishedMax before it is narrowed to int.
    const int n = static_cast<int>(std::min<qsizetype>(lane.Finished.size(), DualFinishedMax));
    // One row more than there are finishers, for the titles, and at least two: 0 and 1 finishers
    // both give 2 rows, 5 give 6.
    SetRowCount(grid, std::max(n + 1, 2));
    if (n == 0)
        ClearRow(grid, 1);
    // Finisher r stands in row r + 1, below the titles.
    for (int r = 0; r < n; ++r)
        WriteRow(grid, r + 1, course, DualGrid::Finished, lane.Finished[r]);
}

void TDualCourseForm::DrawTrash()
{
    // Unlike the finished list, this one is shown in full. The row count follows the same rule of
    // one title row and at least one row below it.
    const int n = static_cast<int>(Session.Trash.size());
    SetRowCount(TrashGrid, std::max(n + 1, 2));
    if (n == 0)
        ClearRow(TrashGrid, 1);
    for (int r = 0; r < n; ++r) {
        const DualTrashRow& t = Session.Trash[static_cast<size_t>(r)];
        SetCell(TrashGrid, r + 1, 0, t.Course);
        SetCell(TrashGrid, r + 1, 1, t.Bib);
        SetCell(TrashGrid, r + 1, 2, t.Name);
    }
}

void TDualCourseForm::DrawButtons()
{
    // An edit on either side switches the hints for the whole window, while the false start button
    // below depends on its own course alone.
    const bool editing = Session.Left.EditingStart || Session.Right.EditingStart;
    for (int c : {1, 2}) {
        QPushButton* falseStart = c == 1 ? LeftFalseStartButton : RightFalseStartButton;
        QPushButton* falseFinish = c == 1 ? LeftFalseFinishButton : RightFalseFinishButton;
        falseStart->setEnabled(Session.FalseStartEnabled(c));
        falseFinish->setEnabled(Session.FalseFinishEnabled(c));
        // Hidden while a bib is being typed on this side. Its place stays reserved, so the buttons
        // beside it do not move.
        falseStart->setVisible(!Session.Lane(c).EditingStart);
    }
    StartMessageLabel->setVisible(!editing);
    Label1->setVisible(!editing);
    Label4->setVisible(!editing);
    PressEnterLabel->setVisible(editing);
    // This runs on each flush, possibly many times a second, so a label is written just when its
    // text really differs.
    const auto text = [](QLabel* label, const QString& t) {
        if (label->text() != t)
            label->setText(t);
    };
    // An empty text means the session has nothing to show yet, and the label keeps its present
    // words. The clock panel below is treated alike.
    if (!Session.MinimumTimeText.isEmpty())
        text(MinimumTimeLabel, Session.MinimumTimeText);
    if (!Session.ClockText.isEmpty())
        text(StatusPanels[2], Session.ClockText);
}

// ---------------------------------------------------------------- colours

void TDualCourseForm::SetColors()
{
    try {
        // The settings are read anew on each call, so colours changed since the last one take
        // effect here.
        const PeripheralSettingsType& settings = PeripheralSettings();
        for (int c : {1, 2}) {
            const DualColour colour = DualColourOf(c == 1 ? settings.DualLeftColor : settings.DualRightColor);
            // name() gives the form that style sheets expect: Green becomes #008000.
            const QString fill = ColourOf(colour).name();
            const QString caption = DualCaptionBlack(colour) ? QStringLiteral("#000000") : QStringLiteral("#ffffff");
            const std::array<QGroupBox*, 3> boxes = c == 1
                                                        ? std::array<QGroupBox*, 3>{LeftStartBox, LeftOnCourseBox,
                                                                                    LeftFinishedBox}
                                                        : std::array<QGroupBox*, 3>{RightStartBox, RightOnCourseBox,
                                                                                    RightFinishedBox};
            for (QGroupBox* box : boxes) {
                // The title sits inside the coloured area, as on a filled
                // group box.
                const QString id = box->objectName();
                // The object name in the selector limits the rule to this box; without it the
                // style would also reach group boxes nested inside. %1 stands twice and takes the
                // name both times, %2 is the fill and %3 the caption colour. The 14 pixels of top
                // padding keep the grid clear of the title.
                box->setStyleSheet(QStringLiteral("QGroupBox#%1 { background-color: %2; border: 1px solid #808080; "
                                                  "margin-top: 0px; padding-top: 14px; }"
                                                  "QGroupBox#%1::title { subcontrol-origin: padding; "
                                                  "subcontrol-position: top left; left: 6px; top: 1px; color: %3; "
                                                  "font-weight: bold; }")
                                       .arg(id, fill, caption));
            }
            QFrame* panel = c == 1 ? Panel1 : Panel2;
            panel->setStyleSheet(
                QStringLiteral("QFrame#%1 { background-color: %2; }").arg(panel->objectName(), fill));
            // The button captions take the course colour itself, tying them to their side without
            // filling the button.
            for (QPushButton* b : {c == 1 ? LeftFalseStartButton : RightFalseStartButton,
                                   c == 1 ? LeftFalseFinishButton : RightFalseFinishButton})
                b->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-weight: bold; }").arg(fill));
        }
    }
    LOG_CATCH(unit, 7330)
}

// ---------------------------------------------------------------- layout

void TDualCourseForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TDualCourseForm::FormResize()
{
    try {
        // The column widths depend on the window's width alone, so a change of height ends here.
        // The same test makes the calls from the constructor and FormShow() cheap when nothing has
        // changed.
        if (appliedWidth_ == width())
            return;
        appliedWidth_ = width();
        const std::array<int, 5> widths = DualColumnWidths(width());
        for (int c : {1, 2}) {
            for (QTableWidget* grid : {StartGrid(c), OnCourseGrid(c), FinishedGrid(c)}) {
                for (int column = 0; column < 5; ++column)
                    grid->setColumnWidth(column, widths[static_cast<size_t>(column)]);
            }
        }
    }
    LOG_CATCH(unit, 7331)
}

// ---------------------------------------------------------------- the gates

int TDualCourseForm::CourseOfGrid(const QObject* grid) const
{
    // Compares addresses and never dereferences the object, so eventFilter() can ask about
    // whatever it is given. 0 means that it is not a start grid.
    if (grid == LeftStartGrid)
        return 1;
    if (grid == RightStartGrid)
        return 2;
    return 0;
}

// Takes the keys of the two start grids and watches for them losing the focus. Keys go to
// StartGridKeyPress(), whose answer decides whether the grid sees them. Events of other objects go
// on to QDialog.
bool TDualCourseForm::eventFilter(QObject* watched, QEvent* event)
{
    const int course = CourseOfGrid(watched);
    if (course != 0) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            return StartGridKeyPress(course, key->key(), key->text());
        }
        // Leaving the grid confirms what was typed; a window going to the
        // back or a box of the confirmation itself does not.
        if (event->type() == QEvent::FocusOut && Session.Lane(course).EditingStart && !confirming_) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                // Set while the confirmation runs. If it opens a message box or moves the focus,
                // the resulting focus event finds the flag and does not confirm the same bib
                // again.
                confirming_ = true;
                Handle(7340, [this, course] {
                    // The session works on StartCell, so it is brought up to date from the grid
                    // first.
                    Session.Lane(course).StartCell = CellText(StartGrid(course), 1, 0);
                    Session.StartGridExit(course, true);
                });
                confirming_ = false;
            }
            // The event itself is not consumed, because the grid still has to handle its own loss
            // of focus.
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Turns one key press into a step of the bib edit. The result tells eventFilter() whether to
// swallow the key, and it stays true for discarded keys as well: an arrow key, for instance, has
// no text, is dropped, and so cannot move the current cell away from the bib.
bool TDualCourseForm::StartGridKeyPress(int course, int key, const QString& text)
{
    bool taken = true;
    Handle(7341, [&] {
        QTableWidget* grid = StartGrid(course);
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter confirms right here. The flag keeps a loss of focus during StartGridEnter()
            // from confirming the same text a second time through eventFilter().
            confirming_ = true;
            Session.Lane(course).StartCell = CellText(grid, 1, 0);
            Session.StartGridEnter(course);
            confirming_ = false;
            SetActiveControl();
            return;
        }
        // Backspace and the Tab keys are given fixed characters, so they do not depend on the text
        // the platform supplies. Other keys count when their text is exactly one character; the
        // rest leave ch null and are dropped.
        QChar ch;
        if (key == Qt::Key_Backspace)
            ch = QChar(u'\b');
        else if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            ch = QChar(u'\t');
        else if (text.size() == 1)
            ch = text[0];
        if (ch.isNull() || !DualCourseSession::FilterStartKey(ch))
            return;  // discarded
        if (ch == QChar(u'\t')) {
            taken = false;  // Tab moves on, and leaving the grid confirms
            return;
        }
        DualCourseLane& lane = Session.Lane(course);
        // The first key of an edit replaces the bib shown; the next ones
        // add to it.
        QString bib = lane.EditingStart ? CellText(grid, 1, 0) : QString();
        if (ch == QChar(u'\b'))
            bib.chop(1);
        else
            bib += ch;
        // The new text is worked out before this call, while EditingStart still tells whether an
        // edit was already open.
        Session.BeginStartEdit(course);
        lane.StartCell = bib;
        SetCell(grid, 1, 0, bib);
        // Makes the flush at the end of Handle() reach DrawButtons(), which shows the Enter hint
        // and hides this side's false start button.
        pending_.Buttons = true;
    });
    return taken;
}

// Brings the focus back to the bib cell of the active course, so the operator can type the next
// bib at once. A value other than 2 counts as the left course.
void TDualCourseForm::SetActiveControl()
{
    QTableWidget* grid = StartGrid(Session.ActiveCourse == 2 ? 2 : 1);
    if (grid->currentRow() != 1)
        grid->setCurrentCell(1, 0);
    // This reason is not one of the two that eventFilter() passes over. Moving the focus here from
    // the other start grid therefore confirms a bib still being typed there, unless a confirmation
    // is already running.
    grid->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- clicks

void TDualCourseForm::StartGridClick(int course, int row, int column)
{
    Handle(7350, [&] {
        // The pop-up needs a running timer and a click on the competitor's row outside the bib
        // column. A click on the bib just selects it for typing.
        if (Session.TimerRunning && column != 0 && row == 1)
            ShowCompetitorPopUp(course == 1 ? 1 : 4, 50, CellText(StartGrid(course), 1, 0), 1);
        StartGrid(course)->setCurrentCell(1, 0);
        // The course is switched after the pop-up has closed, and before SetActiveControl(), which
        // reads it to choose the grid.
        Session.ActiveCourse = course;
        SetActiveControl();
    });
}

void TDualCourseForm::OnCourseGridClick(int course, int row)
{
    Handle(7351, [&] {
        QTableWidget* grid = OnCourseGrid(course);
        // Row 0 is passed on like the others, because this grid has no titles. A click on an empty
        // row gives an empty bib, and ShowCompetitorPopUp() then does nothing.
        ShowCompetitorPopUp(course == 1 ? 2 : 5, 150, CellText(grid, row, 0), row);
        const QSignalBlocker quiet(grid);
        // The selection returns to the first row. currentColumn() is -1 when no cell is current,
        // and column 0 is used then.
        grid->setCurrentCell(0, grid->currentColumn() < 0 ? 0 : grid->currentColumn());
        SetActiveControl();
    });
}

void TDualCourseForm::FinishedGridClick(int course, int row)
{
    // Set while ShowCompetitorPopUp() moves the current cell of this grid, so that the move cannot
    // open a further pop-up.
    if (IgnoreFinishedGridClick)
        return;
    Handle(7352, [&] {
        if (row > 0)
            ShowCompetitorPopUp(course == 1 ? 3 : 6, 250, CellText(FinishedGrid(course), row, 0), row);
        SetActiveControl();
    });
}

void TDualCourseForm::TrashGridClick(int row)
{
    Handle(7353, [&] {
        // The session is given the grid row, not the index in its list: the first trash entry is
        // row 1. Row 0 holds the titles and is left out.
        if (row >= 1)
            Session.TrashClick(row);
        SetActiveControl();
    });
}

// Opens the pop-up for one competitor and has the session carry out the choice. The source tells
// the grid that was clicked: 1 start, 2 on course and 3 finished for the left course, and 4, 5 and
// 6 in the same order for the right. It does not use Handle(), since the polling must be resumed
// in a second step even when the first one fails.
void TDualCourseForm::ShowCompetitorPopUp(int source, int offset, const QString& bib, int selectedRow)
{
    // While the session is busy a second pop-up is refused, and an empty bib means the click hit a
    // blank row.
    if (Session.Busy() || bib.isEmpty())
        return;
    ++handling_;
    // Remembered so that the timer is started again just when it ran before, and not for a session
    // that had none running.
    const bool wasRunning = DualCourseTimer.isActive();
    try {
        TDualTimingPopUpForm popUp(this);
        popUp.SetItems(bib, Session.PopUpItems(source, selectedRow, bib));
        popUp.PlaceFor(this, source, offset);
        // Impulses wait in the queue while the list is open and the action
        // is carried out; the guard is held over both.
        BusyScope hold(Session.BusyDepth);
        Session.StopPoll();
        DualCourseTimer.stop();
        // exec() returns when the list has closed, and puAction holds the choice from then on. The
        // window's second timer is not stopped, so its handler can still run in the meantime.
        popUp.exec();
        Session.PopUpAction(source, selectedRow, bib, popUp.puAction);
    }
    LOG_CATCH(unit, 7354)
    try {
        // The BusyScope above has ended with its block, so the hold is released before polling
        // resumes. Standing in a block of its own, this also runs after the pop-up or the action
        // has thrown.
        Session.RestartPoll();
        if (wasRunning)
            DualCourseTimer.start();
        // Whatever was chosen, the course's finished grid goes back to row 0
        // without opening another pop-up.
        QTableWidget* finished = FinishedGrid(source <= 3 ? 1 : 2);
        // The flag is lowered straight after the move and once more behind the handler, so an
        // exception in between cannot leave the finished grids deaf to clicks.
        IgnoreFinishedGridClick = true;
        finished->setCurrentCell(0, 0);
        IgnoreFinishedGridClick = false;
    }
    LOG_CATCH(unit, 7355)
    IgnoreFinishedGridClick = false;
    --handling_;
    // An action may move a competitor between grids, so everything is drawn and not just the grid
    // that was clicked.
    RedrawAll();
}

void TDualCourseForm::MinimumTimeButtonClick()
{
    Handle(7360, [this] {
        TSetMinimumTimeForm dialog(this);
        // A cancelled dialog leaves the limit as it is. The display is refreshed below in both
        // cases.
        if (dialog.exec() == QDialog::Accepted)
            Session.SetMinimumTimeText(dialog.MinimumTimeText());
        Session.ShowMinimumTime();
        // The label is written in DrawButtons(), so the flag is set to make sure that the flush at
        // the end gets there.
        pending_.Buttons = true;
        SetActiveControl();
    });
}

void TDualCourseForm::ChangeColorsButtonClick()
{
    Handle(7361, [this] {
        // The shared colour window is used if there is one. Otherwise a temporary one is opened
        // over this window and destroyed when it closes.
        if (TEditCourseForm* colours = EditCourseForm()) {
            colours->exec();
        } else {
            TEditCourseForm local(this);
            local.exec();
        }
        SetActiveControl();
    });
}

// Callers must be ready for null, which is the answer before the window is built and after it is
// destroyed.
TDualCourseForm* DualCourseForm() { return instance; }
