/*
 * Exercises the diagnostics capture and the request body built from it. Lines go in through Add,
 * AddSnapshot heads an empty capture, and Text gives it all back with a CR after each line. The
 * capture is bounded, so the tests follow what is dropped at the cap and what it costs in heap.
 * The rest covers memory figures, opening lines and posted fields.
 */
#include <gtest/gtest.h>

#include <QUrlQuery>
#include <malloc.h>

#include "app/logic/Diagnostics.h"

namespace {

TEST(DiagnosticsCapture, CapturesOnlyWhileSwitchedOnAndTakesOneSnapshot)
{
    DiagnosticsCapture c;
    c.Add(QStringLiteral("Rx B A"));
    c.AddSnapshot({QStringLiteral("Ver 1")});
    EXPECT_TRUE(c.IsEmpty());

    c.Capturing = true;
    c.AddSnapshot({QStringLiteral("Ver 1"), QStringLiteral("club")});
    c.Add(QStringLiteral("Rx B A"));
    // Captured text already there: no second snapshot.
    c.AddSnapshot({QStringLiteral("Ver 2")});
    EXPECT_EQ(c.Text(), QStringLiteral("Ver 1\rclub\rRx B A\r"));
    c.Clear();
    EXPECT_TRUE(c.IsEmpty());
}

TEST(DiagnosticsCapture, KeepsTheSnapshotAndTheNewestLinesWithinItsCap)
{
    DiagnosticsCapture c(40);
    c.Capturing = true;
    c.AddSnapshot({QStringLiteral("SNAPSHOT")});  // 9 characters
    // The snapshot's 9 and three lines of 9 make 36; a fourth would make 45, over the cap of 40.
    // So only 097 to 099 remain behind the snapshot.
    for (int i = 0; i < 100; ++i)
        c.Add(QStringLiteral("line %1").arg(i, 3, 10, QLatin1Char('0')));  // 9 characters each
    EXPECT_LE(c.Size(), 40);
    EXPECT_EQ(c.Text(), QStringLiteral("SNAPSHOT\rline 097\rline 098\rline 099\r"));
    EXPECT_EQ(DiagnosticsCapture::DefaultCap, 8 * 1024 * 1024);
}

TEST(DiagnosticsCapture, AFullCaptureHoldsAboutItsCapInMemoryAndDropsWholeLines)
{
    // The heap in use, as the C library counts it (blocks given out and
    // mapped regions).
    const auto heapInUse = [] {
        const struct mallinfo2 info = mallinfo2();
        return static_cast<qsizetype>(info.uordblks + info.hblkhd);
    };
    // The baseline is taken before the capture exists, so that its whole storage falls within the
    // difference.
    const qsizetype heapBefore = heapInUse();
    DiagnosticsCapture c;
    c.Capturing = true;
    c.AddSnapshot({QStringLiteral("Ver 1")});
    // Two lines per received character, the timer's CR among them: about
    // twice the cap passes through.
    const QString characters = QStringLiteral("0123456789\r");
    // "Rx B " is five characters; with the received one and the closing CR that makes seven, so
    // this gives 2396745 lines.
    const qsizetype lines = 2 * DiagnosticsCapture::DefaultCap / 7;
    for (qsizetype i = 0; i < lines; ++i)
        c.Add((i % 2 ? QStringLiteral("Rx E ") : QStringLiteral("Rx B ")) + characters[(i / 2) % characters.size()]);
    EXPECT_LE(c.Size(), DiagnosticsCapture::DefaultCap);
    EXPECT_GE(c.Size(), DiagnosticsCapture::DefaultCap * 7 / 8);
    // Measured before Text() is called, since that string's own storage would count too. The bound
    // leaves about one byte per held character, half of what a QString's UTF-16 takes.
    EXPECT_LE(heapInUse() - heapBefore, DiagnosticsCapture::DefaultCap + 256 * 1024);
    const QString text = c.Text();
    // "Rx " straight after the snapshot's CR shows that no half line was left at the cut.
    ASSERT_TRUE(text.startsWith(QStringLiteral("Ver 1\rRx ")));
    const QString last = (lines - 1) % 2 ? QStringLiteral("Rx E ") : QStringLiteral("Rx B ");
    EXPECT_TRUE(text.endsWith(last + characters[((lines - 1) / 2) % characters.size()] + QLatin1Char('\r')));
    // Sent as it is held: the same body as from the text.
    EXPECT_EQ(DiagnosticsPostBody(QStringLiteral("Tindrel"), QStringLiteral("Ann"), QString(), QString(), c),
              DiagnosticsPostBody(QStringLiteral("Tindrel"), QStringLiteral("Ann"), QString(), QString(), text));
}

TEST(Diagnostics, MemoryFromTheKernelFigures)
{
    // The kernel's kB come back as bytes. MemFree is there to show that it is not taken for the
    // available amount.
    const MemoryFigures m = MemoryFiguresFromMemInfo(
        QStringLiteral("MemTotal:       16318412 kB\nMemFree:  100 kB\nMemAvailable:    8000000 kB\n"));
    EXPECT_EQ(m.Total, 16318412LL * 1024);
    EXPECT_EQ(m.Available, 8000000LL * 1024);
    EXPECT_EQ(MemoryFiguresFromMemInfo(QStringLiteral("MemFree: 1 kB\n")).Total, 0);
    EXPECT_GT(SystemMemoryFigures().Total, 0);

    EXPECT_EQ(InitialDiagnosticsLines(QStringLiteral("27.01"), QStringLiteral("1"),
                                      {"DIV", "CLUB", "AREA", "TIMER", "RACE"}, {2048, 1024}),
              (QStringList{"Ver 27.01  Rev 1", "DIV", "CLUB", "AREA", "TIMER", "RACE", "Total memory: 2048 Bytes",
                           "Available memory: 1024 Bytes"}));
}

TEST(Diagnostics, ThePostKeepsItsFieldsInOrderAndEveryValueArrivesAsSent)
{
    // The apostrophe becomes a backtick and the comma " -"; ampersand and percent stay, left to
    // the encoding of the body.
    const QString comment = SanitiseDiagnosticsField(QStringLiteral("it's, odd & 100%"));
    EXPECT_EQ(comment, QStringLiteral("it`s - odd & 100%"));
    const QString data = QStringLiteral("Rx B &\rRx E +\r%\r");
    const QString body = DiagnosticsPostBody(QStringLiteral("Tindrel"), QStringLiteral("Ann"),
                                             QStringLiteral("a@b.c"), comment, data);
    ASSERT_TRUE(body.startsWith(QStringLiteral("&software=Tindrel&name=Ann&email=")));
    // mid(1) drops the leading ampersand. An unencoded one inside comment or data would split that
    // value and upset the count of five.
    const QUrlQuery query(body.mid(1));
    const auto items = query.queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(items.size(), 5);
    const QStringList names{"software", "name", "email", "comment", "data"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(items[i].first, names[i]);
    EXPECT_EQ(items[3].second, QStringLiteral("it`s - odd & 100%"));
    EXPECT_EQ(items[4].second, data);
}

}  // namespace
