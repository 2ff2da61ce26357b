// What the session gives to others: the companion program's snapshot, the
// three-run screen's line for the two ALGE RTNM text formats, and the
// Micrograph leader pages.
#include <QByteArray>
#include <algorithm>
#include <array>

#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/RaceState.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "scoring/FieldQueries.h"
#include "scoring/ParaClasses.h"
#include "scoring/Ranks.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "timing/devices/output/ScoreboardFormats.h"
#include "timing/screens/logic/ScreenOutputTexts.h"
#include "timing/screens/logic/TimingSeams.h"
#include "timing/screens/logic/TimingSession.h"

namespace {

// How long the newest DNF stays in the snapshot.
constexpr int32_t SnapshotDNFMs = 5000;

// The whole seconds of a running time and ".  " (the hundredths' places).
QString RunningSecondsText(int32_t ms) { return TrimText(FormatWholeSeconds(ms / 1000, 8)) + QStringLiteral(".  "); }

}  // namespace

QString TimingSession::BrackwinData() const
{
    // Declared outside the try so that the elements finished before an exception are still
    // returned.
    QString text;
    try {
        // Appends one element in the form |<S>content</S>. An empty row still gives its element,
        // so a reader finds the same tags in the same order each time, with the DNF element as the
        // exception.
        const auto element = [&text](const char* tag, const QString& content) {
            const QString name = QLatin1String(tag);
            text += QStringLiteral("|<") + name + u'>' + content + QStringLiteral("</") + name + u'>';
        };
        element("S", SnapshotRowText(View.StartGrid, 1));
        // Competitors on course sit on every other row of the grid, which is why rows 1, 3, 5 and
        // 7 are read.
        element("C1", SnapshotRowText(View.OnCourseGrid, 1));
        element("C3", SnapshotRowText(View.OnCourseGrid, 3));
        element("C5", SnapshotRowText(View.OnCourseGrid, 5));
        element("C7", SnapshotRowText(View.OnCourseGrid, 7));
        element("F1", SnapshotRowText(View.FinishedGrid, 0));
        element("F2", SnapshotRowText(View.FinishedGrid, 1));
        element("F3", SnapshotRowText(View.FinishedGrid, 2));
        // A DNFTime of 0 means there is none to report. After the five seconds the element is left
        // out altogether, not sent empty; it is empty only when the list was emptied within that
        // time.
        if (DNFTime != 0 && Clock().TimeOfDayMs() < DNFTime + SnapshotDNFMs)
            element("DNF", SnapshotField(DNFList.empty() ? QString() : DNFList.front().Bib));
    }
    LOG_CATCH(Flavour.UnitName(), 12302)
    return text;
}

QString TimingSession::ScoreboardText(const QString& bib, int formatNumber, bool isRunning, int32_t runningMs) const
{
    try {
        // Another format or an unknown bib gives an empty string without a CR, so a caller can
        // tell it from a line. The columns of the first format add up to 96 characters and those
        // of the second to 79, each followed by the CR.
        if (formatNumber != SBType::TextOutput1 && formatNumber != SBType::TextOutput2)
            return QString();
        int slot = 0;
        if (!FindCompetitorByBib(Half(), bib, slot))
            return QString();
        const CompetitorType& c = Half().Comps[slot];
        const int run = RunNumber;
        const int code = CumulativeRunCode(run);
        // The result before this run, which the running branches add to the clock. Run 1 has none
        // and gets 0.
        const int32_t earlier = run == 2 ? GetRunTime(c, 1) : (run == 3 ? GetRunTime(c, 9997) : 0);
        QString line = PadLeft(LineSafeText(c.Bib), 4) + PadRight(LineSafeText(c.Name), 20);

        if (formatNumber == SBType::TextOutput1) {
            QString time;
            QString difference;
            int rank = 0;
            if (isRunning) {
                int32_t t = runningMs;
                // In runs 2 and 3 the clock shows the total: 50,000 earlier and 12,300 running
                // make 62,300, shown as 62 seconds. Without an earlier time the -1 keeps the
                // column blank, since the run's clock alone would look like a total.
                if (run >= 2)
                    t = earlier >= 1 ? earlier + t : -1;
                if (t >= 0)
                    time = RunningSecondsText(t);
            } else if (GetRunTime(c, code) >= 1) {
                time = TrimText(RunResultText(c, code));
                rank = RankInRun(c, slot, code);
                difference = DifferenceFromWinnerString(slot, code, code);
            } else if (GetRunTime(c, run) == 0) {
                // A run without a time shows its status (DNF, DSQ ...).
                time = TrimText(RunResultText(c, run));
            }
            line += PadRight(LineSafeText(c.Team), 3) + PadLeft(time, 11) + PadLeft(difference, 8) + Spaces(10);
            // Slots count from 1, so a leader of 0 or less means nobody was found. The 31 blanks
            // then stand for the 20 of the name and the 11 of the time and keep the rank in its
            // column.
            const int leader = FindFastestCompetitor(slot, code, ParaCategoryOf(c));
            if (leader > 0) {
                const CompetitorType& l = Half().Comps[leader];
                line += PadRight(LineSafeText(l.Name), 20) +
                        PadLeft(TrimText(FormatMilliseconds(GetRunTime(l, code), 11)), 11);
            } else {
                line += Spaces(31);
            }
            line += IntRightOrBlank(rank, 4) + PadRight(LineSafeText(c.ClubQuota), 5);
        } else {
            // A finished cell is 10 for the result and 5 for the rank; the running cell below has
            // the same 15 but blanks for the rank, as a run under way has none.
            const auto column = [&c, slot](int k) {
                if (GetRunTime(c, k) <= 0)
                    return Spaces(15);
                return PadLeft(TrimText(RunResultText(c, k)), 10) + IntRightOrBlank(RankInRun(c, slot, k), 5);
            };
            const auto running = [](int32_t ms) {
                return PadLeft(RunningSecondsText(std::max(ms, 0)), 10) + Spaces(5);
            };
            const std::array<int, 3> codes =
                run == 3 ? std::array<int, 3>{9997, 3, 9999} : std::array<int, 3>{1, 2, 9997};
            QString first = column(codes[0]);
            QString second = column(codes[1]);
            QString third = column(codes[2]);
            // The running values replace finished cells after these were built. In run 1 only the
            // first column is kept in use; later the first still shows the earlier result, the
            // second the run's clock and the third the total, blank if there is no earlier time.
            if (isRunning) {
                if (run <= 1) {
                    first = running(runningMs);
                    second = third = Spaces(15);
                } else {
                    second = running(runningMs);
                    third = earlier > 0 ? running(runningMs + earlier) : Spaces(15);
                }
            }
            line += PadRight(LineSafeText(c.Team), 5) + PadRight(LineSafeText(c.CompClass), 5) + first + second + third;
        }
        return line + u'\r';
    }
    LOG_CATCH(Flavour.UnitName(), 12303)
    return QString();
}

void TimingSession::MicrographLeadersTick()
{
    try {
        TimingScreenOutputs& out = TimingOutputs();
        if (!out.MicroGraphScoreboard() || out.ScoreboardType() != SBType::Micrograph2High2Wide)
            return;
        const int code = MicrographLeadersCode(Flavour.ThreeRun(), RunNumber);
        const SexType& half = Half();
        int n = 0;
        // Counts only slots 1 to NumberComps; forerunners are kept in the slots above and do not
        // appear on the pages.
        for (int i = 1; i <= half.NumberComps; ++i)
            n += GetRunTime(half.Comps[i], code) > 0 ? 1 : 0;
        if (n == 0)
            return;
        const std::vector<int> order = MicrographLeadersOrder(code);
        // Each tick sends one page of three and then starts over: with seven leaders the page goes
        // 1, 2, 3 and back to 1, as 3 * 3 is not below 7. A count that has shrunk since the last
        // tick also leads back to page 1.
        if (MicrographLeadersPage * 3 < n)
            ++MicrographLeadersPage;
        else
            MicrographLeadersPage = 1;
        const int first = 3 * (MicrographLeadersPage - 1);
        for (int line = 2; line <= 4; ++line) {
            const int k = first + line - 1;  // position 1..n
            if (k > n) {
                // Unused lines are sent empty, as the previous page's names would otherwise stay
                // on them.
                out.SendToScoreboard(MicroGraphSBString(line, QString()));
                continue;
            }
            // Position k is read straight from the order, so the n competitors with a time must
            // come first in it.
            const int slot = order[static_cast<size_t>(k - 1)];
            const CompetitorType& c = half.Comps[slot];
            out.SendToScoreboard(MicroGraphRowString(SBType::Micrograph2High2Wide, line, RankInRun(c, slot, code),
                                                     c.Bib, c.Name, TrimText(RunResultText(c, code)), false));
        }
    }
    LOG_CATCH(Flavour.UnitName(), 12304)
}
