// The delimited import's reading of a file: any bytes as the file, under
// either delimiter and either encoding (chosen by the first byte), split into
// lines and fields, its columns counted and every line checked against uses
// of each kind.
#include <cstddef>
#include <cstdint>

#include "exchange/DelimitedImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int delimiter = data[0] & 1;
    const bool utf8 = (data[0] & 2) != 0;
    const int skip = (data[0] >> 2) & 3;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const ImportFileLines file = ImportFileLinesOf(bytes, utf8, skip);
    static const QStringList uses{"Bib", "Full Name", "Year of Birth", "FIS SL Points", "First Run Result",
                                  "1st Run Start TOD", "HP/SS Finals, Run 1, Judge 1", "Unknown use"};
    (void)CheckDelimitedImportLines(file, delimiter, uses);
    (void)ImportColumnCount(file.Lines, delimiter);
    for (const QString& line : file.Lines) {
        for (const QString& field : SplitImportLine(line, delimiter)) {
            (void)ImportFullName(field);
            (void)ImportInteger(field);
        }
    }
    return 0;
}
