/*
 * Checks the small template language that makes the texts of the custom scoreboard out of quoted
 * literals, keywords, "+" joins, "++" sums and bracketed fields with alignment, length and start.
 * Most tests send a template through Eval, which evaluates it for one competitor slot and takes
 * off the outer quotes. Errors do not come back with the result: they set a shared flag and queue
 * a box, which Boxes later shows through the prompt. Character codes are a second step, made by
 * Expanded after the evaluation. Because the error state is shared, it is reset around each test
 * and cleared between cases that fail.
 */
#include "timing/devices/output/ReportDefinition.h"

#include <gtest/gtest.h>

#include "core/Cp1252.h"
#include "core/ErrorLog.h"
#include "tests/support/HalfFixture.h"

namespace {

// Three competitors of a two-run race: slot 1 bib 7 second in run 1
// (34.56 s) and alone in run 2 (40.00 s), slot 2 bib 12 winning run 1
// (30.00 s), slot 3 bib 5 without a time.
class ReportDefinitionTest : public HalfTest {
protected:
    ReportDefinitionTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        // The error state outlives a single evaluation, and a flag left set would make the
        // templates of the next test give empty text. It is therefore reset here and again in
        // TearDown.
        ResetReportDefinitionState();
        H().RaceName = QStringLiteral("Spring Cup");
        // Each competitor is filled in completely before the next Append, so no reference is used
        // after the list has grown.
        CompetitorType& a = Append();
        a.Bib = QStringLiteral("7");
        // The apostrophe here and the "+" in the team are characters with a meaning in templates,
        // so these values also show that data is not parsed.
        a.Name = QStringLiteral("D'ARCY, Ann");
        a.Team = QStringLiteral("Ski+Board");
        a.CompClass = QStringLiteral("U16");
        // Times are in milliseconds: 34560 reads 34.56, and with 40000 for run 2 the total is
        // 74560, or 1:14.56.
        SetRunMs(a, 1, 34560);
        SetRunMs(a, 2, 40000);
        CompetitorType& b = Append();
        b.Bib = QStringLiteral("12");
        b.Name = QStringLiteral("SMITH, Bob");
        SetRunMs(b, 1, 30000);
        // With a bib but no time, slot 3 covers the cases of an empty rank.
        Append().Bib = QStringLiteral("5");
    }
    void TearDown() override
    {
        ResetReportDefinitionState();
        HalfTest::TearDown();
    }

    // A top-level evaluation as the custom scoreboard makes it.
    static QString Eval(const QString& text, int slot = 1)
    {
        return UnquoteText(EvaluateDefinition(text, QString(), QString(), QString(), slot));
    }
    // The error boxes posted so far, shown through the prompt.
    QStringList Boxes()
    {
        // Emptied first, so the result holds only the boxes shown by this call. A second call with
        // nothing waiting therefore returns an empty list.
        prompt.shown.clear();
        ShowPendingDefinitionErrors();
        QStringList texts;
        for (const auto& s : prompt.shown) {
            EXPECT_EQ(s.kind, QStringLiteral("error"));
            texts.append(s.text);
        }
        return texts;
    }
};

// One template, the text it must give, and the competitor slot, counted from 1, that its keywords
// read.
struct Case {
    const char* text;
    const char* expected;
    int slot;
};

TEST_F(ReportDefinitionTest, TemplatesGiveTheirTexts)
{
    // 77090 ms is 1:17.09, the text expected by the first case below.
    ScoreboardTime() = 77090;
    // Start counts from 1, so ['Hello World',L,4,2] gives "ello", and a start past the end gives
    // blanks. Centring puts the odd blank on the right. Without an alignment the text keeps its
    // full length, but an empty text still becomes as many blanks as the length says. "+" binds
    // tighter than "++": '1' + '2' ++ '3' is 12 plus 3, or 15. An operand of "++" that is no
    // number counts as 0. Parentheses around a rank vanish when there is no rank.
    const Case cases[] = {
        {"'#13.'+[BIB,L,3]+[TIME,R,16]", "#13.7           1:17.09", 1},
        {"['Hello World',L,4]", "Hell", 1},
        {"['Hello World',L,4,2]", "ello", 1},
        {"['Hello World',L,4,20]", "    ", 1},
        {"['Hi',C,5]", " Hi  ", 1},
        {"['Hi',c,6]", "  Hi  ", 1},
        {"['Hi',r,4]", "  Hi", 1},
        {"['',L,25]", "                         ", 1},
        {"[,L,25]", "                         ", 1},
        {"[ , , 3 ]", "   ", 1},
        {"['Hello',,3]", "Hello", 1},
        {"", "", 1},
        {"'5' ++ '7'", "12", 1},
        {"'a' ++ '7'", "7", 1},
        {"'1' + '2' ++ '3'", "15", 1},
        {"BIB ++ BIB ++ '-20'", "-6", 1},
        {"[BIB ++ '1',R,4]", "   8", 1},
        {"[BIB + '/' + CLASS,C,9]", "  7/U16  ", 1},
        {"['a,b',L,5]", "a,b  ", 1},
        {"'a+b' + '[c]'", "a+b[c]", 1},
        {"'it''s'", "it''s", 1},
        {"'open", "'open", 1},
        {"[[BIB,L,3],R,6]", "7  ", 1},
        {"(RANK)1", "(2)", 1},
        {"[(RANK)1,R,4]", "    ", 3},
        {"[(RANK)1,L,4,3]", "    ", 3},
        {"(RANKTOTAL)", "", 3},
        {"ranktext1", "1st", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(QString::fromLatin1(c.text), c.slot), QString::fromLatin1(c.expected)) << c.text;
    EXPECT_EQ(EvaluateDefinition(QString(), QString(), QString(), QString(), 1), QString());
    // The evaluator returns its text still in quotes, which is why Eval passes the result through
    // UnquoteText.
    EXPECT_EQ(EvaluateDefinition(QStringLiteral("'x'"), QString(), QString(), QString(), 1), QStringLiteral("'x'"));
    EXPECT_FALSE(DefinitionError());
    EXPECT_TRUE(Boxes().isEmpty());
}

// A character outside the basic plane goes out as one "?", so it takes one
// column of a field, as every other character does.
TEST_F(ReportDefinitionTest, ACharacterOutsideTheBasicPlaneTakesOneColumn)
{
    // QString stores this character as two code units, so plain string lengths would pad the field
    // one column short. As one "?" the name has ten columns and gets two blanks to reach 12.
    Comp(3).Name = QStringLiteral("Ann \U0001F600 Dale");
    EXPECT_EQ(Eval(QStringLiteral("[FULLNAME,L,12]"), 3), QStringLiteral("Ann ? Dale  "));
    // Start 5 lands on the "?" itself, and the four columns from there are "? Da".
    EXPECT_EQ(Eval(QStringLiteral("[FULLNAME,R,4,5]"), 3), QStringLiteral("? Da"));
    EXPECT_EQ(Eval(QStringLiteral("['\U0001F600',C,3]"), 3), QStringLiteral(" ? "));
}

TEST_F(ReportDefinitionTest, KeywordsInAnyCaseAndTheirDigitForms)
{
    // Slot 1 is second in run 1, with 34.56 behind 30.00, but first in run 2 and in the total
    // because nobody else has both times. Without a rank the plain keyword gives an empty text,
    // while the TEXT forms give "0th". A run number that does not exist is accepted in (RANK)9 and
    // gives an empty text, unlike RANK3, which is an error.
    const Case cases[] = {
        {"BIB", "7", 1},
        {"bib", "7", 1},
        {"Class", "U16", 1},
        {"TEAM", "Ski+Board", 1},
        {"FULLNAME", "D'ARCY, Ann", 1},
        {"FirstName", "Ann", 1},
        {"LASTNAME", "D'ARCY", 1},
        {"HEADER1", "Spring Cup", 1},
        {"PAGENUMBER", "0", 1},
        {"RESULT1", "34.56", 1},
        {"RESULTL1", "34.56", 1},
        {"RESULTR1", "34.56", 1},
        {"result1", "34.56", 1},
        {"RESULT2", "40.00", 1},
        {"RESULTTOTAL", "1:14.56", 1},
        {"RESULTFINAL", "1:14.56", 1},
        {"RANK1", "2", 1},
        {"RANKL2", "1", 1},
        {"RANK1", "", 3},
        {"(RANK)R2", "(1)", 1},
        {"(RANK)9", "", 1},
        {"[(RANK)9,R,3]", "   ", 1},
        {"RANKTEXT1", "2nd", 1},
        {"RANK1TEXT", "2nd", 1},
        {"RANKTEXT1", "0th", 3},
        {"RANKTOTAL", "1", 1},
        {"RANKFINAL", "", 2},
        {"(RANKFINAL)", "(1)", 1},
        {"RANKTOTALTEXT", "1st", 1},
        {"RANKFINALTEXT", "0th", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(QString::fromLatin1(c.text), c.slot), QString::fromLatin1(c.expected)) << c.text;
    EXPECT_FALSE(DefinitionError());
}

TEST_F(ReportDefinitionTest, TimeIsRightAlignedInTenAndEmptyForZero)
{
    // The text is padded to ten columns: 65430 ms is 1:05.43, seven characters after three blanks.
    // Hundredths are cut, not rounded, so 5025678 ms ends in .67. Zero gives an empty text, not
    // ten blanks.
    const struct {
        int32_t ms;
        const char* expected;
    } cases[] = {
        {0, ""},
        {65430, "   1:05.43"},
        {5025678, "1:23:45.67"},
        {9870, "      9.87"},
    };
    for (const auto& c : cases) {
        ScoreboardTime() = c.ms;
        EXPECT_EQ(Eval(QStringLiteral("time")), QString::fromLatin1(c.expected)) << c.ms;
    }
    // Inside a field the empty time still fills the width, so the columns after it stay in place.
    ScoreboardTime() = 0;
    EXPECT_EQ(Eval(QStringLiteral("[TIME,R,4]")), QStringLiteral("    "));
}

// Each error posts one box with the offending text and "From  Line 0"; the
// box is shown only when the caller asks, and from then on every template
// gives the empty text without a further box until the error is cleared.
TEST_F(ReportDefinitionTest, ErrorsPostOneBoxAndStickUntilCleared)
{
    // The detail shows the field as far as it was worked out: BIB already reads 7, and in
    // ['Hello',L,0,3] the start has already cut the text to "llo" when the length is refused. A
    // missing length counts as out of range. With two mistakes only one is reported: the unclosed
    // bracket comes before the unknown NAME.
    const struct {
        const char* text;
        const char* message;
        const char* detail;
    } cases[] = {
        {"[BIB,X,3]", "Justification must be L, R or C", "7,X,3"},
        {"[BIB,L,0]", "Length of Text outside of range of 1 to 200", "7,L,0"},
        {"[BIB,L,201]", "Length of Text outside of range of 1 to 200", "7,L,201"},
        {"[BIB,L]", "Length of Text outside of range of 1 to 200", "7,L,"},
        {"['Hello',L,0,3]", "Length of Text outside of range of 1 to 200", "llo,L,0"},
        {"[BIB", "']' Expected in Report Definition", "[BIB"},
        {"[BIB]", "Comma Expected in []", "BIB"},
        {"NAME", "Invalid Text in Report Definition", "NAME"},
        {"'a' + NAME + [BIB", "']' Expected in Report Definition", "[BIB"},
        {"RESULT3", "Invalid Text in Report Definition", "RESULT3"},
        {"RANK3", "Invalid Text in Report Definition", "RANK3"},
        {"RANK", "Invalid Text in Report Definition", "RANK"},
        {"TIME1", "Invalid Text in Report Definition", "TIME1"},
        {"RANKTEXT", "Invalid Text in Report Definition", "RANKTEXT"},
        {"'a' 'b' + BIB BIB", "Invalid Text in Report Definition", "BIB BIB"},
        // Blanks are held to the same limit as an aligned field.
        {"[,L,2000000000]", "Length of Text outside of range of 1 to 200", "2000000000"},
        {"[,,201]", "Length of Text outside of range of 1 to 200", "201"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(Eval(text), QString()) << c.text;
        EXPECT_TRUE(DefinitionError()) << c.text;
        // The box has to wait until the caller asks for it, so nothing may reach the prompt during
        // the evaluation.
        EXPECT_TRUE(prompt.shown.empty()) << "a box shown inside the evaluation: " << c.text;
        // While the error stands, even a faultless literal gives an empty text.
        EXPECT_EQ(Eval(QStringLiteral("'still there'")), QString()) << c.text;
        // The same mistake again must not queue a second box; the comparison with a list of
        // exactly one box below would fail.
        EXPECT_EQ(Eval(text), QString()) << c.text;
        // The source name is empty here, which leaves the two blanks between "From" and "Line".
        const QString box = QString::fromLatin1(c.message) + QStringLiteral("\r\r") + QString::fromLatin1(c.detail) +
                            QStringLiteral("\r\rFrom  Line 0");
        EXPECT_EQ(Boxes(), QStringList{box}) << c.text;
        // Showing a box takes it off the queue.
        EXPECT_TRUE(Boxes().isEmpty()) << c.text;
        // Without this the flag would carry over and the next case would never reach its own
        // error.
        ClearDefinitionError();
        EXPECT_EQ(Eval(QStringLiteral("'back'")), QStringLiteral("back")) << c.text;
    }
}

TEST_F(ReportDefinitionTest, BoxesNameTheSourceAndWaitInOrder)
{
    // Source name and line number are shared settings made before the evaluation, and the boxes of
    // both errors below carry them.
    ErrorSourceName() = QStringLiteral("Custom");
    ErrorLineNumber() = 3;
    Eval(QStringLiteral("NAME"));
    // Clearing lets the next template be evaluated but keeps the box already waiting, so both
    // appear below, oldest first.
    ClearDefinitionError();
    Eval(QStringLiteral("[BIB]"));
    EXPECT_EQ(Boxes(), (QStringList{QStringLiteral("Invalid Text in Report Definition\r\rNAME\r\rFrom Custom Line 3"),
                                    QStringLiteral("Comma Expected in []\r\rBIB\r\rFrom Custom Line 3")}));
}

// Names and teams are data: an apostrophe, "+", "++", a bracket or a comma
// in them is formatted like any other character.
TEST_F(ReportDefinitionTest, KeywordValuesAreNeverReadAsTemplate)
{
    EXPECT_EQ(Eval(QStringLiteral("[FULLNAME,L,20] + [TEAM,L,10]")), QStringLiteral("D'ARCY, Ann         Ski+Board "));
    EXPECT_EQ(Eval(QStringLiteral("FULLNAME + '/' + TEAM")), QStringLiteral("D'ARCY, Ann/Ski+Board"));
    // The start applies to the joined text: from its third character "D'ARCYSki+Board" leaves 13
    // characters, and right alignment in 16 adds three blanks.
    EXPECT_EQ(Eval(QStringLiteral("[LASTNAME + TEAM,R,16,3]")), QStringLiteral("   ARCYSki+Board"));
    // Quotes that come from data are part of the value. The team '12' with its quotes is therefore
    // no number and counts as 0, so adding 1 gives 1. A team that looks like a field is padded as
    // nine plain characters.
    const struct {
        const char* team;
        const char* text;
        const char* expected;
    } cases[] = {
        {"O'Neil++3'", "TEAM", "O'Neil++3'"},
        {"O'Neil++3'", "[TEAM,L,6] + '|'", "O'Neil|"},
        {"'", "TEAM + FULLNAME", "'D'ARCY, Ann"},
        {"[BIB,L,3]", "[TEAM,R,11]", "  [BIB,L,3]"},
        {"'12'", "TEAM ++ '1'", "1"},
        {"'a'+'b", "TEAM + BIB", "'a'+'b7"},
    };
    for (const auto& c : cases) {
        Comp(1).Team = QString::fromLatin1(c.team);
        EXPECT_EQ(Eval(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected)) << c.team << " " << c.text;
    }
    EXPECT_FALSE(DefinitionError());
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(ReportDefinitionTest, TopLevelSearchAndFieldParts)
{
    // Positions count from 0, and -1 means not found. Quoted and bracketed parts are skipped, and
    // a bracket inside quotes does not count: in ['a]'+1]+x the field closes at 7, so the "+" is
    // found at 8. A closing bracket with no opening one hides nothing after it. "+ +" with a blank
    // between is not "++".
    const struct {
        const char* text;
        const char* searched;
        int at;
    } places[] = {
        {"'a+b'+c", "+", 5}, {"[a+b]+c", "+", 5},   {"['a]'+1]+x", "+", 8},  {"']'+x", "+", 3},
        {"a]+b", "+", 2},    {"'a'++'b'", "++", 3}, {"'a'+ +'b'", "++", -1}, {"[a,b]", ",", -1},
    };
    for (const auto& p : places)
        EXPECT_EQ(FindTopLevel(QString::fromLatin1(p.text), QString::fromLatin1(p.searched)), p.at) << p.text;

    FieldParts parts;
    // Only commas outside quotes and inner brackets separate the parts, and blanks around each
    // part are dropped. The fourth part takes all that is left, so "2,3" keeps its comma. The
    // alignment letter is handed on in the case it was typed.
    ASSERT_TRUE(ParseField(QStringLiteral(" [ 'a,b' + [X,L,2] , l , 5 , 2,3 ] "), parts));
    EXPECT_EQ(parts.Stuff, QStringLiteral("'a,b' + [X,L,2]"));
    EXPECT_EQ(parts.Alignment, QStringLiteral("l"));
    EXPECT_EQ(parts.Length, QStringLiteral("5"));
    EXPECT_EQ(parts.Start, QStringLiteral("2,3"));
    // Uses the same parts again, so values left from the field before have to be emptied when the
    // new one lacks them.
    ASSERT_TRUE(ParseField(QStringLiteral("[BIB,]"), parts));
    EXPECT_EQ(parts.Stuff, QStringLiteral("BIB"));
    EXPECT_TRUE(parts.Alignment.isEmpty() && parts.Length.isEmpty() && parts.Start.isEmpty());
}

TEST_F(ReportDefinitionTest, JoinAndSumNeedQuotedOperands)
{
    // An empty operand is allowed and adds nothing; the result stays quoted so that it can be an
    // operand again.
    EXPECT_EQ(JoinTexts(QStringLiteral(" 'a' "), QString()), QStringLiteral("'a'"));
    EXPECT_EQ(AddNumbers(QStringLiteral("'9'"), QStringLiteral("'x'")), QStringLiteral("'9'"));
    // The sum wraps round in 64 bits: one below the smallest value gives the largest, without an
    // error.
    EXPECT_EQ(AddNumbers(QStringLiteral("'-9223372036854775808'"), QStringLiteral("'-1'")),
              QStringLiteral("'9223372036854775807'"));
    EXPECT_FALSE(DefinitionError());
    // With its opening quote missing the second operand is refused, and the whole join gives an
    // empty text, not just 'a'.
    EXPECT_EQ(JoinTexts(QStringLiteral("'a'"), QStringLiteral("b'")), QString());
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Invalid Text in Report Definition\r\rb'\r\rFrom  Line 0")});
}

TEST_F(ReportDefinitionTest, ASlotOutsideTheHalfIsLoggedNotShown)
{
    // Only the keyword comes out empty; the literal beside it stays. Neither this slot nor slot 0
    // sets the error flag, so later templates go on working.
    EXPECT_EQ(Eval(QStringLiteral("'a' + BIB"), 501), QStringLiteral("a"));
    EXPECT_EQ(Eval(QStringLiteral("'only a literal'"), 0), QStringLiteral("only a literal"));
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("EditCustomReport"))) << ErrorLogText().toStdString();
    EXPECT_FALSE(DefinitionError());
    EXPECT_TRUE(Boxes().isEmpty());
}

// Evaluates first and expands the codes afterwards, so a code may be put together from several
// literals. The evaluated text has to keep apart what came from the template and what came from
// data, since only the first may be expanded.
QString Expanded(const QString& text, int slot = 1) { return ExpandCharacterCodes(EvaluateTemplate(text, slot)); }

TEST_F(ReportDefinitionTest, CharacterCodesOfTheTemplatesOwnText)
{
    // A code is "#" with decimal or "$" with hexadecimal digits, ended by a dot. Forms such as
    // #1234. and #. stay as typed. The number is a Windows-1252 byte, so 128 becomes the euro
    // sign. Fields are measured before expansion: '#13.' fills four of six columns, which leaves
    // two blanks before the carriage return.
    const struct {
        const char* text;
        QString expected;
    } cases[] = {
        {"'#13.'", QStringLiteral("\r")},           {"'$0D.'", QStringLiteral("\r")},
        {"'$0d.x'", QStringLiteral("\rx")},         {"'#13.#10.'", QStringLiteral("\r\n")},
        {"'#2.#3.'", QString(QChar(2)) + QChar(3)}, {"'#0.'", QString(QChar(0))},
        {"'#1234.'", QStringLiteral("#1234.")},     {"'#.'", QStringLiteral("#.")},
        {"'ab#'", QStringLiteral("ab#")},           {"'#128.'", QString(QChar(0x20AC))},
        {"'$FF.'", QString(QChar(0xFF))},           {"['#13.',R,6]", QStringLiteral("  \r")},
        {"'#1' + '3.'", QStringLiteral("\r")},      {"'#13.'+[BIB,L,3]", QStringLiteral("\r7  ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Expanded(QString::fromLatin1(c.text)), c.expected) << c.text;
    // Encoding must give back the same bytes, including 0x81, to which Windows-1252 assigns no
    // character.
    EXPECT_EQ(EncodeCp1252(Expanded(QStringLiteral("'#128.$81.#255.'"))), QByteArray("\x80\x81\xFF"));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ReportDefinitionTest, CharacterCodesInDataGoOutAsTyped)
{
    // A code counts only if all of it comes from the template. "#" from a literal and "1." from
    // the team stay as typed, and so does "#99" completed by '9.', which raises no error although
    // '#999.' in a template would.
    const struct {
        const char* team;
        const char* text;
        const char* expected;
    } cases[] = {
        {"Team #1.", "'#2.' + TEAM", "\x02Team #1."},
        {"#ab.", "TEAM", "#ab."},
        {"1.", "'#' + TEAM", "#1."},
        {"#99", "TEAM + '9.'", "#999."},
        {"$0D.", "[TEAM,R,5]", " $0D."},
    };
    for (const auto& c : cases) {
        Comp(1).Team = QString::fromLatin1(c.team);
        EXPECT_EQ(Expanded(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected)) << c.text;
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ReportDefinitionTest, AWrongCodeEmptiesTheWholeText)
{
    // The codes fail through wrong digits, a second "#", a value above 255 ($1FF is 511), a sign
    // or a blank. In the first text the correct 'ok' is lost as well.
    for (const char* text : {"'ok' + '#ab.'", "'##65.'", "'#999.'", "'$1FF.'", "'#-1.'", "'# 1.'"}) {
        // Starts each pass with a fresh log, so the entry found below belongs to this text and not
        // to the one before.
        ResetErrorLog();
        SetErrorLoggingOn(true);
        EXPECT_EQ(Expanded(QString::fromLatin1(text)), QString()) << text;
        EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("TimingTest"))) << text;
    }
    // A wrong code goes to the log only and leaves the flag alone, so the templates that follow
    // are still evaluated.
    EXPECT_FALSE(DefinitionError());
}

}  // namespace
