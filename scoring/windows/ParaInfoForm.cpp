/*
 * Shows the para class table in a fixed grid of 21 rows and 6 columns. The constructor builds an
 * empty grid; each show event refills it through ParaGridCellText, so a reopened window shows the
 * table as it stands then. ParaInfoForm() hands out one shared window.
 */
#include "scoring/windows/ParaInfoForm.h"

#include <QBrush>
#include <QHeaderView>
#include <QPalette>
#include <QPointer>
#include <QTableWidgetItem>
#include <QVBoxLayout>

#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/TextHelpers.h"
#include "scoring/ParaClasses.h"

namespace {
const QString Unit = QStringLiteral("ParaInfo");
constexpr int GridRows = 21;
constexpr int GridColumns = 6;
constexpr int FixedColumns = 2;
}  // namespace

QString ParaGridCellText(int row, int column)
{
    // Checked first because row and column index the headings, the class table and the factors
    // directly below.
    if (row < 0 || row >= GridRows || column < 0 || column >= GridColumns)
        throw ERangeError(QStringLiteral("Grid cell %1, %2 out of range").arg(row).arg(column));
    if (row == 0) {
        static const char* const headings[GridColumns] = {"Class",     "FIS Code",  "SL Factor",
                                                          "GS Factor", "SG Factor", "DH Factor"};
        return QString::fromLatin1(headings[column]);
    }
    // The grid row is the table index without a shift, so entry 0 is not shown: the headings take
    // its place.
    const ParaDataType& entry = ParaClasses()[row];
    switch (column) {
    case 0: return entry.ParaClass;
    case 1: return entry.FISCode;
    // Columns 2 to 5 read Factors[1] to Factors[4]; the SL column, 2, takes Factors[1].
    default: return FixedToStr(entry.Factors[column - 1], 12, 4);
    }
}

TParaInfoForm::TParaInfoForm(QWidget* parent) : QDialog(parent)
{
    try {
        setObjectName(QStringLiteral("ParaInfoForm"));
        setWindowTitle(QStringLiteral("Para Racer Information"));
        ParaGrid = new QTableWidget(GridRows, GridColumns, this);
        ParaGrid->setObjectName(QStringLiteral("ParaGrid"));
        ParaGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        ParaGrid->horizontalHeader()->hide();
        ParaGrid->verticalHeader()->hide();
        ParaGrid->verticalHeader()->setDefaultSectionSize(20);
        for (int column = 0; column < GridColumns; ++column)
            ParaGrid->setColumnWidth(column, column < FixedColumns ? 80 : 90);
        OKButton = new QPushButton(QStringLiteral("OK"), this);
        OKButton->setObjectName(QStringLiteral("OKButton"));
        OKButton->setDefault(true);
        connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(ParaGrid);
        layout->addWidget(OKButton, 0, Qt::AlignHCenter);
        resize(540, 520);
    }
    LOG_CATCH(Unit, 201)
}

void TParaInfoForm::FormShow()
{
    try {
        const QBrush fixedBrush = palette().brush(QPalette::Button);
        for (int row = 0; row < GridRows; ++row) {
            for (int column = 0; column < GridColumns; ++column) {
                auto* item = new QTableWidgetItem(ParaGridCellText(row, column));
                // The real headers are hidden, so the heading row and the two leftmost columns
                // imitate them: button colour and not selectable.
                const bool fixed = row == 0 || column < FixedColumns;
                if (fixed) {
                    item->setFlags(Qt::ItemIsEnabled);
                    item->setBackground(fixedBrush);
                } else {
                    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                }
                // The grid takes ownership of the item and deletes the one it replaces, so
                // refilling on every show does not leak.
                ParaGrid->setItem(row, column, item);
            }
        }
    }
    LOG_CATCH(Unit, 202)
}

void TParaInfoForm::showEvent(QShowEvent* event)
{
    try {
        FormShow();
    }
    LOG_CATCH(Unit, 203)
    QDialog::showEvent(event);
}

TParaInfoForm* ParaInfoForm()
{
    // The window has no parent. QPointer turns null when it is deleted, so the next call makes a
    // new one instead of returning a dangling pointer.
    static QPointer<TParaInfoForm> form;
    try {
        if (form.isNull())
            form = new TParaInfoForm();
    }
    LOG_CATCH(Unit, 204)
    return form.data();
}
