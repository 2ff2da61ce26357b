/*
 * Builds the box in one call; a non-null parent owns and deletes it.
 */
#include "timing/devices/HelpTextMemo.h"

#include <QFontDatabase>
#include <QPlainTextEdit>

QPlainTextEdit* NewHelpTextMemo(const QString& text, QWidget* parent)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Plain text keeps characters such as < and & as they are.
    memo->setPlainText(text);
    return memo;
}
