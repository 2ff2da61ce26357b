/*
 * Drives the defaults, options and new-season windows through their public widgets and handlers,
 * then checks what reached the global defaults and the defaults file. Each test begins with
 * built-in defaults, a temporary data folder and three officials. Where a window runs modally, its
 * steps are queued on a zero-delay timer beforehand, because the modal call returns only once the
 * window has closed. Messages and folder choices go through the prompt recorder: answers are
 * queued before a click and the shown texts are read after it.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "competitors/DefaultsForm.h"
#include "competitors/NewSeasonForm.h"
#include "competitors/OptionsForm.h"
#include "competitors/lists/PointsLists.h"
#include "core/DataFolder.h"
#include "core/DefaultsFile.h"
#include "core/TextHelpers.h"
#include "tests/support/GlobalsFixture.h"

namespace {

// The officials list, the points list choices and their listener are process-wide, so TearDown
// puts them back; otherwise one test's data would show up in the next.
class SettingsWindowsTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        // The path is kept with a closing slash, as the options test checks: tmp.path() goes in
        // and tmp.path() + "/" comes out.
        AssignDataPath(tmp.path());
        SetBuiltInDefaults();
        // Set after the built-in defaults so that they cannot replace it. NameFieldExit later adds
        // this country to a name.
        Defaults().Header.Country = QStringLiteral("CAN");
        // Two names begin with "sm" and one does not, so a search has rows to step through and one
        // to leave out. The pick list puts the second column in brackets after the name and the
        // third in the number field.
        OfficialsList().Entries = {{"SMITH, Ann", "O", "6588888"}, {"SMALL, Bob", "CO", "12"},
                                   {"JONES, Sam", "O", "34"}};
    }
    void TearDown() override
    {
        OfficialsList().Entries.clear();
        CurrentPointsListChoices() = PointsListChoices();
        // A listener left in place could still refer to locals of a finished test, such as the
        // call counter in the points list test.
        PointsListChoicesChanged() = nullptr;
        GlobalsTest::TearDown();
    }
    // A file that cannot be opened reads as empty bytes and does not fail the test by itself.
    static QByteArray Bytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir tmp;
};

TEST_F(SettingsWindowsTest, DefaultsPickListFillsNameNumberAndCountry)
{
    TDefaultsForm form;
    EXPECT_EQ(form.PageControl1->currentIndex(), 0);
    EXPECT_EQ(form.PageControl1->tabText(1), QStringLiteral("Factors/Lists..."));
    form.show();
    EXPECT_EQ(form.CurrentNameField(), nullptr);

    // Only the current name field searches.
    form.Edit2->setText(QStringLiteral("sm"));
    EXPECT_TRUE(form.OfficialLookupPanel->isHidden());

    // Calling the handler directly makes Edit1 the current field without depending on real window
    // focus, and pairs it with Edit14, which will receive the number.
    form.NameFieldEnter(form.Edit1);
    EXPECT_EQ(form.CurrentNumberField(), form.Edit14);
    // One letter is too short to search. "s" leaves the panel hidden, while "sm" opens it with two
    // rows and the first selected.
    form.Edit1->setText(QStringLiteral("s"));
    EXPECT_TRUE(form.OfficialLookupPanel->isHidden());
    form.Edit1->setText(QStringLiteral("sm"));
    EXPECT_FALSE(form.OfficialLookupPanel->isHidden());
    ASSERT_EQ(form.DefOfficialsListBox->count(), 2);
    EXPECT_EQ(form.DefOfficialsListBox->currentRow(), 0);
    // Arrow keys typed in the name field move the list's row and stop at its ends: two Downs from
    // row 0 reach row 1, and two Ups return to row 0. The typed text must not change meanwhile.
    QTest::keyClick(form.Edit1, Qt::Key_Down);
    QTest::keyClick(form.Edit1, Qt::Key_Down);
    EXPECT_EQ(form.DefOfficialsListBox->currentRow(), 1);
    QTest::keyClick(form.Edit1, Qt::Key_Up);
    QTest::keyClick(form.Edit1, Qt::Key_Up);
    EXPECT_EQ(form.DefOfficialsListBox->currentRow(), 0);
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("sm"));

    // Ctrl+Return takes the selected row, fills the name and its paired number field, and closes
    // the panel.
    QTest::keyClick(form.Edit1, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(form.Edit1->text(), AppendCountryCode(QStringLiteral("SMITH, Ann"), QStringLiteral("O")));
    EXPECT_TRUE(form.Edit1->text().endsWith(QStringLiteral("(O)")));
    EXPECT_EQ(form.Edit14->text(), QStringLiteral("6588888"));
    EXPECT_TRUE(form.OfficialLookupPanel->isHidden());

    // A name holding a blank or "(" is not searched again.
    form.Edit1->setText(QStringLiteral("SMITH, An"));
    EXPECT_TRUE(form.OfficialLookupPanel->isHidden());

    // The list's last column is taken as the country, whatever it holds; the
    // "Phone #" field stays.
    form.NameFieldEnter(form.Edit13);
    form.Edit26->setText(QStringLiteral("555-0100"));
    form.Edit13->setText(QStringLiteral("sma"));
    // "sma" fits only SMALL, Bob, so the row accepted next is certain.
    ASSERT_EQ(form.DefOfficialsListBox->count(), 1);
    form.AcceptDefaultsOfficial();
    EXPECT_EQ(form.Edit13->text(), AppendCountryCode(QStringLiteral("SMALL, Bob"), QStringLiteral("CO")));
    EXPECT_EQ(form.Edit26->text(), QStringLiteral("555-0100"));

    // Leaving a name field completes a short name and keeps a long one.
    form.Edit3->setText(QStringLiteral("DOE, Jane"));
    // The short name is padded with blanks before the country from the defaults header is added.
    // The 26-letter name further down comes back unchanged, without a country.
    form.NameFieldExit(form.Edit3);
    EXPECT_EQ(form.Edit3->text(), QStringLiteral("DOE, Jane            (CAN)"));
    const QString longName = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    form.Edit4->setText(longName);
    form.NameFieldExit(form.Edit4);
    EXPECT_EQ(form.Edit4->text(), longName);
}

TEST_F(SettingsWindowsTest, CancelLeavesTheDefaultsFileByteForByteAndOkStoresAndSaves)
{
    // The file is written first so that there are bytes to compare after Cancel. The built lines
    // are kept as well, since they would reveal a change made in memory that never reached the
    // file.
    ASSERT_TRUE(SaveDefaultsFile());
    const QByteArray before = Bytes(DefaultsFileName());
    const QStringList lines = BuildDefaultsFileLines();
    TDefaultsForm form;
    // Queued before EditDefaults, this runs inside the dialog's event loop. With the form as
    // context, the call is dropped if the form is destroyed first.
    QTimer::singleShot(0, &form, [&form] {
        form.Edit42->setText(QStringLiteral("CHANGED"));
        form.Edit27->setText(QStringLiteral("9"));
        form.Edit5->setText(QStringLiteral("X, Y"));
        form.CancelButton->click();
    });
    EXPECT_FALSE(form.EditDefaults());
    EXPECT_EQ(BuildDefaultsFileLines(), lines);
    EXPECT_EQ(Bytes(DefaultsFileName()), before);

    // The same form is opened a second time. The first check inside shows that the fields are
    // filled afresh, so the cancelled "CHANGED" is gone.
    QTimer::singleShot(0, &form, [&form] {
        EXPECT_EQ(form.Edit42->text(), Defaults().Header.GoverningBody);
        form.Edit42->setText(QStringLiteral("CHANGED"));
        form.OKButton->click();
    });
    EXPECT_TRUE(form.EditDefaults());
    EXPECT_EQ(Defaults().Header.GoverningBody, QStringLiteral("CHANGED"));
    EXPECT_TRUE(Bytes(DefaultsFileName()).contains("CHANGED"));
}

TEST_F(SettingsWindowsTest, PresetsWriteTheMaxSeedsAtOnceAndTheyOutliveCancel)
{
    TDefaultsForm form;
    DefaultsFormValues values;
    ShowDefaultsInForm(Defaults(), values);
    // The fields are filled by hand because this test runs the dialog with exec and not through
    // EditDefaults.
    form.ShowValues(values);
    QTimer::singleShot(0, &form, [&form] {
        form.SpeedButton30->click();
        form.reject();
    });
    form.exec();
    // The array is read from index 1. All six values are 500 although reject closed the window,
    // because the preset writes them without waiting for OK.
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(Defaults().FFactors.USSAMaxSeed[i], 500) << i;
    EXPECT_TRUE(prompt.shown.back().text.startsWith(QStringLiteral("You may see buttons with a yellow/red")));
    EXPECT_EQ(form.Edit53->text(), QStringLiteral("500"));
    EXPECT_EQ(form.Label15->text(), QStringLiteral("ACA Number"));
    EXPECT_EQ(form.Label41->text(), QStringLiteral("ACA"));

    // The closed form is still alive, so the second preset's handler can be called without showing
    // it again.
    form.SpeedButton29Click();
    EXPECT_EQ(form.Edit42->text(), QStringLiteral("U.S. SKI & SNOWBOARD"));
    EXPECT_EQ(form.Edit44->text(), QStringLiteral("USA"));
    EXPECT_EQ(form.Edit31->text() + form.Edit32->text() + form.Edit50->text(), QStringLiteral("820360660"));
    EXPECT_EQ(Defaults().FFactors.USSAMaxSeed[3], 530);
    EXPECT_EQ(Defaults().Header.Country, QStringLiteral("CAN"));  // the header waits for OK
}

TEST_F(SettingsWindowsTest, PointsListChoicesFollowTheSeamBesideOtherListenersAndTheOfficialsChoiceIsStored)
{
    int mainWindowCalls = 0;
    // This listener is installed before the form exists. The form has to pass the call on when it
    // hooks itself in, or the counter would stay at 0.
    PointsListChoicesChanged() = [&mainWindowCalls](const PointsListChoices&) { ++mainWindowCalls; };
    PointsListChoices choices;
    choices.NationalMen = {"none", "N1M.TXT"};
    choices.Officials = {"none", "N1O.TXT"};
    // Set before the form is built, because the combo is expected to hold both entries straight
    // after construction.
    CurrentPointsListChoices() = choices;
    {
        TDefaultsForm form;
        EXPECT_EQ(form.DefaultsPointsUSSAMenCombo->count(), 2);
        // N0M.TXT is in neither version of the list, so it proves that a refill from two to three
        // entries keeps the text already in the box.
        form.DefaultsPointsUSSAMenCombo->setEditText(QStringLiteral("N0M.TXT"));
        choices.NationalMen << "N2M.TXT";
        PointsListChoicesChanged()(choices);
        EXPECT_EQ(mainWindowCalls, 1);
        EXPECT_EQ(form.DefaultsPointsUSSAMenCombo->count(), 3);
        EXPECT_EQ(form.DefaultsPointsUSSAMenCombo->currentText(), QStringLiteral("N0M.TXT"));
        // The choices take no typed keys.
        QTest::keyClicks(form.ComboBox2, QStringLiteral("ab"));
        QTest::keyClick(form.DefaultsPointsUSSAMenCombo, Qt::Key_Down);
        EXPECT_EQ(form.DefaultsPointsUSSAMenCombo->currentText(), QStringLiteral("N0M.TXT"));
        EXPECT_EQ(form.ComboBox2->currentText(), QString());

        // Emitting the signal stands for a pick by the user. The choice goes straight into the
        // defaults, while Values() reports an empty text for this box.
        emit form.ComboBox5->textActivated(QStringLiteral("N1O.TXT"));
        EXPECT_EQ(Defaults().FFactors.SeedListUsed[5], QStringLiteral("N1O.TXT"));
        EXPECT_EQ(form.Values().ComboBox5, QString());
    }
    // The form has been destroyed, so this call must no longer reach it, yet the earlier listener
    // still counts: 1 becomes 2.
    PointsListChoicesChanged()(choices);
    EXPECT_EQ(mainWindowCalls, 2);
}

TEST_F(SettingsWindowsTest, OptionsWindowShowsStoresAndChangesTheFolder)
{
    // A zero number of backups is shown as 10, and OK then stores the 10.
    Defaults().Options.BackupsToKeep = 0;
    Defaults().Options.MinutesPerBackup = 0;
    Defaults().Options.ProxyPassword = QStringLiteral("s3cret");
    {
        TOptionsForm form;
        // OptionsForm() gives the live window and is null once that window is destroyed, which is
        // why the form sits in an inner block.
        EXPECT_EQ(OptionsForm(), &form);
        EXPECT_EQ(form.PageControl1->tabText(0), QStringLiteral("Settings"));
        form.show();
        EXPECT_EQ(form.FolderLabel->text(), DataPath());
        EXPECT_EQ(form.ComboBox3->currentText(), QStringLiteral("10"));
        EXPECT_EQ(form.ComboBox2->currentText(), QStringLiteral("never"));
        EXPECT_EQ(form.ProxyPasswordEdit->echoMode(), QLineEdit::Password);
        QTest::keyClick(form.ComboBox3, Qt::Key_Down);
        EXPECT_EQ(form.ComboBox3->currentText(), QStringLiteral("10"));

        // The chooser opens at the folder shown; Cancel keeps it; a OneDrive
        // folder is warned about and kept.
        form.ChangeButtonClick();
        EXPECT_EQ(prompt.folderStarts.back(), DataPath());
        EXPECT_EQ(form.FolderLabel->text(), DataPath());
        // The variable belongs to the whole process, so its old value is put back as soon as the
        // chooser has run and before the checks. An empty old value is treated as unset.
        const QByteArray oldOneDrive = qgetenv("OneDrive");
        qputenv("OneDrive", tmp.filePath(QStringLiteral("OneDrive")).toUtf8());
        prompt.QueueFolder(tmp.filePath(QStringLiteral("OneDrive/Races")));
        form.ChangeButtonClick();
        if (oldOneDrive.isEmpty())
            qunsetenv("OneDrive");
        else
            qputenv("OneDrive", oldOneDrive);
        EXPECT_EQ(form.FolderLabel->text(), tmp.filePath(QStringLiteral("OneDrive/Races")));
        EXPECT_EQ(prompt.shown.back().text, OneDriveFolderWarning);

        // Declined: the options are stored all the same.
        prompt.QueueAnswer(false);
        form.BitBtn1->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_EQ(OptionsForm(), nullptr);
    EXPECT_EQ(Defaults().Options.BackupsToKeep, 10);
    EXPECT_EQ(DataPath(), tmp.path() + QStringLiteral("/"));
    EXPECT_TRUE(QFile::exists(DefaultsFileName()));

    TOptionsForm about;
    about.SpeedButton1Click();
    EXPECT_TRUE(prompt.shown.back().text.startsWith(QStringLiteral("Automatic Backups:\r\r")));
}

TEST_F(SettingsWindowsTest, NewSeasonWindowNamesTheSeasonAndMarksItDone)
{
    TNewSeasonForm form;
    // Set before show, since the title and the label are expected to hold the season as soon as
    // the window is visible.
    form.SeasonText = QStringLiteral("2026 / 27");
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral(" New Season :  2026 / 27"));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("Since we're at the start of the 2026 / 27 season, the following "
                                                  "tidy-up processes are recommended:"));
    EXPECT_TRUE(form.CheckBox3->isChecked());
    // With the box cleared, OK still marks the season done but leaves no backup folder. The name
    // looked for has an underscore, because a slash cannot be part of a folder name.
    form.CheckBox3->setChecked(false);
    form.OKButton->click();
    EXPECT_TRUE(Defaults().FactorsUpdated2627x);
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("Backup before 2026_27"))));
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

}  // namespace
