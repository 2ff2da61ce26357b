// The race result transmittal sheet the organiser signs and sends to the
// national federation, and the lists of competitors in seven orders.

#include "core/CodeTables.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "reports/CompetitorListChoices.h"
#include "reports/PrintReport.h"
#include "reports/ReportTexts.h"
#include "reports/ReportWording.h"
#include "scoring/Points.h"
#include "scoring/Sort.h"

namespace {
// Captions and headings go through L, the short name of Language in this unit; names, codes and
// numbers are printed as they are stored.
const QString Unit = QStringLiteral("Print");
QString L(const QString& s) { return Language(s); }

QString Pad(const QString& s, int n) { return PadRight(s, n); }

bool IsJudgedEvent(const HeaderDataType& h) { return IsHalfPipe(h) || IsSlopestyle(h) || IsBigAir(h); }

// The first match wins, so a cross event with both Freestyle and Snowboard set reads "Ski Cross".
// An event that matches nothing gets the ordinary name of its RaceType.
QString TransmittalDiscipline(const HeaderDataType& h)
{
    if (IsHalfPipe(h))
        return QStringLiteral("Half Pipe");
    if (IsSlopestyle(h))
        return QStringLiteral("Slopestyle");
    if (IsBigAir(h))
        return QStringLiteral("Big Air");
    if (h.Freestyle && IsCrossEvent(h))
        return QStringLiteral("Ski Cross");
    if (h.Snowboard && IsCrossEvent(h))
        return QStringLiteral("Boarder X");
    return EventName(h.RaceType);
}

bool IsNationalList(const HeaderDataType& h) { return h.RaceLevel == QLatin1Char('U'); }

// Three characters in either case, so the columns to the right stay in line: 2005 gives "/05" and
// 0 gives three blanks.
QString YearCell(const CompetitorType& c)
{
    return c.YearOfBirth == 0 ? Spaces(3) : QLatin1Char('/') + ZeroPadInt(c.YearOfBirth % 100, 2);
}

// The numbers are the items of the options window's extra field group. ExtraCell must use the same
// ones, or a column would stand under the wrong caption; 0 adds nothing in either.
QString ExtraCaption(int extra)
{
    switch (extra) {
    case 1: return L(QStringLiteral("    PAID"));
    case 2: return L(QStringLiteral("    CUSTOM1"));
    case 3: return L(QStringLiteral("    CUSTOM2"));
    case 4: return L(QStringLiteral("    XREF1"));
    case 5: return L(QStringLiteral("    XREF2"));
    default: return QString();
    }
}

// Each cell brings its own leading blanks because it is appended straight to the row.
// AmountPaidComp is a marker, not a sum: it prints as "Comp" after four blanks, 8 characters like
// the amounts.
QString ExtraCell(const CompetitorType& c, int extra)
{
    switch (extra) {
    case 1: return c.AmountPaid == AmountPaidComp ? QStringLiteral("    Comp") : FixedToStr(c.AmountPaid, 8, 2);
    case 2: return QStringLiteral("  ") + c.Custom[1];
    case 3: return QStringLiteral("  ") + c.Custom[2];
    case 4: return QStringLiteral("  ") + c.XRef[1];
    case 5: return QStringLiteral("  ") + c.XRef[2];
    default: return QString();
    }
}

QString StartNumberCell(const CompetitorType& c)
{
    return c.StartNumber.isEmpty() ? Spaces(3) : PadLeft(c.StartNumber, 3);
}

// The value that starts a new group in the list's order; empty for the
// orders without groups.
QString GroupKey(int option, const CompetitorType& c)
{
    // The caller compares neighbouring rows only, so a key works only in a list sorted by it: 2 by
    // team, 3 by class, 7 by club quota.
    switch (option) {
    case 2: return c.Team;
    case 3: return ClassText(c);
    case 7: return c.ClubQuota;
    default: return QString();
    }
}
}  // namespace

void PrintReport::TransmittalSheet()
{
    try {
        ClearPreview();
        const SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        const OfficialsDataType& o = half.NonComp.Officials;
        AddReportLine(CenterText(L(QStringLiteral("RACE RESULT TRANSMITTAL SHEET")), 78));
        AddReportLine(QString());
        AddReportLine(h.RaceName);
        AddReportLine(Pad(h.SkiAreaName, 27) + h.State);
        AddReportLine(Pad(ScoringKindName(h), 27) + h.Division);
        // The widths 12, 15 and 19 put the date after 46 columns. A Masters race has two codes:
        // this line then reads "Men" whichever half is current, and the next adds USSARaceCodeF
        // for "Women".
        AddReportLine(Pad(h.USSARaceCode, 12) +
                      Pad(h.Masters ? QStringLiteral("Men") : SexNameUpper(Race().CurrentSex), 15) +
                      Pad(TransmittalDiscipline(h), 19) + FormatDateCode(DateToYYYYMMDD(h.RaceDate), 1));
        if (h.Masters)
            AddReportLine(Pad(h.USSARaceCodeF, 12) + Pad(QStringLiteral("Women"), 15));
        if (IsFISLevelRace(h))
            AddReportLine(FISFileName());
        AddReportLine(QString());
        AddReportLine(L(QStringLiteral("Please Check One Of The Following:   Race Run         Race            Race")));
        AddReportLine(L(QStringLiteral("                                   As Scheduled  Postponed/Canceled  Changed")));
        AddReportLine(QString());
        AddReportLine(QStringLiteral("                                      ______         ______          ______"));
        AddReportLine(QString());
        // The word carries its own leading blank, so the sentence has no double blank without it.
        // L receives the finished sentence, thus one of two different texts.
        const QString alpine = IsAlpineRace(h) ? QStringLiteral(" alpine") : QString();
        AddReportLine(L(QStringLiteral("The data shown above is based on the") + alpine +
                        QStringLiteral(" schedule agreement for this race.")));
        for (const char* text : {"The race name, sanction type and race code number can only be changed by USSA",
                                 "upon submission of a new schedule agreement. Changes of the organizer also",
                                 "require a new schedule agreement. Please contact the alpine technical office",
                                 "in Park City.",
                                 "Make any appropriate changes in date held, race location, sex and discipline",
                                 "held by crossing out the information shown and writing in the correct",
                                 "information in the changed race information below.",
                                 "All race results must be forwarded promptly with this form. Be sure that all",
                                 "changes from the original schedule agreement are shown below. This form must",
                                 "be returned for this race if this race is cancelled. Retain for later use",
                                 "only if this race has been postponed to a definite future date."})
            AddReportLine(L(QString::fromLatin1(text)));
        AddReportLine(QString());
        AddReportLine(L(QStringLiteral("Changed Race Info.:  Date Event Held      _____________")));
        AddReportLine(QString());
        AddReportLine(L(QStringLiteral("                     Location Event Held  __________________________________")));
        AddReportLine(QString());
        AddReportLine(L(QStringLiteral("                     Sex Run In This Race ___   Discipline Of Race _________")));
        AddReportLine(QString());
        AddReportLine(L(QStringLiteral("                     Other _________________________________________________")));
        AddReportLine(L(QStringLiteral("                     (please use reverse if further explanation needed)")));
        AddReportLine(QString());
        AddReportLine(L(QStringLiteral("This race was supervised by the following USSA member Officials and Coaches:")));
        AddReportLine(L(QStringLiteral("                           Name                                USSA #")));
        AddReportLine(QString());
        // Captions are blank-filled to 26 characters and names padded to 36, so the numbers form a
        // column after 62. A new caption needs the same length.
        auto official = [&](const char* caption, const OfficialType& who) {
            AddReportLine(L(QString::fromLatin1(caption)) + Pad(who.Name, 36) + who.USSANum);
        };
        const bool judged = IsJudgedEvent(h);
        official("Referee                   ", o.Ref);
        if (h.RaceType == 1 || h.RaceType == 4)
            official("Assistant Referee         ", o.AsstRef);
        // ChiefOfRace serves three captions. A judged event skips it here and prints it further
        // down as "Chief of Competition", below the Head Judge.
        if (!judged)
            official(h.Snowboard || h.Freestyle ? "Chief of Event            " : "Chief of Race             ",
                     o.ChiefOfRace);
        official("Chief of Course           ", o.ChiefOfCrs);
        official("Start Referee             ", o.StartRef);
        official("Finish Referee            ", o.FinishRef);
        // CrsSetter is indexed by run number, from 1. Any NumRuns other than 1 gets lines for runs
        // 1 and 2; the third depends on IsThreeRunSlalom(), not on NumRuns.
        if (h.NumRuns == 1)
            official("Course Setter             ", o.CrsSetter[1]);
        else {
            official("Course Setter Run 1       ", o.CrsSetter[1]);
            official("Course Setter Run 2       ", o.CrsSetter[2]);
            if (IsThreeRunSlalom())
                official("Course Setter Run 3       ", o.CrsSetter[3]);
        }
        official("Race Administrator        ", o.RaceAdmin);
        official("Chief of T & C            ", o.ChiefOfTC);
        AddReportLine(QString());
        if (judged) {
            official("Head Judge                ", h.HalfPHeadJudge);
            official("Chief of Competition      ", o.ChiefOfRace);
            AddReportLine(QString());
        }
        AddReportLine(L(QStringLiteral("This race shall be valid for ussa points scoring as reported   Y    N")));
        AddReportLine(L(QStringLiteral("(if No, please submit TD report)")));
        AddReportLine(QString());
        AddReportLine(QStringLiteral("________________________________         ") + Pad(o.TD.USSANum, 20) +
                      QStringLiteral("___________"));
        AddReportLine(L(QStringLiteral("TD - ")) + Pad(o.TD.Name, 37) + L(QStringLiteral("NAT#                Date")));
        AddReportLine(QString());
        AddReportLine(L(QStringLiteral("Person assembling results packet: ")) + Pad(o.PacketAssembler.Name, 25) +
                      L(QStringLiteral("Ph#: ")) + o.PacketAssemblerPhone);
        AddReportLine(PageMarker);
    }
    LOG_CATCH(Unit, 7800)
}

// Prints entries start to fini of the current half, with option choosing the order and, for 6, a
// layout of four points columns. The questions come first, then the sort, then the rows with page
// breaks counted by hand. False means that no options window was available or that a question was
// cancelled.
bool PrintReport::CompetitorLists(int option, int start, int fini)
{
    try {
        ClearPreview();
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        const bool national = IsNationalList(h);
        CompetitorListChoices choices;
        const auto& show = ShowCompetitorListOptions();
        // The function is empty while no options window exists, and calling an empty std::function
        // throws, so it is tested first.
        if (!show || !show(national, choices))
            return false;
        // For a list that is not national the window hides this group, but the group keeps its
        // checked item and may still report 1; testing national keeps that from taking effect.
        const bool clubYear = national && choices.OptionsGroup == 1;
        // A row of order 6 is already 80 columns wide, 48 up to the year and four points columns
        // of 8, so the extra field is dropped there.
        const int extra = option == 6 ? 0 : choices.ExtraGroup;
        bool newPage = false;
        // Asked before the sort, so Cancel leaves the competitors in the order they had.
        if (option == 2 || option == 7) {
            const PromptAnswer a = Prompt().ConfirmYesNoCancel(
                option == 2 ? L(QStringLiteral("Each Team on a new page ?")) : L(QStringLiteral("Each Club on a new page ?")));
            if (a == PromptAnswer::Cancel)
                return false;
            newPage = a == PromptAnswer::Yes;
        }
        // Orders 5 and 6 are not sorted here and print the entries as they stand. For 2, 3 and 7
        // the sort also brings the members of a group together, which the group breaks below
        // depend on.
        switch (option) {
        case 1: SortByName(start, fini, true); break;
        case 2: SortByTeam(start, fini, true); break;
        case 3: SortByClass(start, fini, true); break;
        case 4: SortByListPoints(start, fini, !h.Snowboard); break;
        case 7: SortByClubQuota(start, fini, true); break;
        default: break;
        }

        // Written on the first page and again after every page break. It adds three lines, two of
        // captions and a blank, which count does not include.
        auto heading = [&] {
            if (option == 6) {
                AddReportLine(L(QStringLiteral("    CODE COMPETITOR-----------------------------    DH      SL      GS      SG")));
                AddReportLine(clubYear ? L(QStringLiteral("         SURNAME+NAME                CLS CLUB/YR  POINTS  POINTS  POINTS  POINTS"))
                                       : L(QStringLiteral("         SURNAME+NAME                CLS  NAT/YR  POINTS  POINTS  POINTS  POINTS")));
            } else if (national) {
                AddReportLine(Spaces(5) + L(QStringLiteral("ST  BIB  ")) + h.LGB +
                              L(QStringLiteral("      COMPETITOR-----------------------------    NAT")));
                AddReportLine(Spaces(5) +
                              (clubYear ? L(QStringLiteral("NO  NO   NO        SURNAME+NAME                CLS CLUB/YR  POINTS"))
                                        : L(QStringLiteral("NO  NO   NO        SURNAME+NAME                CLS  NAT/YR  POINTS"))) +
                              ExtraCaption(extra));
            } else {
                AddReportLine(Spaces(5) + L(QStringLiteral("ST   BIB      CODE   COMPETITOR-----------------------     FIS")));
                AddReportLine(Spaces(5) + L(QStringLiteral("NO   NO              SURNAME+NAME                  NAT   POINTS")) +
                              ExtraCaption(extra));
            }
            AddReportLine(QString());
        };
        // The layouts are chosen by the same tests as in heading, and a width changed in one must
        // be changed in the other. The 5 columns before the year hold the club under CLUB/YR and
        // the team under NAT/YR.
        auto line = [&](const CompetitorType& c) {
            if (option == 6) {
                QString s = PadLeft(CompetitorListNumber(c), 8) + QLatin1Char(' ') + Pad(c.Name, 28) +
                            Pad(ClassText(c), 3) + PadLeft(clubYear ? c.ClubQuota : c.Team, 5) + YearCell(c);
                for (int d = 1; d <= 4; ++d)
                    s += PointsToStr(national ? c.UssaPoints[d] : c.FisPoints[d], 8, 2);
                return s;
            }
            if (national)
                return Spaces(4) + StartNumberCell(c) + PadLeft(c.Bib, 5) + PadLeft(c.USSANumber, 10) + Spaces(2) +
                       Pad(c.Name, 28) + Pad(ClassText(c), 3) + PadLeft(clubYear ? c.ClubQuota : c.Team, 5) +
                       YearCell(c) + PointsToStr(NATPointsForRace(c), 8, 2) + ExtraCell(c, extra);
            return Spaces(4) + StartNumberCell(c) + PadLeft(c.Bib, 6) + PadLeft(c.FISNumber, 10) + Spaces(3) +
                   Pad(c.Name, 28) + Spaces(2) + Pad(c.Team, 3) + PointsToStr(FISPointsForRace(c), 9, 2) +
                   ExtraCell(c, extra);
        };

        AddPageTitle();
        AddReportLine(QString());
        DescriptionHold = EventDescription(h, EventName(h.RaceType));
        AddReportLine(CenterText(
            SpreadLetters((TrimText(DescriptionHold) + QStringLiteral("  ") + SexNameUpper(Race().CurrentSex)).toUpper()),
            80));
        QString title;
        if (option == 6 && national)
            title = L(QStringLiteral("LIST OF COMPETITORS - ")) + Pad(h.LGB, 4) + L(QStringLiteral(" POINTS"));
        else if (option == 6)
            title = L(QStringLiteral("LIST OF COMPETITORS - FIS POINTS"));
        else
            title = L(QStringLiteral("LIST OF COMPETITORS"));
        AddReportLine(CenterText(title, 80));
        AddReportLine(QString());
        heading();
        // count is the lines used of the 40 in a page body. The first page starts at 3 for the
        // event line, the list title and the blank after it, which later pages lack. Without
        // groups it holds 37 competitors and later pages 40.
        int count = 3;
        int page = 1;
        for (int k = start; k <= fini; ++k) {
            const CompetitorType& c = half.Comps[k];
            // The first row has no predecessor in the range, so k - 1 is read only from the second
            // row on.
            if (k != start && (option == 2 || option == 3 || option == 7) &&
                GroupKey(option, c) != GroupKey(option, half.Comps[k - 1])) {
                AddReportLine(QString());
                ++count;
                // Filling up to 41 forces the page break below. With 12 lines used, the group
                // blank makes 13, the loop adds 28, and the next ++count gives 42.
                if (newPage && option != 3)
                    while (count <= 40) {
                        AddReportLine(QString());
                        ++count;
                    }
            }
            if (++count > 40) {
                AddBlankLines(count == 41 ? 2 : 1);
                AddReportFooter(0, page);
                ++page;
                AddPageTitle();
                AddReportLine(QString());
                heading();
                count = 1;
            }
            AddReportLine(line(c));
        }
        // The last page is filled up so that its footer stands at the same height as the others.
        // An empty range arrives with 3 and still prints one page with headings.
        while (count < 40) {
            AddReportLine(QString());
            ++count;
        }
        AddBlankLines(2);
        AddReportFooter(0, page);
    }
    LOG_CATCH(Unit, 7801)
    return true;
}
