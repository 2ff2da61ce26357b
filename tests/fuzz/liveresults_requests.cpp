// The live results service's reading of a form post: the first byte picks the
// script (low three bits) and whether the race key and id of a registered race
// are added (high bit); the rest is the body. The decoder, the hexadecimal
// reader and the page escaping are checked on the same bytes.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "services/liveresults/LiveResultsDb.h"
#include "services/liveresults/LiveResultsForm.h"
#include "services/liveresults/LiveResultsService.h"
#include "services/liveresults/LiveResultsStore.h"

namespace {

struct Service {
    std::unique_ptr<LiveResultsDb> Db = OpenLiveResultsSqlite(QStringLiteral(":memory:"));
    LiveResultsStore Store{*Db};
    LiveResultsService Handlers{Store, QString(), {}, 1};
    QByteArray Credentials;

    Service()
    {
        const QList<QByteArray> parts =
            Handlers.Post(QStringLiteral("/rtregister.php"), "d=Fuzz+Race&v=2").Body.split('*');
        Credentials = "&R=" + parts.value(0) + "&RTID=" + parts.value(0) + "&k=" + parts.value(1);
    }
};

const char* const Scripts[] = {"/rtregister.php", "/rtdelete.php", "/rtcomp.php", "/rtack.php",
                               "/rtattachedreports.php", "/rtlogos.php", "/graphicsFileUpload.php", "/other.php"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // A fresh database now and then keeps the race page small.
    static std::unique_ptr<Service> held;
    static int uses = 0;
    if (!held || ++uses % 200 == 0)
        held = std::make_unique<Service>();
    Service& service = *held;
    QByteArray body(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    const LiveResultsForm form = DecodeLiveResultsForm(body);
    for (auto it = form.cbegin(); it != form.cend(); ++it) {
        const QString html = LiveHtml(it.value());
        if (html.contains(QLatin1Char('<')) || html.contains(QLatin1Char('>')) || html.contains(QLatin1Char('"')))
            __builtin_trap();
        QByteArray bytes;
        if (DecodeLiveResultsHex(it.value(), bytes) &&
            QString::fromLatin1(bytes.toHex('.')).compare(it.value(), Qt::CaseInsensitive) != 0)
            __builtin_trap();
    }

    if (data[0] & 0x80)
        body += service.Credentials + "&v=2";
    // A deletion would end the registered race for every later input.
    const char* script = Scripts[data[0] & 7];
    if ((data[0] & 7) == 1)
        return 0;
    try {
        const LiveResultsReply reply = service.Handlers.Post(QString::fromLatin1(script), body);
        if (reply.Status != 200 && reply.Status != 400 && reply.Status != 403 && reply.Status != 404)
            __builtin_trap();
        const LiveResultsReply page = service.Handlers.Get(QStringLiteral("/race2.php"), {{QStringLiteral("r"), QStringLiteral("1")}}, QStringLiteral("h"));
        if (page.Status != 200 || page.Body.contains("<script"))
            __builtin_trap();
    } catch (const ELiveResultsDbError&) {
        __builtin_trap();
    }
    return 0;
}
