#pragma once
// What the timing screens' windows do with their string grids and controls:
// a cell written only when its text changes (so a poll that redraws ten times
// a second leaves an unchanged screen alone), a cell's text, and a control
// made with its object name.

#include <QLatin1String>
#include <QString>

class QTableWidget;
class QWidget;

// Writes the cell only when its text differs; a cell outside the grid is
// left alone, and an empty text makes no item where there is none.
void SetCell(QTableWidget* grid, int row, int column, const QString& text);
// The cell's text; empty for a cell without an item.
QString CellText(const QTableWidget* grid, int row, int column);

template <typename T>
T* Named(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* w = new T(text, parent);
    w->setObjectName(QLatin1String(name));
    return w;
}
