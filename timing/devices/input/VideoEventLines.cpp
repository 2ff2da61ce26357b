/*
 * Turns a moment of a run into one text line and writes it to the timing log's serial port.
 * SendSerialEvent supplies the port's line, SendSerialEventTo checks that it can take text, and
 * SerialEventLine builds the text from the current half. An empty text means that there is nothing
 * to send, which is also how an unknown event or a logged error ends. A "Ranks" event refills the
 * shared sort keys, so other code cannot count on their earlier contents afterwards.
 */
#include "timing/devices/input/VideoEventLines.h"

#include <algorithm>
#include <vector>

#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "scoring/Ranks.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "scoring/Sort.h"
#include "timing/devices/input/SerialLineOut.h"
#include "timing/devices/input/TimingLogPort.h"

namespace {
const QString Unit = QStringLiteral("DORODaz");

// A value of a field: no control character, no "|".
QString Value(const QString& text) { return LineSafeText(text, QStringLiteral("|")); }

QString Result(const CompetitorType& c, int code) { return Value(TrimText(LiveResultText(c, code))); }

QString Rank(const CompetitorType& c, int slot, int code) { return QString::number(RankInRun(c, slot, code)); }

// Run 3 in a half of two runs becomes code 9999, so the line starts with "EVENT=RanksCombined", as
// it does for any code outside 1..3.
QString RanksLine(int run)
{
    const SexType& half = CurrentHalf();
    int code = run;
    if (code == 3 && half.NonComp.Header.NumRuns <= 2)
        code = 9999;
    QString line = code >= 1 && code <= 3 ? QStringLiteral("EVENT=RanksRun") + QString::number(code)
                                          : QStringLiteral("EVENT=RanksCombined");

    // Has to run before the sort, which compares whatever the shared keys hold at that moment.
    BuildRunSortKeys(code);
    const SortKeyArray& keys = SortKeys();
    // The screens hold positions: order a list of them, never the records.
    std::vector<int> order;
    for (int i = 1; i <= half.NumberComps; ++i)
        order.push_back(i);
    // The list holds competitor positions counted from 1, which index the keys directly. Equal
    // keys keep the list order.
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[a] < keys[b]; });

    // With fewer than ten competitors the loop ends at the last one; an empty half gives the head
    // alone.
    const int shown = std::min<int>(10, static_cast<int>(order.size()));
    for (int i = 1; i <= shown; ++i) {
        const CompetitorType& c = half.Comps[order[static_cast<std::size_t>(i - 1)]];
        // The number sent is the place in the sorted list: if only the second of three has no
        // time, the line carries R1 and R3.
        if (GetRunTime(c, code) != 0)
            line += QStringLiteral("|R") + QString::number(i) + QLatin1Char('=') + Value(c.Bib);
    }
    return line;
}
}  // namespace

QString SerialEventLine(int compIndex, int run, const QString& event)
{
    try {
        const SexType& half = CurrentHalf();
        // Forerunners sit in the top slots while a screen times.
        if (compIndex < 1 || compIndex > MaxCompetitors)
            return QString();
        const CompetitorType& c = half.Comps[compIndex];
        const QString bib = QStringLiteral("|Bib=") + Value(c.Bib);
        const QString n = QString::number(run);

        if (event == QLatin1String("StartGate"))
            // Always the first run's result and rank.
            return QStringLiteral("EVENT=StartGate") + bib + QStringLiteral("|USCSAID=") + Value(c.USCSANumber) +
                   QStringLiteral("|USSAID=") + Value(c.USSANumber) + QStringLiteral("|Name=") + Value(c.Name) +
                   QStringLiteral("|Team=") + Value(c.Team) + QStringLiteral("|Result1=") + Result(c, 1) +
                   QStringLiteral("|Rank1=") + Rank(c, compIndex, 1);
        if (event == QLatin1String("Start"))
            return QStringLiteral("EVENT=StartRun") + n + bib;
        // The run number becomes part of the field names: run 2 gives "Result2" and "Rank2",
        // followed by the cumulative pair. Run 1 leaves that pair out.
        if (event == QLatin1String("Finish")) {
            QString line = QStringLiteral("EVENT=FinishRun") + n + bib + QStringLiteral("|Result") + n +
                           QLatin1Char('=') + Result(c, run) + QStringLiteral("|Rank") + n + QLatin1Char('=') +
                           Rank(c, compIndex, run);
            if (run != 1) {
                const int combined = DisplayedResultCode(run);
                line += QStringLiteral("|Combined=") + Result(c, combined) + QStringLiteral("|RankCombined=") +
                        Rank(c, compIndex, combined);
            }
            return line;
        }
        if (event == QLatin1String("DNF"))
            return QStringLiteral("EVENT=DNFRun") + n + bib;
        if (event == QLatin1String("Ranks"))
            return RanksLine(run);
    }
    LOG_CATCH(Unit, 7301)
    return QString();
}

bool SendSerialEventTo(SerialLineOut* line, int compIndex, int run, const QString& event)
{
    try {
        // Tested before the line is built, so a closed port costs no ranking work and leaves the
        // shared sort keys alone. Exactly LogPortMinFreeSpace free bytes are not enough.
        if (!line || !line->IsOpen() || line->FreeWriteSpace() <= LogPortMinFreeSpace)
            return false;
        const QString text = SerialEventLine(compIndex, run, event);
        if (text.isEmpty())
            return false;
        return SendLineToLogPort(line, text);
    }
    LOG_CATCH(Unit, 7302)
    return false;
}

bool SendSerialEvent(int compIndex, int run, const QString& event)
{
    try {
        // Needs no null test here, because SendSerialEventTo refuses a null line.
        return SendSerialEventTo(LogSerialPort().Line(), compIndex, run, event);
    }
    LOG_CATCH(Unit, 7303)
    return false;
}
