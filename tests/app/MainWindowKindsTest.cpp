// The main window showing a race file of each kind: the grid's columns and
// the controls and menu items the kind uses, after the refresh that follows
// loading a race.
#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <functional>
#include <memory>

#include "app/MainForm.h"
#include "core/CompetitorLists.h"
#include "core/Defaults.h"
#include "core/RaceFileReader.h"
#include "core/RaceStore.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/ScrollAreaFit.h"

namespace {

// One row of the test: a fixture file, an optional change to its header, and what the window must
// then show. The control names are Qt object names, looked up in the form.
struct KindCase {
    const char* name;
    const char* file;
    std::function<void(HeaderDataType&)> adjust;  // the kind made from a fixture
    // A value of -1 leaves the column count unchecked.
    int columns;
    // Column index, counted from 0, and the exact header text, leading blanks included.
    std::vector<std::pair<int, QString>> titles;
    std::vector<const char*> shown;
    std::vector<const char*> hidden;
    std::vector<std::pair<const char*, QString>> captions;
    QString status;  // start of the status bar's count panel
};

class MainWindowKindsTest : public GlobalsTest {
protected:
    void Show(const KindCase& k)
    {
        ASSERT_TRUE(LoadRaceFile(QStringLiteral(TINDREL_TEST_DATA "/") + QLatin1String(k.file)));
        // Changes the loaded header in memory before the window is built, so one fixture file can
        // serve several kinds: the alpine file is used as it is, as a one-run race and as an
        // alpine combined.
        if (k.adjust)
            k.adjust(CurrentHalf().NonComp.Header);
        // The folder part must not reach the window title, which is expected to begin with the
        // bare file name.
        Defaults().CurrentRace = QStringLiteral("/races/2026/") + QLatin1String(k.file);
        // From the second case on, the new form is built before the assignment destroys the old
        // one, so two main windows exist for a moment.
        form = std::make_unique<TMainForm>();
        RefreshMainWindow(CurrentHalf());
    }
    QAbstractItemModel* Grid() const { return form->CompGrid->model(); }
    // Shown: not hidden by its own flag nor by a box it sits in; a menu item
    // by its flag.
    bool Shown(const char* name) const
    {
        // Uses isHidden() because isVisible() is false for controls of a window that has not been
        // shown. The climb ends at the tab page, since the stack hides the pages that are not
        // current and that must not count as the control being hidden.
        if (auto* w = form->findChild<QWidget*>(QLatin1String(name))) {
            // Up to the sheet it sits on (a page of the tab widget's stack).
            for (QWidget* p = w; p && p != form.get() && !qobject_cast<QStackedWidget*>(p->parentWidget());
                 p = p->parentWidget())
                if (p->isHidden())
                    return false;
            return true;
        }
        if (auto* a = form->findChild<QAction*>(QLatin1String(name)))
            return a->isVisible();
        // Without this failure a misspelt name in a hidden list would pass, because false is just
        // what that list expects.
        ADD_FAILURE() << "no control " << name;
        return false;
    }
    QString Caption(const char* name) const
    {
        // A caption may belong to a label, a group box or a menu item, so the three types are
        // tried in turn. An unknown name fails the test instead of comparing as empty text.
        if (auto* l = form->findChild<QLabel*>(QLatin1String(name)))
            return l->text();
        if (auto* b = form->findChild<QGroupBox*>(QLatin1String(name)))
            return b->title();
        if (auto* a = form->findChild<QAction*>(QLatin1String(name)))
            return a->text();
        ADD_FAILURE() << "no control " << name;
        return QString();
    }
    std::unique_ptr<TMainForm> form;
};

TEST_F(MainWindowKindsTest, EachKindOfRaceShowsItsColumnsAndControls)
{
    // The column counts follow the runs: 13 for two alpine runs, 11 for one, where the second time
    // and the combined time go, and 15 for three, where a third time and "Run 1 + 2" come in.
    const KindCase cases[] = {
        {"alpine, two runs",
         "roundtrip-alpine.Tindrel",
         nullptr,
         13,
         {{9, "    Time 1"}, {10, "    Time 2"}, {11, "Combined"}},
         {"GroupBox2", "ReverseCombo", "ComboBox43"},
         {"GroupBoxR3", "ComboBox44", "ClassicOrFree", "NumberRoundsCombo", "MastersRaceCodeLabel"},
         {{"GroupBox3", "1st Run"}, {"Label4", "Chief of Race"}, {"Label59", "Start Elevation"}},
         "Alpine, "},
        {"alpine, one run",
         "roundtrip-alpine.Tindrel",
         [](HeaderDataType& h) {
             // The run count alone would give one run; the race type is set too, because the
             // status text names the event as "1 Run Slalom".
             h.RaceType = 2;
             h.NumRuns = 1;
         },
         11,
         {{9, "   Time"}},
         {"ComboBox44", "ComboBox48"},
         {"GroupBox2", "GroupBoxR3", "ReverseCombo"},
         {{"GroupBox3", "Run"}},
         "Alpine, 1 Run Slalom"},
        {"three-run slalom",
         "roundtrip-slalom-three-runs.Tindrel",
         nullptr,
         15,
         {{9, "  Time 1"}, {11, "  Time 3"}, {12, "Run 1 + 2"}, {13, "Combined"}},
         {"GroupBox2", "GroupBoxR3", "ComboBox2", "Edit9"},
         {"ComboBox44"},
         {},
         "Alpine, 3 Run Slalom"},
        {"alpine combined, downhill first",
         "roundtrip-alpine.Tindrel",
         [](HeaderDataType& h) {
             // The two event names are set along with the race type, so that the combined has a
             // downhill followed by a slalom.
             h.RaceType = 5;
             h.NumRuns = 2;
             h.SCEventOne = QStringLiteral("Downhill");
             h.SCEventTwo = QStringLiteral("Slalom");
         },
         13,
         {},
         {"ACbox", "Label62", "Edit27", "ComboBox44"},
         {"Label180", "Edit88"},
         {},
         "Alpine, Alpine Combined"},
        {"snowboard judged",
         "roundtrip-snowboard-judged.Tindrel",
         nullptr,
         14,
         {{9, "    Run 1"}, {12, "    Total"}, {13, "PreQ"}},
         {"NumberRoundsCombo", "CurrentRoundCombo", "NumberJudgesCombo", "ScoreBestOfCombo", "SnowboardLevelCombo",
          "ComboBox49", "ComboBox38"},
         {"CheckBox2", "BXInfoLabel", "Edit11", "ComboBox1", "ClassicOrFree"},
         {{"Label4", "Chief of Event"}, {"Label58", "Pipe Name"}, {"Label105", "Snowboard"}},
         "Snowboard, HalfPipe"},
        {"snowboard cross",
         "roundtrip-cross.Tindrel",
         nullptr,
         -1,
         {{9, "     Time1"}, {11, "    Best"}},
         {"CheckBox2", "BXInfoLabel", "BXBestCheckBox", "NumberRoundsCombo"},
         {"CurrentRoundCombo", "ScoreBestOfCombo", "ComboBox49"},
         {},
         "Snowboard, Snowboardcross"},
        {"cross country, pursuit",
         "roundtrip-cross-country.Tindrel",
         [](HeaderDataType& h) {
             // Race type 3 together with two runs is what the status bar must report as "2 Day
             // Pursuit".
             h.XCRaceType = 3;
             h.NumRuns = 2;
         },
         15,
         {{1, ""}, {7, "Sex/Class/Dist"}, {9, "Seed"}, {10, " Pub. Start"}, {11, "    Classic"}, {13, "     Total"}},
         {"ClassicOrFree", "XCDistanceEdit", "Label108", "XCHDEdit", "ComboBox19"},
         {"Edit11", "ComboBox27", "ComboBox7", "Edit53"},
         {{"Label59", "      Height Diff."}, {"Label4", "Chief of Comp."}, {"Label72", "Snow Temp"}},
         "Cross Country, 2 Day Pursuit"},
        {"masters",
         "roundtrip-masters.Tindrel",
         nullptr,
         -1,
         {},
         {"MastersRaceCodeLabel", "USSARaceCodeFemaleEdit"},
         {"ComboBox22"},
         {},
         "Masters Alpine, "},
        {"para",
         "roundtrip-para.Tindrel",
         nullptr,
         -1,
         {},
         {"ParaPointsListLabel", "ParaPointsListDropDown"},
         {"PointsListFISMenCombo"},
         {},
         "Alpine, "},
    };
    for (const KindCase& k : cases) {
        // Adds the case's name to any failure below, which would otherwise not say which kind of
        // race it came from.
        SCOPED_TRACE(k.name);
        Show(k);
        if (k.columns > 0) {
            EXPECT_EQ(Grid()->columnCount(), k.columns);
        }
        // headerData() is asked without a role, so it returns the display text.
        for (const auto& [column, title] : k.titles)
            EXPECT_EQ(Grid()->headerData(column, Qt::Horizontal).toString(), title) << "column " << column;
        for (const char* name : k.shown)
            EXPECT_TRUE(Shown(name)) << name;
        for (const char* name : k.hidden)
            EXPECT_FALSE(Shown(name)) << name;
        for (const auto& [name, caption] : k.captions)
            EXPECT_EQ(Caption(name), caption) << name;
        // Every sheet fits the width the window opens at.
        form->resize(1024, 700);
        // Keeps the window off the screen if Qt shows it while the sheets are measured.
        form->setAttribute(Qt::WA_DontShowOnScreen);
        for (int t = 0; t < form->PageControl1->count(); ++t) {
            QWidget* sheet = form->PageControl1->widget(t);
            // A stacked page gets its size when it becomes the current one, so each sheet is
            // selected before it is measured.
            form->PageControl1->setCurrentWidget(sheet);
            // The picture is thrown away; rendering makes Qt finish the pending layout, without
            // which the sizes below could be stale.
            form->grab();
            // A sheet whose minimum width is above 1024 would push the window wider, and its
            // scroll areas could then pass without fitting.
            EXPECT_EQ(form->width(), 1024) << form->PageControl1->tabText(t).toStdString();
            for (const QScrollArea* area : sheet->findChildren<QScrollArea*>())
                EXPECT_FALSE(ScrollBarsFor(*area).Horizontal) << form->PageControl1->tabText(t).toStdString();
        }
        // The way to the timing set-up, whatever the kind.
        EXPECT_TRUE(Shown("SetupAndTest1"));
        EXPECT_TRUE(form->SetupAndTest1->isEnabled());
        EXPECT_TRUE(form->StatusPanelText(1).startsWith(k.status)) << form->StatusPanelText(1).toStdString();
        EXPECT_TRUE(
            form->windowTitle().startsWith(QLatin1String(k.file) + QStringLiteral(" - Tindrel Scoring Software ")))
            << form->windowTitle().toStdString();
        // No kind of race may raise a message while it is loaded and shown, so each recorded
        // prompt counts as a failure.
        for (const auto& shown : prompt.shown)
            ADD_FAILURE() << shown.text.toStdString();
        // Emptied so that a message from this case is not reported again under the next one.
        prompt.shown.clear();
    }
}

}  // namespace
