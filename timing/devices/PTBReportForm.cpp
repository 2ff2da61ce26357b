/*
 * Previews a printer list in an editable memo and prints what the memo holds when OK is pressed,
 * so edits made in the preview reach the paper. A list method gets its lines from the global
 * function of the same name and hands them to fill(). That has to happen before the window is
 * shown, because showEvent counts the memo's lines for the label and sets the copies back to 1. OK
 * then reads the memo and the copies edit once and writes line by line, either to the open PTB
 * link or through the port controller.
 */
#include "timing/devices/PTBReportForm.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/ErrorLog.h"
#include "core/TextHelpers.h"
#include "timing/devices/input/PtbReports.h"
#include "timing/devices/input/TimerPorts.h"

namespace {
const QString Unit = QStringLiteral("PTBReport");
constexpr int MinCopies = 1;
constexpr int MaxCopies = 10;
}  // namespace

TPTBReportForm::TPTBReportForm(TimerPortController* ports, QWidget* parent) : QDialog(parent), ports_(ports)
{
    setObjectName(QStringLiteral("PTBReportForm"));
    setWindowTitle(QStringLiteral("Report to PTB - Preview"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The width is measured in the memo's own font, 30 capital Ms wide, so the font must be set
    // before this line.
    Memo->setMinimumSize(Memo->fontMetrics().horizontalAdvance(QString(30, QLatin1Char('M'))), 360);
    layout->addWidget(Memo);

    auto* row = new QHBoxLayout;
    LinesLabel = new QLabel(this);
    LinesLabel->setObjectName(QStringLiteral("LinesLabel"));
    row->addWidget(LinesLabel);
    row->addStretch();
    row->addWidget(new QLabel(QStringLiteral("Copies"), this));
    CopiesEdit = new QLineEdit(this);
    CopiesEdit->setObjectName(QStringLiteral("CopiesEdit"));
    // Typing accepts up to two digits or an empty edit. The limits 1 and 10 are applied by the
    // arrow buttons, not by this validator.
    CopiesEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    CopiesEdit->setMaxLength(2);
    CopiesEdit->setFixedWidth(CopiesEdit->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    row->addWidget(CopiesEdit);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    CopiesUp = new QToolButton(this);
    CopiesUp->setObjectName(QStringLiteral("CopiesUp"));
    CopiesUp->setArrowType(Qt::UpArrow);
    CopiesDown = new QToolButton(this);
    CopiesDown->setObjectName(QStringLiteral("CopiesDown"));
    CopiesDown->setArrowType(Qt::DownArrow);
    arrows->addWidget(CopiesUp);
    arrows->addWidget(CopiesDown);
    row->addLayout(arrows);
    layout->addLayout(row);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);

    // The up-down runs 1..10 from the number shown.
    const auto step = [this](int delta) {
        // The sum is clamped after the step: 10 plus 1 gives 11 and is set back to 10, and a typed
        // 50 minus 1 gives 49, which also becomes 10.
        const int64_t copies = StrToInt64Safe(CopiesEdit->text()) + delta;
        CopiesEdit->setText(QString::number(std::clamp<int64_t>(copies, MinCopies, MaxCopies)));
    };
    // The slots copy the step lambda, since the local one is gone once the constructor returns.
    connect(CopiesUp, &QToolButton::clicked, this, [step]() { step(1); });
    connect(CopiesDown, &QToolButton::clicked, this, [step]() { step(-1); });
    connect(OKButton, &QPushButton::clicked, this, [this]() { OKButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TPTBReportForm::fill(const QStringList& lines)
{
    Memo->setPlainText(lines.join(QLatin1Char('\n')));
}

// Empty parts are kept, so blank lines are printed and counted. An empty memo gives one empty
// line, not an empty list.
QStringList TPTBReportForm::memoLines() const { return Memo->toPlainText().split(QLatin1Char('\n')); }

// The leading :: selects the global function; without it the name would find this method itself.
void TPTBReportForm::PTBStartList(int start, int fini, bool sortFirst) { fill(::PTBStartList(start, fini, sortFirst)); }

void TPTBReportForm::PTB2ndRunStartList(int start, int fini, bool sortFirst)
{
    fill(::PTB2ndRunStartList(start, fini, sortFirst));
}

void TPTBReportForm::PTBFinalResults(int start, int fini, bool sortFirst)
{
    fill(::PTBFinalResults(start, fini, sortFirst));
}

void TPTBReportForm::showEvent(QShowEvent* event)
{
    try {
        // Counted once per showing; lines added or removed in the memo afterwards do not change
        // the label.
        LinesLabel->setText(QString::number(memoLines().size()) + QStringLiteral(" lines per copy"));
        CopiesEdit->setText(QString::number(MinCopies));
    }
    LOG_CATCH(Unit, 4)
    QDialog::showEvent(event);
}

void TPTBReportForm::OKButtonClick()
{
    try {
        const int64_t copies = StrToInt64Safe(CopiesEdit->text());
        if (copies > 0 && ports_) {
            // Taken once before the loops, so every copy prints the same text.
            const QStringList lines = memoLines();
            for (int64_t n = 0; n < copies; ++n)
                for (const QString& line : lines) {
                    // Asked again for each line: if the link closes part way, the remaining lines
                    // go to SendToPrinter.
                    if (ports_->PtbLink.IsOpen())
                        ports_->PtbLink.WritePrinterLine(line);
                    else
                        ports_->SendToPrinter(line);
                }
        }
    }
    // An error ends the remaining lines and copies; the window still closes as accepted.
    LOG_CATCH(Unit, 5)
    accept();
}
