#pragma once
// The serial-port lists of the timing windows. Each item shows the port's
// number with its device beside it ("101  /dev/ttyUSB0"); the item's value,
// what is stored and compared, stays the number as text (or "none").

#include <QString>
#include <QStringList>

class QComboBox;

// What an item shows: the value, and for a port present now two blanks and
// its device.
QString PortItemCaption(const QString& value, const QString& devicePath);

// Fills the list with the values given (when they differ from what it holds)
// and selects the item whose value is `shown`, else the first. No signal is
// sent.
void FillPortList(QComboBox* combo, const QStringList& values, const QString& shown);

// The value of an item; of the current item when no index is given. Empty
// for no item.
QString PortListValue(const QComboBox* combo, int index = -1);

// The index of the item with this value; -1 when there is none.
int FindPortListValue(const QComboBox* combo, const QString& value);
