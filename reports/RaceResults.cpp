// The race results: the official, unofficial and training results of a
// timed alpine, snowboard or freestyle race. At a FIS level a FIS set and a
// national set, each with its penalty and optionally its penalty
// calculation; cross events by overall rank with their rounds; para races at
// a FIS level by para category; and the hard copy of a results transmittal.
//
// Finishers come first; then one section per run and status. A section
// takes, in the present order, the competitors not yet listed whose first
// run without a valid time is its run and whose status there is its status;
// a last section "OTHER STATUS" takes whoever is left, so nobody is dropped
// when the range is not in result order or a status has no section.

#include <QSet>

#include <optional>

#include "core/ChangeStamps.h"
#include "core/CodeTables.h"
#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "reports/PrintReport.h"
#include "reports/ReportTexts.h"
#include "reports/ReportWording.h"
#include "scoring/Heats.h"
#include "scoring/ParaClasses.h"
#include "scoring/Points.h"
#include "scoring/Ranks.h"
#include "scoring/ReportOrderSnapshot.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "scoring/Sort.h"

namespace {
const QString Unit = QStringLiteral("Print");
QString L(const QString& s) { return Language(s); }

// The status of the catch-all section (no run status has it).
constexpr int OtherStatus = -1;

// The first run of 1..numRuns without a valid time (a status other than
// TIME, or no time above 0); 0 when every run has one.
int FirstRunWithoutTime(const CompetitorType& c, int numRuns)
{
    // A run with status 1 (TIME) but a time of 0 or less counts as having no valid time. With two
    // runs, a timed run 1 and status 2 in run 2 give 2. A run with status 1 and time 0 is returned
    // as well, but no section asks for status 1, so that competitor ends up under "OTHER STATUS"
    // unless already listed as a finisher.
    for (int r = 1; r <= numRuns; ++r)
        if (GetRunStatus(c, r) != 1 || GetRunTime(c, r) <= 0)
            return r;
    return 0;
}

// The title of a status section.
QString SectionTitle(int numRuns, int run, int status, bool training)
{
    // The catch-all comes first because it is called with run 0 and status -1, which the switches
    // below would turn into an empty title. In a one-run race it is indented by four blanks like
    // the other one-run titles.
    if (status == OtherStatus)
        return (numRuns == 1 ? Spaces(4) : QString()) + L(QStringLiteral("OTHER STATUS"));
    if (numRuns == 1) {
        const char* text = nullptr;
        switch (status) {
        case 0: text = "DID NOT START"; break;
        case 2: text = "DID NOT FINISH"; break;
        // In training, a disqualified competitor with both a start and a finish time has run 1 set
        // to status 1 for the report and is listed among the finishers with "DQ". Those still at
        // status 4 here are therefore the ones lacking a time.
        case 4: text = training ? "DISQUALIFIED WITHOUT A TIME" : "DISQUALIFIED"; break;
        case 6: text = "NOT PERMITTED TO START"; break;
        case 7: text = "DID NOT START 2nd RUN"; break;
        case 8: text = "DID NOT FINISH 2nd RUN"; break;
        case 9: text = "DISQUALIFIED 2nd RUN"; break;
        case 10: text = "NOT PERMITTED TO START 2nd RUN"; break;
        // An unlisted status gives an empty title. The section is still written, with an empty
        // line where the title would be, and the column heading after a page break then repeats no
        // title.
        default: return QString();
        }
        return Spaces(4) + L(QString::fromLatin1(text));
    }
    if (run == 1) {
        switch (status) {
        case 0: return L(QStringLiteral("DID NOT START 1st RUN"));
        case 2: return L(QStringLiteral("DID NOT FINISH 1st RUN"));
        case 4: return L(QStringLiteral("DISQUALIFIED 1st RUN"));
        case 6: return L(QStringLiteral("NOT PERMITTED TO START 1st RUN"));
        default: return QString();  // statuses 7 to 10 of run 1: a section without a title
        }
    }
    switch (status) {
    case 0: return L(QStringLiteral("DID NOT START 2nd RUN"));
    case 2: return L(QStringLiteral("DID NOT FINISH 2nd RUN"));
    case 4: return L(QStringLiteral("DISQUALIFIED 2nd RUN"));
    // Status 5 has a title only here, in the second-run titles. WritePass asks for it as run 2, in
    // a race of two or more runs with NumQual2ndRun set.
    case 5: return L(QStringLiteral("DID NOT QUALIFY FOR THE SECOND RUN"));
    case 6: return L(QStringLiteral("NOT PERMITTED TO START 2nd RUN"));
    default: return QString();
    }
}

// Place points with their next digit, the points right-aligned in width.
QString PlacePointsText(int place, int width)
{
    QChar digit = QLatin1Char(' ');
    // PlacePoints fills digit through the reference, so the call stands in its own statement,
    // before digit is appended. The text is one character wider than the width asked for: width 8
    // takes nine columns.
    const int points = PlacePoints(place, digit);
    return FixedToStr(points, width, 2) + digit;
}

// One result set after another over the same range.
class RaceResultsWriter {
public:
    // The writer keeps references and copies neither the options nor marked, so both must outlive
    // it. Range and mode are fixed for its whole life, while the members under "Per result set"
    // are worked out again by each call of PrintRaceResultSet. One writer can therefore write the
    // FIS set and then the national set.
    RaceResultsWriter(PrintReport& engine, int st, int fini, bool sortFirst, bool training,
                      const QSet<int32_t>& marked)
        : e_(engine), model_(engine.Model()), opt_(engine.Context().ReportOptions), st_(st), fini_(fini),
          sortFirst_(sortFirst), training_(training), marked_(marked)
    {
    }

    void PrintRaceResultSet(bool official, int penalty);

private:
    // One pass: slots in their present order.
    struct ResultPass {
        // Slot numbers into Comps, counted from 1. They stay right only while nothing sorts the
        // competitors, so passes are built after the last sort of a set and written straight away.
        QList<int> positions;
        int category = 0;  // para category of the pass (0: every competitor, -1: the others)
    };
    void AddRaceResultsColumnHeader();
    void AddGraphicColumnHeader();
    void AddFinisherLine(int index);
    void AddCrossEventLine(int index);
    void AddStatusSection(const ResultPass& pass, int run, int status);
    void AddStatusLine(int index, int run, int status);
    void AddStatusRow(int index, int run, int status);
    void AddGuideRow(const CompetitorType& c);
    void CheckRaceResultsPageBreak();
    void FillRaceResultsPage();
    void AddTDSignature();
    void WritePass(const ResultPass& pass);
    void Line(const QString& text)
    {
        e_.AddReportLine(text);
    }

    // The same option picks the number heading in AddRaceResultsColumnHeader, so the column and
    // its heading change together.
    QString Number(const CompetitorType& c, int width) const
    {
        return PadLeft(opt_.StartNumberOnResults ? c.StartNumber : c.Bib, width);
    }
    // Shows ClubQuota or Team by the option that also switches the heading between "CLUB/YR" and
    // "NAT/YR". The width can be reduced by a caller that has to make room for a long name.
    QString Club(const CompetitorType& c, int width = 5) const
    {
        return PadLeft(opt_.ClubYearOnResults ? c.ClubQuota : c.Team, width);
    }
    static QString Year(const CompetitorType& c)
    {
        // Takes three columns in both cases: 1998 gives "/98", 2005 gives "/05", and an unknown
        // year (0) gives three blanks, so the times that follow stay in line.
        return c.YearOfBirth == 0 ? Spaces(3) : QLatin1Char('/') + ZeroPadInt(c.YearOfBirth % 100, 2);
    }
    QString ClubOnFIS(const CompetitorType& c) const
    {
        // Adds six columns or none. The column headings have separate layouts for this option, and
        // a change of the width here has to be made there too.
        return opt_.ClubOnFIS ? QLatin1Char('/') + PadRight(c.ClubQuota, 5) : QString();
    }
    // A CompID of 0 identifies nobody and is therefore never a match. RaceResults stamps a
    // competitor without an id before putting the id into the set.
    bool Marked(const CompetitorType& c) const { return training_ && c.CompID != 0 && marked_.contains(c.CompID); }

    PrintReport& e_;
    GraphicReportModel& model_;
    const ReportOptionsChoices& opt_;
    const int st_;
    const int fini_;
    const bool sortFirst_;
    const bool training_;
    const QSet<int32_t>& marked_;

    // Per result set.
    bool graphic_ = false;
    bool national_ = false;      // RaceLevel "U"
    bool pointsShown_ = false;   // FIS level or scored, not training
    bool paraFIS_ = false;
    bool cross_ = false;
    bool snowboard_ = false;
    int numRuns_ = 1;
    // Counted lines on the current text page, up to 43. The first page starts at 28 and so has
    // room for 15 counted lines; later pages start at 1, or at 3 when a section title was
    // repeated.
    int lineCount_ = 0;
    int pageNumber_ = 1;
    int reportCode_ = 7;
    // Set only while a section is being written. A page break in that time repeats it under the
    // column heading.
    QString sectionTitle_;
    QString roundHeading_;
    // The last place that received snowboard place points. Finisher lines set it to their rank,
    // and the second-run status lines of a race in the FIS layout count on from it.
    int runningPlace_ = 0;
    // The rank written on the line before in the pass (-1: no line yet).
    int previousRank_ = -1;
    // Slots already written in this set, shared by the finishers, the status sections and all
    // passes. It holds slot numbers and not ids, so it is cleared at the start of a set, before
    // any sort.
    QSet<int> listed_;
};

// ---------------------------------------------------------------- column heading

void RaceResultsWriter::AddRaceResultsColumnHeader()
{
    if (graphic_) {
        AddGraphicColumnHeader();
        return;
    }
    const HeaderDataType& h = CurrentHalf().NonComp.Header;
    const bool french = ReportInFrench();
    QString num, nr = QStringLiteral(" Nr");
    if (french) {
        num = opt_.StartNumberOnResults ? QStringLiteral("Seq") : QStringLiteral(" No");
        nr = opt_.StartNumberOnResults ? QStringLiteral("DÉP") : QStringLiteral("BIB");
    } else
        num = opt_.StartNumberOnResults ? QStringLiteral(" ST") : QStringLiteral("BIB");
    const QString yr = opt_.ClubYearOnResults ? L(QStringLiteral("CLUB/YR")) : L(QStringLiteral(" NAT/YR"));
    const QString lgb4 = PadRight(h.LGB, 4);
    // Decides the points heading in the national layouts only. The cross and FIS layouts carry
    // theirs as part of the fixed text.
    const bool pts = h.ScoredRace && !training_;
    QString one, two;
    if (cross_) {
        one = L(QStringLiteral("PL  ") + num) + (national_ ? QStringLiteral("  ") + lgb4 : QStringLiteral("  FIS ")) +
              L(QStringLiteral("     COMPETITOR")) + Dashes(29) + L(QStringLiteral("  QUALIFY  RANK IN  RACE"));
        two = L(QStringLiteral("     Nr  Nr       SURNAME+NAME")) + Spaces(16) +
              L(QStringLiteral("CLS ") + yr + QStringLiteral("    TIME   ROUND  POINTS"));
    } else if (national_ && numRuns_ == 1) {
        one = Spaces(3) + L(QStringLiteral("PL")) + Spaces(2) + num + Spaces(2) + lgb4 + Spaces(5) +
              L(QStringLiteral("COMPETITOR")) + Dashes(29) + Spaces(5) + L(QStringLiteral("FINAL")) +
              (pts ? L(QStringLiteral("    RACE")) : QString());
        two = L(QStringLiteral("        Nr  Nr       SURNAME+NAME")) + Spaces(16) +
              L(QStringLiteral("CLS ") + yr + QStringLiteral("      TIME")) +
              (pts ? L(QStringLiteral("  POINTS")) : QString());
    } else if (national_ && french) {
        one = QLatin1Char(' ') + L(QStringLiteral("PL")) + QLatin1Char(' ') + num + QStringLiteral("   No     ") +
              L(QStringLiteral("COMPETITOR")) + Dashes(21) + QStringLiteral("    1e      2e     TEMPS") +
              (pts ? QStringLiteral("  POINTS") : QString());
        two = L(Spaces(4) + nr + Spaces(3) + lgb4 +
                QStringLiteral("   NOM et PRÉNOM            NAT/AN  MANCHE  MANCHE   TOTAL  ")) +
              (pts ? QStringLiteral("COURSE") : QString());
    } else if (national_) {
        one = QStringLiteral(" PL ") + num + Spaces(2) + lgb4 + QStringLiteral("    COMPETITOR") + Dashes(21) +
              QStringLiteral("   TIME    TIME    TOTAL") + (pts ? QStringLiteral("    RACE") : QString());
        two = QStringLiteral("     Nr  Nr      SURNAME+NAME            ") + yr +
              QStringLiteral("  1stRUN  2ndRUN    TIME") + (pts ? QStringLiteral("  POINTS") : QString());
    } else if (numRuns_ == 1 && opt_.ClubOnFIS) {
        // The layouts with the club are tested before the plain ones, since numRuns_ == 1 alone
        // would also match a report that shows the club and would give it headings that are too
        // narrow.
        one = Spaces(3) + L(QStringLiteral("PL")) + Spaces(3) + num + L(QStringLiteral("     CODE    COMPETITOR")) +
              Dashes(18) + L(QStringLiteral(" NAT/CLUB        FINAL      RACE"));
        two = Spaces(8) + nr + Spaces(13) + L(QStringLiteral("SURNAME+NAME  ")) + Spaces(32) +
              L(QStringLiteral("TIME    POINTS"));
    } else if (opt_.ClubOnFIS) {
        one = L(QStringLiteral(" PL ") + num + QStringLiteral("   CODE  COMPETITOR")) + Dashes(17) +
              L(QStringLiteral(" NAT/CLUB      TIME    TIME   TOTAL    RACE"));
        two = L(QStringLiteral("     Nr         SURNAME+NAME")) + Spaces(28) +
              L(QStringLiteral("1stRUN  2ndRUN    TIME  POINTS"));
    } else if (numRuns_ == 1) {
        one = L(QStringLiteral("   PL   ") + num + QStringLiteral("     CODE    COMPETITOR")) + Dashes(18) +
              L(QStringLiteral(" NAT       FINAL      RACE"));
        two = L(QStringLiteral("         Nr             SURNAME+NAME")) + Spaces(28) + L(QStringLiteral("TIME    POINTS"));
    } else {
        one = QLatin1Char(' ') + L(QStringLiteral("PL")) + QLatin1Char(' ') + num + QStringLiteral("   CODE  ") +
              L(QStringLiteral("COMPETITOR")) + Dashes(17) + QStringLiteral(" NAT     ") +
              L(QStringLiteral("TIME    TIME   TOTAL    RACE"));
        two = L(QStringLiteral("     Nr         SURNAME+NAME")) + Spaces(22) +
              L(QStringLiteral("1stRUN  2ndRUN    TIME  POINTS"));
    }
    Line(one);
    Line(two);
    Line(QString());
    // These two extra lines are the difference between the counts 1 and 3 that
    // CheckRaceResultsPageBreak sets after a break.
    if (!sectionTitle_.isEmpty()) {
        Line(sectionTitle_);
        Line(QString());
    }
}

// Sets the columns of the graphic report and the row styles that NewRow refers to: 1 for
// finishers, 2 for section titles, 3 for status rows, 4 for para category headings and 5 for
// guides. Cell numbers in AddFinisherLine and AddStatusRow follow the order of the fields here, so
// a field added or moved means renumbering the cells there.
void RaceResultsWriter::AddGraphicColumnHeader()
{
    const SexType& half = CurrentHalf();
    const HeaderDataType& h = half.NonComp.Header;
    const QString code = L(ListLabel(h) + QStringLiteral(" ") + QStringLiteral("Code"));
    const bool pts = h.ScoredRace && !training_;
    const QChar R = QLatin1Char('R'), Lj = QLatin1Char('L');
    int item = 0;
    int left = 40;
    if (numRuns_ == 1) {
        model_.SetField(item, left, 20, 20, true, R, L(QStringLiteral("Rank")));
        model_.SetField(item, left, 20, 10, true, R, L(QStringLiteral("Bib")));
        model_.SetField(item, left, 60, 20, false, R, Spaces(3) + code);
        model_.SetField(item, left, 150, 5, true, Lj, L(QStringLiteral("Name")));
        model_.SetField(item, left, 30, 10, false, R, Spaces(2) + L(QStringLiteral("YB")));
        if (paraFIS_)
            model_.SetField(item, left, 45, 5, false, Lj, L(QStringLiteral("SpCl")));
        else
            model_.SetField(item, left, 40, 10, false, Lj, L(QStringLiteral("Class")));
        model_.SetField(item, left, 40, 0, false, Lj, L(QStringLiteral("Club")));
        model_.SetField(item, left, 35, 0, false, Lj, L(QStringLiteral("NAT")));
        model_.SetField(item, left, 50, 10, false, R, Spaces(6) + L(QStringLiteral("Time")));
        model_.SetField(item, left, 40, 0, false, R, Spaces(6) + L(QStringLiteral("Diff.")));
        // The points column comes last (field 11 with one run, 14 with two), so leaving it out
        // does not shift the number of any other cell.
        if (pts)
            model_.SetField(item, left, 60, 0, false, R, Spaces(2) + L(QStringLiteral("Race Points")));
    } else {
        model_.SetField(item, left, 20, 10, true, R, L(QStringLiteral("Rank")));
        model_.SetField(item, left, 20, 5, true, R, QLatin1Char(' ') + L(QStringLiteral("Bib")));
        model_.SetField(item, left, 55, 10, false, R, code);
        model_.SetField(item, left, 120, 5, true, Lj, L(QStringLiteral("Name")));
        model_.SetField(item, left, 30, 10, false, R, Spaces(2) + L(QStringLiteral("YB")));
        model_.SetField(item, left, 45, 0, false, Lj, L(paraFIS_ ? QStringLiteral("SpCl") : QStringLiteral("Club")));
        model_.SetField(item, left, 30, 0, false, Lj, L(QStringLiteral("NAT")));
        model_.SetField(item, left, 40, 0, false, R, Spaces(6) + L(QStringLiteral("Run 1")));
        model_.SetField(item, left, 25, 0, false, R, QString());
        model_.SetField(item, left, 50, 0, false, R, Spaces(6) + L(QStringLiteral("Run 2")));
        model_.SetField(item, left, 25, 0, false, R, QString());
        model_.SetField(item, left, 60, 0, true, R, Spaces(6) + L(QStringLiteral("Total")));
        model_.SetField(item, left, 35, 0, false, R, Spaces(4) + L(QStringLiteral("Diff.")));
        if (pts)
            model_.SetField(item, left, 40, 0, false, R, Spaces(2) + L(QStringLiteral("Points")));
    }
    model_.SetReportStyle(1);

    // Read back only after SetReportStyle(1), because style 3 borrows its left edges and widths to
    // put status rows under the finisher columns.
    const ReportStyleType s1 = model_.ReportStyle(1);
    const bool one = numRuns_ == 1;
    // Cells a style has no use for are put at left 600 with width 1, up to ReportCellCount, so
    // that no cell of the style is left undefined.
    auto rest = [&](int style, int from) {
        for (int i = from; i <= ReportCellCount; ++i)
            model_.SaveStyleItem(style, i, 600, 1, true, Lj);
    };
    model_.SaveStyleItem(2, 1, one ? 60 : 80, 500, true, Lj);
    rest(2, 2);
    // With one run, cells 1 to 8 (rank to nation) are copied and cell 9 takes the reason where the
    // time would be. With two runs, 1 to 11 are copied, including both run times and their ranks,
    // and the reason goes into cell 12 near the total. AddStatusRow writes its reason into these
    // same cells.
    const int copied = one ? 8 : 11;
    for (int i = 1; i <= copied; ++i)
        model_.SaveStyleItem(3, i, s1.Items[i].Left, s1.Items[i].Width, s1.Items[i].Bold, Lj);
    model_.SaveStyleItem(3, copied + 1, one ? s1.Items[9].Left : s1.Items[12].Left + 20, 200, false, Lj);
    rest(3, copied + 2);
    // Styles 4 and 5 exist only for a para race at a FIS level. WritePass and AddGuideRow test
    // paraFIS_ before they make such a row.
    if (paraFIS_) {
        model_.SaveStyleItem(4, 1, one ? 60 : 40, 500, true, Lj);
        rest(4, 2);
        model_.SaveStyleItem(5, 1, one ? 200 : 160, 250, false, Lj);
        rest(5, 2);
    }
    e_.GraphicsSetForerunnersAndCourseConditions();
    const QString legend = QStringLiteral("YB     Year of Birth");
    model_.SetHeaderField(QStringLiteral("LegendEdit"),
                          AnySnowSeed(half, st_, fini_) ? QStringLiteral("*     Snowseed          ") + legend : L(legend),
                          true);
    model_.SetBottomBands(true, true);
}

// ---------------------------------------------------------------- paging

void RaceResultsWriter::CheckRaceResultsPageBreak()
{
    if (graphic_ || lineCount_ < 43)
        return;
    if (pageNumber_ == 1)
        Line(QString());
    e_.AddReportFooter(reportCode_, pageNumber_);
    ++pageNumber_;
    e_.AddPageTitle();
    Line(QString());
    AddRaceResultsColumnHeader();
    // The count restarts after the heading. The repeated section title and its blank line take two
    // more lines, hence 3 in place of 1.
    lineCount_ = sectionTitle_.isEmpty() ? 1 : 3;
}

// Brings the count to 43 with blank lines, which puts the footer at the foot of the page. Followed
// by CheckRaceResultsPageBreak it forces a new page; with the count already at 43 or more it adds
// nothing.
void RaceResultsWriter::FillRaceResultsPage()
{
    if (graphic_)
        return;
    while (lineCount_ < 43) {
        Line(QString());
        ++lineCount_;
    }
}

void RaceResultsWriter::AddTDSignature()
{
    const OfficialsDataType& o = CurrentHalf().NonComp.Officials;
    // The signature takes four lines and must not be split. At a count of 39 it still fits exactly
    // (39 + 4 = 43); at 40 the page is filled up and the signature moves to the next one.
    if (lineCount_ > 39) {
        FillRaceResultsPage();
        CheckRaceResultsPageBreak();
    }
    Line(QString());
    Line(Spaces(48) + L(QStringLiteral("TECHNICAL DELEGATE")));
    Line(QString());
    QString td = Spaces(48) + PadRight(o.TD.Name, 26);
    if (!o.TDFISNumber.isEmpty())
        td += QLatin1Char('#') + o.TDFISNumber;
    Line(td);
    lineCount_ += 4;
}

// ---------------------------------------------------------------- finishers

void RaceResultsWriter::AddGuideRow(const CompetitorType& c)
{
    if (!paraFIS_ || ParaCategoryOf(c) != ParaVisionImpaired)
        return;
    const int row = model_.NewRow(5);
    model_.SetCell(row, 1, QStringLiteral("Guide: ") + c.ParaGuide);
}

void RaceResultsWriter::AddFinisherLine(int index)
{
    if (cross_) {
        AddCrossEventLine(index);
        return;
    }
    const SexType& half = CurrentHalf();
    const CompetitorType& c = half.Comps[index];
    // Code 9999 asks for the total of the runs. A one-run race ranks by run 1 itself.
    const int code = numRuns_ == 1 ? 1 : 9999;
    const int rank = RankInRun(c, index, code);
    // Tied competitors show their rank once: ranks 4, 5, 5, 7 are written as 4, 5, blank, 7. This
    // compares with the line directly before, so the range must be in result order for it to work.
    // The start value -1 lets the first line of a pass show its rank.
    const bool showRank = !(previousRank_ >= 0 && rank == previousRank_);
    previousRank_ = rank;
    // NoRacePoints marks a competitor for whom there are no points. It has to be tested before
    // formatting, or the marker itself would be printed as a number.
    const int racePoints = RacePointsFromTime(c, 1, half.NumberComps);
    const bool hasPoints = racePoints != NoRacePoints;

    if (graphic_) {
        const int row = model_.NewRow(1);
        QString rankCell;
        if (showRank && numRuns_ != 3)
            rankCell = IntRight(rank, 11).trimmed();
        // A para event writes rank 1 on each line that has it, also when tied: 1, 1, 3 and not 1,
        // blank, 3. Ties further down still show the rank once.
        if (rankCell.isEmpty() && CurrentHalf().NonComp.Header.ParaEvent && rank == 1)
            rankCell = QStringLiteral("1");
        model_.SetCell(row, 1, rankCell);
        model_.SetCell(row, 2, SnowSeedMark(c) + c.Bib);
        model_.SetCell(row, 3, CompetitorListNumber(c));
        model_.SetCell(row, 4, c.Name);
        model_.SetCell(row, 5, IntRightOrBlank(c.YearOfBirth, 0));
        QString points;
        if (hasPoints && pointsShown_) {
            if (snowboard_) {
                // The place points come from the rank and not from racePoints, which here only
                // decides whether points are shown.
                runningPlace_ = rank;
                points = PlacePointsText(rank, 8);
            } else
                points = FixedToStr(racePoints, 8, 2);
        }
        auto time = [&](int run) { return FormatMilliseconds(GetRunTime(c, run), 10).trimmed(); };
        if (numRuns_ == 1) {
            model_.SetCell(row, 6, paraFIS_ ? c.ParaClass : c.CompClass);
            model_.SetCell(row, 7, c.ClubQuota);
            model_.SetCell(row, 8, c.Team);
            model_.SetCell(row, 9, time(9999));
            model_.SetCell(row, 10, e_.DifferenceFromWinnerString(index, 9999, 9999));
            model_.SetCell(row, 11, points);
        } else {
            model_.SetCell(row, 6, paraFIS_ ? c.ParaClass : c.ClubQuota);
            model_.SetCell(row, 7, c.Team);
            model_.SetCell(row, 8, time(1));
            // The rank within the single run stands in brackets in its own narrow column after the
            // run time, separate from the overall rank in cell 1.
            model_.SetCell(row, 9, QLatin1Char('(') + QString::number(RankInRun(c, index, 1)) + QLatin1Char(')'));
            model_.SetCell(row, 10, time(2));
            model_.SetCell(row, 11, QLatin1Char('(') + QString::number(RankInRun(c, index, 2)) + QLatin1Char(')'));
            model_.SetCell(row, 12, time(9999));
            model_.SetCell(row, 13, e_.DifferenceFromWinnerString(index, 9999, 9999));
            model_.SetCell(row, 14, points);
        }
        AddGuideRow(c);
        return;
    }

    // The snowboard place points of the rank, which the status sections
    // continue as the running place.
    auto placePoints = [&](int width) {
        runningPlace_ = rank;
        return PlacePointsText(rank, width);
    };
    QString line;
    if (national_ && numRuns_ == 1) {
        line = (showRank ? IntRight(rank, 5) : Spaces(5)) + Number(c, 5) + QLatin1Char(' ') +
               PadLeft(c.USSANumber, 8) + Spaces(2) + PadRight(c.Name, 28) + PadRight(ClassText(c), 3) + Club(c) +
               Year(c) + FormatMilliseconds(GetRunTime(c, 1), 10);
        // "DQ" takes the place of the points. The competitor is listed with a time only because
        // RaceResults has set the disqualified run to status 1 while the training report is
        // written.
        if (Marked(c))
            line += QStringLiteral(" DQ");
        else if (pointsShown_ && hasPoints)
            line += snowboard_ ? placePoints(8) : FixedToStr(racePoints, 8, 2);
    } else if (national_) {
        line = (showRank ? IntRight(rank, 3) : Spaces(3)) +
               (opt_.StartNumberOnResults ? QLatin1Char(' ') + Number(c, 3) : Number(c, 4)) + QLatin1Char(' ') +
               PadLeft(c.USSANumber, 8) + QLatin1Char(' ') + PadRight(c.Name, 23) + Club(c) + Year(c) +
               FormatMilliseconds(GetRunTime(c, 1), 8) + FormatMilliseconds(GetRunTime(c, 2), 8) +
               FormatMilliseconds(GetRunTime(c, 9999), 8);
        if (Marked(c))
            line += QStringLiteral(" DQ");
        else if (pointsShown_ && hasPoints)
            line += snowboard_ ? placePoints(8) : FixedToStr(racePoints, 8, 2);
    } else if (numRuns_ == 1) {
        line = (showRank ? IntRight(rank, 5) : Spaces(5)) + QLatin1Char(' ') + Number(c, 5) +
               PadLeft(c.FISNumber, 9) + Spaces(4) + PadRight(c.Name, 28) + QLatin1Char(' ') + PadRight(c.Team, 3) +
               ClubOnFIS(c) + Spaces(5) + FormatMinutesSeconds(GetRunTime(c, 1));
        if (Marked(c))
            line += QStringLiteral(" DQ");
        else if (!training_ && hasPoints)
            line += snowboard_ ? placePoints(10) : FixedToStr(racePoints, 10, 2);
    } else {
        line = (showRank ? IntRight(rank, 3) : Spaces(3)) +
               (opt_.StartNumberOnResults ? QLatin1Char(' ') + Number(c, 3) : Number(c, 4)) + QLatin1Char(' ') +
               PadLeft(c.FISNumber, 8) + QLatin1Char(' ') + PadRight(c.Name, 26) + QLatin1Char(' ') +
               PadRight(c.Team, 3) + ClubOnFIS(c) + Spaces(2) + FormatMinutesSeconds(GetRunTime(c, 1)) +
               QLatin1Char(' ') + FormatMinutesSeconds(GetRunTime(c, 2)) + Spaces(2) +
               FormatMinutesSeconds(GetRunTime(c, 9999));
        if (!training_ && hasPoints)
            line += snowboard_ ? placePoints(7) : FixedToStr(racePoints, 7, 2);
    }
    Line(line);
}

// Writes one competitor of a cross event, with a heading whenever the name of the round reached
// differs from the line before. Rounds must therefore lie together in the range, as the sort by
// overall rank is meant to leave them; otherwise a heading would appear more than once. The
// heading adds its own line to the count, and WritePass counts the competitor's line.
void RaceResultsWriter::AddCrossEventLine(int index)
{
    const SexType& half = CurrentHalf();
    const HeaderDataType& h = half.NonComp.Header;
    const CompetitorType& c = half.Comps[index];
    const int reached = BXRoundReached(c);
    const QString round = RoundName(reached);
    if (round != roundHeading_) {
        roundHeading_ = round;
        Line(round.isEmpty() ? QStringLiteral("Qualifier") : round);
        ++lineCount_;
    }
    const int rank = BXOverallRank(c, index);
    const bool showRank = !(previousRank_ >= 0 && rank == previousRank_);
    previousRank_ = rank;
    QString line = (showRank ? IntRightOrBlank(rank, 3) : Spaces(3)) + Number(c, 4) + QLatin1Char(' ') +
                   PadLeft(national_ ? c.USSANumber : c.FISNumber, 8) + Spaces(2) + PadRight(c.Name, 28) +
                   PadRight(ClassText(c), 3) + Club(c) + Year(c);
    // The qualifying result is shown for those who reached round 2 or later and for the value -1.
    // The others get 11 blanks, so that the round rank and the points stay in their columns.
    if (reached >= 2 || reached == -1)
        line += national_ ? QLatin1Char(' ') + RunResultText(c, 9998) + Spaces(2)
                          : PadRight(QLatin1Char(' ') + RunResultText(c, 9998), 11);
    else
        line += Spaces(11);
    // A round reached of 0 is looked up as round 1. The test below keeps the index within 1 to 5
    // and within the rounds of the race; -1 fails it and gives three blanks.
    const int roundNumber = reached == 0 ? 1 : reached;
    if (roundNumber >= 1 && roundNumber <= h.SnowboardRounds && roundNumber <= 5)
        line += IntRightOrBlank(c.BXRound[roundNumber].Rank, 3);
    else
        line += Spaces(3);
    QChar digit = QLatin1Char(' ');
    const int points = PlacePoints(rank, digit);
    line += FixedToStrOrBlank(points, 9, 2) + digit;
    Line(line);
}

// ---------------------------------------------------------------- status sections

void RaceResultsWriter::AddStatusRow(int index, int run, int status)
{
    const CompetitorType& c = CurrentHalf().Comps[index];
    const int row = model_.NewRow(3);
    model_.SetCell(row, 2, SnowSeedMark(c) + c.Bib);
    model_.SetCell(row, 3, CompetitorListNumber(c));
    model_.SetCell(row, 4, c.Name);
    model_.SetCell(row, 5, IntRightOrBlank(c.YearOfBirth, 0));
    // c.Time[run] is read for status 4 only. The catch-all section passes run 0 with status -1 and
    // so gets an empty reason without touching the times.
    const QString reason = status == 4 ? DSQReasonText(c.Time[run]) : QString();
    if (numRuns_ == 1) {
        model_.SetCell(row, 6, c.CompClass);
        model_.SetCell(row, 7, c.ClubQuota);
        model_.SetCell(row, 8, c.Team);
        model_.SetCell(row, 9, reason);
    } else {
        model_.SetCell(row, 6, c.ClubQuota);
        model_.SetCell(row, 7, c.Team);
        // A competitor who failed in one run still shows the time and rank of the other. Someone
        // timed in run 1 who did not finish run 2 gets the time in cell 8, its rank in cell 9 and
        // the result text in cell 10. A missing first run leaves its cells empty.
        for (int r = 1; r <= 2; ++r) {
            const int cell = r == 1 ? 8 : 10;
            if (GetRunTime(c, r) >= 1) {
                model_.SetCell(row, cell, FormatMilliseconds(GetRunTime(c, r), 10).trimmed());
                model_.SetCell(row, cell + 1,
                               QLatin1Char('(') + QString::number(RankInRun(c, index, r)) + QLatin1Char(')'));
            } else if (r == 2 && (c.Time[2].Status == 2 || c.Time[2].Status == 4))
                model_.SetCell(row, cell, RunResultText(c, 2).trimmed());
        }
        model_.SetCell(row, 12, reason);
    }
    AddGuideRow(c);
}

// Writes the text line of a competitor in a status section. The four layouts match those of
// AddFinisherLine up to the nation or year column, with the reason for a disqualification where
// the times would be.
void RaceResultsWriter::AddStatusLine(int index, int run, int status)
{
    const CompetitorType& c = CurrentHalf().Comps[index];
    const QString reason = status == 4 ? Spaces(3) + DSQReasonText(c.Time[run]) : QString();
    QString line;
    if (!national_ && numRuns_ > 1) {
        // In a two-run snowboard race in the FIS layout, those who failed in run 2 are still
        // placed, after the finishers. If the last place with points was 12, the next lines get
        // 13, 14 and so on, each with the points of its place. The order in which the sections are
        // called thus decides the places.
        const bool place = snowboard_ && run == 2;
        if (place) {
            ++runningPlace_;
            line = IntRight(runningPlace_, 3);
        } else
            line = Spaces(3);
        line += Number(c, 4) + QLatin1Char(' ') + PadLeft(c.FISNumber, 8) + QLatin1Char(' ') + PadRight(c.Name, 26) +
                QLatin1Char(' ') + PadRight(c.Team, 3) + ClubOnFIS(c) + reason;
        if (place)
            line += (status == 4 ? QString() : Spaces(14)) + PlacePointsText(runningPlace_, 7);
    } else if (!national_) {
        line = Number(c, 11) + QLatin1Char(' ') + PadLeft(c.FISNumber, 8) + Spaces(4) + PadRight(c.Name, 28) +
               QLatin1Char(' ') + PadRight(c.Team, 3) + ClubOnFIS(c) + reason;
    } else if (numRuns_ > 1) {
        line = opt_.StartNumberOnResults ? Spaces(4) + PadLeft(c.StartNumber, 3) : Spaces(3) + PadLeft(c.Bib, 4);
        line += QLatin1Char(' ') + PadLeft(c.USSANumber, 8) + QLatin1Char(' ');
        const qsizetype n = c.Name.size();
        // A long name takes its extra columns from the club: 23 + 5, 24 + 4 and 25 + 3 all make
        // 28, so the year and the reason stay in line.
        if (n <= 23)
            line += PadRight(c.Name, 23) + Club(c, 5);
        else if (n == 24)
            line += PadRight(c.Name, 24) + Club(c, 4);
        else
            line += PadRight(c.Name, 25) + Club(c, 3);
        line += Year(c) + reason;
    } else {
        line = Spaces(5) + Number(c, 5) + QLatin1Char(' ') + PadLeft(c.USSANumber, 8) + Spaces(2) +
               PadRight(c.Name, 28) + PadRight(ClassText(c), 3) + Club(c) + Year(c) + reason;
    }
    Line(line);
}

// Collects the members first, because the title row of the graphic report shows their number, and
// then writes title and lines. Each member goes into listed_, which keeps it out of later
// sections. Apart from the catch-all, a section without members is still written with its title;
// callers that do not want this test beforehand through sectionIfAny.
void RaceResultsWriter::AddStatusSection(const ResultPass& pass, int run, int status)
{
    const SexType& half = CurrentHalf();
    QList<int> members;
    for (int k : pass.positions) {
        if (listed_.contains(k))
            continue;
        const CompetitorType& c = half.Comps[k];
        if (status == OtherStatus || (FirstRunWithoutTime(c, numRuns_) == run && GetRunStatus(c, run) == status))
            members << k;
    }
    if (status == OtherStatus && members.isEmpty())
        return;
    if (!graphic_) {
        // Keeps a title from standing alone at the foot of a page. At a count of 38 the blank line
        // and the title bring it to 40, which leaves room for three competitors before the break
        // at 43. From 39 on the section starts on a new page.
        if (lineCount_ <= 38) {
            Line(QString());
            ++lineCount_;
        } else {
            FillRaceResultsPage();
            CheckRaceResultsPageBreak();
        }
    }
    // Set only after the possible page break above. Set earlier, it would be printed by the column
    // heading of the new page and then again as the title itself.
    sectionTitle_ = SectionTitle(numRuns_, run, status, training_);
    if (graphic_) {
        model_.NewRow(2);
        const int titleRow = model_.NewRow(2);
        QString text = sectionTitle_;
        const int n = int(members.size());
        if (n > 0)
            text += QStringLiteral(":   ") + QString::number(n) + QLatin1Char(' ') +
                    PluralS(L(QStringLiteral("competitor")), n);
        model_.SetCell(titleRow, 1, text);
        for (int k : members) {
            listed_.insert(k);
            AddStatusRow(k, run, status);
        }
    } else {
        Line(sectionTitle_);
        ++lineCount_;
        for (int k : members) {
            listed_.insert(k);
            // A break inside the section repeats the title, since sectionTitle_ is still set.
            CheckRaceResultsPageBreak();
            AddStatusLine(k, run, status);
            ++lineCount_;
        }
    }
    // Cleared so that a page break for the next section or for the signature does not carry this
    // title over.
    sectionTitle_.clear();
}

// ---------------------------------------------------------------- a result set

void RaceResultsWriter::WritePass(const ResultPass& pass)
{
    if (pass.positions.isEmpty())
        return;
    SexType& half = CurrentHalf();
    const HeaderDataType& h = half.NonComp.Header;
    previousRank_ = -1;
    if (graphic_ && paraFIS_) {
        // An empty row separates a category from the one before it. The category that begins at
        // the first slot of the range gets none.
        if (pass.positions.first() != st_)
            model_.NewRow(4);
        const int row = model_.NewRow(4);
        // The class of the first competitor is enough for the description, because all positions
        // of a pass share one category.
        const QString what = pass.category > 0 ? ParaCategoryDescription(half.Comps[pass.positions.first()].ParaClass)
                                               : QStringLiteral("Other");
        model_.SetCell(row, 1, SexName(Race().CurrentSex) + QStringLiteral(" / ") + what);
    }
    for (int k : pass.positions) {
        // Finishers are those with status 1 for the total. A cross event skips this test and lists
        // the whole range by overall rank, which is why it needs no status sections and returns
        // after the loop.
        if (!cross_ && GetRunStatus(half.Comps[k], 9999) != 1)
            continue;
        listed_.insert(k);
        CheckRaceResultsPageBreak();
        AddFinisherLine(k);
        ++lineCount_;
    }
    if (cross_)
        return;

    // The first and last slot of the pass, for the "any with status" tests.
    int first = pass.positions.first(), last = pass.positions.first();
    for (int k : pass.positions) {
        first = std::min(first, k);
        last = std::max(last, k);
    }
    const bool para = h.ParaEvent;
    // With onlyWhenAny set, a section is left out when no slot from first to last has that status
    // in the run. The test covers a range of slots and not the list of the pass.
    auto sectionIfAny = [&](int run, int status, bool onlyWhenAny) {
        if (!onlyWhenAny || AnyWithStatusInRun(half, first, last, run, status))
            AddStatusSection(pass, run, status);
    };
    // Snowboard and freestyle write the failures of run 2 before those of run 1. The running place
    // continues directly from the finishers into run 2, and run 1 failures receive no place.
    if (h.Snowboard || h.Freestyle) {
        if (numRuns_ >= 2)
            for (int status : {0, 2, 4})
                AddStatusSection(pass, 2, status);
        for (int status : {0, 2, 4})
            AddStatusSection(pass, 1, status);
    } else {
        if (h.NumQual2ndRun != 0 && numRuns_ >= 2)
            AddStatusSection(pass, 2, 5);
        for (int r = 1; r <= numRuns_; ++r) {
            // Outside para events these four sections are written for each run even when empty, so
            // a reader sees that nobody belongs there. Statuses 7 to 10 are kept under run 1 and
            // appear only when someone has them.
            for (int status : {6, 0, 2, 4})
                sectionIfAny(r, status, para);
            if (r == 1)
                for (int status : {10, 7, 8, 9})
                    sectionIfAny(1, status, true);
        }
    }
    // Comes last, since it takes everyone of the pass that is not yet in listed_. Written earlier,
    // it would empty the sections after it.
    AddStatusSection(pass, 0, OtherStatus);
}

// Writes one complete set at the level the race has at the moment of the call. The caller switches
// the level around it to get the national set of a FIS race. The penalty is only printed in the
// heading; NoPenalty leaves it out.
void RaceResultsWriter::PrintRaceResultSet(bool official, int penalty)
{
    try {
        graphic_ = DoingGraphicsReport();
        {
            const HeaderDataType& h = CurrentHalf().NonComp.Header;
            paraFIS_ = h.ParaEvent && IsFISLevelRace(h);
        }
        if (paraFIS_)
            SetParaPenalty();
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        national_ = h.RaceLevel == QLatin1Char('U');
        const bool scoredOrFIS = IsFISLevelRace(h) || h.ScoredRace;
        pointsShown_ = scoredOrFIS && !training_;
        cross_ = (h.Snowboard || h.Freestyle) && IsCrossEvent(h);
        snowboard_ = h.Snowboard;
        numRuns_ = h.NumRuns;
        pageNumber_ = 1;
        reportCode_ = training_ ? 2 : official ? 8 : 7;
        sectionTitle_.clear();
        roundHeading_.clear();
        runningPlace_ = 0;
        listed_.clear();
        lineCount_ = 0;

        // The sort changes the order of the competitors in the race itself. It comes before the
        // passes are built and before the three-run list below, which relies on the same order.
        if (sortFirst_) {
            if (cross_)
                SortByBXRank(st_, fini_);
            else
                SortForResults(st_, fini_);
        }
        const QString title = official ? QStringLiteral("OFFICIAL RESULTS") : QStringLiteral("UNOFFICIAL RESULTS");
        // The text form of a three-run slalom is left entirely to PrintResultsList, which is why
        // nothing has been written up to this point. Training and the graphic report go on here.
        if (IsThreeRunSlalom() && !graphic_ && !training_) {
            e_.PrintResultsList(st_, fini_, 0, penalty, title, false);
            return;
        }
        e_.MakeReportHeader(training_ ? QStringLiteral("TRAINING RESULTS") : title);
        Line(PadRight(L(QStringLiteral("WEATHER")) + QStringLiteral(": ") + h.Weather, 30) +
             PadRight(L(QStringLiteral("SNOW")) + QStringLiteral(": ") + h.Snow, 28) + QStringLiteral("TEMP. ") +
             L(QStringLiteral("S")) + QLatin1Char(':') + IntRight(h.StartTemp, 3) + QStringLiteral(" C ") +
             L(QStringLiteral("F")) + QLatin1Char(':') + IntRight(h.FinishTemp, 3) + QStringLiteral(" C"));
        // Governs only the penalty and the F value in the heading. Snowboard has neither and gets
        // a plain rule and an empty line, so the heading has the same number of lines in both
        // cases.
        const bool points = scoredOrFIS && !training_ && !h.Snowboard;
        if (points && penalty != NoPenalty)
            Line(Dashes(23) + CenterText(L(QStringLiteral("UNOFFICIAL PENALTY")) + FixedToStr(penalty, 8, 2), 34) +
                 Dashes(23));
        else
            Line(Dashes(80));
        if (points)
            Line(Spaces(numRuns_ == 1 ? 72 : 74) + QStringLiteral("F=") +
                 QString::number(GetFValue(half.NonComp.FFactors)));
        else
            Line(QString());
        AddRaceResultsColumnHeader();
        // Set after the column heading, because the lines so far are not counted one by one. It
        // stands for the fuller first page and has to change if lines are added to the heading.
        lineCount_ = 28;

        // The passes: one over the range, or one per para category (and one
        // for the competitors without a known category).
        QList<ResultPass> passes;
        // The range is cut to the slots in use, 1 to NumberComps. A range that lies outside them
        // gives an empty pass and a report without competitors.
        const int from = std::max(st_, 1);
        const int to = std::min(fini_, half.NumberComps);
        if (paraFIS_) {
            // Groups the categories and must run before the slots are collected, since the passes
            // hold slot numbers. The last argument and the order inside a category belong to the
            // sort; the loops here only filter.
            SortByParaCategory(st_, fini_, true);
            // The categories are written in this order. The pass -1 takes all whose category lies
            // outside ParaVisionImpaired to ParaSitting, so each slot lands in exactly one pass.
            for (int category : {ParaVisionImpaired, ParaStanding, ParaSitting, -1}) {
                ResultPass pass;
                pass.category = category;
                for (int k = from; k <= to; ++k) {
                    const int own = ParaCategoryOf(half.Comps[k]);
                    const bool known = own >= ParaVisionImpaired && own <= ParaSitting;
                    if (category > 0 ? own == category : !known)
                        pass.positions << k;
                }
                passes << pass;
            }
        } else {
            ResultPass pass;
            for (int k = from; k <= to; ++k)
                pass.positions << k;
            passes << pass;
        }
        for (const ResultPass& pass : passes)
            WritePass(pass);

        AddTDSignature();
        FillRaceResultsPage();
        e_.AddReportFooter(reportCode_, pageNumber_);
    }
    LOG_CATCH(Unit, 70)
}
}  // namespace

// ---------------------------------------------------------------- the entry point

bool PrintReport::RaceResults(int st, int fini, bool sortFirst, bool training, bool forSkiData)
{
    bool result = false;
    try {
        // Every warning of the report waits until the changes below are all
        // undone: this change, held from the first change on, is the last to
        // end.
        std::optional<ReportRaceChange> warningsAfterwards;
        // The transmittal's hard copy of a three-run slalom is always text.
        std::optional<DoingGraphicsReportScope> textOnly;
        // Must come before the snapshot and before the graphic mode is read, as both would
        // otherwise follow the old setting. Being declared earlier, it also ends after the
        // snapshot.
        if (forSkiData && IsThreeRunSlalom())
            textOnly.emplace(false);
        TReportOrderSnapshot snapshot(IsThreeRunSlalom() && !forSkiData);
        const bool graphic = DoingGraphicsReport();
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        // A plain alpine slalom of three runs has its own graphic report. This path leaves before
        // the options are touched.
        if (graphic && h.NumRuns == 3 && IsPlainAlpineSlalom(h) && !training && !forSkiData) {
            warningsAfterwards.emplace(*this, nullptr);
            return GraphicThreeRunResults(st, fini, sortFirst);
        }

        if (graphic) {
            GraphicsReportType =
                ctx_.GraphicWindow.Official ? QStringLiteral("OFFICIAL RESULTS") : QStringLiteral("UNOFFICIAL RESULTS");
            model_.ClearReportStyles();
            model_.ClearReportData();
            model_.SetHeaderField(QStringLiteral("RunNumEdit"), QString(), true);
        }

        // The options come first, before the race is touched.
        const bool fis = IsFISLevelRace(h);
        const bool national = h.RaceLevel == QLatin1Char('U');
        ReportOptionsChoices& opt = ctx_.ReportOptions;
        // The transmittal asks no questions: official results with bibs, the set that fits the
        // level of the race, and no penalty calculation. The values go into the shared options and
        // remain there afterwards.
        if (forSkiData) {
            opt.IncludeUSSAResults = national;
            opt.IncludeFISResults = fis;
            opt.OfficialResults = true;
            opt.StartNumberOnResults = false;
            opt.IncludePenaltyReport = false;
        } else {
            ClearPreview();
            // A national race has only its national set and training above that level only the FIS
            // layout. In the remaining case the earlier choice stays and the options window offers
            // both sets.
            if (national) {
                opt.IncludeUSSAResults = true;
                opt.IncludeFISResults = false;
            } else if (training) {
                opt.IncludeUSSAResults = false;
                opt.IncludeFISResults = true;
            }
            // Only a starting value. A FIS level race that is not scored still has the choice
            // offered through WantPenalty and can switch it on again.
            if (!h.ScoredRace || training || h.Snowboard)
                opt.IncludePenaltyReport = false;
            ReportOptionsWanted wanted;
            wanted.WantOfficials = true;
            wanted.WantNumber = true;
            wanted.WantInclude = fis && !training;
            wanted.WantPenalty = (fis || h.ScoredRace) && !training && !h.Snowboard;
            wanted.WantClub = !fis;
            wanted.WantClubFIS = fis;
            // The graphic report does not ask. A text report without an options window, or one
            // where it is cancelled, ends here with false.
            if (!graphic && (!ctx_.ShowReportOptions || !ctx_.ShowReportOptions(wanted, opt)))
                return false;
        }

        warningsAfterwards.emplace(*this, nullptr);

        // Training: a run-1 disqualification with both times is listed with
        // its time for the report; the competitors are kept by id, so the
        // sort cannot move the disqualification onto someone else.
        QSet<int32_t> marked;
        std::optional<ReportRaceChange> trainingMarks;
        if (training) {
            for (int i = std::max(st, 1); i <= fini && i <= half.NumberComps; ++i) {
                CompetitorType& c = half.Comps[i];
                const TimeType& t = c.Time[1];
                // Needs status 4 together with both a start and a finish time. Someone
                // disqualified with only one of them keeps the status and goes into the section
                // for those without a time.
                if (t.Status == 4 && t.MicroStart != 0 && t.MicroFinish != 0) {
                    if (c.CompID == 0)
                        StampCompetitorChange(c);
                    marked.insert(c.CompID);
                }
            }
            if (!marked.isEmpty()) {
                const int sex = Race().CurrentSex;
                // The undo is set up before the first status is changed, so a failure in between
                // cannot leave a disqualification lifted. It holds its own copies of the sex and
                // the ids, and looks through all slots by id because the report may have sorted
                // the competitors meanwhile.
                trainingMarks.emplace(*this, [sex, marked] {
                    SexType& s = Race().Sexes[sex];
                    for (int i = 1; i <= s.NumberComps; ++i)
                        if (marked.contains(s.Comps[i].CompID))
                            s.Comps[i].Time[1].Status = 4;
                });
                for (int i = 1; i <= half.NumberComps; ++i)
                    if (marked.contains(half.Comps[i].CompID))
                        half.Comps[i].Time[1].Status = 1;
            }
        }

        if (h.Snowboard)
            CalcRaceValue(half);

        int nationalPenalty = NoPenalty;
        int fisPenalty = NoPenalty;
        // The national penalty must be known before the writer starts, because it is printed in
        // the heading of the national set. In the text report of a FIS level race it is worked out
        // only when that set is wanted.
        if (!h.Snowboard) {
            if (fis && !graphic) {
                if (opt.IncludeUSSAResults) {
                    // Lasts for this block only, so the race is back at its FIS level when the FIS
                    // set is written.
                    NationalLevelScope level(*this, true);
                    DoPenaltyReport(sortFirst, false, nationalPenalty, st, fini);
                }
            } else
                DoPenaltyReport(sortFirst, false, nationalPenalty, st, fini);
        }

        RaceResultsWriter writer(*this, st, fini, sortFirst, training, marked);
        const bool official = opt.OfficialResults;
        // The penalty calculation follows its result set as a text report of its own. The graphic
        // report, the transmittal and snowboard races go without it, whatever the option says.
        const bool penaltyReport = opt.IncludePenaltyReport && !h.Snowboard && !graphic && !forSkiData;
        if (fis) {
            // The graphic report holds a single set, so at a FIS level it shows the FIS set
            // whatever the options say and skips the national one below.
            if (opt.IncludeFISResults || graphic) {
                writer.PrintRaceResultSet(official, fisPenalty);
                if (penaltyReport)
                    DoPenaltyReport(sortFirst, true, fisPenalty, st, fini);
            }
            if (opt.IncludeUSSAResults && !graphic) {
                // Covers both the set and its penalty calculation, so the two are worked out at
                // the same level.
                NationalLevelScope level(*this, false);
                writer.PrintRaceResultSet(official, nationalPenalty);
                if (penaltyReport) {
                    // The old value is captured when the undo object is made, before the next line
                    // switches the fallback on. It applies to this one calculation and is restored
                    // before the level scope ends.
                    ReportRaceChange fallback(*this, [was = FISPointsFallback()] { SetFISPointsFallback(was); });
                    SetFISPointsFallback(true);
                    DoPenaltyReport(sortFirst, true, nationalPenalty, st, fini);
                }
            }
        } else {
            writer.PrintRaceResultSet(official, nationalPenalty);
            if (penaltyReport)
                DoPenaltyReport(sortFirst, true, nationalPenalty, st, fini);
        }
        // Reached only when all sets were written. After an exception the value is still false.
        result = true;
    }
    LOG_CATCH(Unit, 71)
    return result;
}
