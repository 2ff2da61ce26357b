// The main window's points-list selectors and reload, the officials look-up
// of the header sheets, the settings commands and the diagnostics capture.
#include <gtest/gtest.h>

#include <QAbstractItemModel>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <memory>
#include <stdexcept>

#include "app/AboutBox.h"
#include "app/CompetitorGrid.h"
#include "app/CaptureDiagnosticsForm.h"
#include "app/CaptureDiagnosticsSendForm.h"
#include "app/MainForm.h"
#include "app/ModalDialogs.h"
#include "app/ReloadFromSeedListOptionsForm.h"
#include "app/SettingsWindows.h"
#include "app/UpdateCheck.h"
#include "app/logic/OfficialsLookup.h"
#include "app/logic/ThreadedPost.h"
#include "competitors/DefaultsForm.h"
#include "competitors/LoadPointsListForm.h"
#include "competitors/OfficialsDBForm.h"
#include "competitors/OfficialsMatchForm.h"
#include "competitors/OptionsForm.h"
#include "competitors/lists/PointsLists.h"
#include "competitors/lists/USCSAList.h"
#include "exchange/windows/ConnectToUSCSAForm.h"
#include "core/CompetitorLists.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/DropDownLists.h"
#include "core/Https.h"
#include "core/Paths.h"
#include "core/RaceFileReader.h"
#include "core/RaceFileWriter.h"
#include "core/RaceStore.h"
#include "platform/SettingsStore.h"
#include "scoring/windows/EETForm.h"
#include "timing/devices/input/TimerPorts.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempConfigHome.h"

namespace {

// Empties the loaded lists, the selector choices and the hooks. It runs before a test, so that a
// list left by another test cannot pass as loaded, and after it, because a dialog hook often
// captures the test's locals by reference and must not outlive them.
void ClearListGlobals()
{
    USSAList().Entries.clear();
    FISList().Entries.clear();
    OfficialsList().Entries.clear();
    CurrentPointsListChoices() = PointsListChoices();
    PointsListChoicesChanged() = nullptr;
    PointsListStatusText() = nullptr;
    FreeskiPointsLabelText() = nullptr;
    ModalDialogHook() = nullptr;
}

// Builds a main window over an empty temporary data folder, together with dialogs that its
// commands open. Tests can answer a modal dialog through ModalDialogHook, which receives the
// dialog and returns its result code, so no event loop has to be driven.
class MainWindowListsTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(data.isValid());
        // Files that the tests place under DataPath() land in the temporary folder and go away
        // with it.
        AssignDataPath(data.path());
        ClearListGlobals();
        // Tests that write through Half() and later read Race().Sexes[1] rely on this being 1.
        Race().CurrentSex = 1;
        matches = std::make_unique<TOfficialsMatchForm>();
        database = std::make_unique<TOfficialsDBForm>();
        reload = std::make_unique<TReloadFromSeedListOptionsForm>();
        form = std::make_unique<TMainForm>();
    }
    void TearDown() override
    {
        // The main window goes first, so that it never outlives a dialog its commands use. The
        // globals are cleared once no window is left to react to them.
        form.reset();
        reload.reset();
        database.reset();
        matches.reset();
        ClearListGlobals();
        GlobalsTest::TearDown();
    }

    // Finds a control by object name and type. ASSERT cannot be used in a function that returns a
    // value, so a missing control is recorded as a failure and null is handed back; some callers
    // therefore check the pointer again with ASSERT.
    template <typename T = QWidget>
    T* W(const char* name) const
    {
        T* w = form->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Gives a reference into the race store, so what a test writes here is what the form's
    // commands work on.
    static SexType& Half() { return CurrentHalf(); }
    // Reads the panel's own flag, since isVisible() would be false for as long as the main window
    // itself is not shown.
    bool ListShown() const { return !form->OfficialLookupPanel->isHidden(); }

    QString ListFolder() const { return JoinPath(DataPath(), QStringLiteral("Points Lists")); }
    // Replaces a file of the same name, which several tests use to change a list on disk after it
    // was read. The ASSERT leaves this helper alone, not the test that called it.
    void WriteList(const QString& name, const QStringList& lines) const
    {
        QDir().mkpath(ListFolder());
        QFile f(JoinPath(ListFolder(), name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    }

    // A choice finished in a selector, as the user leaves its edit.
    static void Choose(QComboBox* selector, const QString& text)
    {
        selector->setEditText(text);
        // Setting the text from code does not emit this signal, which normally comes from Enter or
        // loss of focus, so it is sent by hand to complete the choice.
        emit selector->lineEdit()->editingFinished();
    }

    QTemporaryDir data;
    TempConfigHome config;
    std::unique_ptr<TOfficialsMatchForm> matches;
    std::unique_ptr<TOfficialsDBForm> database;
    std::unique_ptr<TReloadFromSeedListOptionsForm> reload;
    std::unique_ptr<TMainForm> form;
};

// ---------------------------------------------------------------- officials look-up

TEST_F(MainWindowListsTest, TypingListsOfficialsAndCtrlEnterTakesNumberAndNation)
{
    // Two of the three names begin with "sm" once letter case is ignored, which gives the count of
    // 2 below; JONES has to be filtered out.
    OfficialsList().Entries = {{QStringLiteral("SMITH, John"), QStringLiteral("CAN"), QStringLiteral("6512345")},
                               {QStringLiteral("Smithson, Ann"), QStringLiteral("*"), QStringLiteral("6500001")},
                               {QStringLiteral("JONES, Bob"), QStringLiteral("USA"), QStringLiteral("6500002")}};
    Defaults().Header.Country = QStringLiteral("USA");
    auto* td = W<QComboBox>("ComboBox6");
    auto* number = W<QLineEdit>("Edit14");
    // Tells the form which field the look-up serves. Once a name has been taken, LookupCombo is
    // expected to be null again.
    form->NameFieldEnter(td);

    // One letter does not open the list; the second one does.
    td->setEditText(QStringLiteral("S"));
    EXPECT_FALSE(ListShown());
    td->setEditText(QStringLiteral("sm"));
    ASSERT_TRUE(ListShown());
    ASSERT_EQ(form->OfficialsListBox->count(), 2);
    EXPECT_TRUE(form->OfficialsListBox->item(0)->text().startsWith(QStringLiteral("SMITH, John")));
    // A blank pauses the list: it stays as it was.
    td->setEditText(QStringLiteral("SMITH, J"));
    EXPECT_TRUE(ListShown());
    EXPECT_EQ(form->OfficialsListBox->count(), 2);

    // Down on the last item and Up on the first change nothing, nor the
    // field's own item.
    QTest::keyClick(td, Qt::Key_Down);
    QTest::keyClick(td, Qt::Key_Down);
    EXPECT_EQ(form->OfficialsListBox->currentRow(), 1);
    QTest::keyClick(td, Qt::Key_Up);
    QTest::keyClick(td, Qt::Key_Up);
    EXPECT_EQ(form->OfficialsListBox->currentRow(), 0);
    EXPECT_EQ(td->currentText(), QStringLiteral("SMITH, J"));

    QTest::keyClick(td, Qt::Key_Return, Qt::ControlModifier);
    // The name is padded to 21 characters before the bracketed nation: "SMITH, John" has 11, so 10
    // blanks follow.
    EXPECT_EQ(td->currentText(), QStringLiteral("SMITH, John          (CAN)"));
    EXPECT_EQ(number->text(), QStringLiteral("6512345"));
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(form->LookupCombo, nullptr);
    // Remembered in the field's own list.
    EXPECT_GE(td->findText(QStringLiteral("SMITH, John          (CAN)")), 0);
    // The remembered names are also written to disk, in a file found by the field's object name.
    EXPECT_TRUE(QFile::exists(DropDownListFileName(QStringLiteral("ComboBox6"))));

    // "*": the default header's nation; the packet assembler's phone stays.
    auto* packet = W<QComboBox>("ComboBox18");
    auto* phone = W<QLineEdit>("Edit26");
    phone->setText(QStringLiteral("555-1234"));
    form->NameFieldEnter(packet);
    packet->setEditText(QStringLiteral("smiths"));
    ASSERT_TRUE(ListShown());
    // Taken by a click this time instead of the key. The entry carries number 6500001, which must
    // not end up in Edit26.
    form->OfficialsListBoxClick();
    EXPECT_EQ(packet->currentText(), QStringLiteral("Smithson, Ann        (USA)"));
    EXPECT_EQ(phone->text(), QStringLiteral("555-1234"));
}

TEST_F(MainWindowListsTest, AFormattedNameLooksUpItsNumberByTheCountOfMatches)
{
    // One match fills in the number directly, three open the match window, and 51 are too many to
    // offer, so a warning comes instead and the number stays empty. The numbers are stored with a
    // trailing "*", as in "N1*", which must not reach the field.
    const struct {
        int matches;
        bool dialog;
        const char* number;
        bool warned;
    } cases[] = {{1, false, "N1", false}, {3, true, "N2", false}, {51, false, "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.matches);
        prompt.shown.clear();
        OfficialsList().Entries.clear();
        for (int i = 1; i <= c.matches; ++i)
            OfficialsList().Entries.push_back(
                {QStringLiteral("SMITH, Jo%1").arg(i), QStringLiteral("O"), QStringLiteral("N%1*").arg(i)});
        int shownWith = -1;
        // Plays the user: notes how many choices the window offers and picks index 1, the second
        // entry, which is why three matches give "N2". If no window opens, shownWith keeps its -1.
        ModalDialogHook() = [&](QDialog& d) {
            auto* m = qobject_cast<TOfficialsMatchForm*>(&d);
            EXPECT_NE(m, nullptr);
            shownWith = m ? m->ChoiceCount() : -1;
            if (m)
                m->SetItemIndex(1);
            return int(QDialog::Accepted);
        };
        auto* ref = W<QComboBox>("ComboBox7");
        auto* number = W<QLineEdit>("Edit15");
        number->clear();
        // The same text is typed in each round, so the field is emptied first to make it a real
        // change that starts the look-up.
        ref->setEditText(QString());
        form->NameFieldEnter(ref);
        ref->setEditText(QStringLiteral("SMITH, Jo            (USA)"));
        EXPECT_EQ(number->text(), QLatin1String(c.number));
        EXPECT_EQ(shownWith, c.dialog ? c.matches : -1);
        // The warning must quote the name in capitals without its padding and nation: "SMITH, Jo
        // (USA)" becomes "SMITH, JO". The test for an empty list comes first because back() needs
        // an element.
        const bool warned = !prompt.shown.empty() && prompt.shown.back().kind == QLatin1String("warning") &&
                            prompt.shown.back().text == TooManyOfficialMatchesText(QStringLiteral("SMITH, JO"));
        EXPECT_EQ(warned, c.warned);
    }
}

TEST_F(MainWindowListsTest, LeavingANameFieldFormatsItForTheRaceNation)
{
    // The race's nation as the header sheet holds it (every exit stores the
    // sheets).
    Half().NonComp.Header.Country = QStringLiteral("CAN");
    W<QLineEdit>("Edit45")->setText(QStringLiteral("CAN"));
    // A name is brought to 21 characters before the nation is added. "DOE, Jane" has 9 and gets 12
    // blanks; the second name has 23 and loses its last two letters. The third has 30 characters
    // and no comma, and stays as typed.
    const struct {
        const char* field;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"ComboBox39", "DOE, Jane", "DOE, Jane            (CAN)"},
        {"ComboBox40", "ABCDEFGHIJ, KLMNOPQRSTU", "ABCDEFGHIJ, KLMNOPQRS(CAN)"},
        {"ComboBox41", "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"},
    };
    for (const auto& c : cases) {
        auto* field = W<QComboBox>(c.field);
        form->NameFieldEnter(field);
        field->setEditText(QLatin1String(c.typed));
        form->ComboBox6Exit(field);
        EXPECT_EQ(field->currentText(), QLatin1String(c.shown));
    }
    // Leaving the field formats the name, stores it in the race data and adds it to the field's
    // own list; the last two effects are checked here for the first case.
    EXPECT_EQ(Half().NonComp.RunData[1].Forunner[1].Name, QStringLiteral("DOE, Jane            (CAN)"));
    EXPECT_GE(W<QComboBox>("ComboBox39")->findText(QStringLiteral("DOE, Jane            (CAN)")), 0);

    // An official left unchanged: stored, not reformatted or remembered.
    auto* td = W<QComboBox>("ComboBox6");
    // The text is set before the field is entered, so entry and exit see the same value. In the
    // loop above it changes in between, which is what leads to formatting and remembering.
    td->setEditText(QStringLiteral("DOE, John"));
    form->NameFieldEnter(td);
    form->ComboBox6Exit(td);
    EXPECT_EQ(td->currentText(), QStringLiteral("DOE, John"));
    EXPECT_EQ(Half().NonComp.Officials.TD.Name, QStringLiteral("DOE, John"));
    EXPECT_LT(td->findText(QStringLiteral("DOE, John")), 0);
}

TEST_F(MainWindowListsTest, TheACAGridAddsEditsAndDeletes)
{
    HeaderDataType& h = Half().NonComp.Header;
    for (int i = 1; i <= 3; ++i)
        AddACAOfficial(h, {QStringLiteral("Role%1").arg(i), QStringLiteral("LAST%1").arg(i), QStringLiteral("F"),
                           QStringLiteral("CAN"), QString::number(i)});
    form->RefreshACAOfficialsGrid();
    QTableWidget* grid = form->ACARoleStringGrid;
    // Three officials and the row for adding another.
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->item(3, 0)->text(), ACAAddRowText);
    EXPECT_EQ(grid->item(0, 5)->foreground().color(), QColor(Qt::red));

    // The answer has to be queued before the click, because the question is asked and answered
    // inside that call.
    prompt.QueueAnswer(true);
    // The click handler counts rows from 1, while the table's items count from 0. Row 1 is
    // therefore item row 0, so LAST1 is deleted and LAST2 moves up into its place. Column 5 holds
    // the delete cell.
    form->ACARoleStringGridClickCell(1, 5);
    EXPECT_EQ(prompt.shown.back().text, ACADeleteQuestion);
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("LAST2"));
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("LAST3"));
    EXPECT_EQ(grid->item(2, 0)->text(), ACAAddRowText);

    // The add row through the database window; Cancel adds nothing.
    ModalDialogHook() = [](QDialog& d) {
        auto* db = qobject_cast<TOfficialsDBForm*>(&d);
        EXPECT_EQ(db->NationEdit->text(), QStringLiteral("CAN"));
        db->LastEdit->setText(QStringLiteral("NEW"));
        db->RoleComboBox->setEditText(QStringLiteral("Timer"));
        return int(QDialog::Accepted);
    };
    // Two officials are left, so the add row is row 3 by the handler's count. The new official
    // goes to ACAOfficial[3], counted from 1, and shows in item row 2, counted from 0.
    form->ACARoleStringGridClickCell(3, 2);
    EXPECT_EQ(h.NumACAOfficials, 3);
    EXPECT_EQ(h.ACAOfficial[3].Last, QStringLiteral("NEW"));
    EXPECT_EQ(grid->item(2, 1)->text(), QStringLiteral("NEW"));
    ModalDialogHook() = [](QDialog&) { return int(QDialog::Rejected); };
    // With three officials the add row has moved down to row 4.
    form->ACARoleStringGridClickCell(4, 0);
    EXPECT_EQ(h.NumACAOfficials, 3);

    // A full list has no add row.
    while (h.NumACAOfficials < MaxACAOfficials)
        AddACAOfficial(h, {QStringLiteral("R"), QStringLiteral("L"), {}, {}, {}});
    form->RefreshACAOfficialsGrid();
    EXPECT_EQ(grid->rowCount(), MaxACAOfficials);
    EXPECT_EQ(grid->item(MaxACAOfficials - 1, 5)->text(), ACADeleteText);
}

// ---------------------------------------------------------------- points lists

// A national and a FIS list of 40 alpine competitors.
class MainWindowPointsListsTest : public MainWindowListsTest {
protected:
    void SetUp() override
    {
        MainWindowListsTest::SetUp();
        QStringList national, fis;
        for (int i = 1; i <= 40; ++i) {
            // For i = 1 this line gives RACER1 with number 6500001 and 101.00 as the first of its
            // points, so each competitor gets a value of its own and a mix-up between rows would
            // show.
            national << QStringLiteral("1,RACER%1,Ann,E,65%2,x,2007,%3.00,88.10,95.00,130.00,140.00,y,RMR")
                            .arg(i)
                            .arg(i, 5, 10, QLatin1Char('0'))
                            .arg(100 + i);
            // Writes the FIS number with leading zeros, 0050001 for i = 1, while the competitor
            // below holds 50001.
            fis << QStringLiteral("RACER%1,Ann,GER,00%2,M,1998,15.00,12.00,11.00,14.00,16.00,65%3,x,y")
                       .arg(i)
                       .arg(50000 + i)
                       .arg(i, 5, 10, QLatin1Char('0'));
        }
        WriteList(QStringLiteral("N1M.TXT"), national);
        WriteList(QStringLiteral("F1M.TXT"), fis);
        SexType& half = Half();
        // Competitors are counted from 1, so the loop fills Comps[1] to Comps[40] and leaves index
        // 0 alone.
        half.NumberComps = 40;
        for (int i = 1; i <= 40; ++i) {
            CompetitorType& c = half.Comps[i];
            c.Bib = QString::number(i);
            // Differs from the names in the lists, so a reload of points alone can be seen to
            // leave it, and a competitor cannot be matched by name.
            c.Name = QStringLiteral("OLD, Name");
            c.USSANumber = QStringLiteral("65%1").arg(i, 5, 10, QLatin1Char('0'));
            c.FISNumber = QString::number(50000 + i);
        }
        RefreshCompetitorGrid(half);
        // Has to follow the writing of the list files, since discovery can only offer what is
        // already in the folder.
        FindPointsListFiles();
    }
};

TEST_F(MainWindowPointsListsTest, ReloadWithNeitherListLoadedSaysSoAndChangesNothing)
{
    // A copy of the whole half, so that the comparison at the end also notices changes outside the
    // points.
    const auto before = std::make_unique<SexType>(Half());
    bool shown = false;
    ModalDialogHook() = [&](QDialog&) {
        shown = true;
        return int(QDialog::Accepted);
    };
    form->ReloadFromSeedList1Click();
    // The refusal has to come before the options window opens, not after the user has chosen
    // something there.
    EXPECT_FALSE(shown);
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_EQ(prompt.shown.back().text, NoPointsListLoadedText);
    EXPECT_TRUE(Half() == *before);
}

TEST_F(MainWindowPointsListsTest, ChoosingListsAndReloadingFillsTheFieldAndTheChoicesSurviveTheFile)
{
    auto* men = W<QComboBox>("PointsListUSSAMenCombo");
    ASSERT_GE(men->findText(QStringLiteral("N1M.TXT")), 0);
    // With competitors present the first choice asks; No leaves them.
    prompt.QueueAnswer(false);
    Choose(men, QStringLiteral("N1M.TXT"));
    // Slot 1 holds the men's national list and slot 3, checked at the end, the men's FIS list. The
    // choice is stored and the 40 entries are loaded although the answer was No, which concerns
    // the competitors alone.
    EXPECT_EQ(Half().NonComp.FFactors.SeedListUsed[1], QStringLiteral("N1M.TXT"));
    EXPECT_EQ(USSAList().Count(), 40);
    EXPECT_EQ(prompt.shown.back().text, ReloadFromPointsListsQuestion);
    // Leaving the edit again is no new choice: nothing is asked.
    const size_t boxes = prompt.shown.size();
    emit men->lineEdit()->editingFinished();
    EXPECT_EQ(prompt.shown.size(), boxes);

    // Yes reloads through the command, "only points" chosen.
    prompt.QueueAnswer(true);
    ModalDialogHook() = [](QDialog& d) {
        auto* options = qobject_cast<TReloadFromSeedListOptionsForm*>(&d);
        EXPECT_EQ(options->Label1->text(), QStringLiteral("Reload for all competitors"));
        options->SetItemIndex(1);
        return int(QDialog::Accepted);
    };
    Choose(W<QComboBox>("PointsListFISMenCombo"), QStringLiteral("F1M.TXT"));
    EXPECT_EQ(FISList().Count(), 40);
    EXPECT_EQ(prompt.shown.back().text, QStringLiteral("Finished"));
    for (int i = 1; i <= 40; ++i) {
        // Points are kept in hundredths: competitor 1 has 101.00 in the list and must hold 10100,
        // and the FIS value 15.00 becomes 1500.
        EXPECT_EQ(Half().Comps[i].UssaPoints[1], (100 + i) * 100) << i;
        EXPECT_EQ(Half().Comps[i].FisPoints[1], 1500) << i;
        EXPECT_EQ(Half().Comps[i].Name, QStringLiteral("OLD, Name"));
    }

    // The choices go with the race file.
    const QString file = JoinPath(DataPath(), QStringLiteral("lists.Tindrel"));
    ASSERT_TRUE(SaveRaceFile(file, Race(), false));
    // Blanked between saving and loading, so the names found afterwards can only have come from
    // the file.
    Race().Sexes[1].NonComp.FFactors = FFactorsDataType();
    ASSERT_TRUE(LoadRaceFile(file));
    EXPECT_EQ(Race().Sexes[1].NonComp.FFactors.SeedListUsed[1], QStringLiteral("N1M.TXT"));
    EXPECT_EQ(Race().Sexes[1].NonComp.FFactors.SeedListUsed[3], QStringLiteral("F1M.TXT"));
}

TEST_F(MainWindowPointsListsTest, ListsAreReadAgainOnlyWhenWhatTheyWereReadForChanged)
{
    // Written straight into the race data instead of through the selector, so no question about
    // reloading the competitors comes up.
    Half().NonComp.FFactors.SeedListUsed[1] = QStringLiteral("N1M.TXT");
    form->LoadPointsLists();
    ASSERT_EQ(USSAList().Count(), 40);
    // The file changes on disk: a refresh that re-selects the sport, or a
    // second load for the same half and choice, keeps what was read.
    WriteList(QStringLiteral("N1M.TXT"), {QStringLiteral("1,ONLY,One,E,6599999,x,2007,1,2,3,4,5,y,RMR")});
    form->SportGroupClick();
    ReloadPointsLists();
    // The file now has a single line, so a new read would give 1; a count of 40 shows that the
    // disk was not read.
    EXPECT_EQ(USSAList().Count(), 40);
    // Another choice, or the other half, is read.
    Race().Sexes[2].NonComp.FFactors.SeedListUsed[2] = QStringLiteral("N1M.TXT");
    Race().CurrentSex = 2;
    // The file name is the same as before, but it is now chosen for half 2 in slot 2. The name
    // alone must therefore not decide whether the loaded list is still current.
    ReloadPointsLists();
    EXPECT_EQ(USSAList().Count(), 1);
}

TEST_F(MainWindowPointsListsTest, ListsAreReadAgainAfterARaceLoadADownloadOrAHeaderChangeThatTheyDependOn)
{
    const QString file = JoinPath(DataPath(), QStringLiteral("same.Tindrel"));
    const struct {
        const char* what;
        std::function<void()> change;
        // Expected in Points[6], which the list line leaves at its default: 99999 while the
        // country is USA and 99900 once it is CAN.
        int32_t defaultPoints;
    } cases[] = {
        // The same race loaded again: another race with the same choices.
        {"race loaded", [&] { ASSERT_TRUE(LoadRaceFile(file)); }, 99999},
        // The download and import windows run discovery after a new file.
        {"list downloaded", [] { FindPointsListFiles(); }, 99999},
        // The country sets the default points of every entry.
        {"country", [] { Half().NonComp.Header.Country = QStringLiteral("CAN"); }, 99900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Half().NonComp.FFactors.SeedListUsed[1] = QStringLiteral("N1M.TXT");
        Half().NonComp.Header.Country = QStringLiteral("USA");
        // Saved after the choice and the country are set, so loading the file brings back the same
        // values and the load itself is the only reason left to read the list again.
        ASSERT_TRUE(SaveRaceFile(file, Race(), false));
        WriteList(QStringLiteral("N1M.TXT"), {QStringLiteral("1,ONE,One,E,6599998,x,2007,1,2,3,4,5,y,RMR"),
                                              QStringLiteral("1,TWO,Two,E,6599999,x,2007,1,2,3,4,5,y,RMR")});
        // Read once for the men's half after the women's.
        Race().CurrentSex = 2;
        // Going through the other half first ends what was remembered from the previous round, so
        // the reload for half 1 really reads the file and finds both entries.
        ReloadPointsLists();
        Race().CurrentSex = 1;
        ReloadPointsLists();
        ASSERT_EQ(USSAList().Count(), 2);
        // The same name on disk now holds one entry.
        WriteList(QStringLiteral("N1M.TXT"), {QStringLiteral("1,ONLY,One,E,6599999,x,2007,1,2,3,4,5,y,RMR")});
        c.change();
        ReloadPointsLists();
        // One entry instead of two proves that the change caused a new read. ASSERT is used
        // because the next line needs an element at index 0.
        ASSERT_EQ(USSAList().Count(), 1);
        EXPECT_EQ(USSAList().Entries[0].Points[6], c.defaultPoints);
    }
}

TEST_F(MainWindowPointsListsTest, AnOfficialsChoiceInCrossCountryReloadsAndSavesButStoresNowhere)
{
    WriteList(QStringLiteral("N1O.TXT"), {QStringLiteral("O,SMITH,John,x,6512345")});
    QDir().mkpath(JoinPath(ListFolder(), QStringLiteral("XC")));
    // The list is placed in the XC subfolder as well, so that it can be found after the sport is
    // switched to cross country below.
    QFile::copy(JoinPath(ListFolder(), QStringLiteral("N1O.TXT")),
                JoinPath(JoinPath(ListFolder(), QStringLiteral("XC")), QStringLiteral("N1O.TXT")));
    Half().NonComp.Header.XC = true;
    const FFactorsDataType before = Half().NonComp.FFactors;
    const FFactorsDataType defaultsBefore = Defaults().FFactors;
    const QString defaultsFile = DefaultsFileName();
    // Removed first, so that finding the file afterwards proves that the choice saved the
    // defaults, even though it changed no factor in them or in the race.
    QFile::remove(defaultsFile);
    Choose(W<QComboBox>("PointsListOfficialsCombo"), QStringLiteral("N1O.TXT"));
    EXPECT_EQ(Half().NonComp.FFactors, before);
    EXPECT_EQ(Defaults().FFactors, defaultsBefore);
    EXPECT_TRUE(QFile::exists(defaultsFile));
}

// ---------------------------------------------------------------- settings commands

TEST_F(MainWindowListsTest, CancellingTheDefaultsWindowLeavesTheDefaultsFileByteForByte)
{
    TDefaultsForm defaults;
    // Saving before the snapshot means that both readings come from the same writer, so a
    // difference can only stem from the values.
    ASSERT_TRUE(SaveDefaultsFile());
    const QString file = DefaultsFileName();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    // Fires inside the window's modal loop, edits a field and cancels. It must be queued before
    // Defaults1Click(), which does not return until the window closes.
    QTimer::singleShot(0, &defaults, [&defaults] {
        defaults.Edit42->setText(QStringLiteral("CHANGED BODY"));
        defaults.reject();
    });
    form->Defaults1Click();
    // Cancel might leave the file alone and still have changed the values in memory; saving once
    // more would bring such a change into the file.
    ASSERT_TRUE(SaveDefaultsFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(MainWindowListsTest, OptionsAndClassesExistOnlyWhileShownAlsoWhenShowingFails)
{
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        QDialog* seen = nullptr;
        ModalDialogHook() = [&](QDialog& d) -> int {
            seen = &d;
            EXPECT_TRUE(&d == OptionsForm() || &d == reinterpret_cast<QDialog*>(EditClassesForm()));
            // The commands are called without a catch, so they have to deal with the exception
            // themselves and still destroy their dialog.
            if (fails)
                throw std::runtime_error("window failed");
            return QDialog::Rejected;
        };
        form->Options1Click();
        // The dialog is already gone here, so the pointer is compared with null and not followed.
        EXPECT_NE(seen, nullptr);
        EXPECT_EQ(OptionsForm(), nullptr);
        // Cleared so that the second command has to show a window of its own to pass.
        seen = nullptr;
        form->Classes1Click();
        EXPECT_NE(seen, nullptr);
        EXPECT_EQ(EditClassesForm(), nullptr);
    }
}

TEST_F(MainWindowListsTest, EETItemSevenOpensSlotSevenAndUpdatesItsCaption)
{
    QAction* item = W<QAction>("N7unused1");
    EXPECT_EQ(item->text(), QStringLiteral("7 - unused"));
    // One competitor whose bib matches the one entered in the hook, so that the slot refers to
    // someone in the race.
    Half().NumberComps = 1;
    Half().Comps[1].Bib = QStringLiteral("12");
    int slot = 0;
    ModalDialogHook() = [&](QDialog& d) {
        slot = qobject_cast<TEETForm*>(&d)->EETnum;
        // Fills slot 7 as the window would before OK. The data is still empty when the dialog
        // opens, so the caption has to be worked out after it returns.
        EETDataType& eet = Half().NonComp.EETData[7];
        eet.NumEETs = 1;
        eet.EETrun = 1;
        eet.EETComp[1] = QStringLiteral("12");
        return int(QDialog::Accepted);
    };
    item->trigger();
    EXPECT_EQ(slot, 7);
    EXPECT_EQ(item->text(), EETMenuCaption(7));
    // Needed besides the check above, because EETMenuCaption(7) could itself still give the unused
    // text.
    EXPECT_NE(item->text(), QStringLiteral("7 - unused"));
}

// ---------------------------------------------------------------- diagnostics

class MainWindowDiagnosticsTest : public MainWindowListsTest {
protected:
    void SetUp() override
    {
        MainWindowListsTest::SetUp();
        about = std::make_unique<TAboutBox>();
        capture = std::make_unique<TCaptureDiagnosticsForm>();
        send = std::make_unique<TCaptureDiagnosticsSendForm>();
        // The posting state is shared by the whole process, so it is reset before and after each
        // test.
        ResetThreadedHTTPPost();
        HttpsTestOverrides overrides;
        // Makes the certificate of the loopback server verify, so that the post can go over TLS.
        // TearDown puts the default settings back.
        overrides.CaFile = LoopbackHttpServer::CaFile();
        SetHttpsTestOverrides(overrides);
    }
    void TearDown() override
    {
        ResetThreadedHTTPPost();
        SetHttpsTestOverrides(HttpsTestOverrides());
        send.reset();
        capture.reset();
        about.reset();
        MainWindowListsTest::TearDown();
    }
    // The menu item, the box set as given in the window.
    void MenuWithBox(bool checked)
    {
        // Takes the flag by value and answers OK with the box set to it. The hook is removed
        // afterwards, because its cast fits this one dialog and the next dialog may be another.
        ModalDialogHook() = [checked](QDialog& d) {
            qobject_cast<TCaptureDiagnosticsForm*>(&d)->CaptureCheckBox->setChecked(checked);
            return int(QDialog::Accepted);
        };
        form->CaptureDiagnostics1Click();
        ModalDialogHook() = nullptr;
    }
    std::unique_ptr<TAboutBox> about;
    std::unique_ptr<TCaptureDiagnosticsForm> capture;
    std::unique_ptr<TCaptureDiagnosticsSendForm> send;
};

TEST_F(MainWindowDiagnosticsTest, TheBoxDecidesWhatIsCapturedAndSent)
{
    // Unchecked: nothing is added and nothing is offered at exit.
    capture->AddToDiagnostics(QStringLiteral("Rx B A"));
    // Both ways into the capture are tried, the window's own method and the timer side's object,
    // and neither may store anything while the box is off.
    TimerDiagnostics().Add(QStringLiteral("Rx E A"));
    EXPECT_FALSE(TimerDiagnostics().Capturing());
    EXPECT_TRUE(capture->Diagnostics().isEmpty());
    bool offered = false;
    ModalDialogHook() = [&](QDialog&) {
        offered = true;
        return int(QDialog::Accepted);
    };
    capture->SendDiagnostics(QStringLiteral("Tindrel"));
    EXPECT_FALSE(offered);

    // Checked through the menu: the snapshot, kept in the defaults file.
    MenuWithBox(true);
    EXPECT_TRUE(PeripheralSettings().CaptureDiagnostics);
    EXPECT_TRUE(capture->Diagnostics().startsWith(QStringLiteral("Ver ") + TindrelVersionNumber));
    EXPECT_TRUE(capture->Diagnostics().contains(QStringLiteral("Total memory: ")));
    EXPECT_TRUE(TimerDiagnostics().Capturing());
    TimerDiagnostics().Add(QStringLiteral("Rx B &"));
    // Checked again with text captured: no second snapshot.
    MenuWithBox(true);
    EXPECT_EQ(capture->Diagnostics().count(QStringLiteral("Ver ")), 1);
    // Text added through TimerDiagnostics() ends up in the window's capture, with a carriage
    // return closing the line.
    EXPECT_TRUE(capture->Diagnostics().endsWith(QStringLiteral("Rx B &\r")));
    // Unchecked: the text is gone.
    MenuWithBox(false);
    EXPECT_TRUE(capture->Diagnostics().isEmpty());
    EXPECT_FALSE(PeripheralSettings().CaptureDiagnostics);
}

TEST_F(MainWindowDiagnosticsTest, TheSentCommentArrivesSanitisedAndEncodedAndTheReplyIsShown)
{
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls, [](const LoopbackRequest&) {
        return std::optional<QByteArray>(LoopbackHttpServer::Reply(200, "Thank you"));
    });
    // The address to post to is read from a setting, which lets the test direct it to the loopback
    // server.
    ASSERT_TRUE(
        SettingsWriteString(ProgramSettingsKey, DiagnosticsEndpointSetting, server.Url(QStringLiteral("/diag.php"))));
    MenuWithBox(true);
    // Plus and percent have a meaning of their own in an encoded body, so their arrival unchanged
    // shows that the data was escaped.
    capture->AddToDiagnostics(QStringLiteral("Rx B +%"));
    ModalDialogHook() = [](QDialog& d) {
        auto* s = qobject_cast<TCaptureDiagnosticsSendForm*>(&d);
        s->NameEdit->setText(QStringLiteral("Ann"));
        s->EmailEdit->setText(QStringLiteral("ann@example.org"));
        s->CommentsEdit->setText(QStringLiteral("it's, odd & 100%"));
        return int(QDialog::Accepted);
    };
    capture->SendDiagnostics(QStringLiteral("Tindrel"));
    // The apostrophe becomes a back-quote and the comma becomes a blank and a hyphen, also in the
    // edit itself. The ampersand and the percent sign stay and are left to the encoding.
    EXPECT_EQ(send->CommentsEdit->text(), QStringLiteral("it`s - odd & 100%"));
    // Read right after the call, so SendDiagnostics() has to complete the post before it returns.
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].Target, "/diag.php");
    const QByteArray body = requests[0].Body;
    ASSERT_TRUE(body.startsWith("&software=Tindrel&name=Ann&email="));
    // In the body %60 is the back-quote, %20 a blank, %26 the ampersand and %25 the percent sign.
    // A bare ampersand would end the comment field early.
    EXPECT_TRUE(body.contains("&comment=it%60s%20-%20odd%20%26%20100%25&data="));
    // Skips the ampersand that the body begins with, then decodes the fields to show that the text
    // comes back whole.
    const QUrlQuery query(QString::fromLatin1(body.mid(1)));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("comment"), QUrl::FullyDecoded),
              QStringLiteral("it`s - odd & 100%"));
    EXPECT_TRUE(query.queryItemValue(QStringLiteral("data"), QUrl::FullyDecoded).endsWith(QStringLiteral("Rx B +%\r")));
    EXPECT_EQ(prompt.shown.back().kind, QStringLiteral("information"));
    EXPECT_EQ(prompt.shown.back().text, QStringLiteral("Thank you"));
}

}  // namespace

// ---------------------------------------------------------------- collegiate list and the load window

TEST_F(MainWindowListsTest, TheCollegiateButtonSaysWhatTheDownloadDidAndShowsTheDate)
{
    const QByteArray body = "ID,USSAID,Last,First,Gender,School,Abbrev,Conf,Div\r\n7,X12345,Smith,Ann,F,School,scn,C,D";
    // The server's handler holds this by reference, so changing it between the two clicks turns
    // the failing server into a working one.
    bool fail = true;
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Plain, [&](const LoopbackRequest&) {
        return fail ? LoopbackHttpServer::Reply(500, "oops") : LoopbackHttpServer::Reply(200, body);
    });
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, USCSAServerSetting,
                                    QStringLiteral("127.0.0.1:%1").arg(server.Port())));
    // A known text is set first, so that the failed download can be seen to leave the label as it
    // was.
    form->USCSALabel2->setText(QStringLiteral("List Downloaded: File Not Found"));
    form->USCSADownloadButtonClick();
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_EQ(prompt.shown.back().kind, "error");
    EXPECT_EQ(prompt.shown.back().text, "Sorry, unable to download USCSA Competitor List");
    EXPECT_EQ(form->USCSALabel2->text(), "List Downloaded: File Not Found");
    EXPECT_FALSE(form->USCSADownloadingLabel->isVisible());

    fail = false;
    form->USCSADownloadButtonClick();
    EXPECT_EQ(prompt.shown.back().kind, "information");
    EXPECT_EQ(prompt.shown.back().text, "USCSA Competitor List Downloaded");
    EXPECT_EQ(form->USCSALabel2->text(), USCSAListDateText());
    EXPECT_NE(form->USCSALabel2->text(), "List Downloaded: File Not Found");
    QString id;
    // The list says "Smith" and "scn" while the query says "SMITH" and "SCN", so letter case must
    // not matter. The result is the first column, 7, and not the USSAID X12345.
    EXPECT_TRUE(FindUSCSAIDByName(QStringLiteral("SMITH, Ann"), QStringLiteral("SCN"), id));
    EXPECT_EQ(id, "7");
    EXPECT_FALSE(form->USCSADownloadingLabel->isVisible());
}

TEST_F(MainWindowListsTest, TheCollegiateSwitchShowsItsControlsAndSendChecksTheClasses)
{
    auto* event = W<QCheckBox>("USCSACheckBox");
    auto* send = W<QPushButton>("SendUSCSAButton");
    ASSERT_TRUE(event && send);
    EXPECT_EQ(send->text(), "Send to USCSA");
    // True when none of the five controls is hidden by its own flag; one hidden control is enough
    // for false.
    const auto shown = [this] {
        for (const char* name : {"SendUSCSAButton", "USCSADownloadButton", "USCSADownloadHelpButton", "USCSAShowClass",
                                 "USCSAShowNumber"})
            if (W(name)->isHidden())
                return false;
        return true;
    };
    EXPECT_FALSE(shown());
    event->click();
    EXPECT_TRUE(Half().NonComp.Header.USCSAEvent);
    EXPECT_TRUE(shown());
    // The folder has to exist as soon as the switch is on, before any download has run.
    EXPECT_TRUE(QDir(USCSAListFolder()).exists());

    // The grid shows the collegiate class while the switch says so.
    CompetitorType& c = Half().Comps[++Half().NumberComps];
    // c refers to the stored competitor, so the class corrected further down is the one the send
    // command checks.
    c.Bib = QStringLiteral("7");
    c.Name = QStringLiteral("SMITH, Ann");
    c.CompClass = QStringLiteral("J2");
    c.USCSAClass = QStringLiteral("a");
    RefreshCompetitorGrid(Half());
    // Searches the display text of the first row across all columns, so the test does not depend
    // on where the class column stands.
    const auto gridHas = [this](const QString& text) {
        QAbstractItemModel* m = form->CompGrid->model();
        for (int col = 0; col < m->columnCount(); ++col)
            if (m->index(0, col).data().toString() == text)
                return true;
        return false;
    };
    EXPECT_TRUE(gridHas("J2"));
    form->USCSAShowClass->click();
    EXPECT_TRUE(gridHas("a"));

    // A class written "a" is refused with its bib, and no upload window.
    form->SendUSCSAButtonClick();
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_EQ(prompt.shown.back().kind, "error");
    // The two carriage returns directly after the 7 show that the list of refused bibs ends there.
    EXPECT_TRUE(prompt.shown.back().text.contains("Bibs: 7\r\r")) << prompt.shown.back().text.toStdString();

    // Every class valid: the upload window, with the program's version.
    c.USCSAClass = QStringLiteral("A");
    TConnectToUSCSAForm upload;
    bool opened = false;
    // Runs inside the upload window's modal loop, notes that it is open and closes it. Without it,
    // the click below would wait for a user.
    QTimer::singleShot(0, &upload, [&] {
        opened = upload.isVisible();
        upload.reject();
    });
    form->SendUSCSAButtonClick();
    EXPECT_TRUE(opened);
    EXPECT_EQ(upload.VersionNumber, TindrelVersionNumber);

    W<QPushButton>("USCSADownloadHelpButton")->click();
    EXPECT_TRUE(prompt.shown.back().text.startsWith("This will download the latest Competitor List directly from\r"));

    event->click();
    EXPECT_FALSE(Half().NonComp.Header.USCSAEvent);
    EXPECT_FALSE(shown());
}

TEST_F(MainWindowListsTest, TheMenuItemAndTheButtonOpenTheLoadWindow)
{
    TLoadPointsListForm load;
    int opened = 0;
    ModalDialogHook() = [&](QDialog& d) -> int {
        // Both commands must open this existing window and not build another, so the addresses are
        // compared.
        EXPECT_EQ(&d, static_cast<QDialog*>(&load));
        ++opened;
        return QDialog::Rejected;
    };
    auto* item = form->findChild<QAction*>(QStringLiteral("LoadPointsLists1"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(opened, 1);
    auto* button = W<QPushButton>("LoadPointsListButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Download Points Lists");
    button->click();
    // The counter runs on from the menu item, so 2 means that the button opened the window exactly
    // once.
    EXPECT_EQ(opened, 2);
}
