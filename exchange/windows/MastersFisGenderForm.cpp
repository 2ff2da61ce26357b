/*
 * Offers three genders as radio buttons and turns the checked one into the single letter its text
 * starts with. One table drives both ends: an entry's position becomes its button id, and its
 * first character becomes the answer. The constructor publishes the window through a file-level
 * pointer and the destructor withdraws it, so callers can reach the window without holding it
 * themselves.
 */
#include "exchange/windows/MastersFisGenderForm.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
TMastersFisGenderForm* instance = nullptr;
// The order fixes the ids 0 to 2, and each text must start with its letter because GenderLetter
// cuts it from here.
const char* const items[] = {"A = Mixed", "M = Men", "L = Ladies"};
}  // namespace

TMastersFisGenderForm::TMastersFisGenderForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MastersFisGenderForm"));
    setWindowTitle(QStringLiteral("Masters FIS Gender for XML"));
    auto* layout = new QVBoxLayout(this);
    RadioGroup1 = new QGroupBox(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* column = new QVBoxLayout(RadioGroup1);
    RadioGroup1Items = new QButtonGroup(RadioGroup1);
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(QLatin1String(items[i]), RadioGroup1);
        button->setObjectName(QStringLiteral("RadioGroup1%1").arg(i));
        RadioGroup1Items->addButton(button, i);
        column->addWidget(button);
    }
    RadioGroup1Items->button(0)->setChecked(true);
    layout->addWidget(RadioGroup1);
    NoteLabel = new QLabel(QStringLiteral("This should match the entry in the FIS Calendar "), this);
    NoteLabel->setObjectName(QStringLiteral("NoteLabel"));
    layout->addWidget(NoteLabel);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    OKButton = buttons->button(QDialogButtonBox::Ok);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    instance = this;
}

TMastersFisGenderForm::~TMastersFisGenderForm()
{
    // If a later window has taken the pointer over, it stays.
    if (instance == this)
        instance = nullptr;
}

int TMastersFisGenderForm::ItemIndex() const { return RadioGroup1Items->checkedId(); }

QString TMastersFisGenderForm::GenderLetter() const
{
    const int i = ItemIndex();
    // checkedId gives -1 when no button is checked, which falls back to "A"; id 2 picks "L =
    // Ladies" and gives "L".
    return i >= 0 && i < 3 ? QString(QLatin1Char(items[i][0])) : QStringLiteral("A");
}

TMastersFisGenderForm* MastersFisGenderForm() { return instance; }
