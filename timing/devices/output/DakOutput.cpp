/*
 * Puts texts into fixed-length frames for a display controller and sends them over a serial line
 * and up to two UDP targets. DakTimerTimer picks the text by the display choice, and timer steps,
 * series clicks and series starts all end in SendToDak. That routine blanks unwanted characters,
 * adds the time, updates the status lines and writes to the active outputs. A series needs its
 * pages added before StartSeries, which ignores an empty list.
 */
#include "timing/devices/output/DakOutput.h"

#include <limits>

#include "core/Cp1252.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "timing/devices/input/SerialLineOut.h"
#include "timing/devices/input/SerialPorts.h"

namespace {

const QString Unit = QStringLiteral("Dak");

// "hh:nn:ss  " of a time of day in milliseconds.
QString TimePrefix(int32_t ms)
{
    // For example 45296000 ms is 45296 s: 45296 / 3600 = 12, 754 % 60 = 34 and 45296 % 60 = 56,
    // giving "12:34:56  ".
    const int32_t s = ms / 1000;
    return ZeroPadInt(s / 3600, 2) + QLatin1Char(':') + ZeroPadInt(s / 60 % 60, 2) + QLatin1Char(':') +
           ZeroPadInt(s % 60, 2) + QStringLiteral("  ");
}

// The text is padded or cut counting the bytes it is sent as.
QByteArray Frame(QChar second, int frame, const QString& s, int width)
{
    return EncodeCp1252(QLatin1Char('\r') + second + ZeroPadInt(frame, 2) + QStringLiteral("    ") +
                        PadRight(OneCharacterPerByte(s), width) + QLatin1Char('\r'));
}

}  // namespace

QByteArray DakSerialFrame(int frame, const QString& s) { return Frame(QLatin1Char('0'), frame, s, DakSerialTextWidth); }

QByteArray DakUDPDatagram(int counter, int frame, const QString& s)
{
    // Counter 7 and frame 3 start the datagram with CR, "703" and four blanks.
    return Frame(QChar(u'0' + counter % 10), frame, s, DakUDPTextWidth);
}

DakOutput::DakOutput(DakClock* clock, DatagramSender* sender) : clock_(clock), sender_(sender)
{
    if (!clock_) {
        // clock_ is the pointer used everywhere; ownClock_ only keeps the default clock alive for
        // as long as this object.
        ownClock_ = std::make_unique<SystemDakClock>();
        clock_ = ownClock_.get();
    }
    SetCustom();
}

// Defined here because the header only forward-declares SerialLineOut, and the unique_ptr needs
// the full type to delete it.
DakOutput::~DakOutput() = default;

// ---------------------------------------------------------------- outputs

void DakOutput::SetOpener(Opener opener) { opener_ = std::move(opener); }

void DakOutput::DakPortBoxChange(const QString& text)
{
    try {
        // The old line goes before the new one is opened, so choosing the same port number again
        // does not collide with it.
        line_.reset();
        portNumber_ = 0;
        const int64_t n = StrToInt64Safe(text);
        // Numbers above the int range are refused because the cast below would change them.
        if (n <= 0 || n > std::numeric_limits<int>::max() || !opener_)
            return;
        line_ = opener_(static_cast<int>(n));
        if (line_)
            portNumber_ = static_cast<int>(n);
    }
    LOG_CATCH(Unit, 16501)
}

bool DakOutput::SerialOpen() const { return line_ && line_->IsOpen(); }

int DakOutput::PortNumber() const { return SerialOpen() ? portNumber_ : 0; }

bool DakOutput::UDPCheckBoxClick(int target, bool checked, const QString& address, const QString& portText)
{
    try {
        // Targets are numbered 1 and 2, as in RestoreUDPOutputs.
        DakUDPTarget& t = targets_[target];
        if (!checked) {
            t.Checked = false;
            return false;
        }
        const int64_t port = StrToInt64Safe(portText);
        if (address.trimmed().isEmpty() || port < 1 || port > 65535) {
            // A refused click also switches off a target that was active; its old address and port
            // are kept.
            t.Checked = false;
            Prompt().Error(DakTexts::EnterIPAndPort);
            return false;
        }
        t.Address = address.trimmed();
        t.Port = static_cast<uint16_t>(port);
        t.Checked = true;
        return true;
    }
    LOG_CATCH(Unit, 16502)
    return false;
}

void DakOutput::RestoreUDPOutputs(const FixedArray<DakUDPOutputType, 2>& saved)
{
    try {
        for (int n = 1; n <= 2; ++n) {
            if (saved[n].SendViaUDP)
                UDPCheckBoxClick(n, true, saved[n].IP, saved[n].Port);
        }
    }
    LOG_CATCH(Unit, 16503)
}

bool DakOutput::AnyUDPChecked() const { return targets_[1].Checked || targets_[2].Checked; }

// ---------------------------------------------------------------- sending

void DakOutput::SendToDak(int Frame, const QString& text)
{
    try {
        QString s = text;
        for (QChar& c : s) {
            if (c == u'(' || c == u')' || c == u'\r' || c == u'\n')
                c = u' ';
        }
        // Every choice but Blank gets the prefix. Its 10 characters count toward the frame's
        // width, leaving 210 for the text on the serial line and 270 on UDP.
        if (displayChoice_ != DakDisplayBlank)
            s = TimePrefix(clock_->TimeOfDayMs()) + s;
        // With no active output only the status lines change; the change counters stand still.
        if (!SerialOpen() && !AnyUDPChecked()) {
            SentLine = QStringLiteral(">>");
            FrameLine = DakTexts::NotActive;
            return;
        }
        // A frame number outside 1..9 is sent to frame 1 instead of being dropped.
        if (Frame < 1 || Frame > 9)
            Frame = 1;
        SentLine = QStringLiteral(">>") + s;
        FrameLine = QStringLiteral("  Sent to RTD frame: ") + QString::number(Frame);
        // A prepared text of 30 characters needs more than 260 bytes free. The serial frame is 229
        // bytes whatever the text, so it fits whenever this test passes.
        if (SerialOpen() && line_->FreeWriteSpace() > s.size() + DakMinFreeSpaceBeyondText)
            line_->WriteText(DakSerialFrame(Frame, s));
        for (int n = 1; n <= 2; ++n) {
            const DakUDPTarget& t = targets_[n];
            if (!t.Checked || !sender_)
                continue;
            // Each target has its own counter, so its digits run on without gaps even when the
            // other target is off.
            int& counter = n == 1 ? UDPChangeFlag1 : UDPChangeFlag2;
            sender_->SendDatagram(t.Address, t.Port, DakUDPDatagram(counter, Frame, s));
            counter = (counter + 1) % 10;
        }
    }
    LOG_CATCH(Unit, 16504)
}

// ---------------------------------------------------------------- series

void DakOutput::ClearSeries()
{
    // The display choice and page number stay, so a series still showing sends blank pages until
    // new ones are added.
    seriesPages_.clear();
    SeriesFrameLabel.clear();
}

void DakOutput::AddToSeries(const QString& s) { seriesPages_.append(s); }

QString DakOutput::SeriesPageNumberText(int row) { return QStringLiteral("  ") + QString::number(row); }

void DakOutput::StartSeries(int FrameNum)
{
    try {
        if (seriesPages_.isEmpty())
            return;
        SeriesFrameNum = FrameNum;
        // Page 0 with no page time set makes SeriesStep move to page 1 at once.
        CurrentSeriesPage = 0;
        pageTimeSet_ = false;
        // Passed as a program choice, because a user's click on Series would be turned back.
        DisplayTypeRadioClick(DakDisplaySeries, false);
        SeriesStep();
    }
    LOG_CATCH(Unit, 16505)
}

void DakOutput::SeriesRowClick(int row)
{
    try {
        // SeriesStep adds one, so a click on row 3 stores 2 and shows page 3.
        CurrentSeriesPage = row - 1;
        pageTimeSet_ = false;
        SeriesStep();
    }
    LOG_CATCH(Unit, 16506)
}

void DakOutput::SeriesStep()
{
    // An empty list still has its one empty row: a series of one blank page.
    const int pages = std::max<int>(1, static_cast<int>(seriesPages_.size()));
    const int64_t now = clock_->SteadyMs();
    // At 10 seconds a page, the first step at or after 10000 ms turns it. The multiplication is
    // done in 64 bits so a large setting cannot overflow.
    if (!pageTimeSet_ || now - SeriesPageTime >= int64_t{SecondsPerPage} * 1000) {
        // With 3 pages the order is 1, 2, 3, 1. A number left above the count by a shortened list
        // also goes back to 1.
        CurrentSeriesPage = CurrentSeriesPage >= pages || CurrentSeriesPage < 0 ? 1 : CurrentSeriesPage + 1;
        SeriesFrameLabel =
            QStringLiteral("Page %1 of %2 to frame %3").arg(CurrentSeriesPage).arg(pages).arg(SeriesFrameNum);
        // Counted from the step that really turned the page, so a late timer step does not shorten
        // the next page.
        SeriesPageTime = now;
        pageTimeSet_ = true;
    }
    // The list can shrink while a page is up, so the index is checked again and a missing page is
    // sent as blank text.
    const QString page = CurrentSeriesPage >= 1 && CurrentSeriesPage <= seriesPages_.size()
                             ? seriesPages_[CurrentSeriesPage - 1]
                             : QString();
    SendToDak(SeriesFrameNum, page);
}

// ---------------------------------------------------------------- custom

void DakOutput::SetCustom()
{
    CustomLine = QStringLiteral("  Custom(") + QString::number(CustomFrame) + QStringLiteral(")>") + CustomText;
}

void DakOutput::SetCustomFrameClick()
{
    try {
        QString value = QString::number(CustomFrame);
        if (Prompt().InputQuery(DakTexts::CustomFrameCaption, DakTexts::CustomFramePrompt, value)) {
            const int64_t n = StrToInt64Safe(value);
            // Any other entry leaves the previous frame in place.
            if (n >= 1 && n <= 9)
                CustomFrame = static_cast<int>(n);
        }
        SetCustom();
    }
    LOG_CATCH(Unit, 16507)
}

void DakOutput::SetCustomTextClick()
{
    try {
        QString value = CustomText;
        if (Prompt().InputQuery(DakTexts::CustomTextCaption, DakTexts::CustomTextPrompt, value))
            CustomText = value;
        SetCustom();
    }
    LOG_CATCH(Unit, 16508)
}

// ---------------------------------------------------------------- programme

int DakOutput::DisplayTypeRadioClick(int choice, bool fromUser)
{
    // Test switches the timer off after one send; choosing a display, even Test again, starts it
    // anew.
    timerEnabled_ = true;
    // With Time held, a user's click on Series returns Time and the display stays as it was.
    if (fromUser && (choice == DakDisplaySinglePage || choice == DakDisplaySeries))
        choice = DisplayRadioHold;
    else
        DisplayRadioHold = choice;
    displayChoice_ = choice;
    return choice;
}

void DakOutput::DisplayTypeRadioEnter() { DisplayRadioHold = displayChoice_; }

void DakOutput::DakTimerTimer()
{
    try {
        switch (displayChoice_) {
        // Both send an empty text; SendToDak adds the time for Time and leaves it off for Blank.
        case DakDisplayBlank:
        case DakDisplayTime: SendToDak(1, QString()); break;
        case DakDisplayTest:
            SendToDak(2, QString());
            // Sent once: the timer stays off until the next display choice.
            timerEnabled_ = false;
            break;
        case DakDisplaySeries: SeriesStep(); break;
        case DakDisplayCustom: SendToDak(CustomFrame, CustomText); break;
        default:  // Single Page: the last text stays
            break;
        }
    }
    LOG_CATCH(Unit, 16509)
}

// ---------------------------------------------------------------- port

std::unique_ptr<SerialLineOut> OpenDakSerialLine(int port)
{
    try {
        auto line = std::make_unique<TimingSerialPort>(QStringLiteral("DakSerial"));
        line->SetPortNumber(port);
        line->SetLineSettings(SerialLineSettings{9600, u'E', 8, 1});
        // When opening fails, the line object is destroyed on leaving the block and the caller
        // gets nullptr, which DakPortBoxChange treats as no port.
        if (line->Open())
            return line;
    }
    LOG_CATCH(Unit, 16510)
    return nullptr;
}
