/*
 * Checks an error log shared by the whole program, together with a capture that keeps the first
 * error of one thread. LogError writes a line of unit, number, text and time only while logging is
 * on, but it feeds an active capture either way. Logging starts off, so tests that read the log
 * text switch it on first.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <thread>
#include <vector>

#include "core/ErrorLog.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class ErrorLogTest : public GlobalsTest {};

// The time comes from the clock, so only its form is matched. An entry ends in a lone CR.
const QRegularExpression entryLine(
    QStringLiteral("^DORODaz 6402 Maximum number of competitors reached\\. "
                   "\\d\\d:\\d\\d:\\d\\d\\r$"));

TEST_F(ErrorLogTest, StartsOffAndEmptyWithTheSessionLine)
{
    EXPECT_FALSE(ErrorLoggingOn());
    EXPECT_EQ(ErrorLogText(), QString());
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Opened software at \\d\\d:\\d\\d:\\d\\d\\r$"))
                    .match(SessionStartText())
                    .hasMatch());
}

TEST_F(ErrorLogTest, WithLoggingOffOnlyTheCaptureChanges)
{
    LogError(QStringLiteral("DORODaz"), 1, QStringLiteral("first"));
    EXPECT_EQ(FirstSaveError(), QString());  // no capture active
    {
        // The capture lasts for this block. It keeps the first error as unit and text without the
        // number, and the second must not replace it.
        FirstErrorCapture capture;
        LogError(QStringLiteral("XMLLib"), 2, QStringLiteral("ERangeError"));
        LogError(QStringLiteral("XMLLib"), 3, QStringLiteral("second"));
        EXPECT_EQ(capture.FirstError(), QStringLiteral("XMLLib: ERangeError"));
    }
    EXPECT_FALSE(CaptureFirstError());
    EXPECT_EQ(ErrorLogText(), QString());
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ErrorLogTest, EntryFormWithoutAndWithAStackTrace)
{
    SetErrorLoggingOn(true);
    LogError(QStringLiteral("DORODaz"), 6402, QStringLiteral("Maximum number of competitors reached."));
    EXPECT_TRUE(entryLine.match(ErrorLogText()).hasMatch()) << ErrorLogText().toStdString();

    ClearErrorLogText();
    QStringList trace;
    // Eight frames are given but five are expected in the log, each with its CR LF, followed by
    // the CR that ends the entry.
    for (int i = 1; i <= 8; ++i)
        trace << QStringLiteral("frame %1").arg(i);
    const EProgramError e(QStringLiteral("boom"), trace.join(QStringLiteral("\r\n")));
    LogError(QStringLiteral("Main"), 7, ExceptionClassName(e), &e);
    const QString text = ErrorLogText();
    const int firstCr = text.indexOf(QLatin1Char('\r'));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Main 7 EProgramError ")));
    EXPECT_EQ(text.mid(firstCr + 1), QStringLiteral("frame 1\r\nframe 2\r\nframe 3\r\nframe 4\r\nframe 5\r\n\r"));
    // Clearing the text does not reset the count, so the entry from before ClearErrorLogText is
    // still included.
    EXPECT_EQ(ErrorCount(), 2);
}

TEST_F(ErrorLogTest, TextIsCappedButTheCountGoesOn)
{
    SetErrorLoggingOn(true);
    // Fill the log to 4999 characters: the next entry still goes in whole.
    const QString filler(4999 - QStringLiteral("U 1  00:00:00\r").size(), QLatin1Char('x'));
    LogError(QStringLiteral("U"), 1, filler);
    ASSERT_EQ(ErrorLogText().size(), 4999);
    LogError(QStringLiteral("U"), 2, QStringLiteral("next"));
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("U 2 next ")));
    const int full = ErrorLogText().size();
    // The entry adds 18 characters, giving 5017: the limit is tested before an entry is added, and
    // the entry is not cut.
    EXPECT_GT(full, 5000);

    LogError(QStringLiteral("U"), 3, QStringLiteral("dropped"));
    EXPECT_EQ(ErrorLogText().size(), full);
    EXPECT_EQ(ErrorCount(), 3);
}

TEST_F(ErrorLogTest, ThreadsNeitherTearEntriesNorFailAnotherThreadsCapture)
{
    SetErrorLoggingOn(true);
    FirstErrorCapture capture;  // this thread's save or load
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            // Eight threads log 1000 entries each. All 8000 are counted, though the cap on the
            // text keeps most of them out of it.
            for (int i = 0; i < 1000; ++i)
                LogError(QStringLiteral("LAN"), t, QStringLiteral("EIdSocketError"));
        });
    for (auto& th : threads)
        th.join();

    EXPECT_EQ(ErrorCount(), 8000);
    EXPECT_EQ(capture.FirstError(), QString());  // nothing of ours failed
    const QStringList lines = ErrorLogText().split(QLatin1Char('\r'), Qt::SkipEmptyParts);
    // Entries written into one another would give a line that fails this pattern.
    const QRegularExpression whole(QStringLiteral("^LAN [0-7] EIdSocketError \\d\\d:\\d\\d:\\d\\d$"));
    for (const QString& line : lines)
        EXPECT_TRUE(whole.match(line).hasMatch()) << line.toStdString();

    // After all the errors of other threads, the first one of this thread must still be captured.
    LogError(QStringLiteral("XMLLib"), 9, QStringLiteral("own error"));
    EXPECT_EQ(capture.FirstError(), QStringLiteral("XMLLib: own error"));
}

TEST_F(ErrorLogTest, LogCatchNamesTheExceptionClass)
{
    SetErrorLoggingOn(true);
    try {
        throw ERangeError("Range check error");
    }
    // The macro supplies the handler for the try block above. The log gets the class name, not the
    // message of the exception.
    LOG_CATCH("DORODaz", 42)
    EXPECT_TRUE(ErrorLogText().startsWith(QStringLiteral("DORODaz 42 ERangeError ")));
}

}  // namespace
