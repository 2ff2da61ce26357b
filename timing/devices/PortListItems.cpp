/*
 * Keeps each item's stored value apart from its caption, so lookups and selection work on the item
 * data while the device path is only shown.
 */
#include "timing/devices/PortListItems.h"

#include <QComboBox>
#include <QHash>
#include <QSignalBlocker>

#include "platform/SerialPortList.h"

QString PortItemCaption(const QString& value, const QString& devicePath)
{
    return devicePath.isEmpty() ? value : value + QStringLiteral("  ") + devicePath;
}

QString PortListValue(const QComboBox* combo, int index)
{
    if (!combo)
        return QString();
    const int i = index < 0 ? combo->currentIndex() : index;
    if (i < 0 || i >= combo->count())
        return QString();
    return combo->itemData(i).toString();
}

int FindPortListValue(const QComboBox* combo, const QString& value) { return combo ? combo->findData(value) : -1; }

void FillPortList(QComboBox* combo, const QStringList& values, const QString& shown)
{
    if (!combo)
        return;
    // Clearing and refilling would otherwise send index changes to connected slots.
    const QSignalBlocker block(combo);
    QHash<QString, QString> devices;
    // Keyed by the number as text to match the values; a value such as "none" finds no device and
    // is shown alone.
    for (const SerialPortEntry& port : SerialPortList())
        devices.insert(QString::number(port.Number), port.DevicePath);
    // Captions are compared too, so a port whose device changed causes a refill even when the
    // values are equal.
    bool same = combo->count() == values.size();
    for (int i = 0; same && i < values.size(); ++i)
        same = PortListValue(combo, i) == values[i] &&
               combo->itemText(i) == PortItemCaption(values[i], devices.value(values[i]));
    if (!same) {
        combo->clear();
        for (const QString& value : values)
            combo->addItem(PortItemCaption(value, devices.value(value)), value);
    }
    const int index = FindPortListValue(combo, shown);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}
