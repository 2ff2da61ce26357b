#pragma once
// The window "Timing Log to Serial Port" that echoes the timing log to a serial
// port; the port number is kept with the defaults file's peripheral settings.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>
#include <QStringList>

class TLogSerialOutputForm : public QDialog {
    Q_OBJECT

public:
    explicit TLogSerialOutputForm(QWidget* parent = nullptr);
    ~TLogSerialOutputForm() override;

    // Items of the port selector (ComboBox1): "none" and the port numbers
    // offered, filled by the main window at start-up.
    QStringList ComboBox1Items;
    // Sets the port and opens it (no port is opened until the serial echo is
    // built).
    void OpenLogSerialPort(int port);
};

// The window of the run; nullptr before it is created and after it is gone.
TLogSerialOutputForm* LogSerialOutputForm();
