/*
 * Edits the input functions of one timer in a dialog. The constructor builds the widgets and
 * copies the timer's mapping into Map; each show event then refills the lists from Map and the
 * working set-up. A choice in a mapping list changes only Map, while the speed-trap lists and the
 * check box call their setters directly. OpenInputMappingForm runs the dialog and hands Map over
 * only after OK, so Cancel drops the mapping edits but not the other two kinds.
 */
#include "timing/devices/InputMappingForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "timing/devices/input/InputMapping.h"

namespace {

const QString Unit = QStringLiteral("InputMapping");

constexpr int SingleItems = 13;
constexpr int DualItems = 5;

}  // namespace

TInputMappingForm::TInputMappingForm(int mapTimerNum, QWidget* parent) : QDialog(parent), MapTimerNum(mapTimerNum)
{
    setObjectName(QStringLiteral("InputMappingForm"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    layout->addWidget(PageControl);

    // The two mapping pages: inputs 1..8 in the left column pair, 9..16 in
    // the right.
    for (int row = 1; row <= 2; ++row) {
        auto* page = new QWidget(PageControl);
        auto* grid = new QGridLayout(page);
        for (int column = 0; column < 2; ++column) {
            auto* input = new QLabel(QStringLiteral("Timer Input"), page);
            auto* function = new QLabel(QStringLiteral("Function"), page);
            grid->addWidget(input, 0, column * 2);
            grid->addWidget(function, 0, column * 2 + 1);
            // Only these two headings are kept as members, because FormShow hides them when the
            // timer has no more than 8 inputs.
            if (row == 1 && column == 1) {
                InputHeading2 = input;
                FunctionHeading2 = function;
            }
        }
        for (int n = 1; n <= 16; ++n) {
            // The second page's widget names are offset by 200: input 5 is ComboBox5 on the first
            // page and ComboBox205 on the second.
            const int number = row == 1 ? n : 200 + n;
            auto* label = new QLabel(page);
            label->setObjectName(QStringLiteral("Label") + QString::number(number));
            auto* combo = new QComboBox(page);
            combo->setObjectName(QStringLiteral("ComboBox") + QString::number(number));
            combo->setEditable(false);
            // The items come when the window shows: the list widens to them.
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            combo->installEventFilter(this);
            // Integer division splits the inputs: n = 8 gives column 0 and n = 9 gives column 1.
            // The grid row starts again with the remainder, so input 9 sits in row 1, beside input
            // 1. Row 0 holds the headings.
            const int column = (n - 1) / 8;
            grid->addWidget(label, (n - 1) % 8 + 1, column * 2);
            grid->addWidget(combo, (n - 1) % 8 + 1, column * 2 + 1);
            MyLabel[row][n] = label;
            MyComboBox[row][n] = combo;
            // activated is emitted for a user's choice only, not for setCurrentIndex, so filling
            // the lists in FormShow never writes to Map. row and n are captured by value because
            // the loop variables are gone when the signal comes.
            connect(combo, &QComboBox::activated, this, [this, row, n](int item) { ComboBox1Change(row, n, item); });
        }
        if (row == 2) {
            auto* dualRow = new QHBoxLayout();
            DualSimultaneousStartCheckBox = new QCheckBox(QStringLiteral("Simultaneous Start"), page);
            DualSimultaneousStartCheckBox->setObjectName(QStringLiteral("DualSimultaneousStartCheckBox"));
            connect(DualSimultaneousStartCheckBox, &QCheckBox::clicked, this,
                    &TInputMappingForm::DualSimultaneousStartCheckBoxClick);
            MixedGenderInfoButton = new QPushButton(QStringLiteral("?"), page);
            MixedGenderInfoButton->setObjectName(QStringLiteral("MixedGenderInfoButton"));
            connect(MixedGenderInfoButton, &QPushButton::clicked, this, &TInputMappingForm::MixedGenderInfoButtonClick);
            dualRow->addWidget(DualSimultaneousStartCheckBox);
            dualRow->addWidget(MixedGenderInfoButton);
            dualRow->addStretch();
            // Grid row 9 is the first one below the eight input rows; the line spans all four
            // columns.
            grid->addLayout(dualRow, 9, 0, 1, 4);
        }
        PageControl->addTab(
            page, row == 1 ? QStringLiteral("Start / Finish / Intermediates") : QStringLiteral("Dual Timing"));
    }

    auto* trapPage = new QWidget(PageControl);
    auto* trapGrid = new QGridLayout(trapPage);
    trapGrid->addWidget(new QLabel(QStringLiteral("Start"), trapPage), 0, 1);
    trapGrid->addWidget(new QLabel(QStringLiteral("End"), trapPage), 0, 2);
    for (int trap = 1; trap <= 3; ++trap) {
        trapGrid->addWidget(new QLabel(QStringLiteral("Speed Trap ") + QString::number(trap), trapPage), trap, 0);
        for (int side = 1; side <= 2; ++side) {
            auto* combo = new QComboBox(trapPage);
            combo->setObjectName(QStringLiteral("STCombo") + QString::number(trap) +
                                 (side == 1 ? QStringLiteral("Start") : QStringLiteral("End")));
            combo->setEditable(false);
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            if (trap == 1 && side == 1)
                combo->installEventFilter(this);
            trapGrid->addWidget(combo, trap, side);
            STCombo[trap][side] = combo;
            // The side becomes a flag here: side 1 passes end = false, side 2 passes end = true.
            connect(combo, &QComboBox::activated, this,
                    [this, trap, side](int item) { STCombo1StartChange(trap, side == 2, item); });
        }
    }
    // Row 4 is empty and takes the spare height, which keeps the three traps together at the top.
    trapGrid->setRowStretch(4, 1);
    PageControl->addTab(trapPage, QStringLiteral("Speed Traps"));

    auto* buttons = new QDialogButtonBox(this);
    OKButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    CancelButton = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    try {
        setWindowTitle(InputMappingCaption(MapTimerNum, WorkingTimingData()));
        // Map is read here and not in FormShow, so showing the same window again keeps the choices
        // made so far.
        Map = MappingOfTimer(MapTimerNum, WorkingTimingData());
    }
    LOG_CATCH(Unit, 1)
}

void TInputMappingForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// Runs at each show. Every list is emptied, refilled and only then given its selection, since
// clear() drops the current index.
void TInputMappingForm::FormShow()
{
    try {
        const TimingDataType& data = WorkingTimingData();
        const MappedTimerInputs inputs = InputsOfMappedTimer(MapTimerNum, data);
        // Must be set before the loops below: it decides which rows are visible and is needed to
        // select the speed-trap items.
        MaxInputs = inputs.NumInputs;
        InputDescription = inputs.InputDescription;
        InputHeading2->setVisible(MaxInputs > 8);
        FunctionHeading2->setVisible(MaxInputs > 8);

        const QStringList single = MappingFunctionNames();
        const QStringList dual = DualMappingItems(LeftCourseName(), RightCourseName());
        for (int n = 1; n <= 16; ++n) {
            // With 8 inputs, rows 9 to 16 are hidden on both pages and their lists are not
            // refilled. Their Map entries stay untouched and still go along with the rest on OK.
            const bool used = n <= MaxInputs;
            for (int row = 1; row <= 2; ++row) {
                QLabel* label = MyLabel[row][n];
                QComboBox* combo = MyComboBox[row][n];
                label->setVisible(used);
                combo->setVisible(used);
                if (!used)
                    continue;
                label->setText(InputDescription[n]);
                const QStringList& items = row == 1 ? single : dual;
                combo->clear();
                combo->addItems(items);
                // The stored function is turned into an index of this page's own list, so the size
                // of that list is passed with it.
                combo->setCurrentIndex(MappingItemShown(Map[row][n], static_cast<int>(items.size())));
            }
        }

        // One item list serves all six speed-trap boxes; the selection comes from the working
        // set-up, not from Map.
        const QStringList trapItems = SpeedTrapItems(inputs);
        for (int trap = 1; trap <= 3; ++trap) {
            for (int side = 1; side <= 2; ++side) {
                QComboBox* combo = STCombo[trap][side];
                combo->clear();
                combo->addItems(trapItems);
                const int stored = side == 1 ? data.STStart[trap] : data.STEnd[trap];
                combo->setCurrentIndex(SpeedTrapItemShown(stored, MaxInputs));
            }
        }
        DualSimultaneousStartCheckBox->setChecked(data.DualSimultaneousStart);
        PageControl->setCurrentIndex(0);
    }
    LOG_CATCH(Unit, 2)
}

// The item's index is itself the stored value: choosing the fourth item for input 5 on the second
// page sets Map[2][5] = 3.
void TInputMappingForm::ComboBox1Change(int row, int input, int item)
{
    try {
        // Only choices made while the window is showing count as edits.
        if (!isVisible())
            return;
        Map[row][input] = static_cast<int8_t>(item);
    }
    LOG_CATCH(Unit, 3)
}

// Bypasses Map, so Cancel does not bring back the earlier input. The second item of the third
// trap's end box arrives as trap 3, end true, item 1.
void TInputMappingForm::STCombo1StartChange(int trap, bool end, int item)
{
    try {
        SetSpeedTrapInput(trap, end, item);
    }
    LOG_CATCH(Unit, 4)
}

void TInputMappingForm::DualSimultaneousStartCheckBoxClick()
{
    try {
        // The box has already toggled when clicked is emitted, so isChecked() gives the new state.
        SetDualSimultaneousStart(DualSimultaneousStartCheckBox->isChecked());
    }
    LOG_CATCH(Unit, 5)
}

void TInputMappingForm::MixedGenderInfoButtonClick()
{
    try {
        Prompt().Information(SimultaneousStartInfo);
    }
    LOG_CATCH(Unit, 6)
}

// Returning true ends the event before the list sees it, so arrow keys and typed letters cannot
// move the selection. Other events go on to the base class, which leaves mouse use working.
bool TInputMappingForm::eventFilter(QObject* watched, QEvent* event)
{
    try {
        // The lists take no keys: a choice is made with the mouse only.
        if (event->type() == QEvent::KeyPress && qobject_cast<QComboBox*>(watched))
            return true;
    }
    LOG_CATCH(Unit, 7)
    return QDialog::eventFilter(watched, event);
}

// exec() blocks until the dialog closes. The form is a local object, so Map can still be read
// afterwards and the window is destroyed on return.
bool OpenInputMappingForm(int mapTimerNum, QWidget* parent)
{
    try {
        TInputMappingForm form(mapTimerNum, parent);
        if (form.exec() != QDialog::Accepted)
            return false;
        // The only place where the edited mapping leaves the dialog. If this call throws, the
        // result is false, the same as for Cancel.
        TakeOverInputMapping(form.MapTimerNum, form.Map);
        return true;
    }
    LOG_CATCH(Unit, 8)
    return false;
}
