/*
 * Keeps a small window on top while the user picks the new place for a block of competitors.
 * Showing it disables the grid's list buttons; MoveTo passes the block to the free function of the
 * same name, and both that path and the cancel path end by hiding the window and refreshing the
 * grid. FirstComp and LastComp must be set before MoveTo runs, since nothing here fills them in.
 */
#include "competitors/MoveForm.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "competitors/CompetitorGridAccess.h"
#include "competitors/logic/BibsAndMoves.h"
#include "core/ErrorLog.h"

namespace {
TMoveForm* instance = nullptr;
const QString unit = QStringLiteral("Move.pas");
}  // namespace

TMoveForm::TMoveForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MoveForm"));
    setWindowTitle(QStringLiteral("Move"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("You are now in 'Move' mode."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(
        QStringLiteral("The competitor(s) will be moved to the position BEFORE the next competitor you select"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    BitBtn1 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    connect(BitBtn1, &QPushButton::clicked, this, &TMoveForm::BitBtn1Click);
    instance = this;
}

TMoveForm::~TMoveForm()
{
    if (instance == this)
        instance = nullptr;
}

void TMoveForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        CompetitorGrid().DisableListButtons();
    }
    LOG_CATCH(unit, 1)
}

// The base class would only hide the dialog and leave the grid's buttons disabled, so the cancel
// path runs instead.
void TMoveForm::reject() { BitBtn1Click(); }

// The refresh brings the main window's buttons back and drops the extra row.
void TMoveForm::BitBtn1Click()
{
    try {
        hide();
        CompetitorGrid().RefreshCompetitorGrid();
    }
    LOG_CATCH(unit, 5)
}

// If the free function throws, hide and refresh are skipped, so the window stays open for another
// pick.
void TMoveForm::MoveTo(int where)
{
    try {
        ::MoveTo(FirstComp, LastComp, where);
        hide();
        CompetitorGrid().RefreshCompetitorGrid();
    }
    LOG_CATCH(unit, 6)
}

TMoveForm* MoveForm() { return instance; }
