/*
 * Keeps the pointer to the installed prompt, with a silent one as fallback, and gives the optional
 * dialogs their Cancel answers.
 */
#include "core/Prompt.h"

namespace {
SilentPrompt silentPrompt;
UserPrompt* current = nullptr;
}  // namespace

bool UserPrompt::SaveFileName(const QString&, const QString&, const QStringList&, QString&, int&) { return false; }
bool UserPrompt::ChooseFolder(const QString&, QString&) { return false; }
bool UserPrompt::OpenFileName(const QString&, const QString&, const QStringList&, QString&) { return false; }
bool UserPrompt::WarningAbortRetry(const QString&) { return false; }

UserPrompt& Prompt() { return current ? *current : silentPrompt; }

// Only the pointer is kept, so the prompt must outlive its use here.
void SetPrompt(UserPrompt* prompt) { current = prompt; }
