// Every line format of the national, FIS and officials lists, read through
// the loaders from files made here from the formats' column layouts; the
// encodings, file names in any case, and the loaders' error boxes.

#include <gtest/gtest.h>

#include <unistd.h>
#include <vector>

#include "tests/competitors/lists/ListsFixture.h"

namespace {

// Builds small list files on disk, points a race at them and compares what the loaders and line
// parsers return with hand-written entries. Two tables drive the format tests: a row clears both
// halves of the race, sets the sport flag, current sex and file choice, writes its lines and loads
// the list. That order matters, because the loader finds its format and file through this shared
// state. Points are expected in hundredths, 45.12 as 4512, in slots counted from 1. Later tests
// take up single rules such as encodings, officials, missing or broken files and name lookup.
struct NationalCase {
    const char* format;
    void (*set)(HeaderDataType&);
    const char* folder;  // below "Points Lists"
    const char* choice;  // the race's choice
    const char* onDisk;  // the file's name on disk
    int sex;
    QStringList lines;
    std::vector<USSACompType> expected;
};

// Has no separate name on disk, unlike NationalCase: the file is written under the very name the
// race has chosen.
struct FISCase {
    const char* format;
    void (*set)(HeaderDataType&);
    const char* folder;
    const char* choice;
    int sex;
    QStringList lines;
    std::vector<FISCompType> expected;
};

// Fields not passed in keep their defaults. Whole entries are compared, so a loader that fills one
// of them by mistake fails too, and a format's further fields must be set on the result.
USSACompType Nat(const char* name, const char* number, int yob, FixedArray<int32_t, 8> points)
{
    USSACompType e;
    e.Name = QString::fromUtf8(name);
    e.USSANumber = QString::fromUtf8(number);
    e.YearOfBirth = yob;
    e.Points = points;
    return e;
}

FISCompType Fis(const char* name, const char* code, const char* nation, int yob, FixedArray<int32_t, 8> points)
{
    FISCompType e;
    e.Name = QString::fromUtf8(name);
    e.FISCode = QString::fromUtf8(code);
    e.Nation = QString::fromUtf8(nation);
    e.YearOfBirth = yob;
    e.Points = points;
    return e;
}

// A line of n comma-separated fields "c1".."cn" with some columns set.
QString Columns(int n, std::initializer_list<std::pair<int, const char*>> set)
{
    // Filler texts carry their own column number, so an expected c8 or c11 shows which column a
    // field was read from.
    QStringList f;
    for (int i = 1; i <= n; ++i)
        f << QStringLiteral("c%1").arg(i);
    // Columns are counted from 1: {12, "W"} lands in f[11]. A column above n would index past the
    // list.
    for (const auto& [column, value] : set)
        f[column - 1] = QString::fromUtf8(value);
    return f.join(QLatin1Char(','));
}

// The first flag that is set decides which choice is written, para before the others. In these
// tests positions 1 and 2 hold the national choices for men and women, 3 and 4 the FIS ones and 5
// the officials; the para list is a single name and ignores the position.
void SetFileChoice(FFactorsDataType& f, const HeaderDataType& h, int position, const QString& name)
{
    if (h.ParaEvent)
        f.ParaListUsed = name;
    else if (h.Masters)
        f.MastersSeedListUsed[position] = name;
    else if (h.Snowboard)
        f.SBSeedListUsed[position] = name;
    else if (h.XC)
        f.XCSeedListUsed[position] = name;
    else if (h.Freestyle)
        f.FreeskiSeedListUsed[position] = name;
    else
        f.SeedListUsed[position] = name;
}

class FormatsTest : public ListsTest {};

TEST_F(FormatsTest, NationalFormatsGiveEveryField)
{
    const int32_t none = 99999;
    std::vector<NationalCase> cases;
    {
        // The NAT format: sex in column 9; Points[6] gets the default points.
        USSACompType smith = Nat("SMITH, Ann", "6512345", 2009, Pts({7025, 4512, 5000, 6050, 8000, none}));
        smith.CompClass = QStringLiteral("U16");
        smith.ParaClass = QStringLiteral("LW 2");
        smith.ClubQuota = QStringLiteral("SVSEF");
        smith.Team = QStringLiteral("IMD");
        USSACompType quoted = Nat("\"DOE\", Jo", "6500001", 2010, Pts({400, 100, 200, 300, 0, none}));
        quoted.CompClass = QStringLiteral("U14");
        quoted.ClubQuota = QStringLiteral("AAA");
        quoted.Team = QStringLiteral("BBB");
        // The fourth points column comes first in the entry: 45.12, 50.00, 60.50, 70.25, 80.00
        // become 7025, 4512, 5000, 6050, 8000. Blanks around " LW 2 " are trimmed, and the M line
        // gives no entry in a women's race.
        cases.push_back({"NAT",
                         [](HeaderDataType&) {},
                         "",
                         "NAT0125.txt",
                         "NAT0125.txt",
                         2,
                         {"U16, LW 2 ,SMITH,Ann,SVSEF,IMD,6512345,2009,F,45.12,50.00,60.50,70.25,80.00",
                          "U16,,OTHER,Sex,SVSEF,IMD,6512346,2009,M,1.00,2.00,3.00,4.00,5.00", "",
                          // one column short (no P5: it reads 0), a trailing comma, quotes kept
                          "U14,,\"DOE\",Jo,AAA,BBB,6500001,2010,F,1.00,2.00,3.00,4.00,", "   "},
                         {smith, quoted}});
    }
    {
        // The older alpine format, the race storing "N1M.TXT" for "n1m.txt".
        USSACompType jones = Nat("JONES, Bob", "6498765", 2007, Pts({12050, 8810, 9500, 13000, 14000, none}));
        jones.NumberPrefix = QLatin1Char('E');
        jones.ClubQuota = QStringLiteral("RMR");
        const USSACompType king = Nat("KING, Al", "6400002", 2008, Pts({100, 200, 300, 400, none, none}));
        USSACompType lee = Nat("LEE, Cy", "6400003", 2006, Pts({100, 200, 300, 400, none, none}));
        lee.NumberPrefix = QLatin1Char('F');
        const USSACompType moe = Nat("MOE, Di", "6400004", 2005, Pts({100, 200, 300, 400, 500, none}));
        // Column 12 decides slot 5: MOE's 5 becomes 500, while KING and LEE have no such column
        // and get 99999, where the NAT format would read 0 after a trailing comma. The club comes
        // from column 14, which only JONES has.
        cases.push_back({"older alpine",
                         [](HeaderDataType&) {},
                         "",
                         "N1M.TXT",
                         "n1m.txt",
                         1,
                         {"1,JONES,Bob,E,6498765,x,2007,120.50,88.10,95.00,130.00,140.00,y,RMR",
                          "1,KING,Al,,6400002,x,2008,1.00,2.00,3.00,4.00", "",
                          // twelve columns with a trailing comma count as eleven
                          "1,LEE,Cy,F,6400003,x,2006,1.00,2.00,3.00,4.00,", "1,MOE,Di,,6400004,x,2005,1,2,3,4,5,z", ""},
                         {jones, king, lee, moe}});
    }
    {
        USSACompType nilsen = Nat("NILSEN, Kari", "6511111", 2005, Pts({1000, 2000, 3000}));
        nilsen.FISNumber = QStringLiteral("3456789");
        USSACompType olsen = Nat("OLSEN, Ola", "6522222", 2004, Pts({100, 200, 300}));
        olsen.NumberPrefix = QLatin1Char('X');
        // Points take columns 8 to 10, and an eleventh column gives the FIS number. The second
        // SHORT line ends in a comma, which does not count as a tenth column, so it is dropped
        // like the first.
        cases.push_back({"cross country",
                         [](HeaderDataType& h) { h.XC = true; },
                         "XC",
                         "N1M.TXT",
                         "N1M.TXT",
                         1,
                         {"1,NILSEN,Kari,,6511111,x,2005,10.00,20.00,30.00,3456789",
                          "1,OLSEN,Ola,X,6522222,x,2004,1.00,2.00,3.00", "1,SHORT,One,,6533333,x,2003,1.00,2.00",
                          "1,SHORT,Two,,6533334,x,2003,1.00,2.00,"},
                         {nilsen, olsen}});
    }
    {
        // The snowboard list's four-slot column: 2, 3, 4 and 7.
        const USSACompType rider =
            Nat("RIDER, Sam", "6544444", 2006, Pts({4000, 2000, 2000, 2000, 1000, 3000, 2000, 0}));
        // Column 9 fills the four slots named above, column 11 goes to slot 1, column 8 to slot 5
        // and column 10 to slot 6. So 10, 20, 30, 40 read 4000, 2000, 2000, 2000, 1000, 3000,
        // 2000, and slot 8 stays 0.
        cases.push_back({"snowboard",
                         [](HeaderDataType& h) { h.Snowboard = true; },
                         "Snowboard",
                         "NSM1025.TXT",
                         "NSM1025.TXT",
                         1,
                         {"1,RIDER,Sam,,6544444,x,2006,10.00,20.00,30.00,40.00",
                          "1,SHORT,Sam,,6544445,x,2006,10.00,20.00"},
                         {rider}});
    }
    {
        USSACompType old = Nat("OLD, Tim", "6555555", 1960, Pts({}));
        old.Sex = QStringLiteral("M");
        // Masters entries keep the sex from the line instead of being filtered by it: this man is
        // expected although the current sex is 2. Six columns are too few, since the year of birth
        // is the seventh.
        cases.push_back({"masters",
                         [](HeaderDataType& h) { h.Masters = true; },
                         "Masters",
                         "MAS125.TXT",
                         "MAS125.TXT",
                         2,
                         {"1,OLD,Tim,,6555555,M,1960", "1,SHORT,Tim,,6555556,M"},
                         {old}});
    }
    {
        // Freeski: line 1 is the date; a line needs class C or some points.
        USSACompType fay = Nat("SKI, Fay", "6566666", 2007, Pts({0, 0, 0, 0}));
        USSACompType gil = Nat("JUMP, Gil", "6577777", 2006, Pts({100, 300, 400, 200}));
        gil.NumberPrefix = QLatin1Char('E');
        cases.push_back({"freeski",
                         [](HeaderDataType& h) { h.Freestyle = true; },
                         "Freeski",
                         "PEOPLE.TXT",
                         "PEOPLE.TXT",
                         2,
                         {"C,FIRST,Line,,6500000,F,2007,a,b,c,d,1,1,1,1", "C,SKI,Fay,,6566666,F,2007,a,b,c,d,0,0,0,0",
                          "X,JUMP,Gil,E,6577777,F,2006,a,b,c,d,1.00,2.00,3.00,4.00",
                          "X,MEN,Guy,,6578888,M,2006,a,b,c,d,1.00,2.00,3.00,4.00",
                          "X,NONE,Pat,,6588888,F,2006,a,b,c,d,0,0,0,0", "C,SHORT,Pat,,6588889,F,2006,a,b,c,d,1,1,1"},
                         {fay, gil}});
    }

    for (const NationalCase& c : cases) {
        // Both halves are cleared so that nothing of the previous row survives, and the flag is
        // set only afterwards, since clearing would wipe it.
        for (int s : {1, 2}) {
            ClearSex(Half(s));
            c.set(H(s));
        }
        Race().CurrentSex = c.sex;
        // The name goes into four arrays because the sport flag decides which one is read. Masters
        // uses position 1 for both sexes, although its row runs with sex 2.
        F(c.sex).SeedListUsed[c.sex] = QString::fromUtf8(c.choice);
        F(c.sex).XCSeedListUsed[c.sex] = QString::fromUtf8(c.choice);
        F(c.sex).SBSeedListUsed[c.sex] = QString::fromUtf8(c.choice);
        F(c.sex).MastersSeedListUsed[1] = QString::fromUtf8(c.choice);
        WriteLines(ListFolder(QString::fromUtf8(c.folder)), QString::fromUtf8(c.onDisk), c.lines, true);
        // The list still holds the previous row's entries, so the count below is right only if the
        // loader empties it first.
        LoadUSSAList(USSAList());
        ASSERT_EQ(USSAList().Count(), static_cast<int>(c.expected.size())) << c.format;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(USSAList().Entries[static_cast<int>(i)], c.expected[i])
                << c.format << " entry " << i << ": " << USSAList().Entries[static_cast<int>(i)].Name.toStdString();
    }
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(FormatsTest, FISFormatsGiveEveryField)
{
    const int32_t none = 99999;
    std::vector<FISCase> cases;
    {
        // Alpine: the code rewritten as a number, both sexes, quotes removed,
        // Windows-1252 letters (é 0xE9, Š 0x8A).
        FISCompType muller = Fis("MÜLLER, Hans", "12345", "GER", 1998, Pts({1500, 1200, 1100, 1400, 1600, none}));
        muller.USSANumber = QStringLiteral("6512345");
        FISCompType skoda = Fis("ŠKODA, Hélène", "0", "CZE", 2001, Pts({100, 200, 300, 400, 500, none}));
        // ... so every column after it moves one place on.
        FISCompType dupont = Fis("DUPONT,  Jr", "0", "Éric", 0, Pts({199900, 100, 200, 300, 400, none}));
        dupont.USSANumber = QStringLiteral("5.00");
        // ŠKODA is marked F in a men's race and still expected, as this format takes both sexes.
        // The SHORT line has thirteen columns and a trailing comma, one column fewer than the
        // lines taken.
        cases.push_back({"alpine",
                         [](HeaderDataType&) {},
                         "",
                         "F1M.TXT",
                         1,
                         {"MÜLLER,Hans,GER,0012345,M,1998,15.00,12.00,11.00,14.00,16.00,6512345,x,y",
                          "ŠKODA,Hélène,CZE,\"ABC\",F,2001,1.00,2.00,3.00,4.00,5.00,,x,y",
                          "SHORT,Line,AUT,0054321,M,1999,1.00,2.00,3.00,4.00,5.00,6512346,x,",
                          // a comma between quotes still splits
                          "\"DUPONT, Jr\",Éric,FRA,0054321,M,1999,1.00,2.00,3.00,4.00,5.00,x,y"},
                         {muller, skoda, dupont}});
    }
    {
        FISCompType ann = Fis("PARA, Ann", "c8", "c11", 1990, Pts({2000, 3200, 2900, 2300, 2600}));
        // Slots 1 to 5 come from columns 20, 32, 29, 23 and 26, in that order. W suits a women's
        // race, the M line is left out, and 30 columns are too few.
        cases.push_back({"para",
                         [](HeaderDataType& h) { h.ParaEvent = true; },
                         "Para",
                         "FIS-points-list-PAL-2025.csv",
                         2,
                         {Columns(32, {{12, "W"}, {9, "PARA"}, {10, "Ann"}, {17, "1990"}, {20, "20.00"},
                                       {32, "32.00"}, {29, "29.00"}, {23, "23.00"}, {26, "26.00"}}),
                          Columns(32, {{12, "M"}}), Columns(30, {{12, "W"}})},
                         {ann}});
    }
    {
        FISCompType board = Fis("BOARD, Bea", "c8", "c11", 2000, Pts({0, 1900, 1900, 1900, 2500, 2200, 1900, 3100}));
        board.USSANumber = QStringLiteral("c15");
        // Column 19 fills slots 2, 3, 4 and 7, column 25 slot 5, column 22 slot 6 and column 31
        // slot 8; slot 1 stays 0. L counts as a woman here, and the F line fails on its 30
        // columns.
        cases.push_back({"snowboard FIS-POINTS-LIST-SB-",
                         [](HeaderDataType& h) { h.Snowboard = true; },
                         "Snowboard",
                         "FIS-POINTS-LIST-SB-2025-01.CSV",
                         2,
                         {Columns(31, {{12, "L"}, {9, "BOARD"}, {10, "Bea"}, {17, "2000"}, {19, "19.00"},
                                       {22, "22.00"}, {25, "25.00"}, {31, "31.00"}}),
                          Columns(31, {{12, "M"}}), Columns(30, {{12, "F"}})},
                         {board}});
    }
    {
        // Other snowboard lists keep the code as it is.
        FISCompType cal = Fis("CARVE, Cal", "0098765", "SUI", 1997, Pts({0, 800, 800, 800, 700, 900, 800, 1000}));
        cal.USSANumber = QStringLiteral("6599999");
        // The same slots are filled from columns 7 to 10: 8.00 goes to 2, 3, 4 and 7, then 7.00 to
        // slot 5, 9.00 to slot 6 and 10.00 to slot 8.
        cases.push_back({"snowboard",
                         [](HeaderDataType& h) { h.Snowboard = true; },
                         "Snowboard",
                         "SFX0125.TXT",
                         1,
                         {"CARVE,Cal,SUI,0098765,M,1997,7.00,8.00,9.00,10.00,c11,6599999",
                          "CARVE,Cleo,SUI,0098766,F,1997,7.00,8.00,9.00,10.00,c11,6599998",
                          "CARVE,Short,SUI,0098767,M,1997,7.00,8.00,9.00,10.00,"},
                         {cal}});
    }
    {
        // Cross country: "L" is the women's letter here, "F" is not taken.
        const FISCompType kari = Fis("NILSEN, Kari", "3456789", "NOR", 2005, Pts({4500, 5000}));
        // The birth date 12.03.2005 gives the year 2005. The line that breaks off after the nation
        // is dropped.
        cases.push_back({"cross country",
                         [](HeaderDataType& h) { h.XC = true; },
                         "XC",
                         "XCFIS125.TXT",
                         2,
                         {"L,3456789,NILSEN,Kari,NOR,12.03.2005,45.00,50.00",
                          "F,3456790,BERG,Liv,NOR,01.01.2004,1.00,2.00", "M,3456791,BERG,Ola,NOR,01.01.2004,1.00,2.00",
                          "L,3456792,SHORT,Five,NOR"},
                         {kari}});
    }
    {
        FISCompType vet = Fis("VET, Val", "5", "ITA", 1955, Pts({100, 200, 300, 400, 500, none}));
        vet.Sex = QStringLiteral("F");
        // Sex is kept, not filtered: this F entry is expected while the current sex is 1. The code
        // 005 loses its zeros, and ten columns are one too few.
        cases.push_back({"masters",
                         [](HeaderDataType& h) { h.Masters = true; },
                         "Masters",
                         "MASF125.CSV",
                         1,
                         {"VET,Val,ITA,005,F,1955,1.00,2.00,3.00,4.00,5.00", "VET,Short,ITA,006,M,1955,1.00,2.00,3.00,4.00"},
                         {vet}});
    }
    {
        FISCompType fly = Fis("FLY, Flo", "c2", "c6", 2003, Pts({1800, 1500, 2100, 2400}));
        fly.USSANumber = QStringLiteral("c7");
        // Slots 1 to 4 come from columns 18, 15, 21 and 24, and a line of 19 columns is too short.
        cases.push_back({"freeski",
                         [](HeaderDataType& h) { h.Freestyle = true; },
                         "Freeski",
                         "FSFIS2025.CSV",
                         2,
                         {Columns(24, {{1, "W"}, {3, "FLY"}, {4, "Flo"}, {5, "2003"}, {18, "18.00"}, {15, "15.00"},
                                       {21, "21.00"}, {24, "24.00"}}),
                          Columns(24, {{1, "M"}}), Columns(19, {{1, "F"}})},
                         {fly}});
    }

    for (const FISCase& c : cases) {
        for (int s : {1, 2}) {
            ClearSex(Half(s));
            c.set(H(s));
        }
        Race().CurrentSex = c.sex;
        // FIS choices sit at positions 3 and 4, hence the sex plus 2. The flags must be set before
        // this call, as they pick the array.
        SetFileChoice(F(c.sex), H(c.sex), c.sex + 2, QString::fromUtf8(c.choice));
        WriteLines(ListFolder(QString::fromUtf8(c.folder)), QString::fromUtf8(c.choice), c.lines, false);
        LoadFISList(FISList());
        ASSERT_EQ(FISList().Count(), static_cast<int>(c.expected.size())) << c.format;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(FISList().Entries[static_cast<int>(i)], c.expected[i])
                << c.format << " entry " << i << ": " << FISList().Entries[static_cast<int>(i)].Name.toStdString();
    }
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(FormatsTest, AParaRaceTakesOnlyAParaList)
{
    H().ParaEvent = true;
    // F1M.TXT does not name a para list. Its first line has the 14 columns of the alpine format
    // and its second the 32 of the para format, yet neither may be taken.
    F().ParaListUsed = QStringLiteral("F1M.TXT");
    WriteLines(ListFolder(QStringLiteral("Para")), QStringLiteral("F1M.TXT"),
               {"A,B,GER,1,M,1998,1,2,3,4,5,6,7,8", Columns(32, {{12, "M"}})}, false);
    LoadFISList(FISList());
    EXPECT_EQ(FISList().Count(), 0);
}

TEST_F(FormatsTest, SampleLinesReadAsTheirFormatSays)
{
    HeaderDataType alpine;
    // One entry serves several calls, so a later parse has to overwrite the points an earlier one
    // left behind.
    USSACompType n;
    ASSERT_TRUE(ParseNationalLine(
        QStringLiteral("U16,,SMITH,Ann,SVSEF,IMD,6512345,2009,F,45.12,50.00,60.50,70.25,80.00"),
        QStringLiteral("nat0125.TXT"), alpine, 2, n));
    EXPECT_EQ(n.Points, Pts({7025, 4512, 5000, 6050, 8000, 99999}));
    // The same line is refused for sex 1 because its column 9 says F.
    EXPECT_FALSE(ParseNationalLine(
        QStringLiteral("U16,,SMITH,Ann,SVSEF,IMD,6512345,2009,F,45.12,50.00,60.50,70.25,80.00"),
        QStringLiteral("NAT0125.TXT"), alpine, 1, n));

    // Canada and snowboard have their own no-points values.
    HeaderDataType canada;
    canada.Country = QStringLiteral("CAN");
    ASSERT_TRUE(ParseNationalLine(QStringLiteral("1,KING,Al,,6400002,x,2008,1.00,2.00,3.00,4.00"),
                                  QStringLiteral("N1M.TXT"), canada, 1, n));
    // Four points columns leave slots 5 and 6 open, and for CAN they get 99900 instead of 99999.
    EXPECT_EQ(n.Points[5], 99900);
    EXPECT_EQ(n.Points[6], 99900);

    FISCompType f;
    HeaderDataType xc;
    xc.XC = true;
    ASSERT_TRUE(ParseFISLine(QStringLiteral("L,3456789,NILSEN,Kari,NOR,12.03.2005,45.00,50.00"),
                             QStringLiteral("XCFIS125.TXT"), xc, 2, f));
    EXPECT_EQ(f.YearOfBirth, 2005);
    EXPECT_FALSE(ParseFISLine(QStringLiteral("L,3456789,NILSEN,Kari,NOR,12.03.2005,45.00,50.00"),
                              QStringLiteral("XCFIS125.TXT"), xc, 1, f));
}

TEST_F(FormatsTest, FreeskiFirstLineSetsTheLabel)
{
    H().Freestyle = true;
    QStringList labels;
    // Set before the load, which reports the label while it reads. The first line supplies just
    // its date and is no entry, so the list stays empty.
    FreeskiPointsLabelText() = [&](const QString& text) { labels << text; };
    WriteLines(ListFolder(QStringLiteral("Freeski")), QStringLiteral("people.txt"), {"Created 12/01/2025"}, true);
    LoadUSSAList(USSAList());
    EXPECT_EQ(labels, QStringList{"USSA Current List (used automatically): 12/01/2025"});
    EXPECT_EQ(USSAList().Count(), 0);
}

TEST_F(FormatsTest, NationalListReadsUTF8WithAndWithoutAByteOrderMark)
{
    F().SeedListUsed[1] = QStringLiteral("NAT0125.TXT");
    const QByteArray line = QStringLiteral("U16,,MÜLLER,Jörg,C,T,6512345,2009,M,1,2,3,4,5\r\n").toUtf8();
    for (const QByteArray& bom : {QByteArray(), QByteArray("\xEF\xBB\xBF")}) {
        WriteBytes(ListFolder(), QStringLiteral("NAT0125.TXT"), bom + line);
        LoadUSSAList(USSAList());
        ASSERT_EQ(USSAList().Count(), 1);
        // This is the first field of the line: a byte order mark left in place would stick to U16
        // and break the comparison.
        EXPECT_EQ(USSAList().Entries[0].CompClass, QStringLiteral("U16")) << bom.size();
        EXPECT_EQ(USSAList().Entries[0].Name, QStringLiteral("MÜLLER, Jörg")) << bom.size();
    }
}

TEST_F(FormatsTest, OfficialsListPassesOverRepeatedLines)
{
    F().SeedListUsed[5] = QStringLiteral("N1O.TXT");
    WriteLines(ListFolder(), QStringLiteral("n1o.txt"),
               {"O,SMITH,Jane,x,6588888", "X,SMITH,Jane,x,6588888", "", "X,SMITH,Jane,x,6588888",
                "CO,BROWN,Lée,x, 6599999 ", "O,SMITH,Jane,x,6588888", "O"},
               false);
    LoadOfficialsList(OfficialsList());
    // A blank line is no entry, yet it is the line before the next one.
    const QVector<OfficialType> expected = {{"SMITH, Jane", "O", "6588888"},
                                            {"SMITH, Jane", "X", "6588888"},
                                            {"BROWN, Lée", "CO", "6599999"},
                                            {"SMITH, Jane", "O", "6588888"},
                                            {", ", "O", ""}};
    // Seven lines give five entries. With the blank line counting as the one before, the fourth
    // line is kept and the second passed over, though its type differs from the first: the type
    // does not count in the comparison. SMITH after BROWN is no repeat, as the neighbouring line
    // is what counts. A lone O has no name columns, which leaves ", " as the name.
    EXPECT_EQ(OfficialsList().Entries, expected);

    // Freeski: only officials of PEOPLE.TXT, without a member type.
    H() = HeaderDataType();
    H().Freestyle = true;
    WriteLines(ListFolder(QStringLiteral("Freeski")), QStringLiteral("PEOPLE.TXT"),
               {"Created 12/01/2025", "C,RACER,Ray,,6500001", "O,JUDGE,Jo,,6500002", "CO,COACH,Cy,,6500003"}, false);
    // The alpine choice N1O.TXT set above is still in place and must be ignored in favour of
    // PEOPLE.TXT.
    LoadOfficialsList(OfficialsList());
    const QVector<OfficialType> freeski = {{"JUDGE, Jo", "", "6500002"}, {"COACH, Cy", "", "6500003"}};
    EXPECT_EQ(OfficialsList().Entries, freeski);
}

TEST_F(FormatsTest, MastersAndParaRacesReadTheAlpineOfficialsList)
{
    // The file lies in the alpine folder alone, so looking in the sport's own folder would find
    // nothing.
    WriteLines(ListFolder(), QStringLiteral("N1O.TXT"), {"O,SMITH,Jane,x,6588888"}, false);
    struct Case {
        const char* kind;
        void (*set)(SexType&);
    };
    const Case cases[] = {
        {"masters",
         [](SexType& s) {
             s.NonComp.Header.Masters = true;
             s.NonComp.FFactors.MastersSeedListUsed[5] = QStringLiteral("N1O.TXT");
         }},
        {"snowboard",
         [](SexType& s) {
             s.NonComp.Header.Snowboard = true;
             s.NonComp.FFactors.SBSeedListUsed[5] = QStringLiteral("N1O.TXT");
         }},
        {"para",
         [](SexType& s) {
             s.NonComp.Header.ParaEvent = true;
             s.NonComp.FFactors.SeedListUsed[5] = QStringLiteral("N1O.TXT");
         }},
    };
    for (const Case& c : cases) {
        ClearSex(Half());
        c.set(Half());
        // Cleared so that the single entry counted below cannot be left over from the case before.
        OfficialsList().Entries.clear();
        LoadOfficialsList(OfficialsList());
        EXPECT_EQ(OfficialsList().Count(), 1) << c.kind;
    }
}

TEST_F(FormatsTest, NoneOrAMissingFileEmptiesTheList)
{
    // Each list starts with one entry; otherwise a loader that merely returns would pass as well.
    USSAList().Entries.append(USSACompType());
    FISList().Entries.append(FISCompType());
    OfficialsList().Entries.append(OfficialType());
    // Three ways to have no list: the word none, a name with no file behind it, and no name at
    // all. None of them may raise a box.
    F().SeedListUsed[1] = QStringLiteral("none");
    F().SeedListUsed[3] = QStringLiteral("F1M.TXT");
    F().SeedListUsed[5] = QString();
    LoadUSSAList(USSAList());
    LoadFISList(FISList());
    LoadOfficialsList(OfficialsList());
    EXPECT_EQ(USSAList().Count() + FISList().Count() + OfficialsList().Count(), 0);
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(FormatsTest, ABrokenFileStopsTheLoadWithItsBoxAndKeepsWhatWasRead)
{
    QStringList status;
    PointsListStatusText() = [&](const QString& text) { status << text; };
    F().SeedListUsed[1] = QStringLiteral("N1M.TXT");
    F().SeedListUsed[3] = QStringLiteral("F1M.TXT");
    F().SeedListUsed[5] = QStringLiteral("N1O.TXT");
    // A year of birth beyond an Integer.
    WriteLines(ListFolder(), QStringLiteral("N1M.TXT"),
               {"1,GOOD,One,,6400001,x,2008,1,2,3,4,5", "1,BAD,Year,,6400002,x,99999999999,1,2,3,4,5",
                "1,GOOD,Two,,6400003,x,2008,1,2,3,4,5"},
               true);
    // 4294967296 is 2 to the 32nd power and would wrap to 0 in 32 bits, so plain truncation would
    // hide the error.
    WriteLines(ListFolder(), QStringLiteral("F1M.TXT"), {"BAD,Year,GER,1,M,4294967296,1,2,3,4,5,6,x,y"}, false);
    // A file that cannot be read.
    ASSERT_EQ(::symlink("/proc/self/mem", QFile::encodeName(JoinPath(ListFolder(), QStringLiteral("N1O.TXT")))), 0);

    // 99999999999 exceeds 2147483647, so the national load stops at its second line and never
    // reaches GOOD, Two. Reading /proc/self/mem from its start fails although the file exists, so
    // the officials load shows a box where a missing file stays silent.
    LoadUSSAList(USSAList());
    LoadFISList(FISList());
    LoadOfficialsList(OfficialsList());

    ASSERT_EQ(USSAList().Count(), 1);
    EXPECT_EQ(USSAList().Entries[0].Name, QStringLiteral("GOOD, One"));
    const QString folder = ListFolder();
    // One box per loader, in the order of the calls: a failed load must not keep the next from
    // running.
    ASSERT_EQ(prompt.shown.size(), 3u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(prompt.shown[0].text,
              QStringLiteral("File Error reading National Points List\r\r") + JoinPath(folder, QStringLiteral("N1M.TXT")));
    EXPECT_EQ(prompt.shown[1].text,
              QStringLiteral("File Error reading FIS Points List\r\r") + JoinPath(folder, QStringLiteral("F1M.TXT")));
    EXPECT_EQ(prompt.shown[2].text,
              QStringLiteral("Unable to read Officials List\r\r") + JoinPath(folder, QStringLiteral("N1O.TXT")));
    // The status text stays after a failure.
    EXPECT_EQ(status, (QStringList{"Loading USSA List", "Loading FIS List", "Loading Officials"}));
}

TEST_F(FormatsTest, ANameIsFoundInTheFolderIgnoringCase)
{
    WriteBytes(ListFolder(), QStringLiteral("n1m.txt"), "x");
    QDir().mkpath(JoinPath(ListFolder(), QStringLiteral("F1M.TXT")));
    // The path returned has the spelling on disk, not the one asked for, so it also opens where
    // file names are case-sensitive.
    EXPECT_EQ(ResolveFileIgnoringCase(ListFolder(), QStringLiteral("N1M.TXT")),
              JoinPath(ListFolder(), QStringLiteral("n1m.txt")));
    // A folder does not count as a file: like an absent name, it gives an empty path.
    EXPECT_EQ(ResolveFileIgnoringCase(ListFolder(), QStringLiteral("f1m.txt")), QString());
    EXPECT_EQ(ResolveFileIgnoringCase(ListFolder(), QStringLiteral("N2M.TXT")), QString());
}

}  // namespace
