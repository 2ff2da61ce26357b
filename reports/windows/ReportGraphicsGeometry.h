#pragma once
// Where the report header and footer graphics go on a page preview: the
// margins, the picture each slot stands for (the "default" slots resolved),
// and the rectangle a picture of a slot is drawn into. Plain functions over
// sizes, so the rules are tested without a display.

#include <QRect>
#include <QSize>
#include <QString>

#include "core/RaceRecords.h"

// The margins of a preview: 15 % and 90 % of its height, 10 % and 90 % of
// its width (multiplied first, then divided).
int ReportGraphicsTopMargin(const QSize& preview);
int ReportGraphicsBottomMargin(const QSize& preview);
int ReportGraphicsLeftMargin(const QSize& preview);
int ReportGraphicsRightMargin(const QSize& preview);

// The picture of one position (1 top left, 2 top middle, 3 top right, 4
// bottom left, 5 bottom middle, 6 bottom right: the maker's logo).
struct ResolvedReportGraphic {
    bool Draw = false;
    // The file's name in the report graphics folder; empty for the maker's
    // logo.
    QString FileName;
    bool MakersLogo = false;
    int Size = 0;
    int XOffset = 0;
    int YOffset = 0;
};

// Position 6 is the maker's logo at size 50; an empty slot draws nothing;
// "default" at position 1 is "AlpineCanada.png" (75) in a Canadian race,
// else "USSA.png" (33, YOffset 8); "default" at position 3 is "FIS.jpg" (75)
// only while the window shows or the half is at a FIS level. Any other name
// is cut to its file name, so a name from another computer's race file never
// leaves the graphics folder.
ResolvedReportGraphic ResolveReportGraphic(const ReportImageType& slot, int position, const QString& country,
                                           bool fisLevel, bool windowShowing);

// The rectangle of a picture of the given size at a position with the slot's
// size (percent of the band) and offsets (1/500 of the preview), fitted to
// its band (top band 0..top margin for positions 1 to 3, bottom band bottom
// margin..height for 4 to 6) and kept inside the preview.
QRect ReportGraphicRect(const QSize& preview, const QSize& picture, int position, int size, int xOffset, int yOffset);

// The preview's size at a zoom (16.16 fixed point): 410 x 534 times it.
QSize ReportGraphicsPreviewSize(int zoom);
