#include "exchange/windows/SkiDataForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "reports/TransmittalSession.h"

namespace {
TSkiDataForm* instance = nullptr;
}

TSkiDataForm::TSkiDataForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SkiDataForm"));
    setWindowTitle(QStringLiteral("Results Transmittal"));
    instance = this;
}

TSkiDataForm::~TSkiDataForm()
{
    if (instance == this)
        instance = nullptr;
}

TransmittalSession& TSkiDataForm::Session() const { return TheTransmittalSession(); }

QString TSkiDataForm::DestinationName(int index) { return ::DestinationName(index); }

bool TSkiDataForm::ChooseDestinations()
{
    try {
        TransmittalSession& s = Session();
        s.SelectedDestinations.clear();
        s.PenaltyWarningShown = false;
        s.GeneratedFiles = {};
        s.GeneratedReports = {};
        s.XMLSkiDataFileName.clear();
        const int national = NationalDestination(IsCanadianRace());
        if (!IsFISLevelRace(CurrentHalf().NonComp.Header)) {
            s.SelectedDestinations.insert(national);
            s.ActiveDestination = national;
            return true;
        }
        TTransmittalDestinationsDialog dialog(national, this);
        if (RunDestinationsDialog(dialog) != QDialog::Accepted)
            return false;
        if (dialog.FISBox->isChecked())
            s.SelectedDestinations.insert(0);
        if (dialog.NationalBox->isChecked())
            s.SelectedDestinations.insert(national);
        return true;
    }
    LOG_CATCH(QStringLiteral("SkiData"), 8520)
    return false;
}

TTransmittalDestinationsDialog::TTransmittalDestinationsDialog(int nationalDestination, QWidget* parent)
    : QDialog(parent), National(nationalDestination)
{
    setObjectName(QStringLiteral("TransmittalDestinationsDialog"));
    setWindowTitle(QStringLiteral("Transmittal destinations"));
    setFixedSize(430, 220);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(
        QStringLiteral("Select one or more destinations. A separate XML file will be generated for each destination."),
        this);
    text->setWordWrap(true);
    layout->addWidget(text);
    FISBox = new QCheckBox(QStringLiteral("FIS"), this);
    FISBox->setObjectName(QStringLiteral("FISBox"));
    FISBox->setChecked(true);
    layout->addWidget(FISBox);
    NationalBox = new QCheckBox(nationalDestination == 2 ? QStringLiteral("ACA / Alpine Canada")
                                                         : QStringLiteral("USSA / U.S. Ski & Snowboard"),
                                this);
    NationalBox->setObjectName(QStringLiteral("NationalBox"));
    layout->addWidget(NationalBox);
    layout->addStretch();
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* generate = buttons->addButton(QStringLiteral("Generate"), QDialogButtonBox::AcceptRole);
    generate->setObjectName(QStringLiteral("GenerateButton"));
    generate->setDefault(true);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(generate, &QPushButton::clicked, this, &TTransmittalDestinationsDialog::generateClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// With no box ticked the dialog says so and stays.
void TTransmittalDestinationsDialog::generateClick()
{
    if (!FISBox->isChecked() && !NationalBox->isChecked()) {
        Prompt().Warning(QStringLiteral("Select at least one destination."));
        return;
    }
    accept();
}

TSkiDataForm* SkiDataForm() { return instance; }
