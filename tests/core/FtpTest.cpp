// The FTP client against a real FTP server on loopback: login, one folder
// change per element, the detailed listing, binary retrieval with progress,
// the proxy tunnel and the failures.
#include <gtest/gtest.h>

#include <QBuffer>
#include <chrono>

#include "core/Ftp.h"
#include "tests/support/LoopbackConnectRelay.h"
#include "tests/support/LoopbackFtpServer.h"

namespace {

class FtpClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Running());
        LoopbackFtpServer::Put(server.AnonymousHome(), QStringLiteral("CompServices/Points/Alpine/NAT1025.zip"),
                               payload);
        LoopbackFtpServer::Put(server.AccountHome(), QStringLiteral("NAT0125.TXT"), "x");
    }
    void TearDown() override { ClearFtpTestOverrides(); }

    FtpAccount Anonymous() const
    {
        FtpAccount a;
        a.Host = QStringLiteral("127.0.0.1");
        a.Port = server.Port();
        a.User = QStringLiteral("anonymous");
        a.Password = server.Login().AnonymousPassword;
        return a;
    }

    // Bytes that ASCII mode would change: CR LF, a lone LF, NUL and high bytes.
    const QByteArray payload = QByteArray("PK\x03\x04line\r\nnext\n\0\0\xff\xfe end", 22).repeated(5000);
    LoopbackFtpServer server;
};

TEST_F(FtpClientTest, ListsAFolderAndFetchesAFileByteForByte)
{
    FtpClient client(Anonymous());
    client.Connect();
    client.ChangeFolder({QStringLiteral("CompServices"), QStringLiteral("Points"), QStringLiteral("Alpine")});
    const QStringList lines = client.List();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QLatin1Char('-'))) << lines[0].toStdString();  // the long form
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" NAT1025.zip"))) << lines[0].toStdString();

    QByteArray received;
    QBuffer target(&received);
    target.open(QIODevice::WriteOnly);
    QList<qint64> progress;
    client.Retrieve(QStringLiteral("NAT1025.zip"), target, [&](qint64 bytes) { progress << bytes; });
    EXPECT_EQ(received, payload);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), payload.size());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    // The account's start folder, kept.
    FtpAccount account = Anonymous();
    account.User = server.Login().User;
    account.Password = server.Login().Password;
    FtpClient second(account);
    second.Connect();
    const QStringList home = second.List();
    ASSERT_EQ(home.size(), 1);
    EXPECT_TRUE(home[0].endsWith(QStringLiteral(" NAT0125.TXT")));
}

// Each failure raises at its own step, and no message shows the login.
TEST_F(FtpClientTest, FailuresRaiseWithoutTheLogin)
{
    FtpAccount wrong = Anonymous();
    wrong.User = server.Login().User;
    wrong.Password = QStringLiteral("wrongpasswd");
    FtpClient denied(wrong);
    try {
        denied.Connect();
        FAIL() << "a wrong password logged in";
    } catch (const EFTPError& e) {
        EXPECT_FALSE(e.Message().contains(wrong.User, Qt::CaseInsensitive)) << e.Message().toStdString();
        EXPECT_FALSE(e.Message().contains(wrong.Password)) << e.Message().toStdString();
    }
    EXPECT_FALSE(denied.IsConnected());

    FtpClient client(Anonymous());
    client.Connect();
    EXPECT_THROW(client.ChangeFolder({QStringLiteral("CompServices"), QStringLiteral("Snowboard")}), EFTPFolderError);
    client.ChangeFolder({QStringLiteral("CompServices"), QStringLiteral("Points"), QStringLiteral("Alpine")});
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    try {
        client.Retrieve(QStringLiteral("GONE.zip"), target);
        FAIL() << "a missing file was fetched";
    } catch (const EFTPFolderError&) {
        FAIL() << "a missing file is no missing folder";
    } catch (const EFTPError&) {
    }
    EXPECT_EQ(client.List().size(), 1);  // the session goes on

    FtpAccount noHost = Anonymous();
    noHost.Host.clear();
    FtpClient unset(noHost);
    EXPECT_THROW(unset.Connect(), EFTPError);
}

TEST_F(FtpClientTest, AServerThatNeverAnswersIsAbandoned)
{
    SilentListener silent;
    SetFtpTestOverrides({2, 2});
    FtpAccount account = Anonymous();
    account.Port = silent.Port();
    FtpClient client(account);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(client.Connect(), EFTPError);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST_F(FtpClientTest, GoesThroughTheProxyWhenOneIsSet)
{
    LoopbackConnectRelay relay;
    ASSERT_GT(relay.Port(), 0);
    FtpAccount account = Anonymous();
    account.ProxyHost = QStringLiteral("127.0.0.1");
    account.ProxyPort = relay.Port();
    FtpClient client(account);
    client.Connect();
    client.ChangeFolder({QStringLiteral("CompServices"), QStringLiteral("Points"), QStringLiteral("Alpine")});
    EXPECT_EQ(client.List().size(), 1);
    QByteArray received;
    QBuffer target(&received);
    target.open(QIODevice::WriteOnly);
    client.Retrieve(QStringLiteral("NAT1025.zip"), target);
    EXPECT_EQ(received, payload);
    client.Close();

    const QList<QByteArray> targets = relay.Targets();
    // The control connection and one data connection each for LIST and RETR.
    ASSERT_GE(targets.size(), 3);
    EXPECT_EQ(targets[0], QByteArray("127.0.0.1:") + QByteArray::number(server.Port()));
}

// A store writes the bytes unchanged under the name (a name with a blank and
// "#" survives the address), replaces a longer file of that name, and the
// connection serves a retrieval afterwards; an account that may not write
// gets an error that names neither its user nor its password.
TEST(FtpStoreTest, StoresBinaryFilesAndReplacesThem)
{
    LoopbackFtpLogins logins;
    logins.Writable = true;
    LoopbackFtpServer server(logins);
    ASSERT_TRUE(server.Running());
    LoopbackFtpServer::Put(server.AccountHome(), QStringLiteral("R 1#2.xml"), QByteArray(100000, 'x'));
    FtpAccount account;
    account.Host = QStringLiteral("127.0.0.1");
    account.Port = server.Port();
    account.User = logins.User;
    account.Password = logins.Password;

    const QByteArray bytes("<?xml?>\r\nline\n\0\xe9\xff end\r\n", 24);
    FtpClient client(account);
    client.Connect();
    QByteArray source = bytes;
    QBuffer input(&source);
    input.open(QIODevice::ReadOnly);
    client.Store(QStringLiteral("R 1#2.xml"), input);
    QFile stored(server.AccountHome() + QStringLiteral("/R 1#2.xml"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), bytes);

    QByteArray back;
    QBuffer target(&back);
    target.open(QIODevice::WriteOnly);
    client.Retrieve(QStringLiteral("R 1#2.xml"), target);
    EXPECT_EQ(back, bytes);
    client.Close();

    LoopbackFtpServer readOnly;
    ASSERT_TRUE(readOnly.Running());
    account.Port = readOnly.Port();
    FtpClient refused(account);
    refused.Connect();
    input.seek(0);
    try {
        refused.Store(QStringLiteral("R1.xml"), input);
        ADD_FAILURE() << "the store was accepted";
    } catch (const EFTPError& e) {
        EXPECT_FALSE(e.Message().contains(logins.Password)) << e.Message().toStdString();
        EXPECT_FALSE(e.Message().contains(logins.User)) << e.Message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(readOnly.AccountHome() + QStringLiteral("/R1.xml")));
}

}  // namespace
