// Which timing screen a run opens, and the companion server's port as typed.
#include <gtest/gtest.h>

#include "app/logic/TimingCommands.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class TimingCommandsRules : public GlobalsTest {};

// Each row sets up one request and names the screen expected. The rows also fix the precedence:
// having no competitors wins even while a timing screen shows, and a showing screen wins over the
// choice by race kind.
TEST_F(TimingCommandsRules, TheScreenOfARun)
{
    // Alpine is the kind that sets none of the four header flags below.
    enum Kind { Alpine, Para, Snowboard, CrossCountry, Masters };
    struct Case {
        const char* name;
        Kind kind;
        int runs;
        int run;
        int comps;
        bool alpineShowing;
        bool xcShowing;
        TimingScreenChoice expected;
    };
    using C = TimingScreenChoice;
    // Three runs lead to the three-run screen for alpine only; para and snowboard keep the single
    // course. Run 3 opens nothing for snowboard, masters and cross-country, yet an alpine race set
    // to two runs still gets the single course.
    for (const Case& c : {
             Case{"no competitors", Alpine, 2, 1, 0, false, false, C::NoCompetitors},
             Case{"no competitors while timing", Alpine, 2, 2, 0, true, false, C::NoCompetitors},
             Case{"alpine run 2", Alpine, 2, 2, 5, false, false, C::SingleCourse},
             Case{"already timing", Alpine, 2, 2, 5, true, false, C::AlreadyTiming},
             Case{"three runs", Alpine, 3, 1, 5, false, false, C::ThreeRun},
             Case{"three runs, run 3", Alpine, 3, 3, 5, false, false, C::ThreeRun},
             Case{"three runs, para", Para, 3, 2, 5, false, false, C::SingleCourse},
             Case{"three runs, snowboard", Snowboard, 3, 1, 5, false, false, C::SingleCourse},
             Case{"run 3 of a snowboard race", Snowboard, 3, 3, 5, false, false, C::Nothing},
             Case{"run 3 of a two-run alpine race", Alpine, 2, 3, 5, false, false, C::SingleCourse},
             Case{"masters run 3", Masters, 3, 3, 5, false, false, C::Nothing},
             Case{"cross-country run 1", CrossCountry, 2, 1, 5, false, false, C::CrossCountry},
             Case{"cross-country run 2", CrossCountry, 2, 2, 5, false, false, C::CrossCountry},
             Case{"cross-country without competitors", CrossCountry, 1, 1, 0, false, false, C::NoCompetitors},
             Case{"cross-country run 3", CrossCountry, 3, 3, 5, false, false, C::Nothing},
             Case{"cross-country already timing", CrossCountry, 2, 1, 5, false, true, C::AlreadyTiming},
             Case{"alpine while cross-country times", Alpine, 2, 1, 5, false, true, C::AlreadyTiming},
         }) {
        SCOPED_TRACE(c.name);
        TimingScreenRequest r;
        r.Header.NumRuns = c.runs;
        r.Header.ParaEvent = c.kind == Para;
        r.Header.Snowboard = c.kind == Snowboard;
        r.Header.XC = c.kind == CrossCountry;
        r.Header.Masters = c.kind == Masters;
        r.NumberComps = c.comps;
        r.Run = c.run;
        // Derived from the run number, so no row can ask for run 3 through another command.
        r.ThirdRunCommand = c.run == 3;
        r.AlpineScreenShowing = c.alpineShowing;
        r.CrossCountryShowing = c.xcShowing;
        EXPECT_EQ(ChooseTimingScreen(r), c.expected);
    }
}

TEST_F(TimingCommandsRules, PortEntries)
{
    struct Case {
        const char* text;
        PortEntryResult result;
        uint16_t port;  // after the check, from 7511
    };
    // The edges are 1 and 65535. Zero, negative, non-numeric and empty entries ask again, while
    // 65536 and up get their own result; cut to 16 bits, 65536 would become 0 and 70000 would
    // become 4464. Blanks around the number are accepted.
    for (const Case& c : {Case{"8080", PortEntryResult::Accepted, 8080}, Case{" 1 ", PortEntryResult::Accepted, 1},
                          Case{"65535", PortEntryResult::Accepted, 65535}, Case{"0", PortEntryResult::AskAgain, 7511},
                          Case{"-5", PortEntryResult::AskAgain, 7511}, Case{"abc", PortEntryResult::AskAgain, 7511},
                          Case{"", PortEntryResult::AskAgain, 7511}, Case{"65536", PortEntryResult::TooLarge, 7511},
                          Case{"70000", PortEntryResult::TooLarge, 7511}}) {
        SCOPED_TRACE(c.text);
        // Starts each row from the same port, so a refused entry can be seen to leave it at 7511.
        uint16_t port = 7511;
        EXPECT_EQ(CheckPortEntry(QString::fromLatin1(c.text), port), c.result);
        EXPECT_EQ(port, c.port);
    }
}

}  // namespace
