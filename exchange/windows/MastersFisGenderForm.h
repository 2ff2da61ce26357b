#pragma once
// "Masters FIS Gender for XML": the gender a masters race at a FIS level
// writes into the FIS results file. It exists from start-up to the end of
// the program and has no rules of its own.

#include <QDialog>
#include <QString>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;

class TMastersFisGenderForm : public QDialog {
    Q_OBJECT

public:
    explicit TMastersFisGenderForm(QWidget* parent = nullptr);
    ~TMastersFisGenderForm() override;

    // "A = Mixed", "M = Men", "L = Ladies", ids 0..2; item 0 at first.
    QGroupBox* RadioGroup1 = nullptr;
    QButtonGroup* RadioGroup1Items = nullptr;
    QLabel* NoteLabel = nullptr;
    QPushButton* OKButton = nullptr;

    int ItemIndex() const;
    // "A", "M" or "L": the letter of the item chosen.
    QString GenderLetter() const;
};

// The window of the run; nullptr before it is created and after it is gone.
TMastersFisGenderForm* MastersFisGenderForm();
