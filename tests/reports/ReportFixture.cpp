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
    h.RaceDate = QDate(1899, 12, 30).daysTo(QDate(2024, 1, 13));
    h.RaceLocation = QStringLiteral("Big Run");
    h.StartElev = 1500;
    h.FinishElev = 1200;
    Half().NonComp.Officials.TD.Name = QStringLiteral("Smith, Ann (CAN)");
    Half().NonComp.Officials.Ref.Name = QStringLiteral("Roy, Paul");
    Half().NonComp.Officials.ChiefOfRace.Name = QStringLiteral("Lee, Kim");
    ctx.NATListName[1] = QStringLiteral("NAT24");
    ctx.FISListName[1] = QStringLiteral("FIS24");
    ctx.VersionNumber = QStringLiteral("27.01");
    ctx.RevisionNumber = QStringLiteral("5");
    ctx.Now = [] { return QDateTime(QDate(2024, 1, 13), QTime(9, 3, 7)); };
    ctx.ShowReportOptions = [](const ReportOptionsWanted&, ReportOptionsChoices&) { return true; };
    ctx.ShowCondensedOptions = [](CondensedOptionsChoices&) { return true; };
}

void ReportTest::TearDown()
{
    SetDoingGraphicsReport(false);
    HalfTest::TearDown();
}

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
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.txt"));
    EXPECT_EQ(engine.SaveToFile(path, 1), PrintReport::SaveOutcome::Saved);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')) << "every line ends in CR LF";
    QStringList lines = DecodeCp1252(bytes).split(QStringLiteral("\r\n"));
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
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()) && shown < 6; ++i) {
        const QString e = expected.value(i, QStringLiteral("<none>"));
        const QString a = actual.value(i, QStringLiteral("<none>"));
        if (e != a) {
            out << "line " << i + 1 << ":\n  - [" << e.toStdString() << "]\n  + [" << a.toStdString() << "]\n";
            ++shown;
        }
    }
    return out;
}
