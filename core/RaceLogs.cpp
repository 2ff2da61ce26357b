#include "core/RaceLogs.h"

namespace {
QStringList timingLog;
int timingLogPage = 1;
KeyPadLogType keyPadLog;
QStringList rawData;
bool uscsaVideo = false;

const KeyPadLogRow keyPadHeadings = {QStringLiteral("   Date/Time"), QStringLiteral("KeyPad"), QStringLiteral("Judge"),
                                     QStringLiteral("Bib"),          QStringLiteral("Score"),  QStringLiteral("Notes")};
}  // namespace

const QStringList& TimingLogLines() { return timingLog; }

void ClearTimingLog()
{
    timingLog.clear();
    timingLogPage = 1;
}

void AddToTimingLog(const QString& line, bool okToPrint)
{
    timingLog.append(line);
    // Printing a full page belongs to the timing log window; without it
    // nothing is printed.
    (void)okToPrint;
}

int TimingLogCurrentPage() { return timingLogPage; }

KeyPadLogType& KeyPadLog() { return keyPadLog; }

void ClearKeyPadLog()
{
    keyPadLog.Rows.assign(2, KeyPadLogRow{});
    keyPadLog.Rows[0] = keyPadHeadings;
    keyPadLog.PosInGrid = -1;
}

QStringList& RawDataList() { return rawData; }

bool USCSAVideoOutput() { return uscsaVideo; }
void SetUSCSAVideoOutput(bool on) { uscsaVideo = on; }

namespace {
const bool keyPadLogInitialised = (ClearKeyPadLog(), true);
}  // namespace

void ResetRaceLogs()
{
    ClearTimingLog();
    ClearKeyPadLog();
    rawData.clear();
    uscsaVideo = false;
}
