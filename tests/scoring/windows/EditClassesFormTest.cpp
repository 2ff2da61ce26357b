/*
 * Checks the editing of age classes twice over: first the functions that step an age or build a
 * preset on a bare list, then the dialog that uses such lists. A list has rows counted from 1,
 * each holding the upper age of its class; ages rise, 99 marks the open class at the end, and 0
 * marks an unused row. The dialog starts from the regular and the masters list in the defaults and
 * works on copies. OK writes both back and saves the defaults file, while Cancel leaves the
 * defaults as they were.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <initializer_list>

#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "scoring/windows/EditClassesForm.h"
#include "tests/support/GlobalsFixture.h"

namespace {

// A list from its upper ages; descriptions "c1", "c2", ... for the used rows.
ClassDataType List(std::initializer_list<int> ages, int minAge = 0)
{
    ClassDataType list;
    int row = 1;
    for (int age : ages) {
        list.ClassItem[row].ClassAge = age;
        // An age of 0 means an unused row, so it gets no description either.
        list.ClassItem[row].ClassDescription = age ? QStringLiteral("c%1").arg(row) : QString();
        ++row;
    }
    list.MastersMinAge = minAge;
    return list;
}

// Returns the upper ages up to the last used row. Only trailing zeros are cut, so a zero between
// used rows stays in the result and makes a comparison fail.
std::vector<int> Ages(const ClassDataType& list)
{
    std::vector<int> ages;
    for (int row = 1; row <= ClassRowCount; ++row)
        ages.push_back(list.ClassItem[row].ClassAge);
    while (!ages.empty() && ages.back() == 0)
        ages.pop_back();
    return ages;
}

class EditClassesTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // The tests read ErrorCount() both to prove that a refused step logs nothing and to see
        // the one fault that is logged.
        SetErrorLoggingOn(true);
        Race().CurrentSex = 1;
    }
};

// Steps one upper age by a year and checks the whole list, since a step may add or drop a row. A
// step that would leave a class without ages is refused and changes nothing.
TEST_F(EditClassesTest, StepClassAge)
{
    struct Case {
        const char* what;
        std::vector<int> before;
        int row;
        bool up;
        std::vector<int> after;
    };
    // Lowering the open class splits it: in {10, 12, 99} row 3 becomes 98 and a new row 4 takes
    // 99. After 98 there is no room for that, so the list stays. Raising 98 to 99 is the reverse
    // and removes the row behind it. Row 15 is the last, so its 99 just becomes 98 with no new
    // open class.
    const Case cases[] = {
        {"open class split", {10, 12, 99}, 3, false, {10, 12, 98, 99}},
        {"split refused after 98", {10, 98, 99}, 3, false, {10, 98, 99}},
        {"split after 97", {10, 97, 99}, 3, false, {10, 97, 98, 99}},
        {"single class split", {99}, 1, false, {98, 99}},
        {"plain lower", {20, 40, 99}, 2, false, {20, 39, 99}},
        {"lower refused at previous + 1", {20, 21, 99}, 2, false, {20, 21, 99}},
        {"row 1 stops at 1", {1, 50, 99}, 1, false, {1, 50, 99}},
        {"row 1 lowers to 1", {2, 50, 99}, 1, false, {1, 50, 99}},
        {"raise to 99 drops the next", {10, 98, 99}, 2, true, {10, 99}},
        {"raise refused below the next", {10, 11, 99}, 1, true, {10, 11, 99}},
        {"plain raise", {10, 12, 99}, 1, true, {11, 12, 99}},
        {"open class stays", {10, 99}, 2, true, {10, 99}},
        {"row 14 splits into 15",
         {10, 20, 30, 40, 50, 60, 70, 80, 85, 90, 92, 94, 96, 99},
         14,
         false,
         {10, 20, 30, 40, 50, 60, 70, 80, 85, 90, 92, 94, 96, 98, 99}},
        {"row 15 lowers without a split",
         {10, 20, 30, 40, 50, 60, 70, 80, 85, 90, 92, 94, 96, 97, 99},
         15,
         false,
         {10, 20, 30, 40, 50, 60, 70, 80, 85, 90, 92, 94, 96, 97, 98}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClassDataType list;
        for (size_t k = 0; k < c.before.size(); ++k)
            list.ClassItem[static_cast<int>(k) + 1].ClassAge = c.before[k];
        StepClassAge(list, c.row, c.up);
        EXPECT_EQ(Ages(list), c.after);
    }
    EXPECT_EQ(ErrorCount(), 0);

    // A new open class keeps a description still stored in its row.
    ClassDataType list = List({10, 99});
    list.ClassItem[3].ClassDescription = QStringLiteral("old");
    StepClassAge(list, 2, false);
    EXPECT_EQ(list.ClassItem[3].ClassAge, 99);
    EXPECT_EQ(list.ClassItem[3].ClassDescription, QStringLiteral("old"));

    // Row 15 has no next row to compare with: the fault is logged, nothing moves.
    ClassDataType full;
    // Ages run 5, 10 ... 70 and then 97. The last is not 99 because an open class stays put when
    // raised; 97 gets as far as the comparison with the next row.
    for (int row = 1; row <= 15; ++row)
        full.ClassItem[row].ClassAge = row == 15 ? 97 : 5 * row;
    const ClassDataType before = full;
    StepClassAge(full, 15, true);
    EXPECT_TRUE(full == before);
    EXPECT_EQ(ErrorCount(), 1);
}

// Both presets go up in steps of five years and end with a class from 90 to 99. They differ in the
// minimum age and in the first class, so the US list has 14 rows and the FIS list 13.
TEST_F(EditClassesTest, Presets)
{
    const ClassDataType us = USMastersClasses();
    EXPECT_EQ(us.MastersMinAge, 18);
    EXPECT_EQ(Ages(us), (std::vector<int>{29, 34, 39, 44, 49, 54, 59, 64, 69, 74, 79, 84, 89, 99}));
    const ClassDataType fis = FISMastersClasses();
    EXPECT_EQ(fis.MastersMinAge, 30);
    EXPECT_EQ(Ages(fis), (std::vector<int>{34, 39, 44, 49, 54, 59, 64, 69, 74, 79, 84, 89, 99}));
    for (int row = 1; row <= 15; ++row) {
        EXPECT_EQ(us.ClassItem[row].ClassDescription, row <= 14 ? QString::number(row) : QString());
        EXPECT_EQ(fis.ClassItem[row].ClassDescription, row <= 13 ? QString::number(row) : QString());
    }
    EXPECT_EQ(fis.ClassItem[14].ClassAge, 0);
}

// ------------------------------------------------------------------ the window

class EditClassesFormTest : public EditClassesTest {
protected:
    void SetUp() override
    {
        EditClassesTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Points the data folder at a temporary directory, so that OK writes its defaults file
        // there and each test starts without one.
        AssignDataPath(dir.path());
        // The two lists differ in length, ages and minimum age, so showing or storing the wrong
        // one is noticed.
        Defaults().ClassData = List({12, 14, 16, 99});
        Defaults().MastersClassData = List({29, 34, 99}, 25);
    }
    void Open(bool mastersHalf = false)
    {
        // Set before the form is built, because the half's masters flag decides which list the
        // window opens on.
        CurrentHalf().NonComp.Header.Masters = mastersHalf;
        form = std::make_unique<TEditClassesForm>();
        form->show();
    }
    // Replaces a description through key events, as a user would. The Backspace removes the
    // selected old text by itself, so an empty text leaves the box empty.
    void Type(int row, const QString& text)
    {
        form->Edit[row]->selectAll();
        QTest::keyClick(form->Edit[row], Qt::Key_Backspace);
        QTest::keyClicks(form->Edit[row], text);
    }
    QString Label(int row) const { return form->RowLabel[row]->text(); }
    // Counts boxes that are really visible, so it needs the form to be shown; on a hidden form it
    // gives 0.
    int ShownRows() const
    {
        int shown = 0;
        for (int row = 1; row <= ClassRowCount; ++row)
            shown += form->Edit[row]->isVisible() ? 1 : 0;
        return shown;
    }
    QTemporaryDir dir;
    std::unique_ptr<TEditClassesForm> form;
};

TEST_F(EditClassesFormTest, OpensOnTheListOfTheHalf)
{
    Open(false);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Classes"));
    EXPECT_TRUE(form->RegularRadio->isChecked());
    EXPECT_EQ(form->width(), 253);
    EXPECT_FALSE(form->MastersUSButton->isVisible());
    EXPECT_EQ(ShownRows(), 4);
    // The lower age is derived, not stored: row 1 starts at 0, or at the minimum age for masters,
    // and a later row starts one above the row before it, so 12 gives 13 for row 2.
    EXPECT_EQ(Label(1), QStringLiteral("ages 0 to 12"));
    EXPECT_EQ(Label(2), QStringLiteral("ages 13 to 14"));
    EXPECT_EQ(Label(4), QStringLiteral("ages 17 to 99"));
    EXPECT_EQ(form->Edit[3]->text(), QStringLiteral("c3"));
    EXPECT_TRUE(form->UpButton[4]->isVisible());
    EXPECT_FALSE(form->UpButton[5]->isVisible());

    Open(true);
    EXPECT_TRUE(form->MastersRadio->isChecked());
    EXPECT_EQ(form->width(), 383);
    EXPECT_TRUE(form->MastersFISButton->isVisible());
    EXPECT_EQ(form->MastersFISButton->text(), QStringLiteral("Set for FIS Masters"));
    EXPECT_EQ(form->MinimumAgeValue->text(), QStringLiteral("25"));
    EXPECT_EQ(Label(1), QStringLiteral("ages 25 to 29"));
    EXPECT_EQ(Label(3), QStringLiteral("ages 35 to 99"));
    EXPECT_EQ(ErrorCount(), 0);
}

// A list with no ages at all still shows one row, labelled as if its upper age were 99.
TEST_F(EditClassesFormTest, FirstAgeZeroShowsOneClassForAllAges)
{
    Defaults().ClassData = ClassDataType{};
    Open(false);
    EXPECT_EQ(ShownRows(), 1);
    EXPECT_EQ(Label(1), QStringLiteral("ages 0 to 99"));
}

TEST_F(EditClassesFormTest, ArrowsMoveAgesAndRelabel)
{
    Open(false);
    form->DownButton[4]->click();  // 99 after 16: split
    EXPECT_EQ(ShownRows(), 5);
    EXPECT_EQ(Label(4), QStringLiteral("ages 17 to 98"));
    EXPECT_EQ(Label(5), QStringLiteral("ages 99 to 99"));
    form->UpButton[4]->click();  // back to 99: row 5 goes
    EXPECT_EQ(ShownRows(), 4);
    EXPECT_EQ(Label(4), QStringLiteral("ages 17 to 99"));
    form->UpButton[2]->click();  // 14 -> 15, next is 16
    form->UpButton[2]->click();  // refused: next is only one above
    EXPECT_EQ(Label(2), QStringLiteral("ages 13 to 15"));
    // Row 3 starts one above row 2's new 15, which leaves it the single age 16; a further raise of
    // row 2 would empty it, hence the refusal.
    EXPECT_EQ(Label(3), QStringLiteral("ages 16 to 16"));
}

TEST_F(EditClassesFormTest, MinimumAgeAndPresets)
{
    Defaults().MastersClassData = List({29, 99}, 1);
    Open(true);
    form->MastersDownButton->click();  // 1 -> 0, shown as 18
    EXPECT_EQ(form->MinimumAgeValue->text(), QStringLiteral("18"));
    EXPECT_EQ(Label(1), QStringLiteral("ages 18 to 29"));
    form->MastersUpButton->click();
    // Counting goes on from the 18 that was shown: had the 0 been kept, this step would give 1.
    EXPECT_EQ(form->Editor.ClassData.MastersMinAge, 19);

    form->MastersFISButton->click();
    // A preset replaces the ages, the descriptions and the minimum age together, so the two-row
    // list becomes 13 rows.
    EXPECT_EQ(ShownRows(), 13);
    EXPECT_EQ(form->MinimumAgeValue->text(), QStringLiteral("30"));
    EXPECT_EQ(Label(13), QStringLiteral("ages 90 to 99"));
    form->MastersUSButton->click();
    EXPECT_EQ(ShownRows(), 14);
    EXPECT_EQ(form->Edit[14]->text(), QStringLiteral("14"));
    EXPECT_FALSE(form->UpButton[15]->isVisible());
}

// Edits of both lists survive a switch there and back; OK writes both and
// saves the defaults file.
TEST_F(EditClassesFormTest, SwitchKeepsBothListsAndOKSaves)
{
    Open(false);
    Type(2, QStringLiteral("U14"));
    form->UpButton[1]->click();                               // 12 -> 13
    EXPECT_EQ(form->Edit[2]->text(), QStringLiteral("U14"));  // typed text not lost to the arrow

    form->MastersRadio->click();
    EXPECT_EQ(form->width(), 383);
    EXPECT_EQ(Label(1), QStringLiteral("ages 25 to 29"));
    Type(3, QStringLiteral("Open"));

    form->RegularRadio->click();
    // The 13 comes from the arrow click before the switch, so the regular list was kept while the
    // masters list was on screen.
    EXPECT_EQ(Label(1), QStringLiteral("ages 0 to 13"));
    EXPECT_EQ(form->Edit[2]->text(), QStringLiteral("U14"));
    form->MastersRadio->click();
    EXPECT_EQ(form->Edit[3]->text(), QStringLiteral("Open"));

    // Nothing reaches the defaults before OK.
    EXPECT_EQ(Defaults().ClassData.ClassItem[2].ClassDescription, QStringLiteral("c2"));

    form->BitBtn1->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(Defaults().ClassData.ClassItem[1].ClassAge, 13);
    EXPECT_EQ(Defaults().ClassData.ClassItem[2].ClassDescription, QStringLiteral("U14"));
    EXPECT_EQ(Defaults().MastersClassData.ClassItem[3].ClassDescription, QStringLiteral("Open"));
    // Editing a masters description must not disturb the minimum age stored with that list.
    EXPECT_EQ(Defaults().MastersClassData.MastersMinAge, 25);

    QFile file(DefaultsFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("<ClassDescription>U14</ClassDescription>"));
    EXPECT_TRUE(text.contains("<ClassDescription>Open</ClassDescription>"));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(EditClassesFormTest, CancelDropsEverything)
{
    // A full copy, so the comparison at the end also catches a change outside the two class lists.
    const DefaultsType before = Defaults();
    Open(false);
    Type(1, QStringLiteral("Kids"));
    form->DownButton[4]->click();
    form->MastersRadio->click();
    form->MastersUSButton->click();
    form->CancelButton->click();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_TRUE(Defaults() == before);
    // The folder is new for this test, so a file here could only come from a save during it.
    EXPECT_FALSE(QFile::exists(DefaultsFileName()));
}

// While the first description box is empty a switch changes the layout only:
// the list on screen stays and OK stores it as the list now chosen.
TEST_F(EditClassesFormTest, SwitchWithEmptyFirstDescriptionKeepsTheListOnScreen)
{
    Open(false);
    Type(1, QString());
    // The box has not been left yet, so this shows that typing reaches the working list at once.
    EXPECT_TRUE(form->Editor.ClassData.ClassItem[1].ClassDescription.isEmpty());
    form->MastersRadio->click();
    EXPECT_EQ(form->width(), 383);
    EXPECT_EQ(Label(1), QStringLiteral("ages 0 to 12"));  // nothing shown anew
    EXPECT_EQ(form->Edit[2]->text(), QStringLiteral("c2"));
    EXPECT_EQ(Ages(form->Editor.ClassData), Ages(Defaults().ClassData));

    form->BitBtn1->click();
    // The regular ages are now the masters list, and its minimum age is 0 because that came along
    // with them; the 25 from the set-up is gone.
    EXPECT_EQ(Ages(Defaults().MastersClassData), (std::vector<int>{12, 14, 16, 99}));
    EXPECT_EQ(Defaults().MastersClassData.MastersMinAge, 0);
    EXPECT_TRUE(Defaults().MastersClassData.ClassItem[1].ClassDescription.isEmpty());
    // The regular defaults keep their ages, as the list on screen was stored under the other
    // choice.
    EXPECT_EQ(Ages(Defaults().ClassData), (std::vector<int>{12, 14, 16, 99}));
}

}  // namespace
