// The impulse fix's reader of the timing log: the first byte picks the run
// (bit 0) and the competitor's bib (the rest of it, 0..127), the rest is the
// log, one line per LF, as the race file or the timing screens left it.
// Every row is drawn, hinted and picked, the page moved by each step, and
// the copy closed; the page must stay within the log.

#include <cstddef>
#include <cstdint>

#include <QString>
#include <QStringList>

#include "core/ErrorLog.h"
#include "timing/screens/logic/TodFix.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    CompetitorType comp;
    comp.Bib = QString::number(data[0] >> 1);
    const int run = (data[0] & 1) + 1;
    const QStringList lines =
        QString::fromLatin1(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1))
            .split(QLatin1Char('\n'));
    TodFixModel fix;
    fix.Open(comp, run, lines);
    const auto check = [&fix] {
        if (fix.LogStart < 0 || fix.LogStart > fix.MaxLogStart() || fix.BarHeight(380) < 0 || fix.BarHeight(380) > 380)
            __builtin_trap();
    };
    check();
    for (int step : {1, 10, 100, TodFixPageStep}) {
        do {
            for (int row = 0; row < TodFixRows; ++row) {
                (void)fix.MarkerAt(row);
                (void)fix.LineAt(row);
                (void)fix.HintAt(row);
                fix.PickAt(row);
            }
            fix.Down(step);
            check();
        } while (fix.CanGoDown() && step >= 100);
        fix.Up(step);
        check();
    }
    fix.SetRun(3 - run);
    check();
    (void)fix.Close();
    ResetErrorLog();
    return 0;
}
