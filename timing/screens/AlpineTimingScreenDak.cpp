// The screen's Dak box: what the Dak board follows, the hold times, and the
// (hidden) CODI buttons. The controls are mirrored into the session's model
// values, which the Dak and CODI feeds read.

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "core/ErrorLog.h"
#include "timing/devices/CodiForm.h"
#include "timing/devices/DakForm.h"
#include "timing/devices/ShowModeless.h"
#include "timing/screens/AlpineTimingScreen.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {

// A hold time: "10", two digits at most, set with the arrows only.
QSpinBox* HoldEdit(QWidget* parent, const char* name)
{
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // The range goes in before the value because setValue clamps to it. Nothing is connected while
    // this function runs, so the starting 10 is not reported to anyone.
    edit->setRange(0, 99);
    edit->setValue(10);
    // Only the inner line edit is made read-only. Setting the spin box itself read-only would
    // disable its arrows too, and the hold time could then not be changed at all.
    if (auto* text = edit->findChild<QLineEdit*>())
        text->setReadOnly(true);
    return edit;
}

}  // namespace

// DakControlBox must exist before this runs, as the controls are made its children and are
// destroyed with it. Call it once: it creates every control and connection anew.
void TAlpineTimingScreen::BuildDakBox()
{
    DakControlBox->setTitle(QStringLiteral("Dak"));
    DakButton1 = new QPushButton(QStringLiteral("Dak Control"), DakControlBox);
    DakButton1->setObjectName(QStringLiteral("DakButton1"));
    // The two radio buttons get a parent of their own because Qt makes radio buttons exclusive
    // among siblings.
    DakSelectionRadio = new QGroupBox(DakControlBox);
    DakSelectionRadio->setObjectName(QStringLiteral("DakSelectionRadio"));
    DakCompetitorRadio = new QRadioButton(QStringLiteral("Competitor"), DakSelectionRadio);
    DakCompetitorRadio->setObjectName(QStringLiteral("DakCompetitorRadio"));
    DakLeadersRadio = new QRadioButton(QStringLiteral("Leaders"), DakSelectionRadio);
    DakLeadersRadio->setObjectName(QStringLiteral("DakLeadersRadio"));
    DakCompetitorRadio->setChecked(true);
    auto* radios = new QVBoxLayout(DakSelectionRadio);
    radios->setContentsMargins(4, 2, 4, 2);
    radios->setSpacing(0);
    radios->addWidget(DakCompetitorRadio);
    radios->addWidget(DakLeadersRadio);
    DakAutoNextBib = new QCheckBox(QStringLiteral("Auto Next Bib"), DakControlBox);
    DakAutoNextBib->setObjectName(QStringLiteral("DakAutoNextBib"));
    DakAutoNextBib->setChecked(true);
    DakFirstLastCheckBox = new QCheckBox(QStringLiteral("Swap First/Last"), DakControlBox);
    DakFirstLastCheckBox->setObjectName(QStringLiteral("DakFirstLastCheckBox"));
    SecondsPerPageEdit = HoldEdit(DakControlBox, "SecondsPerPageEdit");
    IntHoldTimeEdit = HoldEdit(DakControlBox, "IntHoldTimeEdit");
    CodiControlButton = new QPushButton(QStringLiteral("CODI Ctrl"), DakControlBox);
    CodiControlButton->setObjectName(QStringLiteral("CodiControlButton"));
    CodiClearButton = new QPushButton(QStringLiteral("CODI Clear"), DakControlBox);
    CodiClearButton->setObjectName(QStringLiteral("CodiClearButton"));
    // Hidden as designed; nothing shows them.
    CodiControlButton->hide();
    // An explicit hide() outlasts showing the parent, so ShowDakBoxForScreen can show the box
    // without bringing the CODI buttons back. Hidden widgets take no room in the grid's row 5.
    CodiClearButton->hide();

    auto* grid = new QGridLayout(DakControlBox);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);
    grid->addWidget(DakButton1, 0, 0);
    // The choice spans rows 0 and 1 of the second column, so the check boxes start in row 2.
    grid->addWidget(DakSelectionRadio, 0, 1, 2, 1);
    grid->addWidget(DakAutoNextBib, 2, 0);
    grid->addWidget(DakFirstLastCheckBox, 2, 1);
    auto* holdLabel = new QLabel(QStringLiteral("Hold Time"), DakControlBox);
    holdLabel->setObjectName(QStringLiteral("HoldTimeLabel"));
    auto* intHoldLabel = new QLabel(QStringLiteral("Int Hold Time"), DakControlBox);
    intHoldLabel->setObjectName(QStringLiteral("IntHoldTimeLabel"));
    grid->addWidget(holdLabel, 3, 0);
    grid->addWidget(SecondsPerPageEdit, 3, 1);
    grid->addWidget(intHoldLabel, 4, 0);
    grid->addWidget(IntHoldTimeEdit, 4, 1);
    grid->addWidget(CodiControlButton, 5, 0);
    grid->addWidget(CodiClearButton, 5, 1);

    // The session starts from the controls' design values.
    Session.DakLeadersChosen = false;
    // These five values must match the controls as built above. The connections below copy changes
    // only, so a check box that starts checked against a false here would disagree with the
    // session until the operator toggled it. Change HoldEdit's 10 and both hold times change here
    // too.
    Session.DakAutoNextBib = true;
    Session.DakSwapFirstLast = false;
    Session.DakHoldSeconds = 10;
    Session.DakIntHoldSeconds = 10;

    connect(DakButton1, &QPushButton::clicked, this, &TAlpineTimingScreen::DakButton1Click);
    // The clicked signal is used, not toggled: toggled would fire for both buttons on one change,
    // and also when code sets the check. Clicking "Leaders" while it is already chosen sends the
    // leaders again.
    connect(DakLeadersRadio, &QRadioButton::clicked, this, [this] { DakSelectionRadioClick(true); });
    connect(DakCompetitorRadio, &QRadioButton::clicked, this, [this] { DakSelectionRadioClick(false); });
    connect(DakAutoNextBib, &QCheckBox::toggled, this, [this](bool on) { Session.DakAutoNextBib = on; });
    connect(DakFirstLastCheckBox, &QCheckBox::toggled, this, [this](bool on) { Session.DakSwapFirstLast = on; });
    // The value is copied at each arrow step: going from 10 to 12 writes 11, then 12.
    connect(SecondsPerPageEdit, &QSpinBox::valueChanged, this, [this](int v) { Session.DakHoldSeconds = v; });
    connect(IntHoldTimeEdit, &QSpinBox::valueChanged, this, [this](int v) { Session.DakIntHoldSeconds = v; });
    connect(CodiControlButton, &QPushButton::clicked, this, &TAlpineTimingScreen::CodiControlButtonClick);
    connect(CodiClearButton, &QPushButton::clicked, this, &TAlpineTimingScreen::CodiClearButtonClick);
}

void TAlpineTimingScreen::ShowDakBoxForScreen()
{
    // The single-course screen's box is left as it is, shown or hidden. For three runs the
    // visibility is worked out afresh at each call.
    if (Session.Flavour.ThreeRun())
        DakControlBox->setVisible(TimingOutputs().DakAvailable());
}

void TAlpineTimingScreen::DakButton1Click()
{
    // LOG_CATCH supplies the catch part, so an exception is logged instead of escaping from a slot
    // into Qt's event loop. Each handler here passes its own number, which tells them apart in the
    // log.
    try {
        ShowModeless(DakForm());
    }
    LOG_CATCH(Session.Flavour.UnitName(), 7411)
}

void TAlpineTimingScreen::DakSelectionRadioClick(bool leaders)
{
    try {
        // "Competitor": the next competitor send puts the competitor frame back.
        Session.DakLeadersChosen = leaders;
        // The flag is stored before the send, so the session already holds the new choice while it
        // sends. Choosing "Competitor" sends nothing from here.
        if (leaders)
            Session.DakSendLeaders();
    }
    LOG_CATCH(Session.Flavour.UnitName(), 7412)
}

void TAlpineTimingScreen::CodiControlButtonClick()
{
    try {
        ShowModeless(CodiForm());
    }
    LOG_CATCH(Session.Flavour.UnitName(), 7413)
}

void TAlpineTimingScreen::CodiClearButtonClick()
{
    try {
        Session.CodiClearButtonClick();
    }
    LOG_CATCH(Session.Flavour.UnitName(), 7414)
}
