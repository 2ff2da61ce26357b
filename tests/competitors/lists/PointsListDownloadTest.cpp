// Listing lines to download entries, their orderings and file names; the
// unzip and the import from disk.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "competitors/lists/PointsListDownload.h"
#include "core/ErrorLog.h"
#include "core/TextHelpers.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/ZipMaker.h"

namespace {

QString Line(const QString& name) { return QStringLiteral("-rw-r--r-- 1 owner group 1234 Oct 01 12:00 ") + name; }

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

enum class Sport { Alpine, Masters, XC, Snowboard, Freestyle, Canadian };

FTPListContext Context(Sport sport, const QString& folder)
{
    FTPListContext c;
    c.Site = sport == Sport::Canadian ? PointsListSite::Canadian : PointsListSite::National;
    c.Masters = sport == Sport::Masters;
    c.XC = sport == Sport::XC;
    c.Snowboard = sport == Sport::Snowboard;
    c.Freestyle = sport == Sport::Freestyle;
    c.RaceYear = 25;
    c.Folder = folder;
    return c;
}

class PointsListDownloadTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
    }
    QString Folder() const { return dir.path(); }
    // Every file of the folder, hidden ones too (a temporary file left behind).
    QStringList AllFiles() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    QTemporaryDir dir;
};

TEST_F(PointsListDownloadTest, ListingLinesBecomeEntries)
{
    Write(Folder() + QStringLiteral("/NAT125.ZIP"), "x");   // have it, listed in lower case
    Write(Folder() + QStringLiteral("/NLO2025.TXT"), "x");  // the Canadian have-it mark
    struct Case {
        Sport sport;
        QString line;
        std::optional<QString> entry;
    };
    const Case cases[] = {
        {Sport::Alpine, Line("NAT1025.zip"), "NAT1025.zip" + Spaces(11) + "National list number 10, 2025"},
        {Sport::Alpine, Line("FIS1025.zip"), "FIS1025.zip" + Spaces(11) + "FIS list number 10, 2025"},
        {Sport::Alpine, Line("fis226.zip"), "fis226.zip" + Spaces(12) + "FIS list number 2, 2026"},
        // A 10-character name gets one more blank; the have-it mark in place of nine blanks.
        {Sport::Alpine, Line("NAT125.zip"), "NAT125.zip   have it  National list number 1, 2025"},
        {Sport::Alpine, Line("FIS0924.zip"), std::nullopt},  // an earlier year
        {Sport::Alpine, Line("NAT1095.zip"), std::nullopt},  // a year above 90
        {Sport::Alpine, Line("NAT-OLD.zip"), std::nullopt},
        {Sport::Alpine, Line("MAS125.zip"), std::nullopt},
        {Sport::Alpine, "NAT1025.zip", std::nullopt},  // no blank
        {Sport::Masters, Line("MAS125.zip"), "MAS125.zip" + Spaces(12) + "Masters list number 1, 2025"},
        {Sport::Masters, Line("MASF125.zip"), "MASF125.zip" + Spaces(11) + "FIS Mstrs list number 1, 2025"},
        {Sport::Masters, Line("MAS124.zip"), std::nullopt},
        {Sport::Masters, Line("NAT1025.zip"), std::nullopt},
        // Cross country: a 12-character FIS name shown whole.
        {Sport::XC, Line("XCFIS125.zip"), "XCFIS125.zip" + Spaces(11) + "FIS list number 1, 2025"},
        {Sport::XC, Line("XC125.zip"), "XC125.zip" + Spaces(11) + "National list number 1, 2025"},
        {Sport::Snowboard, Line("FIS-points-list-SB-2025-01.csv"),
         "...SB-2025-01" + Spaces(9) + "FIS list number 01, 2025"},
        {Sport::Snowboard, Line("NSB1025.zip"), "NSB1025.zip" + Spaces(11) + "National list number 10, 2025"},
        {Sport::Snowboard, Line("NSB125.zip"), "NSB125.zip" + Spaces(12) + "National list number 1, 2025"},
        {Sport::Snowboard, Line("N.zip"), std::nullopt},
        {Sport::Freestyle, Line("PEOPLE.TXT"), "PEOPLE.TXT"},
        {Sport::Freestyle, Line("people.txt"), "people.txt"},
        {Sport::Freestyle, Line("FSFIS2025.csv"), "FSFIS2025.csv"},
        {Sport::Freestyle, Line("NAT1025.zip"), std::nullopt},
        {Sport::Canadian, Line("NAT2025_ACA.TXT"), PadRight("NAT2025_ACA.TXT", 30)},
        {Sport::Canadian, Line("NLO2025.TXT"), PadRight("NLO2025.TXT", 30) + "have it"},
        {Sport::Canadian, Line("nat2025.txt"), std::nullopt},  // exact case
        {Sport::Canadian, Line("FIS1025.zip"), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<FTPListEntry> entry = FTPListItem(c.line, Context(c.sport, Folder()));
        ASSERT_EQ(entry.has_value(), c.entry.has_value()) << c.line.toStdString();
        if (entry) {
            EXPECT_EQ(entry->Text, *c.entry) << c.line.toStdString();
            EXPECT_EQ(entry->ServerName, c.line.mid(c.line.lastIndexOf(' ') + 1));
        }
    }
}

// The file name read back from an entry's text is the listed one for the
// names the servers use; where the text cuts a name, the listed one wins.
TEST_F(PointsListDownloadTest, EveryOfferedEntryNamesTheListedFile)
{
    QStringList alpine, masters, xc, snowboard, canadian;
    for (int year = 25; year <= 30; ++year) {
        for (int number = 1; number <= 12; ++number) {
            const QString n = QString::number(number), y = QString::number(year);
            alpine << "NAT" + n + y + ".zip"
                   << "FIS" + n + y + ".zip";
            snowboard << "NSB" + n + y + ".zip"
                      << QStringLiteral("FIS-points-list-SB-20%1-%2.csv").arg(y, n.rightJustified(2, '0'));
            if (number <= 9) {
                masters << "MAS" + n + y + ".zip"
                        << "MASF" + n + y + ".zip";
                xc << "XCFIS" + n + y + ".zip";
                canadian << "NAT" + n + y + "_ACA.TXT"
                         << "NLO" + n + y + ".TXT";
            }
        }
    }
    Write(Folder() + QStringLiteral("/NAT125.ZIP"), "x");
    alpine << QStringLiteral("NAT125.zip");
    const std::pair<Sport, QStringList> listings[] = {{Sport::Alpine, alpine},
                                                      {Sport::Masters, masters},
                                                      {Sport::XC, xc},
                                                      {Sport::Snowboard, snowboard},
                                                      {Sport::Canadian, canadian},
                                                      {Sport::Freestyle, {"PEOPLE.TXT", "FSFIS2025.zip"}}};
    for (const auto& [sport, names] : listings) {
        const FTPListContext context = Context(sport, Folder());
        for (const QString& name : names) {
            const std::optional<FTPListEntry> entry = FTPListItem(Line(name), context);
            ASSERT_TRUE(entry) << name.toStdString();
            EXPECT_EQ(ServerNameFromEntry(entry->Text, context), name) << entry->Text.toStdString();
        }
    }

    const FTPListContext canadianContext = Context(Sport::Canadian, Folder());
    const QString longName = QStringLiteral("NAT_Alpine_Canada_points_2025_final.TXT");
    const std::optional<FTPListEntry> cut = FTPListItem(Line(longName), canadianContext);
    ASSERT_TRUE(cut);
    EXPECT_NE(ServerNameFromEntry(cut->Text, canadianContext), longName);
    EXPECT_EQ(ServerFileName(*cut, canadianContext), longName);
}

TEST_F(PointsListDownloadTest, OrdersNationalAndFISListsAndMastersArchives)
{
    const auto names = [](const QVector<FTPListEntry>& entries) {
        QStringList out;
        for (const FTPListEntry& e : entries)
            out << e.ServerName;
        return out;
    };
    const auto lines = [](const QStringList& files) {
        QStringList out;
        for (const QString& f : files)
            out << Line(f);
        return out;
    };
    struct Case {
        QStringList listed, shown;
    };
    const Case cases[] = {
        // 3 national and 6 FIS: the national newest first, the 4 newest FIS, then the other 2.
        {{"FIS125.zip", "NAT1025.zip", "FIS0325.zip", "FIS0426.zip", "NAT0226.zip", "FIS0525.zip", "FIS0625.zip",
          "NAT0325.zip", "FIS0226.zip"},
         {"NAT0226.zip", "NAT1025.zip", "NAT0325.zip", "FIS0426.zip", "FIS0226.zip", "FIS0625.zip", "FIS0525.zip",
          "FIS0325.zip", "FIS125.zip"}},
        // 5 national and 5 FIS: the fifth national list follows the 4 newest FIS lists.
        {{"NAT0125.zip", "NAT0225.zip", "NAT0325.zip", "NAT0425.zip", "NAT0525.zip", "FIS0125.zip", "FIS0225.zip",
          "FIS0325.zip", "FIS0425.zip", "FIS0525.zip"},
         {"NAT0525.zip", "NAT0425.zip", "NAT0325.zip", "NAT0225.zip", "FIS0525.zip", "FIS0425.zip", "FIS0325.zip",
          "FIS0225.zip", "NAT0125.zip", "FIS0125.zip"}},
    };
    const FTPListContext alpine = Context(Sport::Alpine, Folder());
    for (const Case& c : cases)
        EXPECT_EQ(names(ListingEntries(lines(c.listed), alpine)), c.shown);

    // Masters archives by year, then number; other entries after them in listing order.
    const FTPListContext masters = Context(Sport::Masters, Folder());
    EXPECT_EQ(
        names(ListingEntries(lines({"Mas125.zip", "MASF125.zip", "Mas226.zip", "Mas325.zip", "Mas126.zip"}), masters)),
        QStringList({"Mas226.zip", "Mas126.zip", "Mas325.zip", "Mas125.zip", "MASF125.zip"}));

    // Above 1000 entries the listing order stays, and that is logged.
    QStringList many;
    for (int i = 0; i < 1001; ++i)
        many << (i % 2 ? "FIS125.zip" : "NAT125.zip");
    const int errorsBefore = ErrorCount();
    EXPECT_EQ(names(ListingEntries(lines(many), alpine)), many);
    EXPECT_GT(ErrorCount(), errorsBefore);
}

TEST_F(PointsListDownloadTest, UnzipsBinaryMembersSafely)
{
    // Bytes that a text-mode extraction would change.
    const QByteArray list = QByteArray("SMITH,Ann\r\nJONES,Bob\n\0\0\xe9\r\n", 27);
    ASSERT_TRUE(MakeZip(Folder() + "/NAT1025.ZIP", {{"N1M.TXT", list}, {"n1w.txt", "women\r\n"}}));
    Write(Folder() + "/N1W.TXT", "old women");  // replaced whatever the case of its name
    UnzipPointsListArchive(Folder(), "NAT1025.ZIP");
    EXPECT_EQ(ReadAll(Folder() + "/N1M.TXT"), list);
    EXPECT_EQ(ReadAll(Folder() + "/N1W.TXT"), "women\r\n");
    EXPECT_EQ(AllFiles(), QStringList({"N1M.TXT", "N1W.TXT", "NAT1025.ZIP"}));

    // A member that would land outside the folder refuses the whole archive.
    for (const QString& unsafe : {QStringLiteral("../x.txt"), QStringLiteral("/abs.txt"),
                                  QStringLiteral("sub/../../x.txt"), QStringLiteral("C:x.txt")}) {
        ASSERT_TRUE(MakeZip(Folder() + "/BAD.ZIP", {{"N1M.TXT", "new"}, {unsafe, "escaped"}}));
        const int errorsBefore = ErrorCount();
        EXPECT_THROW(UnzipPointsListArchive(Folder(), "BAD.ZIP"), EPointsListTransferError) << unsafe.toStdString();
        EXPECT_GT(ErrorCount(), errorsBefore);
        EXPECT_EQ(ReadAll(Folder() + "/N1M.TXT"), list);
        QFile::remove(Folder() + "/BAD.ZIP");
    }
    EXPECT_FALSE(QFile::exists(QFileInfo(Folder()).absolutePath() + "/x.txt"));
    EXPECT_FALSE(QFile::exists("/abs.txt"));

    // A damaged member keeps the old copy, and no temporary file stays.
    QByteArray big;
    for (int i = 0; i < 2000; ++i)
        big += "LINE " + QByteArray::number(i) + ",points\r\n";
    ASSERT_TRUE(MakeZip(Folder() + "/NAT1125.ZIP", {{"N1M.TXT", big}}));
    QByteArray zip = ReadAll(Folder() + "/NAT1125.ZIP");
    for (int i = 60; i < 90; ++i)
        zip[i] = static_cast<char>(zip[i] ^ 0x5a);
    Write(Folder() + "/NAT1125.ZIP", zip);
    EXPECT_THROW(UnzipPointsListArchive(Folder(), "NAT1125.ZIP"), EPointsListTransferError);
    EXPECT_EQ(ReadAll(Folder() + "/N1M.TXT"), list);
    EXPECT_EQ(AllFiles(), QStringList({"N1M.TXT", "N1W.TXT", "NAT1025.ZIP", "NAT1125.ZIP"}));

    // Only a zip archive is unzipped.
    Write(Folder() + "/FSFIS2025.CSV", "PK but not a zip");
    EXPECT_FALSE(IsZipArchive(Folder() + "/FSFIS2025.CSV"));
    EXPECT_THROW(UnzipPointsListArchive(Folder(), "FSFIS2025.CSV"), EPointsListTransferError);
}

TEST_F(PointsListDownloadTest, ImportDoesNotCopyTheFolderArchiveOntoItself)
{
    ASSERT_TRUE(MakeZip(Folder() + "/NAT1025.ZIP", {{"N1M.TXT", "in the folder"}}));
    const QByteArray archive = ReadAll(Folder() + "/NAT1025.ZIP");
    // Picked by its own path, or by a path differing in case that leads to
    // the same file on disk (here through a link to the folder).
    const QFileInfo folder(Folder());
    const QString sameFolder = folder.absolutePath() + "/" + folder.fileName().toUpper();
    ASSERT_NE(sameFolder, Folder());
    ASSERT_TRUE(QFile::link(Folder(), sameFolder));
    for (const QString& picked : {Folder() + "/NAT1025.ZIP", sameFolder + "/NAT1025.ZIP"}) {
        EXPECT_EQ(CopyArchiveIntoFolder(picked, Folder()), "NAT1025.ZIP");
        EXPECT_EQ(ReadAll(Folder() + "/NAT1025.ZIP"), archive);
    }
    ASSERT_TRUE(QFile::remove(sameFolder));

    // Folders whose names differ only in case are two folders here: the
    // archive is copied.
    QTemporaryDir lists;
    const QString upper = lists.path() + "/Points Lists", lower = lists.path() + "/points lists";
    ASSERT_TRUE(QDir().mkpath(upper) && QDir().mkpath(lower));
    ASSERT_TRUE(MakeZip(upper + "/NAT.zip", {{"N1M.TXT", "older"}}));
    ASSERT_TRUE(MakeZip(lower + "/NAT.zip", {{"N1M.TXT", "picked"}}));
    EXPECT_EQ(CopyArchiveIntoFolder(lower + "/NAT.zip", upper), "NAT.zip");
    EXPECT_EQ(ReadAll(upper + "/NAT.zip"), ReadAll(lower + "/NAT.zip"));

    // From elsewhere: the folder's file of that name is replaced, whatever its case.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(MakeZip(elsewhere.path() + "/nat1025.zip", {{"N1M.TXT", "newer"}}));
    EXPECT_EQ(CopyArchiveIntoFolder(elsewhere.path() + "/nat1025.zip", Folder()), "NAT1025.ZIP");
    EXPECT_EQ(ReadAll(Folder() + "/NAT1025.ZIP"), ReadAll(elsewhere.path() + "/nat1025.zip"));
    EXPECT_EQ(AllFiles(), QStringList({"NAT1025.ZIP"}));

    // A file that is not an archive is refused and the old copy kept.
    Write(elsewhere.path() + "/NAT1025.ZIP", "not an archive");
    EXPECT_THROW(CopyArchiveIntoFolder(elsewhere.path() + "/NAT1025.ZIP", Folder()), EPointsListTransferError);
    EXPECT_EQ(ReadAll(Folder() + "/NAT1025.ZIP"), ReadAll(elsewhere.path() + "/nat1025.zip"));
}

}  // namespace
