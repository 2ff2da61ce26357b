// The report-definition template language, as the custom scoreboard's fields
// hold what the user types: the first byte picks the competitor's slot (its
// low two bits: 0 is outside the half, 1..3 three competitors), the rest is
// the template in Windows-1252.

#include <cstddef>
#include <cstdint>

#include "core/Cp1252.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "timing/devices/output/ReportDefinition.h"

namespace {

void SetRun(CompetitorType& c, int run, int64_t ms)
{
    c.Time[run].Status = 1;
    c.Time[run].MicroStart = 36000LL * 1000000;
    c.Time[run].MicroFinish = c.Time[run].MicroStart + ms * 1000;
}

// Two runs; names and teams with the characters the language reads.
void MakeRace()
{
    Race().CurrentSex = 1;
    SexType& half = Race().Sexes[1];
    half.NonComp.Header.NumRuns = 2;
    half.NonComp.Header.RaceName = QStringLiteral("Cup '26 + [final]");
    const char* names[] = {"D'ARCY, Ann", "SMITH, Bob", "O'NEIL"};
    const char* teams[] = {"Ski+Board", "#1.", "'a'++'7'"};
    for (int i = 1; i <= 3; ++i) {
        CompetitorType& c = half.Comps[i];
        c.Bib = QString::number(6 * i + 1);
        c.Name = QString::fromLatin1(names[i - 1]);
        c.Team = QString::fromLatin1(teams[i - 1]);
        c.CompClass = QStringLiteral("U1") + QString::number(i);
    }
    half.NumberComps = 3;
    SetRun(half.Comps[1], 1, 34560);
    SetRun(half.Comps[1], 2, 40000);
    SetRun(half.Comps[2], 1, 30000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const bool made = (MakeRace(), true);
    (void)made;
    const int slot = data[0] & 3;
    const QString text =
        DecodeCp1252(QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
    ResetReportDefinitionState();
    ScoreboardTime() = 77090;

    const TemplateText evaluated = EvaluateTemplate(text, slot);
    if (evaluated.Own.size() != evaluated.Text.size())
        __builtin_trap();
    const bool failed = DefinitionError();
    if (ExpandCharacterCodes(evaluated).size() > evaluated.Text.size())
        __builtin_trap();

    // The same template again gives the same text, quoted, or nothing once
    // it failed.
    const QString quoted = EvaluateDefinition(text, QString(), QString(), QString(), slot);
    if (failed ? !quoted.isEmpty() : (!quoted.isEmpty() && UnquoteText(quoted) != evaluated.Text))
        __builtin_trap();
    if (!quoted.isEmpty() &&
        (quoted.size() < 2 || quoted.front() != QLatin1Char('\'') || quoted.back() != QLatin1Char('\'')))
        __builtin_trap();
    ShowPendingDefinitionErrors();
    ResetErrorLog();
    return 0;
}
