// A race made in the main window, saved, opened again with File > Open and
// saved again gives the same file: opening a race never changes its record.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <deque>
#include <memory>

#include "app/FileCommands.h"
#include "app/MainForm.h"
#include "app/logic/HeaderTransfer.h"
#include "core/CompetitorLists.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/Paths.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "tests/support/GlobalsFixture.h"

namespace {

// The file dialogs answer with the queued names; nothing else is asked.
class QueuedFileViews : public FileCommandViews {
public:
    QString NewRaceFileName(const QString&, const QString&) override { return Next(); }
    QString OpenRaceFileName(const QString&, const QString&) override { return Next(); }
    QString SaveRaceFileName(const QString&, const QString&) override { return Next(); }
    // An unexpected question fails the test at once, and the Cancel answer keeps the command from
    // going on with a guess.
    YesNoCancel AskYesNoCancel(const QString& text) override
    {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return YesNoCancel::Cancel;
    }
    bool ChooseVolaEvent(int&) override
    {
        ADD_FAILURE() << "unexpected Vola dialog";
        return false;
    }
    void SetRT() override {}
    void StopRTTimer() override {}
    void StartRTTimer() override {}
    void Pause(int) override {}

    std::deque<QString> names;

private:
    // Gives out the names in the order they were queued. An empty queue gives a null string, which
    // is also what Qt's file dialogs return when they are cancelled.
    QString Next()
    {
        if (names.empty())
            return QString();
        const QString n = names.front();
        names.pop_front();
        return n;
    }
};

class RaceFileRoundTripTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // The data folder is pointed at the temporary directory before anything is loaded or
        // saved, so the test's files stay inside it.
        AssignDataPath(dir.path());
        InitDefaults();  // as at start-up
        // The defaults window read back with the alpine combined row blank.
        FFactorsDataType& f = Defaults().FFactors;
        // Row 5 is zeroed before the race is made, so that the values checked after reopening
        // (1000, 990 and 990) cannot simply be these defaults carried along.
        f.FNumber[5] = 0;
        f.USSAMaxSeed[5] = 0;
        f.FISMaxSeed[5] = 0;
        file = JoinPath(dir.path(), QStringLiteral("race.Tindrel"));
        ASSERT_TRUE(NewRace(file, false));
        form = std::make_unique<TMainForm>();
        // The form keeps only a pointer to views. TearDown destroys the form first, and views is
        // also declared before it, so the pointer stays valid for the form's whole life.
        form->FileCommandViewsInUse = &views;
        RefreshMainWindow(CurrentHalf());
    }
    void TearDown() override
    {
        form.reset();
        GlobalsTest::TearDown();
    }
    // Latin-1 maps each byte to one character, so no difference between two files is lost in
    // decoding. EXPECT is used because an ASSERT cannot stand in a function that returns a value.
    QStringList FileLines() const
    {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    }
    // Save, open the same file, save again: the two files are the same.
    void ExpectSaveOpenSaveKeepsTheFile()
    {
        form->Save1Click();
        const QStringList first = FileLines();
        // Open1Click asks for exactly one name; a second request would get the null string.
        views.names = {file};
        form->Open1Click();
        // Without this check, an open that did nothing would leave the same race in memory and the
        // comparison would pass without testing anything.
        ASSERT_EQ(Defaults().CurrentRace, file);
        form->Save1Click();
        const QStringList second = FileLines();
        // The loop below stops at the shorter file, so missing or extra lines at the end are
        // caught only by this size check.
        EXPECT_EQ(second.size(), first.size());
        for (int i = 0; i < std::min(first.size(), second.size()); ++i)
            EXPECT_EQ(second[i].toStdString(), first[i].toStdString()) << "line " << i + 1;
        // Nothing was asked or reported during saving and opening.
        EXPECT_TRUE(prompt.shown.empty());
        // The alpine combined values a file without them reads as.
        for (int s = 1; s <= 2; ++s) {
            const FFactorsDataType& f = Race().Sexes[s].NonComp.FFactors;
            EXPECT_EQ(f.FNumber[5], 1000);
            EXPECT_EQ(f.USSAMaxSeed[5], 990);
            EXPECT_EQ(f.FISMaxSeed[5], 990);
        }
    }

    QTemporaryDir dir;
    QString file;
    QueuedFileViews views;
    std::unique_ptr<TMainForm> form;
};

TEST_F(RaceFileRoundTripTest, AlpineRaceWithCompetitors)
{
    // The radio group counts from 0 and RaceType from 1, so index 2 becomes race type 3.
    form->SetRadioGroupIndex(QStringLiteral("RaceTypeGroup"), 2);  // giant slalom
    ASSERT_EQ(CurrentHalf().NonComp.Header.RaceType, 3);
    SexType& half = CurrentHalf();
    for (int i = 1; i <= 5; ++i) {
        // Comps is used from index 1: the count is raised first and then serves as the index of
        // the new competitor.
        CompetitorType& c = half.Comps[++half.NumberComps];
        c.Name = QStringLiteral("RACER%1, First").arg(i);
        c.Bib = QString::number(i);
        c.Team = QStringLiteral("KMC");
    }
    ExpectSaveOpenSaveKeepsTheFile();
    // Comparing files alone would not show whether the competitors came back into memory, so the
    // count is checked after the reopen.
    EXPECT_EQ(CurrentHalf().NumberComps, 5);
}

TEST_F(RaceFileRoundTripTest, CrossCountryRace)
{
    form->SetRadioGroupIndex(QStringLiteral("SportGroup"), CrossCountrySport);
    // Asserted before saving, so that the same check at the end shows the flag survived the file
    // and was not missing from the start.
    ASSERT_TRUE(CurrentHalf().NonComp.Header.XC);
    ExpectSaveOpenSaveKeepsTheFile();
    EXPECT_TRUE(CurrentHalf().NonComp.Header.XC);
}

}  // namespace
