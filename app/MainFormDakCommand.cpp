// The main window's "Dak Control" button.
#include "app/MainForm.h"
#include "core/ErrorLog.h"
#include "timing/devices/DakForm.h"
#include "timing/devices/ShowModeless.h"

void TMainForm::DakButton1Click()
{
    try {
        ShowModeless(DakForm());
    }
    LOG_CATCH(QStringLiteral("Main"), 9698)
}
