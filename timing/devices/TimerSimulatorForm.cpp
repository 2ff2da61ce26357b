/*
 * Turns a click on one of eight numbered buttons into a simulated timer impulse. Each click goes
 * through SimulateImpulse to the Simulator member, which gets its link from a callback that looks
 * up the set-up window. The constructor registers the window in a file-level pointer and the
 * destructor takes it out again.
 */
#include "timing/devices/TimerSimulatorForm.h"

#include <QGridLayout>
#include <QPushButton>

#include "core/ErrorLog.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/input/TimerPorts.h"

namespace {
const QString Unit = QStringLiteral("TimerSimulator");

TTimerSimulatorForm* instance = nullptr;
}  // namespace

TTimerSimulatorForm::TTimerSimulatorForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TimerSimulatorForm"));
    setWindowTitle(QStringLiteral("Input"));
    auto* grid = new QGridLayout(this);
    // Numbers run from 1, the grid from 0, four to a row: button 6 lands in row 1, column 1.
    for (int n = 1; n <= 8; ++n) {
        auto* button = new QPushButton(QString::number(n), this);
        button->setObjectName(QStringLiteral("SpeedButton") + QString::number(n));
        button->setFixedSize(40, 40);
        button->setFocusPolicy(Qt::NoFocus);
        SpeedButtons[n] = button;
        grid->addWidget(button, (n - 1) / 4, (n - 1) % 4);
        connect(button, &QPushButton::clicked, this, [this, n] { SimulateImpulse(n); });
    }
    // The simulated lines go into the set-up window's simulator link and take
    // the receive path of timer 1 from there.
    Simulator.Link = []() -> SimulatorTimerLink* {
        // Looked up at each call, so the two windows may be created in either order; without the
        // set-up window the link is nullptr.
        TTimingTestForm* timing = TimingTestForm();
        return timing ? &timing->Ports.SimulatorLink : nullptr;
    };
    instance = this;
}

TTimerSimulatorForm::~TTimerSimulatorForm()
{
    // Clears the pointer only if it still refers to this window, as a later one would have
    // replaced it.
    if (instance == this)
        instance = nullptr;
}

void TTimerSimulatorForm::SimulateImpulse(int n)
{
    try {
        Simulator.SimulateImpulse(n);
    }
    LOG_CATCH(Unit, 101)
}

QString TTimerSimulatorForm::SimulatedTimeText() const { return Simulator.SimulatedTimeText(); }

TTimerSimulatorForm* TimerSimulatorForm() { return instance; }
