// The points-list windows end to end against a loopback FTP server: the
// listing with its order and have-it mark, downloads and unzip, the account
// login, every failure with its message; the import from disk; the proxy
// window. With TINDREL_SCREENSHOT_DIR set, a picture of the download window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "competitors/FTPProxyForm.h"
#include "competitors/LoadPointsListForm.h"
#include "competitors/NewFTPForm.h"
#include "competitors/lists/PointsListDownload.h"
#include "competitors/lists/PointsLists.h"
#include "core/CodeTables.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/DelphiDateTime.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "platform/SettingsStore.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/LoopbackConnectRelay.h"
#include "tests/support/LoopbackFtpServer.h"
#include "tests/support/TempConfigHome.h"
#include "tests/support/ZipMaker.h"

namespace {

// The closing lines of a failed download's message; the window stays open after it for another
// try.
const QString Retry = QStringLiteral("\r\rCheck the connection and destination folder, then try again.");
// One message serves a refused login, a missing host, a silent server and a listing that fails.
const QString ConnectFailed = QStringLiteral("Not on-line or otherwise unable to connect to download site");

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from one that is empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Gives the bytes of an archive built in a temporary folder that is gone on return. With deflate
// false the members are stored without compression. A failure is only an EXPECT, because ASSERT
// cannot be used in a function that returns a value.
QByteArray Zip(const QList<ZipMember>& members, bool deflate = true)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/a.zip");
    EXPECT_TRUE(MakeZip(path, members, deflate));
    return ReadAll(path);
}

// Gives each test a running loopback server with the files below, settings that point both
// download sites at it, an own data folder and the two windows. The login decides what is seen:
// the anonymous one gets the CompServices tree, the account its own start folder. A test usually
// starts a listing, checks rows, presses OK and then compares the boxes, the memo and the folder.
class PointsListDownloadFormTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(server.Running());
        SetErrorLoggingOn(true);
        AssignDataPath(data.path());
        Race().CurrentSex = 1;
        Header().RaceDate = DateToDelphi(QDate(2025, 12, 14));
        UseNationalServer(server.Port(), server.Login().AnonymousPassword);
        SettingsWriteString(ProgramSettingsKey, CanadianFtpHostSetting, QStringLiteral("127.0.0.1"));
        SettingsWriteString(ProgramSettingsKey, CanadianFtpPortSetting, QString::number(server.Port()));
        SettingsWriteString(ProgramSettingsKey, CanadianFtpUserSetting, server.Login().User);
        SettingsWriteString(ProgramSettingsKey, CanadianFtpPasswordSetting, server.Login().Password);

        const QString alpine = QStringLiteral("CompServices/Points/Alpine/");
        const QString home = server.AnonymousHome();
        // Stored, so the archive's size (and the progress line) is known.
        LoopbackFtpServer::Put(home, alpine + "NAT1025.zip",
                               Zip({{"n1m.txt", menList}, {"n1w.txt", "WOMEN\r\n"}}, false));
        // The digits in the name are the list number followed by a two-digit year: 125 is number 1
        // of 2025, and 1025 above is number 10 of 2025.
        LoopbackFtpServer::Put(home, alpine + "NAT125.zip", Zip({{"n125m.txt", "old list\r\n"}}));
        LoopbackFtpServer::Put(home, alpine + "FIS1025.zip", Zip({{"f1m.txt", "FIS\r\n"}}));
        // These lie in the same folder but must not be offered for this race.
        for (const char* other : {"FIS0924.zip", "NAT-OLD.zip", "MAS125.zip", "MASF125.zip"})
            LoopbackFtpServer::Put(home, alpine + other, Zip({{"x.txt", "x"}}));
        LoopbackFtpServer::Put(home, "CompServices/Points/CrossCountry/XCFIS125.zip", Zip({{"XCFIS125.TXT", "x"}}));
        LoopbackFtpServer::Put(home, "CompServices/Points/Freestyle/PEOPLE.TXT", "Created 12/01/2025\r\n");
        LoopbackFtpServer::Put(server.AccountHome(), "NAT2025_ACA.TXT", "nat\r\n");
        // An archive under a .TXT name: if it were unzipped, inside.txt would turn up in the
        // points-list folder.
        LoopbackFtpServer::Put(server.AccountHome(), "NLO2025.TXT", Zip({{"inside.txt", "x"}}));
        // On the server, but not among the files the account's listing offers.
        LoopbackFtpServer::Put(server.AccountHome(), "FIS1025.zip", "x");

        // OK in the load window opens this one without being handed it, so both must exist before
        // a test begins.
        ftp = new TNewFTPForm();
        load = new TLoadPointsListForm();
    }
    void TearDown() override
    {
        // The windows go first, while the globals they work with are still in place.
        delete load;
        delete ftp;
        // The overrides are global and would otherwise stay in force for later tests.
        ClearFtpTestOverrides();
        GlobalsTest::TearDown();
    }

    // The header of sex 1, the one SetUp makes current.
    static HeaderDataType& Header() { return Race().Sexes[1].NonComp.Header; }
    // Writes host, port and password but no user. The failure test also calls it to return to
    // working settings.
    static void UseNationalServer(int port, const QString& password)
    {
        SettingsWriteString(ProgramSettingsKey, NationalFtpHostSetting, QStringLiteral("127.0.0.1"));
        SettingsWriteString(ProgramSettingsKey, NationalFtpPortSetting, QString::number(port));
        SettingsWriteString(ProgramSettingsKey, NationalFtpPasswordSetting, password);
    }
    QString Lists() const { return data.path() + QStringLiteral("/Points Lists"); }
    QStringList Entries() const
    {
        QStringList out;
        for (int i = 0; i < ftp->FileListBox->count(); ++i)
            out << ftp->FileListBox->item(i)->text();
        return out;
    }
    // Only sets the mark; nothing is fetched until OK.
    void Check(int row) { ftp->FileListBox->item(row)->setCheckState(Qt::Checked); }
    QStringList Memo() const { return ftp->Memo1->toPlainText().split(QLatin1Char('\n')); }
    // The boxes shown, as "kind: text".
    QStringList Boxes() const
    {
        QStringList out;
        for (const auto& s : prompt.shown)
            out << s.kind + QStringLiteral(": ") + s.text;
        return out;
    }
    void ExpectNoSecretShown() const
    {
        // Looks through the error log, the memo and the message boxes, the places where a failed
        // login might repeat what was sent. Case is ignored, so a capitalised copy counts too.
        const QString all = ErrorLogText() + ftp->Memo1->toPlainText() + prompt.Texts().join(QLatin1Char('|'));
        for (const QString& secret : {server.Login().AnonymousPassword, server.Login().User, server.Login().Password})
            EXPECT_FALSE(all.contains(secret, Qt::CaseInsensitive)) << secret.toStdString();
    }

    // One line is 19 bytes, so 200 make 3800. Stored uncompressed, this takes the archive past the
    // 2048 bytes the progress check asks for.
    QByteArray menList = QByteArray("SMITH,Ann,6512345\r\n").repeated(200);
    LoopbackFtpServer server;
    TempConfigHome config;
    QTemporaryDir data;
    TNewFTPForm* ftp = nullptr;
    TLoadPointsListForm* load = nullptr;
};

TEST_F(PointsListDownloadFormTest, DownloadsTheCheckedAlpineLists)
{
    // The folder must exist first, as QFile::copy does not create it. The copy ends in .ZIP and
    // the server's file in .zip, and it must still get the have-it mark.
    QDir().mkpath(Lists());
    QFile::copy(server.AnonymousHome() + "/CompServices/Points/Alpine/NAT125.zip", Lists() + "/NAT125.ZIP");
    load->OKButtonClick();  // the national server is chosen at first
    EXPECT_EQ(load->result(), QDialog::Accepted);
    ASSERT_TRUE(ftp->isVisible());
    EXPECT_EQ(Memo(), QStringList({"Connecting to FTP site", "Connected", "Changing to correct directory",
                                   "Reading file names"}));
    // National lists come before FIS lists, and number 10 before number 1. The descriptions line
    // up: 11 characters of name and 11 spaces make 22, as do the 10 of NAT125.zip and the 12
    // around and in "have it".
    EXPECT_EQ(Entries(), QStringList({"NAT1025.zip" + Spaces(11) + "National list number 10, 2025",
                                      "NAT125.zip   have it  National list number 1, 2025",
                                      "FIS1025.zip" + Spaces(11) + "FIS list number 10, 2025"}));
    EXPECT_FALSE(ftp->USSAListLabel->isHidden());
    EXPECT_FALSE(ftp->GroupBox2->isHidden());
    EXPECT_FALSE(ftp->OKButton->isHidden());
    EXPECT_TRUE(ftp->PleaseWaitLabel->isHidden());

    // With nothing checked the window only warns. This is also the first box of the test, so the
    // listing itself showed none.
    ftp->OKButtonClick();
    EXPECT_EQ(Boxes(), QStringList({"warning: No files selected.\rTo select click the box next to the file name"}));

    // The boxes pile up over the test; emptied here so that the next comparison sees only the
    // download's own.
    prompt.shown.clear();
    Check(0);
    Check(2);
    ftp->OKButtonClick();
    EXPECT_EQ(Boxes(), QStringList({"information: Download successful"}));
    EXPECT_FALSE(ftp->isVisible());
    const qint64 size = QFileInfo(server.AnonymousHome() + "/CompServices/Points/Alpine/NAT1025.zip").size();
    // Makes sure that the progress line shows more than 1k. The size is divided by 1024 and
    // rounded down, which is why the tiny FIS archive appears as 0k.
    ASSERT_GE(size, 2048);
    // Skips the four connection lines compared above.
    EXPECT_EQ(Memo().mid(4),
              QStringList({"downloading NAT1025.zip, please wait . .", QString::number(size / 1024) + "k",
                           "unzipping " + PadRight("NAT1025.ZIP", 25) + ", please wait . .",
                           "downloading FIS1025.zip, please wait . .", "0k",
                           "unzipping " + PadRight("FIS1025.ZIP", 25) + ", please wait . .", "finished"}));
    // Archives are saved under capital names, while the files inside keep their own. Hidden files
    // are listed as well, so a forgotten temporary file would show. Upper-case names sort first.
    EXPECT_EQ(QDir(Lists()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"FIS1025.ZIP", "NAT1025.ZIP", "NAT125.ZIP", "f1m.txt", "n1m.txt", "n1w.txt"}));
    EXPECT_EQ(ReadAll(Lists() + "/n1m.txt"), menList);
    // Discovery offers the new lists.
    EXPECT_TRUE(CurrentPointsListChoices().NationalMen.contains("N1M.TXT"))
        << CurrentPointsListChoices().NationalMen.join(',').toStdString();
    EXPECT_TRUE(CurrentPointsListChoices().NationalWomen.contains("N1W.TXT"));
    EXPECT_TRUE(CurrentPointsListChoices().FISMen.contains("F1M.TXT"));
    ExpectNoSecretShown();
}

TEST_F(PointsListDownloadFormTest, TheAccountListsItsStartFolderAndNothingIsUnzipped)
{
    QFile settings(SettingsFilePath());
    // Opens the file to others on purpose, so the check after OK shows that the program narrows
    // the permissions itself.
    ASSERT_TRUE(settings.setPermissions(settings.permissions() | QFileDevice::ReadOther));
    load->DownloadBCAlpineButton->setChecked(true);
    load->OKButtonClick();
    // The settings hold the account's password: readable by the user only.
    EXPECT_EQ(settings.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    // The account's files carry no description, only the name padded to 30 characters.
    EXPECT_EQ(Entries(), QStringList({PadRight("NAT2025_ACA.TXT", 30), PadRight("NLO2025.TXT", 30)}));
    EXPECT_TRUE(ftp->USSAListLabel->isHidden());
    Check(1);
    ftp->OKButtonClick();
    EXPECT_EQ(Boxes(), QStringList({"information: Download successful"}));
    // The archive arrives whole under its .TXT name; inside.txt must not be there.
    EXPECT_EQ(QDir(Lists()).entryList(QDir::Files, QDir::Name), QStringList({"NLO2025.TXT"}));
    ExpectNoSecretShown();
}

TEST_F(PointsListDownloadFormTest, FailuresShowTheirMessages)
{
    SilentListener silent;
    SetFtpTestOverrides({2, 2});
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString box;
    };
    const Case cases[] = {
        {"wrong password", [&] { UseNationalServer(server.Port(), "someone@else.org"); }, ConnectFailed},
        {"no server set", [&] { SettingsWriteString(ProgramSettingsKey, NationalFtpHostSetting, QString()); },
         ConnectFailed},
        {"never answers", [&] { UseNationalServer(silent.Port(), server.Login().AnonymousPassword); }, ConnectFailed},
        {"missing folder", [&] { Header().Snowboard = true; },
         "Unable to connect to /Public/Athletics/CompServices/Points/*Sport*"},
    };
    for (const Case& c : cases) {
        // Each case spoils something, so the working server and the alpine header are put back
        // first; otherwise the empty host of the second case would last into the fourth.
        UseNationalServer(server.Port(), server.Login().AnonymousPassword);
        // The last case sets this flag: the login then succeeds, but the server has no folder for
        // the sport, and the message names the folder instead of the connection.
        Header().Snowboard = false;
        prompt.shown.clear();
        c.arrange();
        ftp->StartDownload(PointsListSite::National);
        // Exactly one box for each failure, and the window does not stay open behind it.
        EXPECT_EQ(Boxes(), QStringList({"error: " + c.box})) << c.what;
        EXPECT_FALSE(ftp->isVisible()) << c.what;
    }
    ExpectNoSecretShown();
}

TEST_F(PointsListDownloadFormTest, AFileGoneBeforeItsDownloadKeepsTheOldCopy)
{
    QDir().mkpath(Lists());
    QFile old(Lists() + "/NAT1025.ZIP");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Stands in for an earlier download under the name the program saves to, so a failed attempt
    // that touched it would be seen.
    old.write("the old copy");
    old.close();
    ftp->StartDownload(PointsListSite::National);
    ASSERT_EQ(ftp->FileListBox->count(), 3);
    Check(0);
    const QString alpine = QStringLiteral("CompServices/Points/Alpine/NAT1025.zip");
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString message;  // empty: the transfer's own
    };
    // Both cases use the one listing made above, and row 0 stays checked from round to round. The
    // first takes the file away, the second puts a page of text in its place. An ASSERT inside a
    // lambda leaves only the lambda.
    const Case cases[] = {
        {"removed between the listing and the download",
         [&] { ASSERT_TRUE(QFile::remove(server.AnonymousHome() + "/" + alpine)); }, QString()},
        {"an error page in place of the archive",
         [&] { LoopbackFtpServer::Put(server.AnonymousHome(), alpine, "<html>Not found</html>\r\n"); },
         "NAT1025.zip is not a zip archive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompt.shown.clear();
        c.arrange();
        ftp->OKButtonClick();
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.shown[0].kind, "error");
        // For the removed file the message is empty, so only the common beginning is compared and
        // the transfer's own wording is left open.
        EXPECT_TRUE(prompt.shown[0].text.startsWith("Points-list download failed: " + c.message))
            << prompt.shown[0].text.toStdString();
        EXPECT_TRUE(prompt.shown[0].text.endsWith(Retry));
        EXPECT_EQ(ReadAll(Lists() + "/NAT1025.ZIP"), "the old copy");
        // No partly loaded or hidden file may remain beside the old copy.
        EXPECT_EQ(QDir(Lists()).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList({"NAT1025.ZIP"}));
        // The window stays, ready for another try.
        EXPECT_TRUE(ftp->isVisible());
        EXPECT_FALSE(ftp->OKButton->isHidden());
        EXPECT_FALSE(ftp->DownloadingFile);
    }
    // The server still has the page of text under this name, so the row would fail again; the FIS
    // list in row 2 shows that the same window can go on to a success.
    ftp->FileListBox->item(0)->setCheckState(Qt::Unchecked);
    Check(2);
    prompt.shown.clear();
    ftp->OKButtonClick();
    EXPECT_EQ(Boxes(), QStringList({"information: Download successful"}));
}

TEST_F(PointsListDownloadFormTest, ALostListingIsAFailedConnection)
{
    SetFtpTestOverrides({2, 2});
    // Through a relay that lets the session in but no data connection: the
    // folder change works, the listing fails.
    LoopbackConnectRelay relay;
    ASSERT_GT(relay.Port(), 0);
    // The first connection is the FTP session itself; the second, for the listing's data, is
    // turned away.
    relay.RefuseConnectsAfter(1);
    Defaults().FTPProxyIP = "127.0.0.1";
    Defaults().FTPProxyPort = relay.Port();
    ftp->StartDownload(PointsListSite::National);
    // The memo got past the folder change, so the failure belongs to the listing, although the box
    // gives the general connection message.
    EXPECT_EQ(Memo().last(), "Reading file names");
    EXPECT_EQ(Boxes(), QStringList({"error: " + ConnectFailed}));
    EXPECT_FALSE(ftp->isVisible());
    // The refused connection is counted too: one for the session, one for the data.
    EXPECT_EQ(relay.Targets().size(), 2);
    ExpectNoSecretShown();
}

TEST_F(PointsListDownloadFormTest, FreestyleListsArriveAsTheyAreAndArchivesAreUnzipped)
{
    const QString freestyle = QStringLiteral("CompServices/Points/Freestyle/");
    const QByteArray csv("M,FRA,DUPONT,Luc,2004,FRA,2530001\r\n");
    LoopbackFtpServer::Put(server.AnonymousHome(), freestyle + "FSFIS2025.csv", csv);
    LoopbackFtpServer::Put(server.AnonymousHome(), freestyle + "FSFIS2026.zip", Zip({{"FSFIS2026.CSV", csv}}));
    // Clears the whole header, the race date included, which is why the date is set again.
    Header() = HeaderDataType();
    Header().RaceDate = DateToDelphi(QDate(2025, 12, 14));
    Header().Freestyle = true;
    ftp->StartDownload(PointsListSite::National);
    // The two files put here and the PEOPLE.TXT from SetUp.
    ASSERT_EQ(ftp->FileListBox->count(), 3);
    for (int row = 0; row < 3; ++row)
        Check(row);
    ftp->OKButtonClick();
    EXPECT_EQ(Boxes(), QStringList({"information: Download successful"}));
    const QString folder = PointsListFolder();
    // Put on the server as .csv, saved with a capital name and otherwise unchanged.
    EXPECT_EQ(ReadAll(folder + "/FSFIS2025.CSV"), csv);
    EXPECT_EQ(ReadAll(folder + "/PEOPLE.TXT"), "Created 12/01/2025\r\n");
    EXPECT_EQ(ReadAll(folder + "/FSFIS2026.CSV"), csv);
    // Of the three files only the .zip is unpacked.
    EXPECT_EQ(Memo().filter("unzipping").size(), 1);
}

TEST_F(PointsListDownloadFormTest, ImportsAnArchiveFromDisk)
{
    QTemporaryDir elsewhere;
    const QString archive = elsewhere.path() + "/nat1025.zip";
    ASSERT_TRUE(MakeZip(archive, {{"n1m.txt", menList}}));
    // Opening the copy for writing empties it, which leaves plain text under a .zip name. The
    // refusal below therefore has to come from the contents, not the ending.
    QFile::copy(archive, elsewhere.path() + "/NOTES.zip");
    QFile notZip(elsewhere.path() + "/NOTES.zip");
    ASSERT_TRUE(notZip.open(QIODevice::WriteOnly));
    notZip.write("plain text");
    notZip.close();

    load->FromHardDriveButton->setChecked(true);
    // The queued path is the file dialog's answer. With none queued the dialog counts as
    // cancelled, which the third part uses.
    prompt.QueueOpenFile(archive);
    load->OKButtonClick();
    EXPECT_EQ(Boxes(), QStringList({"openfile: Load Seed List from . . .",
                                    "information: File successfully copied and unzipped"}));
    EXPECT_EQ(prompt.openFilters, QStringList({"Zip files (*.zip *.ZIP)"}));
    EXPECT_EQ(prompt.openFolders, QStringList({QDir::homePath()}));
    EXPECT_EQ(ReadAll(Lists() + "/n1m.txt"), menList);
    EXPECT_TRUE(CurrentPointsListChoices().NationalMen.contains("N1M.TXT"));
    EXPECT_FALSE(ftp->isVisible());

    prompt.shown.clear();
    prompt.QueueOpenFile(elsewhere.path() + "/NOTES.zip");
    load->OKButtonClick();
    EXPECT_EQ(Boxes(), QStringList({"openfile: Load Seed List from . . .",
                                    "error: Points-list import failed: NOTES.zip is not a zip archive"}));
    EXPECT_FALSE(QFile::exists(Lists() + "/NOTES.zip"));

    // Cancel in the file dialog does nothing more.
    prompt.shown.clear();
    load->OKButtonClick();
    EXPECT_EQ(Boxes(), QStringList({"openfile: Load Seed List from . . ."}));

    // A points-list folder that cannot be made.
    QTemporaryDir blocked;
    // A plain file of that name stops the folder from being made. The archive is the one that was
    // imported above, so the folder is the only cause of the failure.
    QFile placeholder(blocked.path() + "/Points Lists");
    ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
    placeholder.close();
    AssignDataPath(blocked.path());
    prompt.shown.clear();
    prompt.QueueOpenFile(archive);
    load->OKButtonClick();
    EXPECT_EQ(Boxes(), QStringList({"openfile: Load Seed List from . . .",
                                    "error: Points-list import failed: Cannot create the points-list folder: " +
                                        blocked.path() + "/Points Lists"}));
}

TEST_F(PointsListDownloadFormTest, TheDefaultsProxyCarriesTheDownload)
{
    // Without a refusal limit this relay lets the listing and the download through.
    LoopbackConnectRelay relay;
    ASSERT_GT(relay.Port(), 0);
    Defaults().FTPProxyIP = "127.0.0.1";
    Defaults().FTPProxyPort = relay.Port();
    ftp->StartDownload(PointsListSite::National);
    ASSERT_EQ(ftp->FileListBox->count(), 3);
    Check(2);
    ftp->OKButtonClick();
    EXPECT_EQ(Boxes(), QStringList({"information: Download successful"}));
    // The member is called f1m.txt in the archive; either case is accepted here.
    EXPECT_TRUE(QFile::exists(Lists() + "/F1M.TXT") || QFile::exists(Lists() + "/f1m.txt"));
    ASSERT_FALSE(relay.Targets().isEmpty());
    // The first target is the session's connection, asked for as host and port, so the proxy was
    // used from the start.
    EXPECT_EQ(relay.Targets().first(), QByteArray("127.0.0.1:") + QByteArray::number(server.Port()));
}

TEST_F(PointsListDownloadFormTest, TheProxyWindowStoresTheDefaults)
{
    // The button is hidden in the load window, so the proxy window is made and driven directly.
    EXPECT_TRUE(load->FTPProxyButton->isHidden());
    Defaults().FTPProxyIP = "10.1.2.3";
    Defaults().FTPProxyPort = 8080;
    TFTPProxyForm proxy;
    // Called without showing the window; it copies the defaults into the fields, so they must be
    // set before it.
    proxy.FormShow();
    EXPECT_EQ(proxy.Edit1->text(), "10.1.2.3");
    EXPECT_EQ(proxy.Edit2->text(), "8080");
    EXPECT_EQ(proxy.Edit1->maxLength(), 40);
    // Spaces around the host are dropped. "80x" is not a number, so the port becomes 0 and not 80.
    proxy.Edit1->setText("  proxy.example.org ");
    proxy.Edit2->setText("80x");
    proxy.BitBtn1Click();
    EXPECT_EQ(Defaults().FTPProxyIP, "proxy.example.org");
    EXPECT_EQ(Defaults().FTPProxyPort, 0);
    // OK also writes the defaults to their file, not only to memory.
    EXPECT_TRUE(ReadAll(DefaultsFileName()).contains("proxy.example.org"));

    // A port that is no port is not used, and that is logged.
    Defaults().FTPProxyPort = 70000;
    const int errorsBefore = ErrorCount();
    EXPECT_EQ(PointsListSiteAccount(PointsListSite::National).ProxyPort, 0);
    EXPECT_GT(ErrorCount(), errorsBefore);
}

TEST_F(PointsListDownloadFormTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR not set";
    // The local copy gives one row of the picture its have-it mark.
    QDir().mkpath(Lists());
    QFile::copy(server.AnonymousHome() + "/CompServices/Points/Alpine/NAT125.zip", Lists() + "/NAT125.ZIP");
    for (const char* more : {"NAT0925.zip", "NAT0825.zip", "FIS0925.zip", "FIS0825.zip", "FIS0725.zip"})
        LoopbackFtpServer::Put(server.AnonymousHome(), QStringLiteral("CompServices/Points/Alpine/") + more, "x");
    // Only the listing is run, so the one-byte files just added need not be real archives. The
    // checks that follow are for the picture, and OK is not pressed.
    ftp->StartDownload(PointsListSite::National);
    Check(0);
    Check(4);
    QTest::qWait(200);
    ASSERT_TRUE(ftp->grab().save(QDir(folder).filePath(QStringLiteral("points-list-download.png"))));
}

}  // namespace
