/*
 * Turns a click on a sort item into a call of a scoring routine, with one static table as the
 * source for menu, questions and arguments. buildRows fills the table once; SortMenuEntries hands
 * out its menu side, and itemFor finds an item by handler name for the other functions.
 * RunSortCommand drives a command: it asks the item's question, has SortCallFor build the call as
 * plain data and passes that to context.Run or, without one, to RunSortCall, which matches the
 * routine's name to a function. Failures on that path are logged under the item's own site number.
 */
#include "app/logic/SortCommands.h"

#include <QStringList>
#include <limits>

#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "core/TextHelpers.h"
#include "scoring/Judged.h"
#include "scoring/Sort.h"
#include "scoring/StartOrders.h"

namespace {

const QString unit = QStringLiteral("Main");

// How an item's routine takes its arguments.
enum class Shape {
    // The form decides which argument list SortCallFor builds. The order in each list must match
    // the positions RunSortCall reads, so a changed or new form needs both places edited.
    RangeAscending,  // (First, Last, Ascending)
    RunCode,         // (Code, First, Last, Ascending)
    Range,           // (First, Last)
    RangeCode,       // (First, Last, Code)
    Custom,          // (First, Last, Code, Numeric, Ascending)
    ThirdRun,        // SortByRun by race kind, or none
    Masters,         // (First, Last, TimeOrder, DNFPlacement)
    Bibbo,           // (First, Last, N)
};

// What an item does when clicked. The defaults suit an item that asks nothing. Ascending, Code and
// Numeric count only for forms whose argument list names them.
struct ItemDef {
    const char* Name;  // the handler is Name + "Click"
    const char* Routine;
    Shape Form;
    bool Ascending = true;
    int Code = 0;
    bool Numeric = false;
    SortQuestion Question = SortQuestion::None;
    const char* Confirmation = nullptr;
    // Number that failures of this item are logged under; buildRows fills it in.
    int Site = 0;
};

// This text and the next list the same four groups in opposite order, because both items run
// SortByAgeClassGroup and differ only in the Ascending flag.
const char* const ageGroupsAscending =
    "The order for this will be:\r\rGroup A Men's Classes 1-4\rGroup B Men's Classes 5-7\rGroup C Women's "
    "Classes 1-14\rGroup D Men's Classes 8-14";
const char* const ageGroupsDescending =
    "The order for this will be:\r\rGroup D Men's Classes 8-14\rGroup C Women's Classes 1-14\rGroup B Men's "
    "Classes 5-7\rGroup A Men's Classes 1-4";
const char* const runningOrderByClass =
    "The running order will be sorted as follows:\r\rF13...M13...F12...M12...F11...M11...F10...M10...\rF9...F8..."
    "F7...F6...F5...F4...F3...F2...F1...\rM9...M8...M7...M6...M5...M4...M3...M2...M1";

// The pop-up, in order: sub-menus (Routine nullptr) and items.
struct Row {
    const char* Parent;
    const char* Name;
    const char* Caption;
    ItemDef Item;  // Item.Routine nullptr: a sub-menu
};

// Row order is menu order, and a sub-menu is pushed before the rows that name it as Parent. The
// rows keep bare pointers to their texts, so names and captions must be literals or otherwise live
// as long as the table.
std::vector<Row> buildRows()
{
    std::vector<Row> rows;
    // Each item takes the next number and sub-menus take none: Bib's Ascending gets 6401, its
    // Descending 6402, Start Number's Ascending 6403. An item inserted in the middle shifts the
    // log numbers of all items after it. RunSortCommand uses 6400 for a handler that matches no
    // item.
    int site = 6401;
    const auto sub = [&](const char* parent, const char* name, const char* caption) {
        // The null routine is what makes the row a sub-menu: itemFor skips it and SortMenuEntries
        // flags it. Shape::Range is only a filler here.
        rows.push_back({parent, name, caption, ItemDef{name, nullptr, Shape::Range}});
    };
    const auto item = [&](const char* parent, const char* caption, ItemDef def) {
        // def is a by-value parameter, so the number goes into the copy that the row stores. The
        // row also takes its name from def, which keeps menu entry and handler name the same.
        def.Site = site++;
        rows.push_back({parent, def.Name, caption, def});
    };
    // A sub-menu with an Ascending and a Descending item.
    const auto pair = [&](const char* name, const char* caption, const char* up, const char* down, const char* routine,
                          Shape form, int code, bool ampersand) {
        // The two items share routine, form and code and differ in handler name and Ascending
        // flag. The ampersand argument decides whether their captions carry the & that marks a
        // keyboard mnemonic.
        sub("", name, caption);
        item(name, ampersand ? "&Ascending" : "Ascending", ItemDef{up, routine, form, true, code});
        item(name, ampersand ? "&Descending" : "Descending", ItemDef{down, routine, form, false, code});
    };
    const Shape RA = Shape::RangeAscending;
    pair("Bib1", "Bib", "Ascending1", "Descending1", "SortByBib", RA, 0, false);
    pair("StartNumber1", "Start Number", "Ascending2", "Descending2", "SortByStartNumber", RA, 0, false);
    pair("Name1", "Name", "Ascending3", "Descending3", "SortByName", RA, 0, false);
    pair("Yearofbirth1", "Year of birth", "Ascending4", "Descending4", "SortByYearOfBirth", RA, 0, false);
    pair("Team1", "Team", "Ascending5", "Descending5", "SortByTeam", RA, 0, false);
    pair("Sex1", "Sex", "Ascending16", "Descending16", "SortBySex", RA, 0, true);
    pair("Class1", "Class", "Ascending6", "Descending6", "SortByClass", RA, 0, true);
    // Para Category: the "&Descending" item's handler is Ascending27Click.
    pair("ParaCategory1", "Para Category", "Ascending28", "Ascending27", "SortByParaCategory", RA, 0, true);
    pair("Distance1", "Distance", "Ascending18", "Descending18", "SortByDistance", RA, 0, false);
    // Written out by hand because pair has no way to pass a question and its text.
    sub("", "AgeClassGroupings1", "Age Class Groupings");
    item("AgeClassGroupings1", "&Ascending",
         ItemDef{"Ascending17", "SortByAgeClassGroup", RA, true, 0, false, SortQuestion::Confirmation,
                 ageGroupsAscending});
    item("AgeClassGroupings1", "&Descending",
         ItemDef{"Descending17", "SortByAgeClassGroup", RA, false, 0, false, SortQuestion::Confirmation,
                 ageGroupsDescending});
    // The routine takes a direction although the menu offers a single item, so Ascending is fixed
    // at false.
    item("", "Running order by Class",
         ItemDef{"RunningorderbyClass1", "SortRunningOrderByClass", RA, false, 0, false, SortQuestion::Confirmation,
                 runningOrderByClass});
    pair("ClubQuota1", "Club / Quota", "Ascending15", "Descending15", "SortByClubQuota", RA, 0, false);
    pair("USSAPoints1", "USSA Points", "Ascending7", "Descending7", "SortByUSSAPoints", RA, 0, false);
    pair("FISPoints1", "FIS Points", "Ascending8", "Descending8", "SortByFISPoints", RA, 0, false);
    pair("USSANumber1", "USSA Number", "Ascending26", "Descending26", "SortByUSSANumber", RA, 0, false);
    pair("Notes1", "Notes", "Ascending9", "Descending9", "SortByNotes", RA, 0, false);
    pair("Seed1", "Seed", "Ascending21", "Descending21", "SortBySeed", RA, 0, false);
    pair("PublishedStartTime1", "Published Start Time", "Ascending14", "Descending14", "SortByPublishedStartTime", RA,
         0, false);
    // SortByRun wants its code before the range: Second Run's Descending over 1..12 becomes
    // SortByRun(2, 1, 12, false).
    pair("FirstRun1", "First Run", "Ascending10", "Descending10", "SortByRun", Shape::RunCode, 1, false);
    pair("SecondRun1", "Second Run", "Ascending11", "Descending11", "SortByRun", Shape::RunCode, 2, false);
    // Pushed after the pair, so it becomes the third entry of the Second Run sub-menu. Its last
    // two arguments come from the dialog, not from this row.
    item("SecondRun1", "Masters Options",
         ItemDef{"Masters2ndRunSortOptions1", "SortMastersSecondRun", Shape::Masters, true, 0, false,
                 SortQuestion::MastersOptions});
    // The code 0 is never passed on: SortCallFor chooses 3 or 4 from the race header, or makes no
    // call.
    pair("ThirdRun1", "Third Run", "Ascending13", "Descending13", "SortByRun", Shape::ThirdRun, 0, false);
    // Total of runs 1 and 2: the descending item's handler is Descending27Click.
    pair("TotalofRun1Run2SortMenuItem", "Total of Run1 + Run2", "Ascending29", "Descending27", "SortByRun",
         Shape::RunCode, 9997, true);
    pair("Combined1", "Combined", "Ascending12", "Descending12", "SortByRun", Shape::RunCode, 9999, true);
    pair("Bestof2runs1", "Best (of 2 runs)", "Ascending19", "Descending19", "SortByRun", Shape::RunCode, 4, true);
    pair("SnowboardHeat1", "Snowboard Heat", "Ascending20", "Descending20", "SortBySnowboardHeat", RA, 0, false);
    item("", "HP/SS Final Order", ItemDef{"HalfPFinalOrder1", "SortJudgedFinalOrder", Shape::Range});
    sub("", "HalfPipePreQ1", "HP/SS PreQ");
    item("HalfPipePreQ1", "PreQ First", ItemDef{"PreQFirst1", "SortPreQFirst", Shape::Range});
    item("HalfPipePreQ1", "PreQ Last", ItemDef{"PreQLast1", "SortPreQLast", Shape::Range});
    sub("", "BoarderX1", "Boarder X / Ski Cross");
    item("BoarderX1", "Rank", ItemDef{"Rank1", "SortByBXRank", Shape::Range});
    // The round goes last in the call: Round 3 over 1..12 becomes SortByBXRound(1, 12, 3). The
    // true is only there to reach Code in the initializer; this form doesn't pass it.
    item("BoarderX1", "Final Round", ItemDef{"FinalRound1", "SortByBXRound", Shape::RangeCode, true, 1});
    item("BoarderX1", "Round 2", ItemDef{"Round22", "SortByBXRound", Shape::RangeCode, true, 2});
    item("BoarderX1", "Round 3", ItemDef{"Round32", "SortByBXRound", Shape::RangeCode, true, 3});
    item("BoarderX1", "Round 4", ItemDef{"Round42", "SortByBXRound", Shape::RangeCode, true, 4});
    item("BoarderX1", "Round 5", ItemDef{"Round52", "SortByBXRound", Shape::RangeCode, true, 5});
    item("", "Bibbo on 1st",
         ItemDef{"Bibboon1st1", "SortBibboFirstRun", Shape::Bibbo, true, 0, false, SortQuestion::BibboNumber});
    item("", "Bibbo on 1st Run + 2nd Run",
         ItemDef{"Bibboon1st2ndRun1", "SortBibboRuns1And2", Shape::Bibbo, true, 0, false, SortQuestion::BibboNumber});
    item("", "Random", ItemDef{"Random2", "SortRandom", Shape::Range});
    item("", "Reverse Current Order", ItemDef{"Random1", "ReverseOrder", Shape::Range});
    item("", "Split Odd/Even", ItemDef{"SplitOddEven1", "SplitOddEven", Shape::Range});
    // Sub-menus nest here: Custom1 holds Custom11, which holds Numerically1, which holds the
    // items. Code is 1 throughout the Custom 1 branch and 2 throughout Custom 2; the last value,
    // Numeric, separates the numerical items from the alphabetical ones.
    sub("", "Custom1", "Custom");
    sub("Custom1", "Custom11", "Custom 1");
    sub("Custom11", "Numerically1", "Numerically (1,2,3...)");
    item("Numerically1", "Ascending", ItemDef{"Ascending22", "SortByCustom", Shape::Custom, true, 1, true});
    item("Numerically1", "Descending", ItemDef{"Descending22", "SortByCustom", Shape::Custom, false, 1, true});
    sub("Custom11", "Alphabetically1", "Alphabetically (a,b,c...)");
    item("Alphabetically1", "Ascending", ItemDef{"Ascending23", "SortByCustom", Shape::Custom, true, 1, false});
    item("Alphabetically1", "Descending", ItemDef{"Descending23", "SortByCustom", Shape::Custom, false, 1, false});
    sub("Custom1", "Custom21", "Custom 2");
    sub("Custom21", "Numerically2", "Numerically (1,2,3...)");
    item("Numerically2", "Ascending", ItemDef{"Ascending24", "SortByCustom", Shape::Custom, true, 2, true});
    item("Numerically2", "Descending", ItemDef{"Descending24", "SortByCustom", Shape::Custom, false, 2, true});
    sub("Custom21", "Alphabetically2", "Alphabetically (a,b,c...)");
    item("Alphabetically2", "Ascending", ItemDef{"Ascending25", "SortByCustom", Shape::Custom, true, 2, false});
    item("Alphabetically2", "Descending", ItemDef{"Descending25", "SortByCustom", Shape::Custom, false, 2, false});
    return rows;
}

// Filled on first use and const from then on, so pointers that itemFor takes into it stay valid.
const std::vector<Row>& rows()
{
    static const std::vector<Row> all = buildRows();
    return all;
}

// Sub-menu rows are passed over, so "Bib1Click" finds nothing although a row is named Bib1. The
// match is exact, including case, and callers must test for null.
const ItemDef* itemFor(const QString& handler)
{
    for (const Row& row : rows())
        if (row.Item.Routine && handler == QLatin1String(row.Item.Name) + QLatin1String("Click"))
            return &row.Item;
    return nullptr;
}

// Checks position and type before reading, so a malformed call ends in an EProgramError that shows
// the call and the zero-based position. A bool isn't accepted where an int is due; boolArg is
// equally strict the other way round.
int intArg(const SortCall& call, size_t i)
{
    if (i >= call.Arguments.size() || !std::holds_alternative<int>(call.Arguments[i]))
        throw EProgramError(QStringLiteral("Sort call ") + call.Text() + QStringLiteral(": argument %1").arg(i));
    return std::get<int>(call.Arguments[i]);
}

bool boolArg(const SortCall& call, size_t i)
{
    if (i >= call.Arguments.size() || !std::holds_alternative<bool>(call.Arguments[i]))
        throw EProgramError(QStringLiteral("Sort call ") + call.Text() + QStringLiteral(": argument %1").arg(i));
    return std::get<bool>(call.Arguments[i]);
}

}  // namespace

const std::vector<SortMenuEntry>& SortMenuEntries()
{
    static const std::vector<SortMenuEntry> entries = [] {
        std::vector<SortMenuEntry> out;
        // Sub-menus and items go out in one flat list; the nesting is carried by Parent alone.
        for (const Row& row : rows())
            out.push_back({QLatin1String(row.Parent), QLatin1String(row.Name), QString::fromUtf8(row.Caption),
                           row.Item.Routine == nullptr});
        return out;
    }();
    return entries;
}

QString SortCall::Text() const
{
    if (Routine.isEmpty())
        return QStringLiteral("none");
    QStringList args;
    for (const auto& a : Arguments)
        args << (std::holds_alternative<bool>(a)
                     ? (std::get<bool>(a) ? QStringLiteral("true") : QStringLiteral("false"))
                     : QString::number(std::get<int>(a)));
    return Routine + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Only translates: it asks nothing, sorts nothing and doesn't check the range. timeOrder and
// dnfPlacement reach only the Masters form and n only the Bibbo form; other items ignore them.
SortCall SortCallFor(const QString& handler, int first, int last, const HeaderDataType& header, int timeOrder,
                     int dnfPlacement, int n)
{
    SortCall call;
    const ItemDef* def = itemFor(handler);
    if (!def)
        return call;
    call.Routine = QLatin1String(def->Routine);
    auto& a = call.Arguments;
    switch (def->Form) {
    case Shape::RangeAscending: a = {first, last, def->Ascending}; break;
    case Shape::RunCode: a = {def->Code, first, last, def->Ascending}; break;
    case Shape::Range: a = {first, last}; break;
    case Shape::RangeCode: a = {first, last, def->Code}; break;
    // The order differs from ItemDef's, where Ascending comes first: Descending22Click over 1..12
    // becomes SortByCustom(1, 12, 1, true, false), that is code 1, numeric, not ascending.
    case Shape::Custom: a = {first, last, def->Code, def->Numeric, def->Ascending}; break;
    case Shape::Masters: a = {first, last, timeOrder, dnfPlacement}; break;
    case Shape::Bibbo: a = {first, last, n}; break;
    case Shape::ThirdRun:
        // The first match wins. Half pipe, slopestyle and big air take code 4 whatever NumRuns is,
        // while a plain alpine slalom needs exactly 3 runs; with 2 it falls to the else branch.
        // That branch resets the whole call, since Routine was already set above and would
        // otherwise go out without arguments.
        if (IsHalfPipe(header) || IsSlopestyle(header) || IsBigAir(header))
            a = {4, first, last, def->Ascending};
        else if (IsPlainAlpineSlalom(header) && header.NumRuns == 3)
            a = {3, first, last, def->Ascending};
        else
            call = SortCall{};
        break;
    }
    return call;
}

SortQuestion SortQuestionFor(const QString& handler)
{
    // An unknown handler gives None, just as an item without a question does, so RunSortCommand
    // tests the item itself first.
    const ItemDef* def = itemFor(handler);
    return def ? def->Question : SortQuestion::None;
}

QString SortConfirmationText(const QString& handler)
{
    const ItemDef* def = itemFor(handler);
    return def && def->Confirmation ? QString::fromUtf8(def->Confirmation) : QString();
}

// Finds the routine by name, first in the two tables of equal signatures, then in the single
// branches. A routine newly named in buildRows needs an entry or branch here too; without one the
// call reaches the end, sorts nothing and returns 0.
int RunSortCall(const SortCall& call, bool* known)
{
    if (known)
        *known = true;
    const QString& r = call.Routine;
    // An empty call counts as known. A Third Run item gives one when the race kind has no matching
    // code.
    if (r.isEmpty())
        return 0;
    using RangeAscending = void (*)(int, int, bool);
    static const std::pair<const char*, RangeAscending> byRange[] = {
        {"SortByBib", SortByBib},
        {"SortByStartNumber", SortByStartNumber},
        {"SortByName", SortByName},
        {"SortByYearOfBirth", SortByYearOfBirth},
        {"SortByTeam", SortByTeam},
        {"SortBySex", SortBySex},
        {"SortByClass", SortByClass},
        {"SortByParaCategory", SortByParaCategory},
        {"SortByDistance", SortByDistance},
        {"SortByAgeClassGroup", SortByAgeClassGroup},
        {"SortRunningOrderByClass", SortRunningOrderByClass},
        {"SortByClubQuota", SortByClubQuota},
        {"SortByUSSAPoints", SortByUSSAPoints},
        {"SortByFISPoints", SortByFISPoints},
        {"SortByUSSANumber", SortByUSSANumber},
        {"SortByNotes", SortByNotes},
        {"SortBySeed", SortBySeed},
        {"SortByPublishedStartTime", SortByPublishedStartTime},
        {"SortBySnowboardHeat", SortBySnowboardHeat},
    };
    for (const auto& [name, routine] : byRange)
        if (r == QLatin1String(name)) {
            // The arguments are read before the routine is entered, so a bad one throws while the
            // order is still untouched.
            routine(intArg(call, 0), intArg(call, 1), boolArg(call, 2));
            return 0;
        }
    using Range = void (*)(int, int);
    static const std::pair<const char*, Range> plain[] = {
        {"SortJudgedFinalOrder", SortJudgedFinalOrder},
        {"SortPreQFirst", SortPreQFirst},
        {"SortPreQLast", SortPreQLast},
        {"SortByBXRank", SortByBXRank},
        {"SortRandom", SortRandom},
        {"ReverseOrder", ReverseOrder},
        {"SplitOddEven", SplitOddEven},
    };
    for (const auto& [name, routine] : plain)
        if (r == QLatin1String(name)) {
            routine(intArg(call, 0), intArg(call, 1));
            return 0;
        }
    if (r == QLatin1String("SortByRun")) {
        SortByRun(intArg(call, 0), intArg(call, 1), intArg(call, 2), boolArg(call, 3));
        return 0;
    }
    if (r == QLatin1String("SortByBXRound")) {
        SortByBXRound(intArg(call, 0), intArg(call, 1), intArg(call, 2));
        return 0;
    }
    if (r == QLatin1String("SortByCustom")) {
        SortByCustom(intArg(call, 0), intArg(call, 1), intArg(call, 2), boolArg(call, 3), boolArg(call, 4));
        return 0;
    }
    if (r == QLatin1String("SortMastersSecondRun")) {
        SortMastersSecondRun(intArg(call, 0), intArg(call, 1), intArg(call, 2), intArg(call, 3));
        return 0;
    }
    // The Bibbo routines' count is handed back because RunSortCommand compares it with the number
    // asked for.
    if (r == QLatin1String("SortBibboFirstRun"))
        return SortBibboFirstRun(intArg(call, 0), intArg(call, 1), intArg(call, 2));
    if (r == QLatin1String("SortBibboRuns1And2"))
        return SortBibboRuns1And2(intArg(call, 0), intArg(call, 1), intArg(call, 2));
    if (known)
        *known = false;
    return 0;
}

QString BibboInvalidEntryText(const QString& entry)
{
    // Quotes the entry as it stands, so the user sees what was typed, with a blank line before the
    // explanation.
    return QLatin1Char('\'') + entry + QStringLiteral("'\r\rInvalid entry for number to reverse in Bibbo");
}

// A count above n is put down to a tie, with the ordinal made from the entry; a lower one is just
// stated. With 15 asked for, 17 reversed gives the tie text, 12 gives "12 were reversed !" and 15
// gives an empty text, which shows no box.
QString BibboReversedText(const QString& entry, int64_t n, int count)
{
    if (count > n)
        return QStringLiteral("There was a tie for ") + OrdinalText(entry) + QStringLiteral(" so ") +
               QString::number(count) + QStringLiteral(" were reversed !");
    if (count < n)
        return QString::number(count) + QStringLiteral(" were reversed !");
    return QString();
}

bool RunSortCommand(const QString& handler, const SortCommandContext& context)
{
    // Looked up before the try block because LOG_CATCH needs the site after it.
    const ItemDef* def = itemFor(handler);
    const int site = def ? def->Site : 6400;
    try {
        // Thrown inside the try, so an unknown handler is logged instead of reaching the caller.
        if (!def)
            throw EProgramError(QStringLiteral("No sort command ") + handler);
        const auto run = [&](const SortCall& call) { return context.Run ? context.Run(call) : RunSortCall(call); };
        switch (def->Question) {
        case SortQuestion::None: run(SortCallFor(handler, context.First, context.Last, context.Header)); return true;
        case SortQuestion::Confirmation:
            // Asked before the call is run, so a Cancel leaves the order as it was.
            if (!Prompt().ConfirmOkCancel(SortConfirmationText(handler)))
                return false;
            run(SortCallFor(handler, context.First, context.Last, context.Header));
            return true;
        case SortQuestion::MastersOptions: {
            int timeOrder = 0;
            int dnfPlacement = 0;
            // A context without the dialog function counts as a Cancel. The dialog writes its
            // choices through the two references.
            if (!context.MastersOptions || !context.MastersOptions(timeOrder, dnfPlacement))
                return false;
            run(SortCallFor(handler, context.First, context.Last, context.Header, timeOrder, dnfPlacement));
            return true;
        }
        case SortQuestion::BibboNumber: {
            // The box opens with the race's own NumToReverse. The answer serves this one sort and
            // isn't stored back in the header.
            QString entry = QString::number(context.Header.NumToReverse);
            if (!Prompt().InputQuery(QStringLiteral("Bibbo"), QStringLiteral("Number to reverse"), entry))
                return false;
            const int64_t n = StrToInt64Safe(entry);
            // Zero and negative numbers get the message box and no sort, yet the result is true,
            // so the grid is still refreshed.
            if (n <= 0) {
                Prompt().Information(BibboInvalidEntryText(entry));
                return true;
            }
            // Must come before the cast to int, which would change the number: 4294967297 would
            // turn into 1. 2147483647 still passes and 2147483648 throws; n is positive here, so
            // no lower bound is needed.
            if (n > std::numeric_limits<int32_t>::max())
                throw ERangeError(QStringLiteral("Range check error"));
            // The two zeros fill the masters parameters, which the Bibbo form doesn't use.
            const int count =
                run(SortCallFor(handler, context.First, context.Last, context.Header, 0, 0, static_cast<int>(n)));
            const QString report = BibboReversedText(entry, n, count);
            if (!report.isEmpty())
                Prompt().Information(report);
            return true;
        }
        }
    }
    LOG_CATCH(unit, site)
    return false;
}
