// The controller's timer links and its one receive path.
#include <QTimer>

#include "core/ErrorLog.h"
#include "core/RaceLogs.h"
#include "timing/devices/input/TimerLineParser.h"
#include "timing/devices/input/TimerPorts.h"

namespace {
const QString unit = QStringLiteral("TimingTest");
}  // namespace

void TimerPortController::connectLinks()
{
    // Timer 1's byte-stream links (the replay is connected when installed)
    // and timer 2's port.
    for (TimerLink* link : {static_cast<TimerLink*>(&TimerSerialLink), static_cast<TimerLink*>(&LanLink),
                            static_cast<TimerLink*>(&SimulatorLink)}) {
        connect(link, &TimerLink::DataReady, this, [this, link]() { ReceiveBytes(1, *link); });
    }
    connect(&TimerSerial2Link, &TimerLink::DataReady, this, [this]() { ReceiveBytes(2, TimerSerial2Link); });
    // The message kinds.
    connect(&UsbLink, &TimerLink::LineReceived, this, [this](const QString& line) { ReceiveLine(UsbLink, line); });
    connect(&PtbLink, &TimerLink::LineReceived, this, [this](const QString& line) { ReceiveLine(PtbLink, line); });
    connect(&SrtLink, &Srt1000Link::TimingRecord, this, &TimerPortController::ReceiveSrtTiming);
    // Losses.
    for (TimerLink* link : {static_cast<TimerLink*>(&TimerSerialLink), static_cast<TimerLink*>(&TimerSerial2Link),
                            static_cast<TimerLink*>(&LanLink), static_cast<TimerLink*>(&UsbLink),
                            static_cast<TimerLink*>(&PtbLink), static_cast<TimerLink*>(&SrtLink)}) {
        connect(link, &TimerLink::Lost, this, [this, link]() { linkLost(*link); });
    }
    // The LAN decoder: each whole line to timer 1's raw data (with CR LF),
    // decoded with the working set-up's LAN type and mapping.
    LanLines.SetRawDataLine([this](const QString& line) { AddRawDataLine(1, line); });
    LanLines.SetTimingData(&TimingData);
    UsbLines.SetTimingData(&TimingData);
}

TimerLink& TimerPortController::Timer1Link()
{
    if (replay_)
        return *replay_;
    switch (TimingData.SerialLAN) {
    case 1: return LanLink;
    case 2: return UsbLink;
    default: break;
    }
    switch (TimingData.TimerIndex) {
    case 15: return PtbLink;
    case 17: return SrtLink;
    default: return TimerSerialLink;
    }
}

void TimerPortController::SetTimer1Replay(ReplayTimerLink* link)
{
    try {
        if (replay_ == link)
            return;
        disconnect(replayData_);
        disconnect(replayLost_);
        replay_ = link;
        if (!link)
            return;
        // The capture plays at the 1st timer's baud rate unless told another.
        if (link->Baud() == 0)
            link->SetBaud(TimerLineSettings(TimingData.TimerIndex).Baud);
        replayData_ = connect(link, &TimerLink::DataReady, this, [this, link]() { ReceiveBytes(1, *link); });
        replayLost_ = connect(link, &TimerLink::Lost, this, [this, link]() { linkLost(*link); });
    }
    LOG_CATCH(unit, 10450)
}

void TimerPortController::TimerSerialRxChar() { ReceiveBytes(1, TimerSerialLink); }
void TimerPortController::TimerSerial2RxChar() { ReceiveBytes(2, TimerSerial2Link); }

void TimerPortController::ReceiveBytes(int timerNumber, TimerLink& link) { receive(timerNumber, link, false); }

void TimerPortController::receive(int timerNumber, TimerLink& link, bool deferred)
{
    try {
        if (deferred)
            (timerNumber == 1 ? drainPosted1_ : drainPosted2_) = false;
        const bool first = timerNumber == 1;
        // Timer 1's bytes count from its chosen link and the simulator. The
        // LAN timer's wait while another kind is chosen (its reading only
        // stops; they are read when LAN is chosen again); another link's are
        // read off and dropped.
        if (first && &link == &LanLink && &link != &Timer1Link())
            return;
        if (first && &link != &Timer1Link() && &link != &SimulatorLink) {
            uint8_t c = 0;
            while (link.ReadChar(c)) {
            }
            return;
        }
        const bool lan = first && &link == &LanLink && TimingData.SerialLAN == 1;
        const int type = first ? TimingData.TimerIndex : TimingData.TimerIndexTwo;
        TimerLineParser& parser = TimerParser(timerNumber);
        BoundedText& rawText = first ? RawDataText : RawDataText2;
        const TimerDiagnosticsHooks& diag = TimerDiagnostics();
        const bool capture = first && diag.Capturing && diag.Add && diag.Capturing();
        QString raw;
        int count = 0;
        bool capped = false;
        for (;;) {
            uint8_t c = 0;
            try {
                if (!link.ReadChar(c))
                    break;
            } catch (...) {
                // A failure in reading ends the event.
                LogError(unit, 10429, QStringLiteral("Exception"), nullptr);
                break;
            }
            ++count;
            try {
                if (capture)
                    diag.Add(QStringLiteral("Rx B ") + DiagnosticsForm(c));
                if (lan) {
                    // Whole lines reach the raw data through the decoder.
                    LanLines.ProcessBytes(QByteArray(1, static_cast<char>(c)));
                } else {
                    raw += RawDataForm(c);
                    parser.ProcessNewCharacter(type, c);
                }
                if (capture)
                    diag.Add(QStringLiteral("Rx E ") + DiagnosticsForm(c));
            }
            LOG_CATCH(unit, 10430)
            if (first && ReceiveCap > 0 && count >= ReceiveCap && link.BytesWaiting() > 0) {
                capped = true;
                break;
            }
        }
        if (!raw.isEmpty()) {
            rawText.Append(raw);
            RawDataLines view(first ? RawDataList() : RawData2Lines);
            QString viewText = raw;
            viewText.remove(QLatin1Char('\r'));
            const QString shown = view.Append(viewText);
            emit RawDataAdded(timerNumber, shown);
        }
        if (capped)
            LogError(unit, 10431, TimerPortTexts::InfiniteLoopStopped);
        // Bytes left behind (the cap) would otherwise wait for the next
        // arrival: read them as soon as this event is over.
        bool& posted = first ? drainPosted1_ : drainPosted2_;
        if (link.BytesWaiting() > 0 && !posted) {
            posted = true;
            TimerLink* source = &link;
            QTimer::singleShot(0, this, [this, timerNumber, source]() { receive(timerNumber, *source, true); });
        }
    }
    LOG_CATCH(unit, 10432)
}

void TimerPortController::ReceiveLine(TimerLink& link, const QString& line)
{
    try {
        if (&link != &Timer1Link())
            return;
        if (&link == &UsbLink) {
            const UsbTimyLineResult result = UsbLines.LineReceived(line);
            AddRawDataText(1, result.RawData);
        } else if (&link == &PtbLink) {
            // A box message is one complete line of the box's type.
            TimerLineParser& parser = TimerParser(1);
            parser.InString() = line;
            parser.ProcessNewCharacter(15, u'\r');
            AddRawDataLine(1, line);
        }
    }
    LOG_CATCH(unit, 10451)
}

void TimerPortController::ReceiveSrtTiming(int32_t device, int32_t input, int32_t ms)
{
    try {
        const int channel = Srt1000Channel(device, input);
        if (channel != 0)
            CurrentImpulseSink().AddTime(TimingData.TimerMapping[1][channel], TimingData.TimerMapping[2][channel],
                                         static_cast<int64_t>(ms) * 1000, channel);
        AddRawDataLine(1, Srt1000RawLine(device, input, ms));
    }
    LOG_CATCH(unit, 10452)
}

bool TimerPortController::PollTimerLinks(bool keyPadsOpen)
{
    if (TimingData.SerialLAN != 0)
        return true;
    if (TimingData.TimerIndex == 15)
        return PtbLink.Poll();
    if (TimingData.TimerIndex == 17 && !keyPadsOpen)
        return SrtLink.Poll();
    return true;
}

void TimerPortController::linkLost(TimerLink& link)
{
    try {
        if (&link == &TimerSerialLink) {
            handleLost(1);
        } else if (&link == &TimerSerial2Link) {
            handleLost(2);
        } else {
            // A LAN line cut off by the loss is never decoded.
            if (&link == &LanLink)
                LanLines.Clear();
            emit ViewChanged();
        }
    }
    LOG_CATCH(unit, 10453)
}
