/*
 * Lets the user choose the columns of the competitor lists and passes the choice to the report
 * code. The constructor puts a call of Execute into ShowCompetitorListOptions(), so the report
 * needs no knowledge of this class. The destructor takes it out again.
 */
#include "reports/windows/CompetitorListsOptionsForm.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>

#include "reports/windows/DialogGroups.h"

namespace {
TCompetitorListsOptionsForm* instance = nullptr;
}  // namespace

TCompetitorListsOptionsForm::TCompetitorListsOptionsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CompetitorListsOptionsForm"));
    setWindowTitle(QStringLiteral("Competitor List Options"));
    setWindowFlag(Qt::Tool);
    auto* layout = new QVBoxLayout(this);
    OptionsGroup = RadioGroup(this, "OptionsGroup", QStringLiteral("Options:"),
                              {QStringLiteral("Nation/Year"), QStringLiteral("Club/Year")}, OptionsItems);
    layout->addWidget(OptionsGroup);
    // The order of the items is a contract: their numbers select the cases of ExtraCaption and
    // ExtraCell, so "Custom 1" must stay 2.
    ExtraGroup = RadioGroup(this, "ExtraGroup", QStringLiteral("Extra field on report:"),
                            {QStringLiteral("-- not used --"), QStringLiteral("Amount Paid"), QStringLiteral("Custom 1"),
                             QStringLiteral("Custom 2"), QStringLiteral("Cross Reference 1"),
                             QStringLiteral("Cross Reference 2")},
                            ExtraItems);
    layout->addWidget(ExtraGroup);
    layout->addWidget(OkCancelButtons(this, OKButton, CancelButton));
    instance = this;
    ShowCompetitorListOptions() = [this](bool showOptionsGroup, CompetitorListChoices& choices) {
        return Execute(showOptionsGroup, choices);
    };
}

TCompetitorListsOptionsForm::~TCompetitorListsOptionsForm()
{
    // The stored function holds this and must not outlive the window. If a newer window has taken
    // over, its registration is left alone.
    if (instance == this) {
        instance = nullptr;
        ShowCompetitorListOptions() = nullptr;
    }
}

bool TCompetitorListsOptionsForm::Execute(bool showOptionsGroup, CompetitorListChoices& choices)
{
    OptionsGroup->setVisible(showOptionsGroup);
    // Centres the window on its parent; without a parent its position is not set here.
    if (QWidget* main = parentWidget())
        move(main->geometry().center() - rect().center());
    if (exec() != QDialog::Accepted)
        return false;
    // Cancel skips this, yet the buttons keep what was clicked and show it next time.
    choices.OptionsGroup = OptionsItems->checkedId();
    choices.ExtraGroup = ExtraItems->checkedId();
    return true;
}

TCompetitorListsOptionsForm* CompetitorListsOptionsForm() { return instance; }
