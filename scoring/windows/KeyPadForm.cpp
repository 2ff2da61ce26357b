/*
 * Shows the key pad scoring lines and the leaders, and passes the operator's input on to a
 * KeyPadScoring object that does the scoring. Control settings are written straight into that
 * object, while clicks and a 100 ms timer call its methods and then redraw from it. The scores
 * grid reads its cells through KeyPadScoresModel, and the leader grid is filled from the rows the
 * scoring object keeps. The timer runs from the show event until a close that CloseQuery allows,
 * so lines changed between clicks appear at the next tick.
 */
#include "scoring/windows/KeyPadForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"

namespace {

const QString Unit = QStringLiteral("KeyPad");
// The form made last, not owned here; the constructor sets it and the destructor clears it.
TKeyPadForm* instance = nullptr;

// Column widths in pixels (the time a line was made is kept, not shown).
constexpr std::array<int, KeyPadGridColumns> GridWidths{40, 150, 50, 50, 50, 50, 50, 50, 65, 60, 0, 40, 40, 85};
constexpr std::array<int, KeyPadLeaderColumns> LeaderWidths{40, 170, 70, 70, 70, 90};
constexpr int RowHeight = 20;

// Looked up at each call instead of being kept, so a change of the current half is followed.
const HeaderDataType& Header() { return CurrentHalf().NonComp.Header; }

}  // namespace

// ---------------------------------------------------------------- the scores grid's model

KeyPadScoresModel::KeyPadScoresModel(const KeyPadScoring& scoring, QObject* parent)
    : QAbstractTableModel(parent), scoring_(scoring), shownRows_(scoring.LineCount())
{
}

// Reports the row count last announced to the view, not the live one. A view must be told before
// its rows change, so new lines appear here when Refresh has run its reset. A valid parent has no
// children, as the table is flat.
int KeyPadScoresModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownRows_; }

int KeyPadScoresModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : KeyPadGridColumns;
}

QVariant KeyPadScoresModel::data(const QModelIndex& index, int role) const
{
    // Checks the live count as well: if lines were removed since the last Refresh, the view may
    // still ask for a row that is gone, and it gets an empty value.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= scoring_.LineCount())
        return {};
    // The model counts rows from 0 and the scoring object counts lines from 1; columns count from
    // 0 in both.
    return scoring_.Cell(index.row() + 1, index.column());
}

QVariant KeyPadScoresModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    // Must come before the lookup below, where a negative section would become a huge unsigned
    // index.
    if (section < 0 || section >= KeyPadGridColumns)
        return {};
    try {
        // The headings depend on the number of judges in the race header, so they are built on
        // request and can change while the window is open.
        return KeyPadGridHeadings(Header().SnowboardNumJudges)[static_cast<std::size_t>(section)];
    }
    LOG_CATCH(Unit, 101)
    return {};
}

void KeyPadScoresModel::Refresh()
{
    // Changing the count between the begin and end calls lets the view drop its old rows before it
    // asks for the new number. Going from 4 lines to 5 takes this path; a changed score in one of
    // 4 lines takes the one below.
    if (scoring_.LineCount() != shownRows_) {
        beginResetModel();
        shownRows_ = scoring_.LineCount();
        endResetModel();
        return;
    }
    // With an unchanged count the model does not know which cells differ, so it announces the
    // whole table.
    emit dataChanged(index(0, 0), index(shownRows_ - 1, KeyPadGridColumns - 1), {Qt::DisplayRole});
    // Sent as well because the headings can change with the judge count while the number of lines
    // stays the same.
    emit headerDataChanged(Qt::Horizontal, 0, KeyPadGridColumns - 1);
}

// ---------------------------------------------------------------- the window

TKeyPadForm::TKeyPadForm(QWidget* parent) : QDialog(parent), scoring_(std::make_unique<KeyPadScoring>())
{
    instance = this;
    setWindowTitle(KeyPadTexts::Caption);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* activeBox = new QGroupBox(QStringLiteral("Active"), this);
    ScoresGrid = new QTableView(activeBox);
    ScoresModel = new KeyPadScoresModel(*scoring_, this);
    ScoresGrid->setModel(ScoresModel);
    ScoresGrid->setSelectionMode(QAbstractItemView::NoSelection);
    ScoresGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ScoresGrid->verticalHeader()->hide();
    ScoresGrid->verticalHeader()->setDefaultSectionSize(RowHeight);
    for (int c = 0; c < KeyPadGridColumns; ++c)
        ScoresGrid->setColumnWidth(c, GridWidths[static_cast<std::size_t>(c)]);
    // Hiding the column leaves the numbering as it is, so the column indexes passed to Cell and
    // ScoresGridClick still match the grid's constants.
    ScoresGrid->setColumnHidden(KeyPadMadeCol, true);
    (new QVBoxLayout(activeBox))->addWidget(ScoresGrid);

    auto* leadersBox = new QGroupBox(QStringLiteral("Leaders"), this);
    LeaderGrid = new QTableWidget(KeyPadLeaderRows, KeyPadLeaderColumns, leadersBox);
    LeaderGrid->setSelectionMode(QAbstractItemView::NoSelection);
    LeaderGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LeaderGrid->verticalHeader()->hide();
    LeaderGrid->verticalHeader()->setDefaultSectionSize(RowHeight);
    for (int c = 0; c < KeyPadLeaderColumns; ++c)
        LeaderGrid->setColumnWidth(c, LeaderWidths[static_cast<std::size_t>(c)]);
    // Room for all leader rows plus one more row height for the headings, and 12 pixels to spare.
    LeaderGrid->setMinimumHeight((KeyPadLeaderRows + 1) * RowHeight + 12);
    LeaderGrid->setMinimumWidth(520 + 4);
    (new QVBoxLayout(leadersBox))->addWidget(LeaderGrid);

    RunNumberRadio = new QGroupBox(QStringLiteral("Run Number"), this);
    RunNumberButtons = new QButtonGroup(this);
    auto* runLayout = new QHBoxLayout(RunNumberRadio);
    for (int r = 0; r < 3; ++r) {
        auto* button = new QRadioButton(QString::number(r + 1), RunNumberRadio);
        // The ids are run indexes from 0 while the captions show 1 to 3, so a clicked id can be
        // stored in RunIndex as it is.
        RunNumberButtons->addButton(button, r);
        runLayout->addWidget(button);
    }
    RoundDescriptionLabel = new QLabel(this);
    RoundDescriptionLabel->setTextFormat(Qt::PlainText);
    HeatEdit = new QLineEdit(this);
    HeatEdit->setMaxLength(1);
    HeatEdit->setFixedWidth(30);
    AutoToDakCheckBox = new QCheckBox(QStringLiteral("Automatically send score\nto Dak when OK received"), this);
    // This tick and the Skerrow one are set before the toggled signals are connected, so neither
    // reaches scoring_. The starting values of AutoToDak and ResultsToSkerrow there must agree
    // with these ticks.
    AutoToDakCheckBox->setChecked(true);
    TwoSetsJudgesCheckBox = new QCheckBox(QStringLiteral("Two Sets of Judges"), this);
    TwoSetsHelpButton = new QPushButton(QStringLiteral("?"), this);
    TwoSetsHelpButton->setFixedWidth(24);
    SkerrowCheckBox = new QCheckBox(QStringLiteral("Results to Skerrow"), this);
    SkerrowCheckBox->setChecked(true);
    ShowKeyPadLogButton = new QPushButton(QStringLiteral("Show Key Pad Log"), this);
    DakControlButton = new QPushButton(QStringLiteral("Dak Control"), this);
    LeadersToDakButton = new QPushButton(QStringLiteral("Leaders to Dak"), this);
    AddCompetitorButton = new QPushButton(QStringLiteral("Add Competitor"), this);
    AnnouncerScreenButton = new QPushButton(QStringLiteral("Announcer Screen"), this);
    // The announcer screen is not there yet.
    AnnouncerScreenButton->setEnabled(false);
    CloseButton = new QPushButton(QStringLiteral("&Close"), this);

    auto* controls = new QGridLayout;
    auto* roundRow = new QHBoxLayout;
    roundRow->addWidget(new QLabel(QStringLiteral("Round"), this));
    roundRow->addWidget(RoundDescriptionLabel, 1);
    controls->addLayout(roundRow, 0, 0);
    controls->addWidget(RunNumberRadio, 1, 0);
    auto* heatRow = new QHBoxLayout;
    heatRow->addWidget(HeatEdit);
    heatRow->addWidget(new QLabel(QStringLiteral("Heat (if checked in header)"), this), 1);
    controls->addLayout(heatRow, 2, 0);
    controls->addWidget(AutoToDakCheckBox, 3, 0);
    auto* twoSetsRow = new QHBoxLayout;
    twoSetsRow->addWidget(TwoSetsJudgesCheckBox);
    twoSetsRow->addWidget(TwoSetsHelpButton);
    twoSetsRow->addStretch();
    controls->addLayout(twoSetsRow, 4, 0);
    controls->addWidget(SkerrowCheckBox, 5, 0);
    controls->addWidget(ShowKeyPadLogButton, 0, 1);
    controls->addWidget(DakControlButton, 1, 1);
    controls->addWidget(LeadersToDakButton, 2, 1);
    controls->addWidget(AddCompetitorButton, 3, 1);
    controls->addWidget(AnnouncerScreenButton, 4, 1);
    controls->addWidget(CloseButton, 5, 1);

    auto* lower = new QHBoxLayout;
    lower->addWidget(leadersBox, 1);
    lower->addLayout(controls);

    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    StatusClockPanel = new QLabel(this);
    StatusBar->addPermanentWidget(StatusClockPanel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(activeBox, 3);
    layout->addLayout(lower, 2);
    layout->addWidget(StatusBar);
    resize(900, 660);

    Timer1 = new QTimer(this);
    // Sets the interval only; the timer is started by showEvent, so nothing is polled before the
    // window is first shown.
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TKeyPadForm::Timer1Timer);

    connect(ScoresGrid, &QTableView::clicked, this,
            [this](const QModelIndex& index) { ScoresGridClick(index.row() + 1, index.column()); });
    // idClicked comes from the operator's clicks and not from setChecked, which is why showEvent
    // has to write RunIndex itself when it selects the opening run.
    connect(RunNumberButtons, &QButtonGroup::idClicked, this, [this](int id) { scoring_->RunIndex = id; });
    // textChanged also reports text set by code, so HeatText follows the box in either case.
    connect(HeatEdit, &QLineEdit::textChanged, this, [this](const QString& text) { scoring_->HeatText = text; });
    connect(AutoToDakCheckBox, &QCheckBox::toggled, this, [this](bool on) { scoring_->AutoToDak = on; });
    connect(TwoSetsJudgesCheckBox, &QCheckBox::toggled, this, [this](bool on) { scoring_->TwoSetsOfJudges = on; });
    connect(SkerrowCheckBox, &QCheckBox::toggled, this, [this](bool on) { scoring_->ResultsToSkerrow = on; });
    connect(TwoSetsHelpButton, &QPushButton::clicked, this,
            [] { Prompt().Information(KeyPadTexts::TwoSetsHelp); });
    connect(ShowKeyPadLogButton, &QPushButton::clicked, this, [] { KeyPadSeams().ShowKeyPadLog(); });
    connect(DakControlButton, &QPushButton::clicked, this, [] { KeyPadSeams().ShowDakControl(); });
    connect(LeadersToDakButton, &QPushButton::clicked, this, [this] {
        scoring_->LeadersToDakClick();
        ShowLines();
    });
    // Shows the result at once, in both grids, without waiting for the next tick.
    connect(AddCompetitorButton, &QPushButton::clicked, this, [this] {
        scoring_->AddCompetitorClick();
        ShowLines();
        ShowLeaders();
    });
    connect(AnnouncerScreenButton, &QPushButton::clicked, this, [] {
        if (!KeyPadSeams().AnnouncerShowing())
            KeyPadSeams().ShowAnnouncer();
    });
    // Goes through close, so the button asks the same question as the close box.
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
}

TKeyPadForm::~TKeyPadForm()
{
    // If a second form was made before this one is destroyed, instance already points to the
    // second and must be kept.
    if (instance == this)
        instance = nullptr;
}

bool TKeyPadForm::ReadyForOK(int RowNum) const { return scoring_->ReadyForOK(RowNum); }

void TKeyPadForm::Timer1Timer()
{
    // The step comes first, so that the clock, lines and leaders drawn below all show its result.
    scoring_->TimerStep();
    // The timer fires ten times a second; comparing first avoids setting the label when the clock
    // text is the same.
    if (StatusClockPanel->text() != scoring_->StatusClock())
        StatusClockPanel->setText(scoring_->StatusClock());
    ShowLines();
    ShowLeaders();
}

void TKeyPadForm::ScoresGridClick(int line, int column)
{
    // Line counts from 1, column from 0. Both grids are redrawn, as a click on a line may change
    // the leaders too.
    scoring_->ScoresGridClick(line, column);
    ShowLines();
    ShowLeaders();
}

void TKeyPadForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        const HeaderDataType& h = Header();
        // Keeps the number of runs within the three buttons that exist. A header value of 0 still
        // leaves run 1 to choose, and a value of 2 hides the third button.
        const int bestOf = std::clamp(h.SnowboardBestOf, 1, 3);
        for (int r = 0; r < 3; ++r)
            RunNumberButtons->button(r)->setVisible(r < bestOf);
        // The opening run once; a later show (a minimised window restored)
        // keeps the run the operator chose.
        if (!runChosen_) {
            // InitialRunNumber counts from 1 and has to be set before the first show. It is
            // limited to the runs offered: 3 in a best of 2 selects run 2, which is index 1.
            const int run = std::clamp(InitialRunNumber, 1, bestOf) - 1;
            RunNumberButtons->button(run)->setChecked(true);
            scoring_->RunIndex = run;
            runChosen_ = true;
        }
        RoundDescriptionLabel->setText(KeyPadSeams().RoundDescription());
        // Kept in a variable because begin and end must come from the same object; two separate
        // calls would give iterators into different ones.
        const auto headings = KeyPadLeaderHeadings(h.SnowboardBestOf);
        LeaderGrid->setHorizontalHeaderLabels(QStringList(headings.begin(), headings.end()));
        // Must come before ShowLeaders, which copies the rows this call prepares.
        scoring_->FillLeaderGrids();
        ShowLines();
        ShowLeaders();
    }
    LOG_CATCH(Unit, 102)
    Timer1->start();
}

void TKeyPadForm::closeEvent(QCloseEvent* event)
{
    // When the scoring object refuses, the event is ignored and the timer keeps running, so
    // scoring goes on undisturbed.
    if (!scoring_->CloseQuery()) {
        event->ignore();
        return;
    }
    // Stopped after the close is agreed; showEvent starts it again if the same window is shown
    // later.
    Timer1->stop();
    // Hidden as a dialog's close box hides it (QDialog::closeEvent would call
    // reject(), which comes back here).
    QDialog::reject();
    event->accept();
}

// Esc closes the window as the close box does, asking first.
void TKeyPadForm::reject() { close(); }

// Called after every action that may change a line; the model decides whether a reset or a repaint
// is enough.
void TKeyPadForm::ShowLines() { ScoresModel->Refresh(); }

void TKeyPadForm::ShowLeaders()
{
    const std::vector<QStringList>& rows = scoring_->LeaderRows();
    // Bounded by both counts: rows beyond the grid are not shown, and a shorter list leaves the
    // remaining grid rows as they are.
    for (int r = 0; r < KeyPadLeaderRows && r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < KeyPadLeaderColumns; ++c) {
            // Each row must hold at least KeyPadLeaderColumns texts, because at() does not accept
            // an index past the end.
            const QString& text = rows[static_cast<std::size_t>(r)].at(c);
            QTableWidgetItem* item = LeaderGrid->item(r, c);
            // A new table has no items, so they are made when a cell first gets text. The grid
            // owns them from setItem on.
            if (!item) {
                if (text.isEmpty())
                    continue;
                item = new QTableWidgetItem;
                LeaderGrid->setItem(r, c, item);
            }
            // An existing item is also set back to empty here when a leader drops out. Unchanged
            // cells are left alone, which matters because this runs at every timer tick.
            if (item->text() != text)
                item->setText(text);
        }
    }
}

// Null before a form has been made and after the registered one is destroyed, so callers must
// check it.
TKeyPadForm* KeyPadForm() { return instance; }
