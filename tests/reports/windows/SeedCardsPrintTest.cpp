// The "Seed Card" window for a FIS and a national race, its command giving
// back the choices on OK only, and seed cards printed to PDF in their bold
// faces, a sheet every 9 wide cards.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/RaceStore.h"
#include "reports/GraphicReportModel.h"
#include "reports/PrintReport.h"
#include "reports/windows/PrintForm.h"
#include "reports/windows/SeedCardForm.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/WhileModal.h"

namespace {

// Fills in just what the window's behaviour depends on here: the race level decides whether the
// points box shows, and LGB supplies the name in its caption.
HeaderDataType Header(QChar level, const QString& lgb)
{
    HeaderDataType h;
    h.RaceLevel = level;
    h.LGB = lgb;
    return h;
}

TEST(SeedCardFormTest, PointsBoxShowsOnlyInAFisRace)
{
    TSeedCardForm fis(Header(QLatin1Char('F'), "ACA"));
    // Both windows get the same unticked box, so the different answers of Choices() below come
    // from the race level alone.
    fis.IncludeUSSA->setChecked(false);
    // A child widget counts as visible only after its window is shown, so isVisible() would tell
    // nothing before this.
    fis.show();
    EXPECT_EQ(fis.windowTitle(), "Seed Card");
    EXPECT_TRUE(fis.Avery5163->isChecked());
    EXPECT_FALSE(fis.IncludeClubQuota->isChecked());
    EXPECT_TRUE(fis.IncludeUSSA->isVisible());
    EXPECT_TRUE(fis.Panel3->isVisible());
    EXPECT_EQ(fis.IncludeUSSA->text(), "Include ACA Points");
    EXPECT_FALSE(fis.Choices().IncludeUSSA) << "the user's choice stands in a FIS race";

    TSeedCardForm national(Header(QLatin1Char('U'), "ACA"));
    national.IncludeUSSA->setChecked(false);
    // Shown for the same reason: in a window never shown, the hidden box and panel would pass even
    // if nothing had hidden them.
    national.show();
    EXPECT_FALSE(national.IncludeUSSA->isVisible());
    EXPECT_FALSE(national.Panel3->isVisible());
    EXPECT_TRUE(national.Choices().IncludeUSSA) << "a national race always prints the national points";
    EXPECT_EQ(national.BigWide->text(), "Large Wide Labels - 1\" x 8\",  9 per page");
}

TEST(SeedCardFormTest, CommandGivesTheChoicesOnOkOnly)
{
    SeedCardChoices choices;
    bool ok = false;
    // The command does not return while its window is open, so the second function works the
    // window from inside that wait and ends it with a click.
    ASSERT_TRUE(WhileModal<TSeedCardForm>(
        [&] { ok = RunSeedCardOptions(nullptr, Header(QLatin1Char('F'), "USSA"), choices); },
        [](TSeedCardForm& f) {
            // Picks a layout other than the Avery5163 set at first and turns over the quota box,
            // so the values checked below cannot be mere defaults.
            f.Avery5161->setChecked(true);
            f.IncludeClubQuota->setChecked(true);
            f.IncludeUSSA->setChecked(false);
            f.OKButton->click();
        }));
    EXPECT_TRUE(ok);
    EXPECT_EQ(choices.Layout, SeedCardLayout::Avery5161);
    EXPECT_TRUE(choices.IncludeClubQuota);
    EXPECT_FALSE(choices.IncludeUSSA);

    // Uses the same choices and ok again. Both still hold the result of the first call, so ok must
    // be set to false and the layout must remain Avery5161 although BigWide was clicked.
    ASSERT_TRUE(WhileModal<TSeedCardForm>(
        [&] { ok = RunSeedCardOptions(nullptr, Header(QLatin1Char('F'), "USSA"), choices); },
        [](TSeedCardForm& f) {
            f.BigWide->setChecked(true);
            f.CancelButton->click();
        }));
    EXPECT_FALSE(ok);
    EXPECT_EQ(choices.Layout, SeedCardLayout::Avery5161) << "Cancel keeps what was chosen before";
}

class SeedCardsPrintTest : public HalfTest {
protected:
    SeedCardsPrintTest() : HalfTest(1) {}

    static QString Run(const QString& program, const QStringList& args)
    {
        // Waits up to 20 seconds and returns standard output alone. A program that cannot start
        // gives an empty string, which then fails the searches in it.
        QProcess p;
        p.start(program, args);
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Prints the seed cards of 1..count, one PDF file per job.
    QStringList Print(SeedCardLayout layout, int count, QList<PrintJob>& jobs)
    {
        // LGB is printed on the cards, and the test counts it to count cards.
        H().LGB = QStringLiteral("ACA");
        H().RaceType = 3;
        AddRacers(count);
        // The layout has to be in the options before SeedCards() builds the lines.
        engine.SeedCardOptions.Layout = layout;
        // Keeps DoingSeedCards set until Print() returns. SplitPrintJobs reads the flag further
        // down, so the scope must reach past that call; the test checks afterwards that it is off
        // again.
        DoingSeedCardsScope seedCards(engine);
        engine.SeedCards(1, count);
        bool putSpacesLeft = true;
        jobs = SplitPrintJobs(engine.Lines(), PrintRange(), engine.DoingSeedCards,
                              layout == SeedCardLayout::BigWide, putSpacesLeft);
        QStringList files;
        QPrinter printer(QPrinter::HighResolution);
        // The function is called for each job before its output starts, which is the place to give
        // the printer a new file. The count in printed goes on across calls of Print(), so a
        // second layout does not overwrite the files of the first.
        PrintTextJobs(printer, jobs, [&](QPrinter& p, const PrintJob&) {
            p.setOutputFormat(QPrinter::PdfFormat);
            files << QDir(dir.path()).filePath(QStringLiteral("cards%1.pdf").arg(++printed));
            p.setOutputFileName(files.last());
        });
        return files;
    }
    // The height of the first word's box in points.
    static double WordHeight(const QString& pdf)
    {
        // With -bbox pdftotext gives each word with its corners in points; yMax less yMin of the
        // first one is the height. No word at all gives 0.
        const QString html = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        const QRegularExpression word(QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\""));
        const QRegularExpressionMatch m = word.match(html);
        return m.hasMatch() ? m.captured(2).toDouble() - m.captured(1).toDouble() : 0;
    }
    static bool HasBoldFace(const QString& pdf)
    {
        // The face is recognised by the font's name, so this holds as soon as one font in the file
        // is bold.
        return Run(QStringLiteral("pdffonts"), {pdf}).contains(QStringLiteral("Bold"));
    }

    QTemporaryDir dir;
    int printed = 0;
    ReportContext ctx;
    GraphicReportModel model;
    // Declared after ctx and model because members are built in the order of declaration and the
    // engine takes both.
    PrintReport engine{ctx, model};
};

TEST_F(SeedCardsPrintTest, WideCardsPrintNinePerSheetInLargerBoldType)
{
    QList<PrintJob> wideJobs;
    // Ten cards are one more than a sheet holds, so the second file has a single card.
    const QStringList wide = Print(SeedCardLayout::BigWide, 10, wideJobs);
    ASSERT_EQ(wide.size(), 2) << "a sheet every 9 wide cards";
    EXPECT_EQ(wideJobs[0].PointSize, 22);
    EXPECT_TRUE(HasBoldFace(wide[0]));
    const QString second = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), wide[1], QStringLiteral("-")});
    // Each card shows the letters once, so one match means that just the tenth card is on this
    // sheet.
    EXPECT_EQ(second.count(QStringLiteral("ACA")), 1) << second.toStdString();
    EXPECT_FALSE(engine.DoingSeedCards);

    QList<PrintJob> labelJobs;
    const QStringList labels = Print(SeedCardLayout::Avery5163, 1, labelJobs);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labelJobs[0].PointSize, 16);
    EXPECT_TRUE(HasBoldFace(labels[0]));
    // A word's box is not as high as the point size, as it depends on the font's own measures.
    // These drop out of the ratio of two boxes in the same face, leaving 22 / 16 = 1.375.
    const double ratio = WordHeight(wide[0]) / WordHeight(labels[0]);
    EXPECT_NEAR(ratio, 22.0 / 16.0, 0.1) << "the wide cards' type is 22 pt against 16";
}

}  // namespace
