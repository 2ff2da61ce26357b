// The results grouped by class and the times for proofing.
//
// Results by class: each class (a run of consecutive classSlots with one class
// text) lists, in the present order, its finishers with places of their
// own, then one section per run and status, then "OTHER STATUS" for anyone
// of the class that no section took. A section takes the class's classSlots not
// yet listed whose first run without a time is its run and whose status
// there is its status, so an unsorted range, or a status without a section,
// never drops a competitor nor stops the report from moving on. In result
// order the sections come out exactly as the classSlots stand.
//
// Times for proofing: start number, bib, name and time of everyone of the
// range with a time in the run, for checking against the timer's printout.

#include <algorithm>

#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "reports/PrintReport.h"
#include "reports/ReportTexts.h"
#include "reports/ReportWording.h"
#include "scoring/Points.h"
#include "scoring/Ranks.h"
#include "scoring/ReportOrderSnapshot.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "scoring/Sort.h"
#include "scoring/StartOrders.h"

namespace {
// Both reports are sent line by line to a PrintReport, and a line count decides where a page ends.
// The class report depends on three steps in order: the questions, a sort by result and then by
// class, and a ClassReport that walks the sorted slots. ResultsByClass does all of them, while
// AskResultsByClassQuestions and WriteResultsByClass keep the questions apart from the writing.
// Both ways meet in WriteClassReport. Inside ClassReport the line count, the class and the open
// section are shared state, so a page break in the middle of a section can repeat its headings.
// ProofingReport sorts, filters and pages in one loop with local counters.
const QString Unit = QStringLiteral("Print");
QString L(const QString& s) { return Language(s); }

// Page length of the class report, the count above which the next class
// starts on a new page, and the count from which a section starts on one.
constexpr int ClassPageLines = 54;
constexpr int ClassStartLimit = 46;
constexpr int SectionStartLimit = 49;
// The status of the catch-all section (no run status has it).
constexpr int OtherStatus = -1;

// ---------------------------------------------------------------- the class report's questions

bool AskNewPagePerClass() { return Prompt().Confirm(L(QStringLiteral("Start each class on a new page"))); }

// The report options (club or nation) in a race that is not at a FIS level;
// false for Cancel.
bool AskClassReportOptions(ReportContext& ctx)
{
    // A race at a FIS level skips the dialog and goes on with the options already in the context.
    if (IsFISLevelRace(CurrentHalf().NonComp.Header))
        return true;
    ReportOptionsWanted wanted;
    wanted.WantClub = true;
    // Without a ShowReportOptions callback the && stops at its left side and the answer is false,
    // the same as Cancel, so the callers write no report.
    return ctx.ShowReportOptions && ctx.ShowReportOptions(wanted, ctx.ReportOptions);
}

void SortForClassReport(int start, int fini)
{
    // The class must be the last sort key, because Write takes a class from consecutive slots;
    // sorting by result last would scatter a class over several headings. The finishers' places
    // inside a class rely on the second sort leaving the result order of equal classes alone.
    SortForResults(start, fini);
    SortByClass(start, fini, true);
}

// ---------------------------------------------------------------- the class report's pages

QString YearCell(const CompetitorType& c)
{
    // The cell is three wide with or without a year, so the times after it stay in line: 2005
    // gives 5 after the % and prints as "/05", and a year of 0 prints three blanks.
    return c.YearOfBirth == 0 ? Spaces(3) : QLatin1Char('/') + ZeroPadInt(c.YearOfBirth % 100, 2);
}

// " (rank)" left in width, or width blanks without a rank.
QString RankIn(int rank, int width)
{
    // With a width of 5, rank 7 becomes " (7) " and rank 12 becomes " (12)"; a rank of 0 or less
    // counts as no rank and leaves the blanks.
    return rank > 0 ? PadRight(QStringLiteral(" (") + QString::number(rank) + QLatin1Char(')'), width) : Spaces(width);
}

class ClassReport {
public:
    ClassReport(PrintReport& engine, int start, int fini, bool withRanks, bool newPagePerClass)
        : e_(engine),
          half_(CurrentHalf()),
          h_(half_.NonComp.Header),
          start_(start),
          fini_(fini),
          withRanks_(withRanks),
          newPage_(newPagePerClass),
          clubYear_(engine.Context().ReportOptions.ClubYearOnResults),
          national_(h_.RaceLevel == QLatin1Char('U')),
          oneRun_(h_.NumRuns == 1),
          runs_(std::min(h_.NumRuns, 3)),
          r_(withRanks ? Spaces(5) : QString()),
          width_(withRanks ? 90 : 80),
          pointsAtAll_(IsFISLevelRace(h_) || h_.ScoredRace)
    {
    }

    void Write(const QString& description);

private:
    // Adds a line and counts it. The finisher and status lines go to the engine directly and are
    // counted by their callers, so a new kind of line must use one of the two ways, not both, or
    // the pages end at the wrong place.
    void Line(const QString& text)
    {
        e_.AddReportLine(text);
        ++count_;
    }
    void AddClassColumnHeader();
    void CheckClassPageBreak();
    void FillClassPage();
    void WriteClass(int first, int last);
    void AddClassStatusSection(const QList<int>& classSlots, QList<bool>& listed, int run, int status);
    void AddClassFinisherLine(int k, int counter);
    void AddClassStatusLine(int k, int run);
    QString SectionTitle(int run, int status) const;
    // The first run without a valid status; 0 when every run has one.
    int FirstFailedRun(const CompetitorType& c) const
    {
        // Runs are numbered from 1 in Time, and the first status other than 1 wins: a competitor
        // with a time in run 1 and status 2 in run 2 gives 2, whatever a third run holds.
        for (int r = 1; r <= runs_; ++r)
            if (c.Time[r].Status != 1)
                return r;
        return 0;
    }
    QString Club(const CompetitorType& c, int width) const { return PadLeft(clubYear_ ? c.ClubQuota : c.Team, width); }
    // The name and the club or nation of the national lists of more runs:
    // a name of 28 leaves the club 3, one of 27 leaves it 4, any other is
    // cut or padded to 26 beside a club of 5.
    QString NameAndClub(const CompetitorType& c) const
    {
        // The two widths add up to 31 in all three cases, which keeps the year and the times
        // behind them in the same columns for long and short names.
        const int n = int(c.Name.size());
        const int nameWidth = n == 28 ? 28 : n == 27 ? 27 : 26;
        return PadRight(c.Name, nameWidth) + Club(c, 31 - nameWidth);
    }
    QString Rank(const CompetitorType& c, int k, int run, int width) const
    {
        // Without ranks the cell is empty rather than blank, so the line closes up by that width;
        // r_ does the same for the headings.
        return withRanks_ ? RankIn(RankInRun(c, k, run), width) : QString();
    }
    QString Points(const CompetitorType& c, int width) const
    {
        // The points are worked out against the range as it was passed in, not the clamped one
        // that Write walks. Without points the cell is empty, which shifts nothing because it is
        // the last of the line.
        const int32_t points = RacePointsFromTime(c, start_, fini_);
        return points != NoRacePoints ? FixedToStr(points, width, 2) : QString();
    }

    PrintReport& e_;
    // Members are initialised in the order of their declaration, so half_ must stay before h_, and
    // h_ before the flags and widths computed from it.
    SexType& half_;
    const HeaderDataType& h_;
    const int start_;
    const int fini_;
    const bool withRanks_;
    const bool newPage_;
    const bool clubYear_;
    const bool national_;
    const bool oneRun_;
    const int runs_;
    // The blanks that widen the headings by one rank column, five with ranks and none without.
    const QString r_;
    const int width_;
    const bool pointsAtAll_;
    int page_ = 1;
    // The line position on the current page, compared with the page limits above; it does not run
    // on over the whole report.
    int count_ = 0;
    QString class_;
    // The title of the section being written, empty outside a section. AddClassColumnHeader
    // repeats it when it is set, so it also tells whether a page broke inside a section.
    QString section_;
    // The place last printed, kept apart from the running counter so that a tie can print it
    // again.
    int shownPlace_ = 0;
    int lastTime_ = 0;
};

// Prints the title block, then takes one class at a time from the slots and decides between two
// classes whether the next one fits on the page. An empty range still gives one page with a column
// header and a footer.
void ClassReport::Write(const QString& description)
{
    e_.AddPageTitle();
    e_.AddReportLine(QString());
    e_.DescriptionHold = EventDescription(h_, EventName(h_.RaceType));
    e_.AddReportLine(CenterText(
        SpreadLetters(
            (TrimText(e_.DescriptionHold) + QStringLiteral("  ") + SexNameUpper(Race().CurrentSex)).toUpper()),
        80));
    e_.AddReportLine(QString());
    e_.AddReportLine(CenterText(L(description), 80));
    e_.AddReportLine(QString());
    e_.AddReportLine(Dashes(withRanks_ ? 85 : 80));
    e_.AddReportLine(QString());
    count_ = 15;
    // The range is clamped to the occupied slots 1 to NumberComps before Comps is indexed.
    const int first = std::max(start_, 1);
    const int last = std::min(fini_, half_.NumberComps);
    if (first <= last)
        class_ = ClassText(half_.Comps[first]);
    AddClassColumnHeader();
    int k = first;
    while (k <= last) {
        // class_ was set from slot k, so the inner loop takes at least that slot and k moves
        // forward on every turn, even if a class turns up again later in an unsorted range.
        int next = k;
        while (next <= last && ClassText(half_.Comps[next]) == class_)
            ++next;
        WriteClass(k, next - 1);
        k = next;
        if (k > last)
            break;
        // The new class must be set before the page break below, since the break itself prints the
        // column header with class_ in it.
        class_ = ClassText(half_.Comps[k]);
        if (count_ > ClassStartLimit || newPage_) {
            // Filling the page raises count_ to the page length, and that is what makes the next
            // call turn the page. With newPage_ set and a count of 30, the check alone would do
            // nothing and the class would start without a heading.
            FillClassPage();
            CheckClassPageBreak();
        } else {
            e_.AddBlankLines(2);
            count_ += 2;
            AddClassColumnHeader();
        }
    }
    // The last page is filled here too, so that its footer stands as low as on the pages before.
    FillClassPage();
    e_.AddReportFooter(0, page_);
}

void ClassReport::AddClassColumnHeader()
{
    e_.AddReportLine(CenterText(L(QStringLiteral("CLASS :  ")) + class_, width_));
    e_.AddReportLine(CenterText(QStringLiteral("------------"), width_));
    e_.AddReportLine(QString());
    const QString lgb4 = PadRight(h_.LGB, 4);
    const bool pts = h_.ScoredRace;
    QString one;
    QString two;
    // The four layouts are chosen by national_ and oneRun_, exactly as in AddClassFinisherLine and
    // AddClassStatusLine. A changed column width has to be changed in all three methods.
    if (national_ && oneRun_) {
        one = L(QStringLiteral("   PL  Bib  ")) + lgb4 + L(QStringLiteral("     COMPETITOR")) + Dashes(29);
        if (pts)
            one = L(one + QStringLiteral("                   RACE"));
        two = L(QStringLiteral("        Nr  Nr       SURNAME+NAME")) + Spaces(16) +
              L(clubYear_ ? QStringLiteral("CLS CLUB/YR      TIME") : QStringLiteral("CLS  NAT/YR      TIME"));
        if (pts)
            two += L(QStringLiteral("        POINTS"));
    } else if (national_) {
        one = L(QStringLiteral(" PL Bib  ")) + lgb4 + L(QStringLiteral("    COMPETITOR")) + Dashes(24) +
              L(QStringLiteral("    TIME") + r_ + QStringLiteral("   TIME") + r_ + QStringLiteral("    TOTAL"));
        two = L((clubYear_ ? QStringLiteral("     Nr  Nr      SURNAME+NAME               CLUB/YR  1stRUN")
                           : QStringLiteral("     Nr  Nr      SURNAME+NAME                NAT/YR  1stRUN")) +
                r_ + QStringLiteral("  2ndRUN") + r_ + QStringLiteral("    TIME"));
        if (pts) {
            one += L(QStringLiteral("    RACE"));
            two += L(QStringLiteral("  POINTS"));
        }
    } else if (oneRun_) {
        one = L(QStringLiteral("   PL   Bib     CODE    COMPETITOR")) + Dashes(18) +
              L(QStringLiteral(" NAT       FINAL            RACE"));
        two = L(QStringLiteral("         Nr             SURNAME+NAME")) + Spaces(28) +
              L(QStringLiteral("TIME          POINTS"));
    } else {
        one = L(QStringLiteral(" PL Bib   CODE COMPETITOR")) + Dashes(18) +
              L(QStringLiteral(" NAT     TIME") + r_ + QStringLiteral("    TIME") + r_ +
                QStringLiteral("   TOTAL    RACE"));
        two = L(QStringLiteral("     Nr        SURNAME+NAME")) + Spaces(23) +
              L(QStringLiteral("1stRUN") + r_ + QStringLiteral("  2ndRUN") + r_ + QStringLiteral("    TIME  POINTS"));
    }
    e_.AddReportLine(one);
    e_.AddReportLine(two);
    e_.AddReportLine(QString());
    count_ += 5;
    // This applies to a page that starts in the middle of a section; a class heading comes when
    // section_ is empty.
    if (!section_.isEmpty()) {
        e_.AddReportLine(section_);
        e_.AddReportLine(QString());
        count_ += 2;
    }
}

// Does nothing until the page is full. After that it closes the page with its footer, opens the
// next one and prints the class heading again, so callers can call it before any line.
void ClassReport::CheckClassPageBreak()
{
    if (count_ < ClassPageLines)
        return;
    e_.AddReportFooter(0, page_);
    ++page_;
    e_.AddPageTitle();
    e_.AddReportLine(QString());
    count_ = section_.isEmpty() ? 9 : 11;
    AddClassColumnHeader();
}

void ClassReport::FillClassPage()
{
    while (count_ < ClassPageLines)
        Line(QString());
}

void ClassReport::WriteClass(int first, int last)
{
    // classSlots holds slot numbers, while listed runs parallel to it and is indexed by position
    // in the class. The flag is what keeps anyone from being written twice.
    QList<int> classSlots;
    for (int k = first; k <= last; ++k)
        classSlots << k;
    QList<bool> listed(classSlots.size(), false);
    int counter = 0;
    for (qsizetype i = 0; i < classSlots.size(); ++i) {
        // The run number 9999 stands for the combined result, the one printed under TOTAL, so a
        // finisher here is someone whose combined status is valid.
        if (GetRunStatus(half_.Comps[classSlots[i]], 9999) != 1)
            continue;
        CheckClassPageBreak();
        AddClassFinisherLine(classSlots[i], ++counter);
        ++count_;
        listed[i] = true;
    }
    // With a limit on second-run starters at a FIS level, those who did not qualify come right
    // after the finishers. The loop below asks for the same section again, finds its members
    // listed and writes nothing. In other races that loop places them after the sections of run 1.
    if (h_.NumQual2ndRun != 0 && IsFISLevelRace(h_) && h_.NumRuns >= 2)
        AddClassStatusSection(classSlots, listed, 2, 5);
    for (int run = 1; run <= runs_; ++run) {
        // The order of this list is the order of the sections on paper.
        for (int status : {6, 5, 0, 2, 4})
            AddClassStatusSection(classSlots, listed, run, status);
        if (run == 1)
            for (int status : {10, 7, 8, 9})
                AddClassStatusSection(classSlots, listed, 1, status);
    }
    // This must stay last: it takes everyone still unlisted without looking at run or status, so
    // an earlier call would empty the sections after it.
    AddClassStatusSection(classSlots, listed, 0, OtherStatus);
}

void ClassReport::AddClassStatusSection(const QList<int>& classSlots, QList<bool>& listed, int run, int status)
{
    // The members are collected before anything is printed, so that a section without any leaves
    // neither a title nor a blank line. They are positions in classSlots, not slot numbers.
    QList<qsizetype> members;
    for (qsizetype i = 0; i < classSlots.size(); ++i) {
        if (listed[i])
            continue;
        const CompetitorType& c = half_.Comps[classSlots[i]];
        if (status == OtherStatus || (FirstFailedRun(c) == run && c.Time[run].Status == status))
            members << i;
    }
    if (members.isEmpty())
        return;
    // A section opens with a blank line, its title and another blank: at a count of 48 that ends
    // at 51 and leaves room for members, while at 49 the section moves to a new page.
    if (count_ < SectionStartLimit) {
        Line(QString());
    } else {
        FillClassPage();
        CheckClassPageBreak();
    }
    // The title is set after the possible page break above. Set earlier, the new page's heading
    // would already print it and the line below would print it a second time.
    section_ = SectionTitle(run, status);
    Line(section_);
    Line(QString());
    for (qsizetype i : members) {
        // Checking before the line, not after it, avoids a page that repeats the section title
        // with nobody left to put under it.
        CheckClassPageBreak();
        const CompetitorType& c = half_.Comps[classSlots[i]];
        // In the catch-all, FirstFailedRun can return 0 for someone whose runs all have times; the
        // max turns that into run 1 so that the line reads a real run.
        AddClassStatusLine(classSlots[i], status == OtherStatus ? std::max(FirstFailedRun(c), 1) : run);
        ++count_;
        listed[i] = true;
    }
    // Cleared so that the heading of the next class or page does not carry a finished section.
    section_.clear();
}

QString ClassReport::SectionTitle(int run, int status) const
{
    // The one-run layout indents its titles by two blanks, here and at the end of its switch.
    if (status == OtherStatus)
        return (oneRun_ ? Spaces(2) : QString()) + L(QStringLiteral("OTHER STATUS"));
    const char* text = nullptr;
    if (oneRun_) {
        switch (status) {
        case 0: text = "DID NOT START"; break;
        case 2: text = "DID NOT FINISH"; break;
        case 4: text = "DISQUALIFIED"; break;
        case 6: text = "NOT PERMITTED TO START"; break;
        case 7: text = "DID NOT START 2nd RUN"; break;
        case 8: text = "DID NOT FINISH 2nd RUN"; break;
        case 9: text = "DISQUALIFIED 2nd RUN"; break;
        case 10: text = "NOT PERMITTED TO START 2nd RUN"; break;
        default: return QString();
        }
        return Spaces(2) + L(QString::fromLatin1(text));
    }
    if (run == 1) {
        switch (status) {
        case 0: text = "DID NOT START 1st RUN"; break;
        case 2: text = "DID NOT FINISH 1st RUN"; break;
        case 4: text = "DISQUALIFIED 1st RUN"; break;
        case 6: text = "NOT PERMITTED TO START 1st RUN"; break;
        default: return QString();
        }
    } else {
        switch (status) {
        case 0: text = "DID NOT START 2nd RUN"; break;
        case 2: text = "DID NOT FINISH 2nd RUN"; break;
        case 4: text = "DISQUALIFIED 2nd RUN"; break;
        case 5: text = "DID NOT QUALIFY FOR THE SECOND RUN"; break;
        case 6: text = "NOT PERMITTED TO START 2nd RUN"; break;
        default: return QString();
        }
    }
    return L(QString::fromLatin1(text));
}

void ClassReport::AddClassFinisherLine(int k, int counter)
{
    const CompetitorType& c = half_.Comps[k];
    // Ties share the place of the finisher written before.
    const int time = GetRunTime(c, oneRun_ ? 1 : 9999);
    // For times of 61000, 62000, 62000 and 63000 the places are 1, 2, 2 and 4. The test for
    // counter 1 starts each class afresh, since lastTime_ still holds the last time of the class
    // before. Ties are seen only between neighbours, so the finishers must be in result order.
    if (counter == 1 || time != lastTime_)
        shownPlace_ = counter;
    lastTime_ = time;
    const int t1 = GetRunTime(c, 1);
    QString line;
    if (national_ && oneRun_) {
        line = IntRight(shownPlace_, 5) + PadLeft(c.Bib, 5) + QLatin1Char(' ') + PadLeft(c.USSANumber, 8) + Spaces(2) +
               PadRight(c.Name, 28) + PadRight(ClassText(c), 3) + Club(c, 5) + YearCell(c) +
               FormatMilliseconds(t1, 10) + Rank(c, k, 1, 6);
        if (pointsAtAll_)
            line += Points(c, 8);
    } else if (national_) {
        line = IntRight(shownPlace_, 3) + PadLeft(c.Bib, 4) + QLatin1Char(' ') + PadLeft(c.USSANumber, 8) +
               QLatin1Char(' ') + NameAndClub(c) + YearCell(c) + FormatMilliseconds(t1, 8) + Rank(c, k, 1, 5) +
               FormatMilliseconds(GetRunTime(c, 2), 8) + Rank(c, k, 2, 5) + FormatMilliseconds(GetRunTime(c, 9999), 8);
        if (pointsAtAll_)
            line += Points(c, 8);
    } else if (oneRun_) {
        line = IntRight(shownPlace_, 5) + QLatin1Char(' ') + PadLeft(c.Bib, 5) + PadLeft(c.FISNumber, 9) + Spaces(4) +
               PadRight(c.Name, 28) + QLatin1Char(' ') + PadRight(c.Team, 3) + Spaces(5) + FormatMinutesSeconds(t1) +
               Points(c, 10);
    } else {
        line = IntRight(shownPlace_, 3) + PadLeft(c.Bib, 4) + PadLeft(c.FISNumber, 8) + QLatin1Char(' ') +
               PadRight(c.Name, 27) + QLatin1Char(' ') + PadRight(c.Team, 3) + Spaces(2) + FormatMinutesSeconds(t1) +
               Rank(c, k, 1, 5) + QLatin1Char(' ') + FormatMinutesSeconds(GetRunTime(c, 2)) + Rank(c, k, 2, 5) +
               Spaces(2) + FormatMinutesSeconds(GetRunTime(c, 9999));
        // The points are left out for a masters race below the FIS levels and tried for any other
        // race of this layout.
        if (!(h_.Masters && !IsFISLevelRace(h_)))
            line += Points(c, 7);
    }
    e_.AddReportLine(line);
}

void ClassReport::AddClassStatusLine(int k, int run)
{
    const CompetitorType& c = half_.Comps[k];
    // Only a disqualification has a reason. The one-run layouts print this text at the end of the
    // line; those of more runs print a short code in the column of the run instead.
    const QString reason = c.Time[run].Status == 4 ? Spaces(3) + DSQReasonText(c.Time[run]) : QString();
    QString line;
    if (national_ && oneRun_) {
        line = Spaces(5) + PadLeft(c.Bib, 5) + QLatin1Char(' ') + PadLeft(c.USSANumber, 8) + Spaces(2) +
               PadRight(c.Name, 28) + PadRight(ClassText(c), 3) + Club(c, 5) + YearCell(c) + reason;
    } else if (national_) {
        line = Spaces(3) + PadLeft(c.Bib, 4) + QLatin1Char(' ') + PadLeft(c.USSANumber, 8) + QLatin1Char(' ') +
               NameAndClub(c) + YearCell(c);
        // A run-1 time without a rank leaves six blanks, one more than a rank.
        switch (c.Time[1].Status) {
        case 1:
            line += FormatMilliseconds(GetRunTime(c, 1), 8);
            if (withRanks_) {
                const int rank = RankInRun(c, k, 1);
                line += rank > 0 ? RankIn(rank, 5) : Spaces(6);
            }
            break;
        case 4: line += QLatin1Char(' ') + DSQReasonCode(c.Time[1]) + r_; break;
        // Eight blanks for the time, plus the rank column if there is one, keep run 2 under its
        // heading.
        default: line += Spaces(8) + r_; break;
        }
        if (c.Time[2].Status == 1)
            line += FormatMilliseconds(GetRunTime(c, 2), 8) + Rank(c, k, 2, 5);
        else if (c.Time[2].Status == 4)
            line += QLatin1Char(' ') + DSQReasonCode(c.Time[2]);
    } else if (oneRun_) {
        line = PadLeft(c.Bib, 11) + QLatin1Char(' ') + PadLeft(c.FISNumber, 8) + Spaces(4) + PadRight(c.Name, 28) +
               QLatin1Char(' ') + PadRight(c.Team, 3) + reason;
    } else {
        line = Spaces(3) + PadLeft(c.Bib, 4) + QLatin1Char(' ') + PadLeft(c.FISNumber, 8) + QLatin1Char(' ') +
               PadRight(c.Name, 26) + QLatin1Char(' ') + PadRight(c.Team, 3);
        switch (c.Time[1].Status) {
        case 1: line += Spaces(2) + FormatMinutesSeconds(GetRunTime(c, 1)) + Rank(c, k, 1, 5); break;
        case 4: line += Spaces(2) + DSQReasonCode(c.Time[1]) + r_; break;
        default: line += Spaces(9) + r_; break;
        }
        if (c.Time[2].Status == 1)
            line += QLatin1Char(' ') + FormatMinutesSeconds(GetRunTime(c, 2)) + Rank(c, k, 2, 5);
        else if (c.Time[2].Status == 4)
            line += QLatin1Char(' ') + DSQReasonCode(c.Time[2]);
    }
    e_.AddReportLine(line);
}

// The report after its questions and its sort: a three-run slalom goes to
// the shared results list.
void WriteClassReport(PrintReport& e, int start, int fini, bool withRanks, const QString& description,
                      bool newPagePerClass)
{
    // The preview is cleared again here because WriteResultsByClass arrives without having cleared
    // it.
    e.ClearPreview();
    if (IsThreeRunSlalom()) {
        e.PrintResultsList(start, fini, withRanks ? 3 : 2, NoPenalty, description, newPagePerClass);
        return;
    }
    // The report object lives for this one call, so page number, line count and tie state start
    // fresh each time.
    ClassReport(e, start, fini, withRanks, newPagePerClass).Write(description);
}

// ---------------------------------------------------------------- proofing

void AddProofingColumnHeader(PrintReport& e, const QString& ordinal)
{
    e.AddReportLine(QString());
    e.AddReportLine(
        L(QStringLiteral("      ST   BIB  COMPETITOR-----------------  ") + ordinal + QStringLiteral(" RUN")));
    e.AddReportLine(QString());
}
}  // namespace

void PrintReport::ResultsByClass(int start, int fini, bool sortFirst, bool withRanks, const QString& description)
{
    try {
        // Built before the sort and destroyed when the block is left, which includes the early
        // return after Cancel and an exception.
        TReportOrderSnapshot order(IsThreeRunSlalom());
        DoingGraphicsReportScope textOnly(false);
        ClearPreview();
        const bool newPagePerClass = AskNewPagePerClass();
        if (sortFirst)
            SortForClassReport(start, fini);
        // Cancel here leaves the order sorted.
        if (!AskClassReportOptions(ctx_))
            return;
        WriteClassReport(*this, start, fini, withRanks, description, newPagePerClass);
    }
    LOG_CATCH(Unit, 8250)
}

// Asks the questions of ResultsByClass without sorting or writing, for a caller that passes the
// answer on to WriteResultsByClass. False means that the options were not confirmed or that an
// exception was logged; the flag is set first so that it has a value even then.
bool PrintReport::AskResultsByClassQuestions(bool& newPagePerClass)
{
    newPagePerClass = false;
    try {
        ClearPreview();
        newPagePerClass = AskNewPagePerClass();
        return AskClassReportOptions(ctx_);
    }
    LOG_CATCH(Unit, 8251)
    return false;
}

// Asks nothing: the caller must have the answers already, the club or nation choice being read
// from the report options in the context.
void PrintReport::WriteResultsByClass(int start, int fini, bool sortFirst, bool withRanks, const QString& description,
                                      bool newPagePerClass)
{
    try {
        TReportOrderSnapshot order(IsThreeRunSlalom());
        DoingGraphicsReportScope textOnly(false);
        if (sortFirst)
            SortForClassReport(start, fini);
        WriteClassReport(*this, start, fini, withRanks, description, newPagePerClass);
    }
    LOG_CATCH(Unit, 8252)
}

void PrintReport::ProofingReport(int run, int start, int fini, bool sortFirst)
{
    try {
        TReportOrderSnapshot order(IsThreeRunSlalom());
        DoingGraphicsReportScope textOnly(false);
        ClearPreview();
        const SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        if (sortFirst) {
            // The order follows the way the run was started: run 1 by start number, the third of
            // three runs by the first two runs, and any other run by the first run with the first
            // NumToReverse places in mind.
            if (run == 1)
                SortByStartNumber(start, fini, true);
            else if (run == 3 && h.NumRuns == 3)
                SortBibboRuns1And2(start, fini, h.NumToReverse);
            else
                SortBibboFirstRun(start, fini, h.NumToReverse);
        }
        const QString ordinal = OrdinalText(QString::number(run));
        MakeReportHeader(h.NumRuns == 1 ? QStringLiteral("TIMES FOR PROOFING")
                                        : QStringLiteral("TIMES FOR PROOFING - ") + ordinal + QStringLiteral(" RUN"));
        AddReportLine(QString());
        AddReportLine(Dashes(80));
        AddProofingColumnHeader(*this, ordinal);
        const bool fis = IsFISLevelRace(h);
        int page = 1;
        // The count starts at 27, so 15 competitors bring page 1 to 42 and the 16th opens page 2.
        // Later pages begin again at 1 and hold 42. With 20 times, page 2 gets 5 lines and then 37
        // blank ones.
        int count = 27;
        for (int k = start; k <= fini; ++k) {
            const CompetitorType& c = half.Comps[k];
            const int time = GetRunTime(c, run);
            // A time of 0 means no time in this run. The test comes before the count is raised, so
            // skipped competitors use up no line.
            if (time == 0)
                continue;
            if (++count > 42) {
                if (page == 1)
                    AddBlankLines(1);
                AddReportFooter(99, page);
                ++page;
                AddPageTitle();
                AddProofingColumnHeader(*this, ordinal);
                // The count is 1, not 0, because the line that caused the break is written right
                // below.
                count = 1;
            }
            AddReportLine(PadLeft(c.StartNumber, 8) + PadLeft(c.Bib, 6) + Spaces(2) + PadRight(c.Name, 28) +
                          (fis ? FormatMinutesSeconds(time) : FormatMilliseconds(time, 8)));
        }
        AddBlankLines(std::max(0, 42 - count));
        AddReportFooter(99, page);
    }
    LOG_CATCH(Unit, 8253)
}
