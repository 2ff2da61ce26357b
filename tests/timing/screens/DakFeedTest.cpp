// The timing screen's Dak feed end to end: the session's competitor lines
// and leader pages through the Dak window to a UDP socket the test binds on
// 127.0.0.1, compared byte for byte.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHostAddress>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QUdpSocket>
#include <memory>

#include "core/TextHelpers.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/ScriptedScoreboardClock.h"
#include "tests/support/TestTimingClock.h"
#include "timing/devices/DakForm.h"
#include "timing/screens/SingleCourseForm.h"
#include "timing/screens/ThreeRunTimingForm.h"
#include "timing/screens/TimingScreenRegistry.h"
#include "timing/screens/logic/TimingSeams.h"
#include "timing/screens/logic/TimingSession.h"

namespace {

constexpr int32_t TenOClockMs = 36000 * 1000;

// The screen's Dak calls to the window, as the program's seams make them.
class ToDakWindow : public TimingScreenOutputs {
public:
    TDakForm* dak = nullptr;
    bool DakAvailable() const override { return true; }
    bool DakFastData() const override { return dak->FastData(); }
    void SetDakDisplayChoice(int choice) override { dak->SetDisplayChoice(choice); }
    void SendToDak(int frame, const QString& text) override { dak->SendToDak(frame, text); }
    void DakClearSeries() override { dak->ClearSeries(); }
    void DakAddToSeries(const QString& page) override { dak->AddToSeries(page); }
    void DakStartSeries(int frame) override { dak->StartSeries(frame); }
};

class DakFeedTest : public HalfTest {
protected:
    DakFeedTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        ASSERT_TRUE(socket.bind(QHostAddress::LocalHost, 0));
        dak = std::make_unique<TDakForm>(nullptr, &dakClock);
        dak->DakTimer->stop();
        dak->UDPIPEdit1->setText(QStringLiteral("127.0.0.1"));
        dak->UDPPortEdit1->setText(QString::number(socket.localPort()));
        dak->UDPCheckBox1->click();
        ASSERT_TRUE(dak->UDPCheckBox1->isChecked());
        outputs.dak = dak.get();
        SetTimingOutputs(&outputs);
        SetTimingScreenClock(&clock);
        const char* names[] = {"SMITH,\tAnna", "BROWN, Tom", "KELLY, Jo", "MOORE, Sam",
                               "LEE, Ann",     "DIAZ, Eva",  "WOOD, Kim"};
        for (const char* name : names) {
            CompetitorType& c = Comp(Add());
            c.Name = QString::fromLatin1(name);
            c.Team = QStringLiteral("USA");
            c.ClubQuota = QStringLiteral("Club(A)");
            c.CompClass = QStringLiteral("U16");
        }
        session = std::make_unique<TimingSession>(ScreenKind::SingleCourse);
    }
    void TearDown() override
    {
        session.reset();
        ResetTimingSeams();
        dak.reset();
        HalfTest::TearDown();
    }
    void Show(int run)
    {
        session->RunNumber = run;
        session->DakBoxVisible = true;
        ASSERT_TRUE(session->Show(true));
    }
    // The next datagram, waited for.
    QByteArray Next()
    {
        QByteArray got;
        WaitFor([&] {
            if (!socket.hasPendingDatagrams())
                return false;
            got = socket.receiveDatagram().data();
            return true;
        });
        return got;
    }
    // CR, the change counter, the frame, four blanks, "hh:nn:ss  ", the
    // text padded to 280, CR.
    static QByteArray Datagram(char counter, int frame, const QByteArray& text)
    {
        const QByteArray body = "10:00:12  " + text;
        return "\r" + QByteArray(1, counter) + "0" + QByteArray::number(frame) + "    " + body +
               QByteArray(280 - body.size(), ' ') + "\r";
    }

    QUdpSocket socket;
    ScriptedScoreboardClock dakClock{1000, TenOClockMs + 12000};
    TestTimingClock clock;
    ToDakWindow outputs;
    std::unique_ptr<TDakForm> dak;
    std::unique_ptr<TimingSession> session;
};

TEST_F(DakFeedTest, CompetitorLinesOnAndOffCourseAndDNF)
{
    // Run 1, bib 1 on course for 12.3 s, fast output: tenths shown.
    Show(1);
    Comp(1).Time[1].SystemStart = TenOClockMs;
    Comp(1).Time[1].MicroStart = HalfTest::TenOClock;
    session->OnCourse[0] = QStringLiteral("1");
    session->BibToDak = QStringLiteral("1");
    clock.Ms = TenOClockMs + 12345;
    session->DakSendCompetitor();
    EXPECT_EQ(dak->DisplayChoice(), DakDisplaySinglePage);
    // The tab of the name is a blank; the club's brackets are blanks.
    // Bib 4, name 30, team, club and class 10 each, the times 45, the
    // intermediate 21, the speeds 10 and 11, the difference 14.
    const QByteArray head = "1   SMITH, Anna                   USA       Club A    U16       ";
    const QByteArray onCourse = head + "   12.3        " + QByteArray(30 + 21 + 10 + 11 + 14, ' ');
    ASSERT_EQ(onCourse.size(), 165);
    EXPECT_EQ(Next().toStdString(), Datagram('0', 3, onCourse).toStdString());

    // Without fast output the tenths are a blank.
    dak->FastDataRadio->setChecked(false);
    session->DakSendCompetitor();
    EXPECT_EQ(Next().mid(8 + 10 + 64, 15), QByteArray("   12.         "));

    // Run 2, bib 2 finished: run 1, run 2 and combined with ranks (the
    // brackets blanked), then the difference twice.
    session->OnCourse[0].clear();
    ASSERT_TRUE(session->Close());
    SetRunMs(Comp(2), 1, 60000);
    SetRunMs(Comp(2), 2, 61230);
    SetRunMs(Comp(3), 1, 59000);
    SetRunMs(Comp(3), 2, 61000);
    Show(2);
    session->DakAutoNextBib = false;
    session->BibToDak = QStringLiteral("2");
    session->DakDiffString = QStringLiteral("+1.23");
    session->DakSendCompetitor();
    const QByteArray offCourse = "2   BROWN, Tom                    USA       Club A    U16       " +
                                 QByteArray(" 1:00.00  2     1:01.23  2     2:01.23  2    ") +
                                 QByteArray(21 + 10 + 11, ' ') + " +1.23   +1.23";
    ASSERT_EQ(offCourse.size(), 165);
    EXPECT_EQ(Next().toStdString(), Datagram('2', 4, offCourse).toStdString());

    // A DNF: no difference, and the intermediate without its difference.
    Comp(2).Time[2].Status = 2;
    Comp(2).Time[2].MicroInterval[1] = Comp(2).Time[2].MicroStart + 20000000;
    Comp(2).Time[2].SystemStart = clock.Ms - 25000;
    session->DakSendCompetitor();
    const QByteArray dnf = Next();
    EXPECT_EQ(dnf.mid(8 + 10 + 109 + 15, 6), QByteArray(6, ' '));
    EXPECT_EQ(dnf.mid(8 + 10 + 151, 14), QByteArray(14, ' '));
    EXPECT_NE(dnf.mid(8 + 10 + 109, 15).trimmed(), QByteArray());
}

TEST_F(DakFeedTest, SevenLeadersMakeTwoPagesStartingOnFrameFive)
{
    for (int i = 1; i <= 7; ++i)
        SetRunMs(Comp(i), 1, 60000 + 1000 * (7 - i));  // bib 7 leads
    Show(1);
    session->DakSendLeaders();
    ASSERT_EQ(dak->Output().SeriesPages().size(), 2);
    EXPECT_EQ(dak->DisplayChoice(), DakDisplaySeries);
    // Bib in 4, class in 6, name in 20, the time right in 7, the rank in 3.
    QByteArray page1;
    for (int i = 7; i >= 3; --i)
        page1 += QByteArray::number(i) + "   U16   " + PadRight(Comp(i).Name, 20).toLatin1() + "1:0" +
                 QByteArray::number(7 - i) + ".00" + PadRight(QString::number(8 - i), 3).toLatin1();
    EXPECT_EQ(Next().toStdString(), Datagram('0', 5, page1).toStdString());
    EXPECT_EQ(dak->Output().SeriesPages()[1].size(), 200);
    EXPECT_TRUE(dak->Output().SeriesPages()[1].startsWith(QStringLiteral("2   U16   BROWN, Tom")));
}

// The Dak box of the two screens: its controls as designed, mirrored into
// the session; the three-run screen shows it while the Dak window exists.
TEST_F(DakFeedTest, TheDakBoxMirrorsItsControlsAndShowsOnTheThreeRunScreenWithTheDakWindow)
{
    TimingScreenWindows().Clear();
    SetTimingScreens(&TimingScreenWindows());
    for (int i = 1; i <= 7; ++i)
        SetRunMs(Comp(i), 1, 60000 + 1000 * i);
    auto single = std::make_unique<TSingleCourseForm>();
    EXPECT_TRUE(single->DakControlBox->isHidden());  // start-up shows it
    EXPECT_EQ(single->DakButton1->text(), QStringLiteral("Dak Control"));
    EXPECT_TRUE(single->CodiControlButton->isHidden());
    EXPECT_TRUE(single->CodiClearButton->isHidden());
    EXPECT_TRUE(single->DakCompetitorRadio->isChecked());
    EXPECT_TRUE(single->DakAutoNextBib->isChecked());
    EXPECT_FALSE(single->DakFirstLastCheckBox->isChecked());
    EXPECT_EQ(single->SecondsPerPageEdit->value(), 10);
    EXPECT_EQ(single->IntHoldTimeEdit->value(), 10);
    single->DakControlBox->setVisible(true);
    single->RunNumber = 1;
    single->show();
    QApplication::processEvents();
    single->SecondsPerPageEdit->stepUp();
    single->IntHoldTimeEdit->stepDown();
    single->DakAutoNextBib->click();
    single->DakFirstLastCheckBox->click();
    EXPECT_EQ(single->Session.DakHoldSeconds, 11);
    EXPECT_EQ(single->Session.DakIntHoldSeconds, 9);
    EXPECT_FALSE(single->Session.DakAutoNextBib);
    EXPECT_TRUE(single->Session.DakSwapFirstLast);
    // "Leaders" puts the leader pages up at once, first names first.
    single->DakLeadersRadio->click();
    EXPECT_TRUE(single->Session.DakLeadersChosen);
    ASSERT_EQ(dak->Output().SeriesPages().size(), 2);
    EXPECT_TRUE(dak->Output().SeriesPages()[0].startsWith(QStringLiteral("1   U16   Anna SMITH")))
        << dak->Output().SeriesPages()[0].toStdString();
    single->DakButton1->click();
    EXPECT_TRUE(dak->isVisible());
    single->Session.OnCourse = {};
    single->close();
    single.reset();

    H().NumRuns = 3;
    for (bool dakWindow : {true, false}) {
        SCOPED_TRACE(dakWindow);
        if (!dakWindow)
            SetTimingOutputs(nullptr);
        auto three = std::make_unique<TThreeRunTimingForm>();
        three->RunNumber = 1;
        three->show();
        QApplication::processEvents();
        EXPECT_EQ(!three->DakControlBox->isHidden(), dakWindow);
        EXPECT_EQ(three->Session.DakBoxVisible, dakWindow);
        three->close();
    }
    TimingScreenWindows().Clear();
}

}  // namespace
