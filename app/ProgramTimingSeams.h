#pragma once
// What the program puts behind the alpine timing screens' seams: the timer's
// printer and the scoreboard output through the timing set-up window, the
// on-screen timing board, the serial video output, the Dak board and the
// CODI overlay, the live results message window, and the competitor editor
// for the pop-ups' Edit. FIS Live, the time-of-day editor and the impulse fix
// keep the defaults, which send nothing and are not available, until their
// windows are part of the program.

#include <optional>

#include "timing/screens/logic/TimingSeams.h"

class ProgramTimingOutputs : public TimingScreenOutputs {
public:
    // A TAG Heuer CP 540/545, an ALGE Timy or a Microgate REI2 in the timing
    // set-up (the printing timer box is not part of the program yet).
    bool TimerHasPrinter() const override;
    void SendToPrinter(const QString& line) override;

    // Scoreboards: the timing set-up window's scoreboard output; one board
    // and nothing sent while that window does not exist.
    int NumberOfBoards() const override;
    void ResultToScoreboard(int board, const QString& bib, int place, int32_t ms, int course) override;
    void ScoreboardCountFrom(int board, const QString& bib, int32_t startMs, int course) override;
    void ClearScoreboardCount(int board) override;

    // The scoreboard's raw output (ProgramTimingSeamsScoreboard.cpp).
    bool MicroGraphScoreboard() const override;
    int ScoreboardType() const override;
    void SendToScoreboard(const QByteArray& text) override;

    // The on-screen timing board's queue (ProgramTimingSeamsBoards.cpp).
    bool DSTimingShowing() const override;
    void DSAddToQueue(const QString& bib) override;
    void DSRemoveFromQueue(const QString& bib) override;

    // The serial video output on the timing log's port
    // (ProgramTimingSeamsVideo.cpp).
    bool VideoOutputActive() const override;
    void SendSerialEvent(int slot, int code, const QString& event) override;

    // The Dak and CODI windows (ProgramTimingSeamsDak.cpp).
    bool DakAvailable() const override;
    bool DakFastData() const override;
    void SetDakDisplayChoice(int choice) override;
    void SendToDak(int frame, const QString& text) override;
    void DakClearSeries() override;
    void DakAddToSeries(const QString& page) override;
    void DakStartSeries(int frame) override;
    bool CodiAvailable() const override;
    CodiTimingSettings CodiSettings() const override;
    void CodiDisplayTimeToBeat(int32_t ms) override;
    void CodiClearTimeToBeat() override;
    void CodiClearPlace() override;
    void CodiShowSpeed(const QString& speed) override;
    void CodiCountFrom(int32_t ms) override;
    void CodiStopAt(int32_t ms, const QString& place, int32_t toBeatMs) override;
    int32_t CodiToBeat(int ownSlot, int runCode, int resultCode) const override;
    void CodiReset() override;

    // The live results message window: a message meant to last until timing
    // resumes is cleared, and "Quorvane Message" shows the window without
    // waiting.
    void ClearMessageWhenTimingResumes() override;
    void ShowLiveResultsMessage() override;
};

class ProgramTimingEditors : public TimingEditorLauncher {
public:
    bool Available(TimingEditor editor) const override;
    // The competitor editor, modally, on the copy; the edited copy on OK.
    std::optional<CompetitorType> EditCompetitor(const CompetitorType& copy, int slot, bool& wantTODEdit) override;
    // The time-of-day editor and the impulse fix, modally over the window
    // that asked; the copy back on OK (the impulse fix: whatever closed it).
    std::optional<CompetitorType> EditTimeOfDay(const CompetitorType& copy) override;
    std::optional<CompetitorType> FixImpulse(const CompetitorType& copy, int slot, int run) override;
};

// Installs the program's outputs and editors (start-up); the other seams go
// back to their defaults.
void InstallProgramTimingSeams();
// Everything back to the defaults (shut-down).
void RemoveProgramTimingSeams();
