/*
 * Builds the FIS results XML of one race half as a list of indented lines and saves it in the ski
 * data folder. MakeFISResultsFile picks the file name, runs the penalty reports and saves, while
 * FISResultsLines returns the lines for penalties its caller supplies. Both call SetState before
 * WriteAll, because the sector and the two flags it sets decide which elements and tag names
 * appear. Several helpers work on the current half instead of a parameter, so a different half is
 * made current for the duration. The sections catch their own errors, so a failure in one leaves
 * the others in the file.
 */
#include "exchange/FisResultsFile.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <memory>

#include "core/CodeTables.h"
#include "core/DropDownLists.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceFileWriter.h"
#include "core/RaceKinds.h"
#include "core/RaceLifecycle.h"
#include "core/RaceRecords.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/SafeSave.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "reports/PrintReport.h"
#include "reports/TransmittalSession.h"
#include "scoring/Heats.h"
#include "scoring/Judged.h"
#include "scoring/ParaClasses.h"
#include "scoring/Points.h"
#include "scoring/Ranks.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "scoring/Sort.h"

namespace {

const QString Unit = QStringLiteral("DORODaz");
// A penalty that was not computed, as the file writes it (999.99).
constexpr int NotComputed = 99999;
const QString NoNumber = QStringLiteral("M0000000");

// Maps one character to one character, so the length of a text does not change. Control characters
// become blanks, codes 32 to 128 pass unchanged, the listed letters lose their accent (0xC9
// becomes "E") and whatever is left becomes a blank.
QChar Folded(QChar c)
{
    const ushort u = c.unicode();
    if (u < 32)
        return QLatin1Char(' ');
    if (u <= 128)
        return c;
    switch (u) {
    case 0xC0: case 0xC2: case 0xC4: return QLatin1Char('A');
    case 0xE0: case 0xE2: case 0xE4: return QLatin1Char('a');
    case 0xC7: return QLatin1Char('C');
    case 0xE7: return QLatin1Char('c');
    case 0xC8: case 0xC9: case 0xCA: case 0xCB: return QLatin1Char('E');
    case 0xE8: case 0xE9: case 0xEA: case 0xEB: return QLatin1Char('e');
    case 0xCE: case 0xCF: return QLatin1Char('I');
    case 0xEE: case 0xEF: return QLatin1Char('i');
    case 0xD4: return QLatin1Char('O');
    case 0xF4: return QLatin1Char('o');
    case 0xD9: case 0xDB: case 0xDC: return QLatin1Char('U');
    case 0xF9: case 0xFB: case 0xFC: return QLatin1Char('u');
    default: return QLatin1Char(' ');
    }
}

// The value is escaped here, so callers pass plain text and the writers that take finished
// attributes must not escape them again.
QString Attr(const QString& name, const QString& value) { return name + QStringLiteral("=\"") + XMLEscape(value) + u'"'; }

// Takes hundredths and writes two decimals, so 2345 gives "23.45". NoPenalty is replaced first and
// comes out as 999.99, the same text as a penalty that was not computed.
QString Penalty(int hundredths)
{
    return FixedToStr(hundredths == NoPenalty ? NotComputed : hundredths, 0, 2);
}

// One leading and one trailing comma off a text longer than one character.
QString StripEdgeCommas(QString s)
{
    try {
        if (s.size() > 1 && s.startsWith(u','))
            s.remove(0, 1);
        // The size is tested again after the first removal, so ",," ends as "," and not as an
        // empty name.
        if (s.size() > 1 && s.endsWith(u','))
            s.chop(1);
    }
    LOG_CATCH(QStringLiteral("Main"), 8449)
    return s;
}

// Drops a suffix such as a letter: "123456A" gives "123456". A text without a digit is used up
// completely, and the test for empty keeps back() from being called on nothing.
QString StripTrailingNonDigits(QString s)
{
    while (!s.isEmpty() && !s.back().isDigit())
        s.chop(1);
    return s;
}

// The 3 characters after the first "(", empty without one.
QString NationInName(const QString& name)
{
    const qsizetype p = name.indexOf(u'(');
    // A text that ends sooner gives fewer characters. "Name (NOR)" gives "NOR".
    return p < 0 ? QString() : name.mid(p + 1, 3);
}

// Only the ending is compared, so the para sectors "PAL" and "PMA" count as well.
bool EndsAlpine(const QString& sector) { return sector.endsWith(QStringLiteral("AL")) || sector.endsWith(QStringLiteral("MA")); }

// Level U has its own codes: the snowboard level as a number, or "NAT" for the other sports. Any
// other level takes the FIS category code.
QString ResultsCategoryCode(const HeaderDataType& h)
{
    if (h.Snowboard && h.RaceLevel == u'U')
        return QString::number(h.SnowboardLevel);
    if (h.RaceLevel == u'U')
        return QStringLiteral("NAT");
    return FISCategoryCode(h);
}

// Writes one file's lines; the state of the file is its members.
class Writer {
public:
    // Keeps references to the half, its header and the context, so all three must outlive the
    // writer. The header is not const because RealTimeText changes a flag in it for the length of
    // a call.
    Writer(SexType& half, const FisXmlContext& ctx) : half_(half), h_(half.NonComp.Header), ctx_(ctx) {}

    QStringList lines;
    // Prefix of the race, result and ranking tags, and the value most branches test. It is empty
    // until SetState has run.
    QString sector;
    // A FIS-level alpine or masters race of the USA being exported to a destination other than 0.
    // Some codes and jury members then follow the national form.
    bool nationalCopy = false;
    // A FIS-level para race that is not a national copy. It uses shorter tag names, leaves out the
    // national elements and moves the jury into the race info.
    bool paraFIS = false;
    // The four penalties are in hundredths. They are set from outside between SetState and
    // WriteAll, and one that nobody sets is written as 999.99.
    int fisPenalty = NotComputed;
    int nationalPenalty = NotComputed;
    // The two "before" values are the calculated penalties, as they stood before the applied
    // penalty was derived from them.
    int fisBefore = NotComputed;
    int nationalBefore = NotComputed;

    // Must run before WriteAll. The order of the tests decides when several flags are set: a
    // header marked both Snowboard and Masters becomes "SB".
    void SetState(const TransmittalSession& session)
    {
        if (h_.Snowboard)
            sector = QStringLiteral("SB");
        else if (h_.Freestyle)
            sector = QStringLiteral("FS");
        else if (h_.XC)
            sector = QStringLiteral("CC");
        else if (h_.Masters)
            sector = QStringLiteral("MA");
        else
            sector = QStringLiteral("AL");
        // Gives "PAL" or "PMA" for example. It comes before the flags below because they test the
        // finished sector.
        if (h_.ParaEvent)
            sector.prepend(u'P');
        nationalCopy = session.ExportActive && session.ActiveDestination != 0 && EndsAlpine(sector) &&
                       h_.Country == QLatin1String("USA") && IsFISLevelRace(h_);
        // Uses nationalCopy, so it has to be set after it. The two flags are not true together.
        paraFIS = h_.ParaEvent && IsFISLevelRace(h_) && !nationalCopy;
    }

    void WriteAll()
    {
        lines << (IsSkiCross(h_) ? QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>")
                                 : QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        Open(0, QStringLiteral("Fisresults"));
        WriteRaceHeader();
        WriteFISResultsXML();
        Close(0, QStringLiteral("Fisresults"));
    }

private:
    SexType& half_;
    HeaderDataType& h_;
    const FisXmlContext& ctx_;

    bool Usa() const { return h_.Country == QLatin1String("USA"); }
    bool National() const { return !IsFISLevelRace(h_); }
    bool CanadianNational() const { return IsCanadianRace() && National(); }

    // Tags and values alike go through ResultsLineText, so the folding of characters applies to
    // the whole line.
    void Line(int level, const QString& text) { lines << ResultsLineText(level, text); }
    void Open(int level, const QString& tag) { Line(level, u'<' + tag + u'>'); }
    void Close(int level, const QString& tag) { Line(level, QStringLiteral("</") + tag + u'>'); }
    // Escapes the value, so callers hand over plain text. Text that is already escaped would be
    // escaped twice.
    void Element(int level, const QString& tag, const QString& value)
    {
        Line(level, u'<' + tag + u'>' + XMLEscape(value) + QStringLiteral("</") + tag + u'>');
    }
    void Element(int level, const QString& tag, int64_t value) { Element(level, tag, QString::number(value)); }
    // The attributes come escaped (Attr).
    void ElementWithAttributes(int level, const QString& tag, const QString& attributes, const QString& value)
    {
        Line(level, u'<' + tag + u' ' + attributes + u'>' + XMLEscape(value) + QStringLiteral("</") + tag + u'>');
    }
    void OpenWith(int level, const QString& tag, const QString& attributes)
    {
        Line(level, u'<' + tag + u' ' + attributes + u'>');
    }

    // For officials' numbers: a blank one becomes the filler "M0000000", and trailing characters
    // that are not digits are cut from the others.
    QString NatCode(const QString& number) const
    {
        const QString n = TrimText(number);
        return n.isEmpty() ? NoNumber : StripTrailingNonDigits(n);
    }

    // ------------------------------------------------------------ header
    void WriteRaceHeader()
    {
        try {
            // Men are "M". Women are "W" in cross events, "F" in Canadian national races and "L"
            // otherwise, and the cross test comes first, so a Canadian national cross race gives
            // "W". Masters races are decided separately because one file may hold both sexes,
            // written as "A".
            QString gender;
            // FIS-level masters follow the gender of the context, 1 for men, 2 for women and
            // anything else for both. National masters are "A" unless they are split by gender.
            // Then the first competitor decides, and a half without competitors counts as men.
            if (h_.Masters) {
                if (IsFISLevelRace(h_))
                    gender = ctx_.MastersGender == 1 ? QStringLiteral("M")
                             : ctx_.MastersGender == 2 ? QStringLiteral("L")
                                                       : QStringLiteral("A");
                else if (!ctx_.MastersByGender)
                    gender = QStringLiteral("A");
                else
                    gender = half_.NumberComps > 0 && CompetitorSexLetter(half_.Comps[1]) == u'F' ? QStringLiteral("L")
                                                                                                 : QStringLiteral("M");
            } else if (SexTitle() == QLatin1String("MEN")) {
                gender = QStringLiteral("M");
            } else if (IsCrossEvent(h_)) {
                gender = QStringLiteral("W");
            } else if (IsCanadianRace() && National()) {
                gender = QStringLiteral("F");
            } else {
                gender = QStringLiteral("L");
            }
            OpenWith(2, QStringLiteral("Raceheader"), Attr(QStringLiteral("Sector"), sector) + u' ' +
                                                           Attr(QStringLiteral("Gender"), gender));
            // The race date counts days from 30 December 1899, and the cast drops any time of day.
            // 45000 gives 15 March 2023.
            const QDate date = QDate(1899, 12, 30).addDays(qint64(h_.RaceDate));
            // A season carries the year it ends in, and June starts the next one: March 2023
            // belongs to 2023, November 2023 to 2024.
            Element(4, QStringLiteral("Season"), date.year() + (date.month() >= 6 ? 1 : 0));
            // The national race code in capitals. Canadian national races get "NAT" in front
            // unless the code already starts with "NAT" or "REC": "1234" becomes "NAT1234",
            // "rec12" becomes "REC12".
            auto natCoded = [&] {
                QString code = h_.USSARaceCode.toUpper();
                if (CanadianNational() && !code.startsWith(QLatin1String("NAT")) && !code.startsWith(QLatin1String("REC")))
                    code.prepend(QStringLiteral("NAT"));
                return code;
            };
            // A Canadian national race puts its national code here too, so Codex and NAT_code are
            // then equal. Other races use the FIS race code.
            Element(4, QStringLiteral("Codex"), CanadianNational() ? natCoded() : h_.FisRaceCode);
            if (!paraFIS)
                Element(4, QStringLiteral("NAT_code"), natCoded());
            Element(4, QStringLiteral("Nation"), h_.Country);
            const QString category = ResultsCategoryCode(h_);
            const QString discipline = DisciplineCode(h_);
            bool categoryDone = false;
            // Must be the first test, since it replaces both discipline and category. In a
            // national copy, a downhill or super-G of category TRA becomes discipline "ST" with
            // category "NON", and categoryDone stops a second Category element further down.
            if (Usa() && category == QLatin1String("TRA") &&
                (discipline == QLatin1String("DH") || discipline == QLatin1String("SG")) && nationalCopy) {
                Element(4, QStringLiteral("Discipline"), QStringLiteral("ST"));
                Element(4, QStringLiteral("Category"), QStringLiteral("NON"));
                categoryDone = true;
            } else if (IsSnowboardCross(h_)) {
                Element(4, QStringLiteral("Discipline"), QStringLiteral("SBX"));
            } else if (Usa() && (nationalCopy || National()) &&
                       (discipline == QLatin1String("PSL") || discipline == QLatin1String("PGS"))) {
                // United States national files and national copies write both parallel
                // disciplines, PSL and PGS, as "P".
                Element(4, QStringLiteral("Discipline"), QStringLiteral("P"));
            } else {
                Element(4, QStringLiteral("Discipline"), discipline);
            }
            if (!categoryDone) {
                // FIS-level masters have the fixed category "FMC". The next test can replace the
                // category only in national races, so it does not touch this value.
                QString value = h_.Masters && IsFISLevelRace(h_) ? QStringLiteral("FMC") : category;
                if (!h_.ScoredRace && Usa() && National())
                    value = QStringLiteral("NON");
                Element(4, QStringLiteral("Category"), value);
            }
            Open(4, QStringLiteral("Racedate"));
            Element(6, QStringLiteral("Day"), date.day());
            Element(6, QStringLiteral("Month"), date.month());
            Element(6, QStringLiteral("Year"), date.year());
            Close(4, QStringLiteral("Racedate"));
            Element(4, QStringLiteral("Eventname"), h_.RaceName);
            // Lower case comes first, so a name typed in capitals keeps only the capitals that
            // CapitalizeWords puts back.
            Element(4, QStringLiteral("Place"), CapitalizeWords(h_.SkiAreaName.toLower()));
            // A FIS para file names its delegate later, as the TechnicalDelegate of the race info.
            if (!paraFIS) {
                Element(4, QStringLiteral("Clubname"), h_.ClubName);
                WriteTD();
            }
            Close(2, QStringLiteral("Raceheader"));
        }
        LOG_CATCH(Unit, 8400)
    }

    // Writes the technical delegate inside the race header. The name is taken as last name first
    // and split at its first blank, and a comma left at the split is stripped: "Alpha, Beta" gives
    // "Alpha" and "Beta". A name without a blank is written as a last name only.
    void WriteTD()
    {
        try {
            const OfficialType& td = half_.NonComp.Officials.TD;
            OpenWith(4, QStringLiteral("TD"), Attr(QStringLiteral("Function"), QStringLiteral("Delegate")));
            Element(6, QStringLiteral("Tdnumber"), half_.NonComp.Officials.TDFISNumber);
            const QString name = TrimText(td.Name.left(18));
            const qsizetype blank = name.indexOf(u' ');
            if (blank >= 0) {
                Element(6, QStringLiteral("Tdlastname"), StripEdgeCommas(name.left(blank)));
                Element(6, QStringLiteral("Tdfirstname"), StripEdgeCommas(name.mid(blank + 1)));
            } else {
                Element(6, QStringLiteral("Tdlastname"), name);
            }
            // The whole name is searched, not the 18 characters used above, because the nation in
            // brackets may stand behind the cut.
            if (td.Name.contains(u'('))
                Element(6, QStringLiteral("Tdnation"), NationInName(td.Name));
            Element(6, QStringLiteral("NAT_tdnum"), NatCode(td.USSANum));
            Close(4, QStringLiteral("TD"));
        }
        LOG_CATCH(Unit, 8401)
    }

    // ------------------------------------------------------------ officials
    void WriteJuryMember(int level, const QString& function, const OfficialType& official)
    {
        // Used for alpine juries at level 4 and for FIS para juries at level 6. The para form has
        // plain tag names such as Lastname and no NAT_num, the other form has the Jury prefix.
        try {
            OpenWith(level, QStringLiteral("Jury"), Attr(QStringLiteral("Function"), function));
            const int in = level + 2;
            QString name = TrimText(official.Name.left(21));
            QString nation;
            // A name that fills 21 characters may have been cut, so for the USA it is looked up by
            // the official's number when the context offers a lookup. Name and number must both
            // meet the test. The nation is then set to USA even if the lookup is not available.
            if (TrimText(ctx_.CountryBox) == QLatin1String("USA") && official.Name.size() >= 21 &&
                !official.USSANum.isEmpty()) {
                if (ctx_.OfficialNameByNumber)
                    name = ctx_.OfficialNameByNumber(name, official.USSANum);
                nation = QStringLiteral("USA");
            }
            QString last = name;
            QString first;
            bool hasFirst = false;
            // A comma wins over a blank, so a last name of two words stays whole: "Van Alpha,
            // Beta" gives "Van Alpha" and "Beta". Without a comma the first blank splits the name,
            // and without either the whole text is the last name.
            const qsizetype comma = name.indexOf(u',');
            const qsizetype blank = name.indexOf(u' ');
            if (comma >= 0) {
                last = TrimText(name.left(comma));
                first = TrimText(name.mid(comma + 1, 99));
                hasFirst = true;
            } else if (blank >= 0) {
                last = StripEdgeCommas(name.left(blank));
                first = StripEdgeCommas(name.mid(blank + 1));
                hasFirst = true;
            }
            Element(in, paraFIS ? QStringLiteral("Lastname") : QStringLiteral("Jurylastname"), last);
            // Tells a name that was split from one that was not. A split name gets its first-name
            // element even when that part is empty.
            if (hasFirst)
                Element(in, paraFIS ? QStringLiteral("Firstname") : QStringLiteral("Juryfirstname"), first);
            // The nation in brackets is read only if the lookup branch has not set one, and from
            // the full name because the bracket may lie behind the 21 characters.
            if (nation.isEmpty() && official.Name.contains(u'('))
                nation = NationInName(official.Name);
            if (!nation.isEmpty())
                Element(in, paraFIS ? QStringLiteral("Nation") : QStringLiteral("Jurynation"), nation);
            if (!paraFIS)
                Element(in, QStringLiteral("NAT_num"), NatCode(official.USSANum));
            Close(level, QStringLiteral("Jury"));
        }
        LOG_CATCH(Unit, 8402)
    }

    // Like a jury member, but with plain tag names, no lookup by number and a split at the first
    // blank only. NAT_num is written without a test for para races because WriteCourse has already
    // returned for them.
    void WriteCourseSetter(int level, const OfficialType& official)
    {
        try {
            Open(level, QStringLiteral("Coursesetter"));
            const int in = level + 2;
            const QString name = TrimText(official.Name.left(21));
            const qsizetype blank = name.indexOf(u' ');
            if (blank >= 0) {
                Element(in, QStringLiteral("Lastname"), StripEdgeCommas(name.left(blank)));
                Element(in, QStringLiteral("Firstname"), StripEdgeCommas(name.mid(blank + 1)));
            } else {
                Element(in, QStringLiteral("Lastname"), name);
            }
            if (official.Name.contains(u'('))
                Element(in, QStringLiteral("Nation"), NationInName(official.Name));
            Element(in, QStringLiteral("NAT_num"), NatCode(official.USSANum));
            Close(level, QStringLiteral("Coursesetter"));
        }
        LOG_CATCH(Unit, 8403)
    }

    // Lists the bibs of one run in the order of their recorded start times. It works on slots, the
    // 1-based places in Comps, and changes nothing in the half.
    void WriteStartOrder(int run)
    {
        try {
            QList<int> starters;
            for (int i = 1; i <= half_.NumberComps; ++i) {
                const TimeType& t = half_.Comps[i].Time[run];
                // A start time of 0 means none was recorded. Statuses 0 and 6 are left out even
                // when a time is present.
                if (t.MicroStart > 0 && t.Status != 0 && t.Status != 6)
                    starters << i;
            }
            // The sort is stable, so competitors with the same start time stay in slot order and
            // the file comes out the same each time.
            std::stable_sort(starters.begin(), starters.end(), [&](int a, int b) {
                return half_.Comps[a].Time[run].MicroStart < half_.Comps[b].Time[run].MicroStart;
            });
            Open(6, QStringLiteral("Startorder"));
            // The order counts from 1 without gaps over those who started, and the list ends after
            // 500.
            for (int k = 0; k < starters.size() && k < 500; ++k)
                ElementWithAttributes(8, QStringLiteral("Start"), Attr(QStringLiteral("order"), QString::number(k + 1)),
                                      half_.Comps[starters[k]].Bib);
            Close(6, QStringLiteral("Startorder"));
        }
        LOG_CATCH(Unit, 8404)
    }

    void WriteCourse(int run)
    {
        try {
            // Only alpine and masters files have courses, and FIS para files leave them out.
            // Leaving inside the try before the opening tag keeps the tags balanced.
            if (!EndsAlpine(sector) || paraFIS)
                return;
            const RunDataType& rd = half_.NonComp.RunData[run];
            OpenWith(4, QStringLiteral("Course"), Attr(QStringLiteral("Run"), QString::number(run)));
            QString homologation = rd.Homologation;
            // A later run without its own homologation number is taken to use the course of run 1.
            if (run > 1 && homologation.isEmpty())
                homologation = half_.NonComp.RunData[1].Homologation;
            Element(6, QStringLiteral("Homologation"), homologation);
            WriteCourseSetter(6, half_.NonComp.Officials.CrsSetter[run]);
            Element(6, QStringLiteral("Starttime"), TrimText(FormatHourMinutes(rd.StartTime)));
            Element(6, QStringLiteral("Gates"), rd.NumGates);
            Element(6, QStringLiteral("Turninggates"), rd.NumDirChanges);
            // In race type 5 the second run is held on its own course, so elevations and length
            // come from the SC fields.
            const bool combinedSecond = h_.RaceType == 5 && run == 2;
            Element(6, QStringLiteral("Startelev"), combinedSecond ? h_.SCStartElev : h_.StartElev);
            Element(6, QStringLiteral("Finishelev"), combinedSecond ? h_.SCFinishElev : h_.FinishElev);
            // The nested choice reads: the SC length for the second run of type 5, otherwise the
            // course length if the context shows it, otherwise 0.
            Element(6, QStringLiteral("Length"), combinedSecond ? h_.SCCrsLength : ctx_.CourseLengthShown ? h_.CrsLength : 0);
            // Ten places, counted from 1. Empty places are skipped but the order stays the number
            // of the place, so with places 1 and 3 filled the orders are 1 and 3.
            for (int i = 1; i <= 10; ++i) {
                const QString full = rd.Forunner[i].Name;
                const QString name = TrimText(full.left(18));
                if (name.isEmpty())
                    continue;
                OpenWith(6, QStringLiteral("Forerunner"), Attr(QStringLiteral("Order"), QString::number(i)));
                const qsizetype blank = name.indexOf(u' ');
                if (blank >= 0) {
                    const QString before = name.left(blank);
                    const QString after = name.mid(blank + 1);
                    // Forerunners may be entered either way round. A comma right before the first
                    // blank marks the last name as first: "Alpha, Beta" has last name "Alpha",
                    // while "Beta Alpha" has last name "Alpha" too because the second part is
                    // used.
                    if (before.endsWith(u',')) {
                        Element(8, QStringLiteral("Lastname"), before.chopped(1));
                        Element(8, QStringLiteral("Firstname"), after);
                    } else {
                        Element(8, QStringLiteral("Lastname"), after);
                        Element(8, QStringLiteral("Firstname"), before);
                    }
                } else {
                    Element(8, QStringLiteral("Lastname"), name);
                }
                if (full.contains(u'('))
                    Element(8, QStringLiteral("Nation"), NationInName(full));
                Close(6, QStringLiteral("Forerunner"));
            }
            // Runs before WriteResults, which may sort the competitors. The start order does not
            // depend on that because it sorts for itself.
            if (h_.Country == QLatin1String("CAN"))
                WriteStartOrder(run);
            Close(4, QStringLiteral("Course"));
        }
        LOG_CATCH(Unit, 8405)
    }

    // ------------------------------------------------------------ race element
    void WriteFISResultsXML()
    {
        // The race element is opened before the try and closed after the catch, so it stays
        // balanced when a section fails and the lines already written are kept.
        const QString race = sector + QStringLiteral("_race");
        Open(2, race);
        try {
            // FIS para juries are written by WriteRaceInfo instead.
            if (EndsAlpine(sector) && !paraFIS)
                WriteJury();
            WriteCourse(1);
            // The first course is requested for any race, the second and third only if the race
            // has that many runs. WriteCourse itself turns away sectors without courses.
            if (h_.NumRuns >= 2)
                WriteCourse(2);
            if (h_.NumRuns >= 3)
                WriteCourse(3);
            WriteRaceInfo();
            WriteResults();
        }
        LOG_CATCH(Unit, 8406)
        Close(2, race);
    }

    void WriteJury()
    {
        const OfficialsDataType& o = half_.NonComp.Officials;
        WriteJuryMember(4, QStringLiteral("ChiefRace"), o.ChiefOfRace);
        WriteJuryMember(4, QStringLiteral("Referee"), o.Ref);
        // Both are needed: the field shown in the program and a name in it. The other officials
        // are written even with an empty name.
        if (ctx_.AssistantRefereeShown && !o.AsstRef.Name.isEmpty())
            WriteJuryMember(4, QStringLiteral("Assistantreferee"), o.AsstRef);
        WriteJuryMember(4, QStringLiteral("ChiefCourse"), o.ChiefOfCrs);
        // Start and finish referee belong to the national form, so they appear for the USA and
        // Canada in national races and national copies only.
        if ((Usa() || h_.Country == QLatin1String("CAN")) && (National() || nationalCopy)) {
            WriteJuryMember(4, QStringLiteral("Startreferee"), o.StartRef);
            WriteJuryMember(4, QStringLiteral("Finishreferee"), o.FinishRef);
        }
        WriteJuryMember(4, QStringLiteral("Raceadmin"), o.RaceAdmin);
        WriteJuryMember(4, QStringLiteral("ChiefTiming"), o.ChiefOfTC);
        if (!IsCanadianRace())
            return;
        // Canadian races add their own list of officials. The count comes from the header, so it
        // is also held to the size of the array, whose entries are used from 1.
        for (int i = 1; i <= h_.NumACAOfficials && i <= MaxACAOfficials; ++i) {
            // Each official has a try of its own, so one that fails does not take the rest of the
            // list with it.
            try {
                const ACAOfficialType& a = h_.ACAOfficial[i];
                OpenWith(4, QStringLiteral("Jury"), Attr(QStringLiteral("Function"), a.Role));
                Element(6, QStringLiteral("Jurylastname"), a.Last);
                Element(6, QStringLiteral("Juryfirstname"), a.First);
                Element(6, QStringLiteral("Jurynation"), a.Nation);
                Element(6, QStringLiteral("NAT_num"), NatCode(a.ACANum));
                Close(4, QStringLiteral("Jury"));
            }
            LOG_CATCH(Unit, 8407)
        }
    }

    void WriteRaceInfo()
    {
        // Three forms follow from the sector: alpine and masters, cross-country, and ski cross.
        // Other sectors get an empty element, apart from the jury of a FIS para race.
        const QString info = sector + QStringLiteral("_raceinfo");
        Open(4, info);
        try {
            const FFactorsDataType& f = half_.NonComp.FFactors;
            if (EndsAlpine(sector)) {
                if (!paraFIS) {
                    Element(6, QStringLiteral("Snow"), h_.Snow);
                    Open(6, QStringLiteral("Weather"));
                    Element(8, QStringLiteral("Weather"), h_.Weather);
                    Close(6, QStringLiteral("Weather"));
                    Element(6, QStringLiteral("Temperaturestart"), h_.StartTemp);
                    Element(6, QStringLiteral("Temperaturefinish"), h_.FinishTemp);
                }
                Element(6, QStringLiteral("Timingby"), h_.TimingEquipment);
                Element(6, QStringLiteral("Dataprocessingby"),
                        Usa() ? QStringLiteral("Harrowmeade Race Software") : QStringLiteral("Harrowmeade Timing"));
                Element(6, QStringLiteral("Softwarecompany"), QStringLiteral("Harrowmeade Timing"));
                Element(6, QStringLiteral("Softwarename"), QStringLiteral("Alpine/Snowboard/Cross Country"));
                Element(6, paraFIS ? QStringLiteral("Softwareversion") : QStringLiteral("Version"), ctx_.Version);
                // Covers "AL" and "PAL". Masters have their own, shorter block below.
                if (sector.endsWith(QStringLiteral("AL"))) {
                    if (!paraFIS) {
                        // The points list follows the sex of the current half, which is one reason
                        // the half being written must be the current one.
                        Element(6, QStringLiteral("Usednatlist"),
                                Race().CurrentSex == 2 ? ctx_.PointsListUSSAWomen : ctx_.PointsListUSSAMen);
                        // Dividing by 100 drops the last two digits of the list number: 1523 is
                        // written as 15.
                        Element(6, QStringLiteral("Usedfislist"), UsedFISListNumber(f) / 100);
                        Element(6, QStringLiteral("NAT_list"), UsedNATListNumber(f) / 100);
                    }
                    if (IsCanadianRace() && National()) {
                        // A Canadian national race reports its national penalty in the general
                        // fields as well. NoPenalty is tested before the cap so that it is written
                        // as 999.99, and a computed penalty is limited to 500.00: 62000 becomes
                        // 50000.
                        const int applied = nationalPenalty == NoPenalty ? NotComputed : std::min(nationalPenalty, 50000);
                        Element(6, QStringLiteral("Appliedpenalty"), Penalty(applied));
                        Element(6, QStringLiteral("Calculatedpenalty"), Penalty(nationalBefore));
                    } else {
                        Element(6, QStringLiteral("Appliedpenalty"), Penalty(fisPenalty));
                        Element(6, QStringLiteral("Calculatedpenalty"), Penalty(fisBefore));
                    }
                    if (!paraFIS) {
                        // The national pair is not capped, so in a Canadian national race it can
                        // be higher than the applied penalty above.
                        Element(6, QStringLiteral("NAT_appliedpenalty"), Penalty(nationalPenalty));
                        Element(6, QStringLiteral("NAT_calculatedpenalty"), Penalty(nationalBefore));
                        Element(6, QStringLiteral("Fvalue"), GetFValue(f));
                    }
                }
                // The exact comparison leaves out "PMA". Only FIS-level masters have these values.
                if (sector == QLatin1String("MA") && IsFISLevelRace(h_)) {
                    // The list number starts at the fifth character of the text. Four characters
                    // followed by 1523 give 15, and a rest that is no number gives 0.
                    Element(6, QStringLiteral("Usedfislist"), ctx_.PointsListFISMen.mid(4).toInt() / 100);
                    Element(6, QStringLiteral("Appliedpenalty"), Penalty(fisPenalty));
                    Element(6, QStringLiteral("Calculatedpenalty"), Penalty(fisBefore));
                    Element(6, QStringLiteral("Fvalue"), GetFValue(f));
                }
                if (!paraFIS) {
                    Element(6, QStringLiteral("State"), h_.State);
                    // The vertical drop is worked out from the two elevations and not stored, so
                    // it follows any change to them.
                    Element(6, QStringLiteral("Vertical"), h_.StartElev - h_.FinishElev);
                }
            } else if (sector == QLatin1String("CC")) {
                Element(6, QStringLiteral("Usedfislist"), UsedFISListNumber(f) / 100);
                Element(6, QStringLiteral("NAT_list"), UsedNATListNumber(f) / 100);
                Element(6, QStringLiteral("Appliedpenalty"), Penalty(fisPenalty));
                Element(6, QStringLiteral("Calculatedpenalty"), Penalty(fisBefore));
                Element(6, QStringLiteral("NAT_appliedpenalty"), Penalty(nationalPenalty));
                Element(6, QStringLiteral("NAT_calculatedpenalty"), Penalty(nationalBefore));
                Element(6, QStringLiteral("Fvalue"), GetFValue(f));
                Element(6, QStringLiteral("State"), h_.State);
            } else if (sector != QLatin1String("SB") && IsSkiCross(h_)) {
                Line(6, QStringLiteral("<Qualificationformat FORMAT=\"qualification\"/>"));
                // The size of the field is the number of heats in the round numbered
                // SnowboardRounds times the competitors in a heat. 8 heats of 4 give 32 and so
                // "thirtytwofinal".
                const int n = HeatsInRound(h_, h_.SnowboardRounds) * h_.BXNumberInHeat;
                QString phase;
                switch (n) {
                case 4: phase = QStringLiteral("fourfinal"); break;
                case 8: phase = QStringLiteral("eightfinal"); break;
                case 16: phase = QStringLiteral("sixteenfinal"); break;
                case 32: phase = QStringLiteral("thirtytwofinal"); break;
                case 64: phase = QStringLiteral("sixtyfourfinal"); break;
                default: break;
                }
                QString attributes = Attr(QStringLiteral("Perheat"), QString::number(h_.BXNumberInHeat));
                // A field of any other size has no phase name, and the attribute is left out
                // instead of being written empty.
                if (!phase.isEmpty())
                    attributes += u' ' + Attr(QStringLiteral("Phase"), phase);
                Line(6, QStringLiteral("<Finalformat ") + attributes + QStringLiteral("/>"));
            }
            // The FIS para jury, two levels deeper than the ordinary one. The delegate is written
            // here because the race header leaves out its TD element.
            if (paraFIS) {
                const OfficialsDataType& o = half_.NonComp.Officials;
                WriteJuryMember(6, QStringLiteral("TechnicalDelegate"), o.TD);
                WriteJuryMember(6, QStringLiteral("ChiefCompetition"), o.ChiefOfRace);
                WriteJuryMember(6, QStringLiteral("Referee"), o.Ref);
                WriteJuryMember(6, QStringLiteral("StartReferee"), o.StartRef);
                WriteJuryMember(6, QStringLiteral("FinishReferee"), o.FinishRef);
            }
        }
        LOG_CATCH(Unit, 8408)
        Close(4, info);
    }

    // ------------------------------------------------------------ results
    QString PlacePointsText(int rank)
    {
        // PlacePoints takes this character along with the rank and it is appended to the points.
        // If it is still a blank afterwards, the trim removes it.
        QChar next = QLatin1Char(' ');
        const int32_t points = PlacePoints(rank, next);
        return TrimText(FixedToStr(points, 0, 2) + next);
    }

    // Leaves the ranked element open. The caller adds the result and must close it at level 6.
    void OpenRanked(int rank, const CompetitorType& c, int slot)
    {
        OpenWith(6, sector + QStringLiteral("_ranked"), Attr(QStringLiteral("Status"), QStringLiteral("QLF")));
        Element(8, QStringLiteral("Rank"), rank);
        Element(8, QStringLiteral("Bib"), c.Bib);
        WriteCompetitor(slot);
    }

    // The counterpart for a competitor without a rank, also closed by the caller. A run of 0 means
    // that no run applies, and FIS para files do not have the element at all.
    void OpenNotRanked(const QString& status, const CompetitorType& c, int slot, int run)
    {
        OpenWith(6, sector + QStringLiteral("_notranked"), Attr(QStringLiteral("Status"), status));
        if (run > 0 && !paraFIS)
            Element(8, QStringLiteral("Run"), run);
        Element(8, QStringLiteral("Bib"), c.Bib);
        WriteCompetitor(slot);
    }

    // Splits the competitors into a classified and a not classified list. Cross, parallel and
    // judged events fill a list of ranks first and go by that, and the remaining timed races go by
    // the status of the total. Both loops test the same condition the opposite way round, so a
    // competitor belongs to one list only.
    void WriteResults()
    {
        const QString classified = sector + QStringLiteral("_classified");
        const QString notClassified = sector + QStringLiteral("_notclassified");
        const QString result = sector + QStringLiteral("_result");
        const QString ranked = sector + QStringLiteral("_ranked");
        const QString notRanked = sector + QStringLiteral("_notranked");
        const int n = half_.NumberComps;
        const bool snowOrFree = h_.Snowboard || h_.Freestyle;
        const bool judged = snowOrFree && (IsHalfPipe(h_) || IsSlopestyle(h_) || IsBigAir(h_));
        // Both lists are indexed by slot from 1, so entry 0 is unused. A rank of 0 means not
        // classified, and a round of 1 is the final.
        QList<int> ranks(n + 1, 0);
        QList<int> rounds(n + 1, 1);
        if (snowOrFree && IsCrossEvent(h_)) {
            // The sort has to come before the ranks are read, because ranks are kept by slot. The
            // same holds for the judged sort below.
            SortByBXRank(1, n);
            for (int i = 1; i <= n; ++i)
                ranks[i] = BXOverallRank(half_.Comps[i], i);
        } else if (IsParallelRace(h_)) {
            for (int i = 1; i <= n; ++i)
                ranks[i] = ParallelPlace(i, 1);
        } else if (judged) {
            SortJudgedFinalOrder(1, n);
            JudgedRanks(ranks, rounds);
        }
        // True when none of the branches above applied, so the list of ranks is then all zeros and
        // must not be used.
        const bool timed = !(snowOrFree && IsCrossEvent(h_)) && !IsParallelRace(h_) && !judged;

        Open(4, classified);
        for (int i = 1; i <= n; ++i) {
            // The try lies inside the loop, so an error costs one competitor and not the rest of
            // the list. The second loop does the same.
            try {
                const CompetitorType& c = half_.Comps[i];
                if (timed) {
                    // 9999 stands for the total of the race instead of a single run, and status 1
                    // is a valid result.
                    if (GetRunStatus(c, 9999) != 1)
                        continue;
                    OpenRanked(RankInRun(c, i, 9999), c, i);
                    Open(8, result);
                    WriteTimedResult(c);
                    Close(8, result);
                } else {
                    if (ranks[i] <= 0)
                        continue;
                    OpenRanked(ranks[i], c, i);
                    Open(8, result);
                    // What counts as the total differs: the qualifying time in parallel races, the
                    // text for code 9998 in cross events, and nothing in judged events, which show
                    // points and a level only.
                    if (IsParallelRace(h_))
                        Element(10, QStringLiteral("Totaltime"),
                                TrimText(FormatMilliseconds(ParallelQualifyingTime(i), 8)));
                    else if (!judged)
                        Element(10, QStringLiteral("Totaltime"), TrimText(RunResultText(c, 9998)));
                    Element(10, QStringLiteral("Racepoints"), PlacePointsText(ranks[i]));
                    if (judged)
                        WriteJudgedLevel(rounds[i]);
                    Close(8, result);
                }
                Close(6, ranked);
            }
            LOG_CATCH(Unit, 8409)
        }
        Close(4, classified);

        Open(4, notClassified);
        for (int i = 1; i <= n; ++i) {
            try {
                const CompetitorType& c = half_.Comps[i];
                if (timed) {
                    // The exact opposite of the test in the first loop. WriteTimedNotRanked writes
                    // and closes the whole element itself, hence the continue.
                    if (GetRunStatus(c, 9999) == 1)
                        continue;
                    WriteTimedNotRanked(c, i);
                    continue;
                }
                if (ranks[i] > 0)
                    continue;
                // Turns a status number into its text, with "DNS" for any number not listed.
                // Status 6 becomes "NPS" only if the caller allows it, which the judged events do
                // not.
                auto statusText = [](int s, bool nps) {
                    if (s == 4)
                        return QStringLiteral("DSQ");
                    if (s == 2)
                        return QStringLiteral("DNF");
                    if (nps && s == 6)
                        return QStringLiteral("NPS");
                    return QStringLiteral("DNS");
                };
                if (snowOrFree && IsCrossEvent(h_)) {
                    // Cross events take the status of run 1 and pass 0 as the run, so no Run
                    // element is written.
                    OpenNotRanked(statusText(c.Time[1].Status, true), c, i, 0);
                } else if (IsParallelRace(h_)) {
                    const int s1 = c.Time[1].Status;
                    const int s2 = c.Time[2].Status;
                    QString x = QStringLiteral("DNS");
                    // The codes are tried in order of weight: DSQ, DNF, NPS. The second run
                    // decides if it has a failure of its own, and the first run counts only when
                    // the second is 0 or 1. Run 1 with 2 and run 2 with 1 give "DNF", run 1 with 4
                    // and run 2 with 2 also give "DNF".
                    for (int code : {4, 2, 6}) {
                        if (s2 == code || ((s2 == 0 || s2 == 1) && s1 == code)) {
                            x = statusText(code, true);
                            break;
                        }
                    }
                    OpenNotRanked(x, c, i, 0);
                    // An empty result element, written on one line.
                    Line(8, u'<' + result + QStringLiteral("></") + result + u'>');
                } else {
                    // The status is that of the round JudgedRanks chose, so the ranks must have
                    // been worked out before this loop.
                    OpenNotRanked(statusText(JudgedRoundStatus(c.HalfPRound[rounds[i]]), false), c, i, 0);
                    Open(8, result);
                    WriteJudgedLevel(rounds[i]);
                    Close(8, result);
                }
                Close(6, notRanked);
            }
            LOG_CATCH(Unit, 8410)
        }
        Close(4, notClassified);
    }

    // Rounds count backwards from the final, which is 1. Rounds above 2 have no level name and
    // write nothing.
    void WriteJudgedLevel(int round)
    {
        if (round == 1)
            Element(10, QStringLiteral("Level"), QStringLiteral("Final"));
        else if (round == 2)
            Element(10, QStringLiteral("Level"), QStringLiteral("semi-final"));
    }

    // Expects the slots in final order, as the judged sort leaves them, and both lists with room
    // for one entry more than there are competitors. One pass gives each slot its deciding round
    // and its rank by comparing it with the slot before.
    void JudgedRanks(QList<int>& ranks, QList<int>& rounds)
    {
        const int n = half_.NumberComps;
        // A header without rounds is treated as having one.
        const int last = std::max(1, h_.SnowboardRounds);
        int position = 0;
        int previousRank = 0;
        int previousSlot = 0;
        int32_t previousTotal = -1;
        int previousRound = 0;
        for (int i = 1; i <= n; ++i) {
            const CompetitorType& c = half_.Comps[i];
            // The lowest round number with a valid result decides, since it is the furthest one
            // reached. Without any valid result it is the last round.
            int r = last;
            for (int k = 1; k <= last; ++k) {
                if (JudgedRoundStatus(c.HalfPRound[k]) == 1) {
                    r = k;
                    break;
                }
            }
            // No tie can reach across two rounds. The position goes on counting, so after 8
            // finalists the best of the semi-final is ninth even with a higher total.
            if (r != previousRound)
                previousTotal = -1;
            previousRound = r;
            rounds[i] = r;
            ++position;
            const bool has = JudgedRoundStatus(c.HalfPRound[r]) == 1;
            const int32_t total = JudgedTotal(c.HalfPRound[r]);
            int rank = position;
            // Equal totals share a rank only if the tie break also finds no difference. Totals of
            // 90, 85, 85 and 80 give ranks 1, 2, 2 and 4, because the position has moved on
            // meanwhile.
            if (has && total == previousTotal && previousSlot > 0 && JudgedTieBreak(half_, r, previousSlot, i) == 0)
                rank = previousRank;
            // A total of 0 in the last round is no result, and rank 0 moves the competitor to the
            // not classified list.
            if (r == last && total == 0)
                rank = 0;
            ranks[i] = rank;
            // What is remembered is the rank given, not the position, so a third equal total gets
            // the shared rank too.
            previousRank = rank;
            previousSlot = i;
            previousTotal = total;
        }
    }

    // The code is a run number or 9999 for the total. The padding to 12 places is trimmed away
    // again.
    QString TimeText(const CompetitorType& c, int code)
    {
        return TrimText(FormatMilliseconds(GetRunTime(c, code), 12));
    }

    // The time without the para factor. ParaEvent is switched off in the header while the time is
    // read and restored on return, so nothing else may rely on the flag during the call.
    QString RealTimeText(const CompetitorType& c, int code)
    {
        ScopedValue<bool> noFactor(h_.ParaEvent, false);
        return TimeText(c, code);
    }

    // The result of a classified competitor in a timed race. Sectors other than alpine, masters
    // and cross-country write nothing, which leaves the result element empty.
    void WriteTimedResult(const CompetitorType& c)
    {
        if (EndsAlpine(sector)) {
            if (h_.ParaEvent) {
                // Para results have at most two runs. Each one is written twice, with the factor
                // and without it, and so is the total.
                for (int r = 1; r <= std::min(2, h_.NumRuns); ++r) {
                    const QString run = Attr(QStringLiteral("Run"), QString::number(r));
                    ElementWithAttributes(10, QStringLiteral("Time"), run, TimeText(c, r));
                    ElementWithAttributes(10, QStringLiteral("Realtime"), run, RealTimeText(c, r));
                }
                Element(10, QStringLiteral("Totaltime"), TimeText(c, 9999));
                Element(10, QStringLiteral("Totalrealtime"), RealTimeText(c, 9999));
            } else {
                Element(10, QStringLiteral("Timerun1"), TimeText(c, 1));
                if (h_.NumRuns >= 2)
                    Element(10, QStringLiteral("Timerun2"), TimeText(c, 2));
                if (h_.NumRuns >= 3)
                    Element(10, QStringLiteral("Timerun3"), TimeText(c, 3));
                Element(10, QStringLiteral("Totaltime"), TimeText(c, 9999));
            }
            WriteRacePoints(c);
            if (sector.endsWith(QStringLiteral("AL")) && h_.ParaEvent)
                Element(10, QStringLiteral("Categorycode"), ParaCategoryCode(c.ParaClass));
        } else if (sector == QLatin1String("CC")) {
            // Type 4 has neither a time nor a level, only the race points. Type 3 uses the total,
            // and the other types the time of run 1.
            if (h_.XCRaceType != 4) {
                const int code = h_.XCRaceType == 3 ? 9999 : 1;
                Element(10, QStringLiteral("Totaltime"), TrimText(FormatMilliseconds(GetRunTime(c, code), 15)));
            }
            WriteRacePoints(c);
            if (h_.XCRaceType != 4)
                Element(10, QStringLiteral("Level"), QStringLiteral("Final"));
        }
    }

    void WriteRacePoints(const CompetitorType& c)
    {
        // Points exist in alpine races with or without para, in FIS-level masters races and in
        // cross-country.
        if (!(sector.endsWith(QStringLiteral("AL")) || (sector == QLatin1String("MA") && IsFISLevelRace(h_)) ||
              sector == QLatin1String("CC")))
            return;
        const int32_t points = RacePointsFromTime(c, 1, half_.NumberComps);
        // A competitor without points gets no element, so the marker value does not reach the
        // file.
        if (points != NoRacePoints)
            Element(10, QStringLiteral("Racepoints"), FixedToStr(points, 0, 2));
    }

    // Finds the run in which the competitor failed and writes that status, then whatever results
    // exist up to there. Runs are looked at in order, and a later one counts only if those before
    // it have status 1.
    void WriteTimedNotRanked(const CompetitorType& c, int slot)
    {
        const int s1 = c.Time[1].Status;
        const int s2 = c.Time[2].Status;
        const int s3 = c.Time[3].Status;
        QString x = QStringLiteral("DNS");
        int run = 1;
        int gateRun = 0;  // the run whose gate and rule are written
        bool ruleOnly = false;
        // Indexed by the statuses 7 to 10 of the first run, in this order: 9 gives "DSQ2".
        static const char* const second[] = {"DNS2", "DNF2", "DSQ2", "NPS2"};
        // Sets the status text and run for one failed run. Run 1 has no number in its text and
        // later runs do, so status 4 gives "DSQ" in run 1 and "DSQ2" in run 2. An unknown status
        // changes nothing and "DNS" stays.
        auto failed = [&](int s, int r, const QString& dnq) {
            switch (s) {
            case 0: x = QStringLiteral("DNS") + (r > 1 ? QString::number(r) : QString()); run = r; return true;
            case 2: x = QStringLiteral("DNF") + (r > 1 ? QString::number(r) : QString()); run = r; return true;
            case 4: x = QStringLiteral("DSQ") + (r > 1 ? QString::number(r) : QString()); run = r; gateRun = r; return true;
            // Not qualified is possible only from run 2 on, and the run reported is the one
            // before, where the qualification was missed: status 5 in run 2 gives "DNQ" with run
            // 1.
            case 5: if (r > 1) { x = QStringLiteral("DNQ"); run = dnq.toInt(); return true; } return false;
            // NPS may carry a rule but no gate, which ruleOnly records for the lookup below.
            case 6: x = QStringLiteral("NPS"); run = r; gateRun = r; ruleOnly = true; return true;
            default: return false;
            }
        };
        if (s1 >= 7 && s1 <= 10) {
            x = QString::fromLatin1(second[s1 - 7]);
        } else if (s1 != 1) {
            failed(s1, 1, QString());
        } else if (h_.NumRuns >= 2) {
            // The run moves on with the check, so a failure is reported for the run it happened
            // in.
            run = 2;
            if (s2 != 1) {
                failed(s2, 2, QStringLiteral("1"));
            } else if (h_.NumRuns == 3) {
                run = 3;
                failed(s3, 3, QStringLiteral("2"));
            }
        }
        int gate = 0;
        QString rule;
        // Only the alpine and masters sectors have gates. Without a run to look at, gate and rule
        // stay 0 and empty and nothing is written for them.
        if (gateRun > 0 && EndsAlpine(sector)) {
            if (!ruleOnly)
                gate = c.Time[gateRun].GateNumber;
            rule = c.Time[gateRun].DSQRule;
        }
        OpenNotRanked(x, c, slot, run);
        const QString result = sector + QStringLiteral("_result");
        Open(8, result);
        // National masters show the second run whatever its status. Other races show it only with
        // a valid result.
        const bool run2Shown =
            h_.NumRuns >= 2 && (s2 == 1 || (sector == QLatin1String("MA") && !IsFISLevelRace(h_)));
        // Para races give the times with and without the factor, as for classified competitors,
        // but no total because there is none.
        if (h_.ParaEvent) {
            if (s1 == 1) {
                const QString a = Attr(QStringLiteral("Run"), QStringLiteral("1"));
                ElementWithAttributes(10, QStringLiteral("Time"), a, TimeText(c, 1));
                ElementWithAttributes(10, QStringLiteral("Realtime"), a, RealTimeText(c, 1));
            }
            if (run2Shown) {
                const QString a = Attr(QStringLiteral("Run"), QStringLiteral("2"));
                ElementWithAttributes(10, QStringLiteral("Time"), a, TimeText(c, 2));
                ElementWithAttributes(10, QStringLiteral("Realtime"), a, RealTimeText(c, 2));
            }
            Element(10, QStringLiteral("Categorycode"), ParaCategoryCode(c.ParaClass));
        } else {
            // RunResultText is used here instead of the plain time. A first run that was not
            // completed leaves its element out.
            if (s1 == 1)
                Element(10, QStringLiteral("Timerun1"), TrimText(RunResultText(c, 1)));
            if (run2Shown)
                Element(10, QStringLiteral("Timerun2"), TrimText(RunResultText(c, 2)));
            if (h_.NumRuns == 3 && s3 == 1)
                Element(10, QStringLiteral("Timerun3"), TrimText(RunResultText(c, 3)));
        }
        Close(8, result);
        // The prefix also matches "DSQ2" and "DSQ3". A status taken from the table has no gate
        // run, so its gate is 0 and its rule empty, and neither element appears.
        const bool dsq = x.startsWith(QLatin1String("DSQ"));
        if (dsq && gate != 0)
            Element(8, QStringLiteral("Gate"), gate);
        if ((dsq || x == QLatin1String("NPS")) && !rule.isEmpty())
            Element(8, QStringLiteral("Rule"), rule);
        Close(6, sector + QStringLiteral("_notranked"));
    }

    // ------------------------------------------------------------ competitor
    void WriteCompetitor(int slot)
    {
        try {
            const CompetitorType& c = half_.Comps[slot];
            Open(8, QStringLiteral("Competitor"));
            // Files of the USA carry the national number only in NAT_code below.
            if (!Usa()) {
                QString natcode = c.USSANumber;
                bool ok = false;
                const qint64 number = TrimText(c.USSANumber).toLongLong(&ok);
                // In Canadian races of level U a number of up to six digits is padded on the left
                // to six characters. Texts that are not numbers, and longer numbers, stay as they
                // were entered.
                if (IsCanadianRace() && h_.RaceLevel == u'U' && ok && number <= 999999)
                    natcode = PadLeft(TrimText(c.USSANumber), 6);
                Element(10, QStringLiteral("Natcode"), natcode);
            }
            // A competitor without a FIS number gets the filler 999999, so the element is not
            // empty.
            Element(10, QStringLiteral("Fiscode"), c.FISNumber.isEmpty() ? QStringLiteral("999999") : c.FISNumber);
            Element(10, QStringLiteral("Lastname"), LastNameOf(c));
            Element(10, QStringLiteral("Firstname"), CapitalizeFirstWord(FirstNameOf(c)));
            // The same letters as in the race header, but taken from the competitor, so a masters
            // file with both sexes is right for each person.
            const QChar sex = CompetitorSexLetter(c);
            QString gender = QStringLiteral("L");
            if (sex == u'M')
                gender = QStringLiteral("M");
            else if (IsCrossEvent(h_))
                gender = QStringLiteral("W");
            else if (IsCanadianRace() && National())
                gender = QStringLiteral("F");
            Element(10, QStringLiteral("Gender"), gender);
            Element(10, QStringLiteral("Nation"), c.Team);
            if (!TrimText(c.ClubQuota).isEmpty())
                Element(10, QStringLiteral("Clubname"), c.ClubQuota);
            // A year below 1900 is read as two digits of the last century: 85 becomes 1985. A year
            // of 0 is unknown and is left out.
            if (c.YearOfBirth > 0)
                Element(10, QStringLiteral("Yearofbirth"), c.YearOfBirth < 1900 ? c.YearOfBirth + 1900 : c.YearOfBirth);
            // Unlike the officials' numbers, this one keeps its trailing letters. Only a blank
            // number is replaced by the filler.
            if (!paraFIS)
                Element(10, QStringLiteral("NAT_code"),
                        TrimText(c.USSANumber).isEmpty() ? NoNumber : c.USSANumber);
            if (h_.Masters) {
                if (!c.XRef[1].isEmpty())
                    Element(10, QStringLiteral("XRef1"), c.XRef[1]);
                if (!c.XRef[2].isEmpty())
                    Element(10, QStringLiteral("XRef2"), c.XRef[2]);
                Element(10, QStringLiteral("Class"), c.CompClass);
            }
            if (h_.ParaEvent) {
                Element(10, QStringLiteral("Sportclass"), c.ParaClass);
                Element(10, QStringLiteral("Factor"), FixedToStr(c.ParaFactor, 0, 4));
            }
            Close(8, QStringLiteral("Competitor"));
            // A guide is written only for para category 1 and only with a FIS number. The element
            // follows the closed Competitor as its neighbour and is not nested in it.
            if (h_.ParaEvent && ParaCategory(c.ParaClass) == 1 && !TrimText(c.ParaGuideFISNum).isEmpty()) {
                Open(8, QStringLiteral("Guide"));
                Element(10, QStringLiteral("Fiscode"), TrimText(c.ParaGuideFISNum));
                Element(10, QStringLiteral("Lastname"), TrimText(GuideLastNameOf(c)));
                Element(10, QStringLiteral("Firstname"), TrimText(GuideFirstNameOf(c)));
                Element(10, QStringLiteral("Nation"), TrimText(c.ParaGuideNation));
                Close(8, QStringLiteral("Guide"));
            }
        }
        LOG_CATCH(Unit, 8411)
    }
};

// A missing FIS check's line for one value.
void CheckValue(QString& list, const QString& label, const QString& value, bool lengthOk, const QString& hint)
{
    // Adds one line to the list if the value is blank, has the wrong length or contains a blank,
    // and nothing if it is in order. The blank test uses the untrimmed value, so a leading or
    // trailing blank is reported too.
    const QString trimmed = TrimText(value);
    if (trimmed.isEmpty())
        list += QStringLiteral("- ") + label + QStringLiteral(" is missing. ") + hint + u'\r';
    else if (!lengthOk || value.contains(u' '))
        list += QStringLiteral("- ") + label + QStringLiteral(" is invalid (current value: \"") + value +
                QStringLiteral("\"). ") + hint + u'\r';
}

}  // namespace

// Indents by two blanks for each level, so level 4 starts after eight, and folds the characters of
// the text one by one. The indentation is made of blanks already and needs no folding.
QString ResultsLineText(int level, const QString& text)
{
    QString line(2 * level, QLatin1Char(' '));
    line.reserve(line.size() + text.size());
    for (QChar c : text)
        line.append(Folded(c));
    return line;
}

// Explains to the user why no transmittal file can be made. It does not decide whether one can:
// MakeFISResultsFile calls it after it has refused the name, so it ends in a message in any case.
void CheckFISTransmittal()
{
    try {
        const SexType& half = CurrentHalf();
        const QString country = half.NonComp.Header.Country;
        const QString code = half.NonComp.Header.FisRaceCode;
        const QString td = half.NonComp.Officials.TDFISNumber;
        QString list;
        CheckValue(list, QStringLiteral("Country"), country, country.size() == 3,
                   QStringLiteral("Enter a 3-letter country code in Header."));
        CheckValue(list, QStringLiteral("FIS race code"), code, code.size() == 4,
                   QStringLiteral("Enter a 4-character FIS race code in Header, without spaces."));
        CheckValue(list, QStringLiteral("TD FIS number"), td, td.size() == 3 || td.size() == 4,
                   QStringLiteral("Enter the TD FIS number (3 or 4 characters) in Officials, without spaces."));
        // The three values can each be in order while the generated name is not. The message then
        // names the file name itself, so it is not left without a reason.
        if (list.isEmpty())
            list = QStringLiteral("The generated filename \"") + FISFileName() +
                   QStringLiteral("\" has an invalid length or contains spaces.\r");
        Prompt().Error(QStringLiteral("Cannot create the transmittal file.\r\r") + list);
    }
    LOG_CATCH(Unit, 8412)
}

// Builds the name from the current half, for example "SUI1234_567.xml" from country SUI, race code
// 1234 and delegate 567. A shorter race code is padded to four characters to keep the parts in
// their places.
void FISTransmittalFileName(QString& name)
{
    try {
        const SexType& half = CurrentHalf();
        name = SafeFileNameComponent(half.NonComp.Header.Country) +
               SafeFileNameComponent(PadRight(half.NonComp.Header.FisRaceCode, 4)) + u'_' +
               SafeFileNameComponent(half.NonComp.Officials.TDFISNumber) + QStringLiteral(".xml");
        // Returning here skips the clear after the catch, which runs only after an error. An empty
        // name tells the caller that it failed.
        return;
    }
    LOG_CATCH(Unit, 8413)
    name.clear();
}

// Returns the lines without saving, asking or computing penalties. The caller supplies the four
// penalties in hundredths, and the race codes are used as they stand in the header.
QStringList FISResultsLines(SexType& half, const FisXmlContext& context, int fisPenalty, int nationalPenalty,
                            int fisBefore, int nationalBefore)
{
    // Another half is made current until the function returns. If the half is already the current
    // one no scope is needed, and the pointer stays empty.
    std::unique_ptr<WorkingHalfScope> scope;
    if (&half != &CurrentHalf())
        scope = std::make_unique<WorkingHalfScope>(half);
    Writer w(half, context);
    w.SetState(TheTransmittalSession());
    w.fisPenalty = fisPenalty;
    w.nationalPenalty = nationalPenalty;
    w.fisBefore = fisBefore;
    w.nationalBefore = nationalBefore;
    w.WriteAll();
    return w.lines;
}

// Writes the results file and returns true only if it was saved. It returns false for an unusable
// name, a file that cannot be written, a failed save or an error. It also trims the two race codes
// in the header and records the file name in the session.
bool MakeFISResultsFile(SexType& half, const FisXmlContext& context)
{
    try {
        std::unique_ptr<WorkingHalfScope> scope;
        if (&half != &CurrentHalf())
            scope = std::make_unique<WorkingHalfScope>(half);
        HeaderDataType& h = half.NonComp.Header;
        TransmittalSession& session = TheTransmittalSession();
        // Trimmed before the length is tested, so a stray blank does not make a code of 5
        // characters invalid or end up in the file name.
        h.USSARaceCode = TrimText(h.USSARaceCode);
        h.FisRaceCode = TrimText(h.FisRaceCode);
        if (h.Snowboard)
            CalcRaceValue(half);

        Writer w(half, context);
        // Comes before the name is chosen, because paraFIS selects the first form of it.
        w.SetState(session);
        QString name;
        if (w.paraFIS) {
            name = QStringLiteral("Para_") + SafeFileNameComponent(SexName(Race().CurrentSex)) + u'_' +
                   SafeFileNameComponent(TrimText(EventName(h.RaceType))) + u'_' +
                   SafeFileNameComponent(FormatDateCode(DateToYYYYMMDD(h.RaceDate), 8)) + QStringLiteral(".xml");
        } else if (IsFISLevelRace(h)) {
            const QString fisName = FISFileName();
            // 11 and 12 are the lengths of a country of 3, a race code of 4, an underscore and a
            // delegate number of 3 or 4: 3 + 4 + 1 + 3 = 11. With any other length, or a blank in
            // it, the name stays empty and the user is told why.
            if ((fisName.size() == 11 || fisName.size() == 12) && !fisName.contains(u' '))
                FISTransmittalFileName(name);
            else
                CheckFISTransmittal();
        } else if (h.Country == QLatin1String("USA") && h.USSARaceCode.size() != 5) {
            // National races of the USA need a race code of exactly 5 characters. The name stays
            // empty here too.
            Prompt().Error(QStringLiteral("Invalid Ski Data File Name : ") + h.USSARaceCode +
                           QStringLiteral(".txt   Due to invalid ") + h.LGB +
                           QStringLiteral(" Race Code\r(race code with a length of 5 characters expected)"));
        } else {
            name = SafeFileNameComponent(h.USSARaceCode) + QStringLiteral(".xml");
        }
        // The common exit for the cases above, each of which has already shown its message.
        if (name.isEmpty())
            return false;
        // An export puts the file in a folder named after its destination. The session keeps this
        // relative name, and the folder is created a few lines below.
        if (session.ExportActive)
            name = DestinationName(session.ActiveDestination) + u'/' + name;
        session.XMLSkiDataFileName = name;
        const QString folder = SkiDataFolder();
        const QString full = QDir(folder).filePath(name);
        QDir().mkpath(QFileInfo(full).absolutePath());

        // Snowboard races have no penalty report, so their penalties keep the starting value for
        // not computed.
        if (!h.Snowboard) {
            PrintReport* engine = context.Engine ? context.Engine : &TheReportEngine();
            int fis = NotComputed;
            int nationalPenalty = NotComputed;
            // A level U race has only a national penalty. Any other level needs two passes, first
            // as the FIS race it is and then at national level.
            if (h.RaceLevel == u'U') {
                engine->DoPenaltyReport(true, true, nationalPenalty, 1, half.NumberComps);
            } else {
                engine->DoPenaltyReport(true, true, fis, 1, half.NumberComps);
                // Must be read before the second pass, which uses the same engine and may replace
                // the value.
                w.fisBefore = engine->FISPenaltyBeforeApplied;
                // Warnings of this pass wait until the level is back.
                NationalLevelScope national(*engine, true);
                engine->DoPenaltyReport(true, false, nationalPenalty, 1, half.NumberComps);
            }
            // The scope has ended with its block, so the race level is back. WriteAll depends on
            // that, since it asks in many places whether this is a FIS-level race.
            w.fisPenalty = fis;
            w.nationalPenalty = nationalPenalty;
            // Read after the last pass in both branches, which is the one for the national
            // penalty.
            w.nationalBefore = engine->USSAPenaltyBeforeApplied;
            // A penalty not computed has no computed value before it either.
            if (fis == NoPenalty || fis == NotComputed)
                w.fisBefore = NoPenalty;
            if (nationalPenalty == NoPenalty || nationalPenalty == NotComputed)
                w.nationalBefore = NoPenalty;
        }

        // Checked after the penalties and before the lines are built, so a file that cannot be
        // written ends the work without a save attempt.
        if (!EnsureFileWritable(full))
            return false;
        w.WriteAll();
        // A try of its own, so a failed save shows the user the full path instead of only reaching
        // the log.
        try {
            SaveListSafely(w.lines, full, FileSavePurposeRaceFile);
        } catch (...) {
            Prompt().Error(QStringLiteral("Unable to Save SkiData File\r\r") + QDir::toNativeSeparators(full));
            return false;
        }
        return true;
    }
    LOG_CATCH(Unit, 8414)
    return false;
}
