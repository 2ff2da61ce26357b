/*
 * Builds the seed card options dialog with fixed positions, fits its points box to the race and
 * turns the checked buttons into a SeedCardChoices. RunSeedCardOptions drives it: exec() shows the
 * window, showEvent runs PrepareForRace before the window appears, and after OK the choices are
 * read while the form still exists. The header copied into the form at construction decides what
 * PrepareForRace shows.
 */
#include "reports/windows/SeedCardForm.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>

#include "core/ErrorLog.h"
#include "core/RaceKinds.h"

namespace {
const QString Unit = QStringLiteral("SeedCards");

// Hands the widget back with its own type, so creating, naming and storing it in a typed member
// fit in one statement.
template <typename T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
}  // namespace

TSeedCardForm::TSeedCardForm(const HeaderDataType& header, QWidget* parent) : QDialog(parent), header_(header)
{
    setObjectName(QStringLiteral("SeedCardForm"));
    setWindowTitle(QStringLiteral("Seed Card"));
    Avery5163 = Named(new QRadioButton(QStringLiteral("Avery 5163 - 2\" x 4\" labels, 10 per page"), this), "Avery5163");
    Avery5163->setGeometry(16, 12, 300, 20);
    // The three radio buttons share this dialog as parent, so Qt keeps them mutually exclusive
    // without a button group.
    Avery5163->setChecked(true);
    Avery5161 = Named(new QRadioButton(QStringLiteral("Avery 5161 - 1\" x 4\" labels, 20 per page"), this), "Avery5161");
    Avery5161->setGeometry(16, 36, 300, 20);
    BigWide = Named(new QRadioButton(QStringLiteral("Large Wide Labels - 1\" x 8\",  9 per page"), this), "BigWide");
    BigWide->setGeometry(16, 60, 300, 20);
    Panel3 = Named(new QFrame(this), "Panel3");
    Panel3->setFrameShape(QFrame::HLine);
    Panel3->setGeometry(8, 88, 316, 4);
    IncludeClubQuota = Named(new QCheckBox(QStringLiteral("Include Club/Quota"), this), "IncludeClubQuota");
    IncludeClubQuota->setGeometry(16, 100, 300, 20);
    // The XXXX is replaced by PrepareForRace in a FIS level race; in other races the box is
    // hidden.
    IncludeUSSA = Named(new QCheckBox(QStringLiteral("Include XXXX Points"), this), "IncludeUSSA");
    IncludeUSSA->setGeometry(16, 124, 300, 20);
    IncludeUSSA->setChecked(true);
    OKButton = Named(new QPushButton(QStringLiteral("OK"), this), "OKButton");
    OKButton->setDefault(true);
    OKButton->setGeometry(70, 160, 80, 28);
    CancelButton = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton");
    CancelButton->setGeometry(180, 160, 80, 28);
    setFixedSize(332, 200);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TSeedCardForm::PrepareForRace()
{
    try {
        const bool fis = IsFISLevelRace(header_);
        IncludeUSSA->setVisible(fis);
        Panel3->setVisible(fis);
        // Choices() reads the box even when it is hidden, so outside a FIS level race it is set to
        // checked and IncludeUSSA comes back true.
        if (fis)
            IncludeUSSA->setText(QStringLiteral("Include ") + header_.LGB + QStringLiteral(" Points"));
        else
            IncludeUSSA->setChecked(true);
    }
    LOG_CATCH(Unit, 7853)
}

SeedCardChoices TSeedCardForm::Choices() const
{
    SeedCardChoices c;
    // Avery5163 is the fallback when neither of the other two buttons is checked.
    c.Layout = Avery5161->isChecked() ? SeedCardLayout::Avery5161
               : BigWide->isChecked() ? SeedCardLayout::BigWide
                                      : SeedCardLayout::Avery5163;
    c.IncludeUSSA = IncludeUSSA->isChecked();
    c.IncludeClubQuota = IncludeClubQuota->isChecked();
    return c;
}

void TSeedCardForm::showEvent(QShowEvent* event)
{
    PrepareForRace();
    QDialog::showEvent(event);
}

bool RunSeedCardOptions(QWidget* parent, const HeaderDataType& header, SeedCardChoices& choices)
{
    try {
        TSeedCardForm form(header, parent);
        if (form.exec() != QDialog::Accepted)
            return false;
        choices = form.Choices();
        return true;
    }
    LOG_CATCH(Unit, 7854)
    return false;
}
