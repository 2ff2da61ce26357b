// The title block and the page end of text reports, saved and read back.

#include "core/Defaults.h"
#include "core/RaceStore.h"
#include "tests/reports/ReportFixture.h"

namespace {
// Adds nothing to the shared fixture except a suite name. The tests change race settings, write a
// title block and a footer, and compare the result with lines spelled out in full.
class TitleFooterTest : public ReportTest {};
}  // namespace

TEST_F(TitleFooterTest, NationalRaceInEnglish)
{
    engine.AddPageTitle();
    // The first argument is the code printed behind the letters for discipline and sex, the second
    // the page: 3 and 1 give "GM3 / 1".
    engine.AddReportFooter(3, 1);
    // Centred lines are 80 wide, with the odd blank on the right: the 13 letters of the first line
    // leave 67 blanks, 33 before and 34 after.
    const QStringList expected = {
        sp(33) + "ALPINE CANADA" + sp(34),
        "",
        sp(36) + "Test Cup" + sp(36),
        "",
        sp(28) + "ACA RACE CODE No. A1234" + sp(29),
        "Mont Club" + sp(46) + sp(9) + "JANUARY 13, 2024",
        "Mont Area" + sp(41) + sp(26) + "East",
        dash(80),
        "",
        "13-01-24 / Mont Area" + sp(16) + "LIST: NAT24" + sp(9) + "       A1234" + sp(5) + "GM3 / 1",
        dash(80),
        "DATA PROCESSING BY HARROWMEADE SOFTWARE" + sp(30) + "TIMING ALGE",
        PageMarker,
    };
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

TEST_F(TitleFooterTest, UsaFisRace)
{
    H().Country = QStringLiteral("USA");
    // A FIS race loses the race code line of the title, but an empty line keeps its place. The
    // footer names the FIS list and joins country, race code and the delegate's number.
    H().RaceLevel = QLatin1Char('F');
    H().FisRaceCode = QStringLiteral("123");
    Half().NonComp.Officials.TDFISNumber = QStringLiteral("99");
    // This adds one line between the last footer line and the page marker.
    H().ExtraLineForReport = QStringLiteral("Sponsored by the valley");
    engine.AddPageTitle();
    // The page number is two wide, so page 12 leaves no blank after the slash.
    engine.AddReportFooter(4, 12);
    const QStringList expected = {
        sp(33) + "ALPINE CANADA" + sp(34),
        "",
        sp(36) + "Test Cup" + sp(36),
        "",
        "",
        "Mont Club" + sp(46) + sp(9) + "JANUARY 13, 2024",
        "Mont Area" + sp(41) + sp(26) + "East",
        dash(80),
        "",
        "13-01-24 / Mont Area" + sp(16) + "LIST: FIS24" + sp(9) + "USA123 .99" + sp(7) + "GM4 /12",
        dash(80),
        "DATA PROCESSING BY HARROWMEADE TIMING " + sp(10) + sp(21) + "ALGE TIMING",
        "Sponsored by the valley",
        PageMarker,
    };
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

TEST_F(TitleFooterTest, FrenchCanadianRaceSavesWindows1252)
{
    Defaults().ReportLanguage = 1;
    Race().CurrentSex = 2;
    // The data is kept per sex. Without this copy, sex 2 would lack the places and officials that
    // the fixture filled in for sex 1.
    Race().Sexes[2].NonComp = Race().Sexes[1].NonComp;
    ctx.NATListName[2] = QStringLiteral("NAT24F");
    engine.AddPageTitle();
    // A code of four digits is printed whole and makes the line longer.
    engine.AddReportFooter(1001, 2);
    const QStringList expected = {
        sp(33) + "ALPINE CANADA" + sp(34),
        "",
        sp(36) + "Test Cup" + sp(36),
        "",
        sp(30) + "CODEX ACA No. A1234" + sp(31),
        "Mont Club" + sp(46) + sp(10) + "13 JANVIER 2024",
        "Mont Area" + sp(41) + sp(26) + "East",
        dash(80),
        "",
        "13-01-24 / Mont Area" + sp(16) + "LISTE: NAT24F" + sp(7) + "       A1234" + sp(5) + "GF1001 / 2",
        dash(80),
        QStringLiteral("DONNÉES TRAITÉES PAR HARROWMEADE SOFTWARE") + sp(21) + QStringLiteral("CHRONOMÉTRAGE ALGE"),
        PageMarker,
    };
    EXPECT_TRUE(SameLines(expected, SavedLines()));
    // Looks at the bytes themselves: É must be the single byte C9, as in Windows-1252. The literal
    // is split after \xC9 because the following E would be read as a further hex digit.
    const QByteArray bytes = ReportTextBytes(engine.Lines());
    EXPECT_TRUE(bytes.contains("DONN\xC9" "ES TRAIT\xC9" "ES"));
}

TEST_F(TitleFooterTest, MastersRaceHasNoListAndSexX)
{
    H().Masters = true;
    engine.AddPageTitle();
    engine.AddReportFooter(0, 1);
    const QStringList lines = engine.Lines();
    // An assertion, since the lines are indexed below and a shorter report would be read out of
    // bounds.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[4], sp(31) + "ACA MASTERS A1234" + sp(32));
    // The list name takes 20 columns, and a masters race leaves them blank, so that the race code
    // stays in its column.
    EXPECT_EQ(lines[9], "13-01-24 / Mont Area" + sp(16) + sp(20) + "       A1234" + sp(5) + "GX0 / 1");
}

TEST_F(TitleFooterTest, CondensedPageFooterAndCreateReptGate)
{
    ctx.PublicWebAddress = QStringLiteral("www.example.org");
    engine.AddPageFooter();
    EXPECT_EQ(engine.Lines(), QStringList({dash(80), "HARROWMEADE SOFTWARE" + sp(20) + sp(25) + "www.example.org",
                                           PageMarker}));
    engine.ClearPreview();
    // With the gate closed, the title, the blank lines and the footer must add nothing at all.
    engine.CreateRept = false;
    engine.AddPageTitle();
    engine.AddBlankLines(3);
    engine.AddReportFooter(3, 1);
    EXPECT_TRUE(engine.Lines().isEmpty());
}
