#pragma once
// The posting board: a 1920 x 1080 window for a public display listing every
// competitor of the current half in bib order, fifty to a page, with each
// run's result and rank and the total. Its logic is PostingBoard; the window
// copies cells, colours and captions onto its controls, writing only what
// differs. It exists from start-up to the end of the program; closing it
// only hides it.

#include <QDialog>

#include "timing/screens/logic/PostingBoard.h"

class QFrame;
class QLabel;
class QTableWidget;
class QTimer;

class TDSPostingBoardForm : public QDialog {
    Q_OBJECT

public:
    explicit TDSPostingBoardForm(QWidget* parent = nullptr);
    ~TDSPostingBoardForm() override;

    // The timer's tick (500 ms); nothing while hidden.
    void LeadersTimerTimer();
    int WidgetWrites() const { return writes_; }

    PostingBoard Board;

    QTimer* LeadersTimer = nullptr;
    QLabel* RaceNameLabel = nullptr;
    QLabel* PageLabel = nullptr;
    QLabel* PresenterLabel = nullptr;
    QLabel* PresenterImage = nullptr;
    QLabel* DesignerLabel = nullptr;
    QLabel* DesignerImage = nullptr;
    QTableWidget* LeadersGrid = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void SetLayout(bool threeRun);
    void ApplyBoard();
    void Text(QLabel* label, const QString& text);
    void Visible(QWidget* widget, bool visible);

    bool threeRunShown_ = false;
    int writes_ = 0;
};

// The window of the run; nullptr before it is created and after it is gone.
TDSPostingBoardForm* DSPostingBoardForm();

// The largest pixel size of family whose line (ascent and descent, the
// internal leading included) is at most height pixels.
int PixelSizeForLineHeight(const QString& family, int height);
