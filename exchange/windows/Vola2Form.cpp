/*
 * Joins the current race to its Vola event through one Link object, which VolaRaceOpened gives a
 * snapshot and Vola2SaveTimes later uses to write times, so the snapshot has to come first.
 * CheckVolaOpen guards the opening of an event and asks the program to close when the wait is
 * given up.
 */
#include "exchange/windows/Vola2Form.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "platform/Processes.h"

namespace {
TVola2Form* instance = nullptr;
const QString unit = QStringLiteral("Vola2");

// The program's main window gets a close request, as from its Exit.
void closeMainWindow()
{
    // The zero timer delays the close until control is back in the event loop, so CheckVolaOpen
    // and its caller can finish first. Only the first main window found is closed.
    QTimer::singleShot(0, qApp, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<QMainWindow*>(w)) {
                main->close();
                return;
            }
    });
}
}  // namespace

TVola2Form::TVola2Form(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Vola2Form"));
    setWindowTitle(QStringLiteral("Vola2Form"));
    VolaIsRunning = [] { return ProcessIsRunning(VolaProgramName); };
    CloseProgram = closeMainWindow;
    instance = this;
}

TVola2Form::~TVola2Form()
{
    if (instance == this)
        instance = nullptr;
}

void TVola2Form::Vola2SaveTimes()
{
    try {
        Link.SaveTimes(Race(), Defaults().CurrentRace);
    }
    LOG_CATCH(unit, 8575)
}

void TVola2Form::VolaRaceOpened()
{
    try {
        Link.TakeSnapshot(Race(), Defaults().CurrentRace);
    }
    LOG_CATCH(unit, 8576)
}

bool TVola2Form::CheckVolaOpen()
{
    try {
        if (WaitWhileVolaRuns(VolaIsRunning))
            return true;
        if (CloseProgram)
            CloseProgram();
        return false;
    }
    LOG_CATCH(unit, 8577)
    return false;
}

TVola2Form* Vola2Form() { return instance; }
