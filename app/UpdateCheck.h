#pragma once
// The software update check made once per start: an HTTPS GET of the maker's
// update page, whose answer may carry messages for the user and a list of
// changes offered in the update window. Reaching the page switches the
// program's error log on for the run; without an answer nothing is logged
// and no error report goes out at exit.
//
// The maker's addresses are settings (see MakerAddress), so a test or an
// installation without network can point them elsewhere or leave them empty.

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/FixedArray.h"

class QLabel;
class QPlainTextEdit;

// ---------------------------------------------------------------- addresses

// The value of a maker's address setting (under the program's settings key):
// the stored text when the setting exists, even when it is empty, else the
// built-in address.
QString MakerAddress(const QString& settingName, const QString& builtIn);

inline const QString UpdatePageSetting = QStringLiteral("Update Page");
inline const QString DownloadPageSetting = QStringLiteral("Download Page");
inline const QString ErrorReportSetting = QStringLiteral("Error Report Address");

inline const QString BuiltInUpdatePage = QStringLiteral("https://www.harrowmeade.com/tindrel/updatesTL.php");
inline const QString BuiltInDownloadPage = QStringLiteral("https://www.harrowmeade.com/tindrel/download.php");
inline const QString BuiltInErrorReportAddress =
    QStringLiteral("https://www.harrowmeade.com/tindrel/SoftwareErrorLogCapture.php");

QString UpdatePageAddress();
QString DownloadPageAddress();
QString ErrorReportAddress();

// The name of the user running the program ("Unknown" when it cannot be
// read).
QString CurrentUserName();

// ---------------------------------------------------------------- request

struct UpdateQueryValues {
    QString VersionNumber;  // "27.01"
    QString RevisionNumber;
    QString SubRevision;
    QString ComputerName;
    QString UserName;
    QString ClubName;
    QString SkiAreaName;
};

// pageAddress + "?ver=" + version in hundredths + "&rev=" + ... + "&subrev="
// + ..., then "&CName=", "&CUser=", "&ClubName=", "&SAName=" for each value
// that is not empty after trimming. Every blank becomes "_" and every value
// is percent-encoded, so a typed "&", "=" or "#" stays inside its value.
// Raises nothing of its own; the check catches.
QString BuildUpdateCheckURL(const QString& pageAddress, const UpdateQueryValues& values);

// ---------------------------------------------------------------- reply

inline constexpr int MaxUpdateReplyLines = 1000;
using UpdateReplyLines = FixedArray<QString, MaxUpdateReplyLines>;

// Splits the reply at each "<br>" into at most 1000 lines; text after the
// last "<br>" is a line of its own unless it is blank.
void SplitBrLines(const QString& text, UpdateReplyLines& lines, int& count);

// "<Tag>Value</Tag>": Tag without its "<", Value up to the last "<" of the
// rest, Number the value as a whole number (0 when it is none or does not
// fit 32 bits; the latter is logged).
void ParseXMLElement(const QString& line, QString& tag, QString& value, int32_t& number);

inline const QString NewVersionNote =
    QStringLiteral("The Version Number has changed, so you *SHOULD* Download and Install now!");
inline const QString SameVersionNote = QStringLiteral(
    "This does not include a Version change so you may not need the update, please read the changes and decide...");
inline const QString BrowserWillOpenText = QStringLiteral(
    "Your web browser will now open the Harrowmeade web site (www.harrowmeade.com)\rso you can download and "
    "install the update.\r\rPlease close the software before you install it.");

// What a reply asks the program to do, in the order of its lines.
struct UpdateAction {
    enum class Kind { Message, UpdateWindow };
    enum class MessageKind { Information, Warning, Error };
    Kind What = Kind::Message;
    MessageKind Box = MessageKind::Information;  // Message
    QString Text;                                // Message: the box text; UpdateWindow: the note
    QStringList Changes;                         // UpdateWindow
    bool operator==(const UpdateAction&) const = default;
};

QList<UpdateAction> InterpretUpdateReply(const QString& reply);

// ---------------------------------------------------------------- the check

// What the check needs of the windows. Message boxes go through Prompt().
class UpdateCheckViews {
public:
    virtual ~UpdateCheckViews() = default;
    // The update window, modal; true when the user chose Yes.
    virtual bool ShowUpdateWindow(const QString& note, const QStringList& changes) = 0;
    virtual void OpenWebPage(const QString& address) = 0;
    // Asks the application to end once start-up is over.
    virtual void RequestProgramEnd() = 0;
};

// Carries out the actions: message boxes, and for the update window, on Yes,
// the browser notice, the download page and the request to end.
void PerformUpdateActions(const QList<UpdateAction>& actions, const QString& downloadPage, UpdateCheckViews& views);

// Fetches the request address and acts on the answer; an answer with a
// status 200..299 switches the error log on for the run. An empty address
// counts as a page not reached. Never raises.
void RunSoftwareUpdateCheck(const QString& url, const QString& downloadPage, UpdateCheckViews& views);

// ---------------------------------------------------------------- update window

class TSoftwareUpdateForm : public QDialog {
    Q_OBJECT

public:
    explicit TSoftwareUpdateForm(QWidget* parent = nullptr);

    // The note above the changes and the list of changes.
    void SetNote(const QString& note);
    void SetChanges(const QStringList& changes);
    // The version shown in CurrentLabel when the window shows.
    void SetCurrentVersion(const QString& versionNumber, const QString& revisionNumber);

    QLabel* CurrentLabel = nullptr;
    QLabel* NoteLabel = nullptr;
    QPlainTextEdit* ChangesMemo = nullptr;

    // "Current Version: " + version + " rev " + revision.
    static QString CurrentVersionText(const QString& versionNumber, const QString& revisionNumber);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    QString versionNumber_;
    QString revisionNumber_;
};
