/*
 * Lets the operator edit the three texts around the time of day while a small preview follows.
 * Texts travel from Defaults() into the fields when the window opens, from the fields to the
 * preview through textChanged, and back to Defaults() on OK. The preview's clock is separate: a
 * one-second timer started in the constructor writes it while the window is visible.
 */
#include "timing/devices/DSTODEditForm.h"

#include <QFormLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "timing/devices/DSBoardParts.h"
#include "timing/devices/output/PublicDisplays.h"

namespace {
const QString unit = QStringLiteral("DSTODEdit");
TDSTODEditForm* instance = nullptr;

// The preview's cells side by side in the middle of its 515 pixels: digits
// 43 wide, the colons 21.
constexpr int DigitWidth = 43;
constexpr int ColonWidth = 21;
// Zero-based: in a text such as 12:34:56 the characters at 2 and 5 are the colons.
bool IsColonCell(int k) { return k == 2 || k == 5; }
}  // namespace

TDSTODEditForm::TDSTODEditForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DSTODEditForm"));
    setWindowTitle(QStringLiteral("Digital Scoreboard - Time - Edit Text"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);

    Preview = new QFrame(this);
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->setFixedSize(515, 240);
    PaintBackground(*Preview, BoardBlue);
    TopLabel = BoardLabel(Preview, QStringLiteral("TopLabel"), BoardWhite, 43, QRect(5, 6, 505, 50));
    // Centres the row: 6 x 43 + 2 x 21 = 300 pixels, and (515 - 300) / 2 = 107 after rounding
    // down. The cells then start at 107, 150, 193, 214 and so on, and the last ends at 407.
    int left = (515 - 6 * DigitWidth - 2 * ColonWidth) / 2;
    for (int k = 0; k < 8; ++k) {
        const int width = IsColonCell(k) ? ColonWidth : DigitWidth;
        Cells[k] = BoardLabel(Preview, QStringLiteral("R1%1").arg(k + 1), BoardYellow, 77, QRect(left, 58, width, 90));
        left += width;
    }
    BottomLabel1 = BoardLabel(Preview, QStringLiteral("BottomLabel1"), BoardWhite, 29, QRect(5, 152, 505, 36));
    BottomLabel2 = BoardLabel(Preview, QStringLiteral("BottomLabel2"), BoardWhite, 29, QRect(5, 194, 505, 36));
    ShowTimeCells(Cells, TimeOfDayBlankText);

    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    Edit1 = edit("Edit1");
    Edit2 = edit("Edit2");
    Edit3 = edit("Edit3");
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Text above the Time"), Edit1);
    fields->addRow(QStringLiteral("1st line of text below the Time"), Edit2);
    fields->addRow(QStringLiteral("2nd line of text below the Time"), Edit3);

    ClearButton = new QPushButton(QStringLiteral("Clear"), this);
    ClearButton->setObjectName(QStringLiteral("ClearButton"));
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Enter in a text field presses OK; with no default set, the dialog could pick another button,
    // such as Clear.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ClearButton);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Preview, 0, Qt::AlignHCenter);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // Holds the dialog at the size its layout asks for, so it cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Edit1, &QLineEdit::textChanged, this, &TDSTODEditForm::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TDSTODEditForm::Edit2Change);
    connect(Edit3, &QLineEdit::textChanged, this, &TDSTODEditForm::Edit3Change);
    connect(ClearButton, &QPushButton::clicked, this, &TDSTODEditForm::ClearButtonClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TDSTODEditForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TDSTODEditForm::BitBtn2Click);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TDSTODEditForm::Timer1Timer);
    Timer1->start();

    ClearButtonClick();
    instance = this;
}

TDSTODEditForm::~TDSTODEditForm()
{
    if (instance == this)
        instance = nullptr;
}

// Loads the fields from elements 1 to 3 of DSTODText. setText emits textChanged when the text
// differs, which updates the preview, so the labels need no writing here. Reloading at each
// opening also drops what was typed before a Cancel.
void TDSTODEditForm::FormShow()
{
    try {
        Edit1->setText(Defaults().DSTODText[1]);
        Edit2->setText(Defaults().DSTODText[2]);
        Edit3->setText(Defaults().DSTODText[3]);
    }
    LOG_CATCH(unit, 1)
}

// These three run on textChanged, which fires for setText and clear() as well as for typing;
// textEdited would leave the preview behind after FormShow or Clear.
void TDSTODEditForm::Edit1Change() { SetTextIfDifferent(TopLabel, Edit1->text()); }
void TDSTODEditForm::Edit2Change() { SetTextIfDifferent(BottomLabel1, Edit2->text()); }
void TDSTODEditForm::Edit3Change() { SetTextIfDifferent(BottomLabel2, Edit3->text()); }

void TDSTODEditForm::ClearButtonClick()
{
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
}

// The texts go into Defaults() before the save so that the file can receive them. An exception on
// the way skips accept(), and the editor stays open with the typed text.
void TDSTODEditForm::BitBtn1Click()
{
    try {
        Defaults().DSTODText[1] = Edit1->text();
        Defaults().DSTODText[2] = Edit2->text();
        Defaults().DSTODText[3] = Edit3->text();
        // A failed save says why in its own box; the texts stay in use.
        SaveDefaultsFile();
        accept();
    }
    LOG_CATCH(unit, 2)
}

void TDSTODEditForm::BitBtn2Click()
{
    try {
        reject();
    }
    LOG_CATCH(unit, 3)
}

// The timer also runs while the window is hidden, so after an opening the cells can hold their
// earlier text for up to a second.
void TDSTODEditForm::Timer1Timer()
{
    try {
        if (!isVisible())
            return;
        ShowTimeCells(Cells, TimeOfDayText(Clock()));
    }
    LOG_CATCH(unit, 4)
}

void TDSTODEditForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Restoring a minimised editor must not reload the fields, or text not yet stored would be
    // lost.
    if (event->spontaneous())
        return;
    try {
        FormShow();
        // With no screen at all the window is not moved. On an available area of 1920 x 1040 at
        // the origin the centre is (959, 519), so a 600 x 400 window goes to (659, 319).
        if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    LOG_CATCH(unit, 5)
}

TDSTODEditForm* DSTODEditForm() { return instance; }
