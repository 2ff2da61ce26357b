/*
 * Lets a competitor's start, finish and intermediate times be replaced by times read from the
 * timing log. Open reads the log into two parallel lists, lines and times, and copies the
 * competitor; the page, marker, hint and pick methods then work from LogStart plus a row. Picks
 * change the working copy FixComp, while Original stays as given for Revert. Close compares the
 * result texts with those noted at opening and returns the copy, so Open has to come first.
 */
#include "timing/screens/logic/TodFix.h"

#include <algorithm>
#include <limits>

#include "core/ErrorLog.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "scoring/AuditLines.h"
#include "scoring/ResultTexts.h"

namespace {

const char* const Unit = "TODFix";

// The first letter is left out so that "Start " and "start " both match; the closing blank keeps a
// longer word such as "started" from matching.
const QString StartWord = QStringLiteral("tart ");
const QString FinishWord = QStringLiteral("inish ");
const QString IntermediateWord = QStringLiteral("ntermediate ");

// The division drops what is below a millisecond, so 65,432,987 us gives 65,432 ms. Clamping comes
// before the cast because a difference outside the 32-bit range would otherwise wrap.
int32_t ToMs(int64_t micro)
{
    const int64_t ms = micro / 1000;
    return static_cast<int32_t>(
        std::clamp<int64_t>(ms, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A pick sets TIME only on a run with a start and a later finish, else DNF
// once it has a start; DSQ, DNQ, NPS and the combined statuses stay.
void SettleStatus(TimeType& run)
{
    if (run.Status != 0 && run.Status != 1 && run.Status != 2)
        return;
    // A run without a start passes both branches and keeps its status, even when it has a finish.
    if (run.MicroStart != 0 && run.MicroFinish != 0 && run.MicroFinish > run.MicroStart)
        run.Status = 1;
    else if (run.MicroStart != 0)
        run.Status = 2;
}

}  // namespace

int64_t TodFixLineTime(const QString& line)
{
    try {
        if (!line.contains(StartWord) && !line.contains(FinishWord) && !line.contains(IntermediateWord))
            return 0;
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return 0;
        // In "Start received  10:15:30.250" the first colon is at 18, the blank before it at 15
        // and no blank follows, so the word runs from 16 to the line's end at 28. With no blank
        // before the colon lastIndexOf gives -1 and the word starts at 0.
        const int from = line.lastIndexOf(QLatin1Char(' '), colon) + 1;
        int to = line.indexOf(QLatin1Char(' '), colon);
        if (to < 0)
            to = static_cast<int>(line.size());
        QString token = line.mid(from, to - from);
        int64_t micro = 0;
        QString error;
        if (!ParseTimeOfDayTextQuietly(token, micro, error))
            return 0;
        return micro;
    }
    LOG_CATCH(Unit, 1)
    return 0;
}

TodFixLineKind TodFixKindOf(const QString& line, int& intermediate)
{
    intermediate = 0;
    if (line.contains(StartWord))
        return TodFixLineKind::Start;
    if (line.contains(FinishWord))
        return TodFixLineKind::Finish;
    const int at = line.indexOf(IntermediateWord);
    if (at >= 0 && at + IntermediateWord.size() < line.size()) {
        const QChar digit = line.at(at + IntermediateWord.size());
        if (digit >= QLatin1Char('1') && digit <= QLatin1Char('6')) {
            intermediate = digit.digitValue();
            return TodFixLineKind::Intermediate;
        }
    }
    return TodFixLineKind::None;
}

void TodFixModel::LoadTimingLog(const QStringList& logLines)
{
    LinesInLog = static_cast<int>(logLines.size());
    FixLogLines.clear();
    FixLogLines.reserve(LinesInLog);
    // A time of 0 marks a line without a usable time. The list keeps one entry per line, so the
    // same index serves both lists.
    FixLogTimes.assign(static_cast<size_t>(LinesInLog), 0);
    for (int i = 0; i < LinesInLog; ++i) {
        FixLogLines << logLines[i].trimmed();
        FixLogTimes[static_cast<size_t>(i)] = TodFixLineTime(FixLogLines.back());
    }
}

void TodFixModel::Open(const CompetitorType& copy, int run, const QStringList& logLines)
{
    // The log has to be loaded before PositionAtTime, which searches FixLogTimes.
    LoadTimingLog(logLines);
    Original = copy;
    FixComp = copy;
    // Any run number but 2 counts as 1, which keeps the index into Time in range.
    Run = run == 2 ? 2 : 1;
    LogStart = 0;
    if (CurrentRun().MicroStart != 0)
        PositionAtTime(CurrentRun().MicroStart);
    // Both runs' texts are noted, as SetRun can move to the other run before Close compares them.
    for (int r = 1; r <= 2; ++r)
        OriginalTimeForAudit[r] = RunResultText(FixComp, r);
}

void TodFixModel::SetRun(int run)
{
    Run = run == 2 ? 2 : 1;
    if (CurrentRun().MicroStart != 0)
        PositionAtTime(CurrentRun().MicroStart);
}

QString TodFixModel::CompLabelText() const
{
    return QStringLiteral("Bib: ") + FixComp.Bib + QStringLiteral("   ") + FixComp.Name;
}

QString TodFixModel::StartText() const { return FormatMicroseconds(CurrentRun().MicroStart, 15); }
QString TodFixModel::FinishText() const { return FormatMicroseconds(CurrentRun().MicroFinish, 15); }
QString TodFixModel::ElapsedText() const { return QStringLiteral("      ") + RunResultText(FixComp, Run); }

bool TodFixModel::Concerns(const QString& line) const
{
    // The blank after the bib keeps bib 1 from matching "Bib 12"; the blank added to the line's
    // end lets a bib that closes the line match too.
    const QString wanted = QStringLiteral("BIB ") + FixComp.Bib + QLatin1Char(' ');
    return (QLatin1Char(' ') + line.toUpper() + QLatin1Char(' ')).contains(wanted);
}

QString TodFixModel::MarkerOfLine(int n) const
{
    if (n < 0 || n >= LinesInLog)
        return QString();
    const int64_t t = FixLogTimes[static_cast<size_t>(n)];
    const TimeType& run = CurrentRun();
    // An impulse the run does not have is 0 as well, so without this test lines without a time
    // would be marked as the start of a run that has none.
    if (t != 0) {
        if (t == run.MicroStart)
            return QStringLiteral("   Start->>");
        if (t == run.MicroFinish)
            return QStringLiteral("  Finish->>");
        for (int k = 1; k <= 6; ++k)
            if (t == run.MicroInterval[k])
                return QStringLiteral("   Int %1 ->>").arg(k);
    }
    return Concerns(FixLogLines[n]) ? QStringLiteral("   =====>>") : QString();
}

QString TodFixModel::MarkerAt(int row) const { return MarkerOfLine(LogStart + row); }

QString TodFixModel::LineAt(int row) const
{
    const int n = LogStart + row;
    return n >= 0 && n < LinesInLog ? FixLogLines[n] : QString();
}

int TodFixModel::MaxLogStart() const { return std::max(0, LinesInLog - TodFixRows); }

void TodFixModel::Clamp() { LogStart = std::clamp(LogStart, 0, MaxLogStart()); }

void TodFixModel::Up(int lines)
{
    if (LogStart > 0)
        LogStart -= lines;
    // Clamp corrects an overshoot: at LogStart 7 a step of 10 gives -3, which becomes 0.
    Clamp();
}

void TodFixModel::Down(int lines)
{
    LogStart += lines;
    Clamp();
}

void TodFixModel::PositionAtTime(int64_t t)
{
    const auto it = std::find(FixLogTimes.begin(), FixLogTimes.end(), t);
    if (it == FixLogTimes.end())
        return;
    LogStart = static_cast<int>(it - FixLogTimes.begin()) - 5;
    Clamp();
}

int TodFixModel::BarHeight(int gridHeight) const
{
    if (LinesInLog <= TodFixRows)
        return 0;
    // LogStart runs from 0 to LinesInLog - TodFixRows, so the bar grows from nothing to the full
    // grid: 120 lines, LogStart 50 and a grid of 380 give 190. Multiplying first, in 64 bits,
    // avoids losing the fraction or overflowing, and the return above rules out a zero divisor.
    return static_cast<int>(static_cast<int64_t>(LogStart) * gridHeight / (LinesInLog - TodFixRows));
}

std::optional<TodFixHint> TodFixModel::HintAt(int row) const
{
    try {
        const int n = LogStart + row;
        if (row < 0 || row >= TodFixRows || n >= LinesInLog)
            return std::nullopt;
        const int64_t t = FixLogTimes[static_cast<size_t>(n)];
        if (t == 0)
            return std::nullopt;
        int k = 0;
        const TodFixLineKind kind = TodFixKindOf(FixLogLines[n], k);
        if (kind == TodFixLineKind::None)
            return std::nullopt;
        const TimeType& run = CurrentRun();
        TodFixHint hint;
        hint.Top = row * TodFixRowPitch + 20;
        const auto current = [&](const QString& text) {
            hint.Form = TodFixHintForm::Current;
            hint.Label1 = text;
            hint.Height = 29;
        };
        const auto valid = [&](const QString& first, const QString& elapsed, const QString& third) {
            hint.Form = TodFixHintForm::Valid;
            hint.Label1 = first;
            hint.Label2 = elapsed;
            hint.Label3 = third;
            hint.Height = 65;
        };
        const auto mismatch = [&](const QString& first, const QString& second) {
            hint.Form = TodFixHintForm::Mismatch;
            hint.Label1 = first;
            hint.Label2 = second;
            hint.Height = 47;
            hint.Colour = TodFixHintColour::ButtonFace;
        };
        switch (kind) {
        case TodFixLineKind::Start:
            // A missing finish is 0, so no start lies before it and the hint takes the mismatch
            // form.
            if (t == run.MicroStart)
                current(QStringLiteral("This is the current Start Time"));
            else if (t < run.MicroFinish)
                valid(QStringLiteral("This Start creates a valid elapsed of"),
                      FormatMilliseconds(ToMs(run.MicroFinish - t), 27),
                      QStringLiteral("Click on line to use this Start Time..."));
            else
                mismatch(QStringLiteral("This does not match the Finish Time"),
                         QStringLiteral("Click to use this Start Time anyway"));
            break;
        case TodFixLineKind::Finish:
            if (t == run.MicroFinish)
                current(QStringLiteral("This is the current Finish"));
            else if (run.MicroStart != 0 && t > run.MicroStart)
                valid(QStringLiteral("This Finish creates a valid elapsed of"),
                      FormatMilliseconds(ToMs(t - run.MicroStart), 27),
                      QStringLiteral("Click on line to use this Finish..."));
            else
                mismatch(QStringLiteral("This does not match the Start Time"),
                         QStringLiteral("Click to use this Finish Time anyway"));
            break;
        case TodFixLineKind::Intermediate:
            // TodFixKindOf gives Intermediate only together with a digit 1 to 6, so k is a valid
            // index here.
            if (t == run.MicroInterval[k])
                current(QStringLiteral("This is the current Intermediate %1").arg(k));
            else if (run.MicroStart != 0 && t > run.MicroStart)
                valid(
                    QStringLiteral("This Intermediate creates a valid time"),
                    QStringLiteral("to Intermediate %1 of ").arg(k) + FormatMilliseconds(ToMs(t - run.MicroStart), 10),
                    QStringLiteral("Click on line to use this Intermediate..."));
            else
                mismatch(QStringLiteral("This does not match the Start Time"),
                         QStringLiteral("Click to use this Intermediate anyway"));
            break;
        case TodFixLineKind::None: return std::nullopt;
        }
        return hint;
    }
    LOG_CATCH(Unit, 2)
    return std::nullopt;
}

bool TodFixModel::PickAt(int row)
{
    try {
        const int n = LogStart + row;
        if (row < 0 || row >= TodFixRows || n >= LinesInLog)
            return false;
        const int64_t t = FixLogTimes[static_cast<size_t>(n)];
        if (t == 0)
            return false;
        const QString& line = FixLogLines[n];
        TimeType& run = FixComp.Time[Run];
        // The words are tested in the order TodFixKindOf uses, so a pick does what the hint for
        // the same row announced.
        if (line.contains(StartWord)) {
            run.MicroStart = t;
            SettleStatus(run);
            return true;
        }
        if (line.contains(FinishWord)) {
            run.MicroFinish = t;
            SettleStatus(run);
            return true;
        }
        const int at = line.indexOf(QStringLiteral("ntermediate"));
        if (at >= 0 && line.contains(IntermediateWord)) {
            // "ntermediate " is 12 characters long, so at + 12 is the digit. An intermediate does
            // not call SettleStatus, which looks at the start and finish alone.
            const int64_t k = StrToInt64Safe(line.mid(at + 12, 1));
            if (k >= 1 && k <= 6) {
                run.MicroInterval[static_cast<int>(k)] = t;
                return true;
            }
        }
        return false;
    }
    LOG_CATCH(Unit, 3)
    return false;
}

void TodFixModel::Revert() { FixComp = Original; }

CompetitorType TodFixModel::Close()
{
    try {
        // Texts are compared, not times, so a change that does not show in the result leaves no
        // audit line. This has to happen before the copy is returned, as the lines belong to its
        // runs.
        for (int r = 1; r <= 2; ++r)
            if (RunResultText(FixComp, r) != OriginalTimeForAudit[r])
                AddAuditLine(FixComp.Time[r], RunResultWithDSQReason(FixComp, r), TodFixAuditSource);
    }
    LOG_CATCH(Unit, 4)
    return FixComp;
}
