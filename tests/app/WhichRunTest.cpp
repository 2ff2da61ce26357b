// "Which run ?" before the elapsed-time entry of a race of two runs: the run
// chosen, or nothing on Cancel.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "app/WhichCourseForm.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/WhileModal.h"

namespace {

class WhichRunTest : public GlobalsTest {};

TEST_F(WhichRunTest, AnswersTheRunChosenOrNothing)
{
    // The first case clicks no radio button, so its answer 1 shows that "1st Run" is the default.
    // The cancel case clicks "2nd Run" first, so its 0 shows that Cancel drops a choice already
    // made instead of returning 2.
    struct Case {
        const char* name;
        bool second;  // "2nd Run" clicked
        bool ok;
        int run;
    } cases[] = {{"first by default", false, true, 1}, {"second", true, true, 2}, {"cancel", true, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // -1 is none of the expected answers, so a run that was never assigned cannot pass for a
        // result.
        int run = -1;
        // AskWhichRun returns only after its dialog closes, so the texts and clicks are handled by
        // the second function while the first is still waiting.
        const bool ran = WhileModal<TWhichCourseForm>([&] { run = AskWhichRun(nullptr); },
                                                      [&](TWhichCourseForm& form) {
                                                          EXPECT_EQ(form.windowTitle(), QStringLiteral("Which run ?"));
                                                          EXPECT_EQ(form.Run1Radio->text(), QStringLiteral("1st Run"));
                                                          EXPECT_EQ(form.Run2Radio->text(), QStringLiteral("2nd Run"));
                                                          EXPECT_EQ(form.RunRadioGroup->objectName(),
                                                                    QStringLiteral("RunRadioGroup"));
                                                          if (c.second)
                                                              form.Run2Radio->click();
                                                          (c.ok ? form.OKButton : form.CancelButton)->click();
                                                      });
        // Stops here if the dialog never came up, because the checks inside the second function
        // would then not have run.
        ASSERT_TRUE(ran);
        EXPECT_EQ(run, c.run);
    }
}

}  // namespace
