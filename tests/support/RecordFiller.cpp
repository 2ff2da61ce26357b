/*
 * Fills race records field by field with what a FieldFiller hands out, while flags are set to true
 * directly. FillSex reaches furthest: it runs FillCompetitor for each entry of Comps and
 * HiddenComps it is asked for, then FillNonComp once, and stores the two counts last. One filler
 * goes by reference through these calls, so any state it keeps runs on from record to record, and
 * the order of the assignments then decides which value a field gets. FillTime stands apart: the
 * time records inside competitors and runs are filled by written-out copies of its steps, not by
 * calling it.
 */
#include "tests/support/RecordFiller.h"

// Sets every field of the records to a value that is not its zero value, so
// that a routine that forgets a field (a clear, a copy, a writer, a reader)
// shows up in a comparison. Keep it in step with core/RaceRecords.h.

void FillTime(TimeType& r, FieldFiller& b)
{
    // The cast sets the width the field keeps, so a number must still differ from zero after it:
    // in 32 bits 4294967296 would arrive as 0 and the field would look as if it had been
    // forgotten.
    r.Status = static_cast<int32_t>(b.Number());
    r.MicroStart = static_cast<int64_t>(b.Number());
    r.MicroFinish = static_cast<int64_t>(b.Number());
    // The arrays of these records count from 1 and size() itself is a valid index: with a size()
    // of 3 the loop writes elements 1, 2 and 3. The limit comes from the array, so a change of its
    // length needs no change here.
    for (int i0 = 1; i0 <= static_cast<int>(r.MicroInterval.size()); ++i0) {
        r.MicroInterval[i0] = static_cast<int64_t>(b.Number());
    }
    for (int i0 = 1; i0 <= static_cast<int>(r.MicroStartOfSpeed.size()); ++i0) {
        r.MicroStartOfSpeed[i0] = static_cast<int64_t>(b.Number());
    }
    for (int i0 = 1; i0 <= static_cast<int>(r.MicroEndOfSpeed.size()); ++i0) {
        r.MicroEndOfSpeed[i0] = static_cast<int64_t>(b.Number());
    }
    // A flag has only one value that is not its zero value, so flags bypass the filler. A flag
    // that a routine drops shows up as false, but two flags swapped with each other still compare
    // equal.
    r.FromEET = true;
    r.GateNumber = static_cast<int32_t>(b.Number());
    r.DSQRule = b.Text(QStringLiteral("DSQRule"));
    r.DSQGateJudge = b.Text(QStringLiteral("DSQGateJudge"));
    r.DSQNote = b.Text(QStringLiteral("DSQNote"));
    r.SystemStart = static_cast<int32_t>(b.Number());
    r.StartSequence = static_cast<int32_t>(b.Number());
    r.FinishSequence = static_cast<int32_t>(b.Number());
    r.AssStart = static_cast<int32_t>(b.Number());
    r.Alt1Start = static_cast<int64_t>(b.Number());
    r.Alt1Fini = static_cast<int64_t>(b.Number());
    // Drawn like its neighbours, not worked out as Alt1Fini minus Alt1Start. A filled record is
    // made for comparing fields; its times do not add up, and a routine that recalculates the
    // elapsed time will usually change it.
    r.Alt1Elapsed = static_cast<int64_t>(b.Number());
    r.Alt2Start = static_cast<int64_t>(b.Number());
    r.Alt2Fini = static_cast<int64_t>(b.Number());
    r.Alt2Elapsed = static_cast<int64_t>(b.Number());
    // The label is a fixed string: i0 inside the quotes is not replaced by the index, so each
    // element asks for its text with the same words. Any difference between two elements has to
    // come from the filler itself.
    for (int i0 = 1; i0 <= static_cast<int>(r.Audit.size()); ++i0) {
        r.Audit[i0] = b.Text(QStringLiteral("Audit[i0]"));
    }
    r.TeleGate = static_cast<int32_t>(b.Number());
    r.TeleJump = static_cast<int32_t>(b.Number());
}

// Fills one competitor in place. Apart from the array sizes it reads nothing from r, so what the
// filled fields held before does not matter. A field added to the competitor record needs its own
// line here; without one it keeps its old value and a routine that forgets it goes unnoticed.
void FillCompetitor(CompetitorType& r, FieldFiller& b)
{
    r.Bib = b.Text(QStringLiteral("Bib"));
    r.StartNumber = b.Text(QStringLiteral("StartNumber"));
    r.Name = b.Text(QStringLiteral("Name"));
    r.USSANumber = b.Text(QStringLiteral("USSANumber"));
    r.FISNumber = b.Text(QStringLiteral("FISNumber"));
    r.CompClass = b.Text(QStringLiteral("CompClass"));
    r.Team = b.Text(QStringLiteral("Team"));
    r.YearOfBirth = static_cast<int32_t>(b.Number());
    // Each element is drawn separately, so that a routine which copies just the first one, or
    // stops one short of the end, leaves a difference behind.
    for (int i0 = 1; i0 <= static_cast<int>(r.UssaPoints.size()); ++i0) {
        r.UssaPoints[i0] = static_cast<int32_t>(b.Number());
    }
    for (int i0 = 1; i0 <= static_cast<int>(r.FisPoints.size()); ++i0) {
        r.FisPoints[i0] = static_cast<int32_t>(b.Number());
    }
    r.Disabled = true;
    // The steps of FillTime written out again for each element of Time. A field added to the time
    // record therefore has to be added in three places: in FillTime, in this loop and in the
    // ForunnerTimes loop of FillNonComp.
    for (int i0 = 1; i0 <= static_cast<int>(r.Time.size()); ++i0) {
        r.Time[i0].Status = static_cast<int32_t>(b.Number());
        r.Time[i0].MicroStart = static_cast<int64_t>(b.Number());
        r.Time[i0].MicroFinish = static_cast<int64_t>(b.Number());
        // The limit is the size of the array inside this very element, with i0 choosing the time
        // record and i1 the place within it. Using i0 for both would write one interval per record
        // and leave the others untouched.
        for (int i1 = 1; i1 <= static_cast<int>(r.Time[i0].MicroInterval.size()); ++i1) {
            r.Time[i0].MicroInterval[i1] = static_cast<int64_t>(b.Number());
        }
        for (int i1 = 1; i1 <= static_cast<int>(r.Time[i0].MicroStartOfSpeed.size()); ++i1) {
            r.Time[i0].MicroStartOfSpeed[i1] = static_cast<int64_t>(b.Number());
        }
        for (int i1 = 1; i1 <= static_cast<int>(r.Time[i0].MicroEndOfSpeed.size()); ++i1) {
            r.Time[i0].MicroEndOfSpeed[i1] = static_cast<int64_t>(b.Number());
        }
        r.Time[i0].FromEET = true;
        r.Time[i0].GateNumber = static_cast<int32_t>(b.Number());
        r.Time[i0].DSQRule = b.Text(QStringLiteral("DSQRule"));
        r.Time[i0].DSQGateJudge = b.Text(QStringLiteral("DSQGateJudge"));
        r.Time[i0].DSQNote = b.Text(QStringLiteral("DSQNote"));
        r.Time[i0].SystemStart = static_cast<int32_t>(b.Number());
        r.Time[i0].StartSequence = static_cast<int32_t>(b.Number());
        r.Time[i0].FinishSequence = static_cast<int32_t>(b.Number());
        r.Time[i0].AssStart = static_cast<int32_t>(b.Number());
        r.Time[i0].Alt1Start = static_cast<int64_t>(b.Number());
        r.Time[i0].Alt1Fini = static_cast<int64_t>(b.Number());
        r.Time[i0].Alt1Elapsed = static_cast<int64_t>(b.Number());
        r.Time[i0].Alt2Start = static_cast<int64_t>(b.Number());
        r.Time[i0].Alt2Fini = static_cast<int64_t>(b.Number());
        r.Time[i0].Alt2Elapsed = static_cast<int64_t>(b.Number());
        // The label reads Audit[i1] here, where FillTime passes Audit[i0] for the same field. With
        // a filler that puts the label into its text the two routines give different texts, so
        // their results should not be compared with each other.
        for (int i1 = 1; i1 <= static_cast<int>(r.Time[i0].Audit.size()); ++i1) {
            r.Time[i0].Audit[i1] = b.Text(QStringLiteral("Audit[i1]"));
        }
        r.Time[i0].TeleGate = static_cast<int32_t>(b.Number());
        r.Time[i0].TeleJump = static_cast<int32_t>(b.Number());
    }
    r.AmountPaid = static_cast<int32_t>(b.Number());
    r.Notes = b.Text(QStringLiteral("Notes"));
    r.LicenceFulfilled = true;
    r.ClassSortKey = static_cast<int32_t>(b.Number());
    r.SnowSeed = true;
    r.ClubQuota = b.Text(QStringLiteral("ClubQuota"));
    // Three levels deep: round, run, score. With sizes of 2, 3 and 5, for example, this draws 2 *
    // 3 * 5 = 30 scores and 2 * 3 = 6 statuses, each status right after the scores of its own run.
    for (int i0 = 1; i0 <= static_cast<int>(r.HalfPRound.size()); ++i0) {
        for (int i1 = 1; i1 <= static_cast<int>(r.HalfPRound[i0].Run.size()); ++i1) {
            for (int i2 = 1; i2 <= static_cast<int>(r.HalfPRound[i0].Run[i1].Score.size()); ++i2) {
                // Only the low 16 bits are kept: 65537 is stored as 1, and 65536 would be stored
                // as 0.
                r.HalfPRound[i0].Run[i1].Score[i2] = static_cast<uint16_t>(b.Number());
            }
            // The narrowest number in the record, with 8 bits: 300 is stored as 44, and any
            // multiple of 256 as 0. The more numbers are drawn before this point from a filler
            // that counts up, the sooner that limit matters.
            r.HalfPRound[i0].Run[i1].Status = static_cast<uint8_t>(b.Number());
        }
    }
    r.SnowboardPreQ = true;
    for (int i0 = 1; i0 <= static_cast<int>(r.BXRound.size()); ++i0) {
        r.BXRound[i0].Heat = static_cast<uint16_t>(b.Number());
        r.BXRound[i0].Rank = static_cast<uint16_t>(b.Number());
    }
    // The points arrays that follow each get a loop of their own with their own size(), so none of
    // them relies on another having the same length. Merging two loops would be right only while
    // both lengths agree.
    for (int i0 = 1; i0 <= static_cast<int>(r.XCPoints.size()); ++i0) {
        r.XCPoints[i0] = static_cast<int32_t>(b.Number());
    }
    for (int i0 = 1; i0 <= static_cast<int>(r.XCFISPoints.size()); ++i0) {
        r.XCFISPoints[i0] = static_cast<int32_t>(b.Number());
    }
    for (int i0 = 1; i0 <= static_cast<int>(r.FreestylePoints.size()); ++i0) {
        r.FreestylePoints[i0] = static_cast<int32_t>(b.Number());
    }
    for (int i0 = 1; i0 <= static_cast<int>(r.FreestyleFISPoints.size()); ++i0) {
        r.FreestyleFISPoints[i0] = static_cast<int32_t>(b.Number());
    }
    for (int i0 = 1; i0 <= static_cast<int>(r.SBPoints.size()); ++i0) {
        r.SBPoints[i0] = static_cast<int32_t>(b.Number());
    }
    for (int i0 = 1; i0 <= static_cast<int>(r.SBFISPoints.size()); ++i0) {
        r.SBFISPoints[i0] = static_cast<int32_t>(b.Number());
    }
    // One character, taken as the filler gives it, as is RaceLevel in FillNonComp. Nothing here
    // limits it to letters that mean something to the program, so a routine that checks or
    // translates the letter may not give it back unchanged.
    r.MastersSex = b.Letter();
    r.Distance = static_cast<int32_t>(b.Number());
    r.XCSeed = b.Text(QStringLiteral("XCSeed"));
    r.BracketPosition = static_cast<int32_t>(b.Number());
    r.TTRGR = b.Text(QStringLiteral("TTRGR"));
    r.TTRNationality = b.Text(QStringLiteral("TTRNationality"));
    r.TTRSponsor = b.Text(QStringLiteral("TTRSponsor"));
    r.TTRBirthdate = b.Text(QStringLiteral("TTRBirthdate"));
    r.TTRID = b.Text(QStringLiteral("TTRID"));
    r.CompID = static_cast<int32_t>(b.Number());
    // Drawn as a plain number and not read from a clock, so this function itself brings in nothing
    // that differs between two runs of a test.
    r.ChangeStamp = static_cast<int64_t>(b.Number());
    for (int i0 = 1; i0 <= static_cast<int>(r.Custom.size()); ++i0) {
        r.Custom[i0] = b.Text(QStringLiteral("Custom[i0]"));
    }
    for (int i0 = 1; i0 <= static_cast<int>(r.XRef.size()); ++i0) {
        r.XRef[i0] = b.Text(QStringLiteral("XRef[i0]"));
    }
    r.USCSAClass = b.Text(QStringLiteral("USCSAClass"));
    r.USCSANumber = b.Text(QStringLiteral("USCSANumber"));
    r.USCSACounts = true;
    r.TeamTime = static_cast<int32_t>(b.Number());
    // The name sounds like a flag, but the field is a 32-bit number and gets a drawn value, unlike
    // the true given to CountsForTeam. A routine that reduces it to yes or no will change any
    // value other than 0 and 1.
    r.TeamTimeValid = static_cast<int32_t>(b.Number());
    r.TeamPoints = static_cast<int32_t>(b.Number());
    r.TeamTotal = static_cast<int32_t>(b.Number());
    r.TeamRank = static_cast<int32_t>(b.Number());
    r.CountsForTeam = true;
    r.ScoringTeam = b.Text(QStringLiteral("ScoringTeam"));
    r.ParaClass = b.Text(QStringLiteral("ParaClass"));
    r.ParaGuide = b.Text(QStringLiteral("ParaGuide"));
    r.ParaGuideFISNum = b.Text(QStringLiteral("ParaGuideFISNum"));
    r.ParaGuideNation = b.Text(QStringLiteral("ParaGuideNation"));
    r.ParaFactor = static_cast<int32_t>(b.Number());
    r.QVID = b.Text(QStringLiteral("QVID"));
    r.QVLoginID = static_cast<int32_t>(b.Number());
}

// Fills the part of a race that belongs to no single competitor, in the order Header, Officials,
// RunData, FFactors, RTData, FISLiveData, EETData and Notes. Small records that occur many times,
// such as the one with Name, MemberType and USSANum, are written out at each place, so a field
// added to one of them needs a line at each of those places too.
void FillNonComp(NonCompType& r, FieldFiller& b)
{
    r.Header.Country = b.Text(QStringLiteral("Country"));
    r.Header.GoverningBody = b.Text(QStringLiteral("GoverningBody"));
    r.Header.LGB = b.Text(QStringLiteral("LGB"));
    r.Header.ClubName = b.Text(QStringLiteral("ClubName"));
    r.Header.SkiAreaName = b.Text(QStringLiteral("SkiAreaName"));
    r.Header.Division = b.Text(QStringLiteral("Division"));
    r.Header.State = b.Text(QStringLiteral("State"));
    r.Header.TimingEquipment = b.Text(QStringLiteral("TimingEquipment"));
    r.Header.RaceName = b.Text(QStringLiteral("RaceName"));
    r.Header.USSARaceCode = b.Text(QStringLiteral("USSARaceCode"));
    r.Header.USSARaceCodeF = b.Text(QStringLiteral("USSARaceCodeF"));
    r.Header.NumIntervals = static_cast<int32_t>(b.Number());
    // A drawn number, not the size of the arrays filled below. Code that takes it as a loop limit
    // over STLength or its neighbours can run past their end, so set it to a fitting value before
    // giving the record to such code.
    r.Header.STData.STNumSTs = static_cast<int32_t>(b.Number());
    for (int i0 = 1; i0 <= static_cast<int>(r.Header.STData.STLength.size()); ++i0) {
        r.Header.STData.STLength[i0] = static_cast<int32_t>(b.Number());
    }
    r.Header.STData.STDistanceUnits = static_cast<int32_t>(b.Number());
    for (int i0 = 1; i0 <= static_cast<int>(r.Header.STData.STDescription.size()); ++i0) {
        r.Header.STData.STDescription[i0] = b.Text(QStringLiteral("STDescription[i0]"));
    }
    r.Header.STData.STSpeedUnits = static_cast<int32_t>(b.Number());
    for (int i0 = 1; i0 <= static_cast<int>(r.Header.STData.STMinTime.size()); ++i0) {
        r.Header.STData.STMinTime[i0] = static_cast<int32_t>(b.Number());
    }
    for (int i0 = 1; i0 <= static_cast<int>(r.Header.STData.STMinSpeed.size()); ++i0) {
        r.Header.STData.STMinSpeed[i0] = static_cast<int32_t>(b.Number());
    }
    for (int i0 = 1; i0 <= static_cast<int>(r.Header.STData.STMaxSpeed.size()); ++i0) {
        r.Header.STData.STMaxSpeed[i0] = static_cast<int32_t>(b.Number());
    }
    // Drawn with Real, as are StartTime in each run and RTDate and RTTime further down. Nothing
    // here ties the value to a sensible calendar date, so a routine that formats and parses it
    // again may round it or refuse it.
    r.Header.RaceDate = b.Real();
    r.Header.RaceType = static_cast<int32_t>(b.Number());
    r.Header.RaceLevel = b.Letter();
    r.Header.RaceFee = static_cast<int32_t>(b.Number());
    r.Header.RaceLocation = b.Text(QStringLiteral("RaceLocation"));
    r.Header.SCRaceLocation = b.Text(QStringLiteral("SCRaceLocation"));
    r.Header.StartElev = static_cast<int32_t>(b.Number());
    r.Header.FinishElev = static_cast<int32_t>(b.Number());
    r.Header.CrsLength = static_cast<int32_t>(b.Number());
    // The SC fields repeat the names of the three fields before them but are drawn separately.
    // With a filler that does not repeat itself, a routine that mixes up CrsLength and SCCrsLength
    // shows up.
    r.Header.SCStartElev = static_cast<int32_t>(b.Number());
    r.Header.SCFinishElev = static_cast<int32_t>(b.Number());
    r.Header.SCCrsLength = static_cast<int32_t>(b.Number());
    r.Header.Weather = b.Text(QStringLiteral("Weather"));
    r.Header.Snow = b.Text(QStringLiteral("Snow"));
    r.Header.StartTemp = static_cast<int32_t>(b.Number());
    r.Header.FinishTemp = static_cast<int32_t>(b.Number());
    r.Header.NumRuns = static_cast<int32_t>(b.Number());
    r.Header.FisRaceCode = b.Text(QStringLiteral("FisRaceCode"));
    r.Header.NumInTopSeed = static_cast<int32_t>(b.Number());
    r.Header.NumToReverse = static_cast<int32_t>(b.Number());
    r.Header.ScoredRace = true;
    r.Header.USSAAppPenalty = static_cast<int32_t>(b.Number());
    r.Header.FISAppPenalty = static_cast<int32_t>(b.Number());
    r.Header.NumQual2ndRun = static_cast<int32_t>(b.Number());
    // Snowboard, XC, Masters, Freestyle, TelemarkEvent, ParaEvent and the other kinds of event all
    // end up true together, which no plain race would have. Code that branches on them takes
    // whichever branch it tests first, so a test of one kind has to clear the others after
    // filling.
    r.Header.Snowboard = true;
    r.Header.SnowboardLevel = static_cast<int32_t>(b.Number());
    r.Header.SnowboardRounds = static_cast<int32_t>(b.Number());
    r.Header.SnowboardCurrentRound = static_cast<int32_t>(b.Number());
    r.Header.SnowboardNumJudges = static_cast<int32_t>(b.Number());
    r.Header.SnowboardNumBest = static_cast<int32_t>(b.Number());
    r.Header.SnowboardBestOf = static_cast<int32_t>(b.Number());
    r.Header.SnowboardOverwritePtsRange = true;
    r.Header.SnowboardOverwriteMaxPts = static_cast<int32_t>(b.Number());
    r.Header.SnowboardOverwriteMinPts = static_cast<int32_t>(b.Number());
    // Each judge asks for its texts with the same three labels, and so do the head judge, the
    // jury, the officials, the course setters and the forerunners. The label alone does not tell
    // whose name a text is.
    for (int i0 = 1; i0 <= static_cast<int>(r.Header.HalfPJudge.size()); ++i0) {
        r.Header.HalfPJudge[i0].Name = b.Text(QStringLiteral("Name"));
        r.Header.HalfPJudge[i0].MemberType = b.Text(QStringLiteral("MemberType"));
        r.Header.HalfPJudge[i0].USSANum = b.Text(QStringLiteral("USSANum"));
    }
    for (int i0 = 1; i0 <= static_cast<int>(r.Header.HalfPJudgeFunction.size()); ++i0) {
        r.Header.HalfPJudgeFunction[i0] = b.Text(QStringLiteral("HalfPJudgeFunction[i0]"));
    }
    r.Header.HalfPHeadJudge.Name = b.Text(QStringLiteral("Name"));
    r.Header.HalfPHeadJudge.MemberType = b.Text(QStringLiteral("MemberType"));
    r.Header.HalfPHeadJudge.USSANum = b.Text(QStringLiteral("USSANum"));
    r.Header.HalfPInclination = static_cast<int32_t>(b.Number());
    r.Header.HalfPLength = static_cast<int32_t>(b.Number());
    r.Header.HalfPWidth = static_cast<int32_t>(b.Number());
    r.Header.BXNumberInHeat = static_cast<int32_t>(b.Number());
    r.Header.BXNumberAdvance = static_cast<int32_t>(b.Number());
    r.Header.BXConsolationHeat = true;
    r.Header.XC = true;
    r.Header.XCRaceType = static_cast<int32_t>(b.Number());
    r.Header.XCHD = static_cast<int32_t>(b.Number());
    r.Header.XCMC = static_cast<int32_t>(b.Number());
    r.Header.XCTC = static_cast<int32_t>(b.Number());
    // The jury has its own size() and is filled to its end, whatever XC or XCRaceType say: no
    // field in this function depends on the value of another.
    for (int i0 = 1; i0 <= static_cast<int>(r.Header.XCJury.size()); ++i0) {
        r.Header.XCJury[i0].Name = b.Text(QStringLiteral("Name"));
        r.Header.XCJury[i0].MemberType = b.Text(QStringLiteral("MemberType"));
        r.Header.XCJury[i0].USSANum = b.Text(QStringLiteral("USSANum"));
    }
    r.Header.XCClassic = true;
    r.Header.XCDistance = b.Text(QStringLiteral("XCDistance"));
    r.Header.Masters = true;
    r.Header.ExtraLineForReport = b.Text(QStringLiteral("ExtraLineForReport"));
    r.Header.PGSHowQualify = static_cast<int32_t>(b.Number());
    r.Header.PGSNumQualify = static_cast<int32_t>(b.Number());
    r.Header.PGSPSL = static_cast<int32_t>(b.Number());
    r.Header.SSJumps = static_cast<int32_t>(b.Number());
    r.Header.SSRails = static_cast<int32_t>(b.Number());
    r.Header.SSOPtionsRail = static_cast<int32_t>(b.Number());
    r.Header.SSRailOne = static_cast<int32_t>(b.Number());
    r.Header.SSRailTwo = static_cast<int32_t>(b.Number());
    r.Header.SSRailThree = static_cast<int32_t>(b.Number());
    r.Header.SSOptionsTable = b.Text(QStringLiteral("SSOptionsTable"));
    r.Header.HalfPAverage = true;
    r.Header.HalfPDropHiLow = true;
    r.Header.TTR = true;
    r.Header.SwapSnowboardFreeski = true;
    r.Header.BXBest = true;
    r.Header.SCEventOne = b.Text(QStringLiteral("SCEventOne"));
    r.Header.SCEventTwo = b.Text(QStringLiteral("SCEventTwo"));
    r.Header.USCSAEvent = true;
    r.Header.TelemarkEvent = true;
    r.Header.ParaEvent = true;
    r.Header.USCSARaceCode = b.Text(QStringLiteral("USCSARaceCode"));
    r.Header.USCSARaceType = b.Text(QStringLiteral("USCSARaceType"));
    r.Header.Freestyle = true;
    for (int i0 = 1; i0 <= static_cast<int>(r.Header.GraphicName.size()); ++i0) {
        r.Header.GraphicName[i0] = b.Text(QStringLiteral("GraphicName[i0]"));
    }
    // Each element becomes true, so an element that was missed shows up as false, while elements
    // copied to the wrong place do not. For those, only the names in GraphicName can tell the
    // places apart.
    for (int i0 = 1; i0 <= static_cast<int>(r.Header.GraphicChecked.size()); ++i0) {
        r.Header.GraphicChecked[i0] = true;
    }
    // Not tied to the number of entries filled in the next loop, which goes by ACAOfficial.size().
    // The whole array is filled even where this count is smaller, so entries beyond the count hold
    // values as well.
    r.Header.NumACAOfficials = static_cast<int32_t>(b.Number());
    for (int i0 = 1; i0 <= static_cast<int>(r.Header.ACAOfficial.size()); ++i0) {
        r.Header.ACAOfficial[i0].Role = b.Text(QStringLiteral("Role"));
        r.Header.ACAOfficial[i0].Last = b.Text(QStringLiteral("Last"));
        r.Header.ACAOfficial[i0].First = b.Text(QStringLiteral("First"));
        r.Header.ACAOfficial[i0].Nation = b.Text(QStringLiteral("Nation"));
        r.Header.ACAOfficial[i0].ACANum = b.Text(QStringLiteral("ACANum"));
    }
    // From here to PacketAssembler the officials are ten separate members, not an array, so each
    // is written out: three texts apiece, thirty in all. A new post needs its own three lines, as
    // no loop would pick it up.
    r.Officials.TD.Name = b.Text(QStringLiteral("Name"));
    r.Officials.TD.MemberType = b.Text(QStringLiteral("MemberType"));
    r.Officials.TD.USSANum = b.Text(QStringLiteral("USSANum"));
    r.Officials.Ref.Name = b.Text(QStringLiteral("Name"));
    r.Officials.Ref.MemberType = b.Text(QStringLiteral("MemberType"));
    r.Officials.Ref.USSANum = b.Text(QStringLiteral("USSANum"));
    r.Officials.AsstRef.Name = b.Text(QStringLiteral("Name"));
    r.Officials.AsstRef.MemberType = b.Text(QStringLiteral("MemberType"));
    r.Officials.AsstRef.USSANum = b.Text(QStringLiteral("USSANum"));
    r.Officials.ChiefOfRace.Name = b.Text(QStringLiteral("Name"));
    r.Officials.ChiefOfRace.MemberType = b.Text(QStringLiteral("MemberType"));
    r.Officials.ChiefOfRace.USSANum = b.Text(QStringLiteral("USSANum"));
    r.Officials.ChiefOfCrs.Name = b.Text(QStringLiteral("Name"));
    r.Officials.ChiefOfCrs.MemberType = b.Text(QStringLiteral("MemberType"));
    r.Officials.ChiefOfCrs.USSANum = b.Text(QStringLiteral("USSANum"));
    r.Officials.StartRef.Name = b.Text(QStringLiteral("Name"));
    r.Officials.StartRef.MemberType = b.Text(QStringLiteral("MemberType"));
    r.Officials.StartRef.USSANum = b.Text(QStringLiteral("USSANum"));
    r.Officials.FinishRef.Name = b.Text(QStringLiteral("Name"));
    r.Officials.FinishRef.MemberType = b.Text(QStringLiteral("MemberType"));
    r.Officials.FinishRef.USSANum = b.Text(QStringLiteral("USSANum"));
    r.Officials.RaceAdmin.Name = b.Text(QStringLiteral("Name"));
    r.Officials.RaceAdmin.MemberType = b.Text(QStringLiteral("MemberType"));
    r.Officials.RaceAdmin.USSANum = b.Text(QStringLiteral("USSANum"));
    r.Officials.ChiefOfTC.Name = b.Text(QStringLiteral("Name"));
    r.Officials.ChiefOfTC.MemberType = b.Text(QStringLiteral("MemberType"));
    r.Officials.ChiefOfTC.USSANum = b.Text(QStringLiteral("USSANum"));
    r.Officials.PacketAssembler.Name = b.Text(QStringLiteral("Name"));
    r.Officials.PacketAssembler.MemberType = b.Text(QStringLiteral("MemberType"));
    r.Officials.PacketAssembler.USSANum = b.Text(QStringLiteral("USSANum"));
    // The course setters are an array, unlike the posts above, so a longer array is covered
    // without a change here.
    for (int i0 = 1; i0 <= static_cast<int>(r.Officials.CrsSetter.size()); ++i0) {
        r.Officials.CrsSetter[i0].Name = b.Text(QStringLiteral("Name"));
        r.Officials.CrsSetter[i0].MemberType = b.Text(QStringLiteral("MemberType"));
        r.Officials.CrsSetter[i0].USSANum = b.Text(QStringLiteral("USSANum"));
    }
    r.Officials.PacketAssemblerPhone = b.Text(QStringLiteral("PacketAssemblerPhone"));
    r.Officials.TDFISNumber = b.Text(QStringLiteral("TDFISNumber"));
    // For each run the forerunners come first, then their times, then the fields of the run
    // itself. i0 stays the run throughout, i1 counts within it, and i2 is used only inside a
    // forerunner's time.
    for (int i0 = 1; i0 <= static_cast<int>(r.RunData.size()); ++i0) {
        for (int i1 = 1; i1 <= static_cast<int>(r.RunData[i0].Forunner.size()); ++i1) {
            r.RunData[i0].Forunner[i1].Name = b.Text(QStringLiteral("Name"));
            r.RunData[i0].Forunner[i1].MemberType = b.Text(QStringLiteral("MemberType"));
            r.RunData[i0].Forunner[i1].USSANum = b.Text(QStringLiteral("USSANum"));
        }
        // A loop apart from the one over Forunner, since the two arrays are measured separately.
        // Its body is the third copy of the steps in FillTime and has to follow any change made
        // there or in FillCompetitor.
        for (int i1 = 1; i1 <= static_cast<int>(r.RunData[i0].ForunnerTimes.size()); ++i1) {
            r.RunData[i0].ForunnerTimes[i1].Status = static_cast<int32_t>(b.Number());
            r.RunData[i0].ForunnerTimes[i1].MicroStart = static_cast<int64_t>(b.Number());
            r.RunData[i0].ForunnerTimes[i1].MicroFinish = static_cast<int64_t>(b.Number());
            for (int i2 = 1; i2 <= static_cast<int>(r.RunData[i0].ForunnerTimes[i1].MicroInterval.size()); ++i2) {
                r.RunData[i0].ForunnerTimes[i1].MicroInterval[i2] = static_cast<int64_t>(b.Number());
            }
            for (int i2 = 1; i2 <= static_cast<int>(r.RunData[i0].ForunnerTimes[i1].MicroStartOfSpeed.size()); ++i2) {
                r.RunData[i0].ForunnerTimes[i1].MicroStartOfSpeed[i2] = static_cast<int64_t>(b.Number());
            }
            for (int i2 = 1; i2 <= static_cast<int>(r.RunData[i0].ForunnerTimes[i1].MicroEndOfSpeed.size()); ++i2) {
                r.RunData[i0].ForunnerTimes[i1].MicroEndOfSpeed[i2] = static_cast<int64_t>(b.Number());
            }
            r.RunData[i0].ForunnerTimes[i1].FromEET = true;
            r.RunData[i0].ForunnerTimes[i1].GateNumber = static_cast<int32_t>(b.Number());
            r.RunData[i0].ForunnerTimes[i1].DSQRule = b.Text(QStringLiteral("DSQRule"));
            r.RunData[i0].ForunnerTimes[i1].DSQGateJudge = b.Text(QStringLiteral("DSQGateJudge"));
            r.RunData[i0].ForunnerTimes[i1].DSQNote = b.Text(QStringLiteral("DSQNote"));
            r.RunData[i0].ForunnerTimes[i1].SystemStart = static_cast<int32_t>(b.Number());
            r.RunData[i0].ForunnerTimes[i1].StartSequence = static_cast<int32_t>(b.Number());
            r.RunData[i0].ForunnerTimes[i1].FinishSequence = static_cast<int32_t>(b.Number());
            r.RunData[i0].ForunnerTimes[i1].AssStart = static_cast<int32_t>(b.Number());
            r.RunData[i0].ForunnerTimes[i1].Alt1Start = static_cast<int64_t>(b.Number());
            r.RunData[i0].ForunnerTimes[i1].Alt1Fini = static_cast<int64_t>(b.Number());
            r.RunData[i0].ForunnerTimes[i1].Alt1Elapsed = static_cast<int64_t>(b.Number());
            r.RunData[i0].ForunnerTimes[i1].Alt2Start = static_cast<int64_t>(b.Number());
            r.RunData[i0].ForunnerTimes[i1].Alt2Fini = static_cast<int64_t>(b.Number());
            r.RunData[i0].ForunnerTimes[i1].Alt2Elapsed = static_cast<int64_t>(b.Number());
            // The third spelling of this label, now with i2. As before, the text in the quotes is
            // fixed and the same for each element.
            for (int i2 = 1; i2 <= static_cast<int>(r.RunData[i0].ForunnerTimes[i1].Audit.size()); ++i2) {
                r.RunData[i0].ForunnerTimes[i1].Audit[i2] = b.Text(QStringLiteral("Audit[i2]"));
            }
            r.RunData[i0].ForunnerTimes[i1].TeleGate = static_cast<int32_t>(b.Number());
            r.RunData[i0].ForunnerTimes[i1].TeleJump = static_cast<int32_t>(b.Number());
        }
        // These fields belong to the run, so they stand after the inner loops and are drawn once
        // per run. Inside a loop over forerunners they would be overwritten on each turn, and
        // would stay unset for a run whose array is empty.
        r.RunData[i0].Homologation = b.Text(QStringLiteral("Homologation"));
        r.RunData[i0].StartTime = b.Real();
        r.RunData[i0].NumGates = static_cast<int32_t>(b.Number());
        r.RunData[i0].NumDirChanges = static_cast<int32_t>(b.Number());
        r.RunData[i0].MinimumTime = static_cast<int32_t>(b.Number());
        for (int i1 = 1; i1 <= static_cast<int>(r.RunData[i0].IntervalMinTime.size()); ++i1) {
            r.RunData[i0].IntervalMinTime[i1] = static_cast<int32_t>(b.Number());
        }
        r.RunData[i0].RefereeNote = b.Text(QStringLiteral("RefereeNote"));
        r.RunData[i0].RefereePublished = b.Text(QStringLiteral("RefereePublished"));
        r.RunData[i0].RefereeDeadline = b.Text(QStringLiteral("RefereeDeadline"));
    }
    // FFactors holds ten arrays, each with its own loop and size(), numbers and list names mixed.
    // The loops follow one another and do not nest, so the work is the sum of the ten sizes, not
    // their product.
    for (int i0 = 1; i0 <= static_cast<int>(r.FFactors.FNumber.size()); ++i0) {
        r.FFactors.FNumber[i0] = static_cast<int32_t>(b.Number());
    }
    for (int i0 = 1; i0 <= static_cast<int>(r.FFactors.USSAMaxSeed.size()); ++i0) {
        r.FFactors.USSAMaxSeed[i0] = static_cast<int32_t>(b.Number());
    }
    for (int i0 = 1; i0 <= static_cast<int>(r.FFactors.FISMaxSeed.size()); ++i0) {
        r.FFactors.FISMaxSeed[i0] = static_cast<int32_t>(b.Number());
    }
    for (int i0 = 1; i0 <= static_cast<int>(r.FFactors.CategoryAdder.size()); ++i0) {
        r.FFactors.CategoryAdder[i0] = static_cast<int32_t>(b.Number());
    }
    for (int i0 = 1; i0 <= static_cast<int>(r.FFactors.SeedListUsed.size()); ++i0) {
        r.FFactors.SeedListUsed[i0] = b.Text(QStringLiteral("SeedListUsed[i0]"));
    }
    for (int i0 = 1; i0 <= static_cast<int>(r.FFactors.XCSeedListUsed.size()); ++i0) {
        r.FFactors.XCSeedListUsed[i0] = b.Text(QStringLiteral("XCSeedListUsed[i0]"));
    }
    for (int i0 = 1; i0 <= static_cast<int>(r.FFactors.SBSeedListUsed.size()); ++i0) {
        r.FFactors.SBSeedListUsed[i0] = b.Text(QStringLiteral("SBSeedListUsed[i0]"));
    }
    for (int i0 = 1; i0 <= static_cast<int>(r.FFactors.XCFNumber.size()); ++i0) {
        r.FFactors.XCFNumber[i0] = static_cast<int32_t>(b.Number());
    }
    for (int i0 = 1; i0 <= static_cast<int>(r.FFactors.MastersSeedListUsed.size()); ++i0) {
        r.FFactors.MastersSeedListUsed[i0] = b.Text(QStringLiteral("MastersSeedListUsed[i0]"));
    }
    for (int i0 = 1; i0 <= static_cast<int>(r.FFactors.FreeskiSeedListUsed.size()); ++i0) {
        r.FFactors.FreeskiSeedListUsed[i0] = b.Text(QStringLiteral("FreeskiSeedListUsed[i0]"));
    }
    // A single text, unlike the list names above it, so it has no index and no loop.
    r.FFactors.ParaListUsed = b.Text(QStringLiteral("ParaListUsed"));
    r.RTData.RTCountry = b.Text(QStringLiteral("RTCountry"));
    r.RTData.RTState = b.Text(QStringLiteral("RTState"));
    r.RTData.RTResort = b.Text(QStringLiteral("RTResort"));
    r.RTData.RTRaceName = b.Text(QStringLiteral("RTRaceName"));
    r.RTData.RTRaceType = b.Text(QStringLiteral("RTRaceType"));
    r.RTData.RTSex = b.Text(QStringLiteral("RTSex"));
    r.RTData.RTDate = b.Real();
    r.RTData.RTTime = b.Real();
    r.RTData.RTRaceID = static_cast<int32_t>(b.Number());
    r.RTData.RTRaceKey = b.Text(QStringLiteral("RTRaceKey"));
    r.RTData.RTUserID = b.Text(QStringLiteral("RTUserID"));
    // Filler text like the other fields, and so is FISLivePassword below. A writer or reader that
    // leaves the passwords out on purpose will therefore differ in a full comparison, and the test
    // has to allow for that.
    r.RTData.RTPassword = b.Text(QStringLiteral("RTPassword"));
    r.RTData.RTLocationLogo = b.Text(QStringLiteral("RTLocationLogo"));
    r.RTData.RTRaceLogo = b.Text(QStringLiteral("RTRaceLogo"));
    r.RTData.RTDontSend = true;
    r.RTData.RTDisableChatter = true;
    r.RTData.RTHideTimes = static_cast<int32_t>(b.Number());
    r.FISLiveData.FISLiveSending = true;
    r.FISLiveData.FISLiveWhoRegistered = static_cast<int32_t>(b.Number());
    r.FISLiveData.FISLivePassword = b.Text(QStringLiteral("FISLivePassword"));
    // Each entry gets five numbers and then its two lists of texts. GoodComp and EETComp are
    // measured on the entry itself, so entry 2 is filled to the end of its own lists, whatever the
    // length of those in entry 1.
    for (int i0 = 1; i0 <= static_cast<int>(r.EETData.size()); ++i0) {
        // Drawn without regard to how many texts EETComp receives below, so it is no count of
        // them.
        r.EETData[i0].NumEETs = static_cast<int32_t>(b.Number());
        r.EETData[i0].EETrun = static_cast<int32_t>(b.Number());
        r.EETData[i0].SourceNum = static_cast<int32_t>(b.Number());
        r.EETData[i0].InputData = static_cast<int32_t>(b.Number());
        r.EETData[i0].EETType = static_cast<int32_t>(b.Number());
        for (int i1 = 1; i1 <= static_cast<int>(r.EETData[i0].GoodComp.size()); ++i1) {
            r.EETData[i0].GoodComp[i1] = b.Text(QStringLiteral("GoodComp[i1]"));
        }
        for (int i1 = 1; i1 <= static_cast<int>(r.EETData[i0].EETComp.size()); ++i1) {
            r.EETData[i0].EETComp[i1] = b.Text(QStringLiteral("EETComp[i1]"));
        }
    }
    for (int i0 = 1; i0 <= static_cast<int>(r.Notes.Page.size()); ++i0) {
        r.Notes.Page[i0] = b.Text(QStringLiteral("Page[i0]"));
    }
    // May point outside the pages filled above, as it is not limited to Page.size(). Choose a
    // valid page before handing the record to code that uses this as an index.
    r.Notes.CurrentPage = static_cast<int32_t>(b.Number());
}
// Fills one half of a race. Neither count is checked, so the caller must keep competitors within
// Comps and hidden within HiddenComps. With 2 and 1 it fills Comps[1], Comps[2] and
// HiddenComps[1], then NonComp, and stores 2 and 1 as the counts. Entries beyond the counts are
// left as they were, so start from a fresh record if those matter.
void FillSex(SexType& half, int competitors, int hidden, FieldFiller& b)
{
    // Counts from 1 like the other arrays; a count of 0 skips the loop and leaves Comps alone.
    for (int i = 1; i <= competitors; ++i)
        FillCompetitor(half.Comps[i], b);
    for (int i = 1; i <= hidden; ++i)
        FillCompetitor(half.HiddenComps[i], b);
    // Comes after the competitors, so with a filler that counts, the values in NonComp shift when
    // either count changes. Two halves filled with different counts then differ here as well.
    FillNonComp(half.NonComp, b);
    // The two counts are the real ones and not drawn numbers, because they have to match the
    // entries just filled: a routine that walks Comps up to NumberComps would otherwise miss
    // filled entries or reach untouched ones. With a count of 0 the field keeps its zero value, so
    // a routine that forgets it is not caught.
    half.NumberComps = competitors;
    half.NumberHidden = hidden;
}
