/*
 * Turns a typed number, a typed name or a picked list line into texts for the competitor editor,
 * and reads answers from the Quorvane service. NameLookupLines writes each entry's number into its
 * line, and PickListEntry reads that number back to reach the entry. Number look-ups and picked
 * lines then share one path: the entry found goes into EditorLookupFields as Primary, and its
 * counterpart in the other list follows as FollowUp. That order matters, because later steps
 * search with the number an earlier step put into the fields. Exceptions end in LOG_CATCH, after
 * which the function returns its failure value or what it has gathered.
 */
#include "competitors/logic/EditCompLookups.h"

#include "competitors/lists/USCSAList.h"
#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/Https.h"
#include "core/Nations.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "core/TextHelpers.h"
#include "platform/SettingsStore.h"
#include "scoring/ParaClasses.h"

namespace {

// The editor rules log under this same name, so the number beside it tells the place: 820 and up
// belong to the look-ups.
const QString Unit = QStringLiteral("EditComp");

// Shared by the functions that write a list line and by ListLineEntryNumber, which reads it. The
// entry number starts at this offset, so the two sides must agree.
constexpr int DisplayWidth = 60;
constexpr int MaxReplyFields = 50;
// ReadQuorvaneReply indexes fields up to 13 without further tests; this minimum is what keeps
// those reads inside the list.
constexpr int MinReplyFields = 14;

bool nationalLevel(const HeaderDataType& h) { return h.RaceLevel == QLatin1Char('U'); }
bool canadian(const HeaderDataType& h) { return h.Country == QLatin1String("CAN"); }
// ParaEvent alone is not enough for the para factor, the race must be alpine too. The list and
// fill functions below test ParaEvent by itself.
bool paraRace(const HeaderDataType& h) { return IsAlpineRace(h) && h.ParaEvent; }

QString points(int32_t value) { return FixedToStr(value, 0, 2); }

// The points of a list line, right-aligned in 6; blank for an entry the
// lists do not have (no discipline chosen yet, or one past the eight).
QString linePoints(const FixedArray<int32_t, 8>& p, int index)
{
    // The blank is as wide as a number, so the columns after it stay in place.
    return index >= 1 && index <= 8 ? FixedToStr(p[index], 6, 2) : QString(6, QLatin1Char(' '));
}

// A list without prefixes gives a blank one: the number alone.
QString nationalNumberOf(const USSACompType& e)
{
    return e.NumberPrefix.isSpace() ? e.USSANumber : e.NumberPrefix + e.USSANumber;
}

}  // namespace

// ---------------------------------------------------------------- list panel

QString CompLookupHeaderText(const HeaderDataType& h)
{
    // Tested before ParaEvent because NationalListLine shows points in a para race as well; the
    // class column belongs to the FIS list.
    if (nationalLevel(h))
        return h.LGB + QStringLiteral(" Competitors                    ") + h.LGB + QStringLiteral("  pts  YOB");
    if (h.ParaEvent)
        return QStringLiteral("FIS Competitors                            Class   NAT");
    return QStringLiteral("FIS Competitors                         FIS  pts   NAT");
}

int NationalPointsIndex(const HeaderDataType& h)
{
    // Snowboard entries are shifted by one: RaceType 1 reads entry 2, and RaceType 7 wraps round
    // to entry 1. The snowboard row labels in EditorVisibilityFor follow the same shift. This test
    // comes before the parallel one, so a snowboard race does not reach the fixed 7.
    if (h.Snowboard)
        return h.RaceType == 7 ? 1 : h.RaceType + 1;
    if (IsParallelRace(h))
        return 7;
    return h.RaceType;
}

int FISPointsIndex(const HeaderDataType& h)
{
    if (h.XC)
        return h.XCRaceType == 4 ? 2 : 1;
    // Differs from the national list in one case: RaceType 7 reads entry 8, not entry 1.
    // ShowFISListEntry copies that same entry 8 into grid row 1, so the two must change together.
    if (h.Snowboard)
        return h.RaceType == 7 ? 8 : h.RaceType + 1;
    if (h.ParaEvent)
        return 0;
    if (IsParallelRace(h))
        return 7;
    return h.RaceType;
}

QString NationalListLine(const USSACompType& e, int entryNumber, const HeaderDataType& h)
{
    const QString shown =
        PadRight(e.Name, 20) + linePoints(e.Points, NationalPointsIndex(h)) + IntRight(e.YearOfBirth, 6);
    // Padding moves the number out of the shown part: entry 123 is written after 60 characters,
    // where ListLineEntryNumber looks for it.
    return PadRight(shown, DisplayWidth) + QString::number(entryNumber);
}

QString FISListLine(const FISCompType& e, int entryNumber, const HeaderDataType& h)
{
    const int index = FISPointsIndex(h);
    // Index 0 also arises when RaceType is still 0, so ParaEvent is tested with it. Without that
    // test an ordinary race with no discipline chosen would show a para class in place of the
    // blank.
    const QString value = index == 0 && h.ParaEvent ? PadLeft(e.ParaClass, 6) : linePoints(e.Points, index);
    const QString shown = PadRight(e.Name, 20) + value + QStringLiteral("  ") + e.Nation;
    return PadRight(shown, DisplayWidth) + QString::number(entryNumber);
}

int ListLineEntryNumber(const QString& line)
{
    // For a line of 60 characters or fewer mid() gives an empty text, the number becomes 0, and
    // PickListEntry refuses it.
    return static_cast<int>(StrToInt64Safe(TrimText(line.mid(DisplayWidth))));
}

QStringList NameLookupLines(const QString& typed, const HeaderDataType& h, const USSAListType& national,
                            const FISListType& fis)
{
    QStringList lines;
    try {
        if (typed.contains(QLatin1Char('(')) || typed.contains(QLatin1Char(',')) || typed.size() < 2)
            return lines;
        if (nationalLevel(h)) {
            // The search gives 0-based indexes, while the line carries i + 1. PickListEntry takes
            // the 1 off again, which leaves 0 free to mean no entry.
            for (int i : FindUSSAByNamePrefix(national, typed))
                lines.append(NationalListLine(national.Entries[i], i + 1, h));
        } else {
            for (int i : FindFISByNamePrefix(fis, typed))
                lines.append(FISListLine(fis.Entries[i], i + 1, h));
        }
    }
    LOG_CATCH(Unit, 820)
    return lines;
}

// ---------------------------------------------------------------- filling fields

void ShowNationalListEntry(const USSACompType& e, ListSource source, const HeaderDataType& h,
                           EditorLookupFields& f)
{
    try {
        // A follow-up source skips this block, so the name, year of birth, class and para class
        // set by the primary FIS entry survive.
        if (source == ListSource::Primary) {
            f.Name = e.Name;
            if (e.YearOfBirth >= 1) {
                f.YearOfBirth = QString::number(e.YearOfBirth);
                if (!canadian(h))
                    f.Class = AgeClassForBirthYear(e.YearOfBirth);
            }
            // A Canadian race takes the class from the list even without a year of birth;
            // elsewhere the class is worked out from the year and stays as it was when there is
            // none.
            if (canadian(h))
                f.Class = e.CompClass;
            // Only a default: the entry's own team, when it has one, replaces it further down.
            // With prefix X the field keeps its text unless the entry names a team.
            if (e.NumberPrefix != QLatin1Char('X'))
                f.Team = h.Country;
            f.ParaClass = e.ParaClass;
            f.ParaClassSet = true;
        }
        if (!TrimText(e.ClubQuota).isEmpty())
            f.Club = TrimText(e.ClubQuota);
        if (!TrimText(e.Team).isEmpty())
            f.Team = TrimText(e.Team);
        // Written for both sources and with the prefix in front. FillUSCSAFromNationalNumber and
        // the search for the FIS entry use this text as their key.
        f.USSANumber = nationalNumberOf(e);
        for (int r = 1; r <= PointsRows; ++r)
            f.NationalPoints[r] = points(e.Points[r]);
        // Sex is turned into the full word here. A value other than M or F leaves the field
        // unchanged.
        if (h.Masters) {
            if (e.Sex == QLatin1String("M"))
                f.Gender = QStringLiteral("Male");
            else if (e.Sex == QLatin1String("F"))
                f.Gender = QStringLiteral("Female");
        }
        if (h.XC && !e.FISNumber.isEmpty())
            f.FISNumber = e.FISNumber;
    }
    LOG_CATCH(Unit, 821)
}

void ShowFISListEntry(const FISCompType& e, ListSource source, const HeaderDataType& h, EditorLookupFields& f)
{
    try {
        if (source == ListSource::Primary) {
            f.Name = e.Name;
            if (e.YearOfBirth >= 1) {
                f.YearOfBirth = QString::number(e.YearOfBirth);
                f.Class = AgeClassForBirthYear(e.YearOfBirth);
            }
        }
        // The list keeps the number in two parts; they are joined first and trimmed as one text.
        f.FISNumber = TrimText(e.FISCode + e.FISCode2);
        // Set for a follow-up as well, so the nation then replaces a team that came from the
        // national entry.
        f.Team = e.Nation;
        if (h.ParaEvent) {
            f.ParaClass = e.ParaClass;
            f.ParaClassSet = true;
        }
        if (h.Snowboard) {
            // Row 1 is the exception for snowboard, taking entry 8 of the list. The loop over the
            // other rows therefore starts at 2, or it would have to repeat this choice.
            f.FISPoints[1] = points(e.Points[8]);
            if (!e.USSANumber.isEmpty())
                f.USSANumber = e.USSANumber;
        } else {
            f.FISPoints[1] = points(e.Points[1]);
        }
        if (h.Masters)
            f.Gender = e.Sex;
        for (int r = 2; r <= PointsRows; ++r)
            f.FISPoints[r] = points(e.Points[r]);
    }
    LOG_CATCH(Unit, 822)
}

// Call this after the national number has been put into the fields, since that text is the search
// key. A match replaces the team with the school; no match leaves both fields alone.
void FillUSCSAFromNationalNumber(const HeaderDataType& h, EditorLookupFields& f)
{
    try {
        if (!h.USCSAEvent)
            return;
        QString id, school;
        if (FindUSCSAByUSSAID(f.USSANumber, id, school)) {
            f.USCSANumber = id;
            f.Team = school;
        }
    }
    LOG_CATCH(Unit, 823)
}

namespace {

// A national entry into the fields, then the FIS entry behind its number.
void ShowNationalEntryAndFISBehind(const USSACompType& entry, const HeaderDataType& h, const FISListType& fis,
                                   EditorLookupFields& f)
{
    // Must come first: it writes f.USSANumber, which both following searches use. The FIS entry is
    // shown last, so its number and team win over the national ones.
    ShowNationalListEntry(entry, ListSource::Primary, h, f);
    FillUSCSAFromNationalNumber(h, f);
    FISCompType behind;
    if (FindFISCompetitorByUSSANumber(fis, f.USSANumber, behind))
        ShowFISListEntry(behind, ListSource::FollowUp, h, f);
}

// A FIS entry into the fields, then the national entry behind its national
// number.
void ShowFISEntryAndNationalBehind(const FISCompType& entry, const HeaderDataType& h, const USSAListType& national,
                                   EditorLookupFields& f)
{
    ShowFISListEntry(entry, ListSource::Primary, h, f);
    USSACompType behind;
    // The key is the entry's own number, not the field's, because ShowFISListEntry copies it into
    // the field only for snowboard. Without a national entry the collegiate list is not searched.
    if (!entry.USSANumber.isEmpty() && FindUSSACompetitor(national, entry.USSANumber, behind)) {
        ShowNationalListEntry(behind, ListSource::FollowUp, h, f);
        FillUSCSAFromNationalNumber(h, f);
    }
}

}  // namespace

bool LookUpNationalNumber(const HeaderDataType& h, const USSAListType& national, const FISListType& fis,
                          EditorLookupFields& f)
{
    try {
        USSACompType entry;
        // The field is both key and result: on a match it is rewritten with the list's prefix and
        // number. Without a match the fields are untouched.
        if (!FindUSSACompetitor(national, f.USSANumber, entry))
            return false;
        ShowNationalEntryAndFISBehind(entry, h, fis, f);
        return true;
    }
    LOG_CATCH(Unit, 824)
    return false;
}

bool LookUpFISNumber(const HeaderDataType& h, const USSAListType& national, const FISListType& fis,
                     EditorLookupFields& f)
{
    try {
        FISCompType entry;
        if (!FindFISCompetitor(fis, f.FISNumber, entry))
            return false;
        ShowFISEntryAndNationalBehind(entry, h, national, f);
        return true;
    }
    LOG_CATCH(Unit, 825)
    return false;
}

bool PickListEntry(const QString& line, const HeaderDataType& h, const USSAListType& national,
                   const FISListType& fis, EditorLookupFields& f)
{
    try {
        const int n = ListLineEntryNumber(line);
        // The line does not say which list it came from. This choice must match the one in
        // NameLookupLines, or the number would point at a different person.
        const int count = nationalLevel(h) ? national.Count() : fis.Count();
        if (n < 1 || n > count)
            return false;
        if (nationalLevel(h))
            ShowNationalEntryAndFISBehind(national.Entries[n - 1], h, fis, f);
        else
            ShowFISEntryAndNationalBehind(fis.Entries[n - 1], h, national, f);
        return true;
    }
    LOG_CATCH(Unit, 826)
    return false;
}

QString CheckNumberDuplicates(const SexType& half, int editWho, bool fisNumberShown, const QString& fisNumber,
                              const QString& nationalNumber)
{
    try {
        // Blank numbers are left out, otherwise two competitors without a number would count as
        // duplicates.
        const bool fis = fisNumberShown && !TrimText(fisNumber).isEmpty();
        const bool national = !TrimText(nationalNumber).isEmpty();
        for (int i = 1; i <= half.NumberComps; ++i) {
            if (i == editWho)
                continue;
            const CompetitorType& c = half.Comps[i];
            // An exact comparison of the untrimmed text, so case and blanks count here, unlike
            // case in DuplicateWarning.
            if (fis && c.FISNumber == fisNumber)
                return fisNumber + QStringLiteral("\r\rCompetitor with this FIS Number already exists!");
            if (national && c.USSANumber == nationalNumber)
                return nationalNumber + QStringLiteral("\r\rCompetitor with this USSA Number already exists!");
        }
    }
    LOG_CATCH(Unit, 827)
    return QString();
}

// ---------------------------------------------------------------- collegiate fields

bool USCSAClassNeedsNumber(const QString& chosenClass, const QString& uscsaNumber)
{
    return (chosenClass == QLatin1String("A") || chosenClass == QLatin1String("B")) && uscsaNumber.isEmpty();
}

bool CheckUSCSANumber(const QString& number, QString& schoolAbbreviation)
{
    if (FindUSCSASchool(number, schoolAbbreviation))
        return true;
    if (USCSAListCount() > 0)
        Prompt().Error(number +
                       QStringLiteral("\r\rThis is not a valid USCSA number in the current USCSA Competitor List!"));
    else
        Prompt().Warning(QStringLiteral(
            "To enter a USCSA Number the USCSA Competitor\rList must be downloaded!\r\rThe list is downloaded via "
            "the internet using the\rbutton on the top right of the Factors / Lists tab."));
    return false;
}

QString USCSAHelpText()
{
    return QStringLiteral(
        "USCSA Numbers must be verified from the USCSA Competitor List\r\rTo select a USCSA Class of A or B a "
        "competitor must be a verified USCSA\rmember!\r\rTo download the list use the button on the top right of "
        "the Factors/Lists tab\r\rThere are three ways to populate and verify the USCSA fields once the "
        "list\rhas been downloaded:\r\r- By entering the USCSA number for the competitor (left).\r- If the "
        "competitor's information in the USCSA list includes their USSA\r  number they will be pulled up when a "
        "USSA number is entered or a person\r  is pulled from the USSA list.\r- Once a competitor's name and club "
        "is entered the USCSA number will be\r  populated if the name and team is an exact match in the USCSA "
        "list.");
}

// ---------------------------------------------------------------- Quorvane look-up

QString QuorvaneLookupURL(const QString& address, const QString& id)
{
    QString base = TrimText(address);
    if (base.isEmpty())
        return QString();
    // An address that already names its scheme is kept; a bare host, with or without a port, gets
    // one. The slash is then added only where missing, so the script name never runs into the
    // host.
    if (!base.contains(QStringLiteral("://")))
        base.prepend(QStringLiteral("https://"));
    if (!base.endsWith(QLatin1Char('/')))
        base.append(QLatin1Char('/'));
    return base + QStringLiteral("QVIDLookup.php?") + FormEncode({{QStringLiteral("QVID"), id}});
}

bool RequestQuorvaneLookup(const QString& id, QString& reply)
{
    try {
        QString address;
        SettingsReadString(ProgramSettingsKey, QuorvaneLookupSetting, address);
        const QString url = QuorvaneLookupURL(address, id);
        if (url.isEmpty()) {
            LogError(Unit, 828,
                     QStringLiteral("No Quorvane look-up address is set (setting \"") + QuorvaneLookupSetting +
                         QStringLiteral("\")"));
            return false;
        }
        // The answer is held locally first, so an exception from the request leaves the caller's
        // reply as it was.
        QString answer;
        HTTPSGet(url, answer);
        reply = answer;
        return true;
    }
    LOG_CATCH(Unit, 829)
    return false;
}

QStringList SplitFields(const QString& text)
{
    QStringList fields;
    QString rest = text;
    // Blank fields inside the text count, a blank end does not: "a||b" gives three fields, but
    // "a|b|" gives two. A reply whose last field is blank is therefore one shorter than its bars
    // suggest.
    while (fields.size() < MaxReplyFields && !TrimText(rest).isEmpty()) {
        const qsizetype bar = rest.indexOf(QLatin1Char('|'));
        if (bar < 0) {
            fields.append(rest);
            break;
        }
        fields.append(rest.left(bar));
        rest = rest.mid(bar + 1);
    }
    return fields;
}

QuorvaneReply ReadQuorvaneReply(const QString& reply, const HeaderDataType& h)
{
    QuorvaneReply r;
    // A text without a bar is a message from the service and goes out as it stands; Result already
    // starts as Message.
    if (!reply.contains(QLatin1Char('|'))) {
        r.Message = reply;
        return r;
    }
    const QStringList fields = SplitFields(reply);
    if (fields.size() < MinReplyFields) {
        r.Result = QuorvaneReply::Kind::Incorrect;
        r.Message = QStringLiteral("Incorrect data from Quorvane!");
        return r;
    }
    // Numbers the fields from 1, so field(13) is fields[12].
    auto field = [&](int n) { return fields[n - 1]; };
    r.Result = QuorvaneReply::Kind::Data;
    r.LoginID = StrToInt64Safe(field(1));
    r.QVID = field(2);
    r.Name = field(5).toUpper() + QStringLiteral(", ") + CapitalizeWords(field(3));
    r.Team = NationCodeFromName(field(9));
    // Works for a date that begins with the year: "1998-04-12" gives "1998". A value of 1900 or
    // less leaves the text empty, which tells the caller to keep the field.
    if (StrToInt64Safe(field(10).left(4)) > 1900)
        r.YearOfBirth = field(10).left(4);
    r.Club = field(11);
    if (StrToInt64Safe(field(12)) > 0)
        r.USSANumber = field(12);
    // The same test decides in EditorVisibilityFor whether the FIS number field is shown, so no
    // number is handed over for a hidden field.
    if (IsFISLevelRace(h) && StrToInt64Safe(field(13)) > 0)
        r.FISNumber = field(13);
    return r;
}

// ---------------------------------------------------------------- para fields

QString ChooseParaClass(CompetitorType& c, const QString& choice, const HeaderDataType& h)
{
    try {
        if (!paraRace(h))
            return FixedToStrOrBlank(c.ParaFactor, 0, 4);
        // Cleared before the choice is looked at, so that "-none-", or an exception while the new
        // factor is looked up, cannot leave the factor of the previous class behind.
        c.ParaFactor = 0;
        if (choice.isEmpty() || choice == QLatin1String("-none-")) {
            c.ParaClass.clear();
            return QString();
        }
        c.ParaClass = choice;
        c.ParaFactor = ParaClassFactor(choice, h.RaceType);
        return FixedToStrOrBlank(c.ParaFactor, 0, 4);
    }
    LOG_CATCH(Unit, 830)
    return QString();
}

QString TypeParaFactor(CompetitorType& c, const QString& text)
{
    // The text returned is built from the stored value, so the field shows what was kept: "0.95"
    // comes back as "0.9500". A factor of 0 is written out here, where ChooseParaClass shows a
    // blank.
    c.ParaFactor = StrToTenThousandths(text);
    return TrimText(FixedToStr(c.ParaFactor, 0, 4));
}
