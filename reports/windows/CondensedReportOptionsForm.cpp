/*
 * Lets the user choose the columns of the condensed report and keeps four of the choices in the
 * peripheral settings. Showing the window loads the boxes from the settings, and done writes them
 * back before the modal loop ends. Execute with choices relies on that order, because it reads
 * those four from the settings and not from the boxes. Seed points are not part of the settings
 * and travel through choices alone.
 */
#include "reports/windows/CondensedReportOptionsForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "reports/PrintReport.h"

namespace {
TCondensedReportOptionsForm* instance = nullptr;
const QString unit = QStringLiteral("CondensedReportOptions");
}  // namespace

TCondensedReportOptionsForm::TCondensedReportOptionsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CondensedReportOptionsForm"));
    setWindowTitle(QStringLiteral("Condensed Report Options"));
    setWindowFlag(Qt::Tool, true);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("Select which information is to be included on the report. Selecting too "
                                           "many fields will reduce the space available for the name (especially 2nd "
                                           "run start list)."),
                            this);
    text->setObjectName(QStringLiteral("Label1"));
    text->setWordWrap(true);
    layout->addWidget(text);
    // Fixed boxes are ticked and disabled: they show columns that are always included. The layout
    // follows the order of the calls, which is why CheckBox9 is created before CheckBox7.
    const auto box = [this, layout](const char* name, const QString& caption, bool fixed) {
        auto* b = new QCheckBox(caption, this);
        b->setObjectName(QLatin1String(name));
        if (fixed) {
            b->setChecked(true);
            b->setEnabled(false);
        }
        layout->addWidget(b);
        return b;
    };
    CheckBox1 = box("CheckBox1", QStringLiteral("Start #"), true);
    CheckBox2 = box("CheckBox2", QStringLiteral("Bib #"), true);
    CheckBox3 = box("CheckBox3", QStringLiteral("Class"), false);
    CheckBox4 = box("CheckBox4", QStringLiteral("Year of Birth"), false);
    CheckBox5 = box("CheckBox5", QStringLiteral("Team/Area/Nation"), false);
    CheckBox6 = box("CheckBox6", QStringLiteral("Club/Quota"), false);
    CheckBox9 = box("CheckBox9", QStringLiteral("Seed Points"), false);
    CheckBox7 = box("CheckBox7", QStringLiteral("Name"), true);
    CheckBox8 = box("CheckBox8", QStringLiteral("1st Run Result"), true);
    auto* warning = new QLabel(
        QStringLiteral("This is not a standard report format. Do not include this as part of a race packet!"), this);
    warning->setObjectName(QStringLiteral("Label2"));
    warning->setWordWrap(true);
    layout->addWidget(warning);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    instance = this;
    // The report reaches the window through this function, which holds this; the destructor
    // therefore removes it, unless a newer window has registered itself since.
    TheReportContext().ShowCondensedOptions = [this](CondensedOptionsChoices& choices) { return Execute(choices); };
}

TCondensedReportOptionsForm::~TCondensedReportOptionsForm()
{
    if (instance == this) {
        instance = nullptr;
        TheReportContext().ShowCondensedOptions = nullptr;
    }
}

bool TCondensedReportOptionsForm::Execute(CondensedOptionsChoices& choices)
{
    // Set before the window opens, since SettingsToBoxes does not touch this box. The other ticks
    // would be overwritten by showEvent if they were set here.
    CheckBox9->setChecked(choices.SeedPoints);
    if (!Execute(choices.FirstRunResultVisible))
        return false;
    // By now done has stored the ticks, so the settings hold what the user just accepted. On
    // Cancel the function has already returned and choices is unchanged.
    const PeripheralSettingsType& s = PeripheralSettings();
    choices.Class = s.CondensedClass;
    choices.YearOfBirth = s.CondensedYOB;
    choices.Team = s.CondensedTeam;
    choices.ClubQuota = s.CondensedClub;
    choices.SeedPoints = CheckBox9->isChecked();
    return true;
}

void TCondensedReportOptionsForm::SettingsToBoxes()
{
    const PeripheralSettingsType& s = PeripheralSettings();
    CheckBox3->setChecked(s.CondensedClass);
    CheckBox4->setChecked(s.CondensedYOB);
    CheckBox5->setChecked(s.CondensedTeam);
    CheckBox6->setChecked(s.CondensedClub);
}

// The counterpart of SettingsToBoxes. A new stored column needs a line in both and one in Execute,
// or its tick is lost between showings or never reaches the report.
void TCondensedReportOptionsForm::BoxesToSettings() const
{
    PeripheralSettingsType& s = PeripheralSettings();
    s.CondensedClass = CheckBox3->isChecked();
    s.CondensedYOB = CheckBox4->isChecked();
    s.CondensedTeam = CheckBox5->isChecked();
    s.CondensedClub = CheckBox6->isChecked();
}

bool TCondensedReportOptionsForm::Execute(bool showFirstRunResult)
{
    // Only the visibility changes; the box stays ticked and disabled when hidden.
    CheckBox8->setVisible(showFirstRunResult);
    return exec() == QDialog::Accepted;
}

void TCondensedReportOptionsForm::showEvent(QShowEvent* event)
{
    try {
        SettingsToBoxes();
    }
    LOG_CATCH(unit, 1)
    QDialog::showEvent(event);
}

// OK, Cancel and closing the window all end here. The ticks go to the settings in each case, but
// only OK writes the defaults file, and it does so after BoxesToSettings so that the file gets the
// new values. The base call stands after the handler, so a failed save that is caught there still
// closes the window.
void TCondensedReportOptionsForm::done(int result)
{
    try {
        BoxesToSettings();
        if (result == QDialog::Accepted)
            SaveDefaultsFile();
    }
    LOG_CATCH(unit, 2)
    QDialog::done(result);
}

TCondensedReportOptionsForm* CondensedReportOptionsForm() { return instance; }
