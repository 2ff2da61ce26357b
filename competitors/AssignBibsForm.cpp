/*
 * Builds the bib dialog and keeps its list in step with the first bib and the operator's ticks. A
 * refill is a round trip: FillBibList reads the rows back from the widget through Items, the free
 * function of the same name works out the new list for Start..Fini, and ShowItems writes it back
 * with signals blocked. The widget is the store of the operator's choices. Start and Fini must be
 * set before the window is shown, since showing it fills the list; AssignBibs later reads whatever
 * rows the widget then holds.
 */
#include "competitors/AssignBibsForm.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include "competitors/CompetitorGridAccess.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"

namespace {
// Goes to LOG_CATCH with a number that differs for each handler here, 10 to 14; a new handler
// needs a number of its own to be told apart.
const QString unit = QStringLiteral("AssignBibs.pas");
}

TAssignBibsForm::TAssignBibsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AssignBibsForm"));
    setWindowTitle(QStringLiteral("Assign Bibs"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("First Bib"), this), 0, 0);
    FirstBibEdit = new QLineEdit(QStringLiteral("1"), this);
    FirstBibEdit->setObjectName(QStringLiteral("FirstBibEdit"));
    FirstBibEdit->setMaxLength(4);
    layout->addWidget(FirstBibEdit, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Available Bibs"), this), 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("Un-check any missing bibs"), this), 1, 1);
    AvailableBibs = new QListWidget(this);
    AvailableBibs->setObjectName(QStringLiteral("AvailableBibs"));
    layout->addWidget(AvailableBibs, 2, 0, 1, 2);
    Label4 = new QLabel(QStringLiteral("Last Bib needed"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    layout->addWidget(Label4, 3, 0, 1, 2);
    Label5 = new QLabel(QStringLiteral("* means bib in use outside selected range"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setVisible(false);
    layout->addWidget(Label5, 4, 0, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OKButton = buttons->button(QDialogButtonBox::Ok);
    CancelButton = buttons->button(QDialogButtonBox::Cancel);
    layout->addWidget(buttons, 5, 0, 1, 2);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(FirstBibEdit, &QLineEdit::textChanged, this, &TAssignBibsForm::FirstBibEditChange);
    FirstBibEdit->installEventFilter(this);
    // itemChanged fires for a row's text as well as its tick, so code that rewrites rows has to
    // block the list's signals, as ShowItems does.
    connect(AvailableBibs, &QListWidget::itemChanged, this, &TAssignBibsForm::AvailableBibsClickCheck);
}

void TAssignBibsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        Label5->setVisible(false);
        CompetitorGrid().SetAssignBibsWaitPanelVisible(true);
        // A window shown again starts from an empty list, not from the ticks of its last showing.
        ShowItems({});
        FillBibList();
        FirstBibEdit->setFocus();
        CompetitorGrid().SetAssignBibsWaitPanelVisible(false);
    }
    LOG_CATCH(unit, 10)
}

bool TAssignBibsForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FirstBibEdit && event->type() == QEvent::FocusOut)
        FirstBibEditExit();
    return QDialog::eventFilter(watched, event);
}

QList<BibListItem> TAssignBibsForm::Items() const
{
    QList<BibListItem> items;
    items.reserve(AvailableBibs->count());
    for (int i = 0; i < AvailableBibs->count(); ++i) {
        const QListWidgetItem* item = AvailableBibs->item(i);
        items.append({item->text(), item->checkState() == Qt::Checked});
    }
    return items;
}

// The widget's items are rewritten in place; only the tail is added or
// dropped, so a refill after one click touches few items.
void TAssignBibsForm::ShowItems(const QList<BibListItem>& items)
{
    // Without the blocker each setText or setCheckState would reach AvailableBibsClickCheck and
    // start another refill in the middle of this one.
    const QSignalBlocker blocker(AvailableBibs);
    // With 12 rows shown and 10 wanted, rows 11 and 10 go, last first. takeItem hands over
    // ownership, so the row is deleted here.
    while (AvailableBibs->count() > items.size())
        delete AvailableBibs->takeItem(AvailableBibs->count() - 1);
    for (int i = 0; i < items.size(); ++i) {
        QListWidgetItem* item = AvailableBibs->item(i);
        if (!item) {
            // Constructing with the list as parent appends the row; i equals the row count at this
            // point, so it lands at index i.
            item = new QListWidgetItem(AvailableBibs);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        }
        if (item->text() != items[i].Text)
            item->setText(items[i].Text);
        const Qt::CheckState state = items[i].Checked ? Qt::Checked : Qt::Unchecked;
        if (item->checkState() != state)
            item->setCheckState(state);
    }
    Label4->setText(LastBibText(items));
}

void TAssignBibsForm::FillBibList()
{
    // Goes in with the ticks as shown and comes out as the list to show.
    QList<BibListItem> items = Items();
    if (::FillBibList(CurrentHalf(), Start, Fini, FirstBibEdit->text(), items))
        Label5->setVisible(true);
    ShowItems(items);
}

void TAssignBibsForm::FirstBibEditChange()
{
    try {
        // A text set before the window is up needs no refill, as showEvent does one.
        if (!isVisible())
            return;
        // Ticks made for the old run of bibs are dropped. Typing 12 refills twice, for 1 and then
        // for 12, each time from an empty list.
        ShowItems({});
        FillBibList();
    }
    LOG_CATCH(unit, 11)
}

void TAssignBibsForm::FirstBibEditExit()
{
    try {
        if (FirstBibValid(FirstBibEdit->text()))
            return;
        Prompt().Warning(QStringLiteral("Invalid numeric value, must be 1 or higher"));
        // The new text raises textChanged, so FirstBibEditChange refills the list from bib 1.
        FirstBibEdit->setText(QStringLiteral("1"));
        FirstBibEdit->setFocus();
    }
    LOG_CATCH(unit, 12)
}

void TAssignBibsForm::AvailableBibsClickCheck(QListWidgetItem* item)
{
    (void)item;
    try {
        FillBibList();
    }
    LOG_CATCH(unit, 13)
}

void TAssignBibsForm::AssignBibs()
{
    try {
        ::AssignBibs(CurrentHalf(), Start, Items());
    }
    LOG_CATCH(unit, 14)
}
