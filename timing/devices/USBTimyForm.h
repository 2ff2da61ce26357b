#pragma once
// The USB Timy window "USB Timy Control - courtesy of ALGE": the Timy's
// devices, Open and Close, the driver's messages, the raw and the input
// lines, commands, the driver's log and the firmware update. It is thin over
// the USB link (UsbTimyLink), which is the driver's handler and keeps what
// the window shows; the window mirrors it and hands the buttons back.
//
// One instance exists from start-up to the end of the program; its creation
// sets up the driver (the link's Init).

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class UsbTimyLink;

class TUSBTimyForm : public QDialog {
    Q_OBJECT

public:
    // link: the link the window shows; nullptr takes the set-up window's
    // (a link of the window's own when there is none).
    explicit TUSBTimyForm(QWidget* parent = nullptr, UsbTimyLink* link = nullptr);
    ~TUSBTimyForm() override;

    UsbTimyLink& Link() { return *link_; }

    // ---- handlers
    void OpenClick();
    void CloseClick();
    void SearchClick();
    void FlashClick();
    void FlashStateClick();
    void ConnectionStateClick();
    void SendCommandClick();
    void LogClick();
    void ComboBox1Change();
    // "click here for Timy USB driver": the driver page in the browser.
    void Label8Click();
    // Mirrors the link into the controls.
    void ShowValues();

    // ---- controls
    QPushButton* OpenButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* SearchButton = nullptr;
    QPushButton* FlashButton = nullptr;
    QPushButton* FlashStateButton = nullptr;
    QPushButton* ConnectionStateButton = nullptr;
    QPushButton* SendCommandButton = nullptr;
    QPushButton* LogButton = nullptr;
    QLineEdit* CommandEdit = nullptr;
    QCheckBox* WithCRCheckBox = nullptr;
    QLineEdit* FlashFileEdit = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPlainTextEdit* Messages = nullptr;
    QPlainTextEdit* RawChunk = nullptr;
    QPlainTextEdit* USBInput = nullptr;
    QPlainTextEdit* ErrorMemo = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label8 = nullptr;

private:
    void buildWindow();
    UsbTimyLink* link_ = nullptr;
    UsbTimyLink* ownLink_ = nullptr;
};

// The window of the run; nullptr before it is created and after it is gone.
TUSBTimyForm* USBTimyForm();
