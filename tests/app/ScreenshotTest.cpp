// Pictures of the main window for the documentation: an alpine two-run race
// and a cross-country race, the competitors and the header sheets, and the
// competitors of an alpine race after the automatic draw. Runs only
// when TINDREL_SCREENSHOT_DIR names a folder (under Xvfb, as the README
// says); otherwise skipped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/AboutBox.h"
#include "app/MainForm.h"
#include "competitors/AssignBibsForm.h"
#include "core/CompetitorLists.h"
#include "core/Defaults.h"
#include "core/RaceFileReader.h"
#include "core/RaceStore.h"
#include "scoring/ProgramRandom.h"
#include "tests/app/ScreenshotField.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/ScrollAreaFit.h"
#include "timing/screens/SingleCourseForm.h"
#include "timing/screens/TimingScreenRegistry.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {

class ScreenshotTest : public HalfTest {
protected:
    ScreenshotTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        folder = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
    }
    // The fixture's header with a field of 24 competitors.
    void Load(const char* file)
    {
        ASSERT_TRUE(LoadRaceFile(QStringLiteral(TINDREL_TEST_DATA "/") + QLatin1String(file)));
        SexType& half = CurrentHalf();
        half.NumberComps = 0;
        const int n = ScreenshotFieldSize;
        for (int i = 0; i < n; ++i) {
            CompetitorType& c = AddScreenshotCompetitor(half, i);
            c.MastersSex = QLatin1Char('F');
            const bool xc = half.NonComp.Header.XC;
            const int64_t base = xc ? 1690000 : 58000;
            if (xc) {
                c.XCSeed = QString::number(1 + (i * 5) % n);
                for (int k = 1; k <= 3; ++k)
                    c.XCPoints[k] = 4120 + 173 * i;
            }
            if (i == 5) {
                c.Time[1].Status = 2;  // DNF
                c.Time[1].MicroStart = TenOClock;
                continue;
            }
            SetRunMs(c, 1, base + 373 * ((i * 7) % n) + 41 * i);
            if (xc) {
                // Interval start every 30 seconds from 10:00.
                c.Time[1].AssStart = static_cast<int32_t>(TenOClock / 1000 + 30000 * i);
                c.Time[1].MicroStart += 30000000LL * i;
                c.Time[1].MicroFinish += 30000000LL * i;
            }
            if (!half.NonComp.Header.XC && i != 11)
                SetRunMs(c, 2, base + 1900 + 291 * ((i * 5) % n) + 17 * i);
        }
        half.NumberHidden = 0;
    }
    // The main window at the size it opens at, on its Competitors tab, drawn
    // without showing it: showing the window runs the program's start-up
    // sequence.
    static void Prepare(TMainForm& form)
    {
        form.FormCreate();
        form.resize(1024, 700);
        RefreshMainWindow(CurrentHalf());
        form.setAttribute(Qt::WA_DontShowOnScreen);
        form.ensurePolished();
        form.PageControl1->setCurrentWidget(form.TabSheetCompetitors);
    }
    void Shoot(const char* file, const char* picture)
    {
        Load(file);
        Defaults().CurrentRace = QStringLiteral("/home/timer/Races/") + QLatin1String(file);
        TAboutBox about;
        about.FormCreate();
        TMainForm form;
        Prepare(form);
        QTest::qWait(100);
        ASSERT_TRUE(form.grab().save(QDir(folder).filePath(QLatin1String(picture) + QStringLiteral(".png"))));
        form.PageControl1->setCurrentWidget(form.TabSheetHeader);
        QTest::qWait(100);
        form.grab();
        for (QScrollArea* area : form.TabSheetHeader->findChildren<QScrollArea*>())
            ShowScrollBarsAsOnScreen(*area);
        QTest::qWait(50);
        ASSERT_TRUE(form.grab().save(QDir(folder).filePath(QLatin1String(picture) + QStringLiteral("-header.png"))));
    }
    QString folder;
};

TEST_F(ScreenshotTest, AlpineGridAfterTheAutomaticDraw)
{
    if (folder.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR not set";
    // The field before the race: no runs, the top seed of 8 among 24.
    Load("roundtrip-alpine.Tindrel");
    SexType& half = CurrentHalf();
    half.NonComp.Header.NumInTopSeed = 8;
    for (int i = 1; i <= half.NumberComps; ++i) {
        half.Comps[i].Time = CompetitorType().Time;
        half.Comps[i].Bib.clear();
        half.Comps[i].StartNumber.clear();
    }
    Defaults().CurrentRace = QStringLiteral("/home/timer/Races/roundtrip-alpine.Tindrel");
    TAboutBox about;
    about.FormCreate();
    TMainForm form;
    Prepare(form);
    QTest::qWait(50);

    // The draw as the user runs it, bib 13 left out in the Assign Bibs window.
    SeedProgramRandom(7);
    prompt.QueueAnswer(true);
    QTimer driver;
    driver.setInterval(0);
    QObject::connect(&driver, &QTimer::timeout, [] {
        if (auto* bibs = qobject_cast<TAssignBibsForm*>(QApplication::activeModalWidget())) {
            bibs->AvailableBibs->item(12)->setCheckState(Qt::Unchecked);
            bibs->OKButton->click();
        }
    });
    driver.start();
    form.AutomaticallyAssignBibsStartNumbers1Click();
    driver.stop();
    ASSERT_EQ(half.Comps[1].StartNumber, "1");
    ASSERT_FALSE(half.Comps[half.NumberComps].Bib.isEmpty());
    QTest::qWait(100);
    ASSERT_TRUE(form.grab().save(QDir(folder).filePath(QStringLiteral("competitors-after-draw.png"))));
}

TEST_F(ScreenshotTest, AlpineTwoRunsAndCrossCountry)
{
    if (folder.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR not set";
    Shoot("roundtrip-alpine.Tindrel", "main-window-alpine");
    Shoot("roundtrip-cross-country.Tindrel", "main-window-cross-country");
}

// The single-course timing screen in the middle of run 2: three on course
// with intermediates, finishers, the leaders and a DNF.
TEST_F(ScreenshotTest, SingleCourseTimingMidRun)
{
    if (folder.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR not set";
    Load("roundtrip-alpine.Tindrel");
    SexType& half = CurrentHalf();
    half.NonComp.Header.NumIntervals = 2;
    for (int i = 1; i <= half.NumberComps; ++i)
        half.Comps[i].Time[2] = TimeType();
    struct Clock : TimingClock {
        int32_t Ms = 36000 * 1000 + 600000;
        int32_t TimeOfDayMs() const override { return Ms; }
    } clock;
    SetTimingScreenClock(&clock);
    TimingScreenWindows().Clear();
    SetTimingScreens(&TimingScreenWindows());
    TAboutBox about;
    about.FormCreate();
    TMainForm form;
    Prepare(form);
    TSingleCourseForm screen;
    screen.RunNumber = 2;
    screen.resize(1000, 680);
    screen.setAttribute(Qt::WA_DontShowOnScreen);
    screen.show();
    QTest::qWait(50);
    TimingSession& s = screen.Session;
    const auto at = [&](int64_t seconds) {
        clock.Ms = static_cast<int32_t>(36000 * 1000 + seconds * 1000);
        return TenOClock + seconds * 1000000 + 37 * (seconds % 97) * 1000;
    };
    const auto start = [&](int bib, int64_t t) {
        s.StartBibCell = QString::number(bib);
        s.CommitStartBib();
        s.StartReceived(0, clock.Ms, at(t));
    };
    // Nine finishers a minute apart, one of them out as DNF on course.
    for (int bib = 1; bib <= 9; ++bib) {
        if (bib == 6)
            continue;
        start(bib, 600 + 40 * bib);
        s.IntermediateReceived(0, 1, at(600 + 40 * bib + 21));
        s.IntermediateReceived(0, 2, at(600 + 40 * bib + 39));
        s.FinishReceived(0, at(600 + 40 * bib + 58 + bib % 4));
    }
    start(6, 1000);
    s.CompetitorPopUpAction(2, 7, QStringLiteral("6"), 1);
    // Three on course, the first two past their intermediates.
    start(10, 1100);
    s.IntermediateReceived(0, 1, at(1121));
    s.IntermediateReceived(0, 2, at(1140));
    start(11, 1130);
    s.IntermediateReceived(0, 1, at(1152));
    start(12, 1150);
    s.StartBibCell = QStringLiteral("13");
    s.CommitStartBib();
    at(1163);
    for (int i = 0; i < 4; ++i)
        screen.tick();
    screen.RedrawAll();
    QTest::qWait(100);
    ASSERT_TRUE(screen.grab().save(QDir(folder).filePath(QStringLiteral("single-course-timing.png"))));
    screen.Session.OnCourse = {};
    screen.close();
    SetTimingScreenClock(nullptr);
}

}  // namespace
