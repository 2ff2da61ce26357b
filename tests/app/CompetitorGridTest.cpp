/*
 * Checks what the competitor grid shows for different kinds of race: column titles, sort hints,
 * widths and cell texts. Most tests set the header and competitors of a half, refresh a
 * free-standing model from it and read the model back without a window. The widths are kept in the
 * fixture and changed by the refresh, so they carry over from one layout to the next within a
 * test. The later tests use the real main form or a painted view to check labels, the bold row,
 * the menu, the ranks made at paint time and how often the header is shown.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QFont>
#include <QLabel>
#include <QTableView>

#include "app/CompetitorGrid.h"
#include "app/HeaderSheets.h"
#include "app/MainForm.h"
#include "core/CompetitorLists.h"
#include "core/CoreHooks.h"
#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "scoring/Heats.h"
#include "scoring/Judged.h"
#include "scoring/Ranks.h"
#include "scoring/ResultTexts.h"
#include "tests/support/HalfFixture.h"

namespace {

// Holds the model with the settings and widths it is refreshed with. A test changes the half or
// the settings, calls Refresh and then reads the model; changes to the half are not expected in
// the cells before that.
class CompetitorGridTest : public HalfTest {
protected:
    CompetitorGridTest() : HalfTest(2) {}

    // Refreshes a free-standing model from half 1.
    void Refresh() { model.Refresh(Half(), settings, widths); }
    std::vector<QString> Titles() const
    {
        std::vector<QString> titles;
        for (int c = 0; c < model.columnCount(); ++c)
            titles.push_back(model.headerData(c, Qt::Horizontal).toString());
        return titles;
    }
    // The hint is the header's tooltip; an empty one marks a title that offers no sort.
    QString Hint(int column) const { return model.headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString(); }
    // Takes the competitor's slot from 1 and the column from 0, so Cell(1, 3) is the name of the
    // first competitor.
    QString Cell(int slot, int column) const { return model.CellText(slot - 1, column); }

    CompGridModel model;
    GridSettings settings;
    // Starting widths of the nine fixed columns. A refresh sets those its layout names and leaves
    // the others alone, and adds entries for the columns after them.
    CompGridWidths widths{25, 30, 65, 130, 30, 35, 35, 35, 40};
};

using Titles = std::vector<QString>;
// These nine take columns 0 to 8, so the columns that depend on the kind of race begin at 9. The
// leading spaces are part of the titles.
const Titles FixedTitles = {"Bib", "St #", "NAT#/FIS#", "Name", "YOB", "Team", "Club", "Class", "    Pts."};

// The base is taken by value, so appending to it leaves FixedTitles unchanged for the next caller.
Titles With(std::initializer_list<QString> more, Titles base = FixedTitles)
{
    base.insert(base.end(), more);
    return base;
}

TEST_F(CompetitorGridTest, AlpineTwoRunsShowsTimesCombinedAndRacePoints)
{
    CompetitorType& c = Append();
    c.Bib = "7";
    c.StartNumber = "12";
    c.SnowSeed = true;
    c.Name = "DOE, Jane";
    c.YearOfBirth = 0;
    c.Team = "USA";
    c.ClubQuota = "Q";
    c.CompClass = "U16";
    SetRunMs(c, 1, 61230);
    SetRunMs(c, 2, 62000);
    Refresh();

    EXPECT_EQ(Titles(), With({"    Time 1", "    Time 2", "Combined", "Race Pts"}));
    EXPECT_EQ(Hint(9), "Sort by Time 1");
    EXPECT_EQ(Hint(11), "Sort by Combined");
    EXPECT_EQ(Hint(2), "");
    EXPECT_EQ(Hint(12), "");
    EXPECT_EQ(widths[9], 80);
    EXPECT_EQ(widths[12], 70);
    EXPECT_EQ(widths[3], 130);  // not named by the kind: kept

    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(Cell(1, 0), "7");
    // A snow seed is marked with a star behind the start number.
    EXPECT_EQ(Cell(1, 1), "12  *");
    EXPECT_EQ(Cell(1, 3), "DOE, Jane");
    // A year of birth of 0 means none and shows as an empty cell, not as 0.
    EXPECT_EQ(Cell(1, 4), "");
    EXPECT_EQ(Cell(1, 6), "Q");
    EXPECT_EQ(Cell(1, 7), "U16");
    // The expected texts come from the same functions that make result texts, so this checks that
    // the right run stands in the right column. The two checks after them rule out a match between
    // empty or equal texts.
    EXPECT_EQ(Cell(1, 9), RunResultWithRankMarked(c, 1));
    EXPECT_EQ(Cell(1, 10), RunResultWithRankMarked(c, 2));
    EXPECT_EQ(Cell(1, 11), RunResultWithRankText(c, 9999));
    EXPECT_FALSE(Cell(1, 9).isEmpty());
    EXPECT_NE(Cell(1, 9), Cell(1, 10));

    // A parallel race titles the courses by colour and shows no points.
    H().RaceType = 7;
    // Just the left colour is set; the Blue expected for the other course comes from the settings'
    // default.
    settings.LeftCourseColor = "Green";
    Refresh();
    EXPECT_EQ(Titles()[9], "    Green");
    EXPECT_EQ(Titles()[10], "    Blue");
    EXPECT_EQ(Hint(9), "");
    EXPECT_EQ(Cell(1, 12), "");
}

TEST_F(CompetitorGridTest, ThreeRunSlalomAndOneRunLayouts)
{
    H().NumRuns = 3;
    H().RaceType = 2;
    Add();
    Refresh();
    EXPECT_EQ(Titles(), With({"  Time 1", "  Time 2", "  Time 3", "Run 1 + 2", "Combined", "Race Pts"}));
    EXPECT_EQ(Hint(12), "Sort by Run 1 + 2");
    // Fifteen widths for nine fixed and six run columns. This layout also narrows the name to 95
    // and the year to 25, unlike the two-run layout, which left the name at 130.
    const CompGridWidths expected{25, 30, 65, 95, 25, 35, 35, 35, 40, 60, 60, 60, 70, 65, 50};
    EXPECT_EQ(widths, expected);

    H().NumRuns = 1;
    Refresh();
    EXPECT_EQ(Titles(), With({"   Time", "Race Pts"}));
    EXPECT_EQ(Hint(9), "Sort by Time");
    // The one-run layout does not name this column, so the 95 set by three runs stays in place of
    // the starting 130.
    EXPECT_EQ(widths[3], 95);  // left from the earlier refresh
}

TEST_F(CompetitorGridTest, CrossCountryColumnsAndTexts)
{
    H().XC = true;
    H().XCRaceType = 1;
    H().NumRuns = 1;
    CompetitorType& c = Append();
    c.StartNumber = "5";
    c.CompClass = "U16";
    c.Distance = 10;
    c.XCSeed = "A";
    c.Time[1].AssStart = 36000000;  // 10:00:00
    Refresh();
    EXPECT_EQ(Titles(), With({"Seed", "  Published Start", "        Result", "   Race Pts"},
                             {"Bib", "", "NAT#/FIS#", "Name", "YOB", "Team", "Club", "Sex/Class/Dist", "    Pts."}));
    EXPECT_EQ(Hint(1), "");
    EXPECT_EQ(Hint(7), "");
    EXPECT_EQ(widths[7], 70);
    // Start number 5 is set, yet the cell is empty like its title: cross country leaves this
    // column blank.
    EXPECT_EQ(Cell(1, 1), "");
    // An empty sex is shown and stored as M.
    EXPECT_EQ(Cell(1, 7), "M/U16/10");
    // The refresh writes the default sex into the competitor itself, so it changes the half as
    // well as the display.
    EXPECT_EQ(c.MastersSex, QChar('M'));
    EXPECT_EQ(Cell(1, 9), "A");
    // The start at the race's precision, whatever precision the last result
    // text left behind.
    EXPECT_EQ(Cell(1, 10), "      10:00:00");
    // The precision is shared state that any result text may change. Setting another one and
    // refreshing must not alter how the start is shown.
    SetTimePrecision(100);
    Refresh();
    EXPECT_EQ(Cell(1, 10), "      10:00:00");
    EXPECT_EQ(Cell(1, 12), "");  // not a scored race

    H().XCRaceType = 2;
    c.Time[1].MicroStart = TenOClock;
    Refresh();
    EXPECT_EQ(Titles()[10], "      Start");
    EXPECT_EQ(Cell(1, 10).size(), 13);

    // Pursuit: classic and freestyle swap with XCClassic.
    H().XCRaceType = 3;
    H().XCClassic = false;
    Refresh();
    EXPECT_EQ(model.columnCount(), 15);
    EXPECT_EQ(Titles()[11], "  Freestyle");
    EXPECT_EQ(Titles()[12], "    Classic");
    EXPECT_EQ(Titles()[14], "  Race Pts");
    H().XCClassic = true;
    Refresh();
    EXPECT_EQ(Titles()[11], "    Classic");

    // An unknown type keeps what was shown.
    H().XCRaceType = 9;
    Refresh();
    EXPECT_EQ(Titles()[11], "    Classic");
    EXPECT_EQ(model.columnCount(), 15);

    // Never an audit line in cross country.
    c.Time[1].Audit[1] = "Electronic";
    EXPECT_EQ(ResultAuditText(Half()), "");
}

TEST_F(CompetitorGridTest, SnowboardJudgedShowsTheCurrentRoundAndSurvivesABadRound)
{
    H().Snowboard = true;
    SetShownEventIndex(SnowboardHalfPipeItem);
    // The run columns follow the current round, so the scores are put into round 2; with another
    // round current they would not show.
    H().SnowboardCurrentRound = 2;
    H().SnowboardBestOf = 2;
    CompetitorType& c = Append();
    c.SnowboardPreQ = true;
    c.HalfPRound[2].Run[1].Status = 1;
    c.HalfPRound[2].Run[1].Score[1] = 5000;
    Refresh();
    EXPECT_EQ(Titles(), With({"    Run 1", "    Run 2", "    Run 3", "    Total", "PreQ"}));
    EXPECT_EQ(widths[13], 30);
    EXPECT_EQ(Cell(1, 9), PadLeft(JudgedRunStatusText(c.HalfPRound[2].Run[1]), 10));
    // A run without a score is still padded to the full width of 10.
    EXPECT_EQ(Cell(1, 10).size(), 10);
    // The third run keeps its title but has no text when the best of two count.
    EXPECT_EQ(Cell(1, 11), "");  // best of 2
    EXPECT_EQ(Cell(1, 12), PadLeft(JudgedTotalText(c.HalfPRound[2]), 10));
    EXPECT_EQ(Cell(1, 13), "  Y");

    // A round the grid has no results to show for: the row stays, but the run cells and the PreQ
    // mark are empty instead of keeping round 2's texts.
    H().SnowboardCurrentRound = 4;
    Refresh();
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(Cell(1, 9), "");
    EXPECT_EQ(Cell(1, 13), "");
}

TEST_F(CompetitorGridTest, CrossEventTitlesItsRoundsFromTheFinal)
{
    H().Snowboard = true;
    SetShownEventIndex(SnowboardCrossItem);
    // Rounds are numbered back from the final: round 1 is the final in the last round column, 14,
    // and round 3 the quarter-final in column 12. The rank follows in column 15.
    H().SnowboardRounds = 3;
    CompetitorType& c = Append();
    c.BXRound[1].Heat = 1;
    c.BXRound[1].Rank = 2;
    Refresh();
    ASSERT_EQ(model.columnCount(), 16);
    EXPECT_EQ(Titles()[9], "     Time1");
    EXPECT_EQ(Titles()[12], "Quarter-F");
    EXPECT_EQ(Titles()[13], " Semi-Fin");
    EXPECT_EQ(Titles()[14], "   Finals");
    EXPECT_EQ(Titles()[15], "Rank");
    EXPECT_EQ(widths[3], 120);
    EXPECT_EQ(widths[14], 35);
    EXPECT_EQ(widths[15], 30);
    EXPECT_EQ(Cell(1, 14), HeatRankText(c.BXRound[1]));
    EXPECT_EQ(Cell(1, 12), HeatRankText(c.BXRound[3]));

    // More rounds than a competitor keeps: five round columns, cells empty.
    H().SnowboardRounds = 7;
    Refresh();
    // Twelve columns, five rounds and the rank make 18, although seven rounds were asked for. The
    // title of column 12 moves back to the earliest round shown.
    EXPECT_EQ(model.columnCount(), 18);
    EXPECT_EQ(Titles()[12], "    Pre-Q");
    EXPECT_EQ(Cell(1, 16), "");
}

TEST_F(CompetitorGridTest, MastersNationalLevelLeavesPointsAndAltTitleEmpty)
{
    H().Masters = true;
    H().RaceLevel = 'U';
    CompetitorType& c = Append();
    c.CompClass = "8";
    c.AmountPaid = 2500;
    Refresh();
    EXPECT_EQ(c.MastersSex, QChar('M'));  // stored by the refresh, before any cell is read
    EXPECT_EQ(Titles()[12], "");
    // Masters races at level U have no points, so the column's title, its alternate use and the
    // points cell all stay empty.
    EXPECT_EQ(Cell(1, 8), "");
    EXPECT_EQ(Cell(1, 12), "");
    EXPECT_EQ(Cell(1, 7), "M 8");
    EXPECT_EQ(c.MastersSex, QChar('M'));

    settings.AltColumnUse = 1;
    Refresh();
    EXPECT_EQ(Titles()[12], "");
    // The alternate text appears even where its title is left empty. The amount is kept in
    // hundredths: 2500 shows as 25.00.
    EXPECT_EQ(Cell(1, 12), "25.00");

    H().RaceLevel = 'F';
    Refresh();
    EXPECT_EQ(Titles()[12], "Amnt Paid");
    EXPECT_FALSE(Cell(1, 8).isEmpty());
}

TEST_F(CompetitorGridTest, AlternateUses)
{
    CompetitorType c;
    // A special value of the amount that shows as the word Comp instead of a sum.
    c.AmountPaid = AmountPaidComp;
    c.Custom[1] = "c1";
    c.Custom[2] = "c2";
    c.XRef[1] = "x1";
    c.XRef[2] = "x2";
    const struct {
        int use;
        QString title, text;
    } cases[] = {{0, "Race Pts", ""},  {1, "Amnt Paid", "Comp"}, {2, "Custom 1", "c1"}, {3, "Custom 2", "c2"},
                 {4, "X Ref 1", "x1"}, {5, "X Ref 2", "x2"},     {9, "Race Pts", ""}};
    for (const auto& k : cases) {
        EXPECT_EQ(AltColumnTitle(k.use), k.title) << k.use;
        EXPECT_EQ(AltColumnText(c, k.use), k.text) << k.use;
    }
    EXPECT_EQ(AltColumnTitle(6), "Para Class");
    c.AmountPaid = 0;
    EXPECT_EQ(AltColumnText(c, 1), "");
}

TEST_F(CompetitorGridTest, AuditAndHiddenLines)
{
    // Five exact Electronic lines, three that begin with Import and two others counted as manual.
    // "Imported Electronic" counts as imported, so the beginning decides and not the word
    // Electronic further on.
    const char* lines[] = {"Electronic", "Electronic",          "Electronic", "Electronic", "Electronic",
                           "Import x",   "Imported Electronic", "Import",     "hand",       "Keyed"};
    for (const char* line : lines) {
        CompetitorType& c = Append();
        c.Time[1].Audit[1] = line;
    }
    Append().Time[3].Audit[1] = "hand";  // run 3 of a two-run race does not count
    EXPECT_EQ(ResultAuditText(Half()),
              "Result Audit: 5 Electronic Results, 3 Imported, 2 Manual ( marked with a leading * )");
    // The records are still in the array; the count alone decides how many are looked at, and with
    // none there is no line.
    Half().NumberComps = 0;
    EXPECT_EQ(ResultAuditText(Half()), "");

    EXPECT_EQ(HiddenCompetitorsText(0), "");
    EXPECT_EQ(HiddenCompetitorsText(1), "1 competitor hidden");
    EXPECT_EQ(HiddenCompetitorsText(2), "2 competitors hidden");
}

// Uses the real main form, so the refresh goes through the views it registers and reaches the
// table, the two labels and the menu as well as the model.
TEST_F(CompetitorGridTest, MainWindowRefreshThroughTheViewsSeam)
{
    TMainForm form;
    auto* grid = form.findChild<QTableView*>("CompGrid");
    ASSERT_NE(grid, nullptr);
    auto* gridModel = qobject_cast<CompGridModel*>(grid->model());
    ASSERT_NE(gridModel, nullptr);

    // Empty half: one empty row.
    MainWindowViewsInUse().RefreshCompetitorGrid();
    EXPECT_EQ(gridModel->rowCount(), 1);
    EXPECT_EQ(gridModel->columnCount(), 13);
    EXPECT_EQ(gridModel->CellText(0, 0), "");

    for (int i = 0; i < 500; ++i) {
        CompetitorType& c = Append();
        c.Bib = QString::number(i + 1);
        SetRunMs(c, 1, 60000 + i * 10);
        SetRunMs(c, 2, 61000 + i * 7);
        c.Time[1].Audit[1] = "Electronic";
    }
    Half().NumberHidden = 1;
    RefreshMainWindow(Half());
    EXPECT_EQ(gridModel->rowCount(), 500);
    EXPECT_EQ(gridModel->CellText(499, 0), "500");
    EXPECT_EQ(form.CompGridColWidths[9], 80);
    EXPECT_EQ(grid->columnWidth(9) >= 80, true);
    auto* hidden = form.findChild<QLabel*>("HiddenLabel");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->text(), "1 competitor hidden");
    // isHidden is asked instead of isVisible because the form itself is not shown, and children of
    // an unshown window are not visible in any case.
    EXPECT_FALSE(hidden->isHidden());
    auto* audit = form.findChild<QLabel*>("AuditLabel");
    ASSERT_NE(audit, nullptr);
    EXPECT_TRUE(audit->text().startsWith("Result Audit: 500 Electronic"));
    EXPECT_FALSE(audit->isHidden());

    grid->setCurrentIndex(gridModel->index(3, 0));
    // The bold font marks the whole current row: column 5 is bold although the current cell is in
    // column 0. Other rows give no font and keep the view's own.
    EXPECT_TRUE(gridModel->data(gridModel->index(3, 5), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(gridModel->data(gridModel->index(4, 5), Qt::FontRole).isValid());

    // Changing the use updates the title and the checked menu entry without a refresh by the
    // caller. The menu entry triggered below goes the other way and sets the use.
    SetAltColumnUse(2);
    EXPECT_EQ(gridModel->headerData(12, Qt::Horizontal).toString(), "Custom 1");
    auto* custom1 = form.findChild<QAction*>("AltUseCustom1");
    auto* racePts = form.findChild<QAction*>("AltUseRacePts");
    ASSERT_NE(custom1, nullptr);
    ASSERT_NE(racePts, nullptr);
    EXPECT_TRUE(custom1->isChecked());
    EXPECT_FALSE(racePts->isChecked());
    racePts->trigger();
    EXPECT_EQ(MainGridSettings().AltColumnUse, 0);
    EXPECT_EQ(gridModel->headerData(12, Qt::Horizontal).toString(), "Race Pts");
}


// The grid's paint ranks against tables made at that paint: the texts it
// makes are those counted cell by cell, and a change refreshed shows in the
// next paint.
TEST_F(CompetitorGridTest, APaintRanksAsCountingDoesAndShowsTheNextChange)
{
    for (int i = 0; i < 40; ++i) {
        CompetitorType& c = Append();
        c.Bib = QString::number(i + 1);
        // The remainders repeat the times, so there are many ties to rank, and slots 5, 14, 23 and
        // 32 get a 2 instead of a 1 as the last argument.
        SetRunMs(c, 1, 60000 + (i % 7) * 10, i % 9 == 4 ? 2 : 1);
        SetRunMs(c, 2, 61000 + (i % 5) * 10);
    }
    Refresh();
    // Read before any paint, so these texts are made one cell at a time without the paint's
    // tables.
    std::vector<QString> counted;
    for (int slot = 1; slot <= 40; ++slot)
        for (int column : {9, 10, 11, 12})
            counted.push_back(Cell(slot, column));

    // Drops the texts just read, so that the paint has to make them again instead of handing back
    // the same ones.
    Refresh();
    CompGridView view;
    view.setModel(&model);
    // Tall enough for 40 rows, so that none is left out of the paint.
    view.resize(1400, 40 * 30 + 60);
    view.grab();  // paints every row
    // The rank tables are valid for one paint; if they stayed open, later ranks would be taken
    // from old times.
    EXPECT_FALSE(RankTablesOpen());
    std::vector<QString> painted;
    for (int slot = 1; slot <= 40; ++slot)
        for (int column : {9, 10, 11, 12})
            painted.push_back(Cell(slot, column));
    EXPECT_EQ(painted, counted);
    EXPECT_EQ(Cell(1, 9), " 1:00.00 (1)");

    // The texts were made by the paint: a change not yet refreshed is not in
    // them; the refresh and the next paint show it.
    SetRunMs(Comp(2), 1, 59000);
    EXPECT_EQ(Cell(1, 9), " 1:00.00 (1)");
    Refresh();
    view.grab();
    EXPECT_EQ(Cell(1, 9), " 1:00.00 (2)");
    EXPECT_EQ(Cell(2, 9), "   59.00 (1)");
    EXPECT_EQ(ErrorCount(), 0);
}

// The views of the main window with the calls of HeaderToScreen counted.
class CountingViews final : public MainWindowViews {
public:
    explicit CountingViews(MainWindowViews& inner) : inner_(inner) {}
    void RefreshCompetitorGrid() override { inner_.RefreshCompetitorGrid(); }
    void HeaderToScreen(NonCompType& nonComp) override
    {
        ++headerShown;
        inner_.HeaderToScreen(nonComp);
    }
    void LoadPointsLists() override { inner_.LoadPointsLists(); }
    QString SportItemText() const override { return inner_.SportItemText(); }
    QString RaceKindItemText() const override { return inner_.RaceKindItemText(); }
    QString CompetitorCountPanelText() const override { return inner_.CompetitorCountPanelText(); }
    void SetCompetitorCountPanelText(const QString& text) override { inner_.SetCompetitorCountPanelText(text); }
    void SetEETMenuCaption(int n, const QString& caption) override { inner_.SetEETMenuCaption(n, caption); }
    int headerShown = 0;

private:
    // Kept by reference, so the wrapped views have to outlive this object.
    MainWindowViews& inner_;
};

// What the window shows: every named widget's visibility, enabling, text,
// check and choice.
QStringList WindowState(QWidget& form)
{
    QStringList state;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        // Widgets without a name could not be told apart in a failure message.
        if (w->objectName().isEmpty())
            continue;
        // isHidden gives a widget's own setting, which is meaningful although the form is not on
        // screen.
        QString line = w->objectName() + (w->isHidden() ? " hidden" : " shown") + (w->isEnabled() ? " on" : " off");
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            line += " [" + edit->text() + "]";
        else if (auto* label = qobject_cast<QLabel*>(w))
            line += " [" + label->text() + "]";
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            line += QString(" [%1 %2]").arg(button->text()).arg(button->isChecked());
        else if (auto* box = qobject_cast<QComboBox*>(w))
            line += QString(" [%1 %2]").arg(box->currentIndex()).arg(box->count());
        else if (auto* radios = qobject_cast<TRadioGroup*>(w))
            line += QString(" [%1]").arg(radios->ItemIndex());
        state << line;
    }
    state << QString("panel [%1]").arg(MainWindowViewsInUse().CompetitorCountPanelText());
    return state;
}

// A refresh shows the header once, and that once is all it takes: showing
// it again afterwards, the discipline choice cleared first, changes nothing
// the window shows, whatever kind of race the half is.
TEST_F(CompetitorGridTest, ARefreshShowsTheHeaderOnceAndThatIsEnough)
{
    TMainForm form;
    // Kept so that the form's own views can be put back at the end; the counting ones are put in
    // use once the form is built and has its views in place.
    MainWindowViews& formViews = MainWindowViewsInUse();
    CountingViews views(formViews);
    SetMainWindowViews(&views);
    AddRacers(3);
    SetRunMs(Comp(1), 1, 60000);
    struct Kind {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(HeaderDataType&);
    };
    const Kind kinds[] = {
        {"alpine", [](HeaderDataType& h) { h.NumRuns = 2; }},
        {"slalom of three runs",
         [](HeaderDataType& h) {
             h.NumRuns = 3;
             h.RaceType = 2;
         }},
        {"masters", [](HeaderDataType& h) { h.Masters = true; }},
        {"cross country",
         [](HeaderDataType& h) {
             h.XC = true;
             h.XCRaceType = 1;
         }},
        {"snowboard judged",
         [](HeaderDataType& h) {
             h.Snowboard = true;
             h.RaceType = 7;
             h.SnowboardCurrentRound = 1;
         }},
        {"para at FIS level",
         [](HeaderDataType& h) {
             h.ParaEvent = true;
             h.RaceLevel = QLatin1Char('F');
         }},
    };
    for (const Kind& kind : kinds) {
        // Starts each kind from a default header, so settings such as Masters or XC do not run on
        // into the next one.
        Header() = HeaderDataType{};
        kind.set(Header());
        views.headerShown = 0;
        RefreshCompetitorGrid(Half());
        EXPECT_EQ(views.headerShown, 1) << kind.name;
        const QStringList once = WindowState(form);
        // With no sport chosen, the second showing has to set the choice again, so a choice that
        // took effect too late in the first one would show as a difference.
        if (auto* radios = form.findChild<TRadioGroup*>("SportGroup"))
            radios->SetItemIndex(-1);
        // Goes to the header alone, without another refresh of the grid, so anything a single
        // showing leaves undone appears as a changed line in the state.
        views.HeaderToScreen(Half().NonComp);
        EXPECT_EQ(WindowState(form), once) << kind.name;
    }
    // Put back before the counting views go out of scope, so that the registered pointer does not
    // outlive them while the form is being destroyed.
    SetMainWindowViews(&formViews);
}

}  // namespace
