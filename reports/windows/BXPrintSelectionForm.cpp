/*
 * Asks which rounds of a cross event to print and hands the answer back as a BXRoundsChoices. The
 * constructor creates all five boxes whatever the number of rounds, and PrepareForRounds then fits
 * visibility, captions, height and button positions to rounds_. Clicks on the two radio buttons
 * lead to UpdateRoundBoxes, which enables or disables the boxes. RunBXPrintSelection ties this
 * together: it builds the window, runs it modally and reads Choices only after OK.
 */
#include "reports/windows/BXPrintSelectionForm.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "core/ErrorLog.h"

namespace {
const QString Unit = QStringLiteral("BXPrintSelection");
constexpr int Width = 260;
constexpr int FullHeight = 253;
constexpr int BoxStep = 24;
constexpr int FirstBoxTop = 44;
constexpr int ButtonsFromBottom = 45;
}  // namespace

// Three rounds give 253 - 2 x 24 = 205. A count of 0 is treated as 1 and gives 157, so a header
// without rounds still yields a usable height.
int BXPrintSelectionHeight(int rounds) { return FullHeight - (5 - std::clamp(rounds, 1, 5)) * BoxStep; }

TBXPrintSelectionForm::TBXPrintSelectionForm(int rounds, QWidget* parent) : QDialog(parent), rounds_(rounds)
{
    setObjectName(QStringLiteral("BXPrintSelectionForm"));
    setWindowTitle(QStringLiteral("Boarder X Rounds to Print"));
    AllRoundsButton = new QRadioButton(QStringLiteral("All Rounds"), this);
    AllRoundsButton->setObjectName(QStringLiteral("AllRoundsButton"));
    AllRoundsButton->setGeometry(16, 12, 120, 20);
    AllRoundsButton->setChecked(true);
    SelectedRoundsButton = new QRadioButton(QStringLiteral("Select Rounds :"), this);
    SelectedRoundsButton->setObjectName(QStringLiteral("SelectedRoundsButton"));
    SelectedRoundsButton->setGeometry(16, FirstBoxTop, 120, 20);
    const char* names[] = {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5"};
    const QString captions[] = {QStringLiteral("Finals"), QStringLiteral("Semi Finals"), QStringLiteral("Quarter-F"),
                                QStringLiteral("Qualifier"), QStringLiteral("Pre Qualifier")};
    // Pointers to the members let the loop fill them in round order. All five must be set before
    // PrepareForRounds, which uses them without a null test.
    QCheckBox** boxes[] = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4, &CheckBox5};
    for (int i = 0; i < 5; ++i) {
        auto* b = new QCheckBox(captions[i], this);
        b->setObjectName(QLatin1String(names[i]));
        b->setGeometry(140, FirstBoxTop + i * BoxStep, 110, 20);
        *boxes[i] = b;
    }
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // clicked comes from the user, not from setChecked, so code that switches the radio buttons
    // itself must call UpdateRoundBoxes afterwards.
    connect(AllRoundsButton, &QRadioButton::clicked, this, [this] { UpdateRoundBoxes(); });
    connect(SelectedRoundsButton, &QRadioButton::clicked, this, [this] { UpdateRoundBoxes(); });
    PrepareForRounds();
}

void TBXPrintSelectionForm::PrepareForRounds()
{
    try {
        const int r = rounds_;
        CheckBox3->setVisible(r > 2);
        CheckBox4->setVisible(r > 3);
        CheckBox5->setVisible(r > 4);
        if (r == 3)
            CheckBox3->setText(QStringLiteral("Qualifier"));
        else if (r == 4)
            CheckBox4->setText(QStringLiteral("Qualifier"));
        else if (r == 5)
            CheckBox5->setText(QStringLiteral("Qualifier"));
        // The buttons are placed from the bottom edge, so they move up with the height: for three
        // rounds their top is 205 - 45 = 160. The constructor gives them no position of its own.
        const int height = BXPrintSelectionHeight(r);
        setFixedSize(Width, height);
        OKButton->setGeometry(40, height - ButtonsFromBottom, 80, 28);
        CancelButton->setGeometry(140, height - ButtonsFromBottom, 80, 28);
        UpdateRoundBoxes();
    }
    LOG_CATCH(Unit, 7150)
}

void TBXPrintSelectionForm::UpdateRoundBoxes()
{
    try {
        const bool on = SelectedRoundsButton->isChecked();
        for (QCheckBox* b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5})
            b->setEnabled(on);
    }
    LOG_CATCH(Unit, 7151)
}

// Ticks survive when the boxes are disabled, so Round may hold true values while AllRounds is set;
// AllRounds has to be looked at first. Round is filled from index 1, the finals.
BXRoundsChoices TBXPrintSelectionForm::Choices() const
{
    BXRoundsChoices c;
    c.AllRounds = AllRoundsButton->isChecked();
    const QCheckBox* boxes[] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5};
    for (int i = 1; i <= 5; ++i)
        c.Round[i] = boxes[i - 1]->isChecked();
    return c;
}

void TBXPrintSelectionForm::showEvent(QShowEvent* event)
{
    // Done before the base handler, so that it already finds the final size.
    PrepareForRounds();
    QDialog::showEvent(event);
}

bool RunBXPrintSelection(QWidget* parent, const HeaderDataType& header, BXRoundsChoices& choices)
{
    try {
        TBXPrintSelectionForm form(header.SnowboardRounds, parent);
        if (form.exec() != QDialog::Accepted)
            return false;
        choices = form.Choices();
        return true;
    }
    LOG_CATCH(Unit, 7152)
    return false;
}
