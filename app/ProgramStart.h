#pragma once
// The program body and the start-up steps that do not need the message loop.

class UserPrompt;

// Application name "Tindrel" (the title of the message boxes), organisation
// "Harrowmeade".
void SetApplicationIdentity();

// Installs the Qt message boxes (or the prompt given) as the user prompt, the
// timing screen windows as the race library's view of the timing screens, and
// the program's outputs and editors behind the timing screens' seams.
void InstallWindowServices(UserPrompt* prompt = nullptr);

// Goes back to the silent prompt, to "no timing screen exists" and to the
// timing screens' default seams.
void RemoveWindowServices();

// The program body, run inside the application object: the single-instance
// guard (a second copy shows "Tindrel Software\r\rProgram is already
// running. ..." and ends with 0, creating no window), the long-lived
// windows, the message loop until the main window closes, and the windows'
// end. Returns the exit code. prompt replaces the Qt message boxes (tests).
int RunProgram(UserPrompt* prompt = nullptr);
