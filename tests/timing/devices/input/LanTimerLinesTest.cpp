// The LAN timers' lines: a table of lines per LAN type with the impulse each
// gives, the byte stream cut into lines (split, burst, the three line ends),
// the route of a line to the queue's grids, and the address check.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/ErrorLog.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/RecordedImpulses.h"
#include "timing/devices/input/LanTimerLines.h"
#include "timing/devices/input/LanUsbTimerTypes.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

using namespace recorded_impulses;

// "TN", 11 blanks, the input (positions 14-15), a blank, the time (17..).
QString TN(const char* input, const char* time = "10:20:30.45678")
{
    // The input must be given as two characters, or the time moves away from position 17. The
    // default time fills positions 17 to 30, so its last digit is the one at 30.
    return QStringLiteral("TN") + QString(11, u' ') + QLatin1String(input) + u' ' + QLatin1String(time);
}
// "RR", 6 blanks, the bib (9-12), 4 blanks, the net time (17-29).
QString RR(const char* bib, const char* time = "00:01:02.3456")
{
    // The bib must be given as four characters, right-aligned by the caller, to keep the time at
    // 17.
    return QStringLiteral("RR      ") + QLatin1String(bib) + QStringLiteral("    ") + QLatin1String(time);
}
// Microgate: what comes before the time, hhmmss, fff, the ten-thousandths
// and ten closing characters.
QString RT(const char* lead, const char* time = "1020304567")
{
    // The time and the closing characters make up the last 20, so the end of lead is position
    // L-20. The last four characters of lead are therefore code A, and in a lead of seven the
    // first four are code B; the two share the fourth character.
    return QLatin1String(lead) + QLatin1String(time) + QStringLiteral("0000000000");
}

// Microseconds up to the milliseconds: 10 h 20 min 30 s are 37,230 s. The cases add the finer
// digits themselves, so .45678 is Tod + 780 and .4567 is Tod + 700.
constexpr int64_t Tod = 37'230'456'000;  // 10:20:30.456
constexpr int64_t Net1 = 62'345'000;     // 00:01:02.345

// No impulse means that the sink must stay empty. RawOnly is a line with nothing to decode;
// Abandoned is one given up on, which also leaves an entry in the error log.
struct Case {
    const char* name;
    int type;
    QString line;
    std::optional<Impulse> impulse;
    LanLineOutcome outcome;
};

const std::vector<Case>& Cases()
{
    using O = LanLineOutcome;
    // Fields that cannot be read count as 0: "xx" for the hour takes 36,000 s off, leaving 20 min
    // 30 s, and a time cut to "10:20:3" gives 37,203 s. A negative field abandons the line
    // instead. Input 0 is merely passed over, while 17 lies above the highest input and is
    // abandoned.
    static const std::vector<Case> cases = {
        // Type 1: input at 14-15 (the digit at 15 when 14 reads as 0).
        {"TNBlankDigit", 1, TN(" 2"), In(2, Tod + 780), O::Decoded},
        {"TNZeroDigit", 1, TN("03"), In(3, Tod + 780), O::Decoded},
        {"TNTwoDigits", 1, TN("12"), In(12, Tod + 780), O::Decoded},
        {"TNLetterThenDigit", 1, TN("x4"), In(4, Tod + 780), O::Decoded},
        {"TNNonDigitAt30", 1, TN(" 2", "10:20:30.4567x"), In(2, Tod + 700), O::Decoded},
        {"TNWithout30", 1, TN(" 2", "10:20:30.4567"), In(2, Tod + 700), O::Decoded},
        {"TNLedByLF", 1, u'\n' + TN(" 5"), In(5, Tod + 780), O::Decoded},
        {"TNFieldNotANumberIsZero", 1, TN(" 2", "xx:20:30.45678"), In(2, Tod - 36'000'000'000 + 780), O::Decoded},
        {"TNInputZero", 1, TN(" 0"), std::nullopt, O::RawOnly},
        {"TNInput17", 1, TN("17"), std::nullopt, O::Abandoned},
        {"TNNegativeField", 1, TN(" 2", "-1:20:30.45678"), std::nullopt, O::Abandoned},
        {"TNOnly", 1, QStringLiteral("TN"), std::nullopt, O::RawOnly},
        // A line cut after its input: the missing time reads as empty.
        {"TNCutAfterInput", 1, TN(" 2", ""), In(2, 0), O::Decoded},
        {"TNCutInTheSeconds", 1, TN(" 2", "10:20:3"), In(2, 37'203'000'000), O::Decoded},
        {"OtherLineType1", 1, QStringLiteral("ST 540 READY"), std::nullopt, O::RawOnly},
        {"RRLineOnType1", 1, RR("  12"), std::nullopt, O::RawOnly},
        // Type 2: bib at 9-12, net time at 17-29.
        {"RRBib", 2, RR("  12"), Net(12, Net1 + 600), O::Decoded},
        {"RRLedByLF", 2, u'\n' + RR("4321"), Net(4321, Net1 + 600), O::Decoded},
        {"RRBibZero", 2, RR("   0"), std::nullopt, O::RawOnly},
        {"RRBibBlank", 2, RR("    "), std::nullopt, O::RawOnly},
        {"RRBibNotANumber", 2, RR("12a "), std::nullopt, O::RawOnly},
        {"RRBibNegative", 2, RR(" -12"), std::nullopt, O::Abandoned},
        {"RRShort", 2, QStringLiteral("RR   7"), std::nullopt, O::RawOnly},
        {"TNLineOnType2", 2, TN(" 2"), std::nullopt, O::RawOnly},
        // Type 3: code A at L-23..L-20, code B at L-26..L-23, time from L-19.
        {"RTCodeA0000", 3, RT("0000000"), In(1, Tod + 700), O::Decoded},
        {"RTCodeA0060", 3, RT("abc0060"), In(8, Tod + 700), O::Decoded},
        {"RTCodeAOverCodeB", 3, RT("1532550"), In(2, Tod + 700), O::Decoded},  // B "1532" would be input 3
        {"RTCodeB", 3, RT("1115xxx"), In(2, Tod + 700), O::Decoded},
        {"RTCodeB1547", 3, RT("1547yyy"), In(4, Tod + 700), O::Decoded},
        {"RTNeitherCode", 3, RT("9999999"), std::nullopt, O::RawOnly},
        // Code B would start before the line: only code A is there to read.
        {"RTShortCodeAAtStart", 3, RT("0010"), In(3, Tod + 700), O::Decoded},
        {"RTShortNoCode", 3, QStringLiteral("0000"), std::nullopt, O::RawOnly},
        {"RTEmpty", 3, QString(), std::nullopt, O::RawOnly},
        {"RTNegativeField", 3, RT("0000000", "-120304567"), std::nullopt, O::Abandoned},
        // Type 0, and a type outside the table: raw data only.
        {"TypeNone", 0, TN(" 2"), std::nullopt, O::RawOnly},
        {"TypeOutside", 4, TN(" 2"), std::nullopt, O::RawOnly},
    };
    return cases;
}

class LanLineTable : public GlobalsTest, public ::testing::WithParamInterface<Case> {};

TEST_P(LanLineTable, DecodesToTheImpulse)
{
    const Case& c = GetParam();
    // Without logging switched on, the error count below could not tell an abandoned line from a
    // quiet one.
    SetErrorLoggingOn(true);
    RecordingSink sink;
    EXPECT_EQ(DecodeLanTimerLine(c.type, c.line, TableMapping(), sink), c.outcome);
    if (c.impulse) {
        // ASSERT rather than EXPECT, as the next line reads the first element.
        ASSERT_EQ(sink.got.size(), 1u);
        EXPECT_EQ(sink.got[0], *c.impulse);
    } else {
        EXPECT_TRUE(sink.got.empty());
    }
    // Exactly one entry for an abandoned line and none otherwise, so ordinary status lines do not
    // fill the log.
    EXPECT_EQ(ErrorCount(), c.outcome == LanLineOutcome::Abandoned ? 1 : 0) << ErrorLogText().toStdString();
    if (c.outcome == LanLineOutcome::Abandoned) {
        EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("TimingTest"))) << ErrorLogText().toStdString();
    }
}

// The case name becomes part of the test name; gtest wants these unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Lines, LanLineTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the byte stream

class LanStreamTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
        // Type 1, the TN lines. The decoder is given a pointer to data, so tests can change the
        // type or the mapping later and the next line already follows it.
        data.LANTimerIndex = 1;
        data.TimerMapping = TableMapping();
        lines.SetTimingData(&data);
        lines.SetSink(&sink);
        lines.SetRawDataLine([this](const QString& line) { raw << line; });
    }
    // Goes in as bytes and has to be cut into lines first; LANProcessData, used further down,
    // takes one finished line.
    void feed(const QString& text) { lines.ProcessBytes(text.toLatin1()); }

    TimingDataType data;
    RecordingSink sink;
    QStringList raw;
    // Declared after the data and the sink it points to, and therefore destroyed before them.
    LanTimerLines lines;
};

TEST_F(LanStreamTest, EachLineEndGivesTheLineWithoutIt)
{
    struct End {
        const char* name;
        QString bytes;
    };
    // In the third stream the leading LF closes an empty line, which gives neither raw data nor an
    // impulse.
    const std::vector<End> ends = {
        {"CR LF", TN(" 1") + "\r\n" + TN(" 2") + "\r\n"},
        {"LF", TN(" 1") + "\n" + TN(" 2") + "\n"},
        // Led by LF: each line ends where the next begins; the CR before it goes.
        {"led by LF", "\n" + TN(" 1") + "\r\n" + TN(" 2") + "\r\n"},
    };
    for (const End& e : ends) {
        SCOPED_TRACE(e.name);
        // The same decoder serves all three rounds; they stay independent because each must end
        // with no partial line left.
        sink.got.clear();
        raw.clear();
        feed(e.bytes);
        EXPECT_EQ(raw, QStringList({TN(" 1"), TN(" 2")}));
        EXPECT_EQ(sink.got, (std::vector<Impulse>{In(1, Tod + 780), In(2, Tod + 780)}));
        EXPECT_TRUE(lines.PartialLine().isEmpty());
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(LanStreamTest, PartialLineWaitsForItsLF)
{
    const QString line = TN(" 2");
    // The cut falls inside the time, after "10:2", so neither piece could be decoded alone.
    feed(line.left(20));
    feed(line.mid(20) + "\r");  // the CR is in, the LF not yet
    EXPECT_TRUE(sink.got.empty());
    EXPECT_TRUE(raw.isEmpty());
    EXPECT_EQ(lines.PartialLine(), line + "\r");
    // One chunk ends a line and begins the next: the finished line goes out and five characters
    // stay waiting.
    feed("\n" + TN(" 3").left(5));
    EXPECT_EQ(raw, QStringList({line}));
    EXPECT_EQ(sink.got, (std::vector<Impulse>{In(2, Tod + 780)}));
    EXPECT_EQ(lines.PartialLine(), TN(" 3").left(5));
    // Without Clear the five waiting characters would be joined to the next line and push its
    // input and time out of place.
    lines.Clear();
    feed(TN(" 4") + "\n");
    EXPECT_EQ(sink.got.back(), In(4, Tod + 780));  // the forgotten start did not spoil it
}

TEST_F(LanStreamTest, ALineThatNeverEndsIsDroppedUpToItsLF)
{
    // A peer sending without line ends: the waiting text stays bounded.
    const QString noise(1000, QLatin1Char('x'));
    // Ten chunks of one endless line must give a single error, not one per chunk.
    for (int i = 0; i < 10; ++i)
        feed(noise);
    EXPECT_LE(lines.PartialLine().size(), LanTimerLines::MaxLineLength);
    EXPECT_EQ(ErrorCount(), 1);
    // What still belongs to the overlong line is thrown away up to its LF, even though "TN"
    // appears in it. Decoding starts again with the line after that.
    feed(noise + "TN and the rest of that line\r\n" + TN(" 2") + "\r\n");
    EXPECT_EQ(raw, QStringList({TN(" 2")}));  // the overlong line is gone, the next one is whole
    EXPECT_EQ(sink.got, (std::vector<Impulse>{In(2, Tod + 780)}));
}

TEST_F(LanStreamTest, BurstGivesEveryLineInOrder)
{
    QByteArray burst;
    std::vector<Impulse> expected;
    // The input runs 1 to 16 and starts over, and the milliseconds follow i: for i = 5 the input
    // is 6 and the time 10:20:30.00512, or 37,230,005,120 microseconds.
    for (int i = 0; i < 600; ++i) {
        const int input = 1 + i % 16;
        const QString ms = QStringLiteral("%1").arg(i % 1000, 3, 10, QLatin1Char('0'));
        const QString time = QStringLiteral("10:20:30.") + ms + QStringLiteral("12");
        burst += (TN(QString::number(input).rightJustified(2, u' ').toLatin1().constData(),
                     time.toLatin1().constData()) +
                  "\r\n")
                     .toLatin1();
        expected.push_back(In(input, 37'230'000'000 + (i % 1000) * 1000 + 120));
        if (i % 7 == 0)
            burst += "STATUS\r\n\r\n";  // status lines and empty lines between
    }
    // Everything in one call, so the cutting has to go on until no full line is left.
    lines.ProcessBytes(burst);
    EXPECT_EQ(sink.got, expected);
    // Multiples of 7 from 0 to 595 are 86, each adding one status line. The empty line after it is
    // not counted.
    EXPECT_EQ(raw.size(), 600 + 86);  // every line but the empty ones
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(LanStreamTest, RawDataHasEveryLineAsReceived)
{
    data.LANTimerIndex = 2;
    // Handed over as a finished line, so the leading LF stays in the raw data although the decoder
    // skips it.
    lines.LANProcessData(u'\n' + RR("  12"));
    lines.LANProcessData(RR("   0"));
    lines.ProcessBytes(QByteArray("Stat\xE9 1\r\n"));  // bytes are characters 0..255
    // The negative bib abandons the line and logs the one error, yet its raw text must still be
    // passed on.
    lines.LANProcessData(RR("-012"));
    EXPECT_EQ(raw, QStringList({u'\n' + RR("  12"), RR("   0"), QStringLiteral(u"Stat\u00e9 1"), RR("-012")}));
    EXPECT_EQ(sink.got, (std::vector<Impulse>{Net(12, Net1 + 600)}));
    EXPECT_EQ(ErrorCount(), 1);
}

// ---------------------------------------------------------------- to the queue

TEST_F(LanStreamTest, DefaultMappingsReachTheGridsToTheMicrosecond)
{
    // With no sink set, impulses go through the mapping into the shared timing queue.
    lines.SetSink(nullptr);  // the program's queue
    data.LANTimerIndex = 1;
    data.TimerMapping = LANTimers[1].DefaultMapping;
    feed(TN(" 2") + "\r\n");
    feed(TN(" 3", "11:00:00.00001") + "\r\n");  // input 3: no single-course function
    // Type and mapping are switched between lines without setting the decoder up again. The RR
    // line is still read with the type 1 mapping in place; its bib, not an input, gives the "E12".
    data.LANTimerIndex = 2;
    feed(RR("  12") + "\r\n" + RR("   0") + "\r\n");
    data.LANTimerIndex = 3;
    data.TimerMapping = LANTimers[3].DefaultMapping;
    feed(RT("0000000") + "\n");

    const TimingQueueModel& times = TimingQueue().TimesGrid();
    // Five lines give three rows here: input 3 has no function in this grid, and bib 0 gives no
    // impulse at all.
    ASSERT_EQ(times.EventCount(), 3);
    EXPECT_EQ(times.Row(1).Input(), QStringLiteral("Finish         2"));
    EXPECT_EQ(times.Row(1).FromTimer(), QStringLiteral("10:20:30.456780"));
    EXPECT_EQ(times.Row(1).MicroTime, Tod + 780);
    EXPECT_EQ(times.Row(2).Input(), QStringLiteral("E12"));
    EXPECT_EQ(times.Row(2).MicroTime, Net1 + 600);
    EXPECT_EQ(times.Row(3).Channel, 1);
    EXPECT_EQ(times.Row(3).MicroTime, Tod + 700);
    EXPECT_EQ(times.Row(3).FromTimer(), QStringLiteral("10:20:30.456700"));

    const TimingQueueModel& dual = TimingQueue().DualGrid();
    ASSERT_GE(dual.EventCount(), 1);
    // Input 3 must turn up in the dual grid instead. Its row is searched for, as other impulses
    // may be there too; 11:00:00.00001 is 39,600 s and 10 microseconds.
    bool input3 = false;
    for (int n = 1; n <= dual.EventCount(); ++n)
        input3 = input3 || (dual.Row(n).Channel == 3 && dual.Row(n).MicroTime == 39'600'000'010);
    EXPECT_TRUE(input3);
}

// ---------------------------------------------------------------- address check

TEST(LanTimerIP, CheckTable)
{
    // Both texts are appended to the answer as typed, so an empty answer gives the format text
    // alone.
    const QString chars = QStringLiteral("\r\rInvalid characters in IP!\r\rMay only contain digits and periods");
    const QString format = QStringLiteral("\r\rInvalid format for IP!\r\rmust be nnn.nnn.nnn.nnn");
    struct IP {
        QString answer;
        QString address;  // empty: refused
        QString error;
    };
    // Characters are checked before the format, so "-5" is refused for its minus sign. "..."
    // passes that check and fails for its empty parts. Leading zeros are dropped whatever their
    // number, so "0000192" is 192, while 256, 300 and 1000 are refused for their value.
    const std::vector<IP> table = {
        {"192.168.1.50", "192.168.1.50", ""},
        {"  10.0.0.1 ", "10.0.0.1", ""},
        {"0.0.0.0", "0.0.0.0", ""},
        {"255.255.255.255", "255.255.255.255", ""},
        {"010.001.000.255", "10.1.0.255", ""},  // decimal, not octal
        {"0000192.168.1.1", "192.168.1.1", ""},
        {"192.168.1.a", "", "192.168.1.a" + chars},
        {"192.168.1.-5", "", "192.168.1.-5" + chars},
        {"192.168.1", "", "192.168.1" + format},
        {"...", "", "..." + format},
        {"1..2.3", "", "1..2.3" + format},
        {"300.1.1.1", "", "300.1.1.1" + format},
        {"1.2.3.256", "", "1.2.3.256" + format},
        {"1.2.3.4.5", "", "1.2.3.4.5" + format},
        {"1.2.3.1000", "", "1.2.3.1000" + format},
        {"", "", format},
    };
    for (const IP& ip : table) {
        SCOPED_TRACE(ip.answer.toStdString());
        const LanTimerIPCheck check = CheckLanTimerIP(ip.answer);
        // An accepted answer has an address and no error, a refused one an error and an empty
        // address.
        EXPECT_EQ(check.Ok, !ip.address.isEmpty());
        EXPECT_EQ(check.Address, ip.address);
        EXPECT_EQ(check.Error, ip.error);
    }
}

}  // namespace
