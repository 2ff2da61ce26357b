/*
 * Actions from the controls, calls from other screens and the one-second timer are handed to
 * DakOutput, and ShowOutput and ShowSeries then copy its state back into the controls, so a choice
 * it does not take disappears from the window again. The serial port is the exception: its number
 * lives in DakPortNum, is checked with the port registry here and only then passed on. UDP
 * settings also go back to the peripheral settings after each change, with the check mark
 * DakOutput accepted. The grid must be filled before ShowOutput runs, because that selects a row
 * only among those the grid already has.
 */
#include "timing/devices/DakForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/TextHelpers.h"
#include "timing/devices/PortListItems.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/UdpDatagramSender.h"
#include "timing/devices/input/PortOwnership.h"

namespace {

// Passed to LOG_CATCH together with a number that is used at one place only, so an entry can be
// traced to its handler. A new handler needs a number of its own.
const QString Unit = QStringLiteral("Dak");

// Set by the last statement of the constructor, so DakForm() still gives nullptr while the window
// is being built.
TDakForm* instance = nullptr;

// Stands for port 0 in the box. FillPortBox compares the first item of a list with this exact text
// and puts it in front when it differs.
const QString NoPort = QStringLiteral("none");

// The column ruler over the text area: the text after ">>" lines up with it.
QString RulerTens()
{
    // Two blanks take the place of the ">>". Each step adds nine blanks and one digit, so the 1
    // stands in column 10 and the 2 in column 20; the remainder keeps column 100 to a single
    // character, 0.
    QString s = QStringLiteral("  ");
    for (int i = 1; i <= DakSerialTextWidth / 10; ++i)
        s += QString(9, u' ') + QString::number(i % 10);
    return s;
}

// Column 1 shows 1, column 9 shows 9 and column 10 shows 0, which puts each 0 right under its tens
// digit.
QString RulerUnits()
{
    QString s = QStringLiteral("  ");
    for (int i = 1; i <= DakSerialTextWidth; ++i)
        s += QChar(u'0' + i % 10);
    return s;
}

// A negative number counts as no port, like 0.
QString PortText(int port) { return port > 0 ? QString::number(port) : NoPort; }

}  // namespace

// The logic is made first because the controls take starting values from it. The signals are
// connected after those values are set, so building the window changes nothing in DakOutput.
TDakForm::TDakForm(QWidget* parent, DakClock* clock) : QDialog(parent)
{
    setObjectName(QStringLiteral("DakForm"));
    setWindowTitle(QStringLiteral("Dak Control"));

    // The output gets a plain pointer to the sender, which must outlive it. The header declares
    // sender_ before output_, so output_ is destroyed first; keep that order.
    sender_ = std::make_unique<UdpDatagramSender>(Unit);
    output_ = std::make_unique<DakOutput>(clock, sender_.get());
    output_->SetOpener(OpenDakSerialLine);

    // Port and speed of the screens.
    DakPortBox = new QComboBox(this);
    DakPortBox->setObjectName(QStringLiteral("DakPortBox"));
    DakPortBox->setEditable(false);
    DakPortBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    DakPortBox->installEventFilter(this);
    FastDataRadio = new QCheckBox(QStringLiteral("Fast Output (same data, don't use serial)"), this);
    FastDataRadio->setObjectName(QStringLiteral("FastDataRadio"));
    // Not connected yet, so this does not reach DakOutput. The ShowOutput call at the end of the
    // constructor replaces it with the logic's own value.
    FastDataRadio->setChecked(true);
    auto* portRow = new QHBoxLayout;
    auto* portLabel = new QLabel(QStringLiteral("Serial Port (9600 E81)"), this);
    portRow->addWidget(portLabel);
    portRow->addWidget(DakPortBox);
    portRow->addSpacing(20);
    portRow->addWidget(FastDataRadio);
    portRow->addStretch(1);

    // The two UDP targets.
    auto* udpBox = new QGroupBox(QStringLiteral("UDP"), this);
    auto* udpGrid = new QGridLayout(udpBox);
    auto makeEdit = [this](const char* name, int width) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(width);
        return e;
    };
    UDPIPEdit1 = makeEdit("UDPIPEdit1", 140);
    UDPPortEdit1 = makeEdit("UDPPortEdit1", 60);
    UDPCheckBox1 = new QCheckBox(QStringLiteral("Send via UDP"), this);
    UDPCheckBox1->setObjectName(QStringLiteral("UDPCheckBox1"));
    UDPIPEdit2 = makeEdit("UDPIPEdit2", 140);
    UDPPortEdit2 = makeEdit("UDPPortEdit2", 60);
    UDPCheckBox2 = new QCheckBox(QStringLiteral("Send via UDP"), this);
    UDPCheckBox2->setObjectName(QStringLiteral("UDPCheckBox2"));
    udpGrid->addWidget(new QLabel(QStringLiteral("IP Address"), udpBox), 0, 1);
    udpGrid->addWidget(new QLabel(QStringLiteral("Port"), udpBox), 0, 2);
    udpGrid->addWidget(new QLabel(QStringLiteral("1st UDP output"), udpBox), 1, 0);
    udpGrid->addWidget(UDPIPEdit1, 1, 1);
    udpGrid->addWidget(UDPPortEdit1, 1, 2);
    udpGrid->addWidget(UDPCheckBox1, 1, 3);
    udpGrid->addWidget(new QLabel(QStringLiteral("2nd UDP output, sends the same data..."), udpBox), 2, 0);
    udpGrid->addWidget(UDPIPEdit2, 2, 1);
    udpGrid->addWidget(UDPPortEdit2, 2, 2);
    udpGrid->addWidget(UDPCheckBox2, 2, 3);

    // The display choice and the custom text.
    DisplayTypeRadio = new QGroupBox(QStringLiteral("Display (frame)"), this);
    DisplayTypeRadio->setObjectName(QStringLiteral("DisplayTypeRadio"));
    DisplayTypeButtons = new QButtonGroup(this);
    auto* radioLayout = new QVBoxLayout(DisplayTypeRadio);
    const QString choices[] = {
        QStringLiteral("Blank (1)"),   QStringLiteral("Time (1)"), QStringLiteral("Test (2)   blank and stop"),
        QStringLiteral("Single Page"), QStringLiteral("Series"),   QStringLiteral("Custom")};
    // The index becomes the button's id, and the id is the choice number exchanged with DakOutput:
    // 0 is Blank, 3 Single Page, 5 Custom. Reordering the texts would change what each button
    // does.
    for (int i = 0; i < 6; ++i) {
        auto* b = new QRadioButton(choices[i], DisplayTypeRadio);
        b->setObjectName(QStringLiteral("DisplayTypeRadio%1").arg(i));
        DisplayTypeButtons->addButton(b, i);
        radioLayout->addWidget(b);
    }
    SetCustomFrameButton = new QPushButton(QStringLiteral("Set Custom Frame"), this);
    SetCustomFrameButton->setObjectName(QStringLiteral("SetCustomFrameButton"));
    SetCustomTextButton = new QPushButton(QStringLiteral("Set Custom Text"), this);
    SetCustomTextButton->setObjectName(QStringLiteral("SetCustomTextButton"));
    auto* customColumn = new QVBoxLayout;
    customColumn->addWidget(SetCustomFrameButton);
    customColumn->addWidget(SetCustomTextButton);
    customColumn->addStretch(1);

    // The series.
    auto* seriesBox = new QGroupBox(QStringLiteral("Series"), this);
    auto* seriesLayout = new QVBoxLayout(seriesBox);
    SeriesFrameLabel = new QLabel(seriesBox);
    SeriesFrameLabel->setObjectName(QStringLiteral("SeriesFrameLabel"));
    SeriesFrameLabel->setTextFormat(Qt::PlainText);
    SecondsPerPageEdit = new QSpinBox(seriesBox);
    SecondsPerPageEdit->setObjectName(QStringLiteral("SecondsPerPageEdit"));
    // The range comes before the value, because a spin box clamps a value to the range it has at
    // that moment and the default range ends at 99.
    SecondsPerPageEdit->setRange(1, 100);
    SecondsPerPageEdit->setValue(output_->SecondsPerPage);
    // Set with the arrows only.
    if (auto* edit = SecondsPerPageEdit->findChild<QLineEdit*>())
        edit->setReadOnly(true);
    SecondsPerPageEdit->setContextMenuPolicy(Qt::NoContextMenu);
    auto* seriesTop = new QHBoxLayout;
    seriesTop->addWidget(new QLabel(QStringLiteral("Seconds per page"), seriesBox));
    seriesTop->addWidget(SecondsPerPageEdit);
    seriesTop->addSpacing(20);
    seriesTop->addWidget(SeriesFrameLabel, 1);
    SeriesGrid = new QTableWidget(1, 2, seriesBox);
    SeriesGrid->setObjectName(QStringLiteral("SeriesGrid"));
    SeriesGrid->setHorizontalHeaderLabels({QStringLiteral("Page #"), QStringLiteral("      Page Text")});
    SeriesGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Pages are laid out in columns: a fixed-pitch font shows them as the
    // board does. The number column is as wide as its title.
    SeriesGrid->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    SeriesGrid->setColumnWidth(
        0, SeriesGrid->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Page #")) + 16);
    // Wide enough that a long page is scrolled sideways and not shortened with dots.
    SeriesGrid->setColumnWidth(1, 4000);
    SeriesGrid->verticalHeader()->setVisible(false);
    SeriesGrid->verticalHeader()->setDefaultSectionSize(SeriesGrid->fontMetrics().lineSpacing() + 6);
    SeriesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SeriesGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    SeriesGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    SeriesGrid->setMinimumHeight(110);
    seriesLayout->addLayout(seriesTop);
    seriesLayout->addWidget(SeriesGrid);

    // What went out last.
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Five lines, one for each that ShowOutput writes: two rulers, the sent line, the frame line
    // and the custom line. Without wrapping, the texts stay under their ruler columns.
    Memo->setFixedHeight(Memo->fontMetrics().lineSpacing() * 5 + 2 * Memo->frameWidth() + 30);

    CloseButton = new QPushButton(QStringLiteral("&Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));

    auto* middle = new QHBoxLayout;
    middle->addWidget(DisplayTypeRadio);
    middle->addLayout(customColumn);
    middle->addWidget(seriesBox, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(portRow);
    layout->addWidget(udpBox);
    layout->addLayout(middle, 1);
    layout->addWidget(Memo);
    layout->addLayout(buttons);
    resize(760, 560);

    DakTimer = new QTimer(this);
    DakTimer->setObjectName(QStringLiteral("DakTimer"));
    DakTimer->setInterval(1000);

    // This signal comes from the user only, so refilling the box in FillPortBox does not lead back
    // here. It also comes when the same item is chosen again, which runs the whole port change
    // once more.
    connect(DakPortBox, &QComboBox::activated, this, [this](int index) {
        // An exception must not leave a slot and run into Qt's event loop, so it is caught and
        // logged here; the other handlers with LOG_CATCH do the same.
        try {
            DakPortNum = static_cast<int32_t>(StrToInt64Safe(PortListValue(DakPortBox, index)));
            DakPortBoxChange();
        }
        LOG_CATCH(Unit, 16511)
    });
    // Clicked, not toggled: the code sets these boxes itself in UDPCheckBoxClick, UDPEditChange
    // and RestoreUDPOutputs, and toggled would call the handler again from there.
    connect(UDPCheckBox1, &QCheckBox::clicked, this, [this] { UDPCheckBoxClick(1); });
    connect(UDPCheckBox2, &QCheckBox::clicked, this, [this] { UDPCheckBoxClick(2); });
    // Sent for the user's edits but not for setText, so RestoreUDPOutputs can fill the boxes
    // without unchecking the target.
    for (QLineEdit* e : {UDPIPEdit1, UDPPortEdit1})
        connect(e, &QLineEdit::textEdited, this, [this] { UDPEditChange(1); });
    for (QLineEdit* e : {UDPIPEdit2, UDPPortEdit2})
        connect(e, &QLineEdit::textEdited, this, [this] { UDPEditChange(2); });
    // Toggled also comes when ShowOutput sets the box, but that only writes back the value just
    // read from the logic.
    connect(FastDataRadio, &QCheckBox::toggled, this, [this](bool checked) { output_->FastDataRadio = checked; });
    // idClicked comes from the user only: the program's choices go through
    // SetDisplayChoice.
    connect(DisplayTypeButtons, &QButtonGroup::idClicked, this, &TDakForm::DisplayTypeRadioClick);
    connect(SetCustomFrameButton, &QPushButton::clicked, this, [this] {
        output_->SetCustomFrameClick();
        ShowOutput();
    });
    connect(SetCustomTextButton, &QPushButton::clicked, this, [this] {
        output_->SetCustomTextClick();
        ShowOutput();
    });
    connect(SecondsPerPageEdit, &QSpinBox::valueChanged, this, [this](int v) { output_->SecondsPerPage = v; });
    // The grid counts rows from 0 and DakOutput counts pages from 1, so a click on the top row is
    // passed on as 1.
    connect(SeriesGrid, &QTableWidget::cellClicked, this, [this](int row, int) { SeriesGridClick(row + 1); });
    connect(DakTimer, &QTimer::timeout, this, &TDakForm::DakTimerTimer);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);

    // The function reads DakPortNum each time it is called, so a new number counts without being
    // reported. The last argument is the key under which the destructor removes it.
    SerialPortOwners().SetProvider(
        PortFunction::Dak, [this] { return static_cast<int>(DakPortNum); }, this);
    // The list follows the set-up window's presence poll.
    if (TTimingTestForm* setup = TimingTestForm())
        connect(&setup->Ports, &TimerPortController::PortItemsChanged, this, &TDakForm::SetPortItems);
    FillPortBox();
    ShowSeries();
    ShowOutput();
    DakTimer->start();
    instance = this;
}

TDakForm::~TDakForm()
{
    // The registered function holds a pointer to this window and must be gone before the window
    // is.
    SerialPortOwners().RemoveProvider(PortFunction::Dak, this);
    // If another window has been created since, the pointer belongs to that one and stays.
    if (instance == this)
        instance = nullptr;
}

// ---------------------------------------------------------------- port

void TDakForm::SetPortItems(const QStringList& items)
{
    try {
        // Kept, not just shown: FillPortBox builds the box again after each port change and
        // whenever the window is shown.
        portItems_ = items;
        FillPortBox();
    }
    LOG_CATCH(Unit, 16512)
}

void TDakForm::FillPortBox()
{
    // Until the presence poll hands a list over, the list the main window
    // gave the set-up window at start-up.
    QStringList items = portItems_;
    if (items.isEmpty() && TimingTestForm())
        items = TimingTestForm()->TimerPortItems;
    // The empty test must come first, since front() needs an item. With the ports 3 and 5 present
    // and 7 chosen, the box ends up with none, 3, 5, 7 and shows 7.
    if (items.isEmpty() || items.front() != NoPort)
        items.prepend(NoPort);
    // The port chosen stays in the list while it is chosen, present or not.
    const QString shown = PortText(DakPortNum);
    if (!items.contains(shown))
        items << shown;
    FillPortList(DakPortBox, items, shown);
}

void TDakForm::DakPortBoxChange()
{
    try {
        if (DakPortNum > 0) {
            // An empty text means the port may be used. DakPortNum already holds the new number
            // here, so the registry sees it as this window's port too; the second argument tells
            // it who is asking.
            const QString refusal = SerialPortOwners().Refusal(DakPortNum, PortFunction::Dak);
            if (!refusal.isEmpty()) {
                // Cleared before anything else, so that the registry and FillPortBox both see no
                // port. If port 4 is refused, the number goes from 4 to 0, the line is closed, the
                // box shows none, and 4 is never passed to the output.
                DakPortNum = 0;
                output_->DakPortBoxChange(NoPort);
                FillPortBox();
                // The warning comes last, when number, line and box agree, so code that runs while
                // it is open meets a settled state.
                Prompt().Warning(refusal);
                return;
            }
        }
        FillPortBox();
        output_->DakPortBoxChange(PortText(DakPortNum));
    }
    LOG_CATCH(Unit, 16513)
}

// ---------------------------------------------------------------- UDP

void TDakForm::UDPCheckBoxClick(int target)
{
    try {
        QCheckBox* box = target == 1 ? UDPCheckBox1 : UDPCheckBox2;
        QLineEdit* ip = target == 1 ? UDPIPEdit1 : UDPIPEdit2;
        QLineEdit* port = target == 1 ? UDPPortEdit1 : UDPPortEdit2;
        // The box has already changed when the click arrives, so isChecked() is what the user
        // wants. The result is what DakOutput grants, and the box takes it before the settings are
        // stored, because StoreUDPSettings reads the box.
        const bool checked = output_->UDPCheckBoxClick(target, box->isChecked(), ip->text(), port->text());
        box->setChecked(checked);
        StoreUDPSettings(target);
    }
    LOG_CATCH(Unit, 16514)
}

void TDakForm::UDPEditChange(int target)
{
    try {
        // A target sends to the address and port taken when its box was
        // checked. An edit unchecks it, so the saved target is never checked
        // with an address other than the one in use (after a restart it would
        // feed another board); checking again takes the new one.
        QCheckBox* box = target == 1 ? UDPCheckBox1 : UDPCheckBox2;
        if (box->isChecked()) {
            box->setChecked(false);
            // Setting the box by code sends no click, so the logic has to be told here. The first
            // keystroke switches the target off; later ones find the box unchecked and only store
            // the text.
            output_->UDPCheckBoxClick(target, false, QString(), QString());
        }
        StoreUDPSettings(target);
    }
    LOG_CATCH(Unit, 16526)
}

void TDakForm::StoreUDPSettings(int target)
{
    try {
        // A reference, so the assignments below change the settings in place. The array is indexed
        // by the target number, 1 or 2.
        DakUDPOutputType& saved = PeripheralSettings().DakUDP[target];
        saved.IP = (target == 1 ? UDPIPEdit1 : UDPIPEdit2)->text();
        saved.Port = (target == 1 ? UDPPortEdit1 : UDPPortEdit2)->text();
        saved.SendViaUDP = (target == 1 ? UDPCheckBox1 : UDPCheckBox2)->isChecked();
    }
    LOG_CATCH(Unit, 16515)
}

void TDakForm::RestoreUDPOutputs()
{
    try {
        // A copy, because StoreUDPSettings below writes to the live entries; this way all steps
        // work from the values as they were saved.
        const FixedArray<DakUDPOutputType, 2> saved = PeripheralSettings().DakUDP;
        for (int n = 1; n <= 2; ++n) {
            (n == 1 ? UDPIPEdit1 : UDPIPEdit2)->setText(saved[n].IP);
            (n == 1 ? UDPPortEdit1 : UDPPortEdit2)->setText(saved[n].Port);
        }
        output_->RestoreUDPOutputs(saved);
        // The boxes show what DakOutput accepted, not what was saved. A target saved as checked
        // but not accepted ends up unchecked, and is then stored that way too.
        for (int n = 1; n <= 2; ++n) {
            (n == 1 ? UDPCheckBox1 : UDPCheckBox2)->setChecked(output_->UDPTarget(n).Checked);
            StoreUDPSettings(n);
        }
    }
    LOG_CATCH(Unit, 16516)
}

// ---------------------------------------------------------------- callers

void TDakForm::SendToDak(int Frame, const QString& s)
{
    try {
        output_->SendToDak(Frame, s);
        ShowOutput();
    }
    LOG_CATCH(Unit, 16517)
}

void TDakForm::ClearSeries()
{
    try {
        output_->ClearSeries();
        // The grid goes first, so that ShowOutput compares the current page with the new number of
        // rows.
        ShowSeries();
        ShowOutput();
    }
    LOG_CATCH(Unit, 16518)
}

void TDakForm::AddToSeries(const QString& s)
{
    try {
        output_->AddToSeries(s);
        // Only the grid is refreshed; the other controls follow with the next ShowOutput.
        ShowSeries();
    }
    LOG_CATCH(Unit, 16519)
}

void TDakForm::StartSeries(int FrameNum)
{
    try {
        output_->StartSeries(FrameNum);
        ShowOutput();
    }
    LOG_CATCH(Unit, 16520)
}

void TDakForm::SetDisplayChoice(int choice)
{
    try {
        // False marks a choice made by the program; DisplayTypeRadioClick passes true for the
        // user's.
        output_->DisplayTypeRadioClick(choice, false);
        ShowOutput();
    }
    LOG_CATCH(Unit, 16521)
}

int TDakForm::DisplayChoice() const { return output_->DisplayChoice(); }

bool TDakForm::FastData() const { return output_->FastDataRadio; }

// ---------------------------------------------------------------- user

void TDakForm::DisplayTypeRadioClick(int choice)
{
    try {
        output_->DisplayTypeRadioClick(choice, true);
        // Qt has already checked the clicked button. If DakOutput keeps its earlier choice, this
        // puts the mark back: a click on Series (4) that leaves the choice at 1 ends with button 1
        // checked.
        ShowOutput();
    }
    LOG_CATCH(Unit, 16522)
}

void TDakForm::SeriesGridClick(int row)
{
    try {
        // The one blank row of an empty series can be clicked as well and sends 1, so the row
        // number does not prove that a page exists.
        output_->SeriesRowClick(row);
        ShowOutput();
    }
    LOG_CATCH(Unit, 16523)
}

void TDakForm::DakTimerTimer()
{
    try {
        output_->DakTimerTimer();
        // Run after each step because the step may change the texts, the current page or whether
        // the timer should go on.
        ShowOutput();
    }
    LOG_CATCH(Unit, 16524)
}

// ---------------------------------------------------------------- mirror

void TDakForm::ShowSeries()
{
    const QStringList& pages = output_->SeriesPages();
    // An empty series is one empty row.
    const int rows = std::max<int>(1, static_cast<int>(pages.size()));
    // Rows that stay keep their items, removed rows lose theirs, and added rows start without any,
    // hence the null test in the loop.
    SeriesGrid->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const bool page = r < pages.size();
        // With no pages there is still row 0: 0 < 0 is false, both cells become empty and pages[0]
        // is not read.
        const QString cells[] = {page ? DakOutput::SeriesPageNumberText(r + 1) : QString(),
                                 page ? pages[r] : QString()};
        for (int c = 0; c < 2; ++c) {
            QTableWidgetItem* item = SeriesGrid->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                // The grid takes ownership of the item.
                SeriesGrid->setItem(r, c, item);
            }
            if (item->text() != cells[c])
                item->setText(cells[c]);
        }
    }
}

void TDakForm::ShowOutput()
{
    const DakOutput& o = *output_;
    {
        const QSignalBlocker block(DisplayTypeButtons);
        // A choice without a button gives nullptr, and the present mark stays.
        if (QAbstractButton* b = DisplayTypeButtons->button(o.DisplayChoice()); b && !b->isChecked())
            b->setChecked(true);
    }
    if (FastDataRadio->isChecked() != o.FastDataRadio)
        FastDataRadio->setChecked(o.FastDataRadio);
    if (SeriesFrameLabel->text() != o.SeriesFrameLabel)
        SeriesFrameLabel->setText(o.SeriesFrameLabel);
    // Pages count from 1: page 3 selects row 2. A page number below 1 or beyond the grid leaves
    // the selection alone.
    if (o.CurrentSeriesPage >= 1 && o.CurrentSeriesPage <= SeriesGrid->rowCount() &&
        SeriesGrid->currentRow() != o.CurrentSeriesPage - 1) {
        const QSignalBlocker block(SeriesGrid);
        SeriesGrid->selectRow(o.CurrentSeriesPage - 1);
    }
    const QString text =
        RulerTens() + u'\n' + RulerUnits() + u'\n' + o.SentLine + u'\n' + o.FrameLine + u'\n' + o.CustomLine;
    // Setting the text resets the scroll position and any selection, so an unchanged text is left
    // alone; otherwise they would be lost at every tick.
    if (Memo->toPlainText() != text)
        Memo->setPlainText(text);
    // Starting a running timer begins its interval again. SendToDak comes through here too, so
    // without the isActive() test a screen sending every 100 ms would keep putting off the 1000 ms
    // tick and it would never come.
    if (o.TimerEnabled() && !DakTimer->isActive())
        DakTimer->start();
    else if (!o.TimerEnabled() && DakTimer->isActive())
        DakTimer->stop();
}

// ---------------------------------------------------------------- events

void TDakForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        // DakPortNum is public and may have been set without DakPortBoxChange, so the box is
        // brought into line before it is seen.
        FillPortBox();
        ShowSeries();
        ShowOutput();
    }
    LOG_CATCH(Unit, 16525)
}

bool TDakForm::eventFilter(QObject* watched, QEvent* event)
{
    // Typing never changes the port: only a choice from the list does.
    if (watched == DakPortBox && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return true;
    // Everything else, such as mouse events, goes on as usual, so the list can still be opened and
    // used.
    return QDialog::eventFilter(watched, event);
}

TDakForm* DakForm() { return instance; }
