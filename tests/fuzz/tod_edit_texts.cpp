// Texts the time-of-day editor and the audit window take from outside: the
// clipboard's text pasted into the editor's fields, and audit lines as a
// race file brings them. The input is UTF-8: its first line is pasted into
// every field of a timed competitor, after which the status rules run on
// each run; the other lines become run 1's audit lines, split for the grid.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "core/RaceStore.h"
#include "timing/screens/logic/AuditView.h"
#include "timing/screens/logic/TodEdit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (Race().CurrentSex = 1, Race().Sexes[1].NonComp.Header.NumRuns = 2, true);
    (void)ready;
    const QStringList lines =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split(QLatin1Char('\n'));

    CompetitorType comp;
    comp.Time[1].Status = 1;
    comp.Time[1].MicroStart = 36000000000;
    comp.Time[1].MicroFinish = 36061000000;
    TodEditModel model;
    model.Open(comp, 2);
    for (const TodField& field : TodFields()) {
        QString text = lines.front();
        model.ApplyText(field, text);
    }
    for (int run = 1; run <= 3; ++run) {
        model.StatusClicked(run);
        model.ApplyRunChoices(run, run, false);
        model.RunStatusRules(run);
        (void)TodFinishLabel(model.TODComp, run);
        for (int k = 1; k <= 6; ++k)
            (void)TodIntermediateLabel(model.TODComp, run, k);
        for (int trap = 1; trap <= 3; ++trap)
            (void)TodSpeedLabel(model.TODComp.Time[run], trap);
    }
    model.AddAuditLinesAtOK();

    TimeType run;
    for (qsizetype i = 1; i < lines.size() && i <= 20; ++i)
        run.Audit[static_cast<int>(i)] = lines[i];
    (void)AuditGridRows(run);
    return 0;
}
