// The race office's text reports: the entry fees paid, the competitors'
// notes, and the seed cards printed on label sheets.
//
// Amounts are hundredths of the currency unit; their sums and the fee times
// a count are 64-bit, since a few hundred over-payments pass 32 bits.

#include <QList>
#include <cstdint>

#include "core/CodeTables.h"
#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "reports/PrintReport.h"
#include "reports/ReportTexts.h"
#include "reports/ReportWording.h"
#include "scoring/Points.h"
#include "scoring/Sort.h"

namespace {
// Writes three office reports from the current half to the preview. The fee and notes reports
// share a page helper: they write their title lines directly, set its count to match, and then
// send each competitor line through it, testing for a full page first. The seed cards use no
// count; they keep a fixed number of lines per label and put a page marker between sheets. All
// three index the competitors from start to fini without capping, so both ends must be valid
// slots.
const QString Unit = QStringLiteral("Print");
QString L(const QString& s) { return Language(s); }
// Also used for points, which are shown with two decimals in the same way. The fee line passes a
// width of 0 because it stands inside a centred text and needs no column.
QString Money(int64_t hundredths, int width) { return FixedToStr(hundredths, width, 2); }

// The sport, discipline and sex line of the competitor lists.
QString SportAndDisciplineLine(PrintReport& e)
{
    const HeaderDataType& h = CurrentHalf().NonComp.Header;
    e.DescriptionHold = EventDescription(h, EventName(h.RaceType));
    return CenterText(SpreadLetters((TrimText(e.DescriptionHold) + QStringLiteral("  ") + SexNameUpper(Race().CurrentSex))
                                        .toUpper()),
                      80);
}

// A note on one line: every control character (a line break among them)
// becomes a blank.
QString OneLineNote(const QString& note)
{
    QString out = note;
    for (QChar& ch : out)
        if (ch.category() == QChar::Other_Control)
            ch = QLatin1Char(' ');
    return out;
}

// The pages of the fee and notes reports: a line count after the title and
// the page number.
class OfficePages {
public:
    explicit OfficePages(PrintReport& e) : e_(e) {}
    // Public because the reports write their title lines past this class and then set the count by
    // hand; a line added to a title needs the same change here.
    int count = 0;
    int page = 1;

    void Line(const QString& text)
    {
        e_.AddReportLine(text);
        ++count;
    }
    // Blank lines until the count reaches 44, two more, the footer.
    void EndPage()
    {
        while (count < 44) {
            e_.AddReportLine(QString());
            ++count;
        }
        e_.AddBlankLines(2);
        e_.AddReportFooter(0, page);
    }
    // A new page without the list's heading.
    void NextPage()
    {
        EndPage();
        ++page;
        e_.AddPageTitle();
        e_.AddReportLine(QString());
        // The blank line just written is counted, the page title is not; the counts set by the
        // reports follow the same rule.
        count = 1;
    }

private:
    PrintReport& e_;
};
}  // namespace

void PrintReport::FinancialReport(int start, int fini, bool sortFirst)
{
    try {
        ClearPreview();
        OfficePages pages(*this);
        if (sortFirst)
            SortByAmountPaid(start, fini, true);
        const SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        const int64_t fee = h.RaceFee;
        // The groups are counted before anything is printed, because the summary stands above the
        // lists and an empty list is left out by its count.
        int correct = 0, comp = 0, under = 0, over = 0;
        int64_t underSum = 0, overSum = 0;
        for (int k = start; k <= fini; ++k) {
            const int64_t paid = half.Comps[k].AmountPaid;
            // This test comes first because AmountPaidComp is a marker and not an amount; compared
            // with the fee it would land in one of the paid groups and distort its sum. With a fee
            // of 5000, 3000 counts as under paid and 6000 as over paid.
            if (paid == AmountPaidComp)
                ++comp;
            else if (paid == fee)
                ++correct;
            else if (paid < fee) {
                ++under;
                underSum += paid;
            } else {
                ++over;
                overSum += paid;
            }
        }

        AddPageTitle();
        AddReportLine(QString());
        AddReportLine(SportAndDisciplineLine(*this));
        AddReportLine(CenterText(L(QStringLiteral("FINANCIAL REPORT")), 80));
        AddBlankLines(2);
        AddReportLine(CenterText(L(QStringLiteral("RACE FEE IS  $")) + Money(fee, 0), 80));
        AddReportLine(QString());
        AddReportLine(Spaces(16) + L(QStringLiteral(" NUMBER OF          ACTUAL             IDEAL")));
        AddReportLine(Spaces(16) + L(QStringLiteral("COMPETITORS         AMOUNT            AMOUNT         DIFFERENCE")));
        AddReportLine(QString());
        AddReportLine(L(QStringLiteral("PAID CORRECTLY")) + IntRight(correct, 10) + Money(fee * correct, 18) +
                      Money(fee * correct, 18) + Money(0, 18));
        // No amounts here, as free entries are left out of both the actual and the ideal sum.
        AddReportLine(L(QStringLiteral("COMP          ")) + IntRight(comp, 10));
        AddReportLine(L(QStringLiteral("UNDER PAID    ")) + IntRight(under, 10) + Money(underSum, 18) +
                      Money(fee * under, 18) + Money(underSum - fee * under, 18));
        AddReportLine(L(QStringLiteral("OVER PAID     ")) + IntRight(over, 10) + Money(overSum, 18) +
                      Money(fee * over, 18) + Money(overSum - fee * over, 18));
        AddReportLine(Spaces(19) + QStringLiteral("_____") + Spaces(11) + QStringLiteral("_______") + Spaces(11) +
                      QStringLiteral("_______") + Spaces(11) + QStringLiteral("_______"));
        // With a fee of 5000, three correct payers, one free entry, one payment of 3000 and one of
        // 6000, actual is 3000 + 6000 + 15000 = 24000 and ideal is 5000 * (6 - 1) = 25000. The
        // difference of -1000 equals the -2000 and +1000 of the rows above.
        const int64_t actual = underSum + overSum + fee * correct;
        const int64_t ideal = fee * (int64_t(fini) - start + 1 - comp);
        // The number of competitors includes the free entries, although the ideal amount does not.
        AddReportLine(L(QStringLiteral("TOTAL")) + IntRight(int64_t(fini) - start + 1, 19) + Money(actual, 18) +
                      Money(ideal, 18) + Money(actual - ideal, 18));
        AddBlankLines(2);
        // The lines written since the page title, from the first blank line to the two after the
        // total. It must change with the summary, or the first page's footer moves.
        pages.count = 18;

        const QString listLevel = IsFISLevelRace(h) ? QStringLiteral(" FIS") : h.LGB;
        auto heading = [&](const QString& name) {
            AddBlankLines(2);
            AddReportLine(PadRight(name, 16) + listLevel + L(QStringLiteral("     COMPETITOR-----------------------------  ")) +
                          listLevel + L(QStringLiteral("    AMOUNT")));
            AddReportLine(Spaces(11) + L(QStringLiteral("BIB    NO     SURNAME+NAME                 CLS NAT/YR POINTS     PAID")));
            AddReportLine(QString());
            pages.count += 5;
        };
        auto line = [&](const CompetitorType& c) {
            if (pages.count > 43)
                pages.NextPage();
            const QString year = c.YearOfBirth == 0 ? Spaces(3)
                                                    : QStringLiteral("/") + ZeroPadInt(c.YearOfBirth % 100, 2);
            QString text = Spaces(10) + PadLeft(c.Bib, 4) + QLatin1Char(' ') + PadLeft(CompetitorListNumber(c), 8) +
                           QStringLiteral("  ") + PadRight(c.Name, 28) + QLatin1Char(' ') + PadRight(ClassText(c), 3) +
                           QLatin1Char(' ') + PadRight(c.Team, 3) + year + Money(CompetitorSeedPoints(c), 7);
            if (c.AmountPaid != AmountPaidComp)
                text += Money(c.AmountPaid, 9);
            pages.Line(text);
        };
        // wanted has to pick the same competitors as the count passed with it, since the count
        // alone decides whether the heading appears. Those who paid the exact fee are in no list.
        auto list = [&](int count, const QString& name, auto wanted) {
            if (count == 0)
                return;
            heading(L(name));
            for (int k = start; k <= fini; ++k)
                if (wanted(half.Comps[k].AmountPaid))
                    line(half.Comps[k]);
        };
        list(comp, QStringLiteral("COMP"), [](int64_t paid) { return paid == AmountPaidComp; });
        // A heading takes 5 lines. From 37 it ends at 42 and leaves room for two competitors
        // before the page is full; from 38 only one would fit, so the next list starts on a new
        // page.
        if (comp != 0 && pages.count > 37)
            pages.NextPage();
        list(under, QStringLiteral("UNDER PAID"), [fee](int64_t paid) { return paid < fee; });
        if (under != 0 && pages.count > 37)
            pages.NextPage();
        list(over, QStringLiteral("OVER PAID"),
             [fee](int64_t paid) { return paid != AmountPaidComp && paid > fee; });
        pages.EndPage();
    }
    LOG_CATCH(Unit, 7850)
}

void PrintReport::NotesReport(int start, int fini, bool sortFirst)
{
    try {
        ClearPreview();
        if (sortFirst)
            SortByName(start, fini, true);
        const SexType& half = CurrentHalf();
        OfficePages pages(*this);
        AddPageTitle();
        AddReportLine(QString());
        AddReportLine(SportAndDisciplineLine(*this));
        AddReportLine(CenterText(L(QStringLiteral("NOTES REPORT")), 80));
        // The three lines after the page title; the four lines of blanks and column heading are
        // added below, so the first note starts at 7.
        pages.count = 3;
        AddBlankLines(2);
        AddReportLine(L(QStringLiteral("BIB  NAME                 NAT    NOTES")));
        AddReportLine(QString());
        pages.count += 4;
        for (int k = start; k <= fini; ++k) {
            const CompetitorType& c = half.Comps[k];
            // Cleaned before the test for emptiness, so a note of nothing but line breaks and
            // blanks is skipped as well.
            const QString note = OneLineNote(c.Notes);
            if (TrimText(note).isEmpty())
                continue;
            if (pages.count > 43)
                pages.NextPage();
            pages.Line(PadLeft(c.Bib, 4) + QLatin1Char(' ') + PadRight(c.Name, 20) + QLatin1Char(' ') +
                       PadRight(c.Team, 3) + QLatin1Char(' ') + PadRight(note, 50));
        }
        pages.EndPage();
    }
    LOG_CATCH(Unit, 7851)
}

// Competitors are taken in their present order; unlike the other two reports this one does not
// sort.
void PrintReport::SeedCards(int start, int fini)
{
    try {
        ClearPreview();
        const SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        const SeedCardChoices& o = SeedCardOptions;
        const bool fis = IsFISLevelRace(h);
        // Two characters wide for every code, which the column sums of the cards below rely on.
        const QString disc = PadLeft(DisciplineCode(h), 2);
        auto fisPoints = [](const CompetitorType& c) { return Money(FISPointsForRace(c), 7); };
        auto natPoints = [](const CompetitorType& c) { return Money(NATPointsForRace(c), 7); };
        auto club = [&](const CompetitorType& c) {
            return o.IncludeClubQuota ? PadRight(c.ClubQuota, 5) : Spaces(5);
        };
        // Each sheet begins with this blank line, so it is written again after every page marker
        // between sheets.
        AddReportLine(QString());

        if (o.Layout == SeedCardLayout::BigWide) {
            for (int k = 0; start + k <= fini; ++k) {
                // Nine cards of three lines fill a sheet. k counts cards and not slots, so the
                // sheets do not depend on start: with start 5 the second sheet begins at slot 14.
                // The test for 0 keeps a marker from coming before the first card.
                if (k != 0 && k % 9 == 0) {
                    AddReportLine(PageMarker);
                    AddReportLine(QString());
                }
                const CompetitorType& c = half.Comps[start + k];
                QString first = PadRight(c.Name, 20);
                if (fis)
                    first += QStringLiteral("   FIS  ") + disc + QStringLiteral("   ") + fisPoints(c);
                AddReportLine(first);
                QString second = PadRight(CompetitorListNumber(c), 10) + PadRight(c.Team, 5) + club(c);
                if (h.RaceLevel == QLatin1Char('U') || o.IncludeUSSA)
                    second += QStringLiteral("   ") + PadRight(h.LGB, 5) + disc + QStringLiteral("   ") + natPoints(c);
                AddReportLine(second);
                AddReportLine(QString());
            }
        } else {
            const bool big = o.Layout == SeedCardLayout::Avery5163;
            // Both layouts use 40 lines a sheet after the first blank one: five rows of 8 lines or
            // ten rows of 4.
            const int rowsPerPage = big ? 5 : 10;
            // Row k holds slots start + 2k and the one after it. Slots 1 to 5 give the rows 1 and
            // 2, 3 and 4, and 5 alone.
            for (int k = 0; start + 2 * k <= fini; ++k) {
                if (k != 0 && k % rowsPerPage == 0) {
                    AddReportLine(PageMarker);
                    AddReportLine(QString());
                }
                const CompetitorType& a = half.Comps[start + 2 * k];
                const bool hasRight = start + 2 * k + 1 <= fini;
                // Null when an odd count leaves the last row without a right card, so each use of
                // b below is guarded.
                const CompetitorType* b = hasRight ? &half.Comps[start + 2 * k + 1] : nullptr;
                if (big)
                    AddReportLine(QString());
                AddReportLine(PadRight(a.Name, 31) + (b ? b->Name : QString()));
                // The right card begins after 31 characters on every line: the name is padded to
                // 31, the numbers are 10 + 21, and the points lines are 23 characters and 8
                // blanks.
                QString numbers = PadRight(CompetitorListNumber(a), 10) + PadRight(a.Team + QStringLiteral("  ") + club(a), 21);
                if (b) {
                    numbers += PadRight(CompetitorListNumber(*b), 10) + b->Team;
                    if (o.IncludeClubQuota)
                        numbers += QLatin1Char(' ') + b->ClubQuota;
                }
                AddReportLine(numbers);
                if (big)
                    AddReportLine(QString());
                if (fis) {
                    QString text = QStringLiteral("      FIS  ") + disc + QStringLiteral("   ") + fisPoints(a) + Spaces(8);
                    if (b)
                        text += QStringLiteral("      FIS  ") + disc + QStringLiteral("   ") + fisPoints(*b);
                    AddReportLine(text);
                } else
                    AddReportLine(QString());
                if (o.IncludeUSSA) {
                    const QString lgb = QStringLiteral("      ") + PadRight(h.LGB, 5) + disc + QStringLiteral("   ");
                    QString text = lgb + natPoints(a) + Spaces(8);
                    if (b)
                        text += lgb + natPoints(*b);
                    AddReportLine(text);
                } else
                    AddReportLine(QString());
                if (big)
                    AddBlankLines(2);
            }
        }
        // Ends the last sheet, which the marker inside the loops does not do, as it is written
        // only when another card follows.
        AddReportLine(PageMarker);
    }
    LOG_CATCH(Unit, 7852)
}
