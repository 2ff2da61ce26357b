#pragma once
// The layout engine of the graphic reports: the design, what a report set in
// it and the filled rows become pages of draw items, which one paint routine
// (ReportPainter.h) puts on any paint device. Units are report units (1/96
// inch) from the top left corner of the paper.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <array>
#include <optional>

#include "reports/windows/ReportDesign.h"

// ---------------------------------------------------------------- what a report fills
struct GraphicRow {
    // 1..5; a cleared row has style 1.
    int Style = 1;
    // Cells 1..16 at index 0..15; an empty cell shows nothing.
    std::array<QString, 16> Cells;
};

struct GraphicStyleItem {
    int Left = 0;
    int Width = 0;
    bool Bold = false;
    // 'R' right, 'C' centred, anything else left.
    QChar Justify = QLatin1Char('L');
};

struct GraphicStyle {
    // Items 1..NumItems are shown, the others never.
    int NumItems = 0;
    std::array<GraphicStyleItem, 16> Items;
};

// What a report changed on one design object; unset parts keep the design's.
struct FieldOverride {
    std::optional<QString> Text;
    std::optional<bool> Visible;
    std::optional<double> Left;
    std::optional<double> Top;
    std::optional<double> Width;
    std::optional<double> Height;
};

struct GraphicRenderInput {
    QHash<QString, FieldOverride> Fields;
    // Band heights by band name; a band of height 0 is left out with its objects.
    QHash<QString, double> BandHeights;
    QList<GraphicRow> Rows;
    // Styles 1..5 at index 0..4.
    std::array<GraphicStyle, 5> Styles;
    bool Zebra = true;
    bool LetterPage = false;
    // Pictures by object name ("P1", "P2", "P3", "Picture1"); a null image
    // leaves the place empty.
    QHash<QString, QImage> Pictures;
};

// ---------------------------------------------------------------- the prepared report
struct DrawItem {
    enum Kind { Text, Fill, Rect, Line, Image };
    Kind ItemKind = Text;
    // The design object it comes from ("MD3", "MemoBG", "Line1" ...).
    QString Name;
    QRectF Box;
    QString Content;
    int PixelSize = 11;
    bool Bold = false;
    // 'L', 'C' or 'R'.
    char Align = 'L';
    bool VCenter = false;
    QColor Color = Qt::black;
    QImage Picture;
    // 0-based data row of a data band's item, else -1.
    int Row = -1;
};

struct PreparedPage {
    QList<DrawItem> Items;
};

struct PreparedReport {
    // Paper size in report units and the printable area's top left corner.
    QSizeF Paper;
    double MarginLeft = 0;
    double MarginTop = 0;
    bool Letter = false;
    QList<PreparedPage> Pages;
};

// Light grey of the shaded rows.
QColor ZebraColor();
// The maker's logo of the footer's left picture.
QImage MakerLogoImage();

// Height of the printable area of an A4 (or letter) page in report units.
double PrintableHeight(bool letter);

// The design object with the report's changes applied.
DesignObject EffectiveObject(const GraphicRenderInput& input, const DesignObject& design);
double EffectiveBandHeight(const GraphicRenderInput& input, const DesignBand& band);

// Lays the report out: bands in order, rows page by page, the summary block
// kept together at the foot of the last page, then "[Page#]" and
// "[TotalPages#]" filled in.
PreparedReport PrepareReport(const GraphicRenderInput& input);

// Every text of a page joined by newlines, in drawing order (tests, find).
QString PageText(const PreparedPage& page);
