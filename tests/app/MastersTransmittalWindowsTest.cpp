// The two masters windows of the federation transmittal: which sex to send
// to the national federation, and the gender of the FIS results file.

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "app/MastersSkiDataSelectForm.h"
#include "exchange/windows/MastersFisGenderForm.h"

namespace {

// Drives each window through its real buttons and checks the answer a caller would read. The first
// test runs the dialog modally and compares the code exec() returns; the second never shows its
// form, and clicks radio buttons and reads the state back directly.
TEST(MastersTransmittalWindows, SelectGenderAnswersByItsButtons)
{
    TMastersSkiDataSelectForm form;
    EXPECT_EQ(MastersSkiDataSelectForm(), &form);
    EXPECT_EQ(form.windowTitle(), "Masters - Select Gender");
    const struct {
        QPushButton* button;
        int result;
    } cases[] = {{form.MaleButton, TMastersSkiDataSelectForm::MaleResult},
                 {form.FemaleButton, TMastersSkiDataSelectForm::FemaleResult},
                 {form.CancelButton, QDialog::Rejected}};
    for (const auto& c : cases) {
        // Must be queued before exec(), which blocks until the dialog closes: the zero timer fires
        // inside the dialog's own event loop, and without it the test would hang.
        QTimer::singleShot(0, c.button, &QPushButton::click);
        EXPECT_EQ(form.exec(), c.result) << c.button->text().toStdString();
    }
}

TEST(MastersTransmittalWindows, FisGenderGivesTheLetterOfItsChoice)
{
    TMastersFisGenderForm form;
    EXPECT_EQ(MastersFisGenderForm(), &form);
    // Read before any click, so this pins the default choice, mixed.
    EXPECT_EQ(form.GenderLetter(), "A");
    QStringList captions;
    for (QAbstractButton* b : form.RadioGroup1Items->buttons())
        captions << b->text();
    EXPECT_EQ(captions, (QStringList{"A = Mixed", "M = Men", "L = Ladies"}));
    // button() looks up by group id, not list position, so ids must match the caption order: id 2
    // gives index 2 and "L".
    form.RadioGroup1Items->button(2)->click();
    EXPECT_EQ(form.ItemIndex(), 2);
    EXPECT_EQ(form.GenderLetter(), "L");
    form.RadioGroup1Items->button(1)->click();
    EXPECT_EQ(form.GenderLetter(), "M");
}

}  // namespace
