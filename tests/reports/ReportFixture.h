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
    // The page title of the Canadian fixture race (a national race at Mont
    // Area, 13 January 2024) and the footer of its pages; the event name and
    // the discipline letter are what the fixtures vary.
    static QStringList CanadianTitle(const QString& event = QStringLiteral("Test Cup"))
    {
        return {c80("ALPINE CANADA"),
                "",
                c80(event),
                "",
                c80("ACA RACE CODE No. A1234"),
                "Mont Club" + sp(46) + sp(9) + "JANUARY 13, 2024",
                "Mont Area" + sp(41) + sp(26) + "East",
                dash(80)};
    }
    static QStringList CanadianFooter(int page, const QString& discipline = QStringLiteral("G"))
    {
        return {"",
                "13-01-24 / Mont Area" + sp(16) + "LIST: NAT24" + sp(9) + "       A1234" + sp(5) + discipline + "M0 /" +
                    r(QString::number(page), 2),
                dash(80), "DATA PROCESSING BY HARROWMEADE SOFTWARE" + sp(30) + "TIMING ALGE", PageMarker};
    }
    // The officials and courses of the fixture's two runs that the race
    // header shows: setters, forerunners, start times, gates and
    // homologations.
    static void CanadianCourses();
    // The title block and the race header of the fixture's two-run giant
    // slalom after CanadianCourses(), down to the start times (32 lines).
    static QStringList CanadianTwoRunHeader(const QString& title);
    // Each row of the graphic model (first to last, the last one when
    // negative): its style, ":", cells 1..cells joined by "|".
    QStringList Rows(int cells, int first = 1, int last = -1) const;
    // Heading text and style-1 item per column: "H<n> text @left/width B|- justify".
    QStringList Columns(int count) const;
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
