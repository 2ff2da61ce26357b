// The set-up window's "Scoreboard" page: the type and its options, the
// freeze time, the help and option windows it opens, and the scoreboard
// test. The test runs from a single-shot timer, one pattern step per
// timeout: the 100 ms tick keeps driving the engine, the stop button works,
// and hiding the window (close box, Esc) ends the test.

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/TextHelpers.h"
#include "timing/devices/RTNMDefineForm.h"
#include "timing/devices/TAG980Form.h"
#include "timing/devices/TextScoreboardFormatForm.h"
#include "timing/devices/TimingTestForm.h"

namespace {

const QString unit = QStringLiteral("TimingTest");

// Makes one line of the board preview. The fixed-width font keeps characters in columns as the
// text changes from step to step.
QLabel* previewLabel(const QString& name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    // Without this QLabel guesses the format, and board text that looks like markup would be
    // rendered instead of shown as it is.
    l->setTextFormat(Qt::PlainText);
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    l->setFont(f);
    // Keeps the line's height while the label is empty, so the panel does not jump when a test
    // step blanks a line.
    l->setMinimumHeight(l->fontMetrics().height() + 4);
    return l;
}

// Builds 22 entries: 1 to 10 by ones, 15 to 50 by fives and 60 to 90 by tens.
// InitializeScoreboardPage looks the stored speed up by its text, so a value between the steps,
// such as 12, is not found and the first entry is shown.
QStringList scrollSpeedItems()
{
    QStringList items;
    for (int n = 1; n <= 10; ++n)
        items << QString::number(n);
    for (int n = 15; n <= 50; n += 5)
        items << QString::number(n);
    for (int n = 60; n <= 90; n += 10)
        items << QString::number(n);
    return items;
}

// Greatest width of the preview panel for boards without a wide layout. TestSBClick lifts the
// limit when the layout asks for it.
constexpr int NarrowPanelWidth = 420;

}  // namespace

// Builds the page once, with the controls of all scoreboard types on it. Those that belong to
// particular types start hidden, and a type change later shows or hides them rather than creating
// them. No stored settings are read here: that is left to InitializeScoreboardPage, which the port
// controller calls through the hook set below.
void TTimingTestForm::buildScoreboardPage()
{
    ScoreboardPage = new QWidget(PageControl);
    ScoreboardPage->setObjectName(QStringLiteral("ScoreboardPage"));
    auto* page = new QVBoxLayout(ScoreboardPage);
    auto* grid = new QGridLayout();
    page->addLayout(grid);

    SBPort = new QComboBox(ScoreboardPage);
    SBPort->setObjectName(QStringLiteral("SBPort"));
    // The list takes focus from a click but is passed over by the Tab key.
    SBPort->setFocusPolicy(Qt::ClickFocus);
    SBPort->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    grid->addWidget(new QLabel(QStringLiteral("Serial Port"), ScoreboardPage), 0, 0);
    grid->addWidget(SBPort, 0, 1, Qt::AlignLeft);
    SharesTimerNoteLabel =
        new QLabel(QStringLiteral("The scoreboard shares the timer's serial port: it uses the timer's line settings."),
                   ScoreboardPage);
    SharesTimerNoteLabel->setObjectName(QStringLiteral("SharesTimerNoteLabel"));
    SharesTimerNoteLabel->setVisible(false);
    grid->addWidget(SharesTimerNoteLabel, 0, 2);

    SBType = new QComboBox(ScoreboardPage);
    SBType->setObjectName(QStringLiteral("SBType"));
    SBType->setFocusPolicy(Qt::ClickFocus);
    // The row number is the scoreboard type that SBTypeChange works with, and row 0 is "none", so
    // the order of the names matters.
    SBType->addItems(ScoreboardTypeNames());
    SBType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    grid->addWidget(new QLabel(QStringLiteral("Scoreboard"), ScoreboardPage), 1, 0);
    grid->addWidget(SBType, 1, 1, 1, 2, Qt::AlignLeft);

    auto* line = new QWidget(ScoreboardPage);
    auto* ll = new QHBoxLayout(line);
    ll->setContentsMargins(0, 0, 0, 0);
    SBBaud = new QComboBox(line);
    SBBaud->setObjectName(QStringLiteral("SBBaud"));
    SBBaud->setFocusPolicy(Qt::ClickFocus);
    // Parity, data bits and stop bits are labels because the type decides them; of the line
    // settings only the baud rate can be chosen.
    SBParityLabel = new QLabel(QStringLiteral("N"), line);
    SBParityLabel->setObjectName(QStringLiteral("SBParityLabel"));
    SBBitsLabel = new QLabel(QStringLiteral("8"), line);
    SBBitsLabel->setObjectName(QStringLiteral("SBBitsLabel"));
    SBStopBitsLabel = new QLabel(QStringLiteral("1"), line);
    SBStopBitsLabel->setObjectName(QStringLiteral("SBStopBitsLabel"));
    ll->addWidget(new QLabel(QStringLiteral("Baud:"), line));
    ll->addWidget(SBBaud);
    ll->addWidget(new QLabel(QStringLiteral("Parity:"), line));
    ll->addWidget(SBParityLabel);
    ll->addWidget(new QLabel(QStringLiteral("Bits:"), line));
    ll->addWidget(SBBitsLabel);
    ll->addWidget(new QLabel(QStringLiteral("Stop Bits:"), line));
    ll->addWidget(SBStopBitsLabel);
    ll->addStretch();
    grid->addWidget(line, 2, 0, 1, 3);

    auto* freeze = new QHBoxLayout();
    SBDelayEdit = new QSpinBox(ScoreboardPage);
    SBDelayEdit->setObjectName(QStringLiteral("SBDelayEdit"));
    // The spin box holds its value within 3 to 100 seconds, which is what the change handlers then
    // read from its text.
    SBDelayEdit->setRange(3, 100);
    SBDelayEdit->setValue(10);
    freeze->addWidget(new QLabel(QStringLiteral("Seconds to Freeze on a finisher"), ScoreboardPage));
    freeze->addWidget(SBDelayEdit);
    freeze->addStretch();
    page->addLayout(freeze);

    WorldCupCheckBox =
        new QCheckBox(QStringLiteral("Include 1st run time when displaying 2nd run elapsed"), ScoreboardPage);
    WorldCupCheckBox->setObjectName(QStringLiteral("WorldCupCheckBox"));
    SBOnly2ndRunCheckBox =
        new QCheckBox(QStringLiteral("Only send 2nd Run time instead of 2nd Run then Combined"), ScoreboardPage);
    SBOnly2ndRunCheckBox->setObjectName(QStringLiteral("SBOnly2ndRunCheckBox"));
    page->addWidget(WorldCupCheckBox);
    page->addWidget(SBOnly2ndRunCheckBox);

    ALGEradio = new QGroupBox(QStringLiteral("ALGE Scoreboard"), ScoreboardPage);
    ALGEradio->setObjectName(QStringLiteral("ALGEradio"));
    auto* al = new QHBoxLayout(ALGEradio);
    ALGEUsualRadio = new QRadioButton(QStringLiteral("Usual Data Format"), ALGEradio);
    ALGEUsualRadio->setObjectName(QStringLiteral("ALGEUsualRadio"));
    ALGEAlternateRadio = new QRadioButton(QStringLiteral("Alternate Format (older display)"), ALGEradio);
    ALGEAlternateRadio->setObjectName(QStringLiteral("ALGEAlternateRadio"));
    // Both buttons have the same parent, so Qt keeps them exclusive: checking one clears the
    // other, and code needs to set just the one it wants.
    ALGEUsualRadio->setChecked(true);
    al->addWidget(ALGEUsualRadio);
    al->addWidget(ALGEAlternateRadio);
    al->addStretch();
    ALGEradio->setVisible(false);
    page->addWidget(ALGEradio);

    auto* options = new QHBoxLayout();
    TAG980Button = new QPushButton(QStringLiteral("TAG HL 980 Options"), ScoreboardPage);
    TAG980Button->setObjectName(QStringLiteral("TAG980Button"));
    TAG980Button->setVisible(false);
    DefineRTNMButton = new QPushButton(QStringLiteral("Define RTNM Screens"), ScoreboardPage);
    DefineRTNMButton->setObjectName(QStringLiteral("DefineRTNMButton"));
    DefineRTNMButton->setVisible(false);
    TextOutputPanel = new QWidget(ScoreboardPage);
    TextOutputPanel->setObjectName(QStringLiteral("TextOutputPanel"));
    auto* tl = new QHBoxLayout(TextOutputPanel);
    tl->setContentsMargins(0, 0, 0, 0);
    TextOutputHelpButton = new QPushButton(QStringLiteral("Text Output Formats"), TextOutputPanel);
    TextOutputHelpButton->setObjectName(QStringLiteral("TextOutputHelpButton"));
    tl->addWidget(TextOutputHelpButton);
    TextOutputPanel->setVisible(false);
    options->addWidget(TAG980Button);
    options->addWidget(DefineRTNMButton);
    options->addWidget(TextOutputPanel);
    options->addStretch();
    page->addLayout(options);

    auto* microtab = new QGridLayout();
    MicrotabSpeedLabel = new QLabel(QStringLiteral("Hundredths to pause when scrolling"), ScoreboardPage);
    MicrotabSpeedLabel->setObjectName(QStringLiteral("MicrotabSpeedLabel"));
    MicrotabSBScrollSpeedCombo = new QComboBox(ScoreboardPage);
    MicrotabSBScrollSpeedCombo->setObjectName(QStringLiteral("MicrotabSBScrollSpeedCombo"));
    MicrotabSBScrollSpeedCombo->addItems(scrollSpeedItems());
    MicrotabBoardsLabel = new QLabel(QStringLiteral("How many boards wide?"), ScoreboardPage);
    MicrotabBoardsLabel->setObjectName(QStringLiteral("MicrotabBoardsLabel"));
    MicrotabSBBoardsWide = new QComboBox(ScoreboardPage);
    MicrotabSBBoardsWide->setObjectName(QStringLiteral("MicrotabSBBoardsWide"));
    // These widths match the 1 to 3 range that syncScoreboardPageSettings clamps to. Change both
    // together.
    MicrotabSBBoardsWide->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    MicrotabSBNumericOnlyCheckBox = new QCheckBox(QStringLiteral("Numeric Data Only"), ScoreboardPage);
    MicrotabSBNumericOnlyCheckBox->setObjectName(QStringLiteral("MicrotabSBNumericOnlyCheckBox"));
    MicrotabButton = new QPushButton(QStringLiteral("Send Message to Microtab"), ScoreboardPage);
    MicrotabButton->setObjectName(QStringLiteral("MicrotabButton"));
    microtab->addWidget(MicrotabSpeedLabel, 0, 0);
    microtab->addWidget(MicrotabSBScrollSpeedCombo, 0, 1);
    microtab->addWidget(MicrotabBoardsLabel, 1, 0);
    microtab->addWidget(MicrotabSBBoardsWide, 1, 1);
    microtab->addWidget(MicrotabSBNumericOnlyCheckBox, 0, 2);
    microtab->addWidget(MicrotabButton, 1, 2);
    microtab->setColumnStretch(3, 1);
    page->addLayout(microtab);
    // The casts are needed because a braced list must have one element type, and these pointers
    // are to different widget classes.
    for (QWidget* w : {static_cast<QWidget*>(MicrotabSpeedLabel), static_cast<QWidget*>(MicrotabSBScrollSpeedCombo),
                       static_cast<QWidget*>(MicrotabBoardsLabel), static_cast<QWidget*>(MicrotabSBBoardsWide),
                       static_cast<QWidget*>(MicrotabSBNumericOnlyCheckBox), static_cast<QWidget*>(MicrotabButton)})
        w->setVisible(false);

    auto* test = new QHBoxLayout();
    TestSB = new QPushButton(QStringLiteral("&Test Scoreboard"), ScoreboardPage);
    TestSB->setObjectName(QStringLiteral("TestSB"));
    StopTestButton = new QPushButton(QStringLiteral("Stop &Test"), ScoreboardPage);
    StopTestButton->setObjectName(QStringLiteral("StopTestButton"));
    StopTestButton->setVisible(false);
    test->addWidget(TestSB);
    test->addWidget(StopTestButton);
    test->addStretch();
    page->addLayout(test);

    // One of two preview panels. This one shows up to four board lines, the RTNMpanel below shows
    // text output as two runs of characters; TestSBClick shows one of them and hides the other.
    SBDisplayingPanel = new QGroupBox(QStringLiteral("Scoreboard should be displaying . . ."), ScoreboardPage);
    SBDisplayingPanel->setObjectName(QStringLiteral("SBDisplayingPanel"));
    auto* dl = new QVBoxLayout(SBDisplayingPanel);
    SB1Label = previewLabel(QStringLiteral("SB1Label"), SBDisplayingPanel);
    SB2Label = previewLabel(QStringLiteral("SB2Label"), SBDisplayingPanel);
    SB3Label = previewLabel(QStringLiteral("SB3Label"), SBDisplayingPanel);
    SB4Label = previewLabel(QStringLiteral("SB4Label"), SBDisplayingPanel);
    for (QLabel* l : {SB1Label, SB2Label, SB3Label, SB4Label})
        dl->addWidget(l);
    SBDisplayingPanel->setMaximumWidth(NarrowPanelWidth);
    SBDisplayingPanel->setVisible(false);
    page->addWidget(SBDisplayingPanel);

    RTNMpanel = new QGroupBox(QStringLiteral("Scoreboard should be displaying . . ."), ScoreboardPage);
    RTNMpanel->setObjectName(QStringLiteral("RTNMpanel"));
    auto* rl = new QGridLayout(RTNMpanel);
    Text1to50Label = previewLabel(QStringLiteral("Text1to50Label"), RTNMpanel);
    Text51to99Label = previewLabel(QStringLiteral("Text51to99Label"), RTNMpanel);
    // Takes back the enlargement and bold face from previewLabel, since up to 50 characters must
    // fit on a line. A system size of 10 became 14 there and is 10 again here; the size never goes
    // below 6.
    for (QLabel* l : {Text1to50Label, Text51to99Label}) {
        QFont f = l->font();
        f.setPointSize(std::max(6, f.pointSize() - 4));
        f.setBold(false);
        l->setFont(f);
    }
    rl->addWidget(new QLabel(QStringLiteral("Characters 1 to 50:"), RTNMpanel), 0, 0);
    rl->addWidget(Text1to50Label, 0, 1);
    rl->addWidget(new QLabel(QStringLiteral("Characters 51 to 99:"), RTNMpanel), 1, 0);
    rl->addWidget(Text51to99Label, 1, 1);
    RTNMpanel->setVisible(false);
    page->addWidget(RTNMpanel);

    Label37 = new QLabel(
        QStringLiteral("Note: When in the timing screen output is not sent to to the scoreboard for forerunners!"),
        ScoreboardPage);
    Label37->setObjectName(QStringLiteral("Label37"));
    Label37->setVisible(false);
    page->addWidget(Label37);
    page->addStretch();
    PageControl->addTab(ScoreboardPage, QStringLiteral("Scoreboard"));

    // The port controller runs the type change at start-up, before the ports
    // open.
    Ports.ScoreboardTypeSetUp = [this]() { InitializeScoreboardPage(); };

    SBTestTimer = new QTimer(this);
    // Single-shot because each pattern step has its own waiting time. scoreboardTestStep starts
    // the timer again after its output, so steps cannot pile up.
    SBTestTimer->setSingleShot(true);
    connect(SBTestTimer, &QTimer::timeout, this, [this]() { scoreboardTestStep(); });
    // Kept as a replaceable function, so MicrotabButtonClick does not depend on the dialog. Cancel
    // gives nullopt and OK on an empty field gives an empty string; the two must stay distinct,
    // because an empty message clears the display.
    MicrotabMessageBox = [this](const QString& title, const QString& label) -> std::optional<QString> {
        bool ok = false;
        const QString answer = QInputDialog::getText(this, title, label, QLineEdit::Normal, QString(), &ok);
        if (!ok)
            return std::nullopt;
        return answer;
    };

    // ---- user actions
    connect(SBType, &QComboBox::activated, this, [this]() { SBTypeChange(); });
    // The combo boxes report through activated and the buttons through clicked, which code setting
    // their values does not trigger. Loading settings into them therefore does not write the
    // settings back.
    connect(SBBaud, &QComboBox::activated, this, [this]() { SBBaudChange(); });
    connect(SBOnly2ndRunCheckBox, &QCheckBox::clicked, this, [this]() { SBOnly2ndRunCheckBoxClick(); });
    connect(WorldCupCheckBox, &QCheckBox::clicked, this, [this]() { WorldCupCheckBoxClick(); });
    connect(ALGEUsualRadio, &QRadioButton::clicked, this, [this]() { ALGEradioClick(); });
    connect(ALGEAlternateRadio, &QRadioButton::clicked, this, [this]() { ALGEradioClick(); });
    // Unlike clicked and activated, textChanged also comes when code calls setValue, which is why
    // InitializeScoreboardPage blocks this control's signals.
    connect(SBDelayEdit, &QSpinBox::textChanged, this, [this]() { SBDelayEditChange(); });
    connect(SBDelayEdit, &QSpinBox::editingFinished, this, [this]() { UpDown1Exit(); });
    connect(TAG980Button, &QPushButton::clicked, this, [this]() { TAG980ButtonClick(); });
    connect(DefineRTNMButton, &QPushButton::clicked, this, [this]() { DefineRTNMButtonClick(); });
    connect(TextOutputHelpButton, &QPushButton::clicked, this, [this]() { TextOutputHelpButtonClick(); });
    connect(MicrotabButton, &QPushButton::clicked, this, [this]() { MicrotabButtonClick(); });
    connect(MicrotabSBScrollSpeedCombo, &QComboBox::activated, this, [this]() { MicrotabSettingsChange(); });
    connect(MicrotabSBBoardsWide, &QComboBox::activated, this, [this]() { MicrotabSettingsChange(); });
    connect(MicrotabSBNumericOnlyCheckBox, &QCheckBox::clicked, this, [this]() { MicrotabSettingsChange(); });
    connect(TestSB, &QPushButton::clicked, this, [this]() { TestSBClick(); });
    connect(StopTestButton, &QPushButton::clicked, this, [this]() { StopTestButtonClick(); });
    // The lists accept no typing, only a choice.
    for (QComboBox* c : {SBType, SBBaud, MicrotabSBScrollSpeedCombo, MicrotabSBBoardsWide})
        c->installEventFilter(this);
}

// ---------------------------------------------------------------- start-up

void TTimingTestForm::InitializeScoreboardPage()
{
    try {
        {
            const QSignalBlocker b1(SBType);
            // Without this, setValue below would run SBDelayEditChange while the page is still
            // being loaded.
            const QSignalBlocker b2(SBDelayEdit);
            // A stored type outside the list becomes 0, "none". It is corrected in TimingData as
            // well, so that the list and the settings agree.
            if (TimingData.SBIndex < 0 || TimingData.SBIndex >= ScoreboardTypeCount)
                TimingData.SBIndex = 0;
            SBType->setCurrentIndex(TimingData.SBIndex);
            // A stored 0 means no baud rate, and is passed on as an empty text rather than "0". It
            // must be set before SBTypeChange below, which hands it to the type rule.
            Ports.SBBaud = TimingData.SBBaud != 0 ? QString::number(TimingData.SBBaud) : QString();
            WorldCupCheckBox->setChecked(TimingData.SBWorldCupFormat);
            SBOnly2ndRunCheckBox->setChecked(TimingData.SBOnly2ndRun);
            // A value other than 0 or 1 leaves the buttons as they were.
            if (TimingData.SBAlgeFormat == 0)
                ALGEUsualRadio->setChecked(true);
            else if (TimingData.SBAlgeFormat == 1)
                ALGEAlternateRadio->setChecked(true);
            // Zero stands for a time not yet set and becomes 10 seconds, the same value the spin
            // box is built with.
            if (TimingData.SBDisplayTime == 0)
                TimingData.SBDisplayTime = 10;
            SBDelayEdit->setValue(TimingData.SBDisplayTime);
        }
        {
            const PeripheralSettingsType& ps = PeripheralSettings();
            const QSignalBlocker b1(MicrotabSBScrollSpeedCombo);
            const QSignalBlocker b2(MicrotabSBBoardsWide);
            const int speed = MicrotabSBScrollSpeedCombo->findText(ps.MicrotabHundreds);
            // findText gives -1 for a text not in the list, and max turns that into row 0, so the
            // box is never left without a choice.
            MicrotabSBScrollSpeedCombo->setCurrentIndex(std::max(0, speed));
            const int wide = MicrotabSBBoardsWide->findText(ps.MicrotabWidth);
            MicrotabSBBoardsWide->setCurrentIndex(std::max(0, wide));
            MicrotabSBNumericOnlyCheckBox->setChecked(ps.MicrotabNumeric);
        }
        // Cleared before SBTypeChange, which comes last because it applies the values loaded above
        // and passes them to the port controller.
        TestingScoreboard = false;
        SBTypeChange();
    }
    LOG_CATCH(unit, 13130)
}

// ---------------------------------------------------------------- type change

void TTimingTestForm::showScoreboardTypeView(const ScoreboardTypeView& v)
{
    {
        // Emptying and refilling the list moves its current row several times. The blocker keeps
        // those passing values from being reported as changes.
        const QSignalBlocker b(SBBaud);
        SBBaud->clear();
        SBBaud->addItems(v.BaudItems);
        // Adding items to an empty list selects the first one, so the type's baud rate has to be
        // chosen afterwards. If it is not among the items, findText gives -1 and the list shows no
        // choice.
        SBBaud->setCurrentIndex(SBBaud->findText(v.Baud));
    }
    SBBaud->setEnabled(v.BaudListEnabled);
    SBParityLabel->setText(v.ParityLabel);
    SBBitsLabel->setText(v.BitsLabel);
    SBStopBitsLabel->setText(QStringLiteral("1"));
    ALGEradio->setVisible(v.ALGEradioVisible);
    TAG980Button->setVisible(v.TAG980ButtonVisible);
    DefineRTNMButton->setVisible(v.DefineRTNMButtonVisible);
    for (QWidget* w : {static_cast<QWidget*>(MicrotabSpeedLabel), static_cast<QWidget*>(MicrotabSBScrollSpeedCombo),
                       static_cast<QWidget*>(MicrotabBoardsLabel), static_cast<QWidget*>(MicrotabSBBoardsWide),
                       static_cast<QWidget*>(MicrotabSBNumericOnlyCheckBox), static_cast<QWidget*>(MicrotabButton)})
        w->setVisible(v.MicrotabControlsVisible);
}

// The way back from the port controller: SBTypeChange and SBBaudChange write the user's choice
// into Ports, and this shows what became of it. Signals are blocked so that showing a value does
// not count as a new choice.
void TTimingTestForm::showScoreboardPageValues()
{
    // What the port controller decided: the list's state, the baud it took,
    // the shared-port note and the text-output panel.
    SBType->setEnabled(Ports.SBTypeEnabled);
    {
        const QSignalBlocker b1(SBType);
        // If the controller's type is not a row of the list, the list keeps the row it shows.
        if (Ports.SBType >= 0 && Ports.SBType < SBType->count())
            SBType->setCurrentIndex(Ports.SBType);
        const QSignalBlocker b2(SBBaud);
        SBBaud->setCurrentIndex(SBBaud->findText(Ports.SBBaud));
    }
    SharesTimerNoteLabel->setVisible(Ports.SharesTimerNoteVisible);
    TextOutputPanel->setVisible(Ports.TextOutputPanelVisible);
    // While the list shows "none" nothing goes to the board, so there is
    // nothing to test (a preview would claim output that never happens).
    if (!TestingScoreboard)
        TestSB->setEnabled(Ports.SBType != 0);
}

// Turns the chosen row into a complete set of line settings. SBTypeChangeRule decides them, then
// they go to TimingData, to Ports and to the page, and last the port controller is told of the
// change. It runs both for a user's choice and at start-up from InitializeScoreboardPage.
void TTimingTestForm::SBTypeChange()
{
    try {
        const int item = SBType->currentIndex();
        // The rule is given the previous SBIndex, so it has to run before the next line overwrites
        // it.
        const ScoreboardTypeView v = SBTypeChangeRule(item, Ports.SBBaud, isVisible(), TimingData.SBIndex);
        // The index the rule returns is stored, not the row itself, while Ports.SBType below gets
        // the row. The two can therefore differ.
        TimingData.SBIndex = static_cast<int8_t>(v.SBIndex);
        // What the port controller opens the port with; "none" holds it
        // closed and nothing goes to the board.
        Ports.SBType = item;
        // The line settings must all be in Ports before TimerPortChange at the end, since that is
        // where the controller acts on them.
        Ports.SBBaudItems = v.BaudItems;
        Ports.SBBaud = v.Baud;
        Ports.SBParityLabel = v.ParityLabel;
        Ports.SBDataBits = v.DataBits;
        showScoreboardTypeView(v);
        SyncScoreboardSettings();
        // Names the list that changed, so the controller can tell a new type from a new baud rate,
        // which SBBaudChange reports the same way.
        TimerPortChange(TimerPortController::ChangedList::SBType);
    }
    LOG_CATCH(unit, 13131)
}

void TTimingTestForm::SBBaudChange()
{
    try {
        Ports.SBBaud = SBBaud->currentText();
        TimerPortChange(TimerPortController::ChangedList::SBBaud);
    }
    LOG_CATCH(unit, 13132)
}

// ---------------------------------------------------------------- options

void TTimingTestForm::SBOnly2ndRunCheckBoxClick()
{
    try {
        TimingData.SBOnly2ndRun = SBOnly2ndRunCheckBox->isChecked();
    }
    LOG_CATCH(unit, 13133)
}

// Serves both radio buttons. Because they exclude each other, reading the alternate one is enough:
// checked gives 1, otherwise 0, the same coding InitializeScoreboardPage reads.
void TTimingTestForm::ALGEradioClick()
{
    try {
        TimingData.SBAlgeFormat = ALGEAlternateRadio->isChecked() ? 1 : 0;
        // The format is handed on at once, so the next output to the board does not wait for
        // another change to bring it along.
        SyncScoreboardSettings();
    }
    LOG_CATCH(unit, 13134)
}

void TTimingTestForm::WorldCupCheckBoxClick()
{
    try {
        TimingData.SBWorldCupFormat = WorldCupCheckBox->isChecked();
    }
    LOG_CATCH(unit, 13135)
}

// Follows the field while it is being edited. UpDown1Exit stores the text once more when editing
// ends.
void TTimingTestForm::SBDelayEditChange()
{
    try {
        TimingData.SBDisplayTime = static_cast<uint16_t>(StrToInt64Safe(SBDelayEdit->text()));
    }
    LOG_CATCH(unit, 13136)
}

// Runs on Enter or when the field loses focus. By then the spin box has settled an unfinished
// entry to a value within its range, so this stores the final one.
void TTimingTestForm::UpDown1Exit()
{
    try {
        TimingData.SBDisplayTime = static_cast<uint16_t>(StrToInt64Safe(SBDelayEdit->text()));
    }
    LOG_CATCH(unit, 13137)
}

void TTimingTestForm::TAG980ButtonClick()
{
    try {
        TTAG980Form form(TimingData, this);
        form.exec();
        // Synchronised however the dialog was closed, as the result of exec is not looked at.
        SyncScoreboardSettings();
    }
    LOG_CATCH(unit, 13138)
}

void TTimingTestForm::DefineRTNMButtonClick()
{
    try {
        // The program's own RTNM form is used if there is one. Otherwise a local form serves for
        // this one call and is gone when exec returns.
        if (TRTNMDefineForm* form = RTNMDefineForm()) {
            form->exec();
        } else {
            TRTNMDefineForm local(this);
            local.exec();
        }
    }
    LOG_CATCH(unit, 13139)
}

void TTimingTestForm::TextOutputHelpButtonClick()
{
    try {
        TTextScoreboardFormatForm form(this);
        form.exec();
    }
    LOG_CATCH(unit, 13140)
}

// Shared by the three Microtab controls, so a change to one writes all three. Speed and width are
// stored as the texts shown, which lets InitializeScoreboardPage find them again with findText.
void TTimingTestForm::MicrotabSettingsChange()
{
    try {
        PeripheralSettingsType& ps = PeripheralSettings();
        ps.MicrotabHundreds = MicrotabSBScrollSpeedCombo->currentText();
        ps.MicrotabWidth = MicrotabSBBoardsWide->currentText();
        ps.MicrotabNumeric = MicrotabSBNumericOnlyCheckBox->isChecked();
        SyncScoreboardSettings();
    }
    LOG_CATCH(unit, 13141)
}

void TTimingTestForm::MicrotabButtonClick()
{
    try {
        const std::optional<QString> message = MicrotabMessageBox(
            QStringLiteral("Microgate Quorvane Display"), QStringLiteral("Message to send (leave empty to clear):"));
        // Only Cancel stops here. An empty message goes on and is sent, as the prompt promises
        // that it clears the display.
        if (!message)
            return;
        // Brings the scroll speed, width and numeric option up to date before the message is built
        // from the same Formats object.
        SyncScoreboardSettings();
        Scoreboard().SendToScoreboard(Scoreboard().Formats.MicrotabMessage(*message));
    }
    LOG_CATCH(unit, 13142)
}

// The page's part of SyncScoreboardSettings: the Microgate display settings.
void TTimingTestForm::syncScoreboardPageSettings()
{
    ScoreboardEngine& engine = Scoreboard();
    const PeripheralSettingsType& ps = PeripheralSettings();
    ScoreboardOptions& o = engine.Formats.Options;
    o.ScrollSpeed = static_cast<int>(StrToInt64Safe(ps.MicrotabHundreds));
    // Holds the width to the three choices of the list whatever the settings contain: a stored 0
    // gives 1, and 7 gives 3.
    o.BoardsWide = std::clamp(static_cast<int>(StrToInt64Safe(ps.MicrotabWidth)), 1, 3);
    o.NumericOnly = ps.MicrotabNumeric;
}

// ---------------------------------------------------------------- the test

void TTimingTestForm::TestSBClick()
{
    try {
        // A second start during a test would replace the running pattern, and with type "none"
        // nothing is sent to the board.
        if (TestingScoreboard || Ports.SBType == 0)
            return;
        SyncScoreboardSettings();
        // The type is taken from the engine after the synchronisation above, not from the list, so
        // layout and pattern fit what the engine will send.
        const int type = Scoreboard().Formats.Options.Type;
        const ScoreboardTestLayout layout = ScoreboardTestLayoutOf(type);
        // Must be set before the first step, which ends the test if it finds this false. While it
        // is set, showScoreboardPageValues also leaves the test button's enabled state alone.
        TestingScoreboard = true;
        TestSB->setVisible(false);
        StopTestButton->setVisible(true);
        SBDisplayingPanel->setMaximumWidth(layout.WidePanel ? QWIDGETSIZE_MAX : NarrowPanelWidth);
        // The third and fourth lines appear only for a four-line layout; any other count shows the
        // first two.
        SB3Label->setVisible(layout.PreviewLines == 4);
        SB4Label->setVisible(layout.PreviewLines == 4);
        // Removes what the last test left in the labels, in both panels, before one of them is
        // shown.
        for (QLabel* l : {SB1Label, SB2Label, SB3Label, SB4Label, Text1to50Label, Text51to99Label})
            l->clear();
        SBDisplayingPanel->setVisible(!layout.TextOutputPreview);
        RTNMpanel->setVisible(layout.TextOutputPreview);
        Label37->setVisible(layout.NoteVisible);
        // A new pattern for each test, so a test starts from its first step. The pointer also
        // tells endScoreboardTest that there is something to end. The clock is passed as a
        // function, so the pattern can ask for the time of day at each step.
        sbTestPattern_ = std::make_unique<ScoreboardTestPattern>(type, Scoreboard().Formats,
                                                                 [this]() { return OutputClock().TimeOfDayMs(); });
        // The first step is called directly, so the board gets output at once; later steps come
        // from the timer.
        scoreboardTestStep();
    }
    LOG_CATCH(unit, 13143)
}

// Does one step of the test: takes it from the pattern, sends its texts to the board, shows the
// matching preview and sets the timer for the next. Between steps control returns to the event
// loop, which is what keeps the window and the stop button responsive.
void TTimingTestForm::scoreboardTestStep()
{
    try {
        // If the test was called off since the timer was started, this finishes it and does not
        // start the timer again, so the chain of steps ends here.
        if (!TestingScoreboard || !sbTestPattern_) {
            endScoreboardTest();
            return;
        }
        const ScoreboardTestStep step = sbTestPattern_->Next();
        for (const QByteArray& text : step.Texts)
            Scoreboard().SendToScoreboard(text);
        const QList<QLabel*> labels{SB1Label, SB2Label, SB3Label, SB4Label};
        // value gives an empty string past the end of the list, so a step with two preview lines
        // blanks labels three and four instead of reading out of range.
        for (int i = 0; i < labels.size(); ++i)
            labels[i]->setText(step.Preview.value(i));
        Text1to50Label->setText(step.Text1to50);
        Text51to99Label->setText(step.Text51to99);
        // At least 1 ms, so a step with a wait of 0 or less still runs through the timer: 0
        // becomes 1, and 250 stays 250.
        SBTestTimer->start(std::max(1, step.WaitMs));
    }
    LOG_CATCH(unit, 13144)
}

void TTimingTestForm::StopTestButtonClick()
{
    try {
        TestingScoreboard = false;
        // The buttons are put back here as well, because endScoreboardTest returns early, without
        // touching them, when there is no pattern.
        TestSB->setVisible(true);
        StopTestButton->setVisible(false);
        endScoreboardTest();
    }
    LOG_CATCH(unit, 13145)
}

void TTimingTestForm::endScoreboardTest()
{
    // Without a pattern no test is running. This makes a second call harmless: the closing texts
    // are not sent twice and the boards are not cleared again.
    if (!sbTestPattern_)
        return;
    // Stopped first, so that no further step can follow the closing output below.
    SBTestTimer->stop();
    // Moving the pattern out empties the member at once, so a call that arrives during the closing
    // output returns at the check above. The local pointer keeps the pattern alive until its last
    // use below.
    const std::unique_ptr<ScoreboardTestPattern> pattern = std::move(sbTestPattern_);
    TestingScoreboard = false;
    TestSB->setText(QStringLiteral("&Test Scoreboard"));
    TestSB->setVisible(true);
    StopTestButton->setVisible(false);
    SBDisplayingPanel->setVisible(false);
    RTNMpanel->setVisible(false);
    Label37->setVisible(false);
    // The order matters: the pattern's closing texts go out first, then the boards are reset if
    // the pattern asks for it, and clearing comes last so that no test text is left standing.
    for (const QByteArray& text : pattern->EndTexts())
        Scoreboard().SendToScoreboard(text);
    if (pattern->ResetsBoardsAtEnd())
        Scoreboard().ResetScoreboardBoards();
    Scoreboard().ClearScoreboards();
}
