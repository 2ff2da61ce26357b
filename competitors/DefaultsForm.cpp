/*
 * Edits the default settings on three tabs and offers a pick list while an official's name is
 * typed. EditDefaults turns the defaults record into texts, shows them, runs the window and reads
 * them back on OK; two tables pair controls with texts for both directions. One event filter
 * follows the focus: entering a name field makes it current, typing there filters the officials
 * into the panel, and accepting a line fills the name and its number. The points list combos are
 * refilled through the PointsListChoicesChanged hook. Some actions write to Defaults() at once,
 * without waiting for OK.
 */
#include "competitors/DefaultsForm.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "competitors/ChoiceOnlyCombo.h"
#include "competitors/DialogButtons.h"
#include "competitors/LoadPointsListForm.h"
#include "competitors/logic/SettingsRules.h"
#include "core/CodeTables.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/TextHelpers.h"

namespace {

// Set by the constructor and cleared by the destructor; DefaultsForm() hands it out.
TDefaultsForm* instance = nullptr;
const QString unit = QStringLiteral("Defaults.pas");

using Field = QLineEdit* TDefaultsForm::*;
using Value = QString DefaultsFormValues::*;
using Choice = QComboBox* TDefaultsForm::*;

// Every edit and the text of the record's form it shows.
const QList<QPair<Field, Value>> edits = {
    {&TDefaultsForm::Edit42, &DefaultsFormValues::Edit42}, {&TDefaultsForm::Edit43, &DefaultsFormValues::Edit43},
    {&TDefaultsForm::Edit44, &DefaultsFormValues::Edit44}, {&TDefaultsForm::Edit45, &DefaultsFormValues::Edit45},
    {&TDefaultsForm::Edit46, &DefaultsFormValues::Edit46}, {&TDefaultsForm::Edit47, &DefaultsFormValues::Edit47},
    {&TDefaultsForm::Edit48, &DefaultsFormValues::Edit48}, {&TDefaultsForm::Edit27, &DefaultsFormValues::Edit27},
    {&TDefaultsForm::Edit28, &DefaultsFormValues::Edit28}, {&TDefaultsForm::Edit29, &DefaultsFormValues::Edit29},
    {&TDefaultsForm::Edit30, &DefaultsFormValues::Edit30}, {&TDefaultsForm::Edit49, &DefaultsFormValues::Edit49},
    {&TDefaultsForm::Edit52, &DefaultsFormValues::Edit52}, {&TDefaultsForm::Edit31, &DefaultsFormValues::Edit31},
    {&TDefaultsForm::Edit32, &DefaultsFormValues::Edit32}, {&TDefaultsForm::Edit33, &DefaultsFormValues::Edit33},
    {&TDefaultsForm::Edit34, &DefaultsFormValues::Edit34}, {&TDefaultsForm::Edit50, &DefaultsFormValues::Edit50},
    {&TDefaultsForm::Edit53, &DefaultsFormValues::Edit53}, {&TDefaultsForm::Edit35, &DefaultsFormValues::Edit35},
    {&TDefaultsForm::Edit36, &DefaultsFormValues::Edit36}, {&TDefaultsForm::Edit37, &DefaultsFormValues::Edit37},
    {&TDefaultsForm::Edit38, &DefaultsFormValues::Edit38}, {&TDefaultsForm::Edit51, &DefaultsFormValues::Edit51},
    {&TDefaultsForm::Edit54, &DefaultsFormValues::Edit54}, {&TDefaultsForm::Edit39, &DefaultsFormValues::Edit39},
    {&TDefaultsForm::Edit40, &DefaultsFormValues::Edit40}, {&TDefaultsForm::Edit41, &DefaultsFormValues::Edit41},
    {&TDefaultsForm::Edit1, &DefaultsFormValues::Edit1},   {&TDefaultsForm::Edit2, &DefaultsFormValues::Edit2},
    {&TDefaultsForm::Edit3, &DefaultsFormValues::Edit3},   {&TDefaultsForm::Edit4, &DefaultsFormValues::Edit4},
    {&TDefaultsForm::Edit5, &DefaultsFormValues::Edit5},   {&TDefaultsForm::Edit6, &DefaultsFormValues::Edit6},
    {&TDefaultsForm::Edit7, &DefaultsFormValues::Edit7},   {&TDefaultsForm::Edit8, &DefaultsFormValues::Edit8},
    {&TDefaultsForm::Edit9, &DefaultsFormValues::Edit9},   {&TDefaultsForm::Edit10, &DefaultsFormValues::Edit10},
    {&TDefaultsForm::Edit11, &DefaultsFormValues::Edit11}, {&TDefaultsForm::Edit13, &DefaultsFormValues::Edit13},
    {&TDefaultsForm::Edit14, &DefaultsFormValues::Edit14}, {&TDefaultsForm::Edit15, &DefaultsFormValues::Edit15},
    {&TDefaultsForm::Edit16, &DefaultsFormValues::Edit16}, {&TDefaultsForm::Edit17, &DefaultsFormValues::Edit17},
    {&TDefaultsForm::Edit18, &DefaultsFormValues::Edit18}, {&TDefaultsForm::Edit19, &DefaultsFormValues::Edit19},
    {&TDefaultsForm::Edit20, &DefaultsFormValues::Edit20}, {&TDefaultsForm::Edit21, &DefaultsFormValues::Edit21},
    {&TDefaultsForm::Edit22, &DefaultsFormValues::Edit22}, {&TDefaultsForm::Edit23, &DefaultsFormValues::Edit23},
    {&TDefaultsForm::Edit24, &DefaultsFormValues::Edit24}, {&TDefaultsForm::Edit26, &DefaultsFormValues::Edit26},
};
// The combo boxes that travel with the record, used by ShowValues and Values alike.
// ParaPointsListDropDown is not among them, so its text is neither loaded from nor saved to
// DefaultsFormValues.
const QList<QPair<Choice, Value>> choices = {
    {&TDefaultsForm::ComboBox6, &DefaultsFormValues::ComboBox6},
    {&TDefaultsForm::DefaultsPointsUSSAMenCombo, &DefaultsFormValues::DefaultsPointsUSSAMenCombo},
    {&TDefaultsForm::ComboBox2, &DefaultsFormValues::ComboBox2},
    {&TDefaultsForm::ComboBox3, &DefaultsFormValues::ComboBox3},
    {&TDefaultsForm::ComboBox4, &DefaultsFormValues::ComboBox4},
    {&TDefaultsForm::ComboBox5, &DefaultsFormValues::ComboBox5},
};

// Suggestions only: ComboBox6 stays editable, so a timer that is not listed can be typed in.
const QStringList timingChoices = {"ALGE TDC 8000/8001", "ALGE S4", "ALGE TIMY", "ALGE S3", "ALGE COMET",
                                   "ALGE TDC 4000", "TAG-Heuer PTB 605", "TAG-Heuer 520", "TAG-Heuer 705",
                                   "TAG-Heuer 650", "TAG-Heuer 505", "Summit Systems SRT 1000", "Microgate REI 2",
                                   "Microgate RaceTime 2"};

// The national max-seed fields, downhill to Kinder Kombi.
const Field nationalMaxFields[6] = {&TDefaultsForm::Edit31, &TDefaultsForm::Edit32, &TDefaultsForm::Edit33,
                                    &TDefaultsForm::Edit34, &TDefaultsForm::Edit50, &TDefaultsForm::Edit53};

// Replaces the list but keeps the text on show. Clearing an editable combo box empties its text,
// and adding to an empty one selects the first item, so the text is saved before and put back
// after. A list name that is no longer offered therefore stays visible, and is saved again on OK,
// until the user picks another.
void SetChoices(QComboBox* combo, const QStringList& items)
{
    const QString shown = combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setEditText(shown);
}

}  // namespace

// Builds the three tabs, then connects the signals, and last hooks into the points list choices.
// The connections and the first filling use the controls directly, so they have to come after the
// tabs are complete.
TDefaultsForm::TDefaultsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DefaultsForm"));
    setWindowTitle(QStringLiteral("Defaults"));
    instance = this;

    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);

    // Every edit made here is watched by eventFilter. The name fields need that for the pick list,
    // and the others for closing it when they gain focus.
    auto makeEdit = [this](QWidget* page, const QString& name, int maxLength) {
        auto* e = new QLineEdit(page);
        e->setObjectName(name);
        e->setMaxLength(maxLength);
        e->installEventFilter(this);
        return e;
    };
    auto label = [](QWidget* page, const QString& text, const QString& name = QString()) {
        auto* l = new QLabel(text, page);
        if (!name.isEmpty())
            l->setObjectName(name);
        return l;
    };
    // Without setAutoDefault(false) a push button in a dialog can become the default one, and
    // Enter in a field could then press it. The filter is there so that moving to a button closes
    // the pick list.
    auto button = [this](QWidget* page, const QString& caption, const QString& name) {
        auto* b = new QPushButton(caption, page);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->installEventFilter(this);
        return b;
    };
    // For points lists, which must be picked and not typed, though a stored name missing from the
    // list can still be shown.
    auto choiceCombo = [](QWidget* page, const QString& name) {
        auto* c = new QComboBox(page);
        c->setObjectName(name);
        MakeChoiceOnly(c);
        c->setMaxVisibleItems(20);
        return c;
    };

    // ---------------------------------------------------------------- Header
    auto* header = new QWidget(PageControl1);
    header->setObjectName(QStringLiteral("HeaderTab"));
    auto* hg = new QGridLayout(header);
    // One line per field: the member to fill, its object name, its caption and the most characters
    // it takes. The loop below creates the edit and stores it through the member pointer, so a new
    // header field needs a line here and one in the edits table.
    const struct {
        QLineEdit* TDefaultsForm::*field;
        const char* name;
        const char* caption;
        int max;
    } headerRows[] = {
        {&TDefaultsForm::Edit42, "Edit42", "Governing Body", 40}, {&TDefaultsForm::Edit43, "Edit43", "Gov Body Abrev.", 4},
        {&TDefaultsForm::Edit44, "Edit44", "Country (3 chars)", 3}, {&TDefaultsForm::Edit45, "Edit45", "State", 2},
        {&TDefaultsForm::Edit46, "Edit46", "Division", 30},       {&TDefaultsForm::Edit47, "Edit47", "Club Name", 50},
        {&TDefaultsForm::Edit48, "Edit48", "Ski Area Name", 50},
    };
    // Counts the grid rows. The seven fields take rows 0 to 6, the timing combo row 7 and the two
    // country buttons row 8, which leaves row 9 as the empty one that stretches.
    int row = 0;
    for (const auto& r : headerRows) {
        hg->addWidget(label(header, QString::fromLatin1(r.caption)), row, 0);
        this->*r.field = makeEdit(header, QString::fromLatin1(r.name), r.max);
        hg->addWidget(this->*r.field, row, 1);
        ++row;
    }
    Edit43->setToolTip(QStringLiteral("Abreviation for Governing Body, 4 characters max."));
    hg->addWidget(label(header, QStringLiteral("Timing")), row, 0);
    ComboBox6 = new QComboBox(header);
    ComboBox6->setObjectName(QStringLiteral("ComboBox6"));
    ComboBox6->setEditable(true);
    ComboBox6->setInsertPolicy(QComboBox::NoInsert);
    ComboBox6->addItems(timingChoices);
    hg->addWidget(ComboBox6, row++, 1);
    SpeedButton29 = button(header, QStringLiteral("Set to U.S. Settings"), QStringLiteral("SpeedButton29"));
    SpeedButton30 = button(header, QStringLiteral("Set to Canadian Settings"), QStringLiteral("SpeedButton30"));
    hg->addWidget(SpeedButton29, row, 0);
    hg->addWidget(SpeedButton30, row++, 1);
    // The empty last row takes up the spare height, so the rows above stay close together when the
    // window grows.
    hg->setRowStretch(row, 1);
    PageControl1->addTab(header, QStringLiteral("Header"));

    // ---------------------------------------------------------------- Factors/Lists
    auto* factors = new QWidget(PageControl1);
    factors->setObjectName(QStringLiteral("FactorsTab"));
    auto* fg = new QGridLayout(factors);
    fg->addWidget(label(factors, QStringLiteral("These only apply to Alpine")), 0, 0, 1, 4);
    fg->addWidget(label(factors, QStringLiteral("F Factors")), 1, 1);
    fg->addWidget(label(factors, QStringLiteral("Max Seed Points for Penalty Calc.")), 0, 2, 1, 2);
    // Kept as a member because Edit43Change rewrites it with the governing body's abbreviation.
    Label20 = label(factors, QStringLiteral("NAT"), QStringLiteral("Label20"));
    Label21 = label(factors, QStringLiteral("FIS"), QStringLiteral("Label21"));
    fg->addWidget(Label20, 1, 2);
    fg->addWidget(Label21, 1, 3);
    const char* const disciplines[6] = {"Downhill", "Slalom", "Giant Slalom", "Super-G", "Alpine Combined",
                                        "Kinder Kombi"};
    // Indexed by column first and discipline second: F factors, national maximum, FIS maximum. For
    // c = 1 and d = 2 this gives Edit33, the national maximum for Giant Slalom, placed in grid row
    // 4, column 2. factorNames has to keep the same order, or the object names end up on the wrong
    // edits.
    const Field factorColumns[3][6] = {
        {&TDefaultsForm::Edit27, &TDefaultsForm::Edit28, &TDefaultsForm::Edit29, &TDefaultsForm::Edit30,
         &TDefaultsForm::Edit49, &TDefaultsForm::Edit52},
        {&TDefaultsForm::Edit31, &TDefaultsForm::Edit32, &TDefaultsForm::Edit33, &TDefaultsForm::Edit34,
         &TDefaultsForm::Edit50, &TDefaultsForm::Edit53},
        {&TDefaultsForm::Edit35, &TDefaultsForm::Edit36, &TDefaultsForm::Edit37, &TDefaultsForm::Edit38,
         &TDefaultsForm::Edit51, &TDefaultsForm::Edit54},
    };
    const char* const factorNames[3][6] = {{"Edit27", "Edit28", "Edit29", "Edit30", "Edit49", "Edit52"},
                                           {"Edit31", "Edit32", "Edit33", "Edit34", "Edit50", "Edit53"},
                                           {"Edit35", "Edit36", "Edit37", "Edit38", "Edit51", "Edit54"}};
    // Lets digits or an empty field through, with no sign or decimal point. Together with the
    // length limits the user can type at most 9999 in the factor table and 99 in the category
    // adders.
    const auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    for (int d = 0; d < 6; ++d) {
        fg->addWidget(label(factors, QString::fromLatin1(disciplines[d])), 2 + d, 0);
        for (int c = 0; c < 3; ++c) {
            this->*factorColumns[c][d] = makeEdit(factors, QString::fromLatin1(factorNames[c][d]), 4);
            (this->*factorColumns[c][d])->setValidator(digits);
            fg->addWidget(this->*factorColumns[c][d], 2 + d, 1 + c);
        }
    }
    fg->addWidget(label(factors, QStringLiteral("Category Adder")), 8, 0);
    const char* const adderRows[3] = {"Nor Am Level", "National Champs", "Other FIS"};
    // These three arrays run in step: entry a gives the caption, the member and the object name of
    // grid row 9 + a.
    const Field adders[3] = {&TDefaultsForm::Edit39, &TDefaultsForm::Edit40, &TDefaultsForm::Edit41};
    const char* const adderNames[3] = {"Edit39", "Edit40", "Edit41"};
    for (int a = 0; a < 3; ++a) {
        fg->addWidget(label(factors, QString::fromLatin1(adderRows[a])), 9 + a, 0);
        this->*adders[a] = makeEdit(factors, QString::fromLatin1(adderNames[a]), 2);
        (this->*adders[a])->setValidator(digits);
        fg->addWidget(this->*adders[a], 9 + a, 1);
    }
    fg->addWidget(label(factors, QStringLiteral("Points List")), 12, 0);
    fg->addWidget(label(factors, QStringLiteral("Men")), 12, 1);
    fg->addWidget(label(factors, QStringLiteral("Women")), 12, 2);
    Label41 = label(factors, QStringLiteral("NAT"), QStringLiteral("Label41"));
    fg->addWidget(Label41, 13, 0);
    // The items come from FillPointsListChoices at the end of the constructor; until then the
    // combo box is empty.
    DefaultsPointsUSSAMenCombo = choiceCombo(factors, QStringLiteral("DefaultsPointsUSSAMenCombo"));
    ComboBox2 = choiceCombo(factors, QStringLiteral("ComboBox2"));
    fg->addWidget(DefaultsPointsUSSAMenCombo, 13, 1);
    fg->addWidget(ComboBox2, 13, 2);
    fg->addWidget(label(factors, QStringLiteral("FIS")), 14, 0);
    ComboBox3 = choiceCombo(factors, QStringLiteral("ComboBox3"));
    ComboBox4 = choiceCombo(factors, QStringLiteral("ComboBox4"));
    fg->addWidget(ComboBox3, 14, 1);
    fg->addWidget(ComboBox4, 14, 2);
    fg->addWidget(label(factors, QStringLiteral("Officials")), 15, 0);
    ComboBox5 = choiceCombo(factors, QStringLiteral("ComboBox5"));
    fg->addWidget(ComboBox5, 15, 1);
    fg->addWidget(
        label(factors, QStringLiteral("Officials list is not considered a 'default' item but is here for convenience")),
        16, 0, 1, 4);
    SpeedButton1 = button(factors, QStringLiteral("Load Points Lists"), QStringLiteral("SpeedButton1"));
    fg->addWidget(SpeedButton1, 15, 2);
    // The para choices only travel to the main window.
    auto* paraLabel = label(factors, QStringLiteral("Para"));
    paraLabel->setVisible(false);
    // Hidden, but still created and refilled with the others, so code that reaches for it finds a
    // valid combo box with the current choices.
    ParaPointsListDropDown = choiceCombo(factors, QStringLiteral("ParaPointsListDropDown"));
    ParaPointsListDropDown->setVisible(false);
    fg->addWidget(paraLabel, 17, 0);
    fg->addWidget(ParaPointsListDropDown, 17, 1);
    fg->setRowStretch(18, 1);
    PageControl1->addTab(factors, QStringLiteral("Factors/Lists..."));

    // ---------------------------------------------------------------- Officials
    auto* officials = new QWidget(PageControl1);
    officials->setObjectName(QStringLiteral("OfficialsTab"));
    auto* og = new QGridLayout(officials);
    og->addWidget(label(officials, QStringLiteral("Name")), 0, 1);
    // A first caption only; Edit43Change replaces it as soon as the abbreviation changes.
    Label15 = label(officials, QStringLiteral("USSA Number"), QStringLiteral("Label15"));
    og->addWidget(Label15, 0, 2);
    // Ties each official's name field to the number field beside it. The loop copies these pairs
    // into officialRows, which the pick list relies on later.
    const struct {
        const char* caption;
        Field name;
        const char* nameName;
        Field number;
        const char* numberName;
    } officialTable[] = {
        {"Technical Delegate", &TDefaultsForm::Edit1, "Edit1", &TDefaultsForm::Edit14, "Edit14"},
        {"Refree", &TDefaultsForm::Edit2, "Edit2", &TDefaultsForm::Edit15, "Edit15"},
        {"Assistant Ref", &TDefaultsForm::Edit3, "Edit3", &TDefaultsForm::Edit16, "Edit16"},
        {"Chief of Race", &TDefaultsForm::Edit4, "Edit4", &TDefaultsForm::Edit17, "Edit17"},
        {"Chief of Course", &TDefaultsForm::Edit5, "Edit5", &TDefaultsForm::Edit18, "Edit18"},
        {"Start Referee", &TDefaultsForm::Edit6, "Edit6", &TDefaultsForm::Edit19, "Edit19"},
        {"Finish Referee", &TDefaultsForm::Edit7, "Edit7", &TDefaultsForm::Edit20, "Edit20"},
        {"Course Setter 1", &TDefaultsForm::Edit8, "Edit8", &TDefaultsForm::Edit21, "Edit21"},
        {"Course Setter 2", &TDefaultsForm::Edit9, "Edit9", &TDefaultsForm::Edit22, "Edit22"},
        {"Race Administrator", &TDefaultsForm::Edit10, "Edit10", &TDefaultsForm::Edit23, "Edit23"},
        {"Chief of T + C", &TDefaultsForm::Edit11, "Edit11", &TDefaultsForm::Edit24, "Edit24"},
        {"Packet Assembler", &TDefaultsForm::Edit13, "Edit13", &TDefaultsForm::Edit26, "Edit26"},
    };
    // Starts again at 1, because row 0 of this tab holds the column headings.
    row = 1;
    for (const auto& r : officialTable) {
        og->addWidget(label(officials, QString::fromLatin1(r.caption)), row, 0);
        // Room for the completed "Last, First (NAT)" form of 26 characters,
        // which a shorter limit would cut when the field is set.
        this->*r.name = makeEdit(officials, QString::fromLatin1(r.nameName), 26);
        (this->*r.name)->setToolTip(
            QStringLiteral("Last, First (NAT)   or pick from list as last name is entered"));
        // Edit26 gets 14 characters instead of 8 because that row takes a phone number, as the
        // label beside it says.
        this->*r.number = makeEdit(officials, QString::fromLatin1(r.numberName), r.number == &TDefaultsForm::Edit26 ? 14 : 8);
        og->addWidget(this->*r.name, row, 1);
        og->addWidget(this->*r.number, row, 2);
        // Being in this list is what makes an edit a name field for eventFilter.
        officialRows.append(qMakePair(this->*r.name, this->*r.number));
        // The pointer is copied to a local so that the lambda holds the edit itself and not the
        // loop variable. textChanged also comes from setText in code, which is why NameFieldChange
        // checks for the current field.
        QLineEdit* nameField = this->*r.name;
        connect(nameField, &QLineEdit::textChanged, this, [this, nameField] { NameFieldChange(nameField); });
        ++row;
    }
    // Row 12 is that of the Packet Assembler, the twelfth entry of the table.
    og->addWidget(label(officials, QStringLiteral("Phone #")), 12, 3);
    og->setRowStretch(row, 1);
    OfficialLookupPanel = new QFrame(officials);
    OfficialLookupPanel->setObjectName(QStringLiteral("OfficialLookupPanel"));
    OfficialLookupPanel->setFrameShape(QFrame::Panel);
    auto* panelLayout = new QVBoxLayout(OfficialLookupPanel);
    panelLayout->addWidget(label(OfficialLookupPanel, QStringLiteral("Officials")));
    panelLayout->addWidget(label(
        OfficialLookupPanel,
        QStringLiteral("Click to select or use  up and down arrow to choose and [Ctrl] [Enter] to accept")));
    DefOfficialsListBox = new QListWidget(OfficialLookupPanel);
    DefOfficialsListBox->setObjectName(QStringLiteral("DefOfficialsListBox"));
    // Without focus of its own, the list can be clicked while the cursor stays in the name field,
    // so the field is not left and its text is not completed too early. eventFilter moves the
    // selection for the arrow keys instead.
    DefOfficialsListBox->setFocusPolicy(Qt::NoFocus);
    panelLayout->addWidget(DefOfficialsListBox);
    // Covers rows 1 to 11 of column 3 and ends just above the phone label in row 12.
    og->addWidget(OfficialLookupPanel, 1, 3, 11, 1);
    OfficialLookupPanel->setVisible(false);
    PageControl1->addTab(officials, QStringLiteral("Officials"));

    layout->addWidget(new QLabel(QStringLiteral("Defaults will be used when a New Race is created"), this));
    AddOkCancelRow(this, layout, QStringLiteral("OKButton"), QStringLiteral("CancelButton"), OKButton, CancelButton);
    // The two buttons come from AddOkCancelRow and not from the button helper, so the filter that
    // closes the pick list is installed on them here.
    OKButton->installEventFilter(this);
    CancelButton->installEventFilter(this);
    PageControl1->setCurrentIndex(0);

    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The clicked item is the current one by the time this signal comes, so accepting by mouse and
    // by keyboard share the same method.
    connect(DefOfficialsListBox, &QListWidget::itemClicked, this, [this] { AcceptDefaultsOfficial(); });
    // textActivated comes when the user picks an item, not when code changes the text. ShowValues
    // and SetChoices can therefore set this combo box without storing a choice or loading a list.
    connect(ComboBox5, &QComboBox::textActivated, this, &TDefaultsForm::ComboBox5Change);
    connect(SpeedButton1, &QPushButton::clicked, this, &TDefaultsForm::SpeedButton1Click);
    connect(SpeedButton29, &QPushButton::clicked, this, &TDefaultsForm::SpeedButton29Click);
    connect(SpeedButton30, &QPushButton::clicked, this, &TDefaultsForm::SpeedButton30Click);
    // textChanged also follows setText, so the captions keep up with ShowValues and the two
    // country buttons as well as with typing.
    connect(Edit43, &QLineEdit::textChanged, this, &TDefaultsForm::Edit43Change);

    // Listen for new choices beside whoever listened before.
    QPointer<TDefaultsForm> self(this);
    // Copied before the hook is replaced, so that the new handler can pass the choices on to it.
    auto previous = PointsListChoicesChanged();
    // The handler stays in the hook after the window is gone. The QPointer is null by then, so the
    // handler still calls the previous listener but no longer touches this window.
    PointsListChoicesChanged() = [self, previous](const PointsListChoices& c) {
        if (previous)
            previous(c);
        if (self)
            self->FillPointsListChoices(c);
    };
    // The hook reports later changes only, so the choices already known are fetched once here.
    FillPointsListChoices(CurrentPointsListChoices());
}

TDefaultsForm::~TDefaultsForm()
{
    // A window created later has taken over the pointer, and it must stay registered when this one
    // goes.
    if (instance == this)
        instance = nullptr;
}

// Returns true only when the user pressed OK and the texts were read back into the record. Cancel
// and an exception caught here both give false.
bool TDefaultsForm::EditDefaults()
{
    try {
        DefaultsFormValues values;
        ShowDefaultsInForm(Defaults(), values);
        ShowValues(values);
        if (exec() != QDialog::Accepted)
            return false;
        ReadDefaultsFromForm(Defaults(), Values());
        return true;
    }
    LOG_CATCH(unit, 1)
    return false;
}

// Puts the record's texts in the controls. The current name field is forgotten first: each setText
// raises textChanged, and NameFieldChange would otherwise search the officials for a text nobody
// typed.
void TDefaultsForm::ShowValues(const DefaultsFormValues& values)
{
    currentName = nullptr;
    currentNumber = nullptr;
    for (const auto& [field, value] : edits)
        (this->*field)->setText(values.*value);
    // setEditText shows the stored text even when it is not among the items, which selecting an
    // item could not do.
    for (const auto& [combo, value] : choices)
        (this->*combo)->setEditText(values.*value);
    HidePickList();
}

// The way back from ShowValues, through the same two tables, so a control added to a table is both
// shown and read.
DefaultsFormValues TDefaultsForm::Values() const
{
    DefaultsFormValues values;
    for (const auto& [field, value] : edits)
        values.*value = (this->*field)->text();
    for (const auto& [combo, value] : choices)
        values.*value = (this->*combo)->currentText();
    return values;
}

// Refills the six list combos while keeping their texts; called once by the constructor and then
// at each change reported through the hook.
void TDefaultsForm::FillPointsListChoices(const PointsListChoices& c)
{
    try {
        SetChoices(DefaultsPointsUSSAMenCombo, c.NationalMen);
        SetChoices(ComboBox2, c.NationalWomen);
        SetChoices(ComboBox3, c.FISMen);
        SetChoices(ComboBox4, c.FISWomen);
        SetChoices(ComboBox5, c.Officials);
        SetChoices(ParaPointsListDropDown, c.Para);
    }
    LOG_CATCH(unit, 2)
}

// Answers nullptr for an edit that is not a name field. eventFilter uses this to tell the two
// kinds apart, so a name field without a number field would not be recognised.
QLineEdit* TDefaultsForm::NumberFieldOf(const QLineEdit* nameField) const
{
    for (const auto& [name, number] : officialRows)
        if (name == nameField)
            return number;
    return nullptr;
}

// Sees the events of the edits and buttons before they do. Focus events are noted and passed on,
// while keys that work the pick list are consumed. Arrow keys with the list closed, and Enter
// without Ctrl, go on to the field as usual.
bool TDefaultsForm::eventFilter(QObject* watched, QEvent* event)
{
    try {
        // The cast gives nullptr for a button, which then takes the last branch together with the
        // edits that are not name fields.
        auto* edit = qobject_cast<QLineEdit*>(watched);
        QLineEdit* number = edit ? NumberFieldOf(edit) : nullptr;
        if (number) {
            if (event->type() == QEvent::FocusIn)
                NameFieldEnter(edit);
            else if (event->type() == QEvent::FocusOut)
                NameFieldExit(edit);
            else if (event->type() == QEvent::KeyPress && edit == currentName) {
                const auto* key = static_cast<QKeyEvent*>(event);
                // isHidden tells whether the panel itself was hidden, whatever the state of the
                // tab and window around it.
                const bool listShown = !OfficialLookupPanel->isHidden();
                if (listShown && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
                    const int row = DefOfficialsListBox->currentRow();
                    const int last = DefOfficialsListBox->count() - 1;
                    // The selection stops at both ends instead of wrapping round. With five lines
                    // last is 4: Down on row 4 stays at 4, and Up on row 0 stays at 0.
                    DefOfficialsListBox->setCurrentRow(key->key() == Qt::Key_Up ? std::max(0, row - 1)
                                                                                : std::min(last, row + 1));
                    return true;
                }
                if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                    key->modifiers().testFlag(Qt::ControlModifier)) {
                    AcceptDefaultsOfficial();
                    return true;
                }
            }
        } else if (event->type() == QEvent::FocusIn) {
            // A number field or one of the buttons.
            HidePickList();
        }
    }
    LOG_CATCH(unit, 3)
    return QDialog::eventFilter(watched, event);
}

// Drops the name field of an earlier showing; a field becomes current again when it gains focus.
void TDefaultsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    currentName = nullptr;
    currentNumber = nullptr;
}

// Remembers which row the pick list works for. Leaving the field does not reset this; it holds
// until another name field is entered or the window is filled or shown again.
void TDefaultsForm::NameFieldEnter(QLineEdit* nameField)
{
    currentName = nameField;
    currentNumber = NumberFieldOf(nameField);
}

void TDefaultsForm::NameFieldExit(QLineEdit* nameField)
{
    try {
        // The country comes from the stored defaults, not from the Edit44 field, so a country
        // changed in this window counts here only after OK.
        const QString completed = AppendCountryCode(nameField->text(), Defaults().Header.Country);
        // Setting the text moves the cursor to the end and clears the undo history, so it is done
        // only when the completion changed something.
        if (completed != nameField->text())
            nameField->setText(completed);
    }
    LOG_CATCH(unit, 4)
}

void TDefaultsForm::NameFieldChange(QLineEdit* nameField)
{
    try {
        // Texts set by code in other name fields are ignored here; DefaultsOfficialTextSearched
        // then decides whether the text is worth a search.
        if (nameField == currentName && DefaultsOfficialTextSearched(nameField->text()))
            FilterDefaultsOfficials(nameField->text());
    }
    LOG_CATCH(unit, 5)
}

// Refills the pick list with the officials matching the text, and shows the panel only if there
// are some. Painting is off meanwhile to avoid flicker; the line after the catch turns it on again
// when an exception skipped the first one.
void TDefaultsForm::FilterDefaultsOfficials(const QString& text)
{
    try {
        const QStringList lines = FilterDefaultsOfficialLines(OfficialsList(), text);
        DefOfficialsListBox->setUpdatesEnabled(false);
        DefOfficialsListBox->clear();
        DefOfficialsListBox->addItems(lines);
        // The first match is selected at once, so Ctrl+Enter can take it without an arrow key.
        if (!lines.isEmpty())
            DefOfficialsListBox->setCurrentRow(0);
        DefOfficialsListBox->setUpdatesEnabled(true);
        OfficialLookupPanel->setVisible(!lines.isEmpty());
    }
    LOG_CATCH(unit, 6)
    DefOfficialsListBox->setUpdatesEnabled(true);
}

// Takes the selected official into the current row, for a click as well as for Ctrl+Enter. Does
// nothing when the list has no current line or no name field has been entered.
void TDefaultsForm::AcceptDefaultsOfficial()
{
    try {
        const QListWidgetItem* item = DefOfficialsListBox->currentItem();
        if (!item || !currentName)
            return;
        // Everything needed from the item is copied into pick here. Setting the name below can
        // start a new search that clears the list and deletes the item, so it must not be used
        // after that.
        const DefaultsOfficialPick pick =
            AcceptDefaultsOfficialLine(item->text(), currentNumber == Edit26, Defaults().Header.Country);
        // When the picked line sets no number, the number already in the field is kept.
        if (pick.SetsNumber && currentNumber)
            currentNumber->setText(pick.Number);
        currentName->setText(pick.Name);
        if (currentNumber)
            currentNumber->setFocus();
        // Comes last because setting the name raises textChanged, and the search that follows may
        // have opened the panel again.
        HidePickList();
    }
    LOG_CATCH(unit, 7)
}

void TDefaultsForm::HidePickList() { OfficialLookupPanel->setVisible(false); }

// Runs when the user picks another officials list. The list is reloaded straight away, so the next
// name typed is searched in the new one.
void TDefaultsForm::ComboBox5Change(const QString& text)
{
    try {
        // Stored at once, also when the window is cancelled.
        Defaults().FFactors.SeedListUsed[5] = text;
        LoadOfficialsList(OfficialsList());
    }
    LOG_CATCH(unit, 8)
}

void TDefaultsForm::SpeedButton1Click()
{
    try {
        TLoadPointsListForm* load = LoadPointsListForm();
        // A missing window ends up in the log through the catch below. The combos are not refilled
        // here after the load; that happens when the PointsListChoicesChanged hook is called.
        if (!load)
            throw EProgramError(QStringLiteral("The load-points-lists window is not there"));
        load->exec();
    }
    LOG_CATCH(unit, 9)
}

// Fills in the U.S. header texts and national maximum seeds. The header texts wait in their fields
// for OK, while the seeds are set in Defaults() first and then copied from there to the fields.
void TDefaultsForm::SpeedButton29Click()
{
    try {
        Edit44->setText(QStringLiteral("USA"));
        Edit42->setText(QStringLiteral("U.S. SKI & SNOWBOARD"));
        // Also changes the captions through Edit43Change, so the number column then reads "NAT
        // Number".
        Edit43->setText(QStringLiteral("NAT"));
        SetUSSAMaxSeedDefaults(Defaults().FFactors, QStringLiteral("NAT"));
        // USSAMaxSeed is used from index 1 and the field array from 0, hence the i - 1: entry 3
        // goes to Edit33, the Giant Slalom field.
        for (int i = 1; i <= 6; ++i)
            (this->*nationalMaxFields[i - 1])->setText(QString::number(Defaults().FFactors.USSAMaxSeed[i]));
    }
    LOG_CATCH(unit, 10)
}

// Works like the U.S. button with the Canadian texts and seeds, and again sets the seeds in
// Defaults() at once.
void TDefaultsForm::SpeedButton30Click()
{
    try {
        Edit44->setText(QStringLiteral("CAN"));
        Edit42->setText(QStringLiteral("ALPINE CANADA ALPIN"));
        Edit43->setText(QStringLiteral("ACA"));
        SetUSSAMaxSeedDefaults(Defaults().FFactors, QStringLiteral("ACA"));
        for (int i = 1; i <= 6; ++i)
            (this->*nationalMaxFields[i - 1])->setText(QString::number(Defaults().FFactors.USSAMaxSeed[i]));
        // Shown after the fields are filled, so the user sees the new settings behind the message.
        Prompt().Information(QStringLiteral(
            "You may see buttons with a yellow/red question mark and 'CAN'\rin some areas of the software. Click "
            "these for instructions specific\rto Canadian users"));
    }
    LOG_CATCH(unit, 11)
}

// Carries the abbreviation into the captions that name the national body: "ACA" gives "ACA" on
// both list labels and "ACA Number" over the officials' numbers. An empty abbreviation leaves the
// two labels blank.
void TDefaultsForm::Edit43Change(const QString& text)
{
    Label20->setText(text);
    Label41->setText(text);
    Label15->setText(text + QStringLiteral(" Number"));
}

// Gives nullptr before the window is created and after it is destroyed, so callers have to check.
TDefaultsForm* DefaultsForm() { return instance; }
