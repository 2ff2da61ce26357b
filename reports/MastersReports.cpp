// The text reports of a masters race, grouped by class: the start list (1),
// the first-run results (2), the second-run start list (3) and the race
// results (4).

#include <algorithm>

#include "core/CodeTables.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "reports/MastersClasses.h"
#include "reports/PrintReport.h"
#include "reports/ReportTexts.h"
#include "reports/ReportWording.h"
#include "scoring/Points.h"
#include "scoring/Ranks.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "scoring/Sort.h"
#include "scoring/StartOrders.h"

namespace {
// Builds the masters class titles and writes the four masters reports to the preview, one class
// after another. A report asks its questions, sorts the current half in place if wanted, writes a
// header and then walks the slots, breaking pages by a running line count. The walk only compares
// the class texts of neighbouring slots, so the sort is what brings a class under one title. A run
// can change more than the preview: the sorts reorder the race, and a title can fill in the
// minimum age in the masters defaults.
const QString Unit = QStringLiteral("Print");
QString L(const QString& s) { return Language(s); }

// Women's and men's class 14 share the first place of the running order,
// so after it their competitors are mixed; each run of class-14 slots is
// split, women first, each sex in the order it had.
void SplitSharedClass(const SexType& half, int first, int last)
{
    int k = first;
    while (k <= last) {
        if (StrToInt64Safe(half.Comps[k].CompClass) != 14) {
            ++k;
            continue;
        }
        // e moves to the last slot of the run, and e < last keeps the look-ahead inside the range.
        // With classes 13, 14, 14, 14, 1 in slots 1 to 5, k stops at 2, e reaches 4, slots 2 to 4
        // are sorted and the walk goes on at 5.
        int e = k;
        while (e < last && StrToInt64Safe(half.Comps[e + 1].CompClass) == 14)
            ++e;
        // A single slot has nothing to split. SortBySex takes slot numbers but no half, so the
        // half passed in has to be the one it sorts.
        if (e > k)
            SortBySex(k, e, true);
        k = e + 1;
    }
}

// Three characters wide with or without a year, so the columns to the right stay in line: 1968
// gives "/68", 2005 gives "/05" and year 0 gives blanks.
QString YearCell(const CompetitorType& c)
{
    if (c.YearOfBirth == 0)
        return Spaces(3);
    return QLatin1Char('/') + ZeroPadInt(c.YearOfBirth % 100, 2);
}
}  // namespace

// The first character is dropped without a check, so "M14" gives 14 and "Fx" gives 0. toInt
// accepts a sign, so the result can be negative and a caller that uses it as an index must test
// both bounds.
int MastersClassNumber(const QString& classText)
{
    if (classText.size() < 2)
        return 0;
    bool ok = false;
    const int n = classText.mid(1).toInt(&ok);
    return ok ? n : 0;
}

QString MastersAgeRange(const QString& classText, ClassDataType& classes)
{
    if (classText.size() < 2)
        return QString();
    QString range = classText.startsWith(QLatin1Char('F')) ? QStringLiteral("Women ") : QStringLiteral("Men ");
    const int n = MastersClassNumber(classText);
    if (n < 1 || n > 15)
        return range;
    // Class 1 has no class below it to supply a lower age, so it takes the minimum age instead,
    // and ClassItem[0] is not read.
    if (n == 1) {
        // The youngest masters age of 0 means 18, and the defaults keep 18
        // from now on (as the class look-up of the competitors does).
        if (classes.MastersMinAge == 0)
            classes.MastersMinAge = 18;
        return range + QString::number(classes.MastersMinAge) + QLatin1Char('-') +
               QString::number(classes.ClassItem[1].ClassAge);
    }
    // With a highest age of 34 for class 2 and 39 for class 3, "F3" gives "Women 35-39".
    return range + QString::number(classes.ClassItem[n - 1].ClassAge + 1) + QLatin1Char('-') +
           QString::number(classes.ClassItem[n].ClassAge);
}

QString MastersClassTitle(const QString& classText, ClassDataType& classes)
{
    // The number is inside the text handed to Language, so the wording is looked up for "CLASS 3:
    // " as a whole. With the ages 34 and 39 for classes 2 and 3, "M3" becomes "CLASS 3:  Men 35-39
    // (M3)".
    return L(QStringLiteral("CLASS ") + QString::number(MastersClassNumber(classText)) + QStringLiteral(":  ")) +
           MastersAgeRange(classText, classes) + QStringLiteral(" (") + classText + QLatin1Char(')');
}

// Returns 2 when the second-run options are unavailable or declined, by which time the preview is
// already cleared; a finished report returns 1. For report 3 the sortFirst argument is replaced by
// the choice made in those options.
int PrintReport::MastersReports(int reportType, int start, int fini, bool sortFirst)
{
    try {
        ClearPreview();
        TimePrecisionScope precision;
        // A reference to the same object that is handed to the options call below, so its fields
        // are read only after that call has returned.
        const Masters2ndRunChoices& second = ctx_.Masters2ndRun;
        QString resultWord;
        if (reportType == 4)
            resultWord = ctx_.ReportOptions.OfficialResults ? QStringLiteral("OFFICIAL") : QStringLiteral("UNOFFICIAL");
        // Every question before the race is touched.
        bool fullHeader = false;
        if (reportType == 3) {
            if (!ctx_.ShowMasters2ndRunOptions || !ctx_.ShowMasters2ndRunOptions(ctx_.Masters2ndRun))
                return 2;
            sortFirst = second.SortFirst;
            fullHeader = second.FullHeader;
        } else {
            fullHeader = Prompt().Confirm(QStringLiteral("Full Header (forerunners etc.) ?"));
        }

        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        // fini may lie beyond the last competitor; the sorts and the walk use this capped end.
        const int last = std::min(fini, half.NumberComps);
        // A race result with a single run has no total to add up, so it falls through to the
        // one-run layout of reports 2 and 3.
        const bool twoRunResults = reportType == 4 && h.NumRuns >= 2;
        const bool secondRunList = reportType == 3;
        const int dnfChoice = second.DNFRadio;

        if (sortFirst) {
            switch (reportType) {
            case 1: SortByStartNumber(start, last, true); break;
            case 2:
                // The order of the three steps matters: times first, then classes as the outer
                // grouping, then the split, which needs the class 14 slots side by side. Without
                // the split, women and men of class 14 would alternate, and each change of class
                // text would start another title and restart the places.
                SortByRun(1, start, last, true);
                SortRunningOrderByClass(start, last, false);
                SplitSharedClass(half, start, last);
                break;
            case 3: SortMastersSecondRun(start, last, second.TimeOrderRadio, dnfChoice); break;
            case 4:
                SortForResults(start, last);
                SortRunningOrderByClass(start, last, false);
                SplitSharedClass(half, start, last);
                break;
            default: break;
            }
        }

        // Counts the lines used on the current page against a limit of 54. The header branches set
        // it to a fixed figure, 33 or 11, and the blank line and dashes that follow are not added
        // to it.
        int lineCount = 0;
        if (fullHeader) {
            switch (reportType) {
            case 1: MakeReportHeader(QStringLiteral("START LIST")); break;
            case 2: MakeReportHeader(QStringLiteral("1ST RUN RESULTS")); break;
            case 3: MakeReportHeader(QStringLiteral("2ND RUN START LIST")); break;
            default: MakeReportHeader(resultWord + QStringLiteral(" RESULTS")); break;
            }
            lineCount = 33;
        } else {
            AddPageTitle();
            AddBlankLines(1);
            const QString event = EventName(h.RaceType).trimmed().toUpper();
            const QString run1 = StartTimeText(half.NonComp.RunData[1].StartTime);
            const QString run2 = StartTimeText(half.NonComp.RunData[2].StartTime);
            QString title;
            switch (reportType) {
            case 1: title = event + QStringLiteral(" START LIST    Start Time ") + run1; break;
            case 2: title = event + QStringLiteral(" FIRST RUN RESULTS    Start Time ") + run1; break;
            case 3: title = event + QStringLiteral(" 2ND RUN START LIST    Start Time ") + run2; break;
            default: title = event + QLatin1Char(' ') + resultWord + QStringLiteral(" RESULTS"); break;
            }
            AddReportLine(CenterText(title, 80));
            lineCount = 11;
        }
        AddBlankLines(1);
        AddReportLine(Dashes(80));

        auto hasRunOneResult = [&](int k) { return GetRunStatus(half.Comps[k], 1) == 1; };
        // A second-run list that opens with a competitor without a first-run result gets no column
        // heading, since there is no ranked group below it.
        auto heading = [&](int k) {
            if (secondRunList && !hasRunOneResult(k))
                return;
            if (reportType == 1) {
                AddReportLine(
                    IsFISLevelRace(h)
                        ? QStringLiteral("  START #    BIB #   COMPETITOR                      TEAM/YR    POINTS")
                        : QStringLiteral("  START #    BIB #   COMPETITOR                      TEAM/YR"));
            } else if (twoRunResults) {
                AddReportLine(
                    QStringLiteral("PLACE  Bib   COMPETITOR----------------------------   1st RUN  2nd RUN     TOTAL"));
                AddReportLine(QStringLiteral("        Nr   SURNAME+NAME                    NAT/YR    RESULT   RESULT"));
            } else {
                AddReportLine(
                    h.NumRuns == 1
                        ? QStringLiteral("     PLACE  Bib         COMPETITOR-----------------------------")
                        : QStringLiteral("     PLACE  Bib         COMPETITOR-----------------------------    1st RUN"));
                AddReportLine(
                    QStringLiteral("             Nr         SURNAME+NAME                     NAT/YR     RESULT"));
            }
            lineCount += 2;
        };
        // Not const, because the title of class 1 replaces a minimum age of 0 in these defaults.
        ClassDataType& classes = Defaults().MastersClassData;
        // With dnfChoice 0 the competitors without a first-run result keep their class titles.
        // With 1 they stand under a common heading and with 2 they are left out, so in both cases
        // a title would have nothing of its own below it.
        auto classTitle = [&](int k) {
            if (secondRunList && dnfChoice != 0 && !hasRunOneResult(k))
                return;
            AddBlankLines(1);
            AddReportLine(CenterText(MastersClassTitle(ClassText(half.Comps[k]), classes), 80));
            AddReportLine(CenterText(Dashes(27), 80));
            lineCount += 3;
        };
        int page = 1;
        // Closes the page with its own number before raising it, then repeats the heading and the
        // title of competitor k, so a class that runs over is labelled again. It does not pad the
        // old page: callers come here with a full page or call fillPage first.
        auto pageBreak = [&](int k) {
            AddReportFooter(0, page);
            ++page;
            AddPageTitle();
            AddBlankLines(1);
            lineCount = 9;
            heading(k);
            classTitle(k);
        };
        auto fillPage = [&] {
            while (lineCount < 54) {
                AddReportLine(QString());
                ++lineCount;
            }
        };

        // An empty range skips the list, but the padding and footer after it still complete the
        // page with the header.
        if (start >= 1 && start <= last) {
            QString classInPrint = ClassText(half.Comps[start]);
            heading(start);
            classTitle(start);
            bool nonRankedWritten = false;
            int position = 0;
            int place = 0;
            int lastTotal = 0;
            for (int k = start; k <= last; ++k) {
                const CompetitorType& c = half.Comps[k];
                // Written once, before the first competitor without a first-run result. It fits
                // only if the order puts all of them after the ranked ones.
                if (secondRunList && dnfChoice == 1 && !nonRankedWritten && GetRunStatus(c, 1) != 1) {
                    AddBlankLines(1);
                    AddReportLine(QStringLiteral("     Class") +
                                  CenterText(QStringLiteral("Non Ranked Competitors"), 60));
                    AddReportLine(QStringLiteral("     -----") + CenterText(Dashes(27), 60));
                    nonRankedWritten = true;
                }
                if (lineCount >= 54)
                    pageBreak(k);

                const QString cls = ClassText(c);
                // position is the slot's rank in its own class, counted from 1 again at each
                // change of class text.
                if (k == start || cls != ClassText(half.Comps[k - 1]))
                    position = 1;
                else
                    ++position;
                const bool skipped = secondRunList && dnfChoice == 2 && !hasRunOneResult(k);
                if (!skipped) {
                    QString line;
                    if (reportType == 1) {
                        line = PadLeft(c.StartNumber, 6) + PadLeft(c.Bib, 10) + Spaces(5) + PadRight(c.Name, 31) +
                               PadLeft(c.Team, 5) + YearCell(c);
                        if (IsFISLevelRace(h))
                            line += FixedToStr(CompetitorSeedPoints(c), 10, 2);
                    } else if (twoRunResults) {
                        const int total = GetRunTime(c, 9999);
                        if (total != 0) {
                            // Equal totals share a place and the next one skips: 9010, 9025, 9025,
                            // 9100 give 1, 2, 2, 4. The test for position 1 is needed because
                            // lastTotal still holds the previous class's value, and an equal total
                            // there would carry the old place over.
                            if (position == 1 || total != lastTotal)
                                place = position;
                            lastTotal = total;
                            line = IntRight(place, 4);
                        } else {
                            line = Spaces(4);
                        }
                        // With the place the cells add up to 70 characters, and the total brings
                        // the line to 80, the width of the heading.
                        line += PadLeft(c.Bib, 6) + Spaces(3) + PadRight(c.Name, 30) + PadLeft(c.Team, 5) +
                                YearCell(c) + PadLeft(RunResultText(c, 1).trimmed(), 10) +
                                PadLeft(RunResultText(c, 2).trimmed(), 9);
                        if (total != 0)
                            line += PadLeft(RunResultText(c, 9999).trimmed(), 10);
                    } else {
                        if (GetRunTime(c, 1) != 0)
                            line = IntRight(RankInClassText(c, k, 1), 9);
                        else if (secondRunList && dnfChoice == 1)
                            line = PadLeft(cls, 9);
                        else
                            line = Spaces(9);
                        line += PadLeft(c.Bib, 6) + Spaces(9) + PadRight(c.Name, 31) + PadLeft(c.Team, 5) +
                                YearCell(c) + PadLeft(RunResultText(c, 1).trimmed(), 11);
                    }
                    AddReportLine(line);
                }

                // Skipped lines count too, so such a page ends early.
                ++lineCount;
                // Looks one slot ahead so that the title is written before the next competitor's
                // line; k < last keeps the look-ahead inside the range.
                if (k < last && ClassText(half.Comps[k + 1]) != classInPrint) {
                    classInPrint = ClassText(half.Comps[k + 1]);
                    // A title takes 3 lines. From 46 it ends at 49 and leaves room for five
                    // competitors before 54; from 47 only four would fit, so the class starts on a
                    // new page.
                    if (lineCount > 46) {
                        fillPage();
                        pageBreak(k + 1);
                    } else {
                        classTitle(k + 1);
                    }
                }
            }
        }
        fillPage();
        AddReportFooter(0, page);
    }
    LOG_CATCH(Unit, 7300)
    return 1;
}
