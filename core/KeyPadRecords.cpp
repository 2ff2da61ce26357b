/*
 * Turns one record of the timer library into one row of the keypad log. TakeKeyPadRecord fetches
 * the record, ReadKeyPadRecord cuts it down to keypad, bib and score, KeyPadLogRowFor adds stamp,
 * judge name and note, and AppendKeyPadLogRow stores the row in the log that KeyPadLog() shares. A
 * message that fails a check is still logged, with the reason as its note. KeyPadRecord goes the
 * other way and builds a record that ReadKeyPadRecord can read back.
 */
#include "core/KeyPadRecords.h"

#include <QLocale>

#include "core/CompetitorLists.h"
#include "core/Cp1252.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"

namespace {
// The character a keypad sends after each text in the simulated records.
constexpr char ExtraCharacter = '#';

// An empty text asks for left(-1), which Qt answers with the whole string, so it stays empty.
QString withoutLastCharacter(const QString& text) { return text.left(text.size() - 1); }

}  // namespace

KeyPadMessage ReadKeyPadRecord(const SrtRecord& record)
{
    KeyPadMessage m;
    m.KeyPad = record.Integer(KeyPadDeviceArgument);
    // Trimming comes first so that the cut takes the extra character and not a blank behind it:
    // "9.5# " becomes "9.5#", then "9.5".
    m.Score = withoutLastCharacter(TrimText(DecodeCp1252(record.Text(KeyPadScoreBuffer))));
    // The second trim drops a blank that stood before the extra character ("12 #" gives "12"),
    // which would otherwise spoil the bib search.
    m.Bib = TrimText(withoutLastCharacter(TrimText(DecodeCp1252(record.Text(KeyPadBibBuffer)))));
    return m;
}

SrtRecord KeyPadRecord(int32_t keyPad, const QString& score, const QString& bib)
{
    SrtRecord r;
    r.SetInteger(KeyPadDeviceArgument, keyPad);
    // Without the extra character, ReadKeyPadRecord would cut the last digit of the score itself.
    r.SetText(KeyPadScoreBuffer, EncodeCp1252(score) + ExtraCharacter);
    r.SetText(KeyPadBibBuffer, EncodeCp1252(bib) + ExtraCharacter);
    return r;
}

QString KeypadJudgeName(int32_t keyPad)
{
    if (keyPad == 1)
        return QStringLiteral("Head");
    // The keypad number comes from the units as it is: one that names no
    // printable letter (a garbled record) shows as "?".
    const int64_t code = static_cast<int64_t>(keyPad) + 63;
    // The sum is made in 64 bits, so a keypad number near the int32 limit cannot overflow before
    // the range test.
    return QStringLiteral("   ") + QChar(static_cast<char16_t>(code >= 32 && code <= 126 ? code : u'?'));
}

QString KeyPadStampText(const QDateTime& when)
{
    const QTime t = when.time();
    // Hours 0 and 12 both leave remainder 0 and show as 12; hour 15 shows as 3.
    const int hour = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QLocale::system().toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') + QString::number(hour) +
           QLatin1Char(':') + ZeroPadInt(t.minute(), 2) + QLatin1Char(':') + ZeroPadInt(t.second(), 2) +
           (t.hour() < 12 ? QStringLiteral(" am") : QStringLiteral(" pm"));
}

// Works in whole numbers, so nothing is rounded: "-9.876" gives whole 9 and fraction 87, hence
// -987.
std::optional<int64_t> DecimalHundredths(const QString& text)
{
    qsizetype i = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        ++i;
    int64_t whole = 0;
    int wholeDigits = 0;
    // Past 10^12 the value is far beyond any score and stays there.
    constexpr int64_t beyondAnyScore = 1'000'000'000'000;
    // isDigit also accepts digits of other scripts, for which subtracting '0' would give nonsense,
    // hence the test for ASCII. The cap keeps whole below 10^13, so the later multiplication by
    // 100 fits 64 bits.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i, ++wholeDigits)
        if (whole < beyondAnyScore)
            whole = whole * 10 + (text[i].unicode() - '0');
    int64_t fraction = 0;
    int fractionDigits = 0;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        // Digits after the second are counted but not added, so the scan still reaches the end of
        // the text.
        for (++i; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i, ++fractionDigits)
            if (fractionDigits < 2)
                fraction = fraction * 10 + (text[i].unicode() - '0');
    }
    // Refuses text left over after the number, and a lone "-" or "." without a digit.
    if (i != text.size() || wholeDigits + fractionDigits == 0)
        return std::nullopt;
    // A single decimal stands for tenths: "9.5" has fraction 5, which must count as 50 to give
    // 950.
    if (fractionDigits == 1)
        fraction *= 10;
    const int64_t value = whole * 100 + fraction;
    return negative ? -value : value;
}

QString KeyPadNote(const SexType& half, const KeyPadMessage& m)
{
    if (m.KeyPad < 1 || m.KeyPad > 7)
        return InvalidDeviceNote;
    if (m.Bib.isEmpty())
        return BlankBibNote;
    int index = 0;
    if (!FindCompetitorByBib(half, m.Bib, index))
        return BibNotFoundNote;
    // Keypad 1 may leave the score out or send a negative one; the others may not.
    const bool judge = m.KeyPad >= 2;
    if (judge && m.Score.isEmpty())
        return ScoreMissingNote;
    if (!m.Score.isEmpty()) {
        // The reader of the log trims the score (a blank may stand before
        // the cut character).
        const std::optional<int64_t> score = DecimalHundredths(TrimText(m.Score));
        if (!score || (judge && *score < 0) || *score > KeyPadHighestScore)
            return InvalidScoreNote;
    }
    return QString();
}

KeyPadLogRow KeyPadLogRowFor(const SexType& half, const KeyPadMessage& m, const QDateTime& when)
{
    KeyPadLogRow row;
    row[KeyPadStampColumn] = KeyPadStampText(when);
    row[KeyPadKeyPadColumn] = QString::number(m.KeyPad);
    row[KeyPadJudgeColumn] = KeypadJudgeName(m.KeyPad);
    row[KeyPadBibColumn] = m.Bib;
    row[KeyPadScoreColumn] = m.Score;
    row[KeyPadNotesColumn] = KeyPadNote(half, m);
    return row;
}

int AppendKeyPadLogRow(const KeyPadLogRow& row)
{
    std::vector<KeyPadLogRow>& rows = KeyPadLog().Rows;
    // Row 0 is never used for a message, so the number returned is at least 1 and TakeKeyPadRecord
    // can keep 0 for "no record".
    if (rows.size() < 2)
        rows.resize(2);
    const bool empty = rows.size() == 2 && rows[1] == KeyPadLogRow{};
    if (empty)
        rows[1] = row;
    else
        rows.push_back(row);
    return static_cast<int>(rows.size()) - 1;
}

int TakeKeyPadRecord(ISrtTimerLibrary& library, const QDateTime& now)
{
    SrtRecord record;
    // Any result other than 1 counts as no record and leaves the log untouched.
    if (library.getNextTimerRecord(KeyPadLogArgument1, record) != 1)
        return 0;
    return AppendKeyPadLogRow(KeyPadLogRowFor(CurrentHalf(), ReadKeyPadRecord(record), now));
}
