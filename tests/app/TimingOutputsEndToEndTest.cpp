// What the public and the production see while a run is timed: the ALGE
// TdC 8000 Plus on one pseudo-terminal, the timing log's port with the
// collegiate video lines on another, "&1st Run" open, the on-screen timing
// board and the announcer screen shown, and a companion program connected.
// The PC clock is scripted: 12 s after bib 1's start every output shows the
// running time; after its finish every output shows 59.76 and rank 1.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QTcpSocket>
#include <memory>

#include "app/ProgramTimingSeams.h"
#include "core/DefaultsFile.h"
#include "core/RaceLogs.h"
#include "tests/app/AlgeTimerScreenFixture.h"
#include "tests/support/TempConfigHome.h"
#include "tests/support/TestTimingClock.h"
#include "timing/devices/BrackwinServerForm.h"
#include "timing/devices/DSTimingForm.h"
#include "timing/devices/LogSerialOutputForm.h"
#include "timing/devices/SingleCourseAnnouncerForm.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {

// The PC's time of day as the test sets it.
int32_t Tod(int h, int m, int s, int ms = 0) { return ((h * 60 + m) * 60 + s) * 1000 + ms; }

QString CellOf(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text().trimmed() : QString();
}

class TimingOutputsEndToEndTest : public AlgeTimerScreenTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        AlgeTimerScreenTest::SetUp();
        clock.Ms = Tod(10, 0, 0);
        SetTimingScreenClock(&clock);
        TimingQueue().SetClock([this] { return clock.Ms; });
        InstallProgramTimingSeams();
        SetTimingScreenClock(&clock);
        Defaults().TimingData.SBDisplayTime = 5;

        // The log port: a second pseudo-terminal beside the timer's.
        ASSERT_TRUE(logPty.Open());
        SetExtraSerialPortPathsOverride({pty.slavePath, logPty.slavePath});
        logWindow = std::make_unique<TLogSerialOutputForm>();
        logWindow->OpenLogSerialPort(66);

        board = std::make_unique<TDSTimingForm>();
        announcer = std::make_unique<TSingleCourseAnnouncerForm>();
        PeripheralSettings().BrackwinPort = 0;  // the system picks a free port
        server = std::make_unique<TBrackwinServerForm>();
        server->IdTCPServer1Active = true;
        ASSERT_TRUE(server->Listening());
    }
    void TearDown() override
    {
        client.abort();
        server.reset();
        announcer.reset();
        board.reset();
        AlgeTimerScreenTest::TearDown();
        logWindow.reset();
        RemoveProgramTimingSeams();
        TimingQueue().SetClock(nullptr);
    }

    // The recording's lines up to bib 3's run time.
    QStringList FirstThree() const
    {
        QFile file(QStringLiteral(TINDREL_TEST_DATA "/alge-tdc8001/u12-run1.txt"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList out;
        for (const QString& line : QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            out << QString(line).remove(QLatin1Char('\r'));
            if (line.contains(QLatin1String("0003 RT")))
                break;
        }
        return out;
    }
    // A line as the timer writes it, with the PC clock just after the
    // impulse's time of day.
    void WriteAt(const QString& line)
    {
        const QStringList p = line.simplified().split(QLatin1Char(' '));
        if (p.size() >= 3 && p[1].startsWith(QLatin1Char('C'))) {
            const QStringList hms = p[2].split(QLatin1Char(':'));
            clock.Ms = Tod(hms[0].toInt(), hms[1].toInt(), 0) + static_cast<int32_t>(hms[2].toDouble() * 1000) + 20;
        }
        Write(line);
    }
    // Everything the log port has sent so far.
    QString VideoLines()
    {
        video += logPty.ReadMaster();
        return QString::fromLatin1(video);
    }
    // The companion program's answer to one request.
    QString Snapshot()
    {
        client.write("x\r\n");
        client.flush();
        if (!WaitFor([this] { return client.canReadLine(); }, 5000))
            return {};
        return QString::fromLatin1(client.readLine());
    }
    QString BoardRow(int row) const
    {
        QString s;
        for (const QLabel* cell : board->Digits[static_cast<size_t>(row - 1)])
            s += cell->text().isEmpty() ? QStringLiteral(" ") : cell->text();
        return s;
    }

    TempConfigHome config;
    TestTimingClock clock;
    PtyPair logPty;
    QByteArray video;
    std::unique_ptr<TLogSerialOutputForm> logWindow;
    std::unique_ptr<TDSTimingForm> board;
    std::unique_ptr<TSingleCourseAnnouncerForm> announcer;
    std::unique_ptr<TBrackwinServerForm> server;
    QTcpSocket client;
};

TEST_F(TimingOutputsEndToEndTest, TheBoardsTheAnnouncerTheVideoAndTheCompanionFollowTheRun)
{
    for (int bib = 1; bib <= 3; ++bib) {
        CompetitorType& c = Append();
        c.Bib = QString::number(bib);
        c.StartNumber = c.Bib;
        c.Name = QStringLiteral("RACER, U12 %1").arg(bib);
        c.Team = QStringLiteral("MID");
    }
    // "USCSA Event" checked on the main window, as the organiser does.
    QCheckBox* uscsa = form->findChild<QCheckBox*>(QStringLiteral("USCSACheckBox"));
    ASSERT_TRUE(uscsa);
    uscsa->click();
    form->Edit43Exit();
    ASSERT_TRUE(Half().NonComp.Header.USCSAEvent);
    SetUSCSAVideoOutput(true);
    ASSERT_TRUE(TimingOutputs().VideoOutputActive());

    OpenFirstRun();
    board->show();
    announcer->show();
    client.connectToHost(QHostAddress::LocalHost, server->ListeningPort());
    ASSERT_TRUE(client.waitForConnected(5000));
    TypeAtStart(QStringLiteral("1"));
    ASSERT_EQ(screen->Session.StartBibKeep, "1");
    EXPECT_TRUE(WaitFor([this] { return VideoLines().contains(QLatin1String("EVENT=StartGate|Bib=1|")); }))
        << VideoLines().toStdString();

    const QStringList lines = FirstThree();
    ASSERT_GT(lines.size(), 10);
    int at = 0;
    // Up to bib 1's start.
    while (at < lines.size() && !lines[at].trimmed().startsWith(QLatin1String("0001 C0")))
        WriteAt(lines[at++]);
    WriteAt(lines[at++]);
    ASSERT_EQ(screen->Session.OnCourse[0], "1");
    EXPECT_TRUE(WaitFor([this] { return VideoLines().contains(QLatin1String("EVENT=StartRun1|Bib=1\r\n")); }));
    EXPECT_LT(VideoLines().indexOf(QLatin1String("EVENT=StartGate|Bib=1|")),
              VideoLines().indexOf(QLatin1String("EVENT=StartRun1|Bib=1")));

    // 12 s after the start: the running time everywhere.
    clock.Ms += 12000;
    EXPECT_TRUE(WaitFor([this] { return BoardRow(2) == QStringLiteral("   12.  "); })) << BoardRow(2).toStdString();
    EXPECT_TRUE(board->NameLabel->text().startsWith(QLatin1String("1  RACER, U12 1")));
    EXPECT_TRUE(WaitFor([this] {
        return CellOf(announcer->OnCourseGrid, 7, 1) == QLatin1String("1") &&
               CellOf(announcer->OnCourseGrid, 7, 6) == QLatin1String("12");
    })) << CellOf(announcer->OnCourseGrid, 7, 6).toStdString();
    EXPECT_TRUE(WaitFor([this] { return Snapshot().contains(QLatin1String("<C7>1,12,")); }))
        << Snapshot().toStdString();

    // Up to bib 1's finish.
    while (at < lines.size() && !lines[at].trimmed().startsWith(QLatin1String("0001 C1")))
        WriteAt(lines[at++]);
    WriteAt(lines[at++]);
    ASSERT_EQ(Half().Comps[SlotOf(1)].Time[1].Status, 1);
    EXPECT_TRUE(WaitFor([this] { return BoardRow(2) == QStringLiteral("   59.76"); })) << BoardRow(2).toStdString();
    EXPECT_EQ(board->RankLabels[1]->text(), "(1)");
    EXPECT_TRUE(board->RankLabels[1]->isVisibleTo(board.get()));
    EXPECT_TRUE(WaitFor([this] {
        return CellOf(announcer->FinishedGrid, 0, 1) == QLatin1String("1") &&
               CellOf(announcer->FinishedGrid, 0, 6) == QLatin1String("59.76 (1)");
    })) << CellOf(announcer->FinishedGrid, 0, 6).toStdString();
    EXPECT_TRUE(WaitFor([this] { return Snapshot().contains(QLatin1String("<F1>1,59.76 (1),")); }))
        << Snapshot().toStdString();
    EXPECT_TRUE(WaitFor([this] {
        return VideoLines().contains(QLatin1String("EVENT=FinishRun1|Bib=1|Result1=59.76|Rank1=1\r\n")) &&
               VideoLines().contains(QLatin1String("EVENT=RanksRun1|R1=1\r\n"));
    })) << VideoLines().toStdString();

    // Bibs 2 and 3 through: the board and the announcer move on with them.
    while (at < lines.size())
        WriteAt(lines[at++]);
    for (int bib = 1; bib <= 3; ++bib)
        EXPECT_EQ(Half().Comps[SlotOf(bib)].Time[1].Status, 1) << bib;
    EXPECT_TRUE(WaitFor([this] { return CellOf(announcer->FinishedGrid, 0, 1) == QLatin1String("3"); }));
    EXPECT_TRUE(WaitFor([this] { return VideoLines().contains(QLatin1String("EVENT=FinishRun1|Bib=3|")); }));
}

}  // namespace
