#pragma once
// "Define RTNM Screens": the descriptions of the 30 screens an ALGE RTNM
// board can show (Defaults().RTNM[1..30]); the timing screens list them in
// their screen selector. OK copies the grid back and saves the defaults
// file; closing otherwise keeps the old texts. It exists from start-up to
// the end of the program and is shown modally from the "Scoreboard" page.

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

class TRTNMDefineForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int ScreenCount = 30;

    explicit TRTNMDefineForm(QWidget* parent = nullptr);
    ~TRTNMDefineForm() override;

    // Fills the grid from Defaults().RTNM (at every showing).
    void FormShow();
    // Copies column 1 into Defaults().RTNM, saves the defaults file, closes.
    void OKButtonClick();

    QTableWidget* StringGrid1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* OKButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The window of the run; nullptr before it is created and after it is gone.
TRTNMDefineForm* RTNMDefineForm();
