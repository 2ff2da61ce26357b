/*
 * Builds the referee's report as a single prepared Letter page. A table maps each field name to
 * its position and text style, and the same constants that place the bib numbers also place the
 * boxes around them. PrepareRefereeReport first adds the fixed form through Drawing, then a text
 * item for each field that is visible, filled and in the table. RefereeFieldBox answers from that
 * table too, so a looked-up box is the one used on the page. Coordinates in the tables start at
 * the margin corner, and onPaper turns them into paper coordinates.
 */
#include "reports/windows/RefereeReportDesign.h"

#include <QFontMetricsF>

#include "reports/windows/ReportPainter.h"

namespace {

// Letter in report units (1/96 inch) and the 10 mm margins.
constexpr double PaperWidth = 816.0;
constexpr double PaperHeight = 1056.0;
constexpr double Margin = 10.0 / 25.4 * 96.0;

// Position and style of one field's text, measured from the margin corner. The tables below fill
// it by position, so changing the order of the members would silently shift their values.
struct Place {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    int PixelSize = 13;
    bool Bold = false;
    // 'L', 'C' or 'R': left, centred or right.
    char Align = 'L';
};

// A line of text: 23 high at 19 px, 19 at 16 px, 16 at 13 px.
double heightOf(int pixelSize) { return qRound(pixelSize * 1.2); }

// The DSQ table's rows.
constexpr double DsqTops[RefereeDsqRowCount] = {259.97, 292.53, 323.31, 356.87, 390.43,
                                                423.98, 457.54, 491.10, 520.88, 553.44};

// One row of bib boxes: count boxes from first, lefts spread evenly.
struct MemoRow {
    // Number of the row's first box: field "Memo" plus this number. The rows follow on without
    // gaps, 1 to 10, 11 to 23 and so on up to 95.
    int First;
    // Must be at least 2, because the spacing is divided by Count - 1.
    int Count;
    double Top;
    double FirstLeft;
    double LastLeft;
};
// Runs parallel to MemoBands: the row at index i is drawn in the band at index i, so both tables
// must keep the same order and length.
constexpr MemoRow MemoRows[] = {
    {1, 10, 585.0, 190.0, 646.0},     {11, 13, 614.0, 29.0, 647.0},     {24, 13, 642.1, 29.17, 646.9},
    {37, 10, 671.88, 191.44, 647.44}, {47, 10, 701.10, 191.62, 647.62}, {57, 13, 728.5, 30.65, 647.62},
    {70, 13, 757.0, 30.65, 647.62},   {83, 13, 785.0, 30.65, 647.62},
};
constexpr double MemoWidth = 36.0;

// The DSQ table's columns: boundaries and headings.
constexpr double DsqColumns[] = {12, 62, 264, 306, 388, 542, 684};
const char* const DsqHeadings[] = {"No.", "Name - Surname", "Nat.", "Gate Number", "Gate Judge", "Notes"};
constexpr double DsqHeadingTop = 236;
// Row boundaries below the heading.
constexpr double DsqRowLines[] = {254, 286, 318, 350, 384, 417, 451, 485, 515, 547, 580};

// The bib rows' bands (top, bottom) and the caption of the section's first.
constexpr double MemoBands[][2] = {{580, 609}, {609, 637}, {637, 666}, {666, 695},
                                   {695, 723}, {723, 752}, {752, 780}, {780, 809}};

// Fills the table once. The keys must match the names in RefereeReportFields::FieldNames(), since
// a name without an entry here is left off the page without any message.
QHash<QString, Place> buildPlaces()
{
    QHash<QString, Place> p;
    p.insert(QStringLiteral("SpecialNote"), {71.81, 26.24, 616.06, 19, true, 'C'});
    p.insert(QStringLiteral("Run"), {456.88, 85.76, 80, 19, true, 'L'});
    // H1 to H12 in order: H1 to H3 fall in the Place, Country and Codex boxes, H4 and H5 in event
    // name and date, H6 to H8 in category, gender and event, H9 to H12 in the footer.
    const Place header[] = {
        {25.26, 146.32, 232, 16, false, 'C'},     {269.67, 146.32, 242.08, 16, false, 'C'},
        {533.73, 146.32, 143.15, 16, false, 'C'}, {115.97, 173.76, 300.44, 16, false, 'C'},
        {467.83, 173.76, 104, 16, false, 'C'},    {71.50, 198.43, 72, 16, false, 'C'},
        {266.83, 198.43, 72, 16, false, 'C'},     {469.50, 198.43, 72, 16, false, 'C'},
        {22.62, 824.22, 163.15, 16, false, 'C'},  {206.65, 821.73, 99.24, 16, false, 'C'},
        {325.04, 820.16, 91.68, 16, false, 'C'},  {430.87, 820.16, 242.87, 16, false, 'C'},
    };
    for (int i = 0; i < 12; ++i)
        p.insert(QStringLiteral("H") + QString::number(i + 1), header[i]);
    for (int r = 1; r <= RefereeDsqRowCount; ++r) {
        const double top = DsqTops[r - 1];
        const QString q = QStringLiteral("Q") + QString::number(r);
        // Some columns of the first one or two rows sit about a unit further right than in the
        // rows below.
        p.insert(q + QLatin1Char('A'), {r <= 2 ? 18.1 : 17.1, top, 36, 13, false, 'R'});
        p.insert(q + QLatin1Char('B'), {68.88, top, 193.98, 13, false, 'L'});
        p.insert(q + QLatin1Char('C'), {r <= 2 ? 267.87 : 266.87, top, 36.22, 13, false, 'L'});
        p.insert(q + QLatin1Char('D'), {r == 1 ? 310.09 : 309.87, top, 73.35, 13, false, 'C'});
        p.insert(q + QLatin1Char('E'), {r == 1 ? 394.48 : r == 2 ? 393.87 : 392.87, top, 143.56, 13, false, 'L'});
        p.insert(q + QLatin1Char('F'), {548.03, top, 128.44, 13, false, 'L'});
    }
    for (const MemoRow& row : MemoRows) {
        // For the first row (646 - 190) / 9 gives about 50.67, so Memo1 starts at 190, Memo2 at
        // about 240.67 and Memo10 at 646.
        const double step = (row.LastLeft - row.FirstLeft) / (row.Count - 1);
        for (int k = 0; k < row.Count; ++k)
            p.insert(QStringLiteral("Memo") + QString::number(row.First + k),
                     {row.FirstLeft + k * step, row.Top, MemoWidth, 13, false, 'R'});
    }
    return p;
}

const QHash<QString, Place>& places()
{
    // Built on the first call and not changed afterwards, so iterators into it stay valid between
    // calls.
    static const QHash<QString, Place> p = buildPlaces();
    return p;
}

// Shifts a box by the margin, about 37.8 units both ways. Each coordinate must pass through here
// exactly once.
QRectF onPaper(double left, double top, double width, double height)
{
    return QRectF(Margin + left, Margin + top, width, height);
}

// Appends items to a page it only refers to, so the page must outlive it.
class Drawing {
public:
    explicit Drawing(PreparedPage& page) : page(page) {}

    void rect(const QString& name, double left, double top, double right, double bottom)
    {
        DrawItem item;
        item.ItemKind = DrawItem::Rect;
        item.Name = name;
        item.Box = onPaper(left, top, right - left, bottom - top);
        page.Items << item;
    }
    // A horizontal line is a box of height 0 whose width is its length.
    void rule(double left, double top, double right)
    {
        DrawItem item;
        item.ItemKind = DrawItem::Line;
        item.Name = QStringLiteral("Rule");
        item.Box = onPaper(left, top, right - left, 0);
        page.Items << item;
    }
    void caption(const QString& text, double left, double top, double width, int pixelSize = 12, bool bold = false,
                 char align = 'L')
    {
        // ItemKind keeps its default here, as it does for the field texts.
        DrawItem item;
        item.Name = QStringLiteral("Caption");
        item.Box = onPaper(left, top, width, heightOf(pixelSize));
        item.Content = text;
        item.PixelSize = pixelSize;
        item.Bold = bold;
        item.Align = align;
        page.Items << item;
    }

private:
    PreparedPage& page;
};

// The form itself: frame, title, boxes, rules and captions.
void drawForm(Drawing& d)
{
    d.rect(QStringLiteral("Frame"), 6, 16, 690, 872);
    d.caption(QStringLiteral("Report by the Referee"), 0, 50, 696, 28, true, 'C');

    // Place, Country, Codex.
    const double row1[] = {12, 264, 522, 684};
    const char* const row1Captions[] = {"Place", "Country", "Codex"};
    for (int i = 0; i < 3; ++i) {
        d.rect(QStringLiteral("Box") + QLatin1String(row1Captions[i]), row1[i], 120, row1[i + 1], 170);
        d.caption(QLatin1String(row1Captions[i]), row1[i] + 4, 123, 120);
    }
    // Name of the Event, Date.
    d.rect(QStringLiteral("BoxEvent"), 12, 170, 420, 196);
    d.caption(QStringLiteral("Name of the Event"), 16, 176, 98);
    d.rect(QStringLiteral("BoxDate"), 420, 170, 684, 196);
    d.caption(QStringLiteral("Date"), 424, 176, 42);
    // Category, Gender, Event.
    const double row3[] = {12, 200, 420, 684};
    const char* const row3Captions[] = {"Category", "Gender", "Event"};
    const double row3CaptionLefts[] = {16, 214, 424};
    for (int i = 0; i < 3; ++i) {
        d.rect(QStringLiteral("Box") + QLatin1String(row3Captions[i]), row3[i], 196, row3[i + 1], 222);
        d.caption(QLatin1String(row3Captions[i]), row3CaptionLefts[i], 201, 50);
    }

    // The DSQ table.
    d.caption(QStringLiteral("Competitors disqualified according to the ICR"), 12, 223, 672, 12, true);
    // Six columns need seven boundaries: column c runs from DsqColumns[c] to DsqColumns[c + 1].
    for (int c = 0; c < 6; ++c) {
        d.rect(QStringLiteral("DsqHead%1").arg(c + 1), DsqColumns[c], DsqHeadingTop, DsqColumns[c + 1], DsqRowLines[0]);
        d.caption(QLatin1String(DsqHeadings[c]), DsqColumns[c] + 2, DsqHeadingTop + 2,
                  DsqColumns[c + 1] - DsqColumns[c] - 4, 12, true, 'C');
    }
    // Row r lies between DsqRowLines[r - 1] and DsqRowLines[r], so row 1 spans 254 to 286 and
    // holds its text at 259.97. More rows need more entries in DsqRowLines and DsqTops.
    for (int r = 1; r <= RefereeDsqRowCount; ++r)
        for (int c = 0; c < 6; ++c)
            d.rect(QStringLiteral("BoxQ%1%2").arg(r).arg(QLatin1Char(char('A' + c))), DsqColumns[c], DsqRowLines[r - 1],
                   DsqColumns[c + 1], DsqRowLines[r]);

    // The bib boxes: DNS, NPS, DNF.
    for (int b = 0; b < 8; ++b)
        d.rect(QStringLiteral("Band%1").arg(b + 1), 12, MemoBands[b][0], 684, MemoBands[b][1]);
    // The captions stand in bands 1, 4 and 5, whose rows have ten boxes and start further right to
    // leave room. Memo1 to Memo36 thus belong to DNS, 37 to 46 to NPS and 47 to 95 to DNF.
    d.caption(QStringLiteral("Did not start (DNS)"), 16, 587, 166, 12, true);
    d.caption(QStringLiteral("Not permitted to start (NPS)"), 16, 674, 166, 12, true);
    d.caption(QStringLiteral("Did not finish (DNF)"), 16, 703, 166, 12, true);
    for (const MemoRow& row : MemoRows) {
        const double step = (row.LastLeft - row.FirstLeft) / (row.Count - 1);
        // The loop variable is a reference into MemoRows, so the pointer difference is the row's
        // index; a copy would break this.
        const int band = int(&row - MemoRows);
        for (int k = 0; k < row.Count; ++k) {
            // Same spacing as in buildPlaces, so the frame follows its number: 4 units before the
            // text and 2 after it, 42 wide in all.
            const double left = row.FirstLeft + k * step;
            d.rect(QStringLiteral("BoxMemo%1").arg(row.First + k), left - 4, MemoBands[band][0] + 3,
                   left + MemoWidth + 2, MemoBands[band][1] - 3);
        }
    }

    // Time published, Deadline, Date, The Referee: the field on a rule with
    // the caption below.
    const double foot[][2] = {{16, 192}, {200, 312}, {318, 424}, {428, 680}};
    const char* const footCaptions[] = {"Time published", "Deadline", "Date", "The Referee"};
    d.rect(QStringLiteral("BoxFooter"), 12, 812, 684, 866);
    for (int i = 0; i < 4; ++i) {
        d.rule(foot[i][0], 845, foot[i][1]);
        d.caption(QLatin1String(footCaptions[i]), foot[i][0], 848, foot[i][1] - foot[i][0], 12, false, 'C');
    }
}

}  // namespace

// Gives a field's box on the paper, or an empty rectangle for an unknown name. "Run" gives about
// (494.68, 123.56), 80 wide and 23 high.
QRectF RefereeFieldBox(const QString& name)
{
    const auto it = places().constFind(name);
    if (it == places().constEnd())
        return QRectF();
    return onPaper(it->Left, it->Top, it->Width, heightOf(it->PixelSize));
}

PreparedReport PrepareRefereeReport(const RefereeReportFields& fields)
{
    PreparedReport report;
    report.Paper = QSizeF(PaperWidth, PaperHeight);
    report.MarginLeft = Margin;
    report.MarginTop = Margin;
    report.Letter = true;
    PreparedPage page;
    Drawing d(page);
    // The form goes in first, so its items precede the field texts in the page's list.
    drawForm(d);

    for (const QString& name : RefereeReportFields::FieldNames()) {
        const auto it = places().constFind(name);
        // An empty or hidden field adds nothing, but its printed box stays because drawForm has
        // already added it.
        if (it == places().constEnd() || !fields.Visible(name) || fields.Text(name).isEmpty())
            continue;
        DrawItem item;
        item.Name = name;
        item.Box = RefereeFieldBox(name);
        item.Content = fields.Text(name);
        item.PixelSize = it->PixelSize;
        item.Bold = it->Bold;
        item.Align = it->Align;
        if (name == QLatin1String("SpecialNote"))
            item.Color = Qt::red;
        page.Items << item;
        if (name == QLatin1String("Run")) {
            // The run is underlined.
            const double width =
                qMin(it->Width, QFontMetricsF(ReportFont(it->PixelSize, true)).horizontalAdvance(item.Content));
            DrawItem line;
            line.ItemKind = DrawItem::Line;
            line.Name = QStringLiteral("RunUnderline");
            // For 19 px text the line lies 20.5 units below the top of the box, still inside its
            // height of 23.
            line.Box = QRectF(item.Box.left(), item.Box.top() + it->PixelSize + 1.5, width, 0);
            page.Items << line;
        }
    }
    // The page joins the report only once all its items are in it.
    report.Pages << page;
    return report;
}
