// File > Import's fixed imports: the registration file and the two
// competitor files. The commands' rules are in app/logic/CompetitorImports;
// the registration file's misses are shown in the print preview.
#include "app/MainForm.h"
#include "app/ModalDialogs.h"
#include "app/logic/CompetitorImports.h"
#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "reports/PrintReport.h"
#include "reports/windows/PrintForm.h"

namespace {
const char* const unit = "Main";

void ShowInPrintPreview(const QStringList& lines)
{
    TPrintForm* preview = PrintForm();
    if (!preview)
        throw EProgramError(QStringLiteral("PrintForm not created"));
    TheReportEngine().ClearPreview();
    TheReportEngine().SetLines(lines);
    ShowModal(*preview);
}
}  // namespace

// Each import refreshes the set-up sheets from the half, so the field being
// typed into is stored first.
void TMainForm::RegistrationfilefromUSSA1Click()
{
    try {
        StoreFocusedField();
        RegistrationImportCommand(ShowInPrintPreview);
    }
    LOG_CATCH(unit, 8950)
}

void TMainForm::CompImportclickfordetails1Click()
{
    try {
        StoreFocusedField();
        CompImportCommand(CompImportKind::NameTogether);
    }
    LOG_CATCH(unit, 8951)
}

void TMainForm::CompImport2Click()
{
    try {
        StoreFocusedField();
        CompImportCommand(CompImportKind::NameSeparated);
    }
    LOG_CATCH(unit, 8952)
}
