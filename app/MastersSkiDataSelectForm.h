#pragma once
// "Masters - Select Gender": a masters race sends each sex to the national
// federation on its own; this window asks which one to make now. It exists
// from start-up to the end of the program and has no rules of its own.

#include <QDialog>

class QLabel;
class QPushButton;

class TMastersSkiDataSelectForm : public QDialog {
    Q_OBJECT

public:
    // What exec() gives for "Male" and "Female"; Cancel gives Rejected.
    static constexpr int MaleResult = 2;
    static constexpr int FemaleResult = 3;

    explicit TMastersSkiDataSelectForm(QWidget* parent = nullptr);
    ~TMastersSkiDataSelectForm() override;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* MaleButton = nullptr;
    QPushButton* FemaleButton = nullptr;
};

// The window of the run; nullptr before it is created and after it is gone.
TMastersSkiDataSelectForm* MastersSkiDataSelectForm();
