#pragma once
// The timing screens' FIS Live calls, handed to the program's race-message
// senders; an impulse's time of day becomes the event stamp on the race date.

#include "exchange/FISLiveRaceMessages.h"
#include "timing/screens/logic/TimingSeams.h"

class TFISLiveTimingSink : public FisLiveSink {
public:
    explicit TFISLiveTimingSink(FISLiveRaceMessages& messages) : messages_(messages) {}

    bool Active() const override;
    bool PrepareRun(int run) override;
    void Start(const QString& bib, int64_t stampMicro) override;
    void NextStart(const QString& bib) override;
    void Finish(const QString& bib, const QString& time, const QString& diff, const QString& rank, bool correction,
                int64_t stampMicro) override;
    void Intermediate(const QString& bib, const QString& time, const QString& diff, const QString& rank, int n,
                      bool correction, int64_t stampMicro) override;
    void DNSStart(const QString& bib, bool correction) override;
    void DNF(const QString& bib, bool correction) override;
    void Speed(const QString& bib, const QString& trap, const QString& speed, const QString& rank, bool correction,
               int64_t stampMicro) override;
    void ClearTime(const QString& bib, int intermediate) override;

private:
    FISLiveRaceMessages& messages_;
};
