/*
 * Takes the places of a cross heat from single key presses and carries advancing riders on to the
 * next round. Rounds count down towards the final, so a rank given in round r writes the rider's
 * heat in round r - 1. The grid's event filter hands a typed character to RankKeyPress, which lets
 * AssignHeatRank change the race data and then reads the stored rank back into the cell. FillGrid
 * rebuilds the rows from the race data for RoundNumber and CurrentHeat, so the grid is only a
 * view. RoundNumber has to be set before the window is shown, because showEvent fills the grid
 * from it.
 */
#include "scoring/windows/AssignBXRanksForm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdint>
#include <vector>

#include "core/ChangeStamps.h"
#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "scoring/Heats.h"
#include "scoring/windows/MainWindowPlace.h"

namespace {

// Goes into the log together with a number that differs for each catching function here; keep the
// numbers distinct so that an entry points to one place.
const QString Unit = QStringLiteral("AssignBXRanks");

TAssignBXRanksForm* instance = nullptr;

// The column numbers have to agree with the header labels set in the constructor and with the
// order of the texts array in FillGrid.
constexpr int BibColumn = 0;
constexpr int NameColumn = 1;
constexpr int RankColumn = 2;

// The window's place relative to the main window's top left corner.
constexpr int OffsetFromMainLeft = 490;
constexpr int OffsetFromMainTop = 100;

}  // namespace

// A const object at namespace scope is normally local to its source file; the extern declaration
// in the included header is what makes this one usable elsewhere.
const QString HeatSettingsRefusedText =
    QStringLiteral("The number advancing from a heat cannot be more than the number in a heat");

// ---------------------------------------------------------------- heat settings

bool BXHeatSettingsValid(int numberInHeat, int numberAdvance)
{
    // 4 in a heat with 2 advancing passes, 4 with 5 fails, and 0 with 0 passes. NextRoundHeat
    // relies on this check for its division.
    return numberInHeat >= 0 && numberAdvance >= 0 && numberAdvance <= numberInHeat;
}

bool BXHeatSettingsValid(const HeaderDataType& header)
{
    return BXHeatSettingsValid(header.BXNumberInHeat, header.BXNumberAdvance);
}

// ---------------------------------------------------------------- key rule

int NextRoundHeat(const HeaderDataType& header, int round, int heat, int rank)
{
    try {
        // Once the settings pass and at least one rider advances, BXNumberInHeat / BXNumberAdvance
        // is 1 or more, so the division below cannot be by zero.
        if (round <= 1 || !BXHeatSettingsValid(header))
            return 0;
        const int64_t advance = header.BXNumberAdvance;
        // The inner quotient is the number of heats that feed one heat. With 4 in a heat and 2
        // advancing it is 2: heats 1 and 2 give 0 / 2 + 1 and 1 / 2 + 1, both heat 1, and heat 3
        // gives 2 / 2 + 1 = heat 2. Both divisions drop the remainder.
        if (advance > 0 && rank >= 1 && rank <= advance)
            return (heat - 1) / (header.BXNumberInHeat / header.BXNumberAdvance) + 1;
        // With 2 advancing, ranks 3 and 4 of round 2 land here, whichever heat they were ridden
        // in. Ranks 1 and 2 have already returned above.
        if (round == 2 && header.BXConsolationHeat && rank > advance && rank <= 2 * advance)
            return 2;
        return 0;
    }
    LOG_CATCH(Unit, 101)
    return 0;
}

bool AssignHeatRank(int round, int heat, const QString& bib, QChar digit, bool moveTop)
{
    try {
        SexType& half = CurrentHalf();
        const HeaderDataType& header = half.NonComp.Header;
        // Every check comes before the first write, so a refused key leaves the rider's record
        // untouched.
        if (!BXHeatSettingsValid(header))
            return false;
        int index = 0;
        if (!FindCompetitorByBib(half, bib, index))
            return false;
        // The comparison is with the plain digits 0 to 9, which keeps the subtraction below within
        // 0..9; digits of other scripts are refused.
        if (digit < QLatin1Char('0') || digit > QLatin1Char('9'))
            return false;
        const int rank = digit.unicode() - '0';
        // Since one key is one digit, 9 is the highest rank that can be given even when a heat
        // holds more riders. A 0 passes and clears the rank.
        if (rank > header.BXNumberInHeat)
            return false;

        CompetitorType& competitor = half.Comps[index];
        BXScoresType& here = competitor.BXRound[round];
        // The old rank is kept before it is overwritten, because the heat it led to is needed to
        // undo that move.
        const int oldRank = here.Rank;
        here.Rank = static_cast<uint16_t>(rank);
        // Round 1 is the last one, so there is no later round to write to.
        if (moveTop && round > 1) {
            BXScoresType& next = competitor.BXRound[round - 1];
            // Example with 4 in a heat and 2 advancing, in heat 3 of round 3: rank 2 puts the
            // rider into heat 2 of round 2. Correcting it to rank 3 gives newHeat 0 and oldHeat 2,
            // so the rider leaves heat 2 again, unless a rank is already stored there or the rider
            // has been put into another heat.
            const int newHeat = NextRoundHeat(header, round, heat, rank);
            const int oldHeat = NextRoundHeat(header, round, heat, oldRank);
            if (newHeat != 0)
                next.Heat = static_cast<uint16_t>(newHeat);
            else if (oldHeat != 0 && next.Heat == oldHeat && next.Rank == 0)
                next.Heat = 0;  // this heat put the rider there; it no longer advances
        }
        StampCompetitorChange(competitor);
        return true;
    }
    LOG_CATCH(Unit, 102)
    return false;
}

bool AddCompetitorToHeat(int round, int heat, const QString& bib)
{
    try {
        SexType& half = CurrentHalf();
        int index = 0;
        if (!FindCompetitorByBib(half, bib, index)) {
            Prompt().Warning(QStringLiteral("Unable to find bib '") + bib + QStringLiteral("'"));
            return false;
        }
        CompetitorType& competitor = half.Comps[index];
        BXScoresType& result = competitor.BXRound[round];
        // A rider has one Heat per round, so joining this heat also takes the rider out of
        // whichever heat of the round was stored before.
        result.Heat = static_cast<uint16_t>(heat);
        // A rank belongs to the heat it was ridden in and must not follow the rider into another
        // one.
        result.Rank = 0;
        StampCompetitorChange(competitor);
        return true;
    }
    LOG_CATCH(Unit, 103)
    return false;
}

QString AssignBXRanksCaption(const HeaderDataType& header, int round, int heat)
{
    const QString kind =
        header.Freestyle ? QStringLiteral("Assign SX Ranks, Round ") : QStringLiteral("Assign BX Ranks, Round ");
    return kind + QString::number(round) + QStringLiteral(", Heat ") + QString::number(heat);
}

// ---------------------------------------------------------------- window

TAssignBXRanksForm::TAssignBXRanksForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AssignBXRanksForm"));
    setWindowTitle(QStringLiteral("Assign BX/SX Ranks"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);

    RankGrid = new QTableWidget(1, 3, this);
    RankGrid->setObjectName(QStringLiteral("RankGrid"));
    RankGrid->setHorizontalHeaderLabels({QStringLiteral("Bib"), QStringLiteral("Name"), QStringLiteral("Rank")});
    RankGrid->verticalHeader()->hide();
    RankGrid->setColumnWidth(BibColumn, 40);
    RankGrid->setColumnWidth(NameColumn, 150);
    RankGrid->setColumnWidth(RankColumn, 40);
    // With no cell editor opening, a typed digit stays a key press of the grid and the cell text
    // changes only through the code here.
    RankGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RankGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    RankGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab then leaves the grid for the next control instead of stepping through the cells.
    RankGrid->setTabKeyNavigation(false);
    // The filter sees a key before the table does; otherwise the table would use typed characters
    // to search its cells.
    RankGrid->installEventFilter(this);

    MoveTopCheckBox = new QCheckBox(QStringLiteral("Move top n to next round"), this);
    MoveTopCheckBox->setObjectName(QStringLiteral("MoveTopCheckBox"));
    MoveTopCheckBox->setChecked(true);

    PreviousHeatButton = new QPushButton(QStringLiteral("Previous Heat"), this);
    PreviousHeatButton->setObjectName(QStringLiteral("PreviousHeatButton"));
    NextHeatButton = new QPushButton(QStringLiteral("Next Heat"), this);
    NextHeatButton->setObjectName(QStringLiteral("NextHeatButton"));
    AddCompButton = new QPushButton(QStringLiteral("Add Comp. to heat"), this);
    AddCompButton->setObjectName(QStringLiteral("AddCompButton"));
    // Push buttons in a dialog are auto-default, so Enter could press one and change the heat by
    // accident; both properties are switched off.
    for (QPushButton* b : {PreviousHeatButton, NextHeatButton, AddCompButton}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PreviousHeatButton);
    buttons->addWidget(NextHeatButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RankGrid);
    layout->addWidget(MoveTopCheckBox);
    layout->addLayout(buttons);
    layout->addWidget(AddCompButton);
    resize(280, 320);

    connect(PreviousHeatButton, &QPushButton::clicked, this, [this] { PreviousHeatButtonClick(); });
    connect(NextHeatButton, &QPushButton::clicked, this, [this] { NextHeatButtonClick(); });
    connect(AddCompButton, &QPushButton::clicked, this, [this] { AddCompButtonClick(); });

    instance = this;
}

TAssignBXRanksForm::~TAssignBXRanksForm()
{
    // The pointer is cleared only while it still refers to this window, as a window constructed
    // later would have replaced it.
    if (instance == this)
        instance = nullptr;
}

void TAssignBXRanksForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        // The heat has to be reset before FillGrid runs, since FillGrid selects the riders by it.
        CurrentHeat = 1;
        // The number is read again at each showing, because the current half and its settings can
        // differ from the last time.
        MoveTopCheckBox->setText(QStringLiteral("Move top ") +
                                 QString::number(CurrentHalf().NonComp.Header.BXNumberAdvance) +
                                 QStringLiteral(" to next round"));
        PlaceFromMainWindow(*this, QPoint(OffsetFromMainLeft, OffsetFromMainTop));
        FillGrid();
    }
    LOG_CATCH(Unit, 104)
}

void TAssignBXRanksForm::FillGrid()
{
    try {
        const SexType& half = CurrentHalf();
        const HeaderDataType& header = half.NonComp.Header;
        // Holds 1-based competitor slots, so the rows follow slot order and do not move when ranks
        // are typed.
        std::vector<int> riders;
        for (int i = 1; i <= half.NumberComps; ++i)
            if (half.Comps[i].BXRound[RoundNumber].Heat == CurrentHeat)
                riders.push_back(i);

        setWindowTitle(AssignBXRanksCaption(header, RoundNumber, CurrentHeat));
        PreviousHeatButton->setEnabled(CurrentHeat > 1);
        NextHeatButton->setEnabled(CurrentHeat < HeatsInRound(header, RoundNumber));

        RankGrid->clearContents();
        // An empty heat keeps one blank row. Its empty bib makes the rank cell unselectable and
        // makes RankKeyPress ignore keys.
        RankGrid->setRowCount(riders.empty() ? 1 : static_cast<int>(riders.size()));
        for (int row = 0; row < RankGrid->rowCount(); ++row) {
            QString bib, name, rank;
            if (row < static_cast<int>(riders.size())) {
                const CompetitorType& c = half.Comps[riders[static_cast<size_t>(row)]];
                bib = c.Bib;
                name = c.Name;
                rank = IntRightOrBlank(c.BXRound[RoundNumber].Rank, 0);
            }
            const QString texts[3] = {bib, name, rank};
            for (int column = 0; column < 3; ++column) {
                // The table takes ownership of the item in setItem, and clearContents above has
                // already deleted the items of the previous heat.
                auto* item = new QTableWidgetItem(texts[column]);
                // Only the rank of a rider can be chosen.
                Qt::ItemFlags flags = Qt::ItemIsEnabled;
                if (column == RankColumn && !bib.isEmpty())
                    flags |= Qt::ItemIsSelectable;
                item->setFlags(flags);
                RankGrid->setItem(row, column, item);
            }
        }
        // Puts the first rider's rank cell in place for typing, also after a change of heat or an
        // added rider.
        RankGrid->setCurrentCell(0, RankColumn);
    }
    LOG_CATCH(Unit, 105)
}

void TAssignBXRanksForm::RankKeyPress(QChar key)
{
    try {
        const int row = RankGrid->currentRow();
        // Without a current cell the row is -1, and a cell that was never filled has a null item.
        if (row < 0 || RankGrid->currentColumn() != RankColumn || !RankGrid->item(row, BibColumn))
            return;
        const QString bib = RankGrid->item(row, BibColumn)->text();
        if (bib.isEmpty())
            return;
        SexType& half = CurrentHalf();
        // AssignHeatRank would refuse these settings silently, so they are tested here first to
        // let the operator see the reason.
        if (!BXHeatSettingsValid(half.NonComp.Header)) {
            Prompt().Warning(HeatSettingsRefusedText);
            return;
        }
        // The result is not needed: the cell is set from the stored rank afterwards, so a refused
        // key simply shows the old rank again.
        AssignHeatRank(RoundNumber, CurrentHeat, bib, key, MoveTopCheckBox->isChecked());
        int index = 0;
        if (FindCompetitorByBib(half, bib, index) && RankGrid->item(row, RankColumn))
            RankGrid->item(row, RankColumn)->setText(IntRightOrBlank(half.Comps[index].BXRound[RoundNumber].Rank, 0));
        MainWindowViewsInUse().RefreshCompetitorGrid();
    }
    LOG_CATCH(Unit, 106)
}

bool TAssignBXRanksForm::eventFilter(QObject* watched, QEvent* event)
{
    try {
        if (watched == RankGrid && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Tab may carry a text of its own, so it is excluded by key code; otherwise it would
            // be swallowed as a rank key and focus could not leave the grid.
            const bool navigation = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            // Arrow keys have no text and go on to the table, which moves the current cell.
            // Letters and Enter do have text and stop here, even though AssignHeatRank stores
            // nothing for them.
            if (!navigation && !shortcut && !key->text().isEmpty()) {
                RankKeyPress(key->text().at(0));
                return true;
            }
        }
    }
    LOG_CATCH(Unit, 107)
    return QDialog::eventFilter(watched, event);
}

void TAssignBXRanksForm::PreviousHeatButtonClick()
{
    try {
        // The method can be called without the button, so the limit is tested here as well as in
        // the button's enabled state.
        if (CurrentHeat > 1) {
            --CurrentHeat;
            FillGrid();
        }
    }
    LOG_CATCH(Unit, 108)
}

void TAssignBXRanksForm::NextHeatButtonClick()
{
    try {
        // The last heat is worked out from the header at each click, so changed settings count at
        // once even if the button state is older.
        if (CurrentHeat < HeatsInRound(CurrentHalf().NonComp.Header, RoundNumber)) {
            ++CurrentHeat;
            FillGrid();
        }
    }
    LOG_CATCH(Unit, 109)
}

void TAssignBXRanksForm::AddCompButtonClick()
{
    try {
        bool ok = false;
        const QString bib =
            QInputDialog::getText(this, QStringLiteral("Add to heat"), QStringLiteral("Bib to add to heat"),
                                  QLineEdit::Normal, QString(), &ok);
        // Cancelling leaves ok false and nothing is looked up. An unknown bib has already been
        // reported by AddCompetitorToHeat, so the grid just stays as it is.
        if (ok && AddCompetitorToHeat(RoundNumber, CurrentHeat, bib))
            FillGrid();
    }
    LOG_CATCH(Unit, 110)
}

TAssignBXRanksForm* AssignBXRanksForm() { return instance; }
