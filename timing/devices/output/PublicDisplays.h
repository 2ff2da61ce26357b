#pragma once
// The rules of the time-of-day display and the logo slideshow of the public
// on-screen boards: the clock's eight characters, the logo folder's files in
// the order they are shown, the slideshow's position and captions, and the
// display time kept in the defaults file. Qt Core only; the windows in
// timing/devices show what these give.

#include <QSet>
#include <QString>
#include <QStringList>
#include <QTime>

// ---------------------------------------------------------------- time of day

// The clock as the display's eight cells show it: "h:nn:ss" on a 12-hour
// clock (12 for noon and midnight), a one-digit hour right-aligned behind a
// blank; the a/p marker is not shown. 13:05:09 gives " 1:05:09".
QString TimeOfDayText(const QTime& time);

// The cells' text before the first tick: blank digits and the two colons.
inline const QString TimeOfDayBlankText = QStringLiteral("  :  :  ");

// ---------------------------------------------------------------- logos

// The file name extensions (in lower case) the slideshow shows; ".tiff" is
// not among them.
const QStringList& LogoFileExtensions();

// Every file directly in folder (not in its sub-folders) whose extension in
// lower case is one of LogoFileExtensions, as full paths, ordered by file
// name without regard to case; names equal but for case ("A.jpg", "a.jpg")
// are both kept, in the order of their exact names. Empty when the folder
// does not exist.
QStringList ListLogoFiles(const QString& folder);

// The position after logoNum in a list of count files: -1 when the list is
// empty, else (logoNum + 1) mod count, so that the first follows the last
// and a position left from a longer list wraps.
int NextLogoIndex(int logoNum, int count);

// The slideshow's captions.
inline const QString LogosCaption = QStringLiteral("Harrowmeade Timing - Logos");
QString NoLogosCaption(const QString& folder);
// logoNum counts from 0.
QString LogoCaption(int logoNum, int count);

// The display time in whole seconds, as the defaults file keeps it
// (PeripheralSettings().DSLogoInterval holds milliseconds), and its setter.
int LogoDisplaySeconds();
void SetLogoDisplaySeconds(int seconds);

// One step of the slideshow: which file comes next, and the log of files
// that could not be shown, each named once in the error log however often
// its turn comes round.
struct LogoSlideshowState {
    // 0-based position of the logo shown in the list, -1 when none.
    int LogoNum = -1;

    struct Step {
        // The file to show; empty when the folder holds no logo (the
        // caption is then NoLogosCaption and the picture stays).
        QString File;
        QString Caption;
    };
    // Lists the folder anew and advances LogoNum.
    Step Next(const QString& folder);

    // The file could not be loaded as a picture (why: the reader's words):
    // logged under the unit "DSLogos" the first time for its name, quietly
    // after that. True when this call logged it.
    bool LoadFailed(const QString& file, const QString& why);

private:
    QSet<QString> failedFiles_;
};
