/*
 * Checks the text side of a file import: decoding bytes as UTF-8 or cp1252, judging number fields,
 * and wording the question about the problems found. Decoding yields both lines and problems, and
 * a problem carries a line number counted from 1 and a column, where 0 means the whole line. The
 * number checks return an empty string for an acceptable field. Problems are sorted before the
 * question is built, because the question lists just the first ten.
 */
#include "exchange/ImportFileCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(ImportFileCheck, DecodesLinesAndFindsBytesOfAnotherEncoding)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool utf8;
        QStringList lines;
        QVector<int> badLines;
    };
    const QString mueller = QStringLiteral("M\u00FCller");
    const Case cases[] = {
        {"cp1252 CR LF",
         QByteArray("1,M\xFCller\r\n2,Smith\r\n"),
         false,
         {QStringLiteral("1,") + mueller, "2,Smith"},
         {}},
        {"cp1252 LF, no last end", QByteArray("1,A\n2,B"), false, {"1,A", "2,B"}, {}},
        {"utf8 with BOM",
         QByteArray("\xEF\xBB\xBF"
                    "1,M\xC3\xBCller\n"),
         true,
         {QStringLiteral("1,") + mueller},
         {}},
        {"utf8 without BOM", QByteArray("1,M\xC3\xBCller\r\n"), true, {QStringLiteral("1,") + mueller}, {}},
        {"cp1252 byte under utf8", QByteArray("1,A\n2,\xE9mile\n3,C\n"), true, {}, {2}},
        {"utf8 text under cp1252", QByteArray("1,A\n2,\xC3\xA9mile\n"), false, {}, {2}},
        {"BOM under cp1252",
         QByteArray("\xEF\xBB\xBF"
                    "1,A\n"),
         false,
         {},
         {1}},
        {"empty line kept", QByteArray("1,A\n\n3,C\n"), false, {"1,A", "", "3,C"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportFileText text = DecodeImportFile(c.bytes, c.utf8);
        // An empty list means the case makes no claim about the decoded lines; the three cases
        // with bad bytes use this and check the line numbers alone.
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(text.Lines, c.lines);
        }
        QVector<int> bad;
        for (const ImportFileProblem& p : text.Problems) {
            bad.append(p.LineNumber);
            EXPECT_EQ(p.Column, 0);
        }
        EXPECT_EQ(bad, c.badLines);
    }
}

TEST(ImportFileCheck, NumberFields)
{
    for (const char* good : {"", "  ", "1985", " 07 ", "-3", "000000000000000012"})
        EXPECT_TRUE(WholeNumberProblem(QString::fromLatin1(good)).isEmpty()) << good;
    // The 19-digit number would still fit in 64 bits but is refused, while leading zeros as in the
    // list above do no harm.
    for (const char* bad : {"19x5", "1.5", "-", "1 2", "1234567890123456789"})
        EXPECT_FALSE(WholeNumberProblem(QString::fromLatin1(bad)).isEmpty()) << bad;
    for (const char* good : {"", "10.5", ".5", "5.", "-12.34", "0021474836.47", "12.345"})
        EXPECT_TRUE(HundredthsProblem(QString::fromLatin1(good)).isEmpty()) << good;
    // The limit is the signed 32-bit range in hundredths: 21474836.47 becomes 2147483647 and
    // passes, 21474836.48 is one too many.
    for (const char* bad : {"abc", ".", "1.2.3", "1,5", "21474836.48", "999999999"})
        EXPECT_FALSE(HundredthsProblem(QString::fromLatin1(bad)).isEmpty()) << bad;
}

TEST(ImportFileCheck, QuestionNamesTheFirstTenInFileOrder)
{
    QVector<ImportFileProblem> problems;
    for (int line = 12; line >= 1; --line)
        problems.append({line, line % 3, QStringLiteral("bad")});
    SortImportProblems(problems);
    EXPECT_EQ(problems.front().LineNumber, 1);
    const QString q = ImportProblemsQuestion(problems);
    EXPECT_TRUE(q.contains(QStringLiteral("Line 1, column 1: bad\r")));
    EXPECT_TRUE(q.contains(QStringLiteral("Line 3: bad\r")));  // column 0: the line as a whole
    EXPECT_TRUE(q.contains(QStringLiteral("Line 10, column 1")));
    EXPECT_FALSE(q.contains(QStringLiteral("Line 11")));
    EXPECT_TRUE(q.contains(QStringLiteral("and 2 more problems\r")));
    EXPECT_TRUE(q.contains(QStringLiteral("Import anyway")));
}

}  // namespace
