/*
 * Keeps each accepted text in memory in call order and joins them on request.
 */
#include "timing/devices/input/SerialLineOut.h"

void RecordingSerialLine::WriteText(const QByteArray& text)
{
    if (!Open && DropWhenClosed)
        return;
    Writes.append(text);
}

QByteArray RecordingSerialLine::AllText() const
{
    QByteArray all;
    for (const QByteArray& w : Writes)
        all += w;
    return all;
}
