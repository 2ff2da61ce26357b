#pragma once
// What an alpine timing screen shows, as plain values that the public
// boards, the announcer's copy and the companion snapshot read: the texts of
// its four grids, its status panels, its caption and the settings those
// readers follow. The window keeps it in step with what it draws; nothing
// outside the window reads the window's widgets.

#include <QString>
#include <array>
#include <vector>

// The default widths of the nine grid columns.
inline constexpr std::array<int, 9> ColWidthsDefault = {30, 40, 150, 40, 40, 40, 67, 67, 67};

// The cell texts of one grid, row by row.
class GridText {
public:
    int RowCount() const { return rows_; }
    int ColumnCount() const { return columns_; }
    // Empty outside the grid.
    QString Cell(int row, int column) const;
    // False (and nothing written) outside the grid or when the text is the same.
    bool SetCell(int row, int column, const QString& text);
    // Cells kept where they still fit, new ones empty.
    void SetSize(int rows, int columns);
    bool operator==(const GridText&) const = default;

private:
    int rows_ = 0;
    int columns_ = 0;
    std::vector<QString> cells_;
};

struct TimingScreenView {
    GridText StartGrid;
    GridText OnCourseGrid;
    GridText FinishedGrid;
    GridText LeadersGrid;
    // The status bar's panels, left to right: texts and widths in pixels.
    std::vector<QString> StatusTexts;
    std::vector<int> StatusWidths;
    QString Caption;
    // The board menu's "Club instead of Class" is checked (not saved).
    bool ClubInsteadOfClass = false;
    std::array<int, 9> ColWidths = ColWidthsDefault;
};
