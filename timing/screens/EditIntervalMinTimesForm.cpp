#include "timing/screens/EditIntervalMinTimesForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "competitors/DialogButtons.h"
#include "core/ErrorLog.h"

namespace {
const char* const unit = "EditIntervalMinTimes";

QLineEdit* numberEdit(const QString& name, int32_t value, QWidget* parent)
{
    auto* e = new QLineEdit(QString::number(value), parent);
    e->setObjectName(name);
    e->setMaximumWidth(70);
    return e;
}
}  // namespace

TEditIntervalMinTimesForm::TEditIntervalMinTimesForm(const HeaderDataType& header, const RunDataType& run,
                                                     QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EditIntervalMinTimesForm"));
    setWindowTitle(QStringLiteral("Intermediate / Speed Trap Timing Setting"));
    try {
        PageControl1 = new QTabWidget(this);
        PageControl1->setObjectName(QStringLiteral("PageControl1"));

        auto* intermediates = new QWidget(PageControl1);
        intermediates->setObjectName(QStringLiteral("IntermediatesSheet"));
        auto* ig = new QGridLayout(intermediates);
        auto* hint = new QLabel(
            QStringLiteral("Enter in seconds. To clear and have no minimum intermediate time enter 0 (zero)"),
            intermediates);
        hint->setWordWrap(true);
        ig->addWidget(hint, 0, 0, 1, 2);
        for (int k = 1; k <= 6; ++k) {
            IntervalLabel[k] = new QLabel(QStringLiteral("Intermediate %1").arg(k), intermediates);
            IntervalLabel[k]->setObjectName(QStringLiteral("IntervalLabel%1").arg(k));
            IntervalEdit[k] = numberEdit(QStringLiteral("Edit%1").arg(k), run.IntervalMinTime[k], intermediates);
            IntervalLabel[k]->setBuddy(IntervalEdit[k]);
            // The first always, the others for the half's intermediates.
            const bool on = k == 1 || header.NumIntervals >= k;
            IntervalLabel[k]->setEnabled(on);
            IntervalEdit[k]->setEnabled(on);
            ig->addWidget(IntervalLabel[k], k, 0);
            ig->addWidget(IntervalEdit[k], k, 1);
        }
        ig->setRowStretch(7, 1);
        PageControl1->addTab(intermediates, QStringLiteral("Intermediates"));

        auto* traps = new QWidget(PageControl1);
        traps->setObjectName(QStringLiteral("SpeedTrapsSheet"));
        auto* tg = new QGridLayout(traps);
        tg->addWidget(new QLabel(QStringLiteral("Min. Time"), traps), 0, 1);
        tg->addWidget(new QLabel(QStringLiteral("Min. Speed"), traps), 0, 2);
        tg->addWidget(new QLabel(QStringLiteral("Max. Speed"), traps), 0, 3);
        const STDataType& st = header.STData;
        for (int t = 1; t <= 3; ++t) {
            SpeedTrapLabel[t] = new QLabel(QStringLiteral("Speed Trap %1").arg(t), traps);
            SpeedTrapLabel[t]->setObjectName(QStringLiteral("SpeedTrapLabel%1").arg(t));
            const int32_t values[3] = {st.STMinTime[t], st.STMinSpeed[t], st.STMaxSpeed[t]};
            const bool on = t == 1 || st.STNumSTs >= t;
            SpeedTrapLabel[t]->setEnabled(on);
            tg->addWidget(SpeedTrapLabel[t], t, 0);
            for (int f = 1; f <= 3; ++f) {
                SpeedTrapEdit[t][f] = numberEdit(QStringLiteral("EditS%1%2").arg(t).arg(f), values[f - 1], traps);
                SpeedTrapEdit[t][f]->setEnabled(on);
                tg->addWidget(SpeedTrapEdit[t][f], t, f);
            }
            auto* mph = new QLabel(QStringLiteral("MPH"), traps);
            mph->setObjectName(QStringLiteral("MPHLabel%1").arg(t));
            mph->setEnabled(on);
            tg->addWidget(mph, t, 4);
        }
        tg->setRowStretch(4, 1);
        PageControl1->addTab(traps, QStringLiteral("Speed Traps"));

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(PageControl1);
        AddOkCancelRow(this, layout, QStringLiteral("OKButton"), QStringLiteral("CancelButton"), OKButton,
                       CancelButton);
        OKButton->setDefault(true);
        connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
        connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    }
    LOG_CATCH(unit, 1)
}

QStringList TEditIntervalMinTimesForm::Texts() const
{
    QStringList texts;
    try {
        for (int k = 1; k <= 6; ++k)
            texts << IntervalEdit[k]->text();
        for (int t = 1; t <= 3; ++t)
            for (int f = 1; f <= 3; ++f)
                texts << SpeedTrapEdit[t][f]->text();
    }
    LOG_CATCH(unit, 2)
    return texts;
}
