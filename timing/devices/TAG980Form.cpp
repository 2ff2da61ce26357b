/*
 * Shows two choice lists for a scoreboard and writes each new choice straight into the timing data
 * that the caller passed in. The constructor builds the window, selects the stored choices and
 * then connects the change handlers. The data is held by reference and must outlive the window.
 */
#include "timing/devices/TAG980Form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/ErrorLog.h"

namespace {
const QString unit = QStringLiteral("TAG980");
}

TTAG980Form::TTAG980Form(TimingDataType& data, QWidget* parent) : QDialog(parent), TimingData(data)
{
    setObjectName(QStringLiteral("TAG980Form"));
    setWindowTitle(QStringLiteral("TAG HL 980 Options"));
    try {
        auto* layout = new QGridLayout(this);
        OutputLabel = new QLabel(QStringLiteral("Display Option"), this);
        OutputCombo = new QComboBox(this);
        OutputCombo->setObjectName(QStringLiteral("OutputCombo"));
        OutputCombo->addItem(QStringLiteral("One Display - Times only"));
        IntensityLabel = new QLabel(QStringLiteral("Brightness"), this);
        IntensityCombo = new QComboBox(this);
        IntensityCombo->setObjectName(QStringLiteral("IntensityCombo"));
        IntensityCombo->addItems({QStringLiteral("3 Brightest"), QStringLiteral("2 Medium"), QStringLiteral("1 Low")});
        Note1Label = new QLabel(QStringLiteral("* Single Display should be board number 1."), this);
        Note2Label =
            new QLabel(QStringLiteral("* With 2 Displays it uses board 1 for Time and board 2 for Bib and Rank"), this);
        layout->addWidget(OutputLabel, 0, 0);
        layout->addWidget(OutputCombo, 0, 1);
        layout->addWidget(IntensityLabel, 1, 0);
        layout->addWidget(IntensityCombo, 1, 1);
        layout->addWidget(Note1Label, 2, 0, 1, 2);
        layout->addWidget(Note2Label, 3, 0, 1, 2);
        auto* close = new QPushButton(QStringLiteral("Close"), this);
        close->setObjectName(QStringLiteral("CloseButton"));
        layout->addWidget(close, 4, 1, Qt::AlignRight);
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
        // The list stays in place although it is hidden, so the code below can still select the
        // stored option in it.
        OutputLabel->setVisible(false);
        OutputCombo->setVisible(false);
        // A stored value outside the list leaves the first entry selected and is itself not
        // changed.
        if (TimingData.TAG980output >= 0 && TimingData.TAG980output < OutputCombo->count())
            OutputCombo->setCurrentIndex(TimingData.TAG980output);
        // The stored value is the position in the list, not the digit in the text: 0 is "3
        // Brightest", 1 is "2 Medium" and 2 is "1 Low". Reordering the entries would change the
        // meaning of saved values.
        if (TimingData.TAG980intensity >= 0 && TimingData.TAG980intensity < IntensityCombo->count())
            IntensityCombo->setCurrentIndex(TimingData.TAG980intensity);
        // Connected after the stored choices are selected, so that opening the window does not
        // write to the timing data.
        connect(OutputCombo, &QComboBox::currentIndexChanged, this, [this]() { OutputComboChange(); });
        connect(IntensityCombo, &QComboBox::currentIndexChanged, this, [this]() { IntensityComboChange(); });
    }
    LOG_CATCH(unit, 1)
}

void TTAG980Form::OutputComboChange()
{
    try {
        TimingData.TAG980output = OutputCombo->currentIndex();
    }
    LOG_CATCH(unit, 2)
}

void TTAG980Form::IntensityComboChange()
{
    try {
        // Choosing "1 Low" stores 2, its position in the list.
        TimingData.TAG980intensity = IntensityCombo->currentIndex();
    }
    LOG_CATCH(unit, 3)
}
