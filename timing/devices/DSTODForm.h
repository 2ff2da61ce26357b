#pragma once
// The digital scoreboard's time-of-day display ("Time of Day (with optional
// text)"): a 1920 x 1080 window for a public display with the computer's
// clock in eight large yellow cells, one white line of text above it and two
// below. The texts are the defaults' DSTODText[1..3], set in the editor
// (TDSTODEditForm), and show exactly as typed.
//
// Its one-second timer runs for the whole program and acts only while the
// window shows; each tick writes a cell or a line only when its text
// differs. Closing hides the window; it is placed 30 pixels right of and
// below the main window each time it is shown. The window exists from
// start-up to the end of the program. Handlers log under "DSTOD".

#include <QDialog>
#include <QTime>
#include <array>
#include <functional>

class QLabel;
class QTimer;

class TDSTODForm : public QDialog {
    Q_OBJECT

public:
    explicit TDSTODForm(QWidget* parent = nullptr);
    ~TDSTODForm() override;

    QLabel* TopLabel = nullptr;
    // R11 .. R18: character k of the time text in Cells[k - 1].
    std::array<QLabel*, 8> Cells{};
    QLabel* BottomLabel1 = nullptr;
    QLabel* BottomLabel2 = nullptr;
    // The two fixed pictures of the bottom corners: the maker's name.
    QLabel* LogoLeft = nullptr;
    QLabel* LogoRight = nullptr;
    QTimer* Timer1 = nullptr;

    // The computer's clock; tests put a fixed time in.
    std::function<QTime()> Clock = [] { return QTime::currentTime(); };

    // The 8-character time text into the cells, each written only when it
    // differs.
    void ShowTimeDigits(const QString& text);
    // The tick: while shown, the clock into the cells and the three stored
    // texts into their lines.
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* event) override;
};

// The window of the run; nullptr before it is created and after it is gone.
TDSTODForm* DSTODForm();
