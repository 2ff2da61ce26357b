#pragma once
// The impulse fix's rules: the timing log read once into trimmed lines and
// the times of day they carry, the markers of the lines that concern the
// competitor, the twenty-line page and its navigation, the hint for the line
// under the pointer, and the picks that take a line's time into run 1 or 2
// of a working copy. The window (TTODFixForm) only shows this state.
//
// The copy is the caller's: the window hands it back as it closed, and the
// caller writes it over the competitor only while the competitor's change
// stamp is still the one it copied (an impulse assigned meanwhile wins).

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/RaceRecords.h"

// The time of day of a trimmed timing-log line: for a line holding "tart ",
// "inish " or "ntermediate " and a ":", the blank-delimited word around its
// first ":" read by the time-of-day parser without a box; 0 for any other
// line and for a word the parser refuses.
int64_t TodFixLineTime(const QString& trimmedLine);

// What a line would do when picked.
enum class TodFixLineKind { None, Start, Finish, Intermediate };
// The kind by the hint's order: "tart ", else "inish ", else "ntermediate "
// followed by a digit 1..6 (intermediate is then that digit).
TodFixLineKind TodFixKindOf(const QString& line, int& intermediate);

// The hint panel for the line under the pointer.
enum class TodFixHintForm { Current, Valid, Mismatch };
enum class TodFixHintColour { Aqua, ButtonFace };
struct TodFixHint {
    TodFixHintForm Form = TodFixHintForm::Current;
    QString Label1, Label2, Label3;
    int Height = 0;
    TodFixHintColour Colour = TodFixHintColour::Aqua;
    int Top = 0;  // below the grid's top: row x 19 + 20
};

inline constexpr int TodFixRows = 20;
inline constexpr int TodFixRowPitch = 19;  // row height 18 plus the grid line
inline constexpr int TodFixPageStep = 19;
inline const QString TodFixAuditSource = QStringLiteral("Electronic Time (via TOD Fix)");

class TodFixModel {
public:
    // Reads the log (every line trimmed, its time), takes the copy and run
    // (1 or 2) and opens at the run's start when it has one.
    void Open(const CompetitorType& copy, int run, const QStringList& logLines);
    void LoadTimingLog(const QStringList& logLines);

    // Run 1 or 2: the labels change and the page moves to the run's start.
    void SetRun(int run);
    int SelectedRun() const { return Run; }
    const TimeType& CurrentRun() const { return FixComp.Time[Run]; }

    // "Bib: " + bib + "   " + name.
    QString CompLabelText() const;
    // The run's start and finish to the microsecond (empty for 0) and six
    // blanks before its result text.
    QString StartText() const;
    QString FinishText() const;
    QString ElapsedText() const;

    // Row 0..19 of the page: the marker column (empty when the line does not
    // concern the competitor and carries none of its times) and the line
    // (empty below the end of a short log).
    QString MarkerAt(int row) const;
    QString LineAt(int row) const;
    // The first marker that fits the line n of the log.
    QString MarkerOfLine(int n) const;

    // Navigation; LogStart stays within 0 and LinesInLog - 20.
    bool CanGoUp() const { return LogStart > 0; }
    bool CanGoDown() const { return LogStart < MaxLogStart(); }
    // Up 1, 10, 100 or a page (only when above 0), down likewise.
    void Up(int lines);
    void Down(int lines);
    int MaxLogStart() const;
    // Puts the first line carrying the time in the sixth row; unchanged when
    // no line carries it.
    void PositionAtTime(int64_t t);
    // The black bar's height within a grid of that height.
    int BarHeight(int gridHeight) const;

    // The hint for page row 0..19; none for a line without a time or kind.
    std::optional<TodFixHint> HintAt(int row) const;
    // Takes the time of page row 0..19 into the run; false when the line has
    // no time or no kind that can be picked.
    bool PickAt(int row);

    // Every pick of either run undone: the copy as it was given.
    void Revert();
    // The copy as the window closes: an audit line on each run whose result
    // text differs from the one at open.
    CompetitorType Close();

    CompetitorType FixComp;
    CompetitorType Original;
    int Run = 1;
    int LogStart = 0;
    int LinesInLog = 0;
    QStringList FixLogLines;
    std::vector<int64_t> FixLogTimes;
    QString OriginalTimeForAudit[3];  // runs 1 and 2

private:
    bool Concerns(const QString& line) const;
    void Clamp();
};
