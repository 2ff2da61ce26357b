/*
 * Looks up one typed name in two sources, the local database and the officials list, and hands the
 * result back through the edit fields. A change in any of the four edits runs NameEditChange,
 * which refills both grids unless DoingSelect is set. A click on a row copies it into the edits
 * with DoingSelect raised; a click in the delete column removes the record and searches again.
 * InitOfficialsDB must have opened FDConn before the database grid can show more than its heading.
 */
#include "competitors/OfficialsDBForm.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "competitors/lists/PointsLists.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"

namespace {

TOfficialsDBForm* instance = nullptr;
const QString unit = QStringLiteral("OfficialsDB.pas");

// LocalDBGrid has seven columns, 0 to 6, so this is its last; OfficialsGrid has five and no such
// column. A column inserted before it in LocalDBGrid means changing this number too.
constexpr int deleteColumn = 6;

// A grid whose row 0 is the heading, with the columns' widths and as wide as
// they are plus 25.
QTableWidget* MakeGrid(QWidget* parent, const QString& name, const QList<int>& widths)
{
    auto* grid = new QTableWidget(1, static_cast<int>(widths.size()), parent);
    grid->setObjectName(name);
    grid->horizontalHeader()->setVisible(false);
    grid->verticalHeader()->setVisible(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    int total = 0;
    for (int c = 0; c < widths.size(); ++c) {
        grid->setColumnWidth(c, widths.at(c));
        total += widths.at(c);
    }
    // The officials list's widths 1, 110, 110, 50 and 50 add up to 321, so that grid becomes 346
    // wide; the database grid comes to 511 and 536.
    grid->setFixedWidth(total + 25);
    return grid;
}

QLabel* Note(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

}  // namespace

TOfficialsDBForm::TOfficialsDBForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OfficialsDBForm"));
    setWindowTitle(QStringLiteral("ACA Additional Officials"));
    instance = this;

    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    auto edit = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    LastEdit = edit(QStringLiteral("LastEdit"));
    FirstEdit = edit(QStringLiteral("FirstEdit"));
    NationEdit = edit(QStringLiteral("NationEdit"));
    ACAEdit = edit(QStringLiteral("ACAEdit"));
    RoleComboBox = new QComboBox(this);
    RoleComboBox->setObjectName(QStringLiteral("RoleComboBox"));
    RoleComboBox->setEditable(true);
    RoleComboBox->setInsertPolicy(QComboBox::NoInsert);
    RoleComboBox->addItems({"ASSISTANT STARTER", "CHIEF OF TIMING", "CHIEF OF VOLUNTEERS", "COURSE CREW",
                            "FINISH CONTROL", "HAND TIMING", "RACE ADMINISTRATOR", "RACE CHAIRMAN"});
    // Adding items to an empty combo box selects the first one, so the index is put back to -1;
    // otherwise a new window would start as ASSISTANT STARTER and the placeholder would stay
    // hidden.
    RoleComboBox->setCurrentIndex(-1);
    RoleComboBox->lineEdit()->setPlaceholderText(QStringLiteral("Select or enter the Official's Role"));
    fields->addWidget(Note(QStringLiteral("Last"), this), 0, 0);
    fields->addWidget(LastEdit, 1, 0);
    fields->addWidget(Note(QStringLiteral("First"), this), 0, 1);
    fields->addWidget(FirstEdit, 1, 1);
    fields->addWidget(Note(QStringLiteral("Nation"), this), 0, 2);
    fields->addWidget(NationEdit, 1, 2);
    fields->addWidget(Note(QStringLiteral("CAN USA etc."), this), 2, 2);
    fields->addWidget(Note(QStringLiteral("ACA #"), this), 0, 3);
    fields->addWidget(ACAEdit, 1, 3);
    fields->addWidget(Note(QStringLiteral("Role"), this), 0, 4);
    fields->addWidget(RoleComboBox, 1, 4);
    layout->addLayout(fields);

    layout->addWidget(Note(QStringLiteral("Officials List"), this));
    // Column 0 exists in both grids so that TakePerson can read the same columns from either. Here
    // it stays empty; in LocalDBGrid it carries the record's ID.
    OfficialsGrid = MakeGrid(this, QStringLiteral("OfficialsGrid"), {1, 110, 110, 50, 50});
    layout->addWidget(OfficialsGrid);
    auto* listNotes = new QHBoxLayout;
    OfficialsMatchesLabel = new QLabel(QStringLiteral("0 matches"), this);
    OfficialsMatchesLabel->setObjectName(QStringLiteral("OfficialsMatchesLabel"));
    listNotes->addWidget(OfficialsMatchesLabel);
    listNotes->addWidget(Note(QStringLiteral("matches based on first and/or last"), this));
    listNotes->addStretch();
    layout->addLayout(listNotes);

    layout->addWidget(Note(QStringLiteral("Local Officials Database"), this));
    LocalDBGrid = MakeGrid(this, QStringLiteral("LocalDBGrid"), {1, 110, 110, 50, 50, 150, 40});
    layout->addWidget(LocalDBGrid);
    auto* dbNotes = new QHBoxLayout;
    DBMatchesLabel = new QLabel(this);
    DBMatchesLabel->setObjectName(QStringLiteral("DBMatchesLabel"));
    dbNotes->addWidget(DBMatchesLabel);
    dbNotes->addWidget(Note(QStringLiteral("Click any competitor to select"), this));
    dbNotes->addStretch();
    layout->addLayout(dbNotes);

    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const QString& caption, const QString& name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Push buttons in a dialog are auto-default, so Enter in an edit could press one of them.
        // With this off, Enter while typing neither clears the fields nor stores the person.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    ClearAllButton = button(QStringLiteral("Clear All"), QStringLiteral("ClearAllButton"));
    SpeedButton34 = button(QStringLiteral("What is this?"), QStringLiteral("SpeedButton34"));
    buttons->addStretch();
    OKButton = button(QStringLiteral("&OK"), QStringLiteral("OKButton"));
    CancelButton = button(QStringLiteral("&Cancel"), QStringLiteral("CancelButton"));
    layout->addLayout(buttons);

    for (QLineEdit* e : {LastEdit, FirstEdit, NationEdit, ACAEdit})
        connect(e, &QLineEdit::textChanged, this, &TOfficialsDBForm::NameEditChange);
    connect(OfficialsGrid, &QTableWidget::cellClicked, this, &TOfficialsDBForm::OfficialsGridClickCell);
    connect(LocalDBGrid, &QTableWidget::cellClicked, this, &TOfficialsDBForm::LocalDBGridClickCell);
    connect(ClearAllButton, &QPushButton::clicked, this, &TOfficialsDBForm::ClearAllButtonClick);
    connect(SpeedButton34, &QPushButton::clicked, this, &TOfficialsDBForm::SpeedButton34Click);
    connect(OKButton, &QPushButton::clicked, this, &TOfficialsDBForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TOfficialsDBForm::~TOfficialsDBForm()
{
    FDConn.reset();
    // A window made later may have taken over the pointer; the test keeps this destructor from
    // clearing that one's.
    if (instance == this)
        instance = nullptr;
}

void TOfficialsDBForm::InitOfficialsDB()
{
    try {
        // The object is stored before Open runs, so a failed Open can leave FDConn set but not
        // open. That is why IsFDConnReady tests both.
        FDConn = std::make_unique<OfficialsDatabase>();
        FDConn->Open(OfficialsDatabaseFileName());
    }
    LOG_CATCH(unit, 10)
}

bool TOfficialsDBForm::IsFDConnReady() const { return FDConn && FDConn->IsOpen(); }

QVector<TOfficial> TOfficialsDBForm::SearchOfficialsDB(const QString& last, const QString& first)
{
    if (!IsFDConnReady())
        return {};
    const QVector<TOfficial> rows = FDConn->Search(last, first);
    DBMatchesLabel->setText(MatchesText(static_cast<int>(rows.size())));
    return rows;
}

void TOfficialsDBForm::AddOfficial(const QString& last, const QString& first, const QString& nation,
                                   const QString& aca, const QString& role)
{
    try {
        if (!FDConn)
            throw EProgramError(QStringLiteral("The officials database is not open"));
        FDConn->AddOfficial(last, first, nation, aca, role);
    }
    LOG_CATCH(unit, 11)
}

void TOfficialsDBForm::ClearAllButtonClick()
{
    try {
        LastEdit->clear();
        FirstEdit->clear();
        ACAEdit->clear();
        RoleComboBox->setCurrentIndex(-1);
        RoleComboBox->setEditText(QString());
        NationEdit->setText(QStringLiteral("CAN"));
    }
    LOG_CATCH(unit, 12)
}

QString TOfficialsDBForm::DeleteMark(const QFont& font)
{
    // The sign lies above U+FFFF and does not fit one QChar, hence the test by UCS-4 code point.
    // The narrow literal has to be compiled as UTF-8 for fromUtf8 to read it.
    return QFontMetrics(font).inFontUcs4(0x1F5D1) ? QString::fromUtf8("\U0001F5D1") : QStringLiteral("X");
}

void TOfficialsDBForm::SetCell(QTableWidget* grid, int row, int column, const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    if (column == deleteColumn)
        item->setTextAlignment(Qt::AlignCenter);
    // The grid takes ownership of the item and deletes the one it replaces. setItem does not
    // enlarge the table, so callers set the row count first.
    grid->setItem(row, column, item);
}

QString TOfficialsDBForm::Cell(const QTableWidget* grid, int row, int column) const
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

void TOfficialsDBForm::ColourDeleteColumn(QTableWidget* grid)
{
    // The officials list leaves here. For the database grid the loop starts at 1, so the heading
    // "Delete" keeps its normal colour.
    if (grid->columnCount() <= deleteColumn)
        return;
    for (int row = 1; row < grid->rowCount(); ++row)
        if (QTableWidgetItem* item = grid->item(row, deleteColumn))
            item->setForeground(Qt::red);
}

void TOfficialsDBForm::NameEditChange()
{
    if (DoingSelect)
        return;
    try {
        // The database.
        const QVector<TOfficial> rows = SearchOfficialsDB(LastEdit->text(), FirstEdit->text());
        LocalDBGrid->setUpdatesEnabled(false);
        // clearContents also drops the heading items, so row 0 is written again on every pass. No
        // rows found gives a row count of 1, the heading alone; three give 4.
        LocalDBGrid->clearContents();
        LocalDBGrid->setRowCount(1 + static_cast<int>(rows.size()));
        const QStringList heading = {QString(), "Last", "First", "Nation", "ACA#", "Most recent role", "Delete"};
        for (int c = 0; c < heading.size(); ++c)
            SetCell(LocalDBGrid, 0, c, heading.at(c));
        const QString mark = DeleteMark(LocalDBGrid->font());
        for (int r = 0; r < rows.size(); ++r) {
            const TOfficial& o = rows.at(r);
            // The ID goes into column 0 as text, and the delete branch of LocalDBGridClickCell
            // turns it back into a number. The order here must match the heading above.
            const QStringList cells = {QString::number(o.ID), o.Last, o.First, o.Nation, o.ACA, o.Role, mark};
            for (int c = 0; c < cells.size(); ++c)
                SetCell(LocalDBGrid, r + 1, c, cells.at(c));
        }
        ColourDeleteColumn(LocalDBGrid);
        LocalDBGrid->setUpdatesEnabled(true);

        // The officials list.
        OfficialsGrid->setUpdatesEnabled(false);
        OfficialsGrid->clearContents();
        // The heading and one blank row are the least this grid shows; OfficialsGridClickCell
        // ignores the blank row by its empty last name.
        OfficialsGrid->setRowCount(2);
        const QStringList listHeading = {QString(), "Last", "First", "Nation", "ACA#"};
        for (int c = 0; c < listHeading.size(); ++c)
            SetCell(OfficialsGrid, 0, c, listHeading.at(c));
        OfficialsMatchesLabel->clear();
        const QString last = LastEdit->text().trimmed();
        const QString first = FirstEdit->text().trimmed();
        if ((!last.isEmpty() || !first.isEmpty()) && OfficialsList().Count() > 0) {
            const QVector<OfficialsListMatch> matches = MatchOfficialsList(OfficialsList(), last, first);
            // One row below the heading always remains: no matches give 1 + 1 = 2 rows, four
            // matches give 1 + 4 = 5.
            OfficialsGrid->setRowCount(1 + std::max<int>(1, static_cast<int>(matches.size())));
            for (int r = 0; r < matches.size(); ++r) {
                const OfficialsListMatch& m = matches.at(r);
                const QStringList cells = {QString(), m.Last, m.First, m.Nation, m.Number};
                for (int c = 0; c < cells.size(); ++c)
                    SetCell(OfficialsGrid, r + 1, c, cells.at(c));
            }
            OfficialsMatchesLabel->setText(MatchesText(static_cast<int>(matches.size())));
        }
        ColourDeleteColumn(OfficialsGrid);
        OfficialsGrid->setUpdatesEnabled(true);
    }
    LOG_CATCH(unit, 13)
    LocalDBGrid->setUpdatesEnabled(true);
    // Reached after an exception too; without these two calls a grid whose filling broke off would
    // stay frozen.
    OfficialsGrid->setUpdatesEnabled(true);
}

void TOfficialsDBForm::TakePerson(const QTableWidget* grid, int row)
{
    // The caller must have set DoingSelect. Otherwise this first setText would refill the grid,
    // and the first name, nation and number would be read from whichever person then stands in
    // this row.
    LastEdit->setText(Cell(grid, row, 1));
    FirstEdit->setText(Cell(grid, row, 2));
    NationEdit->setText(Cell(grid, row, 3));
    ACAEdit->setText(Cell(grid, row, 4));
}

void TOfficialsDBForm::OfficialsGridClickCell(int row, int)
{
    try {
        if (row < 1 || Cell(OfficialsGrid, row, 1).isEmpty())
            return;
        DoingSelect = true;
        TakePerson(OfficialsGrid, row);
    }
    LOG_CATCH(unit, 14)
    DoingSelect = false;
}

void TOfficialsDBForm::LocalDBGridClickCell(int row, int column)
{
    try {
        if (row < 1 || row >= LocalDBGrid->rowCount())
            return;
        // Handled before DoingSelect is raised, because the refresh at the end of this branch
        // would otherwise return without doing anything.
        if (column == deleteColumn) {
            const QString question = QStringLiteral("Do you really want to delete the\rrecord for ") +
                                     QLatin1Char('"') + Cell(LocalDBGrid, row, 1) + QStringLiteral(", ") +
                                     Cell(LocalDBGrid, row, 2) + QLatin1Char('"') + QStringLiteral(" ?");
            if (!Prompt().Confirm(question))
                return;
            bool ok = false;
            const int id = Cell(LocalDBGrid, row, 0).toInt(&ok);
            if (ok && id > 0 && FDConn)
                FDConn->Delete(id);
            // Called directly because no edit has changed. It rebuilds the grid, so the row number
            // is stale from here on and the branch returns at once.
            NameEditChange();
            return;
        }
        DoingSelect = true;
        TakePerson(LocalDBGrid, row);
        // The role is in column 5 of the database grid only; a person taken from the officials
        // list leaves the role box as it was.
        RoleComboBox->setEditText(Cell(LocalDBGrid, row, 5));
    }
    LOG_CATCH(unit, 15)
    DoingSelect = false;
}

void TOfficialsDBForm::OKButtonClick()
{
    try {
        // Without a last name nothing is stored, but the dialog is still accepted and the caller
        // gets the fields. A failure while storing ends the same way, as accept stands after the
        // catch.
        if (!LastEdit->text().isEmpty())
            AddOfficial(LastEdit->text(), FirstEdit->text(), NationEdit->text(), ACAEdit->text(),
                        RoleComboBox->currentText());
    }
    LOG_CATCH(unit, 16)
    accept();
}

void TOfficialsDBForm::SpeedButton34Click()
{
    try {
        Prompt().Information(QStringLiteral(
            "Local Officials Database\r\rThis is a list of Additional Officials that have been entered\ror "
            "selected on this computer.\r\rIt's kept to make it easier to enter people for their "
            "roles\respecially when they aren't in the officials list or for some\rreason you aren't using "
            "one.\r\rThe list is always sorted by name and will automatically change\ras any characters are "
            "typed in for either Last or First name\r\rTo use a person (from either list) simply click on the "
            "line.\r\rThe Officials List above should be your first source for data."));
    }
    LOG_CATCH(unit, 17)
}

void TOfficialsDBForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        // A closed database leaves this label alone, so a count from an earlier showing is wiped
        // first. The search then runs for names filled in beforehand, even if their text did not
        // change.
        DBMatchesLabel->clear();
        NameEditChange();
    }
    LOG_CATCH(unit, 18)
}

TOfficialsDBForm* OfficialsDBForm() { return instance; }
