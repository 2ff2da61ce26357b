/*
 * Turns competitor data into request text and sends it from a timer, one queue entry at a time. A
 * tick that passes the guards drops foreign entries at the queue's head, sends the first one left
 * and, on multiples of 80, may send an acknowledgement. An entry stays queued until its reply
 * confirms the number it went out with, so a later tick repeats a failed send. Ticks raise
 * RTWaitCount, confirmations clear it and failures set it to 160; the status text follows from it.
 * Requests must not overlap, because the sent slot and numbers are remembered for one request
 * only.
 */
#include "exchange/LiveResultsUpload.h"

#include "core/CodeTables.h"
#include "core/CompetitorLists.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceContext.h"
#include "core/RaceKinds.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "scoring/LiveResultQueue.h"
#include "scoring/Points.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "scoring/SpeedTraps.h"

namespace {

const QString Unit = QStringLiteral("Main");
// Counted in ticks that pass the guards of RTTimerTimer, so at 250 ms a tick this is 20 seconds at
// the least.
constexpr int AckEveryTicks = 80;
// Both the value a failure sets and the limit of the status test. The test is "greater than", so
// the next counted tick makes 161 and the status turns to "Unable to connect".
constexpr int FailedWaitCount = 160;
// Compared with the speed text before trimming, so the blanks here must match that text exactly.
const QString NoSpeedText = QStringLiteral("    ? ");

QString Number(int64_t value) { return QString::number(value); }

// The text without its trailing blanks and control characters.
QString WithoutTrailingBlanks(const QString& text)
{
    // Only the end is cut. Leading blanks stay, because they can be part of a report line's
    // layout.
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].unicode() <= u' ')
        --end;
    return text.left(end);
}

QString YesNo(bool value) { return value ? QStringLiteral("Y") : QStringLiteral("N"); }

// A maximum of the F-factor table by discipline; 0 for a discipline outside it.
int32_t MaxSeed(const FixedArray<int32_t, 10>& table, int raceType)
{
    // The range test comes first because the discipline itself is the index, 1 to 10.
    return raceType >= 1 && raceType <= 10 ? table[raceType] : 0;
}

// A run's result text and its sort value (runs 1..3).
QString RunResult(const HeaderDataType& header, const CompetitorType& c, int run)
{
    // Cross-country halves have their own result text. An empty text becomes "DNS" after trimming,
    // so the parameter has a value even without a result.
    const QString text = header.XC ? XCRunResultText(c, run) : LiveResultText(c, run);
    return LiveResultsUpload::RTResultOrDNS(text.trimmed());
}

QString RunSortValue(const CompetitorType& c, int run)
{
    return Number(LiveResultsUpload::RTResultSortValue(LiveResultText(c, run), GetRunTime(c, run)));
}

// Resets a flag on every way out of the tick.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

// ---------------------------------------------------------------- parts of a request

QString LiveResultsUpload::RTResultOrDNS(const QString& text) { return text.isEmpty() ? QStringLiteral("DNS") : text; }

// Results that are not times get values near the top of the int32 range, so an ascending sort puts
// times first, then on course, DNS, DNF and disqualified. For example, "DNF" gives 2147483617
// whatever the time, while a plain time of 65430 is returned unchanged.
int32_t LiveResultsUpload::RTResultSortValue(const QString& text, int32_t time)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("DNS"))
        return RTDNSSortValue;
    if (t == QLatin1String("DNF"))
        return RTDNFSortValue;
    // Any text with a "Q" counts as disqualified, so "DSQ" and longer forms of it are caught
    // alike. The exact texts DNS and DNF have been handled before.
    if (t.contains(u'Q'))
        return RTDSQSortValue;
    return time;
}

// Builds the parameters from the stored times and speeds of one run. Code "I1" selects run 1, "I3"
// selects run 3 in a three-run slalom, and everything else falls to run 2.
QString LiveResultsUpload::RTIntermediateParams(int slot, const QString& code)
{
    const SexType& half = CurrentHalf();
    const HeaderDataType& header = half.NonComp.Header;
    const CompetitorType& c = half.Comps[slot];
    int run = 2;
    if (code == QLatin1String("I1"))
        run = 1;
    else if (code == QLatin1String("I3") && IsThreeRunSlalom())
        run = 3;
    QString params;
    for (int i = 1; i <= qMin(header.NumIntervals, 6); ++i) {
        // The result code joins run and interval: run 2, interval 3 gives 23, and the same digits
        // name the parameters, "&int23=" and "&inti23=".
        const int resultCode = 10 * run + i;
        const int time = GetRunTime(c, resultCode);
        // Intervals without a time are left out for runs 1 and 2. Run 3 sends them all the same,
        // as "DNS" when the text is empty.
        if (time > 0 || run == 3) {
            const QString key = Number(run) + Number(i);
            // Dividing by 10 turns milliseconds into hundredths and cuts the rest, so 65437 is
            // sent as 6543.
            params += QStringLiteral("&int") + key + u'=' + RTResultOrDNS(RunResultText(c, resultCode).trimmed()) +
                      QStringLiteral("&inti") + key + u'=' + Number(time / 10);
        }
    }
    for (int s = 1; s <= qMin(header.STData.STNumSTs, 3); ++s) {
        const QString speed = SpeedTrapSpeedWithUnit(c.Time[run], s);
        if (speed != NoSpeedText || run == 3)
            params += QStringLiteral("&sp") + Number(run) + Number(s) + u'=' + speed.trimmed();
    }
    // The values above have not gone through RTFix, so blanks inside them, such as the one before
    // a speed unit, are escaped here.
    return params.replace(u' ', QStringLiteral("%20"));
}

// The text is rebuilt for every acknowledgement and compared as a whole with the last confirmed
// one. Key order and format therefore matter: any difference makes the parameters go out again.
QString LiveResultsUpload::RTAlpineExtraHeader()
{
    const SexType& half = CurrentHalf();
    const HeaderDataType& header = half.NonComp.Header;
    if (!IsAlpineRace(header))
        return QString();
    const FFactorsDataType& factors = half.NonComp.FFactors;
    QString extra = QStringLiteral("&NR=") + Number(header.NumRuns) + QStringLiteral("&F=") +
                    Number(GetFValue(factors)) + QStringLiteral("&Ms=") +
                    Number(MaxSeed(factors.USSAMaxSeed, header.RaceType)) + QStringLiteral("&Sc=") +
                    YesNo(header.ScoredRace) + QStringLiteral("&Ch=") + YesNo(half.NonComp.RTData.RTDisableChatter);
    // Both branches write the same keys, with zeros below FIS level, so values from an earlier FIS
    // setting are overwritten and not just omitted.
    if (IsFISLevelRace(header))
        extra += QStringLiteral("&MS=") + Number(MaxSeed(factors.FISMaxSeed, header.RaceType)) +
                 QStringLiteral("&A=") + Number(GetCategoryAdder(half)) + QStringLiteral("&Z=0");
    else
        extra += QStringLiteral("&MS=0&A=0&Z=0");
    return extra;
}

// Starts with the parameters common to all tasks, then adds what the task letter needs. Version
// "27.01" and revision "3" give "?sw=T27.01.3".
QString LiveResultsUpload::RTEntryData(int slot, int32_t rtx) const
{
    const SexType& half = CurrentHalf();
    const HeaderDataType& header = half.NonComp.Header;
    const RTQueueType& e = LiveResultQueue()[slot];
    const LiveResultsUploadState s = Now();
    QString data = QStringLiteral("?sw=") + QChar(LiveResultsSoftwareCode) + s.VersionNumber + u'.' +
                   s.RevisionNumber + QStringLiteral("&R=") + Number(half.NonComp.RTData.RTRaceID) +
                   QStringLiteral("&X=") + Number(rtx) + QStringLiteral("&T=") + e.RTTask;

    switch (e.RTTask.unicode()) {
    case u'C': {
        // The entry holds a slot number, not the competitor. A slot beyond the current list would
        // read past the competitors, so such an entry goes out with the common part only.
        if (e.RTWho > half.NumberComps)
            break;
        const CompetitorType& c = half.Comps[e.RTWho];
        const QString& code = e.RTToSend;
        const bool threeRuns = IsThreeRunSlalom();
        data += QStringLiteral("&b=") + RTFix(c.Bib);
        // Intermediate codes send the bib and one run's splits and speeds, without results or
        // personal data.
        if (code == QLatin1String("I1") || code == QLatin1String("I2") ||
            (code == QLatin1String("I3") && threeRuns)) {
            data += RTIntermediateParams(e.RTWho, code);
            break;
        }
        // Codes that start with "A" also carry name, team, class, numbers and points, and at the
        // end the intermediates of the runs.
        const bool all = code.startsWith(u'A');
        if (all) {
            data += QStringLiteral("&m=") + RTFix(c.Name.trimmed()) + QStringLiteral("&t=") + RTFix(c.Team.trimmed()) +
                    QStringLiteral("&c=") + RTFix(c.ClubQuota.trimmed());
            if (c.QVLoginID > 0)
                data += QStringLiteral("&loginID=") + Number(c.QVLoginID);
            QString cls = c.CompClass.trimmed();
            // In a masters race the sex letter goes before the class, so "M" and class "5" give
            // "M5".
            if (header.Masters && !c.MastersSex.isNull())
                cls.prepend(c.MastersSex);
            data += QStringLiteral("&s=") + RTFix(cls);
            if (!c.USSANumber.trimmed().isEmpty())
                data += QStringLiteral("&un=") + RTFix(c.USSANumber.trimmed());
            if (!c.FISNumber.trimmed().isEmpty())
                data += QStringLiteral("&fn=") + RTFix(c.FISNumber.trimmed());
            if (IsAlpineRace(header)) {
                data += QStringLiteral("&up=") + Number(NATPointsForRace(c));
                if (IsFISLevelRace(header))
                    data += QStringLiteral("&fp=") + Number(FISPointsForRace(c));
            }
        }
        // The code decides which runs are sent as results. "A" sends runs 1 and 2, "R1" and "R2"
        // one of them. "A1" and "A2" mark that run as on course and send the other one's result;
        // "A3" sends both and marks run 3.
        const bool a3 = code == QLatin1String("A3") && threeRuns;
        if (code == QLatin1String("A") || code == QLatin1String("R1") || code == QLatin1String("A2") || a3)
            data += QStringLiteral("&r1=") + RunResult(header, c, 1) + QStringLiteral("&i1=") + RunSortValue(c, 1);
        if (code == QLatin1String("A") || code == QLatin1String("R2") || code == QLatin1String("A1") || a3)
            data += QStringLiteral("&r2=") + RunResult(header, c, 2) + QStringLiteral("&i2=") + RunSortValue(c, 2);
        // The blank is already written as "+" because this text does not pass through RTFix.
        if (code == QLatin1String("A1"))
            data += QStringLiteral("&r1=On+Course&i1=") + Number(RTOnCourseSortValue);
        if (code == QLatin1String("A2"))
            data += QStringLiteral("&r2=On+Course&i2=") + Number(RTOnCourseSortValue);
        // Run 3 and the total in milliseconds go with each result code of a three-run slalom, so
        // even "R1" refreshes them.
        if (threeRuns) {
            if (code == QLatin1String("A3"))
                data += QStringLiteral("&run3=On+Course&run3i=") + Number(RTOnCourseSortValue);
            else
                data += QStringLiteral("&run3=") + RunResult(header, c, 3) + QStringLiteral("&run3i=") +
                        RunSortValue(c, 3);
            data += QStringLiteral("&totalms=") + Number(GetRunTime(c, 9999));
        }
        data += QStringLiteral("&r3=") + RTFix(LiveResultText(c, 9999).trimmed());
        // Sent for any code when the ID is not zero, whereas loginID above needs an "A" code and a
        // positive ID.
        if (c.QVLoginID != 0)
            data += QStringLiteral("&QVLID=") + Number(c.QVLoginID);
        if (all) {
            data += RTIntermediateParams(e.RTWho, QStringLiteral("I1")) +
                    RTIntermediateParams(e.RTWho, QStringLiteral("I2"));
            if (threeRuns)
                data += RTIntermediateParams(e.RTWho, QStringLiteral("I3"));
        }
        break;
    }
    case u'M':
        data += QStringLiteral("&min=") + Number(e.RTWho) + QStringLiteral("&mess=") + RTFix(e.RTToSend.trimmed());
        break;
    // Appended as it stands, so whoever queues an "X" entry must supply complete, already escaped
    // parameters.
    case u'X': data += e.RTToSend; break;
    case u'R':
        data += QStringLiteral("&w=") + Number(e.RTWho) + QStringLiteral("&h=") + RTFix(e.RTReport.RTName.trimmed());
        // The report line is sent for these two values only; otherwise the name alone goes out.
        if (e.RTWho == 2 || e.RTWho == 9)
            data += QStringLiteral("&l=") + RTFix(WithoutTrailingBlanks(e.RTReport.RTLine));
        break;
    default: break;  // "D", "Z": the header only
    }
    return data;
}

// ---------------------------------------------------------------- the tick

void LiveResultsUpload::Trace(const QString& line) const
{
    if (AddTrace && Now().TraceMemoVisible)
        AddTrace(line);
}

void LiveResultsUpload::SendQueueEntry(const LiveResultsUploadState& s)
{
    const SexType& half = CurrentHalf();
    const RTDataType& rt = half.NonComp.RTData;
    const QString& raceFile = Defaults().CurrentRace;
    const int sex = Race().CurrentSex;
    // Entries queued for another race (another file, the other half, an
    // earlier registration, none yet) never reach this race's page; one log
    // line tells how many went and the first of them.
    int dropped = 0;
    QString first;
    while (!LiveResultQueueEmpty()) {
        // Read again on each pass, because dropping an entry changes which one is at the head.
        const int slot = LiveResultQueueOut();
        const RTQueueType& e = LiveResultQueue()[slot];
        if (LiveResultOfRace(e, raceFile, sex, rt.RTRaceID))
            break;
        // The description is taken before the drop, while the slot still holds this entry's
        // values.
        if (dropped++ == 0)
            first = QStringLiteral("task ") + e.RTTask + QStringLiteral(", who ") + Number(e.RTWho) +
                    QStringLiteral(", sex ") + Number(e.RTSex) + QStringLiteral(", race id ") + Number(e.RTRaceID);
        DropLiveResult(slot);
    }
    if (dropped > 0) {
        const QString line = Number(dropped) + QStringLiteral(" live results entries of another race not sent (the "
                                                               "first: ") +
                             first + QStringLiteral(")");
        LogError(Unit, 8704, line);
        Trace(line);
        UpdateRTQueueLabel();
    }
    // Dropping may have used up the whole queue.
    if (LiveResultQueueEmpty())
        return;

    const int slot = LiveResultQueueOut();
    // The number is also kept in the entry as RTX; RTCompReply compares it there with the number
    // sent.
    const int32_t rtx = LiveResultExchangeNumber(slot, [this] { return Random(1, 5000); });
    const QString data = RTEntryData(slot, rtx);
    const QString url = QVEndpoint(QStringLiteral("rtcomp"));
    if (s.DiagnosticFieldVisible && ShowRequest)
        ShowRequest(QVRedacted(url + data));
    // Set before the request starts, so the callback finds them whenever it runs. The entry itself
    // is not removed here.
    sentSlot_ = slot;
    sentRTX_ = rtx;
    StartRequest(url, data, rt.RTRaceKey,
                 [this](const QString& reply, const QString& error) { RTCompReply(reply, error); });
}

void LiveResultsUpload::SendAcknowledgement(const LiveResultsUploadState& s)
{
    const RTDataType& rt = CurrentHalf().NonComp.RTData;
    RTAckRandom = Random(1, 5000);
    QString data = QStringLiteral("?R=") + Number(rt.RTRaceID) + QStringLiteral("&X=") + Number(RTAckRandom);
    // Remembered apart from RTExtraHeaderSent, because it counts as delivered only once RTAckReply
    // sees the matching number. Until then each acknowledgement carries the parameters again. For
    // a half that is not alpine both texts start out empty and nothing is added.
    RTAckExtraHeader = RTAlpineExtraHeader();
    if (RTAckExtraHeader != RTExtraHeaderSent)
        data += RTAckExtraHeader;
    const QString url = QVEndpoint(QStringLiteral("rtack"));
    if (s.DiagnosticFieldVisible && ShowRequest)
        ShowRequest(QVRedacted(url + data));
    StartRequest(url, data, rt.RTRaceKey,
                 [this](const QString& reply, const QString& error) { RTAckReply(reply, error); });
}

void LiveResultsUpload::RTTimerTimer()
{
    try {
        // A tick that arrives while another is still running leaves at once, before touching
        // counters or the queue.
        if (InRTTimer)
            return;
        const int sex = Race().CurrentSex;
        // The sex is checked before CurrentHalf is used, since only 1 and 2 name a half. A pending
        // request ends the tick here, so such ticks raise neither counter.
        if ((sex != 1 && sex != 2) || RequestPending())
            return;
        const RTDataType& rt = CurrentHalf().NonComp.RTData;
        // Without a race ID, a valid key or permission to send, the queue is left as it is and its
        // entries wait.
        if (rt.RTRaceID == 0 || !QVValidRaceKey(rt.RTRaceKey) || rt.RTDontSend)
            return;
        const LiveResultsUploadState s = Now();
        if (s.DiagnosticsCapture && AddDiagnostics)
            AddDiagnostics(QStringLiteral("QV B ") + QStringLiteral("0"));
        {
            // Cleared at the end of this block, also when an exception leaves it.
            FlagScope inTimer(InRTTimer);
            ++RTTickCount;
            ++RTWaitCount;
            UpdateRTQueueLabel();
            if (!LiveResultQueueEmpty()) {
                // Caught here so that a failed send still lets the acknowledgement and the status
                // update of this tick run. The exception counts as a failed connection.
                try {
                    SendQueueEntry(s);
                } catch (const std::exception& e) {
                    RTWaitCount = FailedWaitCount;
                    LogError(Unit, 8705, ExceptionClassName(e), &e);
                } catch (...) {
                    RTWaitCount = FailedWaitCount;
                    LogError(Unit, 8705, QStringLiteral("Exception"));
                }
            }
            // If an entry was just sent and is pending, this acknowledgement is passed over and
            // the next chance comes 80 counted ticks later. A confirmed entry clears RTWaitCount
            // just as well.
            if (RTTickCount % AckEveryTicks == 0 && !RequestPending()) {
                try {
                    SendAcknowledgement(s);
                }
                LOG_CATCH(Unit, 8706)
            }
            if (ShowStatus) {
                if (RTWaitCount > FailedWaitCount)
                    ShowStatus(QStringLiteral("Connection Status : Unable to connect"));
                else
                    ShowStatus(QStringLiteral("Connection Status : Connected ") + QString(RTWaitCount / 4, u'.'));
            }
        }
        if (s.DiagnosticsCapture && AddDiagnostics)
            AddDiagnostics(QStringLiteral("QV E"));
    }
    LOG_CATCH(Unit, 8707)
}

// ---------------------------------------------------------------- replies

void LiveResultsUpload::RTCompReply(const QString& reply, const QString& error)
{
    try {
        // A failure leaves the entry at the head of the queue, and the next tick that passes the
        // guards sends it again.
        if (!error.isEmpty() || reply.isEmpty() || reply.startsWith(QLatin1String("Error"))) {
            RTWaitCount = FailedWaitCount;
            return;
        }
        Trace(QStringLiteral("HTTP call via 2025 method - reply of ") + reply);
        // The queue may have changed while the request ran. The entry is removed only if the same
        // slot is still at the head, the reply confirms the number, and the slot still holds that
        // number. Otherwise a newer entry could be removed unsent.
        if (!LiveResultQueueEmpty() && sentSlot_ == LiveResultQueueOut() &&
            LiveResultReplyConfirms(reply, sentRTX_) && LiveResultQueue()[sentSlot_].RTX == sentRTX_) {
            ConfirmLiveResult(sentSlot_, sentRTX_);
            RTWaitCount = 0;
            UpdateRTQueueLabel();
        }
    }
    LOG_CATCH(Unit, 8708)
}

void LiveResultsUpload::RTAckReply(const QString& reply, const QString& error)
{
    try {
        if (!error.isEmpty() || reply.isEmpty() || reply.startsWith(QLatin1String("Error"))) {
            RTWaitCount = FailedWaitCount;
            return;
        }
        Trace(QStringLiteral("Ack HTTP call via 2025 method - reply of ") + reply);
        // A reply with another number changes nothing: the wait count runs on and the parameters
        // stay unconfirmed.
        if (LiveResultReplyConfirms(reply, RTAckRandom)) {
            RTWaitCount = 0;
            RTExtraHeaderSent = RTAckExtraHeader;
        }
    }
    LOG_CATCH(Unit, 8709)
}

// ---------------------------------------------------------------- the tab

void LiveResultsUpload::SetQueueTexts(const QString& label, const QString& panel)
{
    // The first call shows the label even if it equals the empty start value. The panel starts
    // empty, so an empty text needs no first call.
    if (!queueTextsShown_ || label != queueLabel_) {
        queueLabel_ = label;
        if (ShowQueueLabel)
            ShowQueueLabel(label);
    }
    if (panel != queuePanel_) {
        queuePanel_ = panel;
        if (ShowQueuePanel)
            ShowQueuePanel(panel);
    }
    queueTextsShown_ = true;
}

void LiveResultsUpload::UpdateRTQueueLabel()
{
    try {
        // The queue is a ring, so the difference between its two positions is negative once
        // writing has wrapped round. With positions 3 and 5 it is -2, and adding the ring size
        // gives the true number.
        int waiting = LiveResultQueueCount() - LiveResultQueueOut();
        if (waiting < 0)
            waiting += LiveResultQueueSize;
        if (waiting > 0)
            SetQueueTexts(Number(waiting) + QStringLiteral(" items left to send"), QStringLiteral("QV=") + Number(waiting));
        else
            SetQueueTexts(QStringLiteral("no data waiting to be sent"), QString());
    }
    LOG_CATCH(Unit, 8710)
}

// Only fills the queue; the timer does the sending. An empty list stops before the "D" entry, so
// "D" and "Z" always enclose at least one competitor.
void LiveResultsUpload::RTUploadButtonClick()
{
    try {
        const SexType& half = CurrentHalf();
        if (half.NonComp.RTData.RTDontSend) {
            Prompt().Warning(QStringLiteral("The 'Send Data' option is not checked (below right),\rQuorvane data is "
                                            "currently not being sent!"));
            return;
        }
        if (half.NumberComps <= 0) {
            Prompt().Warning(QStringLiteral("No competitors yet!"));
            return;
        }
        QueueLiveResult(u'D', 0, QString(), QString(), QString());
        for (int slot = 1; slot <= half.NumberComps; ++slot)
            QueueLiveResult(u'C', slot, QStringLiteral("A"), QString(), QString());
        QueueLiveResult(u'Z', 0, QString(), QString(), QString());
        UpdateRTQueueLabel();
    }
    LOG_CATCH(Unit, 8711)
}
