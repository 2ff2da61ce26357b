/*
 * Pins down how a 32-byte message buffer becomes text, how the simulated box hands out queued
 * messages while logging the calls made to it, and how the program-wide library is swapped. Calls
 * that find nothing are logged too. The installed library is a pointer to a test's local object,
 * so it must be taken out again before that object ends.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/PtbBoxLibrary.h"

TEST(PtbMessageText, EndsAtTheFirstZeroByteOrAfter32Bytes)
{
    PtbMessageBuffer b{};
    EXPECT_EQ(PtbMessageText(b), QByteArray());
    // The x behind the zero plays the part of leftover bytes; the text still ends after three.
    b = {'T', ' ', '1', 0, 'x'};
    EXPECT_EQ(PtbMessageText(b), QByteArray("T 1"));
    // With no zero anywhere, only the buffer's length ends the text.
    b.fill('7');
    EXPECT_EQ(PtbMessageText(b), QByteArray(32, '7'));
}

TEST(SimulatedPtbBoxLibrary, DeliversScriptedMessagesAndRecordsEveryCall)
{
    SimulatedPtbBoxLibrary box;
    box.SetOpenHandle(7);
    box.AddMessage("first");
    box.AddMessage(QByteArray(40, 'x'));  // the box copies 32 bytes at most

    EXPECT_EQ(box.PTB_Open(3), 7);
    box.PTB_EnableMessage(7, -1);
    EXPECT_EQ(box.PTB_GetMessageCount(7), 2);

    PtbMessageBuffer b;
    // The filling makes leftovers visible: without zeroing, "first" would come back with 27 hash
    // signs behind it.
    b.fill('#');
    ASSERT_TRUE(box.PTB_GetMessage(7, b));
    EXPECT_EQ(PtbMessageText(b), QByteArray("first"));  // the rest of the buffer zeroed
    ASSERT_TRUE(box.PTB_GetMessage(7, b));
    EXPECT_EQ(PtbMessageText(b), QByteArray(32, 'x'));
    // The queue is empty now; this refused call is the third PTB_GetMessage in the log below.
    EXPECT_FALSE(box.PTB_GetMessage(7, b));

    // A scripted count is reported whatever waits, also a negative one.
    box.SetMessageCount(-2);
    EXPECT_EQ(box.PTB_GetMessageCount(7), -2);
    box.SetMessageCount(std::nullopt);
    EXPECT_EQ(box.PTB_GetMessageCount(7), 0);

    // The length 4 counts a, b, the quote and the byte E9, and the closing zero is added as a
    // fifth byte. The log shows such bytes escaped, while PrinterLines keeps them raw.
    box.PTB_WriteToPrinter(7, QByteArray("ab\"\xE9", 4) + '\0');
    box.PTB_WriteToLine(7, QByteArray("\n12", 3) + '\0');
    box.PTB_SetDateTime(7, {26, 12, 27, 9, 5, 255});
    box.PTB_ClearMemory(7);
    box.PTB_Close(7);

    EXPECT_EQ(box.Calls(), (QStringList{
                               "PTB_Open(3)",
                               "PTB_EnableMessage(7, -1)",
                               "PTB_GetMessageCount(7)",
                               "PTB_GetMessage(7)",
                               "PTB_GetMessage(7)",
                               "PTB_GetMessage(7)",
                               "PTB_GetMessageCount(7)",
                               "PTB_GetMessageCount(7)",
                               "PTB_WriteToPrinter(7, \"ab\\\"\\xe9\\0\")",
                               "PTB_WriteToLine(7, \"\\x0a12\\0\")",
                               "PTB_SetDateTime(7, {26, 12, 27, 9, 5, 255})",
                               "PTB_ClearMemory(7)",
                               "PTB_Close(7)",
                           }));
    EXPECT_EQ(box.PrinterLines(), QList<QByteArray>{QByteArray("ab\"\xE9", 4) + '\0'});
    EXPECT_EQ(box.DisplayLines(), QList<QByteArray>{QByteArray("\n12", 3) + '\0'});
}

TEST(PtbBoxLibrary, TheProgramsLibraryIsMissingUnlessOneIsInstalled)
{
    EXPECT_FALSE(PtbBoxLibrary().available());
    // Handle 0 means nothing was opened; the simulated box answers 1 when no handle was scripted.
    EXPECT_EQ(PtbBoxLibrary().PTB_Open(3), 0);
    EXPECT_EQ(PtbBoxLibrary().PTB_GetMessageCount(0), 0);

    SimulatedPtbBoxLibrary box;
    SetPtbBoxLibrary(&box);
    EXPECT_TRUE(PtbBoxLibrary().available());
    EXPECT_EQ(PtbBoxLibrary().PTB_Open(4), 1);
    SetPtbBoxLibrary(nullptr);
    EXPECT_FALSE(PtbBoxLibrary().available());
    // The opening before the installation did not reach the box, and available() is not logged.
    EXPECT_EQ(box.Calls(), QStringList{"PTB_Open(4)"});
}
