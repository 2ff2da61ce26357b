/*
 * Ties a dialog to TodFixModel: the model holds the working copy and the place in the log, and the
 * window turns mouse, keys and buttons into calls on it, then repaints from it. RunTODFix builds
 * the form, calls Open, runs the modal loop and returns FixComp. Open must come before exec,
 * because it loads the model that the handlers read. Grid events arrive through eventFilter. The
 * form's FixComp is a second copy, taken again from the model after loading, picking and
 * reverting, and last from Model.Close in done.
 */
#include "timing/screens/TODFixForm.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ErrorLog.h"
#include "core/RaceLogs.h"

namespace {

// Goes to LOG_CATCH together with a number that differs in each method here (10 to 20), so the
// pair points to one place. A new handler needs a number of its own.
const char* const Unit = "TODFix";

QPushButton* NavButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then click
    // one of them. The OK button gets the same setting, so Enter does not close the window by
    // accident.
    button->setAutoDefault(false);
    return button;
}

QLabel* NamedLabel(QWidget* parent, const QString& name, const QString& text = QString())
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

TTODFixForm::TTODFixForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TODFixForm"));
    setWindowTitle(QStringLiteral("Time Of Day Fix"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    try {
        auto* layout = new QVBoxLayout(this);

        CompLabel = NamedLabel(this, QStringLiteral("CompLabel"));
        QFont bold = CompLabel->font();
        bold.setBold(true);
        CompLabel->setFont(bold);
        layout->addWidget(CompLabel);

        auto* runs = new QHBoxLayout;
        Run1Radio = new QRadioButton(QStringLiteral("1st Run"), this);
        Run1Radio->setObjectName(QStringLiteral("Run1Radio"));
        Run2Radio = new QRadioButton(QStringLiteral("2nd Run"), this);
        Run2Radio->setObjectName(QStringLiteral("Run2Radio"));
        QFont underlined = Run1Radio->font();
        underlined.setUnderline(true);
        Run1Radio->setFont(underlined);
        Run2Radio->setFont(underlined);
        auto* group = new QButtonGroup(this);
        group->addButton(Run1Radio);
        group->addButton(Run2Radio);
        // The group is exclusive, so checking one radio clears the other; RunRadioClick can
        // therefore look at Run2Radio alone.
        Run1Radio->setChecked(true);
        runs->addWidget(Run1Radio);
        runs->addWidget(Run2Radio);
        runs->addStretch();
        UndoButton = NavButton(this, QStringLiteral("UndoButton"), QStringLiteral("Revert to Original Data"));
        runs->addWidget(UndoButton);
        layout->addLayout(runs);

        auto* times = new QHBoxLayout;
        StartLabel = NamedLabel(this, QStringLiteral("StartLabel"));
        FinishLabel = NamedLabel(this, QStringLiteral("FinishLabel"));
        ElapsedLabel = NamedLabel(this, QStringLiteral("ElapsedLabel"));
        const QFont fixed(QStringLiteral("Monospace"));
        for (QLabel* l : {StartLabel, FinishLabel, ElapsedLabel}) {
            l->setFont(fixed);
            l->setMinimumWidth(130);
        }
        times->addWidget(new QLabel(QStringLiteral("Start"), this));
        times->addWidget(StartLabel);
        times->addWidget(new QLabel(QStringLiteral("Finish"), this));
        times->addWidget(FinishLabel);
        times->addWidget(new QLabel(QStringLiteral("Result"), this));
        times->addWidget(ElapsedLabel);
        times->addStretch();
        layout->addLayout(times);

        Label5 = NamedLabel(this, QStringLiteral("Label5"), QStringLiteral("Timing Log"));
        layout->addWidget(Label5);

        auto* ups = new QHBoxLayout;
        Up100Button = NavButton(this, QStringLiteral("Up100Button"), QStringLiteral("Up 100 Lines"));
        Up10Button = NavButton(this, QStringLiteral("Up10Button"), QStringLiteral("Up 10 Lines"));
        Up1Button = NavButton(this, QStringLiteral("Up1Button"), QStringLiteral("Up 1 Line"));
        ups->addWidget(Up100Button);
        ups->addWidget(Up10Button);
        ups->addWidget(Up1Button);
        ups->addStretch();
        layout->addLayout(ups);

        // The grid: 20 rows at a pitch of 19 (row height 18 and the grid
        // line, which Qt counts in the row), so the row under the pointer is
        // y div 19.
        TODGrid = new QTableWidget(TodFixRows, 2, this);
        TODGrid->setObjectName(QStringLiteral("TODGrid"));
        TODGrid->horizontalHeader()->hide();
        TODGrid->verticalHeader()->hide();
        TODGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // The minimum goes down first, so that a larger minimum taken from the font or style does
        // not stand in the way of the 19-pixel rows. GridMouseMove divides by that pitch and would
        // name the wrong row if the rows were taller.
        TODGrid->verticalHeader()->setMinimumSectionSize(1);
        TODGrid->verticalHeader()->setDefaultSectionSize(TodFixRowPitch);
        TODGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        TODGrid->setColumnWidth(0, 70);
        TODGrid->setColumnWidth(1, 400);
        TODGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        TODGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        TODGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
        TODGrid->setSelectionMode(QAbstractItemView::SingleSelection);
        TODGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        TODGrid->setFont(fixed);
        // The frame counts on both sides. With a frame 1 pixel wide the grid is 470 + 2 = 472 wide
        // (columns of 70 and 400) and 20 * 19 + 2 = 382 high. All rows fit exactly, so the table
        // has no need to scroll and a y in the viewport maps straight to a row; moving through the
        // log changes the texts instead.
        const int frame = 2 * TODGrid->frameWidth();
        TODGrid->setFixedSize(470 + frame, TodFixRows * TodFixRowPitch + frame);
        // Each cell needs its item from the start: QTableWidget::item returns nullptr for an empty
        // cell, and FillLogGrid sets the texts without checking.
        for (int r = 0; r < TodFixRows; ++r)
            for (int c = 0; c < 2; ++c)
                TODGrid->setItem(r, c, new QTableWidgetItem);
        // Without tracking, Qt sends mouse moves only while a button is held, and the hint could
        // not follow the pointer. Mouse events go to the viewport but key events go to the table
        // itself, hence the filter on both.
        TODGrid->viewport()->setMouseTracking(true);
        TODGrid->viewport()->installEventFilter(this);
        TODGrid->installEventFilter(this);

        Panel3 = new QFrame(this);
        Panel3->setObjectName(QStringLiteral("Panel3"));
        // Takes the grid's height, so it has to come after the grid's setFixedSize.
        Panel3->setFixedSize(3, TODGrid->height());
        Panel3->setAutoFillBackground(true);
        QPalette grey = Panel3->palette();
        grey.setColor(QPalette::Window, Qt::gray);
        Panel3->setPalette(grey);
        // A child of Panel3, so its geometry counts from the top of the bar. It starts with height
        // 0, and FillLogGrid stretches it to the model's BarHeight.
        PositionPanel = new QFrame(Panel3);
        PositionPanel->setObjectName(QStringLiteral("PositionPanel"));
        PositionPanel->setAutoFillBackground(true);
        QPalette black = PositionPanel->palette();
        black.setColor(QPalette::Window, Qt::black);
        PositionPanel->setPalette(black);
        PositionPanel->setGeometry(0, 0, 3, 0);

        auto* gridRow = new QHBoxLayout;
        gridRow->addWidget(TODGrid);
        gridRow->addWidget(Panel3, 0, Qt::AlignTop);
        gridRow->addStretch();
        layout->addLayout(gridRow);

        auto* downs = new QHBoxLayout;
        Down1Button = NavButton(this, QStringLiteral("Down1Button"), QStringLiteral("Down 1 Line"));
        Down10Button = NavButton(this, QStringLiteral("Down10Button"), QStringLiteral("Down 10 Lines"));
        Down100Button = NavButton(this, QStringLiteral("Down100Button"), QStringLiteral("Down 100 Lines"));
        downs->addWidget(Down1Button);
        downs->addWidget(Down10Button);
        downs->addWidget(Down100Button);
        downs->addStretch();
        layout->addLayout(downs);

        Label2 = NamedLabel(
            this, QStringLiteral("Label2"),
            QStringLiteral("Move the mouse across the log to see how times could be applied to this Competitor.  "
                           "JUST CLICK ON A LINE TO USE THAT TIME!   Use the navigation arrows to move through the "
                           "log. If you need to go back to your original data use the Revert button at the top."));
        Label2->setWordWrap(true);
        layout->addWidget(Label2);

        OKButton = new QPushButton(QStringLiteral("OK"), this);
        OKButton->setObjectName(QStringLiteral("OKButton"));
        OKButton->setAutoDefault(false);
        auto* okRow = new QHBoxLayout;
        okRow->addStretch();
        okRow->addWidget(OKButton);
        layout->addLayout(okRow);

        // The hint floats over the grid, outside the layout.
        Panel1 = new QFrame(this);
        Panel1->setObjectName(QStringLiteral("Panel1"));
        Panel1->setFrameShape(QFrame::Box);
        Panel1->setAutoFillBackground(true);
        auto* hint = new QVBoxLayout(Panel1);
        hint->setContentsMargins(4, 2, 4, 2);
        hint->setSpacing(0);
        PLabel1 = NamedLabel(Panel1, QStringLiteral("PLabel1"));
        PLabel2 = NamedLabel(Panel1, QStringLiteral("PLabel2"));
        PLabel2->setFont(fixed);
        PLabel3 = NamedLabel(Panel1, QStringLiteral("PLabel3"));
        hint->addWidget(PLabel1);
        hint->addWidget(PLabel2);
        hint->addWidget(PLabel3);
        // Hidden explicitly, because a child widget otherwise appears together with its dialog.
        // ShowLineHint brings it up once there is a hint.
        Panel1->hide();

        // The sign carries the direction: Up 100 Lines calls Navigate(-100), which becomes
        // Model.Up(100).
        connect(Up100Button, &QPushButton::clicked, this, [this] { Navigate(-100); });
        connect(Up10Button, &QPushButton::clicked, this, [this] { Navigate(-10); });
        connect(Up1Button, &QPushButton::clicked, this, [this] { Navigate(-1); });
        connect(Down1Button, &QPushButton::clicked, this, [this] { Navigate(1); });
        connect(Down10Button, &QPushButton::clicked, this, [this] { Navigate(10); });
        connect(Down100Button, &QPushButton::clicked, this, [this] { Navigate(100); });
        connect(UndoButton, &QPushButton::clicked, this, &TTODFixForm::UndoButtonClick);
        // Ends in done, like Escape and the title bar's close button, which arrive there through
        // reject.
        connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
        // Uses clicked and not toggled: toggled would also fire when Open sets the radio from
        // code, and on both radios at each change.
        connect(Run1Radio, &QRadioButton::clicked, this, &TTODFixForm::RunRadioClick);
        connect(Run2Radio, &QRadioButton::clicked, this, &TTODFixForm::RunRadioClick);
    }
    LOG_CATCH(Unit, 10)
}

TTODFixForm::~TTODFixForm() = default;

// Loads the model before any of the three display methods runs, since they read everything from
// it. Setting the radio first is harmless to that order, because setChecked does not emit clicked
// and so RunRadioClick stays out of it. A run other than 2 checks the first radio.
void TTODFixForm::Open(const CompetitorType& copy, int who, int run)
{
    try {
        Who = who;
        (run == 2 ? Run2Radio : Run1Radio)->setChecked(true);
        Model.Open(copy, run, TimingLogLines());
        FixComp = Model.FixComp;
        CompLabel->setText(Model.CompLabelText());
        ShowFixTimes();
        FillLogGrid();
        UpdateNavButtons();
    }
    LOG_CATCH(Unit, 11)
}

void TTODFixForm::ShowFixTimes()
{
    StartLabel->setText(Model.StartText());
    FinishLabel->setText(Model.FinishText());
    ElapsedLabel->setText(Model.ElapsedText());
}

// Repaints the 20 visible rows from the model's current place in the log; the grid keeps no log
// text beyond those rows. The hint is hidden because the line it described may have moved or
// changed. It comes back when the pointer reaches a row other than the current one.
void TTODFixForm::FillLogGrid()
{
    try {
        for (int r = 0; r < TodFixRows; ++r) {
            TODGrid->item(r, 0)->setText(Model.MarkerAt(r));
            TODGrid->item(r, 1)->setText(Model.LineAt(r));
        }
        Panel1->hide();
        PositionPanel->setGeometry(0, 0, Panel3->width(), Model.BarHeight(TODGrid->height()));
    }
    LOG_CATCH(Unit, 12)
}

void TTODFixForm::UpdateNavButtons()
{
    for (QPushButton* b : {Up1Button, Up10Button, Up100Button})
        b->setEnabled(Model.CanGoUp());
    for (QPushButton* b : {Down1Button, Down10Button, Down100Button})
        b->setEnabled(Model.CanGoDown());
}

// Hides the old hint before asking the model, so that a row without a hint does not keep the text
// of the previous one. It reads the grid's current row, which GridMouseMove must have set before
// the call.
void TTODFixForm::ShowLineHint()
{
    try {
        Panel1->hide();
        const std::optional<TodFixHint> hint = Model.HintAt(TODGrid->currentRow());
        if (!hint)
            return;
        PLabel1->setText(hint->Label1);
        PLabel2->setText(hint->Label2);
        PLabel3->setText(hint->Label3);
        // An empty line is hidden, not just blank, so that the layout of the panel keeps no room
        // for it.
        PLabel2->setVisible(!hint->Label2.isEmpty());
        PLabel3->setVisible(!hint->Label3.isEmpty());
        // Starts from the panel's own palette and replaces only the background; a hint that is not
        // aqua gets the dialog's button colour.
        QPalette p = Panel1->palette();
        p.setColor(QPalette::Window,
                   hint->Colour == TodFixHintColour::Aqua ? QColor(0, 255, 255) : palette().color(QPalette::Button));
        Panel1->setPalette(p);
        // Panel1 is a child of the dialog and not of the grid, so the grid's top is converted to
        // dialog coordinates before the model's Top is added. With the grid at 150 and a Top of
        // 38, the panel sits at y = 188.
        const int gridTop = TODGrid->mapTo(this, QPoint(0, 0)).y();
        Panel1->setGeometry(280, gridTop + hint->Top, 300, hint->Height);
        Panel1->show();
        // The panel and the grid are siblings that overlap, so the panel has to be on top in the
        // stacking order to be seen.
        Panel1->raise();
    }
    LOG_CATCH(Unit, 13)
}

// Turns the signed step into Model.Up or Model.Down with a count that is not negative. The page
// keys call this without looking at the buttons' state, so the ends of the log are the model's
// concern. The buttons are updated afterwards because a step may reach or leave an end.
void TTODFixForm::Navigate(int lines)
{
    try {
        if (lines < 0)
            Model.Up(-lines);
        else
            Model.Down(lines);
        FillLogGrid();
        UpdateNavButtons();
    }
    LOG_CATCH(Unit, 14)
}

void TTODFixForm::RunRadioClick()
{
    try {
        Model.SetRun(Run2Radio->isChecked() ? 2 : 1);
        ShowFixTimes();
        FillLogGrid();
        UpdateNavButtons();
        // Gives the focus back to the grid, since the arrow and page keys are handled only when
        // the grid receives them.
        TODGrid->setFocus();
    }
    LOG_CATCH(Unit, 15)
}

// Takes the model's copy back to its original data and then copies it to FixComp; without that
// line the form's copy would keep the picked times until the window closes.
void TTODFixForm::UndoButtonClick()
{
    try {
        Model.Revert();
        FixComp = Model.FixComp;
        ShowFixTimes();
        FillLogGrid();
    }
    LOG_CATCH(Unit, 16)
}

// Makes the row under the pointer current and shows its hint. For example, y = 45 gives 45 / 19 =
// row 2, and y = 380 gives row 20, which is outside 0 to 19 and ignored. The test for y < 0 is
// needed because integer division turns -5 / 19 into 0, a valid row. Moves within the current row
// return early, so the hint is not rebuilt for every pixel.
void TTODFixForm::GridMouseMove(int y)
{
    try {
        const int row = y / TodFixRowPitch;
        if (y < 0 || row >= TodFixRows || row == TODGrid->currentRow())
            return;
        TODGrid->setCurrentCell(row, 0);
        ShowLineHint();
    }
    LOG_CATCH(Unit, 17)
}

// Applies the grid's current row, not a position, so eventFilter calls GridMouseMove first. When
// PickAt returns false, the copy and the display stay as they are.
void TTODFixForm::GridMouseDown()
{
    try {
        if (!Model.PickAt(TODGrid->currentRow()))
            return;
        FixComp = Model.FixComp;
        ShowFixTimes();
        FillLogGrid();
    }
    LOG_CATCH(Unit, 18)
}

bool TTODFixForm::eventFilter(QObject* watched, QEvent* event)
{
    try {
        if (watched == TODGrid->viewport()) {
            if (event->type() == QEvent::MouseMove)
                GridMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint().y());
            else if (event->type() == QEvent::MouseButtonPress &&
                     static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                // A press can come without a move onto that row, for instance when the arrow keys
                // have changed the current row. Setting the row here makes the pick use the line
                // that was clicked.
                GridMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint().y());
                GridMouseDown();
                // Consumed, so the table does not start its own selection for the same press.
                // Other mouse buttons still go to the table.
                return true;
            }
        } else if (watched == TODGrid && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // The table moves the current row itself while it stays inside the grid. Only Up on
            // row 0 and Down on row 19 shift the log by a line, and only if the matching button is
            // enabled. Key events are not consumed here and go on to the table.
            const int row = TODGrid->currentRow();
            if (key == Qt::Key_Up && row == 0 && Up1Button->isEnabled())
                Navigate(-1);
            else if (key == Qt::Key_Down && row == TodFixRows - 1 && Down1Button->isEnabled())
                Navigate(1);
            else if (key == Qt::Key_PageUp)
                Navigate(-TodFixPageStep);
            else if (key == Qt::Key_PageDown)
                Navigate(TodFixPageStep);
        }
    }
    LOG_CATCH(Unit, 19)
    return QDialog::eventFilter(watched, event);
}

// The common end of OK, Escape and the close button. Model.Close supplies the final copy, and
// closed_ makes sure it runs once even if done is called again. FixComp must be set before
// QDialog::done, which ends the modal loop.
void TTODFixForm::done(int result)
{
    try {
        if (!closed_) {
            closed_ = true;
            FixComp = Model.Close();
        }
    }
    LOG_CATCH(Unit, 20)
    QDialog::done(result);
}

// The result of exec is ignored on purpose of the design: leaving with Escape also returns the
// edited copy, and only the Revert button goes back to the original data. The form lives on the
// stack, so the return value is copied out before it is destroyed.
CompetitorType RunTODFix(const CompetitorType& copy, int who, int run, QWidget* parent)
{
    TTODFixForm form(parent);
    form.Open(copy, who, run);
    form.exec();
    return form.FixComp;
}
