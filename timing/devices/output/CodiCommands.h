#pragma once
// The CODI video character generator's commands. The generator overlays
// three fields on the picture: a running clock, a text field for the time to
// beat or the difference to it, and one for the place. Every command is a
// backslash command (each backslash below is the character itself), written
// as single-byte text to the generator's serial line.
//
// Each routine writes only when the line is open and has more than 100 bytes
// free, tested once before its first command (the difference has a test of
// its own; the reset tests before each definition); otherwise it writes
// nothing. The reset's 300 ms gap is a pause of the paced line: commands of
// other routines wait behind it and make their test when their turn comes.
//
// Errors are logged (unit "CodiControl").

#include <QByteArray>
#include <QString>
#include <cstdint>

class PacedSerialLine;
class SerialLineOut;

// The window's texts the field definitions use.
struct CodiFieldSettings {
    QString TimeX = QStringLiteral("430");
    QString TimeY = QStringLiteral("400");
    QString ToBeatX = QStringLiteral("542");
    QString ToBeatY = QStringLiteral("360");
    QString PlaceX = QStringLiteral("450");
    QString PlaceY = QStringLiteral("320");
    QString Color = QStringLiteral("1");  // the first character of the colour's text
    QString Font = QStringLiteral("1");
};

namespace Codi {
inline constexpr int MinFreeSpace = 100;  // more than this many bytes free
inline constexpr int ResetPauseMs = 300;
// "hhmmsshh" of a time in ms (hours keep their first two digits); a
// negative time gives the digits of 0.
QByteArray Digits(int32_t ms);
// The time text: the race's time text of ms with its blanks trimmed, never
// cut ("10:23.45" and thousandths whole).
QString TimeText(int32_t ms);
// The difference field's text: "+" or "-" and the time text, "0.00" for 0.
QString DifferenceText(int64_t ms);
// The place field's text: right-aligned in 6, cut to the first 6.
QString PlaceText(const QString& place);
}  // namespace Codi

class CodiOutput {
public:
    explicit CodiOutput(PacedSerialLine& line);

    CodiFieldSettings Fields;

    // "Reset CODI": "\SR\\", a gap of 300 ms, the three field definitions.
    void Reset();
    void SetCodiCountFromTime(int32_t ms);
    void StartCodiPrimaryCount();
    void CodiCountFrom(int32_t ms);
    void CodiStopAt(int32_t ms, const QString& place, int32_t toBeatMs);
    void CodiShowSpeed(const QString& speed);
    void CodiDisplayTimeToBeat(int32_t ms);
    void CodiClearTimeToBeat();
    void CodiClearPlace();

private:
    // Queues one routine: its commands go out together after one room test.
    void routine(QList<QByteArray> commands);
    PacedSerialLine& line_;
};

// The line has room for a routine (open, more than 100 bytes free).
bool CodiHasRoom(SerialLineOut* line);

// The time to beat for a competitor: among slots 1..NumberComps of the
// current half except whoIAm, the one with the smallest non-zero run time
// of runNumber (the first in list order on equal times) gives its run time
// of resultWanted; 0 when there is none.
int32_t CodiToBeat(int whoIAm, int runNumber, int resultWanted);
