/*
 * Holds the fixed layout of the race reports as two tables: the bands with their heights, and the
 * texts, frames, lines and pictures placed in them. buildObjects gathers the objects band by band
 * through small factory functions, with addJury and addForerunners for two of the denser bands,
 * and the result is kept in a static list built on first use. FindDesignObject looks names up
 * through an index of positions in that list, so names must be unique and the list must not change
 * once built. Tops start again in each band, while left edges are measured across the whole page.
 */
#include "reports/windows/ReportDesign.h"

#include <QHash>

namespace {

using B = DesignBandId;

// The base of the text objects. The kind stays at DesignObject's default, and colour, fill and
// vertical centring are left to the callers that need them.
DesignObject memo(const QString& name, B band, double left, double top, double width, double height, int px, bool bold,
                  char align, const QString& text = QString(), bool visible = true)
{
    DesignObject o;
    o.Name = name;
    o.Band = band;
    o.Left = left;
    o.Top = top;
    o.Width = width;
    o.Height = height;
    o.PixelSize = px;
    o.Bold = bold;
    o.Align = align;
    o.Text = text;
    o.Visible = visible;
    return o;
}

// A frame or a picture: a box of its own kind, no text.
DesignObject box(DesignObjectKind kind, const QString& name, B band, double left, double top, double width,
                 double height)
{
    DesignObject o;
    o.Name = name;
    o.Band = band;
    o.Kind = kind;
    o.Left = left;
    o.Top = top;
    o.Width = width;
    o.Height = height;
    return o;
}

DesignObject shape(const QString& name, B band, double left, double top, double width, double height)
{
    return box(DesignObjectKind::Shape, name, band, left, top, width, height);
}

// A rule from 40 to 680. The band is fixed to the page footer, so a line in another band cannot be
// made with this helper.
DesignObject line(const QString& name, double top)
{
    DesignObject o;
    o.Name = name;
    o.Band = B::PageFooter1;
    o.Kind = DesignObjectKind::Line;
    o.Left = 40;
    o.Top = top;
    o.Width = 640;
    return o;
}

DesignObject picture(const QString& name, B band, double left, double top, double width, double height)
{
    return box(DesignObjectKind::Picture, name, band, left, top, width, height);
}

// Jury headings: white on black.
DesignObject heading(const QString& name, double left, double top, double width, char align, const QString& text,
                     bool visible)
{
    DesignObject o = memo(name, B::JuryBand, left, top, width, 18.9, 12, false, align, text, visible);
    o.TextColor = Qt::white;
    o.Fill = Qt::black;
    o.VCenter = true;
    return o;
}

// RDHeight is for the jury band's cells and SmallHeight for small texts in other bands; they are
// equal now but can be changed separately.
constexpr double RDHeight = 15.12;
constexpr double SmallHeight = 15.12;
constexpr double TitleHeight = 18.9;

// Lays out the jury band in two columns that begin at 40 and 384. Objects that start hidden get a
// place here all the same, and some of them share space with visible ones.
void addJury(QList<DesignObject>& d)
{
    d << heading("JH1", 40, 1, 296.32, 'L', "Jury", true) << heading("JH2", 384, 0, 296.32, 'L', "Technical Data", true)
      << heading("JH3", 40, 103.17, 296.32, 'L', "Race Information", true)
      << heading("JH4", 384, 103.17, 296.32, 'L', "Race Information Run 2", false)
      << heading("JH5", 40, 183.17, 296.32, 'L', "Race Information Run 3", false)
      << heading("JH2C", 503, 0, 88.32, 'R', QString(), false) << heading("JH2B", 596, 0, 84.32, 'R', QString(), false)
      << heading("JH3B", 200, 103.17, 136.32, 'R', QString(), false)
      << heading("JH4B", 544, 103.17, 136.32, 'R', QString(), false);

    // Names a cell from its row number and part, so rd(5, "A", ...) adds RD5A. It holds the list
    // by reference and is used only inside this function.
    auto rd = [&](int n, const char* part, double left, double top, double width, char align, bool visible) {
        d << memo(QStringLiteral("RD%1%2").arg(n).arg(QLatin1String(part)), B::JuryBand, left, top, width, RDHeight, 11,
                  false, align, QString(), visible);
    };
    const double tops14[] = {21.22, 37.22, 53.22, 69.22};
    for (int i = 0; i < 4; ++i) {
        rd(i + 1, "A", 40, tops14[i], 110.82, 'L', true);
        rd(i + 1, "B", 160, tops14[i], 138.82, 'L', true);
        rd(i + 1, "C", 303, tops14[i], 30.82, 'L', true);
    }
    for (int n = 5; n <= 9; ++n) {
        // Rows are 16 apart: row 5 is at 21.22 and row 9 at 85.22. Part A of row 5 is narrower and
        // ends at 470.82, where the others end at 494.82.
        const double top = 21.22 + 16 * (n - 5);
        rd(n, "A", 384, top, n == 5 ? 86.82 : 110.82, 'L', true);
        rd(n, "B", 544, top, 134.82, 'R', true);
        rd(n, "C", 516, top, 22.82, 'R', false);
    }
    // Row 10 is placed by hand: its top is 104, not the 101.22 that the spacing of the loop would
    // give, which puts it nearly level with the JH3 heading. The hidden JH4 heading lies on the
    // same spot, so the two would overlap if both were shown.
    rd(10, "A", 384, 104, 110.82, 'L', true);
    rd(10, "B", 544, 104, 134.82, 'R', true);
    const double tops11[] = {125.22, 141.22, 157.22};
    // One pass fills rows 11 to 13 on the left and rows 14 to 16 on the right at the same tops.
    // The first row of each block has a wider part B that stops just short of its part C.
    for (int i = 0; i < 3; ++i) {
        rd(11 + i, "A", 40, tops11[i], 110.82, 'L', true);
        rd(11 + i, "B", 160, tops11[i], i == 0 ? 138.82 : 134.82, 'L', true);
        rd(14 + i, "A", 384, tops11[i], 110.82, 'L', true);
        rd(14 + i, "B", 504, tops11[i], i == 0 ? 138.82 : 134.82, 'L', true);
    }
    rd(11, "C", 303, 125.22, 30.82, 'L', true);
    rd(14, "C", 647, 125.22, 30.82, 'L', true);
    const double tops17[] = {205.22, 221.22, 237.22};
    // Rows 17 to 19 belong under the JH5 heading and start hidden with it. The last one ends at
    // 237.22 + 15.12 = 252.34, beyond the 196 listed as the height of JuryBand.
    for (int i = 0; i < 3; ++i) {
        rd(17 + i, "A", 40, tops17[i], 110.82, 'L', false);
        rd(17 + i, "B", 160, tops17[i], i == 0 ? 138.82 : 134.82, 'L', false);
    }
    rd(17, "C", 303, 205.22, 30.82, 'L', false);
    d << memo("NumCompsEdit", B::JuryBand, 40, 177.22, 586.82, RDHeight, 11, false, 'L')
      << memo("FEdit", B::JuryBand, 628, 177.22, 50.82, RDHeight, 11, false, 'L');
}

void addForerunners(QList<DesignObject>& d)
{
    const B b = B::ForerunnersBand;
    d << shape("Shape1", b, 40, 0, 640, 46) << memo("FR", b, 44, 2, 70, SmallHeight, 11, true, 'L', "Forerunners");
    // The third run's row starts at 44 and ends at 59.12, past both the frame's 46 and the band's
    // 54, so it starts hidden and only runs 1 and 2 are visible.
    const double tops[] = {16, 30, 44};
    for (int run = 1; run <= 3; ++run) {
        d << memo(QStringLiteral("FRR%1").arg(run), b, 44, tops[run - 1], 70, SmallHeight, 11, true, 'L',
                  QStringLiteral("Run %1:").arg(run), run < 3);
        const char letters[] = {'A', 'B', 'C'};
        const double lefts[] = {116, 320, 520};
        for (int k = 0; k < 3; ++k) {
            // Run 2 with letter B gives FR2B at 320 and its narrower companion FR2BC 116 further
            // right, at 436.
            const QString base = QStringLiteral("FR%1%2").arg(run).arg(QLatin1Char(letters[k]));
            d << memo(base, b, lefts[k], tops[run - 1], 112, SmallHeight, 11, false, 'L', QString(), run < 3)
              << memo(base + QLatin1Char('C'), b, lefts[k] + 116, tops[run - 1], 32, SmallHeight, 11, false, 'L',
                      QString(), run < 3);
        }
    }
}

// Where a band has a frame or a background, it is appended before the texts that lie over it, and
// the list keeps that order.
QList<DesignObject> buildObjects()
{
    QList<DesignObject> d;
    DesignObject p1 = picture("P1", B::TopGraphicBand, 39.06, 1, 640, 80);
    d << p1;

    const B t = B::TitleBand;
    d << memo("ReportTypeEdit", t, 217, 0, 280, TitleHeight, 13, true, 'C', "Report Type")
      << memo("RaceNameEdit", t, 139, 20, 440.28, TitleHeight, 12, true, 'C', "Race Name")
      << memo("SkiAreaEdit", t, 40, 37, 192, TitleHeight, 11, false, 'L', "Ski Area")
      << memo("EventTypeEdit", t, 232, 38, 256, TitleHeight, 12, true, 'C', "Event Type")
      << memo("DivisionEdit", t, 496, 37, 184, TitleHeight, 11, false, 'R', "Division")
      << memo("ClubEdit", t, 40, 55, 272, TitleHeight, 11, false, 'L', "Club")
      << memo("RunNumEdit", t, 318, 55, 84, TitleHeight, 12, true, 'C', "Run Num")
      << memo("DateEdit", t, 404, 55, 276, TitleHeight, 11, false, 'R', "Date");

    addJury(d);

    d << shape("HeadersShape", B::HeadersBand, 40, 0, 640, 26);
    // The sixteen headings are stacked on one spot with one width and only H1 is visible, so
    // showing another one calls for a place of its own.
    for (int n = 1; n <= 16; ++n)
        d << memo(QStringLiteral("H%1").arg(n), B::HeadersBand, 40, 5, 150, SmallHeight, 11, false, 'L', QString(),
                  n == 1);

    DesignObject bg = memo("MemoBG", B::MasterData1, 40, 0, 640, DataMemoHeight, 11, false, 'L');
    d << bg;
    for (int n = 1; n <= 16; ++n) {
        // Unlike MemoBG, which spans the row, these have neither position nor width yet. Each
        // carries its own name in brackets as its text, so MD3 holds [MD3].
        DesignObject md = memo(QStringLiteral("MD%1").arg(n), B::MasterData1, 0, 0, 0, DataMemoHeight, 11, false, 'L',
                               QStringLiteral("[MD%1]").arg(n));
        md.VCenter = true;
        d << md;
    }

    d << shape("TDShape", B::TDBand, 324, 0, 356, 32)
      << memo("TD1", B::TDBand, 327, 1, 348, SmallHeight, 11, false, 'L', "Technical Delegate:")
      << memo("TD2", B::TDBand, 327, 16, 348, SmallHeight, 11, true, 'L');

    addForerunners(d);

    const B c = B::CourseConditionsBand;
    d << shape("Shape3", c, 40, 0, 640, 32)
      << memo("CC1", c, 44, 0, 200, SmallHeight, 11, true, 'L', "Conditions on course")
      << memo("CC2", c, 44, 16, 104, SmallHeight, 11, false, 'L')
      << memo("CC3", c, 150, 16, 50, SmallHeight, 11, true, 'L', "Snow:")
      << memo("CC4", c, 202, 16, 92, SmallHeight, 11, false, 'L')
      << memo("CC5", c, 300, 16, 128, SmallHeight, 11, true, 'L', "Temperature - Start:")
      << memo("CC6", c, 429, 16, 56, SmallHeight, 11, false, 'L')
      << memo("CC7", c, 491, 16, 127, SmallHeight, 11, true, 'L', "Temperature - Finish:")
      << memo("CC8", c, 619, 16, 56, SmallHeight, 11, false, 'L');

    const B l = B::LegendBand;
    d << shape("Shape4", l, 40, 3, 640, 32) << memo("Legend", l, 44, 3, 100, SmallHeight, 11, true, 'L', "Legend:")
      << memo("LegendEdit", l, 44, 20, 632, SmallHeight, 11, false, 'L', "YB        Year of Birth");

    const B f = B::PageFooter1;
    // The hidden XtraLineEdit reaches from 44 to 59.12 and so crosses Line6 at 50; showing it
    // without moving or hiding that line would put the rule through its text.
    d << line("Line2", 4.56) << line("Line1", 27.02) << line("Line6", 50)
      << memo("FooterInfoEdit", f, 40, 7, 484.72, SmallHeight, 11, false, 'L')
      << memo("PageEdit", f, 528.38, 7, 151.07, SmallHeight, 11, false, 'R', "Page [Page#]/[TotalPages#]")
      << memo("DPEdit", f, 40, 31.4, 264, SmallHeight, 11, false, 'L')
      << memo("StampEdit", f, 300, 31.4, 180, SmallHeight, 11, false, 'C')
      << memo("TimingEdit", f, 483.4, 31.4, 196, SmallHeight, 11, false, 'R')
      << memo("XtraLineEdit", f, 40, 44, 640, SmallHeight, 11, false, 'C', QString(), false)
      << picture("Picture1", f, 40, 60, 200, 30) << picture("P2", f, 264, 60, 200, 30)
      << picture("P3", f, 478.11, 60, 200, 30);
    return d;
}

}  // namespace

// Built on the first call and shared afterwards, so references to its bands stay valid until the
// program ends.
const QList<DesignBand>& DesignBands()
{
    static const QList<DesignBand> bands = {
        {B::TopGraphicBand, "TopGraphicBand", 83.15, true},
        {B::TitleBand, "TitleBand", 76, false},
        {B::JuryBand, "JuryBand", 196, true},
        {B::HeadersBand, "HeadersBand", 29.67, false},
        {B::MasterData1, "MasterData1", DataRowHeight, false},
        {B::TDBand, "TDBand", 38, false},
        {B::ForerunnersBand, "ForerunnersBand", 54, false},
        {B::CourseConditionsBand, "CourseConditionsBand", 40, false},
        {B::LegendBand, "LegendBand", 48, false},
        {B::PageFooter1, "PageFooter1", 128, false},
    };
    return bands;
}

const DesignBand& FindDesignBand(DesignBandId id)
{
    for (const DesignBand& b : DesignBands())
        if (b.Id == id)
            return b;
    // An id that is not in the table yields the first band, TopGraphicBand, because a reference
    // has to refer to something.
    return DesignBands().front();
}

const QList<DesignObject>& DesignObjects()
{
    static const QList<DesignObject> objects = buildObjects();
    return objects;
}

const DesignObject* FindDesignObject(const QString& name)
{
    // Built once from the finished list. It stores positions rather than copies, and a repeated
    // name would keep just its last position, since insert replaces the earlier value.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const QList<DesignObject>& all = DesignObjects();
        for (int i = 0; i < all.size(); ++i)
            h.insert(all[i].Name, i);
        return h;
    }();
    const auto it = index.find(name);
    // The pointer leads into the static list, so the caller must not delete it. An unknown name
    // gives nullptr, and upper and lower case count as different.
    return it == index.end() ? nullptr : &DesignObjects()[*it];
}
