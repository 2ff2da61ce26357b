// The line readers of the fixed competitor imports: the first byte picks the
// format (bit 0: the registration file, else a competitor file; bit 1: the
// names apart; bit 2: a Canadian race), the rest is the file's bytes, read
// and checked as the import reads them.

#include <cstddef>
#include <cstdint>

#include "app/logic/CompetitorImports.h"
#include "core/Cp1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t pick = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    if (pick & 1) {
        for (const QString& line : SplitTextLines(DecodeCp1252(bytes))) {
            const QStringList fields = SplitRegistrationFields(line);
            if (fields.size() != RegistrationFieldCount)
                __builtin_trap();
            (void)RegistrationHeaderQuestion(fields);
            (void)RegistrationNotFoundLine(fields);
        }
        return 0;
    }
    const CompImportKind kind = (pick & 2) ? CompImportKind::NameSeparated : CompImportKind::NameTogether;
    const bool canadian = (pick & 4) != 0;
    const ImportFileText text = DecodeImportFile(bytes, CompImportIsUtf8(bytes, kind, canadian));
    const QVector<ImportFileProblem> problems = CompImportProblems(text, kind, canadian);
    for (const ImportFileProblem& p : problems)
        if (p.LineNumber < 1 || p.LineNumber > text.Lines.size() || p.Column < 0 || p.Column > CompImportFieldCount)
            __builtin_trap();
    for (const QString& line : text.Lines) {
        const QStringList fields = splitImportFields(line);
        if (fields.size() != CompImportFieldCount)
            __builtin_trap();
        for (const QString& f : fields)
            if (f.contains(QLatin1Char(',')) || f.contains(QLatin1Char('"')))
                __builtin_trap();
        (void)CompetitorFromImportFields(fields, kind, canadian);
    }
    return 0;
}
