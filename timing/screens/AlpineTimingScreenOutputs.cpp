#include "timing/screens/AlpineTimingScreen.h"

// Stand-in until the output controls are built.
void TAlpineTimingScreen::BuildOutputControls() {}
