// Handlers of the set-up sheets' fields: the common exit, conversions,
// remembered lists, keys and Enter, the country buttons, the race kind,
// sport and event options, rounds, judges and qualification settings.
//
// The sheets' controls are found by name. Setting a control from code runs
// its handler as a user's change would: the handlers are connected to the
// value-changed signals, and each handler that a cascade can reach again
// returns at once when it is already running for the same state.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QStringList>
#include <QTabWidget>
#include <algorithm>
#include <functional>

#include "app/AboutBox.h"
#include "app/CompetitorGrid.h"
#include "app/HeaderSheets.h"
#include "app/HelpWindows.h"
#include "app/MainForm.h"
#include "app/logic/HeaderRules.h"
#include "core/CodeTables.h"
#include "core/CompetitorLists.h"
#include "core/CoreHooks.h"
#include "core/DataFolder.h"
#include "core/DropDownLists.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceFileState.h"
#include "core/RaceKinds.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "scoring/windows/ParaInfoForm.h"
#include "timing/devices/InputMappingForm.h"
#include "timing/devices/TimingTestForm.h"

namespace {

const QString unit = QStringLiteral("Main");

// The maker's help page on alpine combined events (a setting).
const QString AlpineCombinedHelpPageSetting = QStringLiteral("Alpine Combined Help Page");
const QString BuiltInAlpineCombinedHelpPage = QStringLiteral("https://www.harrowmeade.com/tindrel/help/alpinecombined");

// A control of the window by name: the sheets' own table first (a search
// of the whole window for every control would cost a frame per refresh),
// then the rest of the window.
template <typename T>
T* Named(const QObject& root, const QString& name)
{
    if (auto* form = qobject_cast<const TMainForm*>(&root))
        if (auto* control = qobject_cast<T*>(form->HeaderControl(name)))
            return control;
    return root.findChild<T*>(name);
}

template <typename T>
T* Named(const QObject& root, const char* name)
{
    return Named<T>(root, QString::fromLatin1(name));
}

// The text of an edit or a combo box.
QString FieldText(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    return QString();
}

// A combo's text: typed into an editable one, chosen among the items of a
// list-only one (left as it is when no item has the text).
void SetComboText(QComboBox* combo, const QString& text)
{
    if (!combo || combo->currentText() == text)
        return;
    if (combo->isEditable()) {
        combo->setCurrentText(text);
        return;
    }
    const int i = combo->findText(text);
    if (i >= 0)
        combo->setCurrentIndex(i);
}

void SetFieldText(QWidget* w, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->text() != text)
            e->setText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        SetComboText(c, text);
    }
}

// A field of the sheets: an edit, a combo box, a check box or a date or time
// picker (not the edit inside a combo box or picker).
bool IsSheetField(const QWidget* w)
{
    if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QCheckBox*>(w) || qobject_cast<const QDateTimeEdit*>(w))
        return true;
    if (qobject_cast<const QLineEdit*>(w)) {
        const QWidget* p = w->parentWidget();
        return !(qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p));
    }
    return false;
}

bool RegisteredWithLiveResults() { return CurrentHalf().NonComp.RTData.RTRaceID != 0; }

bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

// ================================================================ guard

// Marks a handler as running for a state while it lives; Entered() is false
// when that handler already runs for that state further up the stack.
class HeaderHandlerGuard {
public:
    HeaderHandlerGuard(TMainForm& form, const QString& key) : running_(form.runningHeaderHandlers_), key_(key)
    {
        entered_ = std::find(running_.begin(), running_.end(), key_) == running_.end();
        if (entered_)
            running_.push_back(key_);
    }
    ~HeaderHandlerGuard()
    {
        if (!entered_)
            return;
        const auto it = std::find(running_.rbegin(), running_.rend(), key_);
        if (it != running_.rend())
            running_.erase(std::next(it).base());
    }
    HeaderHandlerGuard(const HeaderHandlerGuard&) = delete;
    HeaderHandlerGuard& operator=(const HeaderHandlerGuard&) = delete;
    bool Entered() const { return entered_; }

private:
    std::vector<QString>& running_;
    QString key_;
    bool entered_ = false;
};

namespace {

// An information box of a help button.
void ShowInformation(QString (*text)(), int site)
{
    try {
        Prompt().Information(text());
    }
    LOG_CATCH(unit, site)
}

// The common exit, then the sheets shown again from the header.
void ExitAndShowHeader(TMainForm& form, const QString& key, int site)
{
    HeaderHandlerGuard guard(form, key);
    if (!guard.Entered())
        return;
    try {
        form.Edit43Exit();
        form.HeaderToScreen(CurrentHalf().NonComp);
    }
    LOG_CATCH(unit, site)
}

// The header read from the sheets and shown again.
void ReadAndShowHeader(TMainForm& form, const QString& key, int site)
{
    HeaderHandlerGuard guard(form, key);
    if (!guard.Entered())
        return;
    try {
        NonCompType& nonComp = CurrentHalf().NonComp;
        form.ScreenToHeader(nonComp);
        form.HeaderToScreen(nonComp);
    }
    LOG_CATCH(unit, site)
}

// The common exit, the header shown and read again, and the layout of the
// race kind.
void ExitAndLayOut(TMainForm& form, const QString& key, int site)
{
    HeaderHandlerGuard guard(form, key);
    if (!guard.Entered())
        return;
    try {
        form.Edit43Exit();
        NonCompType& nonComp = CurrentHalf().NonComp;
        form.HeaderToScreen(nonComp);
        form.ScreenToHeader(nonComp);
        form.SetupMainWindowForRaceType();
    }
    LOG_CATCH(unit, site)
}

// The layout of the race kind alone.
void LayOut(TMainForm& form, int site)
{
    try {
        form.SetupMainWindowForRaceType();
    }
    LOG_CATCH(unit, site)
}

}  // namespace

// ================================================================ event filter

// Focus, key and Enter handling of the sheets' fields.
class HeaderHandlerFilter : public QObject {
public:
    explicit HeaderHandlerFilter(TMainForm& form) : QObject(&form), form_(form) {}

    // The window is going: no more handlers.
    void Detach()
    {
        detached_ = true;
        for (QObject* w : std::as_const(watched_))
            w->removeEventFilter(this);
    }

    // Enter is swallowed and moves on, "&" is swallowed in a Canadian race.
    void AddKeyField(QWidget* w)
    {
        keyFields_.insert(w);
        Watch(w);
    }
    // Every key is discarded: the value is chosen with the mouse.
    void AddMouseOnly(QWidget* w)
    {
        if (!w)
            return;
        mouseOnly_.insert(w);
        Watch(w);
    }
    void SetExit(QWidget* w, std::function<void()> handler)
    {
        if (!w)
            return;
        exits_.insert(w, std::move(handler));
        Watch(w);
    }
    void SetEnter(QWidget* w, std::function<void()> handler)
    {
        if (!w)
            return;
        enters_.insert(w, std::move(handler));
        Watch(w);
    }

    // The field that has the focus and has not been left yet (a pop-up
    // list, a menu or another window took the focus for a while, or it
    // never moved): its exit handler runs as if it were left now. False
    // when no field is being edited.
    bool LeaveEditedField()
    {
        if (detached_ || !edited_)
            return false;
        const auto it = exits_.constFind(edited_.data());
        if (it == exits_.constEnd())
            return false;
        const auto handler = it.value();
        handler();
        return true;
    }
    bool EditingField() const { return !detached_ && edited_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (detached_)
            return false;
        try {
            switch (event->type()) {
            case QEvent::FocusIn:
                if (exits_.contains(watched))
                    edited_ = static_cast<QWidget*>(watched);
                if (auto it = enters_.constFind(watched); it != enters_.constEnd()) {
                    const auto handler = it.value();
                    handler();
                }
                break;
            case QEvent::FocusOut: {
                // Only a move to another control of the window leaves a
                // field: not a pop-up list, a menu or another window.
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
                    reason == Qt::MenuBarFocusReason)
                    break;
                if (edited_ == watched)
                    edited_ = nullptr;
                if (auto it = exits_.constFind(watched); it != exits_.constEnd()) {
                    const auto handler = it.value();
                    handler();
                }
                break;
            }
            case QEvent::KeyPress: {
                auto* key = static_cast<QKeyEvent*>(event);
                if (mouseOnly_.contains(watched))
                    return !IsFocusKey(key->key());
                if (keyFields_.contains(watched)) {
                    if (IsEnterKey(key->key()))
                        return true;
                    const QString typed = key->text();
                    if (typed.size() == 1 && SwallowedFieldKey(typed.front(), IsCanadianRace()))
                        return true;
                }
                break;
            }
            case QEvent::KeyRelease: {
                auto* key = static_cast<QKeyEvent*>(event);
                if (mouseOnly_.contains(watched))
                    return !IsFocusKey(key->key());
                if (keyFields_.contains(watched) && IsEnterKey(key->key()) && !key->isAutoRepeat()) {
                    form_.MoveToNextField(static_cast<QWidget*>(watched));
                    return true;
                }
                break;
            }
            default: break;
            }
        }
        LOG_CATCH(unit, 5201)
        return false;
    }

private:
    // Tab and Backtab move the focus as in every window.
    static bool IsFocusKey(int key) { return key == Qt::Key_Tab || key == Qt::Key_Backtab; }

    void Watch(QWidget* w)
    {
        if (!watched_.contains(w)) {
            watched_.insert(w);
            w->installEventFilter(this);
            connect(w, &QObject::destroyed, this, [this, w] {
                watched_.remove(w);
                keyFields_.remove(w);
                mouseOnly_.remove(w);
                exits_.remove(w);
                enters_.remove(w);
            });
        }
    }

    TMainForm& form_;
    bool detached_ = false;
    // The field that took the focus last and has not been left since.
    QPointer<QWidget> edited_;
    QSet<QObject*> watched_;
    QSet<QObject*> keyFields_;
    QSet<QObject*> mouseOnly_;
    QHash<QObject*, std::function<void()>> exits_;
    QHash<QObject*, std::function<void()>> enters_;
};

// ================================================================ connecting

void TMainForm::ConnectHeaderHandlers()
{
    try {
        auto* filter = new HeaderHandlerFilter(*this);
        headerHandlerConnections_.Filter = filter;
        auto& connections = headerHandlerConnections_.Connections;
        const auto track = [&connections](QMetaObject::Connection c) { connections.push_back(std::move(c)); };
        const auto lineEdit = [this](const char* name) { return Named<QLineEdit>(*this, name); };
        const auto combo = [this](const char* name) { return Named<QComboBox>(*this, name); };
        const auto checkBox = [this](const char* name) { return Named<QCheckBox>(*this, name); };
        const auto radio = [this](const char* name) { return Named<TRadioGroup>(*this, name); };
        const auto onExit = [filter, this](const char* name, std::function<void()> handler) {
            filter->SetExit(Named<QWidget>(*this, name), std::move(handler));
        };
        const auto onClick = [this, track](const char* name, std::function<void()> handler) {
            if (auto* b = Named<QAbstractButton>(*this, name))
                track(connect(b, &QAbstractButton::clicked, this, [handler] { handler(); }));
        };
        const auto onToggle = [this, checkBox, track](const char* name, std::function<void()> handler) {
            if (auto* b = checkBox(name))
                track(connect(b, &QCheckBox::toggled, this, [handler] { handler(); }));
        };
        // A text changed, by the user or by code.
        const auto onTextChange = [this, lineEdit, track](const char* name, std::function<void()> handler) {
            if (QLineEdit* e = lineEdit(name))
                track(connect(e, &QLineEdit::textChanged, this, [handler] { handler(); }));
        };
        const auto onComboTextChange = [this, combo, track](const char* name, std::function<void()> handler) {
            if (QComboBox* c = combo(name))
                track(connect(c, &QComboBox::currentTextChanged, this, [handler] { handler(); }));
        };
        // A radio group's item chosen, by the user or by code.
        const auto onGroupChoice = [this, radio, track](const char* name, std::function<void()> handler) {
            if (TRadioGroup* g = radio(name))
                track(connect(g, &TRadioGroup::Click, this, [handler](int) { handler(); }));
        };

        // Every field of the sheets: the key rules, Enter, and the common exit
        // unless a handler below replaces it. The FIS Live box is switched by
        // its own handler alone.
        for (QWidget* sheet : {TabSheetHeader, TabSheetRunData, TabSheetOfficials, TabSheetFactors, TabSheetIntervals,
                               TabQuorvane, TabSheetFISLive}) {
            if (!sheet)
                continue;
            for (QWidget* w : sheet->findChildren<QWidget*>()) {
                if (!IsSheetField(w))
                    continue;
                filter->AddKeyField(w);
                if (w->objectName() != QLatin1String("FISLiveCheckBox"))
                    filter->SetExit(w, [this] { Edit43Exit(); });
            }
        }

        // Text fields and remembered drop-downs.
        onExit("Edit3", [this] { Edit3Exit(); });
        onExit("Edit4", [this] { Edit4Exit(); });
        onExit("Edit84", [this] { Edit84Exit(); });
        onExit("USSARaceCodeFemaleEdit", [this] { USSARaceCodeFemaleEditExit(); });
        onExit("Edit7", [this] { Edit7Exit(); });
        filter->SetEnter(lineEdit("Edit7"), [this] { Edit7Enter(); });
        onExit("FISCodeEdit", [this] { FISCodeEditExit(); });
        onExit("ComboBox21", [this] { ComboBox21Exit(); });
        onExit("ComboBox23", [this] { ComboBox23Exit(); });
        onExit("ComboBox24", [this] { ComboBox24Exit(); });
        onExit("ComboBox25", [this] { ComboBox25Exit(); });
        onExit("ComboBox28", [this] { ComboBox28Exit(); });
        onExit("ComboBox27", [this] { ComboBox27Exit(); });
        onExit("ComboBox26", [this] { ComboBox26Exit(); });

        // Numbers.
        onExit("Edit11", [this] { Edit11Exit(); });
        onExit("Edit12", [this] { Edit12Exit(); });
        onExit("Edit27", [this] { Edit27Exit(); });
        onExit("Edit85", [this] { Edit85Exit(); });
        onExit("Edit86", [this] { Edit86Exit(); });
        onExit("Edit88", [this] { Edit88Exit(); });
        onExit("Edit66", [this] { Edit66Exit(); });
        onExit("Edit67", [this] { Edit67Exit(); });
        onExit("Edit53", [this] { Edit53Exit(); });
        for (const char* name : {"XCHDEdit", "XCMCEdit", "XCTCEdit"})
            if (QLineEdit* e = lineEdit(name))
                filter->SetExit(e, [this, e] { XCHDEditExit(e); });
        onTextChange("Edit46", [this] { Edit46Change(); });
        onTextChange("Edit47", [this] { Edit47Change(); });

        // Changes with side effects.
        onTextChange("Edit3", [this] { Edit3Change(); });
        onComboTextChange("ComboBox25", [this] { ComboBox25Change(); });
        onExit("DateTimePicker3", [this] { DateTimePicker3Exit(); });
        onTextChange("Edit44", [this] { Edit44Change(); });
        onTextChange("Edit45", [this] { Edit45Change(); });
        onComboTextChange("ComboBox20", [this] { ComboBox20Change(); });
        onExit("CheckBox2", [this] { CheckBox2Exit(); });
        for (const char* name : {"TTRCheckBox", "BXBestCheckBox", "SwapSnowboardFreeskiCheckBox"})
            onToggle(name, [this] { Edit43Exit(); });
        onGroupChoice("ClassicOrFree", [this] { Edit43Exit(); });

        // Buttons.
        onClick("SpeedButton29", [this] { SpeedButton29Click(); });
        onClick("SpeedButton30", [this] { SpeedButton30Click(); });
        onClick("SpeedButton33", [this] { SpeedButton33Click(); });

        // Race kind, sport and event.
        onGroupChoice("SportGroup", [this] { SportGroupClick(); });
        onGroupChoice("RaceTypeGroup", [this] { RaceTypeGroupClick(); });
        track(connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            auto* box = Named<QGroupBox>(*this, "RaceTypeGroup");
            EventGroupFocused = now && box && box->isAncestorOf(now);
        }));
        onToggle("TelemarkCheckBox", [this] { TelemarkCheckBoxClick(); });
        onToggle("ParaEventCheckBox", [this] { ParaEventCheckBoxClick(); });
        onClick("ParaEventButton", [this] { ParaEventButtonClick(); });
        onClick("ParaPointsListInfoButton", [this] { ParaPointsListInfoButtonClick(); });
        if (auto* label = Named<QLabel>(*this, "AlpineCombinedLinkLabel"))
            OnLabelClick(label, [this] { AlpineCombinedLinkLabelClick(); });
        else
            onClick("AlpineCombinedLinkLabel", [this] { AlpineCombinedLinkLabelClick(); });
        onClick("SSAAdderSpeedButton", [this] { SSAAdderSpeedButtonClick(); });
        if (QComboBox* c = combo("NumSTCombo"))
            track(connect(c, &QComboBox::currentIndexChanged, this, [this] { NumSTComboChange(); }));
        if (PageControl1)
            track(connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
                if (PageControl1->currentWidget() == TabSheetIntervals)
                    TabSheetIntervalsShow();
            }));
        onClick("MappingButton", [this] { MappingButtonClick(); });
        onClick("HideHelpButton", [this] { HideHelpButtonClick(); });
        onClick("HideTimesInfoButton", [this] { HideTimesInfoButtonClick(); });
        onClick("CanHideHelpButton", [this] { CanHideHelpButtonClick(); });
        onClick("CanHideButton", [this] { CanHideButtonClick(); });

        // Rounds, judges and qualification.
        onExit("NumberRoundsCombo", [this] { CurrentRoundComboExit(); });
        onExit("CurrentRoundCombo", [this] { CurrentRoundComboExit(); });
        onExit("NumberJudgesCombo", [this] { NumberJudgesComboExit(); });
        onExit("ScoreBestCombo", [this] { ScoreBestComboExit(); });
        onExit("ScoreBestOfCombo", [this] { ScoreBestComboExit(); });
        onToggle("HalfPAverageBox", [this] { HalfPAverageBoxClick(); });
        onToggle("HalfPDropHiLowBox", [this] { HalfPDropHiLowBoxClick(); });
        onToggle("SBOverwritePtsRangeCheck", [this] { SBOverwritePtsRangeCheckClick(); });
        onGroupChoice("PGSQualifyingRadio", [this] { PGSQualifyingRadioClick(); });
        onGroupChoice("PGSPSLRadio", [this] { PGSPSLRadioClick(); });
        for (const char* name : {"SCEvent1Combo", "SCEvent2Combo"})
            onComboTextChange(name, [this] { SCEvent1ComboChange(); });
        if (auto* a = Named<QAction>(*this, "PGSDualQualifier1"))
            track(connect(a, &QAction::triggered, this, [this] { PGSDualQualifier1Click(); }));

        // Values chosen with the mouse only.
        for (const char* name : {"NumIntervalsCombo", "NumSTCombo", "STDistanceUnitsCombo", "STSpeedUnitsCombo",
                                 "NumberRoundsCombo", "CurrentRoundCombo", "NumberJudgesCombo", "ScoreBestCombo",
                                 "ScoreBestOfCombo", "PGSNumQualifyCombo", "SCEvent1Combo", "SCEvent2Combo"})
            filter->AddMouseOnly(combo(name));
    }
    LOG_CATCH(unit, 5202)
}

TMainForm::HeaderHandlerConnections::~HeaderHandlerConnections()
{
    for (const QMetaObject::Connection& c : Connections)
        QObject::disconnect(c);
    if (Filter)
        Filter->Detach();
}

void TMainForm::SetFieldExit(QWidget* field, std::function<void()> handler)
{
    if (headerHandlerConnections_.Filter)
        headerHandlerConnections_.Filter->SetExit(field, std::move(handler));
}

// ================================================================ common exit and text fields

void TMainForm::Edit43Exit()
{
    // A refusal box of the copy takes the focus from the field: that is no
    // second exit.
    HeaderHandlerGuard guard(*this, QStringLiteral("Edit43Exit"));
    if (!guard.Entered())
        return;
    try {
        ScreenToHeader(CurrentHalf().NonComp);
    }
    LOG_CATCH(unit, 5203)
}

void TMainForm::StoreFocusedField()
{
    try {
        if (HeaderHandlerFilter* filter = headerHandlerConnections_.Filter)
            filter->LeaveEditedField();
    }
    LOG_CATCH(unit, 5280)
}

void TMainForm::StoreFocusedFieldQuietly()
{
    try {
        HeaderHandlerFilter* filter = headerHandlerConnections_.Filter;
        const int sex = Race().CurrentSex;
        if (filter && filter->EditingField() && (sex == 1 || sex == 2))
            ScreenToHeaderQuietly(CurrentHalf().NonComp);
    }
    LOG_CATCH(unit, 5281)
}

namespace {

// Capitals (when the option is on), optionally trimmed, written back into
// the field.
void NormaliseFieldText(QWidget* field, bool trim)
{
    if (!field)
        return;
    QString text = AutoCapitalizeText(FieldText(field));
    if (trim)
        text = TrimText(text);
    SetFieldText(field, text);
}

// The exit of a text field: its text normalised, then the common exit.
void NormalisedFieldExit(TMainForm& form, const char* name, bool trim, int site)
{
    try {
        NormaliseFieldText(Named<QWidget>(form, name), trim);
        form.Edit43Exit();
    }
    LOG_CATCH(unit, site)
}

}  // namespace

void TMainForm::Edit3Exit() { NormalisedFieldExit(*this, "Edit3", false, 5204); }

void TMainForm::Edit4Exit() { NormalisedFieldExit(*this, "Edit4", false, 5205); }

void TMainForm::Edit84Exit() { NormalisedFieldExit(*this, "Edit84", false, 5206); }

void TMainForm::USSARaceCodeFemaleEditExit() { NormalisedFieldExit(*this, "USSARaceCodeFemaleEdit", false, 5207); }

void TMainForm::Edit7Enter()
{
    try {
        if (!IsCanadianRace())
            return;
        if (auto* note = Named<QGroupBox>(*this, "CanCodexInstructionsGroupBox")) {
            // It floats over the sheet's fields, beside the code.
            note->move(320, 261);
            note->show();
            note->raise();
        }
    }
    LOG_CATCH(unit, 5208)
}

void TMainForm::Edit7Exit()
{
    try {
        if (auto* note = Named<QGroupBox>(*this, "CanCodexInstructionsGroupBox"))
            note->hide();
        NormaliseFieldText(Named<QWidget>(*this, "Edit7"), true);
        Edit43Exit();
    }
    LOG_CATCH(unit, 5209)
}

void TMainForm::FISCodeEditExit() { NormalisedFieldExit(*this, "FISCodeEdit", true, 5210); }

namespace {

// Capitals, then a new text joins the combo's list and its file.
void RememberComboEntry(QComboBox* combo, const QString& listName)
{
    if (!combo)
        return;
    NormaliseFieldText(combo, false);
    const QString text = combo->currentText();
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    const qsizetype before = items.size();
    RememberDropDownEntry(listName, items, text);
    if (items.size() == before)
        return;
    // Only appended entries: the list keeps its order and the text stays.
    for (qsizetype i = before; i < items.size(); ++i)
        combo->addItem(items[i]);
    if (combo->currentText() != text)
        combo->setCurrentText(text);
}

// The exit of a remembered drop-down: the entry remembered in its list,
// then the common exit.
void RememberedComboExit(TMainForm& form, const char* name, const QString& listName, int site)
{
    try {
        RememberComboEntry(Named<QComboBox>(form, name), listName);
        form.Edit43Exit();
    }
    LOG_CATCH(unit, site)
}

}  // namespace

void TMainForm::ComboBox21Exit() { RememberedComboExit(*this, "ComboBox21", QStringLiteral("State"), 5211); }

void TMainForm::ComboBox23Exit() { RememberedComboExit(*this, "ComboBox23", QStringLiteral("Division"), 5212); }

void TMainForm::ComboBox24Exit() { RememberedComboExit(*this, "ComboBox24", QStringLiteral("Club"), 5213); }

void TMainForm::ComboBox25Exit() { RememberedComboExit(*this, "ComboBox25", QStringLiteral("SkiArea"), 5214); }

void TMainForm::ComboBox28Exit() { RememberedComboExit(*this, "ComboBox28", QStringLiteral("Weather"), 5215); }

void TMainForm::ComboBox27Exit() { RememberedComboExit(*this, "ComboBox27", QStringLiteral("Snow"), 5216); }

void TMainForm::ComboBox26Exit() { Edit43Exit(); }

// ================================================================ numbers

namespace {

enum class Drop { None, MainCourse, SecondCourse };

}  // namespace

// The feet conversion of an elevation or length field, the copy and the
// vertical drop label it feeds.
static void FeetFieldExit(TMainForm& form, const char* name, Drop drop, int site)
{
    try {
        if (auto* edit = Named<QLineEdit>(form, name)) {
            const QString metres = FeetToMetresText(edit->text());
            if (edit->text() != metres)
                edit->setText(metres);
        }
        form.Edit43Exit();
        const HeaderDataType& h = CurrentHalf().NonComp.Header;
        if (drop == Drop::MainCourse) {
            if (auto* label = Named<QLabel>(form, "Label68"))
                label->setText(VerticalDropText(h.StartElev, h.FinishElev));
        } else if (drop == Drop::SecondCourse) {
            if (auto* label = Named<QLabel>(form, "Label177"))
                label->setText(VerticalDropText(h.SCStartElev, h.SCFinishElev));
        }
    }
    LOG_CATCH(unit, site)
}

void TMainForm::Edit11Exit() { FeetFieldExit(*this, "Edit11", Drop::MainCourse, 5217); }

void TMainForm::Edit12Exit() { FeetFieldExit(*this, "Edit12", Drop::MainCourse, 5218); }

void TMainForm::Edit27Exit() { FeetFieldExit(*this, "Edit27", Drop::None, 5219); }

void TMainForm::Edit85Exit() { FeetFieldExit(*this, "Edit85", Drop::SecondCourse, 5220); }

void TMainForm::Edit86Exit() { FeetFieldExit(*this, "Edit86", Drop::SecondCourse, 5221); }

void TMainForm::Edit88Exit() { FeetFieldExit(*this, "Edit88", Drop::None, 5222); }

namespace {

void RewriteEdit(QLineEdit* edit, const std::function<QString(const QString&)>& rule)
{
    if (!edit)
        return;
    const QString text = rule(edit->text());
    if (edit->text() != text)
        edit->setText(text);
}

// The exit of a number field: its text rewritten by the rule, then the
// common exit.
void RewrittenFieldExit(TMainForm& form, const char* name, QString (*rule)(const QString&), int site)
{
    try {
        RewriteEdit(Named<QLineEdit>(form, name), rule);
        form.Edit43Exit();
    }
    LOG_CATCH(unit, site)
}

}  // namespace

void TMainForm::Edit66Exit() { RewrittenFieldExit(*this, "Edit66", HalfpipeHundredthsText, 5223); }

void TMainForm::Edit67Exit() { RewrittenFieldExit(*this, "Edit67", HalfpipeHundredthsText, 5224); }

void TMainForm::Edit53Exit() { RewrittenFieldExit(*this, "Edit53", WholeNumberText, 5225); }

namespace {

// A temperature typed in Fahrenheit becomes Celsius.
void FahrenheitFieldChange(const TMainForm& form, const char* name, int site)
{
    try {
        auto* edit = Named<QLineEdit>(form, name);
        if (!edit)
            return;
        QString celsius;
        if (FahrenheitToCelsiusText(edit->text(), celsius))
            edit->setText(celsius);
    }
    LOG_CATCH(unit, site)
}

}  // namespace

void TMainForm::Edit46Change() { FahrenheitFieldChange(*this, "Edit46", 5226); }

void TMainForm::Edit47Change() { FahrenheitFieldChange(*this, "Edit47", 5227); }

// ================================================================ changes with side effects

void TMainForm::Edit3Change()
{
    try {
        if (RegisteredWithLiveResults())
            return;
        auto* name = Named<QLineEdit>(*this, "Edit3");
        auto* rt = Named<QLineEdit>(*this, "RTRaceNameEdit");
        if (name && rt && rt->text() != name->text())
            rt->setText(name->text());
    }
    LOG_CATCH(unit, 5228)
}

void TMainForm::ComboBox25Change()
{
    try {
        if (RegisteredWithLiveResults())
            return;
        auto* area = Named<QComboBox>(*this, "ComboBox25");
        auto* resort = Named<QLineEdit>(*this, "RTResortEdit");
        if (area && resort && resort->text().isEmpty())
            resort->setText(area->currentText());
    }
    LOG_CATCH(unit, 5229)
}

void TMainForm::DateTimePicker3Exit()
{
    try {
        if (!RegisteredWithLiveResults()) {
            auto* picker = Named<QDateTimeEdit>(*this, "DateTimePicker3");
            auto* rt = Named<QDateTimeEdit>(*this, "RTTimePicker");
            if (picker && rt)
                rt->setTime(picker->time());
        }
        Edit43Exit();
    }
    LOG_CATCH(unit, 5230)
}

void TMainForm::Edit44Change()
{
    try {
        auto* edit = Named<QLineEdit>(*this, "Edit44");
        if (!edit)
            return;
        const AbbreviationEffects e = AbbreviationEffectsFor(edit->text(), CurrentHalf().NonComp.Header.RaceLevel);
        for (auto it = e.Captions.cbegin(); it != e.Captions.cend(); ++it)
            if (auto* label = Named<QLabel>(*this, it.key()))
                label->setText(it.value());
        GridSettings& settings = MainGridSettings();
        if (settings.NumberColumnTitle != e.NumberColumnTitle) {
            settings.NumberColumnTitle = e.NumberColumnTitle;
            if (CompGrid)
                if (auto* model = qobject_cast<::CompGridModel*>(CompGrid->model()))
                    model->Refresh(CurrentHalf(), settings, CompGridColWidths);
        }
        if (auto* level = Named<QComboBox>(*this, "ComboBox20"); level && level->count() > 0) {
            // Only the caption of the national level changes: nothing to
            // store, so the level's change handler is not run for it.
            const QSignalBlocker block(level);
            level->setItemText(0, e.LevelItem0);
            if (e.SelectLevelItem0) {
                level->setCurrentIndex(0);
                if (level->isEditable())
                    level->setEditText(e.LevelItem0);
            }
        }
    }
    LOG_CATCH(unit, 5231)
}

void TMainForm::Edit45Change()
{
    try {
        auto* edit = Named<QLineEdit>(*this, "Edit45");
        if (!edit)
            return;
        const bool shown = AdderControlsShown(edit->text());
        for (const char* name : {"SSAAdderLabel", "SSAAdderEdit", "SSAAdderSpeedButton"})
            if (auto* w = Named<QWidget>(*this, name))
                w->setVisible(shown);
    }
    LOG_CATCH(unit, 5232)
}

void TMainForm::ComboBox20Change()
{
    HeaderHandlerGuard guard(*this, QStringLiteral("ComboBox20Change"));
    if (!guard.Entered())
        return;
    try {
        auto* level = Named<QComboBox>(*this, "ComboBox20");
        auto* scored = Named<QCheckBox>(*this, "ScoredCheckBox");
        if (level && scored && level->count() > 0 && !scored->isChecked() &&
            ScoredAfterLevelChange(false, level->currentText(), level->itemText(0)))
            scored->setChecked(true);
        NonCompType& nonComp = CurrentHalf().NonComp;
        ScreenToHeader(nonComp);
        HeaderToScreen(nonComp);
    }
    LOG_CATCH(unit, 5233)
}

void TMainForm::CheckBox2Exit() { ReadAndShowHeader(*this, QStringLiteral("CheckBox2Exit"), 5234); }

// ================================================================ buttons

namespace {

// The country, governing body and abbreviation of a country button, and the
// national seed maxima of its governing body's defaults.
void ApplyCountrySettings(TMainForm& form, const CountrySettings& settings)
{
    SetFieldText(Named<QLineEdit>(form, "Edit45"), settings.Country);
    SetFieldText(Named<QLineEdit>(form, "Edit43"), settings.GoverningBody);
    SetFieldText(Named<QLineEdit>(form, "Edit44"), settings.Abbreviation);
    FFactorsDataType& factors = CurrentHalf().NonComp.FFactors;
    SetUSSAMaxSeedDefaults(factors, settings.Abbreviation);
    const char* const seeds[6] = {"Edit32", "Edit33", "Edit34", "Edit35", "Edit83", "Edit90"};
    for (int i = 1; i <= 6; ++i)
        SetFieldText(Named<QLineEdit>(form, seeds[i - 1]), IntRight(factors.USSAMaxSeed[i], 0));
}

}  // namespace

void TMainForm::SpeedButton29Click()
{
    try {
        ApplyCountrySettings(*this, USSettings());
        ScreenToHeader(CurrentHalf().NonComp);
        SetupMainWindowForRaceType();
    }
    LOG_CATCH(unit, 5235)
}

void TMainForm::SpeedButton30Click()
{
    try {
        ApplyCountrySettings(*this, CanadianSettings());
        Prompt().Information(CanadianSettingsInfoText());
        ScreenToHeader(CurrentHalf().NonComp);
        SetupMainWindowForRaceType();
    }
    LOG_CATCH(unit, 5236)
}

void TMainForm::SpeedButton33Click() { ShowInformation(USCSAEventInfoText, 5237); }

// ================================================================ Enter

namespace {

// The container whose fields Enter moves among: the nearest group box, sheet
// or named panel around the field.
QWidget* NavigationContainer(const QWidget* field, const QWidget* window)
{
    for (QWidget* p = field->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<QGroupBox*>(p))
            return p;
        const QString name = p->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            return p;
    }
    return nullptr;
}

}  // namespace

void TMainForm::MoveToNextField(QWidget* field)
{
    // The "1st Run" group (and the live results time) names its failures.
    bool firstRun = false;
    try {
        if (!field)
            return;
        QWidget* container = NavigationContainer(field, this);
        if (!container)
            return;
        firstRun = container->objectName() == QLatin1String("GroupBox3") ||
                   field->objectName() == QLatin1String("RTTimePicker");
        // The container's fields in tab order.
        std::vector<QWidget*> fields;
        std::vector<NavigationField> states;
        int current = -1;
        for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
            if (!IsSheetField(w) || NavigationContainer(w, this) != container)
                continue;
            if (w == field)
                current = static_cast<int>(fields.size());
            fields.push_back(w);
            states.push_back({w->isEnabled(), w->isVisibleTo(this)});
        }
        const int next = NextFieldIndex(states, current);
        if (next < 0)
            return;
        QWidget* target = fields[static_cast<size_t>(next)];
        target->setFocus(Qt::TabFocusReason);
        if (firstRun && focusWidget() != target)
            LogError(unit, 5238, QStringLiteral("Failed to set ActiveControl"));
    } catch (const std::exception& e) {
        LogError(unit, 5239,
                 firstRun ? QStringLiteral("ComboBox39KeyUp: ") + ExceptionClassName(e) + QStringLiteral(": ") +
                                QString::fromUtf8(e.what())
                          : ExceptionClassName(e),
                 &e);
    } catch (...) {
        LogError(unit, 5239, QStringLiteral("Exception"));
    }
}

// ================================================================ race kind, sport and event

namespace {

const QString SportGroupName = QStringLiteral("SportGroup");
const QString RaceTypeGroupName = QStringLiteral("RaceTypeGroup");

QString GroupStateKey(const char* handler, const TMainForm& form)
{
    return QStringLiteral("%1:%2:%3")
        .arg(QLatin1String(handler))
        .arg(form.RadioGroupIndex(SportGroupName))
        .arg(form.RadioGroupIndex(RaceTypeGroupName));
}

}  // namespace

void TMainForm::SportGroupClick()
{
    HeaderHandlerGuard guard(*this, GroupStateKey("SportGroupClick", *this));
    if (!guard.Entered())
        return;
    try {
        if (!LoadingRace()) {
            SexType& half = CurrentHalf();
            const HeaderDataType before = half.NonComp.Header;
            const int discipline = RadioGroupIndex(SportGroupName);
            if (DisciplineChangeKeepsEvent(before, discipline)) {
                const int index = RadioGroupIndex(RaceTypeGroupName);
                SetRaceTypeOptions();
                if (index >= 0)
                    SetRadioGroupIndex(RaceTypeGroupName, index);
            } else {
                SetRaceTypeOptions();
            }
            if (auto* events = Named<TRadioGroup>(*this, RaceTypeGroupName))
                events->setFixedHeight(EventGroupHeightFor(before));
            ScreenToHeader(half.NonComp);
            // The points lists of the new discipline.
            ReloadPointsLists();
        }
    }
    LOG_CATCH(unit, 5240)
    try {
        ShowCompetitorCount();
    }
    LOG_CATCH(unit, 5241)
}

void TMainForm::RaceTypeGroupClick()
{
    HeaderHandlerGuard guard(*this, GroupStateKey("RaceTypeGroupClick", *this));
    if (!guard.Entered())
        return;
    try {
        // A click while the group has the focus is the user's.
        const bool usersClick = EventGroupFocused;
        SexType& half = CurrentHalf();
        const int raceTypeBefore = half.NonComp.Header.RaceType;
        // Nothing changes while a race is loading: the radios then only
        // show what the file holds (a masters race's women's half included).
        if (LoadingRace())
            return;
        if (MastersRefused(Race().CurrentSex, RadioGroupIndex(SportGroupName))) {
            Prompt().Warning(MastersForWomenText());
            SetRadioGroupIndex(SportGroupName, DisciplineOfHeader(half.NonComp.Header));
            return;
        }
        auto* events = Named<TRadioGroup>(*this, RaceTypeGroupName);
        if (events && events->ItemIndex() >= 0 && !RegisteredWithLiveResults())
            SetComboText(Named<QComboBox>(*this, "RTRaceTypeCombo"), events->ItemText(events->ItemIndex()));
        Edit43Exit();
        HeaderToScreen(half.NonComp);
        ScreenToHeader(half.NonComp);
        SetupMainWindowForRaceType();
        if (ParaFactorRefreshDue(usersClick, LoadingRace(), raceTypeBefore, half.NonComp.Header, half.NumberComps)) {
            RefreshParaFactors(half, half.NonComp.Header.RaceType);
            Prompt().Information(ParaFactorsUpdatedText());
        }
    }
    LOG_CATCH(unit, 5242)
}

void TMainForm::TelemarkCheckBoxClick() { ReadAndShowHeader(*this, QStringLiteral("TelemarkCheckBoxClick"), 5243); }

void TMainForm::ParaEventCheckBoxClick()
{
    HeaderHandlerGuard guard(*this, QStringLiteral("ParaEventCheckBoxClick"));
    if (!guard.Entered())
        return;
    try {
        NonCompType& nonComp = CurrentHalf().NonComp;
        ScreenToHeader(nonComp);
        HeaderToScreen(nonComp);
        auto* box = Named<QCheckBox>(*this, "ParaEventCheckBox");
        if (box && box->isChecked()) {
            // The para points lists have a folder of their own.
            if (!DataPath().isEmpty()) {
                const QString folder = PointsListFolder();
                if (!folder.isEmpty())
                    QDir().mkpath(folder);
            }
            // Para FIS codes are longer; the limit stays when the box is
            // cleared.
            if (auto* code = Named<QLineEdit>(*this, "FISCodeEdit"))
                code->setMaxLength(6);
        }
    }
    LOG_CATCH(unit, 5244)
}

void TMainForm::ParaEventButtonClick()
{
    try {
        if (TParaInfoForm* form = ParaInfoForm())
            form->exec();
    }
    LOG_CATCH(unit, 5245)
}

void TMainForm::ParaPointsListInfoButtonClick()
{
    try {
        if (TParaPointsListInfoForm* form = ParaPointsListInfoForm())
            form->exec();
    }
    LOG_CATCH(unit, 5246)
}

void TMainForm::AlpineCombinedLinkLabelClick()
{
    try {
        OpenWebPage(LinkAddress(AlpineCombinedHelpPageSetting, BuiltInAlpineCombinedHelpPage));
    }
    LOG_CATCH(unit, 5247)
}

void TMainForm::XCHDEditExit(QLineEdit* edit)
{
    try {
        RewriteEdit(edit, FeetToMetresText);
        Edit43Exit();
    }
    LOG_CATCH(unit, 5248)
}

void TMainForm::SSAAdderSpeedButtonClick() { ShowInformation(SSAAdderInfoText, 5249); }

void TMainForm::NumSTComboChange() { LayOut(*this, 5250); }

void TMainForm::TabSheetIntervalsShow()
{
    try {
        // The input mapping follows the timing set-up's own button.
        const TTimingTestForm* timing = TimingTestForm();
        const bool mapping = timing && timing->MappingButton && timing->MappingButton->isEnabled();
        if (auto* b = Named<QWidget>(*this, "MappingButton"))
            b->setEnabled(mapping);
        // The link stays while a timer is set: it is the way back to the
        // set-up from this sheet.
        if (Label146)
            Label146->setVisible(!mapping);
        if (Label196)
            Label196->setVisible(true);
    }
    LOG_CATCH(unit, 5251)
}

void TMainForm::MappingButtonClick()
{
    try {
        if (TimingTestForm())
            OpenInputMappingForm(1, this);
    }
    LOG_CATCH(unit, 5266)
}

void TMainForm::HideHelpButtonClick() { ShowInformation(HideHelpText, 5252); }

void TMainForm::HideTimesInfoButtonClick() { ShowInformation(HideTimesInfoText, 5253); }

void TMainForm::CanHideHelpButtonClick() { ShowInformation(CanHideHelpText, 5254); }

void TMainForm::CanHideButtonClick()
{
    try {
        SexType& half = CurrentHalf();
        const HideNonCanadiansResult result = HideNonCanadians(half);
        if (result.Hidden >= result.NonCanadians)
            Prompt().Information(HideNonCanadiansMessage(result));
        else
            Prompt().Warning(HideNonCanadiansMessage(result));
        // The grid and the status-bar count show the shorter list.
        ::RefreshCompetitorGrid(half);
    }
    LOG_CATCH(unit, 5255)
}

// ================================================================ rounds, judges and qualification

void TMainForm::CurrentRoundComboExit()
{
    HeaderHandlerGuard guard(*this, QStringLiteral("CurrentRoundComboExit"));
    if (!guard.Entered())
        return;
    try {
        auto* current = Named<QComboBox>(*this, "CurrentRoundCombo");
        auto* rounds = Named<QComboBox>(*this, "NumberRoundsCombo");
        if (current && rounds) {
            const int round = CorrectedCurrentRound(current->currentText(), rounds->currentText());
            // The item of the last round; never past the list.
            if (round > 0 && current->count() > 0)
                current->setCurrentIndex(std::min(round, current->count()) - 1);
        }
        Edit43Exit();
        SetMainWindowTitle();
        HeaderToScreen(CurrentHalf().NonComp);
    }
    LOG_CATCH(unit, 5256)
}

void TMainForm::NumberJudgesComboExit()
{
    HeaderHandlerGuard guard(*this, QStringLiteral("NumberJudgesComboExit"));
    if (!guard.Entered())
        return;
    try {
        Edit43Exit();
        HeaderToScreen(CurrentHalf().NonComp);
        SetupMainWindowForRaceType();
    }
    LOG_CATCH(unit, 5257)
}

void TMainForm::ScoreBestComboExit()
{
    HeaderHandlerGuard guard(*this, QStringLiteral("ScoreBestComboExit"));
    if (!guard.Entered())
        return;
    try {
        const HeaderDataType& h = CurrentHalf().NonComp.Header;
        auto* best = Named<QComboBox>(*this, "ScoreBestCombo");
        auto* of = Named<QComboBox>(*this, "ScoreBestOfCombo");
        // Cross events use these combos for the competitors advancing and
        // the runs: nothing to check there.
        if (best && of && (IsHalfPipe(h) || IsSlopestyle(h) || IsBigAir(h)))
            SetComboText(best, CorrectedBestText(best->currentText(), of->currentText()));
        Edit43Exit();
        HeaderToScreen(CurrentHalf().NonComp);
        SetupMainWindowForRaceType();
    }
    LOG_CATCH(unit, 5258)
}

void TMainForm::HalfPAverageBoxClick() { ExitAndShowHeader(*this, QStringLiteral("HalfPAverageBoxClick"), 5259); }

void TMainForm::HalfPDropHiLowBoxClick() { ExitAndShowHeader(*this, QStringLiteral("HalfPDropHiLowBoxClick"), 5260); }

void TMainForm::SBOverwritePtsRangeCheckClick() { LayOut(*this, 5261); }

void TMainForm::PGSQualifyingRadioClick() { ExitAndLayOut(*this, QStringLiteral("PGSQualifyingRadioClick"), 5262); }

void TMainForm::PGSPSLRadioClick() { ExitAndLayOut(*this, QStringLiteral("PGSPSLRadioClick"), 5263); }

void TMainForm::SCEvent1ComboChange()
{
    HeaderHandlerGuard guard(*this, QStringLiteral("SCEvent1ComboChange"));
    if (!guard.Entered())
        return;
    try {
        if (LoadingRace())
            return;
        ScreenToHeader(CurrentHalf().NonComp);
        SetupMainWindowForRaceType();
    }
    LOG_CATCH(unit, 5265)
}
