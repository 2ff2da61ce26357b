/*
 * Collects judges' keypad scores on a list of lines, one per bib with the newest on top, and turns
 * a line into a stored judged run once it is accepted. TimerStep drives the work:
 * ProcessKeyPadScores drains the waiting rows, SetJudgeScore fills the cells, and a row with judge
 * 0 leads to AcceptRow, which writes the run into the current half, refreshes totals and leaders
 * and may write the XML update. The click handlers reach the same AcceptRow by hand. Because the
 * timer goes on while a prompt is open, line numbers and references into lines_ do not outlive a
 * prompt; the bib does.
 */
#include "scoring/KeyPadScoring.h"

#include <algorithm>

#include "core/ChangeStamps.h"
#include "core/CompetitorLists.h"
#include "core/Cp1252.h"
#include "core/DataFolder.h"
#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/Prompt.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "core/SafeSave.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "platform/SettingsStore.h"
#include "scoring/Judged.h"
#include "scoring/KeyPadSeams.h"
#include "scoring/ScoringState.h"

namespace {

const QString Unit = QStringLiteral("KeyPad");
constexpr int32_t MsPerDay = 86400000;
// The Dak frame of a rider's line and of the leader series.
constexpr int DakRowFrame = 3;
constexpr int DakSeriesFrame = 4;
constexpr int DakSinglePageChoice = 3;
constexpr int LeadersPerPage = 5;
constexpr int BlanksPerMissingLeader = 30;

const HeaderDataType& Header() { return CurrentHalf().NonComp.Header; }

// Throws outside 1..6, because the count bounds loops over the six judge cells and Score[1..6]. A
// caller's catch then logs the fault instead of running past them.
int NumJudges()
{
    const int n = Header().SnowboardNumJudges;
    if (n < 1 || n > 6)
        throw ERangeError("Range check error");
    return n;
}

int CurrentRound() { return Header().SnowboardCurrentRound; }

// The position of a bib's competitor in the current half; 0 when none.
int PositionOf(const QString& bib)
{
    int index = 0;
    return FindCompetitorByBib(CurrentHalf(), bib, index) ? index : 0;
}

// The best column carries the rank in brackets, as in "85.50 (1)". Each bracket becomes one blank,
// so the length and with it the column positions stay as they were.
QString Blanked(QString text)
{
    text.replace(QLatin1Char('('), QLatin1Char(' '));
    text.replace(QLatin1Char(')'), QLatin1Char(' '));
    return text;
}

// Works character by character into a new text, so an ampersand it has just written is not escaped
// a second time. The double quote is replaced only for attribute values.
QString EscapeXml(const QString& text, bool attribute)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            out += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            out += QStringLiteral("&gt;");
        else if (attribute && c == QLatin1Char('"'))
            out += QStringLiteral("&quot;");
        else
            out += c;
    }
    return out;
}

// Only the value is escaped. The name goes out as it stands, so it must already be a valid element
// name.
QString Element(const QString& name, const QString& value)
{
    return QLatin1Char('<') + name + QLatin1Char('>') + EscapeXml(value, false) + QStringLiteral("</") + name +
           QLatin1Char('>');
}


}  // namespace

// ---------------------------------------------------------------- texts

std::array<QString, KeyPadGridColumns> KeyPadGridHeadings(int numJudges)
{
    std::array<QString, KeyPadGridColumns> h{
        QStringLiteral("Bib"),        QStringLiteral("Name"),       QStringLiteral("   - A -"),
        QStringLiteral("   - B -"),   QStringLiteral("   - C - "),  QStringLiteral("   - D - "),
        QStringLiteral("   - E - "),  QStringLiteral("   - F - "),  QStringLiteral(" Score"),
        QStringLiteral(" status"),    QString(),                    QStringLiteral("Dak"),
        QStringLiteral("Rem"),        QStringLiteral("Best")};
    // Judge j sits in column j + 1. With 3 judges this clears columns 5, 6 and 7 (D, E and F); A
    // to C keep their headings whatever the count.
    for (int j = 4; j <= 6; ++j)
        if (numJudges < j)
            h[static_cast<std::size_t>(j + 1)].clear();
    return h;
}

std::array<QString, KeyPadLeaderColumns> KeyPadLeaderHeadings(int bestOf)
{
    // The run headings are blanked on the same conditions on which FillLeaderGrids leaves the run
    // cells empty; the two have to change together.
    return {QStringLiteral("Bib"),
            QStringLiteral("Name"),
            QStringLiteral("  Run 1"),
            bestOf > 1 ? QStringLiteral("  Run 2") : QString(),
            bestOf > 2 ? QStringLiteral("  Run 3") : QString(),
            QStringLiteral("   Best")};
}

QString KeyPadStatusClockText(int32_t timeOfDayMs)
{
    // The modulo folds a time beyond one day back into it. 47109000 ms is 47109 s, hour 13, shown
    // as "1:05:09 pm"; hour 0 shows as 12 am and hour 12 as 12 pm.
    const int seconds = (timeOfDayMs / 1000) % 86400;
    const int hour = seconds / 3600;
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    return QString::number(hour12) + QLatin1Char(':') + ZeroPadInt(seconds / 60 % 60, 2) + QLatin1Char(':') +
           ZeroPadInt(seconds % 60, 2) + (hour < 12 ? QStringLiteral(" am") : QStringLiteral(" pm")) + Spaces(6);
}

QString KeyPadUpdateTimeText(int32_t timeOfDayMs)
{
    const int seconds = (timeOfDayMs / 1000) % 86400;
    // 24-hour clock with no leading zero on the hour: 32707000 ms gives "9:05:07".
    return QString::number(seconds / 3600) + QLatin1Char(':') + ZeroPadInt(seconds / 60 % 60, 2) + QLatin1Char(':') +
           ZeroPadInt(seconds % 60, 2);
}

QString EventUpdateFileName()
{
    QString path;
    SettingsReadString(ProgramSettingsKey, EventUpdateFileSetting, path);
    // The path starts empty, so a setting that yields nothing or only blanks falls back to the
    // default name in the data folder. Trimming serves the test alone; a path that is set is
    // returned as stored.
    if (path.trimmed().isEmpty())
        return DataPath() + QStringLiteral("Skerrow2.xml");
    return path;
}

// Integer division drops the last digit instead of rounding it: 8557 becomes 855 and shows as
// 85.5. The cell therefore can't give the score back, which is why a line keeps Hundredths beside
// its texts.
QString KeyPadJudgeCellText(int32_t hundredths) { return FixedToStr(hundredths / 10, 5, 1); }

bool KeyPadLine::Empty() const
{
    // Looks at the texts only; Hundredths play no part.
    return std::all_of(Cells.begin(), Cells.end(), [](const QString& c) { return c.isEmpty(); });
}

// ---------------------------------------------------------------- lines

KeyPadScoring::KeyPadScoring() : TimeOfDay([] { return TimeOfDayMs(); }), lines_(1), leaderRows_(KeyPadLeaderRows)
{
    // Gives the rows their full set of empty cells, so a reader may index any column before the
    // first FillLeaderGrids.
    for (QStringList& row : leaderRows_)
        row = QStringList(KeyPadLeaderColumns, QString());
}

const KeyPadLine& KeyPadScoring::Line(int n) const
{
    // Lines count from 1 while the vector counts from 0. A number outside 1..LineCount() throws,
    // and the public routines that catch log it.
    if (n < 1 || n > LineCount())
        throw ERangeError("Range check error");
    return lines_[static_cast<std::size_t>(n - 1)];
}

// Shares the range check of the const version. The cast is valid because this is a non-const
// member, so the line it reaches is not a const object.
KeyPadLine& KeyPadScoring::line(int n) { return const_cast<KeyPadLine&>(Line(n)); }

// Returns a reference into lines_, which an insertion or removal invalidates. Copy the text if the
// list may change while it is needed.
const QString& KeyPadScoring::Cell(int n, int column) const
{
    if (column < 0 || column >= KeyPadGridColumns)
        throw ERangeError("Range check error");
    return Line(n).Cells[static_cast<std::size_t>(column)];
}

// The topmost match wins and 0 means none. Only the cell is trimmed; the bib is compared as
// passed, so callers trim typed or displayed text first.
int KeyPadScoring::FindLine(const QString& bib) const
{
    for (int n = 1; n <= LineCount(); ++n)
        if (TrimText(Cell(n, KeyPadBibCol)) == bib)
            return n;
    return 0;
}

void KeyPadScoring::InsertLineOnTop()
{
    // The list holds at least one line, and a lone blank one stands for an empty list. That one is
    // reused, so no blank line is left below the first bib. It is replaced whole because Empty()
    // does not look at Hundredths.
    if (LineCount() > 1 || !lines_.front().Empty())
        lines_.insert(lines_.begin(), KeyPadLine{});
    else
        lines_.front() = KeyPadLine{};
}

void KeyPadScoring::NewLine(const QString& bib)
{
    InsertLineOnTop();
    KeyPadLine& l = line(1);
    l.Cells[KeyPadBibCol] = bib;
    // A bib without a competitor still gets its line, so its scores can be seen; it merely has no
    // name and no best result.
    if (const int pos = PositionOf(bib)) {
        l.Cells[KeyPadNameCol] = CurrentHalf().Comps[pos].Name;
        RefreshBestColumn();
    }
    // The creation time in ms of the day, kept as text; UpdateWaitTimes reads it back to work out
    // how long the line has waited.
    line(1).Cells[KeyPadMadeCol] = QString::number(TimeOfDay());
}

void KeyPadScoring::SetJudgeScore(int n, int judge, int32_t hundredths)
{
    // Judge 1 goes to column 2. With two sets of three judges, judge 4 becomes 4 - 3 + 1 = 2, so
    // the second set fills the same cells as the first. Judge 0 is the OK row and must not come
    // here: it would give column 1 and throw.
    int column = judge + 1;
    if (TwoSetsOfJudges && judge > Header().SnowboardNumJudges)
        column = judge - Header().SnowboardNumJudges + 1;
    if (column < KeyPadFirstJudgeCol || column > KeyPadLastJudgeCol)
        throw ERangeError("Range check error");
    KeyPadLine& l = line(n);
    // The cell shows the shortened text while Hundredths keeps the exact score that AcceptRow
    // stores. Both must be set together. The stored run does not change until the line is
    // accepted.
    l.Cells[static_cast<std::size_t>(column)] = KeyPadJudgeCellText(hundredths);
    l.Hundredths[static_cast<std::size_t>(column - KeyPadFirstJudgeCol)] = hundredths;
}

bool KeyPadScoring::ReadyForOK(int n) const
{
    try {
        const int judges = NumJudges();
        // Checks columns 2 to judges + 1, so 2..6 for five judges. What counts is that a cell has
        // text: a score of zero shows as a number and is present, a cleared cell is not.
        for (int c = KeyPadFirstJudgeCol; c <= judges + 1; ++c)
            if (Cell(n, c).isEmpty())
                return false;
        return true;
    }
    // After a fault, such as a judge count out of range, the answer is false and the line is not
    // accepted.
    LOG_CATCH(Unit, 1)
    return false;
}

// Expects the caller to have checked ReadyForOK; a missing score would be stored as whatever
// Hundredths holds. Later steps read the run back from the current half, so it must be stored
// before the score text, the best column and the update lines are made. For an unknown bib nothing
// is stored and the status stays, yet the announcer is still told.
void KeyPadScoring::AcceptRow(int n)
{
    try {
        const QString bib = Cell(n, KeyPadBibCol);
        if (const int pos = PositionOf(TrimText(bib))) {
            CompetitorType& comp = CurrentHalf().Comps[pos];
            // RunIndex counts from 0, the runs from 1.
            JudgedRunType& run = comp.HalfPRound[CurrentRound()].Run[RunIndex + 1];
            const int judges = NumJudges();
            const KeyPadLine& l = Line(n);
            // The scores are gathered in a separate record and assigned only when they have passed
            // the range check. A bad value for judge 3 thus can't leave the stored run with two
            // new scores and the rest old.
            JudgedRunType scored;
            for (int k = 1; k <= judges; ++k) {
                const int32_t value = l.Hundredths[static_cast<std::size_t>(k - 1)];
                // The stored score is an unsigned 16-bit number, so 655.35 points is the most it
                // takes. Without the check the cast would wrap: 65536 would be stored as 0.
                if (value < 0 || value > 65535)
                    throw ERangeError(QStringLiteral("Score out of range for bib %1, judge %2: %3")
                                          .arg(TrimText(bib))
                                          .arg(k)
                                          .arg(value));
                scored.Score[k] = static_cast<uint16_t>(value);
            }
            scored.Status = 1;
            run = scored;
            StampCompetitorChange(comp);

            line(n).Cells[KeyPadScoreCol] = JudgedRunStatusText(run);
            line(n).Cells[KeyPadStatusCol] = KeyPadTexts::StatusOK;
            // Without AutoToDak an accepted score takes the mark off, so SendRowToDak stops
            // sending that rider until a line is marked again.
            if (!AutoToDak)
                clearDakMarks();
            // Has to follow the store, since totals and ranks are computed from the current half.
            RefreshBestColumn();
            if (ResultsToSkerrow)
                WriteEventUpdateFile(pos);
        }
        if (KeyPadSeams().AnnouncerShowing())
            KeyPadSeams().AnnouncerAddToRecent(Cell(n, KeyPadBibCol));
    }
    LOG_CATCH(Unit, 2)
}

void KeyPadScoring::UpdateWaitTimes()
{
    try {
        const int32_t now = TimeOfDay();
        for (KeyPadLine& l : lines_) {
            QString& status = l.Cells[KeyPadStatusCol];
            const int64_t made = StrToInt64Safe(l.Cells[KeyPadMadeCol]);
            // Until a line is accepted its status cell shows the waiting time, so a text other
            // than OK means the line is still open. A line without a creation time is left alone.
            if (status == KeyPadTexts::StatusOK || made == 0)
                continue;
            // Made at 86399000 and read at 4000 gives -86395000; adding a day makes it 5000 ms,
            // shown as 5 seconds.
            int64_t waited = now - made;
            if (waited < 0)
                waited += MsPerDay;  // the line was made before midnight
            const QString text = FormatWholeSeconds(static_cast<int32_t>(waited / 1000), 8);
            if (status != text)
                status = text;
        }
    }
    LOG_CATCH(Unit, 3)
}

// Goes through the whole list, not just the line that changed, because one new score can move the
// ranks of other riders. It also rebuilds the leader grids, even when no line was updated.
void KeyPadScoring::RefreshBestColumn()
{
    try {
        const SexType& half = CurrentHalf();
        const int round = CurrentRound();
        for (KeyPadLine& l : lines_) {
            const int pos = PositionOf(TrimText(l.Cells[KeyPadBibCol]));
            if (pos == 0)
                continue;
            const HalfPipeScoresType& scores = half.Comps[pos].HalfPRound[round];
            // A rider whose current run is not scored keeps the cell as it is, although an earlier
            // run may have given a total.
            if (scores.Run[RunIndex + 1].Status == 1)
                l.Cells[KeyPadBestCol] = JudgedTotalWithRankText(scores, pos, round);
        }
        FillLeaderGrids();
    }
    LOG_CATCH(Unit, 4)
}

void KeyPadScoring::ProcessKeyPadScores()
{
    try {
        int logRow = 0;
        int judge = 0;
        QString bib;
        int score = 0;
        while (GetNextScore(logRow, judge, bib, score)) {
            // Looked up afresh for each row, since a new bib pushes the other lines down. The new
            // line is number 1.
            int n = FindLine(bib);
            if (n == 0) {
                NewLine(bib);
                n = 1;
            }
            if (judge == 0) {
                // Judge 0 is the OK row. An OK for a bib not yet listed first opens a line, then
                // fails here for want of scores; the refusal is noted on its row of the keypad
                // log.
                if (ReadyForOK(n)) {
                    AcceptRow(n);
                } else {
                    KeyPadLog().Rows.at(static_cast<std::size_t>(logRow))[KeyPadNotesColumn] =
                        KeyPadTexts::OKWithoutAllScores;
                    KeyPadSeams().RefreshKeyPadLog();
                }
            } else {
                SetJudgeScore(n, judge, score);
            }
            if (KeyPadSeams().AnnouncerShowing())
                KeyPadSeams().AnnouncerShowLine(n);
        }
    }
    LOG_CATCH(Unit, 5)
}

void KeyPadScoring::removeLine(int n)
{
    // Called for its exception alone: erasing at a bad position would be undefined behaviour.
    line(n);  // range check
    lines_.erase(lines_.begin() + (n - 1));
    if (lines_.empty())
        lines_.emplace_back();
}

void KeyPadScoring::clearDakMarks()
{
    for (KeyPadLine& l : lines_)
        l.Cells[KeyPadDakCol].clear();
}

// ---------------------------------------------------------------- leaders

void KeyPadScoring::BuildLeaderList()
{
    try {
        // The two lists run in parallel, position and total under the same index, and are shared
        // by the grids, the board pages and the update lines. Those callers rebuild them before
        // reading.
        leaderIndex_.clear();
        leaderScore_.clear();
        const SexType& half = CurrentHalf();
        const int round = CurrentRound();
        // The restriction to one heat needs a HeatText of exactly one character; otherwise the
        // whole field is listed.
        const bool byHeat = RankingsByHeat() && HeatText.size() == 1;
        for (int i = 1; i <= half.NumberComps; ++i) {
            const CompetitorType& comp = half.Comps[i];
            int32_t total = JudgedTotal(comp.HalfPRound[round]);
            if (byHeat && comp.MastersSex != HeatText.front())
                total = 0;
            // A total of 0 means no result yet, or a rider of another heat; neither is listed.
            if (total != 0) {
                leaderIndex_.push_back(i);
                leaderScore_.push_back(total);
            }
        }
        // Highest first; equal totals keep competitor order.
        std::vector<std::size_t> order(leaderIndex_.size());
        // Sorts indexes instead of values, so that both lists can be reordered alike. Positions 2,
        // 5, 9 with totals 8000, 8550, 8000 give the order 1, 0, 2 and so the positions 5, 2, 9.
        for (std::size_t k = 0; k < order.size(); ++k)
            order[k] = k;
        std::stable_sort(order.begin(), order.end(),
                         [this](std::size_t a, std::size_t b) { return leaderScore_[a] > leaderScore_[b]; });
        std::vector<int> index;
        std::vector<int32_t> score;
        for (const std::size_t k : order) {
            index.push_back(leaderIndex_[k]);
            score.push_back(leaderScore_[k]);
        }
        leaderIndex_ = std::move(index);
        leaderScore_ = std::move(score);
    }
    LOG_CATCH(Unit, 6)
}

void KeyPadScoring::FillLeaderGrids()
{
    try {
        BuildLeaderList();
        const SexType& half = CurrentHalf();
        const int round = CurrentRound();
        const int bestOf = Header().SnowboardBestOf;
        // Rows beyond the last leader are written too, as blanks, so riders who drop out of the
        // list do not linger in the grid.
        for (int r = 1; r <= KeyPadLeaderRows; ++r) {
            QStringList row(KeyPadLeaderColumns, QString());
            if (r <= LeaderCount()) {
                const int pos = leaderIndex_[static_cast<std::size_t>(r - 1)];
                const CompetitorType& comp = half.Comps[pos];
                const HalfPipeScoresType& scores = comp.HalfPRound[round];
                row[0] = comp.Bib;
                row[1] = comp.Name;
                row[2] = JudgedRunStatusText(scores.Run[1]);
                if (bestOf > 1)
                    row[3] = JudgedRunStatusText(scores.Run[2]);
                if (bestOf > 2)
                    row[4] = JudgedRunStatusText(scores.Run[3]);
                // The rank is computed from the totals, not taken from the row number: riders with
                // equal totals stand in different rows but show the same rank.
                row[5] = JudgedTotalWithRankText(scores, pos, round);
            }
            leaderRows_[static_cast<std::size_t>(r - 1)] = row;
        }
        KeyPadSeams().AnnouncerLeaderRows(leaderRows_);
    }
    LOG_CATCH(Unit, 7)
}

// ---------------------------------------------------------------- Dak

QString KeyPadScoring::RowDakText(int n) const
{
    // An unknown bib gives an empty text, not a row of blanks.
    const int pos = PositionOf(TrimText(Cell(n, KeyPadBibCol)));
    if (pos == 0)
        return QString();
    const CompetitorType& comp = CurrentHalf().Comps[pos];
    // The widths count the bytes the board gets.
    QString text = PadRight(OneCharacterPerByte(comp.Bib), 4) + PadRight(OneCharacterPerByte(comp.Name), 16) +
                   PadRight(OneCharacterPerByte(comp.Team), 10) + PadRight(OneCharacterPerByte(comp.ClubQuota), 10) +
                   PadRight(OneCharacterPerByte(comp.CompClass), 10);
    if (Cell(n, KeyPadStatusCol) == KeyPadTexts::StatusOK) {
        // Takes in the cells of judges not in use as well, each padded to 5. Six judges make 30,
        // score and best 20, together the 50 blanks an open line gets, so the row length does not
        // depend on the status.
        for (int c = KeyPadFirstJudgeCol; c <= KeyPadLastJudgeCol; ++c)
            text += PadLeft(TrimText(Cell(n, c)), 5);
        text += PadLeft(TrimText(Cell(n, KeyPadScoreCol)), 10);
        text += PadLeft(TrimText(Cell(n, KeyPadBestCol)), 10);
    } else {
        text += Spaces(50);
    }
    return Blanked(text);
}

void KeyPadScoring::SendRowToDak()
{
    try {
        // Sends the topmost marked line whose bib has a competitor, then stops. The display choice
        // is set before the text goes out.
        for (int n = 1; n <= LineCount(); ++n) {
            if (Cell(n, KeyPadDakCol).isEmpty() || PositionOf(TrimText(Cell(n, KeyPadBibCol))) == 0)
                continue;
            const QString text = RowDakText(n);
            KeyPadSeams().SetDakDisplayChoice(DakSinglePageChoice);
            KeyPadSeams().SendToDak(DakRowFrame, text);
            return;
        }
    }
    LOG_CATCH(Unit, 8)
}

QStringList KeyPadScoring::LeaderDakPages()
{
    QStringList pages;
    BuildLeaderList();
    const SexType& half = CurrentHalf();
    const int round = CurrentRound();
    QString page;
    int onPage = 0;
    // Twelve leaders make pages of 5, 5 and 2. The list follows the totals, while JudgedRank
    // supplies the number, so equal totals repeat a rank.
    for (const int pos : leaderIndex_) {
        const CompetitorType& comp = half.Comps[pos];
        const HalfPipeScoresType& scores = comp.HalfPRound[round];
        page += IntRight(JudgedRank(scores, pos, round), 5) + PadRight(OneCharacterPerByte(comp.Bib), 5) +
                PadRight(OneCharacterPerByte(comp.Name), 20) + PadLeft(JudgedTotalText(scores), 10);
        if (++onPage == LeadersPerPage) {
            pages << page;
            page.clear();
            onPage = 0;
        }
    }
    if (onPage > 0)
        pages << page + Spaces((LeadersPerPage - onPage) * BlanksPerMissingLeader);
    return pages;
}

void KeyPadScoring::LeadersToDakClick()
{
    try {
        const QStringList pages = LeaderDakPages();
        // Without leaders the click changes nothing: the mark and any earlier series stay.
        if (pages.isEmpty())
            return;
        // A mark left standing would make the timer send that rider's line again at the next clock
        // change, over the leader series.
        clearDakMarks();
        KeyPadSeams().ClearSeries();
        for (const QString& page : pages)
            KeyPadSeams().AddToSeries(page);
        KeyPadSeams().StartSeries(DakSeriesFrame);
    }
    LOG_CATCH(Unit, 9)
}

// ---------------------------------------------------------------- update file

QStringList KeyPadScoring::EventUpdateLines(int position)
{
    // Position must be a valid slot of the current half. The run has to be stored by then, as the
    // score, rank and total are read from there and not from the line's cells.
    const SexType& half = CurrentHalf();
    const int round = CurrentRound();
    const CompetitorType& comp = half.Comps[position];
    const HalfPipeScoresType& scores = comp.HalfPRound[round];
    const JudgedRunType& run = scores.Run[RunIndex + 1];
    const int judges = NumJudges();

    QStringList out;
    out << QStringLiteral("<eventupdate name=\"") + EscapeXml(KeyPadSeams().EventName(), true) +
               QStringLiteral("\">");
    out << Element(QStringLiteral("updatetime"), KeyPadUpdateTimeText(TimeOfDay()));
    out << QStringLiteral("<lastrider>");
    out << Element(QStringLiteral("ridername"), comp.Name);
    out << Element(QStringLiteral("bib"), comp.Bib);
    out << Element(QStringLiteral("rank"), QString::number(JudgedRank(scores, position, round)));
    out << Element(QStringLiteral("run"), QString::number(round));
    out << Element(QStringLiteral("country"), comp.Team);
    // One decimal, the rest cut off: 8557 goes out as 85.5, whereas the total keeps both decimals.
    for (int j = 1; j <= judges; ++j)
        out << Element(QStringLiteral("judge_") + QString::number(j), FixedToStrOrBlank(run.Score[j] / 10, 0, 1));
    out << Element(QStringLiteral("total"), JudgedRunStatusText(run));
    out << QStringLiteral("</lastrider>");
    out << QStringLiteral("<standings>");
    BuildLeaderList();
    for (const int pos : leaderIndex_) {
        const CompetitorType& leader = half.Comps[pos];
        const HalfPipeScoresType& s = leader.HalfPRound[round];
        out << QStringLiteral("<result>");
        out << Element(QStringLiteral("ridername"), leader.Name);
        out << Element(QStringLiteral("bib"), leader.Bib);
        out << Element(QStringLiteral("rank"), QString::number(JudgedRank(s, pos, round)));
        out << Element(QStringLiteral("country"), leader.Team);
        // All three runs are written, however many the event counts, so the elements of a result
        // are the same in each event.
        for (int r = 1; r <= 3; ++r)
            out << Element(QStringLiteral("run_") + QString::number(r), JudgedRunStatusText(s.Run[r]));
        out << Element(QStringLiteral("best_run"), JudgedTotalText(s));
        out << QStringLiteral("<eim_id>0</eim_id>");
        out << QStringLiteral("</result>");
    }
    out << QStringLiteral("</standings>");
    out << QStringLiteral("</eventupdate>");
    return out;
}

void KeyPadScoring::WriteEventUpdateFile(int position)
{
    // Faults end here, so a file that can't be written neither undoes the accepted run nor keeps
    // AcceptRow from telling the announcer.
    try {
        const QStringList lines = EventUpdateLines(position);
        const QString fileName = EventUpdateFileName();
        const int logged = ErrorCount();
        try {
            SaveListSafely(lines, fileName, FileSavePurposeRaceFile);
        } catch (const std::exception& e) {
            // The safe save logs most of its failures itself: one entry each.
            if (ErrorCount() == logged)
                LogError(Unit, 10, ExceptionClassName(e), &e);
        }
    }
    LOG_CATCH(Unit, 10)
}

// ---------------------------------------------------------------- the operator

void KeyPadScoring::ScoresGridClick(int n, int column)
{
    try {
        const QString bib = TrimText(Cell(n, KeyPadBibCol));
        // The blank line of an empty list has no bib, and clicks on it do nothing.
        if (bib.isEmpty())
            return;
        if (column >= KeyPadFirstJudgeCol && column <= KeyPadLastJudgeCol)
            judgeCellClick(n, column);
        else if (column == KeyPadStatusCol)
            statusCellClick(n);
        else if (column == KeyPadDakCol)
            dakCellClick(n);
        else if (column == KeyPadRemCol)
            removeCellClick(n);
        if (KeyPadSeams().AnnouncerShowing())
            KeyPadSeams().AnnouncerShowLine(1);
    }
    LOG_CATCH(Unit, 11)
}

void KeyPadScoring::judgeCellClick(int n, int column)
{
    const QString judge(QChar(u'A' + (column - KeyPadFirstJudgeCol)));
    // Judge columns start at 2, so with 3 judges columns 2 to 4 are open and column 5 (D) is
    // refused.
    if (column > NumJudges() + 1) {
        Prompt().Warning(KeyPadTexts::NotThisManyJudges);
        return;
    }
    const QString bib = TrimText(Cell(n, KeyPadBibCol));
    const auto k = static_cast<std::size_t>(column - KeyPadFirstJudgeCol);
    // A copy, not a reference: the list may be reallocated while the box is open, and the text is
    // needed afterwards for the comparison.
    const QString proposed = Cell(n, column);
    QString value = proposed;
    const bool ok =
        Prompt().InputQuery(QStringLiteral("Score for Bib ") + bib + QStringLiteral(", Judge ") + judge,
                            QStringLiteral("Give score or blank it out to clear for Judge ") + judge, value);
    // The timer goes on taking keypad rows while the box is up, and a new bib
    // moves the lines down: the answer goes to the line of this bib, if any.
    n = FindLine(bib);
    if (n == 0)
        return;
    // OK on the text as proposed changes nothing: the cell shows one decimal,
    // the score behind it keeps its hundredths.
    if (ok && value != proposed) {
        KeyPadLine& l = line(n);
        if (TrimText(value).isEmpty()) {
            l.Cells[static_cast<std::size_t>(column)] = value;
            l.Hundredths[k] = 0;
        } else {
            // Converted before the line is touched, so if the conversion throws, the cell, the
            // hundredths and the status stay as they were.
            const int32_t hundredths = StrToHundredths(value);
            l.Cells[static_cast<std::size_t>(column)] = KeyPadJudgeCellText(hundredths);
            l.Hundredths[k] = hundredths;
        }
    }
    // The line loses its OK even when the box was cancelled, and must be accepted again. The
    // stored run stays until then, and UpdateWaitTimes puts the waiting time in the cell.
    line(n).Cells[KeyPadStatusCol].clear();
}

// The manual counterpart of the keypad's OK row, ending in the same AcceptRow. A line that is
// already OK is left alone, so a click does not store it twice.
void KeyPadScoring::statusCellClick(int n)
{
    if (Cell(n, KeyPadStatusCol) == KeyPadTexts::StatusOK)
        return;
    if (!ReadyForOK(n)) {
        Prompt().Warning(KeyPadTexts::NoScoresForAll);
        return;
    }
    const QString bib = TrimText(Cell(n, KeyPadBibCol));
    if (!Prompt().Confirm(QStringLiteral("Set status of Bib ") + bib + QStringLiteral(" to OK ?")))
        return;
    // Keypad rows taken while the question was up may have moved the line,
    // accepted it or replaced it: the line of this bib, checked again.
    n = FindLine(bib);
    if (n == 0 || Cell(n, KeyPadStatusCol) == KeyPadTexts::StatusOK)
        return;
    if (!ReadyForOK(n)) {
        Prompt().Warning(KeyPadTexts::NoScoresForAll);
        return;
    }
    AcceptRow(n);
}

void KeyPadScoring::dakCellClick(int n)
{
    // A second click takes the mark off. Marking a line first clears the others, so one rider at
    // most is marked; SendRowToDak picks it up at the next clock change.
    if (!Cell(n, KeyPadDakCol).isEmpty()) {
        line(n).Cells[KeyPadDakCol].clear();
        return;
    }
    clearDakMarks();
    line(n).Cells[KeyPadDakCol] = KeyPadTexts::DakMark;
}

void KeyPadScoring::removeCellClick(int n)
{
    const QString bib = TrimText(Cell(n, KeyPadBibCol));
    if (!Prompt().Confirm(QStringLiteral("Remove Bib ") + bib + QLatin1Char('?')))
        return;
    // The line of this bib, wherever the keypad rows taken meanwhile put it.
    if (const int now = FindLine(bib))
        removeLine(now);
}

void KeyPadScoring::AddCompetitorClick()
{
    try {
        QString value;
        if (!Prompt().InputQuery(KeyPadTexts::AddCaption, KeyPadTexts::AddPrompt, value))
            return;
        const QString bib = TrimText(value);
        const int pos = PositionOf(bib);
        // Stricter than NewLine: a typed bib must belong to a competitor, whereas one from the
        // keypad gets a line regardless. A second line for a listed bib is refused, as FindLine
        // would reach only the upper one.
        if (pos == 0) {
            Prompt().Warning(QStringLiteral("Bib ") + bib + QStringLiteral(" doesn't exist!"));
            return;
        }
        if (FindLine(bib) != 0) {
            Prompt().Warning(QStringLiteral("Bib ") + bib + QStringLiteral(" is already in the list!"));
            return;
        }
        InsertLineOnTop();
        line(1).Cells[KeyPadBibCol] = bib;
        const CompetitorType& comp = CurrentHalf().Comps[pos];
        const JudgedRunType& run = comp.HalfPRound[CurrentRound()].Run[RunIndex + 1];
        // A run scored earlier comes back as an accepted line, ready for correction. Otherwise the
        // line starts with bib, name and creation time, and waits for scores.
        if (run.Status == 1) {
            KeyPadLine& l = line(1);
            for (int k = 1; k <= 6; ++k) {
                l.Cells[static_cast<std::size_t>(KeyPadFirstJudgeCol + k - 1)] =
                    FixedToStrOrBlank(run.Score[k] / 10, 0, 1);
                // The exact score is restored beside the shortened text, so correcting one judge
                // and accepting again doesn't cut the others down to one decimal.
                l.Hundredths[static_cast<std::size_t>(k - 1)] = run.Score[k];
            }
            l.Cells[KeyPadScoreCol] = JudgedRunStatusText(run);
            l.Cells[KeyPadStatusCol] = KeyPadTexts::StatusOK;
            RefreshBestColumn();
        }
        line(1).Cells[KeyPadNameCol] = comp.Name;
        if (KeyPadSeams().AnnouncerShowing())
            KeyPadSeams().AnnouncerShowLine(1);
        line(1).Cells[KeyPadMadeCol] = QString::number(TimeOfDay());
    }
    LOG_CATCH(Unit, 12)
}

bool KeyPadScoring::CloseQuery()
{
    try {
        // Lines with a bib go in on top, so a first line without one means that nothing is listed.
        if (TrimText(Cell(1, KeyPadBibCol)).isEmpty())
            return true;
        // A waiting time or an empty status counts as open. One such line is enough to ask the
        // operator.
        const bool open = std::any_of(lines_.begin(), lines_.end(), [](const KeyPadLine& l) {
            return l.Cells[KeyPadStatusCol] != KeyPadTexts::StatusOK;
        });
        return !open || Prompt().Confirm(KeyPadTexts::CloseQuery);
    }
    // A fault must not keep the window from closing, so the answer is then yes.
    LOG_CATCH(Unit, 13)
    return true;
}

void KeyPadScoring::TimerStep()
{
    try {
        const QString clock = KeyPadStatusClockText(TimeOfDay());
        // The text changes once a second, which holds the board to one transmission per second
        // even if the timer runs faster.
        if (clock != statusClock_) {
            statusClock_ = clock;
            SendRowToDak();
        }
    }
    LOG_CATCH(Unit, 14)
    ProcessKeyPadScores();
    // Comes after the keypad rows, so a line opened in this step shows its waiting time at once
    // and one just accepted keeps its OK.
    UpdateWaitTimes();
}
