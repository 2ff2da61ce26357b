// The FIS XML results file: a two-run FIS slalom written into the transmittal
// folder and compared with a file written by hand, line by line and element
// by element, and validated against a schema; the file-name checks and their
// boxes; and smaller races for the parts the slalom does not reach.

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <functional>
#include <vector>

#include "core/CodeTables.h"
#include "core/DataFolder.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "exchange/FisResultsFile.h"
#include "reports/GraphicReportModel.h"
#include "reports/PrintReport.h"
#include "reports/ReportContext.h"
#include "reports/TransmittalSession.h"
#include "tests/support/FisSlalomFixture.h"

namespace {

// Builds a race in the shared race store, turns it into XML and compares the result with expected
// text. MakeFISResultsFile checks the race code, writes the file and notes its name in the
// session; FISResultsLines gives the lines alone and takes the penalties as arguments, for tests
// that need no file. Elements() flattens the XML into one string per element start and end, so a
// test can ask for a path with its attributes or text. The data path, the session and the race
// outlive a single call, so the loop over smaller races sets them up afresh for each case.
const QString DataDir = QStringLiteral(TINDREL_TEST_DATA "/exchange");

// Latin-1 maps each byte to one character, so the layout test in effect compares bytes. Without
// text mode CR LF stays as it is. A file that cannot be opened gives a null string and no failure
// of its own.
QString ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(f.readAll());
}

// Every element as "path|attributes|text", in document order.
QStringList Elements(const QString& xml)
{
    // An element A holding B with attribute x=1 and text t gives, in order, A|, A/B|x=1, A/B|end|t
    // and A|end|.
    QStringList out;
    QStringList path;
    QXmlStreamReader r(xml);
    QString text;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            path << r.name().toString();
            QStringList attrs;
            for (const QXmlStreamAttribute& a : r.attributes())
                attrs << a.name().toString() + u'=' + a.value().toString();
            out << path.join(u'/') + u'|' + attrs.join(u',');
            // Text is kept for one innermost element at a time: a parent reports just what follows
            // its last child, which is blank space in indented XML and is trimmed away.
            text.clear();
        } else if (r.isCharacters()) {
            text += r.text();
        } else if (r.isEndElement()) {
            out << path.join(u'/') + QStringLiteral("|end|") + text.trimmed();
            text.clear();
            path.removeLast();
        }
    }
    // The error goes in as the last entry, which is why the escaping test and the smaller races
    // look at last() first.
    if (r.hasError())
        out << QStringLiteral("parse error: ") + r.errorString();
    return out;
}

class FisResultsFileTest : public FisSlalomTest {
protected:
    // Members are built in the order they are declared below, so reportContext and model exist
    // before the engine takes them; keep them above it.
    FisResultsFileTest() : engine(reportContext, model) {}

    void SetUp() override
    {
        FisSlalomTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        AssignDataPath(dir.path());
        TheTransmittalSession() = TransmittalSession();
        context.CountryBox = QStringLiteral("USA");
        context.PointsListUSSAMen = QStringLiteral("NAT & list 3");
        context.Version = QStringLiteral("9.1.0");
        context.Engine = &engine;
    }
    void TearDown() override
    {
        // Reset so that an export destination set here cannot steer the file of a later test.
        TheTransmittalSession() = TransmittalSession();
        FisSlalomTest::TearDown();
    }

    QString Folder() const { return SkiDataFolder(); }

    QTemporaryDir dir;
    ReportContext reportContext;
    GraphicReportModel model;
    PrintReport engine;
    FisXmlContext context;
};

TEST_F(FisResultsFileTest, FisSlalomMatchesTheFileWrittenByHand)
{
    FisSlalom();
    TransmittalSession& session = TheTransmittalSession();
    // An active export to destination 0 puts the file in the FIS subfolder, and the session's name
    // includes it. Without an export, as in the schema test, the file lies directly in the folder.
    session.ExportActive = true;
    session.ActiveDestination = 0;
    ASSERT_TRUE(MakeFISResultsFile(Half(), context));
    EXPECT_EQ(session.XMLSkiDataFileName, QStringLiteral("FIS/USA1234_567.xml"));
    const QString written = Folder() + QStringLiteral("/FIS/USA1234_567.xml");
    ASSERT_TRUE(QFile::exists(written));

    const QString actual = ReadAll(written);
    QString expected = ReadAll(DataDir + QStringLiteral("/USA1234_567.xml"));
    // The reference is stored with bare LF. If it were saved with CR LF, this would give CR CR LF
    // and the exact comparison below would fail.
    expected.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // Element by element first (clearer messages), then the exact layout.
    const QStringList want = Elements(expected);
    const QStringList got = Elements(actual);
    // Stops at the shorter list, so that indexes stay valid; a surplus at the end shows in the
    // size check after the loop.
    for (int i = 0; i < std::min(want.size(), got.size()); ++i)
        ASSERT_EQ(got[i].toStdString(), want[i].toStdString()) << "element " << i;
    EXPECT_EQ(got.size(), want.size());
    EXPECT_EQ(actual.toStdString(), expected.toStdString());

    // Only the file gets the placeholder number; the race is trimmed.
    EXPECT_TRUE(Half().NonComp.Officials.TD.USSANum.isEmpty());
    EXPECT_EQ(H().USSARaceCode, QStringLiteral("U0123"));
    EXPECT_EQ(H().RaceLevel, QLatin1Char('F'));
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(FisResultsFileTest, FisSlalomValidatesAgainstTheSchema)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    ASSERT_FALSE(xmllint.isEmpty()) << "xmllint is missing (scripts/setup.sh installs libxml2-utils)";
    FisSlalom();
    ASSERT_TRUE(MakeFISResultsFile(Half(), context));
    QProcess p;
    p.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--schema"), DataDir + QStringLiteral("/fisresults.xsd"),
                      Folder() + QStringLiteral("/USA1234_567.xml")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

TEST_F(FisResultsFileTest, InvalidFisRaceCodeGivesTheBoxAndNoFile)
{
    FisSlalom();
    H().FisRaceCode = QStringLiteral("123");
    EXPECT_FALSE(MakeFISResultsFile(Half(), context));
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(prompt.shown[0].text,
              QStringLiteral("Cannot create the transmittal file.\r\r- FIS race code is invalid (current value: "
                             "\"123\"). Enter a 4-character FIS race code in Header, without spaces.\r"));
    // Both no folder and a folder without files pass: the check is that the refusal left nothing
    // written.
    EXPECT_FALSE(QDir(Folder()).exists() && !QDir(Folder()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(TheTransmittalSession().XMLSkiDataFileName.isEmpty());
}

TEST_F(FisResultsFileTest, NationalRaceCodeStaysInsideTheFolder)
{
    FisSlalom();
    H().Country = QStringLiteral("CAN");
    H().LGB = QStringLiteral("ACA");
    H().RaceLevel = QLatin1Char('U');
    // Used as it stands, this name would climb out of the folder and make x.xml one level up,
    // which the last check looks for.
    H().USSARaceCode = QStringLiteral("../x");
    ASSERT_TRUE(MakeFISResultsFile(Half(), context));
    const QString name = TheTransmittalSession().XMLSkiDataFileName;
    EXPECT_FALSE(name.contains(QStringLiteral(".."))) << name.toStdString();
    EXPECT_FALSE(name.contains(u'/')) << name.toStdString();
    EXPECT_TRUE(QFile::exists(Folder() + u'/' + name));
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/x.xml")));
}

TEST_F(FisResultsFileTest, UsNationalCodeOfWrongLengthGivesItsBox)
{
    FisSlalom();
    H().RaceLevel = QLatin1Char('U');
    H().USSARaceCode = QStringLiteral("U012");
    EXPECT_FALSE(MakeFISResultsFile(Half(), context));
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Invalid Ski Data File Name : U012.txt   Due to invalid USSA Race "
                                                   "Code\r(race code with a length of 5 characters expected)"));
}

TEST_F(FisResultsFileTest, PenaltyNotComputedIsWrittenAsTheNotComputedValue)
{
    FisSlalom();
    // The first and third penalties are the FIS ones; the national value comes from the others, in
    // hundredths, so 4521 becomes 45.21. NoPenalty must be written as 999.99 and not go through
    // that division.
    const QStringList lines = FISResultsLines(Half(), context, NoPenalty, 4521, NoPenalty, 4521);
    EXPECT_TRUE(lines.contains(QStringLiteral("            <Appliedpenalty>999.99</Appliedpenalty>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("            <Calculatedpenalty>999.99</Calculatedpenalty>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("            <NAT_appliedpenalty>45.21</NAT_appliedpenalty>")));
    // 2147483647, the largest 32-bit int, taken as hundredths begins with these digits; finding
    // them would mean that a marker value had been formatted as a penalty.
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QStringLiteral("21474836"))) << line.toStdString();
}

TEST_F(FisResultsFileTest, LineTextFoldsLettersAndBlanksControlCharacters)
{
    struct Case {
        // Two blanks of indent per level: 2 gives 4 and 10 gives 20.
        int level;
        // One literal is split after \x01 because d is a hex digit and would otherwise become part
        // of the escape.
        QString text;
        // One character in gives one character out: a folded letter where the expected text shows
        // one, else a blank. So ñ leaves Mu oz, and tab, CR, \x01, € and Š each turn into one
        // space.
        QString line;
    } cases[] = {
        {0, QString::fromUtf8("Müller"), QStringLiteral("Muller")},
        {2, QString::fromUtf8("Émile"), QStringLiteral("    Emile")},
        {1, QString::fromUtf8("Muñoz"), QStringLiteral("  Mu oz")},
        {0, QString::fromUtf8("ÀÂÄàâäÇçÈÉÊËèéêëÎÏîïÔôÙÛÜùûü"), QStringLiteral("AAAaaaCcEEEEeeeeIIiiOoUUUuuu")},
        {0, QString::fromUtf8("a\tb\rc\x01" "d€Š"), QStringLiteral("a b c d  ")},
        {10, QStringLiteral("x"), QString(20, u' ') + u'x'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResultsLineText(c.level, c.text), c.line) << c.text.toStdString();
}

TEST_F(FisResultsFileTest, EveryValueAndAttributeIsEscaped)
{
    FisSlalom();
    H().Masters = true;
    H().RaceLevel = QLatin1Char('U');
    H().Country = QStringLiteral("CAN");
    H().NumACAOfficials = 1;
    // Officials count from 1. The number at the end is empty, so the XML gets M0000000 while the
    // race itself must stay unchanged, as checked below.
    H().ACAOfficial[1] = {QStringLiteral("Chief \"A\" & <B>"), QStringLiteral("Roy"), QStringLiteral("Al"),
                          QStringLiteral("CAN"), QString()};
    Comp(1).XRef[1] = QStringLiteral("A&B");
    Comp(1).XRef[2] = QStringLiteral("<x>");
    const QString xml = FISResultsLines(Half(), context, 100, 100, 100, 100).join(QStringLiteral("\r\n"));
    const QStringList elements = Elements(xml);
    // A bare ampersand or opening angle bracket would stop the parser. The reader undoes the
    // escapes, so the texts expected below are the raw ones.
    EXPECT_FALSE(elements.last().startsWith(QStringLiteral("parse error"))) << elements.last().toStdString();
    EXPECT_TRUE(elements.contains(QStringLiteral("Fisresults/MA_race/Jury|Function=Chief \"A\" & <B>")));
    EXPECT_TRUE(elements.contains(QStringLiteral("Fisresults/MA_race/Jury/NAT_num|end|M0000000")));
    EXPECT_TRUE(elements.contains(
        QStringLiteral("Fisresults/MA_race/MA_classified/MA_ranked/Competitor/XRef1|end|A&B")));
    EXPECT_TRUE(elements.contains(
        QStringLiteral("Fisresults/MA_race/MA_classified/MA_ranked/Competitor/XRef2|end|<x>")));
    EXPECT_TRUE(H().ACAOfficial[1].ACANum.isEmpty());
    // A national masters race without MastersByGender is mixed.
    EXPECT_TRUE(elements.contains(QStringLiteral("Fisresults/Raceheader|Sector=MA,Gender=A")));
}

// Smaller races, each with the elements it must give (path|end|text or
// path|attributes, as Elements() lists them) and those it must not.
TEST_F(FisResultsFileTest, SmallerRacesGiveTheirElements)
{
    struct Case {
        const char* name;
        // Changes the standard slalom that the loop has just built, so a case names just what
        // differs. The export cases change the session here instead.
        std::function<void()> race;
        QStringList present;
        QStringList absent;
        // Cases that leave this out expect no standalone="yes" in the XML declaration; the ski
        // cross cases set it.
        bool declarationStandalone = false;
    };
    const QString AL = QStringLiteral("Fisresults/AL_race/");
    const std::vector<Case> cases = {
        {"the national copy of a US FIS race",
         [] {
             // With destination 1 the national copy lists the start and finish referees; the next
             // case, with destination 0, must leave the start referee out.
             TheTransmittalSession().ExportActive = true;
             TheTransmittalSession().ActiveDestination = 1;
         },
         {AL + "Jury|Function=Startreferee", AL + "Jury/Jurylastname|end|Start", AL + "Jury|Function=Finishreferee"},
         {}},
        {"the FIS copy of the same race",
         [] {
             TheTransmittalSession().ExportActive = true;
             TheTransmittalSession().ActiveDestination = 0;
         },
         {},
         {AL + "Jury|Function=Startreferee"}},
        {"a Canadian national race",
         [] {
             H().Country = "CAN";
             H().LGB = "ACA";
             H().RaceLevel = QLatin1Char('U');
             // A plain code gets NAT in front, NAT1234; the next case shows that rec12 is just
             // upper-cased to REC12.
             H().USSARaceCode = "1234";
             H().NumACAOfficials = 1;
             H().ACAOfficial[1] = {"Jury President", "Roy", "Lea", "CAN", "A55"};
             Comp(1).USSANumber = "4711";
         },
         {"Fisresults/Raceheader|Sector=AL,Gender=M", "Fisresults/Raceheader/Codex|end|NAT1234",
          "Fisresults/Raceheader/NAT_code|end|NAT1234", AL + "Jury|Function=Jury President",
          AL + "Jury/NAT_num|end|A55", AL + "Jury|Function=Startreferee", AL + "Course/Startorder|",
          AL + "Course/Startorder/Start|order=1", AL + "Course/Startorder/Start|end|1",
          AL + "AL_classified/AL_ranked/Competitor/Natcode|end|4711"},
         {}},
        {"a Canadian national race coded rec12",
         [] {
             H().Country = "CAN";
             H().RaceLevel = QLatin1Char('U');
             H().USSARaceCode = "rec12";
         },
         {"Fisresults/Raceheader/Codex|end|REC12", "Fisresults/Raceheader/NAT_code|end|REC12"},
         {}},
        {"a ski cross of 4 heats of 4",
         [] {
             H().Freestyle = true;
             H().RaceType = 2;
             H().BXNumberInHeat = 4;
             H().BXNumberAdvance = 2;
             // Three rounds with two of four advancing: 16 racers in 4 heats, 8 in 2, 4 in 1,
             // which agrees with the expected phase sixteenfinal.
             H().SnowboardRounds = 3;
         },
         {"Fisresults/FS_race/FS_raceinfo/Qualificationformat|FORMAT=qualification",
          "Fisresults/FS_race/FS_raceinfo/Finalformat|Perheat=4,Phase=sixteenfinal"},
         {},
         true},
        {"a ski cross of 4 heats of 6",
         [] {
             H().Freestyle = true;
             H().RaceType = 2;
             H().BXNumberInHeat = 6;
             H().BXNumberAdvance = 3;
             H().SnowboardRounds = 3;
         },
         {"Fisresults/FS_race/FS_raceinfo/Finalformat|Perheat=6"},
         {},
         true},
        {"a para FIS slalom with a vision-impaired racer and a guide",
         [] {
             H().ParaEvent = true;
             CompetitorType& c = Comp(1);
             c.ParaClass = "AS1";
             // In ten-thousandths: 8625 is written as 0.8625. The expected Time agrees with it:
             // 50.00 x 0.8625 = 43.125, written as 43.12.
             c.ParaFactor = 8625;
             // Split at the comma: Guide becomes the last name. The blanks around the FIS number
             // below are trimmed.
             c.ParaGuide = "Guide, Gus";
             c.ParaGuideFISNum = " 200001 ";
             c.ParaGuideNation = "USA";
         },
         {"Fisresults/PAL_race/PAL_raceinfo/Softwareversion|end|9.1.0",
          "Fisresults/PAL_race/PAL_raceinfo/Jury|Function=TechnicalDelegate",
          "Fisresults/PAL_race/PAL_raceinfo/Jury/Lastname|end|Jones",
          "Fisresults/PAL_race/PAL_classified/PAL_ranked/Competitor/Sportclass|end|AS1",
          "Fisresults/PAL_race/PAL_classified/PAL_ranked/Competitor/Factor|end|0.8625",
          "Fisresults/PAL_race/PAL_classified/PAL_ranked/Guide/Fiscode|end|200001",
          "Fisresults/PAL_race/PAL_classified/PAL_ranked/Guide/Lastname|end|Guide",
          "Fisresults/PAL_race/PAL_classified/PAL_ranked/PAL_result/Time|Run=1",
          "Fisresults/PAL_race/PAL_classified/PAL_ranked/PAL_result/Time|end|43.12",
          "Fisresults/PAL_race/PAL_classified/PAL_ranked/PAL_result/Realtime|end|50.00",
          "Fisresults/PAL_race/PAL_classified/PAL_ranked/PAL_result/Categorycode|end|VI"},
         {"Fisresults/Raceheader/NAT_code|end|U0123", "Fisresults/PAL_race/Course|Run=1",
          "Fisresults/PAL_race/PAL_notclassified/PAL_notranked/Run|end|1"}},
        {"a cross-country pursuit with a given penalty",
         [] {
             H().XC = true;
             H().XCRaceType = 3;
         },
         {"Fisresults/CC_race/CC_raceinfo/Appliedpenalty|end|12.34",
          "Fisresults/CC_race/CC_raceinfo/NAT_appliedpenalty|end|999.99",
          "Fisresults/CC_race/CC_classified/CC_ranked/CC_result/Level|end|Final"},
         {"Fisresults/CC_race/Jury|Function=ChiefRace"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture object, so each starts by clearing what the last one left.
        // The slalom must be built before race() runs, since race() edits it.
        SortedHalfTest::SetUp();
        AssignDataPath(dir.path());
        TheTransmittalSession() = TransmittalSession();
        FisSlalom();
        c.race();
        const QStringList lines = FISResultsLines(Half(), context, 1234, NoPenalty, 1234, NoPenalty);
        EXPECT_EQ(lines.first().contains(QStringLiteral("standalone=\"yes\"")), c.declarationStandalone);
        const QStringList elements = Elements(lines.join(QStringLiteral("\r\n")));
        ASSERT_FALSE(elements.last().startsWith(QStringLiteral("parse error"))) << elements.last().toStdString();
        for (const QString& e : c.present)
            EXPECT_TRUE(elements.contains(e)) << "missing " << e.toStdString();
        for (const QString& e : c.absent)
            EXPECT_FALSE(elements.contains(e)) << "unexpected " << e.toStdString();
    }
}

TEST_F(FisResultsFileTest, HalfpipeTieSharesTheRankAndTheNextSkipsOne)
{
    HeaderDataType& h = H();
    h.Country = QStringLiteral("USA");
    h.Freestyle = true;
    h.RaceType = 1;
    h.RaceLevel = QLatin1Char('U');
    h.USSARaceCode = QStringLiteral("U0123");
    h.SnowboardRounds = 1;
    h.SnowboardCurrentRound = 1;
    h.SnowboardNumJudges = 1;
    h.SnowboardNumBest = 1;
    h.SnowboardBestOf = 1;
    // Bibs run from 1 to 4 in this order: 2 and 3 tie on 8000, 1 follows with 7000, and 4 has no
    // score.
    const int scores[] = {7000, 8000, 8000, 0};
    for (int i = 0; i < 4; ++i) {
        CompetitorType& c = Append();
        c.Bib = QString::number(i + 1);
        c.StartNumber = c.Bib;
        c.Name = QStringLiteral("RIDER, No%1").arg(i + 1);
        // The zero score gets status 2, and that rider is expected as DNF outside the ranking.
        c.HalfPRound[1].Run[1].Status = scores[i] > 0 ? 1 : 2;
        c.HalfPRound[1].Run[1].Score[1] = uint16_t(scores[i]);
    }
    const QStringList elements = Elements(FISResultsLines(Half(), context, 0, 0, 0, 0).join(QStringLiteral("\r\n")));
    QStringList ranked;
    // The end entry of Rank is followed by the start and then the end of the element with the bib,
    // hence i + 2; the loop bound keeps that index inside the list.
    for (int i = 0; i + 2 < elements.size(); ++i)
        if (elements[i].startsWith(QStringLiteral("Fisresults/FS_race/FS_classified/FS_ranked/Rank|end|")))
            ranked << elements[i].section(u'|', 2) + u'/' + elements[i + 2].section(u'|', 2);
    // Rank/bib of each classified rider, in the file's order (the tied pair
    // in the sort's order, higher start number first).
    EXPECT_EQ(ranked, (QStringList{QStringLiteral("1/3"), QStringLiteral("1/2"), QStringLiteral("3/1")}));
    EXPECT_TRUE(elements.contains(QStringLiteral("Fisresults/FS_race/FS_notclassified/FS_notranked|Status=DNF")));
    EXPECT_TRUE(elements.contains(QStringLiteral("Fisresults/FS_race/FS_classified/FS_ranked/FS_result/Level|end|Final")));
}

}  // namespace
