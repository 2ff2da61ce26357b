#pragma once
// The three-run timing screen: the alpine timing window's flavour for a
// three-run alpine race half (neither para nor snowboard), with its own
// result codes, headings and caption. Created the first time it is needed
// and kept.

#include "timing/screens/AlpineTimingScreen.h"

class TThreeRunTimingForm : public TAlpineTimingScreen {
    Q_OBJECT

public:
    explicit TThreeRunTimingForm(QWidget* parent = nullptr);
    ~TThreeRunTimingForm() override;

    // The companion program's snapshot of what the screen shows (one line).
    QString BrackwinData() const;
    // The signed difference of a competitor (slot) from the leader of
    // runNumber, on resultWanted; empty when there is none.
    QString DifferenceFromWinnerString(int whoIAm, int runNumber, int resultWanted) const;
    // The line for the ALGE RTNM text outputs (format 14 or 15) of a bib in
    // this screen's run; empty for a bib of no competitor or another format.
    QString ScoreboardText(const QString& bib, int formatNumber, bool isRunning, int32_t runningMilliseconds) const;
};

// The window of the run; nullptr before it is created and after it is gone.
TThreeRunTimingForm* ThreeRunTimingForm();
// The window, made the first time it is needed and entered in the timing
// screens' registry; the caller owns a window made here.
TThreeRunTimingForm* CreateThreeRunTimingForm();
