// The EET report: one Electronic Equivalent Time calculation as the EET
// window shows it. It copies the texts of the window's view (its rows, the
// total and the average) and computes nothing itself.

#include "core/CodeTables.h"
#include "core/ErrorLog.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "reports/PrintReport.h"
#include "reports/ReportTexts.h"
#include "scoring/EETWindowView.h"

namespace {
const QString Unit = QStringLiteral("Print");

// The rows of the window's grid: references 1..5, the three missed
// competitors, references 6..10.
int ReferenceRow(int number) { return number <= 5 ? number : number + 3; }
int MissedRow(int slot) { return slot + 5; }

// One row; the electronic time and the difference are the missed rows' EET
// and the label beside it. A row without a bib is an empty line.
QString EETLine(const EETRowView& row, const QString& electronic, const QString& difference)
{
    if (!row.BibVisible || row.Bib.isEmpty())
        return QString();
    QString line = PadLeft(row.Bib, 4) + PadLeft(row.StartNumber, 4) +
                   (row.StartVisible ? PadLeft(row.Start, 16) : Spaces(16)) +
                   (row.FinishVisible ? PadLeft(row.Finish, 16) : Spaces(16));
    // Without the elapsed box the electronic time ends where it does beside it.
    if (row.ElapsedVisible)
        line += PadLeft(row.Elapsed.trimmed(), 9) + PadLeft(electronic.trimmed(), 10);
    else
        line += PadLeft(electronic.trimmed(), 19);
    return line + PadLeft(difference, 21);
}
}  // namespace

void PrintReport::EETreport(int eetNum, const EETWindowView& view)
{
    try {
        if (eetNum < 1 || eetNum > 10)
            throw ERangeError("Range check error");
        const HeaderDataType& h = CurrentHalf().NonComp.Header;
        ClearPreview();
        AddPageTitle();
        AddReportLine(QString());
        DescriptionHold = EventName(h.RaceType);
        AddReportLine(CenterText(
            SpreadLetters(
                (TrimText(DescriptionHold) + QStringLiteral("  ") + SexNameUpper(Race().CurrentSex)).toUpper()),
            80));
        AddReportLine(CenterText(Language(QStringLiteral("EET REPORT")), 80));
        AddReportLine(QStringLiteral("Run: ") + QString::number(view.RunIndex + 1));
        AddReportLine(view.SourceIndex == 0 ? QStringLiteral("Source: Hand Times")
                                            : QStringLiteral("Source: System B Times"));
        switch (view.EETTypeIndex) {
        case 0:
            AddReportLine(QString());
            AddReportLine(
                QStringLiteral("Bib  Start#  Start TOD      Finish TOD    Elapsed   Electronic Time   Difference"));
            break;
        case 1:
            AddReportLine(QStringLiteral("Start Time-Of-Day EET"));
            AddReportLine(QString());
            AddReportLine(
                QStringLiteral("Bib  Start#  Start TOD                        Electronic TOD          Difference"));
            break;
        case 2:
            AddReportLine(QStringLiteral("Finish Time-Of-Day EET"));
            AddReportLine(QString());
            AddReportLine(
                QStringLiteral("Bib  Start#                 Finish TOD        Electronic TOD          Difference"));
            break;
        default: break;
        }
        AddReportLine(Dashes(80));
        AddReportLine(QStringLiteral("10 Before"));
        auto addLine = [&](int row, bool missed) {
            try {
                const EETRowView& r = view.Rows[row];
                AddReportLine(missed ? EETLine(r, r.EET, r.Status) : EETLine(r, r.Electronic, r.Difference));
            }
            LOG_CATCH(Unit, 7921)
        };
        for (int k = 1; k <= 10; ++k)
            addLine(ReferenceRow(k), false);
        AddReportLine(Spaces(70) + QStringLiteral("=========="));
        AddReportLine(Spaces(56) + QStringLiteral("Total    ") + PadLeft(view.Total.trimmed(), 15));
        AddReportLine(Spaces(56) + QStringLiteral("Average  ") + PadLeft(view.Average.trimmed(), 15));
        AddReportLine(QStringLiteral("Missed"));
        if (view.NumEETsIndex > 0)
            addLine(MissedRow(1), true);
        addLine(MissedRow(2), true);
        if (view.NumEETsIndex > 1)
            addLine(MissedRow(3), true);
        AddBlankLines(15);
        AddReportFooter(1, 1);
    }
    LOG_CATCH(Unit, 7920)
}
