// The competitor editor's look-ups: the name search and its list lines, the
// points shown per race kind, the national/FIS follow-up, the number
// duplicates, the collegiate fields, the Quorvane reply and request address,
// and the para factor.
#include <gtest/gtest.h>

#include "competitors/lists/USCSAList.h"
#include "competitors/logic/EditCompLookups.h"
#include "core/TextHelpers.h"
#include "scoring/ParaClasses.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/TempConfigHome.h"

namespace {

// Fills from index 1, as the array is counted from 1 to 8, and leaves the rest 0: three values set
// entries 1 to 3. More than eight values would run past the end.
FixedArray<int32_t, 8> pts(std::initializer_list<int32_t> values)
{
    FixedArray<int32_t, 8> p{};
    int i = 1;
    for (int32_t v : values)
        p[i++] = v;
    return p;
}

// Points are in hundredths: 810 is shown as 8.10.
USSACompType national(const QString& name, const QString& number, int yob, const FixedArray<int32_t, 8>& points)
{
    USSACompType e;
    e.Name = name;
    e.USSANumber = number;
    e.YearOfBirth = yob;
    e.Points = points;
    return e;
}

// The points differ at each index, so a shown value tells which one was read: 13.00 can only be
// Points[3]. Year and points are the same for all entries made here.
FISCompType fis(const QString& name, const QString& code, const QString& nation, const QString& ussa)
{
    FISCompType e;
    e.Name = name;
    e.FISCode = code;
    e.Nation = nation;
    e.USSANumber = ussa;
    e.YearOfBirth = 1998;
    e.Points = pts({1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800});
    return e;
}

class EditCompLookupsTest : public HalfTest {
protected:
    EditCompLookupsTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        H().LGB = QStringLiteral("USSA");
        H().RaceType = 3;
        H().RaceLevel = QLatin1Char('U');
        H().Country = QStringLiteral("USA");
        // Order matters: the number at the end of a list line is the entry's place in this list,
        // counted from 1. The first two names differ in their accent, which the search tests
        // depend on.
        nationalList.Entries = {
            national(QStringLiteral("MÜLLER, Hans"), QStringLiteral("6512345"), 1998, pts({100, 200, 810})),
            national(QStringLiteral("MULLER, Jo"), QStringLiteral("6500001"), 2007, pts({300, 400, 500})),
            national(QStringLiteral("MÅLSTRÖM, Eva"), QStringLiteral("6500002"), 2006, pts({600, 700, 800})),
            national(QStringLiteral("SMITH, Ann"), QStringLiteral("6500003"), 2009, pts({900, 950, 990})),
        };
        // The first entry is tied to the national list by its number 6512345, which lets a look-up
        // on one side go on to the other. The second has no national number and so no such tie.
        fisList.Entries = {
            fis(QStringLiteral("MÜLLER, Hans"), QStringLiteral("12345"), QStringLiteral("GER"),
                QStringLiteral("6512345")),
            fis(QStringLiteral("MULLER, Jo"), QStringLiteral("54321"), QStringLiteral("SUI"), QString()),
        };
        USCSAList().clear();
    }
    void TearDown() override
    {
        // The collegiate list is shared by the whole process, so it is emptied after a test as
        // well as before it; entries left here would turn up in other tests.
        USCSAList().clear();
        HalfTest::TearDown();
    }
    QStringList names(const QString& typed) const
    {
        QStringList found;
        // The name takes the first 20 columns of a line; the rest is cut off so that the search
        // tests do not depend on points or year.
        for (const QString& line : NameLookupLines(typed, H(), nationalList, fisList))
            found << line.left(20).trimmed();
        return found;
    }
    USSAListType nationalList;
    FISListType fisList;
};

// ---------------------------------------------------------------- name search

TEST_F(EditCompLookupsTest, NameSearchFoldsAccentsOnlyAtNationalLevel)
{
    struct Case {
        QChar level;
        const char* typed;
        QStringList expected;
    };
    const QStringList both{"MÜLLER, Hans", "MULLER, Jo"};
    // At level U accents are folded in both the typed text and the names, so MUL and MÜL each find
    // both competitors, while at level F they must agree. One letter alone lists nothing, though
    // three names start with it, and neither does a text that has reached the comma or a bracket.
    const Case cases[] = {
        {QLatin1Char('U'), "MÜL", both},
        {QLatin1Char('U'), "MUL", both},
        {QLatin1Char('U'), "mul", both},
        {QLatin1Char('U'), "MÅL", {"MÅLSTRÖM, Eva"}},
        // Only a to z are upper-cased, so a small ü is neither capital nor folded.
        {QLatin1Char('U'), "mül", {}},
        {QLatin1Char('U'), "M", {}},
        {QLatin1Char('U'), "MULLER,", {}},
        {QLatin1Char('U'), "MULLER (", {}},
        {QLatin1Char('F'), "MÜL", {"MÜLLER, Hans"}},
        {QLatin1Char('F'), "mul", {"MULLER, Jo"}},
    };
    for (const Case& c : cases) {
        H().RaceLevel = c.level;
        EXPECT_EQ(names(QString::fromUtf8(c.typed)), c.expected) << c.typed << " level " << c.level.toLatin1();
    }
    H().RaceLevel = QLatin1Char('U');
    // Two letters are enough for a search, so the empty result comes from the empty list.
    nationalList.Entries.clear();
    EXPECT_TRUE(names(QStringLiteral("MU")).isEmpty());
}

TEST_F(EditCompLookupsTest, ListLinesAndHeadersHaveTheirLayout)
{
    const QStringList lines = NameLookupLines(QStringLiteral("MUL"), H(), nationalList, fisList);
    ASSERT_EQ(lines.size(), 2);
    // The visible text is padded to 60 characters and the entry number follows: 32 characters, 28
    // blanks, then 2. The points are Points[3] for race type 3, 500 shown as 5.00.
    EXPECT_EQ(lines[1], QStringLiteral("MULLER, Jo            5.00  2007") + QString(28, QLatin1Char(' ')) +
                            QStringLiteral("2"));
    EXPECT_EQ(ListLineEntryNumber(lines[1]), 2);
    // Cut to its 60 visible characters the line has no number left, and 0 stands for no entry.
    EXPECT_EQ(ListLineEntryNumber(lines[1].left(60)), 0);
    EXPECT_EQ(CompLookupHeaderText(H()), QStringLiteral("USSA Competitors                    USSA  pts  YOB"));

    H().RaceLevel = QLatin1Char('F');
    // This is the first line found, yet it ends in 2: the number is the place in the FIS list, not
    // among the lines found. The nation takes the place of the year.
    const QString fisLine = NameLookupLines(QStringLiteral("MULLER"), H(), nationalList, fisList).value(0);
    EXPECT_EQ(fisLine, QStringLiteral("MULLER, Jo           13.00  SUI") + QString(29, QLatin1Char(' ')) +
                           QStringLiteral("2"));
    EXPECT_EQ(CompLookupHeaderText(H()), QStringLiteral("FIS Competitors                         FIS  pts   NAT"));

    H().ParaEvent = true;
    fisList.Entries[1].ParaClass = QStringLiteral("LW2");
    // In a para event the class stands where the points were, and the nation keeps its columns.
    EXPECT_EQ(NameLookupLines(QStringLiteral("MULLER"), H(), nationalList, fisList).value(0).left(31),
              QStringLiteral("MULLER, Jo             LW2  SUI"));
    EXPECT_EQ(CompLookupHeaderText(H()), QStringLiteral("FIS Competitors                            Class   NAT"));
}

TEST_F(EditCompLookupsTest, ADisciplineWithoutAPointsEntryListsTheNamesWithBlankPoints)
{
    const struct {
        const char* kind;
        QChar level;
        bool snowboard;
        int raceType;
        const char* line;
    } cases[] = {
        {"no discipline, national", QLatin1Char('U'), false, 0, "MULLER, Jo                  2007"},
        {"no discipline, FIS", QLatin1Char('F'), false, 0, "MULLER, Jo                  SUI"},
        {"snowboard race type 8, FIS", QLatin1Char('F'), true, 8, "MULLER, Jo                  SUI"},
    };
    for (const auto& c : cases) {
        H().RaceLevel = c.level;
        H().Snowboard = c.snowboard;
        H().RaceType = c.raceType;
        const QStringList lines = NameLookupLines(QStringLiteral("MULLER"), H(), nationalList, fisList);
        ASSERT_FALSE(lines.isEmpty()) << c.kind;
        // The last line is compared because the folded national search lists MÜLLER first. Without
        // points the columns stay blank, but the entry number still follows at its usual place, so
        // the line can be picked.
        EXPECT_EQ(lines.back(), PadRight(QString::fromUtf8(c.line), 60) + QStringLiteral("2")) << c.kind;
    }
}

TEST_F(EditCompLookupsTest, PointsShownFollowTheRaceKind)
{
    struct Case {
        const char* kind;
        bool xc, snowboard;
        int raceType, xcRaceType;
        int national, fis;
    };
    // In the alpine rows both lists use the race type itself. In cross-country the two part: a
    // sprint reads national entry 4 but FIS entry 2. Snowboard race types 1 and 6 read one entry
    // further on, 2 and 7, while type 7 reads entry 1 of the national points and entry 8 of the
    // FIS points.
    const Case cases[] = {
        {"alpine GS", false, false, 3, 0, 3, 3},
        {"alpine parallel", false, false, 7, 0, 7, 7},
        {"cross-country sprint", true, false, 4, 4, 4, 2},
        {"cross-country distance", true, false, 2, 1, 2, 1},
        {"snowboard slalom", false, true, 1, 0, 2, 2},
        {"snowboard parallel", false, true, 6, 0, 7, 7},
        {"snowboard race type 7", false, true, 7, 0, 1, 8},
    };
    for (const Case& c : cases) {
        // A fresh header instead of the fixture's, so the four fields set below are the only ones
        // that can decide the index.
        HeaderDataType h;
        h.XC = c.xc;
        h.Snowboard = c.snowboard;
        h.RaceType = c.raceType;
        h.XCRaceType = c.xcRaceType;
        EXPECT_EQ(NationalPointsIndex(h), c.national) << c.kind;
        EXPECT_EQ(FISPointsIndex(h), c.fis) << c.kind;
    }
}

// ---------------------------------------------------------------- follow-up

TEST_F(EditCompLookupsTest, ANationalNumberWithAFISEntryEndsWithTheFISNation)
{
    // A team that has to lose: the national entry gives IMD first, then the FIS entry found
    // through the same number puts its nation, GER, over it.
    nationalList.Entries[0].Team = QStringLiteral("IMD");
    nationalList.Entries[0].ClubQuota = QStringLiteral(" SVSEF ");
    EditorLookupFields f;
    f.USSANumber = QStringLiteral("6512345");
    ASSERT_TRUE(LookUpNationalNumber(H(), nationalList, fisList, f));
    EXPECT_EQ(f.Name, QStringLiteral("MÜLLER, Hans"));
    EXPECT_EQ(f.YearOfBirth, QStringLiteral("1998"));
    // The club is trimmed on its way into the field.
    EXPECT_EQ(f.Club, QStringLiteral("SVSEF"));
    EXPECT_EQ(f.Team, QStringLiteral("GER"));
    EXPECT_EQ(f.FISNumber, QStringLiteral("12345"));
    EXPECT_EQ(f.NationalPoints[3], QStringLiteral("8.10"));
    // The entry was made with three points values, so the seventh is 0 and is shown as 0.00, not
    // left blank.
    EXPECT_EQ(f.NationalPoints[7], QStringLiteral("0.00"));
    EXPECT_EQ(f.FISPoints[1], QStringLiteral("11.00"));
    EXPECT_EQ(f.FISPoints[7], QStringLiteral("17.00"));
    EXPECT_TRUE(f.ParaClassSet);

    // From the FIS side the national entry follows: its team wins, and the
    // FIS entry's name stays (a follow-up gives no name).
    nationalList.Entries[0].Name = QStringLiteral("MUELLER, Hans");
    // The prefix is kept apart from the number. The FIS entry's plain 6512345 still finds this
    // competitor, and the field shows the two joined.
    nationalList.Entries[0].NumberPrefix = QLatin1Char('E');
    EditorLookupFields g;
    g.FISNumber = QStringLiteral("12345");
    ASSERT_TRUE(LookUpFISNumber(H(), nationalList, fisList, g));
    EXPECT_EQ(g.Name, QStringLiteral("MÜLLER, Hans"));
    EXPECT_EQ(g.Team, QStringLiteral("IMD"));
    EXPECT_EQ(g.USSANumber, QStringLiteral("E6512345"));

    // Snowboard: FIS row 1 takes Points[8] and the FIS entry's national number.
    H().Snowboard = true;
    EditorLookupFields s;
    s.FISNumber = QStringLiteral("12345");
    // With an empty national list no follow-up is possible, so the national number has to come
    // from the FIS entry itself.
    ASSERT_TRUE(LookUpFISNumber(H(), USSAListType(), fisList, s));
    EXPECT_EQ(s.FISPoints[1], QStringLiteral("18.00"));
    EXPECT_EQ(s.USSANumber, QStringLiteral("6512345"));

    EditorLookupFields none;
    none.USSANumber = QStringLiteral("7777777");
    EXPECT_FALSE(LookUpNationalNumber(H(), nationalList, fisList, none));
    // A number that is not found leaves the fields as they were.
    EXPECT_EQ(none.Name, QString());
}

TEST_F(EditCompLookupsTest, PrimaryEntryRulesForCanadaMastersAndThePrefix)
{
    // A copy, so the changes below do not reach the fixture's list.
    USSACompType e = nationalList.Entries[1];
    e.CompClass = QStringLiteral("K2");
    e.NumberPrefix = QLatin1Char('X');
    e.Sex = QStringLiteral("F");
    EditorLookupFields f;
    f.Team = QStringLiteral("OLD");
    H().Country = QStringLiteral("CAN");
    H().Masters = true;
    ShowNationalListEntry(e, ListSource::Primary, H(), f);
    EXPECT_EQ(f.Class, QStringLiteral("K2"));
    EXPECT_EQ(f.Team, QStringLiteral("OLD"));  // prefix X keeps the team
    EXPECT_EQ(f.USSANumber, QStringLiteral("X6500001"));
    EXPECT_EQ(f.Gender, QStringLiteral("Female"));

    // The same entry shown as a follow-up: the name already in the field stays, and the para class
    // is not marked as set.
    EditorLookupFields followUp;
    followUp.Name = QStringLiteral("TYPED, Name");
    ShowNationalListEntry(e, ListSource::FollowUp, H(), followUp);
    EXPECT_EQ(followUp.Name, QStringLiteral("TYPED, Name"));
    EXPECT_FALSE(followUp.ParaClassSet);
}

TEST_F(EditCompLookupsTest, APickedLineFillsFromItsEntry)
{
    EditorLookupFields f;
    const QStringList lines = NameLookupLines(QStringLiteral("MÜL"), H(), nationalList, fisList);
    ASSERT_TRUE(PickListEntry(lines.value(0), H(), nationalList, fisList, f));
    EXPECT_EQ(f.USSANumber, QStringLiteral("6512345"));
    // The picked line names a national entry, which holds no FIS number. Number and nation show
    // that picking runs the same follow-up as typing the number.
    EXPECT_EQ(f.FISNumber, QStringLiteral("12345"));
    EXPECT_EQ(f.Team, QStringLiteral("GER"));
    EditorLookupFields untouched;
    // Without its entry number a line cannot be tied to a competitor and is refused, even though
    // the name can still be read in it.
    EXPECT_FALSE(PickListEntry(lines.value(0).left(60), H(), nationalList, fisList, untouched));
    // A line left from a longer list read before.
    EXPECT_FALSE(PickListEntry(lines.value(0).left(60) + QStringLiteral("9"), H(), nationalList, fisList, untouched));
    // Checked after both refusals: neither the missing number nor the 9, which is past the end of
    // a list of four, may fill a field.
    EXPECT_EQ(untouched.Name, QString());
}

// ---------------------------------------------------------------- duplicates

TEST_F(EditCompLookupsTest, NumberDuplicatesCompareExactlyAndPassOverTheEditedSlot)
{
    CompetitorType& a = Append();
    a.USSANumber = QStringLiteral("6512345");
    a.FISNumber = QStringLiteral("12345");
    // The second competitor has a prefixed national number and no FIS number; the last two checks
    // depend on this.
    Append().USSANumber = QStringLiteral("E6500001");
    // Slot 1 already holds both numbers. With true the FIS number is the one reported, with false
    // the national one. Slots are counted from 1, so slot 0 passes over nobody.
    EXPECT_EQ(CheckNumberDuplicates(Half(), 0, true, QStringLiteral("12345"), QStringLiteral("6512345")),
              QStringLiteral("12345\r\rCompetitor with this FIS Number already exists!"));
    EXPECT_EQ(CheckNumberDuplicates(Half(), 0, false, QStringLiteral("12345"), QStringLiteral("6512345")),
              QStringLiteral("6512345\r\rCompetitor with this USSA Number already exists!"));
    // Slot 1 is being edited, so finding its own numbers there is no duplicate.
    EXPECT_EQ(CheckNumberDuplicates(Half(), 1, true, QStringLiteral("12345"), QStringLiteral("6512345")), QString());
    // Capitals count: e6500001 is not the E6500001 of slot 2.
    EXPECT_EQ(CheckNumberDuplicates(Half(), 0, true, QString(), QStringLiteral("e6500001")), QString());
    // Blank texts are not compared, or competitors without a number would be duplicates of each
    // other.
    EXPECT_EQ(CheckNumberDuplicates(Half(), 0, true, QStringLiteral(" "), QStringLiteral(" ")), QString());
}

// ---------------------------------------------------------------- collegiate

TEST_F(EditCompLookupsTest, CollegiateFieldsComeFromTheLoadedList)
{
    USCSACompType s;
    s.ID = QStringLiteral("C778");
    s.USSAID = QStringLiteral("6512345");
    s.Name = QStringLiteral("MÜLLER, Hans");
    s.SchoolAbbreviation = QStringLiteral("UVM");
    // Put straight into the shared list, so no file or download is needed.
    USCSAList().append(s);

    EditorLookupFields f;
    f.USSANumber = QStringLiteral("6512345");
    FillUSCSAFromNationalNumber(H(), f);
    EXPECT_EQ(f.USCSANumber, QString());  // not a collegiate event
    // The flag is all that changes between the two calls, which shows that it alone held back the
    // first.
    H().USCSAEvent = true;
    FillUSCSAFromNationalNumber(H(), f);
    EXPECT_EQ(f.USCSANumber, QStringLiteral("C778"));
    EXPECT_EQ(f.Team, QStringLiteral("UVM"));

    QString school;
    EXPECT_TRUE(CheckUSCSANumber(QStringLiteral("C778"), school));
    EXPECT_EQ(school, QStringLiteral("UVM"));
    EXPECT_FALSE(CheckUSCSANumber(QStringLiteral("C999"), school));
    // The same number that was good a moment ago is now refused for another reason: with no list
    // there is nothing to check against.
    USCSAList().clear();
    EXPECT_FALSE(CheckUSCSANumber(QStringLiteral("C778"), school));
    // One prompt for each refusal, in order. An unknown number in a loaded list is an error; an
    // empty list is a warning that asks for the download.
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(prompt.shown[0].text,
              QStringLiteral("C999\r\rThis is not a valid USCSA number in the current USCSA Competitor List!"));
    EXPECT_EQ(prompt.shown[1].kind, QStringLiteral("warning"));
    EXPECT_TRUE(prompt.shown[1].text.startsWith(
        QStringLiteral("To enter a USCSA Number the USCSA Competitor\rList must be downloaded!")));

    // Classes A and B need a collegiate number, Individual does not, and having one settles the
    // matter.
    EXPECT_TRUE(USCSAClassNeedsNumber(QStringLiteral("A"), QString()));
    EXPECT_TRUE(USCSAClassNeedsNumber(QStringLiteral("B"), QString()));
    EXPECT_FALSE(USCSAClassNeedsNumber(QStringLiteral("A"), QStringLiteral("C778")));
    EXPECT_FALSE(USCSAClassNeedsNumber(QStringLiteral("Individual"), QString()));
}

// ---------------------------------------------------------------- Quorvane

QString reply(int fields, const QString& yob = QStringLiteral("2001-04-02"), const QString& fisCode = "502211")
{
    // Counting from 0, the reader takes the login ID from field 0, the QVID from 1, first and last
    // name from 2 and 4, the country from 8, the birth date from 9, the club from 10 and the
    // national and FIS numbers from 11 and 12. The x fields are fillers.
    QStringList f{"77",         "QV-A1", "jane ann", "x", "Doe", "x", "x", "x",  "Canada",
                  yob,          "MSC",   "6544444",  fisCode};
    // Brings the reply to the wanted length: 14 adds one filler behind the 13 fields above, and a
    // smaller count would cut from the end.
    while (f.size() < fields)
        f << QStringLiteral("more");
    while (f.size() > fields)
        f.removeLast();
    return f.join(QLatin1Char('|'));
}

TEST_F(EditCompLookupsTest, QuorvaneReplyTable)
{
    H().RaceLevel = QLatin1Char('F');
    QuorvaneReply r = ReadQuorvaneReply(reply(14), H());
    ASSERT_EQ(r.Result, QuorvaneReply::Kind::Data);
    EXPECT_EQ(r.LoginID, 77);
    EXPECT_EQ(r.QVID, QStringLiteral("QV-A1"));
    // The name is put together the way the lists have it: last name in capitals, then each first
    // name with a capital.
    EXPECT_EQ(r.Name, QStringLiteral("DOE, Jane Ann"));
    EXPECT_EQ(r.Team, QStringLiteral("CAN"));
    // The year is cut from the front of the date 2001-04-02.
    EXPECT_EQ(r.YearOfBirth, QStringLiteral("2001"));
    EXPECT_EQ(r.Club, QStringLiteral("MSC"));
    EXPECT_EQ(r.USSANumber, QStringLiteral("6544444"));
    EXPECT_EQ(r.FISNumber, QStringLiteral("502211"));

    // One field short is refused, although the 13 fields that are read would all be there.
    r = ReadQuorvaneReply(reply(13), H());
    EXPECT_EQ(r.Result, QuorvaneReply::Kind::Incorrect);
    EXPECT_EQ(r.Message, QStringLiteral("Incorrect data from Quorvane!"));
    // A text without separators is no broken record but an answer in words, and is passed on as it
    // came.
    r = ReadQuorvaneReply(QStringLiteral("No competitor with that ID"), H());
    EXPECT_EQ(r.Result, QuorvaneReply::Kind::Message);
    EXPECT_EQ(r.Message, QStringLiteral("No competitor with that ID"));

    // The year 1900 counts as no year and leaves the field empty; 1901 is the first one taken.
    EXPECT_EQ(ReadQuorvaneReply(reply(14, QStringLiteral("1900-01-01")), H()).YearOfBirth, QString());
    EXPECT_EQ(ReadQuorvaneReply(reply(14, QStringLiteral("1901-01-01")), H()).YearOfBirth, QStringLiteral("1901"));
    // A FIS number of 0 means none.
    EXPECT_EQ(ReadQuorvaneReply(reply(14, QStringLiteral("2001"), QStringLiteral("0")), H()).FISNumber, QString());
    // At level U the FIS number is left out, though the reply still carries 502211.
    H().RaceLevel = QLatin1Char('U');
    EXPECT_EQ(ReadQuorvaneReply(reply(14), H()).FISNumber, QString());
}

TEST_F(EditCompLookupsTest, SplitFieldsEndsAtABlankRestAndAtFifty)
{
    // Splitting ends when what is left is blank, so the two blanks at the end give no field. An
    // empty field between separators is kept.
    EXPECT_EQ(SplitFields(QStringLiteral("a|b|  ")), (QStringList{"a", "b"}));
    EXPECT_EQ(SplitFields(QStringLiteral("a||c")), (QStringList{"a", "", "c"}));
    // After the a the rest is a blank and a separator, which is not blank as a whole, so the blank
    // becomes a field. Then nothing is left.
    EXPECT_EQ(SplitFields(QStringLiteral("a| |")), (QStringList{"a", " "}));
    QString many;
    // Sixty fields, ten more than are taken; the surplus is dropped without an error.
    for (int i = 1; i <= 60; ++i)
        many += QString::number(i) + QLatin1Char('|');
    const QStringList fifty = SplitFields(many);
    ASSERT_EQ(fifty.size(), 50);
    EXPECT_EQ(fifty.last(), QStringLiteral("50"));
}

TEST_F(EditCompLookupsTest, QuorvaneAddressTakesTheEncodedID)
{
    // The ID must be encoded: a bare & would start a second parameter, and in the next address a
    // bare # would cut the query short. A host alone gets https in front.
    EXPECT_EQ(QuorvaneLookupURL(QStringLiteral("qv.example.org"), QStringLiteral("A&B 1")),
              QStringLiteral("https://qv.example.org/QVIDLookup.php?QVID=A%26B%201"));
    // An address with its own scheme, port and path keeps them, and its closing slash is not
    // doubled.
    EXPECT_EQ(QuorvaneLookupURL(QStringLiteral("https://127.0.0.1:8443/api/"), QStringLiteral("#5%")),
              QStringLiteral("https://127.0.0.1:8443/api/QVIDLookup.php?QVID=%235%25"));
    EXPECT_EQ(QuorvaneLookupURL(QString(), QStringLiteral("1")), QString());

    // No address set: nothing is asked, the failure is only logged.
    QString untouched = QStringLiteral("kept");
    {
        // This fixture has no settings of its own, so a temporary home without a stored address is
        // set up for this one call.
        const TempConfigHome config;
        EXPECT_FALSE(RequestQuorvaneLookup(QStringLiteral("1"), untouched));
    }
    EXPECT_EQ(untouched, QStringLiteral("kept"));
    EXPECT_TRUE(prompt.shown.empty());
}

// ---------------------------------------------------------------- para

TEST_F(EditCompLookupsTest, ParaClassGivesTheFactorOfTheDiscipline)
{
    H().ParaEvent = true;
    CompetitorType c;
    // Read from the table instead of written out, so the checks below follow the table if its
    // factors change.
    const int32_t gs = ParaClassFactor(QStringLiteral("LW2"), 3);
    // With a factor of 0 the checks could not tell a class that was found from one that was not.
    ASSERT_GT(gs, 0);
    // The blank in LW 2 does not matter for finding the factor, but the class is stored as it was
    // chosen.
    EXPECT_EQ(ChooseParaClass(c, QStringLiteral("LW 2"), H()), FixedToStr(gs, 0, 4));
    EXPECT_EQ(c.ParaClass, QStringLiteral("LW 2"));
    EXPECT_EQ(c.ParaFactor, gs);

    H().RaceType = 5;
    // No factor for this discipline: the text is empty and the old factor goes to 0, yet the class
    // is still stored.
    EXPECT_EQ(ChooseParaClass(c, QStringLiteral("LW2"), H()), QString());
    EXPECT_EQ(c.ParaFactor, 0);
    EXPECT_EQ(c.ParaClass, QStringLiteral("LW2"));

    H().RaceType = 3;
    // This choice clears the class and the factor together.
    EXPECT_EQ(ChooseParaClass(c, QStringLiteral("-none-"), H()), QString());
    EXPECT_EQ(c.ParaClass, QString());
    EXPECT_EQ(c.ParaFactor, 0);

    EXPECT_EQ(TypeParaFactor(c, QStringLiteral("0.95")), QStringLiteral("0.9500"));
    // Factors are held in ten-thousandths: 0.95 becomes 9500 and is shown with four decimals.
    EXPECT_EQ(c.ParaFactor, 9500);

    // Outside a para race the copy stays.
    H().ParaEvent = false;
    // The choice is ignored: the class stays empty, and the text returned is the factor of 9500
    // typed before.
    EXPECT_EQ(ChooseParaClass(c, QStringLiteral("LW2"), H()), QStringLiteral("0.9500"));
    EXPECT_EQ(c.ParaClass, QString());
}

}  // namespace
