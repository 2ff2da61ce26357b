/*
 * Answers the timing client's posts and the browsers' page requests from one LiveResultsStore.
 * Post decodes the form, checks the client version, finds the race, checks its key and only then
 * hands over to the method for the script; Get maps a path to a page or file and asks for no key.
 * The two sides meet in the store: what Comp, Ack and Upload keep there is what later requests
 * read. Stored text is escaped with LiveHtml where it enters a page, and the helpers above the
 * methods decide the order of the results.
 */
#include "services/liveresults/LiveResultsService.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <tuple>

#include "services/liveresults/LiveResultsKeys.h"

namespace {

// The sort values the client sends for what is not a time.
constexpr qint64 OnCourseValue = 2147483500;
// This lies above OnCourseValue, so the one upper bound in IsTime rules out both values.
constexpr qint64 NoResultValue = 2147483607;

LiveResultsReply Text(int status, const QByteArray& body)
{
    LiveResultsReply reply;
    reply.Status = status;
    reply.Body = body;
    return reply;
}

LiveResultsReply Html(const QString& page)
{
    LiveResultsReply reply;
    reply.Body = page.toUtf8();
    reply.ContentType = QByteArrayLiteral("text/html; charset=utf-8");
    return reply;
}

const LiveResultsReply NotFound = Text(404, "Unknown race\n");
const LiveResultsReply Forbidden = Text(403, "Wrong race key\n");

LiveResultsReply BadRequest(const QByteArray& why) { return Text(400, why + '\n'); }

// id is written even when the text is refused, so callers must go by the result. Zero and negative
// numbers are refused along with text that is no number.
bool ReadId(const QString& text, qint64& id)
{
    bool ok = false;
    id = text.trimmed().toLongLong(&ok);
    return ok && id > 0;
}

// A sort value or time as sent; anything else counts as no result.
qint64 SortNumber(const QString& text)
{
    // Empty text and numbers beyond 64 bits fail the conversion as well.
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : NoResultValue;
}

// Zero is not a time, nor is anything from OnCourseValue upwards.
bool IsTime(qint64 value) { return value > 0 && value < OnCourseValue; }

// "|hHT=n" of a display-option text: n 0, 1 or 2; -1 when absent.
int HideTimesOf(const QString& extra)
{
    // The marker is five characters long, so the digit stands at at + 5: in "ab|hHT=2" the marker
    // is at 2 and the digit at 7. A text that ends right after the "=" counts as absent.
    const qsizetype at = extra.indexOf(QLatin1String("|hHT="));
    if (at < 0 || at + 5 >= extra.size())
        return -1;
    const int value = extra[at + 5].unicode() - '0';
    return value >= 0 && value <= 2 ? value : -1;
}

// The first digit is the run and the one or two after it the number: "int112" is intermediate 12
// of run 1, "sp23" speed 3 of run 2. Names with "inti" are kept too, but SplitsCell does not show
// them, as no run digit follows "int".
const QRegularExpression SplitField(
    QRegularExpression::anchoredPattern(QStringLiteral("(int|inti|sp)[1-3][0-9]{1,2}")));

// The title is escaped here, while body must already be finished HTML. Both go into one arg call,
// so a "%2" within the title is not taken for the place of the body. The page reloads itself after
// 30 seconds.
QString Page(const QString& title, const QString& body)
{
    return QStringLiteral(
               "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
               "<meta http-equiv=\"refresh\" content=\"30\"><title>%1</title></head>\n<body>\n%2"
               "</body></html>\n")
        .arg(LiveHtml(title), body);
}

QString Query(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

// The order of the results: finished totals (the three-run total, else the
// sum of two run times), then those with a first-run time only by it, then
// the rest by their first-run status; bib breaks ties.
struct RankKey {
    // 0 for a total, 1 for a first-run time only, 2 for neither; the lower tier comes first.
    // Values are comparable only within a tier.
    int Tier = 0;
    qint64 Value = 0;
    bool operator==(const RankKey&) const = default;
};

RankKey KeyOf(const LiveCompetitor& c, int hideTimes)
{
    const qint64 i1 = c.Numbers.value(QStringLiteral("i1"), NoResultValue);
    // With hide option 1 only the first run counts, so the order of the page gives nothing away
    // about later runs or totals.
    if (hideTimes == 1)
        return IsTime(i1) ? RankKey{1, i1} : RankKey{2, i1};
    // A total that is not a time does not settle the matter; the two runs are tried next. With i1
    // = 61000, i2 = 62500 and no usable total the key is {0, 123500}.
    if (c.Numbers.contains(QStringLiteral("totalms"))) {
        const qint64 total = c.Numbers.value(QStringLiteral("totalms"));
        if (IsTime(total))
            return {0, total};
    }
    const qint64 i2 = c.Numbers.value(QStringLiteral("i2"), NoResultValue);
    if (IsTime(i1) && IsTime(i2))
        return {0, i1 + i2};
    if (IsTime(i1))
        return {1, i1};
    // In this tier i1 is a status value: those on course (2147483500) come before those without a
    // result (2147483607).
    return {2, i1};
}

qint64 BibNumber(const QString& bib)
{
    bool ok = false;
    const qint64 n = bib.trimmed().toLongLong(&ok);
    // A bib that is no number gets 2^40, which puts it behind bibs of ordinary size.
    return ok ? n : (1LL << 40);
}

// The intermediates and speeds of one run as one cell: the intermediates by
// their number, then the speeds by theirs. One pass over the competitor's
// splits, as a page of hundreds of competitors builds this three times each.
QString SplitsCell(const LiveCompetitor& c, int run)
{
    const QString r = QString::number(run);
    const QString intPrefix = QStringLiteral("int") + r;
    const QString speedPrefix = QStringLiteral("sp") + r;
    QList<std::pair<int, QString>> intermediates;
    QList<std::pair<int, QString>> speeds;
    // The number after the prefix, 1 to 99 as written by QString::number; 0 for anything else.
    const auto numberAfter = [](const QString& key, const QString& prefix) {
        if (!key.startsWith(prefix))
            return 0;
        const QString digits = key.mid(prefix.size());
        bool ok = false;
        const int n = digits.toInt(&ok);
        // Turning the number back into text refuses leading zeros: for run 1 "int112" leaves "12"
        // and gives 12, while "int105" leaves "05" and gives 0.
        return ok && n >= 1 && n <= 99 && QString::number(n) == digits ? n : 0;
    };
    for (auto it = c.Splits.cbegin(); it != c.Splits.cend(); ++it) {
        if (const int i = numberAfter(it.key(), intPrefix))
            intermediates.append({i, QStringLiteral("I%1 %2").arg(i).arg(it.value())});
        else if (const int s = numberAfter(it.key(), speedPrefix))
            speeds.append({s, QStringLiteral("S%1 %2").arg(s).arg(it.value())});
    }
    const auto byNumber = [](const std::pair<int, QString>& a, const std::pair<int, QString>& b) {
        return a.first < b.first;
    };
    // Sorted as text, "int110" would come before "int12", so the numbers are compared.
    std::sort(intermediates.begin(), intermediates.end(), byNumber);
    std::sort(speeds.begin(), speeds.end(), byNumber);
    QStringList parts;
    for (const auto& part : intermediates)
        parts.append(part.second);
    for (const auto& part : speeds)
        parts.append(part.second);
    // The cell is escaped here as a whole, so callers must not escape it again. A run without
    // splits gives an empty string.
    return LiveHtml(parts.join(QStringLiteral(", ")));
}

}  // namespace

// An uploaded file arrives as hexadecimal pairs with dots between them, about three characters a
// byte, so its path has a limit of its own.
qint64 LiveResultsBodyLimitFor(const std::string& path)
{
    return path == LiveResultsUploadPath ? LiveResultsUploadBodyLimit : LiveResultsBodyLimit;
}

bool DecodeLiveResultsHex(const QString& text, QByteArray& bytes)
{
    bytes.clear();
    const qsizetype n = text.size();
    // N pairs with dots between them take 3N - 1 characters: "25.50.44" has 8, and (8 + 1) / 3 = 3
    // bytes. The test also guarantees that text[i + 1] exists in the loop.
    if (n == 0 || (n + 1) % 3 != 0)
        return false;
    bytes.reserve((n + 1) / 3);
    for (qsizetype i = 0; i < n; i += 3) {
        auto digit = [](QChar c) -> int {
            const char16_t u = c.unicode();
            if (u >= '0' && u <= '9')
                return u - '0';
            if (u >= 'A' && u <= 'F')
                return u - 'A' + 10;
            if (u >= 'a' && u <= 'f')
                return u - 'a' + 10;
            return -1;
        };
        const int a = digit(text[i]);
        const int b = digit(text[i + 1]);
        // No dot follows the last pair, so the separator is checked only where there is one. On
        // failure bytes may hold the pairs read so far and must not be used.
        if (a < 0 || b < 0 || (i + 2 < n && text[i + 2] != QLatin1Char('.')))
            return false;
        bytes.append(static_cast<char>(a * 16 + b));
    }
    return true;
}

// The whole name must match, and the allowed characters include no slash or backslash, so a name
// cannot point into another folder. Listing, serving and showing logos all go by this one rule.
bool IsLiveLogoName(const QString& name)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9._-]+\\.(gif|jpg|jpeg)")),
        QRegularExpression::CaseInsensitiveOption);
    return name.size() <= 255 && pattern.match(name).hasMatch();
}

// Both kinds of quotes are replaced, so the result also fits inside a quoted attribute. Control
// characters are dropped, line breaks and tabs among them: "a", a line break and "b" become "ab".
QString LiveHtml(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '&': out += QLatin1String("&amp;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default:
            if (c.unicode() >= 32 && c.unicode() != 127)
                out += c;
        }
    }
    return out;
}

LiveResultsService::LiveResultsService(LiveResultsStore& store, QString logosFolder, Clock now, int passwordIterations)
    : store_(store), logos_(std::move(logosFolder)), now_(std::move(now)), passwordIterations_(passwordIterations)
{
    // An empty clock is replaced by the system time in seconds, the unit in which message expiry
    // is reckoned.
    if (!now_)
        now_ = [] { return QDateTime::currentSecsSinceEpoch(); };
}

QStringList LiveResultsService::LogoNames() const
{
    // An empty path would make QDir read the current directory.
    if (logos_.isEmpty())
        return {};
    QStringList names;
    // Symbolic links are left out because Logo does not serve them either.
    const QFileInfoList files = QDir(logos_).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& file : files)
        if (IsLiveLogoName(file.fileName()))
            names.append(file.fileName());
    return names;
}

LiveResultsReply LiveResultsService::Post(const QString& path, const QByteArray& body)
{
    static const QRegularExpression script(QRegularExpression::anchoredPattern(QStringLiteral("/([A-Za-z]+)\\.php")));
    const QRegularExpressionMatch m = script.match(path);
    if (!m.hasMatch())
        return Text(404, "Unknown script\n");
    const QString name = m.captured(1);
    static const QStringList known = {QStringLiteral("rtregister"),
                                      QStringLiteral("rtdelete"),
                                      QStringLiteral("rtcomp"),
                                      QStringLiteral("rtack"),
                                      QStringLiteral("rtattachedreports"),
                                      QStringLiteral("rtlogos"),
                                      QStringLiteral("graphicsFileUpload")};
    // The comparison is case-sensitive and comes before the body is decoded, so an unknown script
    // costs no decoding.
    if (!known.contains(name))
        return Text(404, "Unknown script\n");

    const LiveResultsForm form = DecodeLiveResultsForm(body);
    // A form without "v" yields an empty string here and is refused too.
    if (form.value(QStringLiteral("v")) != QLatin1String("2"))
        return BadRequest("Unsupported client version");
    // Registration has no race yet and the logo list belongs to none, so these two are answered
    // before the key check.
    if (name == QLatin1String("rtregister"))
        return Register(form);
    if (name == QLatin1String("rtlogos"))
        return Text(200, LogoNames().join(QLatin1Char(',')).toUtf8());

    // Every other script belongs to one race and needs its key.
    const QString idField = name == QLatin1String("graphicsFileUpload") ? QStringLiteral("RTID") : QStringLiteral("R");
    qint64 id = 0;
    if (!ReadId(form.value(idField), id))
        return NotFound;
    const std::optional<LiveRace> race = store_.Race(id);
    if (!race)
        return NotFound;
    const auto key = form.constFind(QStringLiteral("k"));
    // The test for a missing key must come first, as the end iterator may not be dereferenced.
    if (key == form.cend() || !LiveRaceKeyMatches(*key, race->KeyHash))
        return Forbidden;

    if (name == QLatin1String("rtdelete"))
        return Delete(id);
    if (name == QLatin1String("rtcomp"))
        return Comp(*race, form);
    if (name == QLatin1String("rtack"))
        return Ack(*race, form);
    if (name == QLatin1String("rtattachedreports"))
        return Attached(*race, form);
    // Only "graphicsFileUpload" is left at this point. A name added to the known list without a
    // branch of its own above would end up here.
    return Upload(*race, form);
}

LiveResultsReply LiveResultsService::Register(const LiveResultsForm& form)
{
    LiveRace race;
    race.Name = form.value(QStringLiteral("d")).trimmed();
    if (race.Name.isEmpty())
        return BadRequest("A race name is required");
    race.Country = form.value(QStringLiteral("c"));
    race.State = form.value(QStringLiteral("s"));
    race.Resort = form.value(QStringLiteral("r"));
    race.RaceType = form.value(QStringLiteral("t1"));
    race.Sex = form.value(QStringLiteral("t2"));
    race.Start = form.value(QStringLiteral("t")).trimmed();
    race.LocationLogo = form.value(QStringLiteral("LL"));
    race.RaceLogo = form.value(QStringLiteral("RL"));
    race.UserId = form.value(QStringLiteral("ui"));
    race.NatCode = form.value(QStringLiteral("UC"));
    race.FisCode = form.value(QStringLiteral("FC"));
    const QString password = form.value(QStringLiteral("p"));
    // Without a password the hash stays as LiveRace leaves it, rather than becoming the hash of an
    // empty text.
    if (!password.isEmpty())
        race.PasswordHash = LivePasswordHash(password, passwordIterations_);
    int hide = HideTimesOf(form.value(QStringLiteral("STExtra")));
    // The option in "STExtra" takes precedence; "HTimes" is read only when it is absent. A missing
    // or out-of-range number there means 0, nothing hidden.
    if (hide < 0) {
        bool ok = false;
        hide = form.value(QStringLiteral("HTimes")).toInt(&ok);
        if (!ok || hide < 0 || hide > 2)
            hide = 0;
    }
    race.HideTimes = hide;
    // The store receives only the hash. The key itself leaves in this one reply, so it cannot be
    // looked up again later.
    const QString key = NewLiveRaceKey();
    race.KeyHash = LiveRaceKeyHash(key);
    const qint64 id = store_.AddRace(race);
    // For race 17 the reply is "17*", the 32 digits of the key and a closing "*".
    return Text(200, QByteArray::number(id) + '*' + key.toLatin1() + '*');
}

LiveResultsReply LiveResultsService::Delete(qint64 race)
{
    if (!store_.DeleteRace(race))
        return NotFound;
    return Text(200, "deleted*");
}

LiveResultsReply LiveResultsService::Comp(const LiveRace& race, const LiveResultsForm& form)
{
    bool ok = false;
    const qint64 x = form.value(QStringLiteral("X")).trimmed().toLongLong(&ok);
    // The bound also keeps the confirmation, twice X, at 2000000000 or less, within a signed
    // 32-bit number.
    if (!ok || x < 0 || x > 1000000000)
        return BadRequest("X must be a number");
    const QString task = form.value(QStringLiteral("T"));
    if (task == QLatin1String("C")) {
        const auto bib = form.constFind(QStringLiteral("b"));
        // An entry for a slot the race no longer has carries no bib: confirmed, nothing kept.
        if (bib != form.cend() && !bib->trimmed().isEmpty()) {
            // Only fields present in the form are passed on, so the store can tell a field that
            // was not sent from one sent empty.
            QHash<QString, QString> texts;
            for (const QString& field : LiveResultsStore::CompetitorTextFields())
                if (form.contains(field))
                    texts.insert(field, form.value(field));
            // "QVLID" serves as the login only when no "loginID" was taken from the form.
            if (!texts.contains(QStringLiteral("loginID")) && form.contains(QStringLiteral("QVLID")))
                texts.insert(QStringLiteral("loginID"), form.value(QStringLiteral("QVLID")));
            // A number field that is present but unreadable is passed on as NoResultValue by
            // SortNumber, not left out.
            QHash<QString, qint64> numbers;
            for (const QString& field : LiveResultsStore::CompetitorNumberFields())
                if (form.contains(field))
                    numbers.insert(field, SortNumber(form.value(field)));
            QMap<QString, QString> splits;
            // Split names vary with run and number, so they are found by pattern among all the
            // fields.
            for (auto it = form.cbegin(); it != form.cend(); ++it)
                if (SplitField.match(it.key()).hasMatch())
                    splits.insert(it.key(), it.value());
            store_.UpsertCompetitor(race.Id, *bib, texts, numbers, splits);
        }
    } else if (task == QLatin1String("M")) {
        // An entry whose content cannot be used is still confirmed, with
        // nothing kept: the client sends it again until it is, and everything
        // queued behind it would wait for ever.
        const int minutes = form.value(QStringLiteral("min"), QStringLiteral("0")).trimmed().toInt(&ok);
        if (ok && minutes >= 0) {
            const QString message = form.value(QStringLiteral("mess")).trimmed();
            // An expiry of 0 means the message does not run out; RacePage reads it that way.
            // Otherwise 5 minutes at time 1000 give 1300. The 60LL makes the product 64 bits wide,
            // as a large count of minutes would overflow an int.
            const qint64 expiry = message.isEmpty() || minutes == 0 ? 0 : now_() + 60LL * minutes;
            store_.SetMessage(race.Id, message, expiry);
        }
    } else if (task == QLatin1String("R")) {
        const QString name = form.value(QStringLiteral("h")).trimmed();
        if (!name.isEmpty()) {
            const int kind = form.value(QStringLiteral("w")).toInt();
            store_.PutReport(race.Id, name, kind, form.value(QStringLiteral("l")));
        }
    } else if (task == QLatin1String("X")) {
        const int hide = HideTimesOf(form.value(QStringLiteral("STExtra")));
        // Without a readable option the race keeps its present setting.
        if (hide >= 0)
            store_.SetHideTimes(race.Id, hide);
    } else if (task != QLatin1String("D") && task != QLatin1String("Z")) {
        // "D" and "Z" do not come here; they are confirmed below with nothing kept.
        return BadRequest("Unknown task");
    }
    // The confirmation is twice the number sent: X = 21 is answered with "42*".
    return Text(200, QByteArray::number(2 * x) + '*');
}

LiveResultsReply LiveResultsService::Ack(const LiveRace& race, const LiveResultsForm& form)
{
    bool ok = false;
    const qint64 x = form.value(QStringLiteral("X")).trimmed().toLongLong(&ok);
    if (!ok || x < 0 || x > 1000000000)
        return BadRequest("X must be a number");
    QMap<QString, QString> parameters;
    for (const QString& field : {QStringLiteral("NR"), QStringLiteral("F"), QStringLiteral("Ms"), QStringLiteral("Sc"),
                                 QStringLiteral("Ch"), QStringLiteral("MS"), QStringLiteral("A"), QStringLiteral("Z")})
        if (form.contains(field))
            parameters.insert(field, form.value(field));
    // A post with none of these fields is confirmed without touching the store.
    if (!parameters.isEmpty())
        store_.SetParameters(race.Id, parameters);
    return Text(200, QByteArray::number(2 * x) + '*');
}

LiveResultsReply LiveResultsService::Attached(const LiveRace& race, const LiveResultsForm& form)
{
    // Without "rp" the request asks for the list: a line "**", then one line with id and name for
    // each report.
    if (!form.contains(QStringLiteral("rp"))) {
        QByteArray list = "**\n";
        for (const LiveReportInfo& report : store_.Reports(race.Id)) {
            QString name = report.Name;
            // A line break in a name would start a false entry in the list. Commas may stay, as
            // the id ends at the first one.
            name.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
            list += QByteArray::number(report.Id) + ',' + name.toUtf8() + '\n';
        }
        return Text(200, list);
    }
    qint64 report = 0;
    if (!ReadId(form.value(QStringLiteral("rp")), report))
        return Text(404, "Unknown report\n");
    // Deleting is decided before the text is read, so a delete request never returns the report.
    if (form.value(QStringLiteral("delete")) == QLatin1String("Y"))
        return store_.DeleteReport(race.Id, report) ? Text(200, "**") : Text(404, "Unknown report\n");
    const std::optional<QString> text = store_.ReportText(race.Id, report);
    if (!text)
        return Text(404, "Unknown report\n");
    // The report goes out as a single line with "^^^" for each line break. The "\r" of a Windows
    // line ending is removed first, so "a\r\nb" is sent as "a^^^b".
    QStringList lines = text->split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return Text(200, lines.join(QStringLiteral("^^^")).toUtf8() + '\n');
}

LiveResultsReply LiveResultsService::Upload(const LiveRace& race, const LiveResultsForm& form)
{
    const QString name = form.value(QStringLiteral("RName")).trimmed();
    if (name.isEmpty())
        return BadRequest("A report name is required");
    const QString hex = form.value(QStringLiteral("greport"));
    if (hex.isEmpty())
        return BadRequest("The report file is empty");
    // The size follows from the length of the text, so a file that is too large is refused before
    // any memory is set aside for its bytes.
    if ((hex.size() + 1) / 3 > LiveResultsPdfLimit)
        return BadRequest("The report file exceeds the 10 MB limit");
    QByteArray bytes;
    if (!DecodeLiveResultsHex(hex, bytes))
        return BadRequest("The report file is not hexadecimal pairs");
    // This needs the decoded bytes, as in the form the mark reads "25.50.44.46.2D".
    if (!bytes.startsWith("%PDF-"))
        return BadRequest("The report file is not a PDF");
    store_.PutPdf(race.Id, name, bytes);
    return Text(200, "uploaded*");
}

LiveResultsReply LiveResultsService::Get(const QString& path, const QHash<QString, QString>& query, const QString& host)
{
    if (path == QLatin1String("/") || path == QLatin1String("/index.php"))
        return Listing();
    static const QString logoPrefix = QStringLiteral("/includes/logos/");
    if (path.startsWith(logoPrefix))
        return Logo(path.mid(logoPrefix.size()));
    qint64 id = 0;
    // The race id is read once for all the pages below; each of them answers a missing or
    // unreadable one as an unknown race.
    const bool hasId = ReadId(query.value(QStringLiteral("r")), id);
    if (path == QLatin1String("/race2.php"))
        return hasId ? RacePage(id) : NotFound;
    if (path == QLatin1String("/link.php"))
        return hasId ? LinkPage(id, host) : NotFound;
    if (path == QLatin1String("/report.php"))
        return hasId ? ReportView(id, query.value(QStringLiteral("rp"))) : NotFound;
    if (path == QLatin1String("/pdf.php"))
        return hasId ? PdfView(id, query.value(QStringLiteral("n"))) : NotFound;
    return Text(404, "Not found\n");
}

LiveResultsReply LiveResultsService::RacePage(qint64 id)
{
    const std::optional<LiveRace> race = store_.Race(id);
    if (!race)
        return NotFound;
    QString body;
    // A race without a logo has an empty name, which fails the test and gives no image. Names that
    // Logo would refuse are not linked either.
    for (const QString& logo : {race->LocationLogo, race->RaceLogo})
        if (IsLiveLogoName(logo))
            body += QStringLiteral("<img src=\"/includes/logos/%1\" alt=\"\">\n").arg(LiveHtml(logo));
    body += QStringLiteral("<h1>%1</h1>\n").arg(LiveHtml(race->Name));
    // Blank parts are filtered out before joining, so a race without a state does not show two
    // separators in a row.
    body +=
        QStringLiteral("<p>%1</p>\n")
            .arg(LiveHtml(QStringList{race->Resort, race->State, race->Country, race->RaceType, race->Sex, race->Start}
                              .filter(QRegularExpression(QStringLiteral("\\S")))
                              .join(QStringLiteral(" - "))));
    // An expiry of 0 has no end; otherwise the message disappears once the clock reaches the
    // expiry.
    if (!race->Message.isEmpty() && (race->MessageExpiry == 0 || race->MessageExpiry > now_()))
        body += QStringLiteral("<p class=\"message\"><strong>%1</strong></p>\n").arg(LiveHtml(race->Message));

    // With option 2 the competitors are not even read from the store; the reports below are still
    // listed.
    if (race->HideTimes == 2) {
        body += QStringLiteral("<p>Results are not displayed for this race.</p>\n");
    } else {
        QList<LiveCompetitor> competitors = store_.Competitors(id);
        const int hide = race->HideTimes;
        // Tier, value and bib number are compared in turn. The bib's text comes last and separates
        // bibs such as "7" and "07", whose numbers are equal.
        std::stable_sort(competitors.begin(), competitors.end(),
                         [hide](const LiveCompetitor& a, const LiveCompetitor& b) {
                             const RankKey ka = KeyOf(a, hide);
                             const RankKey kb = KeyOf(b, hide);
                             return std::tuple(ka.Tier, ka.Value, BibNumber(a.Bib), a.Bib) <
                                    std::tuple(kb.Tier, kb.Value, BibNumber(b.Bib), b.Bib);
                         });
        bool anyRun2 = false;
        bool anyRun3 = false;
        // This ends as the best tier present, and only that tier is ranked. As soon as one
        // competitor has a total, those with just a first run are listed without a rank; if nobody
        // has a time it stays 2 and no ranks are shown.
        int rankedTier = 2;
        for (const LiveCompetitor& c : competitors) {
            anyRun2 |= c.Texts.contains(QStringLiteral("r2"));
            anyRun3 |= c.Texts.contains(QStringLiteral("run3"));
            rankedTier = std::min(rankedTier, KeyOf(c, hide).Tier);
        }
        // The columns for later runs appear only when nothing is hidden and at least one
        // competitor has the field. The rows below use the same flags, so header and cells stay in
        // step.
        const bool runs2 = hide == 0 && anyRun2;
        const bool runs3 = hide == 0 && anyRun3;
        body += QStringLiteral(
            "<table>\n<tr><th>Rank</th><th>Bib</th><th>Name</th><th>Club</th><th>Team</th>"
            "<th>Class</th><th>Run 1</th>");
        if (runs2)
            body += QStringLiteral("<th>Run 2</th>");
        if (runs3)
            body += QStringLiteral("<th>Run 3</th>");
        if (hide == 0)
            body += QStringLiteral("<th>Total</th>");
        body += QStringLiteral("<th>Intermediates and speeds</th></tr>\n");
        int position = 0;
        int rank = 0;
        // No competitor has tier -1, so the first one ranked differs from this and gets rank 1.
        RankKey previous{-1, 0};
        for (const LiveCompetitor& c : competitors) {
            const RankKey key = KeyOf(c, hide);
            QString rankText;
            if (key.Tier == rankedTier && rankedTier < 2) {
                ++position;
                // Equal keys share a rank while position goes on counting: totals of 100, 100 and
                // 105 get ranks 1, 1 and 3.
                if (!(key == previous))
                    rank = position;
                previous = key;
                rankText = QString::number(rank);
            }
            // A field the competitor lacks gives an empty cell, which keeps the columns aligned.
            auto cell = [&c](const char* field) {
                return QStringLiteral("<td>%1</td>").arg(LiveHtml(c.Texts.value(QLatin1String(field))));
            };
            body += QStringLiteral("<tr><td>%1</td><td>%2</td>").arg(rankText, LiveHtml(c.Bib));
            body += cell("m") + cell("c") + cell("t") + cell("s") + cell("r1");
            if (runs2)
                body += cell("r2");
            if (runs3)
                body += cell("run3");
            if (hide == 0)
                body += cell("r3");
            QStringList splits{SplitsCell(c, 1)};
            if (hide == 0) {
                splits.append(SplitsCell(c, 2));
                splits.append(SplitsCell(c, 3));
            }
            // Runs without splits are removed, so no stray "; " is left. The remaining cells were
            // escaped by SplitsCell.
            splits.removeAll(QString());
            body += QStringLiteral("<td>%1</td></tr>\n").arg(splits.join(QStringLiteral("; ")));
        }
        body += QStringLiteral("</table>\n");
    }

    const QList<LiveReportInfo> reports = store_.Reports(id);
    const QStringList pdfs = store_.PdfNames(id);
    if (!reports.isEmpty() || !pdfs.isEmpty()) {
        body += QStringLiteral("<h2>Reports</h2>\n<ul>\n");
        for (const LiveReportInfo& report : reports)
            body += QStringLiteral("<li><a href=\"/report.php?r=%1&amp;rp=%2\">%3</a></li>\n")
                        .arg(id)
                        .arg(report.Id)
                        .arg(LiveHtml(report.Name));
        // The encoded name contains sequences such as "%20", which a later arg call could take for
        // a place to fill. The id therefore goes in first and the two texts together in one call.
        for (const QString& pdf : pdfs)
            body += QStringLiteral("<li><a href=\"/pdf.php?r=%1&amp;n=%2\">%3 (PDF)</a></li>\n")
                        .arg(id)
                        .arg(LiveHtml(Query(pdf)), LiveHtml(pdf));
        body += QStringLiteral("</ul>\n");
    }
    return Html(Page(race->Name, body));
}

LiveResultsReply LiveResultsService::LinkPage(qint64 id, const QString& host)
{
    const std::optional<LiveRace> race = store_.Race(id);
    if (!race)
        return NotFound;
    const QString url = QStringLiteral("https://%1/race2.php?r=%2").arg(host).arg(id);
    const QString anchor = QStringLiteral("<a href=\"%1\">%2</a>").arg(LiveHtml(url), LiveHtml(race->Name));
    QString body = QStringLiteral("<h1>%1</h1>\n<p>%2</p>\n").arg(LiveHtml(race->Name), anchor);
    // The link is escaped a second time, so the browser shows its source for copying and not
    // another link.
    body += QStringLiteral("<p>The HTML to copy:</p>\n<pre>%1</pre>\n").arg(LiveHtml(anchor));
    return Html(Page(race->Name, body));
}

LiveResultsReply LiveResultsService::Listing()
{
    QString body = QStringLiteral("<h1>Live results</h1>\n<ul>\n");
    // The id goes in first and the three texts in one call, so a "%3" in a race name stays as it
    // is.
    for (const LiveRace& race : store_.Races())
        body += QStringLiteral("<li><a href=\"/race2.php?r=%1\">%2</a> %3 %4</li>\n")
                    .arg(race.Id)
                    .arg(LiveHtml(race.Name), LiveHtml(race.Resort), LiveHtml(race.Start));
    body += QStringLiteral("</ul>\n");
    return Html(Page(QStringLiteral("Live results"), body));
}

LiveResultsReply LiveResultsService::ReportView(qint64 id, const QString& report)
{
    qint64 reportId = 0;
    if (!ReadId(report, reportId))
        return Text(404, "Unknown report\n");
    const std::optional<QString> text = store_.ReportText(id, reportId);
    if (!text)
        return Text(404, "Unknown report\n");
    // The text goes out with its own line breaks, unlike the one-line form that Attached sends to
    // the client.
    return Text(200, text->toUtf8());
}

LiveResultsReply LiveResultsService::PdfView(qint64 id, const QString& name)
{
    // The name is the one RacePage puts into the link as "n"; PDFs are looked up by name, the
    // other reports by id.
    const std::optional<QByteArray> pdf = store_.Pdf(id, name);
    if (!pdf)
        return Text(404, "Unknown report\n");
    LiveResultsReply reply;
    reply.Body = *pdf;
    reply.ContentType = QByteArrayLiteral("application/pdf");
    return reply;
}

LiveResultsReply LiveResultsService::Logo(const QString& name)
{
    if (logos_.isEmpty() || !IsLiveLogoName(name))
        return Text(404, "Not found\n");
    const QFileInfo info(QDir(logos_).filePath(name));
    // isFile is also true for a link to a file, so links need a test of their own.
    if (!info.isFile() || info.isSymLink())
        return Text(404, "Not found\n");
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return Text(404, "Not found\n");
    LiveResultsReply reply;
    reply.Body = file.readAll();
    // The name check lets only gif, jpg and jpeg through, in either case, so whatever does not end
    // in ".gif" is a JPEG.
    reply.ContentType = name.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive) ? QByteArrayLiteral("image/gif")
                                                                                  : QByteArrayLiteral("image/jpeg");
    return reply;
}
