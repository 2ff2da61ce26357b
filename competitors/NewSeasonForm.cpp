/*
 * Offers the tidy-up at the start of a season and, on OK, hands the check box state and the season
 * text to NewSeasonOK. SeasonText must be set before the window is shown, because the show event
 * runs FormShow, which builds the title and the label from it. Cancel only rejects the dialog.
 */
#include "competitors/NewSeasonForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "competitors/DialogButtons.h"
#include "competitors/logic/SettingsRules.h"
#include "core/ErrorLog.h"

namespace {
TNewSeasonForm* instance = nullptr;
const QString unit = QStringLiteral("NewSeason.pas");
}  // namespace

TNewSeasonForm::TNewSeasonForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewSeasonForm"));
    setWindowTitle(QStringLiteral("New Season & Housekeeping"));
    instance = this;

    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    layout->addWidget(Label1);
    CheckBox3 = new QCheckBox(QStringLiteral("Move All Race Files to a Sub-Folder"), this);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    CheckBox3->setChecked(true);
    layout->addWidget(CheckBox3);
    AddOkCancelRow(this, layout, QStringLiteral("OKButton"), QStringLiteral("CancelButton"), OKButton, CancelButton);
    connect(OKButton, &QPushButton::clicked, this, &TNewSeasonForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TNewSeasonForm::~TNewSeasonForm()
{
    if (instance == this)
        instance = nullptr;
}

int TNewSeasonForm::ShowModal()
{
    if (ModalStandIn)
        return ModalStandIn(*this);
    return exec();
}

void TNewSeasonForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TNewSeasonForm::FormShow()
{
    setWindowTitle(QStringLiteral(" New Season :  ") + SeasonText);
    Label1->setText(QStringLiteral("Since we're at the start of the ") + SeasonText +
                    QStringLiteral(" season, the following tidy-up processes are recommended:"));
}

// NewSeasonOK is called even with the box cleared, with false as its first argument. accept stands
// outside the try block, so it does not depend on that call succeeding.
void TNewSeasonForm::OKButtonClick()
{
    try {
        NewSeasonOK(CheckBox3->isChecked(), SeasonText);
    }
    LOG_CATCH(unit, 10)
    accept();
}

TNewSeasonForm* NewSeasonForm() { return instance; }
