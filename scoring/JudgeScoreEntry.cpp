/*
 * Carries one rider's judge scores and run status between the typed texts of an entry window and
 * the judged run in the race records. Storing and showing both find the rider by bib and use the
 * given run of the header's current round. Typed scores are converted and checked before the
 * record is touched.
 */
#include "scoring/JudgeScoreEntry.h"

#include <limits>

#include "core/ChangeStamps.h"
#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/KeyPadRecords.h"
#include "core/TextHelpers.h"
#include "scoring/Judged.h"

namespace {
const QString Unit = QStringLiteral("AssignJudgesScores");
}

const QStringList& JudgeStatusTexts()
{
    static const QStringList texts = {QStringLiteral("OK"), QStringLiteral("DNS"), QStringLiteral("DNF"),
                                      QStringLiteral("DSQ")};
    return texts;
}

int JudgeStatusCode(const QString& text)
{
    if (text == QLatin1String("DNS"))
        return 0;
    if (text == QLatin1String("DNF"))
        return 2;
    if (text == QLatin1String("DSQ"))
        return 4;
    return 1;
}

QString JudgeStatusText(int code)
{
    switch (code) {
    case 1: return QStringLiteral("OK");
    case 2: return QStringLiteral("DNF");
    case 4: return QStringLiteral("DSQ");
    default: return QStringLiteral("DNS");
    }
}

std::optional<uint16_t> JudgeScoreFromText(const QString& typed)
{
    // An empty field is a real 0, while no value means the text was refused; callers have to keep
    // the two apart. The upper limit is what the 16-bit record field holds.
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return uint16_t{0};
    const std::optional<int64_t> value = DecimalHundredths(text);
    if (!value || *value < 0 || *value > std::numeric_limits<uint16_t>::max())
        return std::nullopt;
    return static_cast<uint16_t>(*value);
}

QString JudgeScoreText(int score) { return FixedToStr(score, 0, 2); }

bool JudgeEShown(int numberOfJudges) { return numberOfJudges >= 5; }

// The round comes from the header at the time of the call, so the same index and run lead to
// another record once SnowboardCurrentRound changes.
JudgedRunType& EntryRun(SexType& half, int index, int run)
{
    return half.Comps[index].HalfPRound[half.NonComp.Header.SnowboardCurrentRound].Run[run];
}

bool StoreJudgeScores(SexType& half, int run, const JudgeScoresEntry& entry)
{
    try {
        int index = 0;
        if (!FindCompetitorByBib(half, entry.Bib, index))
            return false;
        // All fields are converted into this array first, so a bad text in the last one cannot
        // leave the earlier scores half stored.
        std::array<uint16_t, EntryJudges> scores{};
        for (int k = 0; k < EntryJudges; ++k) {
            const std::optional<uint16_t> score = JudgeScoreFromText(entry.Scores[static_cast<std::size_t>(k)]);
            if (!score) {
                LogError(Unit, 1,
                         QStringLiteral("Score of judge ") + QChar(u'A' + k) +
                             QStringLiteral(" is not 0.00..655.35: '") + entry.Scores[static_cast<std::size_t>(k)] +
                             QStringLiteral("' (bib ") + entry.Bib + QLatin1Char(')'));
                return false;
            }
            scores[static_cast<std::size_t>(k)] = *score;
        }
        JudgedRunType& r = EntryRun(half, index, run);
        for (int k = 1; k <= EntryJudges; ++k)
            r.Score[k] = scores[static_cast<std::size_t>(k - 1)];
        r.Status = static_cast<uint8_t>(JudgeStatusCode(entry.StatusText));
        // Only reached after a complete store, so a refused entry leaves the rider unstamped.
        StampCompetitorChange(half.Comps[index]);
        return true;
    }
    LOG_CATCH(Unit, 2)
    return false;
}

JudgeScoresView ShowJudgeScores(const SexType& half, int run, const QString& bib)
{
    JudgeScoresView view;
    try {
        int index = 0;
        if (!FindCompetitorByBib(half, bib, index))
            return view;
        const JudgedRunType& r = half.Comps[index].HalfPRound[half.NonComp.Header.SnowboardCurrentRound].Run[run];
        for (int k = 1; k <= EntryJudges; ++k)
            view.Scores[static_cast<std::size_t>(k - 1)] = JudgeScoreText(r.Score[k]);
        view.StatusText = JudgeStatusText(r.Status);
        view.ResultText = QStringLiteral("Result:  ") + JudgedRunStatusText(r);
        view.Index = index;
        // Set last: a fault while the texts are being made leaves Found false, even if some fields
        // are already filled.
        view.Found = true;
    }
    LOG_CATCH(Unit, 3)
    return view;
}
