// The results of a three-run slalom: the text list shared by the race
// results, the results with ranks, the results by class and by best run;
// and the graphic race results, finishers first, then per run a section for
// each way of failing in it.

#include "reports/ThreeRunResults.h"

#include "core/CodeTables.h"
#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "reports/PrintReport.h"
#include "reports/ReportTexts.h"
#include "reports/ReportWording.h"
#include "scoring/FieldQueries.h"
#include "scoring/Points.h"
#include "scoring/Ranks.h"
#include "scoring/ReportOrderSnapshot.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "scoring/Sort.h"

namespace {
const QString Unit = QStringLiteral("Print");
QString L(const QString& s) { return Language(s); }
QString N(int v) { return QString::number(v); }

// Mode 0 pages hold 52 lines before the footer; the other modes start a
// new page before a competitor once a page holds more than 38.
constexpr int FullPageLines = 52;
constexpr int BreakAfterLines = 38;
// A class that must start a new page makes its page count as this full.
constexpr int ForcedFullLines = 41;

// The text list of one call of PrintResultsList: its mode, its page and the
// class and section in force.
class ResultsList {
public:
    // Modes 2 and 3 split the list by class. Ranks follow the times in modes 1, 3 and 4. Points
    // are possible in modes 0, 2 and 3, and then only for a FIS-level or scored race.
    ResultsList(PrintReport& engine, int mode, const QString& title)
        : e_(engine), mode_(mode), title_(title), byClass_(mode == 2 || mode == 3)
    {
        const HeaderDataType& h = CurrentHalf().NonComp.Header;
        showRanks_ = mode == 1 || mode == 3 || mode == 4;
        showPoints_ = (mode == 0 || mode == 2 || mode == 3) && (IsFISLevelRace(h) || h.ScoredRace);
        // Mode 4 lists by result code 9998, captioned "Best"; the other modes use 9999, captioned
        // "Total". Rank and result column both read this code, so they stay in step.
        resultCode_ = mode == 4 ? 9998 : 9999;
        // Lines already in the engine belong to earlier output and must not count towards this
        // list's first page.
        pageStart_ = int(e_.Lines().size());
    }

    // start and fini are inclusive indices into the current half's competitors, which must already
    // be in print order: headings come from comparing neighbours, so scattered classes would
    // repeat theirs.
    void Write(int start, int fini, int penalty, bool newPagePerClass);

private:
    // Only the difference matters, so pageStart_ may be moved back, even below zero, to make a
    // page count as fuller than it is.
    int LinesOnPage() const { return int(e_.Lines().size()) - pageStart_; }
    void AddResultsColumnHeader();
    // Returns true when it started a new page. That page then already carries the class and
    // section lines, so the caller must not add them again.
    bool CheckResultsPageBreak(int linesNeeded);
    void FinishResultsPage();
    QString SectionText(const CompetitorType& c) const;
    QString ResultText(const CompetitorType& c, int code) const;
    void AddCompetitor(int k, const CompetitorType& c);

    PrintReport& e_;
    const int mode_;
    const QString title_;
    const bool byClass_;
    bool showRanks_ = false;
    bool showPoints_ = false;
    int resultCode_ = 9999;
    int pageNumber_ = 1;
    int pageStart_ = 0;
    // Class and section must be set before CheckResultsPageBreak is called, because a new page
    // repeats them under its title.
    QString currentClass_;
    QString currentSection_;
};

void ResultsList::AddResultsColumnHeader()
{
    e_.AddReportLine(QString());
    if (mode_ == 0) {
        // The widths add up to the 80 dashes below: 40 up to the nation, four times 8 for runs and
        // total, and 8 for points. AddCompetitor must pad its cells to the same widths.
        QString line = PadLeft(L(QStringLiteral("Rk")), 3) + PadLeft(L(QStringLiteral("Bib")), 4) +
                       PadLeft(L(QStringLiteral("Code")), 9) + QLatin1Char(' ') +
                       PadRight(L(QStringLiteral("Name")), 19) + PadLeft(L(QStringLiteral("NAT")), 4);
        for (const char* caption : {"Run 1", "Run 2", "Run 3", "Total"})
            line += PadLeft(L(QLatin1String(caption)), 8);
        if (showPoints_)
            line += PadLeft(L(QStringLiteral("Points")), 8);
        e_.AddReportLine(line);
    } else {
        // Outside mode 0 a competitor takes two lines, identity first and times below, so the
        // captions take two lines as well.
        e_.AddReportLine(PadLeft(L(QStringLiteral("Rank")), 4) + PadLeft(L(QStringLiteral("Bib")), 5) +
                         PadLeft(L(QStringLiteral("St #")), 5) + QLatin1Char(' ') +
                         PadRight(L(QStringLiteral("Code")), 10) + PadRight(L(QStringLiteral("Name")), 28) +
                         PadRight(L(QStringLiteral("Class")), 6) + PadRight(L(QStringLiteral("Club")), 6) +
                         PadRight(L(QStringLiteral("NAT")), 4) + L(QStringLiteral(" YB")));
        QString line = Spaces(8);
        for (const char* caption : {"Run 1", "Run 2", "Run 3"})
            line += PadLeft(L(QLatin1String(caption)), 15);
        line += PadLeft(L(mode_ == 4 ? QStringLiteral("Best") : QStringLiteral("Total")), 15);
        if (showPoints_)
            line += PadLeft(L(QStringLiteral("Points")), 9);
        e_.AddReportLine(line);
    }
    e_.AddReportLine(Dashes(80));
}

bool ResultsList::CheckResultsPageBreak(int linesNeeded)
{
    // Mode 0 asks whether the coming lines still fit: with 50 on the page, 2 more fit (52) and 3
    // do not. The other modes ignore linesNeeded and look only at what is already there.
    const bool full = mode_ == 0 ? linesNeeded + LinesOnPage() > FullPageLines : LinesOnPage() > BreakAfterLines;
    if (!full)
        return false;
    // The footer goes out before the number is raised, so it carries the number of the page it
    // closes. The new start is taken after it, so footer lines do not count on the next page.
    FinishResultsPage();
    ++pageNumber_;
    pageStart_ = int(e_.Lines().size());
    e_.AddPageTitle();
    e_.AddReportLine(CenterText(L(title_), 80));
    if (byClass_)
        e_.AddReportLine(L(QStringLiteral("CLASS :  ")) + currentClass_);
    AddResultsColumnHeader();
    // A section that runs on over the break, or that begins with it, is named again at the top.
    if (!currentSection_.isEmpty())
        e_.AddReportLine(currentSection_);
    return true;
}

void ResultsList::FinishResultsPage()
{
    if (mode_ != 0) {
        e_.AddReportFooter(0, pageNumber_);
        return;
    }
    // Fills the page up to 52 lines so that the footer sits at the same height on each page. The
    // CreateRept test keeps the loop from waiting for lines when no report is being written.
    while (e_.CreateRept && LinesOnPage() < FullPageLines)
        e_.AddReportLine(QString());
    // The title is compared untranslated, so only this exact English text selects footer 8.
    e_.AddReportFooter(title_ == QLatin1String("OFFICIAL RESULTS") ? 8 : 7, pageNumber_);
}

// The section of a competitor without a total: its first run without a
// valid time, by that run's status (translated whole, "DID NOT FINISH RUN 3").
QString ResultsList::SectionText(const CompetitorType& c) const
{
    for (int r = 1; r <= 3; ++r) {
        const int status = GetRunStatus(c, r);
        // A run counts as valid only with status 1 and a time above 0. Status 1 without a time
        // therefore ends in the default case as "INCOMPLETE RESULT", as do the codes from 7 up.
        if (status == 1 && GetRunTime(c, r) > 0)
            continue;
        QString words;
        switch (status) {
        case 0: words = QStringLiteral("DID NOT START"); break;
        case 2: words = QStringLiteral("DID NOT FINISH"); break;
        case 4: words = QStringLiteral("DISQUALIFIED"); break;
        case 5: words = QStringLiteral("DID NOT QUALIFY"); break;
        case 6: words = QStringLiteral("NOT PERMITTED TO START"); break;
        default: words = QStringLiteral("INCOMPLETE RESULT"); break;
        }
        return L(words + QStringLiteral(" RUN ") + N(r));
    }
    // All three runs are valid, so there is no run to name and the competitor gets no section
    // line.
    return QString();
}

// A run's or the result's text, with its rank when ranks show; "-" for none.
QString ResultsList::ResultText(const CompetitorType& c, int code) const
{
    const QString text = (showRanks_ ? RunResultWithRankText(c, code) : RunResultText(c, code)).trimmed();
    return text.isEmpty() ? QStringLiteral("-") : text;
}

void ResultsList::AddCompetitor(int k, const CompetitorType& c)
{
    // k is the competitor's index in the list. By class the rank is counted within the class,
    // otherwise over the run, in both cases for the mode's result code.
    const int rank = byClass_ ? RankInClass(c, k, resultCode_) : RankInRun(c, k, resultCode_);
    const QString result = RunResultMs(c, resultCode_) > 0 ? ResultText(c, resultCode_) : QStringLiteral("-");
    const int pointsWidth = mode_ == 0 ? 8 : 9;
    QString points;
    if (showPoints_ && RunResultMs(c, 9999) > 0) {
        // Without race points the text stays empty rather than showing the marker value.
        const int p = RacePointsFromTime(c, 1, CurrentHalf().NumberComps);
        if (p != NoRacePoints)
            points = FixedToStr(p, pointsWidth, 2);
    }
    const int width = mode_ == 0 ? 8 : 15;
    QString times;
    for (int r = 1; r <= 3; ++r)
        times += PadLeft(ResultText(c, r), width);
    times += PadLeft(result, width) + points;
    if (mode_ == 0) {
        // The snow seed mark shares the four places of the bib here; the other modes put it behind
        // the start number.
        e_.AddReportLine(IntRightOrBlank(rank, 3) + PadLeft((SnowSeedMark(c) + c.Bib).trimmed(), 4) +
                         PadLeft(CompetitorListNumber(c), 9) + QLatin1Char(' ') + PadRight(c.Name, 19) +
                         PadLeft(c.Team, 4) + times);
    } else {
        e_.AddReportLine(IntRightOrBlank(rank, 4) + PadLeft(c.Bib, 5) + PadLeft(c.StartNumber, 5) + SnowSeedMark(c) +
                         PadRight(CompetitorListNumber(c), 10) + PadRight(c.Name, 28) + PadRight(ClassText(c), 6) +
                         PadRight(c.ClubQuota, 6) + PadRight(c.Team, 4) + IntRightOrBlank(c.YearOfBirth, 4));
        e_.AddReportLine(Spaces(8) + times);
    }
    // Each disqualification with a known reason adds a line. Write counts these with the same test
    // before the page check, so a change here must be made there too, or a mode 0 page can run
    // past 52 lines.
    for (int r = 1; r <= 3; ++r) {
        const QString reason = DSQReasonText(c.Time[r]);
        if (c.Time[r].Status == 4 && !reason.isEmpty())
            e_.AddReportLine(Spaces(8) + L(QStringLiteral("Run ") + N(r)) + QStringLiteral(" DSQ: ") + reason);
    }
}

void ResultsList::Write(int start, int fini, int penalty, bool newPagePerClass)
{
    const SexType& half = CurrentHalf();
    const HeaderDataType& h = half.NonComp.Header;
    // The title lines below count towards page 1, since the constructor took pageStart_ before
    // they were written.
    if (byClass_) {
        e_.AddPageTitle();
        e_.AddReportLine(CenterText(L(title_), 80));
    } else
        e_.MakeReportHeader(title_);
    if (mode_ == 0) {
        QString line = PadRight(L(QStringLiteral("WEATHER")) + QStringLiteral(": ") + h.Weather, 30) +
                       PadRight(L(QStringLiteral("SNOW")) + QStringLiteral(": ") + h.Snow, 28);
        if (showPoints_) {
            if (penalty != NoPenalty)
                line += L(QStringLiteral("UNOFFICIAL PENALTY")) + FixedToStr(penalty, 8, 2);
            line += QStringLiteral("F=") + N(GetFValue(half.NonComp.FFactors));
        }
        e_.AddReportLine(line);
    }
    AddResultsColumnHeader();

    for (int k = start; k <= fini; ++k) {
        const CompetitorType& c = half.Comps[k];
        // The test for the first index matters when the first class text is empty: it would equal
        // the initial currentClass_ and get no heading.
        if (byClass_ && (k == start || ClassText(c) != currentClass_)) {
            currentClass_ = ClassText(c);
            // Without this, a class opening with the section that closed the class before would
            // show no section line, and a page break would print the old section under the new
            // class.
            currentSection_.clear();
            // Makes LinesOnPage() return 41, which is above 38, so the check below must break.
            // With 10 lines in the engine pageStart_ becomes -31, and 10 - (-31) = 41.
            if (newPagePerClass && k > start)
                pageStart_ = int(e_.Lines().size()) - ForcedFullLines;
            if (!CheckResultsPageBreak(1)) {
                e_.AddReportLine(QString());
                e_.AddReportLine(L(QStringLiteral("CLASS :  ")) + currentClass_);
            }
        }
        // Sections are for competitors without a total. Mode 4 ranks by best run, where a missing
        // total does not set anyone apart.
        const QString section = mode_ != 4 && RunResultMs(c, 9999) <= 0 ? SectionText(c) : QString();
        const bool newSection = section != currentSection_;
        // Set before the page check, so that a page started there shows the new section and not
        // the previous one. newSection keeps the outcome of the comparison for the line after the
        // check.
        currentSection_ = section;
        int linesNeeded = 1;
        // Counts what this competitor will add, so that its lines stay on one page: a new section,
        // the row and one reason make 3. The other modes do not use the number.
        if (mode_ == 0) {
            if (newSection && !section.isEmpty())
                ++linesNeeded;
            for (int r = 1; r <= 3; ++r)
                if (c.Time[r].Status == 4 && !DSQReasonText(c.Time[r]).isEmpty())
                    ++linesNeeded;
        }
        const bool newPage = CheckResultsPageBreak(linesNeeded);
        if (newSection && !section.isEmpty() && !newPage)
            e_.AddReportLine(section);
        AddCompetitor(k, c);
    }

    if (mode_ == 0) {
        // Reserves the blank line and the delegate's line, so the two are not parted by a page
        // break.
        CheckResultsPageBreak(2);
        e_.AddReportLine(QString());
        e_.AddReportLine(L(QStringLiteral("TECHNICAL DELEGATE")) + QStringLiteral("  ") +
                         half.NonComp.Officials.TD.Name);
    }
    FinishResultsPage();
}

// ---------------------------------------------------------------- graphic

// The rows of the graphic results: finishers show their rank once per tie.
class ThreeRunRows {
public:
    ThreeRunRows(PrintReport& engine, bool pointsShown) : e_(engine), pointsShown_(pointsShown) {}
    // failed is 0 for a finisher, otherwise the run (1 to 3) in which the competitor dropped out.
    // Finishers must come through the same object in rank order, as the tie test looks at the row
    // before.
    void AddThreeRunRow(int index, int failed);

private:
    PrintReport& e_;
    const bool pointsShown_;
    // No rank above 0 equals -1, so the first finisher's rank is shown.
    int previousRank_ = -1;
};

void ThreeRunRows::AddThreeRunRow(int index, int failed)
{
    // Runs before the row exists and receives the competitor's index; an empty hook is skipped.
    if (ThreeRunRowHook())
        ThreeRunRowHook()(index);
    GraphicReportModel& model = e_.Model();
    const SexType& half = CurrentHalf();
    const CompetitorType& c = half.Comps[index];
    // Style 3 is the layout for failures, with room for a reason from the total column on; style 1
    // is the full table.
    const int row = model.NewRow(failed != 0 ? 3 : 1);
    model.SetCell(row, 2, SnowSeedMark(c) + c.Bib);
    model.SetCell(row, 3, CompetitorListNumber(c));
    model.SetCell(row, 4, c.Name);
    model.SetCell(row, 5, IntRightOrBlank(c.YearOfBirth, 0));
    model.SetCell(row, 6, c.ClubQuota);
    model.SetCell(row, 7, c.Team);
    for (int r = 1; r <= 3; ++r)
        model.SetCell(row, 7 + r, ThreeRunCellText(c, r, failed));
    if (failed != 0) {
        // The three codes are those ThreeRunCellText shows as DSQ, DSQ2 and DSQ3. The reason takes
        // cell 11, where a finisher has the total; difference and points stay empty.
        const int status = GetRunStatus(c, failed);
        if (status == 4 || status == 9 || status == 13)
            model.SetCell(row, 11, DSQReasonText(c.Time[failed]));
        return;
    }
    const int rank = RankInRun(c, index, 9999);
    // Ranks 1, 2, 2, 4 print as 1, 2, blank, 4.
    if (rank > 0 && rank != previousRank_)
        model.SetCell(row, 1, N(rank));
    previousRank_ = rank;
    model.SetCell(row, 11, FormatMilliseconds(RunResultMs(c, 9999), 10).trimmed());
    model.SetCell(row, 12, e_.DifferenceFromWinnerString(index, 9999, 9999));
    if (pointsShown_) {
        const int points = RacePointsFromTime(c, 1, half.NumberComps);
        if (points != NoRacePoints)
            model.SetCell(row, 13, FixedToStr(points, 8, 2));
    }
}

// One kind of failure section. Title ends in a space because the run's name is appended; Status is
// a value of ThreeRunSectionStatus; Always prints the heading even with no members.
struct ThreeRunSection {
    const char* Title;
    int Status;
    bool Always;
};
// The sections print in this order within each run. Each value ThreeRunSectionStatus can return
// (-1, 0, 1, 2, 4, 5, 6) needs an entry, or its competitors would vanish from the report.
constexpr ThreeRunSection ThreeRunSections[] = {
    {"NOT PERMITTED TO START ", 6, true}, {"DID NOT START ", 0, true},        {"DID NOT FINISH ", 2, true},
    {"DISQUALIFIED ", 4, true},           {"DID NOT QUALIFY FOR ", 5, false}, {"NO VALID TIME ", 1, false},
    {"OTHER STATUS ", -1, false},
};
}  // namespace

// Returns 0 for a finisher, else the first run without status 1 and a time. Valid, valid, DNF
// gives 3.
int FirstFailedRun(const CompetitorType& c)
{
    for (int r = 1; r <= 3; ++r)
        if (GetRunStatus(c, r) != 1 || GetRunTime(c, r) <= 0)
            return r;
    // Three valid runs without a total are booked under run 3, so the competitor still appears,
    // there under "NO VALID TIME".
    return RunResultMs(c, 9999) > 0 ? 0 : 3;
}

// Codes without a section of their own, such as 3 or 7 to 14, become -1 and land under "OTHER
// STATUS".
int ThreeRunSectionStatus(const CompetitorType& c, int run)
{
    const int status = GetRunStatus(c, run);
    const bool ownSection = (status >= 0 && status <= 2) || (status >= 4 && status <= 6);
    return ownSection ? status : -1;
}

QString ThreeRunCellText(const CompetitorType& c, int run, int failed)
{
    // Runs after the failed one stay blank: with failed = 1 only the first run's cell has text.
    if (failed != 0 && run > failed)
        return QString();
    switch (GetRunStatus(c, run)) {
    case 0: return QStringLiteral("DNS");
    case 1: {
        const int ms = GetRunTime(c, run);
        return ms < 1 ? QStringLiteral("-") : FormatMilliseconds(ms, 10).trimmed();
    }
    case 2: return QStringLiteral("DNF");
    case 4: return QStringLiteral("DSQ");
    case 5: return QStringLiteral("DNQ");
    case 6: return QStringLiteral("NPS");
    case 7: return QStringLiteral("DNS2");
    case 8: return QStringLiteral("DNF2");
    case 9: return QStringLiteral("DSQ2");
    case 10: return QStringLiteral("NPS2");
    case 11: return QStringLiteral("DNS3");
    case 12: return QStringLiteral("DNF3");
    case 13: return QStringLiteral("DSQ3");
    case 14: return QStringLiteral("NPS3");
    default: return QStringLiteral("?");
    }
}

std::function<void(int slot)>& ThreeRunRowHook()
{
    // A single object for the whole program, returned by reference so that a caller can install a
    // hook by assigning to it.
    static std::function<void(int)> hook;
    return hook;
}

void PrintReport::PrintResultsList(int start, int fini, int mode, int penalty, const QString& title,
                                   bool newPagePerClass)
{
    try {
        // A fresh list for each call, so page numbers begin at 1 and no class or section carries
        // over.
        ResultsList list(*this, mode, title);
        list.Write(start, fini, penalty, newPagePerClass);
    }
    LOG_CATCH(Unit, 1050)
}

// Positions are 1-based and inclusive. An empty or out-of-range span returns false before any
// order, flag or model content is touched.
bool PrintReport::GraphicThreeRunResults(int st, int fini, bool sortFirst)
{
    SexType& half = CurrentHalf();
    if (st < 1 || fini > half.NumberComps || fini > MaxCompetitors || fini < st)
        return false;
    // Nothing here catches: the order and the sort keys come back by
    // competitor id, and CreateRept as it was, also when an error ends the
    // report on its way to the caller.
    TReportOrderSnapshot order(true);
    CreateReptScope createRept(*this, CreateRept);
    const HeaderDataType& h = half.NonComp.Header;
    const bool pointsShown = IsFISLevelRace(h) || h.ScoredRace;

    // A penalty of an earlier report never shows on this one.
    penaltyAppliedForGraphicsReport = 0;
    // The penalty is asked for only when someone in the span has a time, and before CreateRept is
    // switched on. Sorting for the results comes afterwards, so that sort settles the order of the
    // rows.
    if (pointsShown && BestTimeOfCompetitors(st, fini) > 0) {
        int penalty = NoPenalty;
        DoPenaltyReport(sortFirst, false, penalty, st, fini);
        if (penalty != NoPenalty)
            penaltyAppliedForGraphicsReport = penalty;
    }
    CreateRept = true;
    // Without this sort the rows follow the order the caller left, and a shared rank is blanked
    // only between neighbours.
    if (sortFirst)
        SortForResults(st, fini);

    GraphicsReportType =
        ctx_.GraphicWindow.Official ? QStringLiteral("OFFICIAL RESULTS") : QStringLiteral("UNOFFICIAL RESULTS");
    model_.ClearReportStyles();
    model_.ClearReportData();
    model_.SetHeaderField(QStringLiteral("RunNumEdit"), QString(), true);
    MakeReportHeader(GraphicsReportType);
    model_.SetBottomBands(true, true);
    // Both runs' information as any two-run header, the third run's block,
    // the date line with the three start times, the runs' data and
    // forerunners.
    SetThreeRunInformationBlock();

    // SetField advances both variables, so the order of the calls numbers the cells: Rank 1 to NAT
    // 7, runs 8 to 10, Total 11, Diff. 12, Points 13. AddThreeRunRow writes to these numbers, so a
    // column added in between shifts them there as well. Points comes last, so leaving it out
    // moves nothing.
    int item = 0;
    int left = 40;
    model_.SetField(item, left, 20, 5, true, QLatin1Char('R'), L(QStringLiteral("Rank")));
    model_.SetField(item, left, 20, 5, true, QLatin1Char('R'), QLatin1Char(' ') + L(QStringLiteral("Bib")));
    model_.SetField(item, left, 55, 5, false, QLatin1Char('R'), L(ListLabel(h) + QStringLiteral(" Code")));
    model_.SetField(item, left, 120, 5, true, QLatin1Char('L'), L(QStringLiteral("Name")));
    model_.SetField(item, left, 30, 5, false, QLatin1Char('R'), Spaces(2) + L(QStringLiteral("YB")));
    model_.SetField(item, left, 45, 5, false, QLatin1Char('L'), L(QStringLiteral("Club")));
    model_.SetField(item, left, 25, 0, false, QLatin1Char('L'), L(QStringLiteral("NAT")));
    for (int r = 1; r <= 3; ++r)
        model_.SetField(item, left, 45, 4, false, QLatin1Char('R'), Spaces(5) + L(QStringLiteral("Run ") + N(r)));
    model_.SetField(item, left, 55, 4, true, QLatin1Char('R'), Spaces(6) + L(QStringLiteral("Total")));
    model_.SetField(item, left, 40, 4, false, QLatin1Char('R'), Spaces(4) + L(QStringLiteral("Diff.")));
    if (pointsShown)
        model_.SetField(item, left, 40, 0, false, QLatin1Char('R'), Spaces(2) + L(QStringLiteral("Points")));
    model_.SetReportStyle(1);

    const QChar justify = QLatin1Char('L');
    // Style 2 is for headings: the first cell spans the width from 40 to 680, and the others are
    // parked at the right edge, one unit wide.
    model_.SaveStyleItem(2, 1, 40, 640, true, justify);
    for (int i = 2; i <= ReportCellCount; ++i)
        model_.SaveStyleItem(2, i, 680, 1, false, justify);
    // Style 3 copies its first ten positions from style 1, which must therefore be complete by
    // now, so failures line up under the finishers' columns.
    const ReportStyleType& columns = model_.ReportStyle(1);
    for (int i = 1; i <= 10; ++i)
        model_.SaveStyleItem(3, i, columns.Items[i].Left, columns.Items[i].Width, columns.Items[i].Bold, justify);
    // The gate or rule of a disqualification runs from the total column to
    // the right edge.
    const int reasonLeft = columns.Items[11].Left + 5;
    model_.SaveStyleItem(3, 11, reasonLeft, 680 - reasonLeft, false, justify);
    for (int i = 12; i <= ReportCellCount; ++i)
        model_.SaveStyleItem(3, i, 680, 1, false, justify);

    model_.SetHeaderField(QStringLiteral("LegendEdit"),
                          (AnySnowSeed(half, st, fini) ? QStringLiteral("*     Snowseed          ") : QString()) +
                              L(QStringLiteral("YB     Year of Birth")),
                          true);

    // Indexed by position minus st (with st = 5, competitor 5 is entry 0). It has to be built
    // after the sort, since a later change of order would pair entries with the wrong competitors.
    QList<int> failedRun;
    for (int i = st; i <= fini; ++i)
        failedRun << FirstFailedRun(half.Comps[i]);
    // One object for all rows, so the tie test carries over from finisher to finisher.
    ThreeRunRows rows(*this, pointsShown);
    for (int i = st; i <= fini; ++i)
        if (failedRun[i - st] == 0)
            rows.AddThreeRunRow(i, 0);
    const char* suffixes[] = {"1st RUN", "2nd RUN", "3rd RUN"};
    for (int r = 1; r <= 3; ++r) {
        for (const ThreeRunSection& section : ThreeRunSections) {
            // Members are gathered before anything is written, because the heading shows their
            // number and an empty optional section is left out.
            QList<int> members;
            for (int i = st; i <= fini; ++i)
                if (failedRun[i - st] == r && ThreeRunSectionStatus(half.Comps[i], r) == section.Status)
                    members << i;
            const int n = int(members.size());
            if (n == 0 && !section.Always)
                continue;
            // An empty row sets the heading off from the rows above.
            model_.NewRow(2);
            const int titleRow = model_.NewRow(2);
            // Title and run are translated as one phrase, for example "DID NOT START 1st RUN", so
            // the language table is asked for the whole text.
            QString text = L(QLatin1String(section.Title) + QLatin1String(suffixes[r - 1]));
            if (n > 0)
                text += QStringLiteral(":   ") + N(n) + QLatin1Char(' ') + PluralS(L(QStringLiteral("competitor")), n);
            model_.SetCell(titleRow, 1, text);
            for (int i : members)
                rows.AddThreeRunRow(i, r);
        }
    }
    AddReportFooter(ctx_.GraphicWindow.Official ? 8 : 7, 1);
    model_.SetResultsLetterPage(true);
    return true;
}
