#include <gtest/gtest.h>

#include <QTextCursor>

#include "competitors/NotesForm.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class NotesFormTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        form = NotesForm();
        ASSERT_NE(form, nullptr);
        for (int page = 1; page <= 5; ++page)
            form->Memo(page)->clear();
        form->PageControl1->setCurrentIndex(0);
    }
    TNotesForm* form = nullptr;
};

TEST_F(NotesFormTest, IsOneTopLevelWindowWithFivePages)
{
    EXPECT_EQ(NotesForm(), form);
    EXPECT_TRUE(form->isWindow());
    EXPECT_EQ(form->PageControl1->count(), 5);
    EXPECT_EQ(form->PageControl1->widget(0), form->Memo1);
    EXPECT_EQ(form->PageControl1->widget(4), form->Memo5);
    EXPECT_THROW(form->Memo(6), ERangeError);
}

// Typed memo text (LF, or CR LF / lone CR pasted in) is stored with CR LF and
// comes back to the memo as the same lines.
TEST_F(NotesFormTest, MemoTextRoundTripsThroughThePages)
{
    struct Case {
        QString typed, page, shown;
    };
    const Case cases[] = {
        {"a\nb", "a\r\nb", "a\nb"},
        {"a\r\nb", "a\r\nb", "a\nb"},
        {"a\r\n\r\nb", "a\r\n\r\nb", "a\n\nb"},
        {"a\rb", "a\r\nb", "a\nb"},
        {"x\n", "x\r\n", "x\n"},
        {"", "", ""},
        {QString::fromUtf8("no\u00a0break"), QString::fromUtf8("no\u00a0break"), QString::fromUtf8("no\u00a0break")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        form->Memo3->setPlainText(c.typed);
        NotesType notes;
        ScreenToNotes(notes);
        EXPECT_EQ(notes.Page[3], c.page);

        form->Memo3->setPlainText(QStringLiteral("stale"));
        NotesToScreen(notes);
        EXPECT_EQ(form->Memo3->document()->toRawText().replace(QChar(QChar::ParagraphSeparator), '\n'), c.shown);

        NotesType again;
        ScreenToNotes(again);
        EXPECT_EQ(again, notes);
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(NotesFormTest, AllPagesAndCurrentPageTravelBothWays)
{
    NotesType notes;
    for (int page = 1; page <= 5; ++page)
        notes.Page[page] = QStringLiteral("page %1\r\nline two").arg(page);
    notes.CurrentPage = 3;
    NotesToScreen(notes);

    EXPECT_EQ(form->PageControl1->currentIndex(), 3);
    EXPECT_EQ(form->Memo5->toPlainText(), QStringLiteral("page 5\nline two"));
    EXPECT_EQ(form->Memo1->textCursor().position(), form->Memo1->document()->characterCount() - 1);

    NotesType back;
    ScreenToNotes(back);
    EXPECT_EQ(back, notes);

    form->PageControl1->setCurrentIndex(1);
    ScreenToNotes(back);
    EXPECT_EQ(back.CurrentPage, 1);
}

TEST_F(NotesFormTest, PageIndexNoTabHasShowsTheFirstPage)
{
    NotesType notes;
    form->PageControl1->setCurrentIndex(2);
    notes.CurrentPage = 7;
    NotesToScreen(notes);
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
}

TEST_F(NotesFormTest, CaptionsFollowSexAndActiveTab)
{
    Race().CurrentSex = 2;
    NotesType notes;
    notes.CurrentPage = 1;
    NotesToScreen(notes);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Notes - Women"));
    EXPECT_EQ(form->PageControl1->tabText(0), QStringLiteral("   1"));
    EXPECT_EQ(form->PageControl1->tabText(1), QStringLiteral("Page 2"));
    EXPECT_EQ(form->PageControl1->tabText(4), QStringLiteral("   5"));

    Race().CurrentSex = 1;
    form->PageControl1->setCurrentIndex(4);  // a user's tab change
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Notes - Men"));
    EXPECT_EQ(form->PageControl1->tabText(1), QStringLiteral("   2"));
    EXPECT_EQ(form->PageControl1->tabText(4), QStringLiteral("Page 5"));
}

}  // namespace
