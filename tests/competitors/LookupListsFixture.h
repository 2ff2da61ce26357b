#pragma once
// A national-level alpine giant slalom in half 1 with a data folder of the
// test's own holding a national and a FIS points list, loaded through the
// program's loaders; the lists are emptied again after each test.

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "competitors/lists/PointsLists.h"
#include "competitors/lists/USCSAList.h"
#include "core/Cp1252.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/DelphiDateTime.h"
#include "core/Paths.h"
#include "tests/support/HalfFixture.h"

class LookupListsTest : public HalfTest {
protected:
    LookupListsTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        ASSERT_TRUE(data.isValid());
        AssignDataPath(data.path());
        ClearLists();
        H().LGB = QStringLiteral("USSA");
        H().RaceType = 3;
        H().RaceLevel = QLatin1Char('U');
        H().Country = QStringLiteral("USA");
        H().RaceDate = DateToDelphi(QDate(2026, 1, 15));
        Defaults().ClassData.ClassItem[1] = {16, QStringLiteral("U16")};
        Defaults().ClassData.ClassItem[2] = {19, QStringLiteral("U19")};
        Defaults().ClassData.ClassItem[3] = {21, QStringLiteral("U21")};
        FFactorsDataType& f = Half().NonComp.FFactors;
        f.SeedListUsed[1] = QStringLiteral("NAT0125.TXT");
        f.SeedListUsed[3] = QStringLiteral("F1M.TXT");
        // National: class, para class, last, first, club, team, number, year,
        // sex, then DH.. as P2, P3 (GS), P4, P1, P5.
        Write(QStringLiteral("NAT0125.TXT"),
              {"U21,,MÜLLER,Hans,SVSEF,IMD,6512345,1998,M,1.00,8.10,2.00,4.00,5.00",
               "U19,,MULLER,Jo,BBTS,NE,6500001,2007,M,3.00,5.00,4.00,6.00,7.00",
               "U16,,MÅLER,Eva,SVSEF,IMD,6500002,2010,M,6.00,7.00,8.00,9.00,9.50",
               "U16,,SMITH,Ann,SVSEF,IMD,6500003,2010,M,9.00,9.50,9.90,9.95,9.99"},
              true);
        // FIS: last, first, nation, code, sex, year, P1..P5, national number.
        Write(QStringLiteral("F1M.TXT"),
              {"MÜLLER,Hans,GER,0012345,M,1998,15.00,12.00,11.00,14.00,16.00,6512345,x,y",
               "MULLER,Jo,SUI,0054321,M,2007,25.00,22.00,21.00,24.00,26.00,6500001,x,y"},
              false);
        LoadUSSAList(USSAList());
        LoadFISList(FISList());
        ASSERT_EQ(USSAList().Count(), 4);
        ASSERT_EQ(FISList().Count(), 2);
    }
    void TearDown() override
    {
        ClearLists();
        HalfTest::TearDown();
    }
    static void ClearLists()
    {
        USSAList().Entries.clear();
        FISList().Entries.clear();
        USCSAList().clear();
    }
    // A list file in the alpine points-list folder, lines ended by CR LF.
    void Write(const QString& name, const QStringList& lines, bool utf8) const
    {
        const QString folder = JoinPath(DataPath(), QStringLiteral("Points Lists"));
        QDir().mkpath(folder);
        QFile file(JoinPath(folder, name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& line : lines)
            file.write((utf8 ? line.toUtf8() : EncodeCp1252(line)) + "\r\n");
    }

    QTemporaryDir data;
};
