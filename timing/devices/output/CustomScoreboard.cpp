/*
 * Builds text from user-defined templates and sends it to a serial line, as UDP datagrams, or
 * both. Competitor and clear texts come from the shared scoreboard index and go through
 * TemplateOutput to SendText. Leader pages start in PageTimerTick, which has BuildLeaderPage
 * assemble a page from LeaderOrder or TimedOrder and then uses the same SendText. CustomPageStart
 * and CustomPageTick carry the paging between ticks, and SetMode rewinds both. UDPCheckBoxClick
 * has to accept an address before datagrams have a host and port to go to.
 */
#include "timing/devices/output/CustomScoreboard.h"

#include <algorithm>

#include "core/Cp1252.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "scoring/RunTimes.h"
#include "timing/devices/input/SerialLineOut.h"
#include "timing/devices/output/DakOutput.h"
#include "timing/devices/output/ReportDefinition.h"

namespace {

const QString unit = QStringLiteral("TimingTest");

// A start number as the result order compares it: 1..999 right-aligned in
// three with a blank behind, anything else right-aligned in four.
QString StartNumberKey(const QString& text)
{
    const int64_t v = StrToInt64Safe(text);
    // Text comparison follows the number in this range: 7 becomes "  7 " and 12 becomes " 12 ",
    // and a blank sorts below a digit, so 12 is the higher key.
    if (v >= 1 && v <= 999)
        return PadLeft(text, 3) + QLatin1Char(' ');
    return PadLeft(text, 4);
}

}  // namespace

QList<int> LeaderOrder(int code)
{
    QList<int> order;
    try {
        const SexType& half = CurrentHalf();
        struct Row {
            int position;
            int32_t result;
            QString startKey;
        };
        // The rows carry copies of the sort keys, so the sort moves these and leaves half.Comps
        // alone.
        std::vector<Row> timed;
        QList<int> rest;
        for (int p = 1; p <= half.NumberComps; ++p) {
            const CompetitorType& c = half.Comps[p];
            const int32_t r = RunResultMs(c, code);
            if (r > 0)
                timed.push_back({p, r, StartNumberKey(c.StartNumber)});
            else
                rest.append(p);
        }
        // Equal results: the higher start number first, and with equal start
        // numbers the later position first, as the competitor list's result
        // order leaves them.
        std::sort(timed.begin(), timed.end(), [](const Row& a, const Row& b) {
            if (a.result != b.result)
                return a.result < b.result;
            if (a.startKey != b.startKey)
                return a.startKey > b.startKey;
            // Positions are unique, so two rows never compare equal and the unstable std::sort
            // still gives one fixed order.
            return a.position > b.position;
        });
        for (const Row& r : timed)
            order.append(r.position);
        order.append(rest);
    }
    LOG_CATCH(unit, 12001)
    return order;
}

// Unlike LeaderOrder, this leaves out competitors without a time, so the list can be shorter than
// the half, or empty.
QList<int> TimedOrder(int code)
{
    QList<int> order;
    try {
        const SexType& half = CurrentHalf();
        std::vector<std::pair<int32_t, int>> timed;
        for (int p = 1; p <= half.NumberComps; ++p) {
            const int32_t t = GetRunTime(half.Comps[p], code);
            if (t > 0)
                timed.emplace_back(t, p);
        }
        // Only the time is compared. Rows were added in race order, so a stable sort keeps
        // position 2 ahead of position 4 when both have 61000.
        std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [t, p] : timed)
            order.append(p);
    }
    LOG_CATCH(unit, 12002)
    return order;
}

CustomScoreboard::CustomScoreboard(TimingDataType& data, SerialLineOut* serial, DatagramSender* udp)
    : TimingData(data), Serial(serial), Udp(udp)
{
}

bool CustomScoreboard::Active()
{
    try {
        return (Serial && Serial->IsOpen()) || TimingData.CustomSBUDPChecked;
    }
    LOG_CATCH(unit, 12003)
    return false;
}

void CustomScoreboard::afterOutput()
{
    // Calling an unset std::function throws, so the hook is tested as well as the error state.
    if (DefinitionError() && AfterOutput)
        AfterOutput();
}

int CustomScoreboard::threeRunRun() const
{
    // The 0 makes BuildLeaderPage use the competitor list's results instead of a three-run time.
    return ThreeRunTimingRun && IsThreeRunTimingShowing() ? ThreeRunTimingRun() : 0;
}

// Comps is counted from 1, so index 0 fails, and with an empty half every index does.
bool CustomScoreboard::indexInRange(int index) const { return index >= 1 && index <= CurrentHalf().NumberComps; }

QString CustomScoreboard::TemplateOutput(const QString& text, int compIndex)
{
    return ExpandCharacterCodes(EvaluateTemplate(text, compIndex));
}

void CustomScoreboard::SendText(const QString& text, bool leaderPage)
{
    try {
        // An empty text (a template in error among them) has nothing to show.
        if (text.isEmpty())
            return;
        const QByteArray bytes = EncodeCp1252(text);
        if (Serial && Serial->IsOpen()) {
            const int free = Serial->FreeWriteSpace();
            // A 150-byte leader page needs at least 151 bytes free; a competitor text needs 201
            // whatever its length. A text that does not fit is dropped, not queued.
            if (leaderPage ? bytes.size() < free : free > CustomSerialMinFreeSpace)
                Serial->WriteText(bytes);
        }
        // Independent of the serial branch: a text skipped there for lack of space still goes out
        // here.
        if (TimingData.CustomSBUDPChecked && Udp)
            Udp->SendDatagram(UDPHost, UDPPort, bytes);
    }
    LOG_CATCH(unit, 12004)
}

void CustomScoreboard::SendCompetitorOutput()
{
    try {
        // An index left from before a sort or a deletion names nobody.
        const int index = ScoreboardCompIndex();
        if (!indexInRange(index))
            return;
        SendText(TemplateOutput(TimeText, index), false);
        afterOutput();
    }
    LOG_CATCH(unit, 12005)
}

void CustomScoreboard::SendClearOutput()
{
    try {
        // The clear template is evaluated for a competitor too, so without a valid index no clear
        // text is sent.
        const int index = ScoreboardCompIndex();
        if (!indexInRange(index))
            return;
        SendText(TemplateOutput(ClearText, index), false);
        afterOutput();
    }
    LOG_CATCH(unit, 12006)
}

void CustomScoreboard::TestCompetitorOutput()
{
    try {
        // Time and index are shared scoreboard state and stay set after the test, so a clear test
        // pressed next is evaluated for competitor 1 unless something else has changed the index.
        ScoreboardTime() = CustomTestTime;
        ScoreboardCompIndex() = 1;
        SendCompetitorOutput();
    }
    LOG_CATCH(unit, 12007)
}

void CustomScoreboard::TestClearOutput()
{
    try {
        SendClearOutput();
    }
    LOG_CATCH(unit, 12008)
}

void CustomScoreboard::SetMode(int mode)
{
    try {
        // Any value other than the leaders choice falls back to the competitor display.
        Mode = mode == CustomDisplayLeaders ? CustomDisplayLeaders : CustomDisplayCompetitor;
        if (Mode == CustomDisplayLeaders) {
            CustomPageStart = 1;
            // Tick 0 is a multiple of every freeze time, so the next timer step puts up a page
            // without waiting.
            CustomPageTick = 0;
        }
    }
    LOG_CATCH(unit, 12009)
}

bool CustomScoreboard::UDPCheckBoxClick(bool checked)
{
    try {
        if (checked) {
            const int64_t port = StrToInt64Safe(TimingData.CustomSBUDPPort);
            // A number a UDP port cannot have counts as none, rather than
            // sending to the port it would wrap to.
            if (TrimText(TimingData.CustomSBUDPIP).isEmpty() || port < 1 || port > 65535) {
                Prompt().Error(CustomScoreboardTexts::EnterIPAndPort);
                checked = false;
            } else {
                // Host and port are copied here, so later edits to the set-up fields reach the
                // datagrams only when the box is checked again.
                UDPHost = TrimText(TimingData.CustomSBUDPIP);
                // The range check makes this cast exact; 70000 would have become 4464.
                UDPPort = static_cast<uint16_t>(port);
            }
        }
        TimingData.CustomSBUDPChecked = checked;
    }
    LOG_CATCH(unit, 12010)
    return TimingData.CustomSBUDPChecked;
}

QString CustomScoreboard::BuildLeaderPage()
{
    QString text;
    try {
        const SexType& half = CurrentHalf();
        // The start, end and alternate templates are evaluated for competitor 1, so a half without
        // one has to stop here.
        if (half.NumberComps < 1)
            return text;
        // At least one row, otherwise CustomPageStart would never move on.
        const int perPage = std::max(1, TimingData.CustomSBLNum);
        const int run = threeRunRun();

        // The positions of the page's rows; 0 stands for a row past the
        // competitors with a result (the alternate template, competitor 1).
        QList<int> rows;
        if (run >= 1) {
            const QList<int> list = TimedOrder(CumulativeRunCode(run));
            // With 7 times and 3 rows a page the starts run 1, 4, 7; then 10 is past the end and
            // goes back to 1. The page from 7 has one time and two alternate rows. An empty list
            // gives alternate rows only.
            if (CustomPageStart < 1 || CustomPageStart > list.size())
                CustomPageStart = 1;
            for (int p = CustomPageStart; p < CustomPageStart + perPage; ++p)
                rows.append(p <= list.size() ? list[p - 1] : 0);
        } else {
            int withTotal = 0;
            int withRun1 = 0;
            for (int p = 1; p <= half.NumberComps; ++p) {
                // Each competitor is counted once at most: a result for code 1 counts only where
                // there is none for 9999.
                if (RunResultMs(half.Comps[p], 9999) > 0)
                    ++withTotal;
                else if (RunResultMs(half.Comps[p], 1) > 0)
                    ++withRun1;
            }
            // Without any result the rows are the competitor list as it
            // stands; with results, the leaders in result order.
            QList<int> list;
            if (withTotal > 0)
                list = LeaderOrder(9999);
            else if (withRun1 > 0)
                list = LeaderOrder(1);
            else
                for (int p = 1; p <= half.NumberComps; ++p)
                    list.append(p);
            // Turns a place in the list into a competitor position, or 0 when the place is outside
            // the list or its competitor lacks a required result.
            auto shown = [&](int p) {
                if (p < 1 || p > list.size())
                    return 0;
                const CompetitorType& c = half.Comps[list[p - 1]];
                if (withTotal > 0 && RunResultMs(c, 9999) <= 0)
                    return 0;
                if (withRun1 > 0 && RunResultMs(c, 1) <= 0)
                    return 0;
                return list[p - 1];
            };
            // A page whose first row would be an alternate one restarts the cycle. With 8
            // competitors, 5 of them with results, and 3 rows a page, the starts run 1, 4, then 7
            // gives 0 and becomes 1.
            if (shown(CustomPageStart) == 0)
                CustomPageStart = 1;
            for (int p = CustomPageStart; p < CustomPageStart + perPage; ++p)
                rows.append(shown(p));
        }

        text = TemplateOutput(TimingData.CustomSBLStart, 1);
        for (int position : rows)
            text += position > 0 ? TemplateOutput(TimingData.CustomSBLData, position)
                                 : TemplateOutput(TimingData.CustomSBLAlt, 1);
        text += TemplateOutput(TimingData.CustomSBLEnd, 1);
        // This may point past the end of the list; the next call's check brings it back to 1.
        CustomPageStart += perPage;
    }
    LOG_CATCH(unit, 12011)
    return text;
}

void CustomScoreboard::PageTimerTick()
{
    try {
        // With nobody in the half nothing is sent; the second is counted only
        // while the three-run screen shows.
        const bool threeRun = threeRunRun() >= 1;
        if (CurrentHalf().NumberComps >= 1) {
            // At least 1, because the value is the divisor of the modulo below.
            const int freeze = std::max(1, TimingData.CustomSBLFreeze);
            // With a freeze of 5, pages go out at ticks 0, 5 and 10; the ticks between only count.
            if (CustomPageTick % freeze == 0) {
                // A page with a template in error would go out cut short.
                const QString page = BuildLeaderPage();
                if (!DefinitionError())
                    SendText(page, true);
                afterOutput();
            }
        } else if (!threeRun) {
            // Leaving before the increment holds the tick, so the rhythm resumes where it stopped
            // once competitors appear.
            return;
        }
        ++CustomPageTick;
    }
    LOG_CATCH(unit, 12012)
}
