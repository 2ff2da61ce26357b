// The PDF name window offscreen: the chosen file, the name offered and
// typed, never more than 20 characters.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "reports/windows/PDFSaveNameForm.h"

namespace {

TEST(PDFSaveNameFormTest, ShowsTheFileAndTakesANameOfAtMostTwentyCharacters)
{
    TPDFSaveNameForm form;
    EXPECT_EQ(form.windowTitle(), "PDF File Name");
    EXPECT_EQ(form.NameLabel->text(), "Name of PDF on Quorvane  (maximum of 20 characters)");

    // The offered name is cut to 20 characters, which is exactly "Giant Slalom Results", while the
    // file label keeps the whole path.
    form.Prepare(QStringLiteral("/home/race/Reports/Giant Slalom Results Run 2.pdf"),
                 QStringLiteral("Giant Slalom Results Run 2"));
    EXPECT_EQ(form.FileNameLabel->text(), "/home/race/Reports/Giant Slalom Results Run 2.pdf");
    EXPECT_EQ(form.Name(), "Giant Slalom Results");

    form.show();
    QApplication::processEvents();
    // Emptied first, because the name already fills all 20 places and typed keys would be refused.
    form.NameEdit->clear();
    // The text has 21 characters, so the final "s" is the one that finds no room.
    QTest::keyClicks(form.NameEdit, QStringLiteral("Twenty-one characters"));
    EXPECT_EQ(form.Name(), "Twenty-one character");

    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The same window is shown again after OK, so Cancel has to replace the earlier result.
    form.show();
    form.CancelButton->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

}  // namespace
