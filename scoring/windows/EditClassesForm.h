#pragma once
// "Classes": the editor of the two age-class lists of the defaults, the
// regular list and the masters list. It works on copies; only OK writes them
// to the defaults and saves the defaults file.
//
// A list's used rows come first with rising upper ages, the last used row has
// the age 99 (the open class, that age and older) and every row after it the
// age 0. Row i covers the previous row's age + 1 up to its own; row 1 starts
// at 0 in the regular list and at MastersMinAge in the masters list.

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QToolButton>

#include "core/Defaults.h"
#include "core/FixedArray.h"

inline constexpr int ClassRowCount = 15;

// Width of the window for the masters list and for the regular list.
inline constexpr int MastersClassesFormWidth = 383;
inline constexpr int RegularClassesFormWidth = 253;

// The list-choice items.
inline constexpr int RegularListChoice = 0;
inline constexpr int MastersListChoice = 1;

// What ShowClassRows does to the data before it shows it: a first row of age
// 0 becomes 99 (one class for every age); in the masters list a minimum age
// of 0 becomes 18.
void NormaliseClassList(ClassDataType& list, bool masters);
// "ages a to b" of a row (1..15): row 1 from 0, or from the minimum age in
// the masters list; other rows from the previous row's age + 1.
QString ClassRowLabel(const ClassDataType& list, int row, bool masters);
// Row 1 always shows; rows 2..15 show while their age is not 0.
bool ClassRowVisible(const ClassDataType& list, int row);
// A shown row has arrows, except row 15.
bool ClassRowArrowsVisible(const ClassDataType& list, int row);

// Moves the upper age of a row (1..15) one down or up, keeping the list's
// meaning:
// - down: an open class 99 (row 1, or a row whose previous row ends at 97 or
//   below) gives the next row a new open class 99; then row 1 goes down while
//   above 1, other rows only while they stay above the previous row;
// - up: a row below 99 goes up when the next row is more than one above it or
//   it is 98; reaching 99 drops the following row (its age becomes 0).
// A fault leaves the list as it was.
void StepClassAge(ClassDataType& list, int row, bool up);
// The masters minimum age one down (while above 0) or up (while below 99).
void StepMastersMinAge(ClassDataType& list, bool up);

// The masters presets: every row and the minimum age replaced.
ClassDataType USMastersClasses();
ClassDataType FISMastersClasses();

// The editor's three lists and the list choice, without the window.
struct ClassListEditor {
    ClassDataType RegularClassData;
    ClassDataType MastersClassData;
    ClassDataType ClassData;  // the list on screen
    int ListChoice = -1;      // -1 none yet, RegularListChoice, MastersListChoice

    bool MastersChosen() const { return ListChoice == MastersListChoice; }
    // Copies the two lists of the defaults.
    void LoadFrom(const DefaultsType& defaults);
    // The list choice changed to choice. Only while the first description
    // box shows text (it is still empty while the window opens) the list on
    // screen goes back to the side being left and the chosen side comes on
    // screen; otherwise the list on screen stays.
    void ListChoiceChanged(int choice, bool firstDescriptionShown);
    // OK: the list on screen goes to the side chosen, then both sides to the
    // defaults.
    void StoreInto(DefaultsType& defaults);
};

class TEditClassesForm : public QDialog {
    Q_OBJECT

public:
    explicit TEditClassesForm(QWidget* parent = nullptr);

    // Copies the defaults' lists, chooses "Masters" when the current half is a
    // masters race and "Regular" otherwise (only when no list is chosen yet),
    // puts the chosen list on screen and shows it.
    void FormShow();
    // Normalises and shows the list on screen.
    void ShowClassRows();
    // Width and the masters options by the list chosen.
    void SetMastersLayout();
    // One row's arrow (row 1..15), then ShowClassRows.
    void StepClassAge(int row, bool up);

    ClassListEditor Editor;

    QGroupBox* ListChoiceRadio = nullptr;
    QRadioButton* RegularRadio = nullptr;
    QRadioButton* MastersRadio = nullptr;
    FixedArray<QLabel*, ClassRowCount> RowLabel;
    FixedArray<QLineEdit*, ClassRowCount> Edit;
    FixedArray<QToolButton*, ClassRowCount> UpButton;
    FixedArray<QToolButton*, ClassRowCount> DownButton;
    QLabel* MastersOptionsLabel = nullptr;
    QLabel* MinimumAgeLabel = nullptr;
    QLabel* MinimumAgeValue = nullptr;
    QToolButton* MastersUpButton = nullptr;
    QToolButton* MastersDownButton = nullptr;
    QPushButton* MastersUSButton = nullptr;
    QPushButton* MastersFISButton = nullptr;
    QPushButton* BitBtn1 = nullptr;  // OK
    QPushButton* CancelButton = nullptr;

public slots:
    void ListChoiceRadioClick(int choice);
    void EditExit(int row);
    void MastersUpDownClick(bool up);
    void MastersUSButtonClick();
    void MastersFISButtonClick();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
};
