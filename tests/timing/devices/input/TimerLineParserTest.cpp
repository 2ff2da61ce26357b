// The serial timers' line formats: a table of lines per timer type with the
// impulse each gives, the streams (lines in any split, noise between lines),
// and the routes of an impulse through the mapping to the queue.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/ErrorLog.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/RecordedImpulses.h"
#include "timing/devices/input/TimerLineParser.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

using namespace recorded_impulses;

// The array size N counts the literal's closing NUL, so N - 1 bytes are taken. Giving the length
// explicitly keeps a NUL inside the text: B("\0") is one byte, and the rows with a NUL before the
// CR keep it, where a constructor looking for the end of the string would stop at it.
template <std::size_t N>
QByteArray B(const char (&text)[N])
{
    return QByteArray(text, static_cast<qsizetype>(N - 1));
}

// Times are microseconds since midnight. 12:34:56 is 12 * 3600 + 34 * 60 + 56 = 45,296 seconds,
// and the .789 adds 789,000 microseconds.
constexpr int64_t T1 = 45'296'789'000;  // 12:34:56.789
constexpr int64_t T2 = 33'300'012'000;  // 09:15:00.012
// One minute and 2.345 seconds, 62.345 seconds in microseconds. It serves the net time rows, where
// the line carries a duration instead of a time of day.
constexpr int64_t T3 = 62'345'000;      // 00:01:02.345 (a run time)

// What the receive buffer must hold once the line's last byte is in. Empty means the parser has
// consumed or discarded the line; Unchanged means each byte of it is still there, so the next line
// will arrive behind it.
enum class After { Empty, Unchanged };

// One line with its expected result. A row with an impulse is also replayed byte by byte, split in
// two and with noise around it by the tests further down, so a new row of that kind has to hold
// under those conditions as well.
struct Case {
    const char* name;
    // The line is fed separately to each of these types and must give the same result. The first
    // one stands for the row where a test uses a single type.
    std::vector<int> types;
    QByteArray line;
    // Counted by hand and compared with the actual size before the line is used. The fields are
    // found by their distance from the end, so one blank too many or too few would silently turn
    // the row into a different case.
    int length;  // the line's length, as built
    // Empty when the line must give no impulse. A DNF is not such a case: it does arrive as an
    // impulse, with -1 in place of the time.
    std::optional<Impulse> impulse;
    After after;
    // True when the line must add exactly one entry to the error log. This is independent of the
    // buffer: input 17 is logged for both CP520 and CP540, yet the CP520 line stays in the buffer
    // and the CP540 line is removed.
    bool logged = false;
};

// The table is built on the first call and shared by reference afterwards, so the tests that walk
// through it see the same rows and must not change them.
const std::vector<Case>& Cases()
{
    // In the notes between the rows, L is the line's length including its terminator, and
    // positions count from 1. For "Z  12:34:56.789\r" L is 16, so L-15..L-14 are characters 1 and
    // 2, "Z ", and the time fills 4 to 15. With one blank less L is 15, L-15 falls before the
    // first character, and no code can be read. The TL5005 literals are cut after \x02 because a
    // hex escape takes every hex digit that follows: "\x02F" would be the single character 0x2F.
    static const std::vector<Case> cases = {
        // ALGE S4: input code at L-15..L-14, hh:mm:ss.fff before the CR.
        {"S4 start", {6, 7}, B("Z  12:34:56.789\r"), 16, In(1, T1), After::Empty},
        {"S4 code 01", {6, 7}, B("01 12:34:56.789\r"), 16, In(2, T1), After::Empty},
        {"S4 code 15", {6}, B("15 12:34:56.789\r"), 16, In(16, T1), After::Empty},
        {"S4 N", {6, 7}, B("ZN 12:34:56.789\r"), 16, {}, After::Empty},
        {"S4 code 16", {6}, B("16 12:34:56.789\r"), 16, {}, After::Empty},
        {"S4 too short for its code", {6}, B("Z 12:34:56.789\r"), 15, {}, After::Empty},
        {"S4 no CR", {6}, B("Z  12:34:56.789"), 15, {}, After::Unchanged},
        {"S4 hour out of range", {6}, B("Z  -1:34:56.789\r"), 16, {}, After::Unchanged, true},

        // ALGE Comet: input at L-14; "AL" lines are rebuilt first.
        {"Comet 8", {8}, B("8 12:34:56.789\r"), 15, In(3, T1), After::Empty},
        {"Comet blank", {8}, B("  12:34:56.789\r"), 15, In(1, T1), After::Empty},
        {"Comet 1", {8}, B("1 12:34:56.789\r"), 15, In(1, T1), After::Empty},
        {"Comet 4", {8}, B("4 12:34:56.789\r"), 15, In(2, T1), After::Empty},
        {"Comet 2", {8}, B("2 12:34:56.789\r"), 15, In(4, T1), After::Empty},
        {"Comet 5", {8}, B("5 12:34:56.789\r"), 15, {}, After::Empty},
        {"Comet AL", {8}, B("8AL  12:34:56.789\r"), 18, In(3, T1), After::Empty},
        {"Comet AL with a tail", {8}, B("4AL  12:34:56.789 00\r"), 21, In(2, T1), After::Empty},
        {"Comet AL at the start", {8}, B("AL  12:34:56.789\r"), 17, {}, After::Empty},
        {"Comet short", {8}, B("12:34:56.789\r"), 13, {}, After::Empty},
        {"Comet no CR", {8}, B("8 12:34:56.789"), 14, {}, After::Unchanged},

        // ALGE S3: input at L-15 ("Z" with L-16).
        {"S3 SZ", {9}, B("SZ  12:34:56.789\r"), 17, In(1, T1), After::Empty},
        {"S3 ZZ", {9}, B("ZZ  12:34:56.789\r"), 17, In(2, T1), After::Empty},
        {"S3 1", {9}, B(" 1  12:34:56.789\r"), 17, In(3, T1), After::Empty},
        {"S3 3", {9}, B(" 3  12:34:56.789\r"), 17, In(5, T1), After::Empty},
        {"S3 6", {9}, B(" 6  12:34:56.789\r"), 17, In(8, T1), After::Empty},
        {"S3 digit at the start", {9}, B("3  12:34:56.789\r"), 16, In(5, T1), After::Empty},
        {"S3 7", {9}, B(" 7  12:34:56.789\r"), 17, {}, After::Empty},
        {"S3 XZ", {9}, B("XZ  12:34:56.789\r"), 17, {}, After::Empty},
        {"S3 Z without its neighbour", {9}, B("Z  12:34:56.789\r"), 16, {}, After::Empty},
        {"S3 too short for its input", {9}, B("3 12:34:56.789\r"), 15, {}, After::Empty},

        // ALGE TdC8000 Plus: mark at L-26, "Cn" at L-20, hh:mm:ss.ffff from L-16.
        {"TdC8000 C3", {5, 25}, B(" 0001 C3  10:00:00.1234 00\r"), 27, In(4, 36'000'123'400), After::Empty},
        {"TdC8000 ? C0", {5, 25}, B("?0001 C0  10:00:00.1234 00\r"), 27, In(1, 36'000'123'400), After::Empty},
        {"TdC8000 C9", {5}, B(" 0001 C9  10:00:00.1234 00\r"), 27, In(10, 36'000'123'400), After::Empty},
        {"TdC8000 mark", {5}, B("x0001 C3  10:00:00.1234 00\r"), 27, {}, After::Empty},
        {"TdC8000 no C", {5}, B(" 0001 X3  10:00:00.1234 00\r"), 27, {}, After::Empty},
        {"TdC8000 short", {5}, B("0001 C3  10:00:00.1234 00\r"), 26, {}, After::Empty},

        // ALGE TdC4000 (net times): bib L-22..L-20, "C" at L-19, mm:ss.hh.
        {"TdC4000", {12}, B("042C       01:02.34   \r"), 23, Net(42, 62'340'000), After::Empty},
        {"TdC4000 bib 0", {12}, B("000C       01:02.34   \r"), 23, Net(0, 62'340'000), After::Empty},
        {"TdC4000 no C", {12}, B("042X       01:02.34   \r"), 23, {}, After::Unchanged},
        {"TdC4000 no room for the bib", {12}, B("42C       01:02.34   \r"), 22, {}, After::Unchanged},
        {"TdC4000 seconds out of range", {12}, B("042C       01:-2.34   \r"), 23, {}, After::Unchanged, true},

        // ALGE Timy: no terminator, complete at the fourth digit after ".".
        {"Timy blanks", {14}, B("0  12:34:56.78  "), 16, In(1, 45'296'780'000), After::Empty},
        {"Timy channel 7", {14}, B("7  12:34:56.7891"), 16, In(8, 45'296'789'100), After::Empty},
        {"Timy channel 8", {14}, B("8  12:34:56.7891"), 16, {}, After::Empty},
        {"Timy T", {14}, B("T  12:34:56.7891"), 16, {}, After::Unchanged},
        {"Timy letter reads as channel 0", {14}, B("x  12:34:56.7891"), 16, In(1, 45'296'789'100), After::Empty},
        {"Timy incomplete", {14}, B("0  12:34:56.789"), 15, {}, After::Unchanged},
        {"Timy minutes out of range", {14}, B("0  12:-4:56.7891"), 16, {}, After::Unchanged, true},

        // TAG Heuer CP 520/705, PTB 605: "T " at L-30, input L-18..L-17.
        {"CP520 03", {1, 2, 15}, B("T     00000 03 09:15:00.012500\r"), 31, In(3, 33'300'012'500), After::Empty},
        {"CP520 blank 3", {1}, B("T     00000  3 09:15:00.012500\r"), 31, In(3, 33'300'012'500), After::Empty},
        {"CP520 12", {1, 2, 15}, B("T     00000 12 09:15:00.012500\r"), 31, In(12, 33'300'012'500), After::Empty},
        {"CP520 17", {1, 2, 15}, B("T     00000 17 09:15:00.012500\r"), 31, {}, After::Unchanged, true},
        {"CP520 00", {1}, B("T     00000 00 09:15:00.012500\r"), 31, {}, After::Empty},
        {"CP520 not T", {1}, B("X     00000 03 09:15:00.012500\r"), 31, {}, After::Empty},
        {"CP520 short", {1}, B("T     0000 03 09:15:00.012500\r"), 30, {}, After::Empty},
        {"CP520 leading garbage",
         {1},
         B("xxT     00000 03 09:15:00.012500\r"),
         33,
         In(3, 33'300'012'500),
         After::Empty},

        // TAG 520/705 net times: "R " or "TA" at L-30, bib L-24..L-20.
        {"520 net", {20}, B("R        42    00:01:02.345   \r"), 31, Net(42, T3), After::Empty},
        {"520 net DNF", {20}, B("TA       42    00:01:02.345   \r"), 31, Net(42, -1), After::Empty},
        {"520 net bib 0", {20}, B("R         0    00:01:02.345   \r"), 31, {}, After::Empty},
        {"520 net negative bib", {20}, B("R       -42    00:01:02.345   \r"), 31, {}, After::Empty},
        {"520 net other", {20}, B("RX       42    00:01:02.345   \r"), 31, {}, After::Empty},

        // TAG Heuer CP 540/545/440: read from the line's start ("TN").
        {"CP540", {23}, B("TN           03 09:15:00.01234\r"), 31, In(3, 33'300'012'340), After::Empty},
        {"CP540 after LF", {23}, B("\nTN           03 09:15:00.01234\r"), 32, In(3, 33'300'012'340), After::Empty},
        {"CP540 12", {23}, B("TN           12 09:15:00.01234\r"), 31, In(12, 33'300'012'340), After::Empty},
        {"CP540 blank 3", {23}, B("TN            3 09:15:00.01234\r"), 31, In(3, 33'300'012'340), After::Empty},
        {"CP540 letter in 30", {23}, B("TN           03 09:15:00.0123x\r"), 31, In(3, 33'300'012'300), After::Empty},
        {"CP540 short", {23}, B("TN           03 09:15:00.0123\r"), 30, {}, After::Empty},
        {"CP540 LF counts in the length",
         {23},
         B("\nTN           03 09:15:00.0123\r"),
         31,
         In(3, 33'300'012'300),
         After::Empty},
        {"CP540 17", {23}, B("TN           17 09:15:00.01234\r"), 31, {}, After::Empty, true},
        {"CP540 00", {23}, B("TN           00 09:15:00.01234\r"), 31, {}, After::Empty},
        {"CP540 not TN", {23}, B("TS           03 09:15:00.01234\r"), 31, {}, After::Empty},
        {"CP540 after a NUL", {23}, B("\0TN           03 09:15:00.01234\r"), 32, In(3, 33'300'012'340), After::Empty},

        // TAG Heuer CP 540/545/440 net times ("RR", bib in 9..12).
        {"CP540 net", {24}, B("RR        42    00:01:02.3456 \r"), 31, Net(42, 62'345'600), After::Empty},
        {"CP540 net after LF", {24}, B("\nRR        42    00:01:02.3456 \r"), 32, Net(42, 62'345'600), After::Empty},
        {"CP540 net bib 0", {24}, B("RR         0    00:01:02.3456 \r"), 31, {}, After::Empty},
        {"CP540 net not RR", {24}, B("TN        42    00:01:02.3456 \r"), 31, {}, After::Empty},

        // Microgate RaceTime2: digit at L-13, hhmmssfff before the CR.
        {"RaceTime2 5", {10, 11, 22}, B("00000015   091500012\r"), 21, In(2, T2), After::Empty},
        {"RaceTime2 0", {10}, B("00000010   091500012\r"), 21, In(1, T2), After::Empty},
        {"RaceTime2 blank", {10}, B("0000001    091500012\r"), 21, In(1, T2), After::Empty},
        {"RaceTime2 1", {11}, B("00000011   091500012\r"), 21, In(3, T2), After::Empty},
        {"RaceTime2 4", {22}, B("00000014   091500012\r"), 21, In(4, T2), After::Empty},
        {"RaceTime2 7", {10}, B("00000017   091500012\r"), 21, In(5, T2), After::Empty},
        {"RaceTime2 Z", {10}, B("00000015Z  091500012\r"), 21, {}, After::Unchanged},
        {"RaceTime2 20 characters", {10}, B("0000015   091500012\r"), 20, {}, After::Unchanged},
        {"RaceTime2 no CR", {10}, B("00000015   091500012"), 20, {}, After::Unchanged},

        // Microgate RTPro/REIPro/REI2: ends in a blank after a digit.
        {"RTPro 2550", {16}, B("xxxxxxxxxxxxxx11152550091500012500000001 "), 41, In(2, 33'300'012'500), After::Empty},
        {"RTPro 0000", {16}, B("xxxxxxxxxxxxxx99990000091500012500000001 "), 41, In(1, 33'300'012'500), After::Empty},
        {"RTPro 0060", {16}, B("xxxxxxxxxxxxxx99990060091500012500000001 "), 41, In(8, 33'300'012'500), After::Empty},
        {"RTPro B 1000", {16}, B("xxxxxxxxxxxxxx10009999091500012500000001 "), 41, In(1, 33'300'012'500), After::Empty},
        {"RTPro B 1515", {16}, B("xxxxxxxxxxxxxx15159999091500012500000001 "), 41, In(2, 33'300'012'500), After::Empty},
        {"RTPro B 1532", {16}, B("xxxxxxxxxxxxxx15329999091500012500000001 "), 41, In(3, 33'300'012'500), After::Empty},
        {"RTPro B 1547", {16}, B("xxxxxxxxxxxxxx15479999091500012500000001 "), 41, In(4, 33'300'012'500), After::Empty},
        {"RTPro no code", {16}, B("xxxxxxxxxxxxxx99999999091500012500000001 "), 41, {}, After::Empty},
        {"RTPro CR", {16}, B("xxxxxxxxxxxxxx11152550091500012500000001\r"), 41, {}, After::Unchanged},
        {"RTPro 40 characters", {16}, B("xxxxxxxxxxxxx11152550091500012500000001 "), 40, {}, After::Unchanged},
        {"RTPro no digit before the blank",
         {16},
         B("xxxxxxxxxxxxxx1115255009150001250000000x "),
         41,
         {},
         After::Unchanged},

        // TAG Heuer 650: "T" at L-28, receiver "R" at L-26, "1" at L-17.
        {"650 receiver 1", {18}, B("T R        1 09:15:00.012   \r"), 29, In(1, T2), After::Empty},
        {"650 receiver 2", {18}, B("T R        2 09:15:00.012   \r"), 29, In(2, T2), After::Empty},
        {"650 transmitter", {18}, B("T T        1 09:15:00.012   \r"), 29, In(3, T2), After::Empty},
        {"650 transmitter 2", {18}, B("T T        2 09:15:00.012   \r"), 29, {}, After::Empty},
        {"650 not T", {18}, B("X R        1 09:15:00.012   \r"), 29, {}, After::Empty},
        {"650 too short for its T", {18}, B("TR        1 09:15:00.012   \r"), 28, {}, After::Empty},

        // Omega TL5005: STX "F" at L-17, hhmmssfff from L-12, input at L-2.
        {"TL5005 3",
         {19},
         B("\x02"
           "F   091500012 3 \r"),
         18,
         In(3, T2),
         After::Empty},
        {"TL5005 1",
         {19},
         B("\x02"
           "F   091500012 1 \r"),
         18,
         In(1, T2),
         After::Empty},
        {"TL5005 4",
         {19},
         B("\x02"
           "F   091500012 4 \r"),
         18,
         {},
         After::Empty},
        {"TL5005 not F",
         {19},
         B("\x02"
           "X   091500012 3 \r"),
         18,
         {},
         After::Empty},
        {"TL5005 no STX", {19}, B("xF   091500012 3 \r"), 18, {}, After::Empty},
        {"TL5005 too short for its STX",
         {19},
         B("\x02"
           "F  091500012 3 \r"),
         17,
         {},
         After::Empty},
        {"TL5005 digit right before the CR",
         {19},
         B("\x02"
           "F   091500012  3\r"),
         18,
         {},
         After::Empty},

        // Omega OTR7 net times: EOT at L, bib L-16..L-14.
        {"OTR7", {21}, B("042 00:01:02.345\x04"), 17, Net(42, T3), After::Empty},
        {"OTR7 time 0", {21}, B("042 00:00:00.000\x04"), 17, {}, After::Empty},
        {"OTR7 bib 0", {21}, B("000 00:01:02.345\x04"), 17, {}, After::Empty},
        {"OTR7 no EOT", {21}, B("042 00:01:02.345"), 16, {}, After::Unchanged},
        {"OTR7 too short for its bib", {21}, B("42 00:01:02.345\x04"), 16, {}, After::Empty},

        // TAG Heuer 502/503/505 and the types without a family of their own.
        {"502", {0, 13, 17, 4}, B("  2 091500012\r"), 14, {}, After::Empty},
        {"502 input 2", {0, 13, 17, 4}, B("   2091500012\r"), 14, In(2, T2), After::Empty},
        {"502 input 0", {13}, B("   0091500012\r"), 14, {}, After::Empty},
        {"502 short", {13}, B("  2091500012\r"), 13, {}, After::Empty},
        {"502 NUL shifts the fields", {13}, B("   2091500012\0\r"), 15, {}, After::Empty},
        {"502 hour out of range", {13}, B("   2-91500012\r"), 14, {}, After::Unchanged, true},
        {"503", {3}, B("  2 091500012\r"), 14, In(2, T2), After::Empty},
        {"503 with the 502 layout", {3}, B("   2091500012\r"), 14, {}, After::Empty},
        {"505 NUL before the CR", {4}, B("   2091500012\0\r"), 15, In(2, T2), After::Empty},
    };
    return cases;
}

// Runs a parser of its own on a private setup and sink, so a line's result can be checked without
// the working setup or the queue. The parser is given the addresses of both; they are declared
// before it and therefore outlive it.
class TimerLineTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // The rows marked as logged compare error counts, so logging is switched on before any
        // line is fed.
        SetErrorLoggingOn(true);
        setup = TableSetup();
        parser.SetTimingData(&setup);
        parser.SetSink(&sink);
    }

    void Feed(int type, const QByteArray& bytes) { parser.ProcessBytes(type, bytes); }

    TimingDataType setup;
    RecordingSink sink;
    TimerLineParser parser{1};
};

// Clearing the buffer and the sink before each line makes every combination of row and type
// independent; an Unchanged row would otherwise leave its text in front of the next one.
TEST_F(TimerLineTest, EveryLineOfTheTable)
{
    for (const Case& c : Cases()) {
        // A wrong length ends the whole test at once, since the results of a miscounted line would
        // mean nothing.
        ASSERT_EQ(c.line.size(), c.length) << c.name;
        for (int type : c.types) {
            SCOPED_TRACE(std::string(c.name) + " / type " + std::to_string(type));
            parser.Clear();
            sink.got.clear();
            // The error count keeps growing during the test, so only the difference across this
            // one line is compared.
            const int errors = ErrorCount();
            Feed(type, c.line);
            if (c.impulse) {
                // This has to be an ASSERT: with nothing in the sink, the access to got[0] below
                // would be out of bounds.
                ASSERT_EQ(sink.got.size(), 1u);
                EXPECT_EQ(sink.got[0], *c.impulse);
            } else {
                EXPECT_TRUE(sink.got.empty());
            }
            if (c.after == After::Empty)
                EXPECT_TRUE(parser.InString().isEmpty()) << parser.InString().toStdString();
            else
                EXPECT_EQ(parser.InString(), QString::fromLatin1(c.line));
            // At most one entry is accepted per line, so an error reported again at a later byte
            // of the same line would fail here too.
            EXPECT_EQ(ErrorCount() - errors, c.logged ? 1 : 0);
        }
    }
}

// Impulses are handed on only at the byte that completes the line.
TEST_F(TimerLineTest, TheImpulseComesWithTheLastByte)
{
    for (const Case& c : Cases()) {
        if (!c.impulse)
            continue;
        const int type = c.types.front();
        SCOPED_TRACE(c.name);
        parser.Clear();
        sink.got.clear();
        // The loop stops one byte short of the end, leaving the byte that completes the line to
        // the check after it. For a Timy line that byte is the fourth character after the point,
        // for OTR7 the EOT, and for RTPro the closing blank.
        for (qsizetype i = 0; i + 1 < c.line.size(); ++i) {
            // Only Decoded is ruled out, because an early byte may have another outcome than
            // simply being kept. The cast matters where char is signed: a byte above 127 would
            // otherwise reach the parser as a negative number converted to some other code.
            EXPECT_NE(parser.ProcessNewCharacter(type, static_cast<unsigned char>(c.line[i])),
                      TimerLineOutcome::Decoded);
        }
        EXPECT_TRUE(sink.got.empty());
        EXPECT_EQ(parser.ProcessNewCharacter(type, static_cast<unsigned char>(c.line.back())),
                  TimerLineOutcome::Decoded);
        EXPECT_EQ(sink.got.size(), 1u);
    }
}

// Input 17 lies beyond what this timer's lines may carry, so the line is given up. The entry must
// name the timing unit and the range error, which lets a reader of the log tell it from other
// failures.
TEST_F(TimerLineTest, AbandonedLineLogsUnderTheTimingUnit)
{
    Feed(1, B("T     00000 17 09:15:00.012500\r"));
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("TimingTest 10601 ERangeError")))
        << ErrorLogText().toStdString();
}

// ---------------------------------------------------------------- streams

// Two copies of the line, back to back (CR lines with an LF between), as the
// port delivers them: in two pieces split at every byte position.
TEST_F(TimerLineTest, LinesSplitAtEveryBytePositionDecodeTheSame)
{
    for (const Case& c : Cases()) {
        if (!c.impulse)
            continue;
        for (int type : c.types) {
            SCOPED_TRACE(std::string(c.name) + " / type " + std::to_string(type));
            QByteArray stream = c.line;
            // The LF goes in only after lines that end in CR. Timy, RTPro and OTR7 lines end
            // otherwise and follow each other directly. For the CP540 types this also puts an LF
            // in front of the second line's "TN" or "RR".
            if (c.line.endsWith('\r'))
                stream += '\n';
            stream += c.line;
            // Starting at 1 and stopping before the size keeps both pieces non-empty. An S4 line
            // of 16 bytes gives a stream of 16 + 1 + 16 = 33 bytes and so 32 splits, among them
            // the ones right before and right after the CR.
            for (qsizetype split = 1; split < stream.size(); ++split) {
                parser.Clear();
                sink.got.clear();
                Feed(type, stream.left(split));
                Feed(type, stream.mid(split));
                // Two impulses are needed whatever the split: the parser may rely neither on a
                // whole line arriving in one call nor on a call ending where a line ends.
                ASSERT_EQ(sink.got.size(), 2u) << "split at " << split;
                EXPECT_EQ(sink.got[0], *c.impulse);
                EXPECT_EQ(sink.got[1], *c.impulse);
            }
        }
    }
}

// A NUL, a stray byte, a lone CR, a dropped code and the head of a broken
// line between two lines: the two impulses and nothing else.
TEST_F(TimerLineTest, NoiseBetweenLinesNeverGivesATime)
{
    for (const Case& c : Cases()) {
        if (!c.impulse)
            continue;
        // Half the line, rounded down, with no terminator. For the S4 start line that is 8 of 16
        // bytes, "Z  12:34", which stays in the buffer when the whole line follows.
        const QByteArray head = c.line.left(c.line.size() / 2);
        // A Timy line counts as complete at the fourth character after its point. A head that
        // already held the point would be completed by the first characters of the next line, and
        // the noise itself would then cause a reading.
        ASSERT_FALSE(head.contains('.') && c.types.front() == 14) << "a Timy head must stop before its point";
        // 0x96 is 150, the highest code the buffer accepts, while 0xff is dropped before it gets
        // there, so both sides of that limit are tried between lines.
        for (const QByteArray& noise : {B("\0"), B("x"), B("\r"), B("\xff"), B("\x96"), head}) {
            for (int type : c.types) {
                SCOPED_TRACE(std::string(c.name) + " / type " + std::to_string(type) + " / noise " +
                             noise.toHex().toStdString());
                parser.Clear();
                sink.got.clear();
                // The three parts go in as one delivery, so nothing resets the parser between
                // them. Only the impulses are compared here; what the noise does to the buffer or
                // the log is left open.
                Feed(type, c.line + noise + c.line);
                ASSERT_EQ(sink.got.size(), 2u);
                EXPECT_EQ(sink.got[0], *c.impulse);
                EXPECT_EQ(sink.got[1], *c.impulse);
            }
        }
    }
}

// 150 and 151 mark the two sides of the limit. 300 shows that the code is compared at full width:
// cut down to a byte it would be 44, a comma, and would be kept.
TEST_F(TimerLineTest, CodesAbove150NeverReachTheBuffer)
{
    EXPECT_EQ(parser.ProcessNewCharacter(6, 151), TimerLineOutcome::Dropped);
    EXPECT_EQ(parser.ProcessNewCharacter(6, 255), TimerLineOutcome::Dropped);
    EXPECT_EQ(parser.ProcessNewCharacter(6, 300), TimerLineOutcome::Dropped);
    EXPECT_TRUE(parser.InString().isEmpty());
    EXPECT_EQ(parser.ProcessNewCharacter(6, 150), TimerLineOutcome::Kept);
    EXPECT_EQ(parser.InString(), QString(QChar(150)));
}

// The letters run from A to Z and start again, so the first character is A and the second is B.
// After 51 of them the buffer must begin with that B: the oldest character makes room and the
// newest is never refused.
TEST_F(TimerLineTest, The51stCharacterPushesTheFirstOut)
{
    QByteArray text;
    for (int i = 0; i < 51; ++i)
        text += static_cast<char>('A' + i % 26);
    Feed(12, text);  // TdC4000 keeps everything without a CR
    EXPECT_EQ(parser.InString().size(), TimerInStringMax);
    EXPECT_EQ(parser.InString(), QString::fromLatin1(text.mid(1)));
}

// Feeds a line that fails and then a good one of the same type, with no clearing between them. A
// failed line may still be in the buffer: two CP520 lines make 62 characters, more than it holds,
// so the start of the bad one is pushed out while the good one's fields, counted from the end,
// stay where they should be.
TEST_F(TimerLineTest, AnAbandonedLineNeverCostsTheNextImpulse)
{
    struct Pair {
        int type;
        QByteArray bad;
        QByteArray good;
        Impulse impulse;
    };
    const Pair pairs[] = {
        {1, B("T     00000 17 09:15:00.012500\r"), B("T     00000 03 09:15:00.012500\r"), In(3, 33'300'012'500)},
        {23, B("TN           17 09:15:00.01234\r"), B("TN           03 09:15:00.01234\r"), In(3, 33'300'012'340)},
        {23, B("TN           03 -9:15:00.01234\r\n"), B("TN           03 09:15:00.01234\r"), In(3, 33'300'012'340)},
        {24, B("RR        42    -1:01:02.3456 \r\n"), B("RR        42    00:01:02.3456 \r"), Net(42, 62'345'600)},
        {6, B("Z  -1:34:56.789\r"), B("Z  12:34:56.789\r"), In(1, T1)},
        {14, B("0  12:-4:56.7891"), B("0  12:34:56.78  "), In(1, 45'296'780'000)},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.type);
        parser.Clear();
        sink.got.clear();
        const int errors = ErrorCount();
        Feed(p.type, p.bad);
        Feed(p.type, p.good);
        // Exactly one entry for the pair: the bad line is reported once and must not be reported
        // again from its remains while the good line comes in.
        EXPECT_EQ(ErrorCount() - errors, 1);
        ASSERT_EQ(sink.got.size(), 1u);
        EXPECT_EQ(sink.got[0], p.impulse);
    }
}

// The head of a broken CP 540 line before a whole one: the fields are read
// from the whole line's own start.
TEST_F(TimerLineTest, CP540ReadsFromTheNewestLineStart)
{
    Feed(23, B("TN           05 09:1"));
    Feed(23, B("TN           03 09:15:00.01234\r"));
    ASSERT_EQ(sink.got.size(), 1u);
    // Input 3 and not 5: the 05 belongs to the head that broke off, and the line that follows has
    // its own "TN" to count from.
    EXPECT_EQ(sink.got[0], In(3, 33'300'012'340));
    EXPECT_TRUE(parser.InString().isEmpty());
}

TEST_F(TimerLineTest, KeptLinesLeaveTheNextLineIntact)
{
    // TdC4000 without "C" at L-19 stays; the next line is read from the end.
    Feed(12, B("042X       01:02.34   \r"));
    // Both lines fit together, 23 + 23 = 46 characters. Bib and time are taken from the last 23,
    // giving bib 7 and 59.99 seconds, and the line kept before them goes out of the buffer along
    // with them.
    Feed(12, B("007C       00:59.99   \r"));
    ASSERT_EQ(sink.got.size(), 1u);
    EXPECT_EQ(sink.got[0], Net(7, 59'990'000));
    EXPECT_TRUE(parser.InString().isEmpty());

    // A RaceTime2 line of 20 characters is swallowed by the next one.
    sink.got.clear();
    Feed(10, B("0000011   091500012\r"));
    EXPECT_TRUE(sink.got.empty());
    // The buffer now holds 20 + 21 = 41 characters. L-13 counts from the new end and finds the 5
    // of the second line, which is input 2; 10:15:00.012 is 36,900.012 seconds.
    Feed(10, B("00000015   101500012\r"));
    ASSERT_EQ(sink.got.size(), 1u);
    EXPECT_EQ(sink.got[0], In(2, 36'900'012'000));
}

// The first piece has no CR and waits in the buffer, so two "AL" marks are present when the line
// is rebuilt. The 8 before the second one gives input 3; taking the 2 before the first would give
// input 4.
TEST_F(TimerLineTest, CometAlLineAfterTheHeadOfAnother)
{
    Feed(8, B("2AL  10:0"));
    Feed(8, B("8AL  12:34:56.789\r"));
    ASSERT_EQ(sink.got.size(), 1u);
    EXPECT_EQ(sink.got[0], In(3, T1));
}

// ---------------------------------------------------------------- routes

class TimerRouteTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetImpulseSink(&sink);
    }
    RecordingSink sink;
};

TEST_F(TimerRouteTest, EachTimerUsesItsOwnMappingFromTheWorkingSetup)
{
    TimingDataType& d = WorkingTimingData();
    d.TimerMapping = ExternalTimers[19].DefaultMapping;     // TL5005: input 3 is the finish
    d.TimerMappingTwo = ExternalTimers[14].DefaultMapping;  // Timy: input 4 is the right start
    // Looping over B's result and not over the bare literal leaves out the closing NUL, which
    // would otherwise be sent as one more character from the timer. The temporary array lives
    // until the loop ends.
    for (char c : B("\x02"
                    "F   091500012 3 \r"))
        ProcessNewCharacter(1, 19, TimerInString1(), static_cast<unsigned char>(c));
    // Timy numbers its channels from 0, so the leading 3 is input 4.
    for (char c : B("3  12:34:56.7891"))
        ProcessNewCharacter(2, 14, TimerInString2(), static_cast<unsigned char>(c));
    ASSERT_EQ(sink.got.size(), 2u);
    // The last value of each impulse is the timer's input, 3 and 4 here. The values before the
    // time come from the mapping of the timer concerned, so swapping the two mappings would show
    // up in them.
    EXPECT_EQ(sink.got[0], (Impulse{2, 0, T2, 3}));
    EXPECT_EQ(sink.got[1], (Impulse{0, 3, 45'296'789'100, 4}));
    EXPECT_TRUE(TimerInString1().isEmpty());
    EXPECT_TRUE(TimerInString2().isEmpty());
}

TEST_F(TimerRouteTest, ProgramParsersShareTheReceiveBuffers)
{
    WorkingTimingData().TimerMapping = ExternalTimers[1].DefaultMapping;
    // The printing timer box puts a whole message into the buffer, then a CR.
    TimerInString1() = QStringLiteral("T     00000 02 09:15:00.012500");
    // Only the CR passes through the parser. It brings the 30 characters already in the buffer to
    // 31, which puts the "T " exactly at L-30, so the message decodes as if it had arrived byte by
    // byte.
    TimerParser(1).ProcessNewCharacter(15, u'\r');
    ASSERT_EQ(sink.got.size(), 1u);
    EXPECT_EQ(sink.got[0], (Impulse{2, 2, 33'300'012'500, 2}));
    // Compares addresses, not contents: two separate buffers that happened to be equal would not
    // do.
    EXPECT_EQ(&TimerParser(2).InString(), &TimerInString2());
}

TEST_F(TimerRouteTest, ImpulsesReachTheQueue)
{
    // Takes away the recording sink the fixture has just set, so that the impulses go on to the
    // timing queue.
    SetImpulseSink(nullptr);
    // A fixed clock keeps the queue independent of the real time at which the test runs.
    TimingQueue().SetClock([] { return 1000; });
    WorkingTimingData().TimerMapping = ExternalTimers[6].DefaultMapping;
    TimerParser(1).ProcessBytes(6, B("01 12:34:56.789\r"));
    // The type is given with each call, so one parser can take an S4 line and then a net time
    // line. "TA" marks the run as not finished: the time in the line is ignored and bib 42 is
    // handed on with -1.
    TimerParser(1).ProcessBytes(20, B("TA       42    00:01:02.345   \r"));
    int32_t seq = 0, channel = 0, sTime = 0;
    int64_t micro = 0;
    // The values come back through the arguments and mean something only when the call returns
    // true, hence ASSERT. The impulses leave in the order they were fed.
    ASSERT_TRUE(TimeAvailable(seq, channel, micro, sTime));
    EXPECT_EQ(channel, 2);
    EXPECT_EQ(micro, T1);
    ASSERT_TRUE(TimeAvailable(seq, channel, micro, sTime));
    // A net time has no input channel; the queue carries the bib in its place as 1000 + 42.
    EXPECT_EQ(channel, 1042);
    EXPECT_EQ(micro, -1000);  // the queue's DNF
}

}  // namespace
