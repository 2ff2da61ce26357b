/*
 * Gives the names, result codes, columns and headings in which the two kinds of timing screen
 * differ. The answers are worked out from ThreeRun() and Run, with the number of runs and the main
 * caption passed in where needed. The first, second and combined result methods belong with
 * ResultHeadings: they name the same three columns, so a change to one needs the others checked.
 */
#include "timing/screens/logic/TimingSession.h"

#include "core/RaceState.h"
#include "core/TextHelpers.h"
#include "scoring/AuditLines.h"

// The single-course screen times runs 1 to 3 of any alpine half that the
// three-run screen does not take: its results after run 1 are the race's
// total (9999). The three-run screen counts runs 1 and 2 (9997) apart from
// the total of three (9999).

QString ScreenFlavour::UnitName() const
{
    return ThreeRun() ? QStringLiteral("ThreeRunTiming") : QStringLiteral("SingleCourse");
}

QString ScreenFlavour::ElectronicSource() const
{
    return QString::fromLatin1(ThreeRun() ? AuditSourceThreeRun : AuditSourceSingleCourse);
}

QString ScreenFlavour::PracticeSource() const
{
    return QString::fromLatin1(ThreeRun() ? AuditSourcePracticeThreeRun : AuditSourcePracticeSingleCourse);
}

int ScreenFlavour::CumulativeCode() const
{
    if (ThreeRun())
        return CumulativeRunCode(Run);
    // Runs 2 and 3 both give the total here.
    return Run == 1 ? 1 : 9999;
}

int ScreenFlavour::PreviousCode() const
{
    if (ThreeRun())
        return PreviousCumulativeRunCode(Run);
    // Run 3 of the single-course screen gives 0, just as run 1 does.
    return Run == 2 ? 1 : 0;
}

int ScreenFlavour::IntermediateResultCode(int n) const { return IntermediateCode(Run, n); }

// In run 3 of the three-run screen the first result is runs 1 and 2 together and the second is run
// 3; otherwise they are run 1 and run 2.
int ScreenFlavour::FirstResultCode() const { return ThreeRun() && Run == 3 ? 9997 : 1; }

int ScreenFlavour::SecondResultRun() const { return ThreeRun() && Run == 3 ? 3 : 2; }

int ScreenFlavour::CombinedResultCode() const
{
    if (ThreeRun())
        return Run == 3 ? 9999 : 9997;
    return 9999;
}

int ScreenFlavour::CurrentRunColumn() const
{
    if (Run <= 1)
        return 6;
    // Run 3 shares column 7 with run 2, because by then runs 1 and 2 are merged into the first
    // result column.
    if (ThreeRun())
        return 7;
    return Run == 2 ? 7 : 8;
}

int ScreenFlavour::ScoreboardCourse() const
{
    // The three-run screen uses course 2 for both run 2 and run 3.
    if (ThreeRun())
        return Run == 1 ? 1 : 2;
    return Run;
}

QString ScreenFlavour::DNFColumnHeading() const
{
    if (Run <= 1)
        return QString();
    return ThreeRun() && Run == 3 ? QStringLiteral("Run 1 + 2") : QStringLiteral("1st Run");
}

int ScreenFlavour::DNFColumnCode() const { return PreviousCode(); }

QStringList ScreenFlavour::ResultHeadings(int numRuns) const
{
    // A one-run race has nothing to combine, so it gets a single heading.
    if (numRuns == 1)
        return {QStringLiteral("Time")};
    if (ThreeRun() && Run == 3)
        return {QStringLiteral("Run 1 + 2"), QStringLiteral("3rd Run"), QStringLiteral("Combined")};
    return {QStringLiteral("1st Run"), QStringLiteral("2nd Run"), QStringLiteral("Combined")};
}

QString ScreenFlavour::Caption(const QString& mainCaption, int numRuns) const
{
    const QString ordinal = OrdinalText(QString::number(Run));
    if (ThreeRun())
        return QStringLiteral("3 Run Timing, ") + ordinal + QStringLiteral(" Run ") + QStringLiteral(" - ") +
               mainCaption;
    // The run is named only when the race has more than one.
    if (numRuns > 1)
        return mainCaption + QStringLiteral(" - ") + ordinal + QStringLiteral(" RUN");
    return mainCaption;
}
