/*
 * Runs the File menu's commands, which create, open, save, copy and reopen races, against real
 * files in temporary folders. The answers are queued before a command runs: the views object
 * supplies file names and the registration answer, while the prompt object covers message boxes
 * and the dialogs of the copy commands. Afterwards the tests compare the texts shown, the bytes on
 * disk and the global defaults and race, which the commands change in place. Since those globals
 * outlive a test, the fixtures set the data folder first and unhook their own objects at the end.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMenu>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <functional>
#include <memory>

#include "app/FileCommands.h"
#include "app/MainForm.h"
#include "core/CoreHooks.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/Paths.h"
#include "core/RaceFileState.h"
#include "core/RaceLifecycle.h"
#include "core/RaceFileWriter.h"
#include "core/RaceStore.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/ScreenShowing.h"

namespace {

// File dialogs and questions with answers queued by the test.
class ScriptedFileViews : public FileCommandViews {
public:
    QString NewRaceFileName(const QString& title, const QString& folder) override { return Next(title, folder); }
    QString OpenRaceFileName(const QString& title, const QString& folder) override { return Next(title, folder); }
    QString SaveRaceFileName(const QString& title, const QString& folder) override { return Next(title, folder); }
    YesNoCancel AskYesNoCancel(const QString& text) override
    {
        questions << text;
        return answer;
    }
    // An event number of 0 acts as Cancel: the number is still written to the caller, but the
    // result is false.
    bool ChooseVolaEvent(int& eventNumber) override
    {
        eventNumber = volaEvent;
        return volaEvent > 0;
    }
    void SetRT() override { ++setRT; }
    void StopRTTimer() override { log << QStringLiteral("stop"); }
    void StartRTTimer() override { log << QStringLiteral("start"); }
    // Records the wait instead of sleeping, so its place between stop and start can be checked
    // without slowing the tests.
    void Pause(int milliseconds) override { log << QStringLiteral("pause %1").arg(milliseconds); }

    std::deque<QString> names;  // one per dialog; empty is Cancel
    QStringList titles, questions, log;
    YesNoCancel answer = YesNoCancel::Yes;
    int volaEvent = 0;
    int setRT = 0;

private:
    // The three file dialogs share this one queue, so the recorded title is what tells them apart.
    // With the queue empty the answer is Cancel, which ends a command that would otherwise keep
    // asking for a name.
    QString Next(const QString& title, const QString& folder)
    {
        titles << title;
        // Every one of these dialogs has to start in the data folder.
        EXPECT_EQ(folder, DataPath());
        if (names.empty())
            return QString();
        const QString n = names.front();
        names.pop_front();
        return n;
    }
};

// Records the race menu state the commands set.
class MenuStateSpy : public RaceLifecycleViews {
public:
    void SetRaceMenuItemsEnabled(bool enabled) override { menuEnabled = enabled; }
    void SetPageControlVisible(bool visible) override { pageVisible = visible; }
    bool menuEnabled = false;
    bool pageVisible = false;
};

class FileCommandsTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // Must be set before a race is made or a dialog opens, because Next compares the dialog's
        // folder with DataPath().
        AssignDataPath(dir.path());
        SetRaceLifecycleViews(&spy);
    }
    void TearDown() override
    {
        // The spy is a member of this fixture, so the global pointer to it has to go before the
        // fixture is destroyed.
        SetRaceLifecycleViews(nullptr);
        GlobalsTest::TearDown();
    }
    QString Path(const QString& name) const { return JoinPath(dir.path(), name); }
    // Creates the race through NewRace, which also makes it the current race. When a test calls
    // this twice, the second race is the open one unless the test sets CurrentRace itself.
    QString MakeRace(const QString& name)
    {
        const QString file = Path(name);
        EXPECT_TRUE(NewRace(file, false));
        return file;
    }
    void SetRecent(const QStringList& entries)
    {
        // Places run from 1 to 6 while the list starts at 0. QStringList::value gives an empty
        // string past the end, so a short list clears the remaining places.
        for (int i = 1; i <= 6; ++i)
            Defaults().RecentRace[i] = entries.value(i - 1);
    }
    QStringList Recent() const
    {
        QStringList out;
        for (int i = 1; i <= 6; ++i)
            out << Defaults().RecentRace[i];
        return out;
    }

    QTemporaryDir dir;
    MenuStateSpy spy;
    ScriptedFileViews views;
};

TEST_F(FileCommandsTest, AddRecentRaceKeepsTheNewestFirstWithoutDuplicates)
{
    struct Case {
        QStringList before;
        QString added;
        QStringList after;
    };
    // A new name on a full list pushes out the last one, F. Adding D to A, D, D, B drops both old
    // copies and closes the gaps, giving D, A, B. Names that differ only in case count as
    // different races, so both stay.
    const Case cases[] = {
        {{"A", "B", "C", "D", "E", "F"}, "N", {"N", "A", "B", "C", "D", "E"}},
        {{"A", "B", "C", "D", "E", "F"}, "D", {"D", "A", "B", "C", "E", "F"}},
        {{"A", "D", "D", "B", "", ""}, "D", {"D", "A", "B", "", "", ""}},
        {{"a.Tindrel", "", "", "", "", ""}, "A.Tindrel", {"A.Tindrel", "a.Tindrel", "", "", "", ""}},
        {{"", "", "", "", "", ""}, "X", {"X", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SetRecent(c.before);
        AddRecentRace(Defaults(), c.added);
        EXPECT_EQ(Recent(), c.after) << c.added.toStdString();
    }
}

TEST_F(FileCommandsTest, RecentItemsSkipTheOpenRaceAndKeepTheirNumbers)
{
    const QString open = MakeRace(QStringLiteral("Open.Tindrel"));
    SetRecent({open, "/r/B.Tindrel", "", "/r/D.Tindrel", "/r/E.Tindrel", "/r/F.Tindrel"});
    // Numbers follow the place in the list once the open race is left out, and blank places still
    // use one up: B is 1, the blank takes 2, D is 3.
    EXPECT_EQ(
        RecentRaceItems(Defaults(), true),
        (QList<RecentRaceItem>{{1, "/r/B.Tindrel"}, {3, "/r/D.Tindrel"}, {4, "/r/E.Tindrel"}, {5, "/r/F.Tindrel"}}));
    // With false the open race stays in as number 1 and the others move up by one. F would then be
    // 6 and is dropped, since the numbers end at 5.
    EXPECT_EQ(RecentRaceItems(Defaults(), false),
              (QList<RecentRaceItem>{{1, open}, {2, "/r/B.Tindrel"}, {4, "/r/D.Tindrel"}, {5, "/r/E.Tindrel"}}));
}

// The File menu's captions, separators as "-".
QStringList MenuTexts(const QMenu& menu)
{
    QStringList out;
    for (const QAction* a : menu.actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

TEST_F(FileCommandsTest, MenuIsTheSameAfterEveryBuild)
{
    TMainForm form;
    EXPECT_EQ(form.File1->actions().size(), FileMenuOriginalSize);
    const QString open = MakeRace(QStringLiteral("Open.Tindrel"));
    SetRecent({open, "/r/B.Tindrel", "", "/r/D.Tindrel", "", ""});
    form.BuildRecentRacesMenu();
    const QStringList first = MenuTexts(*form.File1);
    const QStringList designed = {"&New Race",
                                  "&Open Race",
                                  "Open &Vola Race",
                                  "Sa&ve",
                                  "Save &As",
                                  "Copy Race",
                                  "Email Race File",
                                  "-",
                                  "Change &Gender",
                                  "Swap all data with the other Gender",
                                  "-",
                                  "&Import",
                                  "&Export"};
    // The recent races sit between two separators, with Exit kept last. Number 2 is missing
    // because the blank place between B and D still counts.
    EXPECT_EQ(first, designed + QStringList({"-", "&1  /r/B.Tindrel", "&3  /r/D.Tindrel", "-", "E&xit"}));
    // Further builds would pile up items and separators if the earlier ones were not taken out
    // first.
    form.BuildRecentRacesMenu();
    form.BuildRecentRacesMenu();
    EXPECT_EQ(MenuTexts(*form.File1), first);

    // The open race's file is gone: entries 1 to 5.
    ASSERT_TRUE(QFile::remove(open));
    form.BuildRecentRacesMenu();
    // The open race now takes number 1, so B moves from 1 to 2 and D from 3 to 4.
    EXPECT_EQ(MenuTexts(*form.File1),
              designed + QStringList({"-", "&1  " + open, "&2  /r/B.Tindrel", "&4  /r/D.Tindrel", "-", "E&xit"}));

    // Adding a race rebuilds the menu.
    AddRecentRace(Defaults(), QStringLiteral("/r/New.Tindrel"));
    EXPECT_EQ(RecentRaceActions(*form.File1).value(0)->text(), QStringLiteral("&1  /r/New.Tindrel"));
}

TEST_F(FileCommandsTest, RaceWithAnAmpersandShowsAndReopens)
{
    TMainForm form;
    const QString ab = MakeRace(QStringLiteral("A&B.Tindrel"));
    const QString other = MakeRace(QStringLiteral("Other.Tindrel"));
    // The race made last, Other, is the open one and is left out of the menu, so A&B becomes the
    // single item, number 1.
    SetRecent({other, ab});

    form.BuildRecentRacesMenu();
    const QList<QAction*> items = RecentRaceActions(*form.File1);
    ASSERT_EQ(items.size(), 1);
    // In a menu text one ampersand marks the shortcut key and two show a real one, so the name
    // must be doubled in the caption. The action's data keeps the plain path, which is what
    // reopening needs.
    QString shown = ab;
    shown.replace(QStringLiteral("&"), QStringLiteral("&&"));
    EXPECT_EQ(items[0]->text(), QStringLiteral("&1  ") + shown);
    EXPECT_EQ(items[0]->data().toString(), ab);

    items[0]->trigger();
    EXPECT_EQ(Defaults().CurrentRace, ab);
    EXPECT_EQ(Recent().value(0), ab);
}

TEST_F(FileCommandsTest, ReopenStopsTheUploadTimerAndStartsItAgain)
{
    const QString a = MakeRace(QStringLiteral("A.Tindrel"));
    MakeRace(QStringLiteral("B.Tindrel"));
    // B was made after A and is the open race, so this is a real change of race.
    ReopenRaceCommand(a, views);
    // The upload timer stops first, 500 ms pass, and it starts again last.
    EXPECT_EQ(views.log, (QStringList{"stop", "pause 500", "start"}));
    EXPECT_EQ(Defaults().CurrentRace, a);

    views.log.clear();
    ReopenRaceCommand(Path("Gone.Tindrel"), views);
    // A missing file is noticed before the timer is touched, so nothing was stopped that would
    // need starting again.
    EXPECT_TRUE(views.log.isEmpty());
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_EQ(prompt.shown.back().text, Path("Gone.Tindrel") + QStringLiteral("\r\rFile not found!"));
    EXPECT_EQ(Defaults().CurrentRace, a);
}

TEST_F(FileCommandsTest, FailedOpenGoesBackToTheRaceBefore)
{
    const QString current = MakeRace(QStringLiteral("Current.Tindrel"));
    const QString broken = Path("Broken.Tindrel");
    {
        // The inner block closes the file, so its text is on disk before the command reads it.
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a race file\r\n");
    }
    // Removed here so that finding the file again at the end proves the command saved the
    // defaults.
    QFile::remove(DefaultsFileName());
    // The two names fail in different ways. The missing file brings a message and the dialog opens
    // again; the broken one exists but cannot be loaded, and the command then returns to the race
    // that was open before.
    views.names = {Path("Missing.Tindrel"), broken};
    OpenRaceCommand(views);

    EXPECT_EQ(views.titles, (QStringList{"Open", "Open"}));
    EXPECT_EQ(prompt.shown.front().text,
              QStringLiteral("File '") + Path("Missing.Tindrel") + QStringLiteral("' doesn't exist"));
    EXPECT_EQ(Defaults().CurrentRace, current);
    EXPECT_TRUE(QFile::exists(DefaultsFileName()));  // saved with the race before
}

// A timing screen that shows.
class ShowingTimingScreen : public TimingScreenQuery {
public:
    bool Exists(TimingScreen s) const override { return s == TimingScreen::SingleCourse; }
    bool Showing(TimingScreen s) const override { return Exists(s); }
    // The comparison adds 1 for the single-course screen and 0 for another, so a call for the
    // wrong screen leaves the count too low.
    void BringToFront(TimingScreen s) override { broughtToFront += s == TimingScreen::SingleCourse; }
    int SingleCourseRunNumber() const override { return 1; }
    int broughtToFront = 0;
};

TEST_F(FileCommandsTest, NoOtherRaceWhileATimingScreenShows)
{
    const QString current = MakeRace(QStringLiteral("Current.Tindrel"));
    const QString other = MakeRace(QStringLiteral("Other.Tindrel"));
    Defaults().CurrentRace = current;
    ShowingTimingScreen screen;
    SetTimingScreens(&screen);
    // The event chooser would succeed, and each pass queues a valid file name too, so the timing
    // screen is the one thing that can stop these commands.
    views.volaEvent = 7;
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"new", [this] { NewRaceCommand(views); }},
        {"open", [this] { OpenRaceCommand(views); }},
        {"open vola", [this] { OpenVolaRaceCommand(views); }},
        {"reopen", [this, other] { ReopenRaceCommand(other, views); }},
    };
    for (const auto& [name, run] : commands) {
        SCOPED_TRACE(name);
        // The prompt keeps what it has shown, so it is cleared for the count of exactly one
        // warning per command to hold.
        prompt.shown.clear();
        views.names = {other};
        run();
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.shown.front().kind, QStringLiteral("warning"));
        EXPECT_EQ(prompt.shown.front().text, QStringLiteral("Sorry, Can't change race while timing screen is enabled"));
        EXPECT_EQ(Defaults().CurrentRace, current);
    }
    // Each of the four refused commands brings the timing screen forward once.
    EXPECT_EQ(screen.broughtToFront, 4);
    // No dialog was shown, and the upload timer was not touched.
    EXPECT_TRUE(views.titles.isEmpty());
    EXPECT_TRUE(views.log.isEmpty());
    // The screen object is local to this test, so the global pointer must be cleared before it
    // goes out of scope.
    SetTimingScreens(nullptr);

    // Without a timing screen the same command goes through.
    prompt.shown.clear();
    ReopenRaceCommand(other, views);
    EXPECT_EQ(Defaults().CurrentRace, other);
}

TEST_F(FileCommandsTest, NewRaceRefusesAnExistingName)
{
    const QString taken = MakeRace(QStringLiteral("Taken.Tindrel"));
    // Reset after MakeRace, so that the true expected below has to come from the command itself.
    spy.pageVisible = false;
    views.names = {taken, Path("Fresh.Tindrel")};
    prompt.QueueAnswer(true);  // OK: choose again
    NewRaceCommand(views);
    EXPECT_EQ(views.titles, (QStringList{"New Race", "New Race"}));
    EXPECT_EQ(prompt.shown.front().kind, QStringLiteral("okcancel"));
    EXPECT_EQ(prompt.shown.front().text, QStringLiteral("File '") + taken +
                                             QStringLiteral("' already exists\r\rYou need to give a unique name for "
                                                            "the race"));
    EXPECT_EQ(Defaults().CurrentRace, Path("Fresh.Tindrel"));
    EXPECT_TRUE(spy.pageVisible);
    // A race made by this command does not get level F, unlike one created for a Vola event.
    EXPECT_NE(Race().Sexes[1].NonComp.Header.RaceLevel, QChar(u'F'));

    // Cancel at the question ends the command.
    views.names = {taken};
    prompt.QueueAnswer(false);
    NewRaceCommand(views);
    EXPECT_EQ(Defaults().CurrentRace, Path("Fresh.Tindrel"));
}

TEST_F(FileCommandsTest, SaveAsAsksAboutTheRegistrationAndTheExistingFile)
{
    const QString old = MakeRace(QStringLiteral("Old.Tindrel"));
    const QString existing = MakeRace(QStringLiteral("Existing.Tindrel"));
    // MakeRace left Existing as the current race. Old is made current again and loaded, so that
    // the race in memory belongs to the file named in the defaults.
    Defaults().CurrentRace = old;
    ASSERT_TRUE(LoadRace());
    // A race ID other than 0 counts as a registration. It is set in half 2 only, and that is
    // enough for Save As to ask.
    Race().Sexes[2].NonComp.RTData.RTRaceID = 77;

    // Cancel at the registration question: nothing.
    views.answer = YesNoCancel::Cancel;
    SaveRaceAsCommand(views);
    EXPECT_TRUE(views.titles.isEmpty());
    EXPECT_EQ(Defaults().CurrentRace, old);

    // No: the registration goes; the existing file answered No, then a new name.
    views.answer = YesNoCancel::No;
    views.names = {existing, Path("New.Tindrel")};
    prompt.QueueAnswer(false);
    SaveRaceAsCommand(views);
    // One question comes from the cancelled run and one from this run. The registration is not
    // asked about again when the file dialog opens a second time.
    EXPECT_EQ(views.questions.size(), 2);
    EXPECT_EQ(views.questions.front(), KeepRegistrationQuestion());
    EXPECT_EQ(views.titles, (QStringList{"Save As . .", "Save As . ."}));
    EXPECT_EQ(prompt.shown.back().text,
              QStringLiteral("File '") + existing + QStringLiteral("' already exists\r\rDo you want to replace it ?"));
    EXPECT_EQ(Defaults().CurrentRace, Path("New.Tindrel"));
    // Answering No clears the ID in the race in memory, which is now the one saved under the new
    // name.
    EXPECT_EQ(Race().Sexes[2].NonComp.RTData.RTRaceID, 0);
    // The count covers both runs, so the cancelled one did not call SetRT.
    EXPECT_EQ(views.setRT, 1);
    EXPECT_TRUE(spy.menuEnabled);
}

TEST_F(FileCommandsTest, SaveWithoutARaceFileRunsSaveAs)
{
    // Without a file name Save has nowhere to write and turns to Save As. The empty name queued
    // next cancels that dialog.
    Defaults().CurrentRace.clear();
    views.names = {QString()};
    SaveRaceCommand(views);
    EXPECT_EQ(views.titles, (QStringList{"Save As . ."}));
}

TEST(VolaRaceFileName, ThreeDigitEventInTheVolaFolder)
{
    // The number is filled with zeros to three digits, 7 giving 007, and the folder may end in a
    // slash or not.
    EXPECT_EQ(VolaRaceFileName(QStringLiteral("/vola/Events/"), 7), QStringLiteral("/vola/Events/Event007.Tindrel"));
    EXPECT_EQ(VolaRaceFileName(QStringLiteral("/vola/Events"), 7), QStringLiteral("/vola/Events/Event007.Tindrel"));
    // Backslashes in the folder come out as forward slashes.
    EXPECT_EQ(VolaRaceFileName(QStringLiteral("C:\\SkiAlpPro\\Events\\"), 42),
              QStringLiteral("C:/SkiAlpPro/Events/Event042.Tindrel"));
    EXPECT_TRUE(IsVolaEventRaceName(VolaRaceFileName(QStringLiteral("/vola"), 123)));
}

TEST_F(FileCommandsTest, VolaEventIsCreatedAsAFisRaceWhenMissing)
{
    MakeRace(QStringLiteral("Before.Tindrel"));
    Defaults().VolaPath = Path("Vola");
    // The folder exists but Event007 does not, so the command has to create the race instead of
    // opening it.
    ASSERT_TRUE(QDir().mkpath(Path("Vola")));
    views.volaEvent = 7;
    OpenVolaRaceCommand(views);
    EXPECT_EQ(Defaults().CurrentRace, JoinPath(Path("Vola"), QStringLiteral("Event007.Tindrel")));
    EXPECT_TRUE(QFile::exists(Defaults().CurrentRace));
    // The level is set in both halves, not just in the one being worked on.
    EXPECT_EQ(Race().Sexes[1].NonComp.Header.RaceLevel, QChar(u'F'));
    EXPECT_EQ(Race().Sexes[2].NonComp.Header.RaceLevel, QChar(u'F'));
}

TEST_F(FileCommandsTest, DialogsListTheRacesButNotTheDefaultsFile)
{
    MakeRace(QStringLiteral("Cup.Tindrel"));
    // The defaults file matches the *.Tindrel filter too, as its listing in Old shows. The filter
    // alone would therefore offer it as a race, and the listing under test has to take it out.
    SaveDefaults();
    ASSERT_TRUE(QFileInfo::exists(DefaultsFileName()));
    // A race of the same name in another folder is still a race.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Old")));
    ASSERT_TRUE(QFile::copy(DefaultsFileName(), Path("Old/") + QFileInfo(DefaultsFileName()).fileName()));

    QFileSystemModel files;
    files.setNameFilters({QStringLiteral("*.Tindrel")});
    // By default Qt shows names that miss the filter greyed out; false hides them. Folders are not
    // held to the name filters, which is why Old is listed.
    files.setNameFilterDisables(false);
    // Created without a parent, so the pointer owns it. It is declared after the model it reads
    // from and is therefore destroyed first.
    const std::unique_ptr<QSortFilterProxyModel> listing(NewRaceFileDialogListing(nullptr));
    listing->setSourceModel(&files);
    // QFileSystemModel reads a folder in the background, so its rows are complete only after
    // directoryLoaded. The signal is connected before setRootPath, because a quick load could
    // otherwise be missed and the wait would time out.
    const auto listed = [&](const QString& folder) {
        bool loaded = false;
        const auto connection = QObject::connect(&files, &QFileSystemModel::directoryLoaded,
                                                 [&](const QString& path) { loaded = loaded || path == folder; });
        files.setRootPath(folder);
        EXPECT_TRUE(QTest::qWaitFor([&] { return loaded; }));
        // The handler refers to the local variable loaded, so it must be disconnected before this
        // function returns.
        QObject::disconnect(connection);
        // The folder's index belongs to the file model and has to be mapped to the listing before
        // its rows can be counted there.
        const QModelIndex root = listing->mapFromSource(files.index(folder));
        QStringList names;
        for (int r = 0; r < listing->rowCount(root); ++r)
            names << listing->index(r, 0, root).data().toString();
        // Sorted so that the comparison does not depend on the order in which the model lists the
        // rows.
        names.sort();
        return names;
    };
    EXPECT_EQ(listed(dir.path()), (QStringList{"Cup.Tindrel", "Old"}));
    EXPECT_EQ(listed(Path("Old")), QStringList{QFileInfo(DefaultsFileName()).fileName()});
}

TEST(RecentRaceCaption, AmpersandsAreDoubled)
{
    // One ampersand becomes two and a pair becomes four, while the one before the number stays
    // single to mark the shortcut key.
    EXPECT_EQ(RecentRaceCaption(2, QStringLiteral("/r/A&B && C.Tindrel")),
              QStringLiteral("&2  /r/A&&B &&&& C.Tindrel"));
}

// ---------------------------------------------------------------- copying race files

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives a marker text, so a missing file does not compare equal
    // to an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

class CopyRaceTest : public FileCommandsTest {
protected:
    // The race in hand: "Current.Tindrel", named "Current Cup".
    void SetUp() override
    {
        FileCommandsTest::SetUp();
        current = MakeRace(QStringLiteral("Current.Tindrel"));
        Defaults().CurrentRace = current;
        ASSERT_TRUE(LoadRace());
        CurrentHalf().NonComp.Header.RaceName = QStringLiteral("Current Cup");
        ASSERT_TRUE(SaveRace());
        // Read after SaveRace, so the bytes include the new name and serve as the reference for a
        // file that must not change.
        currentBytes = Bytes(current);
    }
    // A race file elsewhere, named "Other Cup".
    QString OtherRace(const QString& path)
    {
        // Built in a local race, so the global race in hand keeps its own data.
        RaceType other;
        InitNewRaceHalves(other);
        // Both halves get the name, so it shows after loading whichever half is the current one.
        for (const int sex : {1, 2})
            other.Sexes[sex].NonComp.Header.RaceName = QStringLiteral("Other Cup");
        EXPECT_TRUE(SaveRaceFile(path, other, false));
        return path;
    }
    // Checks the three places a copy command could disturb: the current file name, the race in
    // memory and the bytes on disk.
    void ExpectRaceInHandUnchanged()
    {
        EXPECT_EQ(Defaults().CurrentRace, current);
        EXPECT_EQ(CurrentHalf().NonComp.Header.RaceName, QStringLiteral("Current Cup"));
        EXPECT_EQ(Bytes(current), currentBytes);
    }
    static const inline QString Replace1 = QStringLiteral("Replace?");
    static const inline QString Replace2 =
        QStringLiteral("REPLACE?    ARE YOU SURE?    The overwritten data WILL BE LOST!");

    QTemporaryDir elsewhere;
    QString current;
    QByteArray currentBytes;
};

TEST_F(CopyRaceTest, CopyToAsksTwiceBeforeReplacing)
{
    // A new name without extension gets ".Tindrel".
    prompt.QueueSaveFile(std::make_pair(elsewhere.filePath("Copy"), 1));
    CopyRaceToCommand();
    const QString copy = elsewhere.filePath("Copy.Tindrel");
    EXPECT_EQ(prompt.Texts("savefile"), QStringList{"Save Race File To"});
    EXPECT_EQ(prompt.saveFilters, QStringList{"Race  (*.Tindrel)|All Files  (*.*)"});
    EXPECT_EQ(prompt.Texts("information"), QStringList{"File Copied to\r\r" + copy});
    EXPECT_EQ(Bytes(copy), currentBytes);

    const QString target = OtherRace(elsewhere.filePath("Target.Tindrel"));
    const QByteArray targetBytes = Bytes(target);
    const QString head = "File already exists\r\r" + target + "\r\r";
    // There are two ways to refuse. No at the first question ends the command after one question;
    // Yes and then No ends it after two. Either way the target keeps its bytes.
    const std::pair<std::vector<bool>, QStringList> refusals[] = {
        {{false}, {head + Replace1}},
        {{true, false}, {head + Replace1, head + Replace2}},
    };
    for (const auto& [answers, questions] : refusals) {
        // Earlier questions and messages would otherwise still be counted in this pass.
        prompt.shown.clear();
        for (const bool a : answers)
            prompt.QueueAnswer(a);
        prompt.QueueSaveFile(std::make_pair(target, 1));
        CopyRaceToCommand();
        EXPECT_EQ(prompt.Texts("confirm"), questions);
        EXPECT_TRUE(prompt.Texts("information").isEmpty());
        EXPECT_EQ(Bytes(target), targetBytes);
        ExpectRaceInHandUnchanged();
    }

    prompt.shown.clear();
    prompt.QueueAnswer(true);
    prompt.QueueAnswer(true);
    prompt.QueueSaveFile(std::make_pair(target, 1));
    CopyRaceToCommand();
    EXPECT_EQ(prompt.Texts("information"), QStringList{"File Copied to\r\r" + target});
    EXPECT_EQ(Bytes(target), currentBytes);
}

TEST_F(CopyRaceTest, FailedOrPointlessCopyToShowsNoSuccess)
{
    // A folder in the way of the copy: the copy fails after both Yes.
    const QString blocked = elsewhere.filePath("Blocked.Tindrel");
    ASSERT_TRUE(QDir().mkpath(blocked));
    prompt.QueueAnswer(true);
    prompt.QueueAnswer(true);
    prompt.QueueSaveFile(std::make_pair(blocked, 1));
    CopyRaceToCommand();
    EXPECT_TRUE(prompt.Texts("information").isEmpty());
    ASSERT_EQ(prompt.Texts("error").size(), 1);
    EXPECT_TRUE(prompt.Texts("error")[0].startsWith("Unable to copy the race file\r\r" + current));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    ExpectRaceInHandUnchanged();

    // The race's own file, reached through a link: not copied onto itself.
    prompt.shown.clear();
    const QString link = elsewhere.filePath("Link.Tindrel");
    // The link and the race file have different paths, so comparing the path texts would not
    // notice that both lead to the same file.
    ASSERT_TRUE(QFile::link(current, link));
    prompt.QueueSaveFile(std::make_pair(link, 1));
    CopyRaceToCommand();
    EXPECT_TRUE(prompt.Texts("confirm").isEmpty());
    EXPECT_TRUE(prompt.Texts("information").isEmpty());
    EXPECT_EQ(prompt.Texts("warning"), QStringList{"The race is already saved in\r\r" + link + "\r\rNothing was copied."});
    ExpectRaceInHandUnchanged();

    // Cancel in the dialog.
    prompt.shown.clear();
    CopyRaceToCommand();
    // No file name is queued, which cancels the dialog. Texts() without a kind covers all
    // messages, so nothing else was shown.
    EXPECT_EQ(prompt.Texts(), QStringList{"Save Race File To"});
}

TEST_F(CopyRaceTest, CopyFromReplacesOnlyAfterBothYesAndOpensTheCopy)
{
    const QString source = OtherRace(elsewhere.filePath("Other.Tindrel"));
    const QString target = Path("Other.Tindrel");
    OtherRace(target);
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("\r\n");  // the data folder's file differs from the source
    }
    const QByteArray targetBytes = Bytes(target);
    const QString head = "File already exists\r\r" + target + "\r\r";
    for (const std::vector<bool>& answers : {std::vector<bool>{false}, std::vector<bool>{true, false}}) {
        prompt.shown.clear();
        for (const bool a : answers)
            prompt.QueueAnswer(a);
        prompt.QueueOpenFile(source);
        CopyRaceFromCommand();
        EXPECT_EQ(prompt.Texts("confirm").value(0), head + Replace1);
        EXPECT_EQ(Bytes(target), targetBytes);
        ExpectRaceInHandUnchanged();
    }
    EXPECT_EQ(prompt.Texts("openfile"), QStringList{"Open RaceFile"});
    EXPECT_EQ(prompt.openFilters.value(0), "Scoring File  (*.Tindrel)|All Files  (*.*)");

    prompt.shown.clear();
    prompt.QueueAnswer(true);
    prompt.QueueAnswer(true);
    prompt.QueueOpenFile(source);
    CopyRaceFromCommand();
    EXPECT_EQ(prompt.Texts("confirm"), (QStringList{head + Replace1, head + Replace2}));
    EXPECT_EQ(prompt.Texts("information"), QStringList{"File has been Copied and Opened"});
    // The copy in the data folder is opened, not the source it came from.
    EXPECT_EQ(Defaults().CurrentRace, target);
    EXPECT_EQ(CurrentHalf().NonComp.Header.RaceName, QStringLiteral("Other Cup"));
    EXPECT_EQ(Bytes(current), currentBytes);
}

TEST_F(CopyRaceTest, CopyFromKeepsTheRaceWhenItCannotCopyOrMayNot)
{
    // An empty file cannot be copied: the data folder's file and the race stay.
    QFile empty(elsewhere.filePath("Current.Tindrel"));
    // The empty file has the same name as the race in hand, so the copy is aimed at the open
    // race's own file. After both Yes answers the failure must still leave that file whole.
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    prompt.QueueAnswer(true);
    prompt.QueueAnswer(true);
    prompt.QueueOpenFile(empty.fileName());
    CopyRaceFromCommand();
    EXPECT_EQ(prompt.Texts("confirm").size(), 2);
    EXPECT_EQ(prompt.Texts("error").size(), 1);
    EXPECT_TRUE(prompt.Texts("information").isEmpty());
    ExpectRaceInHandUnchanged();

    // Under the single-course or the one-lane cross-country screen: nothing at all.
    for (const TimingScreen screen : {TimingScreen::SingleCourse, TimingScreen::XCTiming}) {
        prompt.shown.clear();
        ScreenShowing showing(screen);
        SetTimingScreens(&showing);
        // The source is a good race file, so only the timing screen can keep the command from
        // copying it.
        prompt.QueueOpenFile(OtherRace(elsewhere.filePath("Other.Tindrel")));
        CopyRaceFromCommand();
        // Cleared in each pass, because the screen object is destroyed at the end of the loop
        // body.
        SetTimingScreens(nullptr);
        // Here the command ends silently, before its file dialog, whereas the open and reopen
        // commands show a warning.
        EXPECT_TRUE(prompt.shown.empty());
        EXPECT_FALSE(QFile::exists(Path("Other.Tindrel")));
        ExpectRaceInHandUnchanged();
    }
}

TEST_F(CopyRaceTest, CopyFromTheDataFolderFileItselfJustOpensIt)
{
    // Source and target are the same file, so there is nothing to replace and no question to ask;
    // the race is simply opened.
    const QString inData = OtherRace(Path("Other.Tindrel"));
    const QByteArray bytes = Bytes(inData);
    prompt.QueueOpenFile(inData);
    CopyRaceFromCommand();
    EXPECT_TRUE(prompt.Texts("confirm").isEmpty());
    EXPECT_TRUE(prompt.Texts("error").isEmpty());
    EXPECT_EQ(Defaults().CurrentRace, inData);
    EXPECT_EQ(CurrentHalf().NonComp.Header.RaceName, QStringLiteral("Other Cup"));
    // Opening must not write to the file, and a copy onto itself could have emptied it.
    EXPECT_EQ(Bytes(inData), bytes);
}

TEST_F(CopyRaceTest, MenuItemsSitUnderCopyRace)
{
    TMainForm form;
    // An ASSERT rather than an EXPECT, because the loop below would follow a null menu.
    ASSERT_NE(form.CopyRace1->menu(), nullptr);
    QStringList captions;
    for (const QAction* a : form.CopyRace1->menu()->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{"To... (specify)", "From... (specify)"}));
    EXPECT_TRUE(form.CopyRace1->isEnabled());
    EXPECT_TRUE(form.EmailRaceFile1->isEnabled());
    prompt.QueueSaveFile(std::make_pair(elsewhere.filePath("ByMenu.Tindrel"), 1));
    // Goes through the menu item itself, so the test also covers its connection to the copy
    // command.
    form.Tospecify1->trigger();
    EXPECT_EQ(Bytes(elsewhere.filePath("ByMenu.Tindrel")), currentBytes);
}

}  // namespace
