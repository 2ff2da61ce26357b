#include "tests/support/GlobalsFixture.h"

#include "core/CoreHooks.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"

void ResetAllGlobals()
{
    ResetRaceStore();
    ResetErrorLog();
    ResetDefaults();
    ResetCoreHooks();
    ResetDataFolder();
    SetPrompt(nullptr);
}

void GlobalsTest::SetUp()
{
    ResetAllGlobals();
    SetPrompt(&prompt);
}

void GlobalsTest::TearDown() { ResetAllGlobals(); }
