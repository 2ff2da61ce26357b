// The points-list download's readers of what a server or a disk hands over:
// with the first byte's high bit clear, the rest is a server's detailed
// listing (the low bits pick the server and the race's sport); with it set,
// the rest is an archive unzipped into the scratch folder.

#include <cstddef>
#include <cstdint>

#include "competitors/lists/PointsListDownload.h"
#include "core/ErrorLog.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const FuzzScratch scratch;
    static const bool entered = (scratch.Enter(), true);
    (void)entered;
    const uint8_t mode = data[0];
    if (mode & 0x80) {
        scratch.Write(QStringLiteral("A.ZIP"), data + 1, size - 1);
        try {
            UnzipPointsListArchive(scratch.Path(QString()), QStringLiteral("A.ZIP"));
        } catch (const EProgramError&) {
        }
        scratch.Clear();
    } else {
        FTPListContext context;
        context.Site = (mode & 1) ? PointsListSite::Canadian : PointsListSite::National;
        context.Masters = mode & 2;
        context.Snowboard = mode & 4;
        context.XC = mode & 8;
        context.Freestyle = mode & 16;
        context.RaceYear = 25;
        context.Folder = scratch.Path(QString());
        const QStringList lines =
            QString::fromLatin1(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1))
                .split(QLatin1Char('\n'));
        for (const FTPListEntry& entry : ListingEntries(lines, context)) {
            // The listed name is the text after a line's last blank.
            if (entry.ServerName.contains(QLatin1Char(' ')) || entry.Text.isEmpty())
                __builtin_trap();
            (void)ServerFileName(entry, context);
        }
    }
    ResetErrorLog();
    return 0;
}
