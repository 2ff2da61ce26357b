// The per-discipline layout of the main window applied to its controls, and
// its title.
#include "app/MainForm.h"

void TMainForm::SetupMainWindowForRaceType() {}
void TMainForm::SetMainWindowTitle() {}
void TMainForm::UpdateEETMenuCaptions() {}
