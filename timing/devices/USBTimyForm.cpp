/*
 * Builds the window and keeps it in step with a UsbTimyLink, which holds the state. Data runs in a
 * circle: a button's handler calls the link, the link changes its public values, and ShowValues
 * copies them back into the controls, either through the Changed signal or by a direct call at the
 * end of a handler. The controls hold little of their own beyond the command, the CR choice and
 * the firmware file name. The constructor must choose the link and build the controls before
 * anything is shown, because ShowValues uses both without testing them.
 */
#include "timing/devices/USBTimyForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/TimyWebLinks.h"
#include "timing/devices/input/UsbTimyLink.h"

namespace {
// Goes to each LOG_CATCH below together with a number that belongs to one method, so a logged
// error can be traced to its handler.
const QString unit = QStringLiteral("USBTimy");
// The window constructed last, as returned by USBTimyForm(). The constructor sets it and the
// destructor clears it; the pointer does not own the window.
TUSBTimyForm* instance = nullptr;

QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QPlainTextEdit* memo(const QString& name, QWidget* parent)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setReadOnly(true);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

// Replaces the text only when it differs, since setPlainText would drop the user's selection and
// scroll position at each refresh. After a change the cursor goes to the end, so the newest lines
// are in view.
void showLines(QPlainTextEdit* memo, const QStringList& lines)
{
    const QString text = lines.join(QLatin1Char('\n'));
    if (memo->toPlainText() == text)
        return;
    memo->setPlainText(text);
    memo->moveCursor(QTextCursor::End);
}
}  // namespace

// The order matters: choose the link, build the controls, connect, then Init. With the connection
// made first, a change signalled during Init already finds finished controls to update.
TUSBTimyForm::TUSBTimyForm(QWidget* parent, UsbTimyLink* link) : QDialog(parent)
{
    setObjectName(QStringLiteral("USBTimyForm"));
    setWindowTitle(QStringLiteral("USB Timy Control - courtesy of ALGE"));
    instance = this;
    try {
        if (!link && TimingTestForm())
            link = &TimingTestForm()->Ports.UsbLink;
        if (!link)
            link = ownLink_ = new UsbTimyLink(this);
        link_ = link;
        buildWindow();
        connect(link_, &UsbTimyLink::Changed, this, [this]() { ShowValues(); });
        // Creation: Open, Close, "Send Command" and Flash start disabled; the
        // driver is set up once (the link shows "Init done" or why not).
        if (!link_->Initialized())
            link_->Init();
        // Needed even after Init: a link that was set up earlier may signal nothing now, and the
        // controls would keep the state they were built with.
        ShowValues();
    }
    LOG_CATCH(unit, 13331)
}

// The comparison keeps a window that is going away from clearing the pointer when a later window
// has already replaced it.
TUSBTimyForm::~TUSBTimyForm()
{
    if (instance == this)
        instance = nullptr;
}

// Makes and connects the controls but leaves the buttons' enabled state to ShowValues, which the
// constructor calls afterwards.
void TUSBTimyForm::buildWindow()
{
    auto* top = new QVBoxLayout(this);

    Label8 = new QLabel(QStringLiteral("<a href=\"#\">click here for Timy USB driver</a>"), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(Label8, &QLabel::linkActivated, this, [this]() { Label8Click(); });
    top->addWidget(Label8);

    auto* devices = new QHBoxLayout();
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->setMinimumWidth(120);
    OpenButton = button(QStringLiteral("OpenButton"), QStringLiteral("Open"), this);
    CloseButton = button(QStringLiteral("CloseButton"), QStringLiteral("Close"), this);
    FlashStateButton = button(QStringLiteral("FlashStateButton"), QStringLiteral("Flash State"), this);
    ConnectionStateButton = button(QStringLiteral("ConnectionStateButton"), QStringLiteral("Connection State"), this);
    LogButton = button(QStringLiteral("LogButton"), UsbTimyTexts::LogOnCaption, this);
    LogButton->setToolTip(QStringLiteral("Toggles Timy Logfile"));
    devices->addWidget(ComboBox1);
    devices->addWidget(OpenButton);
    devices->addWidget(CloseButton);
    devices->addWidget(FlashStateButton);
    devices->addWidget(ConnectionStateButton);
    devices->addWidget(LogButton);
    devices->addStretch();
    top->addLayout(devices);

    auto* command = new QHBoxLayout();
    CommandEdit = new QLineEdit(QStringLiteral("NSF?"), this);
    CommandEdit->setObjectName(QStringLiteral("CommandEdit"));
    WithCRCheckBox = new QCheckBox(QStringLiteral("With CR"), this);
    WithCRCheckBox->setObjectName(QStringLiteral("WithCRCheckBox"));
    WithCRCheckBox->setToolTip(QStringLiteral("Send Command with Carrage Return"));
    SendCommandButton = button(QStringLiteral("SendCommandButton"), QStringLiteral("Send Command"), this);
    command->addWidget(CommandEdit, 1);
    command->addWidget(WithCRCheckBox);
    command->addWidget(SendCommandButton);
    top->addLayout(command);

    auto* flash = new QHBoxLayout();
    FlashFileEdit = new QLineEdit(QStringLiteral("Timy.bin"), this);
    FlashFileEdit->setObjectName(QStringLiteral("FlashFileEdit"));
    SearchButton = button(QStringLiteral("SearchButton"), QStringLiteral("Search"), this);
    FlashButton = button(QStringLiteral("FlashButton"), QStringLiteral("Flash"), this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setVisible(false);
    flash->addWidget(FlashFileEdit, 1);
    flash->addWidget(SearchButton);
    flash->addWidget(FlashButton);
    flash->addWidget(ProgressBar1);
    top->addLayout(flash);

    // Labels sit in rows 0 and 2, each with its memo in the row below. The stretch factor given
    // with the grid lets the memos take the extra height when the window grows.
    auto* memos = new QGridLayout();
    Messages = memo(QStringLiteral("Messages"), this);
    RawChunk = memo(QStringLiteral("RawChunk"), this);
    USBInput = memo(QStringLiteral("USBInput"), this);
    ErrorMemo = memo(QStringLiteral("ErrorMemo"), this);
    memos->addWidget(new QLabel(QStringLiteral("Messages:"), this), 0, 0);
    memos->addWidget(Messages, 1, 0);
    memos->addWidget(new QLabel(QStringLiteral("Errors:"), this), 0, 1);
    memos->addWidget(ErrorMemo, 1, 1);
    memos->addWidget(new QLabel(QStringLiteral("Raw Chunk:    30 most recent lines"), this), 2, 0);
    memos->addWidget(RawChunk, 3, 0);
    memos->addWidget(new QLabel(QStringLiteral("OnUSBInput:    30 most recent lines"), this), 2, 1);
    memos->addWidget(USBInput, 3, 1);
    top->addLayout(memos, 1);

    connect(OpenButton, &QPushButton::clicked, this, [this]() { OpenClick(); });
    connect(CloseButton, &QPushButton::clicked, this, [this]() { CloseClick(); });
    connect(SearchButton, &QPushButton::clicked, this, [this]() { SearchClick(); });
    connect(FlashButton, &QPushButton::clicked, this, [this]() { FlashClick(); });
    connect(FlashStateButton, &QPushButton::clicked, this, [this]() { FlashStateClick(); });
    connect(ConnectionStateButton, &QPushButton::clicked, this, [this]() { ConnectionStateClick(); });
    connect(SendCommandButton, &QPushButton::clicked, this, [this]() { SendCommandClick(); });
    connect(LogButton, &QPushButton::clicked, this, [this]() { LogClick(); });
    connect(ComboBox1, &QComboBox::activated, this, [this]() { ComboBox1Change(); });
    resize(760, 560);
}

// Copies the whole state each time, not just what changed, so it can be called at any moment once
// the link and the controls exist.
void TUSBTimyForm::ShowValues()
{
    try {
        const UsbTimyLink& l = *link_;
        {
            // Silences the combo box while it is refilled, so that an update from the link is not
            // reported as a selection. The inner braces end the blocking before the other controls
            // are set.
            const QSignalBlocker block(ComboBox1);
            QStringList shown;
            for (int i = 0; i < ComboBox1->count(); ++i)
                shown << ComboBox1->itemText(i);
            // Refills the list only when names or order differ. With A, B shown and A, B in the
            // link the entries stay and only the index is set; with B, A they are all replaced.
            if (shown != l.Devices) {
                ComboBox1->clear();
                ComboBox1->addItems(l.Devices);
            }
            // Set after a refill as well, because clear() loses the selection. An index of -1
            // leaves the box without one.
            ComboBox1->setCurrentIndex(l.DeviceIndex);
        }
        OpenButton->setEnabled(l.OpenEnabled);
        CloseButton->setEnabled(l.CloseEnabled);
        SendCommandButton->setEnabled(l.SendEnabled);
        FlashButton->setEnabled(l.FlashEnabled);
        LogButton->setText(l.LogCaption);
        ProgressBar1->setVisible(l.ProgressVisible);
        if (ProgressBar1->value() != l.Progress)
            ProgressBar1->setValue(l.Progress);
        showLines(Messages, l.Messages);
        showLines(RawChunk, l.RawChunk);
        showLines(USBInput, l.USBInput);
        showLines(ErrorMemo, l.ErrorMemo);
    }
    LOG_CATCH(unit, 13332)
}

void TUSBTimyForm::ComboBox1Change()
{
    try {
        link_->SelectDevice(ComboBox1->currentIndex());
    }
    LOG_CATCH(unit, 13333)
}

// Hands over the shown device again before opening, so that Open works on what the box displays
// even if no activated signal came before.
void TUSBTimyForm::OpenClick()
{
    try {
        link_->SelectDevice(ComboBox1->currentIndex());
        link_->Open();
        ShowValues();
    }
    LOG_CATCH(unit, 13334)
}

void TUSBTimyForm::CloseClick()
{
    try {
        link_->Close();
        ShowValues();
    }
    LOG_CATCH(unit, 13335)
}

// Does nothing until the link is initialised. The search starts in the folder of an absolute name
// and otherwise in the home folder: /data/fw/Timy.bin gives /data/fw, the preset Timy.bin gives
// home. The field changes only when OpenFileName returns true.
void TUSBTimyForm::SearchClick()
{
    try {
        if (!link_->Initialized())
            return;
        QString file = FlashFileEdit->text();
        const QString folder = QFileInfo(file).isAbsolute() ? QFileInfo(file).absolutePath() : QDir::homePath();
        if (Prompt().OpenFileName(QStringLiteral("Timy firmware"), folder, {QStringLiteral("*.bin")}, file))
            FlashFileEdit->setText(file);
    }
    LOG_CATCH(unit, 13336)
}

// Passes the name as it stands in the field; a relative one is not joined to a folder here.
void TUSBTimyForm::FlashClick()
{
    try {
        link_->Flash(FlashFileEdit->text());
        ShowValues();
    }
    LOG_CATCH(unit, 13337)
}

// Calls no ShowValues itself, like the connection state and the command below; what the link
// changes shows up through its Changed signal.
void TUSBTimyForm::FlashStateClick()
{
    try {
        link_->ShowFlashState();
    }
    LOG_CATCH(unit, 13338)
}

void TUSBTimyForm::ConnectionStateClick()
{
    try {
        link_->ShowConnectionState();
    }
    LOG_CATCH(unit, 13339)
}

void TUSBTimyForm::SendCommandClick()
{
    try {
        link_->SendCommand(CommandEdit->text(), WithCRCheckBox->isChecked());
    }
    LOG_CATCH(unit, 13340)
}

// The caption is not switched here. ShowValues takes it from the link, so the button follows the
// link's own log state.
void TUSBTimyForm::LogClick()
{
    try {
        link_->ToggleLog();
        ShowValues();
    }
    LOG_CATCH(unit, 13341)
}

// The address is read from the settings at each click, so a changed setting counts without
// reopening the window.
void TUSBTimyForm::Label8Click()
{
    try {
        OpenTimyWebPage(TimyLinkAddress(TimyWebLinks::DriverPageSetting, TimyWebLinks::BuiltInDriverPage));
    }
    LOG_CATCH(unit, 13342)
}

TUSBTimyForm* USBTimyForm() { return instance; }
