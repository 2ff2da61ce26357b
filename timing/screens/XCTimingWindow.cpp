/*
 * Puts the widgets of the cross-country timing screens on top of an engine that holds the queues
 * of bibs and times. Typed bibs and button clicks become engine calls, and Draw copies the
 * engine's grids and button states back into the widgets, called by the engine itself through
 * OnChanged. While the window is open, one timer polls the engine and sets the clock, and a slower
 * one refreshes the leaders. Three panels, indexed by the engine's queue value, stand for the two
 * start lanes and the finish; with one lane the middle panel is never built. RunNumber must be set
 * before the window shows.
 */
#include "timing/screens/XCTimingWindow.h"

#include <QFocusEvent>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "timing/devices/TimingLogForm.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/screens/GridCells.h"
#include "timing/screens/XCTiming2StartLoadStartOptionsForm.h"
#include "timing/screens/logic/ScreenBasics.h"

namespace {

// The three columns are only a start, as DrawGrid sets the count from the engine's headers. The
// grid takes no focus: a click on it would otherwise leave the bib edit, which keys whatever has
// been typed so far.
QTableWidget* MakeGrid(QWidget* parent, const QString& name, int rows)
{
    auto* grid = new QTableWidget(rows, 3, parent);
    grid->setObjectName(name);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(18);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->horizontalHeader()->setHighlightSections(false);
    // The column widths are narrow: a smaller face keeps a time text of
    // "h:mm:ss.ttt" whole in its 80 pixels.
    QFont face = grid->font();
    face.setPointSizeF(std::min<qreal>(face.pointSizeF(), 8.0));
    grid->setFont(face);
    grid->horizontalHeader()->setFont(face);
    grid->setTextElideMode(Qt::ElideNone);
    grid->horizontalHeader()->setMinimumSectionSize(10);
    return grid;
}

// Without auto-default, Enter in the dialog cannot press the button, and without focus a click
// leaves the cursor and a half-typed bib in the edit.
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The grid from the engine's rows: at least one (blank) row.
void DrawGrid(QTableWidget* grid, const XcGrid& g)
{
    if (!grid)
        return;
    const int columns = static_cast<int>(g.Headers.size());
    // Sizes, captions and widths are set only where they differ, so a redraw that brings nothing
    // new leaves the grid's layout alone.
    if (grid->columnCount() != columns)
        grid->setColumnCount(columns);
    for (int c = 0; c < columns; ++c) {
        QTableWidgetItem* header = grid->horizontalHeaderItem(c);
        if (!header)
            grid->setHorizontalHeaderItem(c, new QTableWidgetItem(g.Headers[c]));
        else if (header->text() != g.Headers[c])
            header->setText(g.Headers[c]);
        if (c < static_cast<int>(g.Widths.size()) && grid->columnWidth(c) != g.Widths[static_cast<size_t>(c)])
            grid->setColumnWidth(c, g.Widths[static_cast<size_t>(c)]);
    }
    // With no rows from the engine this gives 1; the row test below then fails for r = 0 and its
    // cells are blanked. A row shorter than the headers is filled up with blanks in the same way.
    const int rows = std::max(1, static_cast<int>(g.Rows.size()));
    if (grid->rowCount() != rows)
        grid->setRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            SetCell(grid, r, c,
                    r < static_cast<int>(g.Rows.size()) && c < g.Rows[static_cast<size_t>(r)].size()
                        ? g.Rows[static_cast<size_t>(r)][c]
                        : QString());
}

}  // namespace

XCTimingWindow::XCTimingWindow(int lanes, const QString& objectName, const QString& caption, const QStringList& note,
                               QWidget* parent)
    : QDialog(parent), Engine(lanes)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setMinimumSize(800, 550);
    Build(note);
    // Only the intervals are set here. FormShow starts the timers, so the engine is not polled
    // before it has been shown.
    Timer1.setInterval(200);
    Timer2.setInterval(2000);
    connect(&Timer1, &QTimer::timeout, this, [this] { Tick(); });
    connect(&Timer2, &QTimer::timeout, this, [this] {
        try {
            Engine.RefreshLeaders();
            Draw();
        }
        LOG_CATCH(Unit(), 31)
    });
    // Set after Build, so the engine cannot ask for a redraw while the widgets are still being
    // made; Build draws once at its own end.
    Engine.OnChanged = [this] { Draw(); };
}

// The child widgets are deleted by the base class, after the members of this class are gone.
// Whatever could still call from a widget or timer into the engine, or from the engine into Draw,
// is therefore cut off here.
XCTimingWindow::~XCTimingWindow()
{
    Timer1.stop();
    Timer2.stop();
    // The edits outlive the engine by a moment: no focus change reaches it then.
    for (QueuePanel& p : panels_)
        if (p.BibEdit)
            p.BibEdit->removeEventFilter(this);
    Engine.OnChanged = nullptr;
}

// Names the screen in the error log, so that an error in this shared class can be traced to the
// one-lane or the two-lane window.
QString XCTimingWindow::Unit() const
{
    return Engine.Lanes() == 2 ? QStringLiteral("XCTiming2Start") : QStringLiteral("XCTiming");
}

// Makes the widgets of one queue and connects its buttons, but places nothing; Build lays them out
// afterwards. It has to run before anything reads the panel of that queue.
void XCTimingWindow::BuildPanel(XcTimingEngine::Queue queue, const QString& prefix, const QString& removeTop,
                                const QString& removeBottom)
{
    QueuePanel& p = panels_[queue];
    p.BibLabel = new QLabel(QStringLiteral("Bib"), this);
    p.BibLabel->setObjectName(prefix + QStringLiteral("BibLabel"));
    p.BibEdit = new QLineEdit(this);
    p.BibEdit->setObjectName(prefix + QStringLiteral("BibEdit"));
    p.BibEdit->setMaximumWidth(90);
    p.BibEdit->installEventFilter(this);
    p.QueueGrid = MakeGrid(this, prefix + QStringLiteral("QueueGrid"), 1);
    const QString buttonPrefix = queue == XcTimingEngine::Finish ? QStringLiteral("Finish") : prefix;
    p.RemoveTop = MakeButton(this, buttonPrefix + QStringLiteral("RemoveTop"), removeTop);
    p.RemoveBottom = MakeButton(this, buttonPrefix + QStringLiteral("RemoveBottom"), removeBottom);
    p.Undo = MakeButton(this,
                        queue == XcTimingEngine::Finish ? QStringLiteral("UndoFinishButton")
                                                        : QStringLiteral("Undo") + prefix + QStringLiteral("Button"),
                        QStringLiteral("Undo Assignment"));
    p.Dup = MakeButton(this, buttonPrefix + QStringLiteral("DupButton"), QStringLiteral("Dup        "));
    p.DupPlus = MakeButton(this, buttonPrefix + QStringLiteral("DupPlusButton"), QStringLiteral("Dup +0.1"));
    p.InsertBottom =
        MakeButton(this, buttonPrefix + QStringLiteral("InsertBottomButton"), QStringLiteral("Ins Bottom"));

    // Wraps an engine call for a button so that an exception is logged here and does not travel
    // into Qt's event handling. The site is a base plus the queue value 0 to 2, and the bases lie
    // 3 apart: Remove Top logs 40 to 42, Remove Bottom 43 to 45, and so on up to 57. A new button
    // needs a base of its own.
    auto act = [this](int site, auto f) {
        return [this, site, f] {
            try {
                f();
            }
            LOG_CATCH(Unit(), site)
        };
    };
    // The head of a queue is drawn in the bottom row, so removing the top means the newest entry
    // and removing the bottom means the head.
    connect(p.RemoveTop, &QPushButton::clicked, this, act(40 + queue, [this, queue] { Engine.RemoveNewest(queue); }));
    connect(p.RemoveBottom, &QPushButton::clicked, this, act(43 + queue, [this, queue] { Engine.RemoveHead(queue); }));
    connect(p.Undo, &QPushButton::clicked, this, act(46 + queue, [this, queue] {
                if (queue == XcTimingEngine::Finish)
                    Engine.UndoFinish();
                else
                    Engine.UndoStart(queue);
            }));
    connect(p.Dup, &QPushButton::clicked, this, act(49 + queue, [this, queue] { Engine.Duplicate(queue, false); }));
    connect(p.DupPlus, &QPushButton::clicked, this, act(52 + queue, [this, queue] { Engine.Duplicate(queue, true); }));
    connect(p.InsertBottom, &QPushButton::clicked, this,
            act(55 + queue, [this, queue] { Engine.InsertBottom(queue); }));
}

void XCTimingWindow::Build(const QStringList& note)
{
    const bool two = Engine.Lanes() == 2;
    BuildPanel(XcTimingEngine::StartLane1, QStringLiteral("Start"),
               two ? QStringLiteral("Rem Top    ") : QStringLiteral("Remove Top    "),
               two ? QStringLiteral("Rem Bottom") : QStringLiteral("Remove Bottom"));
    if (two)
        BuildPanel(XcTimingEngine::StartLane2, QStringLiteral("Start2"), QStringLiteral("Rem Top    "),
                   QStringLiteral("Rem Bottom"));
    BuildPanel(XcTimingEngine::Finish, QStringLiteral("Finish"), QStringLiteral("Remove Top    "),
               QStringLiteral("Remove Bottom"));

    // Further names for the widgets of the panels, which stay the ones worked with. With one lane
    // panels_[1] was not built, so the Start2 members have no widget and need a test before use.
    StartBibLabel = panels_[0].BibLabel;
    StartBibEdit = panels_[0].BibEdit;
    StartQueueGrid = panels_[0].QueueGrid;
    Start2BibLabel = panels_[1].BibLabel;
    Start2BibEdit = panels_[1].BibEdit;
    Start2QueueGrid = panels_[1].QueueGrid;
    FinishBibLabel = panels_[2].BibLabel;
    FinishBibEdit = panels_[2].BibEdit;
    FinishQueueGrid = panels_[2].QueueGrid;

    StartDoneGrid = MakeGrid(this, QStringLiteral("StartDoneGrid"), XcTimingEngine::DoneRows);
    FinishDoneGrid = MakeGrid(this, QStringLiteral("FinishDoneGrid"), XcTimingEngine::DoneRows);
    LeadersGrid = MakeGrid(this, QStringLiteral("LeadersGrid"), XcTimingEngine::LeaderRows);
    LoadAllButton = MakeButton(this, two ? QStringLiteral("LoadStartButton") : QStringLiteral("LoadAllButton"),
                               QStringLiteral("Load Start...."));
    TimingLobButton = MakeButton(this, QStringLiteral("TimingLobButton"), QStringLiteral("Timing &Log"));
    CloseButton = MakeButton(this, QStringLiteral("CloseButton"), QStringLiteral("&Close"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    // A line ending in a blank goes on in the next one: shown as one paragraph.
    QString text;
    for (int i = 0; i < note.size(); ++i)
        text +=
            note[i] + (i + 1 < note.size() && !note[i].endsWith(QLatin1Char(' ')) ? QStringLiteral("\n") : QString());
    Memo1->setPlainText(text);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    // Two empty labels with the same stretch as the clock keep it in the right-hand third of the
    // bar.
    StatusBar->addWidget(new QLabel(this), 1);
    StatusBar->addWidget(new QLabel(this), 1);
    ClockPanel = new QLabel(this);
    ClockPanel->setObjectName(QStringLiteral("ClockPanel"));
    StatusBar->addWidget(ClockPanel, 1);

    connect(LoadAllButton, &QPushButton::clicked, this, [this] {
        try {
            LoadAllButtonClick();
        }
        LOG_CATCH(Unit(), 32)
    });
    connect(TimingLobButton, &QPushButton::clicked, this, [] {
        // Looked up at each click, as the log window need not exist; the click then does nothing.
        if (TTimingLogForm* log = TimingLogForm()) {
            log->show();
            log->raise();
        }
    });
    connect(CloseButton, &QPushButton::clicked, this, [this] { close(); });

    // Columns: the start lane(s), the finish, the leaders with the note.
    auto* grid = new QGridLayout;
    const int lanes = Engine.Lanes();
    // Fills rows 0 to 2 of a column with the caption and bib edit, the queue and its buttons. Rows
    // 3 and 4 are left for the input labels and the grids of finished entries.
    auto queueColumn = [&](XcTimingEngine::Queue q, int column, const QString& title) {
        QueuePanel& p = panels_[q];
        auto* caption = new QLabel(title, this);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        auto* bibRow = new QHBoxLayout;
        bibRow->addWidget(caption);
        bibRow->addStretch();
        bibRow->addWidget(p.BibLabel);
        bibRow->addWidget(p.BibEdit);
        grid->addLayout(bibRow, 0, column);
        grid->addWidget(p.QueueGrid, 1, column);
        auto* buttons = new QGridLayout;
        buttons->addWidget(p.RemoveTop, 0, 0);
        buttons->addWidget(p.RemoveBottom, 0, 1);
        buttons->addWidget(p.InsertBottom, 0, 2);
        buttons->addWidget(p.Dup, 1, 0);
        buttons->addWidget(p.DupPlus, 1, 1);
        buttons->addWidget(p.Undo, 1, 2);
        grid->addLayout(buttons, 2, column);
    };
    queueColumn(XcTimingEngine::StartLane1, 0, QStringLiteral("Start"));
    if (lanes == 2) {
        queueColumn(XcTimingEngine::StartLane2, 1, QStringLiteral("Start2"));
        panels_[0].InputLabel = new QLabel(QStringLiteral("uses input \"Start\""), this);
        panels_[0].InputLabel->setObjectName(QStringLiteral("Label2"));
        panels_[1].InputLabel = new QLabel(QStringLiteral("uses input \"Interval 1\""), this);
        panels_[1].InputLabel->setObjectName(QStringLiteral("Label3"));
        grid->addWidget(panels_[0].InputLabel, 3, 0);
        grid->addWidget(panels_[1].InputLabel, 3, 1);
    }
    // The columns move with the lane count: with one lane the finish is column 1 and the leaders
    // column 2, with two lanes they are 2 and 3. The start lanes share one done grid, which spans
    // all their columns.
    const int finishColumn = lanes;
    queueColumn(XcTimingEngine::Finish, finishColumn, QStringLiteral("Finish"));
    grid->addWidget(StartDoneGrid, 4, 0, 1, lanes);
    grid->addWidget(FinishDoneGrid, 4, finishColumn);

    auto* right = new QVBoxLayout;
    auto* leadersCaption = new QLabel(QStringLiteral("Leaders"), this);
    QFont bold = leadersCaption->font();
    bold.setBold(true);
    leadersCaption->setFont(bold);
    right->addWidget(leadersCaption);
    right->addWidget(LeadersGrid, 2);
    right->addWidget(Memo1, 2);
    right->addWidget(LoadAllButton);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(TimingLobButton);
    bottom->addStretch();
    bottom->addWidget(CloseButton);
    right->addLayout(bottom);
    grid->addLayout(right, 0, finishColumn + 1, 5, 1);
    // Spare height is split 3 to 2 between the queues and the done grids; the other rows take only
    // what they need.
    grid->setRowStretch(1, 3);
    grid->setRowStretch(4, 2);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 0);
    outer->addLayout(grid, 1);
    outer->addWidget(StatusBar);

    Draw();
}

// ---------------------------------------------------------------- drawing

void XCTimingWindow::Draw()
{
    // Brings the queues, their buttons and the three lower grids in line with the engine. It holds
    // no state of its own, so it may be called at any time after the widgets are made. A panel
    // without a grid is the lane this screen does not have.
    for (int q = 0; q < 3; ++q) {
        QueuePanel& p = panels_[q];
        if (!p.QueueGrid)
            continue;
        const auto queue = static_cast<XcTimingEngine::Queue>(q);
        DrawGrid(p.QueueGrid, Engine.QueueGrid(queue));
        const XcQueueButtons b = Engine.Buttons(queue);
        p.RemoveTop->setEnabled(b.RemoveTop);
        p.RemoveBottom->setEnabled(b.RemoveBottom);
        p.Undo->setEnabled(b.Undo);
        p.Dup->setEnabled(b.Dup);
        p.DupPlus->setEnabled(b.DupPlus);
        p.InsertBottom->setEnabled(b.InsertBottom);
        // The head, paired next, is selected.
        const int head = p.QueueGrid->rowCount() - 1;
        // An empty queue is still drawn with one blank row, so the engine is asked whether there
        // is a head and not the row count. With four entries the head is row 3.
        if (!Engine.QueueOf(queue).Empty() && p.QueueGrid->currentRow() != head)
            p.QueueGrid->setCurrentCell(head, 0);
    }
    DrawGrid(StartDoneGrid, Engine.StartDoneGrid());
    DrawGrid(FinishDoneGrid, Engine.FinishDoneGrid());
    DrawGrid(LeadersGrid, Engine.LeadersGrid());
}

// ---------------------------------------------------------------- show and close

void XCTimingWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimized window is restored.
    // Running FormShow then would show the engine anew and wipe a half-typed bib.
    if (!event->spontaneous())
        FormShow();
}

// Prepares the engine for a new showing. The run is handed over before Engine.Show, and the timers
// start only after it, so the first tick meets an engine that is ready.
void XCTimingWindow::FormShow()
{
    try {
        TTimingTestForm* setup = TimingTestForm();
        Engine.RunNumber = RunNumber;
        // Without the setup window, or without its timer box, the engine gets an empty timer name.
        Engine.Show(setup && setup->TimerType ? setup->TimerType->currentText() : QString());
        // Clearing keys nothing: a bib is keyed only by Enter or by leaving its edit.
        for (QueuePanel& p : panels_)
            if (p.BibEdit)
                p.BibEdit->clear();
        // XON for the TAG Heuer timers that wait for it.
        if (setup && setup->Ports.TimerSerial.IsOpen()) {
            const int type = setup->TimingData.TimerIndex;
            if (TimerWantsDC1(type))
                setup->Ports.TimerSerial.WriteText(QByteArray(1, '\x11'));
        }
        // Centred at each new showing in the part of the primary screen that task bars leave free,
        // so a place the user moved it to is not kept.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = geometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        Timer1.start();
        Timer2.start();
        Draw();
        StartBibEdit->setFocus();
    }
    LOG_CATCH(Unit(), 30)
}

// The engine may refuse to close; the event is then ignored and the timers go on, so timing
// continues undisturbed. The flag starts as true so that an exception in CloseQuery does not leave
// a window that cannot be closed.
void XCTimingWindow::closeEvent(QCloseEvent* event)
{
    bool closing = true;
    try {
        closing = Engine.CloseQuery();
        if (closing) {
            // The timers stop before the engine is closed, so no tick can poll it afterwards. The
            // main window's grid is refreshed last, when the engine has finished its work.
            Timer1.stop();
            Timer2.stop();
            Engine.Close();
            MainWindowViewsInUse().RefreshCompetitorGrid();
        }
    }
    LOG_CATCH(Unit(), 33)
    if (closing)
        event->accept();
    else
        event->ignore();
}

// Escape closes through the close question, as the close box does.
void XCTimingWindow::reject() { close(); }

// ---------------------------------------------------------------- the poll

void XCTimingWindow::Tick()
{
    try {
        const QString clock = XcTimingEngine::ClockText();
        // The tick comes five times a second, so the label is touched only when its text has
        // changed.
        if (ClockPanel->text() != clock)
            ClockPanel->setText(clock);
        // No Draw is needed after this, as the engine reports a change through OnChanged.
        Engine.Poll();
    }
    LOG_CATCH(Unit(), 34)
}

// ---------------------------------------------------------------- bib edits

XcTimingEngine::Queue XCTimingWindow::QueueOfEdit(QObject* edit) const
{
    // The caller has already made sure that the object is one of the bib edits, so the Finish
    // after the loop is only a formal answer.
    for (int q = 0; q < 3; ++q)
        if (panels_[q].BibEdit == edit)
            return static_cast<XcTimingEngine::Queue>(q);
    return XcTimingEngine::Finish;
}

// Hands the text of the edit to its queue and empties the edit, both on Enter and on leaving it.
// After 45 and Enter the engine gets "45"; a Tab from the now empty edit then calls KeyBib again
// with an empty text.
void XCTimingWindow::BibEditExit(XcTimingEngine::Queue queue)
{
    try {
        QLineEdit* edit = panels_[queue].BibEdit;
        if (!edit)
            return;
        // Cleared first: a question below takes the focus, which runs this again.
        const QString text = edit->text();
        edit->clear();
        Engine.KeyBib(queue, text);
    }
    LOG_CATCH(Unit(), 35)
}

// Shows which queue the keyboard feeds: the label of the focused edit is enabled and bold, the
// others are greyed and plain.
void XCTimingWindow::EditEntered(XcTimingEngine::Queue queue)
{
    for (int q = 0; q < 3; ++q) {
        QLabel* label = panels_[q].BibLabel;
        if (!label)
            continue;
        const bool own = q == queue;
        label->setEnabled(own);
        QFont font = label->font();
        font.setBold(own);
        label->setFont(font);
    }
}

bool XCTimingWindow::eventFilter(QObject* watched, QEvent* event)
{
    const bool isEdit = watched == panels_[0].BibEdit || watched == panels_[1].BibEdit || watched == panels_[2].BibEdit;
    // With one lane the second bib edit is null, and a null object would match it in the
    // comparison above; the second test rules that out.
    if (isEdit && watched) {
        const XcTimingEngine::Queue queue = QueueOfEdit(watched);
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                BibEditExit(queue);
                // Consumed here, so Enter does not reach the dialog and the focus stays in the
                // edit for the next bib.
                return true;
            }
            // The keyboard impulses of the two-lane screen are not typed.
            if (key->text().size() == 1 && Engine.KeyboardImpulse(key->text().at(0)))
                return true;
        } else if (event->type() == QEvent::FocusIn) {
            EditEntered(queue);
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the edit keys its bib; the window losing activation
            // (another window, a box, a menu) is not leaving it.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Tab or a click into another bib edit does count as leaving, so the bib typed here is
            // keyed before the other edit is used.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                BibEditExit(queue);
        }
    }
    // Focus events are passed on even after they were handled, as the edit needs them for its own
    // cursor.
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- loading

void XCTimingWindow::LoadAllButtonClick()
{
    // The dialog runs an event loop of its own, so the timers go on polling while it is open and
    // the queues may change before it is answered. Cancel loads nothing. With one lane the lane
    // choice is hidden and its first item, 0, is passed on.
    TXCTiming2StartLoadStartOptionsForm options(Engine.Lanes() == 2, this);
    if (options.exec() != QDialog::Accepted)
        return;
    Engine.LoadStartQueues(options.LoadOrder(), options.LoadOption());
}
