#include "app/logic/Diagnostics.h"

#include <QFile>
#include <QRegularExpression>

#include "core/Https.h"

void DiagnosticsCapture::Add(const QString& line)
{
    if (!Capturing)
        return;
    QString entry = line + QLatin1Char('\r');
    linesSize_ += entry.size();
    lines_.push_back(std::move(entry));
    while (!lines_.empty() && snapshot_.size() + linesSize_ > cap_) {
        linesSize_ -= lines_.front().size();
        lines_.pop_front();
    }
}

void DiagnosticsCapture::AddSnapshot(const QStringList& lines)
{
    if (!Capturing || !IsEmpty())
        return;
    for (const QString& line : lines)
        snapshot_ += line + QLatin1Char('\r');
}

void DiagnosticsCapture::Clear()
{
    snapshot_.clear();
    lines_.clear();
    linesSize_ = 0;
}

QString DiagnosticsCapture::Text() const
{
    QString text;
    text.reserve(Size());
    text += snapshot_;
    for (const QString& line : lines_)
        text += line;
    return text;
}

MemoryFigures MemoryFiguresFromMemInfo(const QString& memInfo)
{
    MemoryFigures figures;
    static const QRegularExpression line(QStringLiteral("^(MemTotal|MemAvailable):\\s*(\\d+)\\s*(kB)?\\s*$"),
                                         QRegularExpression::MultilineOption);
    auto it = line.globalMatch(memInfo);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        int64_t value = m.captured(2).toLongLong();
        if (!m.captured(3).isEmpty())
            value *= 1024;
        if (m.captured(1) == QLatin1String("MemTotal"))
            figures.Total = value;
        else
            figures.Available = value;
    }
    return figures;
}

MemoryFigures SystemMemoryFigures()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return MemoryFiguresFromMemInfo(QString::fromLatin1(file.readAll()));
}

QStringList InitialDiagnosticsLines(const QString& version, const QString& revision, const QStringList& headerTexts,
                                    const MemoryFigures& memory)
{
    QStringList lines{QStringLiteral("Ver ") + version + QStringLiteral("  Rev ") + revision};
    lines << headerTexts;
    lines << QStringLiteral("Total memory: %1 Bytes").arg(memory.Total);
    lines << QStringLiteral("Available memory: %1 Bytes").arg(memory.Available);
    return lines;
}

QString SanitiseDiagnosticsField(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char(','), QStringLiteral(" -"));
    s.replace(QLatin1Char('\''), QLatin1Char('`'));
    return s;
}

QString DiagnosticsPostBody(const QString& software, const QString& name, const QString& email,
                            const QString& comment, const QString& data)
{
    return QLatin1Char('&') + FormEncode({
                                  {QStringLiteral("software"), software},
                                  {QStringLiteral("name"), name},
                                  {QStringLiteral("email"), email},
                                  {QStringLiteral("comment"), comment},
                                  {QStringLiteral("data"), data},
                              });
}
