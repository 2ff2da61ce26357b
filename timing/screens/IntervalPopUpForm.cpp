/*
 * Builds a vertical list of clickable entries, six or three to a group, with a cancel entry below
 * them. Each entry carries a callback that holds its action and number, and a click stores them in
 * the public members that the caller reads after the modal run. SetEntries puts the caller's state
 * on the labels and can be called again on the same window.
 */
#include "timing/screens/IntervalPopUpForm.h"

#include <QVBoxLayout>

#include "core/ErrorLog.h"

namespace {
const char* const unit = "IntervalPopUp";

const char* const intMissedCaptions[6] = {"&Int 1 missed", "I&nt 2 missed", "In&t 3 missed",
                                          "Int 4 missed",  "Int 5 missed",  "Int 6 missed"};
}  // namespace

TIntervalPopUpForm::TIntervalPopUpForm(const IntervalPopUpEntries& entries, QWidget* parent)
    : TPopUpList(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("IntervalPopUpForm"));
    try {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->setSpacing(0);
        const auto entry = [this, layout](const QString& name, const QString& caption, int action, int number,
                                          bool speed) {
            // The callback captures by value, because the parameters of this lambda are gone when
            // the click comes. The name's characters live only until AddEntry returns.
            TPopUpEntryLabel* e = AddEntry(name.toLatin1().constData(), [this, action, number, speed] {
                puAction = action;
                (speed ? puSpeed : puInt) = number;
            });
            e->setText(caption);
            layout->addWidget(e);
            return e;
        };
        for (int k = 1; k <= 6; ++k)
            FalseIntLabel[k] =
                entry(QStringLiteral("FalseInt%1Label").arg(k), QStringLiteral("False Int &%1").arg(k), 1, k, false);
        for (int k = 1; k <= 6; ++k)
            IntMissedLabel[k] =
                entry(QStringLiteral("Int%1MissedLabel").arg(k), QLatin1String(intMissedCaptions[k - 1]), 2, k, false);
        for (int i = 1; i <= 3; ++i)
            FalseSpeedLabel[i] =
                entry(QStringLiteral("FalseSpeed%1Label").arg(i), QStringLiteral("False Speed %1").arg(i), 3, i, true);
        // The last argument is false, so the trap's number goes to puInt: "Speed 2 missed" leaves
        // puAction 4, puInt 2 and puSpeed 0.
        for (int i = 1; i <= 3; ++i)
            MissedSpeedLabel[i] = entry(QStringLiteral("MissedSpeed%1Label").arg(i),
                                        QStringLiteral("Speed %1 missed").arg(i), 4, i, false);
        CancelLabel = AddCancelEntry();
        layout->addWidget(CancelLabel);
        layout->addStretch(1);
        resize(DesignWidth, DesignHeight);
        // Comes last because it uses the labels made above.
        SetEntries(entries);
    }
    LOG_CATCH(unit, 1)
}

void TIntervalPopUpForm::SetEntries(const IntervalPopUpEntries& entries)
{
    try {
        setWindowTitle(entries.Caption);
        for (int k = 1; k <= 6; ++k) {
            // The labels count from 1 and the entries from 0.
            FalseIntLabel[k]->Apply(entries.FalseInt[static_cast<size_t>(k - 1)]);
            IntMissedLabel[k]->Apply(entries.IntMissed[static_cast<size_t>(k - 1)]);
        }
        for (int i = 1; i <= 3; ++i) {
            FalseSpeedLabel[i]->Apply(entries.FalseSpeed[static_cast<size_t>(i - 1)]);
            MissedSpeedLabel[i]->Apply(entries.SpeedMissed[static_cast<size_t>(i - 1)]);
        }
        CancelLabel->Apply(entries.Cancel);
    }
    LOG_CATCH(unit, 2)
}

// Clears both numbers before the window appears, so after a click the one that was not chosen is 0
// and not left from an earlier showing.
void TIntervalPopUpForm::showEvent(QShowEvent* event)
{
    puInt = 0;
    puSpeed = 0;
    TPopUpList::showEvent(event);
}
