/*
 * Lets the user nudge one report graphic about on a picture of its page. Execute stores the page
 * and position and runs the window; showEvent then fetches the page picture into TempImage, and
 * Redraw puts the graphic on a copy of it. A button click goes through Change, which writes to the
 * graphic's slot in the race store at once and calls Redraw again. The current size and the
 * rectangle reached decide which buttons stay enabled. ReportHeadersForm supplies the page picture
 * and the drawing, so without that window nothing is drawn.
 */
#include "reports/windows/PositionGraphicForm.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "reports/windows/ReportGraphicsGeometry.h"
#include "reports/windows/ReportHeadersForm.h"

namespace {
TPositionGraphicForm* instance = nullptr;
const QString unit = QStringLiteral("PositionGraphic");
}  // namespace

TPositionGraphicForm::TPositionGraphicForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PositionGraphicForm"));
    setWindowTitle(QStringLiteral("Resize / Move Graphic"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* layout = new QVBoxLayout(this);
    CaptionLabel = new QLabel(this);
    CaptionLabel->setObjectName(QStringLiteral("CaptionLabel"));
    layout->addWidget(CaptionLabel);
    SizeLabel = new QLabel(this);
    SizeLabel->setObjectName(QStringLiteral("SizeLabel"));
    layout->addWidget(SizeLabel);
    auto* grid = new QGridLayout;
    // The grid cells set the arrow buttons out like a compass: Up and Down in the middle column,
    // Left and Right on either side of the row between them.
    const auto button = [this, grid](const char* name, const QString& caption, int row, int column) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        grid->addWidget(b, row, column);
        return b;
    };
    BiggerButton = button("BiggerButton", QStringLiteral("Bigger"), 0, 0);
    SmallerButton = button("SmallerButton", QStringLiteral("Smaller"), 0, 2);
    UpButton = button("UpButton", QStringLiteral("Up"), 1, 1);
    LeftButton = button("LeftButton", QStringLiteral("Left"), 2, 0);
    RightButton = button("RightButton", QStringLiteral("Right"), 2, 2);
    DownButton = button("DownButton", QStringLiteral("Down"), 3, 1);
    layout->addLayout(grid);
    Preview = new QLabel(this);
    Preview->setObjectName(QStringLiteral("Preview"));
    layout->addWidget(Preview);
    FinishedButton = new QPushButton(QStringLiteral("Finished"), this);
    FinishedButton->setObjectName(QStringLiteral("FinishedButton"));
    layout->addWidget(FinishedButton);
    connect(BiggerButton, &QPushButton::clicked, this, [this] { Change(1, 0, 0); });
    connect(SmallerButton, &QPushButton::clicked, this, [this] { Change(-1, 0, 0); });
    // Vertical offsets grow downwards, so Up is the negative step.
    connect(UpButton, &QPushButton::clicked, this, [this] { Change(0, 0, -1); });
    connect(DownButton, &QPushButton::clicked, this, [this] { Change(0, 0, 1); });
    connect(LeftButton, &QPushButton::clicked, this, [this] { Change(0, -1, 0); });
    connect(RightButton, &QPushButton::clicked, this, [this] { Change(0, 1, 0); });
    connect(FinishedButton, &QPushButton::clicked, this, &QDialog::accept);
    instance = this;
}

TPositionGraphicForm::~TPositionGraphicForm()
{
    // Clears the pointer only for the registered window, so a later one stays reachable.
    if (instance == this)
        instance = nullptr;
}

void TPositionGraphicForm::Execute(int page, int position)
{
    // Both must be set before exec(), because showEvent uses them to choose the page picture.
    PageNum = page;
    AdNum = position;
    CaptionLabel->setText(QStringLiteral("Position : ") + TReportHeadersForm::PositionName(position));
    if (TReportHeadersForm* headers = ReportHeadersForm())
        move(headers->x() + headers->PageControl1->x() + 100, headers->y() + 200);
    exec();
    // exec() returns when the window closes, and the page picture is then released. The next run
    // fetches a new one.
    TempImage = QImage();
}

void TPositionGraphicForm::Redraw()
{
    try {
        TReportHeadersForm* headers = ReportHeadersForm();
        if (!headers || AdNum < 1 || AdNum > 5)
            return;
        // Drawing on a copy keeps TempImage free of the graphic. Drawing on TempImage itself would
        // leave a trail of earlier positions behind.
        QImage image = TempImage;
        headers->AddGraphic(image, PageNum, AdNum);
        Preview->setPixmap(QPixmap::fromImage(image));
        const ReportImageType& slot = Race().ReportGraphics[PageNum][AdNum];
        SizeLabel->setText(QStringLiteral("Size : ") + QString::number(slot.Size) + QStringLiteral("%"));
        const QRect r = headers->RectTo;
        const QSize s = image.size();
        BiggerButton->setEnabled(slot.Size < 100);
        SmallerButton->setEnabled(slot.Size > 1);
        LeftButton->setEnabled(r.left() > 0);
        // Uses left plus width because QRect::right() is one pixel less. In a picture 500 wide, a
        // graphic 120 wide can go right until its left edge reaches 380.
        RightButton->setEnabled(r.left() + r.width() < s.width());
        // Positions 1 to 3 move within the band above the top margin, 4 and 5 within the band
        // below the bottom margin. With a top margin of 100, a graphic 40 high can go down while
        // its top is less than 60.
        if (AdNum <= 3) {
            UpButton->setEnabled(r.top() > 0);
            DownButton->setEnabled(r.top() + r.height() < ReportGraphicsTopMargin(s));
        } else {
            UpButton->setEnabled(r.top() > ReportGraphicsBottomMargin(s));
            DownButton->setEnabled(r.top() + r.height() < s.height());
        }
    }
    LOG_CATCH(unit, 1)
}

void TPositionGraphicForm::Change(int dSize, int dx, int dy)
{
    try {
        if (AdNum < 1 || AdNum > 5)
            return;
        ReportImageType& slot = Race().ReportGraphics[PageNum][AdNum];
        // Size stays between 1 and 100 here, so 100 plus 1 remains 100. The offsets have no such
        // limit in this method; the buttons Redraw disables are what stops them at the edges.
        slot.Size = std::clamp(slot.Size + dSize, 1, 100);
        slot.XOffset += dx;
        slot.YOffset += dy;
        Redraw();
    }
    LOG_CATCH(unit, 2)
}

void TPositionGraphicForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        if (TReportHeadersForm* headers = ReportHeadersForm())
            TempImage = headers->PagePreview(PageNum, AdNum);
        Redraw();
    }
    LOG_CATCH(unit, 3)
}

void TPositionGraphicForm::closeEvent(QCloseEvent* event)
{
    TempImage = QImage();
    QDialog::closeEvent(event);
}

TPositionGraphicForm* PositionGraphicForm() { return instance; }
