/*
 * Asks for two sort choices and hands them back as item indexes. The constructor builds both radio
 * groups, selects the first item of each and records the window in a file-level pointer, which the
 * accessor at the end returns. Execute runs the dialog and reads the groups only after OK. Nothing
 * here resets the groups between calls, so the same window opens with its last selection.
 */
#include "app/Masters2ndRunOptionsSortOnlyForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/HeaderSheets.h"

namespace {
TMasters2ndRunOptionsSortOnlyForm* instance = nullptr;
}

TMasters2ndRunOptionsSortOnlyForm::TMasters2ndRunOptionsSortOnlyForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Masters2ndRunOptionsSortOnlyForm"));
    setWindowTitle(QStringLiteral("Masters - 2nd Run Sort Options"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("This will sort the competitors by class (in the order listed under the sort "
                                       "option 'Running Order by Class') and then:"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    layout->addWidget(Label1);
    // The position in this list is the index Execute returns, so reordering the items changes what
    // callers receive.
    TimeOrderRadio = new TRadioGroup(QStringLiteral("TimeOrderRadio"),
                                     QStringLiteral(" Within each class competitors should be sorted  by "),
                                     {QStringLiteral("Bibbo reversing the top 5"), QStringLiteral("Fastest to Slowest"),
                                      QStringLiteral("Slowest to Fastest")},
                                     1, this);
    DNFRadio = new TRadioGroup(
        QStringLiteral("DNFRadio"), QStringLiteral(" First Run DNF && DSQ Competitors "),
        {QStringLiteral("Placed at the end of their class"), QStringLiteral("Placed after all competitors with times")},
        1, this);
    TimeOrderRadio->SetItemIndex(0);
    DNFRadio->SetItemIndex(0);
    layout->addWidget(TimeOrderRadio);
    layout->addWidget(DNFRadio);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    instance = this;
}

TMasters2ndRunOptionsSortOnlyForm::~TMasters2ndRunOptionsSortOnlyForm()
{
    // Only the registered window clears the pointer; destroying another instance leaves it alone.
    if (instance == this)
        instance = nullptr;
}

bool TMasters2ndRunOptionsSortOnlyForm::Execute(int& timeOrder, int& dnfPlacement)
{
    // On Cancel neither reference is written, so the caller's values stand; the radio groups keep
    // what was clicked.
    if (exec() != QDialog::Accepted)
        return false;
    timeOrder = TimeOrderRadio->ItemIndex();
    dnfPlacement = DNFRadio->ItemIndex();
    return true;
}

TMasters2ndRunOptionsSortOnlyForm* Masters2ndRunOptionsSortOnlyForm() { return instance; }
