/*
 * Turns the raw bytes of an import file into text lines and gathers what would not read properly
 * as problems with a line number and a column. DecodeImportFile checks the encoding line by line.
 * The field checks each return a reason, or an empty string when the field passes, and a blank
 * field passes them. The collected problems can then be sorted and worded as one yes-or-no
 * question.
 */
#include "exchange/ImportFileCheck.h"

#include <QStringDecoder>
#include <algorithm>

#include "core/Cp1252.h"
#include "scoring/RunTimes.h"

namespace {

// Problems past this number are counted in the question but not listed.
constexpr int ShownProblems = 10;

// The lines of the bytes, without their ends: LF ends a line, a CR right
// before it is dropped.
QVector<QByteArray> ByteLines(const QByteArray& bytes, qsizetype start)
{
    QVector<QByteArray> lines;
    qsizetype from = start;
    // A final LF adds no empty line: "a\n" gives one line, "a\n\nb" gives three, and empty input
    // gives none.
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        const bool last = end < 0;
        if (last)
            end = bytes.size();
        qsizetype stop = end;
        // The stop > from test keeps an empty line from looking at a byte before its own start.
        // One CR at most is dropped.
        if (stop > from && bytes[stop - 1] == '\r')
            --stop;
        lines.append(bytes.mid(from, stop - from));
        from = end + 1;
    }
    return lines;
}

bool IsAscii(const QByteArray& line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsValidUtf8(const QByteArray& line)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoding happens when the result is converted to a QString, so this variable is needed
    // although nobody reads it: hasError() would otherwise have nothing to report.
    const QString text = decoder.decode(line);
    return !decoder.hasError();
}

QString Utf8Text(const QByteArray& line)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder.decode(line);
}

bool DigitsOnly(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(),
                                          [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

}  // namespace

ImportFileText DecodeImportFile(const QByteArray& bytes, bool utf8)
{
    ImportFileText result;
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    // The three mark bytes are skipped for UTF-8 only; in the other case they stay in the first
    // line.
    const QVector<QByteArray> lines = ByteLines(bytes, utf8 && bom ? 3 : 0);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const int number = static_cast<int>(i) + 1;
        if (utf8) {
            if (!IsValidUtf8(line))
                result.Problems.append({number, 0, QStringLiteral("not UTF-8 text")});
            // A faulty line is still appended, so that line number n stays at index n - 1.
            result.Lines.append(Utf8Text(line));
        } else {
            // The mark is tested first, so the first line yields one problem, not two. Pure ASCII
            // reads the same in both encodings and is passed over. The bytes C3 A9 form a valid
            // UTF-8 character and are reported, while E9 followed by a letter is not valid UTF-8
            // and counts as Windows-1252.
            if (i == 0 && bom)
                result.Problems.append(
                    {number, 0, QStringLiteral("the file is UTF-8 (it starts with a byte-order mark)")});
            else if (!IsAscii(line) && IsValidUtf8(line))
                result.Problems.append({number, 0, QStringLiteral("UTF-8 text in a Windows-1252 file")});
            result.Lines.append(DecodeCp1252(line));
        }
    }
    return result;
}

QString WholeNumberProblem(const QString& field)
{
    const QString t = field.trimmed();
    if (t.isEmpty())
        return QString();
    const QStringView digits = t.startsWith(QLatin1Char('-')) ? QStringView(t).mid(1) : QStringView(t);
    // Any 18 digits fit in 64 bits. A lone "-" leaves no digits and fails, as does a leading "+".
    if (!DigitsOnly(digits) || digits.size() > 18)
        return QStringLiteral("\"%1\" is not a whole number").arg(t);
    return QString();
}

QString HundredthsProblem(const QString& field)
{
    const QString t = field.trimmed();
    if (t.isEmpty())
        return QString();
    const auto bad = [&t] { return QStringLiteral("\"%1\" is not a number").arg(t); };
    QStringView rest(t);
    if (rest.startsWith(QLatin1Char('-')))
        rest = rest.mid(1);
    const qsizetype point = rest.indexOf(QLatin1Char('.'));
    const QStringView whole = point < 0 ? rest : rest.left(point);
    const QStringView decimals = point < 0 ? QStringView() : rest.mid(point + 1);
    // One side of the point may be missing: ".5" and "5." pass, "." and "-" do not. A second point
    // lands in the decimals and fails the digit test below.
    if (whole.isEmpty() && decimals.isEmpty())
        return bad();
    if ((!whole.isEmpty() && !DigitsOnly(whole)) || (!decimals.isEmpty() && !DigitsOnly(decimals)))
        return bad();
    // The field holds hundredths in 32 bits: 21474836.47 at most.
    QStringView significant = whole;
    // Leading zeros must not count towards the eight-digit limit.
    while (!significant.isEmpty() && significant.front() == QLatin1Char('0'))
        significant = significant.mid(1);
    // Pads or cuts to two digits without rounding: "5" becomes "50", nothing becomes "00", "129"
    // becomes "12".
    const QString cents = (decimals.left(2).toString() + QStringLiteral("00")).left(2);
    // The length is tested first, so the multiplication cannot overflow. 21474836.47 gives
    // 2147483647 and passes; 21474836.48 is one too many.
    if (significant.size() > 8 || significant.toLongLong() * 100 + cents.toLongLong() > 2147483647LL)
        return QStringLiteral("\"%1\" is too large").arg(t);
    return QString();
}

QString ResultProblem(const QString& field)
{
    const QString t = field.trimmed();
    if (t.isEmpty())
        return QString();
    // ParseResultStatus changes its argument, so it works on a copy; an empty result is taken as
    // unreadable.
    QString parsed = field;
    ParseResultStatus(parsed);
    if (parsed.isEmpty())
        return QStringLiteral("\"%1\" is not a result").arg(t);
    return QString();
}

QString MicrosecondsProblem(const QString& field)
{
    const QString t = field.trimmed();
    if (t.isEmpty())
        return QString();
    QString parsed = field;
    // Stricter than ResultProblem: whatever is left after parsing must also be a whole number.
    ParseResultStatus(parsed);
    // A status word reads as 0, which is no time either.
    if (parsed.isEmpty() || !WholeNumberProblem(parsed).isEmpty())
        return QStringLiteral("\"%1\" is not a time").arg(t);
    return QString();
}

QString TooManyFieldsProblem(int fields, int expected)
{
    return QStringLiteral("%1 fields, more than the %2 of the first line").arg(fields).arg(expected);
}

QString OpenQuoteProblem() { return QStringLiteral("a quote is not closed"); }

void SortImportProblems(QVector<ImportFileProblem>& problems)
{
    // Column 0 sorts ahead of the numbered columns of its line, and problems at the same place
    // keep the order in which they were found.
    std::stable_sort(problems.begin(), problems.end(), [](const ImportFileProblem& a, const ImportFileProblem& b) {
        return a.LineNumber != b.LineNumber ? a.LineNumber < b.LineNumber : a.Column < b.Column;
    });
}

QString ImportProblemsQuestion(const QVector<ImportFileProblem>& problems)
{
    QString text = QStringLiteral("The import file has lines that cannot be read as they should:\r\r");
    const qsizetype shown = std::min<qsizetype>(problems.size(), ShownProblems);
    for (qsizetype i = 0; i < shown; ++i) {
        const ImportFileProblem& p = problems[i];
        text += QStringLiteral("Line ") + QString::number(p.LineNumber);
        // Column 0 stands for the whole line, so no column is named.
        if (p.Column > 0)
            text += QStringLiteral(", column ") + QString::number(p.Column);
        text += QStringLiteral(": ") + p.Reason + QLatin1Char('\r');
    }
    if (problems.size() > shown) {
        // With 12 problems, 10 are listed and the text ends with "and 2 more problems".
        const qsizetype more = problems.size() - shown;
        text += QStringLiteral("and ") + QString::number(more) +
                (more == 1 ? QStringLiteral(" more problem\r") : QStringLiteral(" more problems\r"));
    }
    text += QStringLiteral(
        "\rImport anyway, reading the file as it is (a value that is not a number as 0)?\r\r"
        "No imports nothing.");
    return text;
}
