/*
 * Tests the main window's basic shape, the services installed at program start and the message
 * boxes shown through QtPrompt. The box tests answer a modal box from inside its own event loop:
 * Answer() queues a callback, the prompt call then blocks, and the callback records the box and
 * presses a button. Answer() therefore has to come before each prompt call, and the recorded
 * fields are read after that call returns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <functional>

#include "app/MainForm.h"
#include "app/ProgramStart.h"
#include "app/QtPrompt.h"
#include "core/CoreHooks.h"
#include "core/Prompt.h"
#include "tests/support/GlobalsFixture.h"
#include "timing/screens/TimingScreenRegistry.h"

namespace {

class MainFormTest : public GlobalsTest {};

TEST_F(MainFormTest, WindowIsTitledAndReachableWhileItLives)
{
    EXPECT_EQ(MainForm(), nullptr);
    {
        TMainForm form;
        EXPECT_EQ(MainForm(), &form);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Tindrel"));
        EXPECT_NE(form.findChild<QStatusBar*>(), nullptr);
        EXPECT_NE(form.centralWidget(), nullptr);
        form.show();
        EXPECT_TRUE(form.isVisible());
    }
    EXPECT_EQ(MainForm(), nullptr);
}

TEST_F(MainFormTest, StartUpInstallsIdentityPromptAndTimingScreens)
{
    SetApplicationIdentity();
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Tindrel"));
    EXPECT_EQ(QCoreApplication::organizationName(), QStringLiteral("Harrowmeade"));

    InstallWindowServices();
    // A dynamic_cast on a pointer gives null for another type, so the same expression tells
    // whether the Qt prompt is the installed one, here and again after removal.
    EXPECT_NE(dynamic_cast<QtPrompt*>(&Prompt()), nullptr);
    // The cast yields the address of the TimingScreenQuery base, so both sides compare the same
    // kind of pointer.
    EXPECT_EQ(&TimingScreens(), static_cast<TimingScreenQuery*>(&TimingScreenWindows()));

    RemoveWindowServices();
    EXPECT_EQ(dynamic_cast<QtPrompt*>(&Prompt()), nullptr);
    EXPECT_NE(&TimingScreens(), static_cast<TimingScreenQuery*>(&TimingScreenWindows()));
}

TEST(QtPromptText, CarriageReturnsBecomeLineBreaksOnly)
{
    EXPECT_EQ(PromptDisplayText(QStringLiteral("Tindrel Software\r\rProgram is already running.")),
              QStringLiteral("Tindrel Software\n\nProgram is already running."));
    // A CR LF pair counts as one break, while the two lone carriage returns above give two.
    EXPECT_EQ(PromptDisplayText(QStringLiteral("a\r\nb\nc")), QStringLiteral("a\nb\nc"));
    EXPECT_EQ(PromptDisplayText(QStringLiteral("  <b>x</b> & y  ")), QStringLiteral("  <b>x</b> & y  "));
}

// Shows a box through QtPrompt, looks at it while it is open and presses the
// given button.
class QtPromptBoxTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetApplicationIdentity();
    }
    void Answer(QMessageBox::StandardButton press)
    {
        // A zero timer fires once an event loop runs, which here is the loop of the modal box
        // opened after Answer() returns.
        QTimer::singleShot(0, [this, press] {
            QMessageBox* box = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
                    box = b;
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(QApplication::activeModalWidget(), box);
            // Everything is copied into the fixture before the click, since the box closes with it
            // and the test looks at the values afterwards.
            title = box->windowTitle();
            text = box->text();
            format = box->textFormat();
            icon = box->icon();
            buttons = box->standardButtons();
            box->button(press)->click();
        });
    }
    QtPrompt qtPrompt;
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

TEST_F(QtPromptBoxTest, BoxesShowTextExactlyWithTheirButtons)
{
    Answer(QMessageBox::Ok);
    qtPrompt.Error(QStringLiteral("Unable to write to the Default folder.\r<x>"));
    EXPECT_EQ(title, QStringLiteral("Tindrel"));
    EXPECT_EQ(text, QStringLiteral("Unable to write to the Default folder.\n<x>"));
    // Plain text keeps Qt from reading the "<x>" in the message as markup.
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    Answer(QMessageBox::Ok);
    qtPrompt.Information(QStringLiteral("i"));
    EXPECT_EQ(icon, QMessageBox::Information);
    Answer(QMessageBox::Ok);
    qtPrompt.Warning(QStringLiteral("w"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST_F(QtPromptBoxTest, QuestionsAnswerByTheButtonPressed)
{
    Answer(QMessageBox::Yes);
    EXPECT_TRUE(qtPrompt.Confirm(QStringLiteral("Close anyway?")));
    // Still holds what the callback recorded from the box just answered; the next Answer()
    // overwrites it.
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
    Answer(QMessageBox::No);
    EXPECT_FALSE(qtPrompt.Confirm(QStringLiteral("Close anyway?")));

    Answer(QMessageBox::Ok);
    EXPECT_TRUE(qtPrompt.WarningOkCancel(QStringLiteral("Go on?")));
    EXPECT_EQ(buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(icon, QMessageBox::Warning);
    Answer(QMessageBox::Cancel);
    EXPECT_FALSE(qtPrompt.WarningOkCancel(QStringLiteral("Go on?")));
}

}  // namespace
