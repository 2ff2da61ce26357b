// The set-up sheets of the main window and the transfer between their
// controls and the current race half.
#include "app/MainForm.h"

void TMainForm::BuildHeaderSheets() {}
void TMainForm::HeaderToScreen(NonCompType&) {}
void TMainForm::ScreenToHeader(NonCompType&) {}
void TMainForm::SetRaceTypeOptions() {}
