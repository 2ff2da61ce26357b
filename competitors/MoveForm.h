#pragma once
// The "Move" window: while it shows, a click in the competitor grid moves the
// block FirstComp..LastComp to stand before the clicked competitor. It exists
// from start-up to the end of the program and is shown modelessly.

#include <QDialog>

class QLabel;
class QPushButton;

class TMoveForm : public QDialog {
    Q_OBJECT

public:
    explicit TMoveForm(QWidget* parent = nullptr);
    ~TMoveForm() override;

    int FirstComp = 0;
    int LastComp = 0;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* BitBtn1 = nullptr;  // Cancel

    // Moves the block before the competitor at where (NumberComps + 1: the
    // empty row behind the last); then the window closes and the grid is
    // refreshed. A where outside the list is logged and nothing moves.
    void MoveTo(int where);
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
    // The close box and Escape come here: they do what Cancel does.
    void reject() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TMoveForm* MoveForm();
