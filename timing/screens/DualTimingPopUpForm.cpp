/*
 * Builds the action list for one competitor and leaves the chosen entry's number in puAction;
 * nothing is carried out here. The constructor lays out the entries once, then SetItems fills in
 * the title, captions and enabled states. PlaceFor has to run before the window is shown, because
 * showEvent takes the place it stored as the home position for drags.
 */
#include "timing/screens/DualTimingPopUpForm.h"

#include <QFrame>
#include <QVBoxLayout>

#include "core/ErrorLog.h"
#include "timing/screens/logic/PopUpRules.h"

namespace {
const char* const unit = "DualTimingPopUp";
}

TDualTimingPopUpForm::TDualTimingPopUpForm(QWidget* parent)
    : TPopUpList(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("DualTimingPopUpForm"));
    try {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(11, 4, 11, 4);
        column->setSpacing(0);
        DNFLabel = AddEntry("DNFLabel", [this] { puAction = 1; });
        DNFLabel->setText(QStringLiteral("DN&F"));
        EditLabel = AddEntry("EditLabel", [this] { puAction = 2; });
        EditLabel->setText(QStringLiteral("&Edit"));
        PassedBibLabel = AddEntry("PassedBibLabel", [this] { puAction = 3; });
        PassedBibLabel->setText(QStringLiteral("&Passed bib . . ."));
        PassedByLabel = AddEntry("PassedByLabel", [this] { puAction = 4; });
        PassedByLabel->setText(QStringLiteral("&Was passed by . . ."));
        SwapWithStartLabel = AddEntry("SwapWithStartLabel", [this] { puAction = 5; });
        SwapWithStartLabel->setText(QStringLiteral("Swap with &Start"));
        SwapWithFinisherLabel = AddEntry("SwapWithFinisherLabel", [this] { puAction = 6; });
        SwapWithFinisherLabel->setText(QStringLiteral("Swap with F&inisher"));
        Separator = new QFrame(this);
        Separator->setObjectName(QStringLiteral("Separator"));
        Separator->setFrameShape(QFrame::HLine);
        Separator->setFrameShadow(QFrame::Sunken);
        CancelLabel = AddCancelEntry();
        // The entry width of 110 plus the 11 pixel margins on both sides makes up the fixed window
        // width of 132.
        for (QWidget* w : {static_cast<QWidget*>(DNFLabel), static_cast<QWidget*>(EditLabel),
                           static_cast<QWidget*>(PassedBibLabel), static_cast<QWidget*>(PassedByLabel),
                           static_cast<QWidget*>(SwapWithStartLabel), static_cast<QWidget*>(SwapWithFinisherLabel),
                           static_cast<QWidget*>(Separator), static_cast<QWidget*>(CancelLabel)}) {
            w->setFixedWidth(110);
            column->addWidget(w);
        }
        column->addStretch(1);
        setFixedSize(132, 179);
    }
    LOG_CATCH(unit, 1)
}

void TDualTimingPopUpForm::SetItems(const QString& bib, const DualPopUpItems& items)
{
    try {
        setWindowTitle(QStringLiteral("Bib - ") + bib);
        const auto entry = [](const QString& caption, bool enabled) {
            PopUpEntry e;
            e.Caption = caption;
            e.Enabled = enabled;
            return e;
        };
        // The entries given an empty caption here have their wording from the constructor; the two
        // passed entries take theirs from the items.
        DNFLabel->Apply(entry(QString(), items.DNF));
        EditLabel->Apply(entry(QString(), false));
        PassedBibLabel->Apply(entry(items.PassedCaption, items.Passed));
        PassedByLabel->Apply(entry(items.WasPassedByCaption, items.WasPassedBy));
        SwapWithStartLabel->Apply(entry(QString(), items.SwapWithStart));
        SwapWithFinisherLabel->Apply(entry(QString(), items.SwapWithFinisher));
    }
    LOG_CATCH(unit, 2)
}

void TDualTimingPopUpForm::PlaceFor(const QWidget* screen, int source, int offset)
{
    try {
        const QPoint origin = screen ? screen->frameGeometry().topLeft() : QPoint();
        // For a screen at (100, 50) and offset 200, source 2 asks for (490, 250) and source 5 for
        // (360, 250). Without a screen the origin is (0, 0).
        PlaceAt(origin + QPoint(source <= 3 ? 390 : 260, offset), screen);
        // Read back after PlaceAt, since fitting into the work area may have moved the window away
        // from the requested point.
        placed_ = pos();
        hasPlace_ = true;
    }
    LOG_CATCH(unit, 3)
}

void TDualTimingPopUpForm::showEvent(QShowEvent* event)
{
    TPopUpList::showEvent(event);
    // Done after the base handler, so that the stored place is what remains as the drag origin.
    // Without an earlier PlaceFor the base's values stay.
    if (hasPlace_) {
        OriginalLeft = placed_.x();
        OriginalTop = placed_.y();
    }
}
