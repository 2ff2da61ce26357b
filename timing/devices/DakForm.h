#pragma once
// The Dak scoreboard window. Its UDP outputs are kept with the defaults file's
// peripheral settings; its port number is held here.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>
#include <cstdint>

class TDakForm : public QDialog {
    Q_OBJECT

public:
    explicit TDakForm(QWidget* parent = nullptr);
    ~TDakForm() override;

    // The port number in the port box (0 none).
    int32_t DakPortNum = 0;
    // Closes the Dak serial port and reopens it on DakPortNum (until the Dak
    // output is built, no port is opened and that is logged once).
    void DakPortBoxChange();
};

// The window of the run; nullptr before it is created and after it is gone.
TDakForm* DakForm();
