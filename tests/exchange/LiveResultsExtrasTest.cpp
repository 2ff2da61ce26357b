// The live results client's rules around the upload: logos, attachments, the
// message window's choice and the PDF's name on the service.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "exchange/LiveResultsExtras.h"

namespace {

TEST(LiveResultsLogos, ListNamesAndAddresses)
{
    // The split keeps the blank in front of a name; only a list that is blank as a whole gives no
    // entries.
    EXPECT_EQ(SplitLogoList("a.gif,b.jpg, c.jpeg"), (QStringList{"a.gif", "b.jpg", " c.jpeg"}));
    EXPECT_EQ(SplitLogoList("one.gif"), QStringList{"one.gif"});
    EXPECT_TRUE(SplitLogoList("  ").isEmpty());
    QString many;
    for (int i = 0; i < 5100; ++i)
        many += QStringLiteral("l%1.gif,").arg(i);
    // 5100 names go in and the list stops at 5000.
    EXPECT_EQ(SplitLogoList(many).size(), 5000);

    struct Case {
        const char* choice;
        const char* name;
    };
    // Both kinds of slash end a folder, and what follows the last one is the name. Within it ".."
    // and control characters drop out, so "x..y.gif" becomes "xy.gif".
    for (const Case& c : {Case{" logos/a/b c.jpg ", "b c.jpg"}, Case{"..\\..\\x..y.gif", "xy.gif"},
                          Case{"a\tb.GIF", "ab.GIF"}, Case{"", ""}})
        EXPECT_EQ(LogoFileName(c.choice), c.name) << c.choice;
    EXPECT_TRUE(IsPreviewableLogo("b c.JPEG"));
    EXPECT_FALSE(IsPreviewableLogo("logo.png"));
    EXPECT_FALSE(IsPreviewableLogo(""));
    EXPECT_EQ(LogoAddress("https://live.example/includes/logos", "b c.jpg"),
              "https://live.example/includes/logos/b%20c.jpg");
    // A character within Latin-1 is escaped as its single byte, %E9, while the euro sign lies
    // outside it and takes its three UTF-8 bytes. The slash that ends the base address is not
    // doubled.
    EXPECT_EQ(LogoAddress("https://x/logos/", QStringLiteral("\u00e9~_-\u20ac.gif")),
              "https://x/logos/%E9~_-%E2%82%AC.gif");
}

TEST(LiveResultsLogos, TheCacheKeepsTheFirstBytesAndNothingTooLarge)
{
    LogoCache cache;
    cache.Add("https://x/A.gif", "GIF1");
    // Addresses are compared without regard to case, so this second Add meets the first entry and
    // leaves it as it is.
    cache.Add("https://x/a.GIF", "GIF2");
    EXPECT_EQ(cache.Find("https://X/a.gif"), "GIF1");
    // One byte over the limit is enough to be refused. Find answers a refused address like an
    // unknown one, with empty bytes.
    cache.Add("https://x/big.jpg", QByteArray(MaxLogoBytes + 1, 'j'));
    cache.Add("https://x/empty.jpg", QByteArray());
    EXPECT_TRUE(cache.Find("https://x/big.jpg").isEmpty());
    EXPECT_TRUE(cache.Find("https://x/empty.jpg").isEmpty());
    // Loader threads add and look up at once.
    std::vector<std::thread> threads;
    // All eight threads write the same 200 addresses, each with its own single digit. Which thread
    // wins is open, so the check afterwards asks only for a length of 1.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&cache, t] {
            for (int i = 0; i < 200; ++i) {
                cache.Add(QStringLiteral("https://x/%1.gif").arg(i), QByteArray::number(t));
                cache.Find(QStringLiteral("https://x/%1.gif").arg(i));
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(cache.Find("https://x/199.gif").size(), 1);
}

TEST(LiveResultsAttachments, ListReportAndDeletion)
{
    // A row needs a number, a comma and a line end. "5&delete=Y" is no number and "8,Last" has no
    // line end, so both are dropped; only the first comma splits, which keeps "Start List, Men"
    // whole.
    const QList<AttachedReportRow> rows =
        ParseAttachedReports("**\n5,Run 1 Results\nno comma\n5&delete=Y,Trick\n7,Start List, Men\n8,Last");
    EXPECT_EQ(rows, (QList<AttachedReportRow>{{"5", "Run 1 Results"}, {"7", "Start List, Men"}}));
    EXPECT_EQ(ParseAttachedReports(QStringLiteral("9,") + QString(120, 'n') + "\n")[0].Name.size(), 99);

    // "^^^" breaks a line just as a line end does, but text after the last line end is dropped.
    EXPECT_EQ(AttachedReportLines("Title^^^  line 2^^^end\nnext\nleft over"),
              (QStringList{"Title", "  line 2", "end", "next"}));

    // Deleting the only report leaves an empty row; of three, two remain.
    EXPECT_EQ(RowsAfterDelete({{"5", "A"}}, 0), QList<AttachedReportRow>{AttachedReportRow()});
    EXPECT_EQ(RowsAfterDelete({{"5", "A"}, {"6", "B"}, {"7", "C"}}, 1),
              (QList<AttachedReportRow>{{"5", "A"}, {"7", "C"}}));
    // An index past the end leaves the list unchanged.
    EXPECT_EQ(RowsAfterDelete({{"5", "A"}}, 3), (QList<AttachedReportRow>{{"5", "A"}}));
}

TEST(LiveResultsMessages, WhatSendQueuesAndWhatFISLiveGets)
{
    struct Case {
        RTMessageChoice choice;
        bool ticked, active;
        int minutes;
        QString text;
        bool fis;
    };
    const QString hold = QStringLiteral("Course hold, racing will resume shortly");
    for (const Case& c :
         {Case{RTMessageChoice::Clear, true, true, 0, "", true}, Case{RTMessageChoice::Send, true, true, 0, hold, true},
          Case{RTMessageChoice::Send, false, true, 0, hold, false},
          Case{RTMessageChoice::Send, true, false, 0, hold, false},
          Case{RTMessageChoice::SendForMinutes, true, true, 15, hold, false},
          Case{RTMessageChoice::SendUntilTimingResumes, true, true, 0, hold, false}}) {
        // The text and 15 minutes are passed in for every choice. The plan keeps the minutes only
        // for SendForMinutes, and Clear replaces the text with an empty one.
        const RTMessagePlan plan = PlanRTMessage(c.choice, hold, 15, c.ticked, c.active);
        EXPECT_EQ(plan.Minutes, c.minutes);
        EXPECT_EQ(plan.Text, c.text);
        EXPECT_EQ(plan.ToFISLive, c.fis);
        if (plan.ToFISLive) {
            EXPECT_EQ(plan.FISLiveText, c.text);
        }
    }
}

TEST(LiveResultsPdf, TheNameOnTheServiceIsTheFileNameCutToTwenty)
{
    EXPECT_EQ(PdfNameOnService("/home/t/Reports/Results.pdf"), "Results");
    EXPECT_EQ(PdfNameOnService("/r/A very long report name here.pdf"), "A very long report n");
    // The name is shorter than ".pdf" itself, so nothing is left of it.
    EXPECT_EQ(PdfNameOnService("x.p"), "");
}

}  // namespace
