#include "timing/screens/AlpineTimingScreen.h"

// Stand-in until the Dak box is built.
void TAlpineTimingScreen::BuildDakBox() {}
