/*
 * Lets the user pick or clear the image file that replaces the rankings on the scoreboard. The
 * peripheral settings hold the value and the read-only line edit mirrors it: showing the window
 * copies the setting into the box, and both buttons go through SetGraphic, which writes the two
 * together. A choice counts at once; OK merely closes the window, and there is no way back to the
 * previous name except choosing it again.
 */
#include "timing/devices/DSDisplayImageForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"

namespace {
TDSDisplayImageForm* instance = nullptr;
const QString unit = QStringLiteral("DSDisplayImage");

const QString takesEffect = QStringLiteral(
    "Note: If the Digital Scoreboard screen is already being displayed\rit will need to be closed and reopened for "
    "this to take effect.");

// Plain text keeps Qt from reading markup into the sentence, and word wrap lets it follow the
// width of the dialog.
QLabel* Line(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}
}  // namespace

TDSDisplayImageForm::TDSDisplayImageForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DSDisplayImageForm"));
    setWindowTitle(QStringLiteral("Single Course Digital Scoreboard Display Image"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Line(this, QStringLiteral("If an image is selected below it will display instead of the whole "
                                                "Rankings section of the Digital Scoreboard screen.")));
    layout->addWidget(Line(this, QStringLiteral("Ideal dimensions of the image are 938 by 636 pixels.")));
    auto* row = new QHBoxLayout;
    GraphicEdit = new QLineEdit(this);
    GraphicEdit->setObjectName(QStringLiteral("GraphicEdit"));
    // Read-only, so a name can enter the box only through the code, where SetGraphic stores it as
    // well.
    GraphicEdit->setReadOnly(true);
    GraphicEdit->setMinimumWidth(360);
    SpeedButton1 = new QPushButton(QStringLiteral("Select File"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2 = new QPushButton(QStringLiteral("Clear"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    row->addWidget(GraphicEdit, 1);
    row->addWidget(SpeedButton1);
    row->addWidget(SpeedButton2);
    layout->addLayout(row);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    layout->addLayout(buttons);
    connect(SpeedButton1, &QPushButton::clicked, this, &TDSDisplayImageForm::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TDSDisplayImageForm::SpeedButton2Click);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    GraphicEdit->setText(PeripheralSettings().DSReplacementGraphic);
    instance = this;
}

TDSDisplayImageForm::~TDSDisplayImageForm()
{
    // An older window destroyed after a newer one was made must not clear the newer one's
    // registration.
    if (instance == this)
        instance = nullptr;
}

TDSDisplayImageForm* DSDisplayImageForm() { return instance; }

void TDSDisplayImageForm::showEvent(QShowEvent* event)
{
    // The defaults may have been read since the window was made.
    GraphicEdit->setText(PeripheralSettings().DSReplacementGraphic);
    QDialog::showEvent(event);
}

// The one place that changes the setting. It alters the settings in memory and does not itself
// save the defaults file; an empty name means no image.
void TDSDisplayImageForm::SetGraphic(const QString& file)
{
    GraphicEdit->setText(file);
    PeripheralSettings().DSReplacementGraphic = file;
}

void TDSDisplayImageForm::SpeedButton1Click()
{
    try {
        // Starts as the current name and is passed to the dialog, which puts the choice into it.
        // As it is a local copy, leaving early below changes neither the box nor the setting.
        QString file = GraphicEdit->text();
        if (!Prompt().OpenFileName(QStringLiteral("Select File"), QString(),
                                   {QStringLiteral("Image Files (*.bmp *.gif *.jpg *.jpeg *.png *.tif *.tiff)")}, file))
            return;
        // A blank name is treated like a cancelled dialog, so the image can be removed only with
        // the Clear button.
        if (file.trimmed().isEmpty())
            return;
        SetGraphic(file);
        Prompt().Information(takesEffect);
    }
    LOG_CATCH(unit, 1)
}

void TDSDisplayImageForm::SpeedButton2Click()
{
    try {
        SetGraphic(QString());
        Prompt().Information(takesEffect);
    }
    LOG_CATCH(unit, 2)
}
