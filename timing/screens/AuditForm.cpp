/*
 * Builds a modal window with a run radio, the competitor's bib and name, a read-only memo and a
 * four-column grid of audit lines. ShowAuditWindow sets the run and copies the competitor into
 * AuditComp, then exec() leads to showEvent, which fills the labels and calls ShowAuditLines.
 * ShowAuditLines takes the checked run from Run(), turns that run's data into rows through
 * AuditGridRows, writes them and lets FitColumns adjust the widths. A click on a radio enters at
 * ShowAuditLines again, so AuditComp must be set before the window is shown.
 */
#include "timing/screens/AuditForm.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/ErrorLog.h"
#include "timing/screens/logic/AuditView.h"

namespace {

constexpr char Unit[] = "Audit";

// Creates the cell's item on first use and reuses it later, so filling the grid again changes just
// the text. The grid owns an item once setItem has taken it. The flags leave out
// Qt::ItemIsEditable.
void SetCell(QTableWidget* grid, int row, int column, const QString& text)
{
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(row, column, item);
    }
    item->setText(text);
}

}  // namespace

TAuditForm::TAuditForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AuditForm"));
    setWindowTitle(QStringLiteral("Result Audit"));
    try {
        auto* layout = new QVBoxLayout(this);

        auto* top = new QHBoxLayout;
        RunRadio = new QGroupBox(QStringLiteral(" Run (click to change) "), this);
        RunRadio->setObjectName(QStringLiteral("RunRadio"));
        auto* radios = new QHBoxLayout(RunRadio);  // three columns
        RunButtons = new QButtonGroup(RunRadio);
        const QStringList items = {QStringLiteral("1st Run"), QStringLiteral("2nd Run"), QStringLiteral("3rd Run")};
        for (int i = 0; i < items.size(); ++i) {
            auto* radio = new QRadioButton(items[i], RunRadio);
            radio->setObjectName(QStringLiteral("RunRadio%1").arg(i + 1));
            // The id is the item index, which Run() and SetRun() shift by one: "2nd Run" has id 1
            // and stands for run 2.
            RunButtons->addButton(radio, i);
            radios->addWidget(radio);
        }
        RunButtons->button(0)->setChecked(true);
        // idClicked comes from a user's click and not from setChecked(), so SetRun() changes the
        // radio without refilling the grid.
        connect(RunButtons, &QButtonGroup::idClicked, this, [this](int) { ShowAuditLines(); });
        top->addWidget(RunRadio);

        auto* who = new QGridLayout;
        who->addWidget(new QLabel(QStringLiteral("Bib:"), this), 0, 0);
        BibLabel = new QLabel(this);
        BibLabel->setObjectName(QStringLiteral("BibLabel"));
        who->addWidget(BibLabel, 0, 1);
        who->addWidget(new QLabel(QStringLiteral("Name:"), this), 1, 0);
        NameLabel = new QLabel(this);
        NameLabel->setObjectName(QStringLiteral("NameLabel"));
        who->addWidget(NameLabel, 1, 1);
        who->setColumnStretch(1, 1);
        top->addLayout(who, 1);
        layout->addLayout(top);

        Memo1 = new QPlainTextEdit(this);
        Memo1->setObjectName(QStringLiteral("Memo1"));
        Memo1->setReadOnly(true);
        Memo1->setPlainText(AuditMemoLines.join(QLatin1Char('\n')));
        Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
        const QFontMetrics metrics(Memo1->font());
        // Without wrapping, one memo line takes one text line, so the height follows from the line
        // count. Four lines at a spacing of 15 would give 72 pixels, 12 of them spare.
        Memo1->setFixedHeight(metrics.lineSpacing() * static_cast<int>(AuditMemoLines.size()) + 12);
        layout->addWidget(Memo1);

        Label3 = new QLabel(QStringLiteral("Most recent entry is listed first:"), this);
        Label3->setObjectName(QStringLiteral("Label3"));
        layout->addWidget(Label3);

        AuditGrid = new QTableWidget(1, 4, this);
        AuditGrid->setObjectName(QStringLiteral("AuditGrid"));
        AuditGrid->setHorizontalHeaderLabels(AuditGridHeaders);
        AuditGrid->verticalHeader()->hide();
        AuditGrid->verticalHeader()->setDefaultSectionSize(18);
        AuditGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
        AuditGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        AuditGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        AuditGrid->setWordWrap(false);
        int width = 0;
        for (size_t c = 0; c < AuditGridWidths.size(); ++c) {
            AuditGrid->setColumnWidth(static_cast<int>(c), AuditGridWidths[c]);
            width += AuditGridWidths[c];
        }
        AuditGrid->setMinimumWidth(width + AuditGrid->verticalScrollBar()->sizeHint().width() + 4);
        layout->addWidget(AuditGrid, 1);

        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        BitBtn1 = new QPushButton(QStringLiteral("&OK"), this);
        BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
        BitBtn1->setDefault(true);
        connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
        buttons->addWidget(BitBtn1);
        buttons->addStretch(1);
        layout->addLayout(buttons);
        resize(minimumSizeHint().width(), 520);
    }
    LOG_CATCH(Unit, 1)
}

TAuditForm::~TAuditForm() = default;

// checkedId() is -1 when no radio is checked, which makes the result 0; ShowAuditLines() turns
// that away.
int TAuditForm::Run() const { return RunButtons->checkedId() + 1; }

void TAuditForm::SetRun(int run)
{
    // button() returns null for an unknown id, so a run outside 1..3 leaves the choice as it was:
    // run 4 looks for id 3.
    if (QAbstractButton* radio = RunButtons->button(run - 1))
        radio->setChecked(true);
}

void TAuditForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())  // restored after a minimise: nothing new
        return;
    try {
        BibLabel->setText(AuditComp.Bib);
        NameLabel->setText(AuditComp.Name);
        ShowAuditLines();
    }
    LOG_CATCH(Unit, 2)
}

// The columns keep their designed widths, wider only where this font needs
// more for a header or a cell.
void TAuditForm::FitColumns()
{
    int total = 0;
    for (size_t c = 0; c < AuditGridWidths.size(); ++c) {
        const int column = static_cast<int>(c);
        // resizeColumnToContents() can also shrink a column, so the designed width is put back as
        // the lower bound: a design of 100 stays 100 for contents of 60 and becomes 130 for
        // contents of 130.
        AuditGrid->resizeColumnToContents(column);
        AuditGrid->setColumnWidth(column, std::max(AuditGrid->columnWidth(column), AuditGridWidths[c]));
        total += AuditGrid->columnWidth(column);
    }
    const int needed = total + AuditGrid->verticalScrollBar()->sizeHint().width() + 2 * AuditGrid->frameWidth();
    // The minimum width only grows here, so switching to a run with shorter texts does not lower
    // it again.
    if (needed > AuditGrid->minimumWidth())
        AuditGrid->setMinimumWidth(needed);
}

void TAuditForm::ShowAuditLines()
{
    try {
        const int run = Run();
        if (run < 1 || run > 3)
            return;
        // Time is indexed by the run number itself, so the check above also keeps the index within
        // 1..3.
        const std::vector<AuditGridRow> rows = AuditGridRows(AuditComp.Time[run]);
        AuditGrid->setRowCount(static_cast<int>(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i) {
            const int row = static_cast<int>(i);
            SetCell(AuditGrid, row, 0, rows[i].Date);
            SetCell(AuditGrid, row, 1, rows[i].Time);
            SetCell(AuditGrid, row, 2, rows[i].Result);
            SetCell(AuditGrid, row, 3, rows[i].Source);
        }
        // The widths are measured from the cell texts, so this has to follow the loop.
        FitColumns();
    }
    LOG_CATCH(Unit, 3)
}

void ShowAuditWindow(const CompetitorType& comp, int run, QWidget* parent)
{
    try {
        TAuditForm form(parent);
        form.SetRun(run);
        form.AuditComp = comp;
        form.exec();
    }
    LOG_CATCH(Unit, 4)
}
