#pragma once
// The Vola event database link of the run: it keeps the snapshot of the Vola
// race in hand, writes the changed runs back after each save and checks that
// the Vola program is closed before one of its events is opened. It exists
// from start-up to the end of the program and is never shown.

#include <QDialog>
#include <functional>

#include "exchange/VolaLink.h"

class TVola2Form : public QDialog {
    Q_OBJECT

public:
    explicit TVola2Form(QWidget* parent = nullptr);
    ~TVola2Form() override;

    // After a successful save of a Vola event's race: the runs 1 and 2 of the
    // current half that changed since the snapshot go into the event's times
    // tables.
    void Vola2SaveTimes();
    // The race just loaded or created becomes the snapshot.
    void VolaRaceOpened();
    // While the Vola program runs, the warning with Abort and Retry; Retry
    // looks again. False for Abort, which closes the program through its
    // normal shut-down (the race is saved there).
    bool CheckVolaOpen();

    VolaLink Link;
    // Whether the Vola program runs: the process list by default.
    std::function<bool()> VolaIsRunning;
    // Closes the program as its Exit does; by default the main window gets a
    // close request once the event loop runs again.
    std::function<void()> CloseProgram;
};

// The window of the run; nullptr before it is created and after it is gone.
TVola2Form* Vola2Form();
