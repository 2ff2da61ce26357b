/*
 * Shows the report engine's text for editing, and prints, saves or attaches it. The text is copied
 * out of the engine when the window shows, and EditsToEngine copies it back before each of those
 * three actions, so they work on what the user sees. Printing asks the dialog seam for a page
 * range, has the report split into jobs and passes them to PrintTextJobs. The live results timer
 * is paused in showEvent and put back in done. The seams are shared objects, so replacing a
 * function in one affects later calls throughout the program.
 */
#include "reports/windows/PrintForm.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "core/Exceptions.h"
#include "core/Prompt.h"

namespace {
TPrintForm* instance = nullptr;
const QString unit = QStringLiteral("Print");

bool ShowPrintDialog(QPrinter& printer, int maxPage, PrintRange& range)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // Printing to a file would print nothing here and still close with OK.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // A report of 0 pages still gives the dialog a range of 1 to 1, since the upper limit must not
    // fall below the lower one.
    dialog.setMinMax(1, std::max(1, maxPage));
    // The range comes from the last print, perhaps of a longer report. A stored 2 to 5 is offered
    // as 2 to 3 when this report has 3 pages.
    printer.setFromTo(std::clamp(range.FromPage, 1, std::max(1, maxPage)),
                      std::clamp(range.ToPage, 1, std::max(1, maxPage)));
    if (!range.AllPages)
        dialog.setPrintRange(QAbstractPrintDialog::PageRange);
    // On cancel the caller's range is left untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Any answer other than a page range counts as all pages, and the old page numbers then stay
    // in range.
    range.AllPages = dialog.printRange() != QAbstractPrintDialog::PageRange;
    if (!range.AllPages) {
        range.FromPage = dialog.fromPage();
        range.ToPage = dialog.toPage();
    }
    return true;
}

QFont PreviewFont(int pixelSize)
{
    QFont f(QStringLiteral("Liberation Mono"));
    // The hint and the fixed pitch make Qt look for another monospaced font where this one is not
    // installed; the report's columns line up only in such a font.
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPixelSize(pixelSize);
    return f;
}
}  // namespace

TextPrintSeams& PrintSeams()
{
    // Built at the first call and kept for the run. BeforeJob starts empty, which PrintTextJobs
    // accepts.
    static TextPrintSeams seams{ShowPrintDialog, [] { return QPrinterInfo::availablePrinterNames(); }, {}};
    return seams;
}

LiveResultsTimerSeam& RTTimerSeam()
{
    static LiveResultsTimerSeam seam;
    return seam;
}

void PrintTextJobs(QPrinter& printer, const QList<PrintJob>& jobs,
                   const std::function<void(QPrinter&, const PrintJob&)>& beforeJob)
{
    for (const PrintJob& job : jobs) {
        printer.setDocName(job.Title);
        printer.setCopyCount(1);
        // Runs before the painter begins, because a printer's output settings cannot be changed
        // once it is active.
        if (beforeJob)
            beforeJob(printer, job);
        QPainter painter;
        if (!painter.begin(&printer))
            throw EProgramError(QStringLiteral("The printer could not start the page."));
        try {
            QFont font(QStringLiteral("Liberation Mono"));
            font.setStyleHint(QFont::TypeWriter);
            font.setFixedPitch(true);
            font.setPointSize(job.PointSize);
            font.setBold(job.Bold);
            // Tying the font and its metrics to the printer turns the point size into pixels at
            // the printer's resolution. With screen metrics the line step would be far too small.
            painter.setFont(QFont(font, &printer));
            const QFontMetrics metrics(painter.font(), &printer);
            const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
            const int step = metrics.lineSpacing();
            // drawText takes the baseline, so starting at the ascent puts the top of the first
            // line at 0.
            int y = metrics.ascent();
            for (const QString& line : job.Lines) {
                // Tests whether the whole line still fits. With a step of 100, an ascent of 80 and
                // a page 250 high, baselines 80 and 180 fit, while 280 would end at 300 and starts
                // a new sheet. The second condition lets a line taller than the sheet print where
                // it is, without a blank sheet before it.
                if (y - metrics.ascent() + step > page.height() && y > metrics.ascent()) {
                    if (!printer.newPage())
                        throw EProgramError(QStringLiteral("The printer could not start the next sheet."));
                    y = metrics.ascent();
                }
                painter.drawText(0, y, line);
                y += step;
            }
        } catch (...) {
            // Closes the job on the printer before the exception goes on to the caller.
            painter.end();
            throw;
        }
        if (!painter.end())
            throw EProgramError(QStringLiteral("The printer could not finish the page."));
    }
}

TPrintForm::TPrintForm(QWidget* parent)
    : QDialog(parent), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("PrintForm"));
    setWindowTitle(QStringLiteral("Print Preview"));
    resize(760, 620);
    auto* layout = new QVBoxLayout(this);
    PrintPreviewEdit = new QPlainTextEdit(this);
    PrintPreviewEdit->setObjectName(QStringLiteral("PrintPreviewEdit"));
    PrintPreviewEdit->setFont(PreviewFont(11));
    PrintPreviewEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    PrintPreviewEdit->setWordWrapMode(QTextOption::NoWrap);
    PrintPreviewEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PrintPreviewEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(PrintPreviewEdit, 1);
    PleaseWaitPanel = new QLabel(QStringLiteral("Printing, please wait . ."), this);
    PleaseWaitPanel->setObjectName(QStringLiteral("PleaseWaitPanel"));
    PleaseWaitPanel->setAlignment(Qt::AlignCenter);
    PleaseWaitPanel->setVisible(false);
    layout->addWidget(PleaseWaitPanel);

    auto* bottom = new QHBoxLayout;
    AttachRTButton = new QPushButton(QStringLiteral("Attach to \"Quorvane\""), this);
    AttachRTButton->setObjectName(QStringLiteral("AttachRTButton"));
    AttachRTButton->setEnabled(false);
    PrintAttachHelpButton = new QPushButton(QStringLiteral("?"), this);
    PrintAttachHelpButton->setObjectName(QStringLiteral("PrintAttachHelpButton"));
    PrintAttachHelpButton->setToolTip(QStringLiteral("Help about attching report to \"Real Time Results\""));
    PrintAttachHelpButton->setFixedWidth(28);
    PrintButton = new QPushButton(QStringLiteral("Print"), this);
    PrintButton->setObjectName(QStringLiteral("PrintButton"));
    SaveToFileButton = new QPushButton(QStringLiteral("Save to File"), this);
    SaveToFileButton->setObjectName(QStringLiteral("SaveToFileButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    bottom->addWidget(AttachRTButton);
    bottom->addWidget(PrintAttachHelpButton);
    bottom->addStretch(1);
    bottom->addWidget(PrintButton);
    bottom->addWidget(SaveToFileButton);
    bottom->addWidget(CancelButton);
    layout->addLayout(bottom);
    connect(PrintButton, &QPushButton::clicked, this, &TPrintForm::PrintButtonClick);
    connect(SaveToFileButton, &QPushButton::clicked, this, &TPrintForm::SaveToFileButtonClick);
    connect(AttachRTButton, &QPushButton::clicked, this, &TPrintForm::AttachRTButtonClick);
    connect(PrintAttachHelpButton, &QPushButton::clicked, this, &TPrintForm::PrintAttachHelpButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    instance = this;
}

TPrintForm::~TPrintForm()
{
    if (instance == this)
        instance = nullptr;
}

PrintReport& TPrintForm::Engine() { return TheReportEngine(); }

void TPrintForm::EditsToEngine()
{
    const QString text = PrintPreviewEdit->toPlainText();
    // Splitting an empty string gives one empty line, so empty text is turned into an empty list
    // instead.
    Engine().SetLines(text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
}

void TPrintForm::showEvent(QShowEvent* event)
{
    try {
        // Pauses once per opening. A second show event would find the timer already stopped, store
        // false in RTTimerHold and so keep done from starting it again.
        if (!timerShown_) {
            timerShown_ = true;
            Engine().RTTimerHold = RTTimerSeam().Pause();
        }
        PrintPreviewEdit->setPlainText(Engine().Lines().join(QLatin1Char('\n')));
        PrintPreviewEdit->moveCursor(QTextCursor::Start);
        // Only a race registered with the live results service takes it.
        const int sex = Race().CurrentSex;
        AttachRTButton->setEnabled((sex == 1 || sex == 2) && CurrentHalf().NonComp.RTData.RTRaceID != 0);
    }
    LOG_CATCH(unit, 1)
    QDialog::showEvent(event);
}

// accept() and reject() both end in done(), so the timer is put back whichever way the dialog
// finishes.
void TPrintForm::done(int result)
{
    try {
        if (timerShown_) {
            // Cleared first, so a second call does not restore the timer again.
            timerShown_ = false;
            RTTimerSeam().Restore(Engine().RTTimerHold);
        }
    }
    LOG_CATCH(unit, 2)
    QDialog::done(result);
}

void TPrintForm::PrintingStopped(const QString& reason)
{
    try {
        // The window is made usable before the message goes up, so a problem in the prompt cannot
        // leave the button disabled.
        PleaseWaitPanel->setVisible(false);
        PrintButton->setEnabled(true);
        Prompt().Error(QStringLiteral("Printing stopped: ") + reason +
                       QStringLiteral("\r\rCheck the printer, then try again. The report is still available."));
    }
    LOG_CATCH(unit, 7)
}

void TPrintForm::PrintButtonClick()
{
    // The method is public and can be called without a click, so the disabled button also serves
    // as the sign that a print is running.
    if (!PrintButton->isEnabled())
        return;
    PrintButton->setEnabled(false);
    bool printed = false;
    try {
        EditsToEngine();
        // Works on a copy; the range is remembered only once the dialog is accepted.
        PrintRange range = PrintDialogRange;
        if (!PrintSeams().Dialog)
            throw EProgramError(QStringLiteral("Print dialog is not available."));
        if (PrintSeams().Dialog(*printer_, Engine().PageCount(), range)) {
            PrintDialogRange = range;
            PleaseWaitPanel->setVisible(true);
            // Lets the wait panel paint before printing blocks the event loop. User input is held
            // back, so no click gets in between.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // The margin state goes through a local copy and reaches the engine only after the
            // jobs have printed, so a failed print leaves the engine's value as it was for the
            // next try.
            bool putSpacesLeft = Engine().PutSpacesLeft;
            const QList<PrintJob> jobs =
                SplitPrintJobs(Engine().Lines(), range, Engine().DoingSeedCards,
                               Engine().SeedCardOptions.Layout == SeedCardLayout::BigWide, putSpacesLeft);
            // With no jobs, no printer is needed, so the check for installed printers is left out
            // as well.
            if (!jobs.isEmpty()) {
                if (!PrintSeams().Printers || PrintSeams().Printers().isEmpty())
                    throw EProgramError(QStringLiteral("No printers available."));
                PrintTextJobs(*printer_, jobs, PrintSeams().BeforeJob);
            }
            // The margin state goes on from one print to the next.
            Engine().PutSpacesLeft = putSpacesLeft;
        }
        printed = true;
    } catch (const std::exception& e) {
        // Both handlers log, restore the window and return before accept(), which keeps the report
        // open for another try.
        LogError(unit, 3, ExceptionClassName(e), &e);
        PrintingStopped(QString::fromUtf8(e.what()));
        return;
    } catch (...) {
        LogError(unit, 3, QStringLiteral("Exception"), nullptr);
        PrintingStopped(QStringLiteral("Exception"));
        return;
    }
    PleaseWaitPanel->setVisible(false);
    PrintButton->setEnabled(true);
    if (printed)
        accept();
}

void TPrintForm::SaveToFileButtonClick()
{
    try {
        EditsToEngine();
        int filter = 1;
        QString name;
        // Asks again as long as the engine answers Retry. The name and filter are declared outside
        // the loop and so carry over to the next round; a cancelled dialog or an empty name ends
        // it.
        for (;;) {
            if (!Prompt().SaveFileName(QStringLiteral("Save as . . ."), QString(),
                                       {QStringLiteral("Text files (*.txt)"), QStringLiteral("Word file (*.doc)")},
                                       name, filter) ||
                name.isEmpty())
                return;
            if (Engine().SaveToFile(name, filter) != PrintReport::SaveOutcome::Retry)
                return;
        }
    }
    LOG_CATCH(unit, 4)
}

void TPrintForm::AttachRTButtonClick()
{
    try {
        if (!AttachRTButton->isEnabled())
            return;
        EditsToEngine();
        Engine().AttachReport();
    }
    LOG_CATCH(unit, 5)
}

void TPrintForm::PrintAttachHelpButtonClick()
{
    try {
        Prompt().Information(
            QStringLiteral("Attach to \"Quorvane Results\"\r\rUsing this option you can send reports to ") +
            Engine().Context().PublicWebAddress +
            QStringLiteral("\rso they can be viewable along with the other results.\r\rYou can send any number of "
                           "reports each with a different name\r(you'll be prompted for a name) and they can be "
                           "removed if needed\rusing the option from the 'Quorvane' page.\r\rYou have to register "
                           "your race from the 'Quorvane' page\rand be online before you can use this option."));
    }
    LOG_CATCH(unit, 6)
}

TPrintForm* PrintForm() { return instance; }
