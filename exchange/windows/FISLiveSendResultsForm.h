#pragma once
// FIS Live: the window that asks for bibs and resends everything recorded for
// them in one run. Shown modally with RunNum and Messages written by the
// caller; OK splits the text at commas and resends each competitor found in
// the current half (unknown bibs are passed over). It exists from start-up to
// the end of the program.

#include <QDialog>

class FISLiveRaceMessages;
class QLabel;
class QLineEdit;
class QPushButton;

class TFISLiveSendResultsForm : public QDialog {
    Q_OBJECT

public:
    explicit TFISLiveSendResultsForm(QWidget* parent = nullptr);
    ~TFISLiveSendResultsForm() override;

    FISLiveRaceMessages* Messages = nullptr;
    // The run whose data are resent (1, 2 or 3).
    int RunNum = 1;

    QLabel* RunLabel = nullptr;    // shows the run number
    QLineEdit* BibEdit = nullptr;  // "Bib or Bibs", empty and focused when shown
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // Resends the bibs typed and closes.
    void OKButtonClick();

protected:
    void showEvent(class QShowEvent* event) override;

private:
    void CancelButtonClick();
};

// The window; nullptr before it is created and after it is gone.
TFISLiveSendResultsForm* FISLiveSendResultsForm();
