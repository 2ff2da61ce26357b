/*
 * Runs a small keyboard-driven window for typing results by bib into the current half. A change of
 * the bib looks up the competitor and fills the fields; leaving the result or gate field stores
 * the text, stamps the competitor and, for a result, sorts and refreshes the grid. eventFilter
 * drives this by turning focus changes into the Enter and Exit handlers and the Enter key into
 * focus moves. shown_ and gateShown_ hold the text last loaded or stored, and the store functions
 * receive them beside the new text.
 */
#include "timing/screens/TimeEntryForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "competitors/CompetitorGridAccess.h"
#include "core/ChangeStamps.h"
#include "core/CompetitorLists.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "timing/screens/logic/TimeEntry.h"

namespace {
// Set by the constructor and cleared by the destructor, so TimeEntryForm() does not return a
// destroyed window.
TTimeEntryForm* instance = nullptr;
const char* const Unit = "TimeEntry";
}  // namespace

TTimeEntryForm::TTimeEntryForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TimeEntryForm"));
    setWindowTitle(QStringLiteral("Time Entry"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    instance = this;
    try {
        auto* layout = new QGridLayout(this);
        Label1 = new QLabel(QStringLiteral("Bib"), this);
        Label1->setObjectName(QStringLiteral("Label1"));
        BibEdit = new QLineEdit(this);
        BibEdit->setObjectName(QStringLiteral("BibEdit"));
        Label2 = new QLabel(TimeEntryLabelText(runNumber_), this);
        Label2->setObjectName(QStringLiteral("Label2"));
        ResultEdit = new QLineEdit(this);
        ResultEdit->setObjectName(QStringLiteral("ResultEdit"));
        ResultEdit->setMaxLength(TimeEntryResultMaxLength);
        ResultEdit->setToolTip(TimeEntryResultHint);
        Label3 = new QLabel(QStringLiteral("Gate"), this);
        Label3->setObjectName(QStringLiteral("Label3"));
        GateEdit = new QLineEdit(this);
        GateEdit->setObjectName(QStringLiteral("GateEdit"));
        CheckBox1 = new QCheckBox(QStringLiteral("Jump to Competitor"), this);
        CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
        CheckBox1->setChecked(true);
        CheckBox2 = new QCheckBox(QStringLiteral("Keep list sorted"), this);
        CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
        CheckBox2->setChecked(true);
        layout->addWidget(Label1, 0, 0);
        layout->addWidget(BibEdit, 0, 1);
        layout->addWidget(Label2, 1, 0);
        layout->addWidget(ResultEdit, 1, 1);
        layout->addWidget(Label3, 2, 0);
        layout->addWidget(GateEdit, 2, 1);
        layout->addWidget(CheckBox1, 3, 0, 1, 2);
        layout->addWidget(CheckBox2, 4, 0, 1, 2);
        // The gate row appears only for a competitor for whom TimeEntryGateVisible is true, so it
        // starts hidden.
        SetGateVisible(false);
        for (QLineEdit* edit : {BibEdit, ResultEdit, GateEdit})
            edit->installEventFilter(this);
        connect(BibEdit, &QLineEdit::textChanged, this, &TTimeEntryForm::BibEditChange);
    }
    LOG_CATCH(Unit, 1)
}

TTimeEntryForm::~TTimeEntryForm()
{
    if (instance == this)
        instance = nullptr;
}

// The run number chooses the c.Time entry that is shown and stored, and also the order of the
// sort, so it belongs with the label that names it.
void TTimeEntryForm::SetRunNumber(int runNumber)
{
    runNumber_ = runNumber;
    Label2->setText(TimeEntryLabelText(runNumber));
}

void TTimeEntryForm::SetGateVisible(bool visible)
{
    Label3->setVisible(visible);
    GateEdit->setVisible(visible);
}

// Returns 0 for a blank or unknown bib, which the callers take as no competitor. The slot is
// looked up again for each use and not kept, because the sort after an entry can move a competitor
// to another slot.
int TTimeEntryForm::FoundSlot() const
{
    int index = 0;
    if (TrimText(BibEdit->text()).isEmpty() || !FindCompetitorByBib(CurrentHalf(), BibEdit->text(), index))
        return 0;
    return index;
}

void TTimeEntryForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())  // restored after a minimise: nothing new
        return;
    try {
        // Without a current race there is no list to sort.
        if (Defaults().CurrentRace.isEmpty())
            return;
        if (CheckBox2->isChecked()) {
            SortForTimeEntry(runNumber_);
            CompetitorGrid().RefreshCompetitorGrid();
        }
    }
    LOG_CATCH(Unit, 2)
}

// Runs on every change of the text: typing 12 looks up bib 1 first and then bib 12. Everything
// from the previous competitor is cleared before the lookup, so an unknown bib, or a cleared Jump
// to Competitor box, leaves empty fields and not another competitor's result.
void TTimeEntryForm::BibEditChange()
{
    try {
        SetGateVisible(false);
        ResultEdit->clear();
        shown_.clear();
        gateShown_.clear();
        if (!CheckBox1->isChecked())
            return;
        const int slot = FoundSlot();
        if (slot == 0)
            return;
        CompetitorGrid().SelectCompetitorRow(slot);
        const CompetitorType& c = CurrentHalf().Comps[slot];
        shown_ = TimeEntryShownValue(c, runNumber_, CurrentHalf().NonComp.Header.XC);
        // The field and shown_ start with the same value, so ResultEditExit can pass on both what
        // was shown and what was typed.
        ResultEdit->setText(shown_);
        if (TimeEntryGateVisible(c, runNumber_)) {
            gateShown_ = QString::number(c.Time[runNumber_].GateNumber);
            GateEdit->setText(gateShown_);
            SetGateVisible(true);
        }
    }
    LOG_CATCH(Unit, 3)
}

// Checks the bib when the result field gets the focus and sends the user back if it is blank or
// unknown. Moving the focus away runs ResultEditExit, which finds slot 0 as well and stores
// nothing.
void TTimeEntryForm::ResultEditEnter()
{
    try {
        if (TrimText(BibEdit->text()).isEmpty()) {
            BibEdit->setFocus();
            return;
        }
        if (FoundSlot() == 0) {
            Prompt().Beep();
            Prompt().Warning(BibEdit->text() + QStringLiteral("\r\r") + QStringLiteral("Unable to find bib"));
            BibEdit->setFocus();
        }
    }
    LOG_CATCH(Unit, 4)
}

// Stores the result when the focus leaves the field; if StoreTimeEntry returns false there is no
// stamp, sort or refresh. c refers to a slot, so AfterEntry has to stay last: after its sort the
// same slot may hold another competitor. The delayed focus change has GateEdit as its context, so
// Qt drops it if the field is destroyed first.
void TTimeEntryForm::ResultEditExit()
{
    try {
        const int slot = FoundSlot();
        if (slot == 0)
            return;
        CompetitorType& c = CurrentHalf().Comps[slot];
        if (!StoreTimeEntry(c, runNumber_, ResultEdit->text(), shown_))
            return;
        StampCompetitorChange(c);
        // The stored text becomes the new comparison value for the next time the field is left.
        shown_ = ResultEdit->text();
        if (TimeEntryGateVisible(c, runNumber_)) {
            gateShown_ = QString::number(c.Time[runNumber_].GateNumber);
            GateEdit->setText(gateShown_);
            SetGateVisible(true);
            // After the focus change that ran this handler.
            QTimer::singleShot(0, GateEdit, [this] {
                if (GateEdit->isVisible())
                    GateEdit->setFocus();
            });
        }
        AfterEntry(c.Bib);  // a copy: the sort moves the slot
    }
    LOG_CATCH(Unit, 5)
}

// Finds the competitor again by bib, since the result stored just before may have caused a sort.
// Unlike a result, a gate number neither sorts nor refreshes the grid.
void TTimeEntryForm::GateEditExit()
{
    try {
        const int slot = FoundSlot();
        if (slot == 0)
            return;
        CompetitorType& c = CurrentHalf().Comps[slot];
        if (!StoreGateEntry(c, runNumber_, GateEdit->text(), gateShown_))
            return;
        StampCompetitorChange(c);
        gateShown_ = GateEdit->text();
    }
    LOG_CATCH(Unit, 6)
}

void TTimeEntryForm::AfterEntry(QString bib)
{
    if (CheckBox2->isChecked())
        SortForTimeEntry(runNumber_);
    CompetitorGrid().RefreshCompetitorGrid();
    // Row 1 is selected first, so the grid has a definite selection even if the bib is not found;
    // otherwise the lookup after the sort moves it to the competitor's new row.
    CompetitorGrid().SelectCompetitorRow(1);
    int index = 0;
    if (FindCompetitorByBib(CurrentHalf(), bib, index))
        CompetitorGrid().SelectCompetitorRow(index);
}

bool TTimeEntryForm::eventFilter(QObject* watched, QEvent* event)
{
    try {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<const QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter goes from bib to result, then to the gate if it is visible, else back to
                // the bib for the next competitor. If storing the result makes the gate appear,
                // the timer in ResultEditExit then moves the focus from the bib to the gate.
                if (watched == BibEdit)
                    ResultEdit->setFocus();
                else if (watched == ResultEdit)
                    (GateEdit->isVisible() ? GateEdit : BibEdit)->setFocus();
                else if (watched == GateEdit)
                    BibEdit->setFocus();
                // Consumed, so that neither the edit nor the dialog acts on the same key press.
                return true;
            }
        } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            // Entering and leaving mean moving between the window's fields:
            // another window taking the focus for a while (the main window,
            // a message box) neither stores the entry nor checks the bib.
            const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                return QDialog::eventFilter(watched, event);
            if (watched == ResultEdit && event->type() == QEvent::FocusIn)
                ResultEditEnter();
            else if (watched == ResultEdit)
                ResultEditExit();
            else if (watched == GateEdit && event->type() == QEvent::FocusOut)
                GateEditExit();
        }
    }
    LOG_CATCH(Unit, 7)
    return QDialog::eventFilter(watched, event);
}

// Returns nullptr before the window is made and after it is gone; asking for it does not create
// it.
TTimeEntryForm* TimeEntryForm() { return instance; }
