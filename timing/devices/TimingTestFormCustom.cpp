// The "Custom Scoreboard" page of the set-up window: the custom port's line
// settings, the UDP target, the display choice, the templates with their
// test buttons and the leader pages' timer.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/ErrorLog.h"
#include "core/TextHelpers.h"
#include "timing/devices/CustomScoreboardInstructionsForm.h"
#include "timing/devices/PortListItems.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/output/ReportDefinition.h"

namespace {

// Builds the custom scoreboard page and keeps its controls in step with three holders of state:
// TimingData (the record), Ports (the line settings as text) and customSB_ (which makes the
// output). buildCustomScoreboardPage must run first, because it creates customSB_ and the controls
// that the other methods use without a null check. InitializeCustomScoreboard then moves the
// record into the controls and opens the port last. After that, user actions flow the other way,
// from a control through its handler into the record, the controller or customSB_. Bad templates
// are reported through postDefinitionErrors, which waits for the event loop.
const QString unit = QStringLiteral("TimingTest");

// The list is not editable, so once it has items currentText() is one of them; the change handlers
// rely on this and store or convert the text without checking it. Click focus keeps the Tab key
// from stopping at these lists. The parent owns the returned combo, as it does with the other two
// helpers' controls.
QComboBox* listCombo(const QString& name, const QStringList& items, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    c->setFocusPolicy(Qt::ClickFocus);
    c->addItems(items);
    return c;
}

QLineEdit* templateEdit(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMinimumWidth(420);
    return e;
}

// The range is set before the value because a spin box clamps setValue to the range it has at that
// moment.
QSpinBox* countEdit(const QString& name, int min, int max, int value, QWidget* parent)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(min, max);
    s->setValue(value);
    return s;
}

// Shows the list item with this text, when there is one.
void showItem(QComboBox* combo, const QString& text)
{
    // findText matches the whole text with case and gives -1 when nothing fits. The list then
    // keeps its present choice: with 2400, 4800 and 9600 in the list, the text "1200" leaves the
    // shown rate as it was.
    const int i = combo->findText(text);
    if (i >= 0)
        combo->setCurrentIndex(i);
}

}  // namespace

// Valid only after buildCustomScoreboardPage has run; before that the pointer is null and must not
// be dereferenced.
CustomScoreboard& TTimingTestForm::CustomSB() { return *customSB_; }

// Creates the output objects first, then the widgets, and makes the connections last, so that the
// starting values set while building do not run any handler. Qt parents own the widgets and the
// timer; only the sender and the scoreboard are held by unique_ptr.
void TTimingTestForm::buildCustomScoreboardPage()
{
    // The sender is created first because the scoreboard is given its raw pointer. The members are
    // declared in the same order, so on destruction the scoreboard goes before the sender, and
    // also before Ports with its serial port.
    customSBUdp_ = std::make_unique<UdpDatagramSender>(unit);
    customSB_ = std::make_unique<CustomScoreboard>(TimingData, &Ports.CustomSBSerial, customSBUdp_.get());
    customSB_->AfterOutput = [this]() { postDefinitionErrors(); };
    // Start-up: the page shows the set-up, then the port is set up.
    Ports.CustomScoreboardSetUp = [this]() { InitializeCustomScoreboard(); };
    // When the controller reports a change of its values, the four line setting lists are read
    // again from its texts. The template and UDP fields are not touched by this, so text being
    // typed there survives.
    connect(&Ports, &TimerPortController::ViewChanged, this, [this]() { showCustomScoreboardValues(); });

    CustomScoreboardPage = new QWidget(PageControl);
    CustomScoreboardPage->setObjectName(QStringLiteral("CustomScoreboardPage"));
    auto* page = new QVBoxLayout(CustomScoreboardPage);

    // ---- the outputs
    auto* outputs = new QGroupBox(QStringLiteral("Output"), CustomScoreboardPage);
    auto* og = new QGridLayout(outputs);
    // Created empty: the port names come from the code that fills all the port lists, while the
    // other lists on this page have fixed items.
    CustomSBPortCombo = listCombo(QStringLiteral("CustomSBPortCombo"), {}, outputs);
    CustomSBPortCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    CustomSBBaudCombo = listCombo(QStringLiteral("CustomSBBaudCombo"),
                                  {QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600")}, outputs);
    // Index 2 is "9600", the last of the three items; without this line the list would start at
    // its first item, "2400". Parity, bits and stop bits keep their first items: None, 8 and 1.
    CustomSBBaudCombo->setCurrentIndex(2);
    CustomSBParityCombo = listCombo(QStringLiteral("CustomSBParityCombo"),
                                    {QStringLiteral("None"), QStringLiteral("Even"), QStringLiteral("Odd")}, outputs);
    CustomSBBitsCombo =
        listCombo(QStringLiteral("CustomSBBitsCombo"), {QStringLiteral("8"), QStringLiteral("7")}, outputs);
    CustomSBStopBitsCombo =
        listCombo(QStringLiteral("CustomSBStopBitsCombo"), {QStringLiteral("1"), QStringLiteral("2")}, outputs);
    og->addWidget(new QLabel(QStringLiteral("Serial Port"), outputs), 0, 0);
    og->addWidget(CustomSBPortCombo, 1, 0);
    og->addWidget(new QLabel(QStringLiteral("Baud Rate"), outputs), 0, 1);
    og->addWidget(CustomSBBaudCombo, 1, 1);
    og->addWidget(new QLabel(QStringLiteral("Parity"), outputs), 0, 2);
    og->addWidget(CustomSBParityCombo, 1, 2);
    og->addWidget(new QLabel(QStringLiteral("Bits"), outputs), 0, 3);
    og->addWidget(CustomSBBitsCombo, 1, 3);
    og->addWidget(new QLabel(QStringLiteral("Stop Bits"), outputs), 0, 4);
    og->addWidget(CustomSBStopBitsCombo, 1, 4);
    UDPIPEdit1 = new QLineEdit(outputs);
    UDPIPEdit1->setObjectName(QStringLiteral("UDPIPEdit1"));
    UDPPortEdit1 = new QLineEdit(outputs);
    UDPPortEdit1->setObjectName(QStringLiteral("UDPPortEdit1"));
    UDPCheckBox1 = new QCheckBox(QStringLiteral("Send via UDP"), outputs);
    UDPCheckBox1->setObjectName(QStringLiteral("UDPCheckBox1"));
    auto* udp = new QHBoxLayout();
    udp->addWidget(new QLabel(QStringLiteral("IP:"), outputs));
    udp->addWidget(UDPIPEdit1, 2);
    udp->addWidget(new QLabel(QStringLiteral("Port #"), outputs));
    udp->addWidget(UDPPortEdit1, 1);
    udp->addWidget(UDPCheckBox1);
    // Row 0 holds the captions and row 1 the lists, so the UDP line goes into row 2 and spans all
    // five columns.
    og->addLayout(udp, 2, 0, 1, 5);
    page->addWidget(outputs);

    // ---- the display choice
    CustomSBRadio = new QGroupBox(CustomScoreboardPage);
    CustomSBRadio->setObjectName(QStringLiteral("CustomSBRadio"));
    auto* rg = new QHBoxLayout(CustomSBRadio);
    CustomSBCompetitorRadio = new QRadioButton(QStringLiteral("Display Competitor"), CustomSBRadio);
    CustomSBCompetitorRadio->setObjectName(QStringLiteral("CustomSBCompetitorRadio"));
    CustomSBLeadersRadio = new QRadioButton(QStringLiteral("Display Leader Board Data"), CustomSBRadio);
    CustomSBLeadersRadio->setObjectName(QStringLiteral("CustomSBLeadersRadio"));
    CustomSBCompetitorRadio->setChecked(true);
    rg->addWidget(CustomSBCompetitorRadio);
    rg->addWidget(CustomSBLeadersRadio);
    rg->addStretch();
    // A button reads a single ampersand as the mark of a shortcut key; the doubled one shows as
    // one "&".
    CustomSBInstructionsButton = new QPushButton(QStringLiteral("Explanation && Instructions"), CustomSBRadio);
    CustomSBInstructionsButton->setObjectName(QStringLiteral("CustomSBInstructionsButton"));
    rg->addWidget(CustomSBInstructionsButton);
    page->addWidget(CustomSBRadio);

    // ---- the competitor's templates
    auto* competitor = new QGroupBox(QStringLiteral("Display Competitor"), CustomScoreboardPage);
    auto* cg = new QGridLayout(competitor);
    CustomSBTimeEdit = templateEdit(QStringLiteral("CustomSBTimeEdit"), competitor);
    CustomSBClearEdit = templateEdit(QStringLiteral("CustomSBClearEdit"), competitor);
    TestCustomSBTimeButton = new QPushButton(QStringLiteral("Send Test Data"), competitor);
    TestCustomSBTimeButton->setObjectName(QStringLiteral("TestCustomSBTimeButton"));
    TestCustomSBClearButton = new QPushButton(QStringLiteral("Send Test Data"), competitor);
    TestCustomSBClearButton->setObjectName(QStringLiteral("TestCustomSBClearButton"));
    cg->addWidget(new QLabel(QStringLiteral("Elapsed / Time to Scoreboard"), competitor), 0, 0);
    cg->addWidget(CustomSBTimeEdit, 0, 1);
    cg->addWidget(TestCustomSBTimeButton, 0, 2);
    cg->addWidget(new QLabel(QStringLiteral("Clear Scoreboard"), competitor), 1, 0);
    cg->addWidget(CustomSBClearEdit, 1, 1);
    cg->addWidget(TestCustomSBClearButton, 1, 2);
    // Kept in the record only; the output does not read it.
    CustomSBWorldCupCheckBox =
        new QCheckBox(QStringLiteral("Include 1st run time when displaying 2nd run elapsed"), competitor);
    CustomSBWorldCupCheckBox->setObjectName(QStringLiteral("CustomSBWorldCupCheckBox"));
    // A hidden widget takes no room in the grid and cannot be clicked, yet
    // InitializeCustomScoreboard still sets its state from the record.
    CustomSBWorldCupCheckBox->setVisible(false);
    cg->addWidget(CustomSBWorldCupCheckBox, 2, 0, 1, 3);
    page->addWidget(competitor);

    // ---- the leader pages' templates
    auto* leaders = new QGroupBox(QStringLiteral("Display Leader Board Data"), CustomScoreboardPage);
    auto* lg = new QGridLayout(leaders);
    CustomSBLStartEdit = templateEdit(QStringLiteral("CustomSBLStartEdit"), leaders);
    CustomSBLDataEdit = templateEdit(QStringLiteral("CustomSBLDataEdit"), leaders);
    CustomSBLAltEdit = templateEdit(QStringLiteral("CustomSBLAltEdit"), leaders);
    CustomSBLEndEdit = templateEdit(QStringLiteral("CustomSBLEndEdit"), leaders);
    lg->addWidget(new QLabel(QStringLiteral("Start of output"), leaders), 0, 0);
    lg->addWidget(CustomSBLStartEdit, 0, 1, 1, 3);
    lg->addWidget(new QLabel(QStringLiteral("Data for each competitor"), leaders), 1, 0);
    lg->addWidget(CustomSBLDataEdit, 1, 1, 1, 3);
    lg->addWidget(new QLabel(QStringLiteral("Alternate for each competitor"), leaders), 2, 0);
    lg->addWidget(CustomSBLAltEdit, 2, 1, 1, 3);
    lg->addWidget(new QLabel(QStringLiteral("End of output"), leaders), 3, 0);
    lg->addWidget(CustomSBLEndEdit, 3, 1, 1, 3);
    // 1 to 100 with 5, and 3 to 100 with 10 below, are repeated as literals in
    // InitializeCustomScoreboard. Change both places together, or the record and the spin boxes
    // will disagree.
    CustomSBLNumEdit = countEdit(QStringLiteral("CustomSBLNumEdit"), 1, 100, 5, leaders);
    CustomSBLFreezeEdit = countEdit(QStringLiteral("CustomSBLFreezeEdit"), 3, 100, 10, leaders);
    lg->addWidget(new QLabel(QStringLiteral("Number competitors per page"), leaders), 4, 0);
    lg->addWidget(CustomSBLNumEdit, 4, 1);
    lg->addWidget(new QLabel(QStringLiteral("Seconds to Freeze each page"), leaders), 4, 2);
    lg->addWidget(CustomSBLFreezeEdit, 4, 3);
    page->addWidget(leaders);
    page->addStretch();
    PageControl->addTab(CustomScoreboardPage, QStringLiteral("Custom Scoreboard"));

    // Only set up here, not started: CustomSBRadioClick starts and stops it according to the
    // display mode.
    CustomSBTimer = new QTimer(this);
    CustomSBTimer->setObjectName(QStringLiteral("CustomSBTimer"));
    CustomSBTimer->setInterval(1000);
    connect(CustomSBTimer, &QTimer::timeout, this, [this]() { CustomSBTimerTimer(); });

    // ---- user actions (lists act on the user's choice only)
    for (QComboBox* c : {CustomSBBaudCombo, CustomSBParityCombo, CustomSBBitsCombo, CustomSBStopBitsCombo})
        c->installEventFilter(this);
    // activated comes only from a choice by the user, not from setCurrentIndex, so showing the
    // controller's values cannot run these handlers. It also comes when the user picks the item
    // already shown, so a handler may run without a change.
    connect(CustomSBBaudCombo, &QComboBox::activated, this, [this]() { CustomSBBaudComboChange(); });
    connect(CustomSBParityCombo, &QComboBox::activated, this, [this]() { CustomSBParityComboChange(); });
    connect(CustomSBBitsCombo, &QComboBox::activated, this, [this]() { CustomSBBitsComboChange(); });
    connect(CustomSBStopBitsCombo, &QComboBox::activated, this, [this]() { CustomSBStopBitsComboChange(); });
    // The UDP address and port go into the record at every change of the text, including
    // half-typed values; unlike the templates they have no second step when the field is left.
    connect(UDPIPEdit1, &QLineEdit::textChanged, this, [this](const QString& t) { TimingData.CustomSBUDPIP = t; });
    connect(UDPPortEdit1, &QLineEdit::textChanged, this, [this](const QString& t) { TimingData.CustomSBUDPPort = t; });
    connect(UDPCheckBox1, &QCheckBox::clicked, this, [this]() { UDPCheckBox1Click(); });
    // Both radio buttons share one handler, which reads the state of the pair rather than asking
    // which button was clicked. clicked is not sent by setChecked, so a selection made in code
    // would need a call of the handler.
    connect(CustomSBCompetitorRadio, &QRadioButton::clicked, this, [this]() { CustomSBRadioClick(); });
    connect(CustomSBLeadersRadio, &QRadioButton::clicked, this, [this]() { CustomSBRadioClick(); });
    connect(CustomSBWorldCupCheckBox, &QCheckBox::clicked, this, [this]() { CustomSBWorldCupCheckBoxClick(); });
    connect(CustomSBInstructionsButton, &QPushButton::clicked, this, [this]() { CustomSBInstructionsButtonClick(); });
    connect(TestCustomSBTimeButton, &QPushButton::clicked, this, [this]() { TestCustomSBTimeButtonClick(); });
    connect(TestCustomSBClearButton, &QPushButton::clicked, this, [this]() { TestCustomSBClearButtonClick(); });
    for (QLineEdit* e : {CustomSBTimeEdit, CustomSBClearEdit, CustomSBLStartEdit, CustomSBLDataEdit, CustomSBLAltEdit,
                         CustomSBLEndEdit}) {
        // textChanged comes at every key and also from setText, while editingFinished comes when
        // Return is pressed or the field loses focus. The first keeps the output's text current
        // and the second stores the template in the record.
        connect(e, &QLineEdit::textChanged, this, [this, e]() { CustomSBTemplateChange(e); });
        connect(e, &QLineEdit::editingFinished, this, [this, e]() { CustomSBTemplateExit(e); });
    }
    connect(CustomSBLNumEdit, &QSpinBox::valueChanged, this, [this](int v) { TimingData.CustomSBLNum = v; });
    connect(CustomSBLFreezeEdit, &QSpinBox::valueChanged, this, [this](int v) { TimingData.CustomSBLFreeze = v; });
}

// Moves the record into the page: texts first, then the counts, the line settings, the UDP box and
// the port. It leaves the display radio buttons and the page timer alone, so the choice between
// competitor and leaders is not restored from the record.
void TTimingTestForm::InitializeCustomScoreboard()
{
    try {
        {
            // setText would otherwise send textChanged for each field, and CustomSBTemplateChange
            // would clear the definition error although the user changed nothing. The inner block
            // ends the blocking as soon as the texts are in place.
            const QSignalBlocker b1(CustomSBTimeEdit);
            const QSignalBlocker b2(CustomSBClearEdit);
            const QSignalBlocker b3(CustomSBLStartEdit);
            const QSignalBlocker b4(CustomSBLDataEdit);
            const QSignalBlocker b5(CustomSBLAltEdit);
            const QSignalBlocker b6(CustomSBLEndEdit);
            const QSignalBlocker b7(UDPIPEdit1);
            const QSignalBlocker b8(UDPPortEdit1);
            CustomSBTimeEdit->setText(TimingData.CustomSBTime);
            CustomSBClearEdit->setText(TimingData.CustomSBClear);
            CustomSBLStartEdit->setText(TimingData.CustomSBLStart);
            CustomSBLDataEdit->setText(TimingData.CustomSBLData);
            CustomSBLAltEdit->setText(TimingData.CustomSBLAlt);
            CustomSBLEndEdit->setText(TimingData.CustomSBLEnd);
            UDPIPEdit1->setText(TimingData.CustomSBUDPIP);
            UDPPortEdit1->setText(TimingData.CustomSBUDPPort);
        }
        // The blocked signals also kept CustomSBTemplateChange from passing these two texts on, so
        // they are handed to the output directly. The leader templates need no such step, because
        // the pages evaluate the stored ones.
        customSB_->TimeText = TimingData.CustomSBTime;
        customSB_->ClearText = TimingData.CustomSBClear;
        // A record without a count (an old or a new defaults file) takes the
        // page's own defaults.
        if (TimingData.CustomSBLNum < 1 || TimingData.CustomSBLNum > 100)
            TimingData.CustomSBLNum = 5;
        // The record is corrected before it is shown, because a spin box would only clamp: a
        // stored 0 would appear as 3 while the record, with signals blocked, still held 0. With
        // this check 0 or 101 becomes 10, and 3 and 100 stay.
        if (TimingData.CustomSBLFreeze < 3 || TimingData.CustomSBLFreeze > 100)
            TimingData.CustomSBLFreeze = 10;
        {
            const QSignalBlocker b1(CustomSBLNumEdit);
            const QSignalBlocker b2(CustomSBLFreezeEdit);
            CustomSBLNumEdit->setValue(TimingData.CustomSBLNum);
            CustomSBLFreezeEdit->setValue(TimingData.CustomSBLFreeze);
        }
        // Must come before the port is opened, so that the lists show the controller's line
        // settings by then. It does its own signal blocking.
        showCustomScoreboardValues();
        CustomSBWorldCupCheckBox->setChecked(TimingData.CustomSBWorldCupFormat);
        // A target restored checked is taken by the click's rule.
        UDPCheckBox1->setChecked(TimingData.CustomSBUDPChecked);
        // setChecked does not send clicked, so the handler has to be called here. It may clear the
        // box again if the scoreboard does not accept the target.
        if (TimingData.CustomSBUDPChecked)
            UDPCheckBox1Click();
        // The port with the settings shown.
        Ports.OpenCustomScoreboardPort();
    }
    LOG_CATCH(unit, 13201)
}

// Copies from the controller to the lists, the opposite direction to the four change handlers. It
// runs at start-up and again at each ViewChanged, and writes nothing back.
void TTimingTestForm::showCustomScoreboardValues()
{
    try {
        // The port list itself is filled with the others.
        const std::pair<QComboBox*, const QString*> lists[] = {
            {CustomSBBaudCombo, &Ports.CustomSBBaudCombo},
            {CustomSBParityCombo, &Ports.CustomSBParityCombo},
            {CustomSBBitsCombo, &Ports.CustomSBBitsCombo},
            {CustomSBStopBitsCombo, &Ports.CustomSBStopBitsCombo},
        };
        // The table holds pointers to the controller's strings, so each call shows their present
        // values. A text missing from its list changes nothing (see showItem).
        for (const auto& [combo, text] : lists) {
            const QSignalBlocker b(combo);
            showItem(combo, *text);
        }
    }
    LOG_CATCH(unit, 13215)
}

void TTimingTestForm::postDefinitionErrors()
{
    // The error box of a bad template waits until the tick, the page timer
    // or the button that evaluated it has returned.
    if (definitionErrorsPosted_)
        return;
    // Several outputs may finish before the event loop runs again. The flag folds their requests
    // into one: three calls in a row queue a single display, and the second and third return at
    // the check above.
    definitionErrorsPosted_ = true;
    // A delay of 0 runs the lambda once control is back in the event loop. Passing this as the
    // context drops the call if the window is destroyed first.
    QTimer::singleShot(0, this, [this]() {
        // Cleared before the errors are shown, so that an output finishing while a box is open can
        // queue another display instead of being swallowed by the flag.
        definitionErrorsPosted_ = false;
        ShowPendingDefinitionErrors();
    });
}

void TTimingTestForm::CustomSBRadioClick()
{
    try {
        // The mode has to be set first, since the scoreboard's answer to PageTimerEnabled decides
        // about the timer. Clicking the leaders button again starts a running timer afresh, so its
        // current second begins anew.
        customSB_->SetMode(CustomSBLeadersRadio->isChecked() ? CustomDisplayLeaders : CustomDisplayCompetitor);
        if (customSB_->PageTimerEnabled())
            CustomSBTimer->start();
        else
            CustomSBTimer->stop();
    }
    LOG_CATCH(unit, 13202)
}

void TTimingTestForm::CustomSBTimerTimer()
{
    try {
        // Nothing is counted here; the page's freeze time and the turning of pages are left to the
        // scoreboard, which is called once per interval of CustomSBTimer.
        customSB_->PageTimerTick();
    }
    LOG_CATCH(unit, 13203)
}

void TTimingTestForm::UDPCheckBox1Click()
{
    try {
        // The scoreboard has the last word: it gets the wanted state and returns the one that
        // holds, which is then put back into the box. If it answers false to a tick, the box shows
        // unchecked again.
        const bool checked = customSB_->UDPCheckBoxClick(UDPCheckBox1->isChecked());
        const QSignalBlocker b(UDPCheckBox1);
        UDPCheckBox1->setChecked(checked);
    }
    LOG_CATCH(unit, 13204)
}

void TTimingTestForm::TestCustomSBTimeButtonClick()
{
    try {
        // Takes the text straight from the field, so the test sends the template as shown, even if
        // it has not yet been stored in the record.
        customSB_->TimeText = CustomSBTimeEdit->text();
        customSB_->TestCompetitorOutput();
    }
    LOG_CATCH(unit, 13205)
}

void TTimingTestForm::TestCustomSBClearButtonClick()
{
    try {
        // As with the time test, the shown text is handed over before the output is made; the
        // record is not written here.
        customSB_->ClearText = CustomSBClearEdit->text();
        customSB_->TestClearOutput();
    }
    LOG_CATCH(unit, 13206)
}

void TTimingTestForm::CustomSBBaudComboChange()
{
    try {
        // The controller's handler takes no argument, so the new rate must be in its field before
        // the call. Unlike the other three line settings, the rate goes on to the controller at
        // once instead of being written to the record here.
        Ports.CustomSBBaudCombo = CustomSBBaudCombo->currentText();
        Ports.CustomSBBaudComboChange();
    }
    LOG_CATCH(unit, 13207)
}

// Parity, data bits and stop bits are stored at once and count from the
// port's next set-up.
void TTimingTestForm::CustomSBParityComboChange()
{
    // Both copies are needed: showCustomScoreboardValues shows the controller's text, so with only
    // the record updated the next ViewChanged would put the old parity back into the list.
    try {
        Ports.CustomSBParityCombo = CustomSBParityCombo->currentText();
        TimingData.CustomSBParity = Ports.CustomSBParityCombo;
    }
    LOG_CATCH(unit, 13208)
}

// The controller keeps the text and the record keeps the number: choosing "7" stores the text "7"
// in Ports and the value 7 in TimingData. The list offers only "8" and "7", so the narrowing to 32
// bits loses nothing.
void TTimingTestForm::CustomSBBitsComboChange()
{
    try {
        Ports.CustomSBBitsCombo = CustomSBBitsCombo->currentText();
        TimingData.CustomSBBits = static_cast<int32_t>(StrToInt64Safe(Ports.CustomSBBitsCombo));
    }
    LOG_CATCH(unit, 13209)
}

// Works like the data bits: "2" is kept as text for the list and as the number 2 in the record.
void TTimingTestForm::CustomSBStopBitsComboChange()
{
    try {
        Ports.CustomSBStopBitsCombo = CustomSBStopBitsCombo->currentText();
        TimingData.CustomSBStopBits = static_cast<int32_t>(StrToInt64Safe(Ports.CustomSBStopBitsCombo));
    }
    LOG_CATCH(unit, 13210)
}

void TTimingTestForm::CustomSBWorldCupCheckBoxClick()
{
    try {
        // Both World Cup boxes store the scoreboard page's box.
        TimingData.SBWorldCupFormat = WorldCupCheckBox->isChecked();
    }
    LOG_CATCH(unit, 13211)
}

void TTimingTestForm::CustomSBInstructionsButtonClick()
{
    try {
        // exec runs its own event loop until the window is closed, so the timers, the scoreboard
        // output among them, go on meanwhile. The form lives on the stack and is destroyed on
        // return, before its parent.
        TCustomScoreboardInstructionsForm form(this);
        form.exec();
    }
    LOG_CATCH(unit, 13212)
}

// First of two steps for a template: it runs at every change and updates only the output, not the
// record. The four leader fields pass through without effect, since their pages read the record,
// which changes in CustomSBTemplateExit.
void TTimingTestForm::CustomSBTemplateChange(QLineEdit* edit)
{
    try {
        // The competitor and clear outputs evaluate the field's text as it
        // stands, so a change there may be the fix of a bad one: templates
        // evaluate again.
        if (edit == CustomSBTimeEdit || edit == CustomSBClearEdit)
            ClearDefinitionError();
        // Typing "AB" into the time field gives TimeText "A" and then "AB", while
        // TimingData.CustomSBTime keeps its old value until the field is left.
        if (edit == CustomSBTimeEdit)
            customSB_->TimeText = edit->text();
        else if (edit == CustomSBClearEdit)
            customSB_->ClearText = edit->text();
    }
    LOG_CATCH(unit, 13213)
}

// Second step: the text goes into the record. The signal can come twice for one edit, at Return
// and again when focus is lost; the second time the texts are equal, so the error is not cleared
// again and the same text is stored.
void TTimingTestForm::CustomSBTemplateExit(QLineEdit* edit)
{
    try {
        const QString text = edit->text();
        // The leader pages evaluate the stored templates: a changed one may be
        // the fix of a bad one once it is stored (clearing at every key would
        // raise the same stored template's box again at every page).
        const QString* stored = edit == CustomSBLStartEdit  ? &TimingData.CustomSBLStart
                                : edit == CustomSBLDataEdit ? &TimingData.CustomSBLData
                                : edit == CustomSBLAltEdit  ? &TimingData.CustomSBLAlt
                                : edit == CustomSBLEndEdit  ? &TimingData.CustomSBLEnd
                                                            : nullptr;
        // The comparison must come before the assignments below, which make both texts equal.
        // stored is null for the time and clear fields, whose errors were already cleared while
        // typing, so they skip this step.
        if (stored && *stored != text)
            ClearDefinitionError();
        if (edit == CustomSBTimeEdit)
            TimingData.CustomSBTime = text;
        else if (edit == CustomSBClearEdit)
            TimingData.CustomSBClear = text;
        else if (edit == CustomSBLStartEdit)
            TimingData.CustomSBLStart = text;
        else if (edit == CustomSBLDataEdit)
            TimingData.CustomSBLData = text;
        else if (edit == CustomSBLAltEdit)
            TimingData.CustomSBLAlt = text;
        else if (edit == CustomSBLEndEdit)
            TimingData.CustomSBLEnd = text;
    }
    LOG_CATCH(unit, 13214)
}
