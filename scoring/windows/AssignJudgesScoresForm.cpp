/*
 * Lets an operator enter judges' scores for one run of one rider, with focus changes doing the
 * work of a save button. Leaving the bib field loads the run into the controls. Leaving a judge
 * field or the status list gathers the controls with Entry, stores them and, on success, loads
 * them back, so the screen shows what the race data holds. Enter only moves the focus onwards and
 * so sets off the same steps. RunNumber has to be set before showing, as the title, the loading
 * and the storing use it.
 */
#include "scoring/windows/AssignJudgesScoresForm.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "scoring/windows/MainWindowPlace.h"

namespace {
const QString Unit = QStringLiteral("AssignJudgesScores");

TAssignJudgesScoresForm* instance = nullptr;

// The window's place relative to the main window's top left corner.
constexpr int OffsetFromMainLeft = 600;
constexpr int OffsetFromMainTop = 100;

// Qt reports the main Enter key and the one on the number pad as different keys.
bool isEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }
}  // namespace

TAssignJudgesScoresForm::TAssignJudgesScoresForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AssignJudgesScoresForm"));
    setWindowTitle(QStringLiteral("Scores"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);

    GroupBox1 = new QGroupBox(QStringLiteral("Run 1"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(GroupBox1);

    auto* bibLabel = new QLabel(QStringLiteral("Bib:"), GroupBox1);
    Edit6 = new QLineEdit(GroupBox1);
    Edit6->setObjectName(QStringLiteral("Edit6"));
    grid->addWidget(bibLabel, 0, 0);
    grid->addWidget(Edit6, 0, 1);

    // The array holds the addresses of the members so that the loop can fill them: k = 0 makes
    // Edit1 under "- A -", k = 4 makes Edit5 under "- E -". It has five entries, as has JudgeEdit,
    // so a larger EntryJudges needs both extended.
    QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5};
    for (int k = 0; k < EntryJudges; ++k) {
        auto* label = new QLabel(QStringLiteral("- %1 -").arg(QChar(u'A' + k)), GroupBox1);
        label->setObjectName(QStringLiteral("Label%1").arg(k + 1));
        auto* edit = new QLineEdit(GroupBox1);
        edit->setObjectName(QStringLiteral("Edit%1").arg(k + 1));
        *edits[k] = edit;
        grid->addWidget(label, 1, k);
        grid->addWidget(edit, 2, k);
        if (k == 4)
            Label5 = label;
    }

    auto* statusLabel = new QLabel(QStringLiteral("Status"), GroupBox1);
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // A pick list: no other text can be chosen.
    ComboBox1->setEditable(false);
    ComboBox1->addItems(JudgeStatusTexts());
    grid->addWidget(statusLabel, 3, 0);
    grid->addWidget(ComboBox1, 3, 1);

    Label7 = new QLabel(QStringLiteral("Result:  "), GroupBox1);
    Label7->setObjectName(QStringLiteral("Label7"));
    // The result is shown character by character, even if it contains something that looks like
    // markup.
    Label7->setTextFormat(Qt::PlainText);
    grid->addWidget(Label7, 4, 0, 1, EntryJudges);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);

    // Without the filter a control would neither load nor store when it is left, so a new entry
    // field has to be added to this list.
    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Edit3),
                       static_cast<QWidget*>(Edit4), static_cast<QWidget*>(Edit5), static_cast<QWidget*>(Edit6),
                       static_cast<QWidget*>(ComboBox1)})
        w->installEventFilter(this);

    instance = this;
}

TAssignJudgesScoresForm::~TAssignJudgesScoresForm()
{
    if (instance == this)
        instance = nullptr;
}

// Judges count from 1; a number outside 1..5 gives a null pointer, which the loops here avoid by
// running from 1 to EntryJudges.
QLineEdit* TAssignJudgesScoresForm::JudgeEdit(int judge) const
{
    switch (judge) {
    case 1: return Edit1;
    case 2: return Edit2;
    case 3: return Edit3;
    case 4: return Edit4;
    case 5: return Edit5;
    default: return nullptr;
    }
}

// Copies the texts as typed, without checking them; judge k goes to Scores[k - 1], so judge 1
// fills element 0.
JudgeScoresEntry TAssignJudgesScoresForm::Entry() const
{
    JudgeScoresEntry e;
    e.Bib = Edit6->text();
    for (int k = 1; k <= EntryJudges; ++k)
        e.Scores[static_cast<std::size_t>(k - 1)] = JudgeEdit(k)->text();
    e.StatusText = ComboBox1->currentText();
    return e;
}

void TAssignJudgesScoresForm::showEField()
{
    // Stays false if reading the header fails, so field E is then hidden rather than left in its
    // old state.
    bool shown = false;
    try {
        shown = JudgeEShown(CurrentHalf().NonComp.Header.SnowboardNumJudges);
    }
    LOG_CATCH(Unit, 10)
    Edit5->setVisible(shown);
    Label5->setVisible(shown);
}

void TAssignJudgesScoresForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        GroupBox1->setTitle(QStringLiteral("Run ") + QString::number(RunNumber));
        // Clearing a field from code raises no focus event, so emptying the window does not store
        // blank scores for the last rider.
        for (int k = 1; k <= EntryJudges; ++k)
            JudgeEdit(k)->clear();
        Edit6->clear();
        // The list is not editable, so setCurrentText has an effect only for a text that is among
        // its items.
        ComboBox1->setCurrentText(QStringLiteral("DNS"));
        Label7->setText(QStringLiteral("Result:  "));
        showEField();
        PlaceFromMainWindow(*this, QPoint(OffsetFromMainLeft, OffsetFromMainTop));
    }
    LOG_CATCH(Unit, 11)
}

const QString TAssignJudgesScoresForm::InvalidScoreText = QStringLiteral(
    "Invalid score\r\rA judge's score is a number of points from 0 to 655.35, such as 85.50.\r"
    "Nothing of this entry was stored.");

bool TAssignJudgesScoresForm::StoreJudgeScores()
{
    try {
        // The leading :: selects the free function; without it the name would mean this method,
        // which takes no arguments.
        return ::StoreJudgeScores(CurrentHalf(), RunNumber, Entry());
    }
    LOG_CATCH(Unit, 12)
    return false;
}

void TAssignJudgesScoresForm::ShowJudgeScores()
{
    try {
        const JudgeScoresView view = ::ShowJudgeScores(CurrentHalf(), RunNumber, Edit6->text());
        // For an unknown bib the controls keep what they hold, and only the visibility of field E
        // is brought up to date.
        if (view.Found) {
            // Calling an empty std::function throws, which would skip the filling of the controls
            // below.
            if (MoveGridToRow)
                MoveGridToRow(view.Index);
            for (int k = 1; k <= EntryJudges; ++k)
                JudgeEdit(k)->setText(view.Scores[static_cast<std::size_t>(k - 1)]);
            ComboBox1->setCurrentText(view.StatusText);
            Label7->setText(view.ResultText);
            MainWindowViewsInUse().RefreshCompetitorGrid();
        }
        showEField();
    }
    LOG_CATCH(Unit, 13)
}

void TAssignJudgesScoresForm::Edit6Exit() { ShowJudgeScores(); }

void TAssignJudgesScoresForm::Edit1Exit()
{
    // Loading straight after storing replaces the typed texts with the stored ones and updates the
    // result line.
    if (StoreJudgeScores()) {
        ShowJudgeScores();
        return;
    }
    // A rider's entry that was refused keeps what was typed, and the
    // operator is told, instead of the stored scores coming back silently.
    int index = 0;
    // A false result does not tell a missing rider from a refused score, so the bib is looked up
    // again: only an existing rider leads to the warning.
    if (FindCompetitorByBib(CurrentHalf(), Edit6->text(), index))
        Prompt().Warning(InvalidScoreText);
    else
        ShowJudgeScores();
}

bool TAssignJudgesScoresForm::eventFilter(QObject* watched, QEvent* event)
{
    try {
        // Focus events are acted on but not consumed; they go on to the base class at the end, so
        // the field still handles its own loss of focus.
        if (event->type() == QEvent::FocusOut) {
            // The status list's own pop-up, and another window becoming the
            // active one, take the focus without the field being left.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
                if (watched == Edit6)
                    Edit6Exit();
                else if (watched == ComboBox1 || (qobject_cast<QLineEdit*>(watched) && watched != Edit6))
                    Edit1Exit();
            }
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (watched == Edit6 && isEnter(key)) {
                // Moving the focus makes the bib field lose it, which loads the rider through
                // Edit6Exit. The Tab reason is not one of the two ignored above.
                Edit1->setFocus(Qt::TabFocusReason);
                return true;
            }
            // The status has to become OK before the focus moves, because losing the focus stores
            // the entry together with the status shown. Enter carries a text too, so pressing it
            // in a judge field also sets OK.
            for (int k = 1; k <= EntryJudges; ++k) {
                if (watched != JudgeEdit(k))
                    continue;
                // Tab moves on without typing anything.
                if (!key->text().isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
                    ComboBox1->setCurrentText(QStringLiteral("OK"));
                if (isEnter(key)) {
                    // From A to C the next judge follows. D leads to E when that field is shown
                    // and otherwise to the bib, and E leads to the bib, ready for the next rider.
                    QWidget* next = k < 4 ? JudgeEdit(k + 1) : (k == 4 && !Edit5->isHidden() ? Edit5 : Edit6);
                    next->setFocus(Qt::TabFocusReason);
                    return true;
                }
            }
        }
    }
    LOG_CATCH(Unit, 14)
    return QDialog::eventFilter(watched, event);
}

TAssignJudgesScoresForm* AssignJudgesScoresForm() { return instance; }
