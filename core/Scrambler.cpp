#include "core/Scrambler.h"

#include <mutex>
#include <optional>

#include "core/ErrorLog.h"
#include "platform/SettingsStore.h"

namespace {
const QString Unit = QStringLiteral("DORODaz");
constexpr int KeyLength = 20;

std::mutex keyMutex;
std::optional<QString> cachedKey;

bool isUsableKey(const QString& key)
{
    if (key.size() != KeyLength)
        return false;
    for (const QChar c : key)
        if (c.unicode() < 33 || c.unicode() > 126)
            return false;
    return true;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}
// The scrambled text's hexadecimal digits, two per character kept, written at
// out (room for 2 * text.size()); returns the end. start is 1 or more.
template <typename Out>
Out* ScrambleHexDigits(Out* out, int start, QStringView text, QStringView key)
{
    static const char digits[] = "0123456789ABCDEF";
    if (key.size() != KeyLength)
        throw EProgramError("Bad scrambler key");
    // Same key position as counting down by 20 while above 20.
    int k = (start - 1) % KeyLength;
    for (const QChar c : text) {
        if (c.unicode() >= 256)
            continue;
        const char16_t x = c.unicode() ^ key[k].unicode();
        *out++ = Out(digits[(x >> 4) & 0xF]);
        *out++ = Out(digits[x & 0xF]);
        k = k + 1 == KeyLength ? 0 : k + 1;
    }
    return out;
}
}  // namespace

QString ScramblerKey()
{
    try {
        std::lock_guard<std::mutex> lock(keyMutex);
        if (!cachedKey) {
            QString value;
            if (SettingsReadString(ProgramSettingsKey, QStringLiteral("Scrambler Key"), value) && isUsableKey(value))
                cachedKey = value;
            else
                cachedKey = DefaultScramblerKey;
        }
        return *cachedKey;
    }
    LOG_CATCH(Unit, 3001)
    return DefaultScramblerKey;
}

void ResetScramblerKeyCache()
{
    std::lock_guard<std::mutex> lock(keyMutex);
    cachedKey.reset();
}

QString ScrambleText(int start, const QString& text)
{
    try {
        if (start < 1)
            throw ERangeError("Range check error");
        const QString key = ScramblerKey();
        QString out;
        out.reserve(text.size());
        // Same key position as counting down by 20 while above 20.
        int k = (start - 1) % KeyLength + 1;
        for (const QChar c : text) {
            if (c.unicode() >= 256)
                continue;
            out += QChar(static_cast<char16_t>(c.unicode() ^ key[k - 1].unicode()));
            k = k % KeyLength + 1;
        }
        return out;
    }
    LOG_CATCH(Unit, 3002)
    return QString();
}

char* ScrambleToHexInto(char* out, int start, QStringView text, QStringView key)
{
    if (start < 1)
        throw ERangeError("Range check error");
    return ScrambleHexDigits(out, start, text, key);
}

QString ScrambleToHex(int start, const QString& text)
{
    try {
        // A start below 1: ScrambleText logs the range error and gives "".
        if (start < 1)
            return ScrambleText(start, text);
        const QString key = ScramblerKey();
        QString hex(2 * text.size(), Qt::Uninitialized);
        QChar* end = ScrambleHexDigits(hex.data(), start, text, key);
        hex.truncate(end - hex.constData());
        return hex;
    }
    LOG_CATCH(Unit, 3003)
    return QString();
}

QString UnscrambleHex(int start, const QString& hex)
{
    try {
        // Taking the rest after each pair up to 9999 characters reads at most
        // the first 10001 characters.
        const QString used = hex.left(10001);
        QString codes;
        codes.reserve(used.size() / 2 + 1);
        for (qsizetype i = 0; i < used.size(); i += 2) {
            const int high = hexDigit(used[i]);
            const int low = i + 1 < used.size() ? hexDigit(used[i + 1]) : 0;
            if (high < 0 || low < 0)
                throw EConvertError(QStringLiteral("'") + used.mid(i, 2) +
                                    QStringLiteral("' is not a valid integer value"));
            codes += QChar(static_cast<char16_t>(i + 1 < used.size() ? high * 16 + low : high));
        }
        return ScrambleText(start, codes);
    }
    LOG_CATCH(Unit, 3004)
    return QString();
}
