#include "tests/support/GlobalsFixture.h"

#include "core/ChangeQueue.h"
#include "core/CompetitorLists.h"
#include "core/CoreHooks.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/Https.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceFileState.h"
#include "core/RaceLifecycle.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "core/SafeSave.h"
#include "core/Scrambler.h"
#include "core/TimeTexts.h"
#include "core/UndoStacks.h"
#include "exchange/RaceContext.h"
#include "scoring/ChangeStamps.h"
#include "scoring/Points.h"
#include "scoring/SmallHelpers.h"
#include "scoring/Sort.h"
#include "scoring/SpeedTraps.h"
#include "scoring/ScoringState.h"
#include "timing/devices/input/TimingLog.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/input/TimerLineParser.h"
#include "timing/devices/input/TimingSetup.h"
#include "timing/devices/input/TimerPorts.h"
#include "platform/SerialPortList.h"

void ResetAllGlobals()
{
    ResetRaceStore();
    ResetErrorLog();
    ResetDefaults();
    ResetCoreHooks();
    ResetTimePrecision();
    ResetScramblerKeyCache();
    ResetChangeStamps();
    ClearLiveResultQueue();
    ResetSpeedTrapReceivers();
    ResetScoringState();
    ResetSortState();
    ResetPoints();
    ResetLogSerialVideoView();
    ResetDataFolder();
    ResetRaceFileState();
    ResetRaceLifecycle();
    ResetFileSaveBusy();
    ResetRaceLogs();
    ResetTimingLogGlobals();
    ClearChangeQueue();
    ResetRaceContext();
    ResetUndoStacks();
    SetMainWindowViews(nullptr);
    ClearHttpsTestOverrides();
    ResetTimingQueue();
    ResetWorkingTimingData();
    ResetTimerParsers();
    ResetTimerPortGlobals();
    UseNoSerialPorts();
    SetPrompt(nullptr);
}

void GlobalsTest::SetUp()
{
    ResetAllGlobals();
    SetPrompt(&prompt);
}

void GlobalsTest::TearDown() { ResetAllGlobals(); }
