/*
 * Sends form posts to the live results service and prepares and reads their texts. QVStartRequest
 * takes the busy flag and starts a detached worker, which runs QVPost, queues the delivery on the
 * application object's thread and waits until it has run, was discarded or deliveries are closed.
 * settingsLock guards the address and extension, gateLock the end of a request and the closing.
 * The busy flag admits one background request at a time; QVPost called directly does not look at
 * it. Values must pass through RTFix before they are joined into request data.
 */
#include "exchange/LiveResultsRequests.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSettings>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "core/DelphiDateTime.h"
#include "core/ErrorLog.h"
#include "core/Https.h"
#include "core/RaceContext.h"
#include "platform/SettingsStore.h"

namespace {

const QString Unit = QStringLiteral("QVRaceAuth");

// ---------------------------------------------------------------- settings

// Read by worker threads (QVPost), written at start-up and by tests.
std::mutex settingsLock;

struct LiveResultsSettings {
    QString URL = BuiltInLiveResultsAddress;
    QString ScriptExt = BuiltInLiveResultsScriptExt;
};

// The reference is handed out without a lock, so each caller takes settingsLock first and holds it
// while it reads or writes.
LiveResultsSettings& Settings()
{
    // Never destroyed: a worker abandoned at exit may still read it.
    static auto* settings = new LiveResultsSettings();
    return *settings;
}

QString WithoutTrailingSlash(QString address)
{
    address = address.trimmed();
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

// ---------------------------------------------------------------- the worker

std::atomic<int> QVRequestBusy{0};

// The workers waiting for their delivery, and whether deliveries can still
// run (false once the application quits or is destroyed).
// Never destroyed: a worker still in its request when the program ends
// may touch them after the statics are gone.
std::mutex& gateLock = *new std::mutex;
std::condition_variable& gateChanged = *new std::condition_variable;
bool deliveriesClosed = false;

void CloseDeliveries()
{
    std::lock_guard<std::mutex> guard(gateLock);
    deliveriesClosed = true;
    gateChanged.notify_all();
}

void WatchApplicationEnd()
{
    // Once per application object: its quit and its destruction close the
    // deliveries, so no worker waits for an event loop that is gone.
    static QCoreApplication* watched = nullptr;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app == watched)
        return;
    watched = app;
    QObject::connect(app, &QCoreApplication::aboutToQuit, [] { CloseDeliveries(); });
    QObject::connect(app, &QObject::destroyed, [] { CloseDeliveries(); });
}

// One request, shared by its thread and its delivery token. The inputs are filled in before the
// thread starts, and the reply and error before the delivery is queued, so these fields are handed
// over without a lock.
class TQVWorker {
public:
    QString FURL;
    QString FData;
    QString FKey;
    QString FReply;
    QString FError;
    TQVReply FCallback;
    int FContextVersion = 0;
    bool Delivered = false;  // the user-interface thread only
    bool Finished = false;   // under gateLock

    static void Execute(std::shared_ptr<TQVWorker> self);
    void DeliverReply();
};

// Held by the worker and by the queued delivery: whoever lets go last (the
// delivery after it ran, or the application when it discards the event
// unrun) marks the request finished and wakes the worker. A request whose
// delivery never ran leaves the busy flag cleared too.
class DeliveryToken {
public:
    explicit DeliveryToken(std::shared_ptr<TQVWorker> worker) : Worker(std::move(worker)) {}
    ~DeliveryToken()
    {
        // A delivery that ran has cleared the flag itself; clearing it again here could release a
        // newer request that took the flag in the meantime.
        if (!Worker->Delivered)
            QVRequestBusy.exchange(0);
        std::lock_guard<std::mutex> guard(gateLock);
        Worker->Finished = true;
        gateChanged.notify_all();
    }
    DeliveryToken(const DeliveryToken&) = delete;
    DeliveryToken& operator=(const DeliveryToken&) = delete;
    std::shared_ptr<TQVWorker> Worker;
};

void TQVWorker::Execute(std::shared_ptr<TQVWorker> self)
{
    // An exception leaving a thread function ends the program, so every failure becomes an error
    // text with an empty reply.
    try {
        self->FReply = QVPost(self->FURL, self->FData, self->FKey);
    } catch (const std::exception& e) {
        self->FReply.clear();
        self->FError = ExceptionMessage(e);
    } catch (...) {
        self->FReply.clear();
        self->FError = QStringLiteral("Exception");
    }
    self->FKey.clear();
    self->FData.clear();

    auto token = std::make_shared<DeliveryToken>(self);
    {
        // The check and the queueing share one lock with CloseDeliveries, so nothing is queued
        // after the closing. The token held here keeps the count above zero meanwhile; its
        // destructor takes gateLock too and would block if it ran inside this scope.
        std::lock_guard<std::mutex> guard(gateLock);
        QCoreApplication* app = QCoreApplication::instance();
        if (!deliveriesClosed && app)
            QMetaObject::invokeMethod(
                app, [token] { token->Worker->DeliverReply(); }, Qt::QueuedConnection);
    }
    // Let go before the lock is taken and the wait begins: while this thread holds the token,
    // Finished cannot become true. When no delivery was queued this is the last hold, so the
    // destructor runs right here.
    token.reset();
    std::unique_lock<std::mutex> guard(gateLock);
    gateChanged.wait(guard, [&self] { return self->Finished || deliveriesClosed; });
}

void TQVWorker::DeliverReply()
{
    // The reply was asked for under the context version taken at the start. The callback still
    // runs, with the error, so the caller learns that its request is over.
    if (FContextVersion != RaceContextVersion()) {
        FReply.clear();
        FError = QVRaceChangedText;
    }
    try {
        if (FCallback)
            FCallback(FReply, FError);
    }
    LOG_CATCH(Unit, 8700)
    Delivered = true;
    // Cleared only after the callback, so a callback that calls QVStartRequest is refused as
    // pending.
    QVRequestBusy.exchange(0);
}

bool SafeCharacter(char16_t c)
{
    // The ranges also take in "#", "%" and "+", which RTFix replaces before it asks here. Braces
    // are left out, so a typed "{" becomes "{123}" and cannot be taken for the start of an escape.
    return c == u'!' || (c >= u'#' && c <= u'%') || (c >= u'(' && c <= u'9') || c == u'=' || (c >= u'@' && c <= u'z') ||
           c == u'~';
}

// The value of every name=... parameter of a request text (names after
// "?" or "&", and at the very start) replaced by "[redacted]".
QString RedactParameter(const QString& text, const QString& name)
{
    QString result;
    qsizetype i = 0;
    while (i < text.size()) {
        // A name counts only at the start or after a separator, so "&sp=1" is left alone when "p"
        // is asked for. In "?c=1&p=abc&k=9" the value is skipped up to the "&", which the next
        // round copies, giving "?c=1&p=[redacted]&k=9".
        const bool atStart = i == 0 || text[i - 1] == u'&' || text[i - 1] == u'?';
        if (atStart && text.mid(i, name.size() + 1) == name + u'=') {
            result += name + QStringLiteral("=[redacted]");
            i += name.size() + 1;
            while (i < text.size() && text[i] != u'&')
                ++i;
            continue;
        }
        result += text[i];
        ++i;
    }
    return result;
}

}  // namespace

// ---------------------------------------------------------------- addresses

QString LiveResultsSettingAddress(const QString& settingName, const QString& builtIn)
{
    // Read directly so an empty value (the service switched off) differs
    // from one that was never set.
    QSettings store(SettingsFilePath(), QSettings::IniFormat);
    const QString name = ProgramSettingsKey + QLatin1Char('/') + settingName;
    if (store.status() == QSettings::NoError && store.contains(name))
        return store.value(name).toString().trimmed();
    return builtIn;
}

void LoadLiveResultsSettings()
{
    // Read before the lock is taken, so a worker asking for the address does not wait for the
    // settings file.
    const QString address = LiveResultsSettingAddress(LiveResultsAddressSetting, BuiltInLiveResultsAddress);
    std::lock_guard<std::mutex> guard(settingsLock);
    Settings().URL = WithoutTrailingSlash(address);
    Settings().ScriptExt = BuiltInLiveResultsScriptExt;
}

QString LiveResultsURL()
{
    std::lock_guard<std::mutex> guard(settingsLock);
    return Settings().URL;
}

QString LiveResultsScriptExt()
{
    std::lock_guard<std::mutex> guard(settingsLock);
    return Settings().ScriptExt;
}

void SetLiveResultsURL(const QString& address)
{
    std::lock_guard<std::mutex> guard(settingsLock);
    Settings().URL = WithoutTrailingSlash(address);
}

QString LiveResultsWebSite()
{
    return LiveResultsSettingAddress(LiveResultsPublicSiteSetting, BuiltInLiveResultsPublicSite);
}

QString QVEndpoint(const QString& script) { return LiveResultsURL() + u'/' + script + u'.' + LiveResultsScriptExt(); }

QString QVRacePage(int raceID) { return LiveResultsURL() + QStringLiteral("/race2.php?r=") + QString::number(raceID); }

// ---------------------------------------------------------------- the form post

QString QVPostBody(const QString& Data, const QString& Key)
{
    // "?c=USA" with key K becomes "c=USA&v=2&k=K"; separators further on are untouched.
    qsizetype start = 0;
    while (start < Data.size() && (Data[start] == u'&' || Data[start] == u'?'))
        ++start;
    QString body = Data.mid(start) + QStringLiteral("&v=2");
    if (!Key.isEmpty())
        body += QStringLiteral("&k=") + Key;
    return body;
}

QString QVPost(const QString& URL, const QString& Data, const QString& Key)
{
    const QString base = LiveResultsURL();
    const QString lowerBase = base.toLower();
    // The base address is HTTPS; its plain form is the same with "http://".
    QString secureBase = lowerBase;
    if (secureBase.startsWith(QStringLiteral("http://")))
        secureBase.insert(4, u's');
    QString plainBase = secureBase;
    if (plainBase.startsWith(QStringLiteral("https://")))
        plainBase.remove(4, 1);

    QString url = URL;
    // The comparisons use lower-case copies, while url keeps its own case for the transfer. The
    // "s" goes in behind the four letters of "http".
    if (url.toLower().startsWith(plainBase + u'/'))
        url.insert(4, u's');
    // The added "/" makes the base match as a whole, so an address that merely begins with the
    // same letters is refused. An empty base, the service switched off, refuses every request.
    if (base.isEmpty() || !url.toLower().startsWith(secureBase + u'/'))
        throw EQuorvaneError("Invalid Quorvane destination");
    if (url.contains(u'?'))
        throw EQuorvaneError("Quorvane parameters must use POST");
    // The key goes into the body unencoded, so its form is checked before sending.
    if (!Key.isEmpty() && !QVValidRaceKey(Key))
        throw EQuorvaneError("Invalid Quorvane race key");

    const HttpTransferResult answer = PerformHttpTransfer(url, "https", true, QVPostBody(Data, Key).toUtf8());
    if (answer.Status < 200 || answer.Status > 299)
        throw EQuorvaneError(QStringLiteral("Quorvane rejected the request (HTTP %1). Check the software version "
                                            "and race registration.")
                                 .arg(answer.Status));
    return DecodeResponseBody(answer.Body, answer.ContentType);
}

QString QVRedacted(const QString& text)
{
    return RedactParameter(RedactParameter(text, QStringLiteral("p")), QStringLiteral("k"));
}

// ---------------------------------------------------------------- escaping

QString RTFix(const QString& text)
{
    try {
        QString result;
        result.reserve(text.size() + 8);
        for (const QChar ch : text) {
            const char16_t c = ch.unicode();
            switch (c) {
            case u' ': result += u'+'; break;
            case u'\'': result += u'`'; break;
            case u'&': result += QStringLiteral("and"); break;
            case u'#': break;
            // Both would change meaning when the service form-decodes.
            case u'+': result += QStringLiteral("{43}"); break;
            case u'%': result += QStringLiteral("{37}"); break;
            default:
                // One escape per UTF-16 unit: code 233 gives "{233}", and a character beyond code
                // 65535 gives two, such as "{55357}{56832}".
                if (SafeCharacter(c))
                    result += ch;
                else
                    result += u'{' + QString::number(c) + u'}';
            }
        }
        return result;
    }
    LOG_CATCH(Unit, 8701)
    return QString();
}

// ---------------------------------------------------------------- registration

bool QVParseRegistrationReply(const QString& reply, int& raceID, QString& raceKey)
{
    try {
        const QStringList parts = reply.trimmed().split(u'*');
        // "17*key*" splits into three parts with the last one empty; without the closing star
        // there are two and the reply is refused.
        if (parts.size() != 3 || !parts[2].isEmpty())
            return false;
        bool ok = false;
        const int id = parts[0].toInt(&ok);
        if (!ok || id <= 0 || !QVValidRaceKey(parts[1]))
            return false;
        raceID = id;
        raceKey = parts[1];
        return true;
    }
    LOG_CATCH(Unit, 8702)
    return false;
}

QString RTHideTimesExtra(int index) { return QStringLiteral("&STExtra=|hHT=") + QString::number(index); }

QString RTRegistrationRefusal(const QString& raceName, const QString& trimmedPassword)
{
    if (raceName.trimmed().isEmpty())
        return QStringLiteral("Must have a Race Name or Description to register the race!");
    for (const QChar c : trimmedPassword) {
        const bool allowed = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        if (!allowed)
            return QStringLiteral("Password may only include characters and digits!");
    }
    return QString();
}

QString RTRegistrationData(const RTRegistrationValues& v)
{
    const QDate date = DelphiToDate(v.RaceDate);
    // The remainder keeps the seconds inside one day, so 86400 reads as 00:00.
    const QTime time = QTime(0, 0).addSecs(static_cast<int>(DelphiTimeToSeconds(v.StartTime) % 86400));
    // An invalid date leaves only the blank and the time. RTFix later turns 09:30 into "09{58}30"
    // and the blank into "+".
    const QString when = (date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString()) + u' ' +
                         time.toString(QStringLiteral("HH:mm"));
    // These parameters are sent even when empty. Case matters in their names: "s" carries the
    // state, "S" the fixed "U".
    QString data = QStringLiteral("?c=") + RTFix(v.Country) + QStringLiteral("&s=") + RTFix(v.State) +
                   QStringLiteral("&r=") + RTFix(v.Resort) + QStringLiteral("&t1=") + RTFix(v.RaceType) +
                   QStringLiteral("&t2=") + RTFix(v.SexTitle) + QStringLiteral("&d=") + RTFix(v.RaceName) +
                   QStringLiteral("&t=") + RTFix(when) + QStringLiteral("&S=U");
    const auto optional = [&data](const char* name, const QString& value) {
        if (!value.isEmpty())
            data += QLatin1String(name) + RTFix(value);
    };
    optional("&LL=", v.LocationLogo);
    optional("&RL=", v.RaceLogo);
    optional("&p=", v.Password);
    optional("&ui=", v.UserID);
    optional("&UC=", v.NationalRaceCode);
    optional("&FC=", v.FisRaceCode);
    data += RTHideTimesExtra(v.HideTimes) + QStringLiteral("&HTimes=") + QString::number(v.HideTimes);
    return data;
}

QString RTRegisteredText(const QString& publicSite)
{
    return QStringLiteral("Your race has been registered.") + QStringLiteral("\r\r") +
           QStringLiteral("You can see your race listing at ") + publicSite + QStringLiteral("\r\r") +
           QStringLiteral(
               "While timing results will automatically be sent to the web site\rand viewable by "
               "anyone... anywhere!");
}

RTUnregisterAction RTUnregisterReply(const QString& reply)
{
    // The star is tested first: a reply that says "deleted" without one is shown as it stands.
    if (!reply.contains(u'*'))
        return {RTUnregisterAction::Kind::ShowReply, reply};
    if (reply.contains(QStringLiteral("deleted")))
        return {RTUnregisterAction::Kind::Deleted, QStringLiteral("Your race is no longer registered")};
    return {RTUnregisterAction::Kind::Failed, QStringLiteral("Unable to delete the race listing")};
}

// ---------------------------------------------------------------- the worker

void QVStartRequest(const QString& URL, const QString& Data, const QString& Key, TQVReply Callback)
{
    int expected = 0;
    if (!QVRequestBusy.compare_exchange_strong(expected, 1))
        throw EQuorvaneError(QVRequestPendingText);
    try {
        WatchApplicationEnd();
        auto worker = std::make_shared<TQVWorker>();
        worker->FURL = URL;
        worker->FData = Data;
        worker->FKey = Key;
        worker->FCallback = std::move(Callback);
        worker->FContextVersion = RaceContextVersion();
        // The thread's own shared pointer keeps the worker alive after this call returns. Starting
        // a thread can fail with an exception; the handler below then frees the flag, which no
        // delivery would clear.
        std::thread(TQVWorker::Execute, worker).detach();
    } catch (...) {
        QVRequestBusy.exchange(0);
        throw;
    }
}

bool QVRequestPending()
{
    // Swapping 0 for 0 changes nothing; the exchange fails, and the result is true, only while the
    // flag is set.
    int expected = 0;
    return !QVRequestBusy.compare_exchange_strong(expected, 0);
}

void ResetQVRequests() { QVRequestBusy.exchange(0); }
