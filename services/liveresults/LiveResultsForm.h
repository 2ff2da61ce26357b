#pragma once
// The form bodies the live results client posts: name=value pairs joined by
// "&", each decoded as a form (a "+" is a blank, "%XX" a byte, the bytes
// UTF-8) and then every "{n}" (n a decimal number up to 65535) becomes the
// UTF-16 code unit n, the client's escape for characters outside its safe
// set. Names are case-sensitive ("t" and "T" are different fields).

#include <QByteArray>
#include <QHash>
#include <QString>

using LiveResultsForm = QHash<QString, QString>;

// The fields of a body; a repeated name keeps its last value. Never raises.
LiveResultsForm DecodeLiveResultsForm(const QByteArray& body);

// One name or value: form decoding, then the "{n}" codes.
QString DecodeLiveResultsFormValue(const QByteArray& encoded);

// Only the "{n}" codes; anything else (a brace without a number, a number
// above 65535) stays as it is.
QString DecodeBraceCodes(const QString& text);
