#pragma once
// "Print Preview": the text report window over the report engine. It shows
// the engine's lines in a fixed-pitch box without wrapping, prints them one
// job per page after the printer dialog, saves them as a text or word file
// through the prompt's save dialog, and attaches them to the live results
// service (the button stays disabled until races can be registered). While
// the window shows, the live results upload timer is paused. The window
// exists from start-up to the end of the program.

#include <QDialog>
#include <QPrinter>
#include <QStringList>
#include <functional>
#include <memory>

#include "reports/PrintReport.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// What printing needs of the platform; the program's are the printer dialog
// and the installed printers, tests give the dialog's answer and a printer
// that writes PDF files.
struct TextPrintSeams {
    // The printer dialog for a report of maxPage pages, with the range last
    // chosen; true to print, with the range chosen. It offers no printing
    // to a file.
    std::function<bool(QPrinter& printer, int maxPage, PrintRange& range)> Dialog;
    // The names of the installed printers.
    std::function<QStringList()> Printers;
    // Called before each job starts on the printer (tests point it at a file
    // per job).
    std::function<void(QPrinter& printer, const PrintJob& job)> BeforeJob;
};
TextPrintSeams& PrintSeams();

// The live results upload timer: paused while the window shows, put back as
// it was when it closes. The main window sets it; without it nothing is
// paused and the timer counts as not running.
struct LiveResultsTimerSeam {
    // Stops the timer; true when it was running.
    std::function<bool()> Pause = [] { return false; };
    // Starts it again when running is true.
    std::function<void(bool running)> Restore = [](bool) {};
};
LiveResultsTimerSeam& RTTimerSeam();

// Prints the jobs on the printer, one print job each; a page longer than the
// sheet goes on over the next sheet. Raises what goes wrong.
void PrintTextJobs(QPrinter& printer, const QList<PrintJob>& jobs,
                   const std::function<void(QPrinter&, const PrintJob&)>& beforeJob = {});

class TPrintForm : public QDialog {
    Q_OBJECT

public:
    explicit TPrintForm(QWidget* parent = nullptr);
    ~TPrintForm() override;

    PrintReport& Engine();

    void PrintButtonClick();
    void SaveToFileButtonClick();
    void AttachRTButtonClick();
    void PrintAttachHelpButtonClick();

    QPlainTextEdit* PrintPreviewEdit = nullptr;
    QPushButton* AttachRTButton = nullptr;
    QPushButton* PrintAttachHelpButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* SaveToFileButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QLabel* PleaseWaitPanel = nullptr;
    // The printer dialog's range as last chosen.
    PrintRange PrintDialogRange;

protected:
    // FormShow: the engine's lines shown from the first line, the upload
    // timer paused.
    void showEvent(QShowEvent* event) override;
    // FormClose: the timer put back.
    void done(int result) override;

private:
    // The preview as the user may have edited it goes back to the engine.
    void EditsToEngine();
    // A failed print: the panel hidden, the button enabled, the message.
    void PrintingStopped(const QString& reason);
    std::unique_ptr<QPrinter> printer_;
    bool timerShown_ = false;
};

// The window of the run; nullptr before it is created and after it is gone.
TPrintForm* PrintForm();
