/*
 * Drives a modal text prompt from inside its own event loop, and checks its layout arithmetic
 * without any window. Run queues a zero-delay timer and then makes the blocking call; the timer
 * finds the active modal dialog and hands it to the test's callback, which edits the text and ends
 * the dialog. The outcome comes back as the returned bool and through the QString passed in. Child
 * widgets are found by object name, so those names are part of what the tests rely on.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "core/ErrorLog.h"
#include "scoring/windows/InputTextDialog.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class InputTextDialogTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
    }
    // Runs the dialog; once it shows, act gets it.
    bool Run(QString& text, int maxLength, std::function<void(QDialog*)> act)
    {
        bool acted = false;
        // Must be queued before the call below, which returns only when the dialog has ended. That
        // keeps the captured references valid, and it also means act has to close the dialog.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            acted = true;
            act(dialog);
        });
        const bool result = InputTextDialog(
            QStringLiteral("Name for Report"),
            QStringLiteral("Name (max 20 characters, invalid characters will be removed)"), text, maxLength);
        // Fails the test if act never ran, since the checks inside it would otherwise be missed in
        // silence.
        EXPECT_TRUE(acted);
        return result;
    }
};

TEST_F(InputTextDialogTest, OKTakesTheEditedText)
{
    QString text = QStringLiteral("Old");
    const bool ok = Run(text, 20, [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Name for Report"));
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("Edit"));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QStringLiteral("Old"));
        EXPECT_EQ(edit->selectedText(), QStringLiteral("Old"));
        EXPECT_EQ(edit->maxLength(), 20);
        EXPECT_TRUE(d->findChild<QLabel*>(QStringLiteral("Prompt"))->wordWrap());
        edit->setText(QStringLiteral("Results Men"));
        d->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, QStringLiteral("Results Men"));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(InputTextDialogTest, CancelEscapeOrCloseKeepTheText)
{
    // QDialog answers Escape with reject(), so the third entry covers that key without needing
    // keyboard focus.
    const std::function<void(QDialog*)> endings[] = {
        [](QDialog* d) { d->findChild<QPushButton*>(QStringLiteral("CancelButton"))->click(); },
        [](QDialog* d) { d->close(); },
        [](QDialog* d) { d->reject(); },
    };
    for (const auto& end : endings) {
        QString text = QStringLiteral("Keep");
        const bool ok = Run(text, 20, [&](QDialog* d) {
            // Changes the box first, so that a text still reading Keep shows the edit was dropped.
            d->findChild<QLineEdit*>(QStringLiteral("Edit"))->setText(QStringLiteral("Typed"));
            end(d);
        });
        EXPECT_FALSE(ok);
        EXPECT_EQ(text, QStringLiteral("Keep"));
    }
}

TEST_F(InputTextDialogTest, MaxLengthLimitsTyping)
{
    QString text;
    Run(text, 5, [](QDialog* d) {
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("Edit"));
        edit->insert(QStringLiteral("ABCDEFGH"));
        d->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    });
    EXPECT_EQ(text, QStringLiteral("ABCDE"));

    // 0 sets no limit.
    text = QStringLiteral("x");
    Run(text, 0, [](QDialog* d) {
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("Edit"));
        // The old x is selected when the dialog opens, so insert() replaces it and 40 characters
        // remain, not 41.
        edit->insert(QString(40, QLatin1Char('y')));
        d->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    });
    EXPECT_EQ(text, QString(40, QLatin1Char('y')));
}

TEST_F(InputTextDialogTest, LayoutInDialogUnits)
{
    // Character 7 x 16: a horizontal unit is 7/4, a vertical one 2 pixels.
    const InputTextDialogLayout l = LayoutInputTextDialog(QSize(7, 16), QSize(250, 32), 22);
    EXPECT_EQ(l.ClientWidth, 315);  // 180 * 7 / 4
    EXPECT_EQ(l.Prompt, QRect(14, 16, 250, 32));
    EXPECT_EQ(l.Edit, QRect(14, 53, 287, 22));     // 5 under the prompt, 164 * 7 / 4 wide
    EXPECT_EQ(l.OKButton, QRect(66, 90, 87, 28));  // 15 under the edit box, 50 x 14 units
    EXPECT_EQ(l.CancelButton, QRect(161, 90, 87, 28));
    EXPECT_EQ(l.ClientHeight, 131);  // 13 under the buttons
    EXPECT_EQ(InputTextPromptWidth(QSize(7, 16)), 287);
}

}  // namespace
