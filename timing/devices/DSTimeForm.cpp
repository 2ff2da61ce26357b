/*
 * Shows a running clock between texts that are set once in the constructor and not touched by the
 * ticks. The timer is created stopped: showEvent starts it and hideEvent stops it, so a hidden
 * window costs no ticks.
 */
#include "timing/devices/DSTimeForm.h"

#include <QHideEvent>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>

#include "core/ErrorLog.h"
#include "timing/devices/DSBoardParts.h"
#include "timing/devices/output/PublicDisplays.h"

namespace {
const QString unit = QStringLiteral("DSTime");
TDSTimeForm* instance = nullptr;

// Each left edge leaves room for the width before it: digits are 200 wide and colons 110, so the
// colon at 620 ends at 730, where the next digit begins.
constexpr std::array<int, 8> CellLefts = {200, 400, 620, 730, 930, 1150, 1260, 1460};
// Font size 270 points at 96 dots an inch.
constexpr int DigitPixels = 360;
bool IsColonCell(int k) { return k == 2 || k == 5; }
}  // namespace

const QString TDSTimeForm::GreetingText = QStringLiteral("Welcome to the Races");

TDSTimeForm::TDSTimeForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DSTimeForm"));
    setWindowTitle(QStringLiteral("Time of Day"));
    setWindowFlags(Qt::Window);
    resize(1920, 1080);
    setMinimumSize(1880, 1040);
    setMaximumSize(1960, 1120);
    PaintBackground(*this, BoardBlue);

    TopLabel = BoardLabel(this, QStringLiteral("TopLabel"), BoardWhite, 107, QRect(100, 90, 1720, 124));
    TopLabel->setText(GreetingText);
    for (int k = 0; k < 8; ++k) {
        const int width = IsColonCell(k) ? 110 : 200;
        Cells[k] = BoardLabel(this, QStringLiteral("T%1").arg(k + 1), BoardYellow, DigitPixels,
                              QRect(CellLefts[k], 280, width, 404));
    }
    BottomLabel1 = BoardLabel(this, QStringLiteral("BottomLabel1"), BoardWhite, 107, QRect(100, 700, 1720, 124));
    BottomLabel1->setText(QStringLiteral("Public Racing Today at 2pm"));
    BottomLabel2 = BoardLabel(this, QStringLiteral("BottomLabel2"), BoardWhite, 107, QRect(100, 850, 1720, 124));
    BottomLabel2->setText(QStringLiteral("Register at the Race Dept."));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TDSTimeForm::Timer1Timer);
    instance = this;
}

TDSTimeForm::~TDSTimeForm()
{
    if (instance == this)
        instance = nullptr;
}

void TDSTimeForm::Timer1Timer()
{
    try {
        if (!isVisible())
            return;
        ShowTimeCells(Cells, TimeOfDayText(Clock()));
    }
    LOG_CATCH(unit, 1)
}

// The window already counts as visible when this event arrives, so the direct call passes the
// isVisible() check. Restoring from minimised comes here too: the clock is refreshed at once, and
// start() on a running timer begins a new full second.
void TDSTimeForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        // The clock shows from the first moment, then every second.
        Timer1Timer();
        Timer1->start();
    }
    LOG_CATCH(unit, 2)
}

void TDSTimeForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Minimising sends a spontaneous hide event and leaves the timer running; a real hide stops it
    // until the next showEvent.
    if (!event->spontaneous())
        Timer1->stop();
}

TDSTimeForm* DSTimeForm() { return instance; }
