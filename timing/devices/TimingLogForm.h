#pragma once
// The window "Timing Log" (always on top): the program-wide timing log (kept
// with the race logs, core/RaceLogs.h) one page of 55 lines at a time, its
// printing page by page (each page as it fills, when the option is on, or on
// demand), the search for a bib, a time of day copied with a click, and the
// log as a text file opened in the system's editor. It exists from start-up
// to the end of the program and empties the log when it is created.

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class TTimingLogForm : public QDialog {
    Q_OBJECT

public:
    explicit TTimingLogForm(QWidget* parent = nullptr);
    ~TTimingLogForm() override;

    // Shows page PageNum in the text area and refreshes the page label.
    void NewDisplayPage(int PageNum);
    // The page shown (1 after ClearLog).
    int CurrentPage() const;
    // "Page n of m" and the page buttons.
    void RefreshPageLabel();

    // Prints page n as a job of its own; withTotal adds " of " + pages to
    // the second header line (the "&Print" button does).
    void PrintPage(int page, bool withTotal);

    // The buttons.
    void PrevPageButtonClick();
    void NextPageButtonClick();
    void PrintButtonClick();
    void FindButtonClick();
    void NotepadButtonClick();
    // A click released in the text area at the caret.
    void MemoMouseUp();
    // The caption timer.
    void Timer1Timer();

    QPlainTextEdit* Memo = nullptr;
    QLabel* PageLabel = nullptr;
    QPushButton* PrevPageButton = nullptr;
    QPushButton* NextPageButton = nullptr;
    QLabel* TODLabel = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* FindButton = nullptr;
    QPushButton* NotepadButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QLabel* PrintingPanel = nullptr;
    QTimer* Timer1 = nullptr;

    // What the window asks of its surroundings; each has a working default.
    // The input box "Find" / "Bib to find :"; no value when cancelled.
    std::function<std::optional<QString>()> AskBib;
    // Opens a file with the system's default program.
    std::function<void(const QString& path)> OpenFile;
    // The version text of the About window ("Version 27.01").
    std::function<QString()> VersionText;
    // The main window's caption.
    std::function<QString()> MainCaption;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LineAdded(const QString& line, bool okToPrint);
    void LogCleared();

    int watchToken_ = 0;
};

// The window of the run; nullptr before it is created and after it is gone.
TTimingLogForm* TimingLogForm();

// The caption of the program's main window (empty when there is none), and
// the version text its About window shows; the log windows print them.
QString MainWindowCaptionText();
QString AboutVersionText();
