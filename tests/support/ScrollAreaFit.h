#pragma once
// Which scroll bars a scroll area shows for its content at its present size,
// worked out from the content's minimum size as the area itself does once it
// is on screen. Window tests draw without showing, and then the areas never
// lay their bars out.

#include <QScrollArea>
#include <QStyle>

struct ScrollBarsNeeded {
    bool Horizontal = false;
    bool Vertical = false;
};

inline ScrollBarsNeeded ScrollBarsFor(const QScrollArea& area)
{
    ScrollBarsNeeded out;
    if (!area.widget())
        return out;
    const int frame = 2 * area.frameWidth();
    const int width = area.width() - frame;
    const int height = area.height() - frame;
    const int bar = area.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &area);
    const QSize need = area.widget()->minimumSizeHint().expandedTo(area.widget()->minimumSize());
    out.Vertical = need.height() > height;
    out.Horizontal = need.width() > width - (out.Vertical ? bar : 0);
    if (out.Horizontal && !out.Vertical)
        out.Vertical = need.height() > height - bar;
    return out;
}

// Sets the bars to what the area shows on screen, for a picture.
inline void ShowScrollBarsAsOnScreen(QScrollArea& area)
{
    const ScrollBarsNeeded bars = ScrollBarsFor(area);
    area.setHorizontalScrollBarPolicy(bars.Horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(bars.Vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}
