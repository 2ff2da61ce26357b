// The controls of the main window's set-up sheets: header, run data,
// officials, factors and points lists, intermediates and speed traps, live
// results and FIS Live. Controls carry the object names the rest of the
// program finds them by; the handlers are connected elsewhere.
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <algorithm>

#include "app/HeaderSheets.h"
#include "app/MainForm.h"
#include "app/logic/HeaderTransfer.h"
#include "core/CoreHooks.h"
#include "core/ErrorLog.h"

namespace {

// Handed to LOG_CATCH, together with a number, at the end of BuildHeaderSheets.
const char* const unit = "Main";

// NameCombo chooses between this hint and the forerunner one by its official flag, so judges and
// jury members get this text too.
const QString OfficialHint = QStringLiteral("Last, First (NAT)   or pick from list as last name is entered");
const QString ForerunnerHint =
    QStringLiteral("Last, First (NAT)  nation will move automatically or accept default nation");
// Goes on the elevation, course length and halfpipe edits as a tooltip. It is display text only;
// the edits themselves convert nothing.
const QString FeetHint = QStringLiteral("enter as nnnnF to convert from feet to meters");
const QString FahrenheitHint = QStringLiteral("to convert from fahrenheit enter as nnF");
const QString CopyHint = QStringLiteral("Copy from other sex");
const QString SelectorHint = QStringLiteral("Select from drop down list");
// The widest an edit or combo box of the sheets grows.
constexpr int FieldWidth = 260;

// Editable and Shown both give the combo a line edit, so setEditText can show a text that is not
// among the items. List has no line edit, so lineEdit() is null there and the combo can show
// nothing but one of its items.
enum class ComboStyle {
    Editable,  // any text may be typed
    Shown,     // shows any text it is given, but nothing can be typed
    List,      // shows only its items
};

// Companions (a field's caption and copy button) hidden and shown with it.
class FollowVisibility : public QObject {
public:
    // Being a child of source, the filter is deleted together with the field it watches, so
    // callers need not keep the pointer that new returns.
    FollowVisibility(QWidget* source, QList<QWidget*> companions) : QObject(source)
    {
        // The companions are held as QPointer, which turns null when its widget is deleted. The
        // filter does not own them, and they may go before the source does.
        for (QWidget* w : companions)
            companions_ << w;
        source->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // ShowToParent and HideToParent come when the field itself is shown or hidden, even while
        // its tab is not the current one. The plain Show and Hide events also come when a tab is
        // switched, so reacting to those would change the companions at the wrong times.
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
            const bool visible = event->type() == QEvent::ShowToParent;
            // A companion's state is set just at these events. If it is hidden on its own, it
            // stays so until the field is next shown.
            for (QWidget* w : companions_)
                if (w)
                    w->setVisible(visible);
        }
        // The event is passed on and not swallowed, so the field still handles its own showing and
        // hiding.
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QPointer<QWidget>> companions_;
};

// The most characters a user may type into a field. A longer stored text is
// still shown whole (the transfer widens the limit to it), so showing a
// record never cuts a field.
void LimitTyping(QLineEdit* edit, int maxLength) { edit->setMaxLength(maxLength); }

// Makes the controls and registers every named one.
class Maker {
public:
    // Keeps a reference, not a copy, so the control registry has to outlive the Maker.
    // BuildHeaderSheets meets this with a Maker that is a local variable and a registry that
    // belongs to the form.
    explicit Maker(HeaderSheetControls& controls) : controls_(controls) {}

    // Gives back the same pointer, typed, so that a control can be made, named and placed inside
    // one Row call. An empty or null name leaves it without object name and unregistered; that is
    // how captions nobody looks up are made.
    template <typename T>
    T* Named(T* w, const char* name)
    {
        if (name && *name) {
            // The name is set before Add, because Add is given the widget alone and has no other
            // way to learn what it is called.
            w->setObjectName(QLatin1String(name));
            controls_.Add(w);
        }
        return w;
    }

    QLabel* Label(QWidget* parent, const char* name, const QString& text)
    {
        return Named(new QLabel(text, parent), name);
    }
    // A maxLength of 0 means no limit of its own, which leaves QLineEdit's default of 32767
    // characters. An empty hint leaves the edit without tooltip.
    QLineEdit* Edit(QWidget* parent, const char* name, int maxLength = 0, const QString& hint = QString())
    {
        auto* e = Named(new QLineEdit(parent), name);
        e->setMaximumWidth(FieldWidth);
        if (maxLength > 0)
            LimitTyping(e, maxLength);
        if (!hint.isEmpty())
            e->setToolTip(hint);
        return e;
    }
    // Common base of the drop-downs: it starts with nothing selected and no text, whatever items
    // it gets. The order inside matters, since the line edit exists only after setEditable(true).
    QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items = {},
                     ComboStyle style = ComboStyle::Editable)
    {
        auto* c = Named(new QComboBox(parent), name);
        c->setMaximumWidth(FieldWidth);
        c->setEditable(style != ComboStyle::List);
        // Without NoInsert, pressing Enter in an editable combo would add the typed text to its
        // list.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->addItems(items);
        // Adding items to an empty combo selects the first one. Going back to -1 keeps a fresh
        // sheet from looking as if that item had been chosen.
        c->setCurrentIndex(-1);
        // The line edit is made read-only and the combo is left enabled, so its list still opens
        // and a text set by the program still shows.
        if (style == ComboStyle::Shown)
            c->lineEdit()->setReadOnly(true);
        if (c->isEditable())
            c->setEditText(QString());
        return c;
    }
    // An edit that hides what is typed.
    QLineEdit* Password(QWidget* parent, const char* name)
    {
        QLineEdit* e = Edit(parent, name);
        // Masks the display only; text() still returns what was typed, so it must not be copied
        // into a visible control or a log.
        e->setEchoMode(QLineEdit::Password);
        return e;
    }
    // A person's name. Officials, judges and jury take at most 26
    // characters; the judges' drop-downs show the standard number of items.
    QComboBox* NameCombo(QWidget* parent, const char* name, bool official, bool judge = false)
    {
        // Builds on Combo with no items and the Editable style, so a line edit is sure to exist
        // for the length limit further down.
        QComboBox* c = Combo(parent, name);
        // Lifts the FieldWidth limit that Combo has just set, since 26 characters of the
        // fixed-pitch font may need more than 260 pixels.
        c->setMaximumWidth(QWIDGETSIZE_MAX);
        QFont font(QStringLiteral("Courier New"));
        // Where Courier New is not installed, the style hint makes Qt look for another fixed-pitch
        // font, so that columns in the names still line up.
        font.setStyleHint(QFont::Monospace);
        c->setFont(font);
        // A QComboBox shows 10 items by default. Officials and forerunners get 20, judges stay at
        // the default.
        if (!judge)
            c->setMaxVisibleItems(20);
        c->setToolTip(official ? OfficialHint : ForerunnerHint);
        // Forerunners are left out here, so their names have no 26 character limit.
        if (official)
            LimitTyping(c->lineEdit(), 26);
        // Asks for room for 26 characters even while the list is empty, so the name fields do not
        // start narrow and jump in width once names are loaded.
        c->setMinimumContentsLength(26);
        return c;
    }
    QCheckBox* Check(QWidget* parent, const char* name, const QString& caption)
    {
        return Named(new QCheckBox(caption, parent), name);
    }
    // The number of columns sets how the items are laid out, not how many there are; the index of
    // an item follows the order of the list.
    TRadioGroup* Radio(QWidget* parent, const char* name, const QString& caption, const QStringList& items,
                       int columns = 1)
    {
        auto* r = new TRadioGroup(QLatin1String(name), caption, items, columns, parent);
        // TRadioGroup takes its name in the constructor, so the group goes straight to the
        // registry and not through Named. There is no check for an empty name here, so a group has
        // to be given one.
        controls_.Add(r);
        return r;
    }
    QDateEdit* Date(QWidget* parent, const char* name)
    {
        auto* d = Named(new QDateEdit(parent), name);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("MMM d, yyyy"));
        // Year 100 is the lowest that QDateEdit accepts. Its default minimum lies in 1752, and a
        // date below the minimum is pulled up to it instead of being shown as it is.
        d->setMinimumDate(QDate(100, 1, 1));
        return d;
    }
    // The format also decides what can be entered: the run sheets pass HH:mm:ss, while the live
    // results pass HH:mm and so offer no seconds.
    QTimeEdit* Time(QWidget* parent, const char* name, const QString& format)
    {
        auto* t = Named(new QTimeEdit(parent), name);
        t->setDisplayFormat(format);
        return t;
    }
    QPushButton* Button(QWidget* parent, const char* name, const QString& caption, bool enabled = true)
    {
        auto* b = Named(new QPushButton(caption, parent), name);
        b->setEnabled(enabled);
        return b;
    }
    // A small button beside a field; copy buttons wait for the copy commands.
    QToolButton* SpeedButton(QWidget* parent, const char* name, const QString& caption, const QString& hint,
                             bool enabled)
    {
        auto* b = Named(new QToolButton(parent), name);
        b->setText(caption);
        b->setToolTip(hint);
        b->setEnabled(enabled);
        return b;
    }
    QToolButton* CopyButton(QWidget* parent, const char* name)
    {
        return SpeedButton(parent, name, QStringLiteral("<"), CopyHint, false);
    }
    QGroupBox* Group(QWidget* parent, const char* name, const QString& caption)
    {
        return Named(new QGroupBox(caption, parent), name);
    }

private:
    HeaderSheetControls& controls_;
};

// A grid row: caption, then the controls.
void Row(QGridLayout* g, int row, QWidget* caption, std::initializer_list<QWidget*> fields, int column = 0)
{
    // A null caption leaves its cell empty but the fields still begin at column + 1, so options
    // without a caption line up with the fields above them.
    if (caption)
        g->addWidget(caption, row, column);
    // With column 2 the caption goes to grid column 2 and the first field to 3. Two calls with the
    // same row, one at column 0 and one at 2, thus put two pairs on one line, as the weather box
    // does.
    int c = column + 1;
    for (QWidget* f : fields) {
        // A null field is skipped but still counts as a column, so what follows keeps its place.
        // The Packet Assembler row relies on this for its absent number edit.
        if (f)
            g->addWidget(f, row, c);
        ++c;
    }
}

// Packs several widgets into one grid cell, so they do not widen the grid's other columns. The
// widgets may be made with another parent; addWidget moves them under the new box, which then owns
// them.
QWidget* HBox(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* x : widgets)
        l->addWidget(x);
    // The stretch takes up the spare width, so the widgets stay together at the left of the cell.
    l->addStretch(1);
    return w;
}

QScrollArea* Scrolled(QWidget* parent, QWidget* content, const char* name)
{
    // The area gets an object name but is not entered in the control registry. The content must
    // already have its layout when it is handed over, which is why the builders return a finished
    // panel.
    auto* area = new QScrollArea(parent);
    area->setObjectName(QLatin1String(name));
    // Lets the content grow with the area. Without it the panel would stay at its size hint, and
    // the stretches in its layouts would have nothing to share out.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // From here on the area owns the content, which is moved under its viewport; the parent the
    // panel was made with no longer counts.
    area->setWidget(content);
    return area;
}

// A plain widget with the name it is found by: a sheet, or the panel that
// holds a sheet's controls.
QWidget* NamedWidget(QWidget* parent, const char* name)
{
    // Unlike the controls from Maker, this widget is not registered; it can be found by object
    // name only.
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

QVBoxLayout* SheetLayout(QWidget* sheet)
{
    // A widget can hold just one layout, so a sheet must come with a QVBoxLayout or with none. An
    // existing one is reused, and what it already holds stays below the panel that
    // BuildHeaderSheets inserts at position 0.
    if (auto* l = qobject_cast<QVBoxLayout*>(sheet->layout()))
        return l;
    auto* l = new QVBoxLayout(sheet);
    return l;
}

// ---------------------------------------------------------------- header sheet

QWidget* BuildHeader(Maker& m, QWidget* sheet, QGroupBox* additionalOptions)
{
    // The sheet is filled in two parts: race options and codes side by side in "columns", the
    // organisation data below them. Boxes for special events are made here too and start hidden,
    // so their controls can be found by name before they are ever shown.
    auto* panel = NamedWidget(sheet, "HeaderPanel");
    auto* sheetLayout = new QVBoxLayout(panel);
    auto* columns = new QHBoxLayout;
    sheetLayout->addLayout(columns);

    // ---- race and discipline
    auto* left = new QVBoxLayout;
    auto* race = new QGridLayout;
    Row(race, 0, m.Label(panel, "", QStringLiteral("Race Name")), {m.Edit(panel, "Edit3")});
    left->addLayout(race);
    auto* kinds = new QHBoxLayout;
    TRadioGroup* sport = m.Radio(panel, "SportGroup", QStringLiteral("Discipline"), DisciplineItems());
    // No discipline is chosen yet, hence the -1. Two columns keep the event list short enough to
    // stand beside the disciplines.
    TRadioGroup* events = m.Radio(panel, "RaceTypeGroup", QStringLiteral("Event"), EventItemsFor(-1), 2);
    // A fixed height keeps the options below from moving when the group is given a longer or
    // shorter list of events.
    events->setFixedHeight(178);
    kinds->addWidget(sport, 0, Qt::AlignTop);
    kinds->addWidget(events, 1, Qt::AlignTop);
    left->addLayout(kinds);

    auto* options = new QGridLayout;
    // The row counter of the grid being filled; it is set back to 0 for each later grid that uses
    // it. A new line can be put in anywhere without renumbering, as long as its call uses r++.
    int r = 0;
    Row(options, r++, m.Label(panel, "", QStringLiteral("Race Level")),
        {m.Combo(panel, "ComboBox20", RaceLevelItems(), ComboStyle::List),
         m.Check(panel, "ScoredCheckBox", QStringLiteral("Scored"))});
    // Has no caption, so the combo lands directly below the race level one.
    Row(options, r++, nullptr, {m.Combo(panel, "SnowboardLevelCombo", SnowboardLevelItems(), ComboStyle::List)});
    // The two captions and two edits share one cell through HBox. As separate fields they would
    // take four grid columns and push the whole options grid wider.
    Row(options, r++, nullptr,
        {m.Check(panel, "SBOverwritePtsRangeCheck", QStringLiteral("Overwrite Pts Range")),
         HBox(panel, {m.Label(panel, "Label167", QStringLiteral("Max Pts")), m.Edit(panel, "SBPointsMaxEdit"),
                      m.Label(panel, "Label168", QStringLiteral("Min Pts")), m.Edit(panel, "SBPointsMinEdit")})});
    Row(options, r++, nullptr,
        {m.Check(panel, "TTRCheckBox", QStringLiteral("TTR Event")),
         m.Check(panel, "SwapSnowboardFreeskiCheckBox", QStringLiteral("Swap Snowboard / Freeski"))});
    // The send button starts disabled, the "?" button beside it enabled.
    Row(options, r++, nullptr,
        {m.Check(panel, "USCSACheckBox", QStringLiteral("USCSA Event")),
         HBox(panel, {m.SpeedButton(panel, "SpeedButton33", QStringLiteral("?"), QString(), true),
                      m.Button(panel, "SendUSCSAButton", QStringLiteral("Send Results to USCSA"), false)})});
    Row(options, r++, nullptr,
        {m.Check(panel, "TelemarkCheckBox", QStringLiteral("Telemark Event")),
         HBox(panel, {m.Check(panel, "ParaEventCheckBox", QStringLiteral("Para Event")),
                      m.SpeedButton(panel, "ParaEventButton", QStringLiteral("?"), QString(), true)})});
    left->addLayout(options);
    auto* xc = new QGridLayout;
    // This grid uses fixed row numbers: the radio group at row 0 across four columns, the distance
    // at 1 and the question at 2.
    xc->addWidget(m.Radio(panel, "ClassicOrFree", QString(), ClassicOrFreeItems(), 2), 0, 0, 1, 4);
    Row(xc, 1, m.Label(panel, "Label139", QStringLiteral("Distance")),
        {m.Edit(panel, "XCDistanceEdit"), m.Label(panel, "Label140", QStringLiteral("km"))});
    xc->addWidget(m.Label(panel, "Label108", QStringLiteral("Which is first?")), 2, 0, 1, 3);
    left->addLayout(xc);
    left->addStretch(1);
    columns->addLayout(left);

    // ---- codes, course and event settings
    auto* middle = new QVBoxLayout;
    auto* codes = new QGridLayout;
    r = 0;
    // One caption and one field a row (the male and female codes of a
    // masters race side by side), so the two columns of the sheet fit the
    // window's opening width.
    Row(codes, r++, m.Label(panel, "", QStringLiteral("Race Date")), {m.Date(panel, "DateTimePicker1")});
    Row(codes, r++, m.Label(panel, "", QStringLiteral("Race Fee")), {m.Edit(panel, "Edit5")});
    // Three widgets serve one or two codes: the plain edit and, beside it, a caption and edit for
    // the female code. The caption names both sides, so it makes sense only while the second edit
    // is shown.
    Row(codes, r++, m.Label(panel, "Label54", QStringLiteral("USSA Code")),
        {m.Edit(panel, "Edit7"),
         HBox(panel, {m.Label(panel, "MastersRaceCodeLabel", QStringLiteral("<--Male   Female-->")),
                      m.Edit(panel, "USSARaceCodeFemaleEdit")})});
    Row(codes, r++, m.Label(panel, "Label55", QStringLiteral("USSA Penalty to Apply")),
        {m.Edit(panel, "Edit8"), m.Label(panel, "Label141", QStringLiteral("(override penalty)"))});
    // The limit of 4 applies to typing; as LimitTyping says, a longer stored code is still shown
    // whole.
    Row(codes, r++, m.Label(panel, "Label56", QStringLiteral("FIS Code")), {m.Edit(panel, "FISCodeEdit", 4)});
    Row(codes, r++, m.Label(panel, "Label57", QStringLiteral("FIS Penalty to Apply")), {m.Edit(panel, "Edit10")});
    Row(codes, r++, m.Label(panel, "Label51", QStringLiteral("# in Top Seed")), {m.Combo(panel, "ComboBox22")});
    Row(codes, r++, m.Label(panel, "Label164", QStringLiteral("# to Reverse 2nd Run")),
        {m.Combo(panel, "ReverseCombo")});
    // The 0 passed here is the length limit, meaning none; it has nothing to do with the 0 that
    // the hint lets the user enter.
    Row(codes, r++, m.Label(panel, "Label104", QStringLiteral("# Qualify 2nd Run")),
        {m.Edit(panel, "Edit53", 0, QStringLiteral("Give the max number to qualify for the 2nd run, 0 for n/a"))});
    middle->addLayout(codes);

    auto* course = new QGridLayout;
    r = 0;
    Row(course, r++, m.Label(panel, "Label58", QStringLiteral("Course Name")), {m.Edit(panel, "Edit4")});
    // The cross-country course figures share the elevation rows.
    const auto elevation = [&](const char* label, const QString& caption, QWidget* alpine, const char* xcName,
                               const char* meters) {
        // Both figures go into one cell under the same caption and unit, and both are created
        // visible, so one has to be hidden by name for the row to read properly. Capturing r by
        // reference makes each call take the next row: after the course name at 0, the three calls
        // fill rows 1, 2 and 3, and the length follows at 4.
        Row(course, r++, m.Label(panel, label, caption),
            {HBox(panel, {alpine, m.Edit(panel, xcName), m.Label(panel, meters, QStringLiteral("Meters"))})});
    };
    elevation("Label59", QStringLiteral("Start Elevation"), m.Edit(panel, "Edit11", 0, FeetHint), "XCHDEdit",
              "Label64");
    elevation("Label60", QStringLiteral("Finish Elevation"), m.Edit(panel, "Edit12", 0, FeetHint), "XCMCEdit",
              "Label65");
    // The alpine side is a label here and not an edit, so the drop can be shown but not typed. The
    // cross-country figure in the same row stays an edit.
    elevation("Label61", QStringLiteral("Vertical Drop"), m.Label(panel, "Label68", QString()), "XCTCEdit", "Label66");
    Row(course, r++, m.Label(panel, "Label62", QStringLiteral("Length")),
        {HBox(panel, {m.Edit(panel, "Edit27", 0, FeetHint), m.Label(panel, "Label67", QStringLiteral("Meters"))})});
    Row(course, r++, m.Label(panel, "", QStringLiteral("Homologation Nr.")), {m.Edit(panel, "Edit51")});
    middle->addLayout(course);

    // The second course of an alpine combined.
    QGroupBox* ac = m.Group(panel, "ACbox", QStringLiteral("Additional AC Data"));
    auto* acGrid = new QGridLayout(ac);
    r = 0;
    // The Shown style lets the program display an event text that is missing from the list, while
    // the user can pick only from the list.
    Row(acGrid, r++, m.Label(ac, "", QStringLiteral("1st Event")),
        {m.Combo(ac, "SCEvent1Combo", CombinedEventItems(), ComboStyle::Shown)});
    Row(acGrid, r++, m.Label(ac, "", QStringLiteral("2nd Event")),
        {m.Combo(ac, "SCEvent2Combo", CombinedEventItems(), ComboStyle::Shown)});
    Row(acGrid, r++, m.Label(ac, "", QStringLiteral("Course Name")), {m.Edit(ac, "Edit84")});
    Row(acGrid, r++, m.Label(ac, "", QStringLiteral("Start Elevation")), {m.Edit(ac, "Edit85", 0, FeetHint)});
    Row(acGrid, r++, m.Label(ac, "", QStringLiteral("Finish Elevation")), {m.Edit(ac, "Edit86", 0, FeetHint)});
    // Starts empty; like the drop of the first course, it is a label and takes no input.
    Row(acGrid, r++, m.Label(ac, "", QStringLiteral("Vertical Drop")), {m.Label(ac, "Label177", QString())});
    Row(acGrid, r++, m.Label(ac, "Label180", QStringLiteral("Length")),
        {HBox(ac, {m.Edit(ac, "Edit88", 0, FeetHint), m.Label(ac, "Label181", QStringLiteral("Meters"))})});
    Row(acGrid, r++, m.Label(ac, "", QStringLiteral("Homologation Nr.")), {m.Edit(ac, "Edit87")});
    QLabel* link = m.Label(ac, "AlpineCombinedLinkLabel", QStringLiteral("click here"));
    // The hand cursor is what makes this plain label look clickable. It holds no hyperlink, so Qt
    // will not report a link being activated.
    link->setCursor(Qt::PointingHandCursor);
    acGrid->addWidget(link, r++, 1);
    // A hidden box takes no room in the layout, so the settings below it move up until it is
    // shown.
    ac->setVisible(false);
    middle->addWidget(ac);

    // Parallel events.
    QGroupBox* pgs = m.Group(panel, "PGSBox", QStringLiteral("PGS \\ PSL Options"));
    auto* pgsLayout = new QGridLayout(pgs);
    // The box is two columns wide, and both radio groups span it, at rows 0 and 2, with the number
    // to qualify between them.
    pgsLayout->addWidget(m.Radio(pgs, "PGSQualifyingRadio", QString(), PGSQualifyingItems()), 0, 0, 1, 2);
    Row(pgsLayout, 1, m.Label(pgs, "", QStringLiteral("# to Qualify")),
        {m.Combo(pgs, "PGSNumQualifyCombo", PGSNumQualifyItems(), ComboStyle::List)});
    pgsLayout->addWidget(m.Radio(pgs, "PGSPSLRadio", QString(), PGSPSLItems(), 2), 2, 0, 1, 2);
    pgs->setVisible(false);
    middle->addWidget(pgs);

    // Judged and cross events.
    auto* judged = new QGridLayout;
    r = 0;
    judged->addWidget(m.Label(panel, "Label105", QStringLiteral("Snowboard")), r++, 0, 1, 2);
    Row(judged, r++, m.Label(panel, "Label106", QStringLiteral("Number of Rounds")),
        {m.Combo(panel, "NumberRoundsCombo", DesignRoundItems(), ComboStyle::List)});
    Row(judged, r++, m.Label(panel, "Label107", QStringLiteral("Current Round")),
        {m.Combo(panel, "CurrentRoundCombo", CurrentRoundItems(), ComboStyle::List)});
    // One combo serves two meanings, so two captions sit in its caption cell: judges for judged
    // events, competitors in a heat for cross events. Both are registered, so the one that does
    // not apply can be hidden by name.
    Row(judged, r++,
        HBox(panel, {m.Label(panel, "Label109", QStringLiteral("Number of Judges")),
                     m.Label(panel, "Label136", QStringLiteral("# competitors in each heat"))}),
        {m.Combo(panel, "NumberJudgesCombo", JudgeCountItems(), ComboStyle::Shown)});
    // The same sharing of a row. With the first caption it reads "Score is Best ... of ... Runs";
    // with the second, the first combo alone holds the number that advance, and the other parts
    // have names so that they can be hidden.
    Row(judged, r++,
        HBox(panel, {m.Label(panel, "Label110", QStringLiteral("Score is Best")),
                     m.Label(panel, "Label137", QStringLiteral("# that advance from each heat"))}),
        {HBox(panel, {m.Combo(panel, "ScoreBestCombo", BestItems(), ComboStyle::Shown),
                      m.Label(panel, "Label111", QStringLiteral("of")),
                      m.Combo(panel, "ScoreBestOfCombo", BestOfItems(), ComboStyle::Shown),
                      m.Label(panel, "Label112", QStringLiteral("Runs"))})});
    judged->addWidget(m.Check(panel, "CheckBox2", QStringLiteral("Consolation heat in final round")), r++, 0, 1, 2);
    judged->addWidget(m.Check(panel, "BXBestCheckBox", QStringLiteral("BX/SX Qualifier by Best of Two")), r++, 0, 1, 2);
    QLabel* bxInfo = m.Label(panel, "BXInfoLabel", QString());
    // The label starts without text. The minimum size reserves its room, so the sheet does not
    // move when the information is filled in.
    bxInfo->setMinimumSize(300, 70);
    bxInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    judged->addWidget(bxInfo, r++, 0, 1, 2);
    middle->addLayout(judged);

    // Halfpipe technical data.
    auto* pipe = new QGridLayout;
    r = 0;
    pipe->addWidget(m.Label(panel, "Label129", QStringLiteral("Technical Data")), r++, 0, 1, 3);
    Row(pipe, r++, m.Label(panel, "Label130", QStringLiteral("Inclination")),
        {m.Edit(panel, "Edit65"), m.Label(panel, "Label131", QStringLiteral("Degrees"))});
    Row(pipe, r++, m.Label(panel, "Label132", QStringLiteral("Length of Pipe")),
        {m.Edit(panel, "Edit66", 0, FeetHint), m.Label(panel, "Label133", QStringLiteral("Meters"))});
    Row(pipe, r++, m.Label(panel, "Label134", QStringLiteral("Width")),
        {m.Edit(panel, "Edit67", 0, FeetHint), m.Label(panel, "Label135", QStringLiteral("Meters"))});
    middle->addLayout(pipe);

    // Slopestyle and big air.
    QGroupBox* ss = m.Group(panel, "SSBox", QStringLiteral("Slopestyle Technical Data"));
    auto* ssGrid = new QGridLayout(ss);
    r = 0;
    Row(ssGrid, r++, m.Label(ss, "", QStringLiteral("Jumps")),
        {m.Edit(ss, "Edit72"), m.Label(ss, "", QStringLiteral("Options per Table")), m.Edit(ss, "Edit73")});
    Row(ssGrid, r++, m.Label(ss, "", QStringLiteral("Rails")),
        {m.Edit(ss, "Edit74"), m.Label(ss, "", QStringLiteral("Options per Rail")), m.Edit(ss, "Edit75")});
    // Three pairs in one row take grid columns 0 to 5, while the two rows above use 0 to 3.
    Row(ssGrid, r++, m.Label(ss, "", QStringLiteral("Rail 1")),
        {m.Edit(ss, "Edit76"), m.Label(ss, "", QStringLiteral("Rail 2")), m.Edit(ss, "Edit77"),
         m.Label(ss, "", QStringLiteral("Rail 3")), m.Edit(ss, "Edit78")});
    ss->setVisible(false);
    middle->addWidget(ss);
    middle->addStretch(1);
    columns->addLayout(middle);
    columns->addStretch(1);

    // ---- organisation: below the two columns, in two pairs of columns of
    // its own, so the sheet fits the window's opening width.
    auto* right = new QVBoxLayout;
    auto* org = new QGridLayout;
    org->setHorizontalSpacing(12);
    // Takes the number of a caption and field pair, not a grid column: pair 0 uses grid columns 0
    // and 1, pair 1 uses 2 and 3. place(5, 0, ...) therefore leaves columns 2 and 3 of row 5 free
    // for the button box added directly to the grid.
    const auto place = [org](int row, int column, QWidget* caption, QWidget* field) {
        org->addWidget(caption, row, column * 2);
        // As wide as the edits, also while a drop-down is still empty.
        field->setMinimumWidth(200);
        org->addWidget(field, row, column * 2 + 1);
    };
    place(0, 0, m.Label(panel, "", QStringLiteral("Governing Body")), m.Edit(panel, "Edit43"));
    place(1, 0, m.Label(panel, "", QStringLiteral("Gov Body Abrev.")), m.Edit(panel, "Edit44", 4));
    place(2, 0, m.Label(panel, "", QStringLiteral("Country (3 chars)")), m.Edit(panel, "Edit45", 3));
    // Sits under pair 0 at row 3, where pair 1 has the ski area name, so the two halves of the
    // grid fill the same rows independently.
    org->addWidget(
        HBox(panel,
             {m.SpeedButton(panel, "SpeedButton29", QStringLiteral("Set to US Settings"), QString(), true),
              m.SpeedButton(panel, "SpeedButton30", QStringLiteral("Set to Canadian Settings"), QString(), true)}),
        3, 0, 1, 2);
    org->addWidget(HBox(panel, {m.Label(panel, "USSAImage", QString()), m.Label(panel, "ACAImage", QString())}), 4, 0,
                   1, 2);
    place(0, 1, m.Label(panel, "", QStringLiteral("State or Province")), m.Combo(panel, "ComboBox21"));
    place(1, 1, m.Label(panel, "", QStringLiteral("Division")), m.Combo(panel, "ComboBox23"));
    place(2, 1, m.Label(panel, "", QStringLiteral("Club Name")), m.Combo(panel, "ComboBox24"));
    place(3, 1, m.Label(panel, "", QStringLiteral("Ski Area Name")), m.Combo(panel, "ComboBox25"));
    place(4, 1, m.Label(panel, "", QStringLiteral("Timing Equipment")), m.Combo(panel, "ComboBox26"));
    place(5, 0, m.Label(panel, "Label155", QStringLiteral("Line at Bottom of Reports")),
          m.Edit(panel, "ExtraLineForReportEdit"));
    org->addWidget(HBox(panel, {m.Button(panel, "CanHideButton", QStringLiteral("Hide Non-Canadians")),
                                m.SpeedButton(panel, "CanHideHelpButton", QStringLiteral("CAN"), QString(), true)}),
                   5, 2, 1, 2);
    // Column 4 holds no widget. Giving it the stretch sends the spare width to the right of both
    // pairs instead of pulling them apart.
    org->setColumnStretch(4, 1);
    right->addLayout(org);
    QPushButton* copyHeader = m.Button(panel, "CopyHeaderButton", QStringLiteral("Copy Header"));
    copyHeader->setVisible(false);
    right->addWidget(copyHeader);

    // The note on the Canadian race code, shown while "USSA Code" has the
    // focus in a Canadian race.
    QGroupBox* note = m.Group(panel, "CanCodexInstructionsGroupBox", QStringLiteral("NOTE "));
    auto* noteLayout = new QVBoxLayout(note);
    // These labels are made without Maker, since nothing needs to find a single line of the note.
    for (const char* line : {"The ACA Code must be in a specific format for the race to be scored by Alpine Canada:",
                             "NATyy.9999    or     RECyy.9999", "where yy is the Season - ie 2010-11 would be 11",
                             "9999 is the 4 digit seuence number and would begin with a 5 if Female and 0 if Male.",
                             "For example:   NAT11.5015"})
        noteLayout->addWidget(new QLabel(QString::fromLatin1(line), note));
    // It keeps a position of its own, over the fields.
    note->adjustSize();
    note->setVisible(false);
    sheetLayout->addSpacing(10);
    sheetLayout->addLayout(right);
    sheetLayout->addStretch(1);

    // The judged events' "Additional Options" keep the position of their
    // own (moved by its L/R/U/D labels) over the sheet's fields.
    if (additionalOptions) {
        // Read before setParent, which moves a widget to 0, 0 of its new parent; read afterwards,
        // the box's own position would be lost.
        const QRect place = additionalOptions->geometry();
        additionalOptions->setParent(panel);
        if (auto* box = qobject_cast<QBoxLayout*>(additionalOptions->layout())) {
            // The checks are gathered in a layout of their own and go into the box as one item, so
            // they keep their order however the box is laid out.
            auto* judgedOptions = new QVBoxLayout;
            judgedOptions->addWidget(
                m.Check(additionalOptions, "HalfPAverageBox", QStringLiteral("Average Judge Scores")));
            // The doubled ampersand shows as a single one. A lone & in a caption marks a shortcut
            // letter and is not displayed.
            judgedOptions->addWidget(
                m.Check(additionalOptions, "HalfPDropHiLowBox", QStringLiteral("Drop High && Low")));
            judgedOptions->addWidget(
                m.Check(additionalOptions, "RankingsByHeatCheckBox", QStringLiteral("Rankings by heat")));
            // Index 0 puts the three checks above what the box already holds.
            box->insertLayout(0, judgedOptions);
        }
        // Keeps the position and lets the size grow but not shrink. For example, a box 150 wide
        // with a size hint of 180 becomes 180, while one 220 wide stays at 220. It has to follow
        // the insertion of the checks, since the size hint includes them.
        additionalOptions->setGeometry(place.x(), place.y(),
                                       std::max(place.width(), additionalOptions->sizeHint().width()),
                                       std::max(place.height(), additionalOptions->sizeHint().height()));
        // The box is in no layout and overlaps the fields, so it has to be on top of them to be
        // seen and clicked.
        additionalOptions->raise();
    } else {
        // Never without the box; the options still exist for the transfer.
        right->addWidget(m.Check(panel, "HalfPAverageBox", QStringLiteral("Average Judge Scores")));
        right->addWidget(m.Check(panel, "HalfPDropHiLowBox", QStringLiteral("Drop High && Low")));
        right->addWidget(m.Check(panel, "RankingsByHeatCheckBox", QStringLiteral("Rankings by heat")));
    }
    return panel;
}

// ---------------------------------------------------------------- run data sheet

QWidget* BuildRunData(Maker& m, QWidget* sheet)
{
    auto* panel = NamedWidget(sheet, "RunDataPanel");
    auto* layout = new QVBoxLayout(panel);

    QGroupBox* weather = m.Group(panel, "WeatherGroupBox", QString());
    auto* w = new QGridLayout(weather);
    Row(w, 0, m.Label(weather, "", QStringLiteral("Weather")), {m.Combo(weather, "ComboBox28")});
    // The 2 is the starting column: the snow caption goes to column 2 and its combo to 3, on the
    // same row as the weather.
    Row(w, 0, m.Label(weather, "Label71", QStringLiteral("Snow")), {m.Combo(weather, "ComboBox27")}, 2);
    Row(w, 1, m.Label(weather, "Label72", QStringLiteral("Temp. Start")),
        {m.Edit(weather, "Edit47", 0, FahrenheitHint)});
    Row(w, 1, m.Label(weather, "Label73", QStringLiteral("Temp. Finish")),
        {m.Edit(weather, "Edit46", 0, FahrenheitHint)}, 2);
    layout->addWidget(weather);

    auto* runs = new QHBoxLayout;
    // Builds the box of one run. The arguments are mostly plain strings, so two swapped names
    // still compile and would only show as a control found under the wrong name. A label is passed
    // just before the edit it belongs to, and "" marks a caption that is not registered.
    const auto run = [&](const char* boxName, const QString& caption, const char* start, const char* gatesLabel,
                         const char* gates, const char* directionsLabel, const char* directions,
                         const char* forerunnersLabel, const std::vector<std::pair<const char*, QString>>& forerunners,
                         const std::vector<const char*>& forerunnerLabels) {
        QGroupBox* box = m.Group(panel, boxName, caption);
        auto* g = new QGridLayout(box);
        int r = 0;
        // The run's figures take the letters' column and the names' first
        // one for their captions, so three runs side by side fit the
        // window's opening width.
        const auto figure = [&](QLabel* caption, QWidget* field) {
            // The caption covers columns 0 and 1 and the field stands in 2. Further down, a
            // forerunner's letter takes column 0 and the name covers 1 and 2, so both kinds of row
            // share three columns.
            g->addWidget(caption, r, 0, 1, 2);
            g->addWidget(field, r++, 2);
        };
        figure(m.Label(box, "", QStringLiteral("Start Time")), m.Time(box, start, QStringLiteral("HH:mm:ss")));
        figure(m.Label(box, gatesLabel, QStringLiteral("# of gates")), m.Edit(box, gates));
        figure(m.Label(box, directionsLabel, QStringLiteral("# of Direction Changes")), m.Edit(box, directions));
        g->addWidget(m.Label(box, forerunnersLabel, QStringLiteral("Forerunners")), r++, 0, 1, 3);
        for (size_t i = 0; i < forerunners.size(); ++i) {
            // An empty label list means that the letters are not registered. A list that is not
            // empty is read at the same index as the forerunners, so it must be at least as long.
            g->addWidget(m.Label(box, forerunnerLabels.empty() ? "" : forerunnerLabels[i], forerunners[i].second), r,
                         0);
            // The false asks for a forerunner field: other hint, no length limit, 20 visible
            // items.
            g->addWidget(m.NameCombo(box, forerunners[i].first, false), r++, 1, 1, 2);
        }
        // After the loop r is the first free row, which takes the spare height, so the rows above
        // stay close together.
        g->setRowStretch(r, 1);
        // The first run has ten forerunners and the others five. Aligned to the top, each box
        // keeps its own height instead of being stretched to the tallest.
        runs->addWidget(box, 0, Qt::AlignTop);
    };
    const QString letters = QStringLiteral("ABCDEFGHIJ");
    static const char* run1Names[] = {"ComboBox39", "ComboBox40", "ComboBox41", "ComboBox42", "ComboBox43",
                                      "ComboBox44", "ComboBox45", "ComboBox46", "ComboBox47", "ComboBox48"};
    static const char* run1Labels[] = {"Label93", "Label94", "Label95",  "Label96",  "Label97",
                                       "Label98", "Label99", "Label100", "Label101", "Label102"};
    static const char* run2Names[] = {"ComboBox29", "ComboBox30", "ComboBox31", "ComboBox32", "ComboBox33"};
    static const char* run3Names[] = {"ComboBoxR3FRA", "ComboBoxR3FRB", "ComboBoxR3FRC", "ComboBoxR3FRD",
                                      "ComboBoxR3FRE"};
    std::vector<std::pair<const char*, QString>> f1, f2, f3;
    // Ten forerunners use the letters A to J, so the string must be as long as the longest list;
    // mid() past its end would give an empty caption.
    for (int i = 0; i < 10; ++i)
        f1.emplace_back(run1Names[i], letters.mid(i, 1));
    // Runs 2 and 3 have five forerunners, lettered A to E, and fill their two lists in one loop.
    for (int i = 0; i < 5; ++i) {
        f2.emplace_back(run2Names[i], letters.mid(i, 1));
        f3.emplace_back(run3Names[i], letters.mid(i, 1));
    }
    // The only run that passes forerunner labels, ten for ten names. Runs 2 and 3 pass an empty
    // list, so their letters cannot be found by name.
    run("GroupBox3", QStringLiteral("1st Run"), "DateTimePicker3", "Label80", "Edit13", "Label76", "Edit50", "Label92",
        f1, std::vector<const char*>(std::begin(run1Labels), std::end(run1Labels)));
    run("GroupBox2", QStringLiteral("2nd Run"), "DateTimePicker2", "Label82", "Edit48", "Label103", "Edit52", "", f2,
        {});
    run("GroupBoxR3", QStringLiteral("3rd Run"), "DateTimePickerR3", "", "EditR3Gates", "", "EditR3Directions", "", f3,
        {});
    runs->addStretch(1);
    layout->addLayout(runs);
    layout->addStretch(1);
    return panel;
}

// ---------------------------------------------------------------- officials sheet

QWidget* BuildOfficials(Maker& m, QWidget* sheet)
{
    auto* panel = NamedWidget(sheet, "OfficialsPanel");
    auto* columns = new QHBoxLayout(panel);

    auto* g = new QGridLayout;
    int r = 0;
    // r does not move on here, so both column headings stand in row 0: "Name" above the combos in
    // column 1 and the number heading in column 3, past the copy buttons.
    g->addWidget(m.Label(panel, "", QStringLiteral("Name")), r, 1);
    g->addWidget(m.Label(panel, "Label15", QStringLiteral("USSA Number")), r++, 3);
    // One row of the officials grid. An empty label means the caption is not registered, and a
    // null number means the row has no number edit.
    struct Person {
        const char* label;
        QString caption;
        const char* combo;
        const char* copy;
        const char* number;
    };
    // The table order is the order on the sheet. The control numbers do not follow it, so a row
    // must be moved as a whole, with its combo, copy button and edit together.
    const std::vector<Person> people = {
        {"", QStringLiteral("Technical Delegate"), "ComboBox6", "SpeedButton4", "Edit14"},
        {"", QStringLiteral("Referee"), "ComboBox7", "SpeedButton5", "Edit15"},
        {"Label3", QStringLiteral("Assistant Ref"), "ComboBox8", "SpeedButton6", "Edit16"},
        {"Label4", QStringLiteral("Chief of Race"), "ComboBox9", "SpeedButton7", "Edit17"},
        {"", QStringLiteral("Chief of Course"), "ComboBox10", "SpeedButton8", "Edit18"},
        {"", QStringLiteral("Start Referee"), "ComboBox11", "SpeedButton9", "Edit19"},
        {"", QStringLiteral("Finish Referee"), "ComboBox12", "SpeedButton10", "Edit20"},
        {"", QStringLiteral("Course Setter 1"), "ComboBox13", "SpeedButton11", "Edit21"},
        {"Label9", QStringLiteral("Course Setter 2"), "ComboBox14", "SpeedButton12", "Edit22"},
        {"Label212", QStringLiteral("Course Setter 3"), "ComboBox2", "SpeedButton36", "Edit9"},
        {"", QStringLiteral("Race Administrator"), "ComboBox15", "SpeedButton13", "Edit23"},
        {"", QStringLiteral("Chief of Timing and Calculation"), "ComboBox16", "SpeedButton14", "Edit24"},
        {"", QStringLiteral("Packet Assembler"), "ComboBox18", "SpeedButton16", nullptr},
        {"Label46", QStringLiteral("Jury Member 1"), "ComboBox19", "SpeedButton27", "Edit6"},
        {"Label53", QStringLiteral("Jury Member 2"), "ComboBox50", "SpeedButton28", "Edit68"},
    };
    for (const Person& p : people) {
        QLabel* caption = m.Label(panel, p.label, p.caption);
        QComboBox* name = m.NameCombo(panel, p.combo, true);
        QToolButton* copy = m.CopyButton(panel, p.copy);
        // The null check is needed because Packet Assembler has no number edit; Row then leaves
        // that column empty.
        QLineEdit* number = p.number ? m.Edit(panel, p.number, 8) : nullptr;
        // Caption, name, copy button and number fall in columns 0 to 3, which is what the headings
        // above were placed for.
        Row(g, r++, caption, {name, copy, number});
        // A caption that no rule names goes with its field.
        QList<QWidget*> companions{copy};
        // A caption with a name can be hidden by that name, so only an unnamed one is tied to the
        // combo. The copy button follows the combo in either case.
        if (!*p.label)
            companions << caption;
        // The object belongs to the combo passed as source, so the pointer is not kept. The number
        // edit is not among the companions and has to be hidden under its own name.
        new FollowVisibility(name, companions);
        // Adds a row for the delegate's FIS number straight after the delegate. The test goes by
        // the combo's name, so renaming that combo in the table would silently drop the row.
        if (QLatin1String(p.combo) == QLatin1String("ComboBox6"))
            Row(g, r++, m.Label(panel, "Label26", QStringLiteral("TD FIS Number")), {m.Edit(panel, "Edit2", 8)});
        if (QLatin1String(p.combo) == QLatin1String("ComboBox18"))
            Row(g, r++, m.Label(panel, "", QStringLiteral("Phone #")), {m.Edit(panel, "Edit26", 14)});
    }
    g->setRowStretch(r, 1);
    columns->addLayout(g);

    // Judges: head judge and judges A to F with their functions.
    auto* j = new QGridLayout;
    r = 0;
    j->addWidget(m.Label(panel, "Label119", QStringLiteral("Judges")), r++, 0, 1, 4);
    j->addWidget(m.Label(panel, "Label120", QStringLiteral("Name")), r, 1);
    j->addWidget(m.Label(panel, "Label121", QStringLiteral("USSA Number")), r, 3);
    // The functions below the judges, each row with the judge's letter, so
    // the sheet fits the window's opening width.
    const int functionsAt = r + 8;
    j->addWidget(m.Label(panel, "Label122", QStringLiteral("Function")), functionsAt, 1);
    ++r;
    // The second true marks a judge, which leaves the drop-down at the standard number of items.
    // The head judge has no function row.
    Row(j, r++, m.Label(panel, "Label128", QStringLiteral("Head")),
        {m.NameCombo(panel, "ComboBox49", true, true), m.CopyButton(panel, "SpeedButton26"),
         m.Edit(panel, "Edit64", 8)});
    // One judge supplies two rows, name and number in the upper block and function in the lower,
    // so the names for both are kept in one entry.
    struct Judge {
        const char* label;
        const char* combo;
        const char* copy;
        const char* number;
        const char* functionLabel;
        const char* function;
        const char* functionCopy;
    };
    const Judge judges[] = {
        {"Label114", "ComboBox34", "SpeedButton3", "Edit54", "Label123", "Edit59", "SpeedButton21"},
        {"Label115", "ComboBox35", "SpeedButton17", "Edit55", "Label124", "Edit60", "SpeedButton22"},
        {"Label116", "ComboBox36", "SpeedButton18", "Edit56", "Label125", "Edit61", "SpeedButton23"},
        {"Label117", "ComboBox37", "SpeedButton19", "Edit57", "Label126", "Edit62", "SpeedButton24"},
        {"Label118", "ComboBox38", "SpeedButton20", "Edit58", "Label127", "Edit63", "SpeedButton25"},
        {"Label165", "ComboBox1", "SpeedButton31", "Edit79", "Label166", "Edit80", "SpeedButton32"},
    };
    const QString letters = QStringLiteral("ABCDEF");
    // The bound of 6 has to match both the judges table and the letters, which are read at the
    // same index.
    for (int i = 0; i < 6; ++i) {
        const Judge& d = judges[i];
        const QString caption = QStringLiteral("- %1 -").arg(letters[i]);
        Row(j, r++, m.Label(panel, d.label, caption),
            {m.NameCombo(panel, d.combo, true, true), m.CopyButton(panel, d.copy), m.Edit(panel, d.number, 8)});
        // The function row is worked out from functionsAt and not from r, which is still counting
        // the upper block. Judge A gets row 10 and judge F row 15.
        Row(j, functionsAt + 1 + i, m.Label(panel, d.functionLabel, caption),
            {m.Edit(panel, d.function), m.CopyButton(panel, d.functionCopy)});
    }
    // Functions end at row 15, so row 16 is the first free one and takes the spare height.
    j->setRowStretch(functionsAt + 7, 1);
    columns->addLayout(j);
    columns->addStretch(1);
    return panel;
}

// ---------------------------------------------------------------- factors sheet

QWidget* BuildFactors(Maker& m, QWidget* sheet)
{
    auto* panel = NamedWidget(sheet, "FactorsListsPanel");
    auto* columns = new QHBoxLayout(panel);

    auto* f = new QGridLayout;
    int r = 0;
    f->addWidget(m.Label(panel, "Label17", QStringLiteral("F Factors")), r, 1);
    // Spans columns 2 and 3, over the USSA and FIS headings in the next row. The F factors in
    // column 1 have no second heading.
    f->addWidget(m.Label(panel, "Label18", QStringLiteral("Max Seed Points")), r++, 2, 1, 2);
    f->addWidget(m.Label(panel, "Label20", QStringLiteral("USSA")), r, 2);
    f->addWidget(m.Label(panel, "Label21", QStringLiteral("FIS")), r++, 3);
    struct Discipline {
        const char* label;
        const char* caption;
        const char* f;
        const char* national;
        const char* fis;
    };
    // The names stand in column order: F factor, USSA, FIS. For Alpine Combined the numbers do not
    // run with the columns, as Edit83 is the USSA field and Edit82 the FIS one.
    const Discipline rows[] = {
        {"Label22", "Downhill", "Edit28", "Edit32", "Edit36"},
        {"Label23", "Slalom", "Edit29", "Edit33", "Edit37"},
        {"Label24", "Giant Slalom", "Edit30", "Edit34", "Edit38"},
        {"Label25", "Super-G", "Edit31", "Edit35", "Edit39"},
        {"Label169", "Alpine Combined", "Edit81", "Edit83", "Edit82"},
        {"Label170", "Kinder Kombi", "Edit89", "Edit90", "Edit91"},
    };
    for (const Discipline& d : rows)
        Row(f, r++, m.Label(panel, d.label, QString::fromLatin1(d.caption)),
            {m.Edit(panel, d.f), m.Edit(panel, d.national), m.Edit(panel, d.fis)});
    // These three have an F factor only, so their row ends after column 1.
    Row(f, r++, m.Label(panel, "Label142", QStringLiteral("Mass Start")), {m.Edit(panel, "Edit69")});
    Row(f, r++, m.Label(panel, "Label143", QStringLiteral("Sprint")), {m.Edit(panel, "Edit70")});
    Row(f, r++, m.Label(panel, "Label144", QStringLiteral("Other")), {m.Edit(panel, "Edit71")});
    f->addWidget(m.Label(panel, "Label19", QStringLiteral("Category Adder")), r++, 0, 1, 2);
    Row(f, r++, m.Label(panel, "Label29", QStringLiteral("Nor Am Level")), {m.Edit(panel, "Edit40")});
    Row(f, r++, m.Label(panel, "Label30", QStringLiteral("National Champs")), {m.Edit(panel, "Edit41")});
    Row(f, r++, m.Label(panel, "Label31", QStringLiteral("Other FIS")), {m.Edit(panel, "Edit42")});
    // The adder of the Australian federation, for races of the country AUS.
    QLabel* ssaLabel = m.Label(panel, "SSAAdderLabel", QStringLiteral("SSA Adder"));
    QLineEdit* ssaEdit = m.Edit(panel, "SSAAdderEdit");
    QToolButton* ssaButton = m.SpeedButton(panel, "SSAAdderSpeedButton", QStringLiteral("?"), QString(), true);
    Row(f, r++, ssaLabel, {ssaEdit, ssaButton});
    // Caption, edit and button start hidden together, and have to be shown together as well. The
    // casts give the list one element type, which the range loop needs in order to deduce it.
    for (QWidget* w :
         {static_cast<QWidget*>(ssaLabel), static_cast<QWidget*>(ssaEdit), static_cast<QWidget*>(ssaButton)})
        w->setVisible(false);
    f->setRowStretch(r, 1);
    columns->addLayout(f);

    // Points lists. Their choices are shown and stored with the points-list
    // loading; until then the selectors only show "none".
    auto* p = new QGridLayout;
    r = 0;
    p->addWidget(m.Label(panel, "", QStringLiteral("Points Lists Used with this Race")), r++, 0, 1, 3);
    p->addWidget(m.Label(panel, "Label40", QStringLiteral("Alpine Points List used for this Race")), r++, 0, 1, 3);
    p->addWidget(m.Label(panel, "Label41", QStringLiteral("USSA")), r, 1);
    p->addWidget(m.Label(panel, "Label42", QStringLiteral("FIS")), r++, 2);
    // Makes one points list selector. It starts disabled, so it has to be enabled as well as
    // filled before the user can choose.
    const auto selector = [&](const char* name) {
        QComboBox* c = m.Combo(panel, name, {NoneText});
        c->setToolTip(SelectorHint);
        c->setMaxVisibleItems(20);
        c->setEnabled(false);
        return c;
    };
    Row(p, r++, m.Label(panel, "Label43", QStringLiteral("Men")),
        {selector("PointsListUSSAMenCombo"), selector("PointsListFISMenCombo")});
    Row(p, r++, m.Label(panel, "Label44", QStringLiteral("Women")),
        {selector("PointsListUSSAWomenCombo"), selector("PointsListFISWomenCombo")});
    // Headings for the two combo columns. They stand in columns 1 and 2 and start hidden, so their
    // row takes no height of its own until they are needed.
    QLabel* freeskiOne = m.Label(panel, "FreeskiPointsLabelOne", QStringLiteral("FIS Men"));
    QLabel* freeskiTwo = m.Label(panel, "FreeskiPointsLabelTwo", QStringLiteral("FIS Women"));
    freeskiOne->setVisible(false);
    freeskiTwo->setVisible(false);
    p->addWidget(freeskiOne, r, 1);
    p->addWidget(freeskiTwo, r++, 2);
    Row(p, r++, m.Label(panel, "Label45", QStringLiteral("Officials")),
        {selector("PointsListOfficialsCombo"), m.Label(panel, "Label69", QStringLiteral("used throughout"))});
    // Caption and selector of the para list both start hidden and have no link between them, so
    // code that shows one must show the other.
    QLabel* paraLabel = m.Label(panel, "ParaPointsListLabel", QStringLiteral("FIS Para"));
    QComboBox* paraList = selector("ParaPointsListDropDown");
    Row(p, r++, paraLabel, {paraList});
    paraLabel->setVisible(false);
    paraList->setVisible(false);
    Row(p, r++, m.Label(panel, "Label138", QStringLiteral("About Points Lists:")),
        {m.Button(panel, "LoadPointsListButton", QStringLiteral("Load Points Lists"), false)});
    // The results files of the race for the federations.
    Row(p, r++, nullptr, {m.Button(panel, "SkiDataButton", QStringLiteral("Send SkiData (XML) Files"))});
    QPushButton* paraInfo =
        m.Button(panel, "ParaPointsListInfoButton", QStringLiteral("How to load FIS Para Points List"));
    paraInfo->setVisible(false);
    p->addWidget(paraInfo, r++, 1, 1, 2);
    p->setRowStretch(r, 1);
    columns->addLayout(p);
    columns->addStretch(1);
    return panel;
}

// ---------------------------------------------------------------- intermediates and speed traps

QWidget* BuildIntervals(Maker& m, QWidget* sheet)
{
    auto* panel = NamedWidget(sheet, "IntervalsPanel");
    auto* g = new QGridLayout(panel);
    int r = 0;
    // Both counts use the List style, so the value is always an item of the list or nothing
    // selected, never typed text.
    Row(g, r++, m.Label(panel, "", QStringLiteral("# of Intermediates")),
        {m.Combo(panel, "NumIntervalsCombo", IntervalCountItems(), ComboStyle::List)});
    Row(g, r++, m.Label(panel, "", QStringLiteral("# of Speed Traps")),
        {m.Combo(panel, "NumSTCombo", SpeedTrapCountItems(), ComboStyle::List)});
    g->addWidget(m.Label(panel, "Label152", QStringLiteral("Speed Traps")), r++, 0, 1, 5);
    // The headings take columns 1 to 4, to match the fields of a trap row: length, distance unit,
    // description and speed unit. The last of them moves on to the next row.
    g->addWidget(m.Label(panel, "Label147", QStringLiteral("Length")), r, 1);
    g->addWidget(m.Label(panel, "Label150", QStringLiteral("Distance Units")), r, 2);
    g->addWidget(m.Label(panel, "Label148", QStringLiteral("Description")), r, 3);
    g->addWidget(m.Label(panel, "Label151", QStringLiteral("Speed Units")), r++, 4);
    // The units are chosen once, at the first trap; the ditto marks in the same columns of traps 2
    // and 3 say that they apply there too.
    const QString ditto = QStringLiteral("\"");
    Row(g, r++, m.Label(panel, "STLabel1", QStringLiteral("Speed Trap 1")),
        {m.Edit(panel, "STLength1Edit"), m.Combo(panel, "STDistanceUnitsCombo", DistanceUnitItems(), ComboStyle::List),
         m.Edit(panel, "STDescription1Edit"), m.Combo(panel, "STSpeedUnitsCombo", SpeedUnitItems(), ComboStyle::List)});
    Row(g, r++, m.Label(panel, "STLabel2", QStringLiteral("Speed Trap 2")),
        {m.Edit(panel, "STLength2Edit"), m.Label(panel, "STDitto21", ditto), m.Edit(panel, "STDescription2Edit"),
         m.Label(panel, "STDitto22", ditto)});
    Row(g, r++, m.Label(panel, "STLabel3", QStringLiteral("Speed Trap 3")),
        {m.Edit(panel, "STLength3Edit"), m.Label(panel, "STDitto31", ditto), m.Edit(panel, "STDescription3Edit"),
         m.Label(panel, "STDitto32", ditto)});
    // Enabled from the timing set-up, which comes with the timing hardware.
    g->addWidget(m.Button(panel, "MappingButton", QStringLiteral("&Input Mapping"), false), r++, 0);
    // Column 5 lies past the last field and takes the spare width, so the columns stay next to
    // each other.
    g->setColumnStretch(5, 1);
    return panel;
}

// ---------------------------------------------------------------- live results and FIS Live

QWidget* BuildLiveResults(Maker& m, QWidget* sheet)
{
    auto* panel = NamedWidget(sheet, "LiveResultsPanel");
    auto* g = new QGridLayout(panel);
    int r = 0;
    Row(g, r++, m.Label(panel, "", QStringLiteral("Race Name")), {m.Edit(panel, "RTRaceNameEdit")});
    Row(g, r++, m.Label(panel, "", QStringLiteral("Country")), {m.Combo(panel, "RTCountryCombo")});
    Row(g, r++, m.Label(panel, "", QStringLiteral("State / Province")), {m.Combo(panel, "RTStateCombo")});
    Row(g, r++, m.Label(panel, "", QStringLiteral("Ski Area")), {m.Edit(panel, "RTResortEdit")});
    Row(g, r++, m.Label(panel, "", QStringLiteral("Race Type")), {m.Combo(panel, "RTRaceTypeCombo")});
    // A label and not an edit, so the value is shown here but cannot be changed on this sheet.
    Row(g, r++, m.Label(panel, "", QStringLiteral("Sex")), {m.Label(panel, "RTSexLabel", QString())});
    Row(g, r++, m.Label(panel, "", QStringLiteral("Race Date")), {m.Date(panel, "RTDatePicker")});
    Row(g, r++, m.Label(panel, "", QStringLiteral("Start Time")),
        {m.Time(panel, "RTTimePicker", QStringLiteral("HH:mm"))});
    Row(g, r++, m.Label(panel, "", QStringLiteral("User Name")), {m.Edit(panel, "RTUserIDEdit")});
    QLineEdit* password = m.Password(panel, "RTPasswordEdit");
    Row(g, r++, m.Label(panel, "", QStringLiteral("Password")), {password});
    // The logos come from the live results service; until it is reached the
    // choices only show the stored names.
    const QStringList logoItems{LogoPromptText};
    Row(g, r++, m.Label(panel, "", QStringLiteral("Location Logo")),
        {m.Combo(panel, "RTLocationLogoCombo", logoItems, ComboStyle::Shown),
         m.Label(panel, "imgLeftLogo", QString())});
    Row(g, r++, m.Label(panel, "", QStringLiteral("Race Logo")),
        {m.Combo(panel, "RTRaceLogoCombo", logoItems, ComboStyle::Shown), m.Label(panel, "imgRightLogo", QString())});
    Row(g, r++, nullptr, {m.Check(panel, "RTSendDataCheckbox", QStringLiteral("Send Data"))});
    Row(g, r++, nullptr, {m.Check(panel, "RTDisableChatterCheckBox", QStringLiteral("Disable Chatter"))});
    Row(g, r++, m.Label(panel, "", QStringLiteral("Display")),
        {m.Combo(panel, "RTHideTimesCombo", HideTimesItems(), ComboStyle::List),
         m.SpeedButton(panel, "HideTimesInfoButton", QStringLiteral("?"), QString(), true)});
    g->setColumnStretch(3, 1);
    return panel;
}

QWidget* BuildFISLive(Maker& m, QWidget* sheet)
{
    auto* panel = NamedWidget(sheet, "FISLivePanel");
    auto* g = new QGridLayout(panel);
    // Sending is switched by the box's own handler, which comes with the
    // FIS Live client.
    QCheckBox* sending = m.Check(panel, "FISLiveCheckBox", QStringLiteral("Send data to FIS Live"));
    sending->setEnabled(false);
    g->addWidget(sending, 0, 0, 1, 2);
    QLineEdit* password = m.Password(panel, "FISLivePWEdit");
    Row(g, 1, m.Label(panel, "FISLivePWCaption", QStringLiteral("FIS Live Password")), {password});
    // Hidden but still made and registered, so code that looks it up by name keeps finding it.
    TRadioGroup* who = m.Radio(panel, "FISLiveRadio", QStringLiteral("2/27/2026 no longer visible, always set to 0"),
                               FISLiveRadioItems());
    who->setVisible(false);
    g->addWidget(who, 2, 0, 1, 2);
    g->setRowStretch(3, 1);
    g->setColumnStretch(2, 1);
    return panel;
}

void InsertTabAfter(QTabWidget* tabs, QWidget* after, QWidget* page, const QString& caption)
{
    // indexOf gives -1 when the page is not in the tab widget, and the new page then goes to the
    // end. Otherwise it goes one place to the right, e.g. to index 3 when the page before it is at
    // 2.
    const int at = tabs->indexOf(after);
    tabs->insertTab(at < 0 ? tabs->count() : at + 1, page, caption);
}

void Caption(QTabWidget* tabs, QWidget* page, const QString& caption)
{
    // A page that is not in the tab widget is passed over, since -1 is no valid tab index.
    const int at = tabs->indexOf(page);
    if (at >= 0)
        tabs->setTabText(at, caption);
}

}  // namespace

// Builds the sheets once for the life of the form; a second call would create a second set of
// controls and two more tabs. The existing tab pages must already be there, as they are used
// without a check. Sheets already inserted stay in place if a later step throws.
void TMainForm::BuildHeaderSheets()
{
    try {
        // Comes before everything else, because the Maker and so each builder registers its
        // controls in it. The form is passed in as its parent.
        headerSheets_ = new HeaderSheetControls(this);
        Maker m(*headerSheets_);

        // Header: one scrolling panel; the "Additional Options" box floats
        // over it.
        QWidget* header = BuildHeader(m, TabSheetHeader, SnowboardToddBox);
        // The scroll area goes to the top of the sheet with stretch 1, so it gets the spare height
        // and whatever the sheet already held stays below.
        SheetLayout(TabSheetHeader)->insertWidget(0, Scrolled(TabSheetHeader, header, "HeaderScrollArea"), 1);

        // Officials above the additional roles.
        QWidget* officials = BuildOfficials(m, TabSheetOfficials);
        QVBoxLayout* officialsLayout = SheetLayout(TabSheetOfficials);
        // Inserted first, so the loop that follows starts at index 1: it clears the stretch of the
        // spacers already in the sheet, which would otherwise share the height with this area.
        officialsLayout->insertWidget(0, Scrolled(TabSheetOfficials, officials, "OfficialsScrollArea"), 1);
        // The officials take the height the additional roles leave.
        for (int i = 1; i < officialsLayout->count(); ++i)
            if (officialsLayout->itemAt(i)->spacerItem())
                officialsLayout->setStretch(i, 0);
        // The additional ACA roles: their editing comes with the officials
        // database window.
        auto* rolesRow = new QHBoxLayout;
        rolesRow->addWidget(m.Label(TabSheetOfficials, "ACARolesLabel",
                                    QStringLiteral("Additional Roles/Jobs for ACA   (click to add / edit)")));
        rolesRow->addWidget(
            m.Button(TabSheetOfficials, "ExpandACARolesButton", QStringLiteral("Expand list of roles"), false));
        rolesRow->addWidget(m.SpeedButton(TabSheetOfficials, "SpeedButton35", QStringLiteral("<"),
                                          QStringLiteral("Copy ACA Officials from other sex"), false));
        rolesRow->addStretch(1);
        // Looked up after the scroll area went in at 0, so the index is up to date. Inserting the
        // row at the grid's own index pushes the grid down by one and puts the row right above it;
        // if the layout does not hold the grid, the row goes to 1, just below the officials.
        const int gridAt = officialsLayout->indexOf(ACARoleStringGrid);
        officialsLayout->insertLayout(gridAt < 0 ? 1 : gridAt, rolesRow);
        // The grid already exists and is not made by the Maker, so it is registered by hand, and
        // only if it is there.
        if (ACARoleStringGrid)
            headerSheets_->Add(ACARoleStringGrid);

        QWidget* factors = BuildFactors(m, TabSheetFactors);
        // Goes in without a scroll area, as do the intermediates and live results panels, so the
        // tab has to be large enough for the whole of it.
        SheetLayout(TabSheetFactors)->insertWidget(0, factors);
        if (CanadianPointsHelpButton)
            headerSheets_->Add(CanadianPointsHelpButton);

        QWidget* intervals = BuildIntervals(m, TabSheetIntervals);
        SheetLayout(TabSheetIntervals)->insertWidget(0, intervals);

        QWidget* live = BuildLiveResults(m, TabQuorvane);
        SheetLayout(TabQuorvane)->insertWidget(0, live);

        // The page is made here and stored in the member before its panel is built, because the
        // panel needs it as parent. insertTab then moves it into the tab widget.
        TabSheetRunData = NamedWidget(PageControl1, "TabSheetRunData");
        SheetLayout(TabSheetRunData)
            ->addWidget(Scrolled(TabSheetRunData, BuildRunData(m, TabSheetRunData), "RunDataScrollArea"));
        InsertTabAfter(PageControl1, TabSheetOfficials, TabSheetRunData, QStringLiteral("Run Data"));

        TabSheetFISLive = NamedWidget(PageControl1, "TabSheetFISLive");
        SheetLayout(TabSheetFISLive)->addWidget(BuildFISLive(m, TabSheetFISLive));
        // Placed by the page it follows and not by a fixed index, so it does not matter that the
        // Run Data tab has been added in the meantime.
        InsertTabAfter(PageControl1, TabQuorvane, TabSheetFISLive, QStringLiteral("FIS Live"));

        Caption(PageControl1, TabSheetOfficials, QStringLiteral("Officials..."));
        Caption(PageControl1, TabSheetFactors, QStringLiteral("Factors / Lists..."));
        Caption(PageControl1, TabSheetIntervals, QStringLiteral("Intermediates / Speed Traps"));

        // The scoring predicates read the event chosen here.
        if (auto* events = qobject_cast<TRadioGroup*>(headerSheets_->Find(QStringLiteral("RaceTypeGroup")))) {
            // Passing this as context ends the connection when the form is destroyed.
            connect(events, &TRadioGroup::ItemIndexChanged, this, [](int index) { SetShownEventIndex(index); });
            // The signal reports later changes only, so the index the group has now is handed over
            // once by hand. Without it the predicates would work with whatever was set before,
            // until the user picks an event.
            SetShownEventIndex(events->ItemIndex());
        }
    }
    LOG_CATCH(unit, 12386)
}
