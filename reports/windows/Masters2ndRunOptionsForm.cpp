/*
 * Carries a set of choices into the controls, runs the window modally and carries the controls
 * back on OK. The constructor also installs Execute in the report context, so reports can open the
 * window without knowing its class, and the destructor takes it out again. The radio choices
 * travel as button ids, which are the positions of the texts in the lists given to RadioGroup.
 */
#include "reports/windows/Masters2ndRunOptionsForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>

#include "reports/PrintReport.h"
#include "reports/windows/DialogGroups.h"

namespace {
TMasters2ndRunOptionsForm* instance = nullptr;

QCheckBox* CheckBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    // Ticked is only the starting state; Execute overwrites it from the caller's choices before
    // the window is shown.
    box->setChecked(true);
    return box;
}
}  // namespace

TMasters2ndRunOptionsForm::TMasters2ndRunOptionsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Masters2ndRunOptionsForm"));
    setWindowTitle(QStringLiteral("Masters - 2nd Run Start List - Options"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("This will sort the competitors by class (in the order listed under the sort "
                                       "option 'Running Order by Class') and then:"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    layout->addWidget(Label1);
    SortCheckBox = CheckBox(this, "SortCheckBox", QStringLiteral("Sort before creating report"));
    layout->addWidget(SortCheckBox);
    // "&&" is a literal "&" in the title.
    DNFRadio =
        RadioGroup(this, "DNFRadio", QStringLiteral(" First Run DNF && DSQ Competitors "),
                   {QStringLiteral("Will run at the end of their class"),
                    QStringLiteral("Will run after all competitors with times"), QStringLiteral("Don't get a 2nd run")},
                   DNFItems);
    layout->addWidget(DNFRadio);
    FullHeaderCheckBox =
        CheckBox(this, "FullHeaderCheckBox", QStringLiteral("Report should have a full header (foreunners etc.)"));
    layout->addWidget(FullHeaderCheckBox);
    TimeOrderRadio =
        RadioGroup(this, "TimeOrderRadio", QStringLiteral(" Within each class competitors should be sorted  by "),
                   {QStringLiteral("Bibbo reversing the top 5"), QStringLiteral("Fastest to Slowest"),
                    QStringLiteral("Slowest to Fastest")},
                   TimeOrderItems);
    layout->addWidget(TimeOrderRadio);
    layout->addWidget(OkCancelButtons(this, OKButton, CancelButton));
    instance = this;
    // The stored function captures this, so it must not outlive the window; the destructor clears
    // it.
    TheReportContext().ShowMasters2ndRunOptions = [this](Masters2ndRunChoices& choices) { return Execute(choices); };
}

TMasters2ndRunOptionsForm::~TMasters2ndRunOptionsForm()
{
    // Only the window registered last clears the entries. An older one destroyed later would
    // otherwise cut the reports off from the window still in use.
    if (instance == this) {
        instance = nullptr;
        TheReportContext().ShowMasters2ndRunOptions = nullptr;
    }
}

void TMasters2ndRunOptionsForm::ChoicesToControls(const Masters2ndRunChoices& c)
{
    SortCheckBox->setChecked(c.SortFirst);
    // button() returns null for an id outside 0 to 2, and the present tick then stays. Ticking one
    // button unticks the others, since the group is exclusive.
    if (QAbstractButton* b = DNFItems->button(c.DNFRadio))
        b->setChecked(true);
    FullHeaderCheckBox->setChecked(c.FullHeader);
    if (QAbstractButton* b = TimeOrderItems->button(c.TimeOrderRadio))
        b->setChecked(true);
}

Masters2ndRunChoices TMasters2ndRunOptionsForm::ControlsToChoices() const
{
    Masters2ndRunChoices c;
    c.SortFirst = SortCheckBox->isChecked();
    // Gives the id of the ticked button. It would be -1 with none ticked, but RadioGroup ticks the
    // first and an exclusive group keeps one ticked.
    c.DNFRadio = DNFItems->checkedId();
    c.FullHeader = FullHeaderCheckBox->isChecked();
    c.TimeOrderRadio = TimeOrderItems->checkedId();
    return c;
}

bool TMasters2ndRunOptionsForm::Execute(Masters2ndRunChoices& choices)
{
    ChoicesToControls(choices);
    // Leaves before choices is written, so Cancel changes nothing for the caller. The edited
    // controls do not matter either, as the next Execute sets them again.
    if (exec() != QDialog::Accepted)
        return false;
    choices = ControlsToChoices();
    return true;
}

TMasters2ndRunOptionsForm* Masters2ndRunOptionsForm() { return instance; }
