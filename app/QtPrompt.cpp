/*
 * Puts the program's questions and notices into modal Qt dialogs and turns the outcome into plain
 * values. The message methods all go through Show(), which builds the box, waits for the user and
 * returns the button; each wrapper then compares it with its own accepting button. The text and
 * file dialogs write to their reference parameters only when the user accepts, so a cancelled
 * dialog leaves the caller's values as they were.
 */
#include "app/QtPrompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>

QString PromptDisplayText(const QString& text)
{
    QString shown = text;
    // CR LF has to be replaced before the lone CR, or each CR LF would end up as two line breaks.
    // "a\r\nb\rc" becomes "a\nb\nc".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// Blocks in exec() until the box is closed. The wrappers test for the one accepting button, so
// closing the box in some other way counts as a refusal.
QMessageBox::StandardButton QtPrompt::Show(QMessageBox::Icon icon, const QString& text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, QCoreApplication::applicationName(), PromptDisplayText(text), buttons,
                    QApplication::activeWindow());
    // Plain text: a message that happens to hold "<" or "&" is shown as it is.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    box.exec();
    return box.standardButton(box.clickedButton());
}

void QtPrompt::Information(const QString& text)
{
    Show(QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtPrompt::Warning(const QString& text) { Show(QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok); }

void QtPrompt::Error(const QString& text) { Show(QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok); }

bool QtPrompt::Confirm(const QString& text)
{
    return Show(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

bool QtPrompt::WarningOkCancel(const QString& text)
{
    return Show(QMessageBox::Warning, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
}

bool QtPrompt::InformationOkCancel(const QString& text)
{
    return Show(QMessageBox::Information, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) ==
           QMessageBox::Ok;
}

bool QtPrompt::ConfirmOkCancel(const QString& text)
{
    return Show(QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
}

bool QtPrompt::WarningRetryCancel(const QString& text)
{
    return Show(QMessageBox::Warning, text, QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry) ==
           QMessageBox::Retry;
}

bool QtPrompt::WarningAbortRetry(const QString& text)
{
    // True means Retry and false means Abort; Retry is also the default button.
    return Show(QMessageBox::Warning, text, QMessageBox::Abort | QMessageBox::Retry, QMessageBox::Retry) ==
           QMessageBox::Retry;
}

PromptAnswer QtPrompt::ConfirmYesNoCancel(const QString& text)
{
    switch (Show(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                 QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    // Covers Cancel and whatever else Show() may return, so only an explicit Yes or No is reported
    // as such.
    default:
        return PromptAnswer::Cancel;
    }
}

bool QtPrompt::InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    bool ok = false;
    // The current value is offered as the starting text. An empty entry confirmed with OK is a
    // valid answer and clears value; only ok tells it from a cancel.
    const QString typed = QInputDialog::getText(QApplication::activeWindow(), caption, PromptDisplayText(prompt),
                                                QLineEdit::Normal, value, &ok);
    if (ok)
        value = typed;
    return ok;
}

void QtPrompt::Beep() { QApplication::beep(); }

bool QtPrompt::SaveFileName(const QString& title, const QString& folder, const QStringList& filters,
                            QString& fileName, int& filterIndex)
{
    QFileDialog dialog(QApplication::activeWindow(), title, folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The caller adds the extension and asks about overwriting itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilters(filters);
    // filterIndex counts from 1 while the list counts from 0: 2 selects filters.at(1). An index
    // outside the list leaves the dialog's own choice of filter.
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(filterIndex - 1));
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = dialog.selectedFiles().constFirst();
    // The way back adds 1 again: the third filter is returned as 3. If the selected filter is not
    // found in the list, indexOf gives -1 and filterIndex keeps its old value.
    const int chosen = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    if (chosen >= 0)
        filterIndex = chosen + 1;
    return true;
}

bool QtPrompt::ChooseFolder(const QString& title, QString& folder)
{
    // The dialog's own button makes a new folder, asking for its name.
    const QString chosen = QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, folder,
                                                             QFileDialog::ShowDirsOnly);
    // An empty result is how getExistingDirectory reports a cancel.
    if (chosen.isEmpty())
        return false;
    folder = chosen;
    return true;
}

bool QtPrompt::OpenFileName(const QString& title, const QString& folder, const QStringList& filters,
                            QString& fileName)
{
    QFileDialog dialog(QApplication::activeWindow(), title, folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile limits the dialog to one file that is already there, so the first entry of the
    // selection is the whole answer.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = dialog.selectedFiles().constFirst();
    return true;
}
