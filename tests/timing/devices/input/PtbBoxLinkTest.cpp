/*
 * Runs a PtbBoxLink against a simulated box library and checks which library calls the link makes
 * and which lines it hands on. The fixture installs the simulated box as the current library
 * before each test and takes it out afterwards. A test sets the handle, messages or message count
 * on the box, acts on the link, and compares the box's recorded calls or the lines gathered from
 * LineReceived.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "core/ErrorLog.h"
#include "platform/PtbBoxLibrary.h"
#include "tests/support/GlobalsFixture.h"
#include "timing/devices/input/PtbBoxLink.h"

namespace {

class PtbBoxLinkTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetPtbBoxLibrary(&box);
        link.SetPort(3);
    }
    void TearDown() override
    {
        // The library holds a pointer to a member of this fixture, so it is taken out before the
        // box is destroyed.
        SetPtbBoxLibrary(nullptr);
        GlobalsTest::TearDown();
    }
    // Declared before the link, so the link is destroyed first and the box outlives it.
    SimulatedPtbBoxLibrary box;
    PtbBoxLink link;
};

}  // namespace

TEST_F(PtbBoxLinkTest, OpensOnThePortWithEveryMessageAndClosesOnce)
{
    box.SetOpenHandle(5);
    ASSERT_TRUE(link.Open());
    EXPECT_TRUE(link.IsOpen());
    EXPECT_EQ(link.Handle(), 5);
    EXPECT_TRUE(link.Open());  // already open: the box is not opened twice
    link.Close();
    link.Close();
    EXPECT_FALSE(link.IsOpen());
    // The port number 3 goes only into the open call; the later calls carry the handle 5 it
    // returned. The second Open and the second Close leave no call.
    EXPECT_EQ(box.Calls(), (QStringList{"PTB_Open(3)", "PTB_EnableMessage(5, -1)", "PTB_Close(5)"}));
}

TEST_F(PtbBoxLinkTest, AHandleOfZeroLeavesTheBoxClosedAndUnpolled)
{
    box.SetOpenHandle(0);
    box.AddMessage("T 1");
    EXPECT_FALSE(link.Open());
    EXPECT_FALSE(link.IsOpen());
    // Polling a closed link counts as success; false is what a negative message count gives.
    EXPECT_TRUE(link.Poll());
    link.WritePrinterLine("x");
    link.WriteText("x");
    EXPECT_EQ(link.FreeWriteSpace(), 0);
    EXPECT_FALSE(link.SetDateTime({1, 2, 3, 4, 5, 255}));
    link.ClearMemory();
    // The waiting message, the texts, the clock setting and the clearing are all dropped before
    // they reach the library.
    EXPECT_EQ(box.Calls(), QStringList{"PTB_Open(3)"});

    // The program's own library never opens the box.
    SetPtbBoxLibrary(nullptr);
    EXPECT_FALSE(link.Open());
}

TEST_F(PtbBoxLinkTest, APollHandsOnEveryWaitingMessageInOrder)
{
    QStringList lines;
    QObject::connect(&link, &TimerLink::LineReceived, [&lines](const QString& l) { lines << l; });
    ASSERT_TRUE(link.Open());
    box.AddMessage("first");
    box.AddMessage("second");
    box.AddMessage(QByteArray(32, '9'));  // 32 bytes, no zero byte: taken whole
    // Forgets the calls made by Open, so the list compared below holds the poll's calls alone.
    box.ClearCalls();

    EXPECT_TRUE(link.Poll());
    EXPECT_EQ(lines, (QStringList{"first", "second", QString(32, '9')}));
    // The count is read once, then one message is fetched for each counted one: 1 + 3 calls.
    EXPECT_EQ(box.Calls(), (QStringList{"PTB_GetMessageCount(1)", "PTB_GetMessage(1)", "PTB_GetMessage(1)",
                                        "PTB_GetMessage(1)"}));

    // A count above what the box then delivers: a false answer hands on nothing.
    box.SetMessageCount(1);
    EXPECT_TRUE(link.Poll());
    EXPECT_EQ(lines.size(), 3);
}

TEST_F(PtbBoxLinkTest, ANegativeCountIsLoggedAndSkipsTheRestOfTheTick)
{
    QStringList lines;
    QObject::connect(&link, &TimerLink::LineReceived, [&lines](const QString& l) { lines << l; });
    SetErrorLoggingOn(true);
    ASSERT_TRUE(link.Open());
    box.AddMessage("waiting");
    box.SetMessageCount(-1);
    box.ClearCalls();

    EXPECT_FALSE(link.Poll());
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(box.Calls(), QStringList{"PTB_GetMessageCount(1)"});
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(ErrorLogText().contains("PTB message count -1"));

    // The next tick polls again.
    box.SetMessageCount(std::nullopt);
    // Without a forced count the box reports its real queue again, and the message skipped by the
    // failed poll is still in it.
    EXPECT_TRUE(link.Poll());
    EXPECT_EQ(lines, QStringList{"waiting"});
}

TEST_F(PtbBoxLinkTest, PrinterLinesAre24BytesAndAZeroByte)
{
    ASSERT_TRUE(link.Open());
    link.WritePrinterLine(QString(30, 'a'));
    link.WritePrinterLine("Start");
    link.WritePrinterLine(QString::fromUtf8("Müller 5€"));
    // Long text is cut and short text padded with spaces to 24 bytes: 30 becomes 24, "Start" is 5
    // + 19, "Müller 5€" is 9 + 15. The euro sign is the single byte 0x80, as in Windows-1252.
    EXPECT_EQ(box.PrinterLines(), (QList<QByteArray>{
                                      QByteArray(24, 'a') + '\0',
                                      QByteArray("Start") + QByteArray(19, ' ') + '\0',
                                      QByteArray("M\xFCller 5\x80") + QByteArray(15, ' ') + '\0',
                                  }));
}

TEST_F(PtbBoxLinkTest, TheDisplayLineGetsTheBytesAndAZeroByte)
{
    ASSERT_TRUE(link.Open());
    EXPECT_GT(link.FreeWriteSpace(), 24);
    link.WriteText(QByteArray("\n") + QByteArray(23, 'b'));
    EXPECT_EQ(box.DisplayLines(), QList<QByteArray>{QByteArray("\n") + QByteArray(23, 'b') + '\0'});
}
