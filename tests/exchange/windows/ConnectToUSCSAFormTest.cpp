// The collegiate upload window offscreen: the enabling rule, the fields it
// shows and stores however it closes, Save through the save-file dialog,
// and Send through a real FTP server on loopback.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "exchange/USCSAResultsFile.h"
#include "exchange/windows/ConnectToUSCSAForm.h"
#include "platform/SettingsStore.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/LoopbackFtpServer.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempConfigHome.h"

namespace {

// Drives the upload window's own controls and checks what comes out: widget state, stored race and
// defaults values, the XML on disk, and the file received by a loopback FTP server. SetUp builds a
// two-run race with one timed competitor, points the data path and the prompt at the fixture's own
// objects, and creates the window last. Tests show the window first and fill it afterwards, then
// click. Message boxes and file dialogs go to the scripted prompt, so answers have to be queued
// before the click that needs them.
class ConnectToUSCSAFormTest : public HalfTest {
protected:
    ConnectToUSCSAFormTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        // A failure here leaves SetUp early with form still null; TearDown runs all the same, and
        // deleting a null pointer does nothing.
        ASSERT_TRUE(config.isValid() && data.isValid());
        AssignDataPath(data.path());
        SetErrorLoggingOn(true);
        SetPrompt(&prompt);
        Race().CurrentSex = 1;
        CompetitorType& c = Append();
        c.Bib = QStringLiteral("7");
        // The letters outside ASCII matter: the save test checks how the last name, the part
        // before the comma, is escaped in the XML.
        c.Name = QStringLiteral("Šimić, Zoë");
        c.USCSAClass = QStringLiteral("A");
        SetRunMs(c, 1, 61230);
        SetRunMs(c, 2, 62000);
        form = new TConnectToUSCSAForm();
        // The window does not find the version by itself. This text is expected back in the
        // Version element of the saved file.
        form->VersionNumber = QStringLiteral("27.01");
    }
    void TearDown() override
    {
        // The window goes first, while the prompt is still installed. The prompt is a fixture
        // member that dies after TearDown, so the global pointer to it is cleared next.
        delete form;
        SetPrompt(nullptr);
        HalfTest::TearDown();
    }

    // Supplies the four texts and a picked type, which is exactly what the enabling rule asks for.
    // A test that needs a refusal spoils one of them afterwards.
    void Fill()
    {
        form->Edit1->setText(QStringLiteral("R77"));
        form->ComboBox1->setCurrentIndex(2);  // "GS"
        form->Edit2->setText(QStringLiteral("Ann"));
        form->Edit3->setText(QStringLiteral("ann@example.org"));
        form->Edit4->setText(QStringLiteral("555"));
    }
    QStringList Progress() const
    {
        QStringList out;
        for (int i = 0; i < form->ProgressBox->count(); ++i)
            out << form->ProgressBox->item(i)->text();
        return out;
    }

    // Redirects the upload to the loopback server through the settings. The password is a separate
    // argument so that a test can pair the right account with a wrong password.
    static void UseServer(const LoopbackFtpServer& server, const QString& password)
    {
        SettingsWriteString(ProgramSettingsKey, USCSAFtpServerSetting, QStringLiteral("127.0.0.1"));
        SettingsWriteString(ProgramSettingsKey, USCSAFtpPortSetting, QString::number(server.Port()));
        SettingsWriteString(ProgramSettingsKey, USCSAFtpAccountSetting, server.Login().User);
        SettingsWriteString(ProgramSettingsKey, USCSAFtpPasswordSetting, password);
    }

    TempConfigHome config;
    QTemporaryDir data;
    ScriptedPrompt prompt;
    // Owned by the fixture. A test may delete it and put a new window here, and TearDown then
    // deletes the replacement.
    TConnectToUSCSAForm* form = nullptr;
};

TEST_F(ConnectToUSCSAFormTest, SendAndSaveNeedEveryFieldAndAPickedType)
{
    form->show();
    // With no type picked the box reads "select...", which counts as an unfilled field.
    EXPECT_EQ(form->RaceTypeText(), QStringLiteral("select..."));
    EXPECT_FALSE(form->SendButton->isEnabled());
    EXPECT_FALSE(form->ProgressBox->isVisible());
    EXPECT_FALSE(form->CloseButton->isVisible());
    Fill();
    EXPECT_TRUE(form->SendButton->isEnabled());
    EXPECT_TRUE(form->SaveButton->isEnabled());
    // Blanks one field at a time with spaces, so a rule that merely tested for empty text would
    // fail. Restoring the text makes the form complete again before the next field's turn.
    for (QLineEdit* edit : {form->Edit1, form->Edit2, form->Edit3, form->Edit4}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        const QString was = edit->text();
        edit->setText(QStringLiteral("   "));
        EXPECT_FALSE(form->SendButton->isEnabled());
        EXPECT_FALSE(form->SaveButton->isEnabled());
        edit->setText(was);
        EXPECT_TRUE(form->SendButton->isEnabled());
    }
    // Typing into the type box changes nothing.
    form->ComboBox1->setFocus();
    // In an ordinary combo box Down would move on from "GS" and S would search for a matching
    // entry, so an unchanged text shows that the keys are ignored.
    QTest::keyClick(form->ComboBox1, Qt::Key_Down);
    QTest::keyClick(form->ComboBox1, Qt::Key_S);
    EXPECT_EQ(form->ComboBox1->currentText(), QStringLiteral("GS"));
}

// Cancel stores the trimmed fields, the type's two letters and the sender in
// the defaults file; the next showing brings them back, the type as "GS".
// A type never picked is stored empty and the box keeps its text.
TEST_F(ConnectToUSCSAFormTest, ClosingStoresTheFieldsAndShowingBringsThemBack)
{
    form->show();
    Fill();
    form->Edit1->setText(QStringLiteral(" R77 "));
    form->ComboBox1->setCurrentIndex(4);  // "CL  (Classic - XC)"
    form->Edit2->setText(QStringLiteral(" Ann "));
    form->CancelButton->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(H().USCSARaceCode, QStringLiteral("R77"));
    EXPECT_EQ(H().USCSARaceType, QStringLiteral("CL"));
    EXPECT_EQ(Defaults().USCSAName, QStringLiteral("Ann"));
    EXPECT_EQ(Defaults().USCSAPhone, QStringLiteral("555"));
    // Reads the file itself, because the values in memory would look right even if closing had not
    // written them out.
    QFile defaults(DefaultsFileName());
    ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
    EXPECT_TRUE(defaults.readAll().contains("ann@example.org"));

    // A new window has no texts of its own left over, so what it shows must come from the stored
    // values.
    delete form;
    form = new TConnectToUSCSAForm();
    form->show();
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("R77"));
    EXPECT_EQ(form->RaceTypeText(), QStringLiteral("CL"));
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("Ann"));
    EXPECT_TRUE(form->SendButton->isEnabled());
    form->reject();

    // Only the type is cleared. The other fields are still filled, so the type alone must keep
    // Send disabled.
    H().USCSARaceType.clear();
    delete form;
    form = new TConnectToUSCSAForm();
    form->show();
    EXPECT_FALSE(form->SendButton->isEnabled());
    form->reject();
    EXPECT_EQ(H().USCSARaceType, QString());
}

// Runs the same save twice, first without and then with the target folder. Failure must leave the
// window open for another try, while success reports the full name and closes it.
TEST_F(ConnectToUSCSAFormTest, SaveWritesTheChosenFileOrSaysWhyNot)
{
    form->show();
    Fill();
    const QString target = data.path() + QStringLiteral("/out/results");
    // A folder that does not exist: an error box, the window stays.
    prompt.QueueSaveFile(std::make_pair(target, 1));
    form->SaveButton->click();
    ASSERT_EQ(prompt.Texts(QStringLiteral("error")).size(), 1);
    EXPECT_TRUE(prompt.Texts(QStringLiteral("information")).isEmpty());
    EXPECT_TRUE(form->isVisible());
    // The dialog was offered the data folder as its starting place.
    EXPECT_EQ(prompt.saveFolders.value(0), DataPath());

    ASSERT_TRUE(QDir().mkpath(data.path() + QStringLiteral("/out")));
    prompt.QueueSaveFile(std::make_pair(target, 1));
    form->SaveButton->click();
    // The chosen name had no extension, so "results" becomes "results.xml" both in the message and
    // on disk.
    EXPECT_EQ(prompt.Texts(QStringLiteral("information")),
              QStringList{QStringLiteral("File Saved to\r\r") + target + QStringLiteral(".xml")});
    EXPECT_FALSE(form->isVisible());
    QFile saved(target + QStringLiteral(".xml"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.contains("    <RaceType>GS</RaceType>\r\n"));
    // Characters outside ASCII are written as decimal references: Š is U+0160, which is 352, and ć
    // is U+0107, which is 263.
    EXPECT_TRUE(bytes.contains("<LastName>&#352;imi&#263;</LastName>"));
    EXPECT_TRUE(bytes.contains("<Version>27.01</Version>"));
}

// Sends twice from one window, first with a wrong password and then with the right one, to show
// that a failed upload can be repeated without reopening.
TEST_F(ConnectToUSCSAFormTest, SendUploadsAndThenOffersCloseOnly)
{
    LoopbackFtpLogins logins;
    logins.Writable = true;
    LoopbackFtpServer server(logins);
    ASSERT_TRUE(server.Running());
    UseServer(server, QStringLiteral("not-the-password"));
    form->show();
    Fill();

    // A refused login: the reason in the list, the buttons as they were.
    form->SendButton->click();
    EXPECT_TRUE(form->ProgressBox->isVisible());
    QStringList lines = Progress();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Connecting to USCSA..."));
    EXPECT_TRUE(form->SendButton->isVisible() && form->SaveButton->isVisible() && form->CancelButton->isVisible());
    EXPECT_FALSE(form->CloseButton->isVisible());
    // The working file is in the data folder even though the login failed, so it does not depend
    // on a successful upload.
    EXPECT_TRUE(QFile::exists(DataPath() + USCSAWorkingFileName));
    EXPECT_TRUE(prompt.shown.empty());

    // Nothing but the stored password changes between the two clicks, so the settings must be read
    // again for each send.
    SettingsWriteString(ProgramSettingsKey, USCSAFtpPasswordSetting, logins.Password);
    form->SendButton->click();
    lines = Progress();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("Connecting to USCSA..."));
    EXPECT_EQ(lines.last(), QStringLiteral("Thank You"));
    // The name on the server comes from the race code in the first field, "R77", and not from the
    // working file.
    EXPECT_TRUE(QFile::exists(server.AccountHome() + QStringLiteral("/R77.xml")));
    EXPECT_FALSE(form->SendButton->isVisible() || form->SaveButton->isVisible() || form->CancelButton->isVisible());
    EXPECT_TRUE(form->CloseButton->isVisible());

    form->CloseButton->click();
    // Close stores the fields just as Cancel does.
    EXPECT_EQ(H().USCSARaceType, QStringLiteral("GS"));
}

// The picture of the window after an upload, for the documentation.
TEST_F(ConnectToUSCSAFormTest, Screenshot)
{
    const QByteArray folder = qgetenv("TINDREL_SCREENSHOT_DIR");
    // Without a target folder the test is skipped, so ordinary runs write no picture.
    if (folder.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR is not set";
    LoopbackFtpLogins logins;
    logins.Writable = true;
    LoopbackFtpServer server(logins);
    ASSERT_TRUE(server.Running());
    UseServer(server, logins.Password);
    form->show();
    Fill();
    form->Edit2->setText(QStringLiteral("Ann O'Hara"));
    form->SendButton->click();
    ASSERT_TRUE(form->CloseButton->isVisible());
    // The upload swapped buttons and showed the list, so the window is fitted to its new contents
    // before it is grabbed.
    form->adjustSize();
    EXPECT_TRUE(form->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/uscsa-upload.png")));
}

}  // namespace
