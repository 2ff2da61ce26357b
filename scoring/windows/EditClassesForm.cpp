/*
 * Holds the rules for stepping, labelling and showing age-class rows, and the window that edits
 * them. Each arrow, preset or minimum-age click changes Editor.ClassData first and then calls
 * ShowClassRows, which normalises that list and redraws the rows from it, so the widgets hold no
 * state of their own beyond text being typed. Typing goes the other way, through EditExit into the
 * same list. Changing between Regular and Masters swaps ClassData with the stored side, and OK
 * puts it back before both sides go to the defaults. FormShow must run before any of this, because
 * it loads the lists and settles the choice.
 */
#include "scoring/windows/EditClassesForm.h"

#include <QButtonGroup>
#include <QHBoxLayout>

#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/RaceStore.h"

namespace {
const QString Unit = QStringLiteral("EditClasses");

constexpr int OpenClassAge = 99;
constexpr int DefaultMastersMinAge = 18;

constexpr int RowsTop = 52;
constexpr int RowPitch = 24;
constexpr int MastersLeft = 258;
// The rows end at 52 + 15 * 24 = 412, so the buttons start at 420 and the form is 458 high. A
// change of ClassRowCount moves both.
constexpr int ButtonsTop = RowsTop + ClassRowCount * RowPitch + 8;
constexpr int FormHeight = ButtonsTop + 38;

// Builds a list whose upper ages rise by five from firstAge, with the last row open. The last row
// ignores the five-year pattern and gets 99, which the stepping code takes as the end of the list.
// Descriptions are the row numbers as text. Rows after the last one keep what a new ClassDataType
// holds.
ClassDataType Preset(int minAge, int firstAge, int rows)
{
    ClassDataType list;
    list.MastersMinAge = minAge;
    for (int row = 1; row <= rows; ++row) {
        list.ClassItem[row].ClassAge = row == rows ? OpenClassAge : firstAge + 5 * (row - 1);
        list.ClassItem[row].ClassDescription = QString::number(row);
    }
    return list;
}

QToolButton* ArrowButton(QWidget* parent, Qt::ArrowType arrow, const QString& name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    // Holding the button down repeats its clicked signal, so a long press steps an age many times,
    // each step passing through the same limits as a single click.
    button->setAutoRepeat(true);
    return button;
}
}  // namespace

// ==================================================================== the lists

void NormaliseClassList(ClassDataType& list, bool masters)
{
    try {
        // Without this an empty list would show its one row as "ages 0 to 0", and a step down from
        // there could not open a second class.
        if (list.ClassItem[1].ClassAge == 0)
            list.ClassItem[1].ClassAge = OpenClassAge;
        // Limited to the masters list because the regular list starts at 0 whatever MastersMinAge
        // holds.
        if (masters && list.MastersMinAge == 0)
            list.MastersMinAge = DefaultMastersMinAge;
    }
    LOG_CATCH(Unit, 101)
}

QString ClassRowLabel(const ClassDataType& list, int row, bool masters)
{
    try {
        // The lower bound is derived, not stored, so moving one row's upper age also moves the
        // start of the next row. With row 1 at 29 and row 2 at 34, row 2 reads "ages 30 to 34".
        // Row 1 is handled apart because it has no row before it.
        const int from = row == 1 ? (masters ? list.MastersMinAge : 0) : list.ClassItem[row - 1].ClassAge + 1;
        return QStringLiteral("ages %1 to %2").arg(from).arg(list.ClassItem[row].ClassAge);
    }
    LOG_CATCH(Unit, 102)
    return QString();
}

bool ClassRowVisible(const ClassDataType& list, int row)
{
    try {
        // Row 1 shows even at age 0, so there is a row to edit in every list. As unused rows
        // follow the used ones, the hidden rows are the ones at the bottom.
        return row == 1 || list.ClassItem[row].ClassAge != 0;
    }
    LOG_CATCH(Unit, 103)
    return false;
}

bool ClassRowArrowsVisible(const ClassDataType& list, int row)
{
    // StepClassAge reads and writes the row after the one it steps, and the last row has none.
    // Leaving that row without arrows keeps clicks from asking for it.
    return row < ClassRowCount && ClassRowVisible(list, row);
}

void StepClassAge(ClassDataType& list, int row, bool up)
{
    try {
        // All steps work on a copy, so an exception part-way cannot leave the caller with a
        // half-changed list, such as two open classes.
        ClassDataType work = list;
        auto age = [&work](int k) -> int32_t& { return work.ClassItem[k].ClassAge; };
        const int i = row;
        if (!up) {
            // Splits an open class before lowering it. With ages 29, 34, 99, a step down on row 3
            // sets row 4 to 99 and then row 3 to 98. The previous row may end at 97 at most: if it
            // ended at 98, this row could not go below 99, and the list would get a second 99
            // beside the first.
            if (age(i) == OpenClassAge && i < ClassRowCount && (i == 1 || age(i - 1) <= 97))
                age(i + 1) = OpenClassAge;  // a new open class; the row keeps its description
            if (i == 1) {
                // Row 1 stops at 1, since an age of 0 marks an unused row and NormaliseClassList
                // would turn it into the open class.
                if (age(1) > 1)
                    --age(1);
            } else if (age(i - 1) < age(i) - 1) {
                // A row must keep at least one age of its own. Above a row ending at 34, an upper
                // age of 36 goes down to 35, but 35 stays, because the row would otherwise cover
                // nothing.
                --age(i);
            }
        } else if (age(i) != OpenClassAge && (age(i) == 98 || age(i + 1) > age(i) + 1)) {
            // The next row must keep at least one age too: with 34 followed by 36, the first step
            // gives 35 and the next does nothing. An age of 98 needs its own case, because the
            // open class after it is just one above and would block the step that merges the two.
            ++age(i);
            // Going from 98 to 99 makes this row the open class. Only the age of the following row
            // is cleared; its description stays in the data and shows again if a later step down
            // reopens that row.
            if (age(i) == OpenClassAge)
                age(i + 1) = 0;  // the following open class is dropped
        }
        // The result is handed over in one assignment, after every step has succeeded.
        list = work;
    }
    LOG_CATCH(Unit, 104)
}

void StepMastersMinAge(ClassDataType& list, bool up)
{
    if (up) {
        if (list.MastersMinAge < 99)
            ++list.MastersMinAge;
    } else if (list.MastersMinAge > 0) {
        --list.MastersMinAge;
    }
}

// Gives 18 to 29, 30 to 34 and so on in fives; row 13 ends at 29 + 5 * 12 = 89 and row 14 covers
// 90 to 99.
ClassDataType USMastersClasses() { return Preset(18, 29, 14); }

// Gives 30 to 34, 35 to 39 and so on; row 12 ends at 34 + 5 * 11 = 89 and row 13 covers 90 to 99.
ClassDataType FISMastersClasses() { return Preset(30, 34, 13); }

void ClassListEditor::LoadFrom(const DefaultsType& defaults)
{
    // ClassData and ListChoice are left alone here; the caller must still put one of the two lists
    // on screen.
    RegularClassData = defaults.ClassData;
    MastersClassData = defaults.MastersClassData;
}

void ClassListEditor::ListChoiceChanged(int choice, bool firstDescriptionShown)
{
    // Set first, because MastersChosen below reads it to tell the new side from the one being
    // left.
    ListChoice = choice;
    if (!firstDescriptionShown)
        return;
    // The list on screen belongs to the side just left, so it is saved there before it is
    // overwritten. In the other order the edits made on that side would be lost.
    if (MastersChosen()) {
        RegularClassData = ClassData;
        ClassData = MastersClassData;
    } else {
        MastersClassData = ClassData;
        ClassData = RegularClassData;
    }
}

void ClassListEditor::StoreInto(DefaultsType& defaults)
{
    // Edits live in ClassData until this point. The side not on screen was already saved when the
    // choice last changed, or is still as it was loaded.
    if (MastersChosen())
        MastersClassData = ClassData;
    else
        RegularClassData = ClassData;
    defaults.MastersClassData = MastersClassData;
    defaults.ClassData = RegularClassData;
}

// ==================================================================== the window

TEditClassesForm::TEditClassesForm(QWidget* parent) : QDialog(parent)
{
    try {
        setObjectName(QStringLiteral("EditClassesForm"));
        setWindowTitle(QStringLiteral("Classes"));
        setModal(true);

        ListChoiceRadio = new QGroupBox(this);
        ListChoiceRadio->setObjectName(QStringLiteral("ListChoiceRadio"));
        ListChoiceRadio->setGeometry(8, 4, 237, 40);
        RegularRadio = new QRadioButton(QStringLiteral("Regular"), ListChoiceRadio);
        RegularRadio->setObjectName(QStringLiteral("RegularRadio"));
        MastersRadio = new QRadioButton(QStringLiteral("Masters"), ListChoiceRadio);
        MastersRadio->setObjectName(QStringLiteral("MastersRadio"));
        auto* radioLayout = new QHBoxLayout(ListChoiceRadio);
        radioLayout->addWidget(RegularRadio);
        radioLayout->addWidget(MastersRadio);
        auto* choices = new QButtonGroup(this);
        // The button ids are the list-choice constants themselves, so the id from the signal can
        // be passed on as the choice.
        choices->addButton(RegularRadio, RegularListChoice);
        choices->addButton(MastersRadio, MastersListChoice);
        // Only a change of the choice counts: choosing the list already chosen
        // would store the list on screen into the other side.
        connect(choices, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
            // A change toggles two buttons, one off and one on. Acting on the one switched on runs
            // the swap once for each change.
            if (checked)
                ListChoiceRadioClick(id);
        });

        // Rows count from 1, as in ClassItem, so the same number selects the data, the widgets and
        // the handlers. Row 1 sits at 52 and row 15 at 388.
        for (int row = 1; row <= ClassRowCount; ++row) {
            const int top = RowsTop + (row - 1) * RowPitch;
            auto* label = new QLabel(this);
            label->setObjectName(QStringLiteral("Label%1").arg(row));
            label->setGeometry(8, top, 90, 21);
            RowLabel[row] = label;

            auto* edit = new QLineEdit(this);
            edit->setObjectName(QStringLiteral("Edit%1").arg(row));
            edit->setGeometry(100, top, 112, 21);
            Edit[row] = edit;
            // The typed text is the row's description at once, so an arrow
            // click (which takes no focus) cannot show the old text over it.
            connect(edit, &QLineEdit::textEdited, this, [this, row] { EditExit(row); });
            // Enter or leaving the box stores the text again. Neither this signal nor textEdited
            // comes from setText, so ShowClassRows can fill the boxes without setting off
            // EditExit.
            connect(edit, &QLineEdit::editingFinished, this, [this, row] { EditExit(row); });

            UpButton[row] = ArrowButton(this, Qt::UpArrow, QStringLiteral("UpDown%1Up").arg(row));
            UpButton[row]->setGeometry(216, top, 22, 11);
            DownButton[row] = ArrowButton(this, Qt::DownArrow, QStringLiteral("UpDown%1Down").arg(row));
            DownButton[row]->setGeometry(216, top + 11, 22, 10);
            connect(UpButton[row], &QToolButton::clicked, this, [this, row] { StepClassAge(row, true); });
            connect(DownButton[row], &QToolButton::clicked, this, [this, row] { StepClassAge(row, false); });
        }

        MastersOptionsLabel = new QLabel(QStringLiteral("Masters Options"), this);
        MastersOptionsLabel->setObjectName(QStringLiteral("MastersOptionsLabel"));
        MastersOptionsLabel->setGeometry(MastersLeft, RowsTop, 117, 17);
        MinimumAgeLabel = new QLabel(QStringLiteral("Minimum Age: "), this);
        MinimumAgeLabel->setObjectName(QStringLiteral("MinimumAgeLabel"));
        MinimumAgeLabel->setGeometry(MastersLeft, RowsTop + 24, 75, 21);
        MinimumAgeValue = new QLabel(this);
        MinimumAgeValue->setObjectName(QStringLiteral("MinimumAgeValue"));
        MinimumAgeValue->setGeometry(MastersLeft + 76, RowsTop + 24, 24, 21);
        MastersUpButton = ArrowButton(this, Qt::UpArrow, QStringLiteral("MastersUpDownUp"));
        MastersUpButton->setGeometry(MastersLeft + 101, RowsTop + 24, 16, 11);
        MastersDownButton = ArrowButton(this, Qt::DownArrow, QStringLiteral("MastersUpDownDown"));
        MastersDownButton->setGeometry(MastersLeft + 101, RowsTop + 35, 16, 10);
        connect(MastersUpButton, &QToolButton::clicked, this, [this] { MastersUpDownClick(true); });
        connect(MastersDownButton, &QToolButton::clicked, this, [this] { MastersUpDownClick(false); });
        MastersUSButton = new QPushButton(QStringLiteral("Set for US Masters"), this);
        MastersUSButton->setObjectName(QStringLiteral("MastersUSButton"));
        MastersUSButton->setGeometry(MastersLeft, RowsTop + 56, 117, 25);
        connect(MastersUSButton, &QPushButton::clicked, this, &TEditClassesForm::MastersUSButtonClick);
        MastersFISButton = new QPushButton(QStringLiteral("Set for FIS Masters"), this);
        MastersFISButton->setObjectName(QStringLiteral("MastersFISButton"));
        MastersFISButton->setGeometry(MastersLeft, RowsTop + 86, 117, 25);
        connect(MastersFISButton, &QPushButton::clicked, this, &TEditClassesForm::MastersFISButtonClick);

        BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
        BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
        BitBtn1->setGeometry(40, ButtonsTop, 80, 28);
        connect(BitBtn1, &QPushButton::clicked, this, &TEditClassesForm::BitBtn1Click);
        CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
        CancelButton->setObjectName(QStringLiteral("CancelButton"));
        CancelButton->setGeometry(132, ButtonsTop, 80, 28);
        connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

        setFixedSize(RegularClassesFormWidth, FormHeight);
    }
    LOG_CATCH(Unit, 201)
}

void TEditClassesForm::showEvent(QShowEvent* event)
{
    // Runs at every show event, so the lists are copied from the defaults anew and edits from a
    // cancelled session disappear, while the list chosen earlier stays chosen. It comes before the
    // base call so that the rows are filled first.
    FormShow();
    QDialog::showEvent(event);
}

void TEditClassesForm::FormShow()
{
    try {
        Editor.LoadFrom(Defaults());
        if (Editor.ListChoice < 0) {
            // Selecting fires the choice handler while the first description
            // box is still empty: it sets the layout only.
            const bool masters = CurrentHalf().NonComp.Header.Masters;
            (masters ? MastersRadio : RegularRadio)->setChecked(true);
        }
        // Must follow the selection above, since it is the choice handler that sets ListChoice,
        // and MastersChosen depends on it. On a later show this line also replaces the list left
        // over from the last session.
        Editor.ClassData = Editor.MastersChosen() ? Editor.MastersClassData : Editor.RegularClassData;
        ShowClassRows();
        SetMastersLayout();
    }
    LOG_CATCH(Unit, 202)
}

void TEditClassesForm::ShowClassRows()
{
    try {
        // A reference, not a copy: what NormaliseClassList fills in becomes part of the edited
        // list and is saved with it on OK.
        ClassDataType& list = Editor.ClassData;
        const bool masters = Editor.MastersChosen();
        NormaliseClassList(list, masters);
        if (masters)
            MinimumAgeValue->setText(QString::number(list.MastersMinAge));
        for (int row = 1; row <= ClassRowCount; ++row) {
            const bool visible = ClassRowVisible(list, row);
            const bool arrows = ClassRowArrowsVisible(list, row);
            RowLabel[row]->setVisible(visible);
            Edit[row]->setVisible(visible);
            UpButton[row]->setVisible(arrows);
            DownButton[row]->setVisible(arrows);
            // Hidden rows keep their old label and text in the widgets; both are set again when
            // the row comes back.
            if (visible) {
                RowLabel[row]->setText(ClassRowLabel(list, row, masters));
                Edit[row]->setText(list.ClassItem[row].ClassDescription);
            }
        }
    }
    LOG_CATCH(Unit, 203)
}

void TEditClassesForm::SetMastersLayout()
{
    try {
        const bool masters = Editor.MastersChosen();
        for (QWidget* w :
             std::initializer_list<QWidget*>{MastersOptionsLabel, MinimumAgeLabel, MinimumAgeValue, MastersUpButton,
                                             MastersDownButton, MastersUSButton, MastersFISButton})
            w->setVisible(masters);
        // The masters controls start at x 258, outside the regular width of 253, so they are
        // hidden and the window is narrowed together.
        setFixedSize(masters ? MastersClassesFormWidth : RegularClassesFormWidth, FormHeight);
    }
    LOG_CATCH(Unit, 204)
}

// The free function has the same name, so the call needs the leading ::. Without it, lookup would
// stop at this member, which takes no list.
void TEditClassesForm::StepClassAge(int row, bool up)
{
    try {
        ::StepClassAge(Editor.ClassData, row, up);
        ShowClassRows();
    }
    LOG_CATCH(Unit, 205)
}

void TEditClassesForm::ListChoiceRadioClick(int choice)
{
    try {
        // Set before the layout call, which asks MastersChosen for the new side.
        Editor.ListChoice = choice;
        SetMastersLayout();
        // Read before the swap, so that the same answer decides both whether the lists change
        // places and whether the rows are redrawn.
        const bool firstShown = !Edit[1]->text().isEmpty();
        Editor.ListChoiceChanged(choice, firstShown);
        if (firstShown)
            ShowClassRows();
    }
    LOG_CATCH(Unit, 206)
}

void TEditClassesForm::EditExit(int row)
{
    try {
        // Goes to the list on screen only; the stored side receives it when the choice changes or
        // on OK.
        Editor.ClassData.ClassItem[row].ClassDescription = Edit[row]->text();
    }
    LOG_CATCH(Unit, 207)
}

void TEditClassesForm::MastersUpDownClick(bool up)
{
    try {
        StepMastersMinAge(Editor.ClassData, up);
        // Besides the value, row 1's label must be redrawn, because its lower bound is the minimum
        // age.
        ShowClassRows();
    }
    LOG_CATCH(Unit, 208)
}

void TEditClassesForm::MastersUSButtonClick()
{
    try {
        // Replaces the whole list on screen, typed descriptions included. The stored masters list
        // and the defaults stay unchanged, so Cancel still undoes it.
        Editor.ClassData = USMastersClasses();
        ShowClassRows();
    }
    LOG_CATCH(Unit, 209)
}

void TEditClassesForm::MastersFISButtonClick()
{
    try {
        // The preset buttons are visible just for the masters list, so this does not overwrite a
        // regular list on screen.
        Editor.ClassData = FISMastersClasses();
        ShowClassRows();
    }
    LOG_CATCH(Unit, 210)
}

void TEditClassesForm::BitBtn1Click()
{
    try {
        // StoreInto has to come first, as SaveDefaults takes no argument and works from the
        // defaults just updated.
        Editor.StoreInto(Defaults());
        SaveDefaults();
    }
    LOG_CATCH(Unit, 211)
    accept();
}
