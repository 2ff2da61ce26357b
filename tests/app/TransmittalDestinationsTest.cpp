// Choosing the destinations of a results transmittal.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include "exchange/windows/SkiDataForm.h"
#include "reports/TransmittalSession.h"
#include "tests/support/HalfFixture.h"

namespace {

class TransmittalDestinationsTest : public HalfTest {
protected:
    TransmittalDestinationsTest() : HalfTest(1) {}
    TSkiDataForm form;
};

TEST_F(TransmittalDestinationsTest, ANationalRaceTakesItsNationalBodyWithoutAsking)
{
    TransmittalSession& s = form.Session();
    // Leftovers of an earlier transmittal: choosing destinations must clear both the file name and
    // the warning flag.
    s.GeneratedFiles[0] = "old.xml";
    s.PenaltyWarningShown = true;
    H().RaceLevel = QLatin1Char('U');
    bool asked = false;
    form.RunDestinationsDialog = [&asked](QDialog&) {
        asked = true;
        // The hook would refuse, so a true result also shows that the dialog had no part in the
        // choice.
        return int(QDialog::Rejected);
    };
    EXPECT_TRUE(form.ChooseDestinations());
    EXPECT_FALSE(asked);
    EXPECT_EQ(s.SelectedDestinations, QSet<int>{1});
    EXPECT_EQ(s.ActiveDestination, 1);
    EXPECT_TRUE(s.GeneratedFiles[0].isEmpty());
    EXPECT_FALSE(s.PenaltyWarningShown);
    // The national body follows the country: destination 1 before this line, 2 for Canada. The
    // second call replaces the earlier choice instead of adding to it.
    H().Country = "CAN";
    EXPECT_TRUE(form.ChooseDestinations());
    EXPECT_EQ(s.SelectedDestinations, QSet<int>{2});
}

TEST_F(TransmittalDestinationsTest, AFisRaceAsksAndNeedsOneBoxTicked)
{
    TransmittalSession& s = form.Session();
    H().RaceLevel = QLatin1Char('F');
    H().Country = "CAN";
    // The checks run inside the hook because the dialog is at hand only there.
    form.RunDestinationsDialog = [this](QDialog& d) {
        auto& dialog = static_cast<TTransmittalDestinationsDialog&>(d);
        EXPECT_EQ(dialog.windowTitle(), "Transmittal destinations");
        EXPECT_TRUE(dialog.FISBox->isChecked());
        EXPECT_EQ(dialog.NationalBox->text(), "ACA / Alpine Canada");
        EXPECT_FALSE(dialog.NationalBox->isChecked());
        auto* generate = dialog.findChild<QPushButton*>("GenerateButton");
        dialog.FISBox->setChecked(false);
        generate->click();
        EXPECT_EQ(prompt.Texts("warning"), QStringList{"Select at least one destination."});
        // A result of 0 after the click means the dialog has not been accepted, so the operator
        // can tick a box and try again.
        EXPECT_EQ(dialog.result(), 0);
        dialog.FISBox->setChecked(true);
        dialog.NationalBox->setChecked(true);
        generate->click();
        return dialog.result();
    };
    EXPECT_TRUE(form.ChooseDestinations());
    // FIS is destination 0 and the Canadian body 2, so both ticked boxes arrive.
    EXPECT_EQ(s.SelectedDestinations, (QSet<int>{0, 2}));
    // A dismissed dialog makes the choice fail, which tells the caller to stop.
    form.RunDestinationsDialog = [](QDialog&) { return int(QDialog::Rejected); };
    EXPECT_FALSE(form.ChooseDestinations());
}

}  // namespace
