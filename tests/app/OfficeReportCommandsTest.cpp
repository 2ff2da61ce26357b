// The Report pop-up's race-office commands in the main window: the
// transmittal sheet, the competitor lists and the seed cards.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "core/Defaults.h"
#include "reports/windows/CompetitorListsOptionsForm.h"
#include "reports/windows/SeedCardForm.h"
#include "tests/app/ReportPopUpFixture.h"

namespace {

using OfficeReportCommandsTest = ReportPopUpTest;

// Clicks OK or Cancel of the modal window of type W when it shows.
template <typename W>
void AnswerWhenShown(QObject* context, bool ok)
{
    QTimer::singleShot(0, context, [ok] {
        auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        (ok ? window->OKButton : window->CancelButton)->click();
    });
}

TEST_F(OfficeReportCommandsTest, CompetitorListsNeverAskToSortFirst)
{
    TCompetitorListsOptionsForm options;
    Defaults().Options.AutoSort = false;
    AnswerWhenShown<TCompetitorListsOptionsForm>(form.get(), true);
    Choose("NameOrder1");
    EXPECT_TRUE(shownPreview.contains(QStringLiteral("LIST OF COMPETITORS"))) << shownPreview.toStdString();
    for (const auto& s : prompt.shown)
        EXPECT_NE(s.text, QStringLiteral("Sort first ?"));
    // Sorted by name all the same.
    EXPECT_EQ(Comp(1).Name, QStringLiteral("Racer1, Ann"));
    // Cancel in the options window: no list.
    AnswerWhenShown<TCompetitorListsOptionsForm>(form.get(), false);
    Choose("CurrentOrder1");
    EXPECT_TRUE(shownPreview.isEmpty());
}

TEST_F(OfficeReportCommandsTest, TheTransmittalSheetIsMadeWithoutAnyQuestion)
{
    Defaults().Options.AutoSort = false;
    Choose("TransmittalSheet1");
    EXPECT_TRUE(shownPreview.contains(QStringLiteral("RACE RESULT TRANSMITTAL SHEET"))) << shownPreview.toStdString();
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(OfficeReportCommandsTest, SeedCardsFollowTheirWindow)
{
    AnswerWhenShown<TSeedCardForm>(form.get(), false);
    Choose("SeedCards1");
    EXPECT_TRUE(shownPreview.isEmpty());
    AnswerWhenShown<TSeedCardForm>(form.get(), true);
    Choose("SeedCards1");
    EXPECT_TRUE(shownPreview.contains(QStringLiteral("Racer1, Ann"))) << shownPreview.toStdString();
    EXPECT_FALSE(TheReportEngine().DoingSeedCards);
}

TEST_F(OfficeReportCommandsTest, ThePointReportWithTooFewStartersOnlyWarns)
{
    H().Snowboard = true;
    Choose("PointReport1");
    EXPECT_TRUE(shownPreview.isEmpty());
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text,
              QStringLiteral("The competition must have at least 5 starters to calculate a Points Level!"));
}

}  // namespace
