/*
 * Checks what happens when an exception leaves a Qt event handler. The first test starts a
 * separate program, once with logging on and once off, and judges it by its exit code and printed
 * output. The second calls GuardedNotify in this process with a target that throws on request,
 * then reads the error log directly.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <stdexcept>

#include "app/MainForm.h"
#include "app/TindrelApplication.h"
#include "core/ErrorLog.h"
#include "tests/support/GlobalsFixture.h"

namespace {

struct ChildRun {
    // Stays -1 when the child does not start or finish in time, so the tests' check for 0 fails.
    int exitCode = -1;
    QString out;
};

ChildRun runNotifyChild(const char* logging)
{
    QProcess child;
    child.start(QStringLiteral(TINDREL_NOTIFY_CHILD), {QString::fromLatin1(logging)});
    ChildRun run;
    // False after 20 seconds or when the child never started; the output is then left empty.
    if (!child.waitForFinished(20000))
        return run;
    run.exitCode = child.exitCode();
    run.out = QString::fromUtf8(child.readAllStandardOutput());
    return run;
}

TEST(GlobalExceptionHandler, APostedEventThatThrowsIsLoggedOnceAndTheNextEventRuns)
{
    const ChildRun on = runNotifyChild("on");
    ASSERT_EQ(on.exitCode, 0) << on.out.toStdString();
    EXPECT_TRUE(on.out.contains(QStringLiteral("next event\n")));
    EXPECT_TRUE(on.out.contains(QStringLiteral("count 1\n")));
    // The time of day varies, so only its digits are matched. The carriage return before the
    // bracket ends the entry.
    const QRegularExpression entry(
        QStringLiteral("log \\[Main 3471  Global Exception!!! std::runtime_error \\d\\d:\\d\\d:\\d\\d\r\\]"));
    EXPECT_TRUE(entry.match(on.out).hasMatch()) << on.out.toStdString();

    // With logging off nothing is recorded, and the program still goes on.
    const ChildRun off = runNotifyChild("off");
    ASSERT_EQ(off.exitCode, 0) << off.out.toStdString();
    EXPECT_TRUE(off.out.contains(QStringLiteral("next event\n")));
    EXPECT_TRUE(off.out.contains(QStringLiteral("count 0\n")));
    EXPECT_TRUE(off.out.contains(QStringLiteral("log []")));
}

class GuardedDispatchTest : public GlobalsTest {
protected:
    void TearDown() override
    {
        // The test leaves its last handler installed, and that one throws, so it is removed before
        // the globals are torn down.
        SetApplicationExceptionHandler(nullptr);
        GlobalsTest::TearDown();
    }
};

// The event type picks the outcome: User throws a standard exception, User + 1 throws a plain int,
// and User + 2 is counted and accepted.
class Target : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("boom");
        if (e->type() == QEvent::Type(QEvent::User + 1))
            throw 42;
        if (e->type() == QEvent::Type(QEvent::User + 2)) {
            ++handled;
            return true;
        }
        return QObject::event(e);
    }
    int handled = 0;
};

TEST_F(GuardedDispatchTest, TheMainWindowsHandlerLogsClassNamesAndAThrowingHandlerIsSwallowed)
{
    SetErrorLoggingOn(true);
    SetApplicationExceptionHandler(&TMainForm::GlobalExceptionHandler);
    Target target;
    QEvent thrown(QEvent::User), unknown(QEvent::Type(QEvent::User + 1)), fine(QEvent::Type(QEvent::User + 2));
    EXPECT_FALSE(TindrelApplication::GuardedNotify(*qApp, &target, &thrown));
    EXPECT_FALSE(TindrelApplication::GuardedNotify(*qApp, &target, &unknown));
    EXPECT_TRUE(TindrelApplication::GuardedNotify(*qApp, &target, &fine));
    EXPECT_EQ(target.handled, 1);
    EXPECT_EQ(ErrorCount(), 2);
    const QStringList entries = ErrorLogText().split(QLatin1Char('\r'), Qt::SkipEmptyParts);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0].startsWith(QStringLiteral("Main 3471  Global Exception!!! std::runtime_error ")));
    // An int has no exception class to name, so the entry says unknown.
    EXPECT_TRUE(entries[1].startsWith(QStringLiteral("Main 3471  Global Exception!!! unknown ")));

    // This handler logs nothing and throws itself: the call still returns false and the count
    // stays at 2.
    SetApplicationExceptionHandler([](const std::exception*) { throw std::logic_error("handler"); });
    EXPECT_FALSE(TindrelApplication::GuardedNotify(*qApp, &target, &thrown));
    EXPECT_EQ(ErrorCount(), 2);
}

}  // namespace
