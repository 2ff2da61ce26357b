#pragma once
// "Resize / Move Graphic": makes one report graphic bigger or smaller by 1 %
// and moves it by 1/500 of the preview, redrawing it over the page without
// it. The window exists from start-up to the end of the program.

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;

class TPositionGraphicForm : public QDialog {
    Q_OBJECT

public:
    explicit TPositionGraphicForm(QWidget* parent = nullptr);
    ~TPositionGraphicForm() override;

    // Shows the window modally for a position of a page.
    void Execute(int page, int position);

    int PageNum = 1;
    int AdNum = 1;
    QImage TempImage;

    QLabel* CaptionLabel = nullptr;
    QLabel* SizeLabel = nullptr;
    QLabel* Preview = nullptr;
    QPushButton* BiggerButton = nullptr;
    QPushButton* SmallerButton = nullptr;
    QPushButton* UpButton = nullptr;
    QPushButton* DownButton = nullptr;
    QPushButton* LeftButton = nullptr;
    QPushButton* RightButton = nullptr;
    QPushButton* FinishedButton = nullptr;

    // Changes the slot (size by dSize, offsets by dx, dy) and redraws.
    void Change(int dSize, int dx, int dy);
    // Draws the graphic over TempImage and sets the buttons.
    void Redraw();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

// The window of the run; nullptr before it is created and after it is gone.
TPositionGraphicForm* PositionGraphicForm();
