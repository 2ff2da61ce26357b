/*
 * Lets the operator set up and test a CODI display on a serial port, and forwards the display
 * routines to output_. CodiPortNum is the chosen port: the port box, the saved settings and the
 * ownership registry all work from it, and CodiPortBoxChange opens it. SetSerialLine then puts the
 * open port behind line_, from which output_ is built. Positions, colour and font reach output_
 * only through ResetButtonClick, whereas the freeze and to-beat choices are read from their lists
 * whenever a caller asks.
 */
#include "timing/devices/CodiForm.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/TextHelpers.h"
#include "timing/devices/PortListItems.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/input/PortOwnership.h"
#include "timing/devices/input/SerialPorts.h"

namespace {

const QString Unit = QStringLiteral("CodiControl");
const QString NoPort = QStringLiteral("none");

TCodiForm* instance = nullptr;

// 0 and negative numbers mean no port and read "none"; 3 reads "3".
QString PortText(int port) { return port > 0 ? QString::number(port) : NoPort; }

// Both ends are included: Numbers(1, 3) gives "1", "2", "3".
QStringList Numbers(int from, int to)
{
    QStringList items;
    for (int i = from; i <= to; ++i)
        items << QString::number(i);
    return items;
}

// initial must be spelled exactly like one of the items; otherwise indexOf gives -1 and the list
// starts with nothing chosen.
QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items, const QString& initial)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(false);
    combo->addItems(items);
    combo->setCurrentIndex(static_cast<int>(items.indexOf(initial)));
    return combo;
}

QLineEdit* Edit(QWidget* parent, const char* name, const QString& initial)
{
    auto* edit = new QLineEdit(initial, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(60);
    return edit;
}

// Blanks around the number are removed and the 64-bit result is narrowed to 32 bits; what text
// without a number yields is decided by StrToInt64Safe.
int32_t NumberOf(const QString& text) { return static_cast<int32_t>(StrToInt64Safe(text.trimmed())); }

// A saved number into a combo whose items are numbers (or start with one,
// as the colours do); a number the list does not offer changes nothing.
void ChooseNumber(QComboBox* combo, int32_t value)
{
    for (int i = 0; i < combo->count(); ++i) {
        const QString item = combo->itemText(i);
        // Only the part before the first blank is compared, so 5 finds "5 Yellow" and, in a plain
        // list, "5".
        if (NumberOf(item.section(QLatin1Char(' '), 0, 0)) == value) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

}  // namespace

// output_ is built from line_, so line_ has to be constructed first; C++ follows the order of
// declaration in the class, not the order written here. line_ starts without a serial line.
TCodiForm::TCodiForm(QWidget* parent) : QDialog(parent), line_(nullptr), output_(line_)
{
    setObjectName(QStringLiteral("CodiForm"));
    setWindowTitle(QStringLiteral("CODI Control"));

    // Left empty here; FillPortBox at the end of the constructor gives it its items.
    CodiPortBox = new QComboBox(this);
    CodiPortBox->setObjectName(QStringLiteral("CodiPortBox"));
    CodiPortBox->setEditable(false);
    CodiPortBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    TextColorCombo = Combo(
        this, "TextColorCombo",
        {QStringLiteral("1 White"), QStringLiteral("2 Magenta"), QStringLiteral("3 Blue"), QStringLiteral("4 Cyan"),
         QStringLiteral("5 Yellow"), QStringLiteral("6 Green"), QStringLiteral("7 Red"), QStringLiteral("8 Black")},
        QStringLiteral("1 White"));
    FontCombo = Combo(this, "FontCombo", Numbers(1, 8), QStringLiteral("1"));
    TimeXEdit = Edit(this, "TimeXEdit", QStringLiteral("430"));
    TimeYEdit = Edit(this, "TimeYEdit", QStringLiteral("400"));
    ToBeatXEdit = Edit(this, "ToBeatXEdit", QStringLiteral("542"));
    ToBeatYEdit = Edit(this, "ToBeatYEdit", QStringLiteral("360"));
    PlaceXEdit = Edit(this, "PlaceXEdit", QStringLiteral("450"));
    PlaceYEdit = Edit(this, "PlaceYEdit", QStringLiteral("320"));
    // The first item stands for no freeze at all, the others for interval or speed 1 to 3.
    const QStringList noneTo3 = QStringList{NoPort} + Numbers(1, 3);
    FreezeTimeCombo = Combo(this, "FreezeTimeCombo", Numbers(1, 20), QStringLiteral("5"));
    WinnerToBeatCombo = Combo(this, "WinnerToBeatCombo", Numbers(1, 20), QStringLiteral("3"));
    IntervalDisplayCombo = Combo(this, "IntervalDisplayCombo", noneTo3, NoPort);
    IntervalDisplay2Combo = Combo(this, "IntervalDisplay2Combo", noneTo3, NoPort);
    SpeedDisplayCombo = Combo(this, "SpeedDisplayCombo", noneTo3, NoPort);
    IntervalDisplayTimeCombo = Combo(this, "IntervalDisplayTimeCombo", Numbers(1, 20), QStringLiteral("3"));
    // Each list needs the filter, or keys typed while it has the focus could change its choice; a
    // new list has to be added here as well.
    for (QComboBox* c : {CodiPortBox, TextColorCombo, FontCombo, FreezeTimeCombo, WinnerToBeatCombo,
                         IntervalDisplayCombo, IntervalDisplay2Combo, SpeedDisplayCombo, IntervalDisplayTimeCombo})
        c->installEventFilter(this);

    NoteLabel = new QLabel(QStringLiteral("Changes don't take effect until the 'Reset CODI' button is pressed"), this);
    NoteLabel->setObjectName(QStringLiteral("NoteLabel"));
    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setTextFormat(Qt::PlainText);
    ResetButton = new QPushButton(QStringLiteral("Reset CODI"), this);
    ResetButton->setObjectName(QStringLiteral("ResetButton"));
    StartCountButton = new QPushButton(QStringLiteral("Start Codi Count"), this);
    StartCountButton->setObjectName(QStringLiteral("StartCountButton"));
    StopCountButton = new QPushButton(QStringLiteral("Stop Count"), this);
    StopCountButton->setObjectName(QStringLiteral("StopCountButton"));

    auto* grid = new QGridLayout;
    int r = 0;
    // r is captured by reference, so each call fills the next grid row. The optional second widget
    // goes into a third column, as the Y edits do beside their X edits.
    const auto row = [&](const QString& label, QWidget* a, QWidget* b = nullptr) {
        grid->addWidget(new QLabel(label, this), r, 0);
        grid->addWidget(a, r, 1);
        if (b)
            grid->addWidget(b, r, 2);
        ++r;
    };
    row(QStringLiteral("Serial Port (9600 N81)"), CodiPortBox);
    row(QStringLiteral("Text Color"), TextColorCombo);
    row(QStringLiteral("Font"), FontCombo);
    row(QStringLiteral("Time X / Y"), TimeXEdit, TimeYEdit);
    row(QStringLiteral("To Beat X / Y"), ToBeatXEdit, ToBeatYEdit);
    row(QStringLiteral("Place X / Y"), PlaceXEdit, PlaceYEdit);
    row(QStringLiteral("Seconds to freeze finish time before going to next competitor"), FreezeTimeCombo);
    row(QStringLiteral("Seconds before winners time to show time to beat"), WinnerToBeatCombo);
    row(QStringLiteral("Freeze on interval number"), IntervalDisplayCombo);
    row(QStringLiteral("Freeze on interval number"), IntervalDisplay2Combo);
    row(QStringLiteral("Freeze on speed number"), SpeedDisplayCombo);
    row(QStringLiteral("Seconds to display int/speed"), IntervalDisplayTimeCombo);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ResetButton);
    buttons->addWidget(StartCountButton);
    buttons->addWidget(StopCountButton);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(NoteLabel);
    layout->addLayout(buttons);
    layout->addWidget(StatusLabel);

    // activated comes only from a choice by the user, not from setCurrentIndex, so refilling the
    // box never reopens the port. CodiPortNum has to be set first because CodiPortBoxChange works
    // from it, not from the box.
    connect(CodiPortBox, &QComboBox::activated, this, [this](int index) {
        try {
            CodiPortNum = NumberOf(PortListValue(CodiPortBox, index));
            CodiPortBoxChange();
        }
        LOG_CATCH(Unit, 8611)
    });
    connect(ResetButton, &QPushButton::clicked, this, &TCodiForm::ResetButtonClick);
    connect(StartCountButton, &QPushButton::clicked, this, &TCodiForm::StartCountButtonClick);
    connect(StopCountButton, &QPushButton::clicked, this, &TCodiForm::StopCountButtonClick);

    // The function reads CodiPortNum at the time it is called, so the registry sees the present
    // choice without being told of changes. The last argument identifies this window when the
    // provider is removed.
    SerialPortOwners().SetProvider(
        PortFunction::Codi, [this] { return static_cast<int>(CodiPortNum); }, this);
    // Needs the set-up window to exist already. If it does not, no connection is made and changed
    // port lists do not arrive by this signal.
    if (TTimingTestForm* setup = TimingTestForm())
        connect(&setup->Ports, &TimerPortController::PortItemsChanged, this, &TCodiForm::SetPortItems);
    FillPortBox();
    instance = this;
}

TCodiForm::~TCodiForm()
{
    // The registered function reads this object, so it must be gone before the object is.
    SerialPortOwners().RemoveProvider(PortFunction::Codi, this);
    // Detached while serial_ still lives, so line_ is never left with a pointer to a destroyed
    // line, whatever order the members are destroyed in.
    line_.SetLine(nullptr);
    if (instance == this)
        instance = nullptr;
}

// ---------------------------------------------------------------- settings

TCodiForm::CodiSettingsType TCodiForm::Settings() const
{
    CodiSettingsType s;
    // Taken from the field, not from the box, whose text can be "none".
    s.CodiPortNum = CodiPortNum;
    // The colour number is one digit, so the first character is enough: "5 Yellow" gives 5.
    s.CodiTextColor = NumberOf(TextColorCombo->currentText().left(1));
    s.CodiFont = NumberOf(FontCombo->currentText());
    s.CodiTimeX = NumberOf(TimeXEdit->text());
    s.CodiTimeY = NumberOf(TimeYEdit->text());
    s.CodiToBeatX = NumberOf(ToBeatXEdit->text());
    s.CodiToBeatY = NumberOf(ToBeatYEdit->text());
    s.CodiPlaceX = NumberOf(PlaceXEdit->text());
    s.CodiPlaceY = NumberOf(PlaceYEdit->text());
    s.CodiFreezeTime = NumberOf(FreezeTimeCombo->currentText());
    s.CodiToBeatTime = NumberOf(WinnerToBeatCombo->currentText());
    s.CodiFreezeInterval = NumberOf(IntervalDisplayCombo->currentText());
    s.CodiFreezeIntervalB = NumberOf(IntervalDisplay2Combo->currentText());
    s.CodiFreezeSpeed = NumberOf(SpeedDisplayCombo->currentText());
    s.CodiFreezeIntervalTime = NumberOf(IntervalDisplayTimeCombo->currentText());
    return s;
}

// A value of 0 counts as not saved and leaves the widget as it is: with CodiTimeX 0 the edit keeps
// the "430" from the constructor. A number that a list does not offer also changes nothing.
void TCodiForm::FillSettings(const CodiSettingsType& v)
{
    try {
        if (v.CodiPortNum != 0) {
            CodiPortNum = v.CodiPortNum;
            // This only shows the saved port; opening it is left to CodiPortBoxChange.
            FillPortBox();
        }
        const std::pair<int32_t, QComboBox*> combos[] = {{v.CodiTextColor, TextColorCombo},
                                                         {v.CodiFont, FontCombo},
                                                         {v.CodiFreezeTime, FreezeTimeCombo},
                                                         {v.CodiToBeatTime, WinnerToBeatCombo},
                                                         {v.CodiFreezeInterval, IntervalDisplayCombo},
                                                         {v.CodiFreezeIntervalB, IntervalDisplay2Combo},
                                                         {v.CodiFreezeSpeed, SpeedDisplayCombo},
                                                         {v.CodiFreezeIntervalTime, IntervalDisplayTimeCombo}};
        for (const auto& [value, combo] : combos)
            if (value != 0)
                ChooseNumber(combo, value);
        const std::pair<int32_t, QLineEdit*> edits[] = {{v.CodiTimeX, TimeXEdit},     {v.CodiTimeY, TimeYEdit},
                                                        {v.CodiToBeatX, ToBeatXEdit}, {v.CodiToBeatY, ToBeatYEdit},
                                                        {v.CodiPlaceX, PlaceXEdit},   {v.CodiPlaceY, PlaceYEdit}};
        for (const auto& [value, edit] : edits)
            if (value != 0)
                edit->setText(QString::number(value));
    }
    LOG_CATCH(Unit, 8612)
}

TCodiForm::CodiSettingsType TCodiForm::SavedSettings(const DefaultsType& d)
{
    // The values are matched by position, so they must stand in the order in which
    // CodiSettingsType declares its members. Two swapped numbers would still compile.
    return {d.CodiPortNum,         d.CodiTextColor,   d.CodiFont,
            d.CodiTimeX,           d.CodiTimeY,       d.CodiToBeatX,
            d.CodiToBeatY,         d.CodiPlaceX,      d.CodiPlaceY,
            d.CodiFreezeTime,      d.CodiToBeatTime,  d.CodiFreezeInterval,
            d.CodiFreezeIntervalB, d.CodiFreezeSpeed, d.CodiFreezeIntervalTime};
}

// The counterpart of SavedSettings. It writes only the Codi fields, so the other defaults in d
// stay untouched; a new setting has to be added to both, and to Settings and FillSettings.
void TCodiForm::StoreSettings(const CodiSettingsType& c, DefaultsType& d)
{
    d.CodiPortNum = c.CodiPortNum;
    d.CodiTextColor = c.CodiTextColor;
    d.CodiFont = c.CodiFont;
    d.CodiTimeX = c.CodiTimeX;
    d.CodiTimeY = c.CodiTimeY;
    d.CodiToBeatX = c.CodiToBeatX;
    d.CodiToBeatY = c.CodiToBeatY;
    d.CodiPlaceX = c.CodiPlaceX;
    d.CodiPlaceY = c.CodiPlaceY;
    d.CodiFreezeTime = c.CodiFreezeTime;
    d.CodiToBeatTime = c.CodiToBeatTime;
    d.CodiFreezeInterval = c.CodiFreezeInterval;
    d.CodiFreezeIntervalB = c.CodiFreezeIntervalB;
    d.CodiFreezeSpeed = c.CodiFreezeSpeed;
    d.CodiFreezeIntervalTime = c.CodiFreezeIntervalTime;
}

// Positions and font are passed as the text in the widgets, without the conversion to numbers that
// Settings makes; of the colour only its digit is passed.
CodiFieldSettings TCodiForm::FieldSettings() const
{
    CodiFieldSettings f;
    f.TimeX = TimeXEdit->text();
    f.TimeY = TimeYEdit->text();
    f.ToBeatX = ToBeatXEdit->text();
    f.ToBeatY = ToBeatYEdit->text();
    f.PlaceX = PlaceXEdit->text();
    f.PlaceY = PlaceYEdit->text();
    f.Color = TextColorCombo->currentText().left(1);
    f.Font = FontCombo->currentText();
    return f;
}

// These read the lists at the moment of the call, so unlike the fields of output_ a new choice
// counts without the reset button.
int32_t TCodiForm::FreezeSeconds() const { return NumberOf(FreezeTimeCombo->currentText()); }
int32_t TCodiForm::WinnerToBeatSeconds() const { return NumberOf(WinnerToBeatCombo->currentText()); }
int32_t TCodiForm::FreezeInterval() const { return NumberOf(IntervalDisplayCombo->currentText()); }
int32_t TCodiForm::FreezeIntervalB() const { return NumberOf(IntervalDisplay2Combo->currentText()); }
int32_t TCodiForm::FreezeSpeed() const { return NumberOf(SpeedDisplayCombo->currentText()); }

// ---------------------------------------------------------------- port

void TCodiForm::SetPortItems(const QStringList& items)
{
    try {
        // Kept so that later refills, such as the one in showEvent, use the same list.
        portItems_ = items;
        FillPortBox();
    }
    LOG_CATCH(Unit, 8613)
}

// Rebuilds the box from the known ports, "none" and the chosen port. With the ports 3 and 4 known
// and CodiPortNum 7, the box gets "none", "3", "4", "7" and shows "7". It neither opens nor closes
// a port.
void TCodiForm::FillPortBox()
{
    // Until the presence poll hands a list over, the list the main window
    // gave the set-up window at start-up.
    QStringList items = portItems_;
    if (items.isEmpty() && TimingTestForm())
        items = TimingTestForm()->TimerPortItems;
    // Only the first item is tested, as "none" has to head the list.
    if (items.isEmpty() || items.front() != NoPort)
        items.prepend(NoPort);
    // The port chosen stays in the list while it is chosen, present or not.
    const QString shown = PortText(CodiPortNum);
    if (!items.contains(shown))
        items << shown;
    FillPortList(CodiPortBox, items, shown);
}

// Having a line is not enough: the line itself is asked whether it is open.
bool TCodiForm::PortOpen() const { return serial_ && serial_->IsOpen(); }

// Takes ownership of the new line; nullptr leaves the window without one. line_ is cleared while
// the old line still exists. The move then destroys the old line, so SetLine must follow directly,
// before anything is written through line_.
void TCodiForm::SetSerialLine(std::unique_ptr<SerialLineOut> line)
{
    line_.Clear();
    serial_ = std::move(line);
    line_.SetLine(serial_.get());
}

// Brings the serial line into step with CodiPortNum, which the caller has set. There are three
// outcomes: no line for "none" or a refused port, an open line, or a logged failure with the port
// still chosen.
void TCodiForm::CodiPortBoxChange()
{
    try {
        // The old port is released before anything else, even when the same number is chosen
        // again, because a port still held could not be opened a second time.
        SetSerialLine(nullptr);
        StatusLabel->clear();
        if (CodiPortNum > 0) {
            // An empty text means the port is free for this use; any other text is the reason
            // shown to the operator.
            const QString refusal = SerialPortOwners().Refusal(CodiPortNum, PortFunction::Codi);
            if (!refusal.isEmpty()) {
                // Reset before the warning, so that the box shows "none" and the registry reads no
                // port for this window while the message is up.
                CodiPortNum = 0;
                FillPortBox();
                Prompt().Warning(refusal);
                return;
            }
        }
        FillPortBox();
        if (CodiPortNum <= 0)
            return;
        auto port = std::make_unique<TimingSerialPort>(QStringLiteral("CodiSerial"));
        port->SetPortNumber(CodiPortNum);
        // No parity, 8 data bits and 1 stop bit, as the label beside the port box says.
        port->SetLineSettings(SerialLineSettings{9600, u'N', 8, 1});
        if (port->Open()) {
            // Ownership passes on only after a successful open. A port that failed is destroyed
            // when this method returns, and serial_ stays empty.
            SetSerialLine(std::move(port));
            StatusLabel->setText(QStringLiteral("Port ") + QString::number(CodiPortNum) + QStringLiteral(" open"));
            return;
        }
        const QString text =
            QStringLiteral("CODI serial port ") + QString::number(CodiPortNum) + QStringLiteral(" could not be opened");
        LogError(Unit, 8614, text);
        // CodiPortNum is left alone here, so the box goes on showing the port that failed and the
        // operator can choose it again to retry.
        StatusLabel->setText(text);
    }
    LOG_CATCH(Unit, 8615)
}

// ---------------------------------------------------------------- routines

void TCodiForm::ResetButtonClick()
{
    try {
        // The edits are copied into output_ before Reset runs, so the reset works with the
        // positions, colour and font now in the window.
        output_.Fields = FieldSettings();
        output_.Reset();
    }
    LOG_CATCH(Unit, 8616)
}

// The routines down to CodiClearPlace are plain hand-overs to output_; times are in milliseconds.
void TCodiForm::SetCodiCountFromTime(int32_t ms) { output_.SetCodiCountFromTime(ms); }
void TCodiForm::StartCodiPrimaryCount() { output_.StartCodiPrimaryCount(); }
void TCodiForm::CodiCountFrom(int32_t ms) { output_.CodiCountFrom(ms); }
void TCodiForm::CodiStopAt(int32_t ms, const QString& place, int32_t toBeatMs)
{
    output_.CodiStopAt(ms, place, toBeatMs);
}
void TCodiForm::CodiShowSpeed(const QString& speed) { output_.CodiShowSpeed(speed); }
void TCodiForm::CodiDisplayTimeToBeat(int32_t ms) { output_.CodiDisplayTimeToBeat(ms); }
void TCodiForm::CodiClearTimeToBeat() { output_.CodiClearTimeToBeat(); }
void TCodiForm::CodiClearPlace() { output_.CodiClearPlace(); }
int32_t TCodiForm::CodiToBeat(int whoIAm, int runNumber, int resultWanted) const
{
    // The :: reaches the free function of the same name; without it the method would call itself.
    return ::CodiToBeat(whoIAm, runNumber, resultWanted);
}

void TCodiForm::StartCountButtonClick()
{
    try {
        // The clock counts up from 2:03.40.
        SetCodiCountFromTime(123400);
        // The starting value has to be set before the count starts: 123400 ms is 2 × 60000 + 3400.
        StartCodiPrimaryCount();
    }
    LOG_CATCH(Unit, 8617)
}

void TCodiForm::StopCountButtonClick()
{
    try {
        // Sample values for trying the display: 154560 ms is 2:34.56, and the time to beat, 157850
        // ms, is 2:37.85.
        CodiStopAt(154560, QStringLiteral("(89)"), 157850);
    }
    LOG_CATCH(Unit, 8618)
}

// ---------------------------------------------------------------- events

void TCodiForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        // The set-up window's list, used while portItems_ is empty, can change without a signal to
        // this window, so the box is refilled at each showing.
        FillPortBox();
    }
    LOG_CATCH(Unit, 8619)
}

// Returning true swallows the event before the list sees it, so a typed "5" or an arrow key
// changes nothing. Key releases are swallowed as well as presses, and mouse events go through.
bool TCodiForm::eventFilter(QObject* watched, QEvent* event)
{
    // Typing never chooses in a list: only the list does. The keys that
    // move the focus or close the window still work.
    if (qobject_cast<QComboBox*>(watched) && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // These are passed on because the dialog needs them for moving the focus and for closing.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape)
            return QDialog::eventFilter(watched, event);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

TCodiForm* CodiForm() { return instance; }
