/*
 * Forwards what the timing screens ask for to the program's windows and devices. The outputs below
 * look their target up at the moment of the call and do nothing, or give a fixed answer, when it
 * is missing. The editors work modally on a copy and return a competitor or nullopt. Exceptions
 * end in the methods' own log handlers, so the screens get the fallback value instead. One static
 * object of each class is handed over at installation.
 */
#include "app/ProgramTimingSeams.h"

#include <QApplication>

#include "competitors/EditCompForm.h"
#include "core/ErrorLog.h"
#include "exchange/windows/RTMessageForm.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/screens/TODEditForm.h"
#include "timing/screens/TODFixForm.h"

namespace {
const char* const unit = "Main";

// Created on first use and kept until the program ends, so the pointer given to SetTimingOutputs
// stays valid.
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
        TTimingTestForm* timing = TimingTestForm();
        // One open link or present device is enough; without the window the answer is false.
        return timing && (timing->Ports.PtbLink.IsOpen() || timing->CP540() || timing->TIMY() || timing->REI2());
    }
    LOG_CATCH(unit, 7301)
    return false;
}

void ProgramTimingOutputs::SendToPrinter(const QString& line)
{
    try {
        if (TTimingTestForm* timing = TimingTestForm(); timing)
            timing->SendToPrinter(line);
    }
    LOG_CATCH(unit, 7302)
}

int ProgramTimingOutputs::NumberOfBoards() const
{
    try {
        if (const ScoreboardEngine* engine = ScoreboardOutput())
            return engine->NumberOfBoards();
    }
    // An exception also falls through to the count of 1.
    LOG_CATCH(unit, 7304)
    return 1;
}

void ProgramTimingOutputs::ResultToScoreboard(int board, const QString& bib, int place, int32_t ms, int course)
{
    try {
        if (ScoreboardEngine* engine = ScoreboardOutput())
            engine->ResultToScoreboard(board, bib, place, ms, course);
    }
    LOG_CATCH(unit, 7305)
}

void ProgramTimingOutputs::ScoreboardCountFrom(int board, const QString& bib, int32_t startMs, int course)
{
    try {
        if (ScoreboardEngine* engine = ScoreboardOutput())
            engine->ScoreboardCountFrom(board, bib, startMs, course);
    }
    LOG_CATCH(unit, 7306)
}

void ProgramTimingOutputs::ClearScoreboardCount(int board)
{
    try {
        if (ScoreboardEngine* engine = ScoreboardOutput())
            engine->ClearScoreboardCount(board);
    }
    LOG_CATCH(unit, 7307)
}

void ProgramTimingOutputs::ClearMessageWhenTimingResumes()
{
    try {
        if (TRTMessageForm* message = RTMessageForm())
            message->ClearWhenTimingResumes();
    }
    LOG_CATCH(unit, 8804)
}

void ProgramTimingOutputs::ShowLiveResultsMessage()
{
    try {
        if (TRTMessageForm* message = RTMessageForm()) {
            message->show();
            // show() alone may leave an already open window behind others, so it is raised and
            // activated too.
            message->raise();
            message->activateWindow();
        }
    }
    LOG_CATCH(unit, 8805)
}

bool ProgramTimingEditors::Available(TimingEditor /*editor*/) const { return true; }

std::optional<CompetitorType> ProgramTimingEditors::EditCompetitor(const CompetitorType& copy, int slot,
                                                                   bool& wantTODEdit)
{
    // Set before the try so that Cancel and failure both leave it false, whatever the caller
    // passed in.
    wantTODEdit = false;
    try {
        // Over the timing screen that asked; the screen's poll goes on.
        TEditCompForm editor(QApplication::activeWindow());
        // The editor's fields must be filled before exec(); the stamp is the copy's own, from
        // before the editing.
        editor.EditComp = copy;
        editor.EditWho = slot;
        editor.EditStamp = copy.ChangeStamp;
        // Cancel drops the edits together with the local editor.
        if (editor.exec() != QDialog::Accepted)
            return std::nullopt;
        wantTODEdit = editor.WantTODEdit;
        return editor.EditComp;
    }
    LOG_CATCH(unit, 7303)
    return std::nullopt;
}

std::optional<CompetitorType> ProgramTimingEditors::EditTimeOfDay(const CompetitorType& copy)
{
    try {
        return RunTODEditor(copy, QApplication::activeWindow());
    }
    LOG_CATCH(unit, 7308)
    return std::nullopt;
}

std::optional<CompetitorType> ProgramTimingEditors::FixImpulse(const CompetitorType& copy, int slot, int run)
{
    try {
        return RunTODFix(copy, slot, run, QApplication::activeWindow());
    }
    LOG_CATCH(unit, 7309)
    return std::nullopt;
}

void InstallProgramTimingSeams()
{
    // Must come first: after the two Set calls it would take them out again.
    ResetTimingSeams();
    SetTimingOutputs(&programOutputs());
    SetTimingEditors(&programEditors());
}

void RemoveProgramTimingSeams() { ResetTimingSeams(); }
