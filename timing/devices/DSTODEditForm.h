#pragma once
// "Digital Scoreboard - Time - Edit Text": the editor of the time-of-day
// display's three texts (DefaultsType.DSTODText[1..3]). A small blue preview
// shows the texts as typed and the clock; OK stores the fields and saves the
// defaults file, Cancel leaves the stored texts as they were (they are
// loaded again at the next opening). The editor stays on top of other
// windows, opens in the centre of the screen and is shown modeless. It
// exists from start-up to the end of the program. Handlers log under
// "DSTODEdit".

#include <QDialog>
#include <QTime>
#include <array>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class TDSTODEditForm : public QDialog {
    Q_OBJECT

public:
    explicit TDSTODEditForm(QWidget* parent = nullptr);
    ~TDSTODEditForm() override;

    // The preview: the display's three lines and eight cells, smaller.
    QFrame* Preview = nullptr;
    QLabel* TopLabel = nullptr;
    std::array<QLabel*, 8> Cells{};
    QLabel* BottomLabel1 = nullptr;
    QLabel* BottomLabel2 = nullptr;
    // "Text above the Time", "1st line of text below the Time", "2nd line
    // of text below the Time".
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QPushButton* ClearButton = nullptr;
    QPushButton* BitBtn1 = nullptr;  // OK
    QPushButton* BitBtn2 = nullptr;  // Cancel
    QTimer* Timer1 = nullptr;

    // The computer's clock; tests put a fixed time in.
    std::function<QTime()> Clock = [] { return QTime::currentTime(); };

    // The fields from the stored texts.
    void FormShow();
    // A field's text into its preview line.
    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    // Empties the three fields (and so the preview).
    void ClearButtonClick();
    // Stores the fields, saves the defaults file and closes.
    void BitBtn1Click();
    // Closes without storing.
    void BitBtn2Click();
    // While shown, the clock into the preview's cells.
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* event) override;
};

// The window of the run; nullptr before it is created and after it is gone.
TDSTODEditForm* DSTODEditForm();
