/*
 * Gives the report tests one fixed race and the means to compare what a report writes. SetUp fills
 * in the race header, officials and context, and CanadianCourses adds the course data that
 * CanadianTwoRunHeader expects to see printed, so those values have to be changed together. Tests
 * add competitors with Person and run a report through engine. They then read the text back from a
 * saved file with SavedLines, or the graphic model with Rows and Columns, and SameLines shows
 * where two lists of lines differ.
 */
#include "tests/reports/ReportFixture.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/Cp1252.h"
#include "core/RaceStore.h"

void ReportTest::SetUp()
{
    HalfTest::SetUp();
    // Switched off both here and in TearDown, so a test that turns it on does not affect the next
    // one.
    SetDoingGraphicsReport(false);
    HeaderDataType& h = H();
    h.Country = QStringLiteral("CAN");
    h.GoverningBody = QStringLiteral("ALPINE CANADA");
    h.LGB = QStringLiteral("ACA");
    h.RaceName = QStringLiteral("Test Cup");
    h.ClubName = QStringLiteral("Mont Club");
    h.SkiAreaName = QStringLiteral("Mont Area");
    h.Division = QStringLiteral("East");
    h.TimingEquipment = QStringLiteral("ALGE");
    h.USSARaceCode = QStringLiteral("A1234");
    h.RaceLevel = QLatin1Char('U');
    h.RaceType = 3;
    // A count of days from 30 December 1899, which makes 13 January 2024 day 45304.
    h.RaceDate = QDate(1899, 12, 30).daysTo(QDate(2024, 1, 13));
    h.RaceLocation = QStringLiteral("Big Run");
    // The two elevations give the vertical drop of 300 in the expected header.
    h.StartElev = 1500;
    h.FinishElev = 1200;
    Half().NonComp.Officials.TD.Name = QStringLiteral("Smith, Ann (CAN)");
    Half().NonComp.Officials.Ref.Name = QStringLiteral("Roy, Paul");
    Half().NonComp.Officials.ChiefOfRace.Name = QStringLiteral("Lee, Kim");
    ctx.NATListName[1] = QStringLiteral("NAT24");
    ctx.FISListName[1] = QStringLiteral("FIS24");
    ctx.VersionNumber = QStringLiteral("27.01");
    ctx.RevisionNumber = QStringLiteral("5");
    // A fixed clock keeps any printed date and time the same on every run.
    ctx.Now = [] { return QDateTime(QDate(2024, 1, 13), QTime(9, 3, 7)); };
    // Both option callbacks accept at once and leave the choices as they come. A test that needs
    // other choices, or Cancel, puts its own callback in place.
    ctx.ShowReportOptions = [](const ReportOptionsWanted&, ReportOptionsChoices&) { return true; };
    ctx.ShowCondensedOptions = [](CondensedOptionsChoices&) { return true; };
}

void ReportTest::TearDown()
{
    SetDoingGraphicsReport(false);
    HalfTest::TearDown();
}

void ReportTest::CanadianCourses()
{
    NonCompType& nc = Half().NonComp;
    H().CrsLength = 1850;
    nc.Officials.AsstRef.Name = QStringLiteral("Ray, Tom");
    nc.Officials.CrsSetter[1].Name = QStringLiteral("Bo, Al (CAN)");
    nc.Officials.CrsSetter[2].Name = QStringLiteral("Cy, Di");
    // Start times are fractions of a day: 10/24 prints as 10:00 and 13.5/24 as 13:30.
    const double hour = 1.0 / 24;
    const struct {
        double start;
        int gates, turns;
        const char* forerunner;
    } runs[] = {{10 * hour, 45, 43, "Fay, Ed (CAN)"}, {13.5 * hour, 44, 42, "Hal, Bo"}};
    for (int i = 1; i <= 2; ++i) {
        // RunData counts from 1 and the local table from 0, hence the i - 1 below.
        RunDataType& run = nc.RunData[i];
        run.StartTime = runs[i - 1].start;
        run.NumGates = runs[i - 1].gates;
        run.NumDirChanges = runs[i - 1].turns;
        run.Forunner[1].Name = QString::fromLatin1(runs[i - 1].forerunner);
    }
    // Only run 1 gets a second forerunner, so the header shows "-B- " without a name for run 2.
    nc.RunData[1].Forunner[2].Name = QStringLiteral("Gil, Jo");
    nc.RunData[1].Homologation = QStringLiteral("9876/11/22");
    // The header lines written out below carry run 1's number only.
    nc.RunData[2].Homologation = QStringLiteral("5555/11/22");
}

QStringList ReportTest::CanadianTwoRunHeader(const QString& title)
{
    // The jury column is 46 wide and the technical data 34, which makes full lines of 80. In the
    // lower block the second run starts after 17 + 33 = 50 characters. Some lines are 46 blanks
    // rather than empty, and the comparison tells the two apart.
    return CanadianTitle() << QStringList{
               "",
               c80("G I A N T   S L A L O M     M E N"),
               c80(title),
               "",
               l("JURY", 46) + "TECHNICAL DATA",
               "",
               "TD" + sp(15) + l("Smith, Ann (CAN)", 29) + "COURSE " + r("Big Run", 27),
               l("REFEREE", 17) + l("Roy, Paul", 29) + l("START", 10) + r("1500", 22) + " M",
               l("CHIEF OF RACE", 17) + l("Lee, Kim", 29) + l("FINISH", 10) + r("1200", 22) + " M",
               sp(46) + l("VERTICAL DROP", 15) + r("300", 17) + " M",
               sp(46),
               sp(46) + l("HOMOLOG.Nr.", 20) + r("9876/11/22", 14),
               "",
               "",
               sp(17) + l("1st RUN", 33) + "2nd RUN",
               l("COURSE SETTER", 17) + l("Bo, Al (CAN)", 33) + "Cy, Di",
               "FORERUNNERS  -A- " + l("Fay, Ed (CAN)", 29) + "-A- Hal, Bo",
               sp(11) + "  -B- " + l("Gil, Jo", 29) + "-B- ",
               sp(11) + "  -C- " + sp(29) + "-C- ",
               sp(11) + "  -D- " + sp(29) + "-D- ",
               sp(11) + "  -E- " + sp(29) + "-E- ",
               "",
               l("GATES/DIR CHANGES", 19) + " 45/(43)" + r("44/(42)", 33),
               l("START TIME", 17) + "10:00" + r("13:30", 33),
           };
}

QStringList ReportTest::Rows(int cells, int first, int last) const
{
    const ReportDataType& d = model.ReportData();
    QStringList out;
    // A negative last means up to the model's last line. Lines and cells both count from 1.
    for (int r = first; r <= (last < 0 ? d.NumLines : last); ++r) {
        QStringList c;
        for (int i = 1; i <= cells; ++i)
            c << d.Lines[r].Cells[i];
        // Each line becomes its style number, a colon and the cells parted by bars, as in "2:a|b".
        out << QString::number(d.Lines[r].Style) + ":" + c.join('|');
    }
    return out;
}

QStringList ReportTest::Columns(int count) const
{
    QStringList out;
    for (int i = 1; i <= count; ++i) {
        const ReportStyleItemType& it = model.ReportStyle(1).Items[i];
        // Reads as head text, left edge and width, then B or - for bold and the justification.
        // "<design>" means that the report set no text for that head.
        out << QStringLiteral("%1 @%2/%3 %4%5")
                   .arg(model.Field(QStringLiteral("H%1").arg(i)).Text.value_or("<design>"))
                   .arg(it.Left)
                   .arg(it.Width)
                   .arg(it.Bold ? "B" : "-")
                   .arg(it.Justify);
    }
    return out;
}

// Appends a competitor whose start number equals the bib and returns the stored entry, so the
// caller can add runs and further fields to it.
CompetitorType& ReportTest::Person(const QString& bib, const QString& name, const QString& team, const QString& club,
                                   int year)
{
    CompetitorType& c = Append();
    c.Bib = bib;
    c.StartNumber = bib;
    c.Name = name;
    c.Team = team;
    c.ClubQuota = club;
    c.YearOfBirth = year;
    for (int i = 1; i <= 10; ++i) {
        c.UssaPoints[i] = 99999;
        c.FisPoints[i] = 99999;
    }
    return c;
}

QStringList ReportTest::SavedLines()
{
    // The directory and the file in it are deleted when this object goes out of scope, so the
    // bytes are read before the return.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.txt"));
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_EQ(engine.SaveToFile(path, 1), PrintReport::SaveOutcome::Saved);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')) << "every line ends in CR LF";
    QStringList lines = DecodeCp1252(bytes).split(QStringLiteral("\r\n"));
    // The text ends in CR LF, so split leaves one empty string after the last line, which is not a
    // line of the report.
    lines.removeLast();
    return lines;
}

::testing::AssertionResult ReportTest::SameLines(const QStringList& expected, const QStringList& actual)
{
    if (expected == actual)
        return ::testing::AssertionSuccess();
    auto out = ::testing::AssertionFailure();
    out << "expected " << expected.size() << " lines, got " << actual.size() << "\n";
    int shown = 0;
    // Stops after six differing lines, since one extra line near the top shifts all that follow.
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()) && shown < 6; ++i) {
        const QString e = expected.value(i, QStringLiteral("<none>"));
        const QString a = actual.value(i, QStringLiteral("<none>"));
        if (e != a) {
            // The brackets make blanks at the end of a line visible.
            out << "line " << i + 1 << ":\n  - [" << e.toStdString() << "]\n  + [" << a.toStdString() << "]\n";
            ++shown;
        }
    }
    return out;
}
