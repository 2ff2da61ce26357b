// The officials look-up of the name fields on the officials and run data
// sheets: the live list while a name is typed, taking an entry, the number
// look-up of a formatted name, the name brought into the 26-character form
// on leaving the field, and the grid of the additional ACA officials.
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/MainForm.h"
#include "app/ModalDialogs.h"
#include "app/logic/OfficialsLookup.h"
#include "competitors/OfficialsDBForm.h"
#include "competitors/OfficialsMatchForm.h"
#include "competitors/lists/OfficialsDatabase.h"
#include "competitors/lists/PointsLists.h"
#include "core/Defaults.h"
#include "core/DropDownLists.h"
#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/Prompt.h"
#include "core/RaceFileState.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"

namespace {
// Goes with a number from 5250 to 5258 into the error log, so an entry shows which function of
// this unit failed.
const char* const unit = "Main";

// The name fields with their number fields; forerunners have none.
struct NameField {
    const char* Combo;
    const char* Number;  // nullptr: a forerunner
    // Moves the look-up list to x = 190 instead of 575 while this field is the target.
    bool Judge;
};
const NameField NameFields[] = {
    {"ComboBox6", "Edit14", false},  {"ComboBox7", "Edit15", false},  {"ComboBox8", "Edit16", false},
    {"ComboBox9", "Edit17", false},  {"ComboBox10", "Edit18", false}, {"ComboBox11", "Edit19", false},
    {"ComboBox12", "Edit20", false}, {"ComboBox13", "Edit21", false}, {"ComboBox14", "Edit22", false},
    {"ComboBox2", "Edit9", false},   {"ComboBox15", "Edit23", false}, {"ComboBox16", "Edit24", false},
    {"ComboBox18", "Edit26", false}, {"ComboBox19", "Edit6", false},  {"ComboBox50", "Edit68", false},
    {"ComboBox49", "Edit64", true},  {"ComboBox34", "Edit54", true},  {"ComboBox35", "Edit55", true},
    {"ComboBox36", "Edit56", true},  {"ComboBox37", "Edit57", true},  {"ComboBox38", "Edit58", true},
    {"ComboBox1", "Edit79", true},   {"ComboBox39", nullptr, false},  {"ComboBox40", nullptr, false},
    {"ComboBox41", nullptr, false},  {"ComboBox42", nullptr, false},  {"ComboBox43", nullptr, false},
    {"ComboBox44", nullptr, false},  {"ComboBox45", nullptr, false},  {"ComboBox46", nullptr, false},
    {"ComboBox47", nullptr, false},  {"ComboBox48", nullptr, false},  {"ComboBox29", nullptr, false},
    {"ComboBox30", nullptr, false},  {"ComboBox31", nullptr, false},  {"ComboBox32", nullptr, false},
    {"ComboBox33", nullptr, false},  {"ComboBoxR3FRA", nullptr, false}, {"ComboBoxR3FRB", nullptr, false},
    {"ComboBoxR3FRC", nullptr, false}, {"ComboBoxR3FRD", nullptr, false}, {"ComboBoxR3FRE", nullptr, false},
};

// Returns a pointer into the static table, so it stays valid for the whole run. The result is
// nullptr for a null widget or a field that is not listed, and callers test for that.
const NameField* FieldOf(const QObject* combo)
{
    if (!combo)
        return nullptr;
    const QString name = combo->objectName();
    for (const NameField& f : NameFields)
        if (name == QLatin1String(f.Combo))
            return &f;
    return nullptr;
}

// Edit26 is the number field paired with ComboBox18. The look-up must not write an official's
// number into it, so accepting, changing and leaving a name each ask here first.
bool IsPhoneField(const QLineEdit* edit) { return edit && edit->objectName() == QLatin1String("Edit26"); }

// The field's own list remembers the name (its file named after the field).
void RememberInField(QComboBox* field, const QString& text)
{
    QStringList items;
    for (int i = 0; i < field->count(); ++i)
        items << field->itemText(i);
    // The count before and after the call decides whether the combo is rebuilt. An unchanged count
    // leaves the field as it is.
    const qsizetype before = items.size();
    RememberDropDownEntry(field->objectName(), items, text);
    if (items.size() == before)
        return;
    const NameField* f = FieldOf(field);
    // Officials' lists are sorted, forerunners' keep their order.
    if (f && f->Number)
        items.sort(Qt::CaseInsensitive);
    // Without the blocker, clearing and refilling would emit editTextChanged and start
    // ComboBox6Change in the middle of the rebuild.
    const QSignalBlocker quiet(field);
    const QString shown = field->currentText();
    field->clear();
    field->addItems(items);
    // Adding items to an emptied combo can select the first one, so the selection is dropped. The
    // typed text goes back last because the steps before it overwrite the edit line.
    field->setCurrentIndex(-1);
    field->setEditText(shown);
}

// Enter, keys and the look-up list's keys of the name and number fields.
class OfficialsKeyFilter final : public QObject {
public:
    // The form is the parent and deletes the filter, so the reference cannot outlive the form.
    explicit OfficialsKeyFilter(TMainForm& form) : QObject(&form), form_(form) {}

protected:
    // Returning true swallows the event, returning false passes it on to the widget. One instance
    // serves the name fields and their number fields alike.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::FocusIn && type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        try {
            auto* combo = qobject_cast<QComboBox*>(watched);
            if (type == QEvent::FocusIn) {
                // Only a name field sets the look-up target. Entering a number field leaves the
                // previous target standing, so Enter there can still take the match.
                if (combo)
                    form_.NameFieldEnter(combo);
                return false;
            }
            // isHidden tells whether the list itself was hidden, regardless of whether the sheet
            // around it is on screen.
            const bool listShown = form_.OfficialLookupPanel && !form_.OfficialLookupPanel->isHidden();
            auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (type == QEvent::KeyPress) {
                if (!combo)
                    return false;
                // Taking the match on the key press hides the list, so the release of the same
                // Enter finds listShown false and does not accept a second time.
                if (enter && (key->modifiers() & Qt::ControlModifier) && listShown) {
                    form_.AcceptOfficialMatch();
                    return true;
                }
                // Swallowed even at either end of the list, since the combo would otherwise step
                // through its own items and change the typed name.
                if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && listShown) {
                    form_.MoveOfficialMatch(key->key() == Qt::Key_Up ? -1 : 1);
                    return true;
                }
                return false;
            }
            // Enter released while the list shows: the match is taken (not
            // the move to the next field).
            if (enter && !key->isAutoRepeat() && listShown) {
                form_.AcceptOfficialMatch();
                return true;
            }
        }
        LOG_CATCH(unit, 5250)
        return false;
    }

private:
    TMainForm& form_;
};

// Gives nullptr for an unlisted field, a forerunner, or a number control that is absent or not a
// QLineEdit.
QLineEdit* NumberFieldOf(const TMainForm& form, const NameField* f)
{
    return f && f->Number ? qobject_cast<QLineEdit*>(form.HeaderControl(QLatin1String(f->Number))) : nullptr;
}

}  // namespace

// Meant to run once per form: each call builds another list panel and another filter and adds the
// connections again.
void TMainForm::ConnectOfficialsLookup()
{
    // The look-up list, over the officials sheet.
    if (auto* sheet = findChild<QWidget*>(QStringLiteral("OfficialsPanel"))) {
        // The sheet owns the panel. It belongs to no layout and floats above the sheet at fixed
        // coordinates, which ShowOfficialMatches changes later.
        OfficialLookupPanel = new QFrame(sheet);
        OfficialLookupPanel->setObjectName(QStringLiteral("OfficialLookupPanel"));
        OfficialLookupPanel->setFrameShape(QFrame::Panel);
        OfficialLookupPanel->setAutoFillBackground(true);
        OfficialLookupPanel->setGeometry(575, 40, 169, 345);
        auto* layout = new QVBoxLayout(OfficialLookupPanel);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(new QLabel(QStringLiteral("Officials"), OfficialLookupPanel));
        OfficialsListBox = new QListWidget(OfficialLookupPanel);
        OfficialsListBox->setObjectName(QStringLiteral("OfficialsListBox"));
        QFont font(QStringLiteral("Courier New"));
        font.setStyleHint(QFont::Monospace);
        OfficialsListBox->setFont(font);
        // A click must not take the focus from the name field, or the field would be left before
        // the clicked entry is taken.
        OfficialsListBox->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(OfficialsListBox, 1);
        auto* hint = new QLabel(
            QStringLiteral("Click to select or use  up and down arrow to choose and [Ctrl] [Enter] to accept"),
            OfficialLookupPanel);
        hint->setWordWrap(true);
        layout->addWidget(hint);
        OfficialLookupPanel->setVisible(false);
        connect(OfficialsListBox, &QListWidget::itemClicked, this, [this] { OfficialsListBoxClick(); });
    }

    auto* keys = new OfficialsKeyFilter(*this);
    for (const NameField& f : NameFields) {
        auto* combo = qobject_cast<QComboBox*>(HeaderControl(QLatin1String(f.Combo)));
        if (!combo)
            continue;
        combo->installEventFilter(keys);
        // Forerunners get the exit handling too, so their names also receive the country code and
        // are remembered. They get no live list, as the loop goes on before the next connection.
        SetFieldExit(combo, [this, combo] { ComboBox6Exit(combo); });
        if (!f.Number)
            continue;
        connect(combo, &QComboBox::editTextChanged, this, [this, combo] {
            // Text set by the program in a field that is not the current target must not open the
            // list.
            if (combo == LookupCombo)
                ComboBox6Change();
        });
        if (QLineEdit* number = NumberFieldOf(*this, &f))
            number->installEventFilter(keys);
    }

    if (ACARoleStringGrid) {
        ACARoleStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // cellClicked counts rows from 0 and the handler counts from 1, so a click on the top row
        // arrives as row 1.
        connect(ACARoleStringGrid, &QTableWidget::cellClicked, this,
                [this](int row, int column) { ACARoleStringGridClickCell(row + 1, column); });
    }
    ExpandACARolesButton = qobject_cast<QPushButton*>(HeaderControl(QStringLiteral("ExpandACARolesButton")));
    if (ExpandACARolesButton) {
        ExpandACARolesButton->setEnabled(true);
        connect(ExpandACARolesButton, &QPushButton::clicked, this, &TMainForm::ExpandACARolesButtonClick);
    }
}

// Sets the state that the other look-up methods share: the target field, its number field (nullptr
// for a forerunner) and the name as it was on entry, which ComboBox6Exit compares with.
void TMainForm::NameFieldEnter(QComboBox* field)
{
    try {
        const NameField* f = FieldOf(field);
        if (!f)
            return;
        LookupCombo = field;
        LookupNumberEdit = NumberFieldOf(*this, f);
        // Not taken for forerunners. Once an earlier exit has cleared the held text, a
        // forerunner's name that is not empty counts as changed.
        if (f->Number)
            OfficialNameHold = field->currentText();
    }
    LOG_CATCH(unit, 5251)
}

void TMainForm::ShowOfficialMatches(const QString& text)
{
    try {
        if (!OfficialLookupPanel || !OfficialsListBox)
            return;
        const OfficialsListType& list = OfficialsList();
        switch (OfficialMatchActionFor(text, list.Count())) {
        // Leaves the panel exactly as it is, with its present items and visibility.
        case OfficialMatchAction::Keep: return;
        case OfficialMatchAction::Hide: OfficialLookupPanel->setVisible(false); return;
        case OfficialMatchAction::Fill: break;
        }
        // Any number of matches: filled with updates off, sorted once.
        const QStringList items = OfficialMatchItems(list.Entries, text);
        OfficialsListBox->setUpdatesEnabled(false);
        OfficialsListBox->setSortingEnabled(false);
        OfficialsListBox->clear();
        OfficialsListBox->addItems(items);
        OfficialsListBox->sortItems();
        OfficialsListBox->setUpdatesEnabled(true);
        // Selected after sorting, so that Enter without any arrow key takes the first entry in
        // sort order.
        if (OfficialsListBox->count() > 0)
            OfficialsListBox->setCurrentRow(0);
        const NameField* f = FieldOf(LookupCombo);
        OfficialLookupPanel->move(f && f->Judge ? 190 : 575, 40);
        OfficialLookupPanel->raise();
        // No match at all hides the list instead of showing an empty one.
        OfficialLookupPanel->setVisible(OfficialsListBox->count() > 0);
    }
    LOG_CATCH(unit, 5252)
}

void TMainForm::AcceptOfficialMatch()
{
    try {
        // A forerunner has no number field, so nothing is written for it; the list is just closed
        // and the target dropped.
        if (LookupCombo && LookupNumberEdit && OfficialsListBox) {
            const int row = OfficialsListBox->currentRow();
            // With nothing selected currentRow is -1. The exception is logged below, and the list
            // and the target stay as they were.
            if (row < 0 || row >= OfficialsListBox->count())
                throw EProgramError(QStringLiteral("No valid item selected in OfficialsListBox."));
            // Worked out before any field is written: setting the name runs ComboBox6Change, which
            // can refill the list and replace the item read here.
            const AcceptedOfficial taken =
                AcceptOfficialItem(OfficialsListBox->item(row)->text(), Defaults().Header.Country);
            QComboBox* field = LookupCombo;
            QLineEdit* number = LookupNumberEdit;
            // The number goes in before the name. ComboBox6Change then finds it filled and leaves
            // it alone, unless the name is already in the field's own list.
            if (!IsPhoneField(number))
                number->setText(taken.Number);
            field->setEditText(taken.Name);
            // Only names with a comma are remembered: "Berg, Anna" is, a bare "Berg" is not.
            if (taken.Name.contains(QLatin1Char(',')))
                RememberInField(field, taken.Name);
            number->setFocus();
        }
        // Hidden last, because setting the name above may have shown the list again.
        if (OfficialLookupPanel)
            OfficialLookupPanel->setVisible(false);
        // With no target, later text changes are ignored until a name field is entered again.
        LookupCombo = nullptr;
        LookupNumberEdit = nullptr;
    } catch (const std::exception& e) {
        LogError(unit, 5253, ExceptionClassName(e) + QStringLiteral(": ") + ExceptionMessage(e), &e);
    } catch (...) {
        LogError(unit, 5253, QStringLiteral("Exception"));
    }
}

void TMainForm::OfficialsListBoxClick() { AcceptOfficialMatch(); }

// Does not wrap: step -1 on row 0 gives -1 and the selection stays. The result says whether the
// list was open, not whether the row moved.
bool TMainForm::MoveOfficialMatch(int step)
{
    if (!OfficialLookupPanel || OfficialLookupPanel->isHidden() || !OfficialsListBox)
        return false;
    const int row = OfficialsListBox->currentRow() + step;
    if (row >= 0 && row < OfficialsListBox->count())
        OfficialsListBox->setCurrentRow(row);
    return true;
}

void TMainForm::ComboBox6Change()
{
    try {
        // Text filled in by the program while a header or race is loading is not typing and must
        // not start a look-up.
        if (!LookupCombo || HeaderFilling() || LoadingRace())
            return;
        const QString text = LookupCombo->currentText();
        ShowOfficialMatches(text);
        // The number of a formatted name, typically picked from the field's
        // own list.
        if (!LookupNumberEdit || IsPhoneField(LookupNumberEdit) || !IsFormattedOfficialName(text))
            return;
        // A number already present is kept while a name is typed by hand. It is looked up afresh
        // only if the name stands in the field's own list, as it does after picking an entry
        // there.
        if (!LookupNumberEdit->text().isEmpty() && LookupCombo->findText(text) < 0)
            return;
        // Held locally because the dialog below runs its own event loop, in which a focus change
        // could point LookupNumberEdit at another field.
        QLineEdit* number = LookupNumberEdit;
        // Cleared first, so no match, too many matches or a cancelled dialog all leave the number
        // empty.
        number->clear();
        TOfficialsMatchForm* matches = OfficialsMatchForm();
        const QString name = OfficialsMatchName(text);
        const QStringList choices =
            name.size() >= 2 ? OfficialsMatchChoices(OfficialsList(), text) : QStringList();
        if (matches) {
            matches->ClearChoices();
            matches->SetMatchName(name);
        }
        // A single match is taken without asking. From two up to MaxOfficialMatchesShown the
        // dialog lets the user choose, and beyond that only the warning appears.
        if (choices.size() == 1) {
            number->setText(MatchLineNumber(choices.front()));
        } else if (choices.size() > MaxOfficialMatchesShown) {
            Prompt().Warning(TooManyOfficialMatchesText(name));
        } else if (choices.size() > 1 && matches) {
            matches->setUpdatesEnabled(false);
            for (const QString& c : choices)
                matches->AddChoice(c);
            matches->setUpdatesEnabled(true);
            matches->SetItemIndex(0);
            if (ShowModal(*matches) == QDialog::Accepted && matches->ItemIndex() >= 0)
                number->setText(MatchLineNumber(matches->SelectedText()));
        }
    }
    LOG_CATCH(unit, 5254)
}

void TMainForm::ComboBox6Exit(QComboBox* field)
{
    try {
        (void)field;
        // Works on the target set on entry, not on the argument. An unchanged name skips the
        // country code, the number look-up and the remembering.
        if (LookupCombo && LookupCombo->currentText() != OfficialNameHold) {
            QComboBox* combo = LookupCombo;
            const QString text = AppendCountryCode(combo->currentText(), CurrentHalf().NonComp.Header.Country);
            if (text != combo->currentText())
                combo->setEditText(text);
            if (LookupNumberEdit && !IsPhoneField(LookupNumberEdit)) {
                // A copy is passed, so the number field is touched only when the call really
                // changed the number.
                QString number = LookupNumberEdit->text();
                ExpandOfficialAbbreviation(text, number, OfficialsList().Entries);
                if (number != LookupNumberEdit->text())
                    LookupNumberEdit->setText(number);
            }
            if (text.contains(QLatin1Char(',')))
                RememberInField(combo, text);
        }
        OfficialNameHold.clear();
        // Runs on every exit, even with an unchanged name, and only after the name and number on
        // screen are final.
        ScreenToHeader(CurrentHalf().NonComp);
    }
    LOG_CATCH(unit, 5255)
}

// ---------------------------------------------------------------- ACA officials

void TMainForm::RefreshACAOfficialsGrid()
{
    try {
        if (!ACARoleStringGrid)
            return;
        const QList<QStringList> rows = ACAGridRows(CurrentHalf().NonComp.Header);
        ACARoleStringGrid->setUpdatesEnabled(false);
        if (ACARoleStringGrid->columnCount() < 6)
            ACARoleStringGrid->setColumnCount(6);
        ACARoleStringGrid->setRowCount(static_cast<int>(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < 6; ++c) {
                // value(c) yields an empty text where a row has fewer than six entries, so short
                // rows do not fail.
                auto* item = new QTableWidgetItem(rows[r].value(c));
                // The red column is the one where a click asks to delete the official.
                if (c == 5) {
                    item->setTextAlignment(Qt::AlignCenter);
                    item->setForeground(Qt::red);
                }
                // The table takes ownership of the item and deletes the one it replaces.
                ACARoleStringGrid->setItem(r, c, item);
            }
        }
        ACARoleStringGrid->setUpdatesEnabled(true);
    }
    LOG_CATCH(unit, 5256)
}

// Rows count from 1. With three officials, row 4 adds one, column 5 of rows 1 to 3 deletes, their
// other columns edit, and row 5 does nothing. At MaxACAOfficials the row after the last does
// nothing either.
void TMainForm::ACARoleStringGridClickCell(int row, int column)
{
    try {
        if (row <= 0)
            return;
        HeaderDataType& header = CurrentHalf().NonComp.Header;
        const int n = header.NumACAOfficials;
        TOfficialsDBForm* db = OfficialsDBForm();
        if (row == n + 1 && n < MaxACAOfficials) {
            if (!db)
                return;
            db->ClearAllButtonClick();
            if (ShowModal(*db) == QDialog::Accepted)
                AddACAOfficial(header, {db->RoleComboBox->currentText(), db->LastEdit->text(), db->FirstEdit->text(),
                                        db->NationEdit->text(), db->ACAEdit->text()});
        } else if (row <= n && column == 5) {
            if (Prompt().Confirm(ACADeleteQuestion))
                DeleteACAOfficial(header, row);
        } else if (row <= n) {
            if (!db)
                return;
            // ACAOfficial is indexed from 1 like the clicked row, so no offset is needed. The
            // reference lets an accepted dialog overwrite the entry in place; a cancelled one
            // leaves it unchanged.
            ACAOfficialType& entry = header.ACAOfficial[row];
            // Raised only while the fields are filled from the entry, and lowered again before the
            // dialog opens for the user.
            db->DoingSelect = true;
            db->LastEdit->setText(entry.Last);
            db->FirstEdit->setText(entry.First);
            db->NationEdit->setText(entry.Nation);
            db->ACAEdit->setText(entry.ACANum);
            db->RoleComboBox->setCurrentText(entry.Role);
            db->DoingSelect = false;
            if (ShowModal(*db) == QDialog::Accepted)
                entry = {db->RoleComboBox->currentText(), db->LastEdit->text(), db->FirstEdit->text(),
                         db->NationEdit->text(), db->ACAEdit->text()};
        } else {
            return;
        }
        RefreshACAOfficialsGrid();
    }
    LOG_CATCH(unit, 5257)
}

void TMainForm::ExpandACARolesButtonClick()
{
    try {
        if (!ExpandACARolesButton || !ACARoleStringGrid)
            return;
        // The caption itself holds the state: any text other than this one counts as expanded.
        // Rewording it here means changing the text set below and the button's initial caption as
        // well.
        const bool expand = ExpandACARolesButton->text() == QLatin1String("Expand list of roles");
        ExpandACARolesButton->setText(expand ? QStringLiteral("Shrink list of roles")
                                             : QStringLiteral("Expand list of roles"));
        // Expanded, the grid takes the officials' place on the sheet.
        ACARoleStringGrid->setFixedHeight(expand ? 458 : 114);
        // The officials' area is hidden while the grid is 458 high and comes back when it shrinks
        // to 114.
        if (QWidget* officials = TabSheetOfficials->findChild<QWidget*>(QStringLiteral("OfficialsScrollArea")))
            officials->setVisible(!expand);
    }
    LOG_CATCH(unit, 5258)
}
