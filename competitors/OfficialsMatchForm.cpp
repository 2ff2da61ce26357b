/*
 * Lets the user settle which of several entries a typed name means. FillFromOfficialsList empties
 * the radio buttons, adds one for each candidate and checks the first; the caller then shows the
 * dialog and reads the selection. A button's id in the group is its position, starting at 0, and
 * the index methods depend on that. The choices must be in place before the window is shown, as
 * its height is worked out from their number.
 */
#include "competitors/OfficialsMatchForm.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "competitors/DialogButtons.h"
#include "competitors/lists/OfficialsDatabase.h"
#include "core/ErrorLog.h"

namespace {
TOfficialsMatchForm* instance = nullptr;
const QString unit = QStringLiteral("OfficialsMatch.pas");
}  // namespace

TOfficialsMatchForm::TOfficialsMatchForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OfficialsMatchForm"));
    setWindowTitle(QStringLiteral("Officials Matches"));
    instance = this;

    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("More than one matches the name: "), this));
    NameLabel = new QLabel(this);
    NameLabel->setObjectName(QStringLiteral("NameLabel"));
    // Plain text keeps a name that contains markup characters from being drawn as rich text.
    NameLabel->setTextFormat(Qt::PlainText);
    nameRow->addWidget(NameLabel);
    nameRow->addStretch();
    layout->addLayout(nameRow);
    layout->addWidget(new QLabel(QStringLiteral("Please select the correct one and click OK"), this));

    // The choices are padded columns: a fixed-pitch font keeps them lined up;
    // up to 50 of them scroll.
    RadioGroup1 = new QGroupBox(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    choicesLayout = new QVBoxLayout(RadioGroup1);
    choicesLayout->setSpacing(0);
    group = new QButtonGroup(this);
    group->setExclusive(true);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(RadioGroup1);
    layout->addWidget(scroll, 1);

    // This call fills in OKButton and CancelButton, which are null until then, so the connections
    // have to come after it.
    AddOkCancelRow(this, layout, QStringLiteral("OKButton"), QStringLiteral("CancelButton"), OKButton, CancelButton);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TOfficialsMatchForm::~TOfficialsMatchForm()
{
    if (instance == this)
        instance = nullptr;
}

void TOfficialsMatchForm::ClearChoices()
{
    // buttons() returns a copy, so removing from the group does not disturb the loop. The delete
    // also takes the button out of RadioGroup1 and its layout; removeButton alone would leave it
    // on screen.
    for (QAbstractButton* b : group->buttons()) {
        group->removeButton(b);
        delete b;
    }
}

void TOfficialsMatchForm::SetMatchName(const QString& name) { NameLabel->setText(name); }

void TOfficialsMatchForm::AddChoice(const QString& choice)
{
    auto* button = new QRadioButton(choice, RadioGroup1);
    // The count before adding becomes the id, so the first three buttons get 0, 1 and 2. Choices()
    // walks the same numbers, which therefore must have no gaps.
    group->addButton(button, ChoiceCount());
    choicesLayout->addWidget(button);
}

int TOfficialsMatchForm::ChoiceCount() const { return static_cast<int>(group->buttons().size()); }

QStringList TOfficialsMatchForm::Choices() const
{
    QStringList out;
    for (int i = 0; i < ChoiceCount(); ++i)
        out << group->button(i)->text();
    return out;
}

void TOfficialsMatchForm::SetItemIndex(int index)
{
    if (QAbstractButton* b = group->button(index)) {
        b->setChecked(true);
        return;
    }
    // No choice at all: an exclusive group keeps its checked button otherwise.
    if (QAbstractButton* checked = group->checkedButton()) {
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

int TOfficialsMatchForm::ItemIndex() const { return group->checkedId(); }

QString TOfficialsMatchForm::SelectedText() const
{
    const QAbstractButton* b = group->checkedButton();
    return b ? b->text() : QString();
}

// Reads the number back out of the displayed line, so a choice has to keep the column positions
// that OfficialsMatchNumber expects.
QString TOfficialsMatchForm::SelectedNumber() const { return OfficialsMatchNumber(SelectedText()); }

int TOfficialsMatchForm::FillFromOfficialsList(const OfficialsListType& list, const QString& typed)
{
    try {
        ClearChoices();
        SetMatchName(OfficialsMatchName(typed));
        setUpdatesEnabled(false);
        for (const QString& choice : OfficialsMatchChoices(list, typed))
            AddChoice(choice);
        setUpdatesEnabled(true);
        // With no choices there is no button 0, and nothing is checked.
        SetItemIndex(0);
    }
    LOG_CATCH(unit, 1)
    setUpdatesEnabled(true);
    // After an exception this counts the buttons added up to then.
    return ChoiceCount();
}

void TOfficialsMatchForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        resize(width(), OfficialsMatchFormHeight(ChoiceCount()));
    }
    LOG_CATCH(unit, 2)
}

TOfficialsMatchForm* OfficialsMatchForm() { return instance; }
