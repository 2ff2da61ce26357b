#pragma once
// The one way logic asks or tells the user something: message boxes,
// confirmations, input boxes and the beep. The program installs the Qt dialogs; tests
// install a scripted prompt that records what was shown and gives set answers.
// Texts are passed exactly as the program shows them ("\r" is a line break).

#include <QString>
#include <QStringList>

// The answer to a Yes/No/Cancel question.
enum class PromptAnswer { Yes, No, Cancel };

class UserPrompt {
public:
    virtual ~UserPrompt() = default;
    virtual void Information(const QString& text) = 0;
    virtual void Warning(const QString& text) = 0;
    virtual void Error(const QString& text) = 0;
    // Yes/No question; true for Yes.
    virtual bool Confirm(const QString& text) = 0;
    // OK/Cancel warning; true for OK.
    virtual bool WarningOkCancel(const QString& text) = 0;
    // OK/Cancel information; true for OK.
    virtual bool InformationOkCancel(const QString& text) = 0;
    // OK/Cancel question; true for OK.
    virtual bool ConfirmOkCancel(const QString& text) = 0;
    // Cancel/Retry warning; true for Retry.
    virtual bool WarningRetryCancel(const QString& text) = 0;
    // Yes/No/Cancel question.
    virtual PromptAnswer ConfirmYesNoCancel(const QString& text) = 0;
    // Input box titled caption with the prompt, pre-filled with value; true
    // for OK, with value set to the text typed. Cancel leaves value as it was.
    virtual bool InputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
    virtual void Beep() = 0;
    // Save-file dialog titled title, opening in folder, offering filters
    // ("Text files (*.txt)" ...) with filterIndex (1-based) chosen. True for
    // Save, with fileName the name typed (as typed: no extension is added
    // and no overwrite question asked) and filterIndex the filter chosen;
    // Cancel leaves both as they were. A prompt that shows no dialogs
    // answers Cancel.
    virtual bool SaveFileName(const QString& title, const QString& folder, const QStringList& filters,
                              QString& fileName, int& filterIndex);
    // Folder chooser titled title, opening in folder, in which the user may
    // also make a new folder. True for OK, with folder the one chosen;
    // Cancel leaves it as it was. A prompt that shows no dialogs answers
    // Cancel.
    virtual bool ChooseFolder(const QString& title, QString& folder);
    // Open-file dialog titled title, opening in folder, offering filters.
    // True for Open, with fileName the existing file picked; Cancel leaves
    // it as it was. A prompt that shows no dialogs answers Cancel.
    virtual bool OpenFileName(const QString& title, const QString& folder, const QStringList& filters,
                              QString& fileName);
    // Abort/Retry warning; true for Retry. A prompt that shows no dialogs
    // answers Abort.
    virtual bool WarningAbortRetry(const QString& text);
};

// Shows nothing and answers No/Cancel to every question: the prompt in use
// while none is installed. A caller that needs one other answer derives
// from it.
class SilentPrompt : public UserPrompt {
public:
    void Information(const QString&) override {}
    void Warning(const QString&) override {}
    void Error(const QString&) override {}
    bool Confirm(const QString&) override { return false; }
    bool WarningOkCancel(const QString&) override { return false; }
    bool InformationOkCancel(const QString&) override { return false; }
    bool ConfirmOkCancel(const QString&) override { return false; }
    bool WarningRetryCancel(const QString&) override { return false; }
    PromptAnswer ConfirmYesNoCancel(const QString&) override { return PromptAnswer::Cancel; }
    bool InputQuery(const QString&, const QString&, QString&) override { return false; }
    void Beep() override {}
};

// The prompt in use. Without one installed, a silent prompt answers No/Cancel.
UserPrompt& Prompt();
// Installs a prompt (not owned); nullptr goes back to the silent one.
void SetPrompt(UserPrompt* prompt);
