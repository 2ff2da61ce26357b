/*
 * Checks the texts of the about box, the choice of the local IP address shown in it, and the
 * layout of the software updates window. The window tests build the forms directly and call
 * FormCreate or FormResize by hand, without showing them; the address and layout rules are also
 * tested as plain functions with fixed input.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/AboutBox.h"
#include "app/HelpWindows.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class AboutBoxTest : public GlobalsTest {};

TEST_F(AboutBoxTest, VersionTextsAfterCreation)
{
    TAboutBox about;
    // Constructing the box is enough to make it the one AboutBox() returns; FormCreate has not run
    // yet.
    EXPECT_EQ(AboutBox(), &about);
    about.FormCreate();
    EXPECT_EQ(about.VersionNumber, QStringLiteral("27.01"));
    EXPECT_EQ(about.RevisionNumber, QStringLiteral("1"));
    EXPECT_EQ(about.SubRevision, QStringLiteral("1"));
    EXPECT_EQ(about.Season, 2026);
    EXPECT_EQ(about.RevisionString(), QStringLiteral(" rev 1"));
    EXPECT_EQ(about.Version->text(), QStringLiteral("Version 27.01"));
    EXPECT_EQ(about.RevisionLabel->text(), QStringLiteral("Revision 1"));
    EXPECT_EQ(about.SubRevLabel->text(), QStringLiteral("Sub Rev 1"));
    EXPECT_EQ(about.DateCreated->text(), QStringLiteral("11/3/2026"));
    EXPECT_EQ(about.SeasonLabel->text(), QStringLiteral("2026 / 27"));
    // Only the start is compared, since the address depends on the machine running the test.
    EXPECT_TRUE(about.IPLabel->text().startsWith(QStringLiteral("IP of this computer ")));
    EXPECT_EQ(about.LoadingLabel->text(), QStringLiteral("Loading . . ."));
    // isHidden() tells an explicit hide apart from a parent not yet shown; isVisible() would be
    // false for every label here.
    EXPECT_TRUE(about.LoadingLabel->isHidden());
    EXPECT_EQ(SeasonLabelText(2030), QStringLiteral("2030 / 31"));
}

TEST(LocalIPAddress, LastNonLoopbackIPv4)
{
    const auto a = [](const char* text) { return QHostAddress(QString::fromLatin1(text)); };
    EXPECT_EQ(ChooseLocalIPAddress({a("127.0.0.1")}), QString());
    EXPECT_EQ(ChooseLocalIPAddress({a("127.0.0.1"), a("192.168.1.5"), a("10.0.0.2")}), QStringLiteral("10.0.0.2"));
    EXPECT_EQ(ChooseLocalIPAddress({a("192.168.1.5"), a("fe80::1"), a("::1"), a("127.0.1.1")}),
              QStringLiteral("192.168.1.5"));
    EXPECT_EQ(ChooseLocalIPAddress({}), QString());
    // Without a network the label ends after its text.
    EXPECT_EQ(QStringLiteral("IP of this computer ") + ChooseLocalIPAddress({}),
              QStringLiteral("IP of this computer "));
}

TEST(HelpWindows, ChangesWindowLayoutFollowsItsSize)
{
    // The list is 23 narrower and 143 lower than the window: 640 - 23 = 617, 480 - 143 = 337. The
    // button's x is (640 - 512) / 2 + 214 = 278 and its y is 480 - 70 = 410.
    EXPECT_EQ(SoftwareUpdatesLayout(640, 480).List.size(), QSize(617, 337));
    EXPECT_EQ(SoftwareUpdatesLayout(640, 480).OKButton, QPoint(278, 410));
    TSoftwareUpdatesForm form;
    form.resize(700, 500);
    form.FormResize();
    EXPECT_EQ(form.Memo1->size(), QSize(677, 357));
    EXPECT_EQ(form.OKButton->pos(), QPoint((700 - 512) / 2 + 214, 430));
    EXPECT_TRUE(form.Memo1->toPlainText().startsWith(QStringLiteral("* 11/3/2026 ver 27.01 rev 1")));
}

}  // namespace
