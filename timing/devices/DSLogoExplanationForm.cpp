/*
 * Explains the logo slideshow and edits its display time. Each time the window is opened, FormShow
 * loads the stored seconds and the folder name, so an edit dropped with Cancel is gone at the next
 * opening. OK stores the new time, has the slideshow window take it over if there is one, saves
 * the defaults file and closes.
 */
#include "timing/devices/DSLogoExplanationForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/Nations.h"
#include "timing/devices/DSLogosForm.h"
#include "timing/devices/output/PublicDisplays.h"

namespace {
const QString unit = QStringLiteral("DSLogoExplanation");
TDSLogoExplanationForm* instance = nullptr;
}  // namespace

// Fixed text that describes what the slideshow does, including the ideal picture size, which
// equals the client size set in DSLogosForm.cpp; a change there has to be repeated here.
const QString TDSLogoExplanationForm::ExplanationText = QStringLiteral(
    "The logo display shows the pictures in the folder below one after another, scaled to fill the window. "
    "Picture files of the types BMP, JPG, JPEG, PNG, GIF and TIF are shown (WMF and EMF files are listed but "
    "cannot be shown on this computer).\n\n"
    "The pictures are shown in alphabetical order of their file names; after the last one the first follows "
    "again, endlessly. Files added to or removed from the folder are picked up at the next change.\n\n"
    "The logo window lies over the other digital scoreboard windows: hide it to show the board beneath it.\n\n"
    "The ideal picture size is 1904 pixels wide by 1041 pixels high.");

TDSLogoExplanationForm::TDSLogoExplanationForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DSLogoExplanationForm"));
    setWindowTitle(QStringLiteral("Digital Scoreboard Logos - Information / Display Time"));

    ExplanationLabel = new QLabel(ExplanationText, this);
    ExplanationLabel->setObjectName(QStringLiteral("ExplanationLabel"));
    ExplanationLabel->setTextFormat(Qt::PlainText);
    ExplanationLabel->setWordWrap(true);
    ExplanationLabel->setFixedWidth(460);
    auto* folderCaption = new QLabel(QStringLiteral("Logo folder:"), this);
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setTextFormat(Qt::PlainText);
    Label4->setWordWrap(true);
    Label4->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // QSpinBox forces values into this range: a stored time of 90 seconds would show as 60, and OK
    // would then store 60.
    SpinEdit1->setRange(1, 60);
    // Only a starting value; FormShow replaces it before the user sees the window.
    SpinEdit1->setValue(5);
    auto* time = new QFormLayout;
    time->addRow(QStringLiteral("Display Time (seconds)"), SpinEdit1);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ExplanationLabel);
    layout->addWidget(folderCaption);
    layout->addWidget(Label4);
    layout->addLayout(time);
    layout->addLayout(buttons);
    // Ties the window to its layout's size hint: the user cannot resize it, and it grows by itself
    // when a long folder name wraps onto more lines.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, &TDSLogoExplanationForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    instance = this;
}

TDSLogoExplanationForm::~TDSLogoExplanationForm()
{
    if (instance == this)
        instance = nullptr;
}

// Does the reading at each opening rather than in the constructor, because the stored time and the
// folder may have changed since the window was made.
void TDSLogoExplanationForm::FormShow()
{
    try {
        SpinEdit1->setValue(LogoDisplaySeconds());
        Label4->setText(DigitalScoreboardLogosFolder());
    }
    LOG_CATCH(unit, 1)
}

void TDSLogoExplanationForm::BitBtn1Click()
{
    try {
        // Must come before ApplyDisplayTime, which takes no argument and reads the interval from
        // the stored settings; the other way round the slideshow would pick up the old time.
        SetLogoDisplaySeconds(SpinEdit1->value());
        // The slideshow window may not exist; the time is stored all the same, and that window
        // reads it when it is shown.
        if (TDSLogosForm* logos = DSLogosForm())
            logos->ApplyDisplayTime();
        // A failed save says why in its own box; the display time stays in use.
        SaveDefaultsFile();
        accept();
    }
    LOG_CATCH(unit, 2)
}

void TDSLogoExplanationForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. Loading then would overwrite a number the user has typed but not yet confirmed.
    if (!event->spontaneous())
        FormShow();
}

TDSLogoExplanationForm* DSLogoExplanationForm() { return instance; }
