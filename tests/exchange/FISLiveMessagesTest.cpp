// The FIS Live message bodies against bodies written by hand: CR line ends,
// attribute order, escaping, and the rules of diffs, orders and clearing.

#include <gtest/gtest.h>

#include <QDate>

#include "exchange/FISLiveMessages.h"
#include "exchange/FISLiveProtocol.h"
#include "tests/support/HalfFixture.h"

namespace {

// The same instant as the clock set in SetUp, written as text. The two must change together, or
// the bodies stamped with the current time no longer match.
const QString Now = QStringLiteral("2026-01-15T09:30:05.123Z");

// The body functions take their default stamp from a process-wide clock. The fixture fixes it so
// that whole bodies can be compared as text, and sets it back to the system's UTC time afterwards.
class FISLiveMessagesTest : public HalfTest {
protected:
    FISLiveMessagesTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        FISLiveClock() = [] { return QDateTime(QDate(2026, 1, 15), QTime(9, 30, 5, 123), Qt::UTC); };
    }
    void TearDown() override
    {
        FISLiveClock() = [] { return QDateTime::currentDateTimeUtc(); };
        HalfTest::TearDown();
    }
    // The text with its CRs shown as "|", to read a failure.
    static std::string Lines(const QString& body) { return QString(body).replace('\r', '|').toStdString(); }
};

TEST_F(FISLiveMessagesTest, CommandsAndFreeText)
{
    // The line breaks are part of the expected text and differ by command: the end of a run stays
    // on one line, while clearing and activating break after each tag. Free text is trimmed and
    // then escaped, and an empty message still gives a body with an empty text element.
    const struct {
        QString body;
        QString expected;
    } cases[] = {
        {FISLiveClearAllDataBody(), "<command timestamp=\"" + Now + "\">\r<clear/>\r</command>\r"},
        {FISLiveActivateRunBody(2), "<command timestamp=\"" + Now + "\">\r<activerun no=\"2\"/>\r</command>\r"},
        {FISLiveEndRunBody(), "<command timestamp=\"" + Now + "\"><endrun/></command>\r"},
        {FISLiveMessageBody("  Delay <5 min> & more "),
         "<message timestamp=\"" + Now + "\">\r<text>Delay &lt;5 min&gt; &amp; more</text>\r</message>\r"},
        {FISLiveMessageBody(""), "<message timestamp=\"" + Now + "\">\r<text></text>\r</message>\r"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.body, c.expected) << Lines(c.body);
}

TEST_F(FISLiveMessagesTest, RaceEvents)
{
    // Half an hour before the fixed clock, so that a body shows whether it used the stamp passed
    // in or fell back to the current time, as it does for an empty one.
    const QString at = QStringLiteral("2026-01-15T09:00:01.500Z");
    // An empty difference becomes 0.00 in the intermediate with rank 1 but stays empty in the
    // finish with rank 2, where the gap is unknown. Clearing a time sends 0.00 as a correction:
    // position 0 is the finish, 3 is intermediate 3, and 7 is out of range and gives an empty
    // body.
    const struct {
        QString body;
        QString expected;
    } cases[] = {
        {FISLiveStartBody("A&1", at), "<raceevent timestamp=\"" + at + "\"><start bib=\"A&amp;1\"/></raceevent>\r"},
        {FISLiveStartBody("7", ""), "<raceevent timestamp=\"" + Now + "\"><start bib=\"7\"/></raceevent>\r"},
        {FISLiveNextStartBody("8"), "<raceevent timestamp=\"" + Now + "\"><nextstart bib=\"8\"/></raceevent>\r"},
        {FISLiveStatusBody("7", "dq", false), "<raceevent timestamp=\"" + Now + "\"><dq bib=\"7\"/></raceevent>\r"},
        {FISLiveStatusBody("7", "dnf", true),
         "<raceevent timestamp=\"" + Now + "\"><dnf bib=\"7\" correction=\"y\"/></raceevent>\r"},
        {FISLiveIntermediateBody("7", "25.31", "", "1", 2, false, at),
         "<raceevent timestamp=\"" + at +
             "\"><inter bib=\"7\" i=\"2\">\r<time>25.31</time>\r<diff>0.00</diff>\r<rank>1</rank>\r</inter>\r"
             "</raceevent>\r"},
        {FISLiveFinishBody("7", "1:01.20", "", "2", true, at),
         "<raceevent timestamp=\"" + at +
             "\"><finish bib=\"7\" correction=\"y\">\r<time>1:01.20</time>\r<diff></diff>\r<rank>2</rank>\r"
             "</finish>\r</raceevent>\r"},
        {FISLiveSpeedBody("7", 1, "98.4", "3", false, at),
         "<raceevent timestamp=\"" + at +
             "\"><speed bib=\"7\" s=\"1\">\r<speed>98.4</speed>\r<rank>3</rank>\r</speed>\r</raceevent>\r"},
        {FISLiveClearTimeBody("7", 0), "<raceevent timestamp=\"" + Now +
                                           "\"><finish bib=\"7\" correction=\"y\"><time>0.00</time></finish>"
                                           "</raceevent>\r"},
        {FISLiveClearTimeBody("7", 3), "<raceevent timestamp=\"" + Now +
                                           "\"><inter bib=\"7\" i=\"3\" correction=\"y\"><time>0.00</time></inter>"
                                           "</raceevent>\r"},
        {FISLiveClearTimeBody("7", 7), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.body, c.expected) << Lines(c.body);
}

TEST_F(FISLiveMessagesTest, RaceInformationScheduleAndStartList)
{
    HeaderDataType& h = H();
    h.RaceName = QStringLiteral("Harrow Cup");
    h.RaceLocation = QStringLiteral("Upper & Lower");
    h.SkiAreaName = QStringLiteral("MOUNT HARROW");
    h.RaceLevel = QLatin1Char('F');
    // Type 2 appears as the discipline SL, just as the level F above appears as the category FIS.
    h.RaceType = 2;
    h.StartElev = 1200;
    h.FinishElev = 1010;
    h.CrsLength = 550;
    // Race dates are stored as days since 30 December 1899, so this one is 46037. The body takes
    // year, month and day from it.
    h.RaceDate = double(QDate(1899, 12, 30).daysTo(QDate(2026, 1, 15)));
    h.NumIntervals = 2;
    h.STData.STNumSTs = 1;
    h.STData.STSpeedUnits = 1;
    // Gates, turning gates and start time belong to a run, so they are set on run 1, the one the
    // body is made for.
    RunDataType& r = Half().NonComp.RunData[1];
    r.NumGates = 61;
    r.NumDirChanges = 59;
    // The start time is a fraction of a day: 585 minutes of 1440 is 0.40625, which comes back as
    // hour 09 and minute 45.
    r.StartTime = (9 * 60 + 45) / 1440.0;

    // The run number is the last argument. The height is not stored but worked out from the two
    // elevations, 1200 - 1010 = 190, and month, day, hour and minute are padded to two digits.
    EXPECT_EQ(FISLiveRaceInformationBody(Half(), 2, 1),
              "<raceinfo>\r<event>Harrow Cup</event>\r<slope>Upper &amp; Lower</slope>\r<discipline>SL</discipline>\r"
              "<gender>L</gender>\r<category>FIS</category>\r<place>MOUNT HARROW</place>\r<tempunit>c</tempunit>\r"
              "<longunit>m</longunit>\r<speedunit>kmh</speedunit>\r<run no=\"1\">\r<discipline />\r"
              "<start>1200</start>\r<finish>1010</finish>\r<height>190</height>\r<length>550</length>\r"
              "<gates>61</gates>\r<turninggates>59</turninggates>\r<year>2026</year>\r<month>01</month>\r"
              "<day>15</day>\r<hour>09</hour>\r<minute>45</minute>\r<racedef>\r<inter i=\"1\"/>\r<inter i=\"2\"/>\r"
              "<speed s=\"1\"/>\r<finish />\r</racedef>\r</run>\r</raceinfo>\r")
        << Lines(FISLiveRaceInformationBody(Half(), 2, 1));
    // With no intermediates and no speed traps the course definition is still written, with the
    // finish as its only entry.
    h.NumIntervals = 0;
    h.STData.STNumSTs = 0;
    EXPECT_TRUE(FISLiveRaceInformationBody(Half(), 1, 1).contains("<racedef>\r<finish />\r</racedef>\r"));
    EXPECT_EQ(FISLiveScheduleBody(Half(), 1),
              "<command timestamp=\"" + Now +
                  "\">\r<scheduled runno=\"1\">\r<year>2026</year>\r<month>01</month>\r<day>15</day>\r"
                  "<loctime>09:45</loctime>\r</scheduled>\r</command>\r");

    // The two racers differ on purpose: the first has a start number and a name with a comma, the
    // second has neither, and its bib needs escaping.
    CompetitorType& a = Append();
    a.Bib = QStringLiteral("12");
    a.StartNumber = QStringLiteral("3");
    a.Name = QStringLiteral("MÜLLER, Hans");
    a.Team = QStringLiteral("SUI");
    a.FISNumber = QStringLiteral("512345");
    CompetitorType& b = Append();
    b.Bib = QStringLiteral("B&1");
    b.Name = QStringLiteral("Solo");
    // Begins after the first racer's opening tag, because that tag differs between the runs; %1
    // takes the second racer's order. A name is split at the comma into last and first name, and
    // without a comma all of it is the last name.
    const QString racers =
        "<bib>12</bib>\r<lastname>MÜLLER</lastname>\r<firstname>Hans</firstname>\r<nat>SUI</nat>\r"
        "<fiscode>512345</fiscode>\r</racer>\r<racer order=\"%1\">\r<bib>B&amp;1</bib>\r<lastname>Solo</lastname>\r"
        "<firstname></firstname>\r<nat></nat>\r<fiscode></fiscode>\r</racer>\r</startlist>\r";
    // Run 1 takes the order from the start number, so the racer without one gets an empty
    // attribute and is still listed.
    EXPECT_EQ(FISLiveStartListBody(Half(), 1),
              "<startlist runno=\"1\" timestamp=\"" + Now + "\">\r<racer order=\"3\">\r" + QString(racers).arg(""));
    // In run 2 the start number 3 plays no part: the racers are numbered 1 and 2.
    EXPECT_EQ(FISLiveStartListBody(Half(), 2),
              "<startlist runno=\"2\" timestamp=\"" + Now + "\">\r<racer order=\"1\">\r" + QString(racers).arg("2"));
}

}  // namespace
