// The start lists of the first run: the full list (text or graphic, with its
// judged-round, qualifying, one-run and hand-timer variants), the condensed
// text list and the condensed graphic lists of two and three columns.

#include "core/CodeTables.h"
#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "reports/PrintReport.h"
#include "reports/ReportTexts.h"
#include "reports/ReportWording.h"
#include "scoring/ParaClasses.h"
#include "scoring/Points.h"
#include "scoring/Sort.h"

namespace {
// Builds the first-run start lists from positions start to fini of the current half's Comps,
// either as fixed-width text lines or as rows of cells in model_. A list first settles its options
// and sorts, then writes headings and walks the range. Sorting changes which competitor sits at a
// position, so it has to come before rows are read. Headings and rows are written by separate code
// that agrees on widths, cell numbers and order, so a change on one side needs the same change on
// the other. Line counters, field positions and the last para group travel by reference between
// the lists and their helpers.
const QString Unit = QStringLiteral("Print");
QString L(const QString& s) { return Language(s); }

// Judged events take their title from the round instead of the run, and their text lines show the
// position in Comps instead of StartNumber. With Snowboard or Freestyle set, they also follow a
// sorting rule of their own in FirstRunStartList.
bool IsJudged(const HeaderDataType& h) { return IsHalfPipe(h) || IsSlopestyle(h) || IsBigAir(h); }
// Both conditions must hold before a list gets category headings, guide rows and the SpCl column;
// a para event below FIS level is printed like an ordinary one.
bool IsParaFIS(const HeaderDataType& h) { return h.ParaEvent && IsFISLevelRace(h); }

void SetRunNumField(GraphicReportModel& model, const HeaderDataType& h)
{
    // A one-run race sets an empty text rather than skipping the call, so a run label from an
    // earlier list does not stay in the field.
    model.SetHeaderField(QStringLiteral("RunNumEdit"), h.NumRuns == 1 ? QString() : L(QStringLiteral("RUN 1")), true);
}
}  // namespace

// ---------------------------------------------------------------- shared by the start lists

void PrintReport::NextStartListLine(int& linesOnPage, int& pageNumber, int footerCode,
                                    const std::function<void()>& columnHeads)
{
    // Call this before writing a line, because the count already includes the line about to come.
    // The full list starts the count at 27, so its first page takes 15 lines (28 to 42) and the
    // 16th opens page 2.
    if (++linesOnPage <= 42)
        return;
    if (pageNumber == 1)
        AddBlankLines(1);
    // The footer needs the number of the page being closed, so it is written before pageNumber
    // goes up.
    AddReportFooter(footerCode, pageNumber);
    ++pageNumber;
    AddPageTitle();
    columnHeads();
    // The count restarts at 1, not 0, because the caller's pending line is the first on the new
    // page. Later pages therefore hold 42 lines.
    linesOnPage = 1;
}

// Pads the last page with empty lines up to the count of 42 before its footer. A list that stopped
// at 30 gets 12 empty lines; one that stopped at 42 gets none.
void PrintReport::EndStartListPages(int linesOnPage, int pageNumber, int footerCode)
{
    while (linesOnPage < 42) {
        AddReportLine(QString());
        ++linesOnPage;
    }
    AddReportFooter(footerCode, pageNumber);
}

// Finds one team width for the whole range so that the columns line up. Teams of up to four
// characters give 5, which leaves a blank after the text; a single longer team raises the width to
// 6 for all entries.
int PrintReport::CondensedTeamWidth(const SexType& half, int start, int fini)
{
    int teamWidth = 5;
    for (int k = start; k <= fini; ++k)
        if (half.Comps[k].Team.size() > 4)
            teamWidth = 6;
    return teamWidth;
}

// Takes from the name what CondensedFields adds for the same choices, so an entry keeps its total
// width. With Class and YearOfBirth chosen, a full width of 31 becomes 31 - 4 - 5 = 22. The
// amounts here must match the widths there, including the blank after the year and after the
// points.
int PrintReport::CondensedNameWidth(const CondensedOptionsChoices& o, int fullNameWidth, int teamWidth)
{
    int nameWidth = fullNameWidth;
    if (o.Class)
        nameWidth -= 4;
    if (o.YearOfBirth)
        nameWidth -= 5;
    if (o.Team)
        nameWidth -= teamWidth;
    if (o.ClubQuota)
        nameWidth -= 6;
    if (o.SeedPoints)
        nameWidth -= 7;
    return nameWidth;
}

// Builds the optional part of a text entry, which the caller puts between the bib and the name.
// The year takes 4 + 1 characters and the points 6 + 1, which are the 5 and 7 that
// CondensedNameWidth subtracts.
QString PrintReport::CondensedFields(const CondensedOptionsChoices& o, const CompetitorType& c, int teamWidth)
{
    QString e;
    if (o.Class)
        e += PadRight(ClassText(c), 4);
    if (o.YearOfBirth)
        e += IntRight(c.YearOfBirth, 4) + QLatin1Char(' ');
    if (o.Team)
        e += PadRight(c.Team, teamWidth);
    if (o.ClubQuota)
        e += PadRight(c.ClubQuota, 6);
    if (o.SeedPoints)
        e += FixedToStr(CompetitorSeedPoints(c), 6, 2) + QLatin1Char(' ');
    return e;
}

// Adds the headings of one column of competitors, starting at the caller's item and left, which
// are handed by reference from field to field. The order of the Condensed tests fixes which cell
// holds what: SetCondensedCells and the caller's own start number, bib and name cells must follow
// the same order.
void PrintReport::SetCondensedHeads(int& item, int& left, int startWidth, int bibWidth, int nameWidth, int namePadding)
{
    const GraphicWindowChoices& g = ctx_.GraphicWindow;
    if (g.Condensed[1])
        model_.SetField(item, left, startWidth, 10, false, QLatin1Char('R'),
                        QLatin1Char(' ') + L(QStringLiteral("St #")));
    model_.SetField(item, left, bibWidth, 10, true, QLatin1Char('R'), L(QStringLiteral("Bib")));
    model_.SetField(item, left, nameWidth, namePadding, true, QLatin1Char('L'), L(QStringLiteral("Name")));
    if (g.Condensed[2])
        model_.SetField(item, left, 30, 10, false, QLatin1Char('R'), QStringLiteral("  ") + L(QStringLiteral("YB")));
    if (g.Condensed[3])
        model_.SetField(item, left, 40, 0, false, QLatin1Char('L'), L(QStringLiteral("Club")));
    if (g.Condensed[4])
        model_.SetField(item, left, 40, 0, false, QLatin1Char('L'), L(QStringLiteral("NAT")));
    if (g.Condensed[5])
        model_.SetField(item, left, 40, 0, false, QLatin1Char('L'), L(QStringLiteral("Class")));
    if (g.Condensed[8])
        model_.SetField(item, left, 35, 5, false, QLatin1Char('R'), L(QStringLiteral("Points")));
}

// Fills the optional cells after the name, starting at the caller's cell. A choice that is off
// uses up no cell number, just as it adds no heading in SetCondensedHeads, so the remaining values
// still fall under their headings.
void PrintReport::SetCondensedCells(int row, int& cell, const CompetitorType& c)
{
    const GraphicWindowChoices& g = ctx_.GraphicWindow;
    if (g.Condensed[2])
        model_.SetCell(row, cell++, IntRightOrBlank(c.YearOfBirth, 0));
    if (g.Condensed[3])
        model_.SetCell(row, cell++, c.ClubQuota);
    if (g.Condensed[4])
        model_.SetCell(row, cell++, c.Team);
    if (g.Condensed[5])
        model_.SetCell(row, cell++, c.CompClass);
    if (g.Condensed[8])
        model_.SetCell(row, cell++, FixedToStr(CompetitorSeedPoints(c), 0, 2));
}

// Lays the range out page by page, running down the first column and then down the next. The
// callback kept is asked about positions beyond fini as well, so it must reject them itself; entry
// is called just for positions that kept accepts.
void PrintReport::FillCondensedColumns(int start, int fini, int columns, const QList<int>& firsts,
                                       const std::function<bool(int)>& kept,
                                       const std::function<void(int row, int firstCell, int k)>& entry)
{
    const bool topGraphic = ctx_.GraphicWindow.TopGraphic;
    for (int k = start; k <= fini;) {
        // The first page gives up four rows when the top graphic is shown. The test has to be made
        // before the inner loop, which moves k away from start.
        const int rows = topGraphic && k == start ? 41 : 45;
        for (int i = 0; i < rows; ++i) {
            // The row is made before kept is asked, so a short last page still gets its full
            // number of rows, some of them empty.
            const int row = model_.NewRow(1);
            if (kept(k))
                entry(row, 1, k);
            // Neighbours in a row are one column length apart. With two columns of 45 rows, the
            // first row of a list starting at 1 holds entries 1 and 46, the last one 45 and 90.
            for (int group = 1; group < columns; ++group)
                if (kept(k + group * rows))
                    entry(row, firsts[group] + 1, k + group * rows);
            ++k;
        }
        // The inner loop has moved k past the first column alone; this skips the columns printed
        // beside it. In the example, k goes from 46 to 91, the first entry of the next page.
        k += (columns - 1) * rows;
    }
}

// Prepares style 2 for category headings and style 3 for guide lines, the numbers that
// ParaGroupRows and GuideRow pass to NewRow. Both put their text in cell 1, so cells 2 to 16 are
// set one unit wide at 600, out of the way of that text.
void PrintReport::SaveParaStyles()
{
    model_.SaveStyleItem(2, 1, 60, 500, true, QLatin1Char('L'));
    model_.SaveStyleItem(3, 1, 200, 250, false, QLatin1Char('L'));
    for (int i = 2; i <= 16; ++i) {
        model_.SaveStyleItem(2, i, 600, 1, true, QLatin1Char('L'));
        model_.SaveStyleItem(3, i, 600, 1, true, QLatin1Char('L'));
    }
}

// Writes a heading when the category differs from that of the previous competitor; lastGroup
// carries it between calls and starts at -1 for none yet. Competitors of one category must stand
// together, or its heading is repeated.
void PrintReport::ParaGroupRows(const CompetitorType& c, int& lastGroup)
{
    const int group = ParaCategoryOf(c);
    if (lastGroup != -1 && group == lastGroup)
        return;
    // An empty row separates a group from the one above, so the first group gets none.
    if (lastGroup != -1)
        model_.NewRow(1);
    const int row = model_.NewRow(2);
    model_.SetCell(row, 1, SexName(Race().CurrentSex) + QStringLiteral(" / ") + ParaCategoryDescription(c.ParaClass));
    lastGroup = group;
}

// Must be called right after the competitor's own row, since the guide line is added as the next
// row. Categories other than vision impaired get no extra row.
void PrintReport::GuideRow(const CompetitorType& c)
{
    if (ParaCategoryOf(c) != ParaVisionImpaired)
        return;
    const int guide = model_.NewRow(3);
    model_.SetCell(guide, 1, QStringLiteral("Guide: ") + c.ParaGuide);
}

// ---------------------------------------------------------------- first run

void PrintReport::AddFirstRunColumnHeader(bool includeClub, bool forHandTimers)
{
    const HeaderDataType& h = CurrentHalf().NonComp.Header;
    const bool national = h.RaceLevel == QLatin1Char('U');
    if (DoingGraphicsReport()) {
        const bool snow = h.Snowboard;
        const bool para = IsParaFIS(h);
        int item = 0;
        int left = 40;
        model_.SetField(item, left, 20, 20, false, QLatin1Char('R'), QLatin1Char(' ') + L(QStringLiteral("St #")));
        model_.SetField(item, left, 20, 10, true, QLatin1Char('R'), QLatin1Char(' ') + L(QStringLiteral("Bib")));
        model_.SetField(item, left, 60, 20, false, QLatin1Char('R'), L(ListLabel(h)) + QStringLiteral(" Code"));
        // This extra field moves all later cells up by one, which is why FirstRunStartList numbers
        // its cells differently for Snowboard.
        if (snow)
            model_.SetField(item, left, 20, 5, false, QLatin1Char('L'), L(QStringLiteral("G/R")));
        // The name gives up exactly what the G/R field takes, 20 wide plus 5 padding: 185 + 25 =
        // 210. The fields after it keep their place on the page in both variants.
        model_.SetField(item, left, snow ? 185 : 210, 5, true, QLatin1Char('L'), L(QStringLiteral("Name")));
        model_.SetField(item, left, 30, 20, false, QLatin1Char('R'), QStringLiteral("  ") + L(QStringLiteral("YB")));
        model_.SetField(item, left, 50, 10, false, QLatin1Char('L'),
                        L(para ? QStringLiteral("SpCl") : QStringLiteral("Club")));
        model_.SetField(item, left, 40, 0, false, QLatin1Char('L'), L(QStringLiteral("NAT")));
        model_.SetField(item, left, 50, 40, false, QLatin1Char('R'), L(QStringLiteral("Seed Points")));
        // The rows of the list set no cell for this last field, so the column stays empty on
        // paper.
        model_.SetField(item, left, 40, 0, false, QLatin1Char('R'), L(QStringLiteral("Notes")));
        model_.SetReportStyle(1);
        if (para)
            SaveParaStyles();
        return;
    }
    // The text heads are written again on later pages through NextStartListLine, so they must
    // depend on nothing but the arguments and the race header. Hand timers get a FIRST RUN heading
    // over the writing space in place of the points heading.
    AddReportLine(Spaces(71) + (forHandTimers ? QString() : L(QStringLiteral("  SEED"))));
    AddReportLine(L(QStringLiteral("      ST   BIB  COMPETITOR-----------------------------                 ")) +
                  (forHandTimers ? QStringLiteral("FIRST") : QStringLiteral("POINTS")));
    QString heads;
    if (national)
        heads = includeClub ? QStringLiteral("      NO    NO  SURNAME+NAME                CLS  NAT/CLUB /YR            ")
                            : QStringLiteral("      NO    NO  SURNAME+NAME                CLS  NAT/YR                  ");
    else
        heads = includeClub ? QStringLiteral("      NO    NO  SURNAME+NAME                        NAT/CLUB             ")
                            : QStringLiteral("      NO    NO  SURNAME+NAME                        NAT                  ");
    AddReportLine(L(heads) + (forHandTimers ? QStringLiteral("RUN") : national ? QStringLiteral("NAT") : QStringLiteral("FIS")));
    AddReportLine(QString());
}

// Returns false when the user cancels one of the two questions, which happens before the report
// header is made; otherwise the result stays true. In graphic mode the model has already been
// emptied by the time the sorting question appears.
bool PrintReport::FirstRunStartList(int start, int fini, bool sortFirst, bool forHandTimers)
{
    bool result = true;
    try {
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        const bool graphic = DoingGraphicsReport();
        const bool judged = IsJudged(h);
        if (graphic) {
            GraphicsReportType = QStringLiteral("START LIST");
            model_.ClearReportStyles();
            model_.ClearReportData();
            SetRunNumField(model_, h);
        }
        ClearPreview();
        bool includeClub = false;
        // The question is put for text lists alone, and just when the range has a club or quota to
        // show. The graphic list has a fixed column for it.
        if (!graphic && AnyClubQuota(half, start, fini)) {
            const PromptAnswer a = Prompt().ConfirmYesNoCancel(L(QStringLiteral("Include Club/Quota")));
            if (a == PromptAnswer::Cancel)
                return false;
            includeClub = a == PromptAnswer::Yes;
        }
        if (sortFirst) {
            if ((h.Snowboard || h.Freestyle) && judged) {
                // Rounds count down to 1, the finals. With three rounds, round 3 is the first one
                // held and can be sorted by start number; in rounds 2 and 1 the existing order is
                // kept and the user is asked to confirm it.
                if (h.SnowboardCurrentRound == h.SnowboardRounds)
                    SortByStartNumber(start, fini, true);
                else if (!Prompt().InformationOkCancel(
                             QStringLiteral("List should be sorted in the correct order\rand only print the 'block' of "
                                            "competitors you need")))
                    return false;
            } else {
                SortByStartNumber(start, fini, true);
                // The category sort comes second so that the final order is by category, which
                // ParaGroupRows needs to write one heading per group.
                if (IsParaFIS(h))
                    SortByParaCategory(start, fini, true);
            }
        }
        ClearPreview();
        QString title;
        if (judged) {
            const int round = h.SnowboardCurrentRound;
            title = L(QStringLiteral("START LIST - ") + (round == 1   ? QStringLiteral("FINALS")
                                                         : round == 2 ? QStringLiteral("SEMI FINALS")
                                                         : round == 3 ? QStringLiteral("QUARTER FINALS")
                                                                      : QString()));
        } else if (IsParallelRace(h))
            title = QStringLiteral("START LIST FOR QUALIFYING");
        else if (h.NumRuns == 1)
            title = L(QStringLiteral("START LIST"));
        else
            title = L(QStringLiteral("START LIST - 1st RUN"));
        MakeReportHeader(title);
        AddBlankLines(1);
        AddReportLine(Dashes(80));
        AddFirstRunColumnHeader(includeClub, forHandTimers);
        if (graphic) {
            GraphicsSetForerunnersAndCourseConditions();
            QString legend = L(QStringLiteral("ST #")) + Spaces(5) + L(QStringLiteral("Start Number")) + Spaces(10) +
                             L(QStringLiteral("YB")) + Spaces(5) + L(QStringLiteral("Year of Birth"));
            if (AnySnowSeed(half, start, fini))
                legend = QStringLiteral("*     ") + L(QStringLiteral("Snowseed")) + Spaces(10) + legend;
            model_.SetHeaderField(QStringLiteral("LegendEdit"), legend, true);
        }
        const bool national = h.RaceLevel == QLatin1Char('U');
        const bool para = IsParaFIS(h);
        // The title, column heads and other top matter are counted as 27 lines in advance. Graphic
        // rows leave both counters alone.
        int linesOnPage = 27;
        int pageNumber = 1;
        int lastGroup = -1;
        for (int k = start; k <= fini; ++k) {
            const CompetitorType& c = half.Comps[k];
            if (graphic) {
                if (para)
                    ParaGroupRows(c, lastGroup);
                const int row = model_.NewRow(1);
                const QString points = PointsToStr(CompetitorSeedPoints(c), 0, 2);
                model_.SetCell(row, 1, c.StartNumber);
                model_.SetCell(row, 2, SnowSeedMark(c) + c.Bib);
                model_.SetCell(row, 3, CompetitorListNumber(c));
                // Snowboard rows have TTRGR in cell 4, so the name and what follows sit one cell
                // further right than in the other branch.
                if (h.Snowboard) {
                    model_.SetCell(row, 4, QStringLiteral("  ") + c.TTRGR);
                    model_.SetCell(row, 5, c.Name);
                    model_.SetCell(row, 6, IntRightOrBlank(c.YearOfBirth, 0));
                    model_.SetCell(row, 7, c.ClubQuota);
                    model_.SetCell(row, 8, c.Team);
                    model_.SetCell(row, 9, points);
                } else {
                    model_.SetCell(row, 4, c.Name);
                    model_.SetCell(row, 5, IntRightOrBlank(c.YearOfBirth, 0));
                    model_.SetCell(row, 6, para ? c.ParaClass : c.ClubQuota);
                    model_.SetCell(row, 7, c.Team);
                    model_.SetCell(row, 8, points);
                }
                if (para)
                    GuideRow(c);
                continue;
            }
            // The heads callback captures the club and hand-timer choices, so later pages repeat
            // the same headings as the first.
            NextStartListLine(linesOnPage, pageNumber, 3, [&] { AddFirstRunColumnHeader(includeClub, forHandTimers); });
            // A judged list prints k, the position within Comps, not a count from 1: a block that
            // starts at 9 begins with 9.
            QString line = (judged ? IntRight(k, 8) : PadLeft(c.StartNumber, 8)) + PadLeft(c.Bib, 6) + SnowSeedMark(c) +
                           QLatin1Char(' ') + PadRight(c.Name, 28);
            // From here to the points, the variants add up to the same 17 characters as long as
            // the texts fit. A national line has 3 + 5 for class and team, 6 for the club or
            // blanks and 3 for the year; the other has 8 + 3 and 6.
            if (national)
                line += PadRight(ClassText(c), 3) + PadLeft(c.Team, 5);
            else
                line += Spaces(8) + PadRight(c.Team, 3);
            if (includeClub)
                line += QLatin1Char('/') + PadRight(c.ClubQuota, 5);
            // A birth year of 2004 prints as /04. An unknown year, stored as 0, leaves three
            // blanks so that the points stay in line.
            if (national)
                line += c.YearOfBirth == 0 ? Spaces(3) : QLatin1Char('/') + ZeroPadInt(c.YearOfBirth % 100, 2);
            // The blanks for a missing club come after the year, so the year follows directly
            // behind the team, as the NAT/YR heading shows.
            if (!includeClub)
                line += Spaces(6);
            // The writing line for hand timers is 17 characters, the same width as the points it
            // replaces.
            line += forHandTimers ? RepeatChar(QLatin1Char('_'), 17)
                                  : PointsToStr(national ? NATPointsForRace(c) : FISPointsForRace(c), 17, 2);
            AddReportLine(line);
        }
        EndStartListPages(linesOnPage, pageNumber, 3);
    }
    LOG_CATCH(Unit, 50)
    return result;
}

bool PrintReport::FirstRunStartListCondensed(int start, int fini, bool sortFirst)
{
    try {
        // This is a reference, so what the dialog changes stays in ctx_ for later lists. The
        // result choice is switched off before the dialog opens.
        CondensedOptionsChoices& o = ctx_.CondensedOptions;
        o.FirstRunResultVisible = false;
        // With no dialog connected, or when it is cancelled, the list is not printed and the order
        // of the competitors is untouched.
        if (!ctx_.ShowCondensedOptions || !ctx_.ShowCondensedOptions(o))
            return false;
        if (sortFirst)
            SortByStartNumber(start, fini, true);
        ClearPreview();
        const SexType& half = CurrentHalf();
        const int teamWidth = CondensedTeamWidth(half, start, fini);
        const int nameWidth = CondensedNameWidth(o, 31, teamWidth);
        auto entry = [&](int k, bool right) {
            const CompetitorType& c = half.Comps[k];
            const QString e =
                PadLeft(c.StartNumber, 3) + PadLeft(c.Bib, 4) + SnowSeedMark(c) + CondensedFields(o, c, teamWidth);
            // Both sides come out equally wide: the left name is followed by a blank that
            // separates the columns, and the right one uses that character for the name.
            return right ? e + PadRight(c.Name, nameWidth + 1) : e + PadRight(c.Name, nameWidth) + QLatin1Char(' ');
        };
        // Together with the step at the end of the body, k advances by 110, one page of two
        // 55-line columns. For 150 entries from 1, page 1 holds 1 to 55 beside 56 to 110; page 2
        // holds 111 to 150 and 15 empty lines.
        for (int k = start; k <= fini; k += 55) {
            AddCondensedStartListHeader(1);
            for (int i = 0; i < 55; ++i) {
                QString line;
                if (k + i <= fini)
                    line += entry(k + i, false);
                if (k + i + 55 <= fini)
                    line += entry(k + i + 55, true);
                AddReportLine(line);
            }
            AddPageFooter();
            k += 55;
        }
    }
    LOG_CATCH(Unit, 51)
    return true;
}

void PrintReport::GraphicsCondensedStartListRun1(int start, int fini, bool sortFirst)
{
    GraphicsCondensedStartListRun1Columns(start, fini, sortFirst, 2);
}

void PrintReport::GraphicsCondensedStartListRun1_3Column(int start, int fini, bool sortFirst)
{
    GraphicsCondensedStartListRun1Columns(start, fini, sortFirst, 3);
}

// Handles two or three columns; another count would not fit the position lists below, which have
// exactly that many elements. Styles and data are cleared first, since the headings and rows that
// follow build them anew.
void PrintReport::GraphicsCondensedStartListRun1Columns(int start, int fini, bool sortFirst, int columns)
{
    try {
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        const GraphicWindowChoices& g = ctx_.GraphicWindow;
        GraphicsReportType = g.CondensedStartListTitle;
        model_.ClearReportStyles();
        model_.ClearReportData();
        SetRunNumField(model_, h);
        model_.SetJuryBandVisible(false);
        model_.SetBottomBands(false, false);
        AddPageTitle();
        const bool two = columns == 2;
        const QList<int> lefts = two ? QList<int>{40, 370} : QList<int>{40, 260, 480};
        // These are the cells before each column's first. With two columns, a group has five
        // cells, so bib and name leave room for three chosen fields; with three columns, there are
        // three cells and room for one.
        const QList<int> firsts = two ? QList<int>{0, 5} : QList<int>{0, 3, 6};
        for (int group = 0; group < columns; ++group) {
            int item = firsts[group];
            int left = lefts[group];
            SetCondensedHeads(item, left, two ? 30 : 20, two ? 25 : 20, two ? 150 : 135, two ? 5 : 0);
        }
        model_.SetReportStyle(1);
        if (sortFirst)
            SortByStartNumber(start, fini, true);
        // Start number, bib and name are set here in the order of SetCondensedHeads. The cell
        // counter then goes on by reference to SetCondensedCells.
        auto entry = [&](int row, int firstCell, int k) {
            const CompetitorType& c = half.Comps[k];
            int cell = firstCell;
            if (g.Condensed[1])
                model_.SetCell(row, cell++, c.StartNumber);
            model_.SetCell(row, cell++, SnowSeedMark(c) + c.Bib);
            model_.SetCell(row, cell++, c.Name);
            SetCondensedCells(row, cell, c);
        };
        // FillCondensedColumns asks about positions past the end on a partly filled page, and this
        // upper limit keeps entry from reading them.
        auto inRange = [fini](int k) { return k <= fini; };
        FillCondensedColumns(start, fini, columns, firsts, inRange, entry);
        AddReportFooter(9, 9);
    }
    LOG_CATCH(Unit, 52)
}
