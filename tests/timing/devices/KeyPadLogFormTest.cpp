/*
 * Checks the key pad log window against the shared log behind KeyPadLog(), first its grid and then
 * its printing. Log rows written by a test reach the grid when Refresh runs, and GetNextScore then
 * hands out a score and moves the window's position to that row. Clear empties the grid and resets
 * the position but leaves the shared rows alone. For printing, PrintJob and MainCaption are
 * replaced by lambdas before the window is shown, so the title and lines of the job can be read
 * back without a printer.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include "core/RaceLogs.h"
#include "tests/support/GlobalsFixture.h"
#include "timing/devices/KeyPadLogForm.h"
#include "timing/devices/input/TimingLog.h"

namespace {

class KeyPadLogFormTest : public GlobalsTest {};

TEST_F(KeyPadLogFormTest, GridShowsTheRowsUnderTheirHeadings)
{
    TKeyPadLogForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Key Pad Log"));
    QAbstractItemModel* model = form.KeyPadLogGrid->model();
    ASSERT_EQ(model->columnCount(), 6);
    const int widths[6] = {130, 40, 40, 40, 40, 100};
    const char* headings[6] = {"   Date/Time", "KeyPad", "Judge", "Bib", "Score", "Notes"};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), QString::fromLatin1(headings[c]));
        EXPECT_EQ(form.KeyPadLogGrid->columnWidth(c), widths[c]);
    }
    // An empty log: one empty data row.
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(form.KeyPadLogGrid->selectionBehavior(), QAbstractItemView::SelectRows);
    // Minus one means that no row has been handed out yet; Clear goes back to it.
    EXPECT_EQ(form.PosInGrid(), -1);

    // Rows counts from 1 and an empty log already holds row 1, so this one becomes row 2 and the
    // next statement fills row 1.
    KeyPadLog().Rows.push_back({QStringLiteral("10:00:02"), QStringLiteral("2"), QStringLiteral("   2"),
                                QStringLiteral("7"), QStringLiteral("8.5"), QString()});
    KeyPadLog().Rows[1] = {QStringLiteral("10:00:01"), QStringLiteral("1"), QStringLiteral("   1"),
                           QStringLiteral("7"),        QStringLiteral("9"), QStringLiteral("no run")};
    form.Refresh();
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(1, 4).data().toString(), QStringLiteral("8.5"));

    int row = 0;
    int judge = 0;
    QString bib;
    int score = 0;
    ASSERT_TRUE(form.GetNextScore(row, judge, bib, score));
    // The row found is the 8.5 one. Its score comes back in hundredths, 850, and its judge text "
    // 2" as 1, so judges count from 0 here.
    EXPECT_EQ(row, 2);
    EXPECT_EQ(judge, 1);
    EXPECT_EQ(score, 850);
    EXPECT_EQ(form.PosInGrid(), 2);

    form.Clear();
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(form.PosInGrid(), -1);
    EXPECT_EQ(KeyPadLog().Rows.size(), 2u);
}

TEST_F(KeyPadLogFormTest, PrintIsOneJobThenFinished)
{
    std::vector<std::pair<QString, QStringList>> jobs;
    TKeyPadLogForm form;
    // Without a print job set the button stays disabled; the window enables it once PrintJob is
    // there and it is shown.
    EXPECT_FALSE(form.PrintButton->isEnabled());
    LogPrinting().PrintJob = [&](const QString& title, const QStringList& lines) { jobs.emplace_back(title, lines); };
    form.MainCaption = [] { return QStringLiteral("Tindrel - Halfpipe"); };
    form.show();
    ASSERT_TRUE(form.PrintButton->isEnabled());
    EXPECT_EQ(form.PrintButton->text(), QStringLiteral("&Print (entire log)"));
    form.PrintButton->click();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].first, QStringLiteral("Alpine/Snowboard/Cross Country"));
    ASSERT_EQ(jobs[0].second.size(), 4);
    EXPECT_EQ(jobs[0].second[0], QStringLiteral("Tindrel - Halfpipe - Key Pad Log"));
    // With an empty log the fourth and last line is blank, yet still padded to 98 characters.
    EXPECT_EQ(jobs[0].second[3], QString(98, QLatin1Char(' ')));
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("information"));
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Finished...."));
}

}  // namespace
