/*
 * Exercises the online update check from its text handling up to the main window. A reply is split
 * into lines, each line gives a tag, a value and a number, the lines become an ordered list of
 * actions, and these are carried out through message boxes and a views interface. The request
 * address is tested separately, built from its values and decoded again. The page tests then run
 * the whole path against a local TLS server, where error logging switching on is the sign that the
 * page answered. Fake views record what would be shown or opened.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QUrl>
#include <QUrlQuery>

#include "app/AboutBox.h"
#include "app/MainForm.h"
#include "app/UpdateCheck.h"
#include "core/ErrorLog.h"
#include "core/Https.h"
#include "core/RaceStore.h"
#include "platform/SettingsStore.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempConfigHome.h"

namespace {

using Kind = UpdateAction::Kind;
using Box = UpdateAction::MessageKind;

// Turns the splitter's numbered lines into a plain list. The lines count from 1, and only the
// first count entries are read.
QStringList Split(const QString& text, int* countOut = nullptr)
{
    UpdateReplyLines lines;
    // A count that the splitter never set would stay at -1 and so differ from a true count of
    // zero.
    int count = -1;
    SplitBrLines(text, lines, count);
    if (countOut)
        *countOut = count;
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << lines[i];
    return out;
}

TEST(SplitBrLines, LinesBetweenBreaksAndTheTrailingText)
{
    EXPECT_EQ(Split(QStringLiteral("<a>1</a><br><b>2</b><br>")), (QStringList{"<a>1</a>", "<b>2</b>"}));
    EXPECT_EQ(Split(QStringLiteral("<a>1</a><br>tail")), (QStringList{"<a>1</a>", "tail"}));
    // An empty line between two breaks is kept, but text after the last break that is only white
    // space adds no line. Blank text alone therefore gives no lines at all.
    EXPECT_EQ(Split(QStringLiteral("x<br><br>y<br>  \r\n")), (QStringList{"x", "", "y"}));
    EXPECT_EQ(Split(QStringLiteral("   ")), QStringList());

    QString many;
    // One line more than the splitter keeps: the count stops at 1000 and the line numbered 1001 is
    // dropped.
    for (int i = 1; i <= 1001; ++i)
        many += QStringLiteral("<Change>%1</Change><br>").arg(i);
    int count = 0;
    const QStringList cut = Split(many, &count);
    EXPECT_EQ(count, 1000);
    EXPECT_EQ(cut.last(), QStringLiteral("<Change>1000</Change>"));
}

TEST(ParseXMLElement, TagValueAndNumber)
{
    struct Case {
        const char* line;
        const char* tag;
        const char* value;
        int32_t number;
    };
    // A closing tag counts as a tag with its slash, a value may itself hold a less-than sign, and
    // text that is no number gives 0. A line without a proper tag gives nothing, and an element
    // that is never closed gives its tag but no value.
    const Case cases[] = {
        {"<MessageText>Hello</MessageText>", "MessageText", "Hello", 0},
        {"</Message>", "/Message", "", 0},
        {"<MessageText>a < b</MessageText>", "MessageText", "a < b", 0},
        {"<Count>42</Count>", "Count", "42", 42},
        {"<Count>-7</Count>", "Count", "-7", -7},
        {"no tag here", "", "", 0},
        {">x<", "", "", 0},
        {"<Open>never closed", "Open", "", 0},
    };
    for (const Case& c : cases) {
        // The outputs start with stale contents, so a case that expects empty text or 0 fails if
        // the parser leaves them untouched.
        QString tag = QStringLiteral("stale"), value = QStringLiteral("stale");
        int32_t number = 99;
        ParseXMLElement(QString::fromUtf8(c.line), tag, value, number);
        EXPECT_EQ(tag, QString::fromUtf8(c.tag)) << c.line;
        EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.line;
        EXPECT_EQ(number, c.number) << c.line;
    }
}

class UpdateCheckTest : public GlobalsTest {};

// The value is 2 to the power of 32, just too large for 32 bits. The text survives, the number
// falls back to 0 and one error is logged.
TEST_F(UpdateCheckTest, NumberBeyond32BitsGivesZeroAndIsLogged)
{
    // Logging goes on first, since the test reads the error from the log.
    SetErrorLoggingOn(true);
    QString tag, value;
    int32_t number = 5;
    ParseXMLElement(QStringLiteral("<Count>4294967296</Count>"), tag, value, number);
    EXPECT_EQ(value, QStringLiteral("4294967296"));
    EXPECT_EQ(number, 0);
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(ErrorLogText().startsWith(QStringLiteral("Main 13124 ERangeError")));
}

TEST(InterpretUpdateReply, MessagesAndTheUpdateWindowInOrder)
{
    // Each closing Message line yields one box from the kind and text gathered so far. The Y
    // chooses the note, the opening Changes line starts the list, each Change adds to it, and the
    // closing Changes line yields the window. The unknown tag at the end adds nothing.
    const QString reply = QStringLiteral(
        "<MessageType>Warning</MessageType><br><MessageText>Update the points lists</MessageText><br></Message><br>"
        "<MessageType>Other</MessageType><br></Message><br>"
        "<NewVersion>Y</NewVersion><br><Changes></Changes><br><Change>Faster</Change><br><Change>a&b</Change><br>"
        "</Changes><br><Unknown>x</Unknown>");
    const QList<UpdateAction> actions = InterpretUpdateReply(reply);
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0], (UpdateAction{Kind::Message, Box::Warning, "Update the points lists", {}}));
    // An unknown kind leaves the kind as it was; the text stays too.
    EXPECT_EQ(actions[1], (UpdateAction{Kind::Message, Box::Warning, "Update the points lists", {}}));
    // The window action carries the Information kind although the messages before it were
    // warnings.
    EXPECT_EQ(actions[2], (UpdateAction{Kind::UpdateWindow, Box::Information, NewVersionNote, {"Faster", "a&b"}}));
}

TEST(InterpretUpdateReply, EdgeReplies)
{
    // A closing tag with no text: an empty information box.
    EXPECT_EQ(InterpretUpdateReply(QStringLiteral("</Message>")),
              (QList<UpdateAction>{{Kind::Message, Box::Information, QString(), {}}}));
    // Changes without "/Changes": the window never shows.
    EXPECT_TRUE(InterpretUpdateReply(QStringLiteral("<Changes></Changes><br><Change>x</Change>")).isEmpty());
    // The note without a new version; "Changes" empties the list.
    const QList<UpdateAction> a = InterpretUpdateReply(
        QStringLiteral("<NewVersion>N</NewVersion><br><Change>old</Change><br><Changes></Changes><br>"
                       "<Change>new</Change><br></Changes>"));
    // The entry "old" came before the opening Changes line, which emptied the list, so only "new"
    // is left. Any NewVersion line sets a note, here the one for an unchanged version.
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0].Text, SameVersionNote);
    EXPECT_EQ(a[0].Changes, QStringList{"new"});
    EXPECT_TRUE(InterpretUpdateReply(QString()).isEmpty());
}

// Records each call in place of a window, a browser or the end of the program. The field yes is
// the operator's answer to the update window.
class FakeUpdateViews : public UpdateCheckViews {
public:
    bool ShowUpdateWindow(const QString& note, const QStringList& changes) override
    {
        // The note and the changes share one string, so "|c" stands for an empty note with the
        // single change c.
        shown << note + QLatin1Char('|') + changes.join(QLatin1Char(','));
        return yes;
    }
    void OpenWebPage(const QString& address) override { opened << address; }
    void RequestProgramEnd() override { ++endRequests; }
    bool yes = false;
    QStringList shown, opened;
    int endRequests = 0;
};

TEST_F(UpdateCheckTest, ActionsShowTheirBoxesAndYesOpensTheDownloadPage)
{
    // The same views serve all three runs, so their lists add up; only the recorded boxes are
    // cleared between runs.
    FakeUpdateViews views;
    PerformUpdateActions(InterpretUpdateReply(QStringLiteral(
                             "<MessageType>Warning</MessageType><br><MessageText>W</MessageText><br></Message>")),
                         QStringLiteral("https://dl"), views);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("W"));

    prompt.shown.clear();
    const QString changes = QStringLiteral(
        "<Changes></Changes><br><Change>c</Change><br></Changes><br>"
        "<MessageType>Error</MessageType><br><MessageText>E</MessageText><br>"
        "</Message>");
    PerformUpdateActions(InterpretUpdateReply(changes), QStringLiteral("https://dl"), views);
    // The reply has no NewVersion line, so the note is empty. The answer is no: nothing is opened,
    // and the error box that follows still appears.
    EXPECT_EQ(views.shown, QStringList{"|c"});
    EXPECT_TRUE(views.opened.isEmpty());
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("error"));

    // Yes: the notice, the page, the request to end, and the lines after
    // still count.
    prompt.shown.clear();
    views.yes = true;
    PerformUpdateActions(InterpretUpdateReply(changes), QStringLiteral("https://dl"), views);
    EXPECT_EQ(views.opened, QStringList{"https://dl"});
    // The end is only requested, not carried out on the spot, which is why the error message after
    // it still gets its box.
    EXPECT_EQ(views.endRequests, 1);
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[0].text, BrowserWillOpenText);
    EXPECT_EQ(prompt.shown[1].text, QStringLiteral("E"));
}

// The version loses its dot, outer blanks are trimmed and inner ones become underscores. The signs
// that would break up a query are escaped: & as %26, = as %3D and # as %23.
TEST(BuildUpdateCheckURL, BlanksBecomeUnderscoresAndValuesStayValues)
{
    UpdateQueryValues v;
    v.VersionNumber = QStringLiteral("27.01");
    v.RevisionNumber = QStringLiteral("1");
    v.SubRevision = QStringLiteral("2");
    v.ComputerName = QStringLiteral(" Race Office PC ");
    // A name of blanks only counts as empty, so its parameter is left out altogether.
    v.UserName = QStringLiteral("  ");
    v.ClubName = QStringLiteral("A&B Ski Club=1");
    v.SkiAreaName = QStringLiteral("Peak #2");
    const QString url = BuildUpdateCheckURL(QStringLiteral("https://maker.example/updatesTL.php"), v);
    EXPECT_EQ(url, QStringLiteral("https://maker.example/updatesTL.php?ver=2701&rev=1&subrev=2&CName=Race_Office_PC"
                                  "&ClubName=A%26B_Ski_Club%3D1&SAName=Peak_%232"));
    const QUrlQuery query(QUrl(url).query());
    QStringList keys;
    for (const auto& item : query.queryItems(QUrl::FullyDecoded))
        keys << item.first;
    // Decoding gives exactly the six keys, so the & inside the club name has not started a
    // parameter of its own.
    EXPECT_EQ(keys, (QStringList{"ver", "rev", "subrev", "CName", "ClubName", "SAName"}));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("ClubName"), QUrl::FullyDecoded), QStringLiteral("A&B_Ski_Club=1"));

    v = UpdateQueryValues{};
    v.VersionNumber = QStringLiteral("27.01");
    // The three version parameters are sent even when empty; the names are not.
    EXPECT_EQ(BuildUpdateCheckURL(QStringLiteral("https://m/updatesTL.php"), v),
              QStringLiteral("https://m/updatesTL.php?ver=2701&rev=&subrev="));
}

// The check against a local update page.
class UpdatePageTest : public GlobalsTest {
protected:
    // The client gets the local server's CA file, so that its certificate can be verified, and a
    // reply limit of 2 seconds, so that a missing reply does not hold up the tests for long.
    void SetUp() override
    {
        GlobalsTest::SetUp();
        HttpsTestOverrides overrides;
        overrides.CaFile = LoopbackHttpServer::CaFile();
        overrides.ReplyBoundSeconds = 2;
        SetHttpsTestOverrides(overrides);
    }
    // Settings written by these tests go into a temporary configuration folder.
    TempConfigHome config;
    FakeUpdateViews views;
};

TEST_F(UpdatePageTest, OnlyAnAnswerOfThePageSwitchesLoggingOn)
{
    // One server plays both parts: addresses under /down answer 503, all others 204 with an empty
    // body.
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls, [](const LoopbackRequest& r) {
        if (r.Target.startsWith("/down"))
            return std::optional<QByteArray>(LoopbackHttpServer::Reply(503, "busy"));
        return std::optional<QByteArray>(LoopbackHttpServer::Reply(204, ""));
    });
    // Three checks that must leave logging off: no address at all, a page that answers with a
    // server error, and a port where normally nothing listens. They run before the good one, since
    // logging once on would hide a failure.
    RunSoftwareUpdateCheck(QString(), QString(), views);
    EXPECT_FALSE(ErrorLoggingOn());
    RunSoftwareUpdateCheck(server.Url(QStringLiteral("/down/updatesTL.php?ver=2701")), QString(), views);
    EXPECT_FALSE(ErrorLoggingOn());
    EXPECT_EQ(ErrorLogText(), QString());
    RunSoftwareUpdateCheck(QStringLiteral("https://127.0.0.1:1/updatesTL.php"), QString(), views);
    EXPECT_FALSE(ErrorLoggingOn());

    RunSoftwareUpdateCheck(server.Url(QStringLiteral("/updatesTL.php?ver=2701")), QString(), views);
    // The empty 204 reply is enough to switch logging on, though it holds no action to show.
    EXPECT_TRUE(ErrorLoggingOn());
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_TRUE(views.shown.isEmpty());
}

TEST_F(UpdatePageTest, MainWindowAsksTheConfiguredPageAndShowsItsMessage)
{
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls, [](const LoopbackRequest&) {
        return std::optional<QByteArray>(LoopbackHttpServer::Reply(
            200, "<MessageType>Warning</MessageType><br><MessageText>Please update</MessageText><br></Message>"));
    });
    // The setting is written before the check, which takes the address from it.
    ASSERT_TRUE(
        SettingsWriteString(ProgramSettingsKey, UpdatePageSetting, server.Url(QStringLiteral("/updatesTL.php"))));
    Race().CurrentSex = 1;
    // The & in the club name tests the escaping on the whole path, from the race header to the
    // request the server receives.
    CurrentHalf().NonComp.Header.ClubName = QStringLiteral("Hill & Dale");

    TMainForm form;
    form.CheckForSoftwareUpdate();
    EXPECT_TRUE(ErrorLoggingOn());
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Please update"));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].Method, "GET");
    // The request target holds only the path and the query, so a scheme and a host are put in
    // front to let QUrl take it apart.
    const QUrl sent(QStringLiteral("https://127.0.0.1") + QString::fromLatin1(requests[0].Target));
    EXPECT_EQ(sent.path(), QStringLiteral("/updatesTL.php"));
    const QUrlQuery query(sent.query());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("ver")), QStringLiteral("2701"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("rev")), TindrelRevisionNumber);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subrev")), TindrelSubRevision);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("ClubName"), QUrl::FullyDecoded), QStringLiteral("Hill_&_Dale"));
}

TEST_F(UpdatePageTest, EmptyAddressSettingCountsAsNotReached)
{
    // A setting that is present but empty is not the same as an absent one: it gives an empty
    // address and does not fall back to the built-in page.
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, UpdatePageSetting, QString()));
    EXPECT_EQ(UpdatePageAddress(), QString());
    TMainForm form;
    form.CheckForSoftwareUpdate();
    EXPECT_FALSE(ErrorLoggingOn());

    // Without the setting the maker's own page is asked.
    const TempConfigHome other;
    // The new configuration folder holds no setting. Only the address is looked up here, so no
    // request goes out.
    EXPECT_EQ(UpdatePageAddress(), BuiltInUpdatePage);
}

TEST(SoftwareUpdateForm, ShowsTheCurrentVersion)
{
    TSoftwareUpdateForm form;
    // Version and revision are passed separately and joined into one label with "rev" between
    // them.
    form.SetCurrentVersion(QStringLiteral("27.01"), QStringLiteral("1"));
    form.SetNote(NewVersionNote);
    form.show();
    EXPECT_EQ(form.CurrentLabel->text(), QStringLiteral("Current Version: 27.01 rev 1"));
    EXPECT_EQ(form.NoteLabel->text(), NewVersionNote);
}

}  // namespace
