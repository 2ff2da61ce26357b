/*
 * Lets the user pick the two colour names of the dual courses. Opening the dialog loads the names
 * from the peripheral settings into the boxes; swapping and choosing change the boxes alone until
 * OK stores them, saves the defaults and refreshes the views that show them. Cancelling puts back
 * the names loaded at opening. SetBoxText is the shared way to show a name, including one outside
 * the fixed list.
 */
#include "timing/screens/EditCourseForm.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "core/CompetitorLists.h"
#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "timing/screens/DualCourseForm.h"

namespace {
TEditCourseForm* instance = nullptr;
const char* const unit = "EditCourse.pas";

const QStringList colourNames = {QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("Yellow"),
                                 QStringLiteral("Green")};

// The box shows the name: one of its colours is selected; any other name is
// the edit text of a box that takes typing, else an extra entry of its own.
void SetBoxText(QComboBox* box, const QString& name)
{
    // Keeps the box from emitting change signals while its entries and selection are rebuilt.
    const QSignalBlocker quiet(box);
    // Drops the extra entry an earlier unknown name left behind. After "Pink" the left box holds
    // five entries and goes back to four here, so extras never pile up.
    while (box->count() > colourNames.size())
        box->removeItem(box->count() - 1);
    // The whole name must match, case included: "Red" selects the first entry, while "red" counts
    // as an unknown name.
    const int index = box->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index >= 0) {
        box->setCurrentIndex(index);
        if (box->isEditable())
            box->setEditText(name);
        return;
    }
    if (box->isEditable()) {
        // Deselecting clears the edit text, so the name has to be written afterwards.
        box->setCurrentIndex(-1);
        box->setEditText(name);
        return;
    }
    box->addItem(name);
    box->setCurrentIndex(box->count() - 1);
}
}  // namespace

TEditCourseForm::TEditCourseForm(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("EditCourseForm"));
    setWindowTitle(QStringLiteral("Course Colors for Duals"));
    setModal(true);
    setFixedSize(262, 179);
    instance = this;
    try {
        Label1 = new QLabel(QStringLiteral("Left Course"), this);
        Label1->setObjectName(QStringLiteral("Label1"));
        Label2 = new QLabel(QStringLiteral("Right Course"), this);
        Label2->setObjectName(QStringLiteral("Label2"));
        LeftComboBox = new QComboBox(this);
        LeftComboBox->setObjectName(QStringLiteral("LeftComboBox"));
        RightComboBox = new QComboBox(this);
        RightComboBox->setObjectName(QStringLiteral("RightComboBox"));
        RightComboBox->setEditable(true);
        // A typed name is taken as typed, never added to the list.
        RightComboBox->setInsertPolicy(QComboBox::NoInsert);
        // Filled before SetBoxText runs, which looks the name up among these entries.
        for (QComboBox* box : {LeftComboBox, RightComboBox})
            box->addItems(colourNames);
        SetBoxText(LeftComboBox, QStringLiteral("Red"));
        SetBoxText(RightComboBox, QStringLiteral("Blue"));
        // Every key is dropped on the left box (Tab still moves on): its
        // colour is picked from the list only.
        LeftComboBox->installEventFilter(this);
        SpeedButton1 = new QPushButton(QStringLiteral("Swap"), this);
        SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
        SpeedButton1->setAutoDefault(false);
        OKButton = new QPushButton(QStringLiteral("OK"), this);
        OKButton->setObjectName(QStringLiteral("OKButton"));
        OKButton->setDefault(true);
        CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
        CancelButton->setObjectName(QStringLiteral("CancelButton"));
        CancelButton->setAutoDefault(false);

        Label1->setGeometry(16, 16, 100, 16);
        LeftComboBox->setGeometry(16, 34, 100, 24);
        Label2->setGeometry(146, 16, 100, 16);
        RightComboBox->setGeometry(146, 34, 100, 24);
        SpeedButton1->setGeometry(91, 74, 80, 26);
        OKButton->setGeometry(46, 134, 80, 28);
        CancelButton->setGeometry(136, 134, 80, 28);

        connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
        connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
        connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    }
    LOG_CATCH(unit, 1)
}

TEditCourseForm::~TEditCourseForm()
{
    // A dialog created later has taken over the pointer, and deleting this one must not clear it.
    if (instance == this)
        instance = nullptr;
}

void TEditCourseForm::ShowNames(const QString& left, const QString& right)
{
    SetBoxText(LeftComboBox, left);
    SetBoxText(RightComboBox, right);
}

void TEditCourseForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for instance on restoring a minimised
    // window. Reloading then would overwrite choices not yet confirmed.
    if (event->spontaneous())
        return;
    try {
        const PeripheralSettingsType& settings = PeripheralSettings();
        // Kept for reject(), which puts these names back into the boxes.
        shownLeft_ = settings.DualLeftColor;
        shownRight_ = settings.DualRightColor;
        ShowNames(shownLeft_, shownRight_);
        LeftComboBox->setFocus();
    }
    LOG_CATCH(unit, 2)
}

bool TEditCourseForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LeftComboBox && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // True swallows the key. Enter and Escape are dropped too, so they do not reach the dialog
        // while this box has the focus.
        return key != Qt::Key_Tab && key != Qt::Key_Backtab;
    }
    return QDialog::eventFilter(watched, event);
}

void TEditCourseForm::SpeedButton1Click()
{
    try {
        // With "Red" on the left and "Pink" typed on the right, the left box gains an extra "Pink"
        // entry and the right one selects "Red". The settings stay untouched until OK.
        const QString left = LeftComboBox->currentText();
        ShowNames(RightComboBox->currentText(), left);
    }
    LOG_CATCH(unit, 3)
}

void TEditCourseForm::OKButtonClick()
{
    try {
        // A reference to the shared settings, so the names are in place before SaveDefaults and
        // the redraws below.
        PeripheralSettingsType& settings = PeripheralSettings();
        settings.DualLeftColor = LeftComboBox->currentText();
        settings.DualRightColor = RightComboBox->currentText();
        SaveDefaults();
        // The pointer is null when no dual window exists, and a hidden window is not repainted.
        if (TDualCourseForm* dual = DualCourseForm(); dual && dual->isVisible())
            dual->SetColors();
        // The grid's course columns carry the colour names.
        if (IsParallelRace(CurrentHalf().NonComp.Header))
            MainWindowViewsInUse().RefreshCompetitorGrid();
    }
    // accept() stands after the catch, so the dialog closes even when storing or redrawing failed
    // and was logged.
    LOG_CATCH(unit, 4)
    accept();
}

// Goes through the override below, the same path Escape and the window's close button take.
void TEditCourseForm::CancelButtonClick() { reject(); }

void TEditCourseForm::reject()
{
    try {
        ShowNames(shownLeft_, shownRight_);
    }
    LOG_CATCH(unit, 5)
    QDialog::reject();
}

// Null before the dialog is constructed and after it is destroyed, so callers have to check.
TEditCourseForm* EditCourseForm() { return instance; }
