#pragma once
// "Define Header and Footer Graphics": the race's ten report graphic slots
// on two page previews ("First page", "All other pages"), five positions
// each plus the maker's logo bottom right; add, replace, resize, move and
// delete a graphic, copy a page to the other, defaults, copy from another
// race file, zoom and a test print. No report draws these graphics yet, and
// the main window's item that opens the window is hidden. The window exists
// from start-up to the end of the program.

#include <QDialog>
#include <QImage>
#include <QRect>
#include <QStringList>

class QLabel;
class QMenu;
class QPainter;
class QPushButton;
class QTabWidget;

// The folder of the report graphics: the data folder's "Report Graphics".
QString ReportGraphicsFolder();

// What the test print draws on a page of the given size: "100,100" at 10 %
// of the width and height and "This is a test page I made!" at 50 %.
void DrawHeaderFooterTestPage(QPainter& painter, const QSize& page);

class TReportHeadersForm : public QDialog {
    Q_OBJECT

public:
    explicit TReportHeadersForm(QWidget* parent = nullptr);
    ~TReportHeadersForm() override;

    // The preview of the active tab ("First page": 1, "All other pages": 2).
    int WhichImage() const;
    // Redraws a page's preview from the race's slots.
    void RedrawPage(int page);
    // A page preview with its frame, margins and labels and every graphic
    // but exceptPosition (0: none).
    QImage PagePreview(int page, int exceptPosition);
    // Draws one position of a page on a preview; the rectangle drawn into
    // goes to RectTo. A missing file is listed in the note, never raised.
    void AddGraphic(QImage& image, int page, int position);
    void DrawMargins(QImage& image) const;
    // The position under a point of a preview: AdVertical 1 top, 2 bottom, 0
    // none; AdHorizontal 1..3 by thirds (the bottom right third is no
    // position). 0 when the point is over no position.
    int PositionAt(const QSize& preview, const QPoint& point);

    // The names of the graphics not found since the last redraw.
    QStringList MissingGraphics;
    int ImageZoom = 65536;
    int AdVertical = 0;
    int AdHorizontal = 0;
    QRect RectTo;

    QTabWidget* PageControl1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* PositionLabel = nullptr;
    QLabel* MissingLabel = nullptr;
    QPushButton* OtherOptionsButton = nullptr;
    QMenu* OtherOptionsMenu = nullptr;
    QMenu* EditMenu = nullptr;

    // Edit menu of a position of the active page.
    void AddReplaceGraphic(int position);
    void ResizeMoveGraphic(int position);
    void DeleteGraphic(int position);
    // "Other Options".
    void PrintTestPage();
    void CopyToOtherPage();
    void SetBackToDefaults();
    void UseForNewRaces();
    void CopyFromAnotherRace();
    // The slots of another race file's "ReportGraphics" section; a file
    // without one leaves the graphics as they are and says so.
    void CopyGraphicsFromRaceFile(const QString& fileName);
    void DeleteAll();
    void ZoomIn();
    void ZoomOut();
    void FurtherDetails();

    static QString PositionName(int position);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowMissing();
    QLabel* PageLabel(int page) const { return page == 1 ? Image1 : Image2; }
};

// The window of the run; nullptr before it is created and after it is gone.
TReportHeadersForm* ReportHeadersForm();
