#pragma once
// The live-data server's races file: one line per race, the codex and a
// salted PBKDF2 key of its password (SHA-256), never the password itself.
//
//   codex TAB "pbkdf2-sha256" TAB iterations TAB salt (hex) TAB key (hex) LF
//
// Blank lines and lines starting with "#" are passed over.

#include <QByteArray>
#include <QHash>
#include <QString>

struct FisLiveRace {
    QString Codex;
    int Iterations = 0;
    QByteArray Salt;
    QByteArray Key;
};

inline constexpr int FisLiveDefaultIterations = 100000;
inline constexpr int FisLiveSaltBytes = 16;
inline constexpr int FisLiveKeyBytes = 32;

// The races of the file by codex; an absent file holds none. Raises
// EReadError naming the file and line for a line that is not a race, a
// repeated codex included.
QHash<QString, FisLiveRace> ReadFisLiveRaces(const QString& path);

// A race with a fresh random salt and the key of the password.
FisLiveRace MakeFisLiveRace(const QString& codex, const QString& password,
                            int iterations = FisLiveDefaultIterations);
// The race's line of the file (with its LF).
QByteArray FisLiveRaceLine(const FisLiveRace& race);

// True when the password gives the race's key (compared in constant time).
bool FisLivePasswordMatches(const FisLiveRace& race, const QString& password);

// Adds the race to the file, or replaces the line of the same codex; the
// other lines stay as they were. The file is replaced whole (a failure leaves
// it as it was) and is readable by its owner only. Raises EReadError for a
// damaged file, EWriteError when it cannot be written and EConvertError for
// a codex that is empty, has blanks at either end or a control character, or
// an empty password.
void AddFisLiveRace(const QString& path, const QString& codex, const QString& password,
                    int iterations = FisLiveDefaultIterations);
