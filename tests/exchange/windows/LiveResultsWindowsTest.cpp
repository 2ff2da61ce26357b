// The live results message and attachment windows offscreen: what each
// choice of the message window queues and sends to FIS Live, the minutes
// that keys cannot change, the clear when timing resumes; the attachment
// grid from the service's list, viewing and deleting a report over a
// scripted service, and its failures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <optional>
#include <stdexcept>

#include "exchange/windows/RTManageAttachmentsForm.h"
#include "exchange/windows/RTMessageForm.h"
#include "scoring/LiveResultQueue.h"
#include "tests/support/HalfFixture.h"

namespace {

// Checks the two live results windows without any network, by filling their callback members with
// lambdas that record what is sent. The message window puts entries into the shared live result
// queue and passes some texts on to FIS Live. The attachment window fills its grid from a list set
// before it is shown, then asks the scripted service to fetch or delete the selected report. Each
// fixture owns one window, and tests that show it again close it first, so that showing it takes
// in the new state.
const QString ConnectError = QStringLiteral("Error connecting to site");

class RTMessageFormTest : public HalfTest {
protected:
    RTMessageFormTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        // Reads the member at each call, so a test can turn FIS Live on or off after the fixture
        // is built. SendToFISLive records even an empty text, which is how a clear is told from
        // nothing sent.
        form.FISLiveActive = [this] { return fisActive; };
        form.SendToFISLive = [this](const QString& text) { fisSent << text; };
    }
    void Show()
    {
        form.show();
        QApplication::processEvents();
    }
    // The entries queued so far.
    static QList<RTQueueType> Queued()
    {
        QList<RTQueueType> out;
        // Entries start at slot 1 and the count is one past the last used slot, so a count of 1
        // means an empty queue.
        for (int slot = 1; slot < LiveResultQueueCount(); ++slot)
            out << LiveResultQueue()[slot];
        return out;
    }

    bool fisActive = true;
    QStringList fisSent;
    TRTMessageForm form;
};

TEST_F(RTMessageFormTest, StartsAsTheServiceWindowWithItsChoices)
{
    EXPECT_EQ(form.windowTitle(), "Quorvane - Send a Message");
    EXPECT_TRUE(form.RadioButton1->isChecked());
    EXPECT_EQ(form.RadioButton3->text(), "Send Message and then erase after ");
    EXPECT_EQ(form.MinutesCombo->currentText(), "5");
    EXPECT_EQ(form.MinutesCombo->count(), 8);
    EXPECT_EQ(form.MinutesCombo->itemText(7), "120");
    EXPECT_EQ(form.MessageCombo->count(), 5);
    EXPECT_EQ(form.MessageCombo->currentText(), "");
    EXPECT_TRUE(form.FISLiveCheckBox->isChecked());
}

TEST_F(RTMessageFormTest, EachChoiceQueuesItsMessageAndFISLiveGetsOnlyThePlainOnes)
{
    const QString hold = QStringLiteral("Course hold, racing will resume shortly");
    struct Case {
        const char* name;
        int radio;  // 1..4
        int minutesIndex;
        bool fisActive;
        bool fisTicked;
        // The minutes after which the message is erased, and 0 for the choices without a time.
        int32_t who;
        QString text;
        // Without a value nothing may reach FIS Live. The null string in the "clear" case is a
        // value: one send with an empty text.
        std::optional<QString> fis;
    } cases[] = {
        {"clear", 1, 0, true, true, 0, QString(), QString()},
        {"send", 2, 0, true, true, 0, hold, hold},
        {"timed 15 minutes", 3, 2, true, true, 15, hold, std::nullopt},
        {"timed 120 minutes", 3, 7, true, true, 120, hold, std::nullopt},
        {"until timing resumes", 4, 0, true, true, 0, hold, std::nullopt},
        {"send, FIS Live off", 2, 0, false, true, 0, hold, std::nullopt},
        {"send, box unticked", 2, 0, true, false, 0, hold, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The queue is shared and the window is reused from case to case, so what the last case
        // left must go first.
        ClearLiveResultQueue();
        fisSent.clear();
        fisActive = c.fisActive;
        Show();
        // Typed before the choice is made. In the "clear" case the window therefore starts with a
        // text and must still queue an empty one.
        form.MessageCombo->setEditText(hold);
        QRadioButton* radios[] = {form.RadioButton1, form.RadioButton2, form.RadioButton3, form.RadioButton4};
        radios[c.radio - 1]->click();
        form.MinutesCombo->setCurrentIndex(c.minutesIndex);
        // setChecked works on a disabled box too. The timed cases and the one with FIS Live off
        // thus have a ticked box and must still send nothing there.
        form.FISLiveCheckBox->setChecked(c.fisTicked);
        form.SendButton->click();

        const QList<RTQueueType> queued = Queued();
        // Fatal, because the lines below index the first entry.
        ASSERT_EQ(queued.size(), 1);
        EXPECT_EQ(queued[0].RTTask, QLatin1Char('M'));
        EXPECT_EQ(queued[0].RTWho, c.who);
        EXPECT_EQ(queued[0].RTToSend, c.text);
        EXPECT_EQ(fisSent, c.fis ? QStringList{*c.fis} : QStringList());
        EXPECT_FALSE(form.isVisible());
    }
}

TEST_F(RTMessageFormTest, TheFISLiveBoxIsOfferedOnlyForAPlainSendOrClearWhileFISLiveIsOn)
{
    fisActive = false;
    Show();
    EXPECT_FALSE(form.FISLiveCheckBox->isEnabled());
    // Showing a window that is already visible sends no new show event, so it is closed before the
    // changed FIS Live state can be picked up.
    form.close();

    fisActive = true;
    Show();
    EXPECT_TRUE(form.FISLiveCheckBox->isEnabled());
    form.RadioButton3->click();
    EXPECT_FALSE(form.FISLiveCheckBox->isEnabled());
    form.RadioButton4->click();
    EXPECT_FALSE(form.FISLiveCheckBox->isEnabled());
    form.RadioButton2->click();
    EXPECT_TRUE(form.FISLiveCheckBox->isEnabled());
    form.MessageCombo->setEditText(QStringLiteral("Typed"));
    form.RadioButton1->click();
    EXPECT_TRUE(form.FISLiveCheckBox->isEnabled());
    EXPECT_EQ(form.MessageCombo->currentText(), "");
}

TEST_F(RTMessageFormTest, KeysNeverChangeTheMinutes)
{
    Show();
    form.MinutesCombo->setFocus();
    // Each of these would move the selection of a plain combo box: Down, End and Page Down by
    // position, and 1 by searching for an entry that starts with it, such as "120".
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_End, Qt::Key_1, Qt::Key_PageDown})
        QTest::keyClick(form.MinutesCombo, key);
    EXPECT_EQ(form.MinutesCombo->currentText(), "5");
}

TEST_F(RTMessageFormTest, AMessageUntilTimingResumesIsClearedOnceWhenARunStarts)
{
    // Other choices are left alone.
    Show();
    form.RadioButton2->click();
    form.MessageCombo->setEditText(QStringLiteral("First run is complete"));
    // The text is typed but not sent, and the choice is a plain send, so the start of a run must
    // leave both alone.
    form.ClearWhenTimingResumes();
    EXPECT_TRUE(Queued().isEmpty());
    EXPECT_TRUE(form.RadioButton2->isChecked());

    // The text typed above is still in the box, so this choice sends it without typing it again.
    form.RadioButton4->click();
    form.SendButton->click();
    ASSERT_EQ(Queued().size(), 1);
    EXPECT_EQ(Queued()[0].RTToSend, "First run is complete");

    // Queues an empty message and puts the window back on its first choice. That change is what
    // makes the next call do nothing. The message itself did not go to FIS Live, so the clear is
    // the single entry recorded there.
    form.ClearWhenTimingResumes();
    ASSERT_EQ(Queued().size(), 2);
    EXPECT_EQ(Queued()[1].RTTask, QLatin1Char('M'));
    EXPECT_EQ(Queued()[1].RTWho, 0);
    EXPECT_EQ(Queued()[1].RTToSend, "");
    EXPECT_TRUE(form.RadioButton1->isChecked());
    EXPECT_EQ(form.MessageCombo->currentText(), "");
    // Clearing goes to FIS Live like any plain clear.
    EXPECT_EQ(fisSent, QStringList{QString()});

    // The next start finds "Clear any Message": nothing more is queued.
    form.ClearWhenTimingResumes();
    EXPECT_EQ(Queued().size(), 2);
}

// ---------------------------------------------------------------- attachments

class RTManageAttachmentsFormTest : public HalfTest {
protected:
    RTManageAttachmentsFormTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        form.SiteName = QStringLiteral("www.quorvane.com");
        form.RaceID = 77;
        // Stands in for the request to the service. With no reply set it throws, as a failed
        // request would; otherwise the same reply answers every request until the test changes it.
        form.Post = [this](const QString& data) {
            posted << data;
            if (!reply)
                throw std::runtime_error("HTTPS request failed (HTTP 500)");
            return *reply;
        };
        form.ShowReport = [this](const QStringList& lines) { shownReports << lines; };
    }
    void Show(const QString& list)
    {
        // Set before show(), which is when the grid is filled from it.
        form.ReportList = list;
        form.show();
        QApplication::processEvents();
    }
    QString Cell(int row, int column) const
    {
        const QTableWidgetItem* item = form.ReportsGrid->item(row, column);
        return item ? item->text() : QString();
    }
    QStringList Names() const
    {
        // Joins id and name as "12:Start List", so one comparison covers both columns and the row
        // order. An empty row reads as ":".
        QStringList out;
        for (int r = 0; r < form.ReportsGrid->rowCount(); ++r)
            out << Cell(r, 0) + QLatin1Char(':') + Cell(r, 1);
        return out;
    }

    std::optional<QString> reply;
    QStringList posted;
    QList<QStringList> shownReports;
    TRTManageAttachmentsForm form;
};

TEST_F(RTManageAttachmentsFormTest, TheGridListsTheServicesReportsAndNothingElse)
{
    // Two of these lines make rows. "**" and "no comma" have no comma, "5&delete=Y" is not a plain
    // number, and "14,Unended" lacks its line end. The id goes into the query text of later
    // requests, where "&delete=Y" would turn a view into a delete. The split is at the first
    // comma, so "Results, Official" stays whole.
    Show(QStringLiteral("**\n12,Start List Run 1\n5&delete=Y,Trap\nno comma\n13,Results, Official\n14,Unended"));
    EXPECT_EQ(form.windowTitle(), "Manage Attached Reports");
    EXPECT_EQ(form.ReportsGrid->horizontalHeaderItem(1)->text(), "Report Name");
    // The id column stays in the grid, one pixel wide, because the buttons need the id of the
    // selected row.
    EXPECT_EQ(form.ReportsGrid->columnWidth(0), 1);
    EXPECT_EQ(form.ReportsGrid->columnWidth(1), 300);
    EXPECT_EQ(form.ReportsGrid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(Names(), (QStringList{"12:Start List Run 1", "13:Results, Official"}));

    // Shown again with no report: one empty row, and the buttons do nothing.
    form.close();
    Show(QStringLiteral("**\n"));
    EXPECT_EQ(Names(), QStringList{":"});
    form.PrintButton->click();
    form.DeleteButton->click();
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(RTManageAttachmentsFormTest, ViewFetchesTheSelectedReportIntoTheReportWindow)
{
    Show(QStringLiteral("12,Start List\n13,Results\n"));
    // Row 1 is the report with id 13, which the request below must carry as rp=13.
    form.ReportsGrid->setCurrentCell(1, 1);

    // Cancel: nothing is asked of the service.
    form.PrintButton->click();
    ASSERT_EQ(prompt.Texts("confirmokcancel"),
              QStringList{"'Results'\r\rIt may take a few seconds to retrieve the report.\r\rContinue?"});
    EXPECT_TRUE(posted.isEmpty());

    // Both "^^^" and a line feed end a line. The pair after "Run 1" therefore gives an empty line,
    // the leading blanks stay, and "no end" is dropped because nothing ends it.
    reply = QStringLiteral("  RESULTS^^^Run 1^^^\nBib 7\nno end");
    prompt.QueueAnswer(true);
    form.PrintButton->click();
    EXPECT_EQ(posted, QStringList{"?R=77&rp=13"});
    ASSERT_EQ(shownReports.size(), 1);
    EXPECT_EQ(shownReports[0], (QStringList{"  RESULTS", "Run 1", "", "Bib 7"}));
}

TEST_F(RTManageAttachmentsFormTest, DeletingTheOnlyReportLeavesAnEmptyRow)
{
    Show(QStringLiteral("12,Start List\n"));
    form.ReportsGrid->setCurrentCell(0, 1);
    // The reply that confirms a delete. Other text counts as a failure, as the last test shows
    // with "deleted".
    reply = QStringLiteral("**");
    prompt.QueueAnswer(true);
    form.DeleteButton->click();
    EXPECT_EQ(prompt.Texts("confirmokcancel"),
              QStringList{"'Start List'\r\rThis will Delete the report from www.quorvane.com.\r\rContinue?"});
    EXPECT_EQ(posted, QStringList{"?R=77&rp=12&delete=Y"});
    EXPECT_EQ(prompt.Texts("information"), QStringList{"Report successfully deleted"});
    EXPECT_EQ(Names(), QStringList{":"});
}

TEST_F(RTManageAttachmentsFormTest, DeletingMovesTheRowsBelowUp)
{
    Show(QStringLiteral("12,A\n13,B\n14,C\n"));
    form.ReportsGrid->setCurrentCell(0, 1);
    reply = QStringLiteral("**");
    prompt.QueueAnswer(true);
    form.DeleteButton->click();
    // Id and name must move up together. If they did not, a later view or delete would act on a
    // different report from the one shown.
    EXPECT_EQ(Names(), (QStringList{"13:B", "14:C"}));
}

TEST_F(RTManageAttachmentsFormTest, AFailedRequestOrADeleteNotConfirmedIsAConnectionError)
{
    struct Case {
        const char* name;
        bool del;
        // Without a value the request throws. The third case does get a reply, but not the
        // confirming one.
        std::optional<QString> reply;
    } cases[] = {
        {"view fails", false, std::nullopt},
        {"delete fails", true, std::nullopt},
        {"delete not confirmed", true, QStringLiteral("deleted")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window and the prompt are shared by the cases, so messages of an earlier case would
        // break the exact comparisons below.
        prompt.shown.clear();
        shownReports.clear();
        Show(QStringLiteral("12,A\n13,B\n"));
        form.ReportsGrid->setCurrentCell(0, 1);
        reply = c.reply;
        prompt.QueueAnswer(true);
        (c.del ? form.DeleteButton : form.PrintButton)->click();
        EXPECT_EQ(prompt.Texts("error"), QStringList{ConnectError});
        EXPECT_TRUE(prompt.Texts("information").isEmpty());
        EXPECT_TRUE(shownReports.isEmpty());
        // The row goes only after the service has confirmed, so a failed delete leaves the grid as
        // it was.
        EXPECT_EQ(Names(), (QStringList{"12:A", "13:B"}));
        form.close();
    }
}

}  // namespace
