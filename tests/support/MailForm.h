#pragma once
// The fields of a form body sent to the mail endpoint, each value's "#XX"
// restored to its byte as the endpoint does.

#include <QByteArray>
#include <QMap>
#include <QString>

inline QMap<QString, QString> DecodedMailFields(const QByteArray& body)
{
    QMap<QString, QString> fields;
    for (const QByteArray& pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        QByteArray bytes;
        const QByteArray value = pair.mid(eq + 1);
        for (qsizetype i = 0; i < value.size(); ++i) {
            if (value[i] == '#') {
                bytes.append(static_cast<char>(value.mid(i + 1, 2).toInt(nullptr, 16)));
                i += 2;
            } else {
                bytes.append(value[i]);
            }
        }
        fields[QString::fromLatin1(pair.left(eq))] = QString::fromLatin1(bytes);
    }
    return fields;
}
