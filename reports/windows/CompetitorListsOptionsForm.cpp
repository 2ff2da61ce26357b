#include "reports/windows/CompetitorListsOptionsForm.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>

namespace {
TCompetitorListsOptionsForm* instance = nullptr;

// A titled group of radio buttons whose ids are their item numbers from 0.
QGroupBox* RadioGroup(QWidget* parent, const char* name, const QString& title, const QStringList& items,
                      QButtonGroup*& group)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], box);
        button->setObjectName(QLatin1String(name) + QString::number(i));
        group->addButton(button, i);
        layout->addWidget(button);
    }
    group->button(0)->setChecked(true);
    return box;
}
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
    ExtraGroup = RadioGroup(this, "ExtraGroup", QStringLiteral("Extra field on report:"),
                            {QStringLiteral("-- not used --"), QStringLiteral("Amount Paid"), QStringLiteral("Custom 1"),
                             QStringLiteral("Custom 2"), QStringLiteral("Cross Reference 1"),
                             QStringLiteral("Cross Reference 2")},
                            ExtraItems);
    layout->addWidget(ExtraGroup);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OKButton = buttons->button(QDialogButtonBox::Ok);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = buttons->button(QDialogButtonBox::Cancel);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    instance = this;
    ShowCompetitorListOptions() = [this](bool showOptionsGroup, CompetitorListChoices& choices) {
        return Execute(showOptionsGroup, choices);
    };
}

TCompetitorListsOptionsForm::~TCompetitorListsOptionsForm()
{
    if (instance == this) {
        instance = nullptr;
        ShowCompetitorListOptions() = nullptr;
    }
}

bool TCompetitorListsOptionsForm::Execute(bool showOptionsGroup, CompetitorListChoices& choices)
{
    OptionsGroup->setVisible(showOptionsGroup);
    if (QWidget* main = parentWidget())
        move(main->geometry().center() - rect().center());
    if (exec() != QDialog::Accepted)
        return false;
    choices.OptionsGroup = OptionsItems->checkedId();
    choices.ExtraGroup = ExtraItems->checkedId();
    return true;
}

TCompetitorListsOptionsForm* CompetitorListsOptionsForm() { return instance; }
