/*
 * Lets the user type one set of values and puts them on a whole block of competitor rows. The
 * constructor builds the controls, and showEvent then takes the block from the grid selection,
 * fills the combo lists from the current half and hides the rows the race header does not call
 * for. On OK the control texts are gathered, checked into a plan, written back to the controls and
 * applied to BlockStart..BlockFinish. Those two rows are set in showEvent, so the window has to be
 * shown before OKButtonClick has a block to work on.
 */
#include "competitors/BlockEditForm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "competitors/CompetitorGridAccess.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"

namespace {
const QString unit = QStringLiteral("BlockEdit.pas");

// The list only offers suggestions: a text that is not in it may be typed, up to maxLength
// characters. NoInsert keeps Enter from adding the typed text to the list.
QComboBox* EditableCombo(QWidget* parent, const char* name, int maxLength)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(maxLength);
    return combo;
}

// The default of 32767 is QLineEdit's own limit, so leaving maxLength out means no special limit.
QLineEdit* Edit(QWidget* parent, const char* name, int maxLength = 32767)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    return edit;
}

// The text of a control that shows; a hidden one leaves its field unchanged.
QString Shown(const QWidget* control, const QString& text)
{
    // isVisibleTo asks whether the control was hidden itself, not whether the window is on screen,
    // so the answer also holds while the dialog is closed. The empty text returned for a hidden
    // control counts as blank, hence unchanged.
    return control->isVisibleTo(control->parentWidget()) ? text : QString();
}
}  // namespace

// Builds the rows for every kind of race; showEvent later hides those that do not apply, so each
// control pointer is valid from here on.
TBlockEditForm::TBlockEditForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BlockEditForm"));
    setWindowTitle(QStringLiteral("Block Edit"));
    setWindowFlags(Qt::Tool);
    resize(496, 465);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(
        new QLabel(QStringLiteral("Leave blank to stay unchanged, enter a * (asterisk) to clear a field"), this));
    CountLabel = new QLabel(QStringLiteral("Changes apply to all xxx competitors in the block"), this);
    CountLabel->setObjectName(QStringLiteral("CountLabel"));
    outer->addWidget(CountLabel);
    auto* form = new QFormLayout;
    outer->addLayout(form);

    TeamCombo = EditableCombo(this, "TeamCombo", 5);
    ClubCombo = EditableCombo(this, "ClubCombo", 5);
    ClassCombo = EditableCombo(this, "ClassCombo", 3);
    SexEdit = Edit(this, "SexEdit", 1);
    DistanceEdit = Edit(this, "DistanceEdit");
    XCSeedEdit = Edit(this, "XCSeedEdit");
    AmountPaidEdit = Edit(this, "AmountPaidEdit");
    NotesEdit = Edit(this, "NotesEdit");
    PublishedStartEdit = Edit(this, "PublishedStartEdit", 12);
    ActualStartEdit = Edit(this, "ActualStartEdit", 12);
    Run2Edit = Edit(this, "Run2Edit", 12);
    HeatEdit = Edit(this, "HeatEdit", 1);
    Custom1Edit = Edit(this, "Custom1Edit");
    Custom2Edit = Edit(this, "Custom2Edit");
    USCSAClassCombo = new QComboBox(this);
    USCSAClassCombo->setObjectName(QStringLiteral("USCSAClassCombo"));
    USCSAClassCombo->addItems({QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Individual"),
                               QStringLiteral("Unscored/Guest")});
    // Chosen with the mouse only.
    USCSAClassCombo->installEventFilter(this);

    // This caption is a label of its own, not a plain string in addRow, because showEvent replaces
    // its text to suit the race.
    ActualStartLabel = new QLabel(QStringLiteral("Actual Start Time"), this);
    ActualStartLabel->setObjectName(QStringLiteral("ActualStartLabel"));
    form->addRow(QStringLiteral("Team/Area/Nation"), TeamCombo);
    form->addRow(QStringLiteral("Club/Quota"), ClubCombo);
    form->addRow(QStringLiteral("Class"), ClassCombo);
    form->addRow(QStringLiteral("Sex (M/F)"), SexEdit);
    form->addRow(QStringLiteral("Distance"), DistanceEdit);
    form->addRow(QStringLiteral("Seed"), XCSeedEdit);
    form->addRow(QStringLiteral("Amount Paid"), AmountPaidEdit);
    form->addRow(QString(), new QLabel(QStringLiteral("Give amount paid or C for Comp"), this));
    form->addRow(QStringLiteral("Notes"), NotesEdit);
    form->addRow(QStringLiteral("Published Start Time"), PublishedStartEdit);
    form->addRow(ActualStartLabel, ActualStartEdit);
    form->addRow(QStringLiteral("2nd Run Start"), Run2Edit);
    form->addRow(QString(), new QLabel(QStringLiteral("Times as hh:mm:ss.ttt or a subset"), this));
    form->addRow(QStringLiteral("Heat"), HeatEdit);
    form->addRow(QStringLiteral("Custom 1"), Custom1Edit);
    form->addRow(QStringLiteral("Custom 2"), Custom2Edit);
    form->addRow(QStringLiteral("USCSA Class"), USCSAClassCombo);
    form->addRow(QString(), new QLabel(QStringLiteral("Must have a USCSA Number to set to A or B"), this));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OKButton = buttons->button(QDialogButtonBox::Ok);
    CancelButton = buttons->button(QDialogButtonBox::Cancel);
    outer->addWidget(buttons);
    connect(OKButton, &QPushButton::clicked, this, &TBlockEditForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // editingFinished comes on Enter and when the field loses focus, so the text is tidied once
    // the user is done with it and not at each key. The setText in the handlers does not raise it
    // again.
    connect(AmountPaidEdit, &QLineEdit::editingFinished, this, &TBlockEditForm::AmountPaidEditExit);
    connect(SexEdit, &QLineEdit::editingFinished, this, &TBlockEditForm::SexEditExit);
}

void TBlockEditForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        // The suggestions come from the half being worked on, so they are rebuilt at each showing.
        // Teams are sorted here, while clubs and classes keep the order their functions return.
        const SexType& half = CurrentHalf();
        TeamCombo->clear();
        QStringList teams = DistinctTeams(half);
        teams.sort();
        TeamCombo->addItems(teams);
        ClubCombo->clear();
        ClubCombo->addItems(DistinctClubs(half));
        ClassCombo->clear();
        ClassCombo->addItems(DistinctClasses(half));
        // Adding items to an empty combo box selects the first one and shows its text. Left there,
        // it would count as a typed value and be set on the whole block, so the three texts are
        // blanked after filling.
        for (QComboBox* combo : {TeamCombo, ClubCombo, ClassCombo})
            combo->setEditText(QString());

        // The selection is read here and kept, so OK works on the rows selected when the window
        // came up. Both ends belong to the block: rows 4 to 9 give 9 - 4 + 1 = 6 competitors.
        BlockStart = CompetitorGrid().FirstSelectedRow();
        BlockFinish = CompetitorGrid().LastSelectedRow();
        const int count = BlockFinish - BlockStart + 1;
        setWindowTitle(BlockEditCaption(count));
        CountLabel->setText(BlockEditCountText(count));

        const BlockEditLayout layout = BlockEditLayoutFor(half.NonComp.Header);
        auto* form = findChild<QFormLayout*>();
        // setRowVisible hides the caption together with its control. Texts depends on this,
        // because Shown reads a hidden control as blank.
        const auto showRow = [form](QWidget* control, bool shown) {
            if (form)
                form->setRowVisible(control, shown);
        };
        showRow(DistanceEdit, layout.Distance);
        showRow(XCSeedEdit, layout.XCSeed);
        showRow(PublishedStartEdit, layout.PublishedStart);
        showRow(ActualStartEdit, layout.ActualStart);
        showRow(Run2Edit, layout.Run2Start);
        showRow(HeatEdit, layout.Heat);
        showRow(USCSAClassCombo, layout.USCSAClass);
        ActualStartLabel->setText(layout.ActualStartCaption);
    }
    LOG_CATCH(unit, 10)
}

bool TBlockEditForm::eventFilter(QObject* watched, QEvent* event)
{
    // Swallowing both press and release stops the arrow keys and letter search from changing the
    // choice; mouse events still pass through to the combo box.
    if (watched == USCSAClassCombo && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Controls whose row showEvent can hide go through Shown; the others apply to every race and are
// read directly. A new row that can be hidden needs Shown too, or a text left in it would still be
// applied.
BlockEditTexts TBlockEditForm::Texts() const
{
    BlockEditTexts t;
    t.Team = TeamCombo->currentText();
    t.Club = ClubCombo->currentText();
    t.CompClass = ClassCombo->currentText();
    t.Sex = SexEdit->text();
    t.Distance = Shown(DistanceEdit, DistanceEdit->text());
    t.XCSeed = Shown(XCSeedEdit, XCSeedEdit->text());
    t.AmountPaid = AmountPaidEdit->text();
    t.Notes = NotesEdit->text();
    t.PublishedStart = Shown(PublishedStartEdit, PublishedStartEdit->text());
    t.ActualStart = Shown(ActualStartEdit, ActualStartEdit->text());
    t.Run2Start = Shown(Run2Edit, Run2Edit->text());
    t.Heat = Shown(HeatEdit, HeatEdit->text());
    t.Custom1 = Custom1Edit->text();
    t.Custom2 = Custom2Edit->text();
    t.USCSAClass = Shown(USCSAClassCombo, USCSAClassCombo->currentText());
    return t;
}

// Counterpart of Texts, used to show the texts as the check left them. USCSAClassCombo is left
// out: it is not editable, so its text is one of its own items.
void TBlockEditForm::ShowTexts(const BlockEditTexts& t)
{
    TeamCombo->setEditText(t.Team);
    ClubCombo->setEditText(t.Club);
    ClassCombo->setEditText(t.CompClass);
    SexEdit->setText(t.Sex);
    // Only the first entry names std::pair; the other entries take their type from it.
    for (auto [edit, text] : {std::pair{DistanceEdit, t.Distance},
                              {XCSeedEdit, t.XCSeed},
                              {AmountPaidEdit, t.AmountPaid},
                              {NotesEdit, t.Notes},
                              {PublishedStartEdit, t.PublishedStart},
                              {ActualStartEdit, t.ActualStart},
                              {Run2Edit, t.Run2Start},
                              {HeatEdit, t.Heat},
                              {Custom1Edit, t.Custom1},
                              {Custom2Edit, t.Custom2}})
        edit->setText(text);
}

// Replaces the typed amount with the form AmountPaidExitText gives back.
void TBlockEditForm::AmountPaidEditExit()
{
    try {
        AmountPaidEdit->setText(AmountPaidExitText(AmountPaidEdit->text(), QStringLiteral("BlockEdit.pas"), 1));
    }
    LOG_CATCH(unit, 11)
}

void TBlockEditForm::SexEditExit()
{
    try {
        SexEdit->setText(SexExitText(SexEdit->text()));
    }
    LOG_CATCH(unit, 12)
}

// Every text is checked before any competitor changes: a refused one shows
// one warning and the window stays open with nothing changed.
void TBlockEditForm::OKButtonClick()
{
    try {
        BlockEditTexts texts = Texts();
        BlockEditPlan plan;
        SexType& half = CurrentHalf();
        // The check works on the local copy of the texts, so the controls still hold what was
        // typed when it refuses.
        if (!CheckBlockEdit(half.NonComp.Header, texts, plan))
            return;
        ShowTexts(texts);
        // accept() comes last, so an exception while applying leaves the window open.
        ApplyBlockEdit(half, BlockStart, BlockFinish, plan);
        accept();
    }
    LOG_CATCH(unit, 13)
}
