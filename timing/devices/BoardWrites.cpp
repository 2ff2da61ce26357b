/*
 * Compares what a widget shows with what is asked before it writes, and reports whether it wrote.
 */
#include "timing/devices/BoardWrites.h"

#include <QApplication>
#include <QLabel>
#include <QTableWidgetItem>
#include <QWidget>

bool SetTextIfDifferent(QLabel* label, const QString& text)
{
    // Only this writer accepts a null pointer, which counts as nothing written.
    if (!label || label->text() == text)
        return false;
    label->setText(text);
    return true;
}

void ShowTimeCells(const std::array<QLabel*, 8>& cells, const QString& text)
{
    // "12:34" fills cells 0 to 4 and blanks 5 to 7; characters past the eighth are not shown.
    for (int k = 0; k < 8; ++k)
        SetTextIfDifferent(cells[k], k < text.size() ? QString(text[k]) : QString());
}

bool SetVisibleIfDifferent(QWidget* widget, bool visible)
{
    // isHidden() is the widget's own flag, so it also answers correctly for a child whose window
    // is not on screen yet, where isVisible() would be false.
    if (widget->isHidden() != visible)
        return false;
    widget->setVisible(visible);
    return true;
}

bool SetCellTextIfDifferent(QTableWidgetItem* item, const QString& text)
{
    if (item->text() == text)
        return false;
    item->setText(text);
    return true;
}

bool SetForegroundIfDifferent(QTableWidgetItem* item, const QColor& colour)
{
    if (item->foreground().color() == colour)
        return false;
    item->setForeground(colour);
    return true;
}

void PlaceBesideMainWindow(QWidget& window)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != &window && w->objectName() == QLatin1String("MainForm")) {
            window.move(w->pos() + QPoint(30, 30));
            return;
        }
    }
}
