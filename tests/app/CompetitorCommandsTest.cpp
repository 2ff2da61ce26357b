// The Competitors tab's commands on the real main window, offscreen, with the
// modal windows driven through their own controls while they are open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/MainForm.h"
#include "app/MainFormCompetitorGridAccess.h"
#include "competitors/AssignBibsForm.h"
#include "competitors/AssignedStartForm.h"
#include "competitors/BlockEditForm.h"
#include "competitors/CompetitorGridAccess.h"
#include "competitors/EditCompForm.h"
#include "competitors/MoveForm.h"
#include "core/ChangeStamps.h"
#include "core/CodeTables.h"
#include "core/CompetitorLists.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/Paths.h"
#include "core/RaceFileReader.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "core/TimeTexts.h"
#include "scoring/ProgramRandom.h"
#include "tests/support/GlobalsFixture.h"

namespace {

// Calls the handler for every modal dialog that shows while it runs; the
// handler must close the dialog.
class ModalDriver {
public:
    // An interval of 0 makes the timer fire whenever the event loop is idle, including the nested
    // loop a modal dialog runs. That is how code gets to run while the click that opened the
    // dialog has not returned yet.
    explicit ModalDriver(std::function<void(QDialog*)> handle) : handle_(std::move(handle))
    {
        timer_.setInterval(0);
        // The connection has no receiver object, so it lasts as long as its sender timer_. Both
        // end with the driver, which keeps the captured this valid.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // The handler is called again at a later timeout for as long as a dialog is still
            // open, so handlers keep their own count when a refused OK or a step to the next
            // record brings them a second call. A dialog already closed is skipped.
            if (dialog && dialog->isVisible())
                handle_(dialog);
        });
        timer_.start();
    }

private:
    // Declared before the timer, so the timer is destroyed first and cannot call a handler that is
    // already gone.
    std::function<void(QDialog*)> handle_;
    QTimer timer_;
};

// Builds a race file in a temporary folder and the real main and Move windows over it. The tests
// call the form's click methods directly, drive any modal window with a ModalDriver, and then
// compare the current half, the grid's model or the saved file. Questions and messages go through
// the prompt object: answers are queued before the command runs, and what was shown is read
// afterwards from prompt.shown.
class CompetitorCommandsWindowTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        // The order matters: the globals come first, then the data path and the race, and the
        // header is filled in before the windows exist. The refresh at the end brings the finished
        // header to the screen.
        GlobalsTest::SetUp();
        AssignDataPath(dir.path());
        file = JoinPath(dir.path(), QStringLiteral("gs.Tindrel"));
        ASSERT_TRUE(NewRace(file, false));
        HeaderDataType& h = CurrentHalf().NonComp.Header;
        h.RaceType = 2;  // giant slalom
        h.NumRuns = 2;
        h.RaceLevel = QLatin1Char('U');
        form = std::make_unique<TMainForm>();
        move = std::make_unique<TMoveForm>();
        // Gives the competitor windows their way to the main form's grid, so it is set once the
        // form exists and cleared in TearDown before the form is destroyed.
        SetCompetitorGridAccess(&MainFormCompetitorGridAccess());
        RefreshMainWindow(CurrentHalf());
    }
    void TearDown() override
    {
        // Cleared before the windows are destroyed, so nothing can reach a dead form through it.
        // The Move window and the main form then go in the reverse of the order they were made.
        SetCompetitorGridAccess(nullptr);
        move.reset();
        form.reset();
        GlobalsTest::TearDown();
    }
    static SexType& Half() { return CurrentHalf(); }
    // Rows are counted from 1 like the slots of Comps, while the model counts from 0:
    // SelectRows(10, 19) selects model rows 9 to 18.
    void SelectRows(int top, int bottom)
    {
        QAbstractItemModel* m = form->CompGrid->model();
        // NoUpdate moves the current row without touching the selection; the next call then
        // replaces the old selection with whole rows from top to bottom.
        form->CompGrid->selectionModel()->setCurrentIndex(m->index(top - 1, 0), QItemSelectionModel::NoUpdate);
        form->CompGrid->selectionModel()->select(QItemSelection(m->index(top - 1, 0), m->index(bottom - 1, 0)),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Takes a pointer to a text field and joins that field over slots 1 to NumberComps with
    // spaces, so one comparison checks the values and their order together. An empty list gives an
    // empty text.
    static QString Column(QString CompetitorType::*field)
    {
        QStringList out;
        for (int i = 1; i <= Half().NumberComps; ++i)
            out << Half().Comps[i].*field;
        return out.join(' ');
    }
    // Every cell of the grid, row by row.
    QStringList GridTexts() const
    {
        QStringList out;
        const QAbstractItemModel* m = form->CompGrid->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < m->columnCount(); ++c)
                row << m->index(r, c).data().toString();
            out << row.join('|');
        }
        return out;
    }
    // The competitor without the fields that live in memory only.
    static CompetitorType AsSaved(CompetitorType c)
    {
        // A default competitor supplies the reset values, so they follow the type's own defaults.
        const CompetitorType blank;
        c.ClassSortKey = blank.ClassSortKey;
        c.BracketPosition = blank.BracketPosition;
        c.CompID = blank.CompID;
        c.ChangeStamp = blank.ChangeStamp;
        c.USCSACounts = blank.USCSACounts;
        c.TeamTime = blank.TeamTime;
        c.TeamTimeValid = blank.TeamTimeValid;
        c.TeamPoints = blank.TeamPoints;
        c.TeamTotal = blank.TeamTotal;
        c.TeamRank = blank.TeamRank;
        c.CountsForTeam = blank.CountsForTeam;
        c.ScoringTeam = blank.ScoringTeam;
        return c;
    }
    // Text typed into a field of an open window, then the field is left.
    static void Type(QLineEdit* field, const QString& text)
    {
        field->setText(text);
        // QLineEdit::setText clears the modified flag, so the flag has to be set after the text
        // for the field to look typed in.
        field->setModified(true);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        // sendEvent delivers the event at once, so whatever the field does on leaving has been
        // done when this returns. No real focus change is needed, which suits an offscreen window.
        QApplication::sendEvent(field, &out);
    }
    QByteArray FileBytes() const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Types n more competitors through the editor: Insert, then "Insert Next",
    // and PgDn on the last one, which opens one more editor that is closed
    // with OK.
    void TypeIn(int n)
    {
        // Taken before the first editor opens, so a later call carries on the numbering: TypeIn(4)
        // and then TypeIn(16) make RACER01 to RACER20.
        const int typed = Half().NumberComps;
        int shown = 0;
        ModalDriver driver([&](QDialog* d) {
            auto* editor = qobject_cast<TEditCompForm*>(d);
            ASSERT_NE(editor, nullptr);
            ++shown;
            const int number = typed + shown;
            editor->Edit5->setText(QStringLiteral("RACER%1, First").arg(number, 2, 10, QLatin1Char('0')));
            // Integer division gives the points in pairs: numbers 1 and 2 get 10, 3 and 4 get 20,
            // and 59 and 60 get 300.
            editor->NationalPoints[2]->setText(QString::number(10 * ((number + 1) / 2)));
            // For n = 4 the first two calls press Insert Next, the third presses PgDn and the
            // fourth OK. For n = 1 the first call goes straight to OK.
            if (shown < n - 1)
                editor->InsertNextButton->click();
            else if (shown == n - 1)
                editor->PageDownButton->click();
            else
                editor->OKButton->click();
        });
        // Returns after the last editor has closed, so the count checked next is final.
        form->InsertCompButtonClick();
        EXPECT_EQ(shown, n);
    }

    // The folder is removed with the fixture object, which happens after TearDown, so the race
    // file is there for the whole test.
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TMoveForm> move;
};

// One long run through a race day in which each step works on the result of the one before: the
// draw needs the typed points, the sort reorders the drawn list, and the block edit and the save
// see the sorted list.
TEST_F(CompetitorCommandsWindowTest, NewUserTypesDrawsSortsBlockEditsAndSaves)
{
    // Ten falls on the border between two pairs of equal points (9 and 10 have 50, 11 and 12 have
    // 60), so no tie reaches across the edge of the seed.
    Half().NonComp.Header.NumInTopSeed = 10;
    TypeIn(60);
    ASSERT_EQ(Half().NumberComps, 60);
    EXPECT_EQ(Half().Comps[1].Name, "RACER01, First");
    EXPECT_EQ(Half().Comps[60].Name, "RACER60, First");
    // The points are kept in hundredths: number 60 was given 300, stored as 30000.
    EXPECT_EQ(Half().Comps[60].UssaPoints[2], 300 * 100);
    EXPECT_EQ(form->CompGrid->model()->rowCount(), 60);
    EXPECT_TRUE(form->EditCompButton->isEnabled());

    // The automatic draw, bib 13 unchecked in the Assign Bibs window.
    SeedProgramRandom(16);
    // Queued before the command, because the question comes up while the click method is still
    // running. The fixed random seed above makes the draw the same on each run.
    prompt.QueueAnswer(true);
    {
        ModalDriver driver([&](QDialog* d) {
            auto* bibs = qobject_cast<TAssignBibsForm*>(d);
            ASSERT_NE(bibs, nullptr);
            // Items count from 0 and the bibs from 1, so item 12 is bib 13.
            bibs->AvailableBibs->item(12)->setCheckState(Qt::Unchecked);
            bibs->OKButton->click();
        });
        form->AutomaticallyAssignBibsStartNumbers1Click();
    }
    QStringList bibs, numbers;
    for (int i = 1; i <= 60; ++i) {
        // Leaving out 13 shifts the bibs after it by one: slot 12 has bib 12, slot 13 has bib 14
        // and slot 60 has bib 61. The start numbers have no gap.
        bibs << QString::number(i < 13 ? i : i + 1);
        numbers << QString::number(i);
    }
    EXPECT_EQ(Column(&CompetitorType::Bib), bibs.join(' '));
    EXPECT_EQ(Column(&CompetitorType::StartNumber), numbers.join(' '));
    // Points in pairs: the top seed (10, widened over no tie) is the ten best.
    for (int i = 1; i <= 60; ++i)
        EXPECT_EQ(Half().Comps[i].UssaPoints[2] <= 5000, i <= 10) << i;
    // Drawn, not typed order: the best ten do not all keep their order.
    QStringList top;
    for (int i = 1; i <= 10; ++i)
        top << Half().Comps[i].Name;
    // The names carry two-digit numbers, so sorting them as text gives back the typed order; the
    // drawn order must differ from it.
    QStringList sorted = top;
    sorted.sort();
    EXPECT_NE(top, sorted);

    // A title click twice: by name ascending, then descending.
    form->CompGridTitleClick(3);
    EXPECT_EQ(Half().Comps[1].Name, "RACER01, First");
    form->CompGridTitleClick(3);
    EXPECT_EQ(Half().Comps[1].Name, "RACER60, First");
    EXPECT_EQ(Half().Comps[60].Name, "RACER01, First");

    // A block edit of the club of rows 10 to 19.
    SelectRows(10, 19);
    EXPECT_EQ(form->EditCompButton->text(), "Block &Edit");
    {
        ModalDriver driver([&](QDialog* d) {
            auto* block = qobject_cast<TBlockEditForm*>(d);
            ASSERT_NE(block, nullptr);
            block->ClubCombo->setEditText(QStringLiteral("KMC"));
            block->OKButton->click();
        });
        form->EditCompButtonClick();
    }
    // Compares the club with being in the selected range, so a selected row left out and an
    // unselected row changed both fail.
    for (int i = 1; i <= 60; ++i)
        EXPECT_EQ(Half().Comps[i].ClubQuota == "KMC", i >= 10 && i <= 19) << i;

    // Saved and reloaded: the race and the grid are unchanged.
    ASSERT_TRUE(SaveRace());
    const auto fileBytes = [this] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray saved = fileBytes();
    // Copied before the load, because loading replaces the contents of the current half and there
    // would be nothing left to compare with.
    const auto before = std::make_unique<SexType>(Half());
    ASSERT_TRUE(LoadRaceFile(file));
    RefreshMainWindow(CurrentHalf());
    for (int i = 1; i <= 60; ++i) {
        EXPECT_EQ(Half().Comps[i].Name, before->Comps[i].Name);
        EXPECT_EQ(Half().Comps[i].Bib, before->Comps[i].Bib);
        EXPECT_EQ(Half().Comps[i].ClubQuota, before->Comps[i].ClubQuota);
        EXPECT_EQ(Half().Comps[i].StartNumber, before->Comps[i].StartNumber);
    }
    // The first row is still RACER60: the order left by the descending sort was saved with the
    // race.
    EXPECT_EQ(form->CompGrid->model()->index(0, 3).data().toString(), "RACER60, First");
    // Saving the reloaded race writes the same file again.
    ASSERT_TRUE(SaveRace());
    // Equal bytes after a second save show that loading and writing neither lose nor alter
    // anything the file holds, including fields not compared one by one above.
    EXPECT_EQ(fileBytes(), saved);
}

// Follows a pursuit race from published starts to actual starts, first-run finishes and second-run
// starts. The expected second-run starts follow from the times entered earlier, so a change to a
// start or a finish above also changes the table at the end.
TEST_F(CompetitorCommandsWindowTest, CrossCountryPursuitFromPublishedStartsToSecondRunStarts)
{
    HeaderDataType& h = Half().NonComp.Header;
    h.XC = true;
    h.XCRaceType = 3;  // pursuit
    h.NumRuns = 2;
    // The header was changed after SetUp had refreshed the window, so the window has to be
    // refreshed again to follow the new kind of race.
    RefreshMainWindow(CurrentHalf());
    TypeIn(8);
    ASSERT_EQ(Half().NumberComps, 8);

    // Published start times from 10:00:00, every 30 seconds, two at a time.
    SelectRows(1, 1);
    prompt.QueueAnswer(true);
    {
        ModalDriver driver([&](QDialog* d) {
            auto* window = qobject_cast<TAssignedStartForm*>(d);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->windowTitle(), "Set Published Start Times (8 Competitors)");
            // Both fields are left as well as filled, so that their checks on leaving have run
            // before the buttons are pressed.
            Type(window->FirstStartTimeEdit, QStringLiteral("10:00:00"));
            Type(window->NumPerInterval, QStringLiteral("2"));
            window->Button30->click();
            window->BitBtn1->click();
        });
        form->AssignedStartsClick();
    }
    EXPECT_EQ(prompt.shown.back().text,
              "Published Times will be set for 8 Competitors\rFirst competitor  "
              "10:00:00.000\rLast competitor  10:01:30.0");
    // In milliseconds of the day: 36000000 is 10:00:00. Integer division puts two competitors on
    // each start: slots 1 and 2 get no addition, 3 and 4 get 30 seconds, 7 and 8 get 90, which is
    // the 10:01:30 in the question.
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(Half().Comps[i].Time[1].AssStart, 36000000 + 30000 * ((i - 1) / 2)) << i;

    // Copied to the actual starts: everyone on course.
    prompt.QueueAnswer(true);
    form->CopyAssignedStartsClick();
    EXPECT_EQ(prompt.shown.back().text, "Copy the Published Start time to the Actual Start time\rfor all competitors");
    for (int i = 1; i <= 8; ++i) {
        // Published starts are in milliseconds and actual starts in microseconds, hence the factor
        // of 1000, taken in 64 bits because the product does not fit in 32.
        EXPECT_EQ(Half().Comps[i].Time[1].MicroStart, int64_t{1000} * Half().Comps[i].Time[1].AssStart) << i;
        EXPECT_EQ(Half().Comps[i].Time[1].Status, 2) << i;
    }

    // A block edit with a mistyped published start: one warning, nothing
    // changes, the window stays open until cancelled.
    SelectRows(2, 5);
    {
        const auto before = std::make_unique<SexType>(Half());
        // Emptied so that the size checked after the edit counts the warnings of this edit alone.
        prompt.shown.clear();
        ModalDriver driver([&](QDialog* d) {
            auto* block = qobject_cast<TBlockEditForm*>(d);
            ASSERT_NE(block, nullptr);
            // A valid change entered next to the bad time. The comparison with the copy afterwards
            // shows that the edit is refused as a whole and not applied in part.
            block->ClubCombo->setEditText(QStringLiteral("KMC"));
            block->PublishedStartEdit->setText(QStringLiteral("10:00x"));
            block->OKButton->click();
            // Checked inside the handler, between OK and Cancel, because this is the moment that
            // tells a refused OK from an accepted one.
            EXPECT_TRUE(block->isVisible());
            block->CancelButton->click();
        });
        form->EditCompButtonClick();
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.shown[0].kind, "warning");
        EXPECT_EQ(prompt.shown[0].text, "Invalid characters in Time\r'10:00x'");
        EXPECT_TRUE(Half() == *before);
    }

    // The first-run finishes typed in the editor, PgDn from one competitor
    // to the next; number 4 did not finish.
    const QStringList finishes = {"10:25:12.3", "10:24:58.7", "10:26:00.1", "DNF",
                                  "10:26:05.5", "10:25:58.1", "10:27:31.0", "10:26:52.2"};
    SelectRows(1, 1);
    {
        int shown = 0;
        ModalDriver driver([&](QDialog* d) {
            auto* editor = qobject_cast<TEditCompForm*>(d);
            ASSERT_NE(editor, nullptr);
            ASSERT_LT(shown, finishes.size());
            EXPECT_TRUE(editor->Edit33->isVisible());
            Type(editor->Edit33, finishes[shown]);
            // Seven competitors are left with PgDn and the eighth with OK, so no further editor
            // opens and the list stays at 8.
            if (++shown < finishes.size())
                editor->PageDownButton->click();
            else
                editor->OKButton->click();
        });
        form->EditCompButtonClick();
        EXPECT_EQ(shown, finishes.size());
    }
    EXPECT_EQ(Half().NumberComps, 8);
    EXPECT_EQ(Half().Comps[6].Time[1].Status, 1);
    // 10:25:58.1 as microseconds of the day; the last 100000 is the tenth of a second.
    EXPECT_EQ(Half().Comps[6].Time[1].MicroFinish, (10 * 3600 + 25 * 60 + 58) * 1000000LL + 100000);
    // A competitor who did not finish has the same status 2 as one on course, and keeps the start
    // at 10:00:30 that slot 4 got above.
    EXPECT_EQ(Half().Comps[4].Time[1].Status, 2);
    EXPECT_EQ(Half().Comps[4].Time[1].MicroStart, 36030000000LL);  // the start stays

    // The second-run starts from 13:00:00: the run-1 times cut to whole
    // seconds behind the winner (number 6, 24:58.1).
    SelectRows(1, 1);
    // The typed first start and the answer to the question are both queued before the command asks
    // for them.
    prompt.QueueInput(QStringLiteral("13:00:00"));
    prompt.QueueAnswer(true);
    form->PursuitSet2ndRunStartTimes1Click();
    EXPECT_TRUE(prompt.shown.back().text.startsWith("Finished\r7 assigned out of 8 competitors"));
    // In the order the command leaves the list, by second-run start, with the competitor without a
    // first-run time last. Number 5 ran 25:05.5, cut to 25:05, which is 7 seconds behind 24:58.
    // Number 2 ran 24:58.7, cut to the winner's 24:58, so the two start together. Number 7 ran
    // 26:01.0 and starts 63 seconds back.
    const struct {
        const char* name;
        const char* start;
    } pursuit[] = {{"RACER06", "13:00:00"}, {"RACER02", "13:00:00"}, {"RACER05", "13:00:07"}, {"RACER01", "13:00:14"},
                   {"RACER08", "13:00:24"}, {"RACER03", "13:00:32"}, {"RACER07", "13:01:03"}, {"RACER04", nullptr}};
    for (int i = 1; i <= 8; ++i) {
        const CompetitorType& c = Half().Comps[i];
        EXPECT_TRUE(c.Name.startsWith(QLatin1String(pursuit[i - 1].name))) << i << " " << c.Name.toStdString();
        // A null start marks the competitor who gets none; that one must have neither a second-run
        // start nor a status, instead of a leftover value.
        if (pursuit[i - 1].start) {
            int32_t ms = 0;
            QString text = QLatin1String(pursuit[i - 1].start);
            ASSERT_TRUE(ParseTimeText(text, ms));
            EXPECT_EQ(c.Time[2].MicroStart, int64_t{1000} * ms) << i;
            EXPECT_EQ(c.Time[2].Status, 2) << i;
        } else {
            EXPECT_EQ(c.Time[2].MicroStart, 0) << i;
            EXPECT_EQ(c.Time[2].Status, 0) << i;
        }
    }

    // Saved and reloaded through the File commands (another race open in
    // between): the competitors and the grid are as they were.
    form->Save1Click();
    // The copy and the grid texts are taken before the other race is opened, since that empties
    // the current half.
    const auto before = std::make_unique<SexType>(Half());
    const QStringList grid = GridTexts();
    ASSERT_TRUE(NewRace(JoinPath(dir.path(), QStringLiteral("other.Tindrel")), false));
    // Shows that the old competitors are really gone, so finding them again after Reopen proves
    // that they came from the file.
    ASSERT_EQ(Half().NumberComps, 0);
    form->Reopen1Click(file);
    ASSERT_EQ(Defaults().CurrentRace, file);
    ASSERT_EQ(Half().NumberComps, 8);
    for (int i = 1; i <= 8; ++i)
        EXPECT_TRUE(AsSaved(Half().Comps[i]) == AsSaved(before->Comps[i])) << i;
    EXPECT_EQ(GridTexts(), grid);
}

// Commands that are refused, cancelled or answered with bad input must say so and leave the
// competitors as they were. The list grows to 20 along the way, and the later cases count on that
// number.
TEST_F(CompetitorCommandsWindowTest, CancelAndRefusalPaths)
{
    // Four competitors are too few for a snow seed.
    TypeIn(4);
    {
        const auto before = std::make_unique<SexType>(Half());
        form->AssignSnowSeed1Click();
        // A single message means the command stops at the count, before it asks for the size of
        // the seed.
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.shown[0].kind, "warning");
        EXPECT_EQ(prompt.shown[0].text, "Not enough competitors to assign a snow seed");
        EXPECT_TRUE(Half() == *before);
        prompt.shown.clear();
    }
    TypeIn(16);
    // Saved first to have bytes to compare with; the cancelled edit is followed by a second save,
    // so a change that slipped into the half would reach the file and show.
    ASSERT_TRUE(SaveRace());
    const QByteArray saved = FileBytes();
    SelectRows(3, 3);

    // A cancelled editor leaves the race file byte for byte.
    {
        ModalDriver driver([&](QDialog* d) {
            qobject_cast<TEditCompForm*>(d)->Edit5->setText("CHANGED, X");
            d->reject();
        });
        form->EditCompButtonClick();
    }
    ASSERT_TRUE(SaveRace());
    EXPECT_EQ(FileBytes(), saved);

    // The change stamp moved while the editor was open: the record stays.
    {
        ModalDriver driver([&](QDialog* d) {
            auto* editor = qobject_cast<TEditCompForm*>(d);
            editor->Edit5->setText("CHANGED, X");
            // Stands in for timing data that comes in behind the open editor: the record is
            // changed and stamped before OK, so the editor holds an older state than the list.
            Half().Comps[3].Time[1].MicroFinish = 5;
            StampCompetitorChange(Half().Comps[3]);
            editor->OKButton->click();
        });
        form->EditCompButtonClick();
    }
    // Neither side is mixed: the typed name is dropped, and the new finish is kept.
    EXPECT_EQ(Half().Comps[3].Name, "RACER03, First");
    EXPECT_EQ(Half().Comps[3].Time[1].MicroFinish, 5);
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_TRUE(prompt.shown.back().text.startsWith("New timing data arrived for this competitor"));

    struct Case {
        const char* what;
        std::function<void()> act;
        const char* kind;
        // The start of the expected message, compared with startsWith, so a long text may be cut
        // short here. An empty text would skip the comparison.
        QString text;
    };
    const QString w2Start = QStringLiteral("              !!!!    STOP    !!!!\r\rThere are Competitors with results.");
    const QString stop = QStringLiteral("              !!!!    STOP    !!!!\r\r");
    const QString okOrCancel = QStringLiteral("\r\rTo continue anyway, click OK, otherwise....\r\rplease Click Cancel");
    // Types text into one field of the open editor and leaves it; the field
    // then shows `after` and the editor is cancelled.
    const auto typeInEditor = [&](const std::function<QLineEdit*(TEditCompForm&)>& field, const QString& text,
                                  const QString& after) {
        SelectRows(3, 3);
        ModalDriver driver([&](QDialog* d) {
            QLineEdit* edit = field(*qobject_cast<TEditCompForm*>(d));
            edit->setText(text);
            edit->setModified(true);
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(edit, &out);
            EXPECT_EQ(edit->text(), after) << text.toStdString();
            d->reject();
        });
        form->EditCompButtonClick();
    };
    const std::vector<Case> cases = {
        {"no name",
         [&] {
             int shown = 0;
             ModalDriver driver([&](QDialog* d) {
                 auto* editor = qobject_cast<TEditCompForm*>(d);
                 // The refused OK leaves the editor open, so the driver calls again and the second
                 // call closes it. Without the count OK would be pressed without end.
                 if (++shown == 1)
                     editor->OKButton->click();  // refused: stays open
                 else
                     editor->reject();
             });
             form->InsertCompButtonClick();
         },
         "warning", "Cannot create a competitor without a name"},
        {"not found",
         [&] {
             prompt.QueueInput(QStringLiteral("zz"));
             form->FindButtonClick();
         },
         "information", "Sorry, 'zz' not found"},
        {"snow seed pool of 4",
         [&] {
             prompt.QueueInput(QStringLiteral("abc"));
             // The answer false turns down the retry that the bad number offers, which ends the
             // command.
             prompt.QueueAnswer(false);
             form->AssignSnowSeed1Click();
         },
         "retrycancel", "abc\r\rMust be a numeric value between 1 and 4"},
        {"year of birth before 1900",
         [&] { typeInEditor([](TEditCompForm& e) { return e.Edit6; }, QStringLiteral("1899"), QString()); }, "warning",
         "1899\r\rInvalid year of birth, must be in the range 1900 - " +
             QString::number(RaceYear(Half().NonComp.Header))},
        {"combined code at level U",
         [&] {
             // Emptied and applied: the run as it was (none) shows again.
             typeInEditor([](TEditCompForm& e) { return e.RunResultEdit[1]; }, QStringLiteral("DSQ2"),
                          QStringLiteral("DNS"));
         },
         "warning", "NPS2, DNS2, DNF2 and DSQ2 may only be set ECOM event."},
        {"draw with results, cancelled",
         [&] {
             // No answer is queued for the STOP question; the case counts on that being taken as a
             // refusal.
             SelectRows(1, 1);
             form->AutomaticallyAssignBibsStartNumbers1Click();
         },
         "okcancel",
         stop +
             "This process includes changing bibs and start\rnumbers and there are already competitors "
             "with\rresults.\r\rThese should not be reassigned once the race has\rstarted." +
             okOrCancel},
        {"clear start numbers with results, cancelled", [&] { form->ClearStartNumbers1Click(); }, "okcancel",
         stop +
             "There are Competitors with results.\r\rStart Numbers should not be changed once the\rrace has "
             "started. Start Numbers are there to\rpreserve the original start order and are used\rfor "
             "breaking ties correctly." +
             okOrCancel},
        {"start numbers with results, cancelled", [&] { form->ReassignStartNumbers2Click(); }, "okcancel", w2Start},
        {"block numbers, not numeric",
         [&] {
             // Agrees to the question about results so that the command goes on to ask for a
             // number. The bad number's own message is then the last one shown, and that is the
             // one compared.
             prompt.QueueAnswer(true);  // W2
             SelectRows(2, 4);
             prompt.QueueInput(QStringLiteral("x"));
             prompt.QueueAnswer(false);
             form->ReassignStartNumbers2Click();
         },
         "okcancel", "x\r\rMust be a numeric value"},
        {"20-row delete, declined",
         [&] {
             // With 20 names to list, the question gives the first 15, then dots and the total.
             SelectRows(1, 20);
             form->DeleteButtonClick();
         },
         "confirm",
         "RACER01, First\rRACER02, First\rRACER03, First\rRACER04, First\rRACER05, First\rRACER06, First\rRACER07, "
         "First\rRACER08, First\rRACER09, First\rRACER10, First\rRACER11, First\rRACER12, First\rRACER13, "
         "First\rRACER14, First\rRACER15, First\r.\r.\r.\rA total of 20 Competitors\r\rAre you sure you want to "
         "delete these competitors ?"},
        {"pursuit without a first start",
         [&] {
             prompt.QueueInput(QStringLiteral("13:00:00"));
             form->PursuitSet2ndRunStartTimes1Click();
         },
         "confirm", "This will overwrite any existing Start Times for the 2nd Run"},
    };
    // Gives competitor 20 a started first run, so that the list is not free of results when the
    // commands that ask about them are run.
    Half().Comps[20].Time[1].Status = 2;
    for (const Case& c : cases) {
        // Copied anew for each case, so a failure is reported under the case that caused it and
        // not under those after it.
        const auto before = std::make_unique<SexType>(Half());
        prompt.shown.clear();
        c.act();
        ASSERT_FALSE(prompt.shown.empty()) << c.what;
        // The last message is judged because a case may pass through an earlier question on the
        // way.
        const auto& last = prompt.shown.back();
        EXPECT_EQ(last.kind, QLatin1String(c.kind)) << c.what;
        if (!c.text.isEmpty()) {
            EXPECT_TRUE(last.text.startsWith(c.text)) << c.what << ": " << last.text.toStdString();
        }
        EXPECT_EQ(Half().NumberComps, before->NumberComps) << c.what;
        // The whole record is compared, memory-only fields included, since no file is involved
        // here.
        for (int i = 1; i <= Half().NumberComps; ++i)
            EXPECT_TRUE(Half().Comps[i] == before->Comps[i]) << c.what << " " << i;
    }
}

// The list holds at most 500, and Insert has to refuse before it opens a window. No ModalDriver
// runs here, so an editor that did open would have nobody to close it.
TEST_F(CompetitorCommandsWindowTest, InsertIntoAFullListOpensNoEditor)
{
    for (int i = 1; i <= 500; ++i)
        Half().Comps[i].Name = QStringLiteral("X%1, Y").arg(i);
    Half().NumberComps = 500;
    // The records were put straight into the half, so the window needs a refresh to know of them.
    RefreshMainWindow(CurrentHalf());
    form->InsertCompButtonClick();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, "error");
    EXPECT_EQ(prompt.shown[0].text, "Cannot have more than 500 competitors");
}

// The Move window is not modal: MoveButtonClick returns with it open, and the next click in the
// grid names the target. Meanwhile the grid's own keys have to stay quiet.
TEST_F(CompetitorCommandsWindowTest, KeysAndMoveWindow)
{
    TypeIn(6);
    SelectRows(2, 3);
    form->MoveButtonClick();
    ASSERT_TRUE(move->isVisible());
    EXPECT_EQ(form->CompGrid->model()->rowCount(), 7);  // the extra empty row
    EXPECT_FALSE(form->DeleteButton->isEnabled());
    // Letters and Ins/Del do nothing while the Move window shows.
    QTest::keyClick(form->CompGrid, Qt::Key_D);
    QTest::keyClick(form->CompGrid, Qt::Key_Delete);
    QTest::keyClick(form->CompGrid, Qt::Key_I);
    // Deleting asks first, so an empty list of messages shows that the keys did not even get as
    // far as the question.
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(Half().NumberComps, 6);
    // A click on the empty row moves the block behind the last one.
    SelectRows(7, 7);
    // Selecting a row does not carry out the move; the click does, and it also closes the window
    // and takes the extra row away.
    form->CompGridClick();
    EXPECT_FALSE(move->isVisible());
    QStringList names;
    for (int i = 1; i <= 6; ++i)
        names << Half().Comps[i].Name.left(7);
    // Rows 2 and 3 move as a block and keep their own order, while 4 to 6 close up.
    EXPECT_EQ(names.join(' '), "RACER01 RACER04 RACER05 RACER06 RACER02 RACER03");
    EXPECT_EQ(form->CompGrid->model()->rowCount(), 6);

    // Stats, and the D key asks the delete question.
    form->StatsButtonClick();
    // Competitors without a time or code count under DNS/NPS, so all six appear there for both
    // runs.
    EXPECT_EQ(prompt.shown.back().text,
              "6 Competitors\r\r1st Run:\r\r0 with a time\r0 DSQ\r0 DNF\r6 DNS/NPS\r\r2nd Run:\r\r0 with a time\r0 "
              "DSQ\r0 DNF\r6 DNS/NPS");
    SelectRows(1, 1);
    // The same key that did nothing during the move works again now. Its question gets no queued
    // answer, and the list stays at 6.
    QTest::keyClick(form->CompGrid, Qt::Key_D);
    EXPECT_EQ(prompt.shown.back().kind, "confirm");
    EXPECT_EQ(Half().NumberComps, 6);
}

}  // namespace
