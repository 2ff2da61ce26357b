// The main window's "Dak Control" button.
#include "app/MainForm.h"
#include "core/ErrorLog.h"
#include "timing/devices/DakForm.h"

void TMainForm::DakButton1Click()
{
    try {
        if (TDakForm* dak = DakForm()) {
            if (dak->isMinimized())
                dak->showNormal();
            dak->show();
            dak->raise();
            dak->activateWindow();
        }
    }
    LOG_CATCH(QStringLiteral("Main"), 9698)
}
