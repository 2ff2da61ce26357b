/*
 * Builds the character generator's commands as bytes and queues them on a paced serial line. Most
 * methods hand a list of commands to routine(), which tests for room when the queued work runs and
 * then writes the list in order. CodiStopAt queues its own work because one of its commands needs
 * a separate test. CodiToBeat stands apart: it reads the race data to find the time that the
 * display methods take as time to beat.
 */
#include "timing/devices/output/CodiCommands.h"

#include <QList>

#include "core/Cp1252.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "scoring/RunTimes.h"
#include "timing/devices/input/PacedSerialLine.h"
#include "timing/devices/input/SerialLineOut.h"

namespace {

const char* const Unit = "CodiControl";

QByteArray Bytes(const QString& text) { return EncodeCp1252(text); }

// Two digits with a leading zero; a larger number keeps its first two.
QByteArray TwoDigits(int64_t value) { return QByteArray::number(value).rightJustified(2, '0').left(2); }

}  // namespace

// Each unit is cut, not rounded: 3723456 ms gives 1 h, 2 min, 3 s and 45 hundredths, so
// "01020345".
QByteArray Codi::Digits(int32_t ms)
{
    const int64_t t = ms < 0 ? 0 : ms;
    const int64_t hours = t / 3600000;
    const int64_t minutes = (t % 3600000) / 60000;
    const int64_t seconds = (t % 60000) / 1000;
    const int64_t hundredths = (t % 1000) / 10;
    return TwoDigits(hours) + TwoDigits(minutes) + TwoDigits(seconds) + TwoDigits(hundredths);
}

QString Codi::TimeText(int32_t ms)
{
    // Formatted wide and then trimmed: a narrow width would keep only the
    // text's last characters.
    return FormatMilliseconds(ms, 16).trimmed();
}

// The sign is written separately and the time text gets the positive amount: -1230 gives "-" and
// the text of 1230 ms. The amount must fit 32 bits, since it is cast back for TimeText.
QString Codi::DifferenceText(int64_t ms)
{
    if (ms > 0)
        return QLatin1Char('+') + TimeText(static_cast<int32_t>(ms));
    if (ms < 0)
        return QLatin1Char('-') + TimeText(static_cast<int32_t>(-ms));
    return QStringLiteral("0.00");
}

QString Codi::PlaceText(const QString& place) { return PadLeft(place.left(6), 6); }

// The order matters: the null test protects the two calls after it.
bool CodiHasRoom(SerialLineOut* line) { return line && line->IsOpen() && line->FreeWriteSpace() > Codi::MinFreeSpace; }

CodiOutput::CodiOutput(PacedSerialLine& line) : line_(line) {}

void CodiOutput::routine(QList<QByteArray> commands)
{
    // The commands move into the queued function, which may run after the caller has returned. It
    // therefore carries its own try and tests the room at the time of writing.
    line_.Do([commands = std::move(commands)](SerialLineOut* line) {
        try {
            if (!CodiHasRoom(line))
                return;
            for (const QByteArray& c : commands)
                line->WriteText(c);
        }
        LOG_CATCH(Unit, 8601)
    });
}

void CodiOutput::Reset()
{
    try {
        // The definitions are built from Fields before anything is queued, so changing Fields
        // during the pause does not affect this reset.
        const CodiFieldSettings& f = Fields;
        const QByteArray c = Bytes(f.Color.left(1));
        const QByteArray font = Bytes(f.Font);
        const QByteArray clock =
            "\\ES\\" + Bytes(f.TimeX) + "\\" + Bytes(f.TimeY) + "\\" + c + "\\" + font + "\\MM:SS.TS\\0\\1\\\\";
        const QByteArray toBeat =
            "\\DT\\2\\1," + Bytes(f.ToBeatX) + "\\" + Bytes(f.ToBeatY) + "\\" + c + "\\" + font + "\\R\\\\";
        const QByteArray place =
            "\\DT\\3\\" + Bytes(f.PlaceX) + "\\" + Bytes(f.PlaceY) + "\\" + c + "\\" + font + "\\L\\\\";
        // Each of the four has its own room test.
        routine({"\\SR\\\\"});
        // Holds its place in the queue, so the three definitions follow the reset command only
        // after the gap.
        line_.Pause(Codi::ResetPauseMs);
        routine({clock});
        routine({toBeat});
        routine({place});
    }
    LOG_CATCH(Unit, 8602)
}

void CodiOutput::SetCodiCountFromTime(int32_t ms)
{
    routine({"\\EE\\\\", "\\ET\\" + Codi::Digits(ms) + "\\\\", "\\ED\\1\\1\\\\"});
}

void CodiOutput::StartCodiPrimaryCount() { routine({"\\EB\\1\\1\\\\"}); }

// Queues two routines, the digits first and the start second, each with its own room test.
void CodiOutput::CodiCountFrom(int32_t ms)
{
    SetCodiCountFromTime(ms);
    StartCodiPrimaryCount();
}

void CodiOutput::CodiStopAt(int32_t ms, const QString& place, int32_t toBeatMs)
{
    try {
        // The difference goes out in the middle with a room test of its own;
        // the routine's own test decides for all the rest.
        QList<QByteArray> after{"\\ET\\" + Codi::Digits(ms) + "\\\\"};
        // Exactly one blank means that the place field is left alone. An empty text is still sent,
        // padded to six blanks.
        if (place != QStringLiteral(" "))
            after << "\\TU\\3\\" + Bytes(Codi::PlaceText(place)) + "\\\\";
        after << "\\ED\\1\\1\\\\";
        QByteArray difference;
        // A time to beat of 0 means there is none. Otherwise 61230 against 60000 gives the text
        // for +1230 ms; the subtraction is done in 64 bits so that it cannot overflow.
        if (toBeatMs != 0)
            difference = "\\TU\\2\\" + Bytes(Codi::DifferenceText(static_cast<int64_t>(ms) - toBeatMs)) + "\\\\";
        line_.Do([after, difference](SerialLineOut* line) {
            try {
                if (!CodiHasRoom(line))
                    return;
                line->WriteText("\\ED\\0\\1\\\\");
                line->WriteText("\\EB\\0\\1\\\\");
                // Tested again after two commands have been written. If room is short now, only
                // the difference is left out and the remaining commands still go.
                if (!difference.isEmpty() && CodiHasRoom(line))
                    line->WriteText(difference);
                for (const QByteArray& c : after)
                    line->WriteText(c);
            }
            LOG_CATCH(Unit, 8603)
        });
    }
    LOG_CATCH(Unit, 8604)
}

// Sends the speed in the same "\ET\" command that otherwise carries the clock digits; the text is
// neither padded nor cut.
void CodiOutput::CodiShowSpeed(const QString& speed)
{
    routine({"\\ED\\0\\1\\\\", "\\EB\\0\\1\\\\", "\\ET\\" + Bytes(speed) + "\\\\", "\\ED\\1\\1\\\\"});
}

void CodiOutput::CodiDisplayTimeToBeat(int32_t ms)
{
    // 0 stands for no time to beat and leaves the field as it is; emptying it is the job of
    // CodiClearTimeToBeat.
    if (ms == 0)
        return;
    routine({"\\TU\\2\\" + Bytes(Codi::TimeText(ms)) + "\\\\"});
}

void CodiOutput::CodiClearTimeToBeat() { routine({"\\TU\\2\\ \\\\"}); }

void CodiOutput::CodiClearPlace() { routine({"\\TU\\3\\ \\\\"}); }

int32_t CodiToBeat(int whoIAm, int runNumber, int resultWanted)
{
    try {
        SexType& half = CurrentHalf();
        // Slots count from 1, so 0 can mark that nobody has been found yet.
        int best = 0;
        int32_t bestTime = 0;
        for (int i = 1; i <= half.NumberComps; ++i) {
            if (i == whoIAm)
                continue;
            const int32_t t = GetRunTime(half.Comps[i], runNumber);
            // A run time of 0 counts as no time and is passed over. The strict comparison keeps
            // the earlier slot on equal times.
            if (t != 0 && (best == 0 || t < bestTime)) {
                best = i;
                bestTime = t;
            }
        }
        // The choice and the answer may use different codes: the fastest of run 2 can be asked for
        // another result. That result may itself be 0, which callers cannot tell from nobody
        // found.
        return best == 0 ? 0 : GetRunTime(half.Comps[best], resultWanted);
    }
    LOG_CATCH(Unit, 8605)
    return 0;
}
