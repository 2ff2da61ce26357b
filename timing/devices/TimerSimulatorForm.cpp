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
    for (int n = 1; n <= 8; ++n) {
        auto* button = new QPushButton(QString::number(n), this);
        button->setObjectName(QStringLiteral("SpeedButton") + QString::number(n));
        button->setFixedSize(40, 40);
        button->setFocusPolicy(Qt::NoFocus);
        SpeedButtons[n] = button;
        grid->addWidget(button, (n - 1) / 4, (n - 1) % 4);
        connect(button, &QPushButton::clicked, this, [this, n] { SimulateImpulse(n); });
    }
    // The simulated characters are the 1st timer's raw data exactly as a
    // received line is: the set-up window's raw-data text and, while it
    // shows, its raw-data view (without that window, the raw-data lines).
    Simulator.RawData = [fallback = Simulator.RawData](QChar c) {
        if (TTimingTestForm* timing = TimingTestForm())
            timing->AddRawDataText(1, RawDataForm(static_cast<uint8_t>(c.unicode())));
        else if (fallback)
            fallback(c);
    };
    instance = this;
}

TTimerSimulatorForm::~TTimerSimulatorForm()
{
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
