#pragma once
// The two contents the save child writes in turn, shared with the crash test
// that checks the target always holds one of them whole.

#include <QString>
#include <QStringList>

inline QStringList SaveChildContent(bool second)
{
    QStringList lines;
    const int count = second ? 3000 : 2000;
    const QString tag = second ? QStringLiteral("B") : QStringLiteral("A");
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("  <Line%1>%2 %3 Zoë €</Line%1>").arg(tag).arg(i).arg(QString(40, tag[0]));
    return lines;
}
