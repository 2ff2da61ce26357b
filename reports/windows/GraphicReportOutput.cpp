#include "reports/windows/GraphicReportOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include "core/DataFolder.h"

namespace {

QString dataFolder()
{
    QString path = QDir::fromNativeSeparators(DataPath());
    while (path.endsWith(QLatin1Char('/')) && path.size() > 1)
        path.chop(1);
    return path;
}

QImage readImage(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QImage();
    QImageReader reader(path);
    return reader.read();
}

}  // namespace

QString ReportsDirectory() { return dataFolder() + QStringLiteral("/Reports"); }
QString ReportGraphicsDirectory() { return dataFolder() + QStringLiteral("/Report Graphics"); }

bool EnsureFolder(const QString& folder) { return QDir().mkpath(folder); }

QString SanitisedFileNamePart(const QString& text)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString out;
    out.reserve(text.size());
    bool leading = true;
    for (const QChar c : text) {
        const bool bad = refused.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7F ||
                         c.category() == QChar::Other_Control || (leading && c == QLatin1Char('.'));
        if (c != QLatin1Char('.'))
            leading = false;
        out += bad ? QLatin1Char('_') : c;
    }
    return out;
}

QString CleanReportTitle(const QString& title)
{
    QString out;
    for (const QChar c : title) {
        const ushort u = c.unicode();
        const bool ok = u == ' ' || u == '(' || u == ')' || u == '-' || u == '_' || (u >= '0' && u <= '9') ||
                        (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        if (ok)
            out += c;
    }
    return out.left(20);
}

QString SuggestedPdfName(const QString& raceName, int sex, const QString& title)
{
    return ReportsDirectory() + QLatin1Char('/') + SanitisedFileNamePart(raceName) +
           (sex == 1 ? QStringLiteral(" M ") : QStringLiteral(" L ")) +
           SanitisedFileNamePart(CleanReportTitle(title)) + QStringLiteral(".pdf");
}

QString GraphicFilePath(const QString& name)
{
    const QString file = QFileInfo(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    if (file.isEmpty() || file == QLatin1String(".") || file == QLatin1String(".."))
        return QString();
    return ReportGraphicsDirectory() + QLatin1Char('/') + file;
}

void ApplyReportGraphics(GraphicRenderInput& input, const HeaderDataType& header)
{
    const char* names[] = {"P1", "P2", "P3"};
    for (int k = 1; k <= 3; ++k) {
        const QString name = QLatin1String(names[k - 1]);
        const QImage img = header.GraphicChecked[k] ? readImage(GraphicFilePath(header.GraphicName[k])) : QImage();
        input.Pictures[name] = img;
        input.Fields[name].Visible = !img.isNull();
    }
    input.BandHeights[QStringLiteral("TopGraphicBand")] = input.Pictures.value("P1").isNull() ? 0.0 : 83.15;
}

PdfDocumentInfo ReportDocumentInfo(const HeaderDataType& header, const QString& title)
{
    PdfDocumentInfo info;
    info.Title = header.RaceName;
    info.Author = header.ClubName;
    info.Subject = title;
    info.Keywords = PdfKeywords;
    info.Creator = PdfCreator;
    return info;
}
