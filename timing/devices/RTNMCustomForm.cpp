/*
 * Lets the user type two short lines and keeps them in the edits between showings, since nothing
 * here refills or empties them except the Clear button. OK only closes the window; the caller
 * reads the text through Lines(). The constructor registers the object in a file-level pointer,
 * which RTNMCustomForm() returns and the destructor clears.
 */
#include "timing/devices/RTNMCustomForm.h"

#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ErrorLog.h"

namespace {
TRTNMCustomForm* instance = nullptr;
const QString unit = QStringLiteral("RTNMCustom");
}  // namespace

TRTNMCustomForm::TRTNMCustomForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RTNMCustomForm"));
    setWindowTitle(QStringLiteral("RTNM Custom Output"));
    instance = this;
    try {
        auto* layout = new QVBoxLayout(this);
        Label1 =
            new QLabel(QStringLiteral("Enter the 2 lines of text to output, maximum of 16 characters per line"), this);
        Label1->setObjectName(QStringLiteral("Label1"));
        Label1->setWordWrap(true);
        layout->addWidget(Label1);
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // Looping over the members' addresses creates both edits with the same limit and fixed
        // font, so 16 characters take the same width in each.
        for (QLineEdit** edit : {&Line1Edit, &Line2Edit}) {
            *edit = new QLineEdit(this);
            (*edit)->setMaxLength(LineLength);
            (*edit)->setFont(fixed);
            layout->addWidget(*edit);
        }
        Line1Edit->setObjectName(QStringLiteral("Line1Edit"));
        Line2Edit->setObjectName(QStringLiteral("Line2Edit"));
        auto* buttons = new QHBoxLayout();
        ClearButton = new QPushButton(QStringLiteral("Clear"), this);
        ClearButton->setObjectName(QStringLiteral("ClearButton"));
        // Keeps Enter on the default OK button; an auto-default Clear would take it over when
        // focused.
        ClearButton->setAutoDefault(false);
        OKButton = new QPushButton(QStringLiteral("OK"), this);
        OKButton->setObjectName(QStringLiteral("OKButton"));
        OKButton->setDefault(true);
        buttons->addWidget(ClearButton);
        buttons->addStretch();
        buttons->addWidget(OKButton);
        layout->addLayout(buttons);
        connect(ClearButton, &QPushButton::clicked, this, [this]() { ClearButtonClick(); });
        connect(OKButton, &QPushButton::clicked, this, [this]() { OKButtonClick(); });
    }
    LOG_CATCH(unit, 1)
}

TRTNMCustomForm::~TRTNMCustomForm()
{
    // Only the registered form clears the pointer, so destroying an older one leaves a newer one
    // reachable.
    if (instance == this)
        instance = nullptr;
}

void TRTNMCustomForm::ClearButtonClick()
{
    try {
        Line1Edit->clear();
        Line2Edit->clear();
        Line1Edit->setFocus();
    }
    LOG_CATCH(unit, 2)
}

void TRTNMCustomForm::OKButtonClick() { accept(); }

// Always two entries, neither trimmed nor padded; an empty edit gives an empty string.
QStringList TRTNMCustomForm::Lines() const { return {Line1Edit->text(), Line2Edit->text()}; }

TRTNMCustomForm* RTNMCustomForm() { return instance; }
