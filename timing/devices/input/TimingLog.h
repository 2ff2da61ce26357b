#pragma once
// What the timing log window computes, as plain functions: the page label,
// the automatic print of a full page, the printed page, the search for a bib,
// the time of day under a click and the text file. The lines themselves are
// kept with the race logs (core/RaceLogs.h: AddToLog, ClearLog,
// NumPagesInLog).

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// ---------------------------------------------------------------- printing
// What the print dialog of "&Print" gives back.
struct LogPrintChoice {
    bool RangeChosen = false;  // a page range was chosen (else all pages)
    int FromPage = 1;
    int ToPage = 1;
    int Copies = 1;
    bool Collate = false;
};

// The print path of the two logs, installed by the program's printing: one
// print job of fixed-pitch text lines (Courier New, 13 pixels) under a title,
// and the print dialog (pages 1 to lastPage offered, one copy, collation off;
// no value when cancelled). While PrintJob is empty nothing can be printed:
// the print buttons are disabled and a full page is not printed.
struct LogPrintingHooks {
    std::function<void(const QString& title, const QStringList& lines)> PrintJob;
    std::function<std::optional<LogPrintChoice>(int lastPage)> ChoosePages;
};
LogPrintingHooks& LogPrinting();

// Start-up state of the logs' program-wide parts: the print path and the log
// port (see TimingLogPort.h).
void ResetTimingLogGlobals();

// ---------------------------------------------------------------- the window's rules

// "Page " + current + " of " + pages.
QString TimingLogPageLabel(int currentPage, int numPages);

// The page that the line just added completes and that is to be printed at
// once: LogCount / 55 when LogCount is a multiple of 55, the line may print
// and automatic printing is on; 0 otherwise.
int AutoPrintPageFor(int logCount, bool okToPrint, bool autoPrintOn);

// Date and time as printed pages and the text file give them: the system's
// short date, ", ", the system's long time (without a time-zone name).
QString TimingLogStamp(const QDateTime& when);

// What the head of a printed page names.
struct TimingLogPrintHeader {
    QString VersionText;   // as the About window shows it
    QString RaceFileName;  // the current race file, with or without its folder
    QString Stamp;         // TimingLogStamp of the moment of printing
};

// The lines of printed page n: the two header lines, an empty line, the
// page's 55 lines (empty lines beyond the log), two empty lines and the
// footer. With withTotal the second line ends " of " + NumPagesInLog.
QStringList TimingLogPrintedPage(int page, const TimingLogPrintHeader& header, bool withTotal);
// "Alpine/Snowboard/Cross Country Page " + n.
QString TimingLogPrintTitle(int page);

// The answer of "&Find" for bib b over the lines: every line holding
// "bib " + b + " " or "Bib " + b + " ", trimmed and each after a CR, under
// "Results of Find for bib " + b + "\r\r"; or b + "\r" + "Sorry, bib not found".
QString FindBibInLogText(const QStringList& lines, const QString& bib);

// The word around the caret, bounded by the nearest blank on each side or the
// ends of the text (line breaks are no bounds), when it is a time of day:
// exactly two ":" and exactly one ".". Sets start and length and returns true
// then; false otherwise.
bool TimeOfDayWordAt(const QString& text, int caret, int& start, int& length);
// The TODLabel caption after a copy, and the one it goes back to.
QString TimeOfDayCopiedCaption(const QString& word);
inline const QString TimeOfDayClickCaption =
    QStringLiteral("Left Click any line with a Time-Of-Day to copy Time to Clipboard");

// The text file's name and lines: "Timing Log for " + the main window's
// caption, "Created " + stamp, an empty line, then every log line.
inline const QString TimingLogFileName = QStringLiteral("HarrowmeadeTimingLog.txt");
QStringList TimingLogFileLines(const QString& mainCaption, const QString& stamp, const QStringList& lines);
// Writes the lines in Windows-1252, each ended by CR LF, replacing the file.
// Raises EWriteError when the file cannot be written.
void WriteTimingLogFile(const QString& path, const QStringList& lines);
