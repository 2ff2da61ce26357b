/*
 * Builds a graphic report in memory: text rows, header fields addressed by name, column styles and
 * band heights, for other code to read back. SetField declares columns left to right, and its
 * first call empties the rows, so the columns have to be declared before NewRow, SetCell and
 * SetRowStyle fill the body. The band setters overwrite each other's heights and visibility, so
 * their order matters. Most operations on the model log an exception and go on instead of passing
 * it to the caller. The remaining functions hold the report mode switches, the condensed column
 * choices and the building of file paths.
 */
#include "reports/GraphicReportModel.h"

#include <QDir>
#include <QFileInfo>

#include "core/CodeTables.h"
#include "core/DataFolder.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "reports/ReportWording.h"

namespace {
const QString Unit = QStringLiteral("PrintGraphicsNew");

// The letter follows the number directly: RD(14, 'A') gives "RD14A".
QString RD(int n, char part) { return QStringLiteral("RD%1%2").arg(n).arg(QLatin1Char(part)); }
}  // namespace

void ClearReportLine(ReportLineType& line)
{
    line.Style = 1;
    for (int i = 1; i <= ReportCellCount; ++i)
        line.Cells[i].clear();
}

void ClearStyleItem(ReportStyleItemType& item) { item = ReportStyleItemType(); }

void ClearReportStyle(ReportStyleType& style)
{
    style.NumItems = 0;
    for (int i = 1; i <= ReportCellCount; ++i)
        ClearStyleItem(style.Items[i]);
}

GraphicReportModel::GraphicReportModel() = default;

void GraphicReportModel::ClearRows()
{
    // Rows beyond NumLines are clear already: only the used ones are.
    for (int r = 1; r <= data_.NumLines && r <= MaxReportRows; ++r)
        ClearReportLine(data_.Lines[r]);
    data_.NumLines = 0;
    data_.MaxRowStyled = 0;
    // Lets the next report log its own overflow; NewRow logs it just once between two clears.
    fullLogged_ = false;
}

void GraphicReportModel::ClearReportData()
{
    try {
        ClearRows();
        // Only the texts go: each field keeps its place and visibility, and styles, lines and
        // bands are untouched. Reset clears those as well.
        for (auto& [name, state] : fields_)
            state.Text.reset();
    }
    LOG_CATCH(Unit, 1)
}

// Returns the 1-based number of the new row, or 0 when the report is full or the step failed.
// SetCell and SetRowStyle ignore 0, so a caller can go on filling a row it did not get.
int GraphicReportModel::NewRow(int style)
{
    try {
        if (data_.NumLines >= MaxReportRows) {
            if (!fullLogged_) {
                fullLogged_ = true;
                LogError(Unit, 2, QStringLiteral("Report has more than %1 rows; the rest are left out").arg(MaxReportRows));
            }
            return 0;
        }
        const int row = ++data_.NumLines;
        // Clearing also sets style 1, so the requested style has to be assigned afterwards.
        ClearReportLine(data_.Lines[row]);
        data_.Lines[row].Style = style;
        return row;
    }
    LOG_CATCH(Unit, 3)
    return 0;
}

// The row should come from NewRow: writing a cell does not raise NumLines, and ClearRows empties
// rows only up to that count.
void GraphicReportModel::SetCell(int row, int cell, const QString& text)
{
    if (row <= 0)
        return;
    try {
        data_.Lines[row].Cells[cell] = text;
    }
    LOG_CATCH(Unit, 4)
}

void GraphicReportModel::SetRowStyle(int row, int style)
{
    if (row <= 0)
        return;
    try {
        data_.Lines[row].Style = style;
    }
    LOG_CATCH(Unit, 5)
}

ReportStyleType& GraphicReportModel::ReportStyle(int n) { return styles_[n]; }
const ReportStyleType& GraphicReportModel::ReportStyle(int n) const { return styles_[n]; }

void GraphicReportModel::ClearReportStyles()
{
    for (int s = 1; s <= ReportStyleCount; ++s)
        ClearReportStyle(styles_[s]);
    // 0 lies outside the styles 1 to ReportStyleCount, so no style counts as applied.
    appliedStyle_ = 0;
}

void GraphicReportModel::ResetGraphicReport()
{
    try {
        SetResultsLetterPage(false);
        // The rows only: the header fields a report has set before its
        // columns keep their texts.
        ClearRows();
        // Starts at H2, so H1 keeps its visibility here; when SetField is the caller, it shows H1
        // itself right afterwards.
        for (int h = 2; h <= ReportCellCount; ++h)
            SetVisible(QStringLiteral("H%1").arg(h), false);
    }
    LOG_CATCH(Unit, 6)
}

// Adds one column. Both item and leftPos are carried from call to call by the caller; item 0 marks
// the first column and starts a new report. With item 0, leftPos 10, width 50 and padding 5, H1 is
// placed at 10, item becomes 1 and the next column starts at 65.
void GraphicReportModel::SetField(int& item, int& leftPos, int width, int padding, bool bold, QChar justify,
                                  const QString& s)
{
    try {
        if (item == 0)
            ResetGraphicReport();
        ++item;
        HeaderFieldState& h = FieldRef(QStringLiteral("H%1").arg(item));
        h.Text = s;
        h.Left = leftPos;
        // The header's width is fixed; the column's own width goes only into the style item below
        // and into leftPos.
        h.Width = 150;
        h.Visible = true;
        // Columns are saved in style 1, the style that ClearReportLine gives a row.
        SaveStyleItem(1, item, leftPos, width, bold, justify);
        leftPos += width + padding;
    }
    LOG_CATCH(Unit, 7)
}

void GraphicReportModel::SaveStyleItem(int styleNum, int item, int left, int width, bool bold, QChar justify)
{
    try {
        ReportStyleType& style = styles_[styleNum];
        ReportStyleItemType& it = style.Items[item];
        it.Left = left;
        it.Width = width;
        it.Bold = bold;
        it.Justify = justify;
        // The count follows the highest item saved and does not shrink: saving item 3 and then
        // item 1 leaves it at 3.
        style.NumItems = std::max(style.NumItems, item);
    }
    LOG_CATCH(Unit, 8)
}

void GraphicReportModel::SetReportStyle(int n)
{
    try {
        (void)styles_[n];  // a style outside 1..5 fails here
        // Reached only if the lookup above succeeded, so a bad number leaves the earlier style
        // applied.
        appliedStyle_ = n;
    }
    LOG_CATCH(Unit, 9)
}

// A name not seen before gets a new field here, so the setters need no registration and a misspelt
// name raises no error.
HeaderFieldState& GraphicReportModel::FieldRef(const QString& name) { return fields_[name]; }

void GraphicReportModel::SetHeaderField(const QString& fieldName, const QString& s, bool visible)
{
    HeaderFieldState& f = FieldRef(fieldName);
    f.Text = s;
    f.Visible = visible;
}

void GraphicReportModel::SetVisible(const QString& fieldName, bool visible) { FieldRef(fieldName).Visible = visible; }

void GraphicReportModel::SetLineVisible(const QString& lineName, bool visible) { lines_[lineName] = visible; }

void GraphicReportModel::SetAlpineCombinedFields(const QString& fieldName, double left, double width, bool visible)
{
    HeaderFieldState& f = FieldRef(fieldName);
    f.Left = left;
    f.Width = width;
    f.Visible = visible;
}

void GraphicReportModel::SetFieldTop(const QString& fieldName, double top) { FieldRef(fieldName).Top = top; }

void GraphicReportModel::SetRaceData(int fieldNum, const QString& a, const QString& b, const QString& c, bool visible)
{
    SetHeaderField(RD(fieldNum, 'A'), a, visible);
    SetHeaderField(RD(fieldNum, 'B'), b, visible);
    // An empty c leaves the C field's text and visibility as they were, so a caller that wants it
    // shown blank passes a space.
    if (!c.isEmpty())
        SetHeaderField(RD(fieldNum, 'C'), c, visible);
}

// Sets the headings and race data fields for the number of runs. One run gives "Race Information"
// with JH4 hidden; two give "Race Information Run 1" and show JH4.
void GraphicReportModel::SetForNumRuns(int numRuns)
{
    try {
        SetHeaderField(QStringLiteral("JH1"), Language(QStringLiteral("Jury")), true);
        SetHeaderField(QStringLiteral("JH2"), Language(QStringLiteral("Technical Data")), true);
        SetHeaderField(QStringLiteral("JH3"),
                       Language(numRuns == 1 ? QStringLiteral("Race Information")
                                             : QStringLiteral("Race Information Run 1")),
                       true);
        SetHeaderField(QStringLiteral("JH4"), Language(QStringLiteral("Race Information Run 2")), numRuns >= 2);
        for (const char* name : {"JH2B", "JH2C", "JH3B", "JH4B"})
            SetVisible(QLatin1String(name), false);
        // RD5B starts further left than the next four but ends at the same right edge: 460 +
        // 218.82 and 544 + 134.82 are both 678.82.
        SetAlpineCombinedFields(RD(5, 'B'), 460, 218.82, true);
        for (int n = 6; n <= 9; ++n)
            SetAlpineCombinedFields(RD(n, 'B'), 544, 134.82, true);
        for (int n = 5; n <= 9; ++n)
            SetAlpineCombinedFields(RD(n, 'C'), 503, 10, false);
        const bool two = numRuns >= 2;
        // The space makes SetRaceData handle RD14C too; rows 15 and 16 pass an empty text and
        // leave their C fields alone.
        SetRaceData(14, QString(), QString(), QStringLiteral(" "), two);
        SetRaceData(15, QString(), QString(), QString(), two);
        SetRaceData(16, QString(), QString(), QString(), two);
    }
    LOG_CATCH(Unit, 10)
}

// Shows or hides the whole jury band. With true it also shows fields that SetForNumRuns hides,
// such as JH4 for one run or JH2B, so SetForNumRuns has to come after it.
void GraphicReportModel::SetJuryBandVisible(bool visible)
{
    try {
        // Must come first: it sets the jury band to its design height even when passed false,
        // which would undo a height of 0 set earlier.
        SetThreeRunHeader(false);
        bands_.JuryBandHeight = visible ? JuryBandDesignHeight : 0;
        for (int j = 1; j <= 4; ++j)
            SetVisible(QStringLiteral("JH%1").arg(j), visible);
        for (int n = 1; n <= 16; ++n) {
            SetVisible(RD(n, 'A'), visible);
            SetVisible(RD(n, 'B'), visible);
        }
        for (int n : {1, 2, 3, 4, 11, 14, 5, 6, 7, 8, 9})
            SetVisible(RD(n, 'C'), visible);
        for (const char* name : {"NumCompsEdit", "FEdit", "JH2B", "JH2C", "JH3B", "JH4B"})
            SetVisible(QLatin1String(name), visible);
    }
    LOG_CATCH(Unit, 11)
}

// Switches between the three-run layout and the normal one. It also drops the letter page and
// resets the forerunners heights, so SetResultsLetterPage and SetBottomBands belong after it.
void GraphicReportModel::SetThreeRunHeader(bool visible)
{
    try {
        SetResultsLetterPage(false);
        SetVisible(QStringLiteral("JH5"), visible);
        for (int n = 17; n <= 19; ++n) {
            SetVisible(RD(n, 'A'), visible);
            SetVisible(RD(n, 'B'), visible);
        }
        SetVisible(RD(17, 'C'), visible);
        for (const char* name : {"FRR3", "FR3A", "FR3AC", "FR3B", "FR3BC", "FR3C", "FR3CC"})
            SetVisible(QLatin1String(name), visible);
        bands_.ThreeRunHeader = visible;
        bands_.JuryBandHeight = visible ? JuryBandThreeRunHeight : JuryBandDesignHeight;
        SetFieldTop(QStringLiteral("NumCompsEdit"), visible ? NumCompsThreeRunTop : NumCompsDesignTop);
        SetFieldTop(QStringLiteral("FEdit"), visible ? NumCompsThreeRunTop : NumCompsDesignTop);
        bands_.ForerunnersBandHeight = visible ? ForerunnersBandThreeRunHeight : ForerunnersBandDesignHeight;
        bands_.ForerunnersShapeHeight = visible ? ForerunnersShapeThreeRunHeight : ForerunnersShapeDesignHeight;
    }
    LOG_CATCH(Unit, 12)
}

void GraphicReportModel::SetResultsLetterPage(bool letter) { bands_.ResultsLetterPage = letter; }

void GraphicReportModel::SetBottomBands(bool tdVisible, bool othersVisible)
{
    bands_.TDBandHeight = tdVisible ? TDBandDesignHeight : 0;
    if (othersVisible) {
        // The height depends on the current header layout, so showing the band again restores the
        // right one of the two.
        bands_.ForerunnersBandHeight = bands_.ThreeRunHeader ? ForerunnersBandThreeRunHeight : ForerunnersBandDesignHeight;
        bands_.ForerunnersShapeHeight =
            bands_.ThreeRunHeader ? ForerunnersShapeThreeRunHeight : ForerunnersShapeDesignHeight;
        bands_.CourseConditionsBandHeight = CourseConditionsBandDesignHeight;
        bands_.LegendBandHeight = LegendBandDesignHeight;
    } else {
        bands_.ForerunnersBandHeight = 0;
        bands_.CourseConditionsBandHeight = 0;
        bands_.LegendBandHeight = 0;
    }
}

// Returns a copy, and a default state for an unknown name, without adding that name to the map as
// FieldRef would.
HeaderFieldState GraphicReportModel::Field(const QString& fieldName) const
{
    const auto it = fields_.find(fieldName);
    return it == fields_.end() ? HeaderFieldState() : it->second;
}

std::optional<bool> GraphicReportModel::LineVisible(const QString& lineName) const
{
    const auto it = lines_.find(lineName);
    // No value means the line was never set, which a caller can tell from a line set to hidden.
    if (it == lines_.end())
        return std::nullopt;
    return it->second;
}

int GraphicReportModel::CondensedNumAllowed() const { return CondensedNum == 1 || CondensedNum == 3 ? 3 : 1; }

void GraphicReportModel::Reset()
{
    ClearReportData();
    ClearReportStyles();
    fields_.clear();
    lines_.clear();
    bands_ = BandStates();
    CondensedNum = 0;
}

// The one shared model, made on the first call and never deleted, so it can still be used while
// the program shuts down.
GraphicReportModel& GraphicReport()
{
    static GraphicReportModel* model = new GraphicReportModel();
    return *model;
}

// ---------------------------------------------------------------- switches

namespace {
bool doingGraphics = false;
bool doingGraphicsPenalty = false;
}  // namespace

bool DoingGraphicsReport() { return doingGraphics; }
void SetDoingGraphicsReport(bool on) { doingGraphics = on; }
bool DoingGraphicsPenaltyReport() { return doingGraphicsPenalty; }
void SetDoingGraphicsPenaltyReport(bool on) { doingGraphicsPenalty = on; }

// Remembers the value it replaces, so scopes can nest: after an inner false inside an outer true,
// the switch is true again, also when an exception ends the inner scope.
DoingGraphicsReportScope::DoingGraphicsReportScope(bool on) : previous_(doingGraphics) { doingGraphics = on; }
DoingGraphicsReportScope::~DoingGraphicsReportScope() { doingGraphics = previous_; }
DoingGraphicsPenaltyReportScope::DoingGraphicsPenaltyReportScope(bool on) : previous_(doingGraphicsPenalty)
{
    doingGraphicsPenalty = on;
}
DoingGraphicsPenaltyReportScope::~DoingGraphicsPenaltyReportScope() { doingGraphicsPenalty = previous_; }

// ---------------------------------------------------------------- condensed choices

QString CondensedFieldChoice(int condensedNum)
{
    try {
        return PeripheralSettings().CRS[condensedNum];
    }
    LOG_CATCH(Unit, 13)
    return QString();
}

void SetCondensedFieldChoice(int condensedNum, const QString& letters)
{
    try {
        PeripheralSettings().CRS[condensedNum] = letters;
    }
    LOG_CATCH(Unit, 14)
}

// Returns the stored letters, storing a default first if there are none. An entry that could not
// be read also comes back empty and is treated the same way.
QString EnsureCondensedFieldChoice(int condensedNum, const QString& title)
{
    QString entry = CondensedFieldChoice(condensedNum);
    if (entry.isEmpty()) {
        entry = title == QLatin1String("Run 3 Condensed St") ? QStringLiteral("NNNNNYNN") : QStringLiteral("NNNNNNNN");
        SetCondensedFieldChoice(condensedNum, entry);
    }
    return entry;
}

int NumCondensedSelected(const GraphicWindowChoices& c)
{
    int n = 0;
    for (int i : {1, 2, 3, 4, 5, 8})
        if (c.Condensed[i])
            ++n;
    // Choices 6 and 7 count only while visible, and 7 counts double. With 2, 6 and 7 chosen and
    // both visible the result is 1 + 1 + 2 = 4; with 7 hidden it is 2.
    if (c.Condensed[6] && c.CondensedVisible[6])
        n += 1;
    if (c.Condensed[7] && c.CondensedVisible[7])
        n += 2;
    return n;
}

// ---------------------------------------------------------------- file names

QString SafeReportFileName(const QString& text)
{
    QString s = SafeFileNameComponent(text);
    // Only leading dots are replaced, up to the first other character: "..a.b" becomes "__a.b". A
    // name starting with a dot would be a hidden file on Unix systems.
    for (QChar& c : s) {
        if (c != QLatin1Char('.'))
            break;
        c = QLatin1Char('_');
    }
    return s;
}

QString SuggestedPdfPath(const QString& reportsDir, const QString& raceName, int sex, const QString& title)
{
    // Sex 1 gives M and any other value L: "Cup", 2 and "Results" give "Cup L Results".
    const QString name = raceName + (sex == 1 ? QStringLiteral(" M ") : QStringLiteral(" L ")) + title;
    return QDir(reportsDir).filePath(SafeReportFileName(name) + QStringLiteral(".pdf"));
}

QString ReportGraphicPath(const QString& graphicsDir, const QString& name)
{
    // A name from a race file may carry another computer's folders (either
    // separator): only its last part joins the graphics folder.
    QString plain = name;
    // QFileInfo splits on backslashes only on Windows, so they are turned first;
    // "C:\Pics\logo.png" then yields "logo.png" on every platform.
    plain.replace(QLatin1Char('\\'), QLatin1Char('/'));
    plain = QFileInfo(plain).fileName();
    // A name ending in a separator leaves nothing, and the dot names would mean the graphics
    // folder or its parent; the caller gets an empty path for these.
    if (plain.isEmpty() || plain == QLatin1String(".") || plain == QLatin1String(".."))
        return QString();
    return QDir(graphicsDir).filePath(plain);
}

QString ReportsDirectory() { return QDir(DataPath()).filePath(QStringLiteral("Reports")); }
QString ReportGraphicsDirectory() { return QDir(DataPath()).filePath(QStringLiteral("Report Graphics")); }
