// The Competitors tab's commands: the button row above the grid, the Other
// Options pop-up's competitor items, the grid's pop-up, mouse, keys and
// title clicks, and the Stats box. The rules are in
// app/logic/CompetitorCommands.h; the windows they open live in competitors/.
#include "app/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>
#include <memory>

#include "app/CompetitorGrid.h"
#include "app/WindowHelpers.h"
#include "app/logic/CompetitorCommands.h"
#include "competitors/AssignBibsForm.h"
#include "competitors/AssignedStartForm.h"
#include "competitors/BlockEditForm.h"
#include "competitors/EditCompForm.h"
#include "competitors/ManualStartNumberEntryForm.h"
#include "competitors/MoveForm.h"
#include "core/ChangeStamps.h"
#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "scoring/LiveResultQueue.h"

namespace {
// Handed to LOG_CATCH together with a number. Every handler in these commands has its own number,
// so a log entry can be traced to one method; a new method needs a number that is not taken yet.
const char* const unit = "Main";

// Asked by AutomaticallyAssignBibsStartNumbers1Click when AnyRunStatus reports results in the
// current half. It covers bibs as well as start numbers because that command rewrites both.
const QString W1 = QStringLiteral(
    "              !!!!    STOP    !!!!\r\rThis process includes changing bibs and start\rnumbers and there are "
    "already competitors with\rresults.\r\rThese should not be reassigned once the race has\rstarted.\r\rTo "
    "continue anyway, click OK, otherwise....\r\rplease Click Cancel");
// Shared by ReassignStartNumbers2Click and SetManually1Click, so a change of wording here shows up
// in both commands.
const QString W2 = QStringLiteral(
    "              !!!!    STOP    !!!!\r\rThere are Competitors with results.\r\rStart Numbers should not be "
    "reassigned once the\rrace has started. Start Numbers are there to\rpreserve the original start order and "
    "are used\rfor breaking ties correctly.\r\rTo continue anyway, click OK, otherwise....\r\rplease Click Cancel");
// The same warning for ClearStartNumbers1Click, with "changed" in place of "reassigned" because
// that command removes the numbers and gives no new ones.
const QString W3 = QStringLiteral(
    "              !!!!    STOP    !!!!\r\rThere are Competitors with results.\r\rStart Numbers should not be "
    "changed once the\rrace has started. Start Numbers are there to\rpreserve the original start order and are "
    "used\rfor breaking ties correctly.\r\rTo continue anyway, click OK, otherwise....\r\rplease Click Cancel");

// True while a move is under way. MoveForm() can be null, so the pointer is tested before the
// window is asked; callers may use MoveForm() without a further test once this returns true.
bool MoveWindowShowing() { return MoveForm() && MoveForm()->isVisible(); }

// The grid's keys and the hints of its titles. The filter tests the kind of
// event before it looks at the window, so the events the grid still gets
// while the window is being destroyed never reach the window's members.
class CompGridFilter final : public QObject {
public:
    // The form is also the QObject parent, so the filter is deleted with the form and needs no
    // owner of its own. By then the form's own members are already gone, which is why eventFilter
    // must not touch form_ too early.
    explicit CompGridFilter(TMainForm& form) : QObject(&form), form_(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::ToolTip && type != QEvent::MouseMove)
            return false;
        if (watched == form_.CompGrid && type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Combinations with Ctrl or Alt go on to the grid untouched, so Ctrl+D, for example,
            // never deletes a competitor.
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                return false;
            const QString text = key->text().toUpper();
            // The test for exactly one character matters: QString::contains is true for an empty
            // string, and arrow keys carry no text. Without it every arrow key would count as
            // handled and the grid could no longer be moved through by keyboard.
            const bool handled = key->key() == Qt::Key_Insert || key->key() == Qt::Key_Delete ||
                                 (text.size() == 1 && QStringLiteral("IDEFM").contains(text));
            // Returning true keeps the key from the table view, which would otherwise use a typed
            // letter for its own search through the cells. The key is swallowed even when
            // CompGridKeyPress ignores it because the Move window is open.
            if (handled) {
                form_.CompGridKeyPress(key->key(), text);
                return true;
            }
        } else if (type == QEvent::ToolTip && watched == form_.CompGrid->horizontalHeader()->viewport()) {
            auto* help = static_cast<QHelpEvent*>(event);
            QHeaderView* header = form_.CompGrid->horizontalHeader();
            const int column = header->logicalIndexAt(help->pos());
            const QString title = form_.CompGrid->model()->headerData(column, Qt::Horizontal).toString();
            // The flag is true when the command range is less than the whole list. With 10
            // competitors, rows 3 to 5 give true and rows 1 to 10 give false, so the hint can tell
            // a sort of the block from a sort of everything.
            const QString hint = TitleSortHint(
                title, form_.FirstSelectedRow() != 1 || form_.LastSelectedRow() != CurrentHalf().NumberComps);
            if (!hint.isEmpty()) {
                QToolTip::showText(help->globalPos(), hint, header);
                return true;
            }
        } else if (type == QEvent::MouseMove && watched == form_.CompGrid->viewport()) {
            // The event is only observed: false is still returned below, so dragging over rows
            // goes on selecting them. This relies on mouse tracking being on, which lets moves
            // arrive with no button held.
            form_.UpdateSelectionHints();
        }
        return false;
    }

private:
    // The reference is valid because the filter is a child of the form and cannot outlive it.
    TMainForm& form_;
};

// Creates a button, adds it to the row and gives it the object name by which other code can find
// it. Without focus a click leaves the keyboard in the grid, so the single-letter keys go on
// working after a button has been used.
QPushButton* ToolButton(QWidget* parent, QHBoxLayout* row, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setFocusPolicy(Qt::NoFocus);
    row->addWidget(b);
    return b;
}
}  // namespace

// ================================================================ building

void TMainForm::BuildCompetitorCommands()
{
    // Must run after MainPanel has its vertical layout and after CompGrid, CompPopUpMenu and
    // PageControl1 exist, since they are used here without a null test. CompGrid must have its
    // model by then too, because the selection model is connected below.
    auto* panelLayout = qobject_cast<QVBoxLayout*>(MainPanel->layout());
    CompToolPanel = new QWidget(MainPanel);
    CompToolPanel->setObjectName(QStringLiteral("CompToolPanel"));
    CompToolPanel->setFixedHeight(49);
    auto* row = new QHBoxLayout(CompToolPanel);
    row->setContentsMargins(0, 4, 0, 4);
    InsertCompButton = ToolButton(CompToolPanel, row, "InsertCompButton", QStringLiteral("&Insert "));
    EditCompButton = ToolButton(CompToolPanel, row, "EditCompButton", QStringLiteral("&Edit Comp"));
    DeleteButton = ToolButton(CompToolPanel, row, "DeleteButton", QStringLiteral("&Delete"));
    FindButton = ToolButton(CompToolPanel, row, "FindButton", QStringLiteral("&Find"));
    MoveButton = ToolButton(CompToolPanel, row, "MoveButton", QStringLiteral("&Move"));
    HideButton = ToolButton(CompToolPanel, row, "HideButton", QStringLiteral("Hide     "));
    ExposeButton = ToolButton(CompToolPanel, row, "ExposeButton", QStringLiteral("Expose"));
    // The Sort pop-up connects itself to the button by its name.
    SortButton = ToolButton(CompToolPanel, row, "SortButton", QStringLiteral("Sort"));
    OtherOptionsButton = ToolButton(CompToolPanel, row, "OtherOptionsButton", QStringLiteral("Other Options"));
    StatsButton = ToolButton(CompToolPanel, row, "StatsButton", QStringLiteral("Stats"));
    row->addStretch(1);
    // Index 0 puts the button row above whatever the panel already holds, which keeps it over the
    // grid.
    panelLayout->insertWidget(0, CompToolPanel);
    // These buttons start disabled and nothing in this method enables them again. Insert, Hide and
    // Stats stay usable from the start: Insert is how an empty list gets its first competitor, and
    // Hide returns at once when there is none.
    for (QPushButton* b :
         {EditCompButton, DeleteButton, FindButton, MoveButton, ExposeButton, SortButton, OtherOptionsButton})
        b->setEnabled(false);

    connect(InsertCompButton, &QPushButton::clicked, this, &TMainForm::InsertCompButtonClick);
    connect(EditCompButton, &QPushButton::clicked, this, &TMainForm::EditCompButtonClick);
    connect(DeleteButton, &QPushButton::clicked, this, &TMainForm::DeleteButtonClick);
    connect(FindButton, &QPushButton::clicked, this, &TMainForm::FindButtonClick);
    connect(MoveButton, &QPushButton::clicked, this, &TMainForm::MoveButtonClick);
    connect(HideButton, &QPushButton::clicked, this, &TMainForm::HideButtonClick);
    connect(ExposeButton, &QPushButton::clicked, this, &TMainForm::ExposeButtonClick);
    connect(OtherOptionsButton, &QPushButton::released, this, &TMainForm::OtherOptionsButtonMouseUp);
    connect(StatsButton, &QPushButton::clicked, this, &TMainForm::StatsButtonClick);

    // Over the grid while the Assign Bibs window builds its list.
    AssignBibsWaitPanel = new QLabel(QStringLiteral("building bib list, please wait"), CompGrid);
    AssignBibsWaitPanel->setObjectName(QStringLiteral("AssignBibsWaitPanel"));
    AssignBibsWaitPanel->setAlignment(Qt::AlignCenter);
    AssignBibsWaitPanel->setFrameShape(QFrame::Panel);
    // The label floats over the grid at a fixed place, outside any layout. Without a filled
    // background the grid's rows would show through its text.
    AssignBibsWaitPanel->setAutoFillBackground(true);
    AssignBibsWaitPanel->setGeometry(200, 100, 300, 60);
    AssignBibsWaitPanel->setVisible(false);

    // Other Options pop-up: the competitor commands.
    OtherOptionsPopUp = new QMenu(this);
    OtherOptionsPopUp->setObjectName(QStringLiteral("OtherOptionsPopUp"));
    // Adds a submenu and gives the same name to the menu and to the action that opens it, so a
    // search by name works for either type.
    const auto sub = [](QMenu* menu, const char* name, const QString& caption) {
        QMenu* s = menu->addMenu(caption);
        s->setObjectName(QLatin1String(name));
        s->menuAction()->setObjectName(QLatin1String(name));
        return s;
    };
    QMenu* o = OtherOptionsPopUp;
    AddMenuItem(o, "AutomaticallyAssignBibsStartNumbers1", QStringLiteral("Automatically Assign Bibs/Start Numbers"),
                this, &TMainForm::AutomaticallyAssignBibsStartNumbers1Click);
    QMenu* bibs = sub(o, "Bibs1", QStringLiteral("Bibs"));
    AddMenuItem(bibs, "ReassignBibs2", QStringLiteral("Reassign"), this, &TMainForm::ReassignBibs2Click);
    AddMenuItem(bibs, "ClearBibs1", QStringLiteral("Clear"), this, &TMainForm::ClearBibs1Click);
    QMenu* numbers = sub(o, "ReassignStartNumbers1", QStringLiteral("Start Numbers"));
    AddMenuItem(numbers, "ReassignStartNumbers2", QStringLiteral("&Reassign From 1..."), this,
                &TMainForm::ReassignStartNumbers2Click);
    AddMenuItem(numbers, "SetManually1", QStringLiteral("&Set Manually"), this, &TMainForm::SetManually1Click);
    AddMenuItem(numbers, "ClearStartNumbers1", QStringLiteral("&Clear"), this, &TMainForm::ClearStartNumbers1Click);
    AddMenuItem(o, "AssignSnowSeed1", QStringLiteral("Snow Seed"), this, &TMainForm::AssignSnowSeed1Click);
    o->addSeparator();
    AddMenuItem(o, "AssignedStarts", QStringLiteral("Published Start Times"), this, &TMainForm::AssignedStartsClick);
    AddMenuItem(o, "CopyAssignedStarts", QStringLiteral("Copy Published to Actual Start Time"), this,
                &TMainForm::CopyAssignedStartsClick);
    AddMenuItem(o, "SetStartTime", QStringLiteral("Assign Start Time to Block / All"), this,
                &TMainForm::SetStartTimeClick);
    // Opens the time entry window, which comes later.
    AddMenuItem(o, "AssignTimes1", QStringLiteral("Enter Times (Elapsed)"), this, nullptr);
    AddMenuItem(o, "PursuitSet2ndRunStartTimes1", QStringLiteral("Pursuit - Set 2nd Run Start Times"), this,
                &TMainForm::PursuitSet2ndRunStartTimes1Click);
    AddMenuItem(o, "ClearTimes1", QStringLiteral("Clear Times"), this, &TMainForm::ClearTimes1Click);
    o->addSeparator();
    AddMenuItem(o, "SwapFirstLastNames1", QStringLiteral("Swap First / Last Names"), this,
                &TMainForm::SwapFirstLastNames1Click);
    // This submenu is built elsewhere and found by name, so it must exist before this method runs;
    // otherwise the section is simply left out. addMenu does not take ownership, so the submenu
    // stays with its present parent.
    if (auto* alt = findChild<QMenu*>(QStringLiteral("AlternateUseforRacePtsColumn1"))) {
        o->addSeparator();
        o->addMenu(alt);
    }

    // The grid's pop-up, in its order; the items whose windows come later
    // are disabled.
    QMenu* p = CompPopUpMenu;
    // The pop-up uses the same slots as the button row. Edit therefore follows the same rule here:
    // a block opens the block editor, a single row the competitor editor.
    AddMenuItem(p, "EditPopup", QStringLiteral("&Edit"), this, &TMainForm::EditCompButtonClick);
    AddMenuItem(p, "TimeofDayIntervals1", QStringLiteral("Edit &TOD/Intermediates"), this, nullptr);
    AddMenuItem(p, "TODFix1", QStringLiteral("T&OD Fix"), this, nullptr);
    p->addSeparator();
    AddMenuItem(p, "N1stRuntoScoreboard1", QStringLiteral("&1st Run to Scoreboard"), this,
                &TMainForm::N1stRuntoScoreboard1Click);
    AddMenuItem(p, "N2ndRuntoScoreboard1", QStringLiteral("&2nd Run to Scoreboard"), this,
                &TMainForm::N2ndRuntoScoreboard1Click);
    p->addSeparator();
    AddMenuItem(p, "N1stRuntoFISLive1", QStringLiteral("1st Run to FIS Live"), this, nullptr);
    AddMenuItem(p, "N2ndRuntoFISLive1", QStringLiteral("2nd Run to FIS Live"), this, nullptr);
    p->addSeparator();
    AddMenuItem(p, "Insert1", QStringLiteral("&Insert   [Ins]"), this, &TMainForm::InsertCompButtonClick);
    AddMenuItem(p, "DeletePopUp", QStringLiteral("&Delete  [Del]"), this, &TMainForm::DeleteButtonClick);

    // The grid: the store is sorted, never the view.
    CompGrid->setSortingEnabled(false);
    // With this policy the grid shows no menu by itself but emits customContextMenuRequested,
    // which CompGridRightClick answers.
    CompGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    CompGrid->setMouseTracking(true);
    CompGrid->horizontalHeader()->setSectionsClickable(true);
    connect(CompGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TMainForm::CompGridTitleClick);
    // The index that comes with the click is dropped: the slots read the grid's current row or
    // selection themselves, so they behave the same whether started by mouse, key or button.
    connect(CompGrid, &QTableView::clicked, this, [this](const QModelIndex&) { CompGridClick(); });
    connect(CompGrid, &QTableView::doubleClicked, this, [this](const QModelIndex&) { EditCompButtonClick(); });
    connect(CompGrid, &QWidget::customContextMenuRequested, this, &TMainForm::CompGridRightClick);
    // The connection is to the selection model the grid has now. Giving the grid another model
    // later would replace the selection model, and the hints would stop following the selection
    // until this is connected again.
    connect(CompGrid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateSelectionHints(); });
    auto* filter = new CompGridFilter(*this);
    // One filter serves three objects because Qt delivers the events to different ones: keys go to
    // the grid itself, mouse moves to its viewport, and tool tips for the titles to the header's
    // viewport. Leaving one out silently disables that branch of the filter.
    CompGrid->installEventFilter(filter);
    CompGrid->viewport()->installEventFilter(filter);
    CompGrid->horizontalHeader()->viewport()->installEventFilter(filter);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) { PageControl1Change(); });
}

// ================================================================ selection

void TMainForm::SelectionEnds(int& top, int& bottom) const
{
    // Gives the outer ends of the selection as rows counted from 1; 0 and 0 mean that nothing is
    // selected. Separate ranges are merged into one span: model rows 2 to 3 and 6 give top 3 and
    // bottom 7, including the unselected rows between them. The zero in top also marks that no
    // range has been taken yet.
    top = bottom = 0;
    if (!CompGrid || !CompGrid->selectionModel())
        return;
    for (const QItemSelectionRange& r : CompGrid->selectionModel()->selection()) {
        top = top == 0 ? r.top() + 1 : std::min(top, r.top() + 1);
        bottom = std::max(bottom, r.bottom() + 1);
    }
}

int TMainForm::FirstSelectedRow() const
{
    // Start of the range a command should work on, as CommandRange decides it from the raw
    // selection and the row count. It need not equal the top that Block gives, so commands use
    // this for the rows to change and Block only to tell a block from a single row.
    try {
        int top = 0, bottom = 0;
        SelectionEnds(top, bottom);
        return CommandRange(top, bottom, CompGrid->model()->rowCount()).First;
    }
    LOG_CATCH(unit, 4601)
    return 1;
}

int TMainForm::LastSelectedRow() const
{
    // The limit here is the model's row count, not NumberComps, and the grid can hold an extra
    // empty row while a move is under way. Callers that index Comps themselves therefore cap the
    // result with NumberComps first.
    try {
        int top = 0, bottom = 0;
        SelectionEnds(top, bottom);
        // Data rows: those of the model (the title row is the view's header).
        return CommandRange(top, bottom, CompGrid->model()->rowCount()).Last;
    }
    LOG_CATCH(unit, 4602)
    return 1;
}

int TMainForm::CurrentCompetitorRow() const
{
    // Counted from 1 to match half.Comps, whose competitors start at index 1; 0 means there is no
    // current row. This is the cell with the focus, which can be any row inside a selected block.
    const QModelIndex current = CompGrid->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void TMainForm::SelectCompetitorRow(int row)
{
    // A row outside the grid is ignored and the selection stays as it was. After an insert the
    // grid has to be refreshed before this call, or the new row would still be out of range.
    if (row >= 1 && row <= CompGrid->model()->rowCount())
        CompGrid->selectRow(row - 1);
}

namespace {
// The selection as a block top..bottom; a single row gives top == bottom.
void Block(const TMainForm& form, int& top, int& bottom)
{
    // Falls back to the current cell when nothing is selected, and gives 0 and 0 when there is no
    // current cell either. So top == bottom means "not a block" and includes the case of no row at
    // all; callers that need a real row must test for 0 as well.
    form.SelectionEnds(top, bottom);
    if (top == 0) {
        const QModelIndex current = form.CompGrid->currentIndex();
        top = bottom = current.isValid() ? current.row() + 1 : 0;
    }
}
}  // namespace

void TMainForm::UpdateSelectionHints()
{
    try {
        int top = 0, bottom = 0;
        Block(*this, top, bottom);
        // The time-of-day editor works on one competitor, never a block.
        if (TODEditButton)
            TODEditButton->setEnabled(top == bottom);
        // Also true when no row is selected, since both ends are then 0. For a block both ends
        // count: rows 3 to 7 give 7 - 3 + 1, so "5 Competitors Selected". The button caption
        // changes along with what EditCompButtonClick will open.
        if (top == bottom) {
            EditCompButton->setText(QStringLiteral("&Edit Comp"));
            StatusBar1->showMessage(QStringLiteral("Hold mouse button down to select multiple competitors"));
        } else {
            EditCompButton->setText(QStringLiteral("Block &Edit"));
            StatusBar1->showMessage(QString::number(bottom - top + 1) + QStringLiteral(" Competitors Selected"));
        }
    }
    LOG_CATCH(unit, 4603)
}

// ================================================================ grid commands

void TMainForm::InsertCompButtonClick()
{
    try {
        // The editor lives until InsertCompetitor and everything it leads to have returned. It is
        // not passed on: InsertCompetitor and EditorFollowUp reach it through EditCompForm(), so
        // the object must exist before the call even though it looks unused here.
        TEditCompForm editor(this);
        InsertCompetitor();
    }
    LOG_CATCH(unit, 4610)
}

void TMainForm::InsertCompetitor()
{
    try {
        SexType& half = CurrentHalf();
        // Tested before the editor opens, so nobody fills in a competitor that cannot be added. An
        // empty text means that the insert is allowed.
        const QString refusal = InsertRefusal(half);
        if (!refusal.isEmpty()) {
            Prompt().Error(refusal);
            return;
        }
        TEditCompForm* editor = EditCompForm();
        if (!editor)
            return;
        editor->ClearEditComp();
        if (editor->exec() != QDialog::Accepted)
            return;
        // Worked out after the editor has closed, from the current row and the number of
        // competitors at that moment.
        const int position = InsertPosition(CurrentCompetitorRow(), half.NumberComps);
        // The list may have filled up while the editor was open.
        if (!InsertCompetitorAt(half, position, editor->EditComp)) {
            Prompt().Error(InsertRefusal(half));
            return;
        }
        ::RefreshCompetitorGrid(half);
        // The order matters: the refresh gives the grid its new row, selecting it makes it the
        // current row, and EditorFollowUp then counts on from that row.
        SelectCompetitorRow(position);
        EditorFollowUp();
    }
    LOG_CATCH(unit, 4611)
}

void TMainForm::EditCompButtonClick()
{
    try {
        int top = 0, bottom = 0;
        Block(*this, top, bottom);
        // With an empty list even a block falls through to the single editor path, where
        // EditCompetitor gives the message about having no competitors.
        if (top != bottom && CurrentHalf().NumberComps > 0) {
            TBlockEditForm block(this);
            block.exec();
            ::RefreshCompetitorGrid(CurrentHalf());
            return;
        }
        TEditCompForm editor(this);
        EditCompetitor();
    }
    LOG_CATCH(unit, 4612)
}

void TMainForm::EditCompetitor()
{
    try {
        SexType& half = CurrentHalf();
        const int row = CurrentCompetitorRow();
        if (row <= 0)
            return;
        if (half.NumberComps <= 0) {
            Prompt().Warning(QStringLiteral("No competitors yet, hit the 'Insert' button to create competitors"));
            return;
        }
        // The grid can show a row beyond the last competitor; there is nothing in Comps to load
        // for it.
        if (row > half.NumberComps)
            return;
        TEditCompForm* editor = EditCompForm();
        if (!editor)
            return;
        editor->LoadCompetitor(half, row);
        // Stamping and queueing depend on both results: the editor was accepted and
        // WriteBackIfUnchanged reported success. If the write is refused, no live result goes out
        // for data that was not stored. The grid is refreshed and the follow-up runs in either
        // case, so stepping on to another competitor also works without a change.
        if (editor->exec() == QDialog::Accepted && editor->WriteBackIfUnchanged(half, row)) {
            StampCompetitorChange(half.Comps[row]);
            QueueLiveResult(QLatin1Char('C'), row, QStringLiteral("A"), QString(), QString());
        }
        ::RefreshCompetitorGrid(half);
        EditorFollowUp();
    }
    LOG_CATCH(unit, 4613)
}

void TMainForm::EditorFollowUp()
{
    // Carries out the step chosen in the editor. InsertCompetitor and EditCompetitor end by
    // calling this, and this calls them again, so a run of Next or Previous nests one level per
    // competitor, all on the one editor object. It ends when none of the three flags is set or one
    // of the calls returns early.
    try {
        TEditCompForm* editor = EditCompForm();
        if (!editor)
            return;
        const int row = CurrentCompetitorRow();
        if (editor->WantInsertNext) {
            InsertCompetitor();
        } else if (editor->WantNext) {
            // With 10 competitors, Next on row 9 selects and opens row 10, while Next on row 10
            // starts a new competitor. The row has to be selected first because EditCompetitor
            // reads the current row.
            if (row < CurrentHalf().NumberComps) {
                SelectCompetitorRow(row + 1);
                EditCompetitor();
            } else {
                InsertCompetitor();
            }
        } else if (editor->WantPrevious) {
            // On row 1 there is nothing above, so the same competitor is opened again.
            if (row > 1)
                SelectCompetitorRow(row - 1);
            EditCompetitor();
        }
        // WantTODEdit: the time-of-day editor comes with the timing screens.
    }
    LOG_CATCH(unit, 4614)
}

void TMainForm::DeleteButtonClick()
{
    try {
        SexType& half = CurrentHalf();
        const int row = CurrentCompetitorRow();
        if (row <= 0 || row > half.NumberComps) {
            Prompt().Warning(QStringLiteral("No competitors or invalid selection"));
            return;
        }
        int top = 0, bottom = 0;
        Block(*this, top, bottom);
        // Cut to the list before the question is built, so the question and the deletion speak of
        // the same rows: with 10 competitors, a block of 8 to 11 becomes 8 to 10.
        bottom = std::min(bottom, static_cast<int>(half.NumberComps));
        if (!Prompt().Confirm(DeleteQuestionText(half, top, bottom)))
            return;
        DeleteCompetitorRows(half, top, bottom);
        ::RefreshCompetitorGrid(half);
    }
    LOG_CATCH(unit, 4615)
}

void TMainForm::FindButtonClick()
{
    try {
        SexType& half = CurrentHalf();
        if (half.NumberComps <= 0) {
            Prompt().Warning(QStringLiteral("Find\r\rNo competitors in race yet!"));
            return;
        }
        // The dialog works on a copy, so cancelling keeps the last search text, which is offered
        // again next time. Confirming a blank answer does clear it, and no search is made.
        QString answer = FindText;
        if (!Prompt().InputQuery(QStringLiteral("Find"), QStringLiteral("Bib or last name or partial last name"),
                                 answer))
            return;
        FindText = answer.trimmed();
        if (FindText.isEmpty())
            return;
        const int row = FindCompetitorRow(half, FindText, CurrentCompetitorRow());
        if (row > 0)
            SelectCompetitorRow(row);
        else
            Prompt().Information(QStringLiteral("Sorry, '") + FindText + QStringLiteral("' not found"));
    }
    LOG_CATCH(unit, 4616)
}

void TMainForm::MoveButtonClick()
{
    try {
        TMoveForm* move = MoveForm();
        if (!move || MoveWindowShowing())
            return;
        int top = 0, bottom = 0;
        Block(*this, top, bottom);
        if (top <= 0)
            return;
        // The block must be set before the window is shown. The window is not modal: this method
        // returns at once, and later clicks in the grid reach the window through CompGridClick.
        move->FirstComp = top;
        move->LastComp = bottom;
        // From here on the model can have one row more than there are competitors. Code that turns
        // a grid row into an index in Comps has to allow for that.
        if (auto* model = qobject_cast<CompGridModel*>(CompGrid->model()))
            model->AddEmptyRow();
        move->show();
    }
    LOG_CATCH(unit, 4617)
}

void TMainForm::HideButtonClick()
{
    try {
        SexType& half = CurrentHalf();
        if (half.NumberComps <= 0)
            return;
        int top = 0, bottom = 0;
        Block(*this, top, bottom);
        // Runs from the bottom up because removing a row moves the later ones up. For rows 3 to 5
        // the order is 5, 4, 3; going downwards, the old row 4 would have become row 3 and been
        // skipped. With no row at all both ends are 0, and the lower limit of 1 keeps the loop
        // from running.
        for (int row = std::min(bottom, static_cast<int>(half.NumberComps)); row >= std::max(top, 1); --row)
            DeleteCompetitor(half, row);
        ::RefreshCompetitorGrid(half);
    }
    LOG_CATCH(unit, 4618)
}

void TMainForm::ExposeButtonClick()
{
    try {
        // The counterpart of HideButtonClick. As the message says, the rows come back at the
        // bottom and not at their old places, so hiding and exposing changes the order of the
        // list.
        UndeleteAllCompetitors(CurrentHalf());
        ::RefreshCompetitorGrid(CurrentHalf());
        Prompt().Information(
            QStringLiteral("All Hidden Competitors have been\radded to the bottom of the Competitor List"));
    }
    LOG_CATCH(unit, 4619)
}

void TMainForm::SwapCompetitorstotheotherSex1Click()
{
    try {
        if (!Prompt().Confirm(QStringLiteral(
                "ARE YOU SURE?\r\rThis will swap all the Women's data with the Men's data\r\rOnly use this option "
                "if you have accidentally loaded\rcompetitors etc. into the wrong gender.\r\rIf you accidentally "
                "take this option simply do it again to undo.")))
            return;
        // Exchanges the two halves of the whole race, not just the selected rows. The current half
        // is looked up again for the refresh, so the grid shows the data that has arrived there.
        SwapHalves(Race());
        ::RefreshCompetitorGrid(CurrentHalf());
    }
    LOG_CATCH(unit, 4620)
}

void TMainForm::SwapFirstLastNames1Click()
{
    try {
        SexType& half = CurrentHalf();
        if (half.NumberComps <= 1)
            return;
        if (!Prompt().ConfirmOkCancel(QStringLiteral(
                "Note: This is an option that would not typically be used!\rIt is included to help correct data "
                "entered or imported incorrectly.\r\rThis will swap first and last names for the selected block "
                "(or all\rcompetitors if a block is not selected).\r\rContinue?")))
            return;
        SwapFirstLastNames(half, FirstSelectedRow(), LastSelectedRow());
        ::RefreshCompetitorGrid(half);
    }
    LOG_CATCH(unit, 4621)
}

// ================================================================ bibs and start numbers

void TMainForm::AutomaticallyAssignBibsStartNumbers1Click()
{
    try {
        SexType& half = CurrentHalf();
        if (AnyRunStatus(half) && !Prompt().WarningOkCancel(W1))
            return;
        if (!Prompt().Confirm(AutomaticDrawQuestion()))
            return;
        TAssignBibsForm bibs(this);
        // The range is always the whole list, whatever is selected, and has to be set before the
        // window runs.
        bibs.Start = 1;
        bibs.Fini = half.NumberComps;
        if (bibs.exec() != QDialog::Accepted)
            return;
        // The draw comes first because AssignBibs gives bibs to the list as it then stands; the
        // other way round, the bibs would follow the order from before the draw. Both wait until
        // the window has been accepted, so cancelling leaves the order alone.
        DrawStartOrder(half);
        bibs.AssignBibs();
        MarkCompetitorsChanged(half, 1, half.NumberComps);
        ::RefreshCompetitorGrid(half);
    }
    LOG_CATCH(unit, 4630)
}

void TMainForm::ReassignBibs2Click()
{
    try {
        SexType& half = CurrentHalf();
        TAssignBibsForm bibs(this);
        // Uses the same window as the automatic command but only on the command range and without
        // a draw, so the order of the competitors stays as it is.
        bibs.Start = FirstSelectedRow();
        bibs.Fini = LastSelectedRow();
        if (bibs.exec() == QDialog::Accepted) {
            bibs.AssignBibs();
            MarkCompetitorsChanged(half, bibs.Start, bibs.Fini);
        }
        ::RefreshCompetitorGrid(half);
    }
    LOG_CATCH(unit, 4631)
}

namespace {
// "Clear <what> for all competitors (this cannot be undone)" for a single
// row, "Clear <what> for the n selected competitors" for a block.
QString ClearQuestion(const QString& what, bool block, int n)
{
    if (!block)
        return QStringLiteral("Clear ") + what + QStringLiteral(" for all competitors (this cannot be undone)");
    return QStringLiteral("Clear ") + what + QStringLiteral(" for the ") + QString::number(n) +
           QStringLiteral(" selected competitors");
}
}  // namespace

void TMainForm::ClearBibs1Click()
{
    try {
        SexType& half = CurrentHalf();
        // Two sources on purpose: first and last are the rows to clear, while Block only picks the
        // wording. Rows 3 to 7 selected give "for the 5 selected competitors"; a single row gives
        // the question about all competitors. The cap keeps Comps[row] inside the list.
        const int first = FirstSelectedRow(), last = std::min(LastSelectedRow(), static_cast<int>(half.NumberComps));
        int top = 0, bottom = 0;
        Block(*this, top, bottom);
        if (!Prompt().Confirm(ClearQuestion(QStringLiteral("Bibs"), top != bottom, last - first + 1)))
            return;
        for (int row = first; row <= last; ++row)
            half.Comps[row].Bib.clear();
        MarkCompetitorsChanged(half, first, last);
        ::RefreshCompetitorGrid(half);
    }
    LOG_CATCH(unit, 4632)
}

void TMainForm::ReassignStartNumbers2Click()
{
    try {
        SexType& half = CurrentHalf();
        if (AnyRunStatus(half) && !Prompt().WarningOkCancel(W2))
            return;
        int top = 0, bottom = 0;
        Block(*this, top, bottom);
        // The time-of-day editor works on one competitor, never a block.
        if (TODEditButton)
            TODEditButton->setEnabled(top == bottom);
        // Without a block the selection is ignored and the whole list is numbered from 1. Only a
        // block asks for a first number.
        if (top == bottom) {
            if (Prompt().ConfirmOkCancel(
                    QStringLiteral("This will set Start Numbers for all competitors starting with '1'"))) {
                NumberStartsFrom(half, 1, 1, half.NumberComps);
                MarkCompetitorsChanged(half, 1, half.NumberComps);
            }
        } else {
            bottom = std::min(bottom, static_cast<int>(half.NumberComps));
            for (;;) {
                // Set again on each round, so after a refused answer the dialog starts from "1"
                // and not from the text that was refused.
                QString answer = QStringLiteral("1");
                if (!Prompt().InputQuery(QStringLiteral("Start Numbers"),
                                         QStringLiteral("First Start Number to use for selected competitors"), answer))
                    break;
                const int64_t first = StrToInt64Safe(answer);
                // Parsing into 64 bits lets a number too large for int be noticed before the cast:
                // 3000000000 is above 2147483647 and leads to the warning instead of wrapping
                // round. 0 is refused too, so it cannot be used as a first number.
                if (first != 0 && first >= INT32_MIN && first <= INT32_MAX) {
                    NumberStartsFrom(half, static_cast<int>(first), top, bottom);
                    MarkCompetitorsChanged(half, top, bottom);
                    break;
                }
                if (!Prompt().WarningOkCancel(answer + QStringLiteral("\r\r") +
                                              QStringLiteral("Must be a numeric value")))
                    return;
            }
        }
        ::RefreshCompetitorGrid(half);
    }
    LOG_CATCH(unit, 4633)
}

void TMainForm::SetManually1Click()
{
    try {
        if (AnyRunStatus(CurrentHalf()) && !Prompt().WarningOkCancel(W2))
            return;
        // The window is shown without blocking, so this command ends while numbers are still being
        // entered; any change or refresh that follows has to come from the window itself.
        if (TManualStartNumberEntryForm* window = ManualStartNumberEntryForm())
            window->show();
    }
    LOG_CATCH(unit, 4634)
}

void TMainForm::ClearStartNumbers1Click()
{
    try {
        SexType& half = CurrentHalf();
        if (AnyRunStatus(half) && !Prompt().WarningOkCancel(W3))
            return;
        // The rows and the wording come from separate sources, as in ClearBibs1Click: a single
        // selected row leads to the question about all competitors.
        const int first = FirstSelectedRow(), last = std::min(LastSelectedRow(), static_cast<int>(half.NumberComps));
        int top = 0, bottom = 0;
        Block(*this, top, bottom);
        if (!Prompt().Confirm(ClearQuestion(QStringLiteral("Start Numbers"), top != bottom, last - first + 1)))
            return;
        for (int row = first; row <= last; ++row) {
            half.Comps[row].StartNumber.clear();
            StampCompetitorChange(half.Comps[row]);
        }
        MarkCompetitorsChanged(half, first, last);
        ::RefreshCompetitorGrid(half);
    }
    LOG_CATCH(unit, 4635)
}

void TMainForm::AssignSnowSeed1Click()
{
    try {
        SexType& half = CurrentHalf();
        // The largest count that may be drawn; 0 means the list is too short for any. It is worked
        // out once, since the list does not change while the question is repeated.
        const int pool = SnowSeedPool(half.NumberComps);
        if (pool == 0) {
            Prompt().Warning(QStringLiteral("Not enough competitors to assign a snow seed"));
            return;
        }
        for (;;) {
            QString answer;
            if (!Prompt().InputQuery(QStringLiteral("Snow Seed"),
                                     QStringLiteral("# in Snow Seed (assigned to bottom 20% of race)"), answer))
                return;
            const int64_t count = StrToInt64Safe(answer);
            // With a pool of 4, answers from 1 to 4 are drawn at once and 5 leads to the warning.
            // Retry asks again with an empty field, and Cancel leaves the list untouched.
            if (count >= 1 && count <= pool) {
                DrawSnowSeed(half, static_cast<int>(count));
                ::RefreshCompetitorGrid(half);
                return;
            }
            if (!Prompt().WarningRetryCancel(answer + QStringLiteral("\r\r") +
                                             QStringLiteral("Must be a numeric value between 1 and ") +
                                             QString::number(pool)))
                return;
        }
    }
    LOG_CATCH(unit, 4636)
}

// ================================================================ start times

void TMainForm::AssignedStartsClick()
{
    try {
        SexType& half = CurrentHalf();
        TAssignedStartForm window(this);
        window.FirstComp = FirstSelectedRow();
        window.LastComp = std::min(LastSelectedRow(), static_cast<int>(half.NumberComps));
        // Both ends count: rows 4 to 9 give 9 - 4 + 1 = 6. All three values must be set before the
        // window runs.
        window.NumComps = window.LastComp - window.FirstComp + 1;
        if (window.exec() == QDialog::Accepted) {
            MarkCompetitorsChanged(half, window.FirstComp, window.LastComp);
            ::RefreshCompetitorGrid(half);
        }
    }
    LOG_CATCH(unit, 4640)
}

void TMainForm::CopyAssignedStartsClick()
{
    try {
        SexType& half = CurrentHalf();
        // The range is fixed once and used for both the question and the copy, so the rows named
        // to the user are the ones overwritten.
        const RowRange range{FirstSelectedRow(), std::min(LastSelectedRow(), static_cast<int>(half.NumberComps))};
        if (!Prompt().ConfirmOkCancel(QStringLiteral("Copy the Published Start time to the Actual Start time\rfor ") +
                                      RangeText(range, half.NumberComps) + QStringLiteral(" competitors")))
            return;
        CopyPublishedToActual(half, range.First, range.Last);
        ::RefreshCompetitorGrid(half);
    }
    LOG_CATCH(unit, 4641)
}

void TMainForm::SetStartTimeClick()
{
    try {
        SexType& half = CurrentHalf();
        const RowRange range{FirstSelectedRow(), std::min(LastSelectedRow(), static_cast<int>(half.NumberComps))};
        QString answer = StartTimeToSet;
        if (!Prompt().InputQuery(QStringLiteral("Start Time"),
                                 QStringLiteral("Start time for ") + RangeText(range, half.NumberComps) +
                                     QStringLiteral(" Competitors (hh:mm:ss.ttt)"),
                                 answer))
            return;
        // Stored before it is parsed, so a mistyped time is offered again next time and can be
        // corrected. If it cannot be parsed, the command ends without a message and no start time
        // is written.
        StartTimeToSet = answer;
        int32_t ms = 0;
        if (!ParseTimeText(StartTimeToSet, ms))
            return;
        SetRunOneStart(half, range.First, range.Last, ms);
        ::RefreshCompetitorGrid(half);
        Prompt().Information(StartTimeToSet + QStringLiteral("\r\r") + QStringLiteral("Start Time Set"));
    }
    LOG_CATCH(unit, 4642)
}

void TMainForm::PursuitSet2ndRunStartTimes1Click()
{
    try {
        SexType& half = CurrentHalf();
        const int first = FirstSelectedRow(), last = std::min(LastSelectedRow(), static_cast<int>(half.NumberComps));
        QString answer;
        if (!Prompt().InputQuery(
                QStringLiteral("Start times for 2nd Run"),
                QStringLiteral("Enter the start time for the first competitor.\rStart times will be assigned for all "
                               "competitors\rbased on their result from the first run beginning\rwith the time you "
                               "give.\r\rEnter as hh:mm:ss  (for example  13:00:00)"),
                answer))
            return;
        int32_t firstStart = 0;
        // The time is checked before the warning about overwriting, so a text that cannot be read
        // ends the command with nothing changed.
        if (!ParseTimeText(answer, firstStart))
            return;
        if (!Prompt().Confirm(
                QStringLiteral("This will overwrite any existing Start Times for the 2nd Run\r\rAre you sure?")))
            return;
        // The number assigned can differ from the number of rows in the range, so the closing
        // message gets both.
        const int assigned = SetPursuitSecondRunStarts(half, first, last, firstStart);
        Prompt().Information(PursuitDoneText(assigned, last - first + 1));
        ::RefreshCompetitorGrid(half);
    }
    LOG_CATCH(unit, 4643)
}

void TMainForm::ClearTimes1Click()
{
    try {
        SexType& half = CurrentHalf();
        int top = 0, bottom = 0;
        Block(*this, top, bottom);
        // Only the absence of a block counts as "all". A block that happens to cover every row,
        // say 1 to 10 of 10, gets the question with the count, and the log is kept.
        const bool all = top == bottom;
        const int first = FirstSelectedRow(), last = std::min(LastSelectedRow(), static_cast<int>(half.NumberComps));
        const QString question =
            all ? QStringLiteral("Clear all time information for all competitors (this cannot be undone)")
                : QStringLiteral("Clear times for the ") + QString::number(last - first + 1) +
                      QStringLiteral(" selected competitors");
        if (!Prompt().Confirm(question))
            return;
        ClearTimes(half, first, last);
        // The log belongs to the race as a whole, so clearing the times of a block leaves it
        // alone.
        if (all)
            ClearLog();
        ::RefreshCompetitorGrid(half);
    }
    LOG_CATCH(unit, 4644)
}

// ================================================================ grid interaction

void TMainForm::CompGridTitleClick(int column)
{
    try {
        SexType& half = CurrentHalf();
        if (half.NumberComps <= 0)
            return;
        // The sort is chosen by the title's text and not by the column number, so columns can be
        // moved or added without changing this. Renaming a title, however, also has to be matched
        // in TitleClickSort and TitleSortHint.
        const QString title = CompGrid->model()->headerData(column, Qt::Horizontal).toString();
        const int last = std::min(LastSelectedRow(), static_cast<int>(half.NumberComps));
        // Works on the command range, so a selected block can be sorted by itself. The result
        // tells whether the grid has to be redrawn; a title that leads to no sort costs no
        // refresh.
        if (TitleClickSort(half, title, FirstSelectedRow(), last))
            ::RefreshCompetitorGrid(half);
    }
    LOG_CATCH(unit, 4650)
}

void TMainForm::CompGridClick()
{
    try {
        // During a move a click names the target row; at other times it has no effect beyond the
        // grid's own selection.
        if (MoveWindowShowing())
            MoveForm()->MoveTo(CurrentCompetitorRow());
    }
    LOG_CATCH(unit, 4651)
}

void TMainForm::CompGridKeyPress(int key, const QString& text)
{
    try {
        // The Move window has the list's buttons disabled on purpose: a key
        // that inserts or deletes would shift the block it moves.
        if (MoveWindowShowing())
            return;
        // The text arrives in capitals from CompGridFilter, so only capitals are compared. Ins and
        // Del are recognised by key code because they stand for no letter. A new letter has to be
        // added here and to the filter's list, or it never gets this far.
        if (key == Qt::Key_Insert || text == QLatin1String("I"))
            InsertCompButtonClick();
        else if (key == Qt::Key_Delete || text == QLatin1String("D"))
            DeleteButtonClick();
        else if (text == QLatin1String("E"))
            EditCompButtonClick();
        else if (text == QLatin1String("F"))
            FindButtonClick();
        else if (text == QLatin1String("M"))
            MoveButtonClick();
    }
    LOG_CATCH(unit, 4652)
}

void TMainForm::CompGridRightClick(const QPoint& pos)
{
    try {
        int top = 0, bottom = 0;
        Block(*this, top, bottom);
        // A right click moves a single selection to the row under the pointer, so the menu acts on
        // the row the user sees below it. An existing block is kept even if the click falls
        // outside it, and the menu then applies to the block.
        const QModelIndex under = CompGrid->indexAt(pos);
        if (top == bottom && under.isValid())
            CompGrid->selectRow(under.row());
        // The position is relative to the viewport, not to the grid with its header, so the
        // viewport has to do the conversion; using the grid would shift the menu by the size of
        // the headers.
        CompPopUpMenu->popup(CompGrid->viewport()->mapToGlobal(pos));
    }
    LOG_CATCH(unit, 4653)
}

void TMainForm::PageControl1Change()
{
    try {
        if (PageControl1->currentWidget() == TabSheetCompetitors) {
            ::RefreshCompetitorGrid(CurrentHalf());
            // Gives the grid the keyboard straight away, so that Ins, Del and the letter keys work
            // without a click first.
            CompGrid->setFocus();
        }
        // Runs on every change of tab, so a move cannot stay open while another page is in front.
        // The radio group below is likewise set back to its first choice each time.
        if (MoveWindowShowing())
            MoveForm()->close();
        SetRadioGroupIndex(QStringLiteral("FISLiveRadio"), 0);
    }
    LOG_CATCH(unit, 4654)
}

void TMainForm::StatsButtonClick()
{
    try {
        Prompt().Information(StatsText(CurrentHalf()));
    }
    LOG_CATCH(unit, 4655)
}

void TMainForm::OtherOptionsButtonMouseUp()
{
    try {
        // The horizontal place follows the button: with the window at 100 and the button 640 into
        // it, the menu opens at 748. The vertical place is a fixed distance from the top of the
        // window, so it must be adjusted by hand if the height of anything above the grid changes.
        OtherOptionsPopUp->popup(QPoint(x() + OtherOptionsButton->mapTo(this, QPoint(0, 0)).x() + 8, y() + 96));
    }
    LOG_CATCH(unit, 4656)
}
