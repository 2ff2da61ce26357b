// One generation of the results transmittals: the bib check, the
// destinations in order, the masters split on a copy, the switches held for
// the run and what ends it.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "exchange/TransmittalRun.h"
#include "reports/GraphicReportModel.h"
#include "reports/TransmittalSession.h"
#include "tests/support/HalfFixture.h"

namespace {

// What the fake results file saw for one destination.
struct Built {
    // The fields start with values that the tests would mostly reject, such as Graphic on and
    // ExportActive off, so a value that was not recorded does not pass unnoticed.
    int Destination = 0;
    int Count = 0;
    QString Sexes;  // the sex letters in order
    QString RaceCode;
    bool StoreWhole = false;  // the race store held everyone meanwhile
    bool ExportActive = false;
    bool Graphic = true;
    bool MastersByGender = false;
    int MastersGender = -1;
    // The preview text at the moment the file is made. It names the number of competitors and the
    // range the report was written for.
    QString Range;
};

// Drives RunTransmittals with fake steps in place of the dialogs, the report and the file builder.
// The fakes answer from the fixture's fields and log what they were asked and saw, so a test sets
// the fields, calls Run and reads asked, built and shown.
class TransmittalRunTest : public HalfTest {
protected:
    TransmittalRunTest() : HalfTest(2) {}

    void SetUp() override
    {
        HalfTest::SetUp();
        // The session is a global object, so what an earlier test left in it would otherwise reach
        // this one.
        TheTransmittalSession() = TransmittalSession();
        // The chosen set is handed over through the session, while the return value says whether
        // the user went on or cancelled.
        steps.ChooseDestinations = [this] {
            TheTransmittalSession().SelectedDestinations = destinations;
            return choose;
        };
        steps.ConfirmParallelOrder = [this](const QString& text, bool alpine) {
            asked << (alpine ? QStringLiteral("alpine: ") : QStringLiteral("other: ")) + text;
            return parallelOk;
        };
        steps.AskMastersSex = [this] {
            asked << QStringLiteral("sex");
            return sex;
        };
        steps.AskMastersFisGender = [this] {
            asked << QStringLiteral("fis gender");
            return 2;
        };
        // Stands for the real report. Because the file step copies this text, a test can tell that
        // the report was written first and for which half and range.
        steps.WriteCoveringReport = [this](SexType& half, int first, int last) {
            preview = QStringLiteral("report of %1 (%2..%3)").arg(half.NumberComps).arg(first).arg(last);
        };
        steps.MakeResultsFile = [this](SexType& half, const FisXmlContext& context) {
            // The state is recorded before the failure switches are looked at, so a destination
            // that fails or throws still has its entry in built.
            Built b;
            TransmittalSession& s = TheTransmittalSession();
            b.Destination = s.ActiveDestination;
            b.Count = half.NumberComps;
            for (int i = 1; i <= half.NumberComps; ++i)
                b.Sexes += half.Comps[i].MastersSex;
            b.RaceCode = half.NonComp.Header.USSARaceCode;
            // Compares the store's count with the full one while the file is being made. This
            // would turn false if the race itself were cut down to one sex. It has meaning after
            // Masters has set wholeCount.
            b.StoreWhole = Race().Sexes[1].NumberComps == wholeCount;
            b.ExportActive = s.ExportActive;
            b.Graphic = DoingGraphicsReport() || DoingGraphicsPenaltyReport();
            b.MastersByGender = context.MastersByGender;
            b.MastersGender = context.MastersGender;
            b.Range = preview;
            built << b;
            if (throwAt == b.Destination)
                throw std::runtime_error("builder failed");
            if (failAt == b.Destination)
                return false;
            // The builder reports its file through the session. The run is expected to move the
            // name into GeneratedFiles under the destination's number.
            s.XMLSkiDataFileName = DestinationName(b.Destination) + QStringLiteral("/file.xml");
            return true;
        };
        steps.PreviewText = [this] { return preview; };
        steps.ShowGeneratedFiles = [this] {
            ++shown;
            // True while the export switch is still on or the graphic report is still off. It
            // tells something when the test turned the graphic report on before the run.
            switchesWhileShown = TheTransmittalSession().ExportActive || !DoingGraphicsReport();
        };
    }
    void TearDown() override
    {
        // The session and the graphic switches are global and have to be put back for the tests
        // that follow.
        TheTransmittalSession() = TransmittalSession();
        SetDoingGraphicsReport(false);
        SetDoingGraphicsPenaltyReport(false);
        HalfTest::TearDown();
    }

    // A masters race: bibs 1..5 with sexes F M F M M.
    void Masters()
    {
        H().Masters = true;
        H().USSARaceCode = QStringLiteral("M0421");
        H().USSARaceCodeF = QStringLiteral("M0422");
        const QString sexes = QStringLiteral("FMFMM");
        for (int i = 0; i < sexes.size(); ++i) {
            CompetitorType& c = Append();
            c.Bib = QString::number(i + 1);
            c.MastersSex = sexes[i];
        }
        // Taken after the appending, so competitors who were there before are included.
        wholeCount = Half().NumberComps;
    }

    bool Run(int first = 1, int last = -1)
    {
        // A negative last stands for the end of the half, and the header context is a default one.
        return RunTransmittals(Half(), first, last < 0 ? Half().NumberComps : last, FisXmlContext(), steps);
    }

    TransmittalSteps steps;
    // The set has no order of its own, so the order seen in built comes from the run. The numbers
    // are 0 for FIS, 1 for USSA and 2 for ACA.
    QSet<int> destinations{0, 1};
    bool choose = true;
    bool parallelOk = true;
    MastersSex sex = MastersSex::Female;
    // The number of the destination at which the file step throws or, for failAt, returns false;
    // -1 matches none.
    int throwAt = -1;
    int failAt = -1;
    int wholeCount = 0;
    QString preview;
    QStringList asked;
    QList<Built> built;
    int shown = 0;
    bool switchesWhileShown = true;
};

TEST_F(TransmittalRunTest, CompetitorsWithoutBibsStopTheRunWithTheirCount)
{
    struct Case {
        QStringList bibs;
        QString box;
    };
    // A bib of blanks counts as missing, and the wording differs between one and several. In the
    // second case "" and two blanks make 2.
    const Case cases[] = {
        {{"1", " ", "3"},
         "There is one competitor without a Bib.\rAll competitors must have a Bib before the data may be sent"},
        {{"", "2", "  "},
         "There are 2 competitors without a Bib.\rAll competitors must have a Bib before the data may be sent"},
    };
    for (const Case& c : cases) {
        ClearSex(Half());
        for (const QString& bib : c.bibs)
            Append().Bib = bib;
        prompt.shown.clear();
        built.clear();
        bool chosen = false;
        // Replaces the fixture's step to note whether the dialog was reached. It refers to a
        // variable of this pass of the loop, so it is set anew for each case.
        steps.ChooseDestinations = [&chosen] { return chosen = true; };
        EXPECT_FALSE(Run());
        EXPECT_EQ(prompt.Texts("error"), QStringList{c.box});
        // The bib check comes before the choice of destinations, so the user is not asked in vain.
        EXPECT_FALSE(chosen);
        EXPECT_TRUE(built.isEmpty());
        EXPECT_EQ(shown, 0);
    }
}

TEST_F(TransmittalRunTest, EveryDestinationGetsItsFileAndHardCopyUnderTheRunsSwitches)
{
    AddRacers(3);
    // Both graphic switches are turned on so that the test can see them off during the run and on
    // again afterwards.
    SetDoingGraphicsReport(true);
    SetDoingGraphicsPenaltyReport(true);
    EXPECT_TRUE(Run(2, 3));
    ASSERT_EQ(built.size(), 2);
    EXPECT_EQ(built[0].Destination, 0);
    EXPECT_EQ(built[1].Destination, 1);
    for (const Built& b : built) {
        EXPECT_TRUE(b.ExportActive);
        EXPECT_FALSE(b.Graphic);
        EXPECT_EQ(b.Range, "report of 3 (2..3)");
    }
    const TransmittalSession& s = TheTransmittalSession();
    EXPECT_EQ(s.GeneratedFiles[0], "FIS/file.xml");
    EXPECT_EQ(s.GeneratedFiles[1], "USSA/file.xml");
    EXPECT_EQ(s.GeneratedReports[1], "report of 3 (2..3)");
    // Destination 2 was not chosen and its entry stays empty.
    EXPECT_TRUE(s.GeneratedFiles[2].isEmpty());
    EXPECT_EQ(shown, 1);
    // The switches are already back when the files are shown, not just when the run returns.
    EXPECT_FALSE(switchesWhileShown);
    EXPECT_FALSE(s.ExportActive);
    EXPECT_TRUE(DoingGraphicsReport());
    EXPECT_TRUE(DoingGraphicsPenaltyReport());
}

TEST_F(TransmittalRunTest, MastersNationalFileHoldsOneSexFromACopy)
{
    Masters();
    // Bibs 1 to 4 hold F M F M. Cut down to the women, positions 1 and 3 become 1 and 2, which is
    // the range expected for the national report.
    EXPECT_TRUE(Run(1, 4));
    ASSERT_EQ(built.size(), 2);
    // FIS first: everyone, at a national level no FIS gender box.
    EXPECT_EQ(built[0].Sexes, "FMFMM");
    EXPECT_FALSE(built[0].MastersByGender);
    // Then the women alone, under the women's race code; bibs 1..4 were
    // selected, which are the two women.
    EXPECT_EQ(built[1].Sexes, "FF");
    EXPECT_EQ(built[1].RaceCode, "M0422");
    EXPECT_TRUE(built[1].MastersByGender);
    EXPECT_EQ(built[1].Range, "report of 2 (1..2)");
    EXPECT_TRUE(built[1].StoreWhole);
    EXPECT_EQ(asked, QStringList{"sex"});
    // The women's code and the smaller count belong to the copy. The race keeps its five
    // competitors and its own code.
    EXPECT_EQ(Half().NumberComps, 5);
    EXPECT_EQ(H().USSARaceCode, "M0421");

    built.clear();
    sex = MastersSex::Male;
    destinations = {1};
    EXPECT_TRUE(Run());
    ASSERT_EQ(built.size(), 1);
    EXPECT_EQ(built[0].Sexes, "MMM");
    // The men go out under the main race code; the women's code is used for the women alone.
    EXPECT_EQ(built[0].RaceCode, "M0421");
}

TEST_F(TransmittalRunTest, FailureOrErrorOfTheFileLeavesTheRaceWholeAndShowsNothing)
{
    Masters();
    destinations = {0, 1, 2};
    // The file step returns false for the second destination. The run ends there, and the first
    // file, though already made, is not shown.
    failAt = 1;
    EXPECT_FALSE(Run());
    EXPECT_EQ(built.size(), 2);  // destination 2 is not reached
    EXPECT_EQ(shown, 0);

    built.clear();
    failAt = -1;
    throwAt = 1;
    SetDoingGraphicsReport(true);
    // The exception passes through the run to the caller. The switches must be put back on this
    // way out too, and the race stays whole though the women's copy was in use.
    EXPECT_THROW(Run(), std::runtime_error);
    EXPECT_TRUE(built[1].StoreWhole);
    EXPECT_FALSE(TheTransmittalSession().ExportActive);
    EXPECT_TRUE(DoingGraphicsReport());
    EXPECT_EQ(Half().NumberComps, 5);
    EXPECT_EQ(H().USSARaceCode, "M0421");
    EXPECT_EQ(shown, 0);
}

TEST_F(TransmittalRunTest, CancelsEndTheRunAndShowNothing)
{
    // The destinations dialog.
    AddRacers(2);
    choose = false;
    EXPECT_FALSE(Run());
    // The parallel order box, asked once before the first destination.
    choose = true;
    H().RaceType = 7;
    // Makes sure that race type 7 really counts as parallel, or the box under test would not come
    // up.
    ASSERT_TRUE(IsParallelRace(H()));
    parallelOk = false;
    EXPECT_FALSE(Run());
    // One entry after two runs: the first was cancelled at the destinations before the box, and
    // the second asked once although two destinations were chosen.
    ASSERT_EQ(asked.size(), 1);
    // The part before "This" is added by the fake step and shows that the alpine wording was asked
    // for. The text after the first order line is not compared.
    EXPECT_TRUE(
        asked[0].startsWith("alpine: This expects the competitors to be sorted correctly\rbefore taking this "
                            "option.\r\rYou should have the competitors in the following order:\r\r - Top 4 "
                            "in the correct order from the brackets\r"))
        << asked[0].toStdString();
    EXPECT_TRUE(built.isEmpty());
    // The masters gender box.
    H().RaceType = 2;
    // Adds five masters to the two racers already there, so wholeCount is 7 here.
    Masters();
    sex = MastersSex::Cancelled;
    EXPECT_FALSE(Run());
    EXPECT_EQ(built.size(), 1);  // FIS was made before the box
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(TheTransmittalSession().ExportActive);
    EXPECT_EQ(Half().NumberComps, wholeCount);
}

TEST_F(TransmittalRunTest, MastersAtAFisLevelAsksTheFisGenderForFisAndCanadaAndKeepsIt)
{
    Masters();
    // Level M makes the run ask for a FIS gender, which the masters test at its default level did
    // not.
    H().RaceLevel = QLatin1Char('M');
    destinations = {0, 1, 2};
    EXPECT_TRUE(Run());
    // The questions follow the destinations: gender for FIS, sex for the national file, gender
    // again for Canada.
    EXPECT_EQ(asked, (QStringList{"fis gender", "sex", "fis gender"}));
    ASSERT_EQ(built.size(), 3);
    for (const Built& b : built)
        EXPECT_EQ(b.MastersGender, 2) << b.Destination;
    EXPECT_EQ(built[2].Sexes, "FMFMM");
}

TEST_F(TransmittalRunTest, CoveringLinesNameTheKindOfRace)
{
    // Takes a function that sets up a fresh header and returns the first covering line for it, so
    // the cases do not influence one another.
    const auto heading = [](auto set) {
        HeaderDataType h;
        set(h);
        return CoveringReportLines(h, "27.01", "1").first();
    };
    EXPECT_EQ(heading([](HeaderDataType& h) { h.Snowboard = true; }), "Following are Snowboard Race Results");
    EXPECT_EQ(heading([](HeaderDataType& h) { h.XC = true; }), "Following are Cross Country Race Results");
    EXPECT_EQ(heading([](HeaderDataType& h) { h.Masters = true; }), "Following are Masters Race Results");
    EXPECT_EQ(heading([](HeaderDataType&) {}), "Following are Alpine Race Results and Penalty Report");
    const QStringList lines = CoveringReportLines(HeaderDataType(), "27.01", "1");
    // The lines after the heading are fixed apart from the two values passed in, which end the
    // software line as "27.01 1".
    EXPECT_EQ(lines.mid(1), (QStringList{"The SkiData file is attached", "", "", "Ski Race Results generated by:",
                                         "     Harrowmeade Race Software, Alpine/Snowboard/Cross Country 27.01 1",
                                         "     Race timing and scoring by Harrowmeade - www.harrowmeade.com", "", "",
                                         QString(80, '~')}));
}

TEST_F(TransmittalRunTest, SexCopyKeepsTheSelectedRangeAndTheForerunners)
{
    Masters();
    // Slot 500 lies far beyond the five competitors and stands for a forerunner, who has to
    // survive the copying.
    Half().Comps[500].Bib = QStringLiteral("F1");
    struct Case {
        bool female;
        int first, last;
        int wantFirst, wantLast;
    };
    // The order is F M F M M. For the men and 3 to 4, position 3 is a woman and position 4 the
    // second man, so the range becomes 2 to 2. For the women and 4 to 5 nobody is left, which
    // gives the empty range 1 to 0.
    const Case cases[] = {
        {true, 1, 5, 1, 2},
        {false, 1, 5, 1, 3},
        {false, 3, 4, 2, 2},
        {true, 4, 5, 1, 0},
    };
    for (const Case& c : cases) {
        int first = c.first;
        int last = c.last;
        // The range is passed in as positions in the whole half and changed in place to positions
        // in the copy, hence the local variables.
        const auto copy = MastersSexCopy(Half(), c.female, first, last);
        EXPECT_EQ(first, c.wantFirst) << c.female << c.first;
        EXPECT_EQ(last, c.wantLast) << c.female << c.first;
        EXPECT_EQ(copy->NumberComps, c.female ? 2 : 3);
        // The slot behind the last one kept must be blank, or a competitor of the other sex would
        // linger there.
        EXPECT_TRUE(copy->Comps[copy->NumberComps + 1].Bib.isEmpty());
        EXPECT_EQ(copy->Comps[500].Bib, "F1");
    }
}

TEST_F(TransmittalRunTest, CoveringReportHasTheResultsOfTheKindsThatHaveThem)
{
    struct Case {
        const char* name;
        std::function<void(HeaderDataType&)> kind;
        bool results;
    };
    // The flag says whether result lines follow the covering lines. The alpine parallel race is
    // the one kind here that gets the covering lines alone.
    const Case cases[] = {
        {"alpine slalom", [](HeaderDataType& h) { h.RaceType = 2; }, true},
        {"masters giant slalom",
         [](HeaderDataType& h) {
             h.Masters = true;
             h.RaceType = 3;
         },
         true},
        {"ski cross",
         [](HeaderDataType& h) {
             h.Freestyle = true;
             h.RaceType = 2;
         },
         true},
        {"alpine parallel", [](HeaderDataType& h) { h.RaceType = 7; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSex(Half());
        H().NumRuns = 2;
        H().RaceLevel = QLatin1Char('U');
        c.kind(H());
        AddRacers(3);
        for (int i = 1; i <= 3; ++i) {
            // The first runs take 50100, 50200 and 50300 ms and the second runs are equal, so the
            // totals differ and the three have a clear order.
            SetRunMs(Comp(i), 1, 50000 + 100 * i);
            SetRunMs(Comp(i), 2, 50000);
        }
        // This is the real report function, not the fake step of the fixture, and its output is
        // read back from the report preview.
        WriteCoveringReport(Half(), 1, 3, "27.01", "1");
        const QStringList lines = ReportPreviewText().split("\r\n");
        const QStringList covering = CoveringReportLines(H(), "27.01", "1");
        // Stops here if the report is too short, since the comparisons below rely on a full
        // covering part.
        ASSERT_GE(lines.size(), covering.size());
        EXPECT_EQ(lines.mid(0, covering.size()), covering);
        EXPECT_EQ(lines.size() > covering.size(), c.results);
        if (c.results) {
            // The last racer of the range and the slowest, whose presence shows that the results
            // reach the end of the range.
            EXPECT_TRUE(lines.join('\n').contains("Racer 3")) << lines.join('\n').toStdString();
        }
    }
}

}  // namespace
