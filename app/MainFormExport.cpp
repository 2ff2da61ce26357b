// File > Export: the export window over the grid's selected competitors.
#include <algorithm>

#include "app/MainForm.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "exchange/windows/ExportForm.h"

namespace {
const QString unit = QStringLiteral("Main");
}  // namespace

// The selected rows (every competitor for a single selected row), never past
// the last competitor; the window lives for this one export.
void TMainForm::Export1Click()
{
    try {
        TExportForm form(this);
        form.Start = FirstSelectedRow();
        form.Fini = std::min(LastSelectedRow(), static_cast<int>(CurrentHalf().NumberComps));
        form.exec();
    }
    LOG_CATCH(unit, 8548)
}
