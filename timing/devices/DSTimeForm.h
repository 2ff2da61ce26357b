#pragma once
// "Time of Day": a 1920 x 1080 clock window of the public display with fixed
// sample texts (a greeting above, "Public Racing Today at 2pm" and
// "Register at the Race Dept." below) and no editor. Its clock runs while
// the window shows: each second the time text's eight characters go into
// the cells T1..T8. Shown modeless from the button on the main window's
// companion sheet; closing hides it. It exists from start-up to the end of
// the program. Handlers log under "DSTime".

#include <QDialog>
#include <QTime>
#include <array>
#include <functional>

class QLabel;
class QTimer;

class TDSTimeForm : public QDialog {
    Q_OBJECT

public:
    explicit TDSTimeForm(QWidget* parent = nullptr);
    ~TDSTimeForm() override;

    QLabel* TopLabel = nullptr;
    // T1 .. T8.
    std::array<QLabel*, 8> Cells{};
    QLabel* BottomLabel1 = nullptr;
    QLabel* BottomLabel2 = nullptr;
    // Runs while the window shows.
    QTimer* Timer1 = nullptr;

    // The computer's clock; tests put a fixed time in.
    std::function<QTime()> Clock = [] { return QTime::currentTime(); };

    static const QString GreetingText;

    // The time text into the cells, each written only when it differs.
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

// The window of the run; nullptr before it is created and after it is gone.
TDSTimeForm* DSTimeForm();
