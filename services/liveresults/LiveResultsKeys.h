#pragma once
// Secrets of the live results service: the race key handed to the client at
// registration (kept only as its SHA-256) and the organiser's password (kept
// only as a salted PBKDF2 key). Neither is ever written to the output.

#include <QByteArray>
#include <QString>

// 32 lower-case hexadecimal digits from the system's random source.
QString NewLiveRaceKey();
// The stored form of a key: its SHA-256 as lower-case hex.
QByteArray LiveRaceKeyHash(const QString& key);
// True when the key gives the stored hash (compared in constant time).
bool LiveRaceKeyMatches(const QString& key, const QByteArray& storedHash);

inline constexpr int LivePasswordIterations = 100000;
// "pbkdf2-sha256$iterations$salt$key" with a fresh random salt (hex fields).
QByteArray LivePasswordHash(const QString& password, int iterations = LivePasswordIterations);
bool LivePasswordMatches(const QString& password, const QByteArray& stored);
