/*
 * Checks two small helpers through global race state that the fixture resets around each test. The
 * video output query combines the event flag of the current half, a check box setting and a
 * replaceable port callback, and a fault in that callback has to end as a log entry and the answer
 * false. The proxy helper turns an options record into the four texts of a proxy configuration,
 * with a fallback when the server is blank.
 */
#include <gtest/gtest.h>

#include "core/ErrorLog.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "scoring/SmallHelpers.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class SmallHelpersTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ResetLogSerialVideoView();
        SetErrorLoggingOn(true);
        Race().CurrentSex = 1;
    }
    void TearDown() override
    {
        // The port callback is global, so it is reset here too; otherwise a lambda set by one test
        // would still answer in the next.
        ResetLogSerialVideoView();
        GlobalsTest::TearDown();
    }
};

TEST_F(SmallHelpersTest, VideoOutputNeedsACollegiateEventTheCheckBoxAndAnOpenPort)
{
    struct Case {
        bool shown, checked;
        int port;  // -1 no port known, 0 closed, 1 open
        bool active;
    };
    const Case cases[] = {
        {true, true, 1, true},  {false, true, 1, false}, {true, false, 1, false},
        {true, true, 0, false}, {true, true, -1, false}, {false, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown << c.checked << c.port);
        CurrentHalf().NonComp.Header.USCSAEvent = c.shown;
        SetUSCSAVideoOutput(c.checked);
        // No callback at all reads as inactive without a log entry, unlike a callback that throws,
        // which the next test covers.
        if (c.port < 0)
            LogSerialVideoView().LogSerialPortOpen = nullptr;
        else
            LogSerialVideoView().LogSerialPortOpen = [open = c.port == 1] { return open; };
        EXPECT_EQ(IsUSCSAVideoOutputActive(), c.active);
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(SmallHelpersTest, VideoOutputFaultReadsInactive)
{
    CurrentHalf().NonComp.Header.USCSAEvent = true;
    SetUSCSAVideoOutput(true);
    LogSerialVideoView().LogSerialPortOpen = []() -> bool { throw EProgramError(QStringLiteral("port gone")); };
    // The exception must not leave the query: it becomes false plus exactly one log entry.
    EXPECT_FALSE(IsUSCSAVideoOutputActive());
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("DORODaz")));
}

TEST_F(SmallHelpersTest, ServerOnlyProxy)
{
    OptionsType o;
    o.ProxyServer = QStringLiteral("proxy.local");
    o.ProxyPort = 3128;
    o.ProxyUserName = QStringLiteral("timer");
    o.ProxyPassword = QStringLiteral("s3cret");
    EXPECT_EQ(ServerOnlyProxyConfig(o), (ProxyConfig{QStringLiteral("proxy.local"), QStringLiteral("3128"),
                                                     QStringLiteral("timer"), QStringLiteral("s3cret")}));

    // A cleared (or blank) server clears the credentials and gives port 80.
    for (const QString& server : {QString(), QStringLiteral("  \t")}) {
        // ProxyPort still holds 3128 here, so the expected 80 shows that a blank server overrides
        // the port as well as the credentials.
        o.ProxyServer = server;
        EXPECT_EQ(ServerOnlyProxyConfig(o), (ProxyConfig{QString(), QStringLiteral("80"), QString(), QString()}));
    }
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
