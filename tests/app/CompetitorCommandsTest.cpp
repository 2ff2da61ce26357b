// The Competitors tab's commands on the real main window, offscreen, with the
// modal windows driven through their own controls while they are open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/MainForm.h"
#include "app/MainFormCompetitorGridAccess.h"
#include "competitors/AssignBibsForm.h"
#include "competitors/BlockEditForm.h"
#include "competitors/CompetitorGridAccess.h"
#include "competitors/EditCompForm.h"
#include "competitors/MoveForm.h"
#include "core/ChangeStamps.h"
#include "core/CompetitorLists.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/Paths.h"
#include "core/RaceFileReader.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "scoring/ProgramRandom.h"
#include "tests/support/GlobalsFixture.h"

namespace {

// Calls the handler for every modal dialog that shows while it runs; the
// handler must close the dialog.
class ModalDriver {
public:
    explicit ModalDriver(std::function<void(QDialog*)> handle) : handle_(std::move(handle))
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog && dialog->isVisible())
                handle_(dialog);
        });
        timer_.start();
    }

private:
    std::function<void(QDialog*)> handle_;
    QTimer timer_;
};

class CompetitorCommandsWindowTest : public GlobalsTest {
protected:
    void SetUp() override
    {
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
        SetCompetitorGridAccess(&MainFormCompetitorGridAccess());
        RefreshMainWindow(CurrentHalf());
    }
    void TearDown() override
    {
        SetCompetitorGridAccess(nullptr);
        move.reset();
        form.reset();
        GlobalsTest::TearDown();
    }
    static SexType& Half() { return CurrentHalf(); }
    void SelectRows(int top, int bottom)
    {
        QAbstractItemModel* m = form->CompGrid->model();
        form->CompGrid->selectionModel()->setCurrentIndex(m->index(top - 1, 0), QItemSelectionModel::NoUpdate);
        form->CompGrid->selectionModel()->select(QItemSelection(m->index(top - 1, 0), m->index(bottom - 1, 0)),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    static QString Column(QString CompetitorType::*field)
    {
        QStringList out;
        for (int i = 1; i <= Half().NumberComps; ++i)
            out << Half().Comps[i].*field;
        return out.join(' ');
    }
    QByteArray FileBytes() const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Types n competitors through the editor: Insert, then "Insert Next",
    // and PgDn on the last one, which opens one more editor that is closed
    // with OK.
    void TypeIn(int n)
    {
        int shown = 0;
        ModalDriver driver([&](QDialog* d) {
            auto* editor = qobject_cast<TEditCompForm*>(d);
            ASSERT_NE(editor, nullptr);
            ++shown;
            editor->Edit5->setText(QStringLiteral("RACER%1, First").arg(shown, 2, 10, QLatin1Char('0')));
            editor->NationalPoints[2]->setText(QString::number(10 * ((shown + 1) / 2)));
            if (shown < n - 1)
                editor->InsertNextButton->click();
            else if (shown == n - 1)
                editor->PageDownButton->click();
            else
                editor->OKButton->click();
        });
        form->InsertCompButtonClick();
        EXPECT_EQ(shown, n);
    }

    QTemporaryDir dir;
    QString file;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TMoveForm> move;
};

TEST_F(CompetitorCommandsWindowTest, NewUserTypesDrawsSortsBlockEditsAndSaves)
{
    Half().NonComp.Header.NumInTopSeed = 10;
    TypeIn(60);
    ASSERT_EQ(Half().NumberComps, 60);
    EXPECT_EQ(Half().Comps[1].Name, "RACER01, First");
    EXPECT_EQ(Half().Comps[60].Name, "RACER60, First");
    EXPECT_EQ(Half().Comps[60].UssaPoints[2], 300 * 100);
    EXPECT_EQ(form->CompGrid->model()->rowCount(), 60);
    EXPECT_TRUE(form->EditCompButton->isEnabled());

    // The automatic draw, bib 13 unchecked in the Assign Bibs window.
    SeedProgramRandom(16);
    prompt.QueueAnswer(true);
    {
        ModalDriver driver([&](QDialog* d) {
            auto* bibs = qobject_cast<TAssignBibsForm*>(d);
            ASSERT_NE(bibs, nullptr);
            bibs->AvailableBibs->item(12)->setCheckState(Qt::Unchecked);
            bibs->OKButton->click();
        });
        form->AutomaticallyAssignBibsStartNumbers1Click();
    }
    QStringList bibs, numbers;
    for (int i = 1; i <= 60; ++i) {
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
    for (int i = 1; i <= 60; ++i)
        EXPECT_EQ(Half().Comps[i].ClubQuota == "KMC", i >= 10 && i <= 19) << i;

    // Saved and reloaded: the race and the grid are unchanged.
    ASSERT_TRUE(SaveRace());
    const auto before = std::make_unique<SexType>(Half());
    ASSERT_TRUE(LoadRaceFile(file));
    RefreshMainWindow(CurrentHalf());
    for (int i = 1; i <= 60; ++i) {
        EXPECT_EQ(Half().Comps[i].Name, before->Comps[i].Name);
        EXPECT_EQ(Half().Comps[i].Bib, before->Comps[i].Bib);
        EXPECT_EQ(Half().Comps[i].ClubQuota, before->Comps[i].ClubQuota);
        EXPECT_EQ(Half().Comps[i].StartNumber, before->Comps[i].StartNumber);
    }
    EXPECT_EQ(form->CompGrid->model()->index(0, 3).data().toString(), "RACER60, First");
}

TEST_F(CompetitorCommandsWindowTest, CancelAndRefusalPaths)
{
    TypeIn(20);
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
            Half().Comps[3].Time[1].MicroFinish = 5;
            StampCompetitorChange(Half().Comps[3]);
            editor->OKButton->click();
        });
        form->EditCompButtonClick();
    }
    EXPECT_EQ(Half().Comps[3].Name, "RACER03, First");
    EXPECT_EQ(Half().Comps[3].Time[1].MicroFinish, 5);
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_TRUE(prompt.shown.back().text.startsWith("New timing data arrived for this competitor"));

    struct Case {
        const char* what;
        std::function<void()> act;
        const char* kind;
        QString text;
    };
    const QString w2Start = QStringLiteral("              !!!!    STOP    !!!!\r\rThere are Competitors with results.");
    const std::vector<Case> cases = {
        {"no name",
         [&] {
             int shown = 0;
             ModalDriver driver([&](QDialog* d) {
                 auto* editor = qobject_cast<TEditCompForm*>(d);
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
             prompt.QueueAnswer(false);
             form->AssignSnowSeed1Click();
         },
         "retrycancel", "abc\r\rMust be a numeric value between 1 and 4"},
        {"start numbers with results, cancelled",
         [&] { form->ReassignStartNumbers2Click(); },
         "okcancel", w2Start},
        {"block numbers, not numeric",
         [&] {
             prompt.QueueAnswer(true);  // W2
             SelectRows(2, 4);
             prompt.QueueInput(QStringLiteral("x"));
             prompt.QueueAnswer(false);
             form->ReassignStartNumbers2Click();
         },
         "okcancel", "x\r\rMust be a numeric value"},
        {"20-row delete, declined",
         [&] {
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
    Half().Comps[20].Time[1].Status = 2;
    for (const Case& c : cases) {
        const auto before = std::make_unique<SexType>(Half());
        prompt.shown.clear();
        c.act();
        ASSERT_FALSE(prompt.shown.empty()) << c.what;
        const auto& last = prompt.shown.back();
        EXPECT_EQ(last.kind, QLatin1String(c.kind)) << c.what;
        if (!c.text.isEmpty()) {
            EXPECT_TRUE(last.text.startsWith(c.text)) << c.what << ": " << last.text.toStdString();
        }
        EXPECT_EQ(Half().NumberComps, before->NumberComps) << c.what;
        for (int i = 1; i <= Half().NumberComps; ++i)
            EXPECT_TRUE(Half().Comps[i] == before->Comps[i]) << c.what << " " << i;
    }
}

TEST_F(CompetitorCommandsWindowTest, InsertIntoAFullListOpensNoEditor)
{
    for (int i = 1; i <= 500; ++i)
        Half().Comps[i].Name = QStringLiteral("X%1, Y").arg(i);
    Half().NumberComps = 500;
    RefreshMainWindow(CurrentHalf());
    form->InsertCompButtonClick();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, "error");
    EXPECT_EQ(prompt.shown[0].text, "Cannot have more than 500 competitors");
}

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
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(Half().NumberComps, 6);
    // A click on the empty row moves the block behind the last one.
    SelectRows(7, 7);
    form->CompGridClick();
    EXPECT_FALSE(move->isVisible());
    QStringList names;
    for (int i = 1; i <= 6; ++i)
        names << Half().Comps[i].Name.left(7);
    EXPECT_EQ(names.join(' '), "RACER01 RACER04 RACER05 RACER06 RACER02 RACER03");
    EXPECT_EQ(form->CompGrid->model()->rowCount(), 6);

    // Stats, and the D key asks the delete question.
    form->StatsButtonClick();
    EXPECT_EQ(prompt.shown.back().text,
              "6 Competitors\r\r1st Run:\r\r0 with a time\r0 DSQ\r0 DNF\r6 DNS/NPS\r\r2nd Run:\r\r0 with a time\r0 "
              "DSQ\r0 DNF\r6 DNS/NPS");
    SelectRows(1, 1);
    QTest::keyClick(form->CompGrid, Qt::Key_D);
    EXPECT_EQ(prompt.shown.back().kind, "confirm");
    EXPECT_EQ(Half().NumberComps, 6);
}

}  // namespace
