// The main window's openers of the dual-course and cross-country timing
// screens, the course colours, and the windows that correct times by hand:
// the time-of-day editor, the impulse fix, the time entry window.

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/MainForm.h"
#include "app/MainFormViews.h"
#include "app/WhichCourseForm.h"
#include "app/logic/HeaderRules.h"
#include "app/logic/TimingCommands.h"
#include "core/ChangeStamps.h"
#include "core/CompetitorLists.h"
#include "core/CoreHooks.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "timing/devices/ShowModeless.h"
#include "timing/screens/DualCourseForm.h"
#include "timing/screens/EditCourseForm.h"
#include "timing/screens/TODEditForm.h"
#include "timing/screens/TODFixForm.h"
#include "timing/screens/TimeEntryForm.h"
#include "timing/screens/XCTiming2StartForm.h"
#include "timing/screens/XCTimingForm.h"
#include "timing/screens/logic/TodEdit.h"

namespace {
// Wires menu items and the two TOD buttons to click handlers that open dual-course and
// cross-country timing screens or correct times by hand. A screen opener checks that the current
// half has competitors, brings forward a matching screen that already shows, and otherwise
// replaces the hidden instance with a new one. Corrections find the competitor by a 1-based row,
// work on a copy, and refresh the grid afterwards. The time entry commands share one window, told
// by a number which time it takes. Click handlers end in LOG_CATCH with their own number, so a
// logged error points to its command.
const char* const unit = "Main";

const QString NoCompetitorsYetText =
    QStringLiteral("No competitors yet, hit the 'Insert' button to create competitors");

bool Showing(TimingScreen screen)
{
    // Exists comes first, so a screen that was never created is not asked whether it shows.
    const TimingScreenQuery& screens = TimingScreens();
    return screens.Exists(screen) && screens.Showing(screen);
}

// A screen created anew by each opening: a hidden earlier one is freed first.
template <typename Form>
Form* FreshScreen(Form* earlier, QWidget* parent)
{
    // The caller must already know that the earlier screen is not showing, since it is destroyed
    // here whatever its state. On a first opening the pointer is null and the delete does nothing.
    // The new form gets the parent, which frees it at the latest when the main window goes.
    delete earlier;
    return new Form(parent);
}
}  // namespace

// ---------------------------------------------------------------- building

void TMainForm::BuildTimeEditCommands()
{
    // Looks an action up by object name below root and skips a name it does not find, so a renamed
    // item stays unconnected without an error. The items must exist by now: CourseColorsforDual1
    // is made in BuildTimingCommands, which therefore has to run first. Running this twice would
    // connect the handlers twice and open their windows twice per click.
    const auto hook = [this](QObject* root, const char* name, void (TMainForm::*handler)()) {
        if (auto* a = root->findChild<QAction*>(QLatin1String(name))) {
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, handler);
        }
    };
    hook(OtherOptionsPopUp, "AssignTimes1", &TMainForm::AssignTimes1Click);
    hook(CompPopUpMenu, "TimeofDayIntervals1", &TMainForm::TimeofDayIntervals1Click);
    hook(CompPopUpMenu, "TODFix1", &TMainForm::TODFixButtonClick);
    hook(Timing1, "CourseColorsforDual1", &TMainForm::CourseColorsforDual1Click);
    if (EnterTimeOfDay1) {
        // The submenu's own entry has to be enabled too, or the four items below it could not be
        // reached.
        EnterTimeOfDay1->menuAction()->setEnabled(true);
        hook(EnterTimeOfDay1, "Start1", &TMainForm::Start1Click);
        hook(EnterTimeOfDay1, "Finish1", &TMainForm::Finish1Click);
        hook(EnterTimeOfDay1, "forStartRun21", &TMainForm::forStartRun21Click);
        hook(EnterTimeOfDay1, "Finishof2ndRunpursuit1", &TMainForm::Finishof2ndRunpursuit1Click);
    }
    if (N1stRunDualStarts1) {
        N1stRunDualStarts1->setEnabled(true);
        connect(N1stRunDualStarts1, &QAction::triggered, this, &TMainForm::N1stRunDualStarts1Click);
    }

    // "TOD Edit" over "TOD Fix" at the end of the competitor buttons, small
    // so that the row still fits the width the window opens at.
    if (auto* row = qobject_cast<QHBoxLayout*>(CompToolPanel->layout())) {
        row->setSpacing(3);
        auto* pair = new QVBoxLayout;
        pair->setSpacing(1);
        const auto button = [this, pair](const char* name, const QString& caption) {
            auto* b = new QPushButton(caption, CompToolPanel);
            b->setObjectName(QLatin1String(name));
            // Without focus on click, the keyboard stays with the control that had it, such as the
            // competitor grid.
            b->setFocusPolicy(Qt::NoFocus);
            b->setFixedSize(56, 20);
            pair->addWidget(b);
            return b;
        };
        TODEditButton = button("TODEditButton", QStringLiteral("TOD Edit"));
        TODFixButton = button("TODFixButton", QStringLiteral("TOD Fix"));
        row->insertLayout(row->count() - 1, pair);  // before the stretch
        connect(TODEditButton, &QPushButton::clicked, this, &TMainForm::TimeofDayIntervals1Click);
        connect(TODFixButton, &QPushButton::clicked, this, &TMainForm::TODFixButtonClick);
    }
}

// ---------------------------------------------------------------- the screens

void TMainForm::PGSDualQualifier1Click()
{
    try {
        Edit43Exit();
        if (CurrentHalf().NumberComps == 0) {
            Prompt().Warning(NoCompetitorsToTimeText());
            return;
        }
        // A dual-course screen already showing is kept, because FreshScreen further down would
        // destroy it in the middle of timing.
        TimingScreenQuery& screens = TimingScreens();
        if (Showing(TimingScreen::DualCourse)) {
            Prompt().Information(AlreadyTimingText());
            screens.BringToFront(TimingScreen::DualCourse);
            MainWindowViewsInUse().RefreshCompetitorGrid();
            return;
        }
        TDualCourseForm* screen = FreshScreen(DualCourseForm(), this);
        ShowModeless(screen);
        MainWindowViewsInUse().RefreshCompetitorGrid();
    }
    LOG_CATCH(unit, 5264)
}

// Reached from OpenSingleCourseTiming when the cross-country screen is chosen; the run commands
// have already called Edit43Exit on that path. The run number is set before the screen is shown,
// so it never appears with another run.
void TMainForm::OpenXCTimingScreen(int run)
{
    try {
        if (CurrentHalf().NumberComps == 0) {
            Prompt().Warning(NoCompetitorsToTimeText());
            return;
        }
        if (BringShowingCrossCountryScreen())
            return;
        TXCTimingForm* screen = FreshScreen(XCTimingForm(), this);
        screen->RunNumber = run;
        ShowModeless(screen);
    }
    LOG_CATCH(unit, 7193)
}

void TMainForm::N1stRunDualStarts1Click()
{
    try {
        Edit43Exit();
        if (CurrentHalf().NumberComps == 0) {
            Prompt().Warning(NoCompetitorsToTimeText());
            return;
        }
        if (BringShowingCrossCountryScreen())
            return;
        TXCTiming2StartForm* screen = FreshScreen(XCTiming2StartForm(), this);
        screen->RunNumber = 1;
        ShowModeless(screen);
    }
    LOG_CATCH(unit, 7194)
}

// True means that a screen was found and the user told, so the caller must stop. Both kinds of
// cross-country screen are checked: a showing two-start screen also keeps the ordinary one from
// opening, and the other way round.
bool TMainForm::BringShowingCrossCountryScreen()
{
    for (const TimingScreen screen : {TimingScreen::XCTiming, TimingScreen::XCTiming2Start})
        if (Showing(screen)) {
            Prompt().Information(AlreadyTimingText());
            TimingScreens().BringToFront(screen);
            return true;
        }
    return false;
}

void TMainForm::CourseColorsforDual1Click()
{
    try {
        if (TEditCourseForm* colours = EditCourseForm())
            colours->exec();
    }
    LOG_CATCH(unit, 7195)
}

// ---------------------------------------------------------------- correcting times

int TMainForm::FocusedCompetitorRow() const
{
    // Grid rows count from 0 and competitors from 1, so grid row 4 gives competitor 5. Without a
    // current cell the top of the selection is used; it starts at 0, which callers take as no row.
    const QModelIndex current = CompGrid->currentIndex();
    if (current.isValid())
        return current.row() + 1;
    int top = 0, bottom = 0;
    SelectionEnds(top, bottom);
    return top;
}

void TMainForm::TimeofDayIntervals1Click()
{
    // The refresh has its own try block, so the grid is redrawn even when the editor threw or no
    // row was chosen. A row past the last competitor is ignored without a message.
    try {
        const int row = FocusedCompetitorRow();
        SexType& half = CurrentHalf();
        if (row >= 1) {
            if (half.NumberComps == 0) {
                Prompt().Warning(NoCompetitorsYetText);
            } else if (row <= half.NumberComps) {
                EditTimeOfDayInSlot(half, row, [this](const CompetitorType& copy) { return RunTODEditor(copy, this); });
            }
        }
    }
    LOG_CATCH(unit, 7196)
    try {
        MainWindowViewsInUse().RefreshCompetitorGrid();
    }
    LOG_CATCH(unit, 7197)
}

void TMainForm::TODFixButtonClick()
{
    try {
        SexType& half = CurrentHalf();
        if (half.NumberComps == 0) {
            Prompt().Warning(NoCompetitorsYetText);
            return;
        }
        const int row = FocusedCompetitorRow();
        if (row < 1 || row > half.NumberComps)
            return;
        // A reference into the live list, while the window works on the copy below. Timing
        // impulses can still reach this entry as long as the window is open.
        CompetitorType& comp = half.Comps[row];
        // The copy also keeps the ChangeStamp of this moment. If it was 7 and an impulse has moved
        // it on by the time the window closes, the picks are dropped and the newer times stay.
        const CompetitorType copy = comp;
        // The close box commits as OK does; the picks go back only while no
        // impulse changed the competitor meanwhile.
        const CompetitorType fixed = RunTODFix(copy, row, 1, this);
        // Nothing picked: nothing to write back, and no message.
        if (!(fixed == copy) && WriteBackIfUnchanged(comp, copy.ChangeStamp, fixed))
            StampCompetitorChange(comp);
        MainWindowViewsInUse().RefreshCompetitorGrid();
    }
    LOG_CATCH(unit, 7198)
}

void TMainForm::ShowTimeEntry(int runNumber, const QString& caption)
{
    // One window serves all the time entry commands, so number and caption are set again at each
    // opening. The position follows the main window: at x 100 and y 50 the entry window goes to
    // 643, 50.
    TTimeEntryForm* entry = TimeEntryForm();
    if (!entry)
        return;
    entry->SetRunNumber(runNumber);
    entry->setWindowTitle(caption);
    ShowModeless(entry);
    entry->move(x() + 543, y());
}

void TMainForm::AssignTimes1Click()
{
    try {
        // With one run, or none set, there is nothing to ask and run 1 is taken. Otherwise a
        // result below 1 from AskWhichRun ends the command without opening a window.
        if (CurrentHalf().NonComp.Header.NumRuns <= 1) {
            ShowTimeEntry(1, QStringLiteral("Time Entry"));
            return;
        }
        const int run = AskWhichRun(this);
        if (run < 1)
            return;
        ShowTimeEntry(run, QStringLiteral("Time Entry - Run ") + QString::number(run));
    }
    LOG_CATCH(unit, 7199)
}

// Time-of-day entries use two-digit numbers: the tens give the run, the units 1 for start and 2
// for finish. So 11 is the start of run 1 and 22 the finish of run 2, distinct from the plain run
// numbers AssignTimes1Click passes.
void TMainForm::Start1Click()
{
    try {
        ShowTimeEntry(11, QStringLiteral("Time of Day Entry - Start 1st Run"));
    }
    LOG_CATCH(unit, 7200)
}

void TMainForm::Finish1Click()
{
    try {
        ShowTimeEntry(12, QStringLiteral("Time of Day Entry - Finish 1st Run"));
    }
    LOG_CATCH(unit, 7201)
}

void TMainForm::forStartRun21Click()
{
    try {
        ShowTimeEntry(21, QStringLiteral("Time of Day Entry - Start 2nd Run"));
    }
    LOG_CATCH(unit, 7202)
}

void TMainForm::Finishof2ndRunpursuit1Click()
{
    try {
        ShowTimeEntry(22, QStringLiteral("Time of Day Entry - Finish 2nd Run"));
    }
    LOG_CATCH(unit, 7203)
}
