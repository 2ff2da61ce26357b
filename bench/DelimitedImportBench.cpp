// Speed of a delimited import of 25,000 lines into a half of 500
// competitors: the file read and checked, its columns counted, then every
// line matched by bib (each one a duplicate) and updated with twelve uses.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "exchange/DelimitedImport.h"

namespace {

// The file is written once, before the loop, and read again from disk on every pass. Only the
// reading, checking, column count and import are timed.
void BM_DelimitedImport25000Lines(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("import.csv"));
    QByteArray bytes;
    for (int i = 0; i < 25000; ++i) {
        const int bib = i % 500 + 1;
        // Twelve fields in the same order as the uses in ColumnUse below; adding or moving one
        // means changing both. The line number in the name and the note makes each update of a
        // competitor bring new text.
        bytes += QByteArray::number(bib) + ",SMITH" + QByteArray::number(i) + " John,U16,Harrow SC," +
                 QByteArray::number(1990 + i % 20) + ",I" + QByteArray::number(bib) + ",F" +
                 QByteArray::number(bib) + ",12.34,56.78," + QByteArray::number(60 + i % 30) + ".12,1:0" +
                 QByteArray::number(i % 10) + ".45,Note " + QByteArray::number(i) + "\r\n";
    }
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    DelimitedImportChoice choice;
    choice.Overwrite = 1;
    choice.ColumnUse = {QStringLiteral("Bib"),           QStringLiteral("Full Name"),
                        QStringLiteral("Class"),         QStringLiteral("Team"),
                        QStringLiteral("Year of Birth"), QStringLiteral("NAT Number"),
                        QStringLiteral("FIS Number"),    QStringLiteral("NAT SL Points"),
                        QStringLiteral("FIS SL Points"), QStringLiteral("First Run Result"),
                        QStringLiteral("Second Run Result"), QStringLiteral("Notes")};
    for (auto _ : state) {
        state.PauseTiming();
        // The import changes the competitors, so each pass starts again, off the clock, from a
        // half that holds nothing but bibs 1 to 500.
        ResetRaceStore();
        Race().CurrentSex = 1;
        SexType& half = Race().Sexes[1];
        half.NonComp.Header.NumRuns = 2;
        for (int i = 1; i <= 500; ++i)
            half.Comps[i].Bib = QString::number(i);
        half.NumberComps = 500;
        state.ResumeTiming();

        ImportFileLines file;
        ReadImportFileLines(path, false, 0, file);
        // Filled by the check through its pointer, then read by the column count and the import,
        // so the check has to come first.
        QVector<QStringList> fields;
        benchmark::DoNotOptimize(CheckDelimitedImportLines(file, 0, choice.ColumnUse, &fields));
        benchmark::DoNotOptimize(ImportColumnCount(fields));
        const DelimitedImportCounts counts = ApplyDelimitedImportFields(fields, choice, false);
        // Every bib in the file exists in the half, so any other count means lines were not
        // matched and the timing would measure different work.
        if (counts.Duplicates != 25000)
            state.SkipWithError("not every line was a duplicate");
    }
    // Counts lines as items, so the benchmark also reports lines per second.
    state.SetItemsProcessed(state.iterations() * 25000);
}
BENCHMARK(BM_DelimitedImport25000Lines)->Unit(benchmark::kMillisecond);

}  // namespace
