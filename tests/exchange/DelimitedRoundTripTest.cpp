// A race half exported and imported back into an empty half: every column
// that both the export and the import know, under each delimiter, quoting
// and encoding, and the two "DOS tmg format" presets against each other.
// Where the rules change a value on the way (a delimiter inside a text, a
// quote in a bare field) the comparison expects what the rules give.
#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include "competitors/lists/USCSAList.h"
#include "core/DataFolder.h"
#include "core/RaceStore.h"
#include "exchange/DelimitedExport.h"
#include "exchange/DelimitedImport.h"
#include "scoring/ParaClasses.h"
#include "scoring/RunTimes.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/RecordFiller.h"

namespace {

constexpr int RaceSize = 500;

// Export names whose import use is named otherwise.
const QHash<QString, QString>& ExportToImportNames()
{
    static const QHash<QString, QString> names{
        {"First Run Start TOD", "1st Run Start TOD"},
        {"First Run Finish TOD", "1st Run Finish TOD"},
        {"Second Run Start TOD", "2nd Run Start TOD"},
        {"Second Run Finish TOD", "2nd Run Finish TOD"},
        {"Hand Timing First Run Start TOD", "1st Run Hand Time Start"},
        {"Hand Timing First Run Finish TOD", "1st Run Hand Time Finish"},
        {"Hand Timing Second Run Start TOD", "2nd Run Hand Time Start"},
        {"Hand Timing Second Run Finish TOD", "2nd Run Hand Time Finish"},
        {"System B First Run Start TOD", "1st Run Sys B Start"},
        {"System B First Run Finish TOD", "1st Run Sys B Finish"},
        {"System B Second Run Start TOD", "2nd Run Sys B Start"},
        {"System B Second Run Finish TOD", "2nd Run Sys B Finish"},
    };
    return names;
}

struct Columns {
    QStringList Export;
    QStringList Import;
};

// Every export column the import of a two-run race has a use for, with that
// use. A run's time-of-day columns come before its result: a start before
// its finish sets the status TIME, and the result after them puts a DSQ back.
Columns CommonColumns()
{
    const QStringList uses = ImportUsePickList(false);
    Columns early, late;
    for (const QString& name : ExportColumnNames()) {
        const QString use = ExportToImportNames().value(name, name);
        if (!uses.contains(use))
            continue;
        Columns& to = ExportToImportNames().contains(name) ? early : late;
        to.Export << name;
        to.Import << use;
    }
    return {early.Export + late.Export, early.Import + late.Import};
}

// The import reads at most 50 columns, so the common columns go in files of
// "Bib" and 49 more; the first file makes the competitors, each later one
// updates them by bib.
QVector<Columns> ColumnFiles()
{
    Columns all = CommonColumns();
    const qsizetype bib = all.Export.indexOf("Bib");
    all.Export.removeAt(bib);
    all.Import.removeAt(bib);
    QVector<Columns> files;
    for (qsizetype from = 0; from < all.Export.size(); from += MaxImportColumns - 1)
        files.append({QStringList{"Bib"} + all.Export.mid(from, MaxImportColumns - 1),
                      QStringList{"Bib"} + all.Import.mid(from, MaxImportColumns - 1)});
    return files;
}

struct RoundTripCase {
    const char* name;
    int delimiter;
    bool quoted;
    bool utf8;
};

class DelimitedRoundTripPresetTest : public HalfTest {
protected:
    DelimitedRoundTripPresetTest() : HalfTest(2) {}

    void SetUp() override
    {
        HalfTest::SetUp();
        Race().Sexes[2].NonComp.Header.NumRuns = 2;
        FillRace();
    }
    void TearDown() override
    {
        USCSAList().clear();
        HalfTest::TearDown();
    }

    static QString NameOf(int i)
    {
        switch (i % 5) {
        case 0: return QStringLiteral("MÜLLER, Émile");
        case 1: return QStringLiteral("VAN DER BERG, Anna");
        case 2: return QStringLiteral("ÉCHARD, Zoë");
        default: return QStringLiteral("RACER%1, Test").arg(i);
        }
    }

    // 500 competitors with every imported field set, names with accents and
    // blanks, a comma in some teams, quotes in some notes, and both runs
    // timed or DNS, DNF or DSQ.
    static void FillRace()
    {
        FieldFiller f;
        const ParaClassTable& para = ParaClasses();
        for (int i = 1; i <= RaceSize; ++i) {
            CompetitorType& c = Append();
            c.Bib = QString::number(i);
            c.StartNumber = QString::number(1000 + i);
            c.CompClass = f.Text("K");
            c.Team = i % 11 == 0 ? QStringLiteral("Alpine Club, North") : f.Text("Team ");
            c.ClubQuota = f.Text("Club ");
            c.Name = NameOf(i);
            c.YearOfBirth = i % 50 == 0 ? 0 : 1950 + i % 60;
            c.USSANumber = QStringLiteral("N%1").arg(i);
            c.FISNumber = QString::number(100000 + i);
            if (i % 10 == 0) {
                c.USCSANumber = QStringLiteral("C%1").arg(i);
                USCSAList().append(USCSACompType{c.USCSANumber, "", c.Name, "M", "School", "SCH", "", ""});
            }
            if (i % 4 == 0)
                c.ParaClass = para[1 + i % 20].ParaClass;
            c.AmountPaid = 125 * i;
            c.Notes = i % 7 == 0 ? QStringLiteral("says \"hello\", twice") : f.Text("Note ");
            for (int k = 1; k <= 2; ++k) {
                c.Custom[k] = f.Text("Custom ");
                c.XRef[k] = f.Text("Ref ");
            }
            c.MastersSex = i % 3 == 0 ? QChar() : QChar(i % 3 == 1 ? u'F' : u'M');
            c.Distance = 10 * i;
            c.TTRGR = f.Text("G");
            c.TTRNationality = f.Text("Nat");
            c.TTRSponsor = f.Text("Sponsor");
            c.TTRBirthdate = f.Text("Born");
            c.TTRID = f.Text("Id");
            for (int k = 1; k <= 6; ++k) {
                c.UssaPoints[k] = 7 * i + k;
                c.FisPoints[k] = 11 * i + k;
            }
            for (int k = 1; k <= 3; ++k) {
                c.XCPoints[k] = 3 * i + k;
                c.XCFISPoints[k] = 5 * i + k;
            }
            // Judge scores are written in tenths, so they are whole tenths here.
            for (int round = 1; round <= 3; ++round)
                for (int run = 1; run <= 3; ++run)
                    for (int judge = 1; judge <= 6; ++judge)
                        c.HalfPRound[round].Run[run].Score[judge] =
                            static_cast<uint16_t>(10 * ((i + 7 * round + 3 * run + judge) % 1000));
            for (int r = 1; r <= 2; ++r) {
                const int kind = (i + r) % 20;
                const int64_t ms = 45000 + 130 * i + 1000 * r;
                if (kind == 0)
                    c.Time[r].Status = 0;  // DNS
                else if (kind == 1)
                    SetRunMsOrUntimed(c, r, 0, 2);  // DNF without a time
                else if (kind == 2)
                    SetRunMs(c, r, ms, 4);  // DSQ with its times
                else
                    SetRunMs(c, r, ms + 7, 1);  // thousandths beyond the results' hundredths
                if (kind >= 2 && i % 3 == 0) {
                    c.Time[r].Alt1Start = TenOClock + 100;
                    c.Time[r].Alt1Fini = TenOClock + ms * 1000 + 250;
                    c.Time[r].Alt2Start = TenOClock + 5;
                    c.Time[r].Alt2Fini = TenOClock + ms * 1000 + 1;
                }
            }
        }
    }

    // A text as it comes back: every delimiter inside a value becomes a
    // blank, and a bare field loses its quotes.
    static QString Back(const QString& text, int delimiter, bool quoted)
    {
        QString t = text;
        if (delimiter == 0)
            t.replace(QLatin1Char(','), QLatin1Char(' '));
        if (!quoted)
            t.remove(QLatin1Char('"'));
        return t;
    }

    struct RunResult {
        int Status;
        int Time;
        bool operator==(const RunResult&) const = default;
    };
    static RunResult RunOf(const CompetitorType& c, int r) { return {c.Time[r].Status, GetRunTime(c, r)}; }

    // Imports the file's bytes into half 2 (empty) with the uses, and makes
    // it the current half.
    static DelimitedImportCounts ImportInto2(const QByteArray& bytes, const QStringList& uses, int delimiter, bool utf8,
                                             int linesToIgnore, QVector<ImportFileProblem>& problems)
    {
        const ImportFileLines file = ImportFileLinesOf(bytes, utf8, linesToIgnore);
        QVector<QStringList> fields;
        problems = CheckDelimitedImportLines(file, delimiter, uses, &fields);
        DelimitedImportChoice choice;
        choice.Delimiter = delimiter;
        choice.LinesToIgnore = linesToIgnore;
        choice.UTF8 = utf8;
        choice.Overwrite = 1;  // update
        choice.ColumnUse = uses;
        Race().CurrentSex = 2;
        return ApplyDelimitedImportFields(fields, choice, false);
    }
};

class DelimitedRoundTripTest : public DelimitedRoundTripPresetTest,
                               public ::testing::WithParamInterface<RoundTripCase> {};

// The table of names covers every use the import offers a two-run race,
// except the ones the export has no column for.
TEST(DelimitedRoundTripColumns, EveryImportUseButTheUnexportedOnesIsCovered)
{
    const Columns columns = CommonColumns();
    QStringList left = ImportUsePickList(false);
    for (const QString& use : columns.Import)
        left.removeAll(use);
    EXPECT_EQ(left, QStringList({"--", "USCSA Class", "1st Run Hand Time Elapsed", "1st Run Sys B Elapsed",
                                 "2nd Run Hand Time Elapsed", "2nd Run Sys B Elapsed"}));
    for (auto it = ExportToImportNames().begin(); it != ExportToImportNames().end(); ++it)
        EXPECT_TRUE(ExportColumnNames().contains(it.key())) << it.key().toStdString();
}

TEST_P(DelimitedRoundTripTest, EveryCommonColumnComesBack)
{
    const RoundTripCase& p = GetParam();
    QVector<RunResult> runs;
    for (int i = 1; i <= RaceSize; ++i)
        runs << RunOf(Comp(i), 1) << RunOf(Comp(i), 2);

    const QVector<Columns> files = ColumnFiles();
    ASSERT_GE(files.size(), 2);
    for (qsizetype f = 0; f < files.size(); ++f) {
        SCOPED_TRACE(f);
        ExportType o;
        o.Delimiter = p.delimiter;
        o.QuotedTextFields = p.quoted;
        o.IncludeHeaderLine = true;
        o.ExportUTF8 = p.utf8;
        o.ExportColumn = files[f].Export;
        Race().CurrentSex = 1;
        const QByteArray bytes = ExportFileBytes(o, 1, RaceSize);
        QVector<ImportFileProblem> problems;
        const DelimitedImportCounts counts = ImportInto2(bytes, files[f].Import, p.delimiter, p.utf8, 1, problems);
        EXPECT_TRUE(problems.isEmpty()) << problems.size() << " problems, first: line " << problems.value(0).LineNumber
                                        << " column " << problems.value(0).Column << " "
                                        << problems.value(0).Reason.toStdString();
        EXPECT_EQ(counts.NewCompetitors, f == 0 ? RaceSize : 0);
        EXPECT_EQ(counts.Duplicates, f == 0 ? 0 : RaceSize);
        EXPECT_FALSE(counts.CapacityReached);
        ASSERT_EQ(Race().Sexes[2].NumberComps, RaceSize);
    }

    const SexType& from = Race().Sexes[1];
    const SexType& to = Race().Sexes[2];
    for (int i = 1; i <= RaceSize; ++i) {
        SCOPED_TRACE(i);
        const CompetitorType& a = from.Comps[i];
        const CompetitorType& b = to.Comps[i];
        const auto text = [&p](const QString& t) { return Back(t, p.delimiter, p.quoted); };
        EXPECT_EQ(b.Bib, a.Bib);
        EXPECT_EQ(b.StartNumber, a.StartNumber);
        EXPECT_EQ(b.CompClass, a.CompClass);
        EXPECT_EQ(b.Team, text(a.Team));
        EXPECT_EQ(b.ClubQuota, a.ClubQuota);
        // "First" and "Last" follow "Full Name" and build the name again.
        EXPECT_EQ(b.Name, a.Name);
        EXPECT_EQ(b.YearOfBirth, a.YearOfBirth);
        EXPECT_EQ(b.USSANumber, a.USSANumber);
        EXPECT_EQ(b.FISNumber, a.FISNumber);
        EXPECT_EQ(b.USCSANumber, a.USCSANumber);
        EXPECT_EQ(b.ParaClass, a.ParaClass);
        EXPECT_EQ(b.AmountPaid, a.AmountPaid);
        EXPECT_EQ(b.Notes, text(a.Notes));
        for (int k = 1; k <= 2; ++k) {
            EXPECT_EQ(b.Custom[k], a.Custom[k]);
            EXPECT_EQ(b.XRef[k], a.XRef[k]);
        }
        EXPECT_EQ(b.MastersSex, a.MastersSex);
        EXPECT_EQ(b.Distance, a.Distance);
        EXPECT_EQ(b.TTRGR, a.TTRGR);
        EXPECT_EQ(b.TTRNationality, a.TTRNationality);
        EXPECT_EQ(b.TTRSponsor, a.TTRSponsor);
        EXPECT_EQ(b.TTRBirthdate, a.TTRBirthdate);
        EXPECT_EQ(b.TTRID, a.TTRID);
        EXPECT_EQ(b.UssaPoints, a.UssaPoints);
        EXPECT_EQ(b.FisPoints, a.FisPoints);
        EXPECT_EQ(b.XCPoints, a.XCPoints);
        EXPECT_EQ(b.XCFISPoints, a.XCFISPoints);
        EXPECT_EQ(b.HalfPRound, a.HalfPRound);
        for (int r = 1; r <= 2; ++r) {
            EXPECT_EQ(RunOf(b, r), runs[2 * (i - 1) + r - 1]) << "run " << r;
            // The time-of-day texts (six decimals) read back as microseconds.
            EXPECT_EQ(b.Time[r].MicroStart, a.Time[r].MicroStart) << "run " << r;
            // A result sets the finish to the start plus the result, which
            // holds hundredths only.
            const int64_t elapsed = a.Time[r].MicroFinish - a.Time[r].MicroStart;
            EXPECT_EQ(b.Time[r].MicroFinish - b.Time[r].MicroStart,
                      a.Time[r].Status == 1 ? elapsed / 10000 * 10000 : elapsed)
                << "run " << r;
            EXPECT_EQ(b.Time[r].Alt1Start, a.Time[r].Alt1Start) << "run " << r;
            EXPECT_EQ(b.Time[r].Alt1Fini, a.Time[r].Alt1Fini) << "run " << r;
            EXPECT_EQ(b.Time[r].Alt2Start, a.Time[r].Alt2Start) << "run " << r;
            EXPECT_EQ(b.Time[r].Alt2Fini, a.Time[r].Alt2Fini) << "run " << r;
        }
    }
}

// The export preset writes comma, bare and Windows-1252, which is what the
// import preset reads: the name comes back through the double-blank rule.
TEST_F(DelimitedRoundTripPresetTest, TheTwoPresetsMatch)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AssignDataPath(dir.path());
    EnsureImportSettingsFolder();
    QFile presetFile(ImportSettingsFolder() + QStringLiteral("/DOS tmg format.TindrelImport"));
    ASSERT_TRUE(presetFile.open(QIODevice::ReadOnly));
    const ImportType in = ReadImportSettings(presetFile.readAll());
    const ExportType out = DOSTmgExportPreset();
    ASSERT_EQ(in.ColumnUse.size(), out.ExportColumn.size());
    ASSERT_EQ(in.Delimiter, out.Delimiter);
    ASSERT_EQ(in.UTF8, out.ExportUTF8);

    QVector<RunResult> runs;
    for (int i = 1; i <= RaceSize; ++i)
        runs << RunOf(Comp(i), 1) << RunOf(Comp(i), 2);
    QVector<ImportFileProblem> problems;
    const DelimitedImportCounts counts =
        ImportInto2(ExportFileBytes(out, 1, RaceSize), in.ColumnUse, in.Delimiter, in.UTF8, 0, problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.size() << " problems, first: line " << problems.value(0).LineNumber
                                    << " column " << problems.value(0).Column << " "
                                    << problems.value(0).Reason.toStdString();
    EXPECT_EQ(counts.NewCompetitors, RaceSize);
    ASSERT_EQ(Race().Sexes[2].NumberComps, RaceSize);
    for (int i = 1; i <= RaceSize; ++i) {
        SCOPED_TRACE(i);
        const CompetitorType& a = Race().Sexes[1].Comps[i];
        const CompetitorType& b = Race().Sexes[2].Comps[i];
        EXPECT_EQ(b.Bib, a.Bib);
        EXPECT_EQ(b.CompClass, a.CompClass);
        EXPECT_EQ(b.Team, Back(a.Team, 0, false));
        EXPECT_EQ(b.Name, a.Name);
        for (int r = 1; r <= 2; ++r)
            EXPECT_EQ(RunOf(b, r), runs[2 * (i - 1) + r - 1]) << "run " << r;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DelimitedRoundTripTest,
    ::testing::Values(RoundTripCase{"CommaPlain1252", 0, false, false},
                      RoundTripCase{"CommaQuoted1252", 0, true, false}, RoundTripCase{"CommaPlainUtf8", 0, false, true},
                      RoundTripCase{"CommaQuotedUtf8", 0, true, true}, RoundTripCase{"TabPlain1252", 1, false, false},
                      RoundTripCase{"TabQuoted1252", 1, true, false}, RoundTripCase{"TabPlainUtf8", 1, false, true},
                      RoundTripCase{"TabQuotedUtf8", 1, true, true}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

}  // namespace
