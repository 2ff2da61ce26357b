/*
 * Builds a modal dialog with two tabs of number boxes, fills them once from the half's header and
 * the run's data, and gives their contents back as one flat list of texts. The records are read in
 * the constructor and not written here, so a change takes effect when the caller uses Texts()
 * after an accepted close. Disabled and hidden boxes are made and filled too, which keeps the list
 * at 15 entries in a fixed order. The widget arrays count from 1, like the record fields that fill
 * them.
 */
#include "timing/screens/EditIntervalMinTimesForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "competitors/DialogButtons.h"
#include "core/ErrorLog.h"

namespace {
const char* const unit = "EditIntervalMinTimes";

// A box of at most three digits. The validator refuses a letter or a fourth
// digit whether typed or pasted; a stored value is shown whole even when it
// is longer, so nothing changes unless the operator changes it.
QLineEdit* numberEdit(const QString& name, int32_t value, QWidget* parent)
{
    auto* e = new QLineEdit(QString::number(value), parent);
    e->setObjectName(name);
    e->setMaximumWidth(70);
    // The pattern also matches an empty text, so a box can be cleared and Texts() can return an
    // empty string as well as digits. The edit owns the validator.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), e));
    return e;
}

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    // Fixes the format, so that a text that looks like markup is shown as written instead of being
    // detected as rich text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

const char* const explanation =
    "The minimum time is counted from the competitor's start.\n"
    "An intermediate impulse that comes sooner than the minimum\n"
    "after a competitor's start is taken as a false impulse\n"
    "(a course worker crossing the beam, for example).\n"
    "A competitor who is really faster than the minimum\n"
    "loses the intermediate time, so set the minimum well\n"
    "below the fastest time you expect.";
}  // namespace

// Both records are read only while this runs and no reference to them is kept, so later changes to
// them do not reach an open window.
TEditIntervalMinTimesForm::TEditIntervalMinTimesForm(const HeaderDataType& header, const RunDataType& run,
                                                     QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EditIntervalMinTimesForm"));
    setWindowTitle(QStringLiteral("Intermediate / Speed Trap Timing Setting"));
    try {
        PageControl1 = new QTabWidget(this);
        PageControl1->setObjectName(QStringLiteral("PageControl1"));

        // ---- intermediates
        auto* intermediates = new QWidget(PageControl1);
        intermediates->setObjectName(QStringLiteral("IntermediatesSheet"));
        auto* ig = new QGridLayout(intermediates);
        auto* hint = plainLabel(
            QStringLiteral("Enter in seconds. To clear and have no minimum intermediate time enter 0 (zero)"),
            intermediates);
        hint->setWordWrap(true);
        ig->addWidget(hint, 0, 0, 1, 3);
        for (int k = 1; k <= 6; ++k) {
            IntervalLabel[k] = plainLabel(QStringLiteral("Intermediate %1").arg(k), intermediates);
            IntervalLabel[k]->setObjectName(QStringLiteral("IntervalLabel%1").arg(k));
            IntervalEdit[k] = numberEdit(QStringLiteral("Edit%1").arg(k), run.IntervalMinTime[k], intermediates);
            IntervalLabel[k]->setBuddy(IntervalEdit[k]);
            auto* seconds = plainLabel(QStringLiteral("Seconds"), intermediates);
            seconds->setObjectName(QStringLiteral("SecondsLabel%1").arg(k));
            // The first always, the others for the half's intermediates.
            const bool on = k == 1 || header.NumIntervals >= k;
            // With NumIntervals 2, boxes 1 and 2 are enabled and 3 to 6 greyed; with 0, box 1
            // alone is enabled. A greyed box keeps its stored value, which Texts() then returns
            // unchanged.
            IntervalLabel[k]->setEnabled(on);
            IntervalEdit[k]->setEnabled(on);
            seconds->setEnabled(on);
            ig->addWidget(IntervalLabel[k], k, 0);
            ig->addWidget(IntervalEdit[k], k, 1);
            ig->addWidget(seconds, k, 2);
        }
        ExplanationMemo = new QPlainTextEdit(QString::fromLatin1(explanation), intermediates);
        ExplanationMemo->setObjectName(QStringLiteral("ExplanationMemo"));
        ExplanationMemo->setReadOnly(true);
        // Without wrapping, the line breaks written into the text stand, and a line wider than the
        // box scrolls sideways.
        ExplanationMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
        ExplanationMemo->setMinimumWidth(ExplanationMemo->fontMetrics().horizontalAdvance(QLatin1Char('m')) * 34);
        ig->addWidget(ExplanationMemo, 7, 0, 1, 3);
        PageControl1->addTab(intermediates, QStringLiteral("Intermediates"));

        // ---- speed traps
        auto* traps = new QWidget(PageControl1);
        traps->setObjectName(QStringLiteral("SpeedTrapsSheet"));
        auto* tg = new QGridLayout(traps);
        tg->addWidget(plainLabel(QStringLiteral("Minimum Speed"), traps), 0, 1);
        tg->addWidget(plainLabel(QStringLiteral("Maximum Speed"), traps), 0, 2);
        const STDataType& st = header.STData;
        // The unit chooses just this caption; the speeds below are shown as stored, without
        // conversion.
        SpeedUnitsLabel =
            plainLabel(st.STSpeedUnits != 0 ? QStringLiteral("KM per hour") : QStringLiteral("Miles per hour"), traps);
        SpeedUnitsLabel->setObjectName(QStringLiteral("SpeedUnitsLabel"));
        tg->addWidget(SpeedUnitsLabel, 0, 3);
        for (int t = 1; t <= 3; ++t) {
            SpeedTrapLabel[t] = plainLabel(QStringLiteral("Speed %1").arg(t), traps);
            SpeedTrapLabel[t]->setObjectName(QStringLiteral("SpeedTrapLabel%1").arg(t));
            // The order here fixes the meaning of the second index: f = 1 takes the minimum time,
            // 2 the minimum speed and 3 the maximum speed, through values[f - 1].
            const int32_t values[3] = {st.STMinTime[t], st.STMinSpeed[t], st.STMaxSpeed[t]};
            const bool on = t == 1 || st.STNumSTs >= t;
            SpeedTrapLabel[t]->setEnabled(on);
            tg->addWidget(SpeedTrapLabel[t], t, 0);
            for (int f = 1; f <= 3; ++f) {
                SpeedTrapEdit[t][f] = numberEdit(QStringLiteral("EditS%1%2").arg(t).arg(f), values[f - 1], traps);
                SpeedTrapEdit[t][f]->setEnabled(on);
            }
            // The minimum time is carried through, never shown.
            SpeedTrapEdit[t][1]->hide();
            tg->addWidget(SpeedTrapEdit[t][2], t, 1);
            tg->addWidget(SpeedTrapEdit[t][3], t, 2);
        }
        auto* note = plainLabel(QStringLiteral("Setting the minimum and maximum speeds will minimize the possibility "
                                               "of strange results being posted due to slipper, photocells out of "
                                               "alignment etc. "),
                                traps);
        note->setWordWrap(true);
        tg->addWidget(note, 4, 0, 1, 4);
        tg->setRowStretch(5, 1);
        PageControl1->addTab(traps, QStringLiteral("Speed Traps"));
        PageControl1->setCurrentIndex(0);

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

// Intermediate k lands at position k - 1, and field f of trap t at 6 + 3 * (t - 1) + (f - 1):
// EditS22 is at 6 + 3 + 1 = 10. The texts come as they stand in the boxes, untrimmed and not
// converted to numbers.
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
