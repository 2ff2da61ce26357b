// The competitor editor's look-ups through its controls (offscreen): the
// name list over loaded points lists, the number fields, the Quorvane
// look-up against a loopback HTTPS server, the para class and the
// collegiate class.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <atomic>

#include "competitors/EditCompForm.h"
#include "core/Https.h"
#include "core/TextHelpers.h"
#include "platform/SettingsStore.h"
#include "scoring/ParaClasses.h"
#include "tests/competitors/LookupListsFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempConfigHome.h"

namespace {

// Used with leave to act out a visit to a field, so that the form can tell a changed number from
// one merely passed through.
void enter(QWidget* field)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(field, &in);
}

void leave(QWidget* field)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

// Reads the text each line displays. The longer line behind it sits in the item's user data and is
// not compared here.
QStringList listTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

using EditCompLookupFormTest = LookupListsTest;

TEST_F(EditCompLookupFormTest, TypedNameOffersBothSpellingsAndAPickFillsTheEditor)
{
    TEditCompForm form;
    form.ClearEditComp();
    form.show();
    EXPECT_EQ(form.Label47->text(), QStringLiteral("USSA Competitors                    USSA  pts  YOB"));
    EXPECT_FALSE(form.CompLookupPanel->isVisible());

    // One letter opens nothing, while the three letters below do. Setting the text is enough to
    // trigger the search; no focus event is involved.
    form.Edit5->setText(QStringLiteral("M"));
    EXPECT_FALSE(form.CompLookupPanel->isVisible());
    form.Edit5->setText(QStringLiteral("MÜL"));
    ASSERT_TRUE(form.CompLookupPanel->isVisible());
    EXPECT_EQ(form.CompLookupPanel->height(), 300);
    // The typed Ü finds both Ü and plain U. Each line is padded to 60 characters, so the expected
    // texts are padded too.
    EXPECT_EQ(listTexts(form.CompListBox),
              (QStringList{QStringLiteral("MÜLLER, Hans          8.10  1998").leftJustified(60),
                           QStringLiteral("MULLER, Jo            5.00  2007").leftJustified(60)}));
    EXPECT_EQ(form.CompListBox->currentRow(), 0);

    // Up stops at the first line, Down moves on; Enter picks.
    QTest::keyClick(form.Edit5, Qt::Key_Up);
    EXPECT_EQ(form.CompListBox->currentRow(), 0);
    // Starting at row 0 of two lines, the first Down reaches row 1 and the second has nowhere to
    // go, so the row stays at 1.
    QTest::keyClick(form.Edit5, Qt::Key_Down);
    QTest::keyClick(form.Edit5, Qt::Key_Down);
    EXPECT_EQ(form.CompListBox->currentRow(), 1);
    // Moving through the list leaves the typed text alone; only a pick replaces it.
    EXPECT_EQ(form.Edit5->text(), QStringLiteral("MÜL"));
    // With the list open, Enter picks a line and does not close the editor.
    QTest::keyClick(form.Edit5, Qt::Key_Return);

    EXPECT_FALSE(form.CompLookupPanel->isVisible());
    EXPECT_EQ(form.Edit5->text(), QStringLiteral("MULLER, Jo"));
    EXPECT_EQ(form.Edit3->text(), QStringLiteral("6500001"));
    EXPECT_EQ(form.Edit4->text(), QStringLiteral("54321"));
    EXPECT_EQ(form.Edit6->text(), QStringLiteral("2007"));
    EXPECT_EQ(form.Edit9->text(), QStringLiteral("U19"));
    EXPECT_EQ(form.Edit8->text(), QStringLiteral("BBTS"));
    EXPECT_EQ(form.Edit7->text(), QStringLiteral("SUI"));  // the FIS entry behind it wins
    EXPECT_EQ(form.NationalPoints[3]->text(), QStringLiteral("5.00"));
    EXPECT_EQ(form.FISPoints[3]->text(), QStringLiteral("21.00"));
    // Filling the fields from a pick raises no question or warning.
    EXPECT_TRUE(prompt.shown.empty());

    // OK takes the picked points into the copy.
    form.OKButton->click();
    // The field's 5.00 is stored in hundredths, as 500.
    EXPECT_EQ(form.EditComp.UssaPoints[3], 500);
    EXPECT_EQ(form.EditComp.USSANumber, QStringLiteral("6500001"));
}

TEST_F(EditCompLookupFormTest, EnterOnALineWithoutAnEntryKeepsTheListOpenAndTheFocus)
{
    TEditCompForm form;
    form.ClearEditComp();
    form.show();
    // Real focus is needed here, because the checks below ask the form which widget has it.
    form.Edit5->setFocus();
    form.Edit5->setText(QStringLiteral("MÜL"));
    ASSERT_TRUE(form.CompLookupPanel->isVisible());
    QListWidgetItem* line = form.CompListBox->item(0);
    const QString full = line->data(Qt::UserRole).toString();
    // Cuts the stored line to its first 60 characters, which removes what follows the displayed
    // part. The line still looks the same but no longer leads to an entry.
    line->setData(Qt::UserRole, full.left(60));
    QTest::keyClick(form.Edit5, Qt::Key_Return);
    EXPECT_TRUE(form.CompLookupPanel->isVisible());
    EXPECT_EQ(form.focusWidget(), form.Edit5);
    EXPECT_EQ(form.Edit5->text(), QStringLiteral("MÜL"));

    // Puts the full line back to show that the same key then picks, closes the list and moves the
    // focus on, so the cut data alone was what held it.
    line->setData(Qt::UserRole, full);
    QTest::keyClick(form.Edit5, Qt::Key_Return);
    EXPECT_FALSE(form.CompLookupPanel->isVisible());
    EXPECT_NE(form.focusWidget(), form.Edit5);
}

TEST_F(EditCompLookupFormTest, NumberFieldLooksUpOnlyAChangedNumberAndAlwaysChecksDuplicates)
{
    CompetitorType& edited = Append();
    edited.Name = QStringLiteral("OTHER, Name");
    edited.USSANumber = QStringLiteral("6512345");
    // A second competitor with the same number, so that leaving the field has a duplicate to
    // report.
    Append().USSANumber = QStringLiteral("6512345");
    TEditCompForm form;
    form.LoadCompetitor(Half(), 1);
    form.show();

    // Visits the field without changing it. The number is not looked up, so the name stays, but
    // the duplicate warning still comes.
    enter(form.Edit3);
    leave(form.Edit3);
    EXPECT_EQ(form.Edit5->text(), QStringLiteral("OTHER, Name"));
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("6512345\r\rCompetitor with this USSA Number already exists!"));

    enter(form.Edit3);
    // The leading X is dropped before the look-up, leaving 6500001. No competitor in the race has
    // that number, so the count of prompts stays at 1.
    form.Edit3->setText(QStringLiteral("X6500001"));
    leave(form.Edit3);
    EXPECT_EQ(form.Edit5->text(), QStringLiteral("MULLER, Jo"));
    EXPECT_EQ(form.Edit3->text(), QStringLiteral("6500001"));
    EXPECT_EQ(form.Edit7->text(), QStringLiteral("SUI"));
    EXPECT_EQ(prompt.shown.size(), 1u);
}

// Adds to the loaded lists what a look-up over HTTPS needs: a settings location of its own and
// trust in the loopback server's certificate.
class QuorvaneLookupTest : public LookupListsTest {
protected:
    void SetUp() override
    {
        LookupListsTest::SetUp();
        ASSERT_TRUE(config.isValid());
        HttpsTestOverrides overrides;
        overrides.CaFile = LoopbackHttpServer::CaFile();
        SetHttpsTestOverrides(overrides);
    }
    void TearDown() override
    {
        ClearHttpsTestOverrides();
        LookupListsTest::TearDown();
    }
    // Created with the fixture, before SetUp runs, so it is in place before a test writes the
    // look-up address to the settings.
    TempConfigHome config;
};

TEST_F(QuorvaneLookupTest, TheReplyFillsTheEditorAndAFailureIsOnlyLogged)
{
    // Atomic because the server's handler reads it while the test changes it, possibly from
    // another thread.
    std::atomic<int> status{200};
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls, [&](const LoopbackRequest&) {
        // Fields are separated by bars. 77 becomes the login id, "jane ann" and "doe" become "DOE,
        // Jane Ann", Canada becomes CAN and the date is cut to 2001. The 0 after 6544444 stands
        // for no number and leaves its field empty.
        return LoopbackHttpServer::Reply(
            status.load(), "77|QV-A1|jane ann||doe||||Canada|2001-04-02|MSC|6544444|0|end");
    });
    ASSERT_TRUE(server.Listening());
    // Points the look-up at the loopback server; it must be written before the first search.
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, QuorvaneLookupSetting, server.Url(QStringLiteral("/"))));

    TEditCompForm form;
    form.ClearEditComp();
    form.show();
    form.SearchQuorvaneButton->click();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Must enter an ID to search for!!"));
    // An empty ID is refused before any connection is opened.
    EXPECT_EQ(server.Connections(), 0);

    form.QVIDEdit->setText(QStringLiteral(" A&B 1 "));
    form.SearchQuorvaneButton->click();
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_EQ(server.Requests()[0].Method, QByteArray("GET"));
    // The blanks at both ends are trimmed and the rest is escaped. A bare & would end the
    // parameter after "A", so it is sent as %26 and the inner blank as %20.
    EXPECT_EQ(server.Requests()[0].Target, QByteArray("/QVIDLookup.php?QVID=A%26B%201"));
    // The ID from the reply replaces what was typed.
    EXPECT_EQ(form.QVIDEdit->text(), QStringLiteral("QV-A1"));
    EXPECT_EQ(form.EditComp.QVID, QStringLiteral("QV-A1"));
    EXPECT_EQ(form.EditComp.QVLoginID, 77);
    EXPECT_EQ(form.Edit5->text(), QStringLiteral("DOE, Jane Ann"));
    EXPECT_EQ(form.Edit7->text(), QStringLiteral("CAN"));
    EXPECT_EQ(form.Edit6->text(), QStringLiteral("2001"));
    EXPECT_EQ(form.Edit8->text(), QStringLiteral("MSC"));
    EXPECT_EQ(form.Edit3->text(), QStringLiteral("6544444"));
    EXPECT_EQ(form.Edit4->text(), QString());
    EXPECT_EQ(prompt.shown.size(), 1u);

    // With a number in the editor the search asks first; No asks nothing more.
    form.SearchQuorvaneButton->click();
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[1].text, QStringLiteral("There is already data for this competitor, are you sure?"));
    // No answer was queued, so the question counts as declined and the number of requests stays at
    // 1.
    EXPECT_EQ(server.Requests().size(), 1);

    // A failed request changes nothing and shows nothing.
    status = 500;
    form.Edit5->setText(QStringLiteral("KEPT, Name"));
    // Answers the coming question with yes, so that this time the request really goes out and
    // meets the error status.
    prompt.QueueAnswer(true);
    form.SearchQuorvaneButton->click();
    EXPECT_EQ(server.Requests().size(), 2);
    // The third prompt is the repeated question. The failure itself adds none.
    EXPECT_EQ(prompt.shown.size(), 3u);
    EXPECT_EQ(form.Edit5->text(), QStringLiteral("KEPT, Name"));
}

TEST_F(EditCompLookupFormTest, ParaClassSetsTheFactorAndCollegiateClassNeedsANumber)
{
    H().RaceLevel = QLatin1Char('F');
    H().ParaEvent = true;
    H().USCSAEvent = true;
    CompetitorType& c = Append();
    c.Name = QStringLiteral("PARA, Ann");
    SetRunMs(c, 1, 60000);
    TEditCompForm form;
    form.LoadCompetitor(Half(), 1);
    form.show();
    EXPECT_EQ(form.Label47->text(), QStringLiteral("FIS Competitors                            Class   NAT"));
    EXPECT_EQ(form.ParaClassCombo->currentText(), QStringLiteral("-none-"));

    const int lw2 = form.ParaClassCombo->findText(QStringLiteral("LW2"));
    // Rules out -1, which means not found, as well as the first entry of the list.
    ASSERT_GT(lw2, 0);
    form.ParaClassCombo->setCurrentIndex(lw2);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // has to emit it itself.
    emit form.ParaClassCombo->activated(lw2);
    // Taken from the same class table the program uses, so the check holds whatever the factor is.
    // The field shows it with four decimals.
    const int32_t factor = ParaClassFactor(QStringLiteral("LW2"), 3);
    EXPECT_EQ(form.EditComp.ParaFactor, factor);
    EXPECT_EQ(form.ParaFactorEdit->text(), FixedToStr(factor, 0, 4));
    EXPECT_TRUE(form.GateLabel[1]->text().startsWith(QStringLiteral("<--- Actual Time    Adjusted Time --->  ")));

    const int a = form.USCSAClassCombo->findText(QStringLiteral("A"));
    form.USCSAClassCombo->setCurrentIndex(a);
    emit form.USCSAClassCombo->activated(a);
    // Class A is refused while the number is empty, and the choice falls back to the guest entry.
    EXPECT_EQ(form.USCSAClassCombo->currentText(), QStringLiteral("Unscored/Guest"));
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text,
              QStringLiteral("Sorry, the competitor must have a USCSA Number to set the Class to 'A' or 'B'"));

    // A number the (empty) collegiate list cannot confirm is emptied.
    form.USCSANumberEdit->setText(QStringLiteral("C1"));
    // The number is checked when the field loses the focus. That adds the second prompt and
    // empties the field.
    leave(form.USCSANumberEdit);
    EXPECT_EQ(form.USCSANumberEdit->text(), QString());
    EXPECT_EQ(prompt.shown.size(), 2u);
}

}  // namespace
