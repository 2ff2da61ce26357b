#include "app/ProgramStart.h"

#include <QApplication>

#include "app/LongLivedWindows.h"
#include "app/MainForm.h"
#include "app/MainFormCompetitorGridAccess.h"
#include "app/ProgramTimingSeams.h"
#include "app/QtPrompt.h"
#include "competitors/CompetitorGridAccess.h"
#include "core/CoreHooks.h"
#include "core/Prompt.h"
#include "platform/SingleInstance.h"
#include "reports/PrintReport.h"
#include "reports/windows/PrintForm.h"
#include "scoring/windows/EETForm.h"
#include "timing/screens/TimingScreenRegistry.h"

namespace {
QtPrompt& programPrompt()
{
    static QtPrompt prompt;
    return prompt;
}
}  // namespace

void SetApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tindrel"));
    QCoreApplication::setOrganizationName(QStringLiteral("Harrowmeade"));
}

void InstallWindowServices(UserPrompt* prompt)
{
    SetPrompt(prompt ? prompt : &programPrompt());
    SetTimingScreens(&TimingScreenWindows());
    SetCompetitorGridAccess(&MainFormCompetitorGridAccess());
    InstallProgramTimingSeams();
    // The EET window's "Print": the report of the window's rows in the
    // text preview.
    EETPrintSeam() = [](int eetNum, const EETWindowView& view) {
        TheReportEngine().EETreport(eetNum, view);
        if (TPrintForm* preview = PrintForm())
            preview->exec();
    };
}

void RemoveWindowServices()
{
    SetPrompt(nullptr);
    SetTimingScreens(nullptr);
    SetCompetitorGridAccess(nullptr);
    RemoveProgramTimingSeams();
    EETPrintSeam() = nullptr;
}

int RunProgram(UserPrompt* prompt)
{
    SetApplicationIdentity();
    InstallWindowServices(prompt);
    // Held until the program ends: a copy started while this one is still
    // closing is refused too.
    SingleInstanceGuard guard;
    if (!guard.TryAcquire()) {
        Prompt().Error(AlreadyRunningText);
        RemoveWindowServices();
        return 0;
    }

    CreateLongLivedWindows();
    int result = 0;
    if (TMainForm* main = MainForm()) {
        // The start-up sequence runs from the first show; it ends the loop
        // itself when the program was asked to end meanwhile.
        main->show();
        result = QApplication::exec();
    }
    DestroyLongLivedWindows();
    RemoveWindowServices();
    return result;
}
