#pragma once
// The custom scoreboard: a display the user defines with templates of the
// report-definition language, fed beside the scoreboard on a serial port of
// its own and/or as UDP datagrams.
//
// Two modes: "Display Competitor" shows the competitor who finishes or runs
// (the engine calls SendCompetitorOutput / SendClearOutput), "Display Leader
// Board Data" puts up a page of leaders every CustomSBLFreeze seconds
// (PageTimerTick, run by the window's 1 s timer while the mode is on): the
// start template, one data template per competitor of the page, the end
// template. Rows past the competitors with a result use the alternate
// template, evaluated for competitor 1.
//
// The leader pages put a list of positions in result order; the race's own
// order is never touched, so an editor or a list open on the race sees its
// competitors where they were.
//
// Character codes "#dd." and "$hh." are expanded only where they are the
// template's own text: a team or a name holding "#1." goes out as typed.
//
// Send policy, the same Windows-1252 bytes on both outputs:
//   serial  when the port is open and has more than 200 bytes free (a leader
//           page: when the whole page fits into the free space);
//   UDP     one datagram per text whenever "Send via UDP" is checked.
// An empty text (a bad template gives one) is sent nowhere.
//
// A bad template sets the language's error state and posts its box; the
// window shows it after the tick or page timer (ShowPendingDefinitionErrors)
// and clears the state when a template field changes.
//
// Every routine catches at its boundary and logs (unit "TimingTest").

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

#include "core/Defaults.h"
#include "timing/devices/output/ScoreboardEngine.h"

class SerialLineOut;
class DatagramSender;

namespace CustomScoreboardTexts {
inline const QString EnterIPAndPort = QStringLiteral("IP and Port number must be entered first!");
}  // namespace CustomScoreboardTexts

// The display choices of CustomSBRadio.
enum CustomScoreboardMode : int {
    CustomDisplayCompetitor = 0,  // "Display Competitor"
    CustomDisplayLeaders = 1,     // "Display Leader Board Data"
};

// A serial text goes out only with more than this many bytes free.
inline constexpr int CustomSerialMinFreeSpace = 200;
// The test button's time: 1:23:45.678.
inline constexpr int32_t CustomTestTime = 5025678;

// The positions of the current half in the leader pages' order for a result
// code: competitors whose result for the code is above 0 first, by that
// result ascending, equal results with the higher start number first (the
// result order of the competitor list), then everyone else. The race's
// order and SortKeys are left as they were.
QList<int> LeaderOrder(int code);
// The three-run screen's list: positions whose time for the code is above
// 0, by that time ascending, equal times in race order.
QList<int> TimedOrder(int code);

class CustomScoreboard : public CustomScoreboardFeed {
public:
    // data: the working timing set-up; serial: the custom port (may be
    // null); udp: the datagram socket (may be null).
    CustomScoreboard(TimingDataType& data, SerialLineOut* serial, DatagramSender* udp);

    TimingDataType& TimingData;
    SerialLineOut* Serial;
    DatagramSender* Udp;

    // ---- what the window shows
    // The texts in the "Elapsed / Time to Scoreboard" and "Clear Scoreboard"
    // fields now (the record gets them when the field is left; the outputs
    // use the field).
    QString TimeText;
    QString ClearText;
    int Mode = CustomDisplayCompetitor;
    // Leader-page state: position of the next page's first row (from 1) and
    // the seconds the page timer has counted.
    int32_t CustomPageStart = 1;
    int32_t CustomPageTick = 0;
    // Host and port the datagrams go to, set when "Send via UDP" is checked.
    QString UDPHost;
    uint16_t UDPPort = 0;

    // ---- seams
    // The run the three-run timing screen times (1..3) while it shows;
    // unset: the leader pages follow the competitor list's results.
    std::function<int()> ThreeRunTimingRun;
    // Runs after an output whose template set the language's error state
    // (the window posts the error box from here).
    std::function<void()> AfterOutput;

    // ---- CustomScoreboardFeed
    bool Active() override;
    bool DisplayCompetitor() override { return Mode == CustomDisplayCompetitor; }
    // The time template for ScoreboardCompIndex() at ScoreboardTime().
    void SendCompetitorOutput() override;
    // The clear template for ScoreboardCompIndex().
    void SendClearOutput() override;

    // ---- handlers
    // "Send Test Data" of the time template: competitor 1 at 1:23:45.678.
    void TestCompetitorOutput();
    // "Send Test Data" of the clear template.
    void TestClearOutput();
    // CustomSBRadioClick: leader pages start again from page 1.
    void SetMode(int mode);
    bool PageTimerEnabled() const { return Mode == CustomDisplayLeaders; }
    // The page timer's step (once a second).
    void PageTimerTick();
    // The "Send via UDP" click: checking it needs an IP and a port number
    // from 1 to 65535 ("IP and Port number must be entered first!", the box
    // goes back). Returns the box's state, which the record keeps.
    bool UDPCheckBoxClick(bool checked);

    // The page for the current CustomPageStart, as sent (before encoding);
    // moves CustomPageStart on. Empty when the half has no competitors.
    QString BuildLeaderPage();
    // One template for a competitor: evaluated, unquoted, codes expanded.
    static QString TemplateOutput(const QString& text, int compIndex);
    // Writes a text to the outputs by the send policy.
    void SendText(const QString& text, bool leaderPage);

private:
    bool indexInRange(int index) const;
    // The three-run screen's run while it shows, else 0.
    int threeRunRun() const;
    void afterOutput();
};
