/*
 * Tests the table that drives the creation of the program's long-lived windows, and the call that
 * destroys them again. An entry pairs a class name with a function that returns the global window
 * and an optional creation step, so the tests walk the table and compare it with what creation
 * left behind. One test swaps the creation steps for recording wrappers, one of which throws, to
 * show that a failure is logged and does not stop the rest. The windows are process-wide globals,
 * so the fixture destroys them after each test.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QSet>
#include <QWidget>
#include <stdexcept>

#include "app/AboutBox.h"
#include "app/LongLivedWindows.h"
#include "app/MainForm.h"
#include "app/TindrelApplication.h"
#include "core/CoreHooks.h"
#include "core/ErrorLog.h"
#include "tests/support/GlobalsFixture.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/screens/SingleCourseForm.h"
#include "timing/screens/ThreeRunTimingForm.h"
#include "timing/screens/TimingScreenRegistry.h"

namespace {

class LongLivedWindowsTest : public GlobalsTest {
protected:
    void TearDown() override
    {
        // Done before the base fixture tears down, because the windows and the exception handler
        // are globals that would otherwise carry over into the next test. One test has already
        // destroyed the windows when it gets here, so a second call has to be harmless.
        DestroyLongLivedWindows();
        SetApplicationExceptionHandler(nullptr);
        GlobalsTest::TearDown();
    }
};

TEST_F(LongLivedWindowsTest, TableHoldsTheSeventyNineWindowsInOrder)
{
    const auto& table = LongLivedWindowTable();
    ASSERT_EQ(table.size(), 79u);
    EXPECT_EQ(table.front().ClassName, QStringLiteral("TMainForm"));
    EXPECT_EQ(table[2].ClassName, QStringLiteral("TAboutBox"));
    EXPECT_EQ(table[7].ClassName, QStringLiteral("TTimingTestForm"));
    EXPECT_EQ(table[41].ClassName, QStringLiteral("TNotesForm"));
    EXPECT_EQ(table.back().ClassName, QStringLiteral("TDSLogoExplanationForm"));
    QSet<QString> names;
    for (const auto& e : table)
        names.insert(e.ClassName);
    // A set drops duplicates, so 79 distinct names prove that no class is listed twice.
    EXPECT_EQ(names.size(), 79);
    EXPECT_FALSE(names.contains(QStringLiteral("TThreeRunTimingForm")));
}

TEST_F(LongLivedWindowsTest, EveryGlobalExistsInTableOrderAndGoesAtTheEnd)
{
    const auto& table = LongLivedWindowTable();
    EXPECT_EQ(MainForm(), nullptr);
    CreateLongLivedWindows();
    QStringList expected;
    for (const auto& e : table) {
        expected << e.ClassName;
        QWidget* w = e.Global();
        ASSERT_NE(w, nullptr) << e.ClassName.toStdString();
        EXPECT_EQ(QString::fromUtf8(w->metaObject()->className()), e.ClassName);
        // Only the main window ends the message loop when it closes.
        EXPECT_EQ(w->testAttribute(Qt::WA_QuitOnClose), e.ClassName == QLatin1String("TMainForm"))
            << e.ClassName.toStdString();
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_EQ(LongLivedWindowsCreated(), expected);
    // The main window's and the About window's creation logic ran.
    EXPECT_EQ(AboutBox()->SeasonLabel->text(), QStringLiteral("2026 / 27"));
    EXPECT_EQ(MainForm()->CompGridColWidths[3], 130);
    // The single-course screen is known to the race library: it exists and
    // does not show. The three-run screen waits until three-run timing
    // first opens.
    EXPECT_EQ(TimingScreenWindows().Window(TimingScreen::SingleCourse), SingleCourseForm());
    EXPECT_FALSE(TimingScreenWindows().Showing(TimingScreen::SingleCourse));
    EXPECT_EQ(ThreeRunTimingForm(), nullptr);
    EXPECT_FALSE(TimingScreenWindows().Exists(TimingScreen::ThreeRun));

    // Globals that make their window on first use are not asked again here.
    DestroyLongLivedWindows();
    EXPECT_EQ(MainForm(), nullptr);
    EXPECT_EQ(AboutBox(), nullptr);
    EXPECT_EQ(TimingTestForm(), nullptr);
    EXPECT_EQ(SingleCourseForm(), nullptr);
    EXPECT_TRUE(LongLivedWindowsCreated().isEmpty());
}

TEST_F(LongLivedWindowsTest, AThrowingCreationIsLoggedAndEveryWindowStillExists)
{
    SetErrorLoggingOn(true);
    std::vector<LongLivedWindowEntry> table = LongLivedWindowTable();
    std::vector<QString> formCreates;
    for (auto& e : table) {
        // Copied out before the entry is overwritten; calling e.FormCreate from inside the wrapper
        // would call the wrapper again. It may be empty, hence the test before the call.
        const auto inner = e.FormCreate;
        const QString name = e.ClassName;
        e.FormCreate = [inner, name, &formCreates](QWidget* w) {
            formCreates.push_back(name);
            if (name == QLatin1String("TTimingTestForm"))
                throw std::runtime_error("creation failed");
            if (inner)
                inner(w);
        };
    }
    CreateLongLivedWindows(table);
    // The throwing window stands at index 7, so a count of 79 means that the 71 steps after it
    // still ran.
    ASSERT_EQ(formCreates.size(), 79u);
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(formCreates[i], table[i].ClassName);
        EXPECT_NE(table[i].Global(), nullptr) << table[i].ClassName.toStdString();
    }
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(ErrorLogText().startsWith(QStringLiteral("Tindrel 2 std::runtime_error ")));
    EXPECT_NE(TimingTestForm(), nullptr);
}

}  // namespace
