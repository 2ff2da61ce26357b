#pragma once
// Start-up steps of the program that do not need the message loop.

// Application name "Tindrel", organisation "Harrowmeade".
void SetApplicationIdentity();

// Installs the Qt message boxes as the user prompt and the timing screen
// windows as the race library's view of the timing screens.
void InstallWindowServices();

// Goes back to the silent prompt and to "no timing screen exists".
void RemoveWindowServices();
