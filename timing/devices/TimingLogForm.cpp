/*
 * Shows the program-wide timing log page by page and lets the user print it, search it, copy a
 * time from it or open it as a text file. Lines, page count and current page live outside the
 * window and are reached through free functions; the window registers a watcher and reacts to
 * added lines and to a clear. Page changes run through NewDisplayPage, which sets the current
 * page, fills the text area and refreshes label and buttons. While hidden, the window does not
 * take up new lines, and showing it reloads the last page. Printing goes through hooks that may be
 * unset.
 */
#include "timing/devices/TimingLogForm.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/Paths.h"
#include "core/Prompt.h"
#include "core/RaceLogs.h"
#include "timing/devices/input/TimingLog.h"

namespace {
const QString Unit = QStringLiteral("TimingLog");

TTimingLogForm* instance = nullptr;

// Finds a window by its object name, so this code needs no header of the window it asks. The
// result is nullptr when there is none, and renaming the object breaks the lookup.
QWidget* TopLevelNamed(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name)
            return w;
    }
    return nullptr;
}
}  // namespace

QString MainWindowCaptionText()
{
    try {
        if (QWidget* main = TopLevelNamed(QStringLiteral("MainForm")))
            return main->windowTitle();
    }
    LOG_CATCH(Unit, 101)
    return QString();
}

// Takes the first label in the About window, at whatever depth, whose text starts with "Version "
// including the blank. Without such a label, or after an error, the text is empty.
QString AboutVersionText()
{
    try {
        if (QWidget* about = TopLevelNamed(QStringLiteral("AboutBox"))) {
            for (QLabel* label : about->findChildren<QLabel*>()) {
                if (label->text().startsWith(QStringLiteral("Version ")))
                    return label->text();
            }
        }
    }
    LOG_CATCH(Unit, 102)
    return QString();
}

TTimingLogForm::TTimingLogForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TimingLogForm"));
    setWindowTitle(QStringLiteral("Timing Log"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    Memo->setFont(fixed);
    // The mouse events of a scrolling text area arrive at its viewport, so a filter on Memo itself
    // would not see the clicks.
    Memo->viewport()->installEventFilter(this);

    PageLabel = new QLabel(this);
    PageLabel->setObjectName(QStringLiteral("PageLabel"));
    PrevPageButton = new QPushButton(QStringLiteral("Prev. Page"), this);
    PrevPageButton->setObjectName(QStringLiteral("PrevPageButton"));
    NextPageButton = new QPushButton(QStringLiteral("Next Page"), this);
    NextPageButton->setObjectName(QStringLiteral("NextPageButton"));
    TODLabel = new QLabel(TimeOfDayClickCaption, this);
    TODLabel->setObjectName(QStringLiteral("TODLabel"));
    TODLabel->setStyleSheet(QStringLiteral("color: red;"));
    PrintButton = new QPushButton(QStringLiteral("&Print"), this);
    PrintButton->setObjectName(QStringLiteral("PrintButton"));
    FindButton = new QPushButton(QStringLiteral("&Find"), this);
    FindButton->setObjectName(QStringLiteral("FindButton"));
    NotepadButton = new QPushButton(QStringLiteral("Open in Notepad"), this);
    NotepadButton->setObjectName(QStringLiteral("NotepadButton"));
    CloseButton = new QPushButton(QStringLiteral("&Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    PrintingPanel = new QLabel(QStringLiteral("Printing, please wait . ."), this);
    PrintingPanel->setObjectName(QStringLiteral("PrintingPanel"));
    PrintingPanel->setAlignment(Qt::AlignCenter);
    PrintingPanel->setFrameShape(QFrame::Panel);
    PrintingPanel->setVisible(false);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);

    auto* pages = new QHBoxLayout;
    pages->addWidget(PrevPageButton);
    pages->addWidget(PageLabel);
    pages->addWidget(NextPageButton);
    pages->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PrintButton);
    buttons->addWidget(FindButton);
    buttons->addWidget(NotepadButton);
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pages);
    layout->addWidget(TODLabel);
    layout->addWidget(Memo, 1);
    layout->addWidget(PrintingPanel);
    layout->addLayout(buttons);
    resize(720, 640);

    // Tells a cancelled box from an empty answer: Cancel gives no value, while OK on an empty
    // field gives an empty string, which FindButtonClick passes on to the search.
    AskBib = [this]() -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, QStringLiteral("Find"), QStringLiteral("Bib to find :"),
                                                   QLineEdit::Normal, QString(), &ok);
        if (!ok)
            return std::nullopt;
        return text;
    };
    OpenFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    VersionText = AboutVersionText;
    MainCaption = MainWindowCaptionText;

    connect(PrevPageButton, &QPushButton::clicked, this, [this] { PrevPageButtonClick(); });
    connect(NextPageButton, &QPushButton::clicked, this, [this] { NextPageButtonClick(); });
    connect(PrintButton, &QPushButton::clicked, this, [this] { PrintButtonClick(); });
    connect(FindButton, &QPushButton::clicked, this, [this] { FindButtonClick(); });
    connect(NotepadButton, &QPushButton::clicked, this, [this] { NotepadButtonClick(); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    // The callbacks capture this window, so the token must be kept and handed back in the
    // destructor; otherwise the log would call into a destroyed object.
    TimingLogWatcher watcher;
    watcher.LineAdded = [this](const QString& line, bool okToPrint) { LineAdded(line, okToPrint); };
    watcher.Cleared = [this] { LogCleared(); };
    watchToken_ = WatchTimingLog(std::move(watcher));

    // Creating a second window would also empty the log. The label is refreshed afterwards so that
    // it shows the page count of the emptied log.
    ClearTimingLog();
    RefreshPageLabel();
    instance = this;
}

TTimingLogForm::~TTimingLogForm()
{
    UnwatchTimingLog(watchToken_);
    if (instance == this)
        instance = nullptr;
}

int TTimingLogForm::CurrentPage() const { return TimingLogCurrentPage(); }

// Also guards the page range: on page 1 of 3 only "Next Page" is enabled, on page 3 only "Prev.
// Page", on a single page neither. Printing is enabled only while a print job hook is set, and
// that is looked at anew on each refresh.
void TTimingLogForm::RefreshPageLabel()
{
    try {
        const int pages = NumPagesInLog();
        PageLabel->setText(TimingLogPageLabel(CurrentPage(), pages));
        PrevPageButton->setEnabled(CurrentPage() > 1);
        NextPageButton->setEnabled(CurrentPage() < pages);
        PrintButton->setEnabled(static_cast<bool>(LogPrinting().PrintJob));
    }
    LOG_CATCH(Unit, 103)
}

// The current page has to be set before the refresh, because the label and buttons read it back
// from the log. A page without lines leaves the text area empty.
void TTimingLogForm::NewDisplayPage(int PageNum)
{
    try {
        Memo->clear();
        SetTimingLogCurrentPage(PageNum);
        const QStringList lines = TimingLogPageLines(PageNum);
        if (!lines.isEmpty())
            Memo->setPlainText(lines.join(QLatin1Char('\n')));
        RefreshPageLabel();
    }
    LOG_CATCH(Unit, 104)
}

void TTimingLogForm::LineAdded(const QString& line, bool okToPrint)
{
    try {
        if (isVisible()) {
            // A line that opens a new page waits until the user turns to it.
            if (NumPagesInLog() == CurrentPage())
                Memo->appendPlainText(line);
            // Needed even when the line was not shown, since the page count may have grown and
            // "Next Page" must then become enabled.
            RefreshPageLabel();
        }
        // A result above 0 is the number of the page to print now; otherwise nothing is due.
        const int page = AutoPrintPageFor(TimingLogCount(), okToPrint, Defaults().Options.AutoPrintLog);
        if (page > 0 && LogPrinting().PrintJob)
            PrintPage(page, false);
    }
    LOG_CATCH(Unit, 105)
}

void TTimingLogForm::LogCleared()
{
    try {
        Memo->clear();
        if (isVisible())
            NewDisplayPage(1);
    }
    LOG_CATCH(Unit, 106)
}

// Catches up with lines logged while the window was hidden, and so opens on the newest page
// whatever page was shown before.
void TTimingLogForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    NewDisplayPage(NumPagesInLog());
}

// Does not check the range itself; it relies on RefreshPageLabel having disabled the button on
// page 1, as the next handler does for the last page.
void TTimingLogForm::PrevPageButtonClick() { NewDisplayPage(CurrentPage() - 1); }

void TTimingLogForm::NextPageButtonClick() { NewDisplayPage(CurrentPage() + 1); }

// Does nothing without a print hook. Version text, race name and time stamp are read anew for each
// page, so each job carries the values of its own moment.
void TTimingLogForm::PrintPage(int page, bool withTotal)
{
    try {
        if (!LogPrinting().PrintJob)
            return;
        TimingLogPrintHeader header;
        header.VersionText = VersionText ? VersionText() : QString();
        header.RaceFileName = Defaults().CurrentRace;
        header.Stamp = TimingLogStamp(QDateTime::currentDateTime());
        LogPrinting().PrintJob(TimingLogPrintTitle(page), TimingLogPrintedPage(page, header, withTotal));
    }
    LOG_CATCH(Unit, 107)
}

void TTimingLogForm::PrintButtonClick()
{
    try {
        const LogPrintingHooks& printing = LogPrinting();
        if (!printing.PrintJob || !printing.ChoosePages)
            return;
        const std::optional<LogPrintChoice> choice = printing.ChoosePages(NumPagesInLog());
        if (!choice)
            return;
        PrintingPanel->setVisible(true);
        // Paints the notice at once; the loop below keeps the event loop from running, so an
        // ordinary update would come only after the printing.
        PrintingPanel->repaint();
        if (choice->Collate && !Prompt().Confirm(QStringLiteral("Collate not available here!\r\rContinue ?"))) {
            PrintingPanel->setVisible(false);
            return;
        }
        for (int copy = 1; copy <= choice->Copies; ++copy) {
            const int pages = NumPagesInLog();
            // Both ends of a chosen range are included: from 2 to 3 in a log of 4 pages skips 1
            // and 4. The page count is read again for each copy.
            for (int page = 1; page <= pages; ++page) {
                if (choice->RangeChosen && (page < choice->FromPage || page > choice->ToPage))
                    continue;
                PrintPage(page, true);
            }
        }
        PrintingPanel->setVisible(false);
    }
    // An exception jumps past the hiding above, so the notice is hidden once more after the catch.
    LOG_CATCH(Unit, 108)
    PrintingPanel->setVisible(false);
}

void TTimingLogForm::FindButtonClick()
{
    try {
        if (!AskBib)
            return;
        const std::optional<QString> bib = AskBib();
        if (!bib)
            return;
        Prompt().Information(FindBibInLogText(TimingLogLines(), *bib));
    }
    LOG_CATCH(Unit, 109)
}

// The file is written before it is opened, and an exception while writing skips the opening.
// Without a documents folder only the error message appears.
void TTimingLogForm::NotepadButtonClick()
{
    try {
        if (MyDocumentsPath().isEmpty()) {
            Prompt().Error(QStringLiteral("Unable to determine 'My Documents' path"));
            return;
        }
        const QString path = JoinPath(MyDocumentsPath(), TimingLogFileName);
        const QString caption = MainCaption ? MainCaption() : QString();
        WriteTimingLogFile(path,
                           TimingLogFileLines(caption, TimingLogStamp(QDateTime::currentDateTime()), TimingLogLines()));
        if (OpenFile)
            OpenFile(path);
    }
    LOG_CATCH(Unit, 110)
}

void TTimingLogForm::MemoMouseUp()
{
    try {
        QTextCursor cursor = Memo->textCursor();
        // Text the user has marked by dragging is left alone, so it can still be copied by hand.
        if (cursor.hasSelection())
            return;
        int start = 0;
        int length = 0;
        const QString text = Memo->toPlainText();
        if (!TimeOfDayWordAt(text, cursor.position(), start, length))
            return;
        // The first call sets the anchor, the second moves only the caret: start 10 and length 8
        // mark positions 10 to 18. The cursor is a copy, so the mark shows only once it is set
        // back into Memo.
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        Memo->setTextCursor(cursor);
        const QString word = text.mid(start, length);
        QApplication::clipboard()->setText(word);
        TODLabel->setText(TimeOfDayCopiedCaption(word));
        // Starting a running timer begins its interval again, so a second click after 2 seconds
        // keeps the new caption for its full 3 seconds.
        Timer1->start();
    }
    LOG_CATCH(Unit, 111)
}

// The timer repeats by itself, so it is stopped here until the next copied time.
void TTimingLogForm::Timer1Timer()
{
    try {
        TODLabel->setText(TimeOfDayClickCaption);
        Timer1->stop();
    }
    LOG_CATCH(Unit, 112)
}

bool TTimingLogForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Memo->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // Let the text area place the caret first, then look at the word.
        const bool handled = QDialog::eventFilter(watched, event);
        // A filter sees the release before the text area does; the zero timer runs the word lookup
        // after this event has been dealt with. The event is not swallowed, so normal marking goes
        // on working.
        QTimer::singleShot(0, this, [this] { MemoMouseUp(); });
        return handled;
    }
    return QDialog::eventFilter(watched, event);
}

TTimingLogForm* TimingLogForm() { return instance; }
