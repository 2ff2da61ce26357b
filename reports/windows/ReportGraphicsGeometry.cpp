/*
 * Decides which picture a header or footer slot stands for and where it lands on a page preview. A
 * caller first turns a slot into a file name, size and offsets with ResolveReportGraphic, then
 * hands these and the loaded picture's size to ReportGraphicRect, which builds on the margin
 * functions. Nothing here keeps state or reads a file.
 */
#include "reports/windows/ReportGraphicsGeometry.h"

#include <QFileInfo>
#include <cmath>

int ReportGraphicsTopMargin(const QSize& preview) { return preview.height() * 15 / 100; }
int ReportGraphicsBottomMargin(const QSize& preview) { return preview.height() * 90 / 100; }
int ReportGraphicsLeftMargin(const QSize& preview) { return preview.width() * 10 / 100; }
int ReportGraphicsRightMargin(const QSize& preview) { return preview.width() * 90 / 100; }

ResolvedReportGraphic ResolveReportGraphic(const ReportImageType& slot, int position, const QString& country,
                                           bool fisLevel, bool windowShowing)
{
    ResolvedReportGraphic r;
    if (position == 6) {
        r.Draw = true;
        r.MakersLogo = true;
        r.Size = 50;
        return r;
    }
    if (slot.ImageName.isEmpty())
        return r;
    // A default slot brings its own size and offsets, and those stored in the slot are ignored. At
    // positions 2, 4 and 5 the word has no special meaning and goes on as an ordinary file name.
    if (slot.ImageName == u"default") {
        if (position == 1) {
            r.Draw = true;
            if (country == u"CAN") {
                r.FileName = QStringLiteral("AlpineCanada.png");
                r.Size = 75;
            } else {
                r.FileName = QStringLiteral("USSA.png");
                r.Size = 33;
                r.YOffset = 8;
            }
            return r;
        }
        if (position == 3) {
            r.Draw = windowShowing || fisLevel;
            if (r.Draw) {
                r.FileName = QStringLiteral("FIS.jpg");
                r.Size = 75;
            }
            return r;
        }
    }
    // Windows separators count too: a name from a race file made elsewhere.
    QString name = slot.ImageName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    r.FileName = QFileInfo(name).fileName();
    // A name ending in a separator leaves an empty file name, and the two dot names would point at
    // a folder, so none of these is drawn.
    r.Draw = !r.FileName.isEmpty() && r.FileName != u"." && r.FileName != u"..";
    r.Size = slot.Size;
    r.XOffset = slot.XOffset;
    r.YOffset = slot.YOffset;
    return r;
}

QRect ReportGraphicRect(const QSize& preview, const QSize& picture, int position, int size, int xOffset, int yOffset)
{
    // Also keeps the division by the picture's height below from meeting zero.
    if (picture.isEmpty() || preview.isEmpty())
        return {};
    const int w = preview.width();
    const int h = preview.height();
    const bool top = position <= 3;
    const int bandTop = top ? 0 : ReportGraphicsBottomMargin(preview);
    const int bandHeight = top ? ReportGraphicsTopMargin(preview) : h - bandTop;
    // On a 410 x 534 preview the top band is 80 high, so a 200 x 100 picture gets scale 0.8 and
    // fits as 160 x 80; size 75 draws it as 120 x 60. At position 1 without offsets it lands at x
    // 42, y 11.
    const double scale = static_cast<double>(bandHeight) / picture.height();
    const int fittedWidth = static_cast<int>(std::lround(picture.width() * scale));
    const int drawnWidth = static_cast<int>(std::lround(fittedWidth * size / 100.0));
    const int fittedHeight = static_cast<int>(std::lround(picture.height() * scale));
    const int drawnHeight = static_cast<int>(std::lround(fittedHeight * size / 100.0));

    int y = bandTop + (fittedHeight - drawnHeight) / 2 + 1 + yOffset * h / 500;
    if (y < 0)
        y = 0;
    if (y + drawnHeight > h)
        y = h - drawnHeight;

    const int left = ReportGraphicsLeftMargin(preview);
    const int right = ReportGraphicsRightMargin(preview);
    int x = 0;
    switch (position) {
    case 1:
    case 4: x = left + 1; break;
    case 2:
    case 5: x = left + (right - left) / 2 - drawnWidth / 2; break;
    default: x = right - drawnWidth; break;
    }
    x += xOffset * w / 500;
    if (x < 0)
        x = 0;
    if (x + drawnWidth > w)
        x = w - drawnWidth;
    return {x, y, drawnWidth, drawnHeight};
}

QSize ReportGraphicsPreviewSize(int zoom)
{
    // The product is taken in 64 bits so that a large zoom cannot overflow int before the
    // division.
    return {static_cast<int>(static_cast<qint64>(zoom) * 410 / 65536),
            static_cast<int>(static_cast<qint64>(zoom) * 534 / 65536)};
}
