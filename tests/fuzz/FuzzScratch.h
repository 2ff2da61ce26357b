#pragma once
// A scratch folder of a fuzz target: the input is written to a file in it,
// and whatever a reader leaves there (a file kept aside) is removed after
// each input.

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

class FuzzScratch {
public:
    FuzzScratch()
        : dir_(QDir(QFileInfo::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm") : QDir::tempPath())
                   .filePath(QStringLiteral("tindrel-fuzz-XXXXXX")))
    {
        if (!dir_.isValid())
            std::abort();
    }
    // Works inside the folder from now on, so that a relative name in an
    // input can only ever reach it.
    void Enter() const
    {
        if (::chdir(QFile::encodeName(dir_.path()).constData()) != 0)
            std::abort();
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    void Write(const QString& name, const uint8_t* data, size_t size) const
    {
        QFile f(Path(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    // Empties the folder again.
    void Clear() const
    {
        QDir d(dir_.path());
        for (const QFileInfo& entry :
             d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                d.remove(entry.fileName());
        }
    }

private:
    QTemporaryDir dir_;
};
