/*
 * Surrounds one TimingSession with a test clock and recorders, and gives the tests short calls for
 * typing a bib, queueing impulses and reading results. SetUp() fills the half and installs the
 * replacements before it creates the session. TearDown() goes the other way and destroys the
 * session before the replacements are reset. The prompts shown are compared with those announced
 * through ExpectPrompt().
 */
#include "tests/timing/screens/logic/SessionFixture.h"

#include "core/Prompt.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/input/TimingSetup.h"

void RecordingOutputs::ResultToScoreboard(int board, const QString& bib, int place, int32_t ms, int course)
{
    // One line of text per call, so a test can compare the order and the arguments of calls in a
    // single list.
    calls << QStringLiteral("board %1 bib %2 place %3 ms %4 course %5")
                 .arg(board)
                 .arg(bib)
                 .arg(place)
                 .arg(ms)
                 .arg(course);
}

void RecordingOutputs::ScoreboardCountFrom(int board, const QString& bib, int32_t startMs, int course)
{
    calls << QStringLiteral("count %1 bib %2 from %3 course %4").arg(board).arg(bib).arg(startMs).arg(course);
}

QStringList RecordingOutputs::With(const QString& prefix) const
{
    QStringList out;
    // Matches the start of the line and keeps the call order; the prefix "count" leaves out the
    // "board" lines.
    for (const QString& c : calls)
        if (c.startsWith(prefix))
            out << c;
    return out;
}

QStringList RecordingFisLive::Sent() const
{
    QStringList out;
    // Leaves out the messages that begin with "prepare".
    for (const QString& m : messages)
        if (!m.startsWith(QStringLiteral("prepare")))
            out << m;
    return out;
}

bool SessionScreens::Mine(TimingScreen screen) const
{
    if (!session)
        return false;
    // The session stands for one of the two timing screens, chosen by its flavour. Without a
    // session neither is its own.
    return screen == (session->Flavour.ThreeRun() ? TimingScreen::ThreeRun : TimingScreen::SingleCourse);
}

bool SessionScreens::Showing(TimingScreen screen) const
{
    // The session's own screen comes first, so otherShowing cannot make a closed session look
    // open. It affects just the other of the two timing screens.
    if (Mine(screen))
        return session->Showing;
    if (otherShowing && session && (screen == TimingScreen::SingleCourse || screen == TimingScreen::ThreeRun))
        return true;
    return false;
}

int SessionScreens::SingleCourseRunNumber() const
{
    // A three-run session gives 0 here, the same as no session.
    if (session && !session->Flavour.ThreeRun())
        return session->RunNumber;
    return 0;
}

SessionTest::SessionTest(ScreenKind kind, int numRuns) : HalfTest(numRuns), kind_(kind) {}

void SessionTest::SetUp()
{
    HalfTest::SetUp();
    SexType& half = Half();
    // Bib and slot number are the same from 1 to 6, and tests use one for the other.
    for (int i = 1; i <= 6; ++i) {
        CompetitorType& c = Append();
        c.Bib = QString::number(i);
        c.Name = QStringLiteral("Name %1").arg(i);
        c.Team = QStringLiteral("T%1").arg(i);
    }
    // Changes which bib follows 3 in run 1.
    half.Comps[3].SnowSeed = true;
    HeaderDataType& h = H();
    h.NumIntervals = 2;
    h.STData.STNumSTs = 1;
    h.STData.STLength[1] = 10000;
    for (int r = 1; r <= 3; ++r) {
        // The run number ends the code, for example FA2 in run 2, so a test can tell which run's
        // forerunner it reads.
        half.NonComp.RunData[r].Forunner[1] = {QStringLiteral("Fore, A"), QString(), QStringLiteral("FA%1").arg(r)};
        half.NonComp.RunData[r].Forunner[2] = {QStringLiteral("Fore, B"), QString(), QStringLiteral("FB%1").arg(r)};
    }

    SetTimingScreenClock(&clock);
    SetTimingOutputs(&outputs);
    SetFisLive(&fis);
    // Reads the clock at each call, so a test that moves clock.Ms moves the queue's time too.
    TimingQueue().SetClock([this] { return clock.Ms; });
    session = std::make_unique<TimingSession>(kind_);
    screens.session = session.get();
    SetTimingScreens(&screens);
}

void SessionTest::TearDown()
{
    int shown = 0;
    // Beeps are recorded with the prompts but do not count as questions or warnings.
    for (const auto& s : prompt.shown)
        if (s.kind != QStringLiteral("beep"))
            ++shown;
    EXPECT_EQ(shown, expectedPrompts_) << "questions and warnings: " << prompt.Texts().join(" | ").toStdString();
    // Withdrawn before the session is destroyed, because screens holds a plain pointer to it.
    SetTimingScreens(nullptr);
    session.reset();
    ResetTimingSeams();
    HalfTest::TearDown();
}

void SessionTest::ShowRun(int run, bool timerSet)
{
    session->RunNumber = run;
    // Noted before the show, so that Log() begins with the header the show writes.
    logStart = TimingLogCount();
    session->Show(timerSet);
}

void SessionTest::Queue(int channel, int64_t micro, int input)
{
    // An input of 0 stands for the same number as the channel.
    TimingQueue().AddTime(channel, 0, micro, input != 0 ? input : channel);
}

void SessionTest::Impulse(int channel, int64_t micro, int input)
{
    Queue(channel, micro, input);
    session->Tick();
}

void SessionTest::TypeStartBib(const QString& bib)
{
    // The text goes in between the start and the end of the edit. Leaving the grid is the step
    // that acts on it and may ask a question.
    session->BeginStartBibEdit();
    session->StartBibCell = bib;
    session->StartGridExit();
}

QStringList SessionTest::Log() const { return TimingLogLines().mid(logStart); }

QString SessionTest::Action(int sequence) { return TimingQueue().TimesGrid().Row(sequence).Action; }

std::string SessionTest::OnCourseText() const
{
    QStringList out;
    for (const QString& b : session->OnCourse)
        out << (b.isEmpty() ? QStringLiteral("-") : b);
    return out.join(QLatin1Char(' ')).toStdString();
}

void SessionTest::ExpectPrompt(bool answer)
{
    // Call this once for each question before the step that asks it: it both queues the answer and
    // raises the count checked in TearDown().
    ++expectedPrompts_;
    prompt.QueueAnswer(answer);
}
