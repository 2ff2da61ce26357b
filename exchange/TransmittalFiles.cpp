/*
 * Saves the generated transmittals in two passes over the list. The first drops entries without a
 * file and checks the sources, the hard copies and the folder, so a fault found there stops the
 * call before a folder or file is made. The second makes the folders, copies and writes. A failure
 * in that pass throws and leaves what earlier rounds saved in place.
 */
#include "exchange/TransmittalFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "core/Cp1252.h"
#include "core/TextHelpers.h"

namespace {

bool IsBlank(const QString& text) { return text.trimmed().isEmpty(); }

// Two names of one file on disk (links and case folding resolved by the
// file system, not by comparing the texts).
bool SameFile(const QString& a, const QString& b)
{
    // canonicalFilePath is empty for a file that does not exist, so a copy not yet made counts as
    // a different file and gets copied.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

void WriteHardCopy(const QString& fileName, const QString& text)
{
    QString lines = text;
    // CR LF must go first: were lone CRs replaced before it, one CR LF would become two line ends.
    // "a\r\nb\rc" becomes "a\nb\nc", then "a\r\nb\r\nc".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QSaveFile file(fileName);
    // QSaveFile puts the text in place at commit, so a failure before that leaves an existing hard
    // copy as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(EncodeCp1252(lines)) < 0 || !file.commit())
        throw EWriteError(QStringLiteral("Unable to write ") + QDir::toNativeSeparators(fileName) +
                          QStringLiteral(": ") + file.errorString());
}

}  // namespace

QStringList SaveGeneratedFilesToFolder(const QList<GeneratedTransmittal>& generated, const QString& transmittalFolder,
                                       const QString& folder, bool includeHardCopy)
{
    QList<GeneratedTransmittal> made;
    for (const GeneratedTransmittal& g : generated) {
        if (g.File.isEmpty())
            continue;
        const QString source = QDir(transmittalFolder).filePath(g.File);
        if (!QFileInfo::exists(source))
            throw EProgramError(QStringLiteral("Transmittal file not found: ") + QDir::toNativeSeparators(source));
        if (includeHardCopy && IsBlank(g.HardCopy))
            throw EProgramError(QStringLiteral("The ") + g.Destination +
                                QStringLiteral(" text results are empty. Regenerate the transmittal before saving."));
        made << g;
    }
    if (made.isEmpty())
        throw EProgramError(QStringLiteral("There are no generated transmittal files to save."));
    if (IsBlank(folder))
        throw EProgramError(QStringLiteral("Select a folder for the transmittal files."));

    QStringList saved;
    const QString base = QDir(folder.trimmed()).absolutePath();
    for (const GeneratedTransmittal& g : made) {
        // The count is of entries that have a file: FIS alone goes straight into the folder, FIS
        // and USSA go into "FIS" and "USSA" below it.
        const QString target = made.size() > 1 ? QDir(base).filePath(g.Destination) : base;
        if (!QDir().mkpath(target))
            throw EProgramError(QStringLiteral("Unable to create folder: ") + QDir::toNativeSeparators(target) +
                                QDir::separator());
        const QString source = QDir(transmittalFolder).filePath(g.File);
        const QString copy = QDir(target).filePath(QFileInfo(g.File).fileName());
        if (!SameFile(source, copy) && (!CopyFileLogged(source, copy) || !QFileInfo::exists(copy)))
            throw EProgramError(QStringLiteral("Unable to copy ") + QDir::toNativeSeparators(source) +
                                QStringLiteral(" to ") + QDir::toNativeSeparators(copy));
        saved << copy;
        if (includeHardCopy) {
            // completeBaseName cuts at the last dot, so "a.b.xml" gives "a.b Hard Copy.txt".
            const QString hardCopy =
                QDir(target).filePath(QFileInfo(g.File).completeBaseName() + QStringLiteral(" Hard Copy.txt"));
            WriteHardCopy(hardCopy, g.HardCopy);
            saved << hardCopy;
        }
    }
    return saved;
}
