// The transfer between the set-up sheets' controls and the current race
// half: the window side of HeaderToForm / FormToHeader.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <algorithm>
#include <cmath>

#include "app/HeaderSheets.h"
#include "app/MainForm.h"
#include "app/logic/HeaderTransfer.h"
#include "competitors/NotesForm.h"
#include "core/DelphiDateTime.h"
#include "core/ErrorLog.h"
#include "core/RaceFileState.h"

namespace {

const char* const unit = "DORODaz";
const char* const mainUnit = "Main";

// Sets a flag for its lifetime.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~FlagGuard() { flag_ = previous_; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
    bool previous_;
};

QTime PickerTime(double fraction)
{
    const double ms = std::nearbyint(PickerTimeValue(fraction) * 86400000.0);
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
}

QDate PickerDate(double value)
{
    const QDate date = DelphiToDate(PickerDateValue(value));
    return date.isValid() ? date : DelphiToDate(0);
}

// The value a control holds, as the form model describes it.
bool ReadControl(QWidget* w, FormValue& v)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        v.Text = edit->text();
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        v.Text = combo->currentText();
        v.Index = combo->currentIndex();
        v.Items.clear();
        for (int i = 0; i < combo->count(); ++i)
            v.Items << combo->itemText(i);
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        v.Checked = check->isChecked();
    } else if (auto* radio = qobject_cast<TRadioGroup*>(w)) {
        v.Index = radio->ItemIndex();
        v.Items = radio->Items();
        v.Text = radio->ItemText(v.Index);
    } else if (auto* time = qobject_cast<QTimeEdit*>(w)) {
        v.DateTime = TimeToDelphi(time->time());
    } else if (auto* date = qobject_cast<QDateEdit*>(w)) {
        v.DateTime = DateToDelphi(date->date());
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        v.Text = label->text();
    } else {
        return false;
    }
    return true;
}

// A field with a typing limit shows a longer stored text whole (a text set
// from code is otherwise cut to the limit): the limit is widened to it.
void FitLimit(QLineEdit* edit, const QString& text)
{
    if (edit && text.size() > edit->maxLength())
        edit->setMaxLength(static_cast<int>(text.size()));
}

void SetControlText(QWidget* w, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        FitLimit(edit, text);
        if (edit->text() != text)
            edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->isEditable())
            FitLimit(combo->lineEdit(), text);
        const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (combo->isEditable()) {
            if (index != combo->currentIndex())
                combo->setCurrentIndex(index);
            if (combo->currentText() != text)
                combo->setEditText(text);
        } else if (index != combo->currentIndex()) {
            combo->setCurrentIndex(index);
        }
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(text);
    } else if (auto* radio = qobject_cast<TRadioGroup*>(w)) {
        radio->SetItemIndex(static_cast<int>(radio->Items().indexOf(text)));
    }
}

void SetControlIndex(QWidget* w, int index)
{
    if (auto* radio = qobject_cast<TRadioGroup*>(w)) {
        radio->SetItemIndex(index);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (index < 0 || index >= combo->count())
            index = -1;
        if (index != combo->currentIndex())
            combo->setCurrentIndex(index);
        else if (combo->isEditable() && index >= 0 && combo->currentText() != combo->itemText(index))
            combo->setEditText(combo->itemText(index));
    }
}

void SetControlItems(QWidget* w, const QStringList& items)
{
    if (auto* radio = qobject_cast<TRadioGroup*>(w)) {
        radio->SetItems(items);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // The new items arrive silently; the value set next is the change.
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(items);
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->setEditText(QString());
    }
}

}  // namespace

// ================================================================ controls by name

QWidget* TMainForm::HeaderControl(const QString& name) const
{
    return headerSheets_ ? headerSheets_->Find(name) : nullptr;
}

int TMainForm::RadioGroupIndex(const QString& name) const
{
    if (auto* radio = qobject_cast<TRadioGroup*>(HeaderControl(name)))
        return radio->ItemIndex();
    return -1;
}

void TMainForm::SetRadioGroupIndex(const QString& name, int index)
{
    try {
        if (auto* radio = qobject_cast<TRadioGroup*>(HeaderControl(name)))
            radio->SetItemIndex(index);
    }
    LOG_CATCH(mainUnit, 12384)
}

// ================================================================ the transfer

namespace {

// The sheets as the form model describes them.
HeaderFormModel ReadHeaderForm(const TMainForm& form)
{
    HeaderFormModel model;
    for (const FormControlEntry& entry : HeaderFormControls()) {
        QWidget* w = form.HeaderControl(entry.Name);
        if (!w)
            continue;
        FormValue v;
        v.Control = entry.Control;
        v.Items = entry.Items;
        if (ReadControl(w, v))
            model.Take(entry.Name, v);
    }
    return model;
}

}  // namespace

void TMainForm::HeaderToScreen(NonCompType& nonComp)
{
    // A handler that runs while the controls are filled (setting a control
    // runs its handler) finds the fill under way: the outer pass fills every
    // control and applies the layout.
    if (headerFilling_)
        return;
    const FlagGuard filling(headerFilling_);
    try {
        HeaderFormModel model = ReadHeaderForm(*this);
        model.ClearWrites();
        const bool complete = HeaderToForm(nonComp, model, NowDelphi());
        for (const FormWrite& write : model.Writes()) {
            QWidget* w = HeaderControl(write.Name);
            switch (write.Kind) {
            case FormWrite::What::Text: SetControlText(w, write.Text); break;
            case FormWrite::What::Index: SetControlIndex(w, write.Number); break;
            case FormWrite::What::Checked:
                if (auto* check = qobject_cast<QCheckBox*>(w))
                    check->setChecked(write.Flag);
                break;
            case FormWrite::What::DateTime:
                if (auto* time = qobject_cast<QTimeEdit*>(w))
                    time->setTime(PickerTime(write.Real));
                else if (auto* date = qobject_cast<QDateEdit*>(w))
                    date->setDate(PickerDate(write.Real));
                break;
            case FormWrite::What::Items: SetControlItems(w, write.Items); break;
            case FormWrite::What::Visible:
                if (w)
                    w->setVisible(write.Flag);
                else if (auto* action = findChild<QAction*>(write.Name))
                    action->setVisible(write.Flag);
                break;
            case FormWrite::What::Height:
                if (w)
                    w->setFixedHeight(write.Number);
                break;
            case FormWrite::What::Call:
                if (write.Name == NotesToFormCall) {
                    NotesToForm(nonComp.Notes);
                    notesShown_ = true;
                } else if (write.Name == QLatin1String("ClearLocationLogo")) {
                    // The choice's preview is emptied, and a load still under
                    // way for it is outdated.
                    RTLocationLogoComboChange();
                } else if (write.Name == QLatin1String("ClearRaceLogo")) {
                    RTRaceLogoComboChange();
                }
                break;
            }
        }
        // The points-list choices and the additional ACA officials.
        ShowPointsListSelections(nonComp);
        RefreshACAOfficialsGrid();
        if (complete)
            SetupMainWindowForRaceType();
        // The Live Results tab for the half shown, with its logos' previews.
        SetRT();
        if (!nonComp.RTData.RTLocationLogo.isEmpty())
            RTLocationLogoComboChange();
        if (!nonComp.RTData.RTRaceLogo.isEmpty())
            RTRaceLogoComboChange();
    }
    LOG_CATCH(unit, 12351)
}

void TMainForm::ScreenToHeader(NonCompType& nonComp)
{
    // Nothing while a race is loading or the controls are being filled: they
    // do not describe the race then. A store that runs a handler which
    // stores again (the refusal box taking the focus, the FIS Live box)
    // does not start over.
    if (LoadingRace() || headerFilling_ || headerStoring_)
        return;
    const FlagGuard storing(headerStoring_);
    try {
        HeaderFormModel model = ReadHeaderForm(*this);
        model.ClearWrites();
        if (FormToHeader(model, nonComp) == HeaderStoreResult::Refused)
            return;
        // The speed-trap lengths in their shown form, and the FIS Live box
        // set to the stored state; then the state is read back from the box,
        // whose own handler may have changed it.
        for (const FormWrite& write : model.Writes()) {
            QWidget* w = HeaderControl(write.Name);
            if (write.Kind == FormWrite::What::Text)
                SetControlText(w, write.Text);
            else if (write.Kind == FormWrite::What::Checked)
                if (auto* check = qobject_cast<QCheckBox*>(w))
                    check->setChecked(write.Flag);
        }
        if (auto* box = qobject_cast<QCheckBox*>(HeaderControl(QStringLiteral("FISLiveCheckBox"))))
            nonComp.FISLiveData.FISLiveSending = box->isChecked();
        // The notes window holds the notes only once it has been filled.
        if (notesShown_)
            FormToNotes(nonComp.Notes);
    }
    LOG_CATCH(unit, 12352)
}

void TMainForm::ScreenToHeaderQuietly(NonCompType& nonComp)
{
    if (LoadingRace() || headerFilling_ || headerStoring_)
        return;
    const FlagGuard storing(headerStoring_);
    try {
        HeaderFormModel model = ReadHeaderForm(*this);
        // A form the store would refuse with its box waits for the field's
        // own exit.
        if (FormRefused(model))
            return;
        // What the store would write back into the controls is left out:
        // the field being typed into stays exactly as it is.
        FormToHeader(model, nonComp);
        if (notesShown_)
            FormToNotes(nonComp.Notes);
    }
    LOG_CATCH(unit, 12353)
}

void TMainForm::SetRaceTypeOptions()
{
    try {
        auto* events = qobject_cast<TRadioGroup*>(HeaderControl(QStringLiteral("RaceTypeGroup")));
        if (!events)
            return;
        events->SetItems(EventItemsFor(RadioGroupIndex(QStringLiteral("SportGroup"))));
        events->SetItemIndex(0);
    }
    LOG_CATCH(mainUnit, 12385)
}
