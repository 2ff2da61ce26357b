/*
 * Exercises the defaults file from start-up to shutdown: writing built-in values, reading every
 * element back, accepting older or partly bad files, setting unreadable ones aside, and exchanging
 * values with the defaults window. The settings live in globals reached through Defaults(),
 * PeripheralSettings(), ImportOptions() and ExportOptions(), so a test usually fills them, saves,
 * resets and loads again. Loading changes just what the file holds, which is why built-in values
 * have to be in place first. Messages are collected in the fixture's prompt, and hooks stand in
 * for the windows that receive settings during a load.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "core/Cp1252.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/Https.h"
#include "core/SafeSave.h"
#include "core/Scrambler.h"
#include "tests/support/DataFolderFixture.h"

namespace {

// A file that cannot be opened gives the same empty result as an empty file. Tests that must tell
// the two apart ask QFileInfo as well.
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Decodes with the same code page that WriteDefaultsFile encodes with, so text can be compared as
// QString whatever the XML header names.
QString ReadText(const QString& path) { return DecodeCp1252(ReadBytes(path)); }

// Returns void because ASSERT_TRUE needs a function without a result. A failed open leaves just
// this helper; the calling test goes on with the failure recorded.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A defaults file of the given lines inside the root.
void WriteDefaultsFile(const QStringList& content)
{
    // The given lines go between the XML header and the root element, with CR LF after every line,
    // the last one included. The content is not escaped, so callers pass finished XML.
    QStringList lines{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                      QStringLiteral("<KRB_USSA_FIS_Defaults>")};
    lines += content;
    lines << QStringLiteral("</KRB_USSA_FIS_Defaults>");
    WriteBytes(DefaultsFileName(), EncodeCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

// Tells whether a path still leads to the same file: one renamed into its place has another inode
// number, even with equal bytes. Gives 0 when stat fails.
ino_t Inode(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_ino;
}

// The graphics a load leaves when the file names none: "default" in columns 1 and 3 of both rows,
// with column 2 empty. Saved files hold no report graphics, so tests put this into their expected
// values after a round trip.
ReportGraphicsType PresetGraphics()
{
    ReportGraphicsType g;
    for (int row = 1; row <= 2; ++row) {
        g[row][1].ImageName = QStringLiteral("default");
        g[row][3].ImageName = QStringLiteral("default");
    }
    return g;
}

class DefaultsFileTest : public DataFolderTest {
protected:
    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // What a start with the built-in values and this file gives.
    void LoadOverBuiltIns()
    {
        // The order matters. Reset removes what an earlier step left, the built-in values fill the
        // gaps, and the file then overrides them. With the load first, the built-in values would
        // cover what was read.
        ResetDefaults();
        SetBuiltInDefaults();
        LoadDefaultsFile();
    }
};

// ------------------------------------------------------------------ start-up

TEST_F(DefaultsFileTest, FirstStartWritesTheBuiltInsAndReadsThemBack)
{
    InitDefaults();
    ASSERT_TRUE(DefaultsFileExists());
    EXPECT_TRUE(prompt.shown.empty()) << (prompt.shown.empty() ? std::string() : prompt.shown[0].text.toStdString());
    EXPECT_EQ(ErrorCount(), 0) << ErrorLogText().toStdString();

    // SetBuiltInDefaults writes into the global, which serves here as scratch space for the
    // expected value. The masters classes, the first three screen names and the report graphics
    // are added by hand because they come from later steps: InitDefaults fills the classes, and
    // loading supplies the other two.
    SetBuiltInDefaults();
    DefaultsType expected = Defaults();
    SetBuiltInMastersClasses(expected.MastersClassData);
    expected.RTNM[1] = QStringLiteral("Race 1");
    expected.RTNM[2] = QStringLiteral("Race 2");
    expected.RTNM[3] = QStringLiteral("Custom Text");
    expected.ReportGraphics = PresetGraphics();

    // The masters classes were filled and saved: a second start reads them
    // and writes nothing.
    ResetDefaults();
    // Taken after the first start and before the second, so that a needless save that replaces the
    // file would show as a new number. Comparing the content alone would miss a rewrite with the
    // same bytes.
    const ino_t written = Inode(DefaultsFileName());
    InitDefaults();
    EXPECT_EQ(Inode(DefaultsFileName()), written);
    EXPECT_TRUE(Defaults() == expected);
    EXPECT_TRUE(
        ReadText(DefaultsFileName()).contains(QStringLiteral("        <ClassDescription>14</ClassDescription>")));
}

TEST_F(DefaultsFileTest, AnEmptyMastersTableIsFilledAtEveryStart)
{
    InitDefaults();
    ClassDataType& masters = Defaults().MastersClassData;
    masters = ClassDataType{};
    // The table is empty but the minimum age is set. Filling the classes must not wipe it: after
    // the start, class 1 has age 29 from the built-in table and the minimum is still 25.
    masters.MastersMinAge = 25;
    SaveDefaults();
    ResetDefaults();
    InitDefaults();
    EXPECT_EQ(Defaults().MastersClassData.ClassItem[1].ClassAge, 29);
    EXPECT_EQ(Defaults().MastersClassData.MastersMinAge, 25);
    EXPECT_TRUE(ReadText(DefaultsFileName()).contains(QStringLiteral("<ClassItem1>")));
}

// ------------------------------------------------------------------ round trip

// Every element of the file with a value of its own.
void FillEverything(DefaultsType& d, PeripheralSettingsType& ps)
{
    d.Header.Country = QStringLiteral("CAN");
    d.Header.GoverningBody = QStringLiteral("Alpine Canada");
    d.Header.LGB = QStringLiteral("ACA");
    // The ampersand and angle brackets have to be escaped on writing and restored on reading, or
    // the file would no longer parse.
    d.Header.ClubName = QStringLiteral("Harrow & Vale <Club>");
    d.Header.TimingEquipment = QStringLiteral("ALGE Timy");
    d.Header.RaceType = 3;
    d.Header.NumRuns = 2;
    d.Header.RaceLevel = QLatin1Char('F');
    d.Header.ScoredRace = true;
    d.Header.NumInTopSeed = 15;
    d.Header.NumToReverse = 20;
    d.Officials.TD = {QStringLiteral("SMITH, Jo (CAN)"), QString(), QStringLiteral("C1234")};
    d.Officials.CrsSetter[2] = {QStringLiteral("BROWN, Al"), QString(), QStringLiteral("77")};
    d.Officials.PacketAssemblerPhone = QStringLiteral("555-0101");
    for (int r = 1; r <= 3; ++r) {
        // Start times are fractions of a day. For run 1 that is 36000 + 600 = 36600 seconds of
        // 86400, or 10:10:00; runs 2 and 3 follow at 10:20 and 10:30.
        d.RunData[r].StartTime = (36000.0 + 600.0 * r) / 86400.0;
        d.RunData[r].NumGates = 40 + r;
    }
    for (int i = 1; i <= 6; ++i) {
        d.FFactors.FNumber[i] = 1000 + i;
        d.FFactors.USSAMaxSeed[i] = 500;
        d.FFactors.FISMaxSeed[i] = 300 + i;
    }
    for (int i = 1; i <= 5; ++i) {
        d.FFactors.SeedListUsed[i] = QStringLiteral("NAT list %1").arg(i);
        d.FFactors.XCSeedListUsed[i] = QStringLiteral("none");
        d.FFactors.SBSeedListUsed[i] = QStringLiteral("none");
        d.FFactors.MastersSeedListUsed[i] = QStringLiteral("none");
    }

    OptionsType& o = d.Options;
    o.AutoSort = true;
    o.AutoCapitalize = false;
    o.MinutesPerSave = 3;
    o.MinutesPerBackup = 7;
    o.BackupsToKeep = 999;
    o.AutoPrintLog = true;
    o.ProxyServer = QStringLiteral("proxy.local");
    o.ProxyUserName = QStringLiteral("timer");
    // Contains markup characters, so the later search of the file can look for the escaped form of
    // the plain password as well as the scrambled one.
    o.ProxyPassword = QStringLiteral("pa<ss>word");
    o.ProxyPort = 8080;
    o.IncludeIgnoredTimesInLog = true;

    d.CurrentRace = QStringLiteral("/races/Cup.Tindrel");
    for (int n = 1; n <= 6; ++n)
        d.RecentRace[n] = QStringLiteral("/races/Recent%1.Tindrel").arg(n);
    for (int n = 1; n <= 15; ++n)
        d.ClassData.ClassItem[n] = {n * 5, QStringLiteral("C%1").arg(n)};
    // The last class keeps its age of 75 but has no description. An entry with one half empty must
    // still be written and come back in its slot.
    d.ClassData.ClassItem[15].ClassDescription.clear();
    d.UseUsersSMTPServer = true;
    d.UsersSMTPServer = QStringLiteral("smtp.local");
    d.UsersSMTPUserName = QStringLiteral("mailer");
    d.UsersSMTPPort = 587;
    d.FTPProxyIP = QStringLiteral("10.0.0.9");
    d.FTPProxyPort = 2121;

    TimingDataType& t = d.TimingData;
    t.TimerSerialPort = 101;
    t.TimerSerialPortTwo = -3;
    t.TimerIndex = 14;
    t.TimerIndexTwo = 16;
    for (int h = 1; h <= 2; ++h)
        for (int i = 1; i <= 16; ++i) {
            // The values run from 21 to 56, and from -21 to -56 in the second table, so they fit
            // in int8_t. No two cells of one table are equal, which makes a swapped row or column
            // visible.
            t.TimerMapping[h][i] = static_cast<int8_t>(h * 20 + i);
            t.TimerMappingTwo[h][i] = static_cast<int8_t>(-(h * 20 + i));
        }
    t.DualSimultaneousStart = true;
    t.SBSerialPort = 2;
    t.SBIndex = 5;
    t.SBWorldCupFormat = true;
    // Gives 101 to 108 for the first row and 201 to 208 for the second, so a value also tells
    // which cell it belongs to.
    for (int k = 1; k <= 2; ++k)
        for (int l = 1; l <= 8; ++l)
            t.InputDelay[k][l] = 100 * k + l;
    t.SBBaud = 57600;
    t.SBDisplayTime = 12;
    for (int n = 1; n <= 3; ++n) {
        t.STStart[n] = n;
        t.STEnd[n] = n + 3;
    }
    t.SBAlgeFormat = 1;
    t.TAG980output = 2;
    t.TAG980intensity = 9;
    t.SerialLAN = 1;
    t.LANTimerIndex = 3;
    t.USBTimerIndex = 4;
    t.LANTimerIP = QStringLiteral("192.168.1.50");
    t.LANTimerPort = 7000;
    t.CustomSBPort = 6;
    t.CustomSBBaud = 9600;
    t.CustomSBBits = 8;
    t.CustomSBStopBits = 1;
    t.CustomSBParity = QStringLiteral("Even");
    t.CustomSBTime = QStringLiteral("<B> <T>");
    t.CustomSBClear = QStringLiteral("CLR");
    t.CustomSBDisplayTime = 11;
    t.CustomSBWorldCupFormat = true;
    t.CustomSBLStart = QStringLiteral("START");
    t.CustomSBLData = QStringLiteral("<P> <N>");
    t.CustomSBLAlt = QStringLiteral("ALT");
    t.CustomSBLEnd = QStringLiteral("END");
    t.CustomSBLNum = 8;
    t.CustomSBLFreeze = 4;
    t.CustomSBUDPIP = QStringLiteral("192.168.1.77");
    t.CustomSBUDPPort = QStringLiteral("5005");
    t.CustomSBUDPChecked = true;

    for (int n = 1; n <= 14; ++n)
        d.MastersClassData.ClassItem[n] = {30 + n, QStringLiteral("M%1").arg(n)};
    d.MastersClassData.MastersMinAge = 27;
    // Reading the factors clears this flag, as a later test shows. It can survive a round trip
    // only if the writer puts it after the factors.
    d.FactorsUpdated2627x = true;
    d.DakPortNum = 5;
    // Pointers let one loop give the fifteen fields the values 200 to 214. As no two are alike, an
    // element read into its neighbour's field breaks the comparison. The loop bound must follow
    // the length of this list.
    int32_t* codi[] = {&d.CodiPortNum,         &d.CodiTextColor,   &d.CodiFont,
                       &d.CodiTimeX,           &d.CodiTimeY,       &d.CodiToBeatX,
                       &d.CodiToBeatY,         &d.CodiPlaceX,      &d.CodiPlaceY,
                       &d.CodiFreezeTime,      &d.CodiToBeatTime,  &d.CodiFreezeInterval,
                       &d.CodiFreezeIntervalB, &d.CodiFreezeSpeed, &d.CodiFreezeIntervalTime};
    for (int i = 0; i < 15; ++i)
        *codi[i] = 200 + i;
    for (int n = 1; n <= 30; ++n)
        d.RTNM[n] = QStringLiteral("Screen %1").arg(n);
    d.ReportLanguage = 1;
    d.USCSAName = QStringLiteral("Coach");
    d.USCSAEmail = QStringLiteral("coach@example.org");
    d.USCSAPhone = QStringLiteral("555-0102");
    d.EmailTo = QStringLiteral("a@example.org;b@example.org");
    d.EmailFromName = QStringLiteral("Race Office");
    d.EmailFromEmail = QStringLiteral("office@example.org");
    d.VolaPath = QStringLiteral("/vola/");
    d.DSTODText[1] = QStringLiteral("Welcome");
    d.DSTODText[2] = QStringLiteral("Time of day");
    d.DSTODText[3] = QString();

    // Zero means no log port. Another number would be looked up among the offered ports during the
    // load and could be set back to zero with a warning.
    ps.SerialPortForLog = 0;
    ps.BrackwinPort = 7600;
    ps.CondensedClass = true;
    ps.CondensedYOB = true;
    ps.CondensedTeam = true;
    ps.CondensedClub = true;
    ps.DakUDP[1] = {QStringLiteral("10.1.1.1"), QStringLiteral("4001"), true};
    ps.DakUDP[2] = {QStringLiteral("10.2.2.2"), QStringLiteral("4002"), true};
    // Eight letters for each entry. Odd entries end in Y and even ones in N, so entry 1 is
    // YNYNYNYY and entry 2 is YNYNYNYN, and mixing up neighbours is noticed.
    for (int n = 1; n <= 4; ++n)
        ps.CRS[n] = QStringLiteral("YNYNYNY") + (n % 2 ? QLatin1Char('Y') : QLatin1Char('N'));
    ps.CaptureDiagnostics = true;
    ps.DualLeftColor = QStringLiteral("Yellow");
    ps.DualRightColor = QStringLiteral("Green");
    ps.DSReplacementGraphic = QStringLiteral("/logos/finish.png");
    // Held in milliseconds but written in seconds: 8000 becomes 8 in the DSLogoDelay element. A
    // value that is not a whole number of seconds would be a poor choice for an exact round trip.
    ps.DSLogoInterval = 8000;
    ps.TimerPrintingEnabled = false;
    ps.MicrotabNumeric = true;
    ps.MicrotabHundreds = QStringLiteral("25");
    ps.MicrotabWidth = QStringLiteral("3");
    ps.SRTNumDevices = QStringLiteral("4");

    // Import and export options are globals of their own, outside DefaultsType, yet they travel in
    // the same file. They are compared separately after the load for that reason.
    ImportOptions() = {1, 2, 1, 2, {QStringLiteral("Bib"), QStringLiteral("--"), QStringLiteral("Name")}, true};
    ExportOptions() = {1, true, true, 3, {QStringLiteral("Bib"), QStringLiteral("Time")}, true};
}

TEST_F(DefaultsFileTest, EveryElementComesBackAndASecondSaveIsTheSame)
{
    SetBuiltInDefaults();
    FillEverything(Defaults(), PeripheralSettings());
    // The expected values are copies, not references, because LoadOverBuiltIns resets the globals
    // they come from. The graphics are replaced in the copy since they are not saved.
    DefaultsType expected = Defaults();
    expected.ReportGraphics = PresetGraphics();
    const PeripheralSettingsType expectedPs = PeripheralSettings();
    const ImportType expectedImport = ImportOptions();
    const ExportType expectedExport = ExportOptions();
    ASSERT_TRUE(SaveDefaultsFile());
    const QByteArray first = ReadBytes(DefaultsFileName());

    LoadOverBuiltIns();
    EXPECT_EQ(ErrorCount(), 0) << ErrorLogText().toStdString();
    const DefaultsType& d = Defaults();
    // The sections are compared one by one before the whole structure. The last check alone would
    // say that something differs without saying where.
    EXPECT_TRUE(d.Header == expected.Header);
    EXPECT_TRUE(d.Officials == expected.Officials);
    EXPECT_TRUE(d.RunData == expected.RunData);
    EXPECT_TRUE(d.FFactors == expected.FFactors);
    EXPECT_TRUE(d.Options == expected.Options);
    EXPECT_TRUE(d.ClassData == expected.ClassData);
    EXPECT_TRUE(d.MastersClassData == expected.MastersClassData);
    EXPECT_TRUE(d.TimingData == expected.TimingData);
    EXPECT_TRUE(d.RecentRace == expected.RecentRace);
    EXPECT_TRUE(d == expected);
    EXPECT_TRUE(PeripheralSettings().DakUDP[1] == expectedPs.DakUDP[1]);
    EXPECT_TRUE(PeripheralSettings().DakUDP[2] == expectedPs.DakUDP[2]);
    EXPECT_TRUE(PeripheralSettings() == expectedPs);
    EXPECT_TRUE(ImportOptions() == expectedImport);
    EXPECT_TRUE(ExportOptions() == expectedExport);

    ASSERT_TRUE(SaveDefaultsFile());
    // Equal bytes after saving, loading and saving again show that nothing is added, dropped or
    // reformatted on the way, which comparing values could miss.
    EXPECT_EQ(ReadBytes(DefaultsFileName()), first);

    // The password is kept only scrambled.
    const QString text = ReadText(DefaultsFileName());
    EXPECT_FALSE(text.contains(QStringLiteral("pa&lt;ss&gt;word")));
    // The expected text is built with the same scrambling call and the number 1. A change to
    // either side of the scrambling shows up here, as does a change of indentation or line ending.
    EXPECT_TRUE(text.contains(QStringLiteral("      <ProxyPasswordX>") +
                              ScrambleToHex(1, QStringLiteral("pa<ss>word")) +
                              QStringLiteral("</ProxyPasswordX>\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("    <UDPID2>10.2.2.2</UDPID2>\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("      <CustomSBWorldCupFormat>T</CustomSBWorldCupFormat>\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("    <DSLogoDelay>8</DSLogoDelay>\r\n")));
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<KRB_USSA_FIS_Defaults>\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("</KRB_USSA_FIS_Defaults>\r\n")));
}

// The file holds the proxy password: it is written for its user only, and
// the proxy read from it reaches the web requests.
TEST_F(DefaultsFileTest, TheFileIsForItsUserOnlyAndItsProxyReachesTheWebRequests)
{
    SetBuiltInDefaults();
    Defaults().Options.ProxyServer = QStringLiteral("proxy.local");
    Defaults().Options.ProxyPort = 3128;
    Defaults().Options.ProxyUserName = QStringLiteral("pat");
    Defaults().Options.ProxyPassword = QStringLiteral("s3cret");
    // The second save starts from a file whose mode was loosened to 0644 at the end of the first
    // round. It must end at 0600 again, so the mode cannot simply be carried over from the
    // existing file.
    for (int save = 0; save < 2; ++save) {
        ASSERT_TRUE(SaveDefaultsFile());
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(DefaultsFileName()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        ASSERT_EQ(::chmod(QFile::encodeName(DefaultsFileName()).constData(), 0644), 0);
    }
    LoadOverBuiltIns();
    // The extra parentheses keep the commas inside the braces from being taken as separators
    // between macro arguments.
    EXPECT_EQ(WebProxy(), (WebProxySettings{"proxy.local", 3128, "pat", "s3cret"}));
    EXPECT_FALSE(ErrorLogText().contains(QStringLiteral("s3cret")));
}

TEST_F(DefaultsFileTest, RecentRacesAreWrittenOldestFirstAndComeBackInOrder)
{
    for (int n = 1; n <= 6; ++n)
        Defaults().RecentRace[n] = QStringLiteral("R%1.Tindrel").arg(n);
    ASSERT_TRUE(SaveDefaultsFile());
    const QString text = ReadText(DefaultsFileName());
    // Writing R6 first suits a reader that puts each entry on top, as AddRecentRace does: R1 is
    // read last and ends in slot 1. Written the other way round, the list would be reversed at
    // every start.
    EXPECT_LT(text.indexOf(QStringLiteral("R6.Tindrel")), text.indexOf(QStringLiteral("R1.Tindrel")));
    int menuBuilds = 0;
    ResetDefaults();
    DefaultsFileHooks().BuildRecentRacesMenu = [&](const DefaultsType&) { ++menuBuilds; };
    LoadDefaultsFile();
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(Defaults().RecentRace[n], QStringLiteral("R%1.Tindrel").arg(n));
    // The menu is rebuilt once for each entry read, not once at the end of the file.
    EXPECT_EQ(menuBuilds, 6);
}

TEST_F(DefaultsFileTest, AddRecentRaceMovesAnEntryUpWithoutDuplicates)
{
    DefaultsType d;
    for (int n = 1; n <= 6; ++n)
        d.RecentRace[n] = QStringLiteral("R%1").arg(n);
    // R4 leaves slot 4 and goes to slot 1; R1 to R3 move down by one, and R5 and R6 keep their
    // places. Nothing drops off the end because the list did not grow.
    AddRecentRace(d, QStringLiteral("R4"));
    const QStringList moved{"R4", "R1", "R2", "R3", "R5", "R6"};
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(d.RecentRace[n], moved[n - 1]);

    // Equal entries next to each other (a hand-edited file) both go.
    d.RecentRace[2] = QStringLiteral("X");
    d.RecentRace[3] = QStringLiteral("X");
    AddRecentRace(d, QStringLiteral("X"));
    // Before the call the list is R4, X, X, R3, R5, R6. Both copies of X are taken out and one
    // goes on top, which leaves the last slot empty.
    const QStringList once{"X", "R4", "R3", "R5", "R6", ""};
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(d.RecentRace[n], once[n - 1]);

    // The new entry uses up the free slot, so R6 moves from slot 5 to slot 6 and is not lost.
    AddRecentRace(d, QStringLiteral("New"));
    EXPECT_EQ(d.RecentRace[1], QStringLiteral("New"));
    EXPECT_EQ(d.RecentRace[6], QStringLiteral("R6"));
}

// ------------------------------------------------------------------ values set to nothing

TEST_F(DefaultsFileTest, ZeroFalseAndEmptyValuesComeBackAsSet)
{
    // The built-in values are loaded under the file again, so a zero or empty value that the
    // writer left out would come back as the built-in one. A MinutesPerSave of 0, for example,
    // would turn into 5 and switch autosave on again.
    SetBuiltInDefaults();
    DefaultsType& d = Defaults();
    d.Options.MinutesPerSave = 0;  // autosave off
    d.Options.AutoSort = false;
    d.Header.Country.clear();
    d.Header.LGB.clear();
    d.Header.ScoredRace = false;
    d.Header.NumInTopSeed = 0;
    d.RunData[2].StartTime = 0;
    d.FFactors.FNumber[1] = 0;
    // One list is named while the others stay at "none", so the file has a gap before this entry.
    // The name must return to slot 2 and not move up to slot 1.
    d.FFactors.SeedListUsed[2] = QStringLiteral("NAT Women.txt");
    // A copy is needed because d refers to the global that the reload overwrites.
    const DefaultsType expected = d;
    ASSERT_TRUE(SaveDefaultsFile());

    LoadOverBuiltIns();
    EXPECT_EQ(Defaults().Options.MinutesPerSave, 0);
    EXPECT_FALSE(Defaults().Options.AutoSort);
    EXPECT_EQ(Defaults().Header.Country, QString());
    EXPECT_FALSE(Defaults().Header.ScoredRace);
    EXPECT_DOUBLE_EQ(Defaults().RunData[2].StartTime, 0.0);
    // Lists the writer leaves out as "none" are "none" again.
    EXPECT_EQ(Defaults().FFactors.SeedListUsed[1], QStringLiteral("none"));
    EXPECT_TRUE(Defaults().Header == expected.Header);
    EXPECT_TRUE(Defaults().Options == expected.Options);
    EXPECT_TRUE(Defaults().RunData == expected.RunData);
    EXPECT_TRUE(Defaults().FFactors == expected.FFactors);
}

TEST_F(DefaultsFileTest, RemovedAgeClassesStayRemoved)
{
    SetBuiltInDefaults();
    ClassDataType& classes = Defaults().ClassData;
    // "U12" taken out, the rest moved up, the last slot free.
    for (int n = 3; n <= 8; ++n)
        classes.ClassItem[n] = classes.ClassItem[n + 1];
    // Slots 4 to 9 have moved to 3 to 8, so slot 9 still holds a duplicate until it is cleared.
    // The built-in table fills slot 9 as well, and reading eight classes over it must not bring
    // that ninth class back.
    classes.ClassItem[9] = ClassItemType{};
    const ClassDataType expected = classes;
    ASSERT_TRUE(SaveDefaultsFile());
    ResetDefaults();
    // Goes through the full start-up instead of LoadOverBuiltIns, since that is where built-in
    // values and the saved table meet in the running program.
    InitDefaults();
    EXPECT_TRUE(Defaults().ClassData == expected);
    EXPECT_EQ(Defaults().ClassData.ClassItem[9].ClassAge, 0);
}

// ------------------------------------------------------------------ older and damaged files

TEST_F(DefaultsFileTest, AnOlderFileIsReadAndSavedInTheNewForm)
{
    // The sample is copied into the test's own folder. The save further down then replaces the
    // copy and leaves the shared test data as it was.
    WriteBytes(DefaultsFileName(), ReadBytes(QStringLiteral(TINDREL_TEST_DATA "/DefaultsOlderForm.Tindrel")));
    OptionsType handed;
    ResetDefaults();
    SetBuiltInDefaults();
    // Keeps a copy of the options at the moment they are handed over. Comparing it with the final
    // options shows that the proxy, its password included, was complete by then.
    DefaultsFileHooks().ApplyProxySettings = [&](const OptionsType& o) { handed = o; };
    LoadDefaultsFile();
    EXPECT_EQ(ErrorCount(), 0) << ErrorLogText().toStdString();
    const DefaultsType& d = Defaults();
    // CAN differs from the built-in USA and so proves that the header was read. The next two
    // values equal the built-in ones.
    EXPECT_EQ(d.Header.Country, QStringLiteral("CAN"));
    EXPECT_EQ(d.Header.GoverningBody, QStringLiteral("U.S. SKI & SNOWBOARD"));
    EXPECT_EQ(d.Header.LGB, QStringLiteral("NAT"));
    EXPECT_EQ(d.Options.ProxyServer, QStringLiteral("proxy.example.org"));
    EXPECT_EQ(d.Options.ProxyPassword, QStringLiteral("s3cr&t"));
    EXPECT_TRUE(handed == d.Options);
    EXPECT_EQ(d.TimingData.SBDisplayTime, 8);  // "NumIntervals"
    EXPECT_EQ(d.TimingData.TimerMapping[1][1], 1);
    EXPECT_EQ(d.TimingData.TimerMapping[1][2], 2);
    // Index 305 and 117 are outside the mapping; RunData4 is no run.
    for (int h = 1; h <= 2; ++h) {
        for (int i = 1; i <= 16; ++i) {
            if (h != 1 || i > 2) {
                EXPECT_EQ(d.TimingData.TimerMapping[h][i], 0);
            }
        }
    }
    // Times are again fractions of a day: 36000 of 86400 seconds is 10:00, and 5 of 24 hours is
    // 05:00.
    EXPECT_DOUBLE_EQ(d.RunData[1].StartTime, 36000.0 / 86400.0);
    EXPECT_DOUBLE_EQ(d.RunData[3].StartTime, 5.0 / 24.0);
    for (int r = 1; r <= 3; ++r)
        EXPECT_NE(d.RunData[r].NumGates, 99);
    EXPECT_EQ(d.MastersClassData.ClassItem[1].ClassDescription, QStringLiteral("M1"));
    EXPECT_EQ(d.MastersClassData.MastersMinAge, 0);  // 120 is not an age
    EXPECT_EQ(d.ReportGraphics[1][2].ImageName, QStringLiteral("club-logo.png"));
    EXPECT_EQ(d.ReportGraphics[1][1].ImageName, QStringLiteral("default"));
    EXPECT_EQ(d.RTNM[1], QStringLiteral("Race 1"));
    EXPECT_EQ(d.RTNM[4], QStringLiteral("Slalom Screen"));
    EXPECT_EQ(d.DakPortNum, 4);

    // Saving is what converts the file. Older element names are understood on reading but must be
    // gone afterwards, with their values under the new names: what came from NumIntervals is now
    // in SBDisplayTime. MastersMinAge is missing because the rejected age left it at 0.
    ASSERT_TRUE(SaveDefaultsFile());
    const QString text = ReadText(DefaultsFileName());
    EXPECT_TRUE(text.contains(QStringLiteral("      <ProxyServer>proxy.example.org</ProxyServer>\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("<ProxyPasswordX>") + ScrambleToHex(1, QStringLiteral("s3cr&t")) +
                              QStringLiteral("</ProxyPasswordX>")));
    EXPECT_FALSE(text.contains(QStringLiteral("<Proxy>")));
    EXPECT_FALSE(text.contains(QStringLiteral("<ProxyPassword>")));
    // Searches for the part before the ampersand. In XML the full password would read
    // "s3cr&amp;t", so looking for the unescaped text could miss a leak.
    EXPECT_FALSE(text.contains(QStringLiteral("s3cr")));
    EXPECT_FALSE(text.contains(QStringLiteral("NumIntervals")));
    EXPECT_FALSE(text.contains(QStringLiteral("ReportGraphics")));
    EXPECT_FALSE(text.contains(QStringLiteral("MastersMinAge")));
    EXPECT_TRUE(text.contains(QStringLiteral("      <SBDisplayTime>8</SBDisplayTime>\r\n")));
    EXPECT_FALSE(ErrorLogText().contains(QStringLiteral("s3cr")));
}

TEST_F(DefaultsFileTest, MastersMinimumAgeIsWrittenAndReadOnlyWithinItsRange)
{
    // Zero stands for "not set" and leaves the element out altogether. With 35 it is written as
    // the last element of the masters class data, which the expected closing tag checks.
    Defaults().MastersClassData.MastersMinAge = 0;
    ASSERT_TRUE(SaveDefaultsFile());
    EXPECT_FALSE(ReadText(DefaultsFileName()).contains(QStringLiteral("MastersMinAge")));

    Defaults().MastersClassData.MastersMinAge = 35;
    ASSERT_TRUE(SaveDefaultsFile());
    EXPECT_TRUE(ReadText(DefaultsFileName())
                    .contains(QStringLiteral("        <MastersMinAge>35</MastersMinAge>\r\n    </MastersClassData>")));
    LoadOverBuiltIns();
    EXPECT_EQ(Defaults().MastersClassData.MastersMinAge, 35);
}

TEST_F(DefaultsFileTest, ABadElementIsLoggedAndTheRestIsStillRead)
{
    // Four values do not fit: 200 is above the int8_t limit of 127, 70000 is above 65535 in two
    // places, and 99999999999 exceeds 32 bits. The digits after TimerMapping are the row times 100
    // plus the column, so 101 is [1][1] and 102 is [1][2].
    WriteDefaultsFile({"    <TimingData>", "      <TimerMapping101>200</TimerMapping101>",
                       "      <TimerMapping102>3</TimerMapping102>", "      <SBBaud>70000</SBBaud>",
                       "      <SBDisplayTime>9</SBDisplayTime>", "    </TimingData>",
                       "    <BrackwinPort>70000</BrackwinPort>", "    <UsersSMTPPort>99999999999</UsersSMTPPort>",
                       "    <DakPortNum>6</DakPortNum>", "    <FactorsUpdated2627x>Y</FactorsUpdated2627x>"});
    LoadOverBuiltIns();
    EXPECT_EQ(ErrorCount(), 4);
    // A rejected element leaves its field as it was before the load: 0 for this cell, the baud
    // rate and the mail port, and the built-in 7511 for BrackwinPort. Good elements before and
    // after the bad ones are still taken.
    EXPECT_EQ(Defaults().TimingData.TimerMapping[1][1], 0);
    EXPECT_EQ(Defaults().TimingData.TimerMapping[1][2], 3);
    EXPECT_EQ(Defaults().TimingData.SBBaud, 0);
    EXPECT_EQ(Defaults().TimingData.SBDisplayTime, 9);
    EXPECT_EQ(PeripheralSettings().BrackwinPort, 7511);
    EXPECT_EQ(Defaults().UsersSMTPPort, 0);
    EXPECT_EQ(Defaults().DakPortNum, 6);
    EXPECT_TRUE(Defaults().FactorsUpdated2627x);
}

TEST_F(DefaultsFileTest, FactorsReadAfterTheFlagClearIt)
{
    // The flag is set first and cleared again when the factors section is reached, even though
    // that section is empty. The order of the two elements in the file therefore decides the
    // result.
    WriteDefaultsFile({"    <FactorsUpdated2627x>Y</FactorsUpdated2627x>", "    <FFactors>", "    </FFactors>"});
    LoadOverBuiltIns();
    EXPECT_FALSE(Defaults().FactorsUpdated2627x);
}

TEST_F(DefaultsFileTest, AnEmptyFileReadsNothing)
{
    // No bytes at all and nothing but white space are treated alike: as a file without settings,
    // not as a damaged one. No box appears and the file is not moved aside.
    for (const QByteArray& content : {QByteArray(), QByteArray("\r\n  \r\n")}) {
        WriteBytes(DefaultsFileName(), content);
        LoadOverBuiltIns();
        DefaultsType expected;
        {
            // Building the expected value needs the global that holds the result under test. The
            // result is put aside, the built-in values are generated and copied, and the result is
            // put back before the comparison.
            const DefaultsType kept = Defaults();
            SetBuiltInDefaults();
            expected = Defaults();
            Defaults() = kept;
        }
        expected.RTNM[1] = QStringLiteral("Race 1");
        expected.RTNM[2] = QStringLiteral("Race 2");
        expected.RTNM[3] = QStringLiteral("Custom Text");
        expected.ReportGraphics = PresetGraphics();
        EXPECT_TRUE(Defaults() == expected);
        EXPECT_TRUE(prompt.shown.empty());
        EXPECT_TRUE(QFileInfo::exists(DefaultsFileName()));
    }
}

// ------------------------------------------------------------------ unreadable files

QString ExpectKeptAside(const ScriptedPrompt& prompt, const QString& folder)
{
    // Shared check for a file that gave nothing usable: its new name and folder, and exactly one
    // error box naming it. The path is returned so that the caller can look at the content. EXPECT
    // is used throughout because ASSERT cannot leave a function that returns a value.
    const QString kept = DefaultsFileKeptAside();
    EXPECT_TRUE(QFileInfo(kept).fileName().startsWith(QStringLiteral("Tindrel Defaults.unreadable-")));
    EXPECT_TRUE(kept.endsWith(QStringLiteral(".Tindrel")));
    EXPECT_EQ(QFileInfo(kept).absolutePath(), QFileInfo(folder).absoluteFilePath());
    EXPECT_EQ(prompt.shown.size(), 1u);
    // The size check above does not stop the function, so the first entry may be missing here.
    if (!prompt.shown.empty()) {
        EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("error"));
        EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Unable to Read Defaults File\r\rIt was kept as:\r") + kept +
                                            QStringLiteral("\r\rPlease restart the software\r"
                                                           "A new defaults file will be created."));
    }
    return kept;
}

TEST_F(DefaultsFileTest, AFileThatCannotBeReadIsKeptAsideAndNotOverwritten)
{
    // Opens, but every read fails.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), DefaultsFileName()));
    InitDefaults();
    const QString kept = ExpectKeptAside(prompt, dir.path());
    // The link itself was renamed, not the file it leads to, so its target is unchanged.
    EXPECT_EQ(QFileInfo(kept).symLinkTarget(), QStringLiteral("/proc/self/mem"));
    // The built-in values go on, and a new file holds them.
    EXPECT_EQ(Defaults().Options.MinutesPerSave, 5);
    // The new file must be a regular one. Writing through a link left in place would have gone to
    // its target.
    EXPECT_TRUE(QFileInfo(DefaultsFileName()).isFile());
    EXPECT_FALSE(QFileInfo(DefaultsFileName()).isSymLink());
    EXPECT_TRUE(ReadText(DefaultsFileName()).contains(QStringLiteral("<MinutesPerSave>5</MinutesPerSave>")));
}

TEST_F(DefaultsFileTest, TextWithoutTheDefaultsRootIsKeptAside)
{
    // The length is given because the text begins with zero bytes, which would otherwise end it at
    // once: 4 zeros, 7 letters, 2 for the line end, 9 for the tag and 2 more make 24.
    const QByteArray damaged("\0\0\0\0garbage\r\n<Options>\r\n", 24);
    WriteBytes(DefaultsFileName(), damaged);
    EXPECT_FALSE(LoadDefaultsFile());
    const QString kept = ExpectKeptAside(prompt, dir.path());
    EXPECT_EQ(ReadBytes(kept), damaged);
    // The name is free after the load, so the save that follows creates a new file and cannot
    // touch the damaged bytes.
    EXPECT_FALSE(QFileInfo::exists(DefaultsFileName()));
    ASSERT_TRUE(SaveDefaultsFile());
    EXPECT_EQ(ReadBytes(kept), damaged);
}

TEST_F(DefaultsFileTest, AFileWithoutReadPermissionIsKeptAside)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the super-user";
    WriteDefaultsFile({"    <DakPortNum>6</DakPortNum>"});
    ASSERT_EQ(::chmod(QFile::encodeName(DefaultsFileName()).constData(), 0), 0);
    EXPECT_FALSE(LoadDefaultsFile());
    const QString kept = ExpectKeptAside(prompt, dir.path());
    // Renaming keeps the mode of 0, so read permission has to be given back before the content can
    // be checked.
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0600), 0);
    EXPECT_TRUE(ReadText(kept).contains(QStringLiteral("<DakPortNum>6</DakPortNum>")));
}

TEST_F(DefaultsFileTest, AnUnreadableFileThatCannotBeMovedIsNotWrittenOver)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the super-user";
    WriteDefaultsFile({"    <DakPortNum>6</DakPortNum>"});
    const QByteArray before = ReadBytes(DefaultsFileName());
    const QByteArray folder = QFile::encodeName(dir.path());
    ASSERT_EQ(::chmod(QFile::encodeName(DefaultsFileName()).constData(), 0), 0);
    // Renaming needs write permission on the folder, not on the file. Mode 0555 blocks the move
    // aside but still lets the file be found.
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    EXPECT_FALSE(LoadDefaultsFile());
    // With the unreadable file still in its place, saving has to refuse and add a second box.
    // Replacing it would lose settings that may become readable again.
    EXPECT_FALSE(SaveDefaultsFile());
    // Permissions are put back before the content is compared, since the file cannot be read
    // without them.
    ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(DefaultsFileName()).constData(), 0600), 0);
    EXPECT_EQ(ReadBytes(DefaultsFileName()), before);
    EXPECT_EQ(DefaultsFileKeptAside(), QString());
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Unable to Read Defaults File\r\r") + DefaultsFileName() +
                                        QStringLiteral("\r\rIt could not be moved aside and will not be overwritten.\r"
                                                       "The built-in defaults are used until it can be read."));
    EXPECT_TRUE(prompt.shown[1].text.startsWith(QStringLiteral("Unable to save defaults file:\r\r")));
}

// A file damaged on disk (cut short, a line broken, a folder in its place)
// is kept aside with one message; what it held before the damage is used,
// the built-in values for the rest, and the damaged file is never written
// over.
TEST_F(DefaultsFileTest, ADamagedFileIsKeptAsideAndWhatCameBeforeTheDamageIsUsed)
{
    InitDefaults();
    DefaultsType& d = Defaults();
    // The changed settings differ from their built-in values, 9 against 5 or 3 against 10 for
    // example. After a partial load each one then shows whether it came from the file or not.
    d.Options.MinutesPerSave = 9;
    d.Options.BackupsToKeep = 3;
    d.CurrentRace = Path(QStringLiteral("GS.Tindrel"));
    d.RecentRace[1] = Path(QStringLiteral("SL.Tindrel"));
    PeripheralSettings().DualLeftColor = QStringLiteral("Green");
    PeripheralSettings().DSLogoInterval = 7000;
    ASSERT_TRUE(SaveDefaultsFile());
    const QStringList lines = ReadText(DefaultsFileName()).split(QStringLiteral("\r\n"));
    const auto lineOf = [&lines](const char* text) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(QLatin1String(text)))
                return i;
        ADD_FAILURE() << text;
        return 0;
    };

    // Each setting with the line it is written on, its saved and its built-in value.
    struct Setting {
        const char* element;
        // A function instead of a value, because the setting has to be read anew from the globals
        // after each damaged file is loaded.
        std::function<QString()> value;
        QString saved;
        QString builtIn;
    };
    const Setting settings[] = {
        {"<MinutesPerSave>", [] { return QString::number(Defaults().Options.MinutesPerSave); }, QStringLiteral("9"),
         QStringLiteral("5")},
        {"<BackupsToKeep>", [] { return QString::number(Defaults().Options.BackupsToKeep); }, QStringLiteral("3"),
         QStringLiteral("10")},
        {"<CurrentRace>", [] { return Defaults().CurrentRace; }, Path(QStringLiteral("GS.Tindrel")), QString()},
        {"<DualLeftColor>", [] { return PeripheralSettings().DualLeftColor; }, QStringLiteral("Green"),
         QStringLiteral("Red")},
        {"<RecentRace>", [] { return Defaults().RecentRace[1]; }, Path(QStringLiteral("SL.Tindrel")), QString()},
        {"<DSLogoDelay>", [] { return QString::number(PeripheralSettings().DSLogoInterval); }, QStringLiteral("7000"),
         QStringLiteral("5000")},
    };

    // The first lines whole, then part of one line.
    const auto cut = [&lines](int line, int keep) {
        // Lines before the given one are kept whole with their line ends, followed by the first
        // characters of that line. With 0 characters the text ends cleanly after a line end.
        QString text = lines.mid(0, line).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        return EncodeCp1252(text + lines[line].left(keep));
    };
    // Keeps the line up to two characters past its first bracket, which leaves an unfinished tag.
    // A line starting with four spaces and <DakPortNum> is cut after 7 characters, as "    <Da".
    const auto into = [&lines](int line) { return static_cast<int>(lines[line].indexOf(QLatin1Char('<'))) + 3; };
    const QString incomplete = QStringLiteral("Incomplete defaults file.");
    // Lines are counted from 0 in the list but from 1 in the message.
    const auto at = [](int line) {
        return QStringLiteral("Incomplete or invalid defaults file at line %1.").arg(line + 1);
    };
    QStringList broken = lines;
    const int brokenLine = lineOf("<DualLeftColor>");
    // The closing tag is gone while the lines after it are intact. They must be ignored all the
    // same, since reading stops at the damage.
    broken[brokenLine] = QStringLiteral("    <DualLeftColor>Gre");

    struct Case {
        const char* what;
        QByteArray bytes;
        int firstLost;  // the first line not taken
        QString damage;
    };
    const int quarter = static_cast<int>(lines.size() / 4);
    const int half = static_cast<int>(lines.size() / 2);
    const int afterMinutes = lineOf("<MinutesPerSave>") + 1;
    // Searched from the end because splitting the text after its final line end leaves an empty
    // string behind the closing root.
    const int last = static_cast<int>(lines.lastIndexOf(QStringLiteral("</KRB_USSA_FIS_Defaults>")));
    // Two kinds of message are expected. A cut inside a tag or a broken line is reported with its
    // line number, while a file that merely stops between two elements is called incomplete
    // without one.
    const Case cases[] = {
        {"cut at a quarter", cut(quarter, into(quarter)), quarter, at(quarter)},
        {"cut at half", cut(half, into(half)), half, at(half)},
        {"cut inside the options", cut(afterMinutes, 0), afterMinutes, incomplete},
        {"the closing root missing", cut(last, 0), last, incomplete},
        {"a broken line", EncodeCp1252(broken.join(QStringLiteral("\r\n"))), brokenLine, at(brokenLine)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetDefaults();
        // Each round has to look like a fresh start. Boxes from the round before would also spoil
        // the count of one checked below.
        ResetDefaultsFileState();
        prompt.shown.clear();
        WriteBytes(DefaultsFileName(), c.bytes);

        InitDefaults();
        const QString kept = DefaultsFileKeptAside();
        EXPECT_TRUE(QFileInfo(kept).fileName().startsWith(QStringLiteral("Tindrel Defaults.unreadable-")));
        // The file set aside must hold the damaged bytes exactly, including the part that could
        // not be read.
        EXPECT_EQ(ReadBytes(kept), c.bytes);
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("error"));
        EXPECT_EQ(prompt.shown[0].text,
                  QStringLiteral("Damaged Defaults File\r\r") + c.damage + QStringLiteral("\r\rIt was kept as:\r") +
                      kept +
                      QStringLiteral("\r\rThe settings before the damage are used, the built-in values for the rest.\r"
                                     "A new defaults file will be created."));
        for (const Setting& s : settings) {
            SCOPED_TRACE(s.element);
            // A setting on a line before the first lost one has its saved value, and from that
            // line on the built-in one counts. In the broken line case the colour's own line is
            // the first lost one, so "Red" is expected and not "Green" or the half-read "Gre".
            EXPECT_EQ(s.value(), lineOf(s.element) < c.firstLost ? s.saved : s.builtIn);
        }
        // What is used now is what the next save writes, beside the kept file.
        ASSERT_TRUE(SaveDefaultsFile());
        EXPECT_EQ(ReadBytes(kept), c.bytes);
    }

    // A folder in place of the file is moved aside too, and the built-in
    // values are saved in a new file.
    ResetDefaults();
    ResetDefaultsFileState();
    prompt.shown.clear();
    // The file from the last round has to go first, as a folder cannot be made under a name
    // already in use.
    ASSERT_TRUE(QFile::remove(DefaultsFileName()));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QFileInfo(DefaultsFileName()).fileName()));
    InitDefaults();
    const QString kept = ExpectKeptAside(prompt, dir.path());
    EXPECT_TRUE(QFileInfo(kept).isDir());
    EXPECT_TRUE(QFileInfo(DefaultsFileName()).isFile());
    // Back to the built-in 10: a folder holds no settings, so the 3 saved earlier must not show
    // up.
    EXPECT_EQ(Defaults().Options.BackupsToKeep, 10);
}

// ------------------------------------------------------------------ current race

TEST_F(DefaultsFileTest, AnOlderCurrentRaceIsRenamedButNeverOntoAnExistingRace)
{
    // The ending is matched with its case, so Cup.xml is renamed and Cup.XML is kept. When
    // Cup.Tindrel already exists, the older race keeps its name and stays the current one.
    struct Case {
        const char* name;
        bool newNameTaken;
        const char* expected;
    } cases[] = {
        {"Cup.xml", false, "Cup.Tindrel"},
        {"Cup.XML", false, "Cup.XML"},
        {"Cup.xml", true, "Cup.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.newNameTaken ? " taken" : ""));
        // Empties the folder between cases. A Cup.Tindrel left by the first case would otherwise
        // count as a taken name in the next.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        const QString old = Path(QString::fromLatin1(c.name));
        WriteBytes(old, "old race");
        if (c.newNameTaken)
            WriteBytes(Path(QStringLiteral("Cup.Tindrel")), "newer race");
        WriteDefaultsFile({QStringLiteral("    <CurrentRace>") + old + QStringLiteral("</CurrentRace>")});
        LoadOverBuiltIns();
        const QString expected = Path(QString::fromLatin1(c.expected));
        EXPECT_EQ(Defaults().CurrentRace, expected);
        // Whatever name is expected, the current race must still lead to the old content. This
        // catches a path changed without the file being renamed.
        EXPECT_EQ(ReadBytes(expected), "old race");
        if (c.newNameTaken) {
            EXPECT_EQ(ReadBytes(Path(QStringLiteral("Cup.Tindrel"))), "newer race");
        } else if (expected != old) {
            // The file was moved, not copied, so the old name is gone.
            EXPECT_FALSE(QFileInfo::exists(old));
        }
    }
}

// ------------------------------------------------------------------ settings of other windows

TEST_F(DefaultsFileTest, TheSerialLogPortMustBeOffered)
{
    QList<int> opened;
    // The offered ports are strings while the file gives a number, so the load has to compare
    // across the two forms.
    DefaultsFileHooks().LogSerialPortsOffered = [] { return QStringList{"1", "3"}; };
    DefaultsFileHooks().OpenLogSerialPort = [&](int port) { opened << port; };

    WriteDefaultsFile({"    <SerialPortForLog>3</SerialPortForLog>"});
    LoadDefaultsFile();
    EXPECT_EQ(PeripheralSettings().SerialPortForLog, 3);
    EXPECT_EQ(opened, QList<int>{3});
    EXPECT_TRUE(prompt.shown.empty());

    WriteDefaultsFile({"    <SerialPortForLog>7</SerialPortForLog>"});
    LoadDefaultsFile();
    // A port that is not offered is set to 0 and reported, and the open hook is not called for it.
    EXPECT_EQ(PeripheralSettings().SerialPortForLog, 0);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Serial Port 7\r\rPort for Serial Log Output not found. It will be "
                                                   "set to 'none'."));

    // "none" is no missing port.
    WriteDefaultsFile({"    <SerialPortForLog>0</SerialPortForLog>"});
    LoadDefaultsFile();
    // Still the one box and the one opened port from the earlier loads: zero is neither looked up
    // nor opened.
    EXPECT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(opened, QList<int>{3});
}

TEST_F(DefaultsFileTest, ReadingHandsItsSettingsToTheWindows)
{
    // Starts at a value the file does not contain, so a hook that is not called cannot pass for
    // one that was.
    int language = -1;
    QString portLabel;
    DefaultsFileHooks().SetReportLanguage = [&](int l) { language = l; };
    DefaultsFileHooks().ShowCompanionPort = [&](const QString& text) { portLabel = text; };
    // Mixes valid elements with ones just past the end of their tables: UDP3 with two targets,
    // CRS5 with four entries and RTNMX31 with thirty names. They must be ignored without
    // disturbing their neighbours, while RTNMX30 still fits in the last slot.
    WriteDefaultsFile({"    <ReportLanguage>1</ReportLanguage>", "    <BrackwinPort>7600</BrackwinPort>",
                       "    <DSLogoDelay>0</DSLogoDelay>", "    <CondensedYOB>N</CondensedYOB>", "    <UDP3>Y</UDP3>",
                       "    <CRS5>YYYYYYYY</CRS5>", "    <RTNMX31>x</RTNMX31>", "    <RTNMX30>Last</RTNMX30>"});
    LoadDefaultsFile();
    EXPECT_EQ(language, 1);
    EXPECT_EQ(Defaults().ReportLanguage, 1);
    EXPECT_EQ(portLabel, QStringLiteral("Port : 7600"));
    EXPECT_EQ(PeripheralSettings().BrackwinPort, 7600);
    // Less than a second would leave the logo timer without pause.
    EXPECT_EQ(PeripheralSettings().DSLogoInterval, 1000);
    EXPECT_TRUE(PeripheralSettings().CondensedYOB);  // whatever the value
    EXPECT_FALSE(PeripheralSettings().DakUDP[1].SendViaUDP);
    EXPECT_FALSE(PeripheralSettings().DakUDP[2].SendViaUDP);
    EXPECT_TRUE(PeripheralSettings().CRS == (FixedArray<QString, 4>{}));
    EXPECT_EQ(Defaults().RTNM[30], QStringLiteral("Last"));
}

TEST_F(DefaultsFileTest, TimerPrintingStaysOnUnlessTheFileSaysOff)
{
    ASSERT_TRUE(SaveDefaultsFile());
    // The element is written just when printing is off, so its absence means on.
    EXPECT_FALSE(ReadText(DefaultsFileName()).contains(QStringLiteral("TimerPrintingOff")));
    PeripheralSettings().TimerPrintingEnabled = false;
    ASSERT_TRUE(SaveDefaultsFile());
    // Set back to true so that the false checked below can come only from the file.
    PeripheralSettings().TimerPrintingEnabled = true;
    LoadDefaultsFile();
    EXPECT_FALSE(PeripheralSettings().TimerPrintingEnabled);
}

// ------------------------------------------------------------------ saving

TEST_F(DefaultsFileTest, AFailedSaveSaysSoAndLeavesTheFile)
{
    WriteDefaultsFile({"    <DakPortNum>6</DakPortNum>"});
    const QByteArray before = ReadBytes(DefaultsFileName());
    // Marks a save of this kind as already running, which makes the next one fail before it
    // touches the file. The mark has to be taken off again, or later saves would be refused too.
    SetFileSaveBusy(FileSavePurposeDefaults, true);
    EXPECT_FALSE(SaveDefaultsFile());
    SetFileSaveBusy(FileSavePurposeDefaults, false);
    EXPECT_EQ(ReadBytes(DefaultsFileName()), before);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Unable to save defaults file:\r\r") + DefaultsFileName() +
                                        QStringLiteral("\r\rA save is already in progress: ") + DefaultsFileName());
    // SaveDefaults goes no further than the box.
    SetFileSaveBusy(FileSavePurposeDefaults, true);
    SaveDefaults();
    SetFileSaveBusy(FileSavePurposeDefaults, false);
    // One more box from SaveDefaults, so the failure is reported once and not a second time by the
    // caller.
    EXPECT_EQ(prompt.shown.size(), 2u);
}

// ------------------------------------------------------------------ the defaults window

TEST_F(DefaultsFileTest, TheDefaultsWindowShowsAndStoresItsFields)
{
    SetBuiltInDefaults();
    DefaultsType& d = Defaults();
    d.Header.ClubName = QStringLiteral("Harrow SC");
    d.Officials.TD = {QStringLiteral("SMITH, Jo"), QString(), QStringLiteral("T1")};
    d.Officials.ChiefOfTC = {QStringLiteral("LEE, Ann"), QString(), QStringLiteral("T9")};
    d.Officials.CrsSetter[2] = {QStringLiteral("BROWN, Al"), QString(), QStringLiteral("C2")};
    d.Officials.CrsSetter[3] = {QStringLiteral("GREY, Bo"), QString(), QStringLiteral("C3")};
    d.Officials.PacketAssembler.Name = QStringLiteral("PACK, Pat");
    d.Officials.PacketAssemblerPhone = QStringLiteral("555-0199");
    d.FFactors.SeedListUsed[3] = QStringLiteral("FIS Men.txt");
    d.FFactors.SeedListUsed[5] = QStringLiteral("Officials.txt");

    DefaultsFormValues form;
    ShowDefaultsInForm(d, form);
    EXPECT_EQ(form.Edit42, QStringLiteral("U.S. SKI & SNOWBOARD"));
    EXPECT_EQ(form.Edit43, QStringLiteral("NAT"));
    EXPECT_EQ(form.Edit44, QStringLiteral("USA"));
    EXPECT_EQ(form.Edit47, QStringLiteral("Harrow SC"));
    EXPECT_EQ(form.Edit27, QStringLiteral("1250"));
    EXPECT_EQ(form.Edit52, QStringLiteral("850"));
    EXPECT_EQ(form.Edit31, QStringLiteral("820"));
    EXPECT_EQ(form.Edit54, QStringLiteral("250"));
    EXPECT_EQ(form.Edit39, QStringLiteral("0"));
    EXPECT_EQ(form.ComboBox3, QStringLiteral("FIS Men.txt"));
    EXPECT_EQ(form.ComboBox5, QStringLiteral("Officials.txt"));
    EXPECT_EQ(form.Edit1, QStringLiteral("SMITH, Jo"));
    EXPECT_EQ(form.Edit14, QStringLiteral("T1"));
    EXPECT_EQ(form.Edit11, QStringLiteral("LEE, Ann"));
    EXPECT_EQ(form.Edit24, QStringLiteral("T9"));
    EXPECT_EQ(form.Edit9, QStringLiteral("BROWN, Al"));
    EXPECT_EQ(form.Edit22, QStringLiteral("C2"));
    EXPECT_EQ(form.Edit13, QStringLiteral("PACK, Pat"));
    EXPECT_EQ(form.Edit26, QStringLiteral("555-0199"));

    // The baseline for the final comparison. The expected changes are made to this copy as well,
    // so a field altered by accident makes the two differ.
    DefaultsType before = d;
    // Text that is no number and a number too large for the field both become 0. The earlier value
    // is not kept.
    form.Edit28 = QStringLiteral("abc");          // slalom F factor
    form.Edit53 = QStringLiteral("99999999999");  // too large for the field
    form.Edit45 = QStringLiteral("VT");
    // The fifth list is shown in the window but not read back, so this change must have no effect.
    form.ComboBox5 = QStringLiteral("changed in the window");
    // Stores the fields in d and also saves the file. The test makes no save call of its own
    // before looking for the new state in it.
    ReadDefaultsFromForm(d, form);
    EXPECT_EQ(d.FFactors.FNumber[2], 0);
    EXPECT_EQ(d.FFactors.USSAMaxSeed[6], 0);
    EXPECT_EQ(d.Header.State, QStringLiteral("VT"));
    EXPECT_EQ(d.FFactors.SeedListUsed[5], QStringLiteral("Officials.txt"));
    // Reading the window back leaves the third course setter empty, although one was set before.
    // The first two are part of the comparison with the baseline and must be unchanged.
    EXPECT_EQ(d.Officials.CrsSetter[3], OfficialType{});
    before.FFactors.FNumber[2] = 0;
    before.FFactors.USSAMaxSeed[6] = 0;
    before.Header.State = QStringLiteral("VT");
    before.Officials.CrsSetter[3] = OfficialType{};
    EXPECT_TRUE(d == before);
    // And the file has it.
    EXPECT_TRUE(ReadText(DefaultsFileName()).contains(QStringLiteral("<State>VT</State>")));
}

}  // namespace
