// Text typed into a sheet field and not left yet reaches the race: the
// commands that save, close or switch the half store it as if the field were
// left; the clock's autosave stores it without touching the field. Save As
// moves the window title and the recent races to the new file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <utility>

#include "app/FileCommands.h"
#include "app/MainForm.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/Paths.h"
#include "core/RaceFileReader.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class SaveAsViews : public FileCommandViews {
public:
    QString NewRaceFileName(const QString&, const QString&) override { return QString(); }
    QString OpenRaceFileName(const QString&, const QString&) override { return std::exchange(open, QString()); }
    QString SaveRaceFileName(const QString&, const QString&) override { return name; }
    YesNoCancel AskYesNoCancel(const QString&) override { return YesNoCancel::Yes; }
    bool ChooseVolaEvent(int&) override { return false; }
    void SetRT() override {}
    void StopRTTimer() override {}
    void StartRTTimer() override {}
    void Pause(int) override {}
    QString name;
    QString open;
};

class FixedClock : public TMainForm::ClockSourceType {
public:
    TMainForm::ClockReading Read() override { return reading; }
    TMainForm::ClockReading reading;
};

class TypedFieldTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        AssignDataPath(dir.path());
        file = JoinPath(dir.path(), QStringLiteral("Cup.Tindrel"));
        ASSERT_TRUE(NewRace(file, false));
        for (int s = 1; s <= 2; ++s) {
            Race().Sexes[s].NonComp.Header.RaceName = s == 1 ? QStringLiteral("HARROW CUP") : QStringLiteral("WOMEN");
            Race().Sexes[s].NonComp.Header.StartTemp = -5;
        }
        ASSERT_TRUE(SaveRace());
        form = std::make_unique<TMainForm>();
        ASSERT_TRUE(LoadRace());
        ASSERT_EQ(Field("Edit3")->text(), QStringLiteral("HARROW CUP"));
    }
    void TearDown() override
    {
        form.reset();
        GlobalsTest::TearDown();
    }

    QLineEdit* Field(const char* name) const
    {
        auto* e = qobject_cast<QLineEdit*>(form->HeaderControl(QLatin1String(name)));
        EXPECT_NE(e, nullptr) << name;
        return e;
    }
    // The user clicks into the field and types at its end; the field is not
    // left.
    static void TypeInto(QLineEdit* field, const QString& typed)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(field, &in);
        field->end(false);
        QTest::keyClicks(field, typed);
    }
    // The header of a half as the race file on disk holds it.
    HeaderDataType OnDisk(int sex) const
    {
        const auto saved = std::make_unique<RaceType>(Race());
        EXPECT_TRUE(LoadRaceFile(Defaults().CurrentRace));
        const HeaderDataType header = Race().Sexes[sex].NonComp.Header;
        Race() = *saved;
        return header;
    }

    QTemporaryDir dir;
    QString file;
    std::unique_ptr<TMainForm> form;
};

TEST_F(TypedFieldTest, SaveByMenuOrShortcutStoresTheFieldBeingTyped)
{
    // Race Name on the header sheet, Temp. Start on the run data sheet.
    TypeInto(Field("Edit3"), QStringLiteral(" TWO"));
    TypeInto(Field("Edit47"), QStringLiteral("2"));
    form->Save1->trigger();
    EXPECT_EQ(OnDisk(1).RaceName, QStringLiteral("HARROW CUP TWO"));
    EXPECT_EQ(OnDisk(1).StartTemp, -52);
    EXPECT_EQ(Field("Edit47")->text(), QStringLiteral("-52"));
}

TEST_F(TypedFieldTest, ExitStoresTheFieldBeingTyped)
{
    // Capitals: the field's own exit ran, not only the copy of the sheets.
    Defaults().Options.AutoCapitalize = true;
    TypeInto(Field("Edit3"), QStringLiteral(" two"));
    form->Exit1->trigger();
    EXPECT_EQ(OnDisk(1).RaceName, QStringLiteral("HARROW CUP TWO"));
}

TEST_F(TypedFieldTest, ChangeGenderStoresTheFieldIntoTheHalfItLeaves)
{
    TypeInto(Field("Edit3"), QStringLiteral(" TWO"));
    form->ChangeSex1->trigger();
    ASSERT_EQ(Race().CurrentSex, 2);
    EXPECT_EQ(Race().Sexes[1].NonComp.Header.RaceName, QStringLiteral("HARROW CUP TWO"));
    EXPECT_EQ(Race().Sexes[2].NonComp.Header.RaceName, QStringLiteral("WOMEN"));
    EXPECT_EQ(Field("Edit3")->text(), QStringLiteral("WOMEN"));
    form->Save1->trigger();
    EXPECT_EQ(OnDisk(1).RaceName, QStringLiteral("HARROW CUP TWO"));
    EXPECT_EQ(OnDisk(2).RaceName, QStringLiteral("WOMEN"));
}

TEST_F(TypedFieldTest, TheFieldsOwnExitRunsWithItsRules)
{
    // The race name's exit puts it into capitals when the option is on.
    Defaults().Options.AutoCapitalize = true;
    TypeInto(Field("Edit3"), QStringLiteral(" two"));
    form->Save1->trigger();
    EXPECT_EQ(OnDisk(1).RaceName, QStringLiteral("HARROW CUP TWO"));
    EXPECT_EQ(Field("Edit3")->text(), QStringLiteral("HARROW CUP TWO"));
}

TEST_F(TypedFieldTest, AutosaveStoresTheTypedTextAndLeavesTheFieldAlone)
{
    Defaults().Options.AutoCapitalize = true;
    Defaults().Options.MinutesPerSave = 1;
    Defaults().Options.MinutesPerBackup = 0;
    FixedClock clock;
    clock.reading.MillisecondsSinceSave = 61000;
    form->ClockSource = &clock;
    QLineEdit* name = Field("Edit3");
    TypeInto(name, QStringLiteral(" two"));
    name->setCursorPosition(3);
    form->Timer1Timer();
    EXPECT_EQ(OnDisk(1).RaceName, QStringLiteral("HARROW CUP two"));
    // Not capitalised, the cursor where it was: the exit has not run.
    EXPECT_EQ(name->text(), QStringLiteral("HARROW CUP two"));
    EXPECT_EQ(name->cursorPosition(), 3);
    EXPECT_TRUE(prompt.shown.empty());
    form->ClockSource = nullptr;
}

TEST_F(TypedFieldTest, SaveAsRenamesTheTitleAndTheRecentRaces)
{
    SaveAsViews views;
    views.name = JoinPath(dir.path(), QStringLiteral("Copy.Tindrel"));
    form->FileCommandViewsInUse = &views;
    TypeInto(Field("Edit3"), QStringLiteral(" TWO"));
    form->SaveAs1->trigger();
    ASSERT_EQ(Defaults().CurrentRace, views.name);
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("Copy.Tindrel - "))) << form->windowTitle().toStdString();
    EXPECT_EQ(Defaults().RecentRace[1], views.name);
    EXPECT_EQ(Defaults().RecentRace[2], file);
    // The menu lists the races other than the one in hand.
    const QList<QAction*> items = RecentRaceActions(*form->File1);
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.front()->data().toString(), file);
    for (const QAction* a : items)
        EXPECT_NE(a->data().toString(), views.name);
    EXPECT_EQ(OnDisk(1).RaceName, QStringLiteral("HARROW CUP TWO"));
}

TEST_F(TypedFieldTest, OpeningAnotherRaceSavesTheFieldFirst)
{
    const QString other = JoinPath(dir.path(), QStringLiteral("Other.Tindrel"));
    ASSERT_TRUE(QFile::copy(file, other));
    SaveAsViews views;
    views.open = other;
    form->FileCommandViewsInUse = &views;
    TypeInto(Field("Edit3"), QStringLiteral(" TWO"));
    form->Open1->trigger();
    ASSERT_EQ(Defaults().CurrentRace, other);
    EXPECT_EQ(Field("Edit3")->text(), QStringLiteral("HARROW CUP"));
    Defaults().CurrentRace = file;
    EXPECT_EQ(OnDisk(1).RaceName, QStringLiteral("HARROW CUP TWO"));
}

}  // namespace
