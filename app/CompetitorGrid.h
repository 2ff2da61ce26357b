#pragma once
// The competitor grid of the main window: a table model over one race half
// (row r shows competitor slot r + 1), the column layout of each kind of
// race, the cell texts, the result-audit and hidden-competitor lines, and the
// refresh that the race library calls after every change to competitors.
//
// The layout and the texts are plain functions of the half and of the few
// window settings the grid reads (GridSettings), so they test without a
// display; the model only keeps the texts of the last refresh.

#include <QAbstractTableModel>
#include <QTableView>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "core/CompetitorLists.h"
#include "core/RaceRecords.h"

class QAction;
class QActionGroup;
class QMenu;
class TMainForm;

inline constexpr int CompGridWidthCount = 21;
using CompGridWidths = std::array<int32_t, CompGridWidthCount>;

// What the grid reads of the main window besides the race half.
struct GridSettings {
    // Alternate use of the last column: 0 Race Pts, 1 Amount Paid, 2 Custom 1,
    // 3 Custom 2, 4 Cross Reference 1, 5 Cross Reference 2, 6 Para Class.
    int AltColumnUse = 0;
    // The header's USCSA boxes: show the collegiate number / class.
    bool USCSAShowNumber = false;
    bool USCSAShowClass = false;
    // Course colours of dual races (left, right).
    QString LeftCourseColor = QStringLiteral("Red");
    QString RightCourseColor = QStringLiteral("Blue");
    // Title of column 2 (the governing body's abbreviation + "/FIS#").
    QString NumberColumnTitle = QStringLiteral("NAT#/FIS#");
};

// How the columns from 9 on are filled.
enum class GridKind { Judged, Cross, XCSingle, XCPursuit, XCOther, ThreeRuns, OneRun, TwoRuns };

struct GridColumn {
    QString Title;
    QString Hint;  // tooltip of the title; empty for none
};

struct GridLayout {
    GridKind Kind = GridKind::TwoRuns;
    std::vector<GridColumn> Columns;
    CompGridWidths Widths{};
    // Rounds of a cross event shown (0..5).
    int Rounds = 0;
};

// Title of an alternate use ("Race Pts" for 0 and anything unknown).
QString AltColumnTitle(int use);
// Cell text of uses 1..6; empty for use 0 (race points come from the
// refresh) and for anything unknown.
QString AltColumnText(const CompetitorType& competitor, int use);

// The layout for the half's header. widths are the base widths before the
// refresh; entries the race kind does not name keep their value. previous is
// the layout shown so far: a cross-country race of no known type keeps its
// columns.
GridLayout GridLayoutFor(const HeaderDataType& header, const GridSettings& settings, const CompGridWidths& widths,
                         const GridLayout& previous);

// "Result Audit: ..." for an alpine or masters race of 1 to 3 runs with at
// least one audited run; empty when the line is hidden.
QString ResultAuditText(const SexType& half);
// "N competitor(s) hidden"; empty for none.
QString HiddenCompetitorsText(int numberHidden);

// The cell texts of slot (1..NumberComps) for the layout. In a masters or
// cross-country race a MastersSex other than 'F' or 'M' is set to 'M' first.
// roundFault is set when the judged round or the cross rounds are outside
// their limits (those cells stay empty).
std::vector<QString> GridRowTexts(SexType& half, int slot, const GridLayout& layout, const GridSettings& settings,
                                  bool& roundFault);

// The grid's model: one row per competitor (one empty row without any),
// titles with their hints as tooltips.
class CompGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CompGridModel(QObject* parent = nullptr);

    // Rebuilds the layout from the half and drops every row's texts (one
    // model reset); the texts of a row are made from the half when first
    // asked for, so a refresh costs only the rows the view shows. widths are
    // updated with the entries the race kind names. The half must outlive
    // the next refresh.
    void Refresh(SexType& half, const GridSettings& settings, CompGridWidths& widths);

    const GridLayout& Layout() const { return layout_; }
    // One empty row behind the last competitor (a block moved behind the
    // last one is dropped there); the next refresh removes it.
    void AddEmptyRow();
    // The active row (0-based) is shown in bold; -1 for none.
    void SetActiveRow(int row);
    int ActiveRow() const { return activeRow_; }
    QString CellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    GridLayout layout_;
    GridSettings settings_;
    SexType* half_ = nullptr;  // nullptr: no competitors
    int activeRow_ = -1;
    mutable std::vector<std::vector<QString>> rows_;
};

// The grid's view. Every paint opens a rank table scope (scoring/Ranks.h):
// the rows a paint makes texts for rank against one table per code, made
// from the race as it is at that paint, instead of each ranked cell walking
// the whole half. Nothing changes a competitor while a paint runs.
class CompGridView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Rebuilds the main window's grid and the labels and buttons around it from
// the half. Does nothing without a main window.
void RefreshCompetitorGrid(SexType& half);

// The grid settings of the main window (the checked alternate use, ...).
GridSettings& MainGridSettings();
// Checks exactly the menu item of the use and refreshes the grid of the
// current half.
void SetAltColumnUse(int use);

// The "Alternate Use for "Race Pts" Column" sub-menu with its seven radio
// items (AltUseRacePts ... AltUseParaClass), made for the main window.
QMenu* CreateAltColumnUseMenu(QWidget* parent);

// The main window's view for the race library: the grid refresh and the
// status-bar count. Other main-window views build on it.
class MainFormGridViews : public MainWindowViews {
public:
    explicit MainFormGridViews(TMainForm& form) : form_(form) {}
    void RefreshCompetitorGrid() override;
    QString CompetitorCountPanelText() const override;
    void SetCompetitorCountPanelText(const QString& text) override;

protected:
    TMainForm& form_;
};
