/*
 * Shows the clock and the three stored texts on a full-size board. The editor and this window are
 * linked through Defaults() alone: each tick reads DSTODText again, so a text stored there appears
 * within about a second while the window is visible. The constructor fills the cells with the
 * blank text, which stands until the first such tick.
 */
#include "timing/devices/DSTODForm.h"

#include <QLabel>
#include <QShowEvent>
#include <QTimer>

#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "timing/devices/DSBoardParts.h"
#include "timing/devices/output/PublicDisplays.h"

namespace {
const QString unit = QStringLiteral("DSTOD");
TDSTODForm* instance = nullptr;

// Left edges of the cells, set by hand and not evenly spaced. Neighbours may overlap: cell 0 ends
// at 176 + 237 = 413 while cell 1 starts at 407. The last ends at 1511 + 237 = 1748, leaving 172
// pixels at the right against 176 at the left.
constexpr std::array<int, 8> CellLefts = {176, 407, 635, 720, 951, 1189, 1278, 1511};
constexpr int CellTop = 202;
// The cells end at 202 + 480 = 682, just above BottomLabel1 at 683; a taller cell would run into
// that line.
constexpr int CellHeight = 480;
bool IsColonCell(int k) { return k == 2 || k == 5; }
}  // namespace

TDSTODForm::TDSTODForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DSTODForm"));
    setWindowTitle(QStringLiteral("Time of Day Display"));
    setWindowFlags(Qt::Window);
    resize(1920, 1080);
    setMinimumSize(1880, 1040);
    setMaximumSize(1960, 1120);
    PaintBackground(*this, BoardBlue);

    TopLabel = BoardLabel(this, QStringLiteral("TopLabel"), BoardWhite, 160, QRect(55, 44, 1810, 184));
    for (int k = 0; k < 8; ++k) {
        const bool colon = IsColonCell(k);
        Cells[k] = BoardLabel(this, QStringLiteral("R1%1").arg(k + 1), BoardYellow, colon ? 373 : 427,
                              QRect(CellLefts[k], CellTop, colon ? 104 : 237, CellHeight));
    }
    BottomLabel1 = BoardLabel(this, QStringLiteral("BottomLabel1"), BoardWhite, 107, QRect(55, 683, 1810, 124));
    BottomLabel2 = BoardLabel(this, QStringLiteral("BottomLabel2"), BoardWhite, 107, QRect(55, 820, 1810, 124));
    LogoLeft = BoardLabel(this, QStringLiteral("LogoLeft"), BoardWhite, 34, QRect(8, 1023, 369, 49));
    LogoRight = BoardLabel(this, QStringLiteral("LogoRight"), BoardWhite, 34, QRect(1543, 1023, 369, 49));
    LogoLeft->setText(QStringLiteral("Harrowmeade Timing"));
    LogoRight->setText(QStringLiteral("Harrowmeade Timing"));
    ShowTimeDigits(TimeOfDayBlankText);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TDSTODForm::Timer1Timer);
    Timer1->start();
    instance = this;
}

TDSTODForm::~TDSTODForm()
{
    if (instance == this)
        instance = nullptr;
}

void TDSTODForm::ShowTimeDigits(const QString& text)
{
    ShowTimeCells(Cells, text);
}

void TDSTODForm::Timer1Timer()
{
    try {
        if (!isVisible())
            return;
        ShowTimeDigits(TimeOfDayText(Clock()));
        SetTextIfDifferent(TopLabel, Defaults().DSTODText[1]);
        SetTextIfDifferent(BottomLabel1, Defaults().DSTODText[2]);
        SetTextIfDifferent(BottomLabel2, Defaults().DSTODText[3]);
    }
    LOG_CATCH(unit, 1)
}

void TDSTODForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        // A window restored from minimised keeps the place the user gave it.
        if (!event->spontaneous())
            PlaceBesideMainWindow(*this);
    }
    LOG_CATCH(unit, 2)
}

TDSTODForm* DSTODForm() { return instance; }
