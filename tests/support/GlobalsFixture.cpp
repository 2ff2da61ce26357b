/*
 * Puts the program's global state back to its start values around each test, so no test sees what
 * an earlier one left. SetUp and TearDown both go through ResetAllGlobals, and SetUp then installs
 * the fixture's own scripted prompt. A derived fixture has to call this SetUp before it changes a
 * global, or the reset would undo its change.
 */
#include "tests/support/GlobalsFixture.h"

#include "core/ChangeQueue.h"
#include "core/ChangeStamps.h"
#include "core/CompetitorLists.h"
#include "core/CoreHooks.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/Https.h"
#include "core/NotThereYet.h"
#include "core/Prompt.h"
#include "core/RaceContext.h"
#include "core/RaceFileState.h"
#include "core/RaceLifecycle.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "core/SafeSave.h"
#include "core/Scrambler.h"
#include "core/TimeTexts.h"
#include "core/UndoStacks.h"
#include "platform/PtbBoxLibrary.h"
#include "platform/SRT1000Library.h"
#include "platform/SerialPortList.h"

// The fixture is built once for each layer of the library stack; it resets
// the globals of the libraries its test program links.
#ifdef TINDREL_TEST_SCORING
#include "scoring/LiveResultQueue.h"
#include "scoring/Points.h"
#include "scoring/ScoringState.h"
#include "scoring/SmallHelpers.h"
#include "scoring/Sort.h"
#include "scoring/SpeedTraps.h"
#endif
#ifdef TINDREL_TEST_TIMING_SCREENS
#include "timing/screens/logic/TimingSeams.h"
#endif
#ifdef TINDREL_TEST_TIMING_INPUT
#include "timing/devices/input/TimerLineParser.h"
#include "timing/devices/input/TimerPorts.h"
#include "timing/devices/input/TimingLog.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/input/TimingSetup.h"
#endif

// A new global with a reset function belongs in this list, inside the matching block when its
// library isn't linked into each test program.
void ResetAllGlobals()
{
    ResetRaceStore();
    ResetErrorLog();
    ResetDefaults();
    ResetCoreHooks();
    ResetTimePrecision();
    ResetScramblerKeyCache();
    ResetChangeStamps();
#ifdef TINDREL_TEST_SCORING
    ClearLiveResultQueue();
    ResetSpeedTrapReceivers();
    ResetScoringState();
    ResetSortState();
    ResetPoints();
    ResetLogSerialVideoView();
#endif
    ResetDataFolder();
    ResetRaceFileState();
    ResetRaceLifecycle();
    ResetFileSaveBusy();
    ResetRaceLogs();
#ifdef TINDREL_TEST_TIMING_INPUT
    ResetTimingLogGlobals();
#endif
    ClearChangeQueue();
    ResetRaceContext();
    ResetUndoStacks();
    ResetNotThereYet();
    SetMainWindowViews(nullptr);
    // Overrides or a proxy left from one test would steer the connections of the next.
    ClearHttpsTestOverrides();
    SetWebProxy(WebProxySettings());
#ifdef TINDREL_TEST_TIMING_INPUT
    ResetTimingQueue();
    ResetWorkingTimingData();
    ResetTimerParsers();
    ResetTimerPortGlobals();
#endif
#ifdef TINDREL_TEST_TIMING_SCREENS
    ResetTimingSeams();
#endif
    UseNoSerialPorts();
    // Null takes away the library pointers a test may have set, so none of them is still in use
    // after its object has gone.
    SetSrtTimerLibrary(nullptr);
    SetSrtLibraryReport({});
    ResetMissingSrtTimerLibrary();
    SetPtbBoxLibrary(nullptr);
    SetPrompt(nullptr);
}

void GlobalsTest::SetUp()
{
    // The reset sets the prompt to null, so the scripted one can only be installed after it.
    ResetAllGlobals();
    SetPrompt(&prompt);
}

// This runs while the prompt member still exists, so the global pointer to it is cleared before
// the member is destroyed.
void GlobalsTest::TearDown() { ResetAllGlobals(); }
