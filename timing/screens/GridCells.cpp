/*
 * Reads and writes single cells of a table widget, in which a cell that was never filled has no
 * item object.
 */
#include "timing/screens/GridCells.h"

#include <QTableWidget>

void SetCell(QTableWidget* grid, int row, int column, const QString& text)
{
    if (row < 0 || row >= grid->rowCount() || column < 0 || column >= grid->columnCount())
        return;
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        if (text.isEmpty())
            return;
        // The grid takes ownership of the new item and deletes it.
        grid->setItem(row, column, new QTableWidgetItem(text));
        return;
    }
    if (item->text() != text)
        item->setText(text);
}

QString CellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}
