#pragma once
// The national federation results file window.
// Until the window is built it has only the members that start-up and shut-down
// use, and the state of a results transmittal that the reports share with it;
// it exists from start-up to the end of the program.

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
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

    // Starts a generation: the destinations chosen, the penalty warning
    // cleared and the files and hard copies of the last one emptied. A race
    // at a FIS level asks in "Transmittal destinations" (FIS, and the
    // national body); any other race takes its national destination alone.
    // False when the user cancels.
    bool ChooseDestinations();
    // Runs the destinations dialog modally; tests answer it.
    std::function<int(QDialog& dialog)> RunDestinationsDialog = [](QDialog& dialog) { return dialog.exec(); };
};

// The "Transmittal destinations" dialog, made for one choice.
class TTransmittalDestinationsDialog : public QDialog {
    Q_OBJECT

public:
    TTransmittalDestinationsDialog(int nationalDestination, QWidget* parent = nullptr);
    QCheckBox* FISBox = nullptr;
    QCheckBox* NationalBox = nullptr;
    const int National;

private:
    void generateClick();
};

// The window of the run; nullptr before it is created and after it is gone.
TSkiDataForm* SkiDataForm();
