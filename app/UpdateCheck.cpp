/*
 * Asks a web page whether a newer program version exists and acts on its answer. The check gathers
 * version, computer, user and club details into a query address, fetches the reply, cuts it into
 * lines and turns those into a list of actions, which are then carried out one by one as message
 * boxes or the update window. Interpreting the reply shows nothing itself, and window, browser and
 * program end are reached through UpdateCheckViews, so both halves work without the main window.
 * An empty page address ends the check quietly.
 */
#include "app/UpdateCheck.h"

#include <pwd.h>
#include <unistd.h>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QUrl>
#include <QVBoxLayout>
#include <limits>
#include <memory>
#include <vector>

#include "app/AboutBox.h"
#include "app/LongLivedWindows.h"
#include "app/MainForm.h"
#include "core/ErrorLog.h"
#include "core/Https.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "platform/SettingsStore.h"

namespace {
const QString unit = QStringLiteral("Main");
// Matched exactly, so "<BR>" or "<br/>" does not end a line.
const QString lineBreak = QStringLiteral("<br>");
}  // namespace

// ---------------------------------------------------------------- addresses

QString MakerAddress(const QString& settingName, const QString& builtIn)
{
    // Read directly so an empty value (addresses switched off) differs from
    // one that was never set.
    QSettings store(SettingsFilePath(), QSettings::IniFormat);
    const QString name = ProgramSettingsKey + QLatin1Char('/') + settingName;
    // A stored value wins even when it is empty; the built-in address is used only when the
    // setting is absent or the file cannot be read.
    if (store.status() == QSettings::NoError && store.contains(name))
        return store.value(name).toString().trimmed();
    return builtIn;
}

QString UpdatePageAddress() { return MakerAddress(UpdatePageSetting, BuiltInUpdatePage); }
QString DownloadPageAddress() { return MakerAddress(DownloadPageSetting, BuiltInDownloadPage); }
QString ErrorReportAddress() { return MakerAddress(ErrorReportSetting, BuiltInErrorReportAddress); }

QString CurrentUserName()
{
    // getpwuid_r: the plain call shares a buffer with every other caller.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system names no size, and then a fixed buffer size is used.
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(static_cast<size_t>(size));
    passwd entry{};
    passwd* found = nullptr;
    // A return of 0 is not enough: a user without an entry also gives 0 but leaves found null.
    // Each such case, and a buffer that is too small, gives an empty name. The text is copied into
    // a QString before the buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString();
}

// ---------------------------------------------------------------- reply

void SplitBrLines(const QString& text, UpdateReplyLines& lines, int& count)
{
    count = 0;
    try {
        lines.Fill(QString());
        QString rest = text;
        while (count < MaxUpdateReplyLines && !rest.trimmed().isEmpty()) {
            // A last line without a break gets one, so the search below cannot fail and the loop
            // uses up the text.
            if (!rest.contains(lineBreak))
                rest += lineBreak;
            const qsizetype at = rest.indexOf(lineBreak);
            ++count;
            lines[count] = rest.left(at);
            rest = rest.mid(at + lineBreak.size());
        }
    }
    LOG_CATCH(unit, 13093)
}

void ParseXMLElement(const QString& line, QString& tag, QString& value, int32_t& number)
{
    tag.clear();
    value.clear();
    number = 0;
    try {
        // "<Change>12</Change>" has its first ">" at 7, which gives the tag "Change" and the rest
        // "12</Change>"; the value is then "12" and number 12. "</Message>" gives the tag
        // "/Message" and no value. The "<" must be the first character of the line, since position
        // 0 is skipped without a look.
        const qsizetype close = line.indexOf(QLatin1Char('>'));
        QString rest;
        if (close >= 1) {
            tag = line.mid(1, close - 1);
            rest = line.mid(close + 1);
        }
        // The last "<" is taken as the start of the closing tag, so a value may itself contain
        // "<".
        const qsizetype open = rest.lastIndexOf(QLatin1Char('<'));
        if (open >= 0) {
            value = rest.left(open);
            const int64_t wide = StrToInt64Safe(value);
            // Checked before the cast, which would otherwise cut the number down without notice.
            // When this throws, tag and value are already set and number is still 0, so text that
            // happens to be a huge number is still usable.
            if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
                throw ERangeError("Range check error");
            number = static_cast<int32_t>(wide);
        }
    }
    LOG_CATCH(unit, 13124)
}

QList<UpdateAction> InterpretUpdateReply(const QString& reply)
{
    QList<UpdateAction> actions;
    UpdateReplyLines lines;
    int count = 0;
    SplitBrLines(reply, lines, count);

    // What has been read so far is collected here, and an action is added only when a closing
    // "/Message" or "/Changes" line arrives. A reply that breaks off before that line therefore
    // leaves no half-filled action. Lines with other tags are ignored.
    UpdateAction::MessageKind kind = UpdateAction::MessageKind::Information;
    QString messageText;
    QString note;
    QStringList changes;
    for (int i = 1; i <= count; ++i) {
        QString tag, value;
        int32_t number = 0;
        ParseXMLElement(lines[i], tag, value, number);
        if (tag == QLatin1String("MessageType")) {
            if (value == QLatin1String("Error"))
                kind = UpdateAction::MessageKind::Error;
            else if (value == QLatin1String("Warning"))
                kind = UpdateAction::MessageKind::Warning;
        } else if (tag == QLatin1String("MessageText")) {
            messageText = value;
        } else if (tag == QLatin1String("/Message")) {
            UpdateAction a;
            a.What = UpdateAction::Kind::Message;
            a.Box = kind;
            a.Text = messageText;
            actions.append(a);
        } else if (tag == QLatin1String("NewVersion")) {
            // The note is copied into the action at "/Changes", so "NewVersion" has to come
            // earlier in the reply. Anything but "Y" counts as the same version.
            note = value == QLatin1String("Y") ? NewVersionNote : SameVersionNote;
        } else if (tag == QLatin1String("Changes")) {
            changes.clear();
        } else if (tag == QLatin1String("Change")) {
            changes.append(value);
        } else if (tag == QLatin1String("/Changes")) {
            UpdateAction a;
            a.What = UpdateAction::Kind::UpdateWindow;
            a.Text = note;
            a.Changes = changes;
            actions.append(a);
        }
    }
    return actions;
}

// ---------------------------------------------------------------- request

QString BuildUpdateCheckURL(const QString& pageAddress, const UpdateQueryValues& values)
{
    // Blanks become "_" before encoding, so the maker's page sees the same
    // values as ever; everything else that is not plain is encoded.
    const auto encoded = [](const QString& v) {
        QString text = v;
        text.replace(QLatin1Char(' '), QLatin1Char('_'));
        // "Ski & Run" is sent as "Ski_%26_Run": without the encoding the "&" would start a new
        // parameter.
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    };
    QString url = pageAddress + QStringLiteral("?ver=") +
                  encoded(QString::number(StrToHundredths(values.VersionNumber))) + QStringLiteral("&rev=") +
                  encoded(values.RevisionNumber) + QStringLiteral("&subrev=") + encoded(values.SubRevision);
    const std::pair<const char*, QString> optional[] = {
        {"CName", values.ComputerName},
        {"CUser", values.UserName},
        {"ClubName", values.ClubName},
        {"SAName", values.SkiAreaName},
    };
    for (const auto& [key, raw] : optional) {
        const QString v = raw.trimmed();
        // Blank values are left out altogether, name included, so the page does not see an empty
        // "ClubName=".
        if (!v.isEmpty())
            url += QLatin1Char('&') + QLatin1String(key) + QLatin1Char('=') + encoded(v);
    }
    // The values hold no blanks by now; this catches those in the configured page address.
    url.replace(QLatin1Char(' '), QLatin1Char('_'));
    return url;
}

// ---------------------------------------------------------------- the check

void PerformUpdateActions(const QList<UpdateAction>& actions, const QString& downloadPage, UpdateCheckViews& views)
{
    // The boxes and the update window are modal, so the user deals with the actions one after
    // another in the order of the reply.
    for (const UpdateAction& a : actions) {
        if (a.What == UpdateAction::Kind::Message) {
            switch (a.Box) {
            case UpdateAction::MessageKind::Error: Prompt().Error(a.Text); break;
            case UpdateAction::MessageKind::Warning: Prompt().Warning(a.Text); break;
            case UpdateAction::MessageKind::Information: Prompt().Information(a.Text); break;
            }
        } else if (views.ShowUpdateWindow(a.Text, a.Changes)) {
            // The order matters: the notice comes before the browser can cover the program, and
            // the end is requested last, when the page has already been opened.
            Prompt().Information(BrowserWillOpenText);
            if (!downloadPage.isEmpty())
                views.OpenWebPage(downloadPage);
            views.RequestProgramEnd();
        }
    }
}

void RunSoftwareUpdateCheck(const QString& url, const QString& downloadPage, UpdateCheckViews& views)
{
    try {
        // The caller also passes an empty address when building it failed, so no request is made
        // with half an address.
        if (url.trimmed().isEmpty())
            return;  // no page configured: as if it could not be reached
        QString reply;
        HTTPSGet(url, reply);
        // Reached only when HTTPSGet returns normally; an exception from it goes to the log and
        // skips both this and the actions.
        SetErrorLoggingOn(true);
        PerformUpdateActions(InterpretUpdateReply(reply), downloadPage, views);
    }
    LOG_CATCH(unit, 14369)
}

// ---------------------------------------------------------------- update window

TSoftwareUpdateForm::TSoftwareUpdateForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SoftwareUpdateForm"));
    setWindowTitle(QStringLiteral("Software Update"));
    auto* layout = new QVBoxLayout(this);
    CurrentLabel = new QLabel(this);
    CurrentLabel->setObjectName(QStringLiteral("CurrentLabel"));
    NoteLabel = new QLabel(this);
    NoteLabel->setObjectName(QStringLiteral("NoteLabel"));
    NoteLabel->setWordWrap(true);
    // Fixed to plain text, as QLabel would otherwise guess from the content whether to treat it as
    // rich text.
    NoteLabel->setTextFormat(Qt::PlainText);
    auto* question = new QLabel(QStringLiteral("Do you want to download the update now?"), this);
    ChangesMemo = new QPlainTextEdit(this);
    ChangesMemo->setObjectName(QStringLiteral("ChangesMemo"));
    ChangesMemo->setReadOnly(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No, this);
    // Yes and No become the Accepted and Rejected results of exec(), which is how the caller
    // learns the answer.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(CurrentLabel);
    layout->addWidget(NoteLabel);
    layout->addWidget(ChangesMemo, 1);
    layout->addWidget(question);
    layout->addWidget(buttons);
    resize(520, 420);
}

void TSoftwareUpdateForm::SetNote(const QString& note) { NoteLabel->setText(note); }

void TSoftwareUpdateForm::SetChanges(const QStringList& changes) { ChangesMemo->setPlainText(changes.join('\n')); }

void TSoftwareUpdateForm::SetCurrentVersion(const QString& versionNumber, const QString& revisionNumber)
{
    // Only stored here; the label is filled when the window is shown. A call while it is already
    // open does not change the text until the next showing.
    versionNumber_ = versionNumber;
    revisionNumber_ = revisionNumber;
}

QString TSoftwareUpdateForm::CurrentVersionText(const QString& versionNumber, const QString& revisionNumber)
{
    return QStringLiteral("Current Version: ") + versionNumber + QStringLiteral(" rev ") + revisionNumber;
}

void TSoftwareUpdateForm::showEvent(QShowEvent* event)
{
    // Runs at each showing, so a window that is kept and used again picks up the latest version
    // texts. "2.5" and "3" read "Current Version: 2.5 rev 3".
    QDialog::showEvent(event);
    FormShow();
}

void TSoftwareUpdateForm::FormShow() { CurrentLabel->setText(CurrentVersionText(versionNumber_, revisionNumber_)); }

// ---------------------------------------------------------------- the main window's check

namespace {
// Connects the check to the real program. It holds only a reference to the main window, which must
// outlive it; the check creates it on the stack for a single run.
class ProgramUpdateCheckViews : public UpdateCheckViews {
public:
    explicit ProgramUpdateCheckViews(TMainForm& form) : form_(form) {}
    bool ShowUpdateWindow(const QString& note, const QStringList& changes) override
    {
        // The long-lived window when start-up made it, else one for now.
        std::unique_ptr<TSoftwareUpdateForm> own;
        TSoftwareUpdateForm* window = SoftwareUpdateForm();
        if (!window) {
            // The unique_ptr deletes the window on return, before its parent could; Qt then takes
            // it off the parent's list, so it is not deleted twice. It is declared outside the if
            // because the window is still needed for exec().
            own = std::make_unique<TSoftwareUpdateForm>(&form_);
            window = own.get();
        }
        window->SetNote(note);
        window->SetChanges(changes);
        window->SetCurrentVersion(TindrelVersionNumber, TindrelRevisionNumber);
        return window->exec() == QDialog::Accepted;
    }
    // The leading "::" picks the free function; without it the method would call itself.
    void OpenWebPage(const QString& address) override { ::OpenWebPage(address); }
    void RequestProgramEnd() override { form_.TerminateApplication(); }

private:
    TMainForm& form_;
};
}  // namespace

void TMainForm::CheckForSoftwareUpdate()
{
    // Declared outside the try block: if gathering the values throws, it stays empty and
    // RunSoftwareUpdateCheck() returns without a request.
    QString url;
    try {
        const QString page = UpdatePageAddress();
        if (page.trimmed().isEmpty())
            return;  // no page configured: as if it could not be reached
        UpdateQueryValues values;
        values.VersionNumber = TindrelVersionNumber;
        values.RevisionNumber = TindrelRevisionNumber;
        values.SubRevision = TindrelSubRevision;
        values.ComputerName = GetComputerNameText();
        values.UserName = CurrentUserName();
        // The header tab shows the current half's club and ski area.
        const int sex = Race().CurrentSex;
        // For other values of sex the club and ski area stay blank and drop out of the address.
        if (sex == 1 || sex == 2) {
            values.ClubName = CurrentHalf().NonComp.Header.ClubName;
            values.SkiAreaName = CurrentHalf().NonComp.Header.SkiAreaName;
        }
        url = BuildUpdateCheckURL(page, values);
    }
    LOG_CATCH(unit, 13267)
    ProgramUpdateCheckViews views(*this);
    RunSoftwareUpdateCheck(url, DownloadPageAddress(), views);
}
