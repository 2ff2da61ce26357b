// The transmittal sheet of a masters downhill and of a three-run slalom, and
// the lists of competitors (team order with a page per team and the amount
// paid, points order of a snowboard race, Cancel), written out by hand.

#include "core/RaceStore.h"
#include "reports/CompetitorListChoices.h"
#include "tests/reports/ReportFixture.h"

namespace {
// Fixture for the transmittal sheet and the competitor lists. SetUp names the officials the sheet
// prints, Choose() stands in for the options window, and the line builders hold the wording shared
// by both sheets. The sheet tests compare the complete saved text, so an official renamed in SetUp
// must be renamed in the expected lines too.
class TransmittalAndListsTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        H().State = "QC";
        OfficialsDataType& o = Half().NonComp.Officials;
        o.TD.USSANum = "T900";
        o.Ref.USSANum = "R100";
        // Clears the whole record first, so that nothing from the base fixture is mixed with the
        // name and number set next.
        o.AsstRef = {};
        o.AsstRef.Name = "Ray, Tom";
        o.AsstRef.USSANum = "A200";
        o.ChiefOfCrs.Name = "Cote, Lu";
        o.StartRef.Name = "Sam, Jo";
        o.FinishRef.Name = "Fin, Mo";
        o.RaceAdmin.Name = "Adm, Al";
        o.ChiefOfTC.Name = "Tec, Ty";
        // Three setters are always filled in. The sheet decides by the number of runs how many it
        // lists: one for the downhill, three for the slalom.
        o.CrsSetter[1].Name = "Set, One";
        o.CrsSetter[2].Name = "Set, Two";
        o.CrsSetter[3].Name = "Set, Three";
        o.PacketAssembler.Name = "Pak, Pat";
        o.PacketAssemblerPhone = "555-0100";
    }
    void TearDown() override
    {
        // The function set by Choose() holds a pointer to this fixture and must not outlive it.
        ShowCompetitorListOptions() = nullptr;
        ReportTest::TearDown();
    }
    // The options window answering OK with these items, or Cancel.
    void Choose(int optionsItem, int extraItem, bool ok = true)
    {
        // The items and the answer are copied into the function, since it runs after Choose() has
        // returned. It also notes which groups the window was asked to show, and writes the
        // choices even when it answers Cancel.
        ShowCompetitorListOptions() = [=, this](bool showOptionsGroup, CompetitorListChoices& c) {
            shownOptionsGroup = showOptionsGroup;
            c.OptionsGroup = optionsItem;
            c.ExtraGroup = extraItem;
            return ok;
        };
    }
    // Centred in 78 columns, not in the 80 of the page title, with the odd blank on the right: the
    // sheet's title has 29 characters and gets 24 blanks before and 25 after. The text must not be
    // longer than 78.
    static QString c78(const QString& s)
    {
        const int free = 78 - int(s.size());
        return sp(free / 2) + s + sp(free - free / 2);
    }
    static QString Official(const QString& caption, const QString& name, const QString& number = QString())
    {
        // The name is padded to its full width even without a number, so such a line ends in
        // blanks, which count in the comparison.
        return l(caption, 26) + l(name, 36) + number;
    }
    // Everything above the race's identification, and between it and the
    // officials; " alpine" only for an alpine race (a masters race is not).
    static QStringList Instructions(bool alpine)
    {
        // The paragraphs are fixed text apart from the one word. The list ends with the caption of
        // the officials' table, so their lines can follow directly.
        return {"",
                "Please Check One Of The Following:   Race Run         Race            Race",
                "                                   As Scheduled  Postponed/Canceled  Changed",
                "",
                sp(38) + "______" + sp(9) + "______" + sp(10) + "______",
                "",
                QString("The data shown above is based on the") + (alpine ? " alpine" : "") +
                    " schedule agreement for this race.",
                "The race name, sanction type and race code number can only be changed by USSA",
                "upon submission of a new schedule agreement. Changes of the organizer also",
                "require a new schedule agreement. Please contact the alpine technical office",
                "in Park City.",
                "Make any appropriate changes in date held, race location, sex and discipline",
                "held by crossing out the information shown and writing in the correct",
                "information in the changed race information below.",
                "All race results must be forwarded promptly with this form. Be sure that all",
                "changes from the original schedule agreement are shown below. This form must",
                "be returned for this race if this race is cancelled. Retain for later use",
                "only if this race has been postponed to a definite future date.",
                "",
                "Changed Race Info.:  Date Event Held      _____________",
                "",
                sp(21) + "Location Event Held  " + QString(34, '_'),
                "",
                sp(21) + "Sex Run In This Race ___   Discipline Of Race _________",
                "",
                sp(21) + "Other " + QString(49, '_'),
                sp(21) + "(please use reverse if further explanation needed)",
                "",
                "This race was supervised by the following USSA member Officials and Coaches:",
                sp(27) + "Name" + sp(32) + "USSA #",
                ""};
    }
    static QStringList Signatures()
    {
        // The delegate's number and the assembler's name and phone come from SetUp. The sheet ends
        // with the bare page marker, without the footer of the other reports.
        return {"",
                "This race shall be valid for ussa points scoring as reported   Y    N",
                "(if No, please submit TD report)",
                "",
                QString(32, '_') + sp(9) + l("T900", 20) + QString(11, '_'),
                "TD - " + l("Smith, Ann (CAN)", 37) + "NAT#" + sp(16) + "Date",
                "",
                "Person assembling results packet: " + l("Pak, Pat", 25) + "Ph#: 555-0100",
                PageMarker};
    }
    // The page title of the fixture's race.
    static QStringList Title() { return CanadianTitle(); }
    static QStringList Footer(int page) { return CanadianFooter(page); }
    static QStringList Blanks(int n) { return QStringList(n, QString()); }

    // Written by the function that Choose() installs, and it keeps its old value when the window
    // isn't called.
    bool shownOptionsGroup = false;
};
}  // namespace

// A masters race prints MASTERS in place of the scoring, and a line for the men and one for the
// women, each with its own race code. The single run gives a single course setter without a run
// number.
TEST_F(TransmittalAndListsTest, MastersDownhillSheetWrittenOutByHand)
{
    H().Masters = true;
    H().RaceType = 1;
    H().NumRuns = 1;
    H().USSARaceCode = "M1234";
    // The second code belongs to the women's line, which carries no discipline or date.
    H().USSARaceCodeF = "M5678";
    engine.TransmittalSheet();
    QStringList expected = {c78("RACE RESULT TRANSMITTAL SHEET"),
                            "",
                            "Test Cup",
                            l("Mont Area", 27) + "QC",
                            l("MASTERS", 27) + "East",
                            l("M1234", 12) + l("Men", 15) + l("Downhill", 19) + "January 13, 2024",
                            l("M5678", 12) + l("Women", 15)};
    expected << Instructions(false);
    // The assistant referee is listed here, with his number. Officials without a number in SetUp
    // have an empty last column.
    expected << Official("Referee", "Roy, Paul", "R100") << Official("Assistant Referee", "Ray, Tom", "A200")
             << Official("Chief of Race", "Lee, Kim") << Official("Chief of Course", "Cote, Lu")
             << Official("Start Referee", "Sam, Jo") << Official("Finish Referee", "Fin, Mo")
             << Official("Course Setter", "Set, One") << Official("Race Administrator", "Adm, Al")
             << Official("Chief of T & C", "Tec, Ty");
    expected << Signatures();
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

// Shows how the sheet changes for three runs: one line per course setter with its run, a single
// race code and no assistant referee, although SetUp has filled him in.
TEST_F(TransmittalAndListsTest, ThreeRunSlalomSheetListsThreeCourseSettersAndNoAssistantReferee)
{
    H().RaceType = 2;
    H().NumRuns = 3;
    H().USSARaceCode = "U1234";
    engine.TransmittalSheet();
    QStringList expected = {c78("RACE RESULT TRANSMITTAL SHEET"),
                            "",
                            "Test Cup",
                            l("Mont Area", 27) + "QC",
                            l("USSA SCORED", 27) + "East",
                            l("U1234", 12) + l("MEN", 15) + l("Slalom", 19) + "January 13, 2024"};
    // Unlike the masters sheet, this one has the word alpine in the text.
    expected << Instructions(true);
    expected << Official("Referee", "Roy, Paul", "R100") << Official("Chief of Race", "Lee, Kim")
             << Official("Chief of Course", "Cote, Lu") << Official("Start Referee", "Sam, Jo")
             << Official("Finish Referee", "Fin, Mo") << Official("Course Setter Run 1", "Set, One")
             << Official("Course Setter Run 2", "Set, Two") << Official("Course Setter Run 3", "Set, Three")
             << Official("Race Administrator", "Adm, Al") << Official("Chief of T & C", "Tec, Ty");
    expected << Signatures();
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

TEST_F(TransmittalAndListsTest, TeamOrderWithAPagePerTeamAndTheAmountPaid)
{
    // In no order: the team order puts BC first.
    CompetitorType& a = Person("7", "ZED, Zoe", "QC", "CLB", 2006);
    a.USSANumber = "Q111";
    // Points are in hundredths, so 4550 prints as 45.50. Index 3 is the entry the list prints for
    // this giant slalom.
    a.UssaPoints[3] = 4550;
    // A special value in the amount, printed as the word Comp and not as a number.
    a.AmountPaid = AmountPaidComp;
    // The birth year 0 means none: three blanks take the place of a slash and two digits, so the
    // points stay in their column.
    CompetitorType& b = Person("12", "BOND, Bea", "BC", "CLB", 0);
    b.USSANumber = "B222";
    b.UssaPoints[3] = 1234;
    // Paid amounts are in hundredths as well: 12500 prints as 125.00. The third racer has no
    // amount set and shows 0.00.
    b.AmountPaid = 12500;
    b.CompClass = "U16";
    CompetitorType& c = Person("3", "ABLE, Ann", "QC", "CLB", 2007);
    // Without a start number its column is empty, while the bib 3 is still printed.
    c.StartNumber.clear();
    c.USSANumber = "Q333";
    c.UssaPoints[3] = 0;
    // The extra item 1 adds the column with the amount paid.
    Choose(0, 1);
    // The prepared answer to the question about new pages, which is asked after the options
    // window.
    prompt.threeWay = {PromptAnswer::Yes};
    ASSERT_TRUE(engine.CompetitorLists(2, 1, 3));
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, "Each Team on a new page ?");
    EXPECT_TRUE(shownOptionsGroup);
    // The caller sees the sorted race afterwards. The list doesn't put the old order back, unlike
    // the graphic results.
    EXPECT_EQ(Comp(1).Name, "BOND, Bea") << "the sorted order stays in the race";

    const QString heading1 = sp(5) + "ST  BIB  ACA      COMPETITOR-----------------------------    NAT";
    const QString heading2 = sp(5) + "NO  NO   NO        SURNAME+NAME                CLS  NAT/YR  POINTS    PAID";
    // Start number, bib, list number, name, class, team, year, points, paid.
    auto line = [](const QString& st, const QString& bib, const QString& code, const QString& name,
                   const QString& cls, const QString& team, const QString& year, const QString& points,
                   const QString& paid) {
        // Builds the line from the same widths as the heads above. The year and the amount are
        // passed in already padded, as they have fixed forms of their own.
        return sp(4) + r(st, 3) + r(bib, 5) + r(code, 10) + sp(2) + l(name, 28) + l(cls, 3) + r(team, 5) + year +
               r(points, 8) + paid;
    };
    QStringList expected = Title();
    expected << "" << c80("G I A N T   S L A L O M     M E N") << c80("LIST OF COMPETITORS") << "" << heading1
             << heading2 << "";
    expected << line("12", "12", "B222", "BOND, Bea", "U16", "BC", "   ", "12.34", "  125.00");
    // The team's blank line, then blanks to line 41 of the page, one more
    // and the footer.
    expected << Blanks(1 + 36 + 1) << Footer(1);
    // From the second page on, the discipline and the list title are left out and only the column
    // heads are repeated.
    expected << Title() << "" << heading1 << heading2 << "";
    expected << line("7", "7", "Q111", "ZED, Zoe", "", "QC", "/06", "45.50", "    Comp")
             << line("", "3", "Q333", "ABLE, Ann", "", "QC", "/07", "0.00", "    0.00");
    // Both pages reach 54 lines before the footer: 16 + 38 on the first, and 12 of heading, 2
    // racers and 40 blanks here.
    expected << Blanks(38 + 2) << Footer(2);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

// The highest points lead the list in a snowboard race. The riders are entered as middle, lowest,
// highest, so neither the entry order nor its reverse gives the expected result.
TEST_F(TransmittalAndListsTest, PointsOrderOfASnowboardRaceListsTheHighestFirst)
{
    H().Snowboard = true;
    H().RaceType = 2;
    const struct {
        const char* name;
        int32_t points;
    } riders[] = {{"MID, Mo", 5000}, {"LOW, Lu", 1000}, {"TOP, Ty", 9000}};
    for (const auto& rider : riders) {
        CompetitorType& c = Person("1", rider.name, "QC");
        // Both points tables get the same value in these entries, so the result doesn't depend on
        // which table or discipline the sort and the print read.
        for (int i = 1; i <= 8; ++i)
            c.SBPoints[i] = rider.points;
        for (int i = 1; i <= 10; ++i)
            c.UssaPoints[i] = rider.points;
    }
    Choose(0, 0);
    // The first argument selects the order: 4 is by points, where the calls above and below use 2
    // for the team order.
    ASSERT_TRUE(engine.CompetitorLists(4, 1, 3));
    EXPECT_TRUE(prompt.shown.empty()) << "only team and club order ask for new pages";
    EXPECT_EQ(Comp(1).Name, "TOP, Ty");
    EXPECT_EQ(Comp(2).Name, "MID, Mo");
    EXPECT_EQ(Comp(3).Name, "LOW, Lu");
    const QStringList saved = SavedLines();
    // Guards the indexed reads below. The riders start at index 15, after 8 lines of title block
    // and 7 of headings.
    ASSERT_GT(saved.size(), 19);
    EXPECT_TRUE(saved[15].contains("TOP, Ty") && saved[15].endsWith("   90.00")) << saved[15].toStdString();
    EXPECT_TRUE(saved[16].contains("MID, Mo") && saved[16].endsWith("   50.00")) << saved[16].toStdString();
    EXPECT_TRUE(saved[17].contains("LOW, Lu") && saved[17].endsWith("   10.00")) << saved[17].toStdString();
}

// Three ways to stop: Cancel in the options window, Cancel at the question about new pages, and no
// window installed. The list must return false before it sorts or prints.
TEST_F(TransmittalAndListsTest, CancelGivesFalseAndLeavesTheOrder)
{
    // Team order would put the racer from BC first, so finding ZED at place 1 afterwards proves
    // that nothing was sorted.
    Person("2", "ZED, Zoe", "QC");
    Person("1", "ABLE, Ann", "BC");
    const struct {
        const char* what;
        bool windowOk;
        PromptAnswer answer;
    } cases[] = {{"options window", false, PromptAnswer::Yes}, {"new-page question", true, PromptAnswer::Cancel}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Choose(0, 0, k.windowOk);
        prompt.threeWay = {k.answer};
        EXPECT_FALSE(engine.CompetitorLists(2, 1, 2));
        EXPECT_EQ(Comp(1).Name, "ZED, Zoe");
        // No page may have been started either, not even one with a title.
        EXPECT_EQ(engine.PageCount(), 0);
    }
    ShowCompetitorListOptions() = nullptr;
    EXPECT_FALSE(engine.CompetitorLists(1, 1, 2)) << "no window to ask";
    EXPECT_EQ(Comp(1).Name, "ZED, Zoe");
}

TEST_F(TransmittalAndListsTest, OptionsGroupOnlyInANationalRace)
{
    Person("1", "ABLE, Ann", "QC");
    H().RaceLevel = 'F';
    Choose(0, 0);
    // Set to true beforehand, so that the false found below can only come from the window having
    // been called without the options group.
    shownOptionsGroup = true;
    ASSERT_TRUE(engine.CompetitorLists(5, 1, 1));
    EXPECT_FALSE(shownOptionsGroup);
}
