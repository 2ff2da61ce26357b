// The set-up sheets' buttons that fetch data from the other half: one per
// official, judge and jury member, and one per sheet.
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/CompetitorGrid.h"
#include "app/MainForm.h"
#include "app/logic/SetupCopy.h"
#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"

namespace {
const char* const unit = "Main";

// A live reference into the store, chosen anew from OtherSex() on each call, so it follows a
// change of the current half.
NonCompType& OtherHalf() { return Race().Sexes[OtherSex()].NonComp; }

// Takes either kind of field; a null or other widget matches neither cast and is left alone.
void SetFieldText(QWidget* w, const QString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setEditText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(text);
}

// An index past the list clears the choice instead of leaving the old one. With 4 entries, index 3
// picks the last and index 4 becomes -1, no selection.
void SetComboIndex(QWidget* w, int index)
{
    if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentIndex(index < combo->count() ? index : -1);
}

// A part of the set-up copied from the other half, then the sheets shown
// again; a failure is logged under the command's site.
void CopyFromOtherHalfAndShow(void (*copy)(NonCompType&, const NonCompType&), int site)
{
    try {
        // The copy changes the store directly, so the sheets must be shown again afterwards; until
        // then they hold the old values.
        copy(CurrentHalf().NonComp, OtherHalf());
        RefreshMainWindow(CurrentHalf());
    }
    LOG_CATCH(unit, site)
}

}  // namespace

// Meant to run once, after the sheets and their layouts exist: a second call would connect each
// handler again and insert a second row of buttons.
void TMainForm::ConnectCopyButtons()
{
    for (const QString& name : PersonCopyButtons())
        if (auto* b = qobject_cast<QToolButton*>(HeaderControl(name))) {
            b->setEnabled(true);
            // The name is captured by value because the loop's reference is gone by the time the
            // button is clicked.
            connect(b, &QToolButton::clicked, this, [this, name] { PersonCopyButtonClick(name); });
        }
    if (auto* aca = qobject_cast<QToolButton*>(HeaderControl(QStringLiteral("SpeedButton35")))) {
        aca->setEnabled(true);
        connect(aca, &QToolButton::clicked, this, &TMainForm::SpeedButton35Click);
    }
    // A copy button for each sheet, above its fields.
    const struct {
        QWidget* sheet;
        const char* name;
        void (TMainForm::*handler)();
    } sheets[] = {
        {TabSheetHeader, "CopyHeaderFromOtherGenderButton", &TMainForm::CopyHeaderFromOtherGenderButtonClick},
        {TabSheetOfficials, "CopyOfficialsButton", &TMainForm::CopyOfficialsButtonClick},
        {TabSheetRunData, "CopyRunDataButton", &TMainForm::CopyRunDataButtonClick},
        {TabSheetFactors, "CopyFactorsListsButton", &TMainForm::CopyFactorsListsButtonClick},
        {TabSheetIntervals, "CopyIntervalSpeedDataButton", &TMainForm::CopyIntervalSpeedDataButtonClick},
        {TabQuorvane, "CopyLTFromOtherGenderButton", &TMainForm::CopyLTFromOtherGenderButtonClick},
    };
    for (const auto& s : sheets) {
        // A sheet that is missing, or whose layout isn't a QVBoxLayout, gets no copy button.
        auto* layout = s.sheet ? qobject_cast<QVBoxLayout*>(s.sheet->layout()) : nullptr;
        if (!layout)
            continue;
        auto* row = new QHBoxLayout;
        auto* button = new QToolButton(s.sheet);
        button->setObjectName(QLatin1String(s.name));
        button->setText(QStringLiteral("<"));
        button->setToolTip(QStringLiteral("Copy from other gender"));
        row->addWidget(button);
        auto* caption = new QLabel(QStringLiteral("Copy all settings for this screen from other gender"), s.sheet);
        caption->setObjectName(QLatin1String(s.name) + QStringLiteral("Label"));
        row->addWidget(caption);
        row->addStretch(1);
        // Index 0 puts the row above what the sheet already holds; the layout takes ownership of
        // it.
        layout->insertLayout(0, row);
        connect(button, &QToolButton::clicked, this, s.handler);
    }
}

// Copies by way of the screen: the other half's texts go into the visible fields, and
// ScreenToHeader then stores the fields in the current half.
void TMainForm::PersonCopyButtonClick(const QString& button)
{
    try {
        for (const FieldText& f : PersonCopyFields(button, OtherHalf()))
            SetFieldText(HeaderControl(f.Field), f.Text);
        ScreenToHeader(CurrentHalf().NonComp);
    }
    LOG_CATCH(unit, 12540)
}

// Brings the window into line with a half whose store was just changed. The order matters:
// RefreshMainWindow must show the copied values before ScreenToHeader reads the fields back, or
// the old screen contents would overwrite the copy.
void TMainForm::RefreshAfterHeaderCopy()
{
    RefreshMainWindow(CurrentHalf());
    SetMainWindowTitle();
    ShowCompetitorCount();
    SetStatusPanelText(0, QString());
    RefreshCompetitorGrid(CurrentHalf());
    SetupMainWindowForRaceType();
    // Lets pending paint and layout events run but holds back clicks and keys, so no other command
    // starts in the middle of the refresh.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ScreenToHeader(CurrentHalf().NonComp);
}

void TMainForm::CopyHeaderFromOtherGenderButtonClick()
{
    try {
        if (!Prompt().Confirm(QStringLiteral("Are you sure?")))
            return;
        NonCompType& current = CurrentHalf().NonComp;
        const NonCompType& other = OtherHalf();
        CopyHeaderFromOtherHalf(current, other);
        // The second question appears only when the two halves' factors differ; a No keeps the
        // current factors while the header copy stands.
        if (FactorsDiffer(current.FFactors, other.FFactors) &&
            Prompt().Confirm(QStringLiteral("The Factors/Lists information is different. Copy that too?")))
            CopyFactorsFromOtherHalf(current, other);
        RefreshAfterHeaderCopy();
    }
    LOG_CATCH(unit, 12541)
}

void TMainForm::CopyFactorsListsButtonClick() { CopyFromOtherHalfAndShow(CopyFactorsFromOtherHalf, 12542); }

void TMainForm::CopyOfficialsButtonClick() { CopyFromOtherHalfAndShow(CopyOfficialsFromOtherHalf, 12543); }

void TMainForm::SpeedButton35Click()
{
    try {
        CopyACAOfficialsFromOtherHalf(CurrentHalf().NonComp, OtherHalf());
        RefreshACAOfficialsGrid();
    }
    LOG_CATCH(unit, 12544)
}

void TMainForm::CopyRunDataButtonClick() { CopyFromOtherHalfAndShow(CopyRunDataFromOtherHalf, 12545); }

// Works through the controls like PersonCopyButtonClick, so nothing reaches the current half until
// ScreenToHeader at the end. A failure before that leaves the fields partly filled and the store
// as it was.
void TMainForm::CopyIntervalSpeedDataButtonClick()
{
    try {
        const HeaderDataType& other = OtherHalf().Header;
        SetComboIndex(HeaderControl(QStringLiteral("NumIntervalsCombo")), other.NumIntervals);
        SetComboIndex(HeaderControl(QStringLiteral("NumSTCombo")), other.STData.STNumSTs);
        NumSTComboChange();
        // The arrays and the control names both count from 1, so i = 2 fills STLength2Edit from
        // STLength[2].
        for (int i = 1; i <= 3; ++i) {
            SetFieldText(HeaderControl(QStringLiteral("STLength%1Edit").arg(i)),
                         FixedToStr(other.STData.STLength[i], 0, 2));
            SetFieldText(HeaderControl(QStringLiteral("STDescription%1Edit").arg(i)), other.STData.STDescription[i]);
        }
        SetComboIndex(HeaderControl(QStringLiteral("STDistanceUnitsCombo")), other.STData.STDistanceUnits);
        SetComboIndex(HeaderControl(QStringLiteral("STSpeedUnitsCombo")), other.STData.STSpeedUnits);
        ScreenToHeader(CurrentHalf().NonComp);
    }
    LOG_CATCH(unit, 12546)
}

void TMainForm::CopyLTFromOtherGenderButtonClick()
{
    try {
        // Asked before anything is touched, so a No leaves both store and screen unchanged.
        if (!Prompt().Confirm(QStringLiteral("Are you sure? (Start Time will not be copied)")))
            return;
        CopyLiveResultsFromOtherHalf(CurrentHalf().NonComp, OtherHalf());
        RefreshAfterHeaderCopy();
    }
    LOG_CATCH(unit, 12547)
}
