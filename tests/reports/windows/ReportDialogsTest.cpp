/*
 * Tests two dialogs that choose what reports contain. The report options form is told which
 * sections a report wants, hides the rest and shrinks to fit, while its choices stay in the form
 * for the next report. The condensed options form keeps its ticks in PeripheralSettings, writes
 * them to the defaults file on OK and leaves them in memory alone on Cancel. Modal windows are
 * ended by a timer queued before they run, and each test gets its own data folder.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include "core/DataFolder.h"
#include "core/DefaultsFile.h"
#include "core/Paths.h"
#include "core/RaceStore.h"
#include "reports/windows/CondensedReportOptionsForm.h"
#include "reports/windows/ReportOptionsForm.h"
#include "tests/support/HalfFixture.h"

namespace {

class ReportDialogsTest : public HalfTest {
protected:
    ReportDialogsTest() : HalfTest(1) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        AssignDataPath(dir.path());
    }
    // Closes the next modal window with OK or Cancel.
    static void CloseNextModal(QDialog& dialog, bool ok)
    {
        // Must be called before exec or Execute: a zero timer waits for an event loop, and the one
        // that fires it is the dialog's own. Queued afterwards it would come too late, as the
        // modal call blocks.
        QTimer::singleShot(0, &dialog, [&dialog, ok] { ok ? dialog.accept() : dialog.reject(); });
    }
    QTemporaryDir dir;
};

TEST_F(ReportDialogsTest, SetChoicesHidesTheSectionsNotWantedAndShrinksTheWindow)
{
    TReportOptionsForm form;
    struct Case {
        bool officials, number, include, penalty, club, clubFIS;
        int height;
    };
    const Case cases[] = {
        {false, false, true, false, false, true, 189},
        {false, false, false, false, false, false, 101},
        {true, true, true, true, true, true, 390},
        {true, false, false, false, false, false, 158},
    };
    // One form serves all cases, so the third also proves that hidden sections come back. With
    // none the height is 101; officials add 57 to make 158, and the first case's two sections add
    // 88 to make 189.
    for (const Case& c : cases) {
        form.SetChoices(c.officials, c.number, c.include, c.penalty, c.club, c.clubFIS);
        EXPECT_EQ(form.ChoicesHeight(), c.height);
        EXPECT_EQ(form.height(), c.height);
        EXPECT_EQ(ReportOptionsHeight(c.officials, c.number, c.include, c.penalty, c.club, c.clubFIS), c.height);
        // isHidden tells whether the panel itself was hidden; isVisible would be false throughout,
        // since the form isn't on screen.
        EXPECT_EQ(!form.Panel6->isHidden(), c.officials);
        EXPECT_EQ(!form.Panel5->isHidden(), c.number);
        EXPECT_EQ(!form.Panel4->isHidden(), c.include);
        EXPECT_EQ(!form.Panel3->isHidden(), c.penalty);
        EXPECT_EQ(!form.ClubPanel->isHidden(), c.club);
        EXPECT_EQ(!form.ClubFISPanel->isHidden(), c.clubFIS);
    }
}

TEST_F(ReportDialogsTest, ReportOptionsKeepTheirChoicesAndShowTheGoverningBody)
{
    TReportOptionsForm form;
    EXPECT_TRUE(form.UnofficialResults->isChecked());
    EXPECT_TRUE(form.IncludePenaltyReport->isChecked());
    EXPECT_FALSE(form.ClubOnFIS->isChecked());
    form.OfficialResults->setChecked(true);
    form.BibNumberOnResults->setChecked(true);
    // Set before the window runs, since the caption of the governing body's box is taken from the
    // race.
    CurrentHalf().NonComp.Header.LGB = QStringLiteral("ACA");
    form.SetChoices(true, true, true, false, false, false);
    CloseNextModal(form, true);
    form.exec();
    EXPECT_EQ(form.IncludeUSSAResults->text(), QStringLiteral("ACA"));
    // A second report finds the choices of the first, and the radios of a
    // section exclude only each other.
    form.SetChoices(true, true, true, true, true, true);
    EXPECT_TRUE(form.OfficialResults->isChecked());
    EXPECT_FALSE(form.UnofficialResults->isChecked());
    EXPECT_TRUE(form.BibNumberOnResults->isChecked());
    EXPECT_TRUE(form.NatYearOnResults->isChecked());
}

TEST_F(ReportDialogsTest, CondensedOptionsKeepTheFourBoxesInTheDefaultsFile)
{
    TCondensedReportOptionsForm form;
    QTimer::singleShot(0, &form, [&form] {
        form.CheckBox3->setChecked(true);
        form.CheckBox6->setChecked(true);
        form.CheckBox9->setChecked(true);
        form.accept();
    });
    ASSERT_TRUE(form.Execute(false));
    EXPECT_TRUE(form.CheckBox8->isHidden());

    QFile file(DefaultsFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("<CondensedClass>Y</CondensedClass>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<CondensedClub>Y</CondensedClub>")));
    // An unticked box writes no element at all, because the mere presence of one ticks it on
    // loading.
    EXPECT_FALSE(text.contains(QStringLiteral("CondensedYOB")));
    EXPECT_FALSE(text.contains(QStringLiteral("CondensedTeam")));

    // A restart: the boxes come back from the file, Seed Points does not.
    PeripheralSettings() = PeripheralSettingsType{};
    ASSERT_TRUE(LoadDefaultsFile());
    TCondensedReportOptionsForm again;
    CloseNextModal(again, false);
    again.Execute(true);
    EXPECT_TRUE(again.CheckBox3->isChecked());
    EXPECT_FALSE(again.CheckBox4->isChecked());
    EXPECT_FALSE(again.CheckBox5->isChecked());
    EXPECT_TRUE(again.CheckBox6->isChecked());
    EXPECT_FALSE(again.CheckBox9->isChecked());
    EXPECT_FALSE(again.CheckBox8->isHidden());
}

TEST_F(ReportDialogsTest, CondensedCancelKeepsTheChangeForTheRunWithoutSaving)
{
    TCondensedReportOptionsForm form;
    QTimer::singleShot(0, &form, [&form] {
        form.CheckBox4->setChecked(true);
        form.reject();
    });
    EXPECT_FALSE(form.Execute(true));
    EXPECT_FALSE(QFile::exists(DefaultsFileName()));
    // The boxes reach the settings on Cancel too; what Cancel leaves out is the writing of the
    // file.
    EXPECT_TRUE(PeripheralSettings().CondensedYOB);
}

// A present element ticks its box whatever its value.
TEST_F(ReportDialogsTest, AnyValueOfAPresentElementTicksTheBox)
{
    QFile file(DefaultsFileName());
    ASSERT_TRUE(SaveDefaultsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromLatin1(file.readAll());
    file.close();
    const qsizetype at = text.indexOf(QStringLiteral("</KRB_USSA_FIS_Defaults>"));
    ASSERT_GT(at, 0);
    text.insert(at, QStringLiteral("  <CondensedTeam>N</CondensedTeam>\r\n"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toLatin1());
    // Closing flushes the text to disk; loading before that could read an incomplete file.
    file.close();
    ASSERT_TRUE(LoadDefaultsFile());
    EXPECT_TRUE(PeripheralSettings().CondensedTeam);
}

}  // namespace
