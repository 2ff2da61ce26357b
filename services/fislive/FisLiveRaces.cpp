/*
 * Keeps the races file: parses it into a table by codex, derives and compares password keys, and
 * rewrites the file when a race is added. Reading and adding share ParseLine, so both accept the
 * same lines, and FisLiveRaceLine writes the fields in the order ParseLine expects. DeriveKey
 * serves both making a race and testing a password, so a change to it would leave the stored keys
 * unmatchable.
 */
#include "services/fislive/FisLiveRaces.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSaveFile>

#include "core/Exceptions.h"

namespace {

const QByteArray Scheme = QByteArrayLiteral("pbkdf2-sha256");

QByteArray DeriveKey(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              FisLiveKeyBytes);
}

bool IsValidCodex(const QString& codex)
{
    if (codex.isEmpty() || codex.trimmed() != codex)
        return false;
    // Tab and line feed are among the characters refused here; inside a codex they would split its
    // line into extra fields or lines.
    for (const QChar c : codex)
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    return true;
}

QByteArray ReadWhole(const QString& path)
{
    QFile file(path);
    // An absent file reads as empty, so the first race added creates it.
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        throw EReadError(QStringLiteral("Cannot read the races file %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

// The race of one line; false for a blank or comment line.
bool ParseLine(const QByteArray& line, FisLiveRace& race)
{
    // Lines are split on LF alone, so one from a CR LF file still carries its CR.
    const QByteArray text = line.endsWith('\r') ? line.chopped(1) : line;
    if (text.trimmed().isEmpty() || text.startsWith('#'))
        return false;
    const QList<QByteArray> fields = text.split('\t');
    // The size is tested first, as fields[1] does not exist on a line without a tab.
    if (fields.size() != 5 || fields[1] != Scheme)
        throw EConvertError("not a race line");
    race.Codex = QString::fromUtf8(fields[0]);
    bool ok = false;
    race.Iterations = fields[2].toInt(&ok);
    race.Salt = QByteArray::fromHex(fields[3]);
    race.Key = QByteArray::fromHex(fields[4]);
    if (!IsValidCodex(race.Codex) || !ok || race.Iterations < 1 || race.Salt.isEmpty() ||
        race.Key.size() != FisLiveKeyBytes)
        throw EConvertError("not a race line");
    return true;
}

}  // namespace

QHash<QString, FisLiveRace> ReadFisLiveRaces(const QString& path)
{
    QHash<QString, FisLiveRace> races;
    // Text ending in LF splits off a last empty piece, which ParseLine passes over as blank.
    const QList<QByteArray> lines = ReadWhole(path).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        FisLiveRace race;
        bool isRace = false;
        try {
            isRace = ParseLine(lines[i], race);
        } catch (const EConvertError&) {
            throw EReadError(QStringLiteral("%1 line %2: not a race").arg(path).arg(i + 1));
        }
        if (!isRace)
            continue;
        if (races.contains(race.Codex))
            throw EReadError(QStringLiteral("%1 line %2: codex %3 is already listed").arg(path).arg(i + 1).arg(race.Codex));
        races.insert(race.Codex, race);
    }
    return races;
}

FisLiveRace MakeFisLiveRace(const QString& codex, const QString& password, int iterations)
{
    FisLiveRace race;
    race.Codex = codex;
    race.Iterations = iterations;
    race.Salt.resize(FisLiveSaltBytes);
    QRandomGenerator::system()->generate(race.Salt.begin(), race.Salt.end());
    race.Key = DeriveKey(password, race.Salt, iterations);
    return race;
}

QByteArray FisLiveRaceLine(const FisLiveRace& race)
{
    return race.Codex.toUtf8() + '\t' + Scheme + '\t' + QByteArray::number(race.Iterations) + '\t' +
           race.Salt.toHex() + '\t' + race.Key.toHex() + '\n';
}

bool FisLivePasswordMatches(const FisLiveRace& race, const QString& password)
{
    const QByteArray key = DeriveKey(password, race.Salt, race.Iterations);
    if (key.size() != race.Key.size())
        return false;
    // Collects the differing bits of all bytes without leaving early: 0x41 against 0x43 gives
    // 0x02, and no later byte can clear it.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < key.size(); ++i)
        diff |= static_cast<unsigned char>(key[i] ^ race.Key[i]);
    return diff == 0;
}

void AddFisLiveRace(const QString& path, const QString& codex, const QString& password, int iterations)
{
    if (!IsValidCodex(codex))
        throw EConvertError(QStringLiteral("Not a codex: \"%1\"").arg(codex));
    if (password.isEmpty())
        throw EConvertError("The password is empty");
    ReadFisLiveRaces(path);  // a damaged file is refused before anything is written
    const FisLiveRace race = MakeFisLiveRace(codex, password, iterations);
    QByteArray out;
    bool replaced = false;
    QList<QByteArray> lines = ReadWhole(path).split('\n');
    // Drops the empty piece after the final LF: "a LF b LF" splits into a, b and an empty one,
    // which would otherwise add a blank line on every rewrite.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QByteArray& line : lines) {
        FisLiveRace old;
        if (ParseLine(line, old) && old.Codex == codex) {
            if (!replaced)
                out += FisLiveRaceLine(race);
            replaced = true;
            continue;
        }
        // Comments and other races go back byte for byte, a CR included; a last line that lacked
        // its LF gains one.
        out += line + '\n';
    }
    if (!replaced)
        out += FisLiveRaceLine(race);

    // QSaveFile writes a temporary file that takes the old one's place at commit, so a failure
    // before that keeps the old file. The permissions are narrowed before the keys are written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || file.write(out) != out.size() ||
        !file.commit())
        throw EWriteError(QStringLiteral("Cannot write the races file %1: %2").arg(path, file.errorString()));
}
