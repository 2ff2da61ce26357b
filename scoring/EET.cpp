/*
 * Works out the equivalent time for up to three missed runs from a backup timing source and ten
 * reference runs. CalcEET reads one set of the current race half, finds each reference by bib,
 * adds up backup minus electronic, and subtracts the rounded average from each missed run's backup
 * value. The outcome goes into the single object behind EETResult(), which the next calculation
 * clears. The helpers in the unnamed namespace may raise; the public functions wrap them in
 * handlers that log and return 0, except EETBackupField, which lets the error through.
 */
#include "scoring/EET.h"

#include "core/CheckedMath.h"
#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"

namespace {

const QString Unit = QStringLiteral("EET");

// Field 1 start, 2 finish, 3 elapsed of source 0 (hand) or 1 (System B).
template <typename Run>
auto& backupField(Run& run, int source, int field)
{
    // As a template this one table serves reading and writing: a const run yields a const
    // reference, any other run a writable one. Unknown sources and fields fall through to the
    // throw at the end.
    if (source == EETSourceHand) {
        switch (field) {
        case 1: return run.Alt1Start;
        case 2: return run.Alt1Fini;
        case 3: return run.Alt1Elapsed;
        default: break;
        }
    } else if (source == EETSourceSystemB) {
        switch (field) {
        case 1: return run.Alt2Start;
        case 2: return run.Alt2Fini;
        case 3: return run.Alt2Elapsed;
        default: break;
        }
    }
    throw ERangeError("Range check error");
}

int64_t backupValue(const TimeType& run, int source, int field) { return backupField(run, source, field); }

int64_t backupElapsedMs(const TimeType& run, int source, int inputData)
{
    // Goes from microseconds to milliseconds while cutting to hundredths: 83,456,789 / 10000 is
    // 8345, times 10 is 83,450 ms.
    if (inputData == EETBasedOnElapsed)
        return (backupValue(run, source, 3) / 10000) * 10;
    if (inputData == EETBasedOnTimesOfDay) {
        const int64_t start = backupValue(run, source, 1);
        const int64_t finish = backupValue(run, source, 2);
        if (start != 0 && finish != 0)
            return (CheckedSub(finish, start) / 10000) * 10;
    }
    return 0;
}

int64_t electronicElapsedMs(const TimeType& run)
{
    // Zero stands for "no usable time" in the result as well, and referenceDifference rejects a
    // reference on it.
    if (run.Status != 1 || run.MicroStart == 0 || run.MicroFinish == 0)
        return 0;
    const int ms = RunElapsedAtPrecision(run, 2);
    return ms > 0 ? ms : 0;
}

// The backup value of a run that the set compares or corrects: the backup
// elapsed time (ms) or the backup start or finish time of day as stored (µs).
int64_t backupValueOf(const TimeType& run, const EETDataType& set)
{
    switch (set.EETType) {
    case EETElapsedTime: return backupElapsedMs(run, set.SourceNum, set.InputData);
    case EETStartTime: return backupValue(run, set.SourceNum, 1);
    case EETFinishTime: return backupValue(run, set.SourceNum, 2);
    default: return 0;
    }
}

// The difference of one reference run; false when the reference does not count.
bool referenceDifference(const TimeType& run, const EETDataType& set, int64_t& diff)
{
    diff = 0;
    switch (set.EETType) {
    case EETElapsedTime: {
        const int64_t backup = backupElapsedMs(run, set.SourceNum, set.InputData);
        const int64_t electronic = electronicElapsedMs(run);
        if (backup == 0 || electronic == 0)
            return false;
        diff = CheckedSub(backup, electronic);
        return true;
    }
    case EETStartTime:
    case EETFinishTime: {
        const int field = set.EETType == EETStartTime ? 1 : 2;
        const int64_t backup = backupValue(run, set.SourceNum, field);
        const int64_t electronic = set.EETType == EETStartTime ? run.MicroStart : run.MicroFinish;
        // A zero on either side means no time was recorded. Cutting each side before subtracting
        // can change the result: 36,000,123,456 and 36,000,001,299 give 1222 ten-thousandths, or
        // 122,200 µs, although the raw difference is only 122,157.
        if (backup == 0 || electronic == 0)
            return false;
        // Both sides cut to ten-thousandths of a second first.
        diff = CheckedMul(CheckedSub(backup / 100, electronic / 100), 100);
        return true;
    }
    default: return false;
    }
}

}  // namespace

CalcEETType& EETResult()
{
    static CalcEETType result;
    return result;
}

// A wrong source or field has no value a reference could point to, so the ERangeError reaches the
// caller.
int64_t& EETBackupField(TimeType& run, int source, int field) { return backupField(run, source, field); }

int64_t EETBackupValue(const TimeType& run, int source, int field)
{
    try {
        return backupValue(run, source, field);
    }
    LOG_CATCH(Unit, 101)
    return 0;
}

int64_t EETBackupElapsedMs(const TimeType& run, int source, int inputData)
{
    try {
        return backupElapsedMs(run, source, inputData);
    }
    LOG_CATCH(Unit, 102)
    return 0;
}

int64_t EETElectronicElapsedMs(const TimeType& run)
{
    try {
        return electronicElapsedMs(run);
    }
    LOG_CATCH(Unit, 103)
    return 0;
}

int64_t EETAverageOfTotal(int64_t total, int eetType)
{
    if (eetType == EETElapsedTime) {
        // Dividing by 100 and multiplying by 10 gives a tenth of the total, cut to hundredths; the
        // remainder decides the rounding. A total of 1250 ms gives 120 with remainder 50, so 130.
        // Division and remainder go toward zero in C++, hence the separate negative case: -1250
        // gives -130.
        int64_t average = (total / 100) * 10;
        if (total >= 0 && total % 100 >= 50)
            average += 10;
        if (total < 0 && total % 100 <= -50)
            average -= 10;
        return average;
    }
    int64_t average = total / 10;
    // This digit of the total is the tens digit of the average, which decides the rounding to 100
    // µs. A total of 122,500 gives 12,250 and r = 5, so 100 is added and the last line cuts 12,350
    // to 12,300.
    const int64_t r = (total / 100) % 10;
    if (total >= 0 && r >= 5)
        average += 100;
    if (total < 0 && r <= -5)
        average -= 100;
    return (average / 100) * 100;
}

QString EETDiffText(int64_t value, int eetType)
{
    return eetType == EETElapsedTime ? SignedTimeDiffText(value) : SignedMicroDiffText(value);
}

int64_t EETPresentValue(const TimeType& run, int eetType)
{
    try {
        switch (eetType) {
        case EETElapsedTime: return electronicElapsedMs(run);
        case EETStartTime: return run.MicroStart;
        case EETFinishTime: return run.MicroFinish;
        default: return 0;
        }
    }
    LOG_CATCH(Unit, 104)
    return 0;
}

void CalcEET(int EETnum)
{
    CalcEETType& result = EETResult();
    // Cleared before any check, so every early return leaves an invalid, empty result and nothing
    // from the previous set.
    result = CalcEETType{};
    try {
        if (EETnum < 1 || EETnum > 10)
            return;
        const SexType& half = CurrentHalf();
        const EETDataType& set = half.NonComp.EETData[EETnum];
        if (!IsRunIndexAllowed(set.EETrun))
            return;
        if (set.SourceNum != EETSourceHand && set.SourceNum != EETSourceSystemB)
            return;
        // EETrun counts from 0 but Time from 1, so EETrun 0 reads Time[1]. The check above takes
        // the number as stored.
        const int run = set.EETrun + 1;

        int counted = 0;
        int64_t total = 0;
        for (int i = 1; i <= 10; ++i) {
            // A failure with one reference is logged and the loop goes on, so the others still
            // show their differences; the failed one is not counted.
            try {
                int index = 0;
                if (set.GoodComp[i].isEmpty() || !FindCompetitorByBib(half, set.GoodComp[i], index))
                    continue;
                int64_t diff = 0;
                if (!referenceDifference(half.Comps[index].Time[run], set, diff))
                    continue;
                // The sum and the text, which may raise, are made before anything is stored, so a
                // failing reference leaves no half-filled entry and does not alter the total.
                const int64_t newTotal = CheckedAdd(total, diff);
                const QString text = EETDiffText(diff, set.EETType);
                result.GoodDiff[i] = diff;
                result.GoodDiffString[i] = text;
                total = newTotal;
                ++counted;
            }
            LOG_CATCH(Unit, 105)
        }
        // No EET from fewer than ten references.
        if (counted != 10)
            return;

        // Reached only with all ten counted, which the fixed division by ten in EETAverageOfTotal
        // relies on. With fewer, the differences found so far stay in the result while EETvalid
        // remains false.
        result.EETvalid = true;
        result.EETtot = total;
        result.EETtotString = EETDiffText(total, set.EETType);
        result.EETave = EETAverageOfTotal(total, set.EETType);
        result.EETaveString = EETDiffText(result.EETave, set.EETType);

        // All three places are tried whatever NumEETs says; an empty or unknown bib keeps its 0.
        for (int j = 1; j <= 3; ++j) {
            try {
                int index = 0;
                if (set.EETComp[j].isEmpty() || !FindCompetitorByBib(half, set.EETComp[j], index))
                    continue;
                const int64_t value = backupValueOf(half.Comps[index].Time[run], set);
                // The average is backup minus electronic, so subtracting it turns a backup value
                // into an electronic equivalent: 83,450 ms with an average of 130 gives 83,320. A
                // missing backup value is skipped, as it would otherwise yield the negated
                // average.
                if (value != 0)
                    result.EETtime[j] = CheckedSub(value, result.EETave);
            }
            LOG_CATCH(Unit, 106)
        }
    }
    LOG_CATCH(Unit, 107)
}
