// Until the intermediate, hand-timing and System B handlers are linked into
// this program, these stand-ins let the session link and fail any test that
// reaches them. The real handlers replace them at link time.
#include <gtest/gtest.h>

#include "timing/screens/logic/TimingSession.h"

#define PENDING_HANDLER ADD_FAILURE() << "a handler that is not linked into this test program was called"

__attribute__((weak)) void TimingSession::IntermediateReceived(int32_t, int, int64_t) { PENDING_HANDLER; }
__attribute__((weak)) void TimingSession::HandStartReceived(int32_t, int32_t, int64_t) { PENDING_HANDLER; }
__attribute__((weak)) void TimingSession::HandFinishReceived(int64_t) { PENDING_HANDLER; }
__attribute__((weak)) void TimingSession::SystemBStartReceived(int32_t, int32_t, int64_t) { PENDING_HANDLER; }
__attribute__((weak)) void TimingSession::SystemBFinishReceived(int64_t) { PENDING_HANDLER; }
