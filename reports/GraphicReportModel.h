#pragma once
// The graphic report as pure state: the row table that the report entry
// points fill, the five row styles, and what the reports set on the design's
// fields, lines and bands. The renderer reads this and lays out the pages;
// nothing here paints.
//
// A design field that no report has set keeps its design text: the model
// holds only what was set (an empty optional is "as designed"), so the
// renderer falls back to its design table. Texts go back to the design when
// a report clears its rows (ClearReportData), so an unset field never shows
// an earlier report's text; visibility, places and band heights persist
// until a setter changes them.
//
// Every routine catches its own errors and logs them (unit
// "PrintGraphicsNew").

#include <QString>
#include <map>
#include <optional>

#include "core/FixedArray.h"
#include "reports/ReportContext.h"

inline constexpr int MaxReportRows = 3000;
inline constexpr int ReportCellCount = 16;
inline constexpr int ReportStyleCount = 5;

struct ReportLineType {
    int Style = 1;
    FixedArray<QString, ReportCellCount> Cells;
    bool operator==(const ReportLineType&) const = default;
};

struct ReportDataType {
    int NumLines = 0;
    int MaxRowStyled = 0;
    FixedArray<ReportLineType, MaxReportRows> Lines;
};

struct ReportStyleItemType {
    int Left = 0;
    int Width = 0;
    bool Bold = false;
    QChar Justify = QLatin1Char('L');
    bool operator==(const ReportStyleItemType&) const = default;
};

struct ReportStyleType {
    int NumItems = 0;
    FixedArray<ReportStyleItemType, ReportCellCount> Items;
    bool operator==(const ReportStyleType&) const = default;
};

void ClearReportLine(ReportLineType& line);
void ClearStyleItem(ReportStyleItemType& item);
void ClearReportStyle(ReportStyleType& style);

// What a report set on one design field.
struct HeaderFieldState {
    std::optional<QString> Text;
    std::optional<bool> Visible;
    std::optional<double> Left;
    std::optional<double> Width;
    std::optional<double> Top;
    bool operator==(const HeaderFieldState&) const = default;
};

// Design heights of the bands the reports change (report units).
inline constexpr double JuryBandDesignHeight = 196;
inline constexpr double JuryBandThreeRunHeight = 276;
inline constexpr double TDBandDesignHeight = 38;
inline constexpr double ForerunnersBandDesignHeight = 54;
inline constexpr double ForerunnersBandThreeRunHeight = 68;
inline constexpr double ForerunnersShapeDesignHeight = 46;
inline constexpr double ForerunnersShapeThreeRunHeight = 60;
inline constexpr double CourseConditionsBandDesignHeight = 40;
inline constexpr double LegendBandDesignHeight = 48;
inline constexpr double NumCompsDesignTop = 177.22;
inline constexpr double NumCompsThreeRunTop = 257.22;

struct BandStates {
    double JuryBandHeight = JuryBandDesignHeight;
    double TDBandHeight = TDBandDesignHeight;
    double ForerunnersBandHeight = ForerunnersBandDesignHeight;
    double ForerunnersShapeHeight = ForerunnersShapeDesignHeight;
    double CourseConditionsBandHeight = CourseConditionsBandDesignHeight;
    double LegendBandHeight = LegendBandDesignHeight;
    bool ThreeRunHeader = false;
    bool ResultsLetterPage = false;
    bool operator==(const BandStates&) const = default;
};

class GraphicReportModel {
public:
    GraphicReportModel();

    // ------------------------------------------------------------ rows
    ReportDataType& ReportData() { return data_; }
    const ReportDataType& ReportData() const { return data_; }
    // NumLines 0, MaxRowStyled 0, every row cleared; the header fields' texts
    // back to the design.
    void ClearReportData();
    // Opens the next row (NumLines + 1) with the style and returns its
    // number; 0 when the table is full (the refusal is logged once per
    // report).
    int NewRow(int style = 1);
    // Cell n (1..16) of row (1..NumLines); a row of 0 (a refused row) is
    // passed over.
    void SetCell(int row, int cell, const QString& text);
    void SetRowStyle(int row, int style);

    // ------------------------------------------------------------ styles
    ReportStyleType& ReportStyle(int n);
    const ReportStyleType& ReportStyle(int n) const;
    void ClearReportStyles();
    // Defines the next column: Item 0 first starts the report afresh
    // (ResetGraphicReport); Item + 1; heading H<Item> := s at LeftPos, width
    // 150, shown; style 1 item Item := (LeftPos, Width, Bold, Justify);
    // LeftPos + Width + Padding.
    void SetField(int& item, int& leftPos, int width, int padding, bool bold, QChar justify, const QString& s);
    void SaveStyleItem(int styleNum, int item, int left, int width, bool bold, QChar justify);
    // Records the style applied now (the renderer applies per row).
    void SetReportStyle(int n);
    int AppliedStyle() const { return appliedStyle_; }
    // Letter page off, rows zeroed and cleared, headings H2..H16 hidden.
    void ResetGraphicReport();

    // ------------------------------------------------------------ design fields
    void SetHeaderField(const QString& fieldName, const QString& s, bool visible);
    void SetVisible(const QString& fieldName, bool visible);
    void SetLineVisible(const QString& lineName, bool visible);
    void SetAlpineCombinedFields(const QString& fieldName, double left, double width, bool visible);
    void SetFieldTop(const QString& fieldName, double top);
    // RD<n>A := a, RD<n>B := b with the visibility; RD<n>C := c when c is not
    // empty.
    void SetRaceData(int fieldNum, const QString& a, const QString& b, const QString& c, bool visible);
    void SetForNumRuns(int numRuns);
    void SetJuryBandVisible(bool visible);
    void SetThreeRunHeader(bool visible);
    void SetResultsLetterPage(bool letter);
    void SetBottomBands(bool tdVisible, bool othersVisible);

    // What is set on a field (an empty state for a field never set).
    HeaderFieldState Field(const QString& fieldName) const;
    const std::map<QString, HeaderFieldState>& Fields() const { return fields_; }
    std::optional<bool> LineVisible(const QString& lineName) const;
    const std::map<QString, bool>& Lines() const { return lines_; }
    const BandStates& Bands() const { return bands_; }

    // ------------------------------------------------------------ condensed lists
    // The kind of condensed list the menu command set (1..4; other values:
    // any other report).
    int CondensedNum = 0;
    // 3 when CondensedNum is 1 or 3, 1 otherwise.
    int CondensedNumAllowed() const;

    // The design and state back to start-up (tests).
    void Reset();

private:
    HeaderFieldState& FieldRef(const QString& name);
    void ClearRows();
    ReportDataType data_;
    FixedArray<ReportStyleType, ReportStyleCount> styles_;
    int appliedStyle_ = 0;
    bool fullLogged_ = false;
    std::map<QString, HeaderFieldState> fields_;
    std::map<QString, bool> lines_;
    BandStates bands_;
};

// The program's one graphic report.
GraphicReportModel& GraphicReport();

// ---------------------------------------------------------------- switches
// Set only for the duration of one graphic report command (or the penalty
// calculation's graphic rows); use the scope guards.
bool DoingGraphicsReport();
void SetDoingGraphicsReport(bool on);
bool DoingGraphicsPenaltyReport();
void SetDoingGraphicsPenaltyReport(bool on);

// Sets a switch for its lifetime and puts the previous value back on every
// path out.
class DoingGraphicsReportScope {
public:
    explicit DoingGraphicsReportScope(bool on = true);
    ~DoingGraphicsReportScope();
    DoingGraphicsReportScope(const DoingGraphicsReportScope&) = delete;
    DoingGraphicsReportScope& operator=(const DoingGraphicsReportScope&) = delete;

private:
    bool previous_;
};
class DoingGraphicsPenaltyReportScope {
public:
    explicit DoingGraphicsPenaltyReportScope(bool on = true);
    ~DoingGraphicsPenaltyReportScope();
    DoingGraphicsPenaltyReportScope(const DoingGraphicsPenaltyReportScope&) = delete;
    DoingGraphicsPenaltyReportScope& operator=(const DoingGraphicsPenaltyReportScope&) = delete;

private:
    bool previous_;
};

// ---------------------------------------------------------------- condensed choices
// CondensedFieldChoices[1..4]: eight letters Y/N per kind of condensed list,
// kept in the defaults file as CRS1..CRS4.
QString CondensedFieldChoice(int condensedNum);
void SetCondensedFieldChoice(int condensedNum, const QString& letters);
// An empty entry becomes "NNNNNYNN" for "Run 3 Condensed St", else
// "NNNNNNNN"; returns the entry.
QString EnsureCondensedFieldChoice(int condensedNum, const QString& title);
// Ticked boxes among Start #, Year of Birth, Club, Nation, Class and Seed
// Points, plus 1 for the run result and 2 for the run result with rank, each
// only while its box shows.
int NumCondensedSelected(const GraphicWindowChoices& choices);

// ---------------------------------------------------------------- file names
// A text made safe as a file name: / \ : * ? " < > | and control characters
// become "_", runs of dots and leading dots too.
QString SafeReportFileName(const QString& text);
// reportsDir/<RaceName> M|L <title>.pdf with the name made safe.
QString SuggestedPdfPath(const QString& reportsDir, const QString& raceName, int sex, const QString& title);
// graphicsDir joined with the file-name part of name alone; empty for an
// empty name.
QString ReportGraphicPath(const QString& graphicsDir, const QString& name);
// DataPath's "Reports" and "Report Graphics".
QString ReportsDirectory();
QString ReportGraphicsDirectory();
