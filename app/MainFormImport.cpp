// File > Import's delimited import: the import window shown modally, then
// the competitor grid refilled from the half it changed.
#include <memory>

#include "app/CompetitorGrid.h"
#include "app/MainForm.h"
#include "app/ModalDialogs.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "exchange/windows/ImportForm.h"

void TMainForm::ImportCustomClick()
{
    try {
        {
            const auto form = std::make_unique<TImportForm>(this);
            ShowModal(*form);
        }
        RefreshCompetitorGrid(CurrentHalf());
    }
    LOG_CATCH("Main", 8910)
}
