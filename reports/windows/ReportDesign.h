#pragma once
// The design of the graphic reports: one A4 page of bands, each holding text
// fields (memos), frames, lines and pictures at fixed places, in report units
// of 1/96 inch measured from the top left corner of the printable area. The
// report code addresses every object by its name; what a report sets
// (texts, visibility, a few positions and band heights) lies over these
// design values.

#include <QColor>
#include <QList>
#include <QString>

enum class DesignBandId {
    TopGraphicBand,
    TitleBand,
    JuryBand,
    HeadersBand,
    MasterData1,
    TDBand,
    ForerunnersBand,
    CourseConditionsBand,
    LegendBand,
    PageFooter1,
};

enum class DesignObjectKind { Memo, Shape, Line, Picture };

struct DesignBand {
    DesignBandId Id;
    QString Name;
    double Height = 0;
    // Printed on the first page only (the top graphic and the jury block).
    bool FirstPageOnly = false;
};

struct DesignObject {
    QString Name;
    DesignBandId Band;
    DesignObjectKind Kind = DesignObjectKind::Memo;
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    int PixelSize = 11;
    bool Bold = false;
    // 'L', 'C' or 'R'.
    char Align = 'L';
    bool VCenter = false;
    QColor TextColor = Qt::black;
    // Invalid: no fill.
    QColor Fill;
    QString Text;
    bool Visible = true;
};

// Every band, in printing order.
const QList<DesignBand>& DesignBands();
const DesignBand& FindDesignBand(DesignBandId id);
// Every object of every band; objects of one band in drawing order.
const QList<DesignObject>& DesignObjects();
// The object of that name, nullptr when the design has none.
const DesignObject* FindDesignObject(const QString& name);

// Heights of a data row's band and of its memos.
inline constexpr double DataRowHeight = 17.8;
inline constexpr double DataMemoHeight = 18.9;
// The page and its margins (millimetres).
inline constexpr double PageMarginMm = 10.0;
inline constexpr double LetterBottomMarginMm = 12.7;
