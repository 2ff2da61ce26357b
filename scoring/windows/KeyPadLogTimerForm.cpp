/*
 * A repeating timer drives the work: each tick takes the time once, hands it with the timer
 * library to TakeKeyPadRecord and, when that returns more than zero, calls the shared
 * KeyPadLogChanged hook if one is installed. The constructor publishes the window through
 * KeyPadLogTimerForm().
 */
#include "scoring/windows/KeyPadLogTimerForm.h"

#include <QTimer>

#include "core/ErrorLog.h"
#include "core/KeyPadRecords.h"
#include "platform/SRT1000Library.h"

namespace {
const QString Unit = QStringLiteral("KeyPadLogTimer");
TKeyPadLogTimerForm* instance = nullptr;
}  // namespace

TKeyPadLogTimerForm::TKeyPadLogTimerForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KeyPadLogTimerForm"));
    setWindowTitle(QStringLiteral("Key Pad Log Timer"));
    KeyPadTimer = new QTimer(this);
    KeyPadTimer->setObjectName(QStringLiteral("KeyPadTimer"));
    KeyPadTimer->setInterval(100);
    connect(KeyPadTimer, &QTimer::timeout, this, [this] { KeyPadTimerTimer(); });
    instance = this;
}

TKeyPadLogTimerForm::~TKeyPadLogTimerForm()
{
    // A newer window may have taken over the pointer by now; destroying the older one must not
    // clear it.
    if (instance == this)
        instance = nullptr;
}

void TKeyPadLogTimerForm::KeyPadTimerTimer()
{
    try {
        ISrtTimerLibrary& library = Library ? *Library : SrtTimerLibrary();
        const QDateTime now = Now ? Now() : QDateTime::currentDateTime();
        if (TakeKeyPadRecord(library, now) > 0 && KeyPadLogChanged)
            KeyPadLogChanged();
    }
    LOG_CATCH(Unit, 1)
}

TKeyPadLogTimerForm* KeyPadLogTimerForm() { return instance; }
