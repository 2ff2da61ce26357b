/*
 * Turns a posted form body into a hash of decoded names and values. The body is cut at "&" and at
 * the first "=" while it is still encoded, so a "%26" or "%3D" ends up inside a value instead of
 * splitting it. Each piece then goes through percent decoding to bytes, UTF-8 decoding to text and
 * brace decoding. That order matters, as a "{" may itself arrive as "%7B" and a character's UTF-8
 * bytes as several escapes.
 */
#include "services/liveresults/LiveResultsForm.h"

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "+" is a blank and "%XX" a byte; a "%" without two hex digits stays.
QByteArray FormBytes(const QByteArray& encoded)
{
    QByteArray out;
    out.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < encoded.size() && HexDigit(encoded[i + 1]) >= 0 &&
                   HexDigit(encoded[i + 2]) >= 0) {
            // "%4a" gives 4 * 16 + 10 = 74, the letter "J".
            out += static_cast<char>(HexDigit(encoded[i + 1]) * 16 + HexDigit(encoded[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

QString DecodeBraceCodes(const QString& text)
{
    if (!text.contains(QLatin1Char('{')))
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('{')) {
            qsizetype j = i + 1;
            uint value = 0;
            // At most five digits are read, so value stays below 100000 and cannot overflow before
            // the range test. For "{8364}" at i = 0 the loop stops at j = 5 with 8364, the euro
            // sign.
            while (j < n && j - i <= 5 && text[j] >= QLatin1Char('0') && text[j] <= QLatin1Char('9')) {
                value = value * 10 + static_cast<uint>(text[j].unicode() - '0');
                ++j;
            }
            if (j > i + 1 && j - i <= 6 && j < n && text[j] == QLatin1Char('}') && value <= 0xFFFF) {
                out += QChar(static_cast<char16_t>(value));
                // The loop's own step then passes the closing brace. Decoded text is not scanned
                // again: "{123}65}" becomes "{65}" and stays so.
                i = j;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString DecodeLiveResultsFormValue(const QByteArray& encoded)
{
    return DecodeBraceCodes(QString::fromUtf8(FormBytes(encoded)));
}

LiveResultsForm DecodeLiveResultsForm(const QByteArray& body)
{
    LiveResultsForm form;
    qsizetype start = 0;
    // start may equal the size once, after a trailing "&" or for an empty body; the pair is then
    // empty and skipped.
    while (start <= body.size()) {
        qsizetype end = body.indexOf('&', start);
        if (end < 0)
            end = body.size();
        const QByteArrayView pair(body.constData() + start, end - start);
        if (!pair.isEmpty()) {
            const qsizetype equals = pair.indexOf('=');
            // A pair without "=" is a name with an empty value; "a=b=c" is the name "a" with the
            // value "b=c".
            const QByteArray name = (equals < 0 ? pair : pair.first(equals)).toByteArray();
            const QByteArray value = equals < 0 ? QByteArray() : pair.sliced(equals + 1).toByteArray();
            form.insert(DecodeLiveResultsFormValue(name), DecodeLiveResultsFormValue(value));
        }
        start = end + 1;
    }
    return form;
}
