// The best-of-two qualification of a cross event, the TD's audit of where
// every result came from, and the number of competitors per team.

#include <QList>
#include <QStringList>
#include <algorithm>

#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "reports/PrintReport.h"
#include "reports/ReportTexts.h"
#include "reports/ReportWording.h"
#include "scoring/AuditLines.h"
#include "scoring/Ranks.h"
#include "scoring/ReportOrderSnapshot.h"
#include "scoring/ResultTexts.h"
#include "scoring/Sort.h"

namespace {
// Logged together with a number that differs per place: 7710 for the qualification, 7720 and 7725
// for the audit, 7730 for the quota.
const QString Unit = QStringLiteral("Print");
QString L(const QString& s) { return Language(s); }

// The event and sex line of the audit and quota reports.
QString EventAndSexLine(PrintReport& e)
{
    // Also leaves the event name in the report's DescriptionHold, so the call changes the report
    // as well as returning a line.
    e.DescriptionHold = EventName(CurrentHalf().NonComp.Header.RaceType);
    return CenterText(SpreadLetters((TrimText(e.DescriptionHold) + QStringLiteral("  ") + SexNameUpper(Race().CurrentSex))
                                        .toUpper()),
                      80);
}

// The sources of the audit report's sections, in their order; the empty
// source last stands for runs without any audit line.
const QStringList& AuditSources()
{
    // AuditRun uses this list twice: for the order of the sections, and to decide which lines
    // still need a section of their own. A text added here therefore moves its lines out of the
    // sections made up on the fly.
    static const QStringList sources = {QString::fromLatin1(AuditSourceThreeRun),
                                        QString::fromLatin1(AuditSourceSingleCourse),
                                        QString::fromLatin1(AuditSourceTODFix),
                                        QString::fromLatin1(AuditSourceImport),
                                        QString::fromLatin1(AuditSourceTODEdit),
                                        QString::fromLatin1(AuditSourceEditCompetitor),
                                        QString::fromLatin1(AuditSourceTODEntry),
                                        QString::fromLatin1(AuditSourceTimeEntry),
                                        QStringLiteral("EET Start"),
                                        QStringLiteral("EET Finish"),
                                        QStringLiteral("EET Time")};
    return sources;
}

// The audit report's pages: a line count, and page breaks at 44 lines only
// in a three-run slalom.
class AuditPages {
public:
    // Keeps a reference to the report, which must outlive this object. Without page breaks the
    // count simply grows past 44, and the single footer comes from the closing Finish().
    AuditPages(PrintReport& e, bool breakPages) : e_(e), breakPages_(breakPages) {}

    // The break is made before the line that would not fit, so a full page is closed only when
    // more text follows. The new page starts at 1 to allow for its top lines, leaving room for 43
    // added lines before the next break.
    void Add(const QString& line)
    {
        if (breakPages_ && count_ >= 44) {
            Finish();
            ++page_;
            e_.AddPageTitle();
            e_.AddReportLine(QString());
            count_ = 1;
        }
        e_.AddReportLine(line);
        ++count_;
    }
    // Replaces the count rather than adding to it, for a caller whose heading takes a different
    // number of lines than went through Add.
    void SetCount(int count) { count_ = count; }
    // Pads a short page to 44 lines so the footer lands at the same height. Add calls it at each
    // break, and the caller must call it once more for the last page.
    void Finish()
    {
        while (count_ < 44) {
            e_.AddReportLine(QString());
            ++count_;
        }
        e_.AddBlankLines(2);
        e_.AddReportFooter(0, page_);
    }

private:
    PrintReport& e_;
    bool breakPages_;
    int count_ = 0;
    int page_ = 1;
};

// One section: the slots of the range in their order whose newest audit
// line of the run falls under the title.
void AuditSection(AuditPages& out, const SexType& half, const QList<int>& members, int run, const QString& title)
{
    // A source that nobody in the range has gets no heading.
    if (members.isEmpty())
        return;
    out.Add(QString());
    out.Add(QStringLiteral("Run ") + QString::number(run) + QStringLiteral(" - ") + title);
    // No count equals -1, so the first member always opens a block.
    int previous = -1;
    bool headingWritten = false;
    QString bibs;
    int bibsHeld = 0;
    for (int k : members) {
        const CompetitorType& c = half.Comps[k];
        const TimeType& t = c.Time[run];
        const int n = CountAuditLines(t);
        // A new block starts wherever the count changes, so members with equal counts must be
        // adjacent. Those with several entries must also come before those with one, because held
        // bibs are written only when a row is full or the section ends.
        if (n != previous) {
            // The column heading is written once per section, even when the count goes from 4 to 3
            // to 2.
            if (n > 1 && !headingWritten) {
                out.Add(QStringLiteral("   Bib  Name                        Result   Source"));
                headingWritten = true;
            }
            if (n == 1) {
                out.Add(QStringLiteral("   Bibs with this as their only entry : "));
                bibs.clear();
                bibsHeld = 0;
            }
            previous = n;
        }
        if (n > 1) {
            out.Add(PadLeft(c.Bib, 5) + Spaces(2) + PadRight(c.Name, 18));
            for (int j = 1; j <= n; ++j)
                out.Add(Spaces(7) + PadLeft(AuditLineDate(t, j), 10) + PadLeft(AuditLineTime(t, j), 13) +
                        PadLeft(AuditLineResult(t, j), 12) + Spaces(2) + AuditLineSource(t, j));
            out.Add(QString());
        } else {
            // Fifteen bibs of five columns fill 75 of the 80 columns. With 17 bibs, this writes
            // the first 15 when the 16th arrives, and the last two go out after the loop. Members
            // without any audit line are listed here too, without the sentence about an only
            // entry.
            if (bibsHeld == 15) {
                out.Add(bibs);
                bibs.clear();
                bibsHeld = 0;
            }
            bibs += PadLeft(c.Bib, 5);
            ++bibsHeld;
        }
    }
    if (bibsHeld > 0)
        out.Add(bibs);
}

// The sections of one run: the known sources in their order, then each
// other source in the order first met, then the runs without audit lines.
void AuditRun(AuditPages& out, const SexType& half, int start, int fini, int run)
{
    // Both sorts must run before the slots are read below, and again for each run, since the audit
    // count belongs to a run. AuditSection depends on the resulting order.
    SortByBib(start, fini, true);
    SortByAuditCount(start, fini, run, false);
    QList<int> inRange;
    for (int k = start; k <= fini; ++k)
        inRange << k;
    // Takes a slot number and looks it up at the time of the call, so it sees the competitor that
    // the sorts placed there.
    auto newest = [&](int k) { return half.Comps[k].Time[run].Audit[1]; };
    for (const QString& source : AuditSources()) {
        QList<int> members;
        for (int k : inRange)
            if (newest(k).contains(source))
                members << k;
        AuditSection(out, half, members, run, source);
    }
    // Two parallel lists: otherMembers[i] holds the slots for the title otherSources[i], so both
    // must grow together.
    QStringList otherSources;
    QList<QList<int>> otherMembers;
    for (int k : inRange) {
        const QString line = newest(k);
        // Blank lines are left for the "No Audit Entries" section at the end.
        if (line.trimmed().isEmpty())
            continue;
        bool known = false;
        for (const QString& source : AuditSources())
            known = known || line.contains(source);
        if (known)
            continue;
        QString source = AuditLineSource(half.Comps[k].Time[run], 1).trimmed();
        // A line with no readable source is titled with its own full text, so the section heading
        // is not empty.
        if (source.isEmpty())
            source = line.trimmed();
        qsizetype i = otherSources.indexOf(source);
        if (i < 0) {
            otherSources << source;
            otherMembers << QList<int>();
            i = otherSources.size() - 1;
        }
        otherMembers[i] << k;
    }
    for (qsizetype i = 0; i < otherSources.size(); ++i)
        AuditSection(out, half, otherMembers[i], run, otherSources[i]);
    QList<int> none;
    for (int k : inRange)
        if (newest(k).trimmed().isEmpty())
            none << k;
    AuditSection(out, half, none, run, QStringLiteral("No Audit Entries"));
}
}  // namespace

bool PrintReport::BXBestOf2Results(int start, int fini, bool sortFirst)
{
    try {
        // The preview is emptied before the options are asked for, so it is blank even when the
        // report is then called off.
        ClearPreview();
        // This flag decides on the club option, the column heads and the row layout together; all
        // three have to agree.
        const bool national = CurrentHalf().NonComp.Header.RaceLevel == QLatin1Char('U');
        ReportOptionsWanted wanted;
        wanted.WantOfficials = true;
        wanted.WantNumber = true;
        wanted.WantClub = national;
        // Without an options callback, or when it declines, nothing is printed and the caller gets
        // false.
        if (!ctx_.ShowReportOptions || !ctx_.ShowReportOptions(wanted, ctx_.ReportOptions))
            return false;
        const ReportOptionsChoices& opt = ctx_.ReportOptions;
        // With sortFirst false, the rows appear in the order the slots already have. 9998 stands
        // in place of a run number and selects the best run, as in the BEST column below.
        if (sortFirst)
            SortByRun(9998, start, fini, true);
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        MakeReportHeader(opt.OfficialResults ? QStringLiteral("OFFICIAL QUALIFYING RESULTS")
                                             : QStringLiteral("UNOFFICIAL QUALIFYING RESULTS"));
        AddReportLine(L(QStringLiteral("WEATHER: ")) + PadRight(h.Weather, 21) + L(QStringLiteral("SNOW: ")) +
                      PadRight(h.Snow, 22) + L(QStringLiteral("TEMP. S:")) + IntRight(h.StartTemp, 3) +
                      L(QStringLiteral(" C F:")) + IntRight(h.FinishTemp, 3) + QStringLiteral(" C"));
        AddReportLine(Dashes(80));
        AddReportLine(QString());
        // Kept as a lambda because the heads are repeated at the top of each page.
        auto columnHeads = [&] {
            AddReportLine(L(QStringLiteral(" PL   ")) +
                          L(opt.StartNumberOnResults ? QStringLiteral(" ST") : QStringLiteral("BIB")) +
                          L(QStringLiteral("  COMPETITOR")) + Dashes(29));
            if (national)
                AddReportLine(L(QStringLiteral("       Nr  SURNAME+NAME")) + Spaces(16) +
                              L(opt.ClubYearOnResults ? QStringLiteral("CLS CLUB/YY   1st RUN   2nd RUN      BEST")
                                                      : QStringLiteral("CLS  NAT/YY   1st RUN   2nd RUN      BEST")));
            else
                AddReportLine(L(QStringLiteral("       Nr  SURNAME+NAME")) + Spaces(24) +
                              L(QStringLiteral("NAT   1st RUN   2nd RUN      BEST")));
            AddReportLine(QString());
        };
        columnHeads();
        // Starts at 28 to account for the header block, so the first page takes 15 competitors
        // before the count reaches 43. Later pages restart at 1 and take 42.
        int count = 28;
        int page = 1;
        // The place shows once per tie, compared with the line written
        // before; a competitor without a best run has none.
        int previousRank = -1;
        for (int k = start; k <= fini; ++k) {
            const CompetitorType& c = half.Comps[k];
            if (count >= 43) {
                if (page == 1)
                    AddBlankLines(1);
                AddReportFooter(0, page);
                ++page;
                AddPageTitle();
                AddReportLine(QString());
                columnHeads();
                count = 1;
            }
            const int rank = RankInRun(c, k, 9998);
            // With ranks 3, 3, 5 the second 3 is left blank. The test looks only at the row
            // before, so tied competitors must stand next to each other.
            const bool showRank = rank > 0 && rank != previousRank;
            previousRank = rank;
            QString line = (showRank ? IntRight(rank, 3) : Spaces(3)) +
                           PadLeft(opt.StartNumberOnResults ? c.StartNumber : c.Bib, 6) + Spaces(2) +
                           PadRight(c.Name, 28);
            // Both layouts fill 11 columns, 3 + 5 + 3 here against 8 + 3 below, so the run times
            // line up under the same heads. A birth year of 1987 prints as "/87" and 2005 as
            // "/05"; an unknown year, stored as 0, prints as three spaces.
            if (national)
                line += PadRight(ClassText(c), 3) + PadLeft(opt.ClubYearOnResults ? c.ClubQuota : c.Team, 5) +
                        (c.YearOfBirth == 0 ? Spaces(3) : QLatin1Char('/') + ZeroPadInt(c.YearOfBirth % 100, 2));
            else
                line += Spaces(8) + PadRight(c.Team, 3);
            line += Spaces(2) + RunResultText(c, 1) + Spaces(2) + RunResultText(c, 2) + Spaces(2) +
                    RunResultText(c, 9998);
            AddReportLine(line);
            ++count;
        }
        // Fills the last page up to the footer. With 20 competitors, five stand on page two, the
        // count is 6 and 37 blank lines follow.
        AddBlankLines(std::max(0, 43 - count));
        AddReportFooter(0, page);
        return true;
    }
    LOG_CATCH(Unit, 7710)
    return true;
}

void PrintReport::AuditReport(int start, int fini, int runRequested)
{
    try {
        // Created before AuditRun sorts the slots, and it lives until the end of the try block, so
        // it spans every sort and the early return. Do not move it below the sorting.
        TReportOrderSnapshot snapshot(IsThreeRunSlalom());
        ClearPreview();
        const SexType& half = CurrentHalf();
        const bool threeRun = IsThreeRunSlalom();
        QList<int> runs;
        // 0 asks for all runs of the race, 1 or 2 for that run alone, 3 for the first two, and 4
        // for the third, which exists only in a three-run slalom.
        switch (runRequested) {
        case 0: {
            // A race holds three runs at most, whatever the file says.
            const int stored = half.NonComp.Header.NumRuns;
            // A stored count of 5 becomes 3 and is logged; a negative one becomes 0 and yields no
            // report. A three-run slalom uses 3 whatever is stored, without a log entry.
            const int numRuns = threeRun ? 3 : std::clamp(stored, 0, 3);
            if (numRuns != stored && !threeRun)
                LogError(Unit, 7725, QStringLiteral("NumRuns %1 outside 0..3, %2 used").arg(stored).arg(numRuns));
            for (int r = 1; r <= numRuns; ++r)
                runs << r;
            break;
        }
        case 1:
        case 2: runs << runRequested; break;
        case 3: runs << 1 << 2; break;
        case 4:
            if (threeRun)
                runs << 3;
            break;
        default: break;
        }
        // Reached for an unknown request, or for run 3 of a race without one. The preview has been
        // cleared by then and stays empty.
        if (runs.isEmpty())
            return;
        AuditPages out(*this, threeRun);
        AddPageTitle();
        AddReportLine(QString());
        out.Add(EventAndSexLine(*this));
        out.Add(CenterText(L(QStringLiteral("AUDIT REPORT")), 80));
        out.Add(QString());
        out.Add(QStringLiteral("This goal of this report is to show where the results came from and hilight possible"));
        out.Add(QStringLiteral("problems. Every time a result is created or changed an audit entry is added for that"));
        out.Add(QStringLiteral("result. Each result may have up to 20 entries but typically will have just one."));
        out.Add(QStringLiteral("The results with more than one audit entry are of most interest and so are listed"));
        out.Add(QStringLiteral("here in full. This way the history related to that result may be inspected."));
        // Eight lines went through Add; setting 12 also allows for the page title above them. That
        // leaves room for 32 more lines on the first page.
        out.SetCount(12);
        for (int r : runs)
            AuditRun(out, half, start, fini, r);
        out.Finish();
    }
    LOG_CATCH(Unit, 7720)
}

void PrintReport::QuotaReport(int start, int fini)
{
    try {
        ClearPreview();
        const SexType& half = CurrentHalf();
        AddPageTitle();
        AddReportLine(QString());
        AddReportLine(EventAndSexLine(*this));
        AddReportLine(CenterText(L(QStringLiteral("QUOTA REPORT")), 80));
        AddBlankLines(2);
        int count = 8;
        // The loop below counts neighbours with the same team, so each team's members must stand
        // together or the team would be printed more than once.
        SortByTeam(start, fini, true);
        // Marks that no team has been started. An empty team text could not serve for this,
        // because competitors without a team form a group as well.
        bool first = true;
        QString team;
        int members = 0;
        // Captures by reference, so it writes the team and count as they are at the call. It has
        // to run before both are replaced for the next team.
        auto teamLine = [&] {
            AddReportLine(Spaces(34) + PadRight(team, 9) + IntRight(members, 3));
            ++count;
        };
        for (int k = start; k <= fini; ++k) {
            const QString& t = half.Comps[k].Team;
            if (first || t != team) {
                if (!first)
                    teamLine();
                first = false;
                team = t;
                members = 0;
            }
            ++members;
        }
        // The loop writes a team only when the next one begins, so the last team is written here.
        // An empty range has none to write.
        if (!first)
            teamLine();
        // With ten teams the count is 18, which gives 26 + 2 blank lines before the footer. The
        // report has no page breaks: beyond 44 lines it just runs on, with two blank lines at the
        // end.
        AddBlankLines(std::max(0, 44 - count) + 2);
        AddReportFooter(0, 1);
    }
    LOG_CATCH(Unit, 7730)
}
