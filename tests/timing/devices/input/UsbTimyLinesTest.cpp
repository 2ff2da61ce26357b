// The ALGE Timy's USB lines: a table of lines with the impulse each gives (or
// why it gives none), what a line leaves in the receive buffer and the raw
// data, and one line through the program's queue with the Timy's mapping.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/ErrorLog.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/RecordedImpulses.h"
#include "timing/devices/input/LanUsbTimerTypes.h"
#include "timing/devices/input/TimerLineParser.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/input/TimingSetup.h"
#include "timing/devices/input/UsbTimyLines.h"

namespace {

using namespace recorded_impulses;

// The four characters the driver adds after the time.
const QString Trailer = QStringLiteral("####");

constexpr int64_t T = 37'230'456'700;  // 10:20:30.4567

struct Case {
    const char* name;
    QString line;  // as the driver delivers it
    UsbTimyOutcome outcome;
    std::optional<Impulse> impulse;
};

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"channel 1 is input 2", "0042 1  10:20:30.4567" + Trailer, UsbTimyOutcome::Decoded, In(2, T)},
        {"channel 0 is input 1", "0042 0  10:20:30.4567" + Trailer, UsbTimyOutcome::Decoded, In(1, T)},
        {"channel 7 is input 8", "0042 7  10:20:30.4567" + Trailer, UsbTimyOutcome::Decoded, In(8, T)},
        {"channel 8 is dropped", "0042 8  10:20:30.4567" + Trailer, UsbTimyOutcome::NotQueued, std::nullopt},
        {"channel 9 is dropped", "0042 9  10:20:30.4567" + Trailer, UsbTimyOutcome::NotQueued, std::nullopt},
        // A known risk kept as the timer's behaviour: any non-digit but "T"
        // where the channel stands reads as the start input.
        {"a letter channel is input 1", "0042 x  10:20:30.4567" + Trailer, UsbTimyOutcome::Decoded, In(1, T)},
        {"a blank channel is input 1", "0042    10:20:30.4567" + Trailer, UsbTimyOutcome::Decoded, In(1, T)},
        {"T where the channel stands", "0042 T  10:20:30.4567" + Trailer, UsbTimyOutcome::Ignored, std::nullopt},
        {"no point before the decimals", "0042 1  10:20:30,4567" + Trailer, UsbTimyOutcome::Ignored,
         std::nullopt},
        {"blank last decimals read as 0", "0042 1  10:20:30.4   " + Trailer, UsbTimyOutcome::Decoded,
         In(2, 37'230'400'000)},
        {"blank ten-thousandth", "0042 1  10:20:30.456 " + Trailer, UsbTimyOutcome::Decoded,
         In(2, 37'230'456'000)},
        {"16 characters are enough", "1  10:20:30.4567" + Trailer, UsbTimyOutcome::Decoded, In(2, T)},
        {"15 characters are too short", "1 10:20:30.4567" + Trailer, UsbTimyOutcome::Ignored, std::nullopt},
        // Without the driver's four characters the time is cut short and the
        // point no longer stands at L-4.
        {"a line without the trailer", "0042 1  10:20:30.4567", UsbTimyOutcome::Ignored, std::nullopt},
        {"an empty line", "", UsbTimyOutcome::Ignored, std::nullopt},
        {"three characters", "abc", UsbTimyOutcome::Ignored, std::nullopt},
        {"a negative hour is abandoned", "0042 1  -1:20:30.4567" + Trailer, UsbTimyOutcome::Abandoned,
         std::nullopt},
        {"midnight", "0042 3  00:00:00.0000" + Trailer, UsbTimyOutcome::Decoded, In(4, 0)},
        {"last tenth of the day", "0042 3  23:59:59.9999" + Trailer, UsbTimyOutcome::Decoded,
         In(4, 86'399'999'900)},
    };
    return cases;
}

class UsbTimyLinesTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
        lines.SetTimingData(&setup);
        lines.SetSink(&sink);
        lines.SetBuffer(&buffer);
    }

    // Inputs 9..16 are mapped too: a line of channel 8 would be queued if
    // the decoder let it through.
    TimingDataType setup = TableSetup();
    RecordingSink sink;
    QString buffer;
    UsbTimyLines lines;
};

TEST_F(UsbTimyLinesTest, LineTable)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        sink.got.clear();
        const int errors = ErrorCount();
        const UsbTimyLineResult r = lines.LineReceived(c.line);
        EXPECT_EQ(r.Outcome, c.outcome);
        if (c.impulse)
            EXPECT_EQ(sink.got, std::vector<Impulse>{*c.impulse});
        else
            EXPECT_TRUE(sink.got.empty());
        // Only a field out of range is an error.
        EXPECT_EQ(ErrorCount() - errors, c.outcome == UsbTimyOutcome::Abandoned ? 1 : 0);
        if (c.outcome == UsbTimyOutcome::Abandoned) {
            EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("TimingTest"))) << ErrorLogText().toStdString();
        }
        // Every line reaches the raw data as it came.
        EXPECT_EQ(r.RawData, c.line + QStringLiteral("\r\n"));
    }
}

TEST_F(UsbTimyLinesTest, TimyLinesAreShownNotDecoded)
{
    buffer = QStringLiteral("kept");
    // Even a "TIMY" line that would decode as a time is not read.
    const QString line = "TIMY 1  10:20:30.4567" + Trailer;
    const UsbTimyLineResult r = lines.LineReceived(line);
    EXPECT_EQ(r.Outcome, UsbTimyOutcome::Shown);
    EXPECT_EQ(r.RawData, line + QStringLiteral("\r\n"));
    EXPECT_TRUE(sink.got.empty());
    EXPECT_EQ(buffer, QStringLiteral("kept"));

    // Only the capitals at the very start mark one.
    EXPECT_EQ(lines.LineReceived(" TIMY 1 10:20:30.4567" + Trailer).Outcome, UsbTimyOutcome::Decoded);
}

TEST_F(UsbTimyLinesTest, BufferHoldsTheShortenedLineWithBlanksAsZeros)
{
    buffer = QStringLiteral("an old serial line");
    lines.LineReceived("0042 1  10:20:30.4   " + Trailer);
    EXPECT_EQ(buffer, QStringLiteral("0042 1  10:20:30.4000"));
    // A line too short to read still replaces what was there.
    lines.LineReceived(QStringLiteral("ab"));
    EXPECT_EQ(buffer, QString());
}

TEST_F(UsbTimyLinesTest, ProgramDecoderQueuesWithTheTimysMapping)
{
    WorkingTimingData().TimerMapping = USBTimers[1].DefaultMapping;
    TimerInString1() = QStringLiteral("old");

    USBTimyTimeReceived("0042 1  10:20:30.4567" + Trailer);  // channel 1: the finish
    USBTimyTimeReceived("0042 4  10:21:00.0001" + Trailer);  // channel 4: right finish only

    TimingQueueModel& times = TimingQueue().TimesGrid();
    ASSERT_EQ(times.EventCount(), 1);
    EXPECT_EQ(times.Row(1).Channel, 2);
    EXPECT_EQ(times.Row(1).FromTimer(), QStringLiteral("10:20:30.456700"));
    EXPECT_EQ(times.Row(1).InputNum, 2);

    TimingQueueModel& dual = TimingQueue().DualGrid();
    ASSERT_EQ(dual.EventCount(), 2);
    EXPECT_EQ(dual.Row(1).Channel, 2);
    EXPECT_EQ(dual.Row(2).Channel, 4);
    EXPECT_EQ(dual.Row(2).MicroTime, 37'260'000'100);
    EXPECT_EQ(TimerInString1(), QStringLiteral("0042 4  10:21:00.0001"));
}

}  // namespace
