/*
 * Asks how bibs are split between the two start lanes and in which order the sexes are loaded, as
 * two groups of radio buttons. A button's id is its place in the item list, so the numbers read
 * and set from outside follow the order of the texts. The dialog loads nothing itself; the caller
 * reads the choices once it is accepted.
 */
#include "timing/screens/XCTiming2StartLoadStartOptionsForm.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The buttons get the ids 0, 1, 2 in list order. The button group comes back through the reference
// and belongs to the box. The list must hold at least one item, as button 0 is checked without a
// test.
QGroupBox* RadioGroup(QWidget* parent, const char* name, const QStringList& items, QButtonGroup*& group)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], box);
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    group->button(0)->setChecked(true);
    return box;
}

}  // namespace

TXCTiming2StartLoadStartOptionsForm::TXCTiming2StartLoadStartOptionsForm(bool showLanes, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("XCTiming2StartLoadStartOptionsForm"));
    setWindowTitle(QStringLiteral("Load Start Options...."));
    auto* layout = new QVBoxLayout(this);
    LoadOptionsRadio = RadioGroup(this, "LoadOptionsRadio",
                                  {QStringLiteral("Load Odd Bibs in Start and Even Bibs in Start2"),
                                   QStringLiteral("Load Odd Bibs in Start2 and Even Bibs in Start")},
                                  options_);
    LoadOrderRadio = RadioGroup(this, "LoadOrderRadio",
                                {QStringLiteral("Load this Sex and then the other Sex"),
                                 QStringLiteral("Load the other Sex first"), QStringLiteral("Load Only This Sex")},
                                order_);
    layout->addWidget(LoadOptionsRadio);
    // Hidden, the group still has its first item checked, so LoadOption answers 0 unless
    // SetLoadOption chose otherwise.
    LoadOptionsRadio->setVisible(showLanes);
    layout->addWidget(LoadOrderRadio);
    layout->addWidget(new QLabel(QStringLiteral("NOTE: Only competitors without a start time will be loaded"), this));
    layout->addWidget(new QLabel(QStringLiteral("Competitors will be loaded based on their current order"), this));
    auto* buttons = new QHBoxLayout;
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

int TXCTiming2StartLoadStartOptionsForm::LoadOption() const { return options_->checkedId(); }
int TXCTiming2StartLoadStartOptionsForm::LoadOrder() const { return order_->checkedId(); }

void TXCTiming2StartLoadStartOptionsForm::SetLoadOption(int item)
{
    // An id the group does not have finds no button and leaves the choice as it was.
    if (QAbstractButton* b = options_->button(item))
        b->setChecked(true);
}

void TXCTiming2StartLoadStartOptionsForm::SetLoadOrder(int item)
{
    if (QAbstractButton* b = order_->button(item))
        b->setChecked(true);
}
