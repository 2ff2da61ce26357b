#pragma once
// "Assign Start Numbers": bib after bib, the start number typed for each
// competitor. It exists from start-up to the end of the program and is shown
// modelessly. Start numbers are not checked for duplicates.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TManualStartNumberEntryForm : public QDialog {
    Q_OBJECT

public:
    explicit TManualStartNumberEntryForm(QWidget* parent = nullptr);
    ~TManualStartNumberEntryForm() override;

    QLineEdit* BibEdit = nullptr;
    QLineEdit* StartNumberEdit = nullptr;
    QPushButton* CloseButton = nullptr;

    void BibEditChange();
    void StartNumberEditEnter();
    void StartNumberEditExit();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The window of the run; nullptr before it is created and after it is gone.
TManualStartNumberEntryForm* ManualStartNumberEntryForm();
