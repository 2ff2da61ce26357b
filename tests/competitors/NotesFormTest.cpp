/*
 * Checks the notes window and the exchange of its contents with a NotesType record. FormToNotes
 * and NotesToForm are not handed a window; they work on the shared one that NotesForm() returns,
 * so the tests set up that window, copy one way and look at the other side. Memos and stored pages
 * count from 1, while tabs and CurrentPage count from 0. Stored text ends its lines with CR LF,
 * memo text with LF.
 */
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
        // NotesForm() hands back the same window at each call, so text or a tab left by an earlier
        // test could still be there; the lines below clear the five memos and go back to the first
        // tab.
        form = NotesForm();
        ASSERT_NE(form, nullptr);
        for (int page = 1; page <= 5; ++page)
            form->Memo(page)->clear();
        form->PageControl1->setCurrentIndex(0);
    }
    // Borrowed from NotesForm(); the fixture does not delete it.
    TNotesForm* form = nullptr;
};

TEST_F(NotesFormTest, IsOneStayOnTopToolWindowWithFivePagesAndTheFAQ)
{
    EXPECT_EQ(NotesForm(), form);
    EXPECT_TRUE(form->isWindow());
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->PageControl1->count(), 6);
    EXPECT_EQ(form->PageControl1->widget(0), form->TabSheet1);
    EXPECT_EQ(form->Memo1->parentWidget(), form->TabSheet1);
    EXPECT_EQ(form->Memo5->parentWidget(), form->TabSheet5);
    EXPECT_EQ(form->PageControl1->widget(5), form->TabSheetFAQ);
    EXPECT_EQ(form->PageControl1->tabText(5), QStringLiteral("FAQ"));
    EXPECT_TRUE(form->Memo6->isReadOnly());
    const QStringList faq = form->Memo6->toPlainText().split(QLatin1Char('\n'));
    // Must stop the test if it fails, because at(3) below needs at least four lines.
    ASSERT_EQ(faq.size(), 29);
    EXPECT_EQ(faq.first(), QStringLiteral("                               Notes FAQ"));
    EXPECT_EQ(faq.at(3), QStringLiteral("     It can be for anything you want. For a to-do "));
    EXPECT_EQ(faq.last(), QStringLiteral("     screens too."));
    // Memo() takes 1 to 5 only. Memo6 exists, but it is the read-only FAQ and not a page of notes.
    EXPECT_THROW(form->Memo(6), ERangeError);
}

// Made at (1, 1) on the first tab; closed and shown again it keeps the tab
// and place the user left it at.
TEST_F(NotesFormTest, KeepsTabAndPlaceWhenClosedAndReopened)
{
    // A new window is needed for the starting place and tab, since the shared one may have been
    // moved already.
    TNotesForm fresh;
    EXPECT_EQ(fresh.pos(), QPoint(1, 1));
    EXPECT_EQ(fresh.PageControl1->currentIndex(), 0);

    form->show();
    form->move(240, 130);
    form->PageControl1->setCurrentIndex(3);
    // Closing must only hide the window: the same pointer is used again right after.
    form->close();
    EXPECT_FALSE(form->isVisible());
    form->show();
    EXPECT_EQ(form->pos(), QPoint(240, 130));
    EXPECT_EQ(form->PageControl1->currentIndex(), 3);
    EXPECT_EQ(form->PageControl1->tabText(3), QStringLiteral("Page 4"));
    form->close();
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
        FormToNotes(notes);
        EXPECT_EQ(notes.Page[3], c.page);

        // Without this a NotesToForm that wrote nothing would pass, as the memo would still hold
        // the typed text.
        form->Memo3->setPlainText(QStringLiteral("stale"));
        NotesToForm(notes);
        // toPlainText would turn the no-break space into an ordinary one and fail the last case.
        // The raw text keeps it, but parts the lines with U+2029, which is changed to LF here.
        EXPECT_EQ(form->Memo3->document()->toRawText().replace(QChar(QChar::ParagraphSeparator), '\n'), c.shown);

        NotesType again;
        FormToNotes(again);
        // A second reading must equal the first, so repeated loading and storing cannot pile up
        // line ends.
        EXPECT_EQ(again, notes);
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(NotesFormTest, AllPagesAndCurrentPageTravelBothWays)
{
    NotesType notes;
    for (int page = 1; page <= 5; ++page)
        notes.Page[page] = QStringLiteral("page %1\r\nline two").arg(page);
    // Counted from 0, so 3 is the fourth tab.
    notes.CurrentPage = 3;
    NotesToForm(notes);

    EXPECT_EQ(form->PageControl1->currentIndex(), 3);
    EXPECT_EQ(form->Memo5->toPlainText(), QStringLiteral("page 5\nline two"));
    // characterCount includes the closing paragraph mark, so one less is the end of the text:
    // "page 1", a line end and "line two" make 15 characters, a count of 16 and a cursor at 15.
    EXPECT_EQ(form->Memo1->textCursor().position(), form->Memo1->document()->characterCount() - 1);

    NotesType back;
    FormToNotes(back);
    EXPECT_EQ(back, notes);

    form->PageControl1->setCurrentIndex(1);
    FormToNotes(back);
    EXPECT_EQ(back.CurrentPage, 1);
}

TEST_F(NotesFormTest, PageIndexNoTabHasShowsTheFirstPage)
{
    NotesType notes;
    // Starts on another tab, so that an index merely ignored would leave 2 and be noticed. The
    // tabs run from 0 to 5, which puts 7 outside.
    form->PageControl1->setCurrentIndex(2);
    notes.CurrentPage = 7;
    NotesToForm(notes);
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
}

TEST_F(NotesFormTest, CaptionsFollowSexAndActiveTab)
{
    Race().CurrentSex = 2;
    NotesType notes;
    notes.CurrentPage = 1;
    NotesToForm(notes);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Notes - Women"));
    // The active page reads "Page n"; the others show three spaces and their number.
    EXPECT_EQ(form->PageControl1->tabText(0), QStringLiteral("   1"));
    EXPECT_EQ(form->PageControl1->tabText(1), QStringLiteral("Page 2"));
    EXPECT_EQ(form->PageControl1->tabText(4), QStringLiteral("   5"));

    // The title is looked at only after the tab change below, which is what brings the new sex
    // into it.
    Race().CurrentSex = 1;
    form->PageControl1->setCurrentIndex(4);  // a user's tab change
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Notes - Men"));
    EXPECT_EQ(form->PageControl1->tabText(1), QStringLiteral("   2"));
    EXPECT_EQ(form->PageControl1->tabText(4), QStringLiteral("Page 5"));

    // The tab captions with page 3 active, and with the FAQ tab active.
    form->PageControl1->setCurrentIndex(2);
    QStringList tabs;
    for (int i = 0; i < form->PageControl1->count(); ++i)
        tabs << form->PageControl1->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"   1", "   2", "Page 3", "   4", "   5", "FAQ"}));
    // With the FAQ in front no numbered page is active, so page 3 falls back to its short caption,
    // while the FAQ caption never varies.
    form->PageControl1->setCurrentIndex(5);
    EXPECT_EQ(form->PageControl1->tabText(2), QStringLiteral("   3"));
    EXPECT_EQ(form->PageControl1->tabText(5), QStringLiteral("FAQ"));
}

}  // namespace
