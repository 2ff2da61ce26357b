#pragma once
// The window "Timing Log to Serial Port": the choice of the serial port that
// every timing-log line is sent to (9600 N81), kept as SerialPortForLog with
// the defaults file's peripheral settings. The port itself is the program's
// log port (timing/devices/input/TimingLogPort.h). The window exists from
// start-up to the end of the program; the main window shows it modally.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class TLogSerialOutputForm : public QDialog {
    Q_OBJECT

public:
    explicit TLogSerialOutputForm(QWidget* parent = nullptr);
    ~TLogSerialOutputForm() override;

    // Items of the port selector (ComboBox1): "none" and the port numbers
    // present, filled by the main window at start-up and kept up to date by
    // the timing set-up window.
    QStringList ComboBox1Items;
    // Sets the port and opens it (the defaults file at start-up).
    void OpenLogSerialPort(int port);

    // The user chose an item of the box; a port another function holds is
    // refused and the box goes back to "none".
    void ComboBox1Change(const QString& itemText);
    // Shows or hides "Use for USCSA data output for video" (a collegiate
    // event shows it).
    void ShowUSCSACheckBox(bool shown);

    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QCheckBox* USCSACheckBox = nullptr;
    QPushButton* CloseButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The window of the run; nullptr before it is created and after it is gone.
TLogSerialOutputForm* LogSerialOutputForm();
