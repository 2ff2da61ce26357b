#pragma once
// The OK and Cancel buttons that close the small competitor dialogs.

#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

// Adds to the layout a row with the two buttons at its right ("&OK" and
// "&Cancel", under the given object names) and gives them back; the caller
// connects them.
void AddOkCancelRow(QWidget* dialog, QBoxLayout* layout, const QString& okName, const QString& cancelName,
                    QPushButton*& ok, QPushButton*& cancel);
