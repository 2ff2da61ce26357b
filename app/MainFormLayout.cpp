// The per-discipline layout of the main window applied to its controls and
// menu items, its title and the EET menu captions.
#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "app/AboutBox.h"
#include "app/HeaderSheets.h"
#include "app/MainForm.h"
#include "app/MainFormViews.h"
#include "app/logic/MainWindowLayout.h"
#include "core/CompetitorLists.h"
#include "core/CoreHooks.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "timing/devices/TimingTestForm.h"

namespace {

const char* const unit = "DORODaz";

// A control of the window by name: the sheets' own table first, then the
// rest of the window.
template <typename T>
T* Named(const TMainForm& form, const QString& name)
{
    if (auto* control = qobject_cast<T*>(form.HeaderControl(name)))
        return control;
    return form.findChild<T*>(name);
}

QString ComboText(const TMainForm& form, const char* name)
{
    if (auto* combo = Named<QComboBox>(form, QLatin1String(name)))
        return combo->currentText();
    return QString();
}

bool Checked(const TMainForm& form, const char* name)
{
    auto* box = Named<QAbstractButton>(form, QLatin1String(name));
    return box && box->isChecked();
}

QString CheckedButtonText(const TMainForm& form, const char* groupName)
{
    if (auto* group = Named<QButtonGroup>(form, QLatin1String(groupName)))
        if (QAbstractButton* b = group->checkedButton())
            return b->text();
    return QString();
}

void SetCaption(QObject* target, const QString& caption)
{
    if (auto* label = qobject_cast<QLabel*>(target))
        label->setText(caption);
    else if (auto* box = qobject_cast<QGroupBox*>(target))
        box->setTitle(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(target))
        button->setText(caption);
    else if (auto* action = qobject_cast<QAction*>(target))
        action->setText(caption);
    else if (auto* menu = qobject_cast<QMenu*>(target))
        menu->setTitle(caption);
}

// The window's controls and menu items by name, gathered in one pass: the
// layout names some four hundred of them, and a search of the window for
// each would cost more than the rest of the refresh.
class NamedTargets {
public:
    explicit NamedTargets(const TMainForm& form)
    {
        const QList<QObject*> all = form.findChildren<QObject*>();
        byName_.reserve(all.size());
        for (QObject* o : all) {
            const QString name = o->objectName();
            if (name.isEmpty())
                continue;
            // A widget wins over a menu item or a button group of the same
            // name; the first of each kind found is the one used, as a
            // search by name would find it.
            Entry& e = byName_[name];
            if (auto* w = qobject_cast<QWidget*>(o)) {
                if (!e.widget)
                    e.widget = w;
            } else if (auto* a = qobject_cast<QAction*>(o)) {
                if (!e.action)
                    e.action = a;
            } else if (auto* g = qobject_cast<QButtonGroup*>(o)) {
                if (!e.group)
                    e.group = g;
            }
        }
    }
    // A widget, or else a menu item; a sub-menu is shown and enabled
    // through its menu item.
    QObject* Target(const QString& name) const
    {
        const auto it = byName_.constFind(name);
        if (it == byName_.cend())
            return nullptr;
        if (it->widget) {
            if (auto* menu = qobject_cast<QMenu*>(it->widget))
                return menu->menuAction();
            return it->widget;
        }
        return it->action;
    }
    template <typename T>
    T* Widget(const QString& name) const
    {
        const auto it = byName_.constFind(name);
        return it == byName_.cend() ? nullptr : qobject_cast<T*>(it->widget);
    }
    QButtonGroup* Group(const QString& name) const
    {
        const auto it = byName_.constFind(name);
        return it == byName_.cend() ? nullptr : it->group;
    }

private:
    struct Entry {
        QWidget* widget = nullptr;
        QAction* action = nullptr;
        QButtonGroup* group = nullptr;
    };
    QHash<QString, Entry> byName_;
};

}  // namespace

MainWindowLayoutInput LayoutInputOf(const TMainForm& form, const RaceType& race)
{
    MainWindowLayoutInput in;
    in.Header = race.Sexes[race.CurrentSex].NonComp.Header;
    in.CurrentSex = race.CurrentSex;
    in.ShownEvent = ShownEventIndex();
    in.SCEvent1Text = ComboText(form, "SCEvent1Combo");
    in.SCEvent2Text = ComboText(form, "SCEvent2Combo");
    in.NumSTText = ComboText(form, "NumSTCombo");
    in.SBOverwritePtsRangeChecked = Checked(form, "SBOverwritePtsRangeCheck");
    in.USCSAChecked = Checked(form, "USCSACheckBox");
    // The printing timer box open, or a timer that prints (CP 540, Timy,
    // REI2) set in the timing set-up window.
    if (TTimingTestForm* timing = TimingTestForm()) {
        in.PrintingTimerOpen = timing->Ports.PtbLink.IsOpen();
        in.TimerCanPrint = timing->CP540() || timing->TIMY() || timing->REI2();
    }
    return in;
}

void ApplyLayout(TMainForm& form, const MainWindowLayout& layout)
{
    const NamedTargets named(form);
    for (auto it = layout.Visible.cbegin(); it != layout.Visible.cend(); ++it) {
        QObject* t = named.Target(it.key());
        if (auto* w = qobject_cast<QWidget*>(t)) {
            if (w->isHidden() == it.value())
                w->setVisible(it.value());
        } else if (auto* a = qobject_cast<QAction*>(t)) {
            a->setVisible(it.value());
        }
    }
    for (auto it = layout.Enabled.cbegin(); it != layout.Enabled.cend(); ++it) {
        QObject* t = named.Target(it.key());
        if (auto* w = qobject_cast<QWidget*>(t))
            w->setEnabled(it.value());
        else if (auto* a = qobject_cast<QAction*>(t))
            a->setEnabled(it.value());
    }
    for (auto it = layout.Captions.cbegin(); it != layout.Captions.cend(); ++it)
        if (QObject* t = named.Target(it.key()))
            SetCaption(t, it.value());
    for (auto it = layout.Texts.cbegin(); it != layout.Texts.cend(); ++it)
        if (auto* edit = named.Widget<QLineEdit>(it.key()))
            if (edit->text() != it.value())
                edit->setText(it.value());
    for (auto it = layout.ItemIndexes.cbegin(); it != layout.ItemIndexes.cend(); ++it) {
        if (auto* radios = named.Widget<TRadioGroup>(it.key())) {
            if (radios->ItemIndex() != it.value())
                radios->SetItemIndex(it.value());
        } else if (QButtonGroup* group = named.Group(it.key())) {
            if (QAbstractButton* b = group->button(it.value()))
                if (!b->isChecked())
                    b->setChecked(true);
        } else if (auto* combo = named.Widget<QComboBox>(it.key())) {
            if (combo->currentIndex() != it.value() && it.value() < combo->count())
                combo->setCurrentIndex(it.value());
        }
    }
    // Controls are placed by the sheets' layouts, so the layout sets no
    // pixel positions.
}

void TMainForm::SetupMainWindowForRaceType()
{
    // The layout sets controls whose handlers may show the header again,
    // which ends in this routine: the inner call has nothing to add.
    static bool running = false;
    if (running)
        return;
    running = true;
    try {
        const RaceType& race = Race();
        ApplyLayout(*this, LayoutFor(LayoutInputOf(*this, race)));
        UpdateEETMenuCaptions();
        SetMainWindowTitle();
    }
    LOG_CATCH(unit, 4101)
    running = false;
}

void TMainForm::SetMainWindowTitle()
{
    try {
        QString versionLabel;
        QString revision;
        if (TAboutBox* about = AboutBox()) {
            if (about->Version)
                versionLabel = about->Version->text();
            revision = about->RevisionString();
        }
        setWindowTitle(WindowTitleFor(Defaults().CurrentRace, versionLabel, revision));
        ShowCompetitorCount();
    }
    LOG_CATCH(unit, 4102)
}

void TMainForm::UpdateEETMenuCaptions() { ::UpdateEETMenuCaptions(Race()); }

// ================================================================ views

void MainFormViews::HeaderToScreen(NonCompType& nonComp) { form_.HeaderToScreen(nonComp); }

void MainFormViews::LoadPointsLists() { form_.LoadPointsLists(); }

QString MainFormViews::SportItemText() const { return CheckedButtonText(form_, "SportGroup"); }

QString MainFormViews::RaceKindItemText() const { return CheckedButtonText(form_, "RaceTypeGroup"); }

void MainFormViews::SetEETMenuCaption(int n, const QString& caption)
{
    if (n < 1 || n > 10)
        return;
    // The menu is made with the window: its items are looked up once.
    if (!eetItemsFound_) {
        for (int i = 1; i <= 10; ++i)
            eetItems_[i - 1] = form_.findChild<QAction*>(QStringLiteral("N%1unused1").arg(i));
        eetItemsFound_ = true;
    }
    if (QAction* a = eetItems_[n - 1])
        a->setText(caption);
}
