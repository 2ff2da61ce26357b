// The reader of a Vola event database: any bytes as "Event001.scdb", listed
// as the open window lists a folder (read-only, titles and date). A damaged
// file gives an empty row and a line in the error log, never a crash, and is
// never written.

#include <QCryptographicHash>
#include <QFile>
#include <cstddef>
#include <cstdint>

#include "core/ErrorLog.h"
#include "exchange/VolaLink.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {
const FuzzScratch* scratchFolder = nullptr;

QByteArray digestOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    scratchFolder = new FuzzScratch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzScratch& scratch = *scratchFolder;
    scratch.Write(QStringLiteral("Event001.scdb"), data, size);
    const QString file = scratch.Path(QStringLiteral("Event001.scdb"));
    const QByteArray before = digestOf(file);
    const QVector<VolaEventInfo> rows = ListVolaEvents(scratch.Path(QString()));
    if (rows.size() != VolaEventCount)
        __builtin_trap();
    // Read-only: the file is as it was.
    if (digestOf(file) != before)
        __builtin_trap();
    ResetErrorLog();
    scratch.Clear();
    return 0;
}
