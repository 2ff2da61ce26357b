/*
 * Makes race keys and password records from the system's random source and checks a presented
 * secret against its stored form. Both checks derive the stored form again from what was presented
 * and compare the two with SameBytes. A password record carries its own iteration count and salt,
 * so records made with different counts can be checked side by side.
 */
#include "services/liveresults/LiveResultsKeys.h"

#include <QCryptographicHash>
#include <QList>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace {

const QByteArray Scheme = QByteArrayLiteral("pbkdf2-sha256");
constexpr int SaltBytes = 16;
constexpr int KeyBytes = 32;

bool SameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // The differences are gathered over the whole length, so the time taken does not tell where
    // the first one lies.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QByteArray RandomBytes(int count)
{
    QByteArray bytes(count, '\0');
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes;
}

}  // namespace

QString NewLiveRaceKey()
{
    return QString::fromLatin1(RandomBytes(16).toHex());
}

QByteArray LiveRaceKeyHash(const QString& key)
{
    return QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
}

bool LiveRaceKeyMatches(const QString& key, const QByteArray& storedHash)
{
    // The digits are compared as text, so a stored hash in upper case would not match.
    return SameBytes(LiveRaceKeyHash(key), storedHash);
}

QByteArray LivePasswordHash(const QString& password, int iterations)
{
    const QByteArray salt = RandomBytes(SaltBytes);
    const QByteArray key =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, KeyBytes);
    return Scheme + '$' + QByteArray::number(iterations) + '$' + salt.toHex() + '$' + key.toHex();
}

bool LivePasswordMatches(const QString& password, const QByteArray& stored)
{
    const QList<QByteArray> parts = stored.split('$');
    if (parts.size() != 4 || parts[0] != Scheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // The count comes from the stored text; one that is no number or below 1 cannot be used for a
    // derivation and counts as no match.
    if (!ok || iterations < 1)
        return false;
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(),
                                                              QByteArray::fromHex(parts[2]), iterations, KeyBytes);
    return SameBytes(key.toHex(), parts[3]);
}
