#pragma once
// A single-course timing screen fed by a real timer line: the ALGE TdC 8000
// Plus on a pseudo-terminal opened by the timing set-up, the main window
// whose "&1st Run" opens the screen offscreen, and lines written into the
// master end while the screen's own 100 ms timer runs. The race is saved in
// the test's own data folder.

#include <gtest/gtest.h>

#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/MainForm.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "platform/SerialPortList.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TimingSetupStartUp.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/input/TimingSetup.h"
#include "timing/screens/SingleCourseForm.h"
#include "timing/screens/TimingScreenRegistry.h"

class AlgeTimerScreenTest : public HalfTest {
protected:
    AlgeTimerScreenTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        AssignDataPath(dir.path());
        Defaults().CurrentRace = dir.filePath(QStringLiteral("u12.Tindrel"));
        ASSERT_TRUE(pty.OpenAsOnlySerialPort());
        TimingScreenWindows().Clear();
        SetTimingScreens(&TimingScreenWindows());

        // The timer: looked up by its name in the list of timer types.
        const int type = TimerTypeListItems().indexOf(TimerName());
        ASSERT_GT(type, 0);
        Defaults().TimingData.TimerSerialPort = 65;
        Defaults().TimingData.TimerIndex = static_cast<int8_t>(type);
        Defaults().TimingData.TimerMapping = ExternalTimers[type].DefaultMapping;
        MapTimer(Defaults().TimingData.TimerMapping);
        setup = std::make_unique<TTimingTestForm>();
        LoadTimingSetup(*setup);
        setup->Initialize();
        ASSERT_TRUE(setup->Ports.TimerSerial.IsOpen());
        screen = std::make_unique<TSingleCourseForm>();
        form = std::make_unique<TMainForm>();
    }
    void TearDown() override
    {
        if (screen && screen->isVisible()) {
            prompt.QueueAnswer(true);
            screen->close();
        }
        form.reset();
        screen.reset();
        setup.reset();
        TimingScreenWindows().Clear();
        HalfTest::TearDown();
    }
    // The timer type on the line (the ALGE unless a test plugs in another).
    virtual QString TimerName() const { return QStringLiteral("ALGE TdC8000 Plus (9600)"); }
    // The single-course mapping of the timer as the operator set it up (the
    // timer type's default unless a test maps more inputs).
    virtual void MapTimer(TimerMappingType& /*mapping*/) {}

    int SlotOf(int bib) const
    {
        for (int i = 1; i <= Half().NumberComps; ++i)
            if (Half().Comps[i].Bib == QString::number(bib))
                return i;
        return 0;
    }
    // "&1st Run" as the user chooses it.
    void OpenFirstRun()
    {
        form->FirstRunTiming->trigger();
        ASSERT_TRUE(WaitFor([this] { return screen->isVisible() && screen->Timer1.isActive(); }));
    }
    void TypeAtStart(const QString& bib)
    {
        QTest::keyClicks(screen->StartGrid, bib);
        QTest::keyClick(screen->StartGrid, Qt::Key_Return);
    }
    // One line written as the timer writes it, then wait until the screen's
    // poll has taken every event queued.
    void Write(const QString& line)
    {
        const int32_t before = TimingQueue().TimeSequence();
        pty.Write(line.toLatin1() + '\r');
        const bool impulse = line.contains(QLatin1String(" C"));
        if (!impulse)
            return;
        ASSERT_TRUE(WaitFor([before] { return TimingQueue().TimeSequence() > before; })) << line.toStdString();
        ASSERT_TRUE(WaitFor([this] { return screen->Session.TimeSequence >= TimingQueue().TimeSequence(); }))
            << line.toStdString();
    }
    // The line the timer writes for an impulse of bib on channel
    // c<channel>, seconds after 10:00:00.
    static QString Line(int bib, int channel, int seconds)
    {
        return QStringLiteral(" %1 C%2  10:%3:%4.0000 00")
            .arg(bib, 4, 10, QLatin1Char('0'))
            .arg(channel)
            .arg(seconds / 60, 2, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    }
    // The lines of the real recording of one run (alge-tdc8001/u12-run1.txt),
    // without their CR.
    static QStringList RecordingLines()
    {
        QFile file(QStringLiteral(TINDREL_TEST_DATA "/alge-tdc8001/u12-run1.txt"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString& line : lines)
            line.remove(QLatin1Char('\r'));
        return lines;
    }
    QString ActionOf(int sequence) const { return TimingQueue().TimesGrid().Row(sequence).Action; }

    QTemporaryDir dir;
    PtyPair pty;
    std::unique_ptr<TTimingTestForm> setup;
    std::unique_ptr<TSingleCourseForm> screen;
    std::unique_ptr<TMainForm> form;
};
