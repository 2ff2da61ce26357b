// The explanation of the live results service: its caption, a read-only
// text that scrolls, and OK.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>

#include "app/QuorvaneExplanationForm.h"

namespace {

TEST(QuorvaneExplanationFormTest, ExplainsTheServiceReadOnlyAndClosesOnOK)
{
    TQuorvaneExplanationForm form;
    EXPECT_EQ(form.windowTitle(), "How to use Quorvane");
    EXPECT_TRUE(form.Memo1->isReadOnly());
    EXPECT_EQ(form.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const QString text = form.Memo1->toPlainText();
    for (const char* topic : {"Register Race", "Send Data", "Upload All Competitors", "Message",
                              "Manage Attached Reports", "logos", "Un-Register Race"})
        EXPECT_TRUE(text.contains(QLatin1String(topic))) << topic;
    form.show();
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

}  // namespace
