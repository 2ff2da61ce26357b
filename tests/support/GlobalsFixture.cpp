#include "tests/support/GlobalsFixture.h"

#include "core/ChangeQueue.h"
#include "core/CoreHooks.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceFileState.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "core/Scrambler.h"
#include "core/TimeTexts.h"
#include "exchange/RaceContext.h"
#include "scoring/ChangeStamps.h"

void ResetAllGlobals()
{
    ResetRaceStore();
    ResetErrorLog();
    ResetDefaults();
    ResetCoreHooks();
    ResetTimePrecision();
    ResetScramblerKeyCache();
    ResetChangeStamps();
    ResetDataFolder();
    ResetRaceFileState();
    ResetRaceLogs();
    ClearChangeQueue();
    ResetRaceContext();
    SetPrompt(nullptr);
}

void GlobalsTest::SetUp()
{
    ResetAllGlobals();
    SetPrompt(&prompt);
}

void GlobalsTest::TearDown() { ResetAllGlobals(); }
