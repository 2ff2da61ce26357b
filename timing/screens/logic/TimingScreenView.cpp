/*
 * Stores a grid's texts row by row in one vector, where a cell's index is row times column count
 * plus column; SetCell reports whether a text really changed, so a caller can skip needless
 * drawing.
 */
#include "timing/screens/logic/TimingScreenView.h"

QString GridText::Cell(int row, int column) const
{
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_)
        return {};
    return cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)];
}

bool GridText::SetCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_)
        return false;
    QString& cell = cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)];
    if (cell == text)
        return false;
    cell = text;
    return true;
}

void GridText::SetSize(int rows, int columns)
{
    // Negative sizes count as 0, which keeps the size_t product below from becoming huge.
    rows = rows < 0 ? 0 : rows;
    columns = columns < 0 ? 0 : columns;
    if (rows == rows_ && columns == columns_)
        return;
    std::vector<QString> cells(static_cast<size_t>(rows) * static_cast<size_t>(columns));
    // Cell still reads with the old column count, so the members may change only after this copy.
    for (int r = 0; r < rows && r < rows_; ++r)
        for (int c = 0; c < columns && c < columns_; ++c)
            cells[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)] = Cell(r, c);
    cells_ = std::move(cells);
    rows_ = rows;
    columns_ = columns;
}
