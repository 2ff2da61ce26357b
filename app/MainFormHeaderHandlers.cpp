// Handlers of the set-up sheets' fields: the common exit, conversions,
// remembered lists, race kind, rounds and judges.
#include "app/MainForm.h"

void TMainForm::ConnectHeaderHandlers() {}
void TMainForm::Edit43Exit() {}
void TMainForm::SportGroupClick() {}
void TMainForm::RaceTypeGroupClick() {}
