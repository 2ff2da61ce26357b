/*
 * Helpers that give the scoreboard windows a common look, setting colours through each widget's
 * own palette.
 */
#include "timing/devices/DSBoardParts.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

QFont BoardFont(int pixelHeight)
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    // A pixel size, not a point size, keeps the text's height independent of the screen's DPI
    // setting.
    font.setPixelSize(pixelHeight);
    return font;
}

void PaintBackground(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    // Without this a child widget would not paint its Window colour.
    widget.setAutoFillBackground(true);
}

QLabel* BoardLabel(QWidget* parent, const QString& name, const QColor& colour, int pixelHeight, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(BoardFont(pixelHeight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAutoFillBackground(false);
    // Fixed geometry: the label is not put into a layout here.
    label->setGeometry(geometry);
    return label;
}
