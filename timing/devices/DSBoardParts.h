#pragma once
// The parts the time-of-day windows and the logo slideshow are made of:
// Arial (Liberation Sans, of the same metrics, where Arial is missing) at a
// pixel height and plain-text labels on the boards' blue; the writes that
// leave a widget alone and the place beside the main window come with
// BoardWrites.h.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include "timing/devices/BoardWrites.h"

class QLabel;
class QWidget;

inline const QColor BoardBlue = QColor(0, 0, 255);
inline const QColor BoardYellow = QColor(255, 255, 0);
inline const QColor BoardWhite = QColor(255, 255, 255);

// Arial at pixelHeight (the height of its em, as the layouts give it).
QFont BoardFont(int pixelHeight);

// Fills widget's background with colour.
void PaintBackground(QWidget& widget, const QColor& colour);

// A label of the board: plain text (an "&" or a "<" shows as typed),
// transparent over the background, in colour, centred in geometry.
QLabel* BoardLabel(QWidget* parent, const QString& name, const QColor& colour, int pixelHeight, const QRect& geometry);
