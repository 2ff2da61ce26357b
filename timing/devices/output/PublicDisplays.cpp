/*
 * Turns a time into clock cells, and a folder into an ordered logo list that a slideshow walks one
 * step at a time. Each step of LogoSlideshowState lists the folder afresh, moves LogoNum on with
 * wrap-around and pairs the file with its caption, so logos added or removed between steps are
 * picked up. The display time goes straight to and from PeripheralSettings(), seconds outside and
 * milliseconds inside.
 */
#include "timing/devices/output/PublicDisplays.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <limits>

#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"

namespace {
QString TwoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
}  // namespace

QString TimeOfDayText(const QTime& time)
{
    int hour = time.hour() % 12;
    if (hour == 0)
        hour = 12;
    // "h:nn:ss a/p", a one-digit hour behind a blank, the first eight
    // characters: the marker falls off.
    QString text = QString::number(hour) + QLatin1Char(':') + TwoDigits(time.minute()) + QLatin1Char(':') +
                   TwoDigits(time.second());
    if (text.size() == 7)
        text.prepend(QLatin1Char(' '));
    return text.left(8);
}

const QStringList& LogoFileExtensions()
{
    static const QStringList extensions = {QStringLiteral(".bmp"), QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
                                           QStringLiteral(".png"), QStringLiteral(".gif"), QStringLiteral(".wmf"),
                                           QStringLiteral(".emf"), QStringLiteral(".tif")};
    return extensions;
}

QStringList ListLogoFiles(const QString& folder)
{
    QStringList names;
    const QDir dir(folder);
    // An empty name is tested by itself because QDir takes it as the current directory, which does
    // exist.
    if (folder.isEmpty() || !dir.exists())
        return names;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot < 0)
            continue;
        if (LogoFileExtensions().contains(name.mid(dot).toLower()))
            names << name;
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // The exact comparison breaks ties between names equal but for case; the listing is
        // unsorted, so without it their order could change from one step to the next.
        return c != 0 ? c < 0 : a < b;
    });
    QStringList files;
    files.reserve(names.size());
    for (const QString& name : names)
        files << dir.filePath(name);
    return files;
}

int NextLogoIndex(int logoNum, int count)
{
    if (count <= 0)
        return -1;
    if (logoNum < 0)
        return 0;
    // Widened so that adding 1 to the highest int cannot overflow; position 4 in a list now 3 long
    // gives 5 % 3 = 2.
    return static_cast<int>((static_cast<int64_t>(logoNum) + 1) % count);
}

QString NoLogosCaption(const QString& folder)
{
    return QStringLiteral("Harrowmeade Timing - No logos found in folder ") + folder;
}

QString LogoCaption(int logoNum, int count)
{
    return QStringLiteral("Harrowmeade Timing - Logo ") + QString::number(logoNum + 1) + QStringLiteral(" of ") +
           QString::number(count);
}

int LogoDisplaySeconds() { return PeripheralSettings().DSLogoInterval / 1000; }

void SetLogoDisplaySeconds(int seconds)
{
    // The defaults file reads less than a second back as one.
    seconds = std::clamp(seconds, 1, std::numeric_limits<int32_t>::max() / 1000);
    // The upper bound above, 2147483 seconds, keeps this product within 32 bits.
    PeripheralSettings().DSLogoInterval = seconds * 1000;
}

LogoSlideshowState::Step LogoSlideshowState::Next(const QString& folder)
{
    const QStringList files = ListLogoFiles(folder);
    // An empty folder leaves -1 here, so the slideshow starts again at the first file once there
    // is one.
    LogoNum = NextLogoIndex(LogoNum, static_cast<int>(files.size()));
    if (LogoNum < 0)
        return {QString(), NoLogosCaption(folder)};
    return {files[LogoNum], LogoCaption(LogoNum, static_cast<int>(files.size()))};
}

bool LogoSlideshowState::LoadFailed(const QString& file, const QString& why)
{
    if (failedFiles_.contains(file))
        return false;
    failedFiles_.insert(file);
    LogError(QStringLiteral("DSLogos"), 1,
             QStringLiteral("Unable to show logo \"") + file + QStringLiteral("\": ") + why);
    return true;
}
