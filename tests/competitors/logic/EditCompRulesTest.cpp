// The competitor editor's rules: visibility by race kind, the points grid,
// typed results and cross-country times, amount, year of birth, duplicates,
// the read-back and its audit lines, and the change-stamp guard.
#include <gtest/gtest.h>

#include "competitors/logic/EditCompRules.h"
#include "core/ChangeStamps.h"
#include "core/RaceStore.h"
#include "scoring/AuditLines.h"
#include "scoring/RunTimes.h"
#include "tests/support/HalfFixture.h"

namespace {

// The base fixture and its header supply what the cases use without declaring it: H() is the race
// header, Half() holds the competitors that Add() and Append() create, and prompt records each box
// in shown as a kind and a text.
class EditCompRulesTest : public HalfTest {
protected:
    EditCompRulesTest() : HalfTest(2) {}
};

// ---------------------------------------------------------------- visibility

TEST_F(EditCompRulesTest, VisibilityFollowsTheRaceKind)
{
    // This header is reused: the national-level and Masters parts below change just the fields
    // they name, so LGB, RaceType 3 and NumRuns 2 carry over into them.
    HeaderDataType alpine;
    alpine.LGB = QStringLiteral("USSA");
    alpine.RaceType = 3;
    alpine.RaceLevel = QLatin1Char('F');
    alpine.NumRuns = 2;
    EditorVisibility v = EditorVisibilityFor(alpine);
    EXPECT_EQ(v.NationalNumberCaption, QStringLiteral("USSA Number"));
    EXPECT_EQ(v.NationalPointsCaption, QStringLiteral("USSA Points"));
    EXPECT_TRUE(v.StartNumber);
    EXPECT_TRUE(v.FISNumber);
    EXPECT_FALSE(v.DistanceSeed);
    EXPECT_FALSE(v.GenderHeat);
    EXPECT_TRUE(v.SnowSeed);
    EXPECT_EQ(v.ClassCaption, QStringLiteral("Class (eg J-1)"));
    EXPECT_EQ(v.ClassMaxLength, 4);
    // Rows count from 1. The enabled row label is the one whose number equals RaceType, here row
    // 3; the cross-country part below has RaceType 2 and finds row 2 enabled.
    for (int r = 1; r <= 6; ++r) {
        EXPECT_TRUE(v.NationalCell[r]) << r;
        EXPECT_TRUE(v.FISCell[r]) << r;
        EXPECT_EQ(v.RowLabelEnabled[r], r == 3) << r;
    }
    // The cell arrays are longer than an alpine grid: row 7 can be indexed, but it belongs to
    // snowboard, so both its cell and its label stay hidden here.
    EXPECT_FALSE(v.NationalCell[7]);
    EXPECT_FALSE(v.RowLabelShown[7]);
    EXPECT_EQ(v.RowLabel[6], QStringLiteral("Kinder Kombi"));
    // The result fields follow NumRuns: with 2 runs, fields 1 and 2 show and 3 does not.
    EXPECT_TRUE(v.RunResult[1] && v.RunResult[2]);
    EXPECT_FALSE(v.RunResult[3]);
    EXPECT_FALSE(v.XCTimes);

    // National level: no FIS column.
    alpine.RaceLevel = QLatin1Char('U');
    v = EditorVisibilityFor(alpine);
    EXPECT_FALSE(v.FISHeader);
    EXPECT_FALSE(v.FISNumber);
    EXPECT_FALSE(v.FISCell[1]);

    // Masters: FIS column rows 1..5 at FIS level, gender as a word.
    HeaderDataType masters = alpine;
    // The copy was taken after the level became U, so the level has to go back to F before the FIS
    // column can be expected again.
    masters.Masters = true;
    masters.RaceLevel = QLatin1Char('F');
    v = EditorVisibilityFor(masters);
    EXPECT_FALSE(v.NationalHeader);
    EXPECT_FALSE(v.NationalCell[1]);
    EXPECT_TRUE(v.FISCell[5]);
    EXPECT_FALSE(v.FISCell[6]);
    EXPECT_TRUE(v.GenderHeat && v.GenderAsWord);
    EXPECT_EQ(v.GenderHeatCaption, QStringLiteral("Gender (M/F)"));
    EXPECT_EQ(v.ClassCaption, QStringLiteral("Class (1..14)"));
    EXPECT_FALSE(v.SnowSeed);

    // Cross-country pursuit: times, no start number, class of 5.
    HeaderDataType xc;
    xc.XC = true;
    xc.XCRaceType = 3;
    xc.RaceType = 2;
    xc.NumRuns = 2;
    v = EditorVisibilityFor(xc);
    EXPECT_FALSE(v.StartNumber);
    EXPECT_TRUE(v.DistanceSeed);
    EXPECT_EQ(v.ClassMaxLength, 5);
    // Cross-country has three points rows, so cell 3 shows while cell 4 and its label do not. This
    // is the same row count the points grid test uses for that sport.
    EXPECT_TRUE(v.FISHeader && v.FISCell[3]);
    EXPECT_FALSE(v.FISCell[4]);
    EXPECT_FALSE(v.RowLabelShown[4]);
    EXPECT_TRUE(v.RowLabelEnabled[2]);
    EXPECT_FALSE(v.RunResult[1]);
    EXPECT_TRUE(v.PublishedStart && v.XCTimes && v.Pursuit);
    EXPECT_EQ(v.PursuitCaption, QStringLiteral(" 2nd Run (Classic)"));
    xc.XCRaceType = 2;  // mass start: no published start
    EXPECT_FALSE(EditorVisibilityFor(xc).PublishedStart);

    // Three-run slalom.
    HeaderDataType slalom;
    slalom.RaceType = 2;
    slalom.NumRuns = 3;
    EXPECT_TRUE(EditorVisibilityFor(slalom).RunResult[3]);
    // NumRuns is still 3, yet the telemark flag takes the third result field away and shows the
    // two telemark run fields.
    slalom.TelemarkEvent = true;
    v = EditorVisibilityFor(slalom);
    EXPECT_FALSE(v.RunResult[3]);
    EXPECT_TRUE(v.TelemarkRun1 && v.TelemarkRun2);
}

// ---------------------------------------------------------------- points grid

TEST_F(EditCompRulesTest, PointsRoundTripPerSportIncludingHiddenCellsAndLargeValues)
{
    // rows is the number of points rows of the sport. national is false where the sport has no
    // national column, as for Masters, and then the fill loop leaves national cells alone.
    struct Case {
        PointsSport sport;
        int rows;
        bool national;
    };
    const Case cases[] = {{PointsSport::CrossCountry, 3, true},
                          {PointsSport::Freeski, 4, true},
                          {PointsSport::Snowboard, 7, true},
                          {PointsSport::Alpine, 6, true},
                          {PointsSport::Masters, 5, false}};
    for (const Case& k : cases) {
        CompetitorType c;
        CompetitorType filled;
        for (int r = 1; r <= k.rows; ++r) {
            // Cells hold hundredths of a point: row 1 stores 100001 and must show as 1000.01. The
            // FIS cell gets 199998 + r, so row 1 holds 199999. Both columns and each row differ,
            // and a swapped cell would break the comparison below.
            if (k.national) {
                *PointsCell(filled, k.sport, r, false) = 100000 + r;  // 1000.0r
            }
            *PointsCell(filled, k.sport, r, true) = 99999 * 2 + r;
        }
        // The round trip goes from stored numbers to texts and back into an empty competitor.
        // Comparing whole competitors also catches a value that lands in another sport's array.
        const PointsGridTexts texts = PointsToGrid(filled, k.sport);
        if (k.national) {
            EXPECT_EQ(texts.National[1], QStringLiteral("1000.01"));
        }
        GridToPoints(texts, k.sport, c);
        EXPECT_EQ(c, filled) << static_cast<int>(k.sport);
        // One row past the sport's last gives a null pointer, for example row 8 for snowboard, so
        // a caller looping over rows must stay in range or test the pointer.
        EXPECT_EQ(PointsCell(c, k.sport, k.rows + 1, true), nullptr);
    }
    // Other sports' arrays stay untouched.
    CompetitorType c;
    // 555 is a marker in the alpine array. The snowboard read turns 12.34 into 1234 in SBPoints
    // and must leave the marker as it is.
    c.UssaPoints[1] = 555;
    PointsGridTexts texts;
    texts.National[1] = QStringLiteral("12.34");
    GridToPoints(texts, PointsSport::Snowboard, c);
    EXPECT_EQ(c.SBPoints[1], 1234);
    EXPECT_EQ(c.UssaPoints[1], 555);
}

// ---------------------------------------------------------------- run results

TEST_F(EditCompRulesTest, TypedResultsChangeTheRunAsTheRulesSay)
{
    // Each call builds a new competitor, so no step sees the edits of the step before, and
    // stored() also serves as the expected value. The audit texts let a whole comparison notice a
    // lost or shifted audit line.
    auto stored = [] {
        CompetitorType c;
        TimeType& t = c.Time[1];
        t.Status = 1;
        t.MicroStart = TenOClock + 123;
        t.MicroFinish = TenOClock + 123 + 61234567;  // 1:01.234567
        t.MicroInterval[1] = TenOClock + 30000000;
        t.Audit[1] = QStringLiteral("a");
        t.Audit[2] = QStringLiteral("b");
        t.Audit[3] = QStringLiteral("c");
        return c;
    };
    HeaderDataType u;
    u.RaceLevel = QLatin1Char('U');
    HeaderDataType m;
    m.RaceLevel = QLatin1Char('M');

    // The same hundredths keep the stored run whole.
    CompetitorType c = stored();
    // This is the stored 1:01.234567 cut to hundredths. Parsing and storing it would give 61230000
    // microseconds and lose the last 4567, so a text equal to what the run already shows must not
    // be written back.
    QString text = QStringLiteral("1:01.23");
    ApplyRunResultText(c, 1, text, u);
    EXPECT_EQ(c, stored());

    // A new time: status 1, finish = start + time, intermediates stay.
    c = stored();
    // 1:02.50 is 62500000 microseconds, counted from the stored start with its odd 123, so the
    // finish becomes TenOClock + 62500123. The intermediate is a time of day and does not depend
    // on the finish.
    text = QStringLiteral("1:02.50");
    ApplyRunResultText(c, 1, text, u);
    EXPECT_EQ(c.Time[1].Status, 1);
    EXPECT_EQ(c.Time[1].MicroFinish, TenOClock + 123 + 62500000);
    EXPECT_EQ(c.Time[1].MicroInterval[1], TenOClock + 30000000);

    // A status word keeps the times.
    c = stored();
    // One lower-case letter is enough: f sets status 2 and leaves the finish in place. The
    // cross-country finish field differs, as DNF there sets the finish to 0.
    text = QStringLiteral("f");
    ApplyRunResultText(c, 1, text, u);
    EXPECT_EQ(c.Time[1].Status, 2);
    EXPECT_EQ(c.Time[1].MicroFinish, stored().Time[1].MicroFinish);

    // A combined code outside level M: emptied, warned, nothing changed.
    const struct {
        int run;
        const char* code;
        const char* warning;
    } combined[] = {
        {1, "DSQ2", "NPS2, DNS2, DNF2 and DSQ2 may only be set ECOM event."},
        {2, "nps2", "NPS2, DNS2, DNF2 and DSQ2 may only be set ECOM events for 1st run."},
        {3, "DNF3", "NPS3, DNS3, DNF3 and DSQ3 may only be set ECOM events for 2nd run."},
    };
    // The wording of the warning depends on the run number, and the lower-case nps2 shows that
    // codes match without regard to case.
    for (const auto& k : combined) {
        // Emptied for each case, so that a count of one box means this case warned exactly once.
        prompt.shown.clear();
        c = stored();
        // Runs 2 and 3 get the stored run 1 as well, so a refusal has real times that it must
        // preserve. For run 1 the line changes nothing.
        c.Time[k.run] = c.Time[1];
        const CompetitorType before = c;
        text = QLatin1String(k.code);
        ApplyRunResultText(c, k.run, text, u);
        // The text is passed by reference and comes back empty: the typed code leaves the field
        // while the run keeps its old result.
        EXPECT_TRUE(text.isEmpty());
        EXPECT_EQ(c, before);
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("warning"));
        EXPECT_EQ(prompt.shown[0].text, QLatin1String(k.warning));
    }
    // Run 3 is checked against its own codes: DSQ2 there is no combined code
    // of run 3.
    EXPECT_TRUE(CombinedCodeWarning(3, QStringLiteral("DSQ2"), u).isEmpty());

    // At level M it is applied.
    prompt.shown.clear();
    // The same text that was refused above for run 1 now sets status 9 without a box; the race
    // level alone makes the difference.
    c = stored();
    text = QStringLiteral("DSQ2");
    ApplyRunResultText(c, 1, text, m);
    EXPECT_EQ(c.Time[1].Status, 9);
    EXPECT_TRUE(prompt.shown.empty());
}

// Whole words have to be tried before single letters. DSQ and NPS both contain an S, which alone
// means DNS, so looking at letters first could turn them into DNS. A text that is no word, such as
// xf, is settled by its letter.
TEST_F(EditCompRulesTest, CrossCountryFinishTakesWordsFirstThenLetters)
{
    const int64_t start = TenOClock;
    const int64_t finish = TenOClock + 95000000;
    // start and finish are the values expected afterwards: DNS clears both, DNF clears the finish,
    // DSQ and NPS keep both. The typed 10:01:02.5 is a time of day, not a run time: 10 * 3600 + 62
    // is 36062 seconds, which gives 36062500000 microseconds, and the start stays.
    const struct {
        const char* text;
        int status;
        int64_t start;
        int64_t finish;
    } cases[] = {
        {"DSQ", 4, start, finish},
        {"dns", 0, 0, 0},
        {"DNF", 2, start, 0},
        {"NPS", 6, start, finish},  // keeps a timed start
        {"P", 6, start, finish},
        {"S", 0, 0, 0},
        {"Q", 4, start, finish},
        {"xf", 2, start, 0},
        {"10:01:02.5", 1, start, (10 * 3600 + 62) * 1000000LL + 500000},
    };
    for (const auto& k : cases) {
        // Each case begins with a timed and finished run, so a cleared field can be told from one
        // that was never set.
        TimeType run;
        run.Status = 1;
        run.MicroStart = start;
        run.MicroFinish = finish;
        QString text = QLatin1String(k.text);
        ApplyXCFinishText(run, text);
        EXPECT_EQ(run.Status, k.status) << k.text;
        EXPECT_EQ(run.MicroStart, k.start) << k.text;
        EXPECT_EQ(run.MicroFinish, k.finish) << k.text;
    }
    // A refused time warns and keeps the run.
    TimeType run;
    run.Status = 1;
    run.MicroStart = start;
    run.MicroFinish = finish;
    const TimeType before = run;
    // Three colons make four parts, which is no time of day. The comparison below covers the whole
    // run, so neither status nor times may change on a refusal.
    QString text = QStringLiteral("10:01:02:03");
    ApplyXCFinishText(run, text);
    EXPECT_EQ(run, before);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("Invalid format for time '10:01:02:03'")));
}

TEST_F(EditCompRulesTest, CrossCountryRowsSettleAnUnfinishedRun)
{
    H().XC = true;
    H().XCRaceType = 3;
    CompetitorType c;
    c.Time[1].Status = 1;
    c.Time[1].MicroStart = TenOClock;
    // The published start is in milliseconds, unlike the microseconds of MicroStart: 36000000 is
    // 36000 seconds, shown as 10:00:00.000 with three decimals where the actual start has six.
    c.Time[1].AssStart = 36000000;
    c.Time[2].Status = 1;  // no start, no finish: DNS
    // Filling the view also writes to the competitor. Run 1 has a start but no finish and goes
    // from status 1 to 2, DNF; run 2 has neither and goes to 0, DNS. Hand this function a
    // competitor that may be altered.
    const RunRowsView view = ShowRunFields(c, H());
    EXPECT_EQ(c.Time[1].Status, 2);
    EXPECT_EQ(c.Time[2].Status, 0);
    EXPECT_EQ(view.PublishedStart, QStringLiteral("10:00:00.000"));
    EXPECT_EQ(view.ActualStart, QStringLiteral("10:00:00.000000"));
    // The finish field stays empty for an unfinished run; the status word appears in the elapsed
    // field instead.
    EXPECT_EQ(view.Finish, QString());
    EXPECT_EQ(view.Elapsed, QStringLiteral("DNF"));
    EXPECT_EQ(view.PursuitElapsed, QStringLiteral("DNS"));
}

// ---------------------------------------------------------------- amount, year of birth

TEST_F(EditCompRulesTest, AmountPaidAndYearOfBirth)
{
    const struct {
        const char* typed;
        const char* shown;
        int32_t stored;
    } amounts[] = {{"c", "Comp", AmountPaidComp},
                   {"Comp", "Comp", AmountPaidComp},
                   {"12", "12.00", 1200},
                   {"12.5", "12.50", 1250}};
    // Each typed text is first normalised as on leaving the field, and the normalised text is then
    // parsed: 12.5 becomes 12.50 and then 1250 hundredths. Comp comes back as itself, so leaving
    // the field twice changes nothing.
    for (const auto& k : amounts) {
        const QString shown = AmountPaidExitText(QLatin1String(k.typed), QStringLiteral("EditComp"), 808);
        EXPECT_EQ(shown, QLatin1String(k.shown)) << k.typed;
        EXPECT_EQ(ParseAmountPaid(shown), k.stored) << k.typed;
    }
    EXPECT_EQ(AmountPaidText(AmountPaidComp), QStringLiteral("Comp"));
    EXPECT_EQ(AmountPaidText(250000), QStringLiteral("2500.00"));

    // Both ends of the range are allowed, and the upper one is the year passed in, so the result
    // does not hang on the clock. Letters are refused like a year out of range, while an empty
    // field is accepted.
    EXPECT_EQ(YearOfBirthWarning(QStringLiteral("1899"), 2026),
              QStringLiteral("1899\r\rInvalid year of birth, must be in the range 1900 - 2026"));
    EXPECT_FALSE(YearOfBirthWarning(QStringLiteral("2027"), 2026).isEmpty());
    EXPECT_FALSE(YearOfBirthWarning(QStringLiteral("abc"), 2026).isEmpty());
    EXPECT_TRUE(YearOfBirthWarning(QStringLiteral("2026"), 2026).isEmpty());
    EXPECT_TRUE(YearOfBirthWarning(QStringLiteral("1900"), 2026).isEmpty());
    EXPECT_TRUE(YearOfBirthWarning(QString(), 2026).isEmpty());
}

// ---------------------------------------------------------------- duplicates

TEST_F(EditCompRulesTest, DuplicatesPassOverTheEditedSlot)
{
    Add();  // bib "1"
    // Append returns a reference to the stored competitor in slot 2, so the fields set here are
    // what the searches below find.
    CompetitorType& two = Append();
    two.Bib = QStringLiteral("a7");
    two.StartNumber = QStringLiteral("7");
    two.Name = QStringLiteral("SMITH, Jo");
    Half().NumberHidden = 1;
    // Bib 99 exists in the hidden list alone, and the search for it below must find nothing.
    Half().HiddenComps[1].Bib = QStringLiteral("99");

    // Slot 0 passes over nobody, so a7 is found for A7, without regard to case, and the warning
    // repeats the text as typed. With slot 2 the same bib is the competitor's own and no
    // duplicate.
    EXPECT_EQ(DuplicateWarning(Half(), 0, DuplicateField::Bib, QStringLiteral("A7")),
              QStringLiteral("A7\r\rCompetitor with this bib already exists!"));
    EXPECT_TRUE(DuplicateWarning(Half(), 2, DuplicateField::Bib, QStringLiteral("A7")).isEmpty());
    EXPECT_EQ(DuplicateWarning(Half(), 1, DuplicateField::StartNumber, QStringLiteral("7")),
              QStringLiteral("7\r\rCompetitor with this start number already exists!"));
    EXPECT_EQ(DuplicateWarning(Half(), 0, DuplicateField::Name, QStringLiteral("smith, jo")),
              QStringLiteral("smith, jo\r\rCompetitor with this name already exists!"));
    EXPECT_TRUE(DuplicateWarning(Half(), 0, DuplicateField::Bib, QStringLiteral("99")).isEmpty());
    // A start number of blanks counts as not given and is not searched for.
    EXPECT_TRUE(DuplicateWarning(Half(), 0, DuplicateField::StartNumber, QStringLiteral(" ")).isEmpty());
}

// ---------------------------------------------------------------- OK

TEST_F(EditCompRulesTest, ReadBackAddsAnAuditLineOnlyForAChangedRun)
{
    H().RaceType = 2;
    H().RaceLevel = QLatin1Char('U');
    H().Masters = true;
    CompetitorType c;
    // 61230 milliseconds is 1:01.23, the same text as Result[1] below, so run 1 counts as
    // unchanged.
    SetRunMs(c, 1, 61230);
    c.Time[2].Status = 4;
    c.Time[2].GateNumber = 0;
    EditCompFields f;
    f.Name = QStringLiteral("DOE,\tJane");
    f.AmountPaid = QStringLiteral("12.50");
    f.Club = QStringLiteral(" ABC ");
    f.Custom[1] = QStringLiteral("  x ");
    f.Result[1] = QStringLiteral("1:01.23");
    f.Gate[1] = QStringLiteral("0");
    f.Result[2] = QStringLiteral("DSQ");
    f.Gate[2] = QStringLiteral("0");
    f.Rule[2] = QStringLiteral("614.1");  // changed: was empty
    f.Points.FIS[2] = QStringLiteral("1234.56");
    // These keys stand for the fields as they were when the editor opened, each joining result,
    // gate and rule. The read-back compares them with the keys of the present texts: run 1
    // matches, run 2 differs by its rule 614.1 and gets one audit line, and run 3 is blank on both
    // sides.
    FixedArray<QString, 3> original;
    original[1] = RunAuditKey(f.Result[1], f.Gate[1], f.Rule[1]);
    original[2] = RunAuditKey(f.Result[2], f.Gate[2], QString());
    original[3] = RunAuditKey(QString(), QString(), QString());

    ReadBackEditor(f, original, H(), c);
    // Clean-up differs by field: the tab disappears from the name, the club keeps its outer
    // blanks, and the custom field is trimmed.
    EXPECT_EQ(c.Name, QStringLiteral("DOE,Jane"));
    EXPECT_EQ(c.AmountPaid, 1250);
    EXPECT_EQ(c.ClubQuota, QStringLiteral(" ABC "));
    EXPECT_EQ(c.Custom[1], QStringLiteral("x"));
    EXPECT_EQ(c.MastersSex, QLatin1Char(' '));  // empty gender field
    EXPECT_EQ(c.FisPoints[2], 123456);
    EXPECT_EQ(CountAuditLines(c.Time[1]), 0);
    ASSERT_EQ(CountAuditLines(c.Time[2]), 1);
    EXPECT_TRUE(c.Time[2].Audit[1].endsWith(QStringLiteral("Rule 614.1, Edit Competitor")));
    EXPECT_EQ(c.Time[2].DSQRule, QStringLiteral("614.1"));
    EXPECT_FALSE(NameGiven(QStringLiteral("   ")));
}

TEST_F(EditCompRulesTest, WriteBackOnlyWhileTheChangeStampHolds)
{
    // c refers to slot 1 itself, so later changes through it are changes to the stored competitor,
    // while copy plays the editor's private version.
    CompetitorType& c = Append();
    c.Name = QStringLiteral("DOE, Jane");
    StampCompetitorChange(c);
    // The stamp must be remembered before anything else can store; it is what the write-back later
    // compares with the slot.
    const int64_t opened = c.ChangeStamp;
    CompetitorType copy = c;
    copy.Name = QStringLiteral("DOE, Janet");

    // A timing screen stored a finish meanwhile.
    SetRunMs(c, 1, 60000);
    // Stamping after the change is what makes it visible to the guard: the slot's stamp no longer
    // equals opened.
    StampCompetitorChange(c);
    const CompetitorType meanwhile = c;
    // The refusal leaves the slot exactly as the timing screen stored it, name included, and tells
    // the user in an information box.
    EXPECT_FALSE(WriteBackIfStampUnchanged(Half(), 1, copy, opened));
    EXPECT_EQ(Half().Comps[1], meanwhile);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("information"));
    EXPECT_EQ(prompt.shown[0].text, NewTimingDataText());

    // With the slot's present stamp given as the expected one, the comparison holds and the edited
    // name goes in.
    copy.ChangeStamp = c.ChangeStamp;
    EXPECT_TRUE(WriteBackIfStampUnchanged(Half(), 1, copy, c.ChangeStamp));
    EXPECT_EQ(Half().Comps[1].Name, QStringLiteral("DOE, Janet"));
}

}  // namespace
