// The competitor action list of the timing screens and what every pop-up
// list shares: entries as the rules give them, a click that leaves its code,
// bold under the mouse, the place inside the work area and a drag pulled
// back.
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "tests/support/GlobalsFixture.h"
#include "timing/devices/TimingPopUpForm.h"

namespace {

class TimingPopUpFormTest : public GlobalsTest {
protected:
    static CompetitorPopUpEntries entries()
    {
        CompetitorPopUpEntries e;
        e.Caption = QStringLiteral("Bib - <b>12</b>");
        e.DNF = {QStringLiteral("DN&F"), false, true};
        e.Edit = {QStringLiteral("&Edit"), true, true};
        e.PassedBib = {QStringLiteral("&Passed bib 7"), true, true};
        e.PassedBy = {QStringLiteral("&Was passed by bib . . ."), false, true};
        e.SwapWithStart = {QStringLiteral("Swap with &Start"), true, true};
        e.SwapWithFinisher = {QStringLiteral("Swap with F&inisher"), false, true};
        e.ToDak = {QStringLiteral("To &Dak"), true, false};
        e.ToCodi = {QStringLiteral("To CODI"), true, false};
        e.TODEdit = {QStringLiteral("&TOD Edit"), true, true};
        e.TODFix = {QStringLiteral("TOD Fi&x"), true, true};
        e.Cancel = {QStringLiteral("&Cancel"), true, true};
        e.WidenDNFAndEdit = true;
        return e;
    }
};

TEST_F(TimingPopUpFormTest, ShowsTheEntriesAsTheRulesGiveThem)
{
    TTimingPopUpForm form(entries());
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form.isModal());
    // The bib is shown as typed, never as markup.
    EXPECT_EQ(form.CaptionLabel->textFormat(), Qt::PlainText);
    EXPECT_EQ(form.CaptionLabel->text(), QStringLiteral("Bib - <b>12</b>"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Bib - <b>12</b>"));

    struct Case {
        TPopUpEntryLabel* label;
        const char* caption;
        bool enabled;
        bool visible;
    };
    for (const Case& c :
         {Case{form.DNFLabel, "DN&F", false, true}, Case{form.PassedBibLabel, "&Passed bib 7", true, true},
          Case{form.PassedByLabel, "&Was passed by bib . . .", false, true},
          Case{form.SwapWithFinisherLabel, "Swap with F&inisher", false, true},
          Case{form.ToDakLabel, "To &Dak", true, false}, Case{form.ToCodiLabel, "To CODI", true, false},
          Case{form.TODFixLabel, "TOD Fi&x", true, true}}) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.label->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(c.label->isEnabled(), c.enabled);
        EXPECT_EQ(c.label->isHidden(), !c.visible);
    }

    // Without the Dak entries "DN&F" and "&Edit" are as wide as "&TOD Edit";
    // beside them they are narrower.
    form.show();
    EXPECT_EQ(form.DNFLabel->width(), form.TODEditLabel->width());
    EXPECT_EQ(form.EditLabel->width(), form.TODEditLabel->width());
    CompetitorPopUpEntries withDak = entries();
    withDak.ToDak.Visible = withDak.ToCodi.Visible = true;
    withDak.WidenDNFAndEdit = false;
    TTimingPopUpForm dak(withDak);
    dak.show();
    EXPECT_TRUE(dak.ToDakLabel->isVisible());
    EXPECT_LT(dak.DNFLabel->width(), dak.TODEditLabel->width());
}

TEST_F(TimingPopUpFormTest, AClickLeavesTheEntrysCodeAndCloses)
{
    CompetitorPopUpEntries all = entries();
    for (PopUpEntry* e : {&all.DNF, &all.PassedBy, &all.SwapWithFinisher, &all.ToDak, &all.ToCodi})
        e->Enabled = e->Visible = true;
    TTimingPopUpForm form(all);
    struct Case {
        TPopUpEntryLabel* label;
        int code;
    };
    for (const Case& c : {Case{form.DNFLabel, 1}, Case{form.EditLabel, 2}, Case{form.PassedBibLabel, 3},
                          Case{form.PassedByLabel, 4}, Case{form.SwapWithStartLabel, 5},
                          Case{form.SwapWithFinisherLabel, 6}, Case{form.ToDakLabel, 7}, Case{form.ToCodiLabel, 8},
                          Case{form.TODEditLabel, 9}, Case{form.TODFixLabel, 10}, Case{form.CancelLabel, 0}}) {
        SCOPED_TRACE(c.code);
        form.puAction = 99;
        form.show();
        EXPECT_EQ(form.puAction, 0);
        c.label->click();
        EXPECT_EQ(form.puAction, c.code);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), c.code ? QDialog::Accepted : QDialog::Rejected);
    }

    // Modal, as the screens open it.
    QTimer::singleShot(0, &form, [&form] { form.TODFixLabel->click(); });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.puAction, 10);
}

TEST_F(TimingPopUpFormTest, TheEntryUnderTheMouseIsBold)
{
    TTimingPopUpForm form(entries());
    form.show();
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QEvent leave(QEvent::Leave);

    QCoreApplication::sendEvent(form.EditLabel, &enter);
    EXPECT_TRUE(form.EditLabel->font().bold());
    EXPECT_FALSE(form.TODEditLabel->font().bold());
    QCoreApplication::sendEvent(form.EditLabel, &leave);
    EXPECT_FALSE(form.EditLabel->font().bold());
    // A disabled entry does not light up.
    QCoreApplication::sendEvent(form.DNFLabel, &enter);
    EXPECT_FALSE(form.DNFLabel->font().bold());
}

TEST(PopUpPlacement, FitsIntoTheWorkArea)
{
    const QRect area(0, 0, 800, 600);
    struct Case {
        QRect window;
        QPoint expected;
    };
    for (const Case& c : {
             Case{{100, 100, 120, 300}, {100, 100}},  // inside: stays
             Case{{750, 500, 120, 300}, {680, 300}},  // over the right and bottom edges
             Case{{-50, -20, 120, 300}, {0, 0}},      // over the left and top edges
             Case{{300, 10, 900, 700}, {0, 0}},       // larger than the area
         }) {
        EXPECT_EQ(FitIntoWorkArea(c.window, area), c.expected) << c.window.x() << "," << c.window.y();
    }
    // A work area that does not start at 0 (a second monitor, a panel).
    EXPECT_EQ(FitIntoWorkArea(QRect(0, 0, 100, 100), QRect(1920, 30, 1280, 994)), QPoint(1920, 30));
}

TEST_F(TimingPopUpFormTest, OpensInsideTheWorkAreaAndADragIsPulledBack)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    TTimingPopUpForm form(entries());
    form.PlaceAt(area.bottomRight() + QPoint(500, 500), nullptr);
    form.show();
    EXPECT_TRUE(area.contains(QRect(form.pos(), form.size()))) << form.x() << "," << form.y();
    EXPECT_EQ(form.OriginalLeft, form.x());
    EXPECT_EQ(form.OriginalTop, form.y());

    // Within 400 sideways, 200 up and 400 down of where it opened.
    const QPoint opened = form.pos();
    form.move(opened + QPoint(1000, -900));
    EXPECT_EQ(form.pos(), opened + QPoint(400, -200));
    form.move(opened + QPoint(-1000, 900));
    EXPECT_EQ(form.pos(), opened + QPoint(-400, 400));
    form.move(opened + QPoint(30, 50));
    EXPECT_EQ(form.pos(), opened + QPoint(30, 50));
}

}  // namespace
