#pragma once
// The window that sends a message to the Quorvane live results service: the
// message shown on the race's page, for good, for some minutes or until
// timing resumes, or cleared, and optionally the same basic send or clear to
// FIS Live. Send queues the message for the upload and closes. It exists
// from start-up to the end of the program; the main window and the timing
// screens show it without waiting.

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TRTMessageForm : public QDialog {
    Q_OBJECT

public:
    explicit TRTMessageForm(QWidget* parent = nullptr);
    ~TRTMessageForm() override;

    // What the main window gives: FIS Live is switched on for the race, and
    // a message (empty: clear) sent there.
    std::function<bool()> FISLiveActive;
    std::function<void(const QString&)> SendToFISLive;

    QRadioButton* RadioButton1 = nullptr;  // "Clear any Message"
    QRadioButton* RadioButton2 = nullptr;  // "Send Message"
    QRadioButton* RadioButton3 = nullptr;  // "Send Message and then erase after "
    QRadioButton* RadioButton4 = nullptr;  // "Send Message, erase when timing resumes"
    QComboBox* MinutesCombo = nullptr;     // 5 .. 120, chosen from the list only
    QLabel* MinutesLabel = nullptr;
    QComboBox* MessageCombo = nullptr;  // typed or one of the usual messages
    QCheckBox* FISLiveCheckBox = nullptr;
    QPushButton* SendButton = nullptr;

    // The FIS Live box follows whether FIS Live is on.
    void FormShow();
    // Clearing empties the message; the FIS Live box is there for a plain
    // send or clear while FIS Live is on.
    void RadioButton1Click();
    // Queues the message (task "M"), sends to FIS Live when asked, closes.
    void SendButtonClick();
    // A run has started: a message meant to last until timing resumes is
    // cleared now.
    void ClearWhenTimingResumes();

protected:
    void showEvent(class QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FISLiveOn() const;
};

// The window of the run; nullptr before it is created and after it is gone.
TRTMessageForm* RTMessageForm();
