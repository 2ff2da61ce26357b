// The export settings reader: any bytes as a ".TindrelExport" file, read as
// the export window's Load Settings reads one. What it gives is written as a
// settings file again, and that file reads back to the same options unless a
// name held a character the file's code page cannot keep.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/Cp1252.h"
#include "exchange/DelimitedExport.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {
const FuzzScratch* scratchFolder = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    scratchFolder = new FuzzScratch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzScratch& scratch = *scratchFolder;
    const QString path = scratch.Path(QStringLiteral("in.TindrelExport"));
    scratch.Write(QStringLiteral("in.TindrelExport"), data, size);
    bool ok = false;
    const ExportType read = ReadExportSettingsLines(ReadTextLinesCp1252(path, &ok));
    if (!ok)
        std::abort();
    const QStringList lines = ExportSettingsLines(read);
    const QString text = lines.join(QStringLiteral("\r\n"));
    if (DecodeCp1252(EncodeCp1252(text)) == text && ReadExportSettingsLines(lines) != read)
        std::abort();
    scratch.Clear();
    return 0;
}
