/*
 * Shows the reports attached to a race in a grid and lets the user fetch or delete the selected
 * one through callbacks the owner supplies. Each show parses ReportList into the grid, so
 * ReportList and the callbacks must be set before the window is shown. Both buttons go through
 * RequestSelectedReport, which checks the selection, asks the user and posts the request. The grid
 * is the only store of the rows: a delete reads them back from it, removes one and writes the rest
 * again.
 */
#include "exchange/windows/RTManageAttachmentsForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/ErrorLog.h"
#include "core/Prompt.h"

namespace {
TRTManageAttachmentsForm* instance = nullptr;
const QString Unit = QStringLiteral("RTManageAttachments");
const QString ConnectError = QStringLiteral("Error connecting to site");

QString Cell(const QTableWidget* grid, int row, int column)
{
    // A cell that was never filled has no item, as in the blank row SetRows leaves for an empty
    // list; it reads as empty text.
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}
}  // namespace

TRTManageAttachmentsForm::TRTManageAttachmentsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RTManageAttachmentsForm"));
    setWindowTitle(QStringLiteral("Manage Attached Reports"));
    instance = this;

    ReportsGrid = new QTableWidget(1, 2, this);
    ReportsGrid->setObjectName(QStringLiteral("ReportsGrid"));
    ReportsGrid->setHorizontalHeaderLabels({QString(), QStringLiteral("Report Name")});
    ReportsGrid->verticalHeader()->hide();
    ReportsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ReportsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ReportsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Column widths are held to the header's minimum, so the minimum must come down first or
    // column 0 could not shrink to 1.
    ReportsGrid->horizontalHeader()->setMinimumSectionSize(1);
    ReportsGrid->setColumnWidth(0, 1);
    ReportsGrid->setColumnWidth(1, 300);
    ReportsGrid->setMinimumWidth(330);

    Label1 = new QLabel(QStringLiteral("Click on the appropriate report then use one of the options below"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    PrintButton = new QPushButton(QStringLiteral("View / Print Report"), this);
    PrintButton->setObjectName(QStringLiteral("PrintButton"));
    DeleteButton = new QPushButton(QStringLiteral("Delete Report"), this);
    DeleteButton->setObjectName(QStringLiteral("DeleteButton"));

    auto* buttons = new QHBoxLayout();
    buttons->addWidget(PrintButton);
    buttons->addWidget(DeleteButton);
    auto* top = new QVBoxLayout(this);
    top->addWidget(ReportsGrid, 1);
    top->addWidget(Label1);
    top->addLayout(buttons);

    connect(PrintButton, &QPushButton::clicked, this, [this] { PrintButtonClick(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
}

TRTManageAttachmentsForm::~TRTManageAttachmentsForm()
{
    if (instance == this)
        instance = nullptr;
}

void TRTManageAttachmentsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as a restore from minimised, keeps the grid. Refilling it from
    // ReportList would move the selection to the first row and bring back rows deleted since,
    // because a delete does not change ReportList.
    if (!event->spontaneous())
        FormShow();
}

void TRTManageAttachmentsForm::SetRows(const QList<AttachedReportRow>& rows)
{
    // One row always stays, empty when there is no report.
    ReportsGrid->clearContents();
    // No reports give 1 row, three reports give 3. The row count therefore never drops to 0, which
    // DeleteButtonClick relies on when it picks the next row.
    ReportsGrid->setRowCount(std::max<int>(1, int(rows.size())));
    for (int r = 0; r < rows.size(); ++r) {
        ReportsGrid->setItem(r, 0, new QTableWidgetItem(rows[r].Id));
        ReportsGrid->setItem(r, 1, new QTableWidgetItem(rows[r].Name));
    }
}

QList<AttachedReportRow> TRTManageAttachmentsForm::Rows() const
{
    QList<AttachedReportRow> rows;
    // The blank row of an empty list comes back too, as an entry with an empty id and name.
    for (int r = 0; r < ReportsGrid->rowCount(); ++r)
        rows.push_back({Cell(ReportsGrid, r, 0), Cell(ReportsGrid, r, 1)});
    return rows;
}

int TRTManageAttachmentsForm::SelectedReport() const
{
    const int row = ReportsGrid->currentRow();
    if (row < 0 || row >= ReportsGrid->rowCount())
        return -1;
    const QString id = Cell(ReportsGrid, row, 0);
    // The blank row has an empty id, and an id of "0" counts as no report either, so neither
    // button acts on such a row.
    return id.isEmpty() || id == QLatin1String("0") ? -1 : row;
}

QString TRTManageAttachmentsForm::Request(const QString& data) const
{
    // Thrown rather than returned, so that a missing callback takes the same path as a failed
    // request: RequestSelectedReport catches it and shows ConnectError.
    if (!Post)
        throw std::runtime_error("No connection to the live results service");
    return Post(data);
}

void TRTManageAttachmentsForm::FormShow()
{
    try {
        SetRows(ParseAttachedReports(ReportList));
        // Selecting the first row lets the buttons work at once; column 1 is the one the user can
        // see.
        ReportsGrid->setCurrentCell(0, 1);
    }
    LOG_CATCH(Unit, 8795)
}

std::optional<QString> TRTManageAttachmentsForm::RequestSelectedReport(const QString& text, const QString& extra,
                                                                       int& row) const
{
    // The row is handed back through the reference even when the answer is nothing; it is then -1
    // or the row that was asked about, so callers must test the reply first.
    row = SelectedReport();
    if (row < 0)
        return std::nullopt;
    const QString id = Cell(ReportsGrid, row, 0);
    const QString name = Cell(ReportsGrid, row, 1);
    if (!Prompt().ConfirmOkCancel(QStringLiteral("'") + name + QStringLiteral("'") + QStringLiteral("\r\r") + text +
                                  QStringLiteral("\r\r") + QStringLiteral("Continue?")))
        return std::nullopt;
    try {
        // For race 12 and report 7 this posts "?R=12&rp=7", and a delete adds "&delete=Y" through
        // extra.
        return Request(QStringLiteral("?R=") + QString::number(RaceID) + QStringLiteral("&rp=") + id + extra);
    } catch (...) {
        // Whatever the request throws ends here with one plain message. It does not reach the
        // callers' LOG_CATCH, so a failed connection is shown but not logged by them.
        Prompt().Error(ConnectError);
        return std::nullopt;
    }
}

void TRTManageAttachmentsForm::PrintButtonClick()
{
    try {
        int row = -1;
        const std::optional<QString> reply =
            RequestSelectedReport(QStringLiteral("It may take a few seconds to retrieve the report."), QString(), row);
        // An empty reply string still counts as a reply; only a missing one, already explained to
        // the user, stops here.
        if (reply && ShowReport)
            ShowReport(AttachedReportLines(*reply));
    }
    LOG_CATCH(Unit, 8796)
}

void TRTManageAttachmentsForm::DeleteButtonClick()
{
    try {
        int row = -1;
        const std::optional<QString> reply =
            RequestSelectedReport(QStringLiteral("This will Delete the report from ") + SiteName + QStringLiteral("."),
                                  QStringLiteral("&delete=Y"), row);
        if (!reply)
            return;
        // The service confirms a delete with "**" somewhere in its reply. Without it the row stays
        // in the grid, so the grid does not lose a report the service may still hold.
        if (!reply->contains(QLatin1String("**"))) {
            Prompt().Error(ConnectError);
            return;
        }
        SetRows(RowsAfterDelete(Rows(), row));
        // The selection stays at the same position, or moves up when the last row went: with row 2
        // deleted and two rows left, min(2, 1) selects row 1.
        ReportsGrid->setCurrentCell(std::min(row, ReportsGrid->rowCount() - 1), 1);
        Prompt().Information(QStringLiteral("Report successfully deleted"));
    }
    LOG_CATCH(Unit, 8797)
}

TRTManageAttachmentsForm* RTManageAttachmentsForm() { return instance; }
