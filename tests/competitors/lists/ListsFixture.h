/*
 * Gives the points list tests one fixture over process-wide state: the lists, the choices, the
 * callbacks and the race store. The data path is set first, because ListFolder builds its paths
 * from it and the writing helpers are given those paths. Half, H and F return references into the
 * race store, so a change made through them is seen by the code under test.
 */
#pragma once
// A data folder of the test's own with the points lists emptied before and
// after each test, half 1 current, and helpers that write list files.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <initializer_list>

#include "competitors/lists/PointsLists.h"
#include "competitors/lists/USCSAList.h"
#include "core/CodeTables.h"
#include "core/Cp1252.h"
#include "core/DataFolder.h"
#include "core/ErrorLog.h"
#include "core/Paths.h"
#include "core/RaceStore.h"
#include "tests/support/GlobalsFixture.h"

class ListsTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(data.isValid());
        AssignDataPath(data.path());
        SetErrorLoggingOn(true);
        Race().CurrentSex = 1;
        ClearLists();
    }
    void TearDown() override
    {
        ClearLists();
        GlobalsTest::TearDown();
    }
    // The callbacks are dropped too, since they could still refer to locals of a finished test.
    static void ClearLists()
    {
        USSAList().Entries.clear();
        FISList().Entries.clear();
        OfficialsList().Entries.clear();
        USCSAList().clear();
        CurrentPointsListChoices() = PointsListChoices();
        PointsListChoicesChanged() = nullptr;
        PointsListStatusText() = nullptr;
        FreeskiPointsLabelText() = nullptr;
    }

    static SexType& Half(int sex = 1) { return Race().Sexes[sex]; }
    static HeaderDataType& H(int sex = 1) { return Half(sex).NonComp.Header; }
    static FFactorsDataType& F(int sex = 1) { return Half(sex).NonComp.FFactors; }

    // "Points Lists" below the data folder, then the sub-folder (empty: alpine).
    QString ListFolder(const QString& sub = QString()) const
    {
        const QString lists = JoinPath(DataPath(), QStringLiteral("Points Lists"));
        return sub.isEmpty() ? lists : JoinPath(lists, sub);
    }

    static void WriteBytes(const QString& folder, const QString& name, const QByteArray& bytes)
    {
        // Creates missing parent folders as well, and succeeds if the folder is already there.
        QDir().mkpath(folder);
        QFile f(JoinPath(folder, name));
        // A failed ASSERT_TRUE leaves only this helper; the test is marked as failed but goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Lines ended by CR LF, as UTF-8 or Windows-1252.
    static void WriteLines(const QString& folder, const QString& name, const QStringList& lines, bool utf8)
    {
        QByteArray bytes;
        for (const QString& line : lines)
            bytes += (utf8 ? line.toUtf8() : EncodeCp1252(line)) + "\r\n";
        WriteBytes(folder, name, bytes);
    }

    // Points [1..8] in hundredths.
    static FixedArray<int32_t, 8> Pts(std::initializer_list<int32_t> values)
    {
        // Unused places stay 0 and the first value goes to index 1: Pts({1250, 990}) gives p[1] =
        // 1250, p[2] = 990 and zeros after them. More than eight values do not fit.
        FixedArray<int32_t, 8> p{};
        int i = 1;
        for (int32_t v : values)
            p[i++] = v;
        return p;
    }

    QTemporaryDir data;
};
