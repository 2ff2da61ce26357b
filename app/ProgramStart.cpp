#include "app/ProgramStart.h"

#include <QCoreApplication>

#include "app/QtPrompt.h"
#include "core/CoreHooks.h"
#include "core/Prompt.h"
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

void InstallWindowServices()
{
    SetPrompt(&programPrompt());
    SetTimingScreens(&TimingScreenWindows());
}

void RemoveWindowServices()
{
    SetPrompt(nullptr);
    SetTimingScreens(nullptr);
}
