#pragma once
// The national federation results file window.
// Until the window is built it has only the members that start-up and shut-down
// use, and the state of a results transmittal that the reports share with it;
// it exists from start-up to the end of the program.

#include <QDialog>
#include <QString>

struct TransmittalSession;

class TSkiDataForm : public QDialog {
    Q_OBJECT

public:
    explicit TSkiDataForm(QWidget* parent = nullptr);
    ~TSkiDataForm() override;

    // The transmittal being generated or shown: the program's one session,
    // which the penalty calculation and the results file writer read too.
    TransmittalSession& Session() const;
    // "FIS", "USSA", "ACA" for destinations 0, 1, 2 (also their folder names).
    static QString DestinationName(int index);
};

// The window of the run; nullptr before it is created and after it is gone.
TSkiDataForm* SkiDataForm();
