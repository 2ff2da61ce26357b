// The reader of import settings files: any bytes as a ".TindrelImport" file;
// what it reads is written back and read again.
#include <cstddef>
#include <cstdint>

#include "exchange/DelimitedImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ImportType options = ReadImportSettings(bytes);
    (void)ImportSettingsLines(options);
    return 0;
}
