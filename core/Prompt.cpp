#include "core/Prompt.h"

namespace {
class SilentPrompt final : public UserPrompt {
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

SilentPrompt silentPrompt;
UserPrompt* current = nullptr;
}  // namespace

bool UserPrompt::SaveFileName(const QString&, const QString&, const QStringList&, QString&, int&)
{
    return false;
}

UserPrompt& Prompt() { return current ? *current : silentPrompt; }

void SetPrompt(UserPrompt* prompt) { current = prompt; }
