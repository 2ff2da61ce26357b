// "Course Colors for Duals" offscreen: Cancel gives back the names shown at
// open and saves nothing; OK stores, saves the defaults file, recolours the
// dual screen and refreshes the main grid of a parallel race; the left box
// takes no typing, the right one takes a typed name, and a name that is not
// one of the four paints the course in the button face with black captions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/CompetitorLists.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/RaceKinds.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/TestTimingClock.h"
#include "tests/support/WhileModal.h"
#include "timing/screens/DualCourseForm.h"
#include "timing/screens/EditCourseForm.h"
#include "timing/screens/TimingScreenRegistry.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {

class GridRefreshes : public MainWindowViews {
public:
    int refreshes = 0;
    void RefreshCompetitorGrid() override { ++refreshes; }
};

class DualCourseColoursTest : public HalfTest {
protected:
    DualCourseColoursTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        AssignDataPath(dir.path());
        SetMainWindowViews(&views);
        TimingScreenWindows().Clear();
        SetTimingScreens(&TimingScreenWindows());
        SetTimingScreenClock(&clock);
        PeripheralSettings().DualLeftColor = QStringLiteral("Red");
        PeripheralSettings().DualRightColor = QStringLiteral("Blue");
        form = std::make_unique<TEditCourseForm>();
    }
    void TearDown() override
    {
        form.reset();
        dual.reset();
        TimingScreenWindows().Clear();
        SetTimingScreenClock(nullptr);
        HalfTest::TearDown();
    }
    // The window shown modally, `act` playing the user.
    void Run(const std::function<void(TEditCourseForm&)>& act)
    {
        ASSERT_TRUE(WhileModal<TEditCourseForm>([this] { form->exec(); }, act));
    }
    QString SavedFile() const
    {
        QFile file(DefaultsFileName());
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }
    static void Pick(QComboBox* box, const QString& name)
    {
        const int index = box->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        box->setCurrentIndex(index);
    }

    QTemporaryDir dir;
    GridRefreshes views;
    TestTimingClock clock;
    std::unique_ptr<TEditCourseForm> form;
    std::unique_ptr<TDualCourseForm> dual;
};

TEST_F(DualCourseColoursTest, CancelGivesBackTheNamesShownAtOpen)
{
    PeripheralSettings().DualLeftColor = QStringLiteral("Green");
    Run([](TEditCourseForm& f) {
        EXPECT_EQ(f.LeftComboBox->currentText(), "Green");
        EXPECT_EQ(f.RightComboBox->currentText(), "Blue");
        f.SpeedButton1->click();
        EXPECT_EQ(f.LeftComboBox->currentText(), "Blue");
        EXPECT_EQ(f.RightComboBox->currentText(), "Green");
        Pick(f.LeftComboBox, QStringLiteral("Yellow"));
        f.CancelButton->click();
    });
    EXPECT_EQ(form->LeftComboBox->currentText(), "Green");
    EXPECT_EQ(form->RightComboBox->currentText(), "Blue");
    EXPECT_EQ(PeripheralSettings().DualLeftColor, "Green");
    EXPECT_EQ(PeripheralSettings().DualRightColor, "Blue");
    EXPECT_FALSE(QFile::exists(DefaultsFileName()));
    EXPECT_EQ(views.refreshes, 0);

    // Escape is a Cancel too.
    Run([](TEditCourseForm& f) {
        f.SpeedButton1->click();
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_EQ(form->LeftComboBox->currentText(), "Green");
    EXPECT_EQ(PeripheralSettings().DualLeftColor, "Green");
}

TEST_F(DualCourseColoursTest, OKStoresSavesAndRefreshesAParallelRace)
{
    // Not a parallel race: stored and saved, the grid left alone.
    Run([](TEditCourseForm& f) {
        f.SpeedButton1->click();
        f.OKButton->click();
    });
    EXPECT_EQ(PeripheralSettings().DualLeftColor, "Blue");
    EXPECT_EQ(PeripheralSettings().DualRightColor, "Red");
    const QString saved = SavedFile();
    EXPECT_TRUE(saved.contains(QStringLiteral("<DualLeftColor>Blue</DualLeftColor>"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("<DualRightColor>Red</DualRightColor>")));
    EXPECT_EQ(views.refreshes, 0);

    // A parallel race: the grid's course columns are refreshed.
    H().RaceType = 7;
    ASSERT_TRUE(IsParallelRace(H()));
    Run([](TEditCourseForm& f) {
        Pick(f.LeftComboBox, QStringLiteral("Yellow"));
        f.OKButton->click();
    });
    EXPECT_EQ(PeripheralSettings().DualLeftColor, "Yellow");
    EXPECT_EQ(views.refreshes, 1);
    // Read back as the program does at start-up.
    PeripheralSettings().DualLeftColor = QStringLiteral("Red");
    ASSERT_TRUE(LoadDefaultsFile());
    EXPECT_EQ(PeripheralSettings().DualLeftColor, "Yellow");
    EXPECT_EQ(PeripheralSettings().DualRightColor, "Red");
}

TEST_F(DualCourseColoursTest, OnlyTheRightBoxTakesATypedName)
{
    Run([](TEditCourseForm& f) {
        // Letters, arrows and the list's keys do nothing on the left box.
        f.LeftComboBox->setFocus();
        QTest::keyClicks(f.LeftComboBox, QStringLiteral("yg"));
        QTest::keyClick(f.LeftComboBox, Qt::Key_Down);
        QTest::keyClick(f.LeftComboBox, Qt::Key_End);
        EXPECT_EQ(f.LeftComboBox->currentText(), "Red");
        EXPECT_FALSE(f.LeftComboBox->isEditable());
        ASSERT_NE(f.RightComboBox->lineEdit(), nullptr);
        f.RightComboBox->lineEdit()->selectAll();
        QTest::keyClicks(f.RightComboBox->lineEdit(), QStringLiteral("Purple"));
        f.OKButton->click();
    });
    EXPECT_EQ(PeripheralSettings().DualLeftColor, "Red");
    EXPECT_EQ(PeripheralSettings().DualRightColor, "Purple");
    // The typed name is not added to the list.
    EXPECT_EQ(form->RightComboBox->count(), 4);
}

TEST_F(DualCourseColoursTest, ANameOfAnOlderFileIsShownAndKept)
{
    PeripheralSettings().DualLeftColor = QStringLiteral("Orange");
    Run([](TEditCourseForm& f) {
        EXPECT_EQ(f.LeftComboBox->currentText(), "Orange");
        f.OKButton->click();
    });
    EXPECT_EQ(PeripheralSettings().DualLeftColor, "Orange");
    // Shown again with a name of the list: the odd one is gone from it.
    PeripheralSettings().DualLeftColor = QStringLiteral("Blue");
    Run([](TEditCourseForm& f) {
        EXPECT_EQ(f.LeftComboBox->currentText(), "Blue");
        EXPECT_EQ(f.LeftComboBox->count(), 4);
        f.CancelButton->click();
    });
}

// The dual screen shows while the colours change: its boxes and buttons
// follow on OK, and a name that is no colour gives the button face.
TEST_F(DualCourseColoursTest, OKRecoloursTheDualScreen)
{
    AddRacers(2);
    dual = std::make_unique<TDualCourseForm>();
    dual->show();
    QApplication::processEvents();
    EXPECT_TRUE(dual->LeftOnCourseBox->styleSheet().contains(QStringLiteral("#ff0000")));
    EXPECT_TRUE(dual->RightFinishedBox->styleSheet().contains(QStringLiteral("#0000ff")));
    EXPECT_TRUE(dual->LeftStartBox->styleSheet().contains(QStringLiteral("color: #ffffff")));
    // From the screen's "Change Colors".
    ASSERT_TRUE(WhileModal<TEditCourseForm>([this] { dual->SpeedButton3->click(); },
                                            [](TEditCourseForm& f) {
                                                Pick(f.LeftComboBox, QStringLiteral("Green"));
                                                f.RightComboBox->setEditText(QStringLiteral("Purple"));
                                                f.OKButton->click();
                                            }));
    const QString face = QApplication::palette().color(QPalette::Button).name();
    for (QGroupBox* box : {dual->LeftStartBox, dual->LeftOnCourseBox, dual->LeftFinishedBox}) {
        EXPECT_TRUE(box->styleSheet().contains(QStringLiteral("background-color: #008000")));
        EXPECT_TRUE(box->styleSheet().contains(QStringLiteral("color: #ffffff")));
    }
    for (QGroupBox* box : {dual->RightStartBox, dual->RightOnCourseBox, dual->RightFinishedBox}) {
        EXPECT_TRUE(box->styleSheet().contains(QStringLiteral("background-color: ") + face));
        EXPECT_TRUE(box->styleSheet().contains(QStringLiteral("color: #000000")));
    }
    EXPECT_TRUE(dual->Panel1->styleSheet().contains(QStringLiteral("#008000")));
    EXPECT_TRUE(dual->LeftFalseStartButton->styleSheet().contains(QStringLiteral("color: #008000")));
    EXPECT_TRUE(dual->RightFalseFinishButton->styleSheet().contains(QStringLiteral("color: ") + face));
    dual->close();
}

}  // namespace
