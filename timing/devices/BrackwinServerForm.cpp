#include "timing/devices/BrackwinServerForm.h"

#include <QTimer>

#include "core/ChangeQueue.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/RaceFileWriter.h"
#include "core/RaceStore.h"

namespace {
TBrackwinServerForm* instance = nullptr;
}

TBrackwinServerForm::TBrackwinServerForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BrackwinServerForm"));
    setWindowTitle(QStringLiteral("Brackwin"));
    ServerTimer = new QTimer(this);
    ServerTimer->setInterval(2000);
    connect(ServerTimer, &QTimer::timeout, this, &TBrackwinServerForm::ServerTimerTimer);
    instance = this;
}

TBrackwinServerForm::~TBrackwinServerForm()
{
    if (instance == this)
        instance = nullptr;
}

void TBrackwinServerForm::UpdateChangeQueue(const QString& description, const QString& data)
{
    try {
        ::UpdateChangeQueue(description, data);
    }
    LOG_CATCH(QStringLiteral("ServerMain"), 101)
}

void TBrackwinServerForm::ServerTimerTimer()
{
    try {
        const int sex = Race().CurrentSex;
        if (sex != 1 && sex != 2)
            return;
        const QString key = QStringLiteral("Header") + QString::number(sex);
        UpdateChangeQueue(key, key + QLatin1Char('|') + PipeHeaderText(CurrentHalf().NonComp.Header));
    }
    LOG_CATCH(QStringLiteral("ServerMain"), 102)
}

uint16_t TBrackwinServerForm::Port() const { return PeripheralSettings().BrackwinPort; }

TBrackwinServerForm* BrackwinServerForm() { return instance; }
