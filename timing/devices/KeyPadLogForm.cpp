/*
 * Shows the shared keypad log in a read-only grid and prints it. The model keeps no copy: it reads
 * the log's rows directly, with row 0 as the headings, so each grid row lies one below its stored
 * row. It is not told when rows change, so the code that writes them has to call Refresh, which
 * also updates the print button. The constructor makes sure that the heading row exists and
 * rewinds the read position.
 */
#include "timing/devices/KeyPadLogForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceLogs.h"
#include "timing/devices/TimingLogForm.h"
#include "timing/devices/input/KeyPadLogPrint.h"
#include "timing/devices/input/TimingLog.h"

namespace {
const QString Unit = QStringLiteral("KeyPadLog");

TKeyPadLogForm* instance = nullptr;

constexpr int ColumnWidths[6] = {130, 40, 40, 40, 40, 100};
}  // namespace

// The heading row is not counted: 2 stored rows give 1, and 0 or 1 give 0. The test comes before
// the subtraction because the size is unsigned and 0 - 1 would wrap to a huge number. A valid
// parent has no rows, as the table is flat.
int KeyPadLogModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    const std::size_t rows = KeyPadLog().Rows.size();
    return rows > 1 ? static_cast<int>(rows - 1) : 0;
}

int KeyPadLogModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 6; }

QVariant KeyPadLogModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const std::vector<KeyPadLogRow>& rows = KeyPadLog().Rows;
    // Grid row 0 is stored row 1, the first after the headings.
    const std::size_t r = static_cast<std::size_t>(index.row()) + 1;
    // The log may have shrunk since the last Refresh, so the row is checked against its present
    // size.
    if (r >= rows.size() || index.column() < 0 || index.column() >= 6)
        return {};
    return rows[r][static_cast<std::size_t>(index.column())];
}

QVariant KeyPadLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= 6)
        return {};
    const std::vector<KeyPadLogRow>& rows = KeyPadLog().Rows;
    // An empty log has no row 0, so the standard headings stand in.
    return rows.empty() ? KeyPadLogHeadings()[static_cast<std::size_t>(section)]
                        : rows[0][static_cast<std::size_t>(section)];
}

// A full reset makes the view ask for the row count and all cells again, so it fits added, removed
// and changed rows alike; the view's selection is lost.
void KeyPadLogModel::Refresh()
{
    beginResetModel();
    endResetModel();
}

TKeyPadLogForm::TKeyPadLogForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KeyPadLogForm"));
    setWindowTitle(QStringLiteral("Key Pad Log"));

    Model = new KeyPadLogModel(this);
    KeyPadLogGrid = new QTableView(this);
    KeyPadLogGrid->setObjectName(QStringLiteral("KeyPadLogGrid"));
    KeyPadLogGrid->setModel(Model);
    KeyPadLogGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    KeyPadLogGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    KeyPadLogGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    KeyPadLogGrid->verticalHeader()->setVisible(false);
    // The widths come after setModel, because the header has no columns to size before that.
    for (int c = 0; c < 6; ++c)
        KeyPadLogGrid->setColumnWidth(c, ColumnWidths[c]);

    CloseButton = new QPushButton(QStringLiteral("&Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    PrintButton = new QPushButton(QStringLiteral("&Print (entire log)"), this);
    PrintButton->setObjectName(QStringLiteral("PrintButton"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PrintButton);
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(KeyPadLogGrid, 1);
    layout->addLayout(buttons);
    resize(460, 420);

    MainCaption = MainWindowCaptionText;

    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    connect(PrintButton, &QPushButton::clicked, this, [this] { PrintButtonClick(); });

    // The grid starts with its headings and one empty row.
    try {
        // A log that already holds data keeps it and only gets its heading row renewed; with fewer
        // than two rows it is built anew.
        KeyPadLogType& log = KeyPadLog();
        if (log.Rows.size() < 2)
            ClearKeyPadLog();
        else
            log.Rows[0] = KeyPadLogHeadings();
        // Applies to both cases: reading starts again before the first data row.
        log.PosInGrid = -1;
    }
    LOG_CATCH(Unit, 101)
    Refresh();
    instance = this;
}

TKeyPadLogForm::~TKeyPadLogForm()
{
    if (instance == this)
        instance = nullptr;
}

void TKeyPadLogForm::Clear()
{
    try {
        ClearKeyPadLog();
    }
    LOG_CATCH(Unit, 102)
    Refresh();
}

bool TKeyPadLogForm::GetNextScore(int& LogRowNum, int& Judge, QString& Bib, int& Score)
{
    // The leading :: selects the free function; without it the method would call itself without
    // end.
    return ::GetNextScore(LogRowNum, Judge, Bib, Score);
}

int TKeyPadLogForm::PosInGrid() const { return KeyPadLog().PosInGrid; }

void TKeyPadLogForm::Refresh()
{
    try {
        Model->Refresh();
        PrintButton->setEnabled(static_cast<bool>(LogPrinting().PrintJob));
    }
    LOG_CATCH(Unit, 103)
}

void TKeyPadLogForm::PrintButtonClick()
{
    try {
        // The button's state dates from the last Refresh, so the print job is tested again before
        // it is called.
        if (!LogPrinting().PrintJob)
            return;
        // Without a caption function the printout gets an empty caption.
        LogPrinting().PrintJob(KeyPadLogPrintTitle, KeyPadLogPrintLines(MainCaption ? MainCaption() : QString()));
        Prompt().Information(QStringLiteral("Finished...."));
    }
    LOG_CATCH(Unit, 104)
}

void TKeyPadLogForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Rows may have been written while the window was hidden.
    Refresh();
}

TKeyPadLogForm* KeyPadLogForm() { return instance; }
