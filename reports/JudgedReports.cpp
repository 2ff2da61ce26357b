// The text reports of the events that are not timed: the final results of a
// judged event (halfpipe, slopestyle, big air) round by round with place
// points and the technical delegate's block, the results of the judged round
// being run, and the heats of a cross event round by round.
//
// The counts these reports index with come from the race file: they are
// clamped for the report (judges 0..6, runs per round 1..3, judged rounds
// 1..3, cross rounds 1..5) and a value outside is logged once per report;
// the header itself keeps what the file holds. Scores and totals are counted
// under a copy of the header with the clamped counts.

#include <algorithm>

#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "reports/PrintReport.h"
#include "reports/ReportTexts.h"
#include "reports/ReportWording.h"
#include "scoring/Heats.h"
#include "scoring/Judged.h"
#include "scoring/Points.h"
#include "scoring/Sort.h"

namespace {
const QString Unit = QStringLiteral("Print");
QString L(const QString& s) { return Language(s); }

const QString JudgedHeadingStart = QStringLiteral("RNK BIB    FIS    USSA   NAME             NAT  ");
const QString CrossHeading = QStringLiteral("RNK BIB    FIS    USSA   NAME             NAT");
const QString TopSeedWarning = QStringLiteral(
    "There is a tie that requires the number\rin the top seed to be changed!\r\rPlease carefully look at these "
    "results and\radjust the number in top seed accordingly.");

// The value within low..high; a value outside is logged.
int ClampedCount(int value, int low, int high, const QString& name, int site)
{
    if (value >= low && value <= high)
        return value;
    LogError(Unit, site,
             name + QStringLiteral(" ") + QString::number(value) + QStringLiteral(" outside ") + QString::number(low) +
                 QStringLiteral("..") + QString::number(high) + QStringLiteral(", ") +
                 QString::number(std::clamp(value, low, high)) + QStringLiteral(" used"));
    return std::clamp(value, low, high);
}

// The header's counts as a judged report uses them, and a copy of the header
// holding them for the scores and totals.
struct JudgedCounts {
    HeaderDataType header;
    int judges = 0;
    int bestOf = 1;
    int rounds = 1;
    int mode = NormalJudgeScoreMode;
};

JudgedCounts CountsOf(const HeaderDataType& h)
{
    JudgedCounts n;
    n.header = h;
    n.judges = ClampedCount(h.SnowboardNumJudges, 0, 6, QStringLiteral("SnowboardNumJudges"), 7110);
    n.bestOf = ClampedCount(h.SnowboardBestOf, 1, 3, QStringLiteral("SnowboardBestOf"), 7111);
    n.rounds = ClampedCount(h.SnowboardRounds, 1, 3, QStringLiteral("SnowboardRounds"), 7112);
    n.header.SnowboardNumBest = ClampedCount(h.SnowboardNumBest, 1, 3, QStringLiteral("SnowboardNumBest"), 7115);
    n.header.SnowboardNumJudges = n.judges;
    n.header.SnowboardBestOf = n.bestOf;
    n.header.SnowboardRounds = n.rounds;
    n.mode = JudgeScoreMode();
    return n;
}

// The clamped counts stand in the half's header while a judged report runs,
// so the sorts and tie-breaks it calls read them too; the file's values are
// back when it ends (and while a box is shown, so nothing saved meanwhile
// holds the clamped ones). With counts in range nothing changes.
class ClampedCountsScope {
public:
    ClampedCountsScope(HeaderDataType& header, const JudgedCounts& n, int currentRound)
        : header_(header), stored_(CountsIn(header)), clamped_{n.judges, n.bestOf, n.header.SnowboardNumBest, n.rounds,
                                                               currentRound}
    {
        Put(clamped_);
    }
    ~ClampedCountsScope() { Put(stored_); }
    ClampedCountsScope(const ClampedCountsScope&) = delete;
    ClampedCountsScope& operator=(const ClampedCountsScope&) = delete;
    // Shows a box with the file's counts in the header.
    void Warning(const QString& text)
    {
        Put(stored_);
        try {
            Prompt().Warning(text);
        } catch (...) {
            Put(clamped_);
            throw;
        }
        Put(clamped_);
    }

private:
    struct Counts {
        int32_t judges, bestOf, numBest, rounds, currentRound;
    };
    static Counts CountsIn(const HeaderDataType& h)
    {
        return {h.SnowboardNumJudges, h.SnowboardBestOf, h.SnowboardNumBest, h.SnowboardRounds,
                h.SnowboardCurrentRound};
    }
    void Put(const Counts& c)
    {
        header_.SnowboardNumJudges = c.judges;
        header_.SnowboardBestOf = c.bestOf;
        header_.SnowboardNumBest = c.numBest;
        header_.SnowboardRounds = c.rounds;
        header_.SnowboardCurrentRound = c.currentRound;
    }
    HeaderDataType& header_;
    Counts stored_;
    Counts clamped_;
};

int32_t Total(const JudgedCounts& n, const HalfPipeScoresType& round) { return JudgedTotal(round, n.header, n.mode); }

// 1 when the round has a total, else the status of its run 1.
int32_t HasJudgedResult(const JudgedCounts& n, const HalfPipeScoresType& round)
{
    return Total(n, round) != 0 ? 1 : int32_t{round.Run[1].Status};
}

QString WeatherLine(const HeaderDataType& h)
{
    return L(QStringLiteral("WEATHER: ")) + PadRight(h.Weather, 21) + L(QStringLiteral("SNOW: ")) +
           PadRight(h.Snow, 22) + L(QStringLiteral("TEMP. S:")) + IntRight(h.StartTemp, 3) +
           L(QStringLiteral(" C F:")) + IntRight(h.FinishTemp, 3) + QStringLiteral(" C");
}

// Rank (blank for 0), bib, FIS and national numbers, name and team: 45
// characters.
QString CompetitorColumns(int rank, const CompetitorType& c)
{
    return IntRightOrBlank(rank, 3) + PadLeft(c.Bib, 4) + PadLeft(c.FISNumber, 8) + PadLeft(c.USSANumber, 9) +
           QLatin1Char(' ') + PadRight(c.Name, 16) + QLatin1Char(' ') + PadRight(c.Team, 3);
}

// The judges' scores of a run in tenths (hundredths cut), 5 wide, blank for 0.
QString JudgeColumns(const JudgedCounts& n, const JudgedRunType& run)
{
    QString s;
    for (int j = 1; j <= n.judges; ++j)
        s += FixedToStrOrBlank(run.Score[j] / 10, 5, 1);
    return s;
}

QString JudgedHeading(const JudgedCounts& n, bool withPoints)
{
    QString s = JudgedHeadingStart;
    for (int j = 1; j <= n.judges; ++j)
        s += QLatin1Char('J') + QString::number(j) + QStringLiteral("   ");
    s += n.header.HalfPAverage ? QStringLiteral("AVE  ") : QStringLiteral("TOT  ");
    s += n.header.SnowboardNumBest == n.header.SnowboardBestOf ? QStringLiteral("TOTAL") : QStringLiteral(" BEST");
    if (withPoints)
        s += QStringLiteral("  POINTS");
    return s;
}

// The lines of runs 2.. of a round under the judge columns.
void AddFurtherRuns(PrintReport& p, const JudgedCounts& n, const HalfPipeScoresType& round)
{
    for (int r = 2; r <= n.bestOf; ++r)
        p.AddReportLine(PadLeft(QStringLiteral("Run ") + QString::number(r), 30) + Spaces(15) +
                        JudgeColumns(n, round.Run[r]) +
                        PadLeft(JudgedRunStatusText(round.Run[r], n.header, n.mode), 6));
}

void FillTo(PrintReport& p, int& count, int line)
{
    while (count < line) {
        p.AddReportLine(QString());
        ++count;
    }
}
}  // namespace

bool PrintReport::HalfPResults(int st, int fini, bool sortFirst)
{
    try {
        ClearPreview();
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        const JudgedCounts n = CountsOf(h);
        const ClampedCountsScope counts(half.NonComp.Header, n, h.SnowboardCurrentRound);
        if (sortFirst)
            SortJudgedFinalOrder(st, fini);
        CalcRaceValue(half);
        const OfficialsDataType& o = half.NonComp.Officials;
        const QString heading = JudgedHeading(n, true);

        MakeReportHeader(QStringLiteral("OFFICIAL RESULTS"));
        AddReportLine(WeatherLine(h));
        int page = 1;
        int count = 28;
        AddReportLine(LeftOffLine);
        AddReportLine(Dashes(90));
        AddBlankLines(1);
        AddReportLine(heading);
        AddBlankLines(1);

        int round = 1;
        int position = 0;
        int rank = 0;
        int32_t previousTotal = -1;
        for (int k = st; k <= fini; ++k) {
            const CompetitorType& c = half.Comps[k];
            if (count > 48) {
                AddBlankLines(count == 49 ? 2 : 1);
                AddReportLine(LeftOnLine);
                AddReportFooter(8, page);
                AddReportLine(LeftOffLine);
                ++page;
                AddBlankLines(1);
                AddReportLine(heading);
                AddReportLine(Dashes(90));
                AddBlankLines(1);
                count = 1;
            }
            // Those without a result in the round in print did not reach it;
            // these section lines are not counted.
            while (HasJudgedResult(n, c.HalfPRound[round]) == 0 && round < n.rounds) {
                ++round;
                previousTotal = -1;
                AddBlankLines(1);
                AddReportLine(round == 2 ? QStringLiteral("DID NOT QUALIFY FOR FINALS")
                                         : QStringLiteral("DID NOT QUALIFY FOR SEMI-FINALS"));
                AddReportLine(heading);
                AddReportLine(Dashes(90));
            }
            const HalfPipeScoresType& scores = c.HalfPRound[round];
            ++position;
            // A tie keeps the rank of the competitor before: an equal total
            // with a result that the tie-break does not decide. In a list
            // not in order a decided tie still takes the later position.
            const int32_t total = Total(n, scores);
            if (k == st || total != previousTotal || HasJudgedResult(n, scores) != 1 ||
                JudgedTieBreak(half, round, k - 1, k) != 0)
                rank = position;
            previousTotal = total;
            if (round == n.rounds && total == 0)
                rank = 0;
            QChar nextDigit = QLatin1Char(' ');
            const int32_t points = PlacePoints(rank, nextDigit);
            AddReportLine(CompetitorColumns(rank, c) + JudgeColumns(n, scores.Run[1]) +
                          PadLeft(JudgedRunStatusText(scores.Run[1], n.header, n.mode), 6) +
                          PadLeft(JudgedTotalText(scores, n.header, n.mode), 6) + FixedToStrOrBlank(points, 8, 2) +
                          nextDigit);
            if (n.bestOf >= 2) {
                AddFurtherRuns(*this, n, scores);
                AddBlankLines(1);
                count += n.bestOf + 1;
            } else
                ++count;
        }

        AddBlankLines(1);
        AddReportLine(LeftOnLine);
        if (count > 39) {
            FillTo(*this, count, 48);
            AddReportFooter(8, page);
            ++page;
            AddBlankLines(5);
            count = 5;
        }
        AddBlankLines(1);
        AddReportLine(Spaces(48) + L(QStringLiteral("TECHNICAL DELEGATE")));
        AddBlankLines(1);
        QString td = Spaces(48) + PadRight(o.TD.Name, 26);
        if (!o.TDFISNumber.isEmpty())
            td += QLatin1Char('#') + o.TDFISNumber;
        AddReportLine(td);
        count += 4;
        FillTo(*this, count, 48);
        AddReportFooter(8, page);
        return true;
    }
    LOG_CATCH(Unit, 7101)
    return false;
}

bool PrintReport::HalfPResultsFromRound(int st, int fini, bool sortFirst)
{
    try {
        ClearPreview();
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        const JudgedCounts n = CountsOf(h);
        const int current = ClampedCount(h.SnowboardCurrentRound, 1, 3, QStringLiteral("SnowboardCurrentRound"), 7113);
        // The title follows the file's round.
        const int storedRound = h.SnowboardCurrentRound;
        ClampedCountsScope counts(half.NonComp.Header, n, current);
        if (sortFirst) {
            SortByRun(3, st, fini, false);
            ApplyJudgedTieBreaks(current, st, fini);
        }
        const QString heading = JudgedHeading(n, false);
        QString title;
        switch (storedRound) {
        case 1: title = QStringLiteral("RESULTS - FINALS"); break;
        case 2: title = QStringLiteral("RESULTS - SEMI FINALS"); break;
        case 3: title = QStringLiteral("RESULTS - QUARTER FINALS"); break;
        default: break;
        }

        MakeReportHeader(title);
        AddReportLine(WeatherLine(h));
        int page = 1;
        int count = 28;
        AddReportLine(Dashes(82));
        AddBlankLines(1);
        AddReportLine(heading);
        AddBlankLines(1);

        int position = 0;
        int rank = 0;
        int32_t previousTotal = -1;
        for (int k = st; k <= fini; ++k) {
            const CompetitorType& c = half.Comps[k];
            if (count > 48) {
                AddBlankLines(count == 49 ? 2 : 1);
                AddReportFooter(99, page);
                ++page;
                AddBlankLines(1);
                AddReportLine(heading);
                AddReportLine(Dashes(82));
                AddBlankLines(1);
                count = 1;
            }
            const HalfPipeScoresType& scores = c.HalfPRound[current];
            ++position;
            const int32_t total = Total(n, scores);
            if (k == st || total != previousTotal || JudgedTieBreak(half, current, k - 1, k) != 0)
                rank = position;
            previousTotal = total;
            if (total == 0)
                rank = 0;
            // A tie across the top-seed cut: one warning for each competitor
            // tied into it from below.
            if (current == 2 && rank != 0 && rank <= h.NumInTopSeed && position > h.NumInTopSeed)
                counts.Warning(TopSeedWarning);
            AddReportLine(CompetitorColumns(rank, c) + JudgeColumns(n, scores.Run[1]) +
                          PadLeft(JudgedRunStatusText(scores.Run[1], n.header, n.mode), 6) +
                          PadLeft(JudgedTotalText(scores, n.header, n.mode), 6));
            if (n.bestOf >= 2) {
                AddFurtherRuns(*this, n, scores);
                AddBlankLines(1);
                count += n.bestOf + 1;
            } else
                ++count;
        }
        AddBlankLines(1);
        FillTo(*this, count, 48);
        AddReportFooter(99, page);
        return true;
    }
    LOG_CATCH(Unit, 7102)
    return false;
}

void PrintReport::BXHeatsReport(int st, int fini)
{
    try {
        ClearPreview();
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        const int rounds = ClampedCount(h.SnowboardRounds, 1, 5, QStringLiteral("SnowboardRounds"), 7114);

        MakeReportHeader(QStringLiteral("RESULTS BY ROUND / HEAT"));
        AddReportLine(WeatherLine(h));
        int count = 28;
        int page = 1;
        AddReportLine(Dashes(82));
        AddBlankLines(1);
        auto newPage = [&] {
            FillTo(*this, count, 49);
            AddReportFooter(99, page);
            ++page;
            count = 1;
        };
        for (int i = 1; i <= rounds; ++i) {
            if (!ctx_.BXRounds.Selected(i))
                continue;
            SortByBXRound(st, fini, i);
            int heatInPrint = -1;
            if (count > 42)
                newPage();
            if (i > 1) {
                AddBlankLines(1);
                ++count;
            }
            const QString name = RoundName(i == 1 ? 0 : i - 1).toUpper();
            AddReportLine(L(name));
            AddReportLine(Dashes(int(name.size())));
            count += 3;
            for (int k = st; k <= fini; ++k) {
                const CompetitorType& c = half.Comps[k];
                const BXScoresType& result = c.BXRound[i];
                if (result.Heat == 0)
                    continue;
                if (result.Heat != heatInPrint) {
                    heatInPrint = result.Heat;
                    if (count > 45)
                        newPage();
                    AddBlankLines(1);
                    QString heat = QStringLiteral("Heat : ") + QString::number(result.Heat);
                    if (i == 1 && result.Heat == 1)
                        heat = QStringLiteral("Heat : Final");
                    else if (i == 1 && result.Heat == 2)
                        heat = QStringLiteral("Heat : Consolation");
                    AddReportLine(L(heat));
                    AddReportLine(L(CrossHeading));
                    AddReportLine(L(Dashes(45)));
                    count += 3;
                }
                AddReportLine(CompetitorColumns(result.Rank, c));
                ++count;
            }
        }
        FillTo(*this, count, 48);
        AddReportFooter(99, page);
    }
    LOG_CATCH(Unit, 7103)
}
