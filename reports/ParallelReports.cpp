// The reports of a parallel event (two courses side by side): the start list
// of the qualification with the course of each slot, the qualifier results,
// the finals ladder and the final results (alpine, and snowboard with place
// points).

#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "reports/BracketArt.h"
#include "reports/PrintReport.h"
#include "reports/ReportTexts.h"
#include "reports/ReportWording.h"
#include "scoring/Heats.h"
#include "scoring/Points.h"
#include "scoring/Ranks.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "scoring/Sort.h"

namespace {
const QString Unit = QStringLiteral("Print");
QString L(const QString& s) { return Language(s); }

// A run's result followed by its rank as " (n)" in 6 columns, or six blanks
// without a rank, so the next column stays in place.
QString ResultWithRank(const CompetitorType& c, int k, int run)
{
    // The rank is looked up by list position as well as by competitor, so c must be the entry at
    // position k of the current half.
    const int rank = RankInRun(c, k, run);
    return PadLeft(RunResultText(c, run), 8) + RankCell(rank);
}

// A run's result on the final results: as it stands for a finished run, else
// its trimmed status text right-aligned in 8.
QString FinalRunText(const CompetitorType& c, int run)
{
    const QString text = RunResultText(c, run);
    // Status 1 marks a finished run. The status texts are trimmed before padding so that their own
    // blanks do not push them out of the 8 columns.
    return c.Time[run].Status == 1 ? text : PadLeft(text.trimmed(), 8);
}

// Translates the header's qualifying choice into the number of ladder slots. Values other than 1
// and 2, 0 included, give the ladder of 8.
int BracketSize(const HeaderDataType& h)
{
    switch (h.PGSNumQualify) {
    case 2: return 32;
    case 1: return 16;
    default: return 8;
    }
}

// The section line written before the k-th competitor of the final results
// (empty: none).
QString FinalSectionTitle(int k, int numQualify)
{
    // k counts competitors from 1, so a title falls just after 4, 8, 16 and 32 of them. With
    // numQualify 1 (16 slots) the titles are "before top 4" at 5, "before top 8" at 9 and "Did not
    // Qualify" at 17, with nothing at 33.
    switch (k) {
    case 5: return QStringLiteral("Eliminated before top 4");
    case 9:
        return numQualify == 0 ? QStringLiteral("Did not Qualify for Finals") : QStringLiteral("Eliminated before top 8");
    case 17:
        // A ladder of 8 already had its "Did not Qualify" line at 9, so no second title is written
        // here.
        if (numQualify <= 0)
            return QString();
        return numQualify == 1 ? QStringLiteral("Did not Qualify for Finals") : QStringLiteral("Eliminated before top 16");
    case 33: return numQualify == 2 ? QStringLiteral("Did not Qualify for Finals") : QString();
    default: return QString();
    }
}
}  // namespace

// ---------------------------------------------------------------- qualification

void PrintReport::PGSFirstRunStartList(int start, int fini, bool sortFirst, bool /*forHandTimers*/)
{
    try {
        ClearPreview();
        // Without the sort the caller's order is printed as it stands. That order matters beyond
        // the listing, because the course is taken from the position in the list.
        if (sortFirst)
            SortByStartNumber(start, fini, true);
        const SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        const bool national = h.RaceLevel == QLatin1Char('U');
        const QString left = LeftCourseName();
        const QString right = RightCourseName();
        // The heads are a lambda because they are needed twice: directly on the first page, and by
        // NextStartListLine, which receives them for the pages that follow.
        auto columnHeads = [&] {
            AddReportLine(L(QStringLiteral(" ST  BIB     CODE    COMPETITOR---------------------------     POINTS   COURSE")));
            AddReportLine(L(QStringLiteral(" NO   NO             SURNAME+NAME                YOB   NAT             1st RUN")));
            AddReportLine(QString());
        };
        MakeReportHeader(QStringLiteral("START LIST FOR QUALIFYING"));
        AddReportLine(QString());
        AddReportLine(Dashes(80));
        columnHeads();
        int linesOnPage = 27;
        int pageNumber = 1;
        // The course column follows the parity of the position k and not the start number:
        // positions 1, 3 and 5 get the left course, 2, 4 and 6 the right one.
        for (int k = start; k <= fini; ++k) {
            const CompetitorType& c = half.Comps[k];
            NextStartListLine(linesOnPage, pageNumber, 3, columnHeads);
            // The race level decides which points are shown; the value is in hundredths and is
            // printed with two decimals.
            const int32_t points = national ? NATPointsForRace(c) : FISPointsForRace(c);
            // A missing year keeps its four columns, so the row stays aligned.
            AddReportLine(PadLeft(c.StartNumber, 3) + PadLeft(c.Bib, 5) + SnowSeedMark(c) + QStringLiteral("  ") +
                          PadRight(CompetitorListNumber(c), 10) + PadRight(c.Name, 28) +
                          IntRightOrBlank(c.YearOfBirth, 4) + PadLeft(c.Team, 5) + PointsToStr(points, 11, 2) +
                          Spaces(3) + (k % 2 == 1 ? left : right));
        }
        // The last argument has to match the one given to NextStartListLine in the loop; the
        // qualifier results pass 0 in both places.
        EndStartListPages(linesOnPage, pageNumber, 3);
    }
    LOG_CATCH(Unit, 7600)
}

void PrintReport::PGSQualifierResults(int start, int fini, bool sortFirst)
{
    try {
        ClearPreview();
        if (sortFirst)
            SortForResults(start, fini);
        const SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        // This code stands in the place of a run number: RunResultText(c, code) gives the result
        // that the header's qualifying rule counts, just as 1 and 2 give the single runs.
        const int code = ParallelQualifyingCode(h);
        auto columnHeads = [&] {
            AddReportLine(QString());
            AddReportLine(QStringLiteral(" ST BIB COMPETITOR---------------------"));
            AddReportLine(QStringLiteral(" NO  NO SURNAME+NAME                NAT   ") + PadRight(LeftCourseName(), 6) +
                          Spaces(9) + PadRight(RightCourseName(), 6) + QStringLiteral("       TOTAL"));
            AddReportLine(QString());
        };
        MakeReportHeader(QStringLiteral("QUALIFIER RESULTS"));
        AddReportLine(QString());
        AddReportLine(Dashes(80));
        columnHeads();
        int linesOnPage = 27;
        int pageNumber = 1;
        for (int k = start; k <= fini; ++k) {
            const CompetitorType& c = half.Comps[k];
            NextStartListLine(linesOnPage, pageNumber, 0, columnHeads);
            QString line = PadLeft(c.StartNumber, 3) + PadLeft(c.Bib, 4) + SnowSeedMark(c) + PadRight(c.Name, 26) +
                           PadLeft(c.Team, 5) + ResultWithRank(c, k, 1) + ResultWithRank(c, k, 2);
            // The qualifying result and its rank are appended together. A competitor without a
            // qualifying rank has a line that ends after the second run.
            const int rank = ParallelQualifyingRank(k);
            if (rank > 0)
                line += RunResultText(c, code) + QStringLiteral(" (") + QString::number(rank) + QLatin1Char(')');
            AddReportLine(line);
        }
        EndStartListPages(linesOnPage, pageNumber, 0);
    }
    LOG_CATCH(Unit, 7610)
}

// ---------------------------------------------------------------- finals ladder

void PrintReport::PGSBracket(int start, int fini)
{
    try {
        ClearPreview();
        const SexType& half = CurrentHalf();
        const int size = BracketSize(half.NonComp.Header);
        // The ladder of 32 has one more round to draw, so its text part is narrower. An entry
        // there takes 1 + 1 + 1 + 4 + 1 + 18 + 3 = 29 of the 32 columns.
        const int entryWidth = size == 32 ? 32 : 37;
        const QString left = LeftCourseName();
        const QString right = RightCourseName();
        // Counts ladder lines from 1 and tells BracketArt which line of the drawing comes next. It
        // runs on over the page break, while linesOnPage starts again.
        int counter = 1;
        int linesOnPage = 27;
        int pageNumber = 1;
        // Lines that belong to the ladder must go through here, blank ones too, so that the text
        // and the drawing beside it advance together. Page heads use AddReportLine directly and
        // leave the drawing where it was.
        auto bracketLine = [&](const QString& text) {
            AddReportLine(PadRight(text, entryWidth) + BracketArt(size, counter));
            ++counter;
        };
        auto columnHeads = [&] {
            AddReportLine(QString());
            if (size == 32) {
                AddReportLine(QStringLiteral("    BIB COMPETITOR-----------       ROUND       ROUND       ROUND"));
                AddReportLine(QStringLiteral("    NO  SURNAME+NAME      NAT       OF 16       OF 8        OF 4"));
            } else if (size == 16) {
                AddReportLine(QStringLiteral("       BIB COMPETITOR---------------     ROUND        ROUND"));
                AddReportLine(QStringLiteral("       NO  SURNAME+NAME          NAT     OF 8         OF 4"));
            } else {
                AddReportLine(QStringLiteral("       BIB COMPETITOR---------------        ROUND"));
                AddReportLine(QStringLiteral("       NO  SURNAME+NAME          NAT        OF 4"));
                AddReportLine(QStringLiteral("                                                                  CONSOLATION"));
            }
        };
        // Used for the first page and again for the second page of the ladder of 32, so both carry
        // the same heads under different titles.
        auto pageTop = [&](const QString& description) {
            MakeReportHeader(description);
            AddReportLine(QString());
            AddReportLine(Dashes(80));
            columnHeads();
        };
        pageTop(QStringLiteral("FINALS LADDER"));
        for (int slot = start; slot <= start + size - 1; ++slot) {
            // The bracket can reach past the competitors (and the list):
            // nothing beyond fini is read.
            if (slot > fini)
                break;
            const CompetitorType& c = half.Comps[slot];
            // The offset counts from 0 at start, so pairs are formed relative to the range and not
            // to the absolute position. Offsets 0 and 1 make group 1, offsets 2 and 3 group 2. An
            // even offset opens the group and takes the left course.
            const int o = slot - start;
            const bool even = o % 2 == 0;
            if (even)
                bracketLine(QStringLiteral("Group ") + QString::number((o + 2) / 2));
            QString entry;
            if (size == 32)
                entry = QLatin1Char(' ') + (even ? left : right).left(1) + QLatin1Char(':') + PadLeft(c.Bib, 4) +
                        QLatin1Char(' ') + PadRight(c.Name, 18) + PadLeft(c.Team, 3);
            else
                entry = QLatin1Char(' ') + (even ? left + QStringLiteral(": ") : right + QLatin1Char(':')) +
                        PadLeft(c.Bib, 4) + QLatin1Char(' ') + PadRight(c.Name, 20) + PadLeft(c.Team, 5);
            bracketLine(entry);
            // Only competitor entries are counted here; the group titles and blank lines of the
            // ladder are not.
            ++linesOnPage;
            if (!even)
                bracketLine(QString());
            // A full pair takes four ladder lines: title, two entries and a blank. After two pairs
            // the counter is therefore 9, and the ladder of 8 gets one extra line between its
            // halves. That line moves the counter to 10, so the test does not hit again.
            if (size == 8 && counter == 9)
                bracketLine(QString());
            // Eight pairs of four lines bring the counter to 33, which is where the ladder of 32
            // breaks after 16 slots. The next slot moves the counter past 33, so the break happens
            // once.
            if (size == 32 && counter == 33) {
                AddReportFooter(0, pageNumber);
                ++pageNumber;
                pageTop(QStringLiteral("FINALS LADDER PAGE 2"));
                linesOnPage = 27;
            }
        }
        // With 8 entries the count is 27 + 8 = 35 and seven blank lines follow; with 16 it is 43
        // and none are needed.
        while (linesOnPage < 42) {
            AddReportLine(QString());
            ++linesOnPage;
        }
        AddReportFooter(0, pageNumber);
    }
    LOG_CATCH(Unit, 7620)
}

// ---------------------------------------------------------------- final results

namespace {
// Writes the whole report for both variants, into the PrintReport it is given. It catches nothing
// itself: an exception ends in the try block of the calling method, which also has to clear the
// preview first.
void WriteFinalResults(PrintReport& e, int st, int fini, bool snowboard)
{
    const SexType& half = CurrentHalf();
    const HeaderDataType& h = half.NonComp.Header;
    const OfficialsDataType& o = half.NonComp.Officials;
    const int code = ParallelQualifyingCode(h);
    // The three words are all padded to 8 characters, so the POINTS head that may follow keeps its
    // column.
    const QString qualifyingWord = h.PGSHowQualify == 1   ? QStringLiteral("COMBINED")
                                   : h.PGSHowQualify == 2 ? QStringLiteral("BEST    ")
                                                          : QStringLiteral("TIME    ");
    const QString columnHead = QStringLiteral("RNK BIB    FIS    USSA   NAME             NAT   ") +
                               PadRight(LeftCourseName(), 6) + Spaces(3) + PadRight(RightCourseName(), 6) +
                               qualifyingWord + (snowboard ? QStringLiteral("   POINTS") : QString());
    e.MakeReportHeader(L(QStringLiteral("OFFICIAL RESULTS")));
    e.AddReportLine(L(QStringLiteral("WEATHER: ")) + PadRight(h.Weather, 21) + L(QStringLiteral("SNOW: ")) +
                    PadRight(h.Snow, 22) + L(QStringLiteral("TEMP. S:")) + IntRight(h.StartTemp, 3) +
                    L(QStringLiteral(" C F:")) + IntRight(h.FinishTemp, 3) + QStringLiteral(" C"));
    // The first page starts at 29 because of its long heading; later pages start at 1 after their
    // short one. The limit of 48 is the same for both.
    int count = 29;
    int page = 1;
    // Brings the page up to 48 counted lines and does nothing when the count is already there or
    // beyond.
    auto fillPage = [&] {
        while (count < 48) {
            e.AddReportLine(QString());
            ++count;
        }
    };
    e.AddReportLine(Dashes(80));
    e.AddReportLine(QString());
    e.AddReportLine(columnHead);
    e.AddReportLine(QString());
    // p is the position in the list, while k counts from 1 whatever st is and serves the section
    // titles. The printed place comes from neither but from ParallelPlace.
    for (int p = st, k = 1; p <= fini; ++p, ++k) {
        // The break is tested before a competitor is written, so a section title and the
        // competitor under it stay on one page. After 16 competitors the count is 29 + 16 + 2 * 2
        // = 49, so the 17th starts page 2 and its section title comes below the new heads.
        if (count > 48) {
            e.AddBlankLines(count == 49 ? 2 : 1);
            e.AddReportFooter(8, page);
            ++page;
            e.AddReportLine(QString());
            e.AddReportLine(columnHead);
            e.AddReportLine(Dashes(80));
            e.AddReportLine(QString());
            count = 1;
        }
        const QString section = FinalSectionTitle(k, h.PGSNumQualify);
        if (!section.isEmpty()) {
            e.AddReportLine(QString());
            e.AddReportLine(section);
            count += 2;
        }
        const CompetitorType& c = half.Comps[p];
        const int place = ParallelPlace(p, st);
        QString line = IntRightOrBlank(place, 3) + PadLeft(c.Bib, 4) + PadLeft(c.FISNumber, 8) +
                       PadLeft(c.USSANumber, 9) + QLatin1Char(' ') + PadRight(c.Name, 16) + QLatin1Char(' ') +
                       PadRight(c.Team, 3);
        // The first four places show no qualifying times. The 25 blanks equal the two run results
        // of 8, the separator and the qualifying result of 8, so the points column stays aligned.
        // Other competitors get blanks for a qualifying time of zero.
        if (place >= 1 && place <= 4)
            line += Spaces(25);
        else
            line += FinalRunText(c, 1) + FinalRunText(c, 2) + QLatin1Char(' ') +
                    (GetRunTime(c, code) == 0 ? Spaces(8) : RunResultText(c, code));
        if (snowboard) {
            // Starts as a blank so that the column keeps its width when PlacePoints supplies no
            // further digit.
            QChar nextDigit = QLatin1Char(' ');
            const int32_t points = PlacePoints(place, nextDigit);
            line += QStringLiteral("  ") + FixedToStrOrBlank(points, 8, 2) + nextDigit;
        }
        e.AddReportLine(line);
        ++count;
    }
    e.AddReportLine(QString());
    // The signature block must not be split from its page. Eight competitors give 29 + 8 + 2 = 39
    // and the block still fits; nine give 42, so the page is filled and closed and the block goes
    // on a new one.
    if (count > 39) {
        fillPage();
        e.AddReportFooter(8, page);
        ++page;
        e.AddBlankLines(5);
        count = 5;
    }
    e.AddReportLine(QString());
    e.AddReportLine(Spaces(48) + L(QStringLiteral("TECHNICAL DELEGATE")));
    e.AddReportLine(QString());
    QString td = Spaces(48) + PadRight(o.TD.Name, 26);
    // The number sign is written only together with a number, so an empty field leaves just the
    // name.
    if (!o.TDFISNumber.isEmpty())
        td += QLatin1Char('#') + o.TDFISNumber;
    e.AddReportLine(td);
    count += 4;
    fillPage();
    e.AddReportFooter(8, page);
}
}  // namespace

void PrintReport::AlpinePGSFinalResults(int st, int fini)
{
    try {
        ClearPreview();
        WriteFinalResults(*this, st, fini, false);
    }
    LOG_CATCH(Unit, 7630)
}

void PrintReport::SnowboardPGSFinalResults(int st, int fini)
{
    try {
        ClearPreview();
        // The race value is computed before the writer asks PlacePoints for each place. The alpine
        // report has no points column and goes without this step.
        CalcRaceValue(CurrentHalf());
        WriteFinalResults(*this, st, fini, true);
    }
    LOG_CATCH(Unit, 7640)
}
