#pragma once
// The text box of the help windows: a fixed text in a fixed-pitch font,
// read-only and not wrapped, so columns and indents line up as written.

#include <QString>

class QPlainTextEdit;
class QWidget;

// A new box "Memo1" of parent showing text.
QPlainTextEdit* NewHelpTextMemo(const QString& text, QWidget* parent);
