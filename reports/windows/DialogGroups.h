#pragma once
// Small building blocks of the reports' option windows.

#include <QStringList>

class QButtonGroup;
class QDialog;
class QDialogButtonBox;
class QGroupBox;
class QPushButton;
class QWidget;

// A titled group of radio buttons named name0, name1, ... whose ids are their
// item numbers from 0; the first is ticked.
QGroupBox* RadioGroup(QWidget* parent, const char* name, const QString& title, const QStringList& items,
                      QButtonGroup*& group);

// OK and Cancel of an options window, named OKButton and CancelButton, which
// accept and reject it.
QDialogButtonBox* OkCancelButtons(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel);
