#include "app/ProgramTimingSeams.h"

#include <QApplication>

#include "competitors/EditCompForm.h"
#include "core/ErrorLog.h"
#include "timing/devices/TimingTestForm.h"

namespace {
const char* const unit = "Main";

ProgramTimingOutputs& programOutputs()
{
    static ProgramTimingOutputs outputs;
    return outputs;
}

ProgramTimingEditors& programEditors()
{
    static ProgramTimingEditors editors;
    return editors;
}
}  // namespace

bool ProgramTimingOutputs::TimerHasPrinter() const
{
    try {
        const TTimingTestForm* timing = TimingTestForm();
        return timing && (timing->CP540() || timing->TIMY() || timing->REI2());
    }
    LOG_CATCH(unit, 7301)
    return false;
}

void ProgramTimingOutputs::SendToPrinter(const QString& line)
{
    try {
        if (TTimingTestForm* timing = TimingTestForm(); timing && timing->SendToPrinter)
            timing->SendToPrinter(line);
    }
    LOG_CATCH(unit, 7302)
}

bool ProgramTimingEditors::Available(TimingEditor editor) const { return editor == TimingEditor::Competitor; }

std::optional<CompetitorType> ProgramTimingEditors::EditCompetitor(const CompetitorType& copy, int slot,
                                                                   bool& wantTODEdit)
{
    wantTODEdit = false;
    try {
        // Over the timing screen that asked; the screen's poll goes on.
        TEditCompForm editor(QApplication::activeWindow());
        editor.EditComp = copy;
        editor.EditWho = slot;
        editor.EditStamp = copy.ChangeStamp;
        if (editor.exec() != QDialog::Accepted)
            return std::nullopt;
        wantTODEdit = editor.WantTODEdit;
        return editor.EditComp;
    }
    LOG_CATCH(unit, 7303)
    return std::nullopt;
}

void InstallProgramTimingSeams()
{
    ResetTimingSeams();
    SetTimingOutputs(&programOutputs());
    SetTimingEditors(&programEditors());
}

void RemoveProgramTimingSeams() { ResetTimingSeams(); }
