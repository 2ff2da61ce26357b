// The race header under the title block of a report's first page, its
// graphic fields, and the condensed lists' page header.

#include <cmath>

#include "core/CodeTables.h"
#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "reports/PrintReport.h"
#include "reports/ReportTexts.h"
#include "reports/ReportWording.h"

namespace {
// Builds the block that tells a reader which race a report covers, either as 80-column text lines
// or as named fields in model_. MakeReportHeader prints the title lines first, then picks one
// layout by event, combined or not, and text or graphics, and returns as soon as that layout is
// done. The graphics methods share one row numbering in model_: rows 11 to 13 for run 1, 14 to 16
// for run 2 and 17 to 19 for run 3. SetThreeRunInformationBlock calls
// GraphicsSetForerunnersAndCourseConditions and then writes the forerunner fields again for three
// runs. Everything is read from CurrentHalf(), so the wanted half must be current before a call,
// and run, judge and forerunner arrays are read from index 1.
const QString Unit = QStringLiteral("Print");

QString L(const QString& s) { return Language(s); }
// Counts from 1 to match the forerunner arrays: 1 gives A, 4 gives D. A 0 would give the character
// before A.
QString Letter(int i) { return QString(QChar(u'A' + i - 1)); }
QString N(int v) { return QString::number(v); }

// "g/d" with each count blank for 0, trimmed.
QString GatesText(const RunDataType& run)
{
    // 52 gates with 50 direction changes give "52/50". When both are 0 just the slash is left,
    // because each blank count is trimmed away.
    return IntRightOrBlank(run.NumGates, 3).trimmed() + QLatin1Char('/') + IntRightOrBlank(run.NumDirChanges, 3).trimmed();
}

// °F of a °C temperature, to the nearest whole number (halves to even).
int Fahrenheit(int celsius) { return int(std::nearbyint((celsius * 9) / 5.0 + 32)); }

bool IsSnowOrFree(const HeaderDataType& h) { return h.Snowboard || h.Freestyle; }
}  // namespace

void PrintReport::AddGoverningBodyLine()
{
    try {
        AddReportLine(CenterText(CurrentHalf().NonComp.Header.GoverningBody, 80));
    }
    // The macro supplies the handler that the try block needs. Its second argument differs for
    // each method here, 30 to 34, so a new method should take a number not already used.
    LOG_CATCH(Unit, 30)
}

// The description does more than supply the second title line. It is compared in its untranslated
// English form to drop the forerunners for a finals ladder and to add the penalty on results, so
// callers must pass it before any translation.
void PrintReport::MakeReportHeader(const QString& description)
{
    try {
        const SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        const OfficialsDataType& o = half.NonComp.Officials;
        // All three runs are bound whatever NumRuns says, so RunData must have entries up to index
        // 3 even for a one-run race. The layouts below decide which of them are read.
        const RunDataType& r1 = half.NonComp.RunData[1];
        const RunDataType& r2 = half.NonComp.RunData[2];
        const RunDataType& r3 = half.NonComp.RunData[3];
        const int sex = Race().CurrentSex;
        // Both choices are five characters wide, so the name column does not move: "TD" plus 5
        // plus 10 spaces makes 17, the label width used in the rows below it.
        const QString fisWord = IsFISLevelRace(h) ? QStringLiteral(" FIS ") : Spaces(5);
        // The prefix is exactly 13 characters long, so a description with more text after it still
        // matches.
        const bool finalsLadder = description.left(13) == QLatin1String("FINALS LADDER");
        const bool judged = IsHalfPipe(h) || IsSlopestyle(h) || IsBigAir(h);

        // The title lines go out before the layout is chosen, so they are added for graphics
        // reports as well as for text ones.
        AddPageTitle();
        AddReportLine(QString());
        QString d;
        // The tests run from the most specific to the most general. A judged or cross event gets a
        // fixed English name after the sport heading, and the last branch falls back to the
        // translated name of the race type.
        if (IsSnowOrFree(h) && judged)
            d = SportHeading(h) + (IsHalfPipe(h)     ? QStringLiteral(" HALFPIPE")
                                   : IsSlopestyle(h) ? QStringLiteral(" SLOPESTYLE")
                                                     : QStringLiteral(" BIG AIR"));
        else if (h.Freestyle && IsCrossEvent(h))
            d = SportHeading(h) + QStringLiteral(" SKI CROSS");
        else if (h.Snowboard && IsCrossEvent(h))
            d = SportHeading(h) + QStringLiteral(" SNOWBOARDCROSS");
        else
            d = SportHeading(h) + QLatin1Char(' ') + L(EventName(h.RaceType).trimmed());
        // Trimming first drops a blank left by an empty event name, so exactly two spaces stand
        // before the sex. Masters races show no sex, and their text keeps the two trailing spaces.
        d = d.trimmed() + QStringLiteral("  ");
        if (!h.Masters)
            d += L(SexNameUpper(sex));
        // Stored before the upper-casing and letter spreading of the next line, so the member
        // holds the plain heading and not its printed form.
        DescriptionHold = d;
        AddReportLine(CenterText(SpreadLetters(d.toUpper()), 80));
        AddReportLine(CenterText(L(description), 80));
        AddReportLine(QString());

        // Prints at most six judges, even if the header gives a higher count, and none when the
        // count is 0. Names and functions are read from index 1 in parallel arrays.
        auto judgeLines = [&] {
            for (int i = 1; i <= std::min(h.SnowboardNumJudges, 6); ++i)
                AddReportLine(QStringLiteral("     Judge ") + N(i) + QStringLiteral("     ") +
                              PadRight(h.HalfPJudge[i].Name, 25) + QStringLiteral("    ") + h.HalfPJudgeFunction[i]);
        };
        // The width is that of the left column, label and name together, so TECHNICAL DATA stands
        // above the values in the right column. The text layouts that call this use 17 + 29 = 46.
        auto juryHeading = [&](int width) {
            AddReportLine(PadRight(L(QStringLiteral("JURY")), width) + L(QStringLiteral("TECHNICAL DATA")));
            AddReportLine(QString());
        };

        // The judged layouts return before DoingGraphicsReport() is asked, so these events get
        // text lines in either mode and set no fields in model_.
        if (IsHalfPipe(h)) {
            juryHeading(46);
            AddReportLine(L(QStringLiteral("TD")) + fisWord + Spaces(10) + PadRight(o.TD.Name, 29) +
                          L(QStringLiteral("Pipe Name")) + PadLeft(h.RaceLocation, 25));
            // The padding is part of the string handed to L here, while other rows translate first
            // and pad afterwards. Changing the number of spaces changes the text that is looked
            // up.
            AddReportLine(L(QStringLiteral("HEAD JUDGE       ")) + PadRight(h.HalfPHeadJudge.Name, 29) +
                          L(QStringLiteral("Inclination  ")) + FixedToStr(h.HalfPInclination, 10, 2) +
                          QStringLiteral(" degrees"));
            AddReportLine(L(QStringLiteral("CHIEF OF COMP.   ")) + PadRight(o.ChiefOfRace.Name, 29) +
                          L(QStringLiteral("Length of Pipe")) + FixedToStr(h.HalfPLength, 9, 2) + QStringLiteral(" M"));
            AddReportLine(Spaces(46) + L(QStringLiteral("Width         ")) + FixedToStr(h.HalfPWidth, 9, 2) +
                          QStringLiteral(" M"));
            AddReportLine(QString());
            judgeLines();
            AddReportLine(QString());
            AddReportLine(L(QStringLiteral("START TIME")) + Spaces(7) + StartTimeText(r1.StartTime));
            return;
        }
        // Slopestyle and big air share this layout. It keeps the 46-column left side of the
        // half-pipe header but lists jumps, rails and options in place of pipe measurements.
        if (IsSlopestyle(h) || IsBigAir(h)) {
            juryHeading(46);
            AddReportLine(L(QStringLiteral("TD")) + fisWord + Spaces(10) + PadRight(o.TD.Name, 29) +
                          L(QStringLiteral("Name")) + PadLeft(h.RaceLocation, 30));
            AddReportLine(L(QStringLiteral("HEAD JUDGE       ")) + PadRight(h.HalfPHeadJudge.Name, 29) +
                          L(QStringLiteral("Jumps:             ")) + N(h.SSJumps));
            AddReportLine(L(QStringLiteral("CHIEF OF COMP.   ")) + PadRight(o.ChiefOfRace.Name, 29) +
                          L(QStringLiteral("Options per Table: ")) + h.SSOptionsTable);
            AddReportLine(Spaces(46) + L(QStringLiteral("Rails:             ")) + N(h.SSRails));
            AddReportLine(Spaces(46) + L(QStringLiteral("Options per Rail:  ")) + N(h.SSOPtionsRail));
            // The first rail value is printed whatever SSRails says; the second and third are
            // added from counts of 2 and 3. A count above 3 adds nothing more, since three values
            // are read.
            QString rails = Spaces(46) + QStringLiteral("1: ") + N(h.SSRailOne);
            if (h.SSRails >= 2)
                rails += QStringLiteral("   2: ") + N(h.SSRailTwo);
            if (h.SSRails >= 3)
                rails += QStringLiteral("   3: ") + N(h.SSRailThree);
            AddReportLine(rails);
            AddReportLine(QString());
            judgeLines();
            AddReportLine(QString());
            AddReportLine(L(QStringLiteral("START TIME")) + Spaces(7) + StartTimeText(r1.StartTime));
            return;
        }

        // Combined races carry two events in one header: the plain fields describe the first and
        // the SC fields the second. They are tested before the general layouts because those would
        // show the first event's course alone.
        const bool combined = IsAlpineRace(h) && h.RaceType == 5;
        const bool graphic = DoingGraphicsReport();
        // Officials' names may carry a suffix in parentheses. The text before it and the text
        // inside it go to separate cells, so "NAME (AUT)" fills both.
        auto split = [&](int row, const QString& label, const QString& name, bool visible = true) {
            model_.SetRaceData(row, label, TextBeforeParen(name), TextInParens(name), visible);
        };
        // Fills three rows in a row from first: setter, gates and start time. The callers pass 11
        // for run 1 and 14 for run 2, so the blocks take rows 11 to 13 and 14 to 16 without
        // overlapping.
        auto runFields = [&](int first, const QString& setter, const RunDataType& run) {
            split(first, L(QStringLiteral("Course Setter")), setter);
            model_.SetRaceData(first + 1, L(QStringLiteral("Gates/Turning Gates")), GatesText(run), QString(), true);
            model_.SetRaceData(first + 2, L(QStringLiteral("Start Time")), StartTimeText(run.StartTime), QString(), true);
        };
        // Adds the third run's block in rows 17 to 19, right after the rows runFields uses for run
        // 2, and switches on the three-run header with its own heading field, JH5.
        auto threeRunFields = [&] {
            model_.SetThreeRunHeader(true);
            model_.SetHeaderField(QStringLiteral("JH5"), L(QStringLiteral("Race Information Run 3")), true);
            model_.SetRaceData(17, L(QStringLiteral("Course Setter")), TextBeforeParen(o.CrsSetter[3].Name),
                               TextInParens(o.CrsSetter[3].Name) + QLatin1Char(' '), true);
            model_.SetRaceData(18, L(QStringLiteral("Gates/Turning Gates")), GatesText(r3), QString(), true);
            model_.SetRaceData(19, L(QStringLiteral("Start Time")), StartTimeText(r3.StartTime), QString(), true);
        };
        // Fills rows 5 to 8 and leaves 9 and 10 to the caller, because what those two show depends
        // on the number of runs and on whether the race is combined. The drop is start minus
        // finish: 2100 and 1650 give 450m.
        auto courseRows = [&] {
            model_.SetRaceData(5, L(QStringLiteral("Course Name")), h.RaceLocation, QString(), true);
            model_.SetRaceData(6, L(QStringLiteral("Start Altitude")), N(h.StartElev) + QLatin1Char('m'), QString(), true);
            model_.SetRaceData(7, L(QStringLiteral("Finish Altitude")), N(h.FinishElev) + QLatin1Char('m'), QString(), true);
            model_.SetRaceData(8, L(QStringLiteral("Vertical Drop")), N(h.StartElev - h.FinishElev) + QLatin1Char('m'),
                               QString(), true);
        };
        // Composes the line of competitor and team counts and the F value. The list reference is
        // chosen in order: the FIS list number for a FIS-level race, the national list number when
        // the country is USA, otherwise the list name stored for the current sex.
        auto summary = [&] {
            QString list;
            if (IsFISLevelRace(h))
                list = L(QStringLiteral("FIS List #")) + QLatin1Char(' ') + N(UsedFISListNumber(half.NonComp.FFactors));
            else if (h.Country == QLatin1String("USA"))
                list = QStringLiteral("NAT List # ") + N(UsedNATListNumber(half.NonComp.FFactors));
            else
                list = L(QStringLiteral("List:")) + QLatin1Char(' ') + ctx_.NATListName[sex];
            QString comps = L(QStringLiteral("Number of Competitors:")) + QLatin1Char(' ') + N(half.NumberComps) +
                            QStringLiteral(", ") + L(QStringLiteral("Number of NOCs:")) + QLatin1Char(' ') +
                            N(CountTeams(half)) + QStringLiteral(", ") + list;
            // The penalty is added for these two exact descriptions alone, and 0 counts as no
            // penalty. The value comes from a member, so it must be set before the header is made.
            if ((description == QLatin1String("OFFICIAL RESULTS") || description == QLatin1String("UNOFFICIAL RESULTS")) &&
                penaltyAppliedForGraphicsReport != 0)
                comps += QStringLiteral(",   ") + L(QStringLiteral("Applied Penalty")) + QStringLiteral("  ") +
                         FixedToStr(penaltyAppliedForGraphicsReport, 0, 2).trimmed();
            model_.SetHeaderField(QStringLiteral("NumCompsEdit"), comps, true);
            model_.SetHeaderField(QStringLiteral("FEdit"), QStringLiteral("F=") + N(GetFValue(half.NonComp.FFactors)), true);
        };
        // Compares the stored English event names, so it must be given the untranslated text.
        // Course length is shown for these two events and left blank for others in a combined
        // race.
        auto speed = [](const QString& event) {
            return event == QLatin1String("Downhill") || event == QLatin1String("Super-G");
        };

        // Combined graphics header: rows 5 to 9 carry a value for each event side by side, with
        // the second event's values in the fields ending in C.
        if (combined && graphic) {
            split(1, L(QStringLiteral("Technical Delegate")), o.TD.Name);
            split(2, L(QStringLiteral("Referee")), o.Ref.Name);
            split(3, L(QStringLiteral("Assistant Referee")), o.AsstRef.Name);
            split(4, L(QStringLiteral("Chief of Race")), o.ChiefOfRace.Name);
            model_.SetForNumRuns(h.NumRuns);
            if (IsThreeRunSlalom())
                threeRunFields();
            model_.SetHeaderField(QStringLiteral("JH2C"), h.SCEventOne, true);
            model_.SetHeaderField(QStringLiteral("JH2B"), h.SCEventTwo, true);
            // Passing the field's present visibility back changes the text without showing or
            // hiding the field. A visibility that was never set counts as hidden.
            model_.SetHeaderField(QStringLiteral("JH3B"), r1.Homologation, model_.Field(QStringLiteral("JH3B")).Visible.value_or(false));
            model_.SetHeaderField(QStringLiteral("JH4B"), r2.Homologation, model_.Field(QStringLiteral("JH4B")).Visible.value_or(false));
            // Rows 5 to 9 get a narrower pair of value fields, B and C, so that both events fit on
            // the same row.
            for (int n = 5; n <= 9; ++n) {
                model_.SetAlpineCombinedFields(QStringLiteral("RD%1B").arg(n), 503, 88.32, true);
                model_.SetAlpineCombinedFields(QStringLiteral("RD%1C").arg(n), 596, 84.32, true);
            }
            courseRows();
            // The row stays visible with an empty value when the first event has no length to
            // show, because the second event may still have one.
            model_.SetRaceData(9, L(QStringLiteral("Course Length")),
                               speed(h.SCEventOne) ? N(h.CrsLength) + QLatin1Char('m') : QString(), QString(), true);
            // The calls above pass an empty second text for rows 5 to 9, so the second event's
            // values are written after them. Keep this order when adding rows.
            model_.SetHeaderField(QStringLiteral("RD5C"), h.SCRaceLocation, true);
            model_.SetHeaderField(QStringLiteral("RD6C"), N(h.SCStartElev) + QLatin1Char('m'), true);
            model_.SetHeaderField(QStringLiteral("RD7C"), N(h.SCFinishElev) + QLatin1Char('m'), true);
            model_.SetHeaderField(QStringLiteral("RD8C"), N(h.SCStartElev - h.SCFinishElev) + QLatin1Char('m'), true);
            if (speed(h.SCEventTwo))
                model_.SetHeaderField(QStringLiteral("RD9C"), N(h.SCCrsLength) + QLatin1Char('m'), true);
            model_.SetHeaderField(QStringLiteral("JH3"), L(QStringLiteral("Race Information - ")) + h.SCEventOne, true);
            model_.SetHeaderField(QStringLiteral("JH4"), L(QStringLiteral("Race Information - ")) + h.SCEventTwo, true);
            runFields(11, o.CrsSetter[1].Name, r1);
            // Row 10 is hidden because the homologation numbers already stand in JH3B and JH4B,
            // one for each event.
            model_.SetRaceData(10, QString(), QString(), QString(), false);
            runFields(14, o.CrsSetter[2].Name, r2);
            summary();
            return;
        }
        // Combined text header, 80 columns wide: 41 for label and name (15 + 26), 15 for the
        // technical label and 12 for each event's value.
        if (combined) {
            AddReportLine(PadRight(L(QStringLiteral("JURY")), 41) + L(QStringLiteral("TECHNICAL DATA")) +
                          PadLeft(h.SCEventOne, 12) + PadLeft(h.SCEventTwo, 13));
            AddReportLine(QString());
            AddReportLine(PadRight(L(QStringLiteral("TD")) + fisWord, 15) + PadRight(o.TD.Name, 26) +
                          PadRight(L(QStringLiteral("COURSE")), 10) + PadLeft(h.RaceLocation, 16) +
                          PadLeft(h.SCRaceLocation, 13));
            // Label and technical term are translated here, so callers pass the English text. The
            // unit is joined to the number before padding, which keeps the M signs in line.
            auto row = [&](const QString& label, const QString& name, const QString& tech, int a, int b) {
                AddReportLine(PadRight(L(label), 15) + PadRight(name, 26) + PadRight(L(tech), 15) +
                              PadLeft(N(a) + QStringLiteral(" M"), 12) + PadLeft(N(b) + QStringLiteral(" M"), 12));
            };
            row(QStringLiteral("REFEREE"), o.Ref.Name, QStringLiteral("START"), h.StartElev, h.SCStartElev);
            row(QStringLiteral("ASSISTANT REF"), o.AsstRef.Name, QStringLiteral("FINISH"), h.FinishElev, h.SCFinishElev);
            row(QStringLiteral("CHIEF OF RACE"), o.ChiefOfRace.Name, QStringLiteral("VERTICAL DROP"),
                h.StartElev - h.FinishElev, h.SCStartElev - h.SCFinishElev);
            // Twelve spaces stand in for a missing length, so the second event's value does not
            // slide into the first event's column.
            AddReportLine(Spaces(41) + PadRight(L(QStringLiteral("COURSE LENGTH")), 15) +
                          (speed(h.SCEventOne) ? PadLeft(N(h.CrsLength) + QStringLiteral(" M"), 12) : Spaces(12)) +
                          (speed(h.SCEventTwo) ? PadLeft(N(h.SCCrsLength) + QStringLiteral(" M"), 12) : Spaces(12)));
            AddReportLine(Spaces(41) + PadRight(L(QStringLiteral("HOMOLOG.Nr.")), 15) + PadLeft(r1.Homologation, 12) +
                          PadLeft(r2.Homologation, 12));
            AddReportLine(QString());
            AddReportLine(Spaces(15) + PadRight(h.SCEventOne, 32) + h.SCEventTwo);
            AddReportLine(PadRight(L(QStringLiteral("COURSE SETTER")), 15) + PadRight(o.CrsSetter[1].Name, 32) +
                          o.CrsSetter[2].Name);
            // The label is 11 wide, and a space, the letter and "- " bring the first name to
            // offset 15. With 29 for the name and 3 more for the second letter, the other name
            // starts at 47, the same offsets as the two course setters above (15 and 15 + 32).
            for (int i = 1; i <= 5; ++i)
                AddReportLine((i == 1 ? PadRight(L(QStringLiteral("FORERUNNERS")), 11) : Spaces(11)) + QLatin1Char(' ') +
                              Letter(i) + QStringLiteral("- ") + PadRight(r1.Forunner[i].Name, 29) + Letter(i) +
                              QStringLiteral("- ") + r2.Forunner[i].Name);
            AddReportLine(QString());
            // Puts the direction changes in parentheses, so 52 and 50 become "52/(50)", unlike
            // GatesText, which writes "52/50" for the graphic fields.
            auto gates = [](const RunDataType& run) {
                return IntRightOrBlank(run.NumGates, 0) + QStringLiteral("/(") + IntRightOrBlank(run.NumDirChanges, 0) +
                       QLatin1Char(')');
            };
            AddReportLine(PadRight(L(QStringLiteral("GATES/DIR CHANGES")), 19) + PadLeft(gates(r1), 8) +
                          PadLeft(gates(r2), 33));
            QString start = PadRight(L(QStringLiteral("START TIME")), 17) + PadLeft(StartTimeText(r1.StartTime), 5);
            // A start time of 0 is taken as not set, and the second column is left out. The first
            // run's time is printed in any case.
            if (r2.StartTime != 0)
                start += PadLeft(StartTimeText(r2.StartTime), 33);
            AddReportLine(start);
            return;
        }
        // Graphics header for races that are not combined. Rows 1 to 4 hold officials, 5 to 8 the
        // course, and from 9 on the contents depend on the number of runs.
        if (graphic) {
            split(1, L(QStringLiteral("Technical Delegate")), o.TD.Name);
            split(2, L(QStringLiteral("Referee")), o.Ref.Name);
            // These races list an assistant referee, which pushes the chief to row 4. The text
            // layout further down repeats the same test, so the two must be changed together or
            // the versions will name different officials.
            if (h.RaceType == 1 || h.RaceType == 4 || h.RaceLevel == QLatin1Char('W')) {
                split(3, L(QStringLiteral("Assistant Referee")), o.AsstRef.Name);
                split(4, L(QStringLiteral("Chief of Race")), o.ChiefOfRace.Name);
            } else {
                split(3, L(IsSnowOrFree(h) ? QStringLiteral("Chief of Event") : QStringLiteral("Chief of Race")),
                      o.ChiefOfRace.Name);
                // The chief has moved up to row 3, so row 4 has nothing to show and is hidden.
                model_.SetRaceData(4, QString(), QString(), QStringLiteral(" "), false);
            }
            courseRows();
            model_.SetForNumRuns(h.NumRuns);
            if (IsThreeRunSlalom())
                threeRunFields();
            runFields(11, o.CrsSetter[1].Name, r1);
            // A one-run race has room for both length and homologation, in rows 9 and 10. With
            // more runs, row 9 takes the homologation number, row 10 is hidden, and run 2 fills
            // rows 14 to 16.
            if (h.NumRuns == 1) {
                model_.SetRaceData(9, L(QStringLiteral("Course Length")), N(h.CrsLength) + QLatin1Char('m'), QString(), true);
                model_.SetRaceData(10, L(QStringLiteral("Homologation Number")), r1.Homologation, QString(), true);
            } else {
                model_.SetRaceData(9, L(QStringLiteral("Homologation Number")), r1.Homologation, QString(), true);
                model_.SetRaceData(10, QString(), QString(), QString(), false);
                runFields(14, o.CrsSetter[2].Name, r2);
            }
            summary();
            return;
        }

        // Every other race, text.
        juryHeading(46);
        // Each full row adds up to 80 columns: 17 for the label, 29 for the name and 34 for the
        // technical side, here 7 + 27. Changing one width means adjusting its neighbour.
        AddReportLine(L(QStringLiteral("TD")) + fisWord + Spaces(10) + PadRight(o.TD.Name, 29) +
                      PadRight(L(QStringLiteral("COURSE")), 7) + PadLeft(h.RaceLocation, 27));
        AddReportLine(PadRight(L(QStringLiteral("REFEREE")), 17) + PadRight(o.Ref.Name, 29) +
                      PadRight(L(QStringLiteral("START")), 10) + PadLeft(N(h.StartElev), 22) + QStringLiteral(" M"));
        const QString chief = IsSnowOrFree(h) ? QStringLiteral("CHIEF OF EVENT") : QStringLiteral("CHIEF OF RACE");
        // The drop and finish texts are built ahead because the official they stand beside depends
        // on the test below.
        const QString drop = PadRight(L(QStringLiteral("VERTICAL DROP")), 15) + PadLeft(N(h.StartElev - h.FinishElev), 17) +
                             QStringLiteral(" M");
        const QString finish = PadRight(L(QStringLiteral("FINISH")), 10) + PadLeft(N(h.FinishElev), 22) + QStringLiteral(" M");
        if (h.RaceType == 1 || h.RaceType == 4 || h.RaceLevel == QLatin1Char('W')) {
            AddReportLine(PadRight(L(QStringLiteral("ASSISTANT REF")), 17) + PadRight(o.AsstRef.Name, 29) + finish);
            AddReportLine(PadRight(L(chief), 17) + PadRight(o.ChiefOfRace.Name, 29) + drop);
        } else {
            // Without an assistant referee the finish moves up beside the chief and the drop gets
            // a line of its own. Both branches add two lines, so the header keeps its height.
            AddReportLine(PadRight(L(chief), 17) + PadRight(o.ChiefOfRace.Name, 29) + finish);
            AddReportLine(Spaces(46) + drop);
        }
        const QString gatesWord =
            IsAlpineRace(h) || IsParallelRace(h) || h.Masters ? QStringLiteral("GATES") : QStringLiteral("FEATURES");
        const bool dirChanges = h.RaceType == 2 || h.RaceType == 3 || h.RaceType == 4;
        // Writes five forerunner lines with the label on the first alone, then a blank line. The
        // caller supplies the part after the label, because a one-run race lists ten people and a
        // two-run race five for each run.
        auto forerunnerLines = [&](auto line) {
            for (int i = 1; i <= 5; ++i)
                AddReportLine((i == 1 ? PadRight(L(QStringLiteral("FORERUNNERS")), 11) : Spaces(11)) + line(i));
            AddReportLine(QString());
        };
        // One run leaves the right-hand forerunner column free, so it continues the same list
        // there instead of showing a second run.
        if (h.NumRuns == 1) {
            if (!IsParallelRace(h))
                AddReportLine(Spaces(46) + PadRight(L(QStringLiteral("LENGTH")), 12) + PadLeft(N(h.CrsLength), 20) +
                              QStringLiteral(" M"));
            AddReportLine(Spaces(46) + PadRight((fisWord + L(QStringLiteral("HOMOLOG.Nr."))).trimmed(), 15) +
                          PadLeft(r1.Homologation, 19));
            AddBlankLines(2);
            AddReportLine(PadRight(L(QStringLiteral("COURSE SETTER")), 17) + o.CrsSetter[1].Name);
            if (!finalsLadder)
                forerunnerLines([&](int i) {
                    return QStringLiteral("  -") + Letter(2 * i - 1) + QStringLiteral("- ") +
                           PadRight(r1.Forunner[2 * i - 1].Name, 29) + QLatin1Char('-') + Letter(2 * i) +
                           QStringLiteral("- ") + r1.Forunner[2 * i].Name;
                });
            // For race types 2, 3 and 4 the line shows both counts, for example "52/(50)". Others
            // show the gate or feature count alone.
            if (dirChanges)
                AddReportLine(PadRight(L(gatesWord + QStringLiteral("/DIR CHANGES")), 19) + IntRightOrBlank(r1.NumGates, 4) +
                              QStringLiteral("/(") + IntRightOrBlank(r1.NumDirChanges, 0) + QLatin1Char(')'));
            else
                AddReportLine(L(QStringLiteral("NUMBER OF ") + gatesWord) + IntRight(r1.NumGates, 4));
            AddReportLine(PadRight(L(QStringLiteral("START TIME")), 17) + StartTimeText(r1.StartTime));
            return;
        }
        // Three runs need three name columns: 17 for the label plus 3 × 21 gives 80. The
        // forerunner letter moves into the label, since it is the same for all three runs.
        if (IsThreeRunSlalom()) {
            AddReportLine(Spaces(46) + L(QStringLiteral("HOMOLOG.Nr.")) + QLatin1Char(' ') + r1.Homologation);
            AddBlankLines(2);
            AddReportLine(Spaces(17) + PadRight(L(QStringLiteral("Run 1")), 21) + PadRight(L(QStringLiteral("Run 2")), 21) +
                          L(QStringLiteral("Run 3")));
            AddReportLine(PadRight(L(QStringLiteral("COURSE SETTER")), 17) + PadRight(o.CrsSetter[1].Name, 21) +
                          PadRight(o.CrsSetter[2].Name, 21) + PadRight(o.CrsSetter[3].Name, 21));
            for (int i = 1; i <= 5; ++i)
                AddReportLine(PadRight(L(QStringLiteral("FORERUNNERS")) + QLatin1Char(' ') + Letter(i), 17) +
                              PadRight(r1.Forunner[i].Name, 21) + PadRight(r2.Forunner[i].Name, 21) +
                              PadRight(r3.Forunner[i].Name, 21));
            AddReportLine(QString());
            QString gates = PadRight(L(QStringLiteral("GATES/DIR CHANGES")), 17);
            QString starts = PadRight(L(QStringLiteral("START TIME")), 17);
            // Both lines are built in one pass with the 21-column width of the names above, so
            // each run's gates and start time stand under its course setter.
            for (const RunDataType* run : {&r1, &r2, &r3}) {
                gates += PadRight(N(run->NumGates) + QLatin1Char('/') + N(run->NumDirChanges), 21);
                starts += PadRight(StartTimeText(run->StartTime), 21);
            }
            AddReportLine(gates);
            AddReportLine(starts);
            return;
        }
        // From here on the race has two runs side by side. When no length applies, a line of
        // spaces takes its place so the lines below stay at the same height.
        if ((IsSnowOrFree(h) && IsCrossEvent(h)) || h.RaceType == 1)
            AddReportLine(Spaces(46) + L(QStringLiteral("LENGTH")) + PadLeft(N(h.CrsLength), 26) + QStringLiteral(" M"));
        else
            AddReportLine(Spaces(46));
        // For a FIS-level race the label becomes "FIS HOMOLOG.Nr."; otherwise trimming removes the
        // five blanks in front and leaves the bare word.
        AddReportLine(Spaces(46) + PadRight((fisWord + L(QStringLiteral("HOMOLOG.Nr."))).trimmed(), 20) +
                      PadLeft(r1.Homologation, 14));
        AddReportLine(QString());
        // A finals ladder drops the run headings here and the forerunners below, but keeps course
        // setters, gates and start times.
        if (!finalsLadder) {
            AddReportLine(QString());
            AddReportLine(Spaces(17) + PadRight(L(QStringLiteral("1st RUN")), 33) + L(QStringLiteral("2nd RUN")));
        }
        AddReportLine(PadRight(L(QStringLiteral("COURSE SETTER")), 17) + PadRight(o.CrsSetter[1].Name, 33) +
                      o.CrsSetter[2].Name);
        if (!finalsLadder)
            forerunnerLines([&](int i) {
                // Both sides use the same letter because they are the same place in two runs. The
                // second name starts at 17 + 29 + 4 = 50, which matches the 17 + 33 of the
                // headings and course setters.
                return QStringLiteral("  -") + Letter(i) + QStringLiteral("- ") + PadRight(r1.Forunner[i].Name, 29) +
                       QLatin1Char('-') + Letter(i) + QStringLiteral("- ") + r2.Forunner[i].Name;
            });
        if (dirChanges) {
            auto gates = [](const RunDataType& run) {
                return IntRightOrBlank(run.NumGates, 0) + QStringLiteral("/(") + IntRightOrBlank(run.NumDirChanges, 0) +
                       QLatin1Char(')');
            };
            AddReportLine(PadRight(L(gatesWord + QStringLiteral("/DIR CHANGES")), 19) + PadLeft(gates(r1), 8) +
                          PadLeft(gates(r2), 33));
        } else {
            QString line = L(QStringLiteral("NUMBER OF ") + gatesWord) + IntRight(r1.NumGates, 4);
            // A second-run count of 0 is left out instead of printed, as is done with the start
            // time below.
            if (r2.NumGates != 0)
                line += IntRight(r2.NumGates, 33);
            AddReportLine(line);
        }
        QString start = PadRight(L(QStringLiteral("START TIME")), 17) + PadLeft(StartTimeText(r1.StartTime), 5);
        if (r2.StartTime != 0)
            start += PadLeft(StartTimeText(r2.StartTime), 33);
        AddReportLine(start);
    }
    LOG_CATCH(Unit, 31)
}

// Fills the forerunner, snow, weather, temperature and technical delegate fields. Forerunner
// fields are named FR, the block number and a letter, with a further C for the text in
// parentheses, so FR2BC belongs to FR2B.
void PrintReport::GraphicsSetForerunnersAndCourseConditions()
{
    try {
        const SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        const OfficialsDataType& o = half.NonComp.Officials;
        model_.SetHeaderField(QStringLiteral("FR"), L(QStringLiteral("Forerunners")), true);
        model_.SetHeaderField(QStringLiteral("CC1"), L(QStringLiteral("Conditions on course")), true);
        model_.SetHeaderField(QStringLiteral("CC3"), L(QStringLiteral("Snow:")), true);
        model_.SetHeaderField(QStringLiteral("CC5"), L(QStringLiteral("Temperature - Start:")), true);
        model_.SetHeaderField(QStringLiteral("CC7"), L(QStringLiteral("Temperature - Finish:")), true);
        // Without a name the letter still shows, as in "B - ", and the companion field is cleared
        // and hidden. With a name both are shown, even if there is no text in parentheses.
        auto pair = [&](const QString& field, const QString& letter, const QString& name) {
            if (name.trimmed().isEmpty()) {
                model_.SetHeaderField(field, letter + QStringLiteral(" - "), true);
                model_.SetHeaderField(field + QLatin1Char('C'), QString(), false);
            } else {
                model_.SetHeaderField(field, letter + QStringLiteral(" - ") + TextBeforeParen(name), true);
                model_.SetHeaderField(field + QLatin1Char('C'), TextInParens(name), true);
            }
        };
        const RunDataType& r1 = half.NonComp.RunData[1];
        // A single run uses both blocks for one list of six, so the run headings are hidden. For i
        // = 2, FR1B shows B with forerunner 2, and FR2B shows E with forerunner 5.
        if (h.NumRuns == 1) {
            model_.SetHeaderField(QStringLiteral("FRR1"), QString(), false);
            model_.SetHeaderField(QStringLiteral("FRR2"), QString(), false);
            for (int i = 1; i <= 3; ++i) {
                pair(QStringLiteral("FR1") + Letter(i), Letter(i), r1.Forunner[i].Name);
                pair(QStringLiteral("FR2") + Letter(i), Letter(i + 3), r1.Forunner[i + 3].Name);
            }
        } else {
            // With more than one run each block belongs to a run and its letters start again at A.
            // Three forerunners are shown for each, although the text header lists five.
            const int runs = IsThreeRunSlalom() ? 3 : 2;
            for (int r = 1; r <= runs; ++r) {
                model_.SetHeaderField(QStringLiteral("FRR%1").arg(r), L(QStringLiteral("Run %1:").arg(r)), true);
                for (int i = 1; i <= 3; ++i)
                    pair(QStringLiteral("FR%1").arg(r) + Letter(i), Letter(i), half.NonComp.RunData[r].Forunner[i].Name);
            }
        }
        model_.SetHeaderField(QStringLiteral("CC2"), h.Weather, true);
        model_.SetHeaderField(QStringLiteral("CC4"), h.Snow, true);
        // Shows both scales, with Fahrenheit worked out from the stored Celsius value: -3 gives
        // 26.6, which rounds to "-3C / 27F".
        model_.SetHeaderField(QStringLiteral("CC6"),
                              N(h.StartTemp) + QStringLiteral("C / ") + N(Fahrenheit(h.StartTemp)) + QLatin1Char('F'), true);
        model_.SetHeaderField(QStringLiteral("CC8"),
                              N(h.FinishTemp) + QStringLiteral("C / ") + N(Fahrenheit(h.FinishTemp)) + QLatin1Char('F'), true);
        model_.SetHeaderField(QStringLiteral("TD1"), L(QStringLiteral("Technical Delegate:")), true);
        // Stays empty when no delegate is named, so no number sign or rule of underscores appears
        // without a name.
        QString td;
        if (!o.TD.Name.isEmpty()) {
            // Level U leaves out the delegate's number and draws a longer rule, 43 underscores
            // against 37, which takes up some of the space the number would have filled.
            if (h.RaceLevel == QLatin1Char('U'))
                td = o.TD.Name + QStringLiteral("  ") + RepeatChar(QLatin1Char('_'), 43);
            else
                td = o.TD.Name + QStringLiteral(" #") + o.TDFISNumber + QLatin1Char(' ') + RepeatChar(QLatin1Char('_'), 37);
        }
        model_.SetHeaderField(QStringLiteral("TD2"), td, true);
    }
    LOG_CATCH(Unit, 32)
}

// Sets up the information block for three runs without asking whether the race is a three-run
// slalom, so the caller has to decide that. RunData and CrsSetter are read up to index 3.
void PrintReport::SetThreeRunInformationBlock()
{
    try {
        const SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        const OfficialsDataType& o = half.NonComp.Officials;
        model_.SetForNumRuns(2);
        // Must come before the loop at the end. For a one-run race it hides the run headings and
        // spreads one list over two blocks, and the loop then overwrites those fields run by run.
        GraphicsSetForerunnersAndCourseConditions();
        model_.SetThreeRunHeader(true);
        // The headings for runs 1 to 3 are JH3, JH4 and JH5, hence the offset of 2.
        for (int r = 1; r <= 3; ++r)
            model_.SetHeaderField(QStringLiteral("JH%1").arg(r + 2), L(QStringLiteral("Race Information Run %1").arg(r)),
                                  true);
        const int date = RaceDateCode(h);
        // Puts the date and all three start times in one field, separated by slashes. The part
        // made with format 7 goes through L, while the part made with format 5 is used as it
        // comes.
        model_.SetHeaderField(QStringLiteral("DateEdit"),
                              L(FormatDateCode(date, 7)) + QLatin1Char(' ') + FormatDateCode(date, 5) + QLatin1Char(' ') +
                                  L(QStringLiteral("Start Time")) + QLatin1Char(' ') +
                                  StartTimeText(half.NonComp.RunData[1].StartTime) + QStringLiteral(" / ") +
                                  StartTimeText(half.NonComp.RunData[2].StartTime) + QStringLiteral(" / ") +
                                  StartTimeText(half.NonComp.RunData[3].StartTime),
                              true);
        for (int n = 1; n <= 3; ++n) {
            // Gives the first row of each run's block: 11, 14 and 17 for n = 1, 2 and 3. These are
            // the rows MakeReportHeader uses, so both must change together.
            const int f = 3 * n + 8;
            const RunDataType& run = half.NonComp.RunData[n];
            model_.SetRaceData(f, L(QStringLiteral("Course Setter")), TextBeforeParen(o.CrsSetter[n].Name),
                               TextInParens(o.CrsSetter[n].Name) + QLatin1Char(' '), true);
            model_.SetRaceData(f + 1, L(QStringLiteral("Gates/Turning Gates")), GatesText(run), QString(), true);
            model_.SetRaceData(f + 2, L(QStringLiteral("Start Time")), StartTimeText(run.StartTime), QString(), true);
            model_.SetHeaderField(QStringLiteral("FRR%1").arg(n), L(QStringLiteral("Run %1:").arg(n)), true);
            for (int i = 1; i <= 3; ++i) {
                const QString field = QStringLiteral("FR%1").arg(n) + Letter(i);
                const QString name = run.Forunner[i].Name;
                model_.SetHeaderField(field, Letter(i) + QStringLiteral(" - ") + TextBeforeParen(name), true);
                // Visibility depends on the text before the parenthesis, so an empty name hides
                // the companion field, much as the pair helper does in the method called above.
                model_.SetHeaderField(field + QLatin1Char('C'), TextInParens(name), !TextBeforeParen(name).isEmpty());
            }
        }
    }
    LOG_CATCH(Unit, 33)
}

// Writes the page header of a condensed list. A kind of 1 selects the first-run start list, and
// any other value gives the second-run wording and columns.
void PrintReport::AddCondensedStartListHeader(int kind)
{
    try {
        const SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        AddGoverningBodyLine();
        AddReportLine(CenterText(h.RaceName + QStringLiteral(" - ") + SexNameUpper(Race().CurrentSex), 80));
        // One start time is shown for a one-run race and two for any other count; a third run's
        // time is not printed.
        const QString times =
            h.NumRuns == 1 ? L(QStringLiteral("START TIME ")) + StartTimeText(half.NonComp.RunData[1].StartTime)
                           : L(QStringLiteral("START TIMES ")) + StartTimeText(half.NonComp.RunData[1].StartTime) +
                                 QStringLiteral(" / ") + StartTimeText(half.NonComp.RunData[2].StartTime);
        // The three parts fill the line exactly: 24 for the title, 32 for the centred times and 24
        // for the date. Both titles are padded to 24, so a new wording must keep that length or
        // the line will no longer be 80 wide.
        AddReportLine((kind == 1 ? QStringLiteral("CONDENSED START LIST    ") : QStringLiteral("CONDENSED 2ND RUN START ")) +
                      CenterText(times, 32) + PadLeft(FormatDateCode(RaceDateCode(h), 5), 24));
        AddReportLine(Dashes(80));
        // The headings repeat because two entries stand side by side on a line. The second-run
        // version adds a Run1 column to each half, and the spacing has to agree with the rows
        // printed beneath it.
        AddReportLine(kind == 1 ? QStringLiteral("St# Bib                                 St# Bib ")
                                : QStringLiteral("St# Bib                            Run1 St# Bib                             Run1"));
    }
    LOG_CATCH(Unit, 34)
}
