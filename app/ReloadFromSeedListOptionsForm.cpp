/*
 * Asks for one of two reload modes through a pair of radio buttons and keeps a pointer to the
 * window for the rest of the program. The caller sets the label with SetRange(), runs the dialog
 * and reads the choice by its button id.
 */
#include "app/ReloadFromSeedListOptionsForm.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/WindowHelpers.h"

namespace {
TReloadFromSeedListOptionsForm* instance = nullptr;
}

TReloadFromSeedListOptionsForm::TReloadFromSeedListOptionsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReloadFromSeedListOptionsForm"));
    setWindowTitle(QStringLiteral("Reload From Points List"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Reload for all competitors"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    ReloadOptionsRadio = new QGroupBox(this);
    ReloadOptionsRadio->setObjectName(QStringLiteral("ReloadOptionsRadio"));
    auto* radios = new QVBoxLayout(ReloadOptionsRadio);
    group_ = new QButtonGroup(this);
    // The ids follow the order of the captions, 0 and then 1. Mode() takes id 1 as points only, so
    // changing the order here would swap the meaning.
    int id = 0;
    for (const QString& caption : {QStringLiteral("Reload all data"), QStringLiteral("Reload only points")}) {
        auto* b = new QRadioButton(caption, ReloadOptionsRadio);
        group_->addButton(b, id++);
        radios->addWidget(b);
    }
    layout->addWidget(ReloadOptionsRadio);
    AddAcceptRejectRow(this, layout, {QStringLiteral("OK"), QStringLiteral("OKButton")},
                       {QStringLiteral("Cancel"), QStringLiteral("CancelButton")}, OKButton, CancelButton);
    // One button is checked from the start; without it ItemIndex() would return -1.
    SetItemIndex(0);
    instance = this;
}

TReloadFromSeedListOptionsForm::~TReloadFromSeedListOptionsForm()
{
    // Only the registered window clears the pointer, so destroying an older one does not
    // unregister a newer one.
    if (instance == this)
        instance = nullptr;
}

void TReloadFromSeedListOptionsForm::SetRange(bool block, int count)
{
    Label1->setText(QStringLiteral("Reload for ") +
                    (block ? QStringLiteral("the %1 selected competitors").arg(count)
                           : QStringLiteral("all competitors")));
}

int TReloadFromSeedListOptionsForm::ItemIndex() const { return group_->checkedId(); }

void TReloadFromSeedListOptionsForm::SetItemIndex(int index)
{
    // An index without a button, such as 2, leaves the present choice alone.
    if (QAbstractButton* b = group_->button(index))
        b->setChecked(true);
}

TReloadFromSeedListOptionsForm* ReloadFromSeedListOptionsForm() { return instance; }
