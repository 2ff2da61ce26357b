// A picture of the judges' keypad window for the documentation: a halfpipe
// final with three judges, two riders accepted and two lines still open.
// Runs only when TINDREL_SCREENSHOT_DIR names a folder (under Xvfb, as the
// README says); otherwise skipped.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QTest>
#include <QTimer>

#include "core/ErrorLog.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "scoring/windows/KeyPadForm.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class KeyPadScreenshotTest : public GlobalsTest {};

TEST_F(KeyPadScreenshotTest, OpenAndAcceptedLines)
{
    const QString folder = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR not set";
    ResetKeyPadFormSeams();
    KeyPadFormSeams seams;
    seams.SendToDak = [](int, const QString&) {};
    seams.SetDakDisplayChoice = [](int) {};
    seams.RefreshKeyPadLog = [] {};
    seams.AnnouncerLeaderRows = [](const std::vector<QStringList>&) {};
    SetKeyPadFormSeams(seams);

    Race().CurrentSex = 1;
    SexType& half = Race().Sexes[1];
    HeaderDataType& h = half.NonComp.Header;
    h.Freestyle = true;
    h.RaceType = 1;
    h.SnowboardRounds = 1;
    h.SnowboardCurrentRound = 1;
    h.SnowboardNumJudges = 3;
    h.SnowboardBestOf = 2;
    h.SnowboardNumBest = 1;
    h.HalfPAverage = true;
    const char* names[] = {"MOREAU, Lena", "OKAFOR, Jada", "LINDQVIST, Sara", "TANAKA, Yui", "BRENNAN, Cara"};
    for (int i = 1; i <= 5; ++i) {
        CompetitorType& c = half.Comps[i];
        // Gives bibs 11 to 15, which the keypad records below refer to.
        c.Bib = QString::number(10 + i);
        c.Name = QString::fromLatin1(names[i - 1]);
        c.Team = QStringLiteral("CAN");
    }
    half.NumberComps = 5;
    // Run 1 of three riders is scored already.
    for (int i : {1, 3, 5}) {
        JudgedRunType& run = half.Comps[i].HalfPRound[1].Run[1];
        // Scores are in hundredths. For the first rider and first judge this gives 6800 + 350 +
        // 120 = 7270, or 72.70.
        for (int k = 1; k <= 3; ++k)
            run.Score[k] = static_cast<uint16_t>(6800 + 350 * i + 120 * k);
        run.Status = 1;
    }

    std::vector<KeyPadLogRow>& rows = KeyPadLog().Rows;
    // Drops the blank row of an empty log, so that the records start at index 1.
    rows.pop_back();
    auto keypad = [&rows](int pad, const char* bib, const char* score) {
        rows.push_back({QStringLiteral("46000 10:00:00 am"), QString::number(pad), QString(), QString::fromLatin1(bib),
                        QString::fromLatin1(score), QString()});
    };
    keypad(2, "11", "72.5");
    keypad(3, "11", "74.0");
    keypad(4, "11", "71.25");
    // Keypad 1 with an empty score accepts the line for bib 11, and likewise for bib 13 below.
    keypad(1, "11", "");
    keypad(2, "13", "81.0");
    keypad(3, "13", "83.5");
    keypad(4, "13", "80.75");
    keypad(1, "13", "");
    // Bib 14 has no score from keypad 3 and bib 15 has one from keypad 3 only, so both lines stay
    // open.
    keypad(2, "14", "66.0");
    keypad(4, "14", "68.5");
    keypad(3, "15", "77.0");

    TKeyPadForm form;
    form.InitialRunNumber = 2;
    form.SkerrowCheckBox->setChecked(false);
    // 11:42:07 in milliseconds since midnight, 42127000.
    int32_t now = (11 * 3600 + 42 * 60 + 7) * 1000;
    // The form reads the time through this reference, so raising now moves its clock, and the
    // picture does not depend on when it is taken.
    form.Scoring().TimeOfDay = [&now] { return now; };
    form.show();
    // Leaves the two direct calls below as the only ticks, so the timer cannot add more during the
    // wait.
    form.Timer1->stop();
    form.Timer1Timer();
    form.ScoresGridClick(3, KeyPadDakCol);  // bib 13 on the Dak board
    // Moves the form's clock on to 11:42:30 for the second tick.
    now += 23000;
    form.Timer1Timer();
    QTest::qWait(200);
    // Saving creates no folder, so the one named in the environment has to exist already or the
    // test fails here.
    ASSERT_TRUE(form.grab().save(QDir(folder).filePath(QStringLiteral("keypad-interface.png"))));
}

}  // namespace
