#pragma once
// The user prompt of the program: Qt message boxes titled with the
// application name. Texts are shown exactly as given; "\r" in them is a line
// break.

#include <QMessageBox>
#include <QString>

#include "core/Prompt.h"

// The text as a message box shows it: CR LF and a lone CR become LF.
QString PromptDisplayText(const QString& text);

class QtPrompt : public UserPrompt {
public:
    void Information(const QString& text) override;
    void Warning(const QString& text) override;
    void Error(const QString& text) override;
    bool Confirm(const QString& text) override;
    bool WarningOkCancel(const QString& text) override;
    bool InformationOkCancel(const QString& text) override;
    bool ConfirmOkCancel(const QString& text) override;
    bool WarningRetryCancel(const QString& text) override;
    bool WarningAbortRetry(const QString& text) override;
    PromptAnswer ConfirmYesNoCancel(const QString& text) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;
    void Beep() override;
    bool SaveFileName(const QString& title, const QString& folder, const QStringList& filters, QString& fileName,
                      int& filterIndex) override;
    bool ChooseFolder(const QString& title, QString& folder) override;
    bool OpenFileName(const QString& title, const QString& folder, const QStringList& filters,
                      QString& fileName) override;

private:
    static QMessageBox::StandardButton Show(QMessageBox::Icon icon, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton);
};
