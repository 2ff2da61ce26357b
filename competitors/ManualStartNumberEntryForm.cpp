/*
 * Assigns start numbers by bib in a small window that stays on top while the main window remains
 * usable. Typing a bib looks up the competitor in the current half, selects the grid row and shows
 * the present start number. Enter moves back and forth between the two fields. The number is
 * stored when its field loses the focus, not by a button, so Enter, Tab and a mouse click
 * elsewhere all store it in the same way.
 */
#include "competitors/ManualStartNumberEntryForm.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "competitors/CompetitorGridAccess.h"
#include "competitors/logic/StartTimes.h"
#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"

namespace {
TManualStartNumberEntryForm* instance = nullptr;
const QString unit = QStringLiteral("ManualStartNumberEntry.pas");
}  // namespace

TManualStartNumberEntryForm::TManualStartNumberEntryForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ManualStartNumberEntryForm"));
    setWindowTitle(QStringLiteral("Assign Start Numbers"));
    // Set before the window is first shown, since changing the flags of a visible window hides it.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setModal(false);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Give Bib Number, and then Start Number"), this), 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Bib"), this), 1, 0);
    BibEdit = new QLineEdit(this);
    BibEdit->setObjectName(QStringLiteral("BibEdit"));
    BibEdit->setMaxLength(4);
    layout->addWidget(BibEdit, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Start Number"), this), 2, 0);
    StartNumberEdit = new QLineEdit(this);
    StartNumberEdit->setObjectName(QStringLiteral("StartNumberEdit"));
    StartNumberEdit->setMaxLength(3);
    layout->addWidget(StartNumberEdit, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("Note:"), this), 3, 0);
    layout->addWidget(new QLabel(QStringLiteral("This does not check for duplicates"), this), 3, 1);
    CloseButton = new QPushButton(QStringLiteral("Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    // Keeps Enter from pressing Close as the dialog's automatic default button.
    CloseButton->setAutoDefault(false);
    layout->addWidget(CloseButton, 4, 0, 1, 2, Qt::AlignHCenter);

    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    // textChanged also reports changes made by code, so clearing a filled bib field in showEvent
    // runs the look-up handler as well.
    connect(BibEdit, &QLineEdit::textChanged, this, &TManualStartNumberEntryForm::BibEditChange);
    BibEdit->installEventFilter(this);
    StartNumberEdit->installEventFilter(this);
    instance = this;
}

TManualStartNumberEntryForm::~TManualStartNumberEntryForm()
{
    if (instance == this)
        instance = nullptr;
}

void TManualStartNumberEntryForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        BibEdit->clear();
        // Needed on its own: if the bib field was already empty, clearing it sends no change
        // signal and an old number would remain.
        StartNumberEdit->clear();
        BibEdit->setFocus();
    }
    LOG_CATCH(unit, 1)
}

// Turns Enter into a move between the fields and ties the start-number handlers to that field's
// focus events. Focus events still go on to the field, which needs them for its cursor.
bool TManualStartNumberEntryForm::eventFilter(QObject* watched, QEvent* event)
{
    try {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<const QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (watched == BibEdit)
                    StartNumberEdit->setFocus();
                else if (watched == StartNumberEdit)
                    BibEdit->setFocus();
                // Consumes Enter, so the dialog does not handle it as well.
                return true;
            }
        } else if (watched == StartNumberEdit && event->type() == QEvent::FocusIn) {
            StartNumberEditEnter();
        } else if (watched == StartNumberEdit && event->type() == QEvent::FocusOut) {
            StartNumberEditExit();
        }
    }
    LOG_CATCH(unit, 2)
    return QDialog::eventFilter(watched, event);
}

// Runs at each change of the text, not once per finished bib: typing 12 looks up 1 first and then
// 12, and the grid selection may move twice.
void TManualStartNumberEntryForm::BibEditChange()
{
    try {
        // Cleared before the look-up, so that a bib without a match does not keep the previous
        // competitor's number.
        StartNumberEdit->clear();
        int index = 0;
        if (FindCompetitorByBib(CurrentHalf(), BibEdit->text(), index)) {
            CompetitorGrid().SelectCompetitorRow(index);
            StartNumberEdit->setText(CurrentHalf().Comps[index].StartNumber);
        }
    }
    LOG_CATCH(unit, 3)
}

// Lets the user into the number field only with a bib that exists. An empty or blank bib sends the
// focus back silently; an unknown one beeps and warns first.
void TManualStartNumberEntryForm::StartNumberEditEnter()
{
    try {
        if (TrimText(BibEdit->text()).isEmpty()) {
            BibEdit->setFocus();
            return;
        }
        int index = 0;
        if (!FindCompetitorByBib(CurrentHalf(), BibEdit->text(), index)) {
            Prompt().Beep();
            Prompt().Warning(BibEdit->text() + QStringLiteral("\r\r") + QStringLiteral("Unable to find bib"));
            BibEdit->setFocus();
        }
    }
    LOG_CATCH(unit, 4)
}

void TManualStartNumberEntryForm::StartNumberEditExit()
{
    try {
        int index = 0;
        // Fills in index, the competitor's place in the half. On false the grid is left alone.
        if (!SetManualStartNumber(CurrentHalf(), BibEdit->text(), StartNumberEdit->text(), index))
            return;
        // Refreshed before the selection, so the row is selected in the grid that already shows
        // the new number.
        CompetitorGrid().RefreshCompetitorGrid();
        CompetitorGrid().SelectCompetitorRow(1);
        CompetitorGrid().SelectCompetitorRow(index);
    }
    LOG_CATCH(unit, 5)
}

TManualStartNumberEntryForm* ManualStartNumberEntryForm() { return instance; }
