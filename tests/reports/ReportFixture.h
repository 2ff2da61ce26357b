#pragma once
// A race half for report tests: a national Canadian giant slalom of two runs
// with its officials and course, an engine over its own context and model,
// and the expected pages as lines written out by hand.

#include <QStringList>
#include <string>

#include "reports/GraphicReportModel.h"
#include "reports/PrintReport.h"
#include "tests/support/HalfFixture.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class ReportTest : public HalfTest {
protected:
    ReportTest() : HalfTest(2), engine(ctx, model) {}
    void SetUp() override;
    void TearDown() override;

    // n blanks.
    static QString sp(int n) { return QString(n, QLatin1Char(' ')); }
    static QString dash(int n) { return QString(n, QLatin1Char('-')); }
    // Padded on the right / on the left to n; centred in 80, an odd blank to
    // the right.
    static QString l(const QString& s, int n) { return s + sp(n - int(s.size())); }
    static QString r(const QString& s, int n) { return sp(n - int(s.size())) + s; }
    static QString c80(const QString& s)
    {
        const int free = 80 - int(s.size());
        return sp(free / 2) + s + sp(free - free / 2);
    }
    // A competitor appended with bib, start number, name, team, club, year.
    static CompetitorType& Person(const QString& bib, const QString& name, const QString& team,
                                  const QString& club = QString(), int year = 0);
    // The saved text file's lines (decoded from Windows-1252, CR LF split).
    QStringList SavedLines();
    // Compares line by line and prints the first lines that differ.
    static ::testing::AssertionResult SameLines(const QStringList& expected, const QStringList& actual);

    ReportContext ctx;
    GraphicReportModel model;
    PrintReport engine;
};
