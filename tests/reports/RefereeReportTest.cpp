// The report by the referee without a window: who each run lists, the DSQ
// rows and the full sections of the form, the header fields, the window's
// gate/rule parsing, bib packing and clock texts, "Add DSQ" and the details
// stored by competitor id.
#include <gtest/gtest.h>

#include <QDate>

#include "core/ChangeStamps.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "reports/RefereeReport.h"
#include "scoring/AuditLines.h"
#include "tests/support/HalfFixture.h"

namespace {

// Fixture for the form's logic: tests put competitors into the half, call Fill and read the fields
// back from form by name.
class RefereeLogic : public HalfTest {
protected:
    RefereeLogic() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        Race().CurrentSex = 1;
        form = RefereeReportFields();
    }
    // count competitors with run 1 of the status, bibs from firstBib.
    static void AddWithStatus(int count, int status, int firstBib = 1, int run = 1)
    {
        for (int i = 0; i < count; ++i) {
            CompetitorType& c = Append();
            c.Bib = QString::number(firstBib + i);
            c.Name = QStringLiteral("Racer %1").arg(firstBib + i);
            // Runs before the chosen one get status 1, because a later run lists only those who
            // have status 1 in each earlier run.
            for (int r = 1; r < run; ++r)
                c.Time[r].Status = 1;
            c.Time[run].Status = status;
        }
    }
    void Fill(int run = 1) { FillRefereeReport(form, Half(), 1, run); }
    // The bibs in rows 1..10 ("" for an empty row), blank-joined.
    std::string Rows() const
    {
        // An empty row shows as "-", so a single DSQ with bib 1 in row 2 reads "- 1 - - - - - - -
        // -".
        QStringList out;
        for (int r = 1; r <= RefereeDsqRowCount; ++r)
            out << (form.Text(QStringLiteral("Q%1A").arg(r)).isEmpty() ? QStringLiteral("-")
                                                                       : form.Text(QStringLiteral("Q%1A").arg(r)));
        return out.join(' ').toStdString();
    }
    std::string Memos(int first, int last) const
    {
        // Unused fields at either end become blanks that trimmed removes. A gap between two filled
        // fields would leave extra blanks and fail the comparison.
        QStringList out;
        for (int i = first; i <= last; ++i)
            out << form.Text(QStringLiteral("Memo%1").arg(i));
        return out.join(' ').trimmed().toStdString();
    }

    RefereeReportFields form;
};

// Builds the expected warning text, with \r as the line break. Each arg call fills the lowest
// marker still open, so the calls must stay in the order %1, %2, %3.
QString tooMany(const char* what, int room, const char* plural)
{
    return QStringLiteral(
               "Too many %1!\r\rThere is only room on the form for\r%2 %3 to be listed. The "
               "remaining\rwill need to be written manually!")
        .arg(QLatin1String(what))
        .arg(room)
        .arg(QLatin1String(plural));
}

}  // namespace

// Up to nine DSQs start in row 2 and leave row 1 empty. The tenth needs row 1 as well, and from
// eleven on the surplus is left out with a warning.
TEST_F(RefereeLogic, DsqRowsByCount)
{
    const QString warning = tooMany("DSQs", 10, "DSQs");
    const struct {
        int dsqs;
        const char* rows;
        bool warned;
    } cases[] = {
        {1, "- 1 - - - - - - - -", false},
        {9, "- 1 2 3 4 5 6 7 8 9", false},
        {10, "1 2 3 4 5 6 7 8 9 10", false},
        {11, "1 2 3 4 5 6 7 8 9 10", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dsqs);
        // Setting the count to 0 empties the field between cases, and clearing the prompt keeps
        // one case's warning out of the next.
        Half().NumberComps = 0;
        prompt.shown.clear();
        AddWithStatus(c.dsqs, 4);
        Fill();
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(prompt.Texts("warning"), c.warned ? QStringList{warning} : QStringList{});
        // The "NO DSQs" text shares Q2B with the name in row 2, so it must be gone as soon as
        // anyone is listed.
        EXPECT_NE(form.Text("Q2B"), "  --  NO DSQs  --");
    }
}

TEST_F(RefereeLogic, NoDsqsAndTheRowDetails)
{
    AddWithStatus(2, 1);
    Fill();
    EXPECT_EQ(form.Text("Q2B"), "  --  NO DSQs  --");
    // The "NO DSQs" text is in column B, so column A, which Rows reads, stays empty in every row.
    EXPECT_EQ(Rows(), "- - - - - - - - - -");

    // Gate, rule, judge and note of one DSQ in row 2; a gate typed over a
    // shown rule keeps the rule.
    CompetitorType& c = Comp(2);
    c.Team = "CAN";
    c.Time[1].Status = 4;
    c.Time[1].DSQRule = "614.3";
    // "12" is a positive number and goes to the gate, while the rule set just before stays. The
    // column then joins both as "12, 614.3".
    StoreRefereeGateEdit(c.Time[1], "12");
    c.Time[1].DSQGateJudge = "J. Smith";
    c.Time[1].DSQNote = "straddled";
    Fill();
    EXPECT_EQ(form.Text("Q2A"), "2");
    EXPECT_EQ(form.Text("Q2B"), "Racer 2");
    EXPECT_EQ(form.Text("Q2C"), "CAN");
    EXPECT_EQ(form.Text("Q2D"), "12, 614.3");
    EXPECT_EQ(form.Text("Q2E"), "J. Smith");
    EXPECT_EQ(form.Text("Q2F"), "straddled");
}

TEST_F(RefereeLogic, GateColumnAndGateEdit)
{
    // A positive whole number, blanks around it allowed, replaces the gate and keeps the rule.
    // Other text, "0" and "-3" included, replaces the rule and keeps the gate, and empty text
    // clears the rule only. In the last case a rule of nothing but blanks is left out of the
    // column.
    const struct {
        int gate;
        const char* rule;
        const char* typed;
        int gateAfter;
        const char* ruleAfter;
        const char* column;
    } cases[] = {
        {0, "", "12", 12, "", "12"},    {5, "", "614.3", 5, "614.3", "5, 614.3"}, {5, "614.3", "0", 5, "0", "5, 0"},
        {5, "614.3", "", 5, "", "5"},   {0, "old", " 7 ", 7, "old", "7, old"},    {0, "", "-3", 0, "-3", "-3"},
        {3, "   ", "3", 3, "   ", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TimeType t;
        t.GateNumber = c.gate;
        t.DSQRule = c.rule;
        StoreRefereeGateEdit(t, c.typed);
        EXPECT_EQ(t.GateNumber, c.gateAfter);
        EXPECT_EQ(t.DSQRule, c.ruleAfter);
        EXPECT_EQ(RefereeGateText(t), c.column);
    }
    // The edit text holds one value, not the joined pair: the rule if there is one, otherwise the
    // gate, and nothing when both are unset.
    TimeType t;
    EXPECT_EQ(RefereeGateEditText(t), "");
    t.GateNumber = 12;
    EXPECT_EQ(RefereeGateEditText(t), "12");
    t.DSQRule = "614.3";
    EXPECT_EQ(RefereeGateEditText(t), "614.3");
}

TEST_F(RefereeLogic, EachRunListsOnlyThoseWhoFinishedTheEarlierRuns)
{
    H().NumRuns = 3;
    // Run statuses 1..3 of bibs 1..8.
    const int runs[][3] = {{0, 0, 0}, {1, 0, 0}, {2, 2, 0}, {1, 6, 0}, {1, 2, 2}, {1, 1, 0}, {1, 1, 6}, {6, 1, 2}};
    // Bibs follow the order of the table, since each takes the count just after it was appended.
    for (const auto& r : runs) {
        CompetitorType& c = Append();
        c.Bib = QString::number(Half().NumberComps);
        for (int k = 0; k < 3; ++k)
            c.Time[k + 1].Status = r[k];
    }
    // Bib 3 (2, 2, 0) shows up for run 1 only, although run 2 has status 2 as well. Bib 8 (6, 1,
    // 2) is missing from run 3 despite status 1 in run 2, so every earlier run counts and not just
    // the one before. That leaves run 3 with no bib for status 2.
    const struct {
        int run;
        int status;
        const char* bibs;
    } cases[] = {
        {1, 0, "1"}, {1, 2, "3"}, {1, 6, "8"}, {2, 0, "2"}, {2, 6, "4"},
        {2, 2, "5"}, {3, 0, "6"}, {3, 6, "7"}, {3, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "run " << c.run << " status " << c.status);
        EXPECT_EQ(RefereeStatusBibs(Half(), c.run, c.status).join(' ').toStdString(), c.bibs);
    }
    Fill(2);
    // The 95 memo fields form three blocks: 1 to 36 for status 0, 37 to 46 for status 6 and 47 to
    // 95 for status 2.
    EXPECT_EQ(Memos(1, 36), "2");
    EXPECT_EQ(Memos(37, 46), "4");
    EXPECT_EQ(Memos(47, 95), "5");
}

TEST_F(RefereeLogic, FullSectionsWarnAndKeepTheirRoom)
{
    // Each group is one larger than its block of 36, 10 or 49 fields, and the bib ranges differ so
    // that a spill into the next block would show.
    AddWithStatus(37, 0, 1);
    AddWithStatus(11, 6, 101);
    AddWithStatus(50, 2, 201);
    Fill();
    EXPECT_EQ(prompt.Texts("warning"),
              (QStringList{tooMany("DNSs", 36, "DNSs"), tooMany("DPSs", 10, "NPSs"), tooMany("DNFs", 49, "DNFs")}));
    EXPECT_EQ(form.Text("Memo36"), "36");
    // Bib 37 must not run over into this field. In the same way bibs 111 and 250 are left out of
    // the blocks that follow.
    EXPECT_EQ(form.Text("Memo37"), "101");
    EXPECT_EQ(form.Text("Memo46"), "110");
    EXPECT_EQ(form.Text("Memo47"), "201");
    EXPECT_EQ(form.Text("Memo95"), "249");
}

TEST_F(RefereeLogic, HeaderFields)
{
    H().SkiAreaName = "Harrow Peak";
    H().Country = "USA";
    H().FisRaceCode = "5123";
    H().USSARaceCode = "U0421";
    H().RaceName = "Harrow Cup";
    H().LGB = "USSA";
    H().RaceLevel = QLatin1Char('U');
    // The race date is a count of days from 30 December 1899.
    H().RaceDate = QDate(1899, 12, 30).daysTo(QDate(2026, 12, 19));
    Half().NonComp.Officials.Ref.Name = "Rita Referee";
    // The note and the two times belong to a run, so they are set for run 2, the run that is
    // filled below.
    RunDataType& run2 = Half().NonComp.RunData[2];
    run2.RefereeNote = "Course hold at 11:00";
    run2.RefereePublished = "1:05 PM";
    run2.RefereeDeadline = "1:20 PM";
    Fill(2);
    EXPECT_EQ(form.Text("SpecialNote"), "Course hold at 11:00");
    EXPECT_EQ(form.Text("Run"), "Run 2");
    EXPECT_TRUE(form.Visible("Run"));
    // With race level U, H3 takes the USSA code rather than the FIS code, and the race date
    // appears twice, in H5 and H11.
    const char* expected[][2] = {{"H1", "Harrow Peak"}, {"H2", "USA"},         {"H3", "U0421"},
                                 {"H4", "Harrow Cup"},  {"H5", "12/19/2026"},  {"H6", "USSA"},
                                 {"H7", "MEN"},         {"H8", "USSA"},        {"H9", "1:05 PM"},
                                 {"H10", "1:20 PM"},    {"H11", "12/19/2026"}, {"H12", "Rita Referee"}};
    for (const auto& e : expected)
        EXPECT_EQ(form.Text(e[0]), e[1]) << e[0];

    // A FIS race shows the FIS code and category; a one-run race hides the run.
    H().RaceLevel = QLatin1Char('F');
    H().NumRuns = 1;
    Fill(1);
    EXPECT_EQ(form.Text("H3"), "5123");
    EXPECT_EQ(form.Text("H6"), "FIS");
    EXPECT_EQ(form.Text("H8"), "FIS");
    EXPECT_FALSE(form.Visible("Run"));
    // Run 1 has no published time, so the text left from run 2 must be overwritten with nothing.
    EXPECT_EQ(form.Text("H9"), "");
}

TEST_F(RefereeLogic, FieldsClearAndAMissingOneIsLogged)
{
    form.SetRefereeField("Memo5", "77");
    form.SetRefereeField("Q3E", "judge");
    form.SetRefereeField("SpecialNote", "kept");
    form.ClearRefereeFields();
    EXPECT_EQ(form.Text("Memo5"), "");
    EXPECT_EQ(form.Text("Q3E"), "");
    // The special note survives the clearing, unlike the memo and DSQ row fields.
    EXPECT_EQ(form.Text("SpecialNote"), "kept");

    SetErrorLoggingOn(true);
    // The last memo field is 95. An unknown name is logged and must not create a field.
    form.SetRefereeField("Memo96", "x");
    EXPECT_FALSE(form.Has("Memo96"));
    EXPECT_TRUE(ErrorLogText().contains("Field not found: Memo96")) << ErrorLogText().toStdString();
    // The sum stands for SpecialNote and Run, H1 to H12, ten DSQ rows of six columns A to F, and
    // the 95 memo fields.
    EXPECT_EQ(RefereeReportFields::FieldNames().size(), 2 + 12 + 60 + 95);
}

TEST_F(RefereeLogic, ClockTexts)
{
    const struct {
        int h, m;
        const char* text;
    } cases[] = {{0, 5, "12:05 AM"},  {9, 30, "9:30 AM"}, {11, 59, "11:59 AM"},
                 {12, 0, "12:00 PM"}, {15, 7, "3:07 PM"}, {23, 45, "11:45 PM"}};
    for (const auto& c : cases)
        EXPECT_EQ(RefereeClockText(QTime(c.h, c.m, 31)), c.text);
}

TEST_F(RefereeLogic, BibPacking)
{
    // A line fits up to 10 characters.
    const auto fits = [](const QString& s) { return s.size() <= 10; };
    // Bibs are joined by two blanks, so "1  22  333" is exactly 10 characters and the next bib
    // starts a new line. The result has as many entries as lines were asked for, with empty ones
    // at the end. When 77 finds no room, three dots follow the last line even though that takes it
    // past the 10 characters.
    const struct {
        QStringList bibs;
        int lines;
        QStringList packed;
    } cases[] = {
        {{}, 2, {"", ""}},
        {{"1", "22", "3"}, 2, {"1  22  3", ""}},
        {{"1", "22", "333", "4", "5"}, 2, {"1  22  333", "4  5"}},
        {{"1", "22", "333", "44", "55", "66", "77"}, 2, {"1  22  333", "44  55  66..."}},
        {{"1", "22", "333", "44"}, 1, {"1  22  333"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bibs.join(',').toStdString());
        EXPECT_EQ(PackRefereeBibLines(c.bibs, c.lines, fits), c.packed);
    }
}

TEST_F(RefereeLogic, AddDsq)
{
    AddWithStatus(3, 1);
    Comp(3).Time[1].Status = 4;
    // A forerunner's code is never matched.
    Half().Comps[500].Bib = "FA";
    // The typed text is trimmed first: two blanks count as no bib, and " 3 " finds bib 3.
    struct {
        const char* typed;
        const char* warning;
    } refused[] = {{"  ", "No Bib entered!"},
                   {"9", "Bib 9 not found!"},
                   {"FA", "Bib FA not found!"},
                   {" 3 ", "Bib 3 is already DSQ for run 1."}};
    for (const auto& r : refused) {
        prompt.shown.clear();
        EXPECT_FALSE(AddRefereeDsq(Half(), 1, r.typed));
        EXPECT_EQ(prompt.Texts("warning"), QStringList{r.warning});
    }
    // A refusal leaves no audit line behind.
    EXPECT_EQ(CountAuditLines(Comp(3).Time[1]), 0);

    // Taken before the call, so the competitor's stamp can be shown to be newer.
    const int64_t before = LastChangeStamp();
    int slot = 0;
    EXPECT_TRUE(AddRefereeDsq(Half(), 1, " 2", &slot));
    // The optional last argument receives the position in the field, here the second competitor.
    EXPECT_EQ(slot, 2);
    EXPECT_EQ(Comp(2).Time[1].Status, 4);
    EXPECT_EQ(CountAuditLines(Comp(2).Time[1]), 1);
    EXPECT_EQ(AuditLineSource(Comp(2).Time[1], 1), " Referee Report");
    EXPECT_TRUE(AuditLineResult(Comp(2).Time[1], 1).startsWith("DSQ"))
        << AuditLineResult(Comp(2).Time[1], 1).toStdString();
    // The competitor must have an id by now, because the row's details are later stored by it.
    EXPECT_NE(Comp(2).CompID, 0);
    EXPECT_GT(Comp(2).ChangeStamp, before);
    EXPECT_EQ(LastChangeStamp(), Comp(2).ChangeStamp);
    EXPECT_EQ(Comp(1).Time[1].Status, 1);
}

TEST_F(RefereeLogic, StoredByCompetitorIdNotByBib)
{
    // Two competitors share bib 7; the second is the DSQ shown in the row.
    AddWithStatus(2, 1, 7);
    // AddWithStatus gave out bibs 7 and 8, and this makes the second a duplicate of the first.
    Comp(2).Bib = "7";
    Comp(2).Time[1].Status = 4;
    Comp(2).Time[1].GateNumber = 4;
    const int32_t id = RefereeCompetitorId(Comp(2));
    ASSERT_NE(id, 0);
    // Asking again must return the same id, or details held for the row would no longer find their
    // competitor.
    EXPECT_EQ(RefereeCompetitorId(Comp(2)), id);
    const int64_t stamp = Comp(2).ChangeStamp;

    // "614.3" is not a whole number, so it goes to the rule and gate 4 stays as it was.
    StoreRefereeRun(Half(), 1, "note", "1:05 PM", "1:20 PM", {{id, "614.3", "Gate Judge", "hooked"}});
    const TimeType& dsq = Comp(2).Time[1];
    EXPECT_EQ(dsq.GateNumber, 4);
    EXPECT_EQ(dsq.DSQRule, "614.3");
    EXPECT_EQ(dsq.DSQGateJudge, "Gate Judge");
    EXPECT_EQ(dsq.DSQNote, "hooked");
    EXPECT_GT(Comp(2).ChangeStamp, stamp);
    EXPECT_EQ(Comp(1).Time[1].DSQRule, "");
    EXPECT_EQ(Comp(1).Time[1].DSQGateJudge, "");
    // A stamp of 0 shows that the other bib 7 was not touched at all.
    EXPECT_EQ(Comp(1).ChangeStamp, 0);
    const RunDataType& data = Half().NonComp.RunData[1];
    EXPECT_EQ(data.RefereeNote, "note");
    EXPECT_EQ(data.RefereePublished, "1:05 PM");
    EXPECT_EQ(data.RefereeDeadline, "1:20 PM");

    // The same details again change nothing and stamp nothing.
    const int64_t after = Comp(2).ChangeStamp;
    StoreRefereeRun(Half(), 1, "note", "1:05 PM", "1:20 PM", {{id, "614.3", "Gate Judge", "hooked"}});
    EXPECT_EQ(Comp(2).ChangeStamp, after);
}
