// The Dak board's competitor line and leader pages, and the CODI overlay's
// steps, while the screen's Dak box shows.
//
// Run 3 on the single-course screen is run 3 of a three-run race: it uses
// the three-run screen's codes (the earlier result 9997, the combined 9999,
// the intermediates 400 + k), never run 3 alone.

#include <algorithm>
#include <vector>

#include "core/CoreHooks.h"
#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "scoring/Ranks.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "scoring/SpeedTraps.h"
#include "timing/screens/logic/ScreenOutputTexts.h"
#include "timing/screens/logic/TimingSeams.h"
#include "timing/screens/logic/TimingSession.h"

namespace {

// The speed columns stay blank when SpeedTrapSpeedWithUnit returns exactly this text, so its
// leading and trailing blanks are part of the comparison.
const QString NoSpeed = QStringLiteral("    ? ");

// A text field of a line that ends in CR: control characters become blanks.
QString Field(const QString& text, int width) { return PadRight(LineSafeText(text), width); }

// "BX/SX Qualifier by Best of Two" shows and is checked.
bool BestOfTwo(const SexType& half) { return IsSnowboardCross(half.NonComp.Header) && half.NonComp.Header.BXBest; }

}  // namespace

// Run 3 gives true on every flavour, while runs 1 and 2 depend on the flavour alone. The code
// choices for the Dak and CODI outputs go through here so that both agree on run 3.
bool TimingSession::UsesThreeRunCodes() const { return Flavour.ThreeRun() || RunNumber >= 3; }

int TimingSession::CodiEarlierCode() const
{
    // The 0 means that there is no earlier result to add, and CodiElapsedMs tests for it before it
    // looks up a time. In run 2 without the three-run codes the earlier result is simply run 1.
    if (RunNumber <= 1)
        return 0;
    return UsesThreeRunCodes() ? PreviousCumulativeRunCode(RunNumber) : 1;
}

int64_t TimingSession::CodiElapsedMs(int slot) const
{
    // Race time so far in milliseconds: the time since this run's start plus the earlier result. A
    // start at 36,000,000, a clock of 36,045,000 and an earlier result of 50,000 give 95,000. The
    // first operand is widened so that the whole sum is done in 64 bits. Callers start the
    // overlay's clock only when the result is above 0.
    const CompetitorType& c = Half().Comps[slot];
    const int earlierCode = CodiEarlierCode();
    return int64_t{Clock().TimeOfDayMs()} - c.Time[RunNumber].SystemStart +
           (earlierCode != 0 ? GetRunTime(c, earlierCode) : 0);
}

int TimingSession::CodiFinishCode() const
{
    // The code of the total that the finish of this run produces, handed to CodiToBeat. Run 2
    // without the three-run codes gives 3 here, whereas UpdateCodi looks for the finished total of
    // the same case under 9999.
    if (RunNumber <= 1)
        return 1;
    return UsesThreeRunCodes() ? CumulativeRunCode(RunNumber) : 3;
}

// ---------------------------------------------------------------- the Dak board

QString TimingSession::DakCompetitorName(int slot) const
{
    try {
        const CompetitorType& c = Half().Comps[slot];
        if (!DakSwapFirstLast)
            return c.Name;
        return FirstNameOf(c) + QLatin1Char(' ') + LastNameOf(c);
    }
    LOG_CATCH(Flavour.UnitName(), 7401)
    return {};
}

void TimingSession::DakSendCompetitor()
{
    // Step 1 may change BibToDak, so it has to come before the slot is looked up; the line then
    // belongs to the new competitor. The column widths add up to 64 for the names, 45 for the
    // times, 21 for the intermediate, 21 for the speeds and 14 for the differences, 165 in all. A
    // cell without a value is filled with blanks so that the later columns keep their place.
    try {
        if (BibToDak.isEmpty())
            return;
        TimingScreenOutputs& out = TimingOutputs();
        const int run = RunNumber;
        // This hold is in milliseconds because it is added to times of day; intHold below stays in
        // seconds because the ages it is compared with are divided down to whole seconds.
        const int64_t hold = int64_t{DakHoldSeconds} * 1000;
        const int64_t intHold = DakIntHoldSeconds;
        const int64_t now = Clock().TimeOfDayMs();

        // 1. The automatic move once the hold of a finish or DNF is over. The
        // finished grid always has a row 0, empty or not.
        if (DakAutoNextBib) {
            const int rows = std::max(1, static_cast<int>(Finished.size()));
            for (int r = 0; r < rows; ++r) {
                const QString rowBib = r < Finished.size() ? Finished[r] : QString();
                const QString newestDNF = DNFList.empty() ? QString() : DNFList.front().Bib;
                int slot = 0;
                // A row counts when it holds the board's bib, or when that bib is the newest DNF,
                // which is in no way tied to a row. That is why an empty finished list still needs
                // one pass. With Finished holding 7, 5, 3 and bib 3 on the board, the match is at
                // row 2 and the board moves on to 5.
                if (BibToDak.isEmpty() || (rowBib != BibToDak && newestDNF != BibToDak) || !FindSlot(BibToDak, slot))
                    continue;
                const CompetitorType& c = Half().Comps[slot];
                const TimeType& t = c.Time[run];
                const int status = GetRunStatus(c, run);
                // The finish is taken as start plus run time: a start at 36,000,000 with a run of
                // 62,000 and a hold of 10 seconds is over once the clock is past 36,072,000. A DNF
                // has no run time, so its hold counts from SystemDNF, which the DNF action of the
                // pop-up sets.
                const bool over = (status == 1 && now > int64_t{t.SystemStart} + GetRunTime(c, run) + hold) ||
                                  (status == 2 && now > int64_t{t.SystemDNF} + hold);
                if (!over)
                    continue;
                // The difference belongs to the competitor who is leaving the board and would
                // otherwise be sent with the next one's line.
                DakDiffString.clear();
                if (r > 0) {
                    BibToDak = Finished[r - 1];
                } else if (!OnCourse[0].isEmpty()) {
                    BibToDak = OnCourse[0];
                } else if (!StartBibKeep.startsWith(QLatin1Char('F'))) {
                    // The start grid's name cell then shows "<Dak>".
                    BibToDak = StartBibKeep;
                }
                Redraw({true, true, true, true, false, false});
            }
        }

        // 2.
        int slot = 0;
        // While the leader pages are chosen no competitor line goes out, but step 1 has already
        // run, so the bib keeps moving on in the background. The bib is tested again because step
        // 1 can set it to an empty start bib.
        if (DakLeadersChosen || BibToDak.isEmpty() || !FindSlot(BibToDak, slot))
            return;
        const CompetitorType& c = Half().Comps[slot];
        const TimeType& t = c.Time[run];
        const bool three = UsesThreeRunCodes();
        const bool fast = out.DakFastData();
        const int64_t sinceStart = now - t.SystemStart;

        // 3.
        QString line = Field(c.Bib, 4) + Field(DakCompetitorName(slot), 30) + Field(c.Team, 10) +
                       Field(c.ClubQuota, 10) + Field(c.CompClass, 10);

        // 4. Times.
        const auto running = [fast](int64_t tenths) {
            // Zero or negative input gives a blank column. Otherwise the last digit is split off:
            // 754 tenths are 75 whole seconds and a 4, which is shown with fast data and replaced
            // by a blank without it.
            if (tenths <= 0)
                return Spaces(15);
            const QString tail = fast ? QLatin1Char('.') + QString::number(tenths % 10) : QStringLiteral(". ");
            return PadRight(FormatWholeSeconds(static_cast<int32_t>(tenths / 10), 5) + tail, 15);
        };
        if (IsOnCourse(BibToDak)) {
            if (run == 1) {
                line += running(sinceStart / 100) + Spaces(30);
            } else {
                const int earlierCode = CodiEarlierCode();
                const int64_t earlier = GetRunTime(c, earlierCode);
                // From run 2 on the three columns are the earlier result, this run's clock and the
                // running total. An earlier 50,000 ms with 12,300 ms since the start gives a total
                // of 623 tenths. With the three-run codes a missing earlier result leaves the
                // total blank.
                line += PadRight(RunResultWithRankText(c, earlierCode), 15) + running(sinceStart / 100);
                if (three && earlier <= 0)
                    line += Spaces(15);
                else
                    line += running((earlier + sinceStart) / 100);
            }
        } else {
            // Off course the columns are finished results: both runs and their combination. With
            // the three-run codes the third column of runs 1 and 2 is 9997, and in run 3 the
            // columns become 9997, run 3 and 9999.
            int codes[3] = {1, 2, BestOfTwo(Half()) ? 9998 : 9999};
            if (three) {
                if (run == 3) {
                    codes[0] = 9997;
                    codes[1] = 3;
                    codes[2] = 9999;
                } else {
                    codes[2] = 9997;
                }
            }
            for (int code : codes)
                line += PadRight(RunResultWithRankIfStarted(c, code), 15);
        }

        // 5. The newest intermediate passed within the hold (5 and 6 never).
        QString intermediate = Spaces(21);
        // Counting down finds the latest intermediate first, and the first one still within the
        // hold wins. Values of 0 (not passed) and -1 (marked as missed in the intermediate pop-up)
        // are both skipped by the test for a positive time.
        for (int k = 4; k >= 1; --k) {
            const int64_t passed = t.MicroInterval[k];
            if (passed <= 0)
                continue;
            // The passing time is microseconds and sinceStart is milliseconds, hence the inner
            // division. Passed 40,000,000 after the start with 47,500 ms gone gives an age of 7
            // seconds. Each side is a distance from the start, so MicroStart and SystemStart need
            // not count from the same zero.
            const int64_t age = (sinceStart - (passed - t.MicroStart) / 1000) / 1000;
            if (age >= intHold)
                continue;
            QString diff;
            if (t.Status != 2) {
                const int leader = run == 1 ? 1 : (three ? CumulativeRunCode(run) : 9999);
                diff = DifferenceFromWinnerString(slot, leader, IntermediateCode(run, k));
            }
            intermediate = PadRight(RunResultWithRankText(c, 10 * run + k), 15) + PadLeft(diff, 6);
            break;
        }
        line += intermediate;

        // 6. Speeds: trap 1 for the intermediate hold, trap 2 always.
        const QString speed1 = SpeedTrapSpeedWithUnit(t, 1);
        // The same age calculation as for the intermediates, taken from the moment the trap was
        // left.
        const int64_t speedAge = (sinceStart - (t.MicroEndOfSpeed[1] - t.MicroStart) / 1000) / 1000;
        line += speed1 != NoSpeed && speedAge < intHold ? PadLeft(speed1, 10) : Spaces(10);
        const QString speed2 = SpeedTrapSpeedWithUnit(t, 2);
        line += speed2 != NoSpeed ? PadLeft(speed2, 11) : Spaces(11);

        // 7. The difference, twice.
        if (!RunResultWithRankIfStarted(c, run).trimmed().isEmpty() && t.Status != 2)
            line += PadLeft(DakDiffString, 6) + PadLeft(DakDiffString, 8);
        else
            line += Spaces(14);

        // 8.
        out.SetDakDisplayChoice(3);
        out.SendToDak(run == 1 ? 3 : 4, line);
    }
    LOG_CATCH(Flavour.UnitName(), 7402)
}

void TimingSession::DakSendLeaders()
{
    try {
        SexType& half = Half();
        // The old series is cleared before any result is looked at, so a run without times leaves
        // no earlier leaders behind, and the new series is started only when at least one leader
        // was added.
        if (half.NumberComps <= 0)
            return;
        TimingScreenOutputs& out = TimingOutputs();
        out.DakClearSeries();
        const int run = RunNumber;
        // The leaders are those of the Micrograph pages: the same code and
        // the same order.
        const int code = MicrographLeadersCode(UsesThreeRunCodes(), run);

        QString page;
        int onPage = 0;
        bool any = false;
        for (int slot : MicrographLeadersOrder(code)) {
            // The first competitor without a time ends the list, which relies on
            // MicrographLeadersOrder putting those with a time in front.
            if (GetRunTime(half.Comps[slot], code) == 0)
                break;
            const CompetitorType& c = half.Comps[slot];
            const int rank = RankInRun(c, slot, code);
            // One leader takes 4 + 6 + 20 + 7 + 3 = 40 characters, the figure the padding of the
            // last page depends on. A rank of 0 becomes a blank cell.
            page += Field(c.Bib, 4) + Field(c.CompClass, 6) + Field(DakCompetitorName(slot), 20) +
                    PadLeft(RunResultText(c, code).trimmed(), 7) +
                    PadRight(rank == 0 ? QString() : QString::number(rank), 3);
            any = true;
            if (++onPage == 5) {
                out.DakAddToSeries(page);
                page.clear();
                onPage = 0;
            }
        }
        // A part page is filled up to the 200 characters of a full one: seven leaders give one
        // full page and one with 80 characters of text and 120 blanks.
        if (onPage > 0)
            out.DakAddToSeries(PadRight(page, 5 * 40));
        if (any)
            out.DakStartSeries(run == 1 ? 5 : 6);
    }
    LOG_CATCH(Flavour.UnitName(), 7403)
}

// ---------------------------------------------------------------- the CODI overlay

void TimingSession::CodiClearButtonClick()
{
    try {
        if (Flavour.ThreeRun() && !TimingOutputs().CodiAvailable())
            return;
        CodiClear();
    }
    LOG_CATCH(Flavour.UnitName(), 7406)
}

void TimingSession::CodiClear()
{
    // The flags and the freeze time describe the competitor being dropped, so they go together
    // with the bib; if they stayed, UpdateCodi would hold back the next competitor's times to
    // beat. An empty BibToCodi makes UpdateCodi do nothing.
    TimingOutputs().CodiReset();
    BibToCodi.clear();
    CodiToBeatDisplayed = false;
    CodiIntToBeatDisplayed = false;
    CodiIntFreezeTime = 0;
}

void TimingSession::CodiIntermediateFreeze(int slot, int n)
{
    try {
        TimingScreenOutputs& out = TimingOutputs();
        const TimingScreenOutputs::CodiTimingSettings settings = out.CodiSettings();
        if (n < 1 || (n != settings.FreezeInterval && n != settings.FreezeIntervalB))
            return;
        const int run = RunNumber;
        const int code = IntermediateCode(run, n);
        const int leaderRun = CodiFinishCode();
        const CompetitorType& c = Half().Comps[slot];
        out.CodiStopAt(GetRunTime(c, code),
                       QStringLiteral(" ") + QString::number(RankInRun(c, slot, code)) + QStringLiteral(" "),
                       out.CodiToBeat(slot, leaderRun, code));
        // Clearing both flags lets UpdateCodi announce again: the one intermediate flag serves
        // both freeze points, so the second could not be shown if it stayed set after the first.
        // The nonzero freeze time blocks intermediate announcements until UpdateCodi ends the
        // freeze.
        CodiToBeatDisplayed = false;
        CodiIntToBeatDisplayed = false;
        CodiIntFreezeTime = Clock().TimeOfDayMs();
    }
    LOG_CATCH(Flavour.UnitName(), 7407)
}

void TimingSession::UpdateCodi()
{
    try {
        int slot = 0;
        // A competitor still in the start has no running clock, so nothing is compared or counted
        // for them.
        if (BibToCodi.isEmpty() || BibToCodi == StartBibKeep || !FindSlot(BibToCodi, slot))
            return;
        TimingScreenOutputs& out = TimingOutputs();
        const TimingScreenOutputs::CodiTimingSettings settings = out.CodiSettings();
        const CompetitorType& c = Half().Comps[slot];
        const TimeType& t = c.Time[RunNumber];
        const int run = RunNumber;
        const bool three = UsesThreeRunCodes();
        const int64_t now = Clock().TimeOfDayMs();
        const int64_t e = CodiElapsedMs(slot);
        const int leaderRun = CodiFinishCode();
        const int64_t w = int64_t{settings.ToBeatTime} * 1000;
        const bool nextToFinish = OnCourse[0] == BibToCodi;

        // The times to beat at the freeze intermediates, then at the finish.
        for (int k : {settings.FreezeInterval, settings.FreezeIntervalB}) {
            if (CodiIntFreezeTime == 0 && k > 0 && nextToFinish && !CodiIntToBeatDisplayed) {
                const int64_t b = out.CodiToBeat(slot, leaderRun, IntermediateCode(run, k));
                // The time to beat appears only inside the last w milliseconds before it: with b
                // at 45,000 and a lead of 10 seconds, e must lie between 35,000 and 45,000. The
                // finish check further down has no upper limit, so there it still appears when b
                // has already gone by.
                if (e > b - w && e < b) {
                    out.CodiDisplayTimeToBeat(static_cast<int32_t>(b));
                    CodiIntToBeatDisplayed = true;
                }
            }
        }
        if (nextToFinish && !CodiToBeatDisplayed) {
            const int finishCode = CodiFinishCode();
            const int64_t b = out.CodiToBeat(slot, finishCode, finishCode);
            if (e > b - w) {
                out.CodiDisplayTimeToBeat(static_cast<int32_t>(b));
                CodiToBeatDisplayed = true;
            }
        }

        const int64_t f = int64_t{settings.FreezeTime} * 1000;
        // The freeze at an intermediate or a speed is over.
        if (CodiIntFreezeTime != 0 && now > int64_t{CodiIntFreezeTime} + f) {
            // The clock goes on from the present elapsed time, not from where it stopped: frozen
            // at 42,000 and released a little over 5 seconds later, it continues at about 47,000.
            out.CodiClearTimeToBeat();
            out.CodiClearPlace();
            if (e > 0)
                out.CodiCountFrom(static_cast<int32_t>(e));
            CodiIntFreezeTime = 0;
        }

        // F seconds after the finish: the next competitor.
        const int moveCode = run == 1 ? 1 : (three ? CumulativeRunCode(run) : 9999);
        // The total must have a result before the move, while the waiting time is measured from
        // the finish of this run alone, since the total also contains earlier runs.
        if (RunResultMs(c, moveCode) != 0 && now > int64_t{t.SystemStart} + GetRunTime(c, run) + f)
            CodiSelectCompetitor();
    }
    LOG_CATCH(Flavour.UnitName(), 7404)
}

void TimingSession::CodiSelectCompetitor()
{
    try {
        TimingScreenOutputs& out = TimingOutputs();
        if (Flavour.ThreeRun() && !out.CodiAvailable())
            return;
        // Clearing has to come first: the loop sets a bib only when it finds one, so an old bib
        // would survive an empty course and the fallback to the starter would be skipped.
        CodiClear();
        for (const QString& bib : OnCourse) {
            if (!bib.isEmpty()) {
                BibToCodi = bib;
                break;
            }
        }
        if (BibToCodi.isEmpty()) {
            // Nobody on course: the competitor at the start, without a clock.
            if (!IsForerunnerCode(StartBibKeep))
                BibToCodi = StartBibKeep;
            return;
        }
        int slot = 0;
        if (!FindSlot(BibToCodi, slot))
            return;
        // Selecting someone already on course picks up the clock at the time that has gone by, not
        // at zero.
        const int64_t e = CodiElapsedMs(slot);
        if (e > 0)
            out.CodiCountFrom(static_cast<int32_t>(e));
    }
    LOG_CATCH(Flavour.UnitName(), 7405)
}
