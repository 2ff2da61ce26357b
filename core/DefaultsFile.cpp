/*
 * Turns the program's settings into lines of tagged text, one element to a line, and takes them
 * back from such a file. A save builds the whole list in memory, section by section, and hands it
 * on for writing only if no step logged an error. A load checks the lines first, then passes one
 * reader from section to section; each section reader consumes lines up to its own closing tag.
 * Values live in Defaults(), ImportOptions(), ExportOptions() and the settings record kept here. A
 * load that cannot move a bad file aside blocks later saves until the state is reset.
 */
#include "core/DefaultsFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QVector>
#include <cerrno>
#include <limits>

#include "core/Cp1252.h"
#include "core/DataFolder.h"
#include "core/DropDownLists.h"
#include "core/ErrorLog.h"
#include "core/Https.h"
#include "core/Paths.h"
#include "core/Prompt.h"
#include "core/RaceFileReader.h"
#include "core/RaceFileSafety.h"
#include "core/RaceFileWriter.h"
#include "core/ReportGraphics.h"
#include "core/SafeSave.h"
#include "core/Scrambler.h"
#include "core/TextHelpers.h"

namespace {

// Logged with every error under this name; each LOG_CATCH that uses it has its own number, which
// tells the place.
const QString Unit = QStringLiteral("XMLLib");
// Used for writing, for recognising a file, for the structural check and for finding the start
// while loading. With another name here, existing files would count as unreadable and be moved
// aside.
const QString RootTag = QStringLiteral("KRB_USSA_FIS_Defaults");

// Settings that are not part of DefaultsType. Readers store into this record directly, so its
// values change as soon as their element is read, even inside a section that is otherwise
// collected in a temporary record.
PeripheralSettingsType peripheralSettings;
// Each callback is tested before it is called, so loading also works with none of them set.
DefaultsFileHooksType hooks;
// The name the last unreadable file was kept under.
QString keptAside;
// An unreadable file that could not be moved aside: it is not written over
// for the rest of the run.
bool heldBack = false;

// ---------------------------------------------------------------- writing
// Conditions of the elements: always, non-empty, non-zero, "Y" only when set.

void Always(XMLOutput& out, int level, const QString& name, const QString& value)
{
    XMLWriteElement(out, level, name, value);
}

// Zero is written too, so it comes back as zero whatever value a fresh record starts with.
void NumAlways(XMLOutput& out, int level, const QString& name, int64_t value)
{
    XMLWriteElement(out, level, name, QString::number(value));
}

void TextNonEmpty(XMLOutput& out, int level, const QString& name, const QString& value)
{
    if (!value.isEmpty())
        XMLWriteElement(out, level, name, value);
}

// A zero leaves no element behind. The reader then has nothing to store, and the field keeps the
// value its record had when reading began.
void NumNonZero(XMLOutput& out, int level, const QString& name, int64_t value)
{
    if (value != 0)
        XMLWriteElement(out, level, name, QString::number(value));
}

void YesNo(XMLOutput& out, int level, const QString& name, bool value)
{
    XMLWriteElement(out, level, name, value ? QStringLiteral("Y") : QStringLiteral("N"));
}

// Read back with TrueOf, which accepts "T" alone. Writer and reader have to agree element by
// element: UTFEight is Y or N among the import options but T or F among the export options.
void TrueFalse(XMLOutput& out, int level, const QString& name, bool value)
{
    XMLWriteElement(out, level, name, value ? QStringLiteral("T") : QStringLiteral("F"));
}

// False leaves no element. For TimerPrintingOff and the Condensed settings the reader looks only
// at whether the element is there, not at its value.
void YesWhenSet(XMLOutput& out, int level, const QString& name, bool value)
{
    if (value)
        XMLWriteElement(out, level, name, QStringLiteral("Y"));
}

// The number follows the name directly: "TimerMapping" with 203 gives "TimerMapping203". The
// readers get the two parts separately, as Tag and Index.
QString Indexed(const QString& base, int index) { return base + QString::number(index); }

// The settings of the CODI character generator window, in the order written.
struct CodiField {
    QString name;
    // A pointer to member, so that d.*f.field reaches the same field for writing and for reading.
    // Only int32_t fields fit into the table.
    int32_t DefaultsType::*field;
};

// A new row is both written and read without further changes, provided its name begins with
// "Codi": ApplyTopLevel searches the table only for such tags. Values of zero are not written.
const CodiField codiFields[] = {
    {QStringLiteral("CodiPortNum"), &DefaultsType::CodiPortNum},
    {QStringLiteral("CodiTextColor"), &DefaultsType::CodiTextColor},
    {QStringLiteral("CodiFont"), &DefaultsType::CodiFont},
    {QStringLiteral("CodiTimeX"), &DefaultsType::CodiTimeX},
    {QStringLiteral("CodiTimeY"), &DefaultsType::CodiTimeY},
    {QStringLiteral("CodiToBeatX"), &DefaultsType::CodiToBeatX},
    {QStringLiteral("CodiToBeatY"), &DefaultsType::CodiToBeatY},
    {QStringLiteral("CodiPlaceX"), &DefaultsType::CodiPlaceX},
    {QStringLiteral("CodiPlaceY"), &DefaultsType::CodiPlaceY},
    {QStringLiteral("CodiFreezeTime"), &DefaultsType::CodiFreezeTime},
    {QStringLiteral("CodiToBeatTime"), &DefaultsType::CodiToBeatTime},
    {QStringLiteral("CodiFreezeInterval"), &DefaultsType::CodiFreezeInterval},
    {QStringLiteral("CodiFreezeIntervalB"), &DefaultsType::CodiFreezeIntervalB},
    {QStringLiteral("CodiFreezeSpeed"), &DefaultsType::CodiFreezeSpeed},
    {QStringLiteral("CodiFreezeIntervalTime"), &DefaultsType::CodiFreezeIntervalTime},
};

// ---------------------------------------------------------------- reading values

bool TrueOf(const XMLElementType& e) { return e.Value == u"T"; }

// The item [h, i] of a mapping or delay table from the index 100 × h + i;
// nullptr when the index is outside the table.
template <typename T, std::size_t H, std::size_t I>
T* TableEntry(FixedArray<FixedArray<T, I>, H>& table, int32_t index)
{
    // Index 203 gives h = 2 and i = 3. This undoes the 100 * h + i of the writer.
    const int32_t h = index / 100;
    const int32_t i = index % 100;
    // Tested before the table is touched, because the index comes from the file. For a table of 2
    // by 16, index 216 is the last entry, while 217 and 317 are refused.
    if (index < 0 || !FixedArray<FixedArray<T, I>, H>::InRange(h) || !FixedArray<T, I>::InRange(i))
        return nullptr;
    return &table[h][i];
}

// ---------------------------------------------------------------- files

// Moves an unreadable defaults file aside under a name that tells what
// happened and when; empty when it cannot be moved.
QString MoveUnreadableAside(const QString& fileName)
{
    // Precise to the second only, so two moves within one second start from the same name; the
    // counter below separates them.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    // Stays in the folder of the original, which is the one folder the callers sync after the
    // move.
    const QString base =
        JoinPath(QFileInfo(fileName).absolutePath(), QStringLiteral("Tindrel Defaults.unreadable-") + stamp);
    // The first try has no number, the next ones end in "-1" up to "-99". After 100 taken names
    // the move is given up.
    for (int n = 0; n < 100; ++n) {
        const QString name =
            base + (n == 0 ? QString() : QLatin1Char('-') + QString::number(n)) + QStringLiteral(".Tindrel");
        const int code = MoveFileWithoutReplacing(fileName, name);
        if (code == 0)
            return name;
        // Only a taken name is worth another try. Any other error would not be cured by a
        // different number.
        if (code != EEXIST)
            break;
    }
    // The empty name makes the callers set heldBack, which keeps SaveDefaultsFile from writing
    // over the file.
    return QString();
}

bool HasRootLine(const QStringList& lines)
{
    // The closing bracket belongs to the comparison, so a longer tag that merely begins with the
    // same name does not match. Text after the tag on the same line is allowed.
    const QString open = QLatin1Char('<') + RootTag + QLatin1Char('>');
    for (const QString& line : lines)
        if (TrimText(line).startsWith(open))
            return true;
    return false;
}

bool HasContent(const QStringList& lines)
{
    // Blank lines do not count. LoadDefaultsFile uses this to tell an empty file, which it
    // accepts, from one with foreign text, which it reports.
    for (const QString& line : lines)
        if (!TrimText(line).isEmpty())
            return true;
    return false;
}

// The structure of the file: the race file's rules with this root.
const LineFileStructure& DefaultsFileStructure()
{
    // Built at the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const LineFileStructure structure{RootTag, {}, {}};
    return structure;
}

// The 0-based line of the section still open where the lines end (of lines
// that passed the structural check so far), -1 when none is open.
int OpenSectionLine(const QStringList& lines)
{
    // A stack of the line numbers of the opening tags not yet closed, outermost first.
    QVector<int> open;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = TrimText(lines[i]);
        // The shortest tag, such as "<a>", has three characters. The declaration line starting
        // with "<?" opens nothing and has no closing tag, so counting it would shift the whole
        // stack.
        if (line.size() < 3 || line[0] != QLatin1Char('<') || line[1] == QLatin1Char('?'))
            continue;
        // The innermost tag is dropped without comparing names; that the names match is left to
        // the structural check these lines have passed.
        if (line[1] == QLatin1Char('/')) {
            if (!open.isEmpty())
                open.removeLast();
        } else if (line.indexOf(QLatin1Char('>')) == line.size() - 1) {
            // A line opens a section only when its first ">" is also its last character.
            // "<A>5</A>" has an earlier one and is a complete element, so it is not counted.
            open.append(i);
        }
    }
    // open[0] is the root and open[1] the top-level section, which is what the loader needs even
    // if the break lies deeper. With the root open at 1, ClassData at 40 and ClassItem3 at 41, the
    // answer is 40. With only the root open, no section was cut.
    return open.size() >= 2 ? open[1] : -1;
}

// Points-list names the writer leaves out as "none" come back as "none".
template <std::size_t N>
void NoneWhenEmpty(FixedArray<QString, N>& lists)
{
    // Low() and High() give the bounds, so the loop fits points lists of different lengths.
    for (long long i = lists.Low(); i <= lists.High(); ++i)
        if (lists[i].isEmpty())
            lists[i] = QStringLiteral("none");
}

}  // namespace

// ==================================================================== settings and seams

PeripheralSettingsType& PeripheralSettings() { return peripheralSettings; }

// Both course names are looked up at the moment of the call, so a load that changes the two texts
// shows at the next call.
QString LeftCourseName() { return peripheralSettings.DualLeftColor; }
QString RightCourseName() { return peripheralSettings.DualRightColor; }

// A modifiable reference: callbacks are assigned through it. They have to be in place before
// LoadDefaultsFile runs to be told of the values it reads.
DefaultsFileHooksType& DefaultsFileHooks() { return hooks; }

// Empty as long as no file has been moved aside in this run, or since the last reset.
QString DefaultsFileKeptAside() { return keptAside; }

// Also lifts the block on saving. Defaults(), ImportOptions() and ExportOptions() are not touched.
void ResetDefaultsFileState()
{
    peripheralSettings = PeripheralSettingsType{};
    hooks = DefaultsFileHooksType{};
    keptAside.clear();
    heldBack = false;
}

// ==================================================================== section writers

void XMLWriteOptions(XMLOutput& out, const OptionsType& o)
{
    // An exception is logged here and goes no further, which can leave the section half written.
    // SaveDefaultsFile learns of it through its FirstErrorCapture and then writes nothing.
    try {
        // Nesting levels handed to the output: 0 for the root, 2 for sections and single top-level
        // values, 3 for the elements of a section, 4 for those of a class item.
        constexpr int L = 3;
        XMLOpenTag(out, 2, QStringLiteral("Options"));
        YesNo(out, L, QStringLiteral("AutoSort"), o.AutoSort);
        YesNo(out, L, QStringLiteral("AutoCapitalize"), o.AutoCapitalize);
        NumNonZero(out, L, QStringLiteral("MinutesPerSave"), o.MinutesPerSave);
        // Unlike MinutesPerSave, a zero is written for this value and the next.
        NumAlways(out, L, QStringLiteral("MinutesPerBackup"), o.MinutesPerBackup);
        NumAlways(out, L, QStringLiteral("BackupsToKeep"), o.BackupsToKeep);
        YesNo(out, L, QStringLiteral("AutoPrintLog"), o.AutoPrintLog);
        TextNonEmpty(out, L, QStringLiteral("ProxyServer"), o.ProxyServer);
        NumNonZero(out, L, QStringLiteral("ProxyPort"), o.ProxyPort);
        TextNonEmpty(out, L, QStringLiteral("ProxyUserName"), o.ProxyUserName);
        // Never in the clear: scrambled from key position 1, as hexadecimal text.
        if (!o.ProxyPassword.isEmpty())
            XMLWriteElement(out, L, QStringLiteral("ProxyPasswordX"), ScrambleToHex(1, o.ProxyPassword));
        YesNo(out, L, QStringLiteral("IncludeIgnoredTimesInLog"), o.IncludeIgnoredTimesInLog);
        XMLCloseTag(out, 2, QStringLiteral("Options"));
    }
    LOG_CATCH(Unit, 1001)
}

void XMLWriteClassData(XMLOutput& out, const QString& sectionName, const ClassDataType& c)
{
    try {
        XMLOpenTag(out, 2, sectionName);
        // The slot number goes into the tag, so gaps survive: with only slots 1 and 3 in use,
        // ClassItem1 and ClassItem3 are written and read back into 1 and 3.
        for (int n = 1; n <= 15; ++n) {
            const ClassItemType& item = c.ClassItem[n];
            // Both parts must be empty for a slot to be left out; a description with age 0 is
            // still written.
            if (item.ClassAge == 0 && item.ClassDescription.isEmpty())
                continue;
            const QString container = Indexed(QStringLiteral("ClassItem"), n);
            XMLOpenTag(out, 3, container);
            NumAlways(out, 4, QStringLiteral("ClassAge"), item.ClassAge);
            Always(out, 4, QStringLiteral("ClassDescription"), item.ClassDescription);
            XMLCloseTag(out, 3, container);
        }
        // Both class sections share this writer and the same record type, but only the masters
        // section carries a minimum age.
        if (sectionName == u"MastersClassData" && c.MastersMinAge > 0)
            NumAlways(out, 4, QStringLiteral("MastersMinAge"), c.MastersMinAge);
        XMLCloseTag(out, 2, sectionName);
    }
    LOG_CATCH(Unit, 1002)
}

void XMLWriteTimingData(XMLOutput& out, const TimingDataType& t)
{
    try {
        constexpr int L = 3;
        // Some values of this section come from the settings record and not from t.
        // XMLReadTimingData puts them back there.
        const PeripheralSettingsType& ps = peripheralSettings;
        XMLOpenTag(out, 2, QStringLiteral("TimingData"));
        NumNonZero(out, L, QStringLiteral("TimerSerialPort"), t.TimerSerialPort);
        NumNonZero(out, L, QStringLiteral("TimerIndex"), t.TimerIndex);
        // Two digits are reserved for i, so the numbers cannot collide: the entries run from
        // TimerMapping101 to TimerMapping116 and from TimerMapping201 to TimerMapping216. Entries
        // of zero are left out.
        for (int h = 1; h <= 2; ++h)
            for (int i = 1; i <= 16; ++i)
                NumNonZero(out, L, Indexed(QStringLiteral("TimerMapping"), 100 * h + i), t.TimerMapping[h][i]);
        NumNonZero(out, L, QStringLiteral("TimerSerialPortTwo"), t.TimerSerialPortTwo);
        NumNonZero(out, L, QStringLiteral("TimerIndexTwo"), t.TimerIndexTwo);
        for (int h = 1; h <= 2; ++h)
            for (int i = 1; i <= 16; ++i)
                NumNonZero(out, L, Indexed(QStringLiteral("TimerMappingTwo"), 100 * h + i), t.TimerMappingTwo[h][i]);
        YesNo(out, L, QStringLiteral("DualSimultaneousStart"), t.DualSimultaneousStart);
        // Same numbering with eight columns: InputDelay101 to InputDelay108, then InputDelay201 to
        // InputDelay208.
        for (int k = 1; k <= 2; ++k)
            for (int l = 1; l <= 8; ++l)
                NumNonZero(out, L, Indexed(QStringLiteral("InputDelay"), 100 * k + l), t.InputDelay[k][l]);
        NumNonZero(out, L, QStringLiteral("SBSerialPort"), t.SBSerialPort);
        NumNonZero(out, L, QStringLiteral("SBIndex"), t.SBIndex);
        YesWhenSet(out, L, QStringLiteral("SBWorldCupFormat"), t.SBWorldCupFormat);
        NumNonZero(out, L, QStringLiteral("SBBaud"), t.SBBaud);
        NumNonZero(out, L, QStringLiteral("SBDisplayTime"), t.SBDisplayTime);
        for (int n = 1; n <= 3; ++n) {
            NumNonZero(out, L, Indexed(QStringLiteral("STStart"), n), t.STStart[n]);
            NumNonZero(out, L, Indexed(QStringLiteral("STEnd"), n), t.STEnd[n]);
        }
        // The value is kept as text but judged as a number, so "0" leaves no element. Otherwise
        // the text is written as it stands.
        if (StrToInt64Safe(ps.SRTNumDevices) != 0)
            XMLWriteElement(out, L, QStringLiteral("SRTNumDevices"), ps.SRTNumDevices);
        NumAlways(out, L, QStringLiteral("SBAlgeFormat"), t.SBAlgeFormat);
        NumNonZero(out, L, QStringLiteral("TAG980output"), t.TAG980output);
        NumNonZero(out, L, QStringLiteral("TAG980intensity"), t.TAG980intensity);
        NumNonZero(out, L, QStringLiteral("SerialLAN"), t.SerialLAN);
        NumNonZero(out, L, QStringLiteral("LANTimerIndex"), t.LANTimerIndex);
        TextNonEmpty(out, L, QStringLiteral("LANTimerIP"), t.LANTimerIP);
        NumNonZero(out, L, QStringLiteral("LANTimerPort"), t.LANTimerPort);
        NumNonZero(out, L, QStringLiteral("USBTimerIndex"), t.USBTimerIndex);
        // The sense is reversed between setting and file: an element appears only when printing is
        // disabled, and the reader switches printing off when it meets one.
        YesWhenSet(out, L, QStringLiteral("TimerPrintingOff"), !ps.TimerPrintingEnabled);
        YesWhenSet(out, L, QStringLiteral("MicrotabNumeric"), ps.MicrotabNumeric);
        Always(out, L, QStringLiteral("MicrotabHundreds"), ps.MicrotabHundreds);
        Always(out, L, QStringLiteral("MicrotabWidth"), ps.MicrotabWidth);
        NumAlways(out, L, QStringLiteral("CustomSBPort"), t.CustomSBPort);
        NumAlways(out, L, QStringLiteral("CustomSBBaud"), t.CustomSBBaud);
        NumAlways(out, L, QStringLiteral("CustomSBBits"), t.CustomSBBits);
        NumAlways(out, L, QStringLiteral("CustomSBStopBits"), t.CustomSBStopBits);
        Always(out, L, QStringLiteral("CustomSBParity"), t.CustomSBParity);
        NumAlways(out, L, QStringLiteral("CustomSBDisplayTime"), t.CustomSBDisplayTime);
        // T or F here, although SBWorldCupFormat above is a "Y" or nothing; the reader uses TrueOf
        // for this one and YesOf for the other.
        TrueFalse(out, L, QStringLiteral("CustomSBWorldCupFormat"), t.CustomSBWorldCupFormat);
        Always(out, L, QStringLiteral("CustomSBTime"), t.CustomSBTime);
        Always(out, L, QStringLiteral("CustomSBClear"), t.CustomSBClear);
        // These texts are left out when empty, whereas CustomSBTime and CustomSBClear above are
        // written even then.
        TextNonEmpty(out, L, QStringLiteral("CustomSBLStart"), t.CustomSBLStart);
        TextNonEmpty(out, L, QStringLiteral("CustomSBLData"), t.CustomSBLData);
        TextNonEmpty(out, L, QStringLiteral("CustomSBLAlt"), t.CustomSBLAlt);
        TextNonEmpty(out, L, QStringLiteral("CustomSBLEnd"), t.CustomSBLEnd);
        NumAlways(out, L, QStringLiteral("CustomSBLNum"), t.CustomSBLNum);
        NumAlways(out, L, QStringLiteral("CustomSBLFreeze"), t.CustomSBLFreeze);
        TextNonEmpty(out, L, QStringLiteral("CustomSBUDPIP"), t.CustomSBUDPIP);
        TextNonEmpty(out, L, QStringLiteral("CustomSBUDPPort"), t.CustomSBUDPPort);
        YesNo(out, L, QStringLiteral("CustomSBUDPChecked"), t.CustomSBUDPChecked);
        XMLCloseTag(out, 2, QStringLiteral("TimingData"));
    }
    LOG_CATCH(Unit, 1003)
}

void XMLWriteImportExport(XMLOutput& out)
{
    try {
        constexpr int L = 3;
        // The import and export options are records of their own outside DefaultsType, which is
        // why this writer takes no record as a parameter.
        const ImportType& im = ImportOptions();
        XMLOpenTag(out, 2, QStringLiteral("ImportOptions"));
        NumAlways(out, L, QStringLiteral("Delimiter"), im.Delimiter);
        NumAlways(out, L, QStringLiteral("LinesToIgnore"), im.LinesToIgnore);
        NumAlways(out, L, QStringLiteral("OverwriteMethod"), im.OverwriteMethod);
        NumAlways(out, L, QStringLiteral("Overwrite"), im.Overwrite);
        // One unnumbered element per column; the order in the file is the column order. Empty
        // entries are written as well, because leaving one out would move all later columns up by
        // one on reading.
        for (const QString& use : im.ColumnUse)
            Always(out, L, QStringLiteral("ColumnUse"), use);
        YesNo(out, L, QStringLiteral("UTFEight"), im.UTF8);
        XMLCloseTag(out, 2, QStringLiteral("ImportOptions"));

        const ExportType& ex = ExportOptions();
        XMLOpenTag(out, 2, QStringLiteral("ExportOptions"));
        NumAlways(out, L, QStringLiteral("Delimiter"), ex.Delimiter);
        TrueFalse(out, L, QStringLiteral("Quoted"), ex.QuotedTextFields);
        TrueFalse(out, L, QStringLiteral("Header"), ex.IncludeHeaderLine);
        NumAlways(out, L, QStringLiteral("TimeFormat"), ex.TimeFormat);
        // Position carries the meaning here too, so the order must not change and no entry may be
        // skipped.
        for (const QString& column : ex.ExportColumn)
            Always(out, L, QStringLiteral("ExportColumn"), column);
        TrueFalse(out, L, QStringLiteral("UTFEight"), ex.ExportUTF8);
        XMLCloseTag(out, 2, QStringLiteral("ExportOptions"));
    }
    LOG_CATCH(Unit, 1004)
}

void XMLWriteRTNM(XMLOutput& out)
{
    try {
        // Empty names are left out. For 1 to 3 the loader fills in its own names before reading,
        // so an empty one comes back as that preset text.
        const FixedArray<QString, 30>& names = Defaults().RTNM;
        for (int n = 1; n <= 30; ++n)
            TextNonEmpty(out, 2, Indexed(QStringLiteral("RTNM"), n), names[n]);
    }
    LOG_CATCH(Unit, 1005)
}

// ==================================================================== the whole file

QStringList BuildDefaultsFileLines()
{
    // Declared outside the try block, so the lines gathered before an exception are still
    // returned. A caller has to check for logged errors before it treats the list as complete.
    XMLOutput out(QLatin1Char('F'));
    try {
        constexpr int L = 2;
        const DefaultsType& d = Defaults();
        const PeripheralSettingsType& ps = peripheralSettings;
        XMLWriteLine(out, 0, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        XMLOpenTag(out, 0, RootTag);
        XMLWriteHeader(out, d.Header);
        XMLWriteOfficials(out, d.Officials);
        XMLWriteRunData(out, d.RunData);
        XMLWriteFFactors(out, d.FFactors);
        XMLWriteOptions(out, d.Options);
        TextNonEmpty(out, L, QStringLiteral("CurrentRace"), d.CurrentRace);
        XMLWriteClassData(out, QStringLiteral("ClassData"), d.ClassData);
        YesWhenSet(out, L, QStringLiteral("UseUsersSMTPServer"), d.UseUsersSMTPServer);
        TextNonEmpty(out, L, QStringLiteral("UsersSMTPServer"), d.UsersSMTPServer);
        TextNonEmpty(out, L, QStringLiteral("UsersSMTPUserName"), d.UsersSMTPUserName);
        NumNonZero(out, L, QStringLiteral("UsersSMTPPort"), d.UsersSMTPPort);
        TextNonEmpty(out, L, QStringLiteral("FTPProxyIP"), d.FTPProxyIP);
        NumNonZero(out, L, QStringLiteral("FTPProxyPort"), d.FTPProxyPort);
        // Has to come after FFactors: reading that section clears this flag, and only an element
        // further down can set it again. Written earlier, the flag would be lost at each load.
        YesWhenSet(out, L, QStringLiteral("FactorsUpdated2627x"), d.FactorsUpdated2627x);
        XMLWriteTimingData(out, d.TimingData);
        NumNonZero(out, L, QStringLiteral("DakPortNum"), d.DakPortNum);
        NumNonZero(out, L, QStringLiteral("ReportLanguage"), d.ReportLanguage);
        // Goes through the table in its order and writes the fields that are not zero.
        for (const CodiField& f : codiFields)
            NumNonZero(out, L, f.name, d.*f.field);
        XMLWriteImportExport(out);
        NumAlways(out, L, QStringLiteral("SerialPortForLog"), ps.SerialPortForLog);
        XMLWriteClassData(out, QStringLiteral("MastersClassData"), d.MastersClassData);
        XMLWriteRTNM(out);
        NumAlways(out, L, QStringLiteral("BrackwinPort"), ps.BrackwinPort);
        TextNonEmpty(out, L, QStringLiteral("USCSAName"), d.USCSAName);
        TextNonEmpty(out, L, QStringLiteral("USCSAEmail"), d.USCSAEmail);
        TextNonEmpty(out, L, QStringLiteral("USCSAPhone"), d.USCSAPhone);
        TextNonEmpty(out, L, QStringLiteral("EmailTo"), d.EmailTo);
        TextNonEmpty(out, L, QStringLiteral("EmailFromName"), d.EmailFromName);
        TextNonEmpty(out, L, QStringLiteral("EmailFromEmail"), d.EmailFromEmail);
        TextNonEmpty(out, L, QStringLiteral("VolaPath"), d.VolaPath);
        // The number stands inside these names, not at the end, so they are spelled out here and
        // compared as whole tags when read.
        Always(out, L, QStringLiteral("DSTOD1Text"), d.DSTODText[1]);
        Always(out, L, QStringLiteral("DSTOD2Text"), d.DSTODText[2]);
        Always(out, L, QStringLiteral("DSTOD3Text"), d.DSTODText[3]);
        YesWhenSet(out, L, QStringLiteral("CondensedClass"), ps.CondensedClass);
        YesWhenSet(out, L, QStringLiteral("CondensedYOB"), ps.CondensedYOB);
        YesWhenSet(out, L, QStringLiteral("CondensedTeam"), ps.CondensedTeam);
        YesWhenSet(out, L, QStringLiteral("CondensedClub"), ps.CondensedClub);
        for (int n = 1; n <= 2; ++n) {
            // The first output's names carry no number.
            const QString suffix = n == 1 ? QString() : QString::number(n);
            // For n = 2 the names are UDPID2, UDPPort2 and UDP2. The reader gets index 0 for the
            // names without a number and takes that as the first output.
            const DakUDPOutputType& udp = ps.DakUDP[n];
            TextNonEmpty(out, L, QStringLiteral("UDPID") + suffix, udp.IP);
            TextNonEmpty(out, L, QStringLiteral("UDPPort") + suffix, udp.Port);
            YesWhenSet(out, L, QStringLiteral("UDP") + suffix, udp.SendViaUDP);
        }
        for (int n = 1; n <= 4; ++n)
            TextNonEmpty(out, L, Indexed(QStringLiteral("CRS"), n), ps.CRS[n]);
        YesWhenSet(out, L, QStringLiteral("CaptureDiagnostics"), ps.CaptureDiagnostics);
        Always(out, L, QStringLiteral("DualLeftColor"), ps.DualLeftColor);
        Always(out, L, QStringLiteral("DualRightColor"), ps.DualRightColor);
        // Oldest first: reading puts each at the top, which rebuilds the order.
        for (int n = 6; n >= 1; --n)
            TextNonEmpty(out, L, QStringLiteral("RecentRace"), d.RecentRace[n]);
        Always(out, L, QStringLiteral("DSReplacementGraphic"), ps.DSReplacementGraphic);
        // Milliseconds in memory, whole seconds in the file, with the fraction cut off: 2500 is
        // written as 2 and comes back as 2000, while 500 is written as 0 and comes back as 1000.
        NumAlways(out, L, QStringLiteral("DSLogoDelay"), ps.DSLogoInterval / 1000);
        XMLCloseTag(out, 0, RootTag);
    }
    LOG_CATCH(Unit, 1006)
    return out.Lines;
}

bool SaveDefaultsFile()
{
    const QString fileName = DefaultsFileName();
    // Set in the catch blocks and used after them, so that the message is shown once the exception
    // has been dealt with.
    QString failure;
    try {
        // Set by a load that found a bad file and could not move it. The exception takes the
        // normal failure path, so the user is told at each attempt to save.
        if (heldBack)
            throw EWriteError(QStringLiteral("The defaults file could not be read and is left as it is."));
        // A refusal ends the save here, without the message at the end of this function.
        if (!EnsureFileWritable(fileName))
            return false;
        QStringList lines;
        {
            // The section writers log their exceptions and carry on, so a failure would otherwise
            // show only as missing lines. The capture turns the first logged error into a failed
            // save, before the file on disk is touched. It covers just the building of the lines.
            FirstErrorCapture capture;
            lines = BuildDefaultsFileLines();
            if (!capture.FirstError().isEmpty())
                throw EWriteError(capture.FirstError());
        }
        SaveListSafely(lines, fileName, FileSavePurposeDefaults);
        return true;
    } catch (const std::exception& e) {
        LogError(Unit, 1007, ExceptionClassName(e), &e);
        failure = ExceptionMessage(e);
    } catch (...) {
        LogError(Unit, 1008, QStringLiteral("Exception"), nullptr);
        failure = QStringLiteral("Exception");
    }
    try {
        // Has a try block of its own, so that trouble with showing the message is logged and the
        // caller still gets false.
        Prompt().Error(QStringLiteral("Unable to save defaults file:\r\r") + fileName + QStringLiteral("\r\r") +
                       failure);
    }
    LOG_CATCH(Unit, 1009)
    return false;
}

// ==================================================================== section readers

void XMLReadOptions(XMLReader& reader, OptionsType& o)
{
    try {
        // Ends at the closing tag or, in a section cut short, where the lines run out.
        while (!reader.XMLAtEnd()) {
            const XMLElementType e = reader.XMLReadElement();
            if (e.Tag == u"/Options")
                break;
            // Caught within the loop, so one bad value costs only its own element. Left to the
            // outer block, it would end the section early and the remaining elements would be read
            // as top-level ones.
            try {
                const QString& t = e.Tag;
                // Tags without a branch are passed over. The server is accepted under two names.
                // ProxyPassword is taken as it stands, while ProxyPasswordX is unscrambled from
                // position 1, the same position XMLWriteOptions scrambles from; if both occur, the
                // later one counts.
                if (t == u"AutoSort")
                    o.AutoSort = YesOf(e);
                else if (t == u"AutoCapitalize")
                    o.AutoCapitalize = YesOf(e);
                else if (t == u"AutoPrintLog")
                    o.AutoPrintLog = YesOf(e);
                else if (t == u"IncludeIgnoredTimesInLog")
                    o.IncludeIgnoredTimesInLog = YesOf(e);
                else if (t == u"MinutesPerSave")
                    o.MinutesPerSave = Int32Of(e);
                else if (t == u"MinutesPerBackup")
                    o.MinutesPerBackup = Int32Of(e);
                else if (t == u"BackupsToKeep")
                    o.BackupsToKeep = Int32Of(e);
                else if (t == u"ProxyPort")
                    o.ProxyPort = Int32Of(e);
                else if (t == u"ProxyServer" || t == u"Proxy")
                    o.ProxyServer = e.Value;
                else if (t == u"ProxyUserName")
                    o.ProxyUserName = e.Value;
                else if (t == u"ProxyPassword")
                    o.ProxyPassword = e.Value;
                else if (t == u"ProxyPasswordX")
                    o.ProxyPassword = UnscrambleHex(1, e.Value);
            }
            LOG_CATCH(Unit, 1101)
        }
        // Called after the loop, so that server, port, user name and password take effect
        // together. It works on the record being read, which the caller has not yet stored in
        // Defaults().
        ApplyProxySettings(o);
    }
    LOG_CATCH(Unit, 1102)
}

namespace {

// Either closing tag ends either section, because one reader serves both and is not told which of
// the two it is in.
bool IsClassDataEnd(const QString& tag) { return tag == u"/ClassData" || tag == u"/MastersClassData"; }

// The contents of one class item, up to "/ClassItem". True when the end of
// the section came first (a damaged file).
bool ReadClassItem(XMLReader& reader, ClassItemType& item)
{
    while (!reader.XMLAtEnd()) {
        const XMLElementType e = reader.XMLReadElement();
        // The closing tag is compared without a number. Items do not nest, so it can only belong
        // to this one.
        if (e.Tag == u"/ClassItem")
            return false;
        // The closing tag of the section has now been consumed. The caller must stop on true, or
        // it would go on to read the following top-level elements as class data.
        if (IsClassDataEnd(e.Tag))
            return true;
        try {
            if (e.Tag == u"ClassAge")
                item.ClassAge = Int32Of(e);
            else if (e.Tag == u"ClassDescription")
                item.ClassDescription = e.Value;
        }
        LOG_CATCH(Unit, 1111)
    }
    // The lines have run out. The caller's own loop test ends the section, so no signal is needed.
    return false;
}

}  // namespace

void XMLReadClassData(XMLReader& reader, ClassDataType& c)
{
    try {
        while (!reader.XMLAtEnd()) {
            const XMLElementType e = reader.XMLReadElement();
            if (IsClassDataEnd(e.Tag))
                break;
            // Slots run from 1 to 15. An item with another number is not entered: its contents
            // pass through this loop, where ClassAge and ClassDescription match nothing, so they
            // are dropped.
            if (e.Tag == u"ClassItem" && FixedArray<ClassItemType, 15>::InRange(e.Index)) {
                if (ReadClassItem(reader, c.ClassItem[e.Index]))
                    break;
            } else if (e.Tag == u"MastersMinAge") {
                // Only 1 to 99 is accepted; 0 or 100 leaves the earlier value. Testing the wide
                // integer first also means the cast cannot lose digits.
                if (e.IntValue >= 1 && e.IntValue <= 99)
                    c.MastersMinAge = static_cast<int32_t>(e.IntValue);
            }
        }
    }
    LOG_CATCH(Unit, 1112)
}

void XMLReadTimingData(XMLReader& reader, TimingDataType& td)
{
    try {
        // These values go straight into the shared record, not into td. They are therefore not
        // cleared at the start of the section, and an element that is absent leaves the value from
        // before.
        PeripheralSettingsType& ps = peripheralSettings;
        while (!reader.XMLAtEnd()) {
            const XMLElementType e = reader.XMLReadElement();
            if (e.Tag == u"/TimingData")
                break;
            try {
                const QString& t = e.Tag;
                // Tags are compared whole, so TimerMapping does not catch TimerMappingTwo as well.
                // SBDisplayTime is also accepted under the name NumIntervals.
                if (t == u"TimerSerialPort")
                    td.TimerSerialPort = Int8Of(e);
                else if (t == u"TimerIndex")
                    td.TimerIndex = Int8Of(e);
                else if (t == u"TimerMapping") {
                    // TableEntry returns nullptr for a number outside the table, and the element
                    // is then ignored.
                    if (int8_t* p = TableEntry(td.TimerMapping, e.Index))
                        *p = Int8Of(e);
                } else if (t == u"TimerSerialPortTwo")
                    td.TimerSerialPortTwo = Int8Of(e);
                else if (t == u"TimerIndexTwo")
                    td.TimerIndexTwo = Int8Of(e);
                else if (t == u"TimerMappingTwo") {
                    if (int8_t* p = TableEntry(td.TimerMappingTwo, e.Index))
                        *p = Int8Of(e);
                } else if (t == u"DualSimultaneousStart")
                    td.DualSimultaneousStart = YesOf(e);
                else if (t == u"InputDelay") {
                    if (int32_t* p = TableEntry(td.InputDelay, e.Index))
                        *p = Int32Of(e);
                } else if (t == u"SBSerialPort")
                    td.SBSerialPort = Int8Of(e);
                else if (t == u"SBIndex")
                    td.SBIndex = Int8Of(e);
                else if (t == u"SBWorldCupFormat")
                    td.SBWorldCupFormat = YesOf(e);
                else if (t == u"SBBaud")
                    td.SBBaud = WordOf(e);
                else if (t == u"SBDisplayTime" || t == u"NumIntervals")
                    td.SBDisplayTime = WordOf(e);
                else if (t == u"STStart") {
                    // Only the numbers 1 to 3 have a place; an element with another number is
                    // ignored.
                    if (FixedArray<int32_t, 3>::InRange(e.Index))
                        td.STStart[e.Index] = Int32Of(e);
                } else if (t == u"STEnd") {
                    if (FixedArray<int32_t, 3>::InRange(e.Index))
                        td.STEnd[e.Index] = Int32Of(e);
                } else if (t == u"SRTNumDevices")
                    ps.SRTNumDevices = e.Value;
                else if (t == u"SBAlgeFormat")
                    td.SBAlgeFormat = Int32Of(e);
                else if (t == u"TAG980output")
                    td.TAG980output = Int32Of(e);
                else if (t == u"TAG980intensity")
                    td.TAG980intensity = Int32Of(e);
                else if (t == u"SerialLAN")
                    td.SerialLAN = Int32Of(e);
                else if (t == u"LANTimerIndex")
                    td.LANTimerIndex = Int32Of(e);
                else if (t == u"LANTimerIP")
                    td.LANTimerIP = e.Value;
                else if (t == u"LANTimerPort")
                    td.LANTimerPort = Int32Of(e);
                else if (t == u"USBTimerIndex")
                    td.USBTimerIndex = Int32Of(e);
                else if (t == u"TimerPrintingOff")
                    ps.TimerPrintingEnabled = false;
                else if (t == u"MicrotabNumeric") {
                    // Reading can switch this on but not off: the writer leaves the element out
                    // when the setting is false, and an "N" changes nothing.
                    if (YesOf(e))
                        ps.MicrotabNumeric = true;
                } else if (t == u"MicrotabHundreds")
                    ps.MicrotabHundreds = e.Value;
                else if (t == u"MicrotabWidth")
                    ps.MicrotabWidth = e.Value;
                else if (t == u"CustomSBPort")
                    td.CustomSBPort = Int32Of(e);
                else if (t == u"CustomSBBaud")
                    td.CustomSBBaud = Int32Of(e);
                else if (t == u"CustomSBBits")
                    td.CustomSBBits = Int32Of(e);
                else if (t == u"CustomSBStopBits")
                    td.CustomSBStopBits = Int32Of(e);
                else if (t == u"CustomSBParity")
                    td.CustomSBParity = e.Value;
                else if (t == u"CustomSBDisplayTime")
                    td.CustomSBDisplayTime = Int32Of(e);
                else if (t == u"CustomSBWorldCupFormat")
                    td.CustomSBWorldCupFormat = TrueOf(e);
                else if (t == u"CustomSBTime")
                    td.CustomSBTime = e.Value;
                else if (t == u"CustomSBClear")
                    td.CustomSBClear = e.Value;
                else if (t == u"CustomSBLStart")
                    td.CustomSBLStart = e.Value;
                else if (t == u"CustomSBLData")
                    td.CustomSBLData = e.Value;
                else if (t == u"CustomSBLAlt")
                    td.CustomSBLAlt = e.Value;
                else if (t == u"CustomSBLEnd")
                    td.CustomSBLEnd = e.Value;
                else if (t == u"CustomSBLNum")
                    td.CustomSBLNum = Int32Of(e);
                else if (t == u"CustomSBLFreeze")
                    td.CustomSBLFreeze = Int32Of(e);
                else if (t == u"CustomSBUDPIP")
                    td.CustomSBUDPIP = e.Value;
                else if (t == u"CustomSBUDPPort")
                    td.CustomSBUDPPort = e.Value;
                else if (t == u"CustomSBUDPChecked")
                    td.CustomSBUDPChecked = YesOf(e);
            }
            LOG_CATCH(Unit, 1121)
        }
    }
    LOG_CATCH(Unit, 1122)
}

void XMLReadImportOptions(XMLReader& reader)
{
    try {
        ImportType& im = ImportOptions();
        // Switched off before the first element, so a section without UTFEight leaves it off, even
        // where the other fields kept their earlier values.
        im.UTF8 = false;
        while (!reader.XMLAtEnd()) {
            const XMLElementType e = reader.XMLReadElement();
            if (e.Tag == u"/ImportOptions")
                break;
            try {
                // Columns are appended in file order. A second read without a fresh record in
                // between would add to the entries already present.
                if (e.Tag == u"Delimiter")
                    im.Delimiter = Int32Of(e);
                else if (e.Tag == u"LinesToIgnore")
                    im.LinesToIgnore = Int32Of(e);
                else if (e.Tag == u"OverwriteMethod")
                    im.OverwriteMethod = Int32Of(e);
                else if (e.Tag == u"Overwrite")
                    im.Overwrite = Int32Of(e);
                else if (e.Tag == u"ColumnUse")
                    im.ColumnUse.append(TrimText(e.Value));
                else if (e.Tag == u"UTFEight")
                    im.UTF8 = YesOf(e);
            }
            LOG_CATCH(Unit, 1131)
        }
    }
    LOG_CATCH(Unit, 1132)
}

void XMLReadExportOptions(XMLReader& reader)
{
    try {
        // Works on the shared record itself. No field is preset here, so an element that is absent
        // leaves what the caller put there before.
        ExportType& ex = ExportOptions();
        while (!reader.XMLAtEnd()) {
            const XMLElementType e = reader.XMLReadElement();
            if (e.Tag == u"/ExportOptions")
                break;
            try {
                if (e.Tag == u"Delimiter")
                    ex.Delimiter = Int32Of(e);
                else if (e.Tag == u"TimeFormat")
                    ex.TimeFormat = Int32Of(e);
                else if (e.Tag == u"Quoted")
                    ex.QuotedTextFields = TrueOf(e);
                else if (e.Tag == u"Header")
                    ex.IncludeHeaderLine = TrueOf(e);
                else if (e.Tag == u"UTFEight")
                    ex.ExportUTF8 = TrueOf(e);
                else if (e.Tag == u"ExportColumn")
                    ex.ExportColumn.append(TrimText(e.Value));
            }
            LOG_CATCH(Unit, 1141)
        }
    }
    LOG_CATCH(Unit, 1142)
}

// ==================================================================== loading

namespace {

// An older race file named as the current race gets the race-file
// extension. A file of the new name is never replaced: the old name is kept
// then, and the race loader deals with the older file.
void TakeCurrentRace(DefaultsType& d, const QString& value)
{
    // Stored first, so the early returns below keep the name exactly as read.
    d.CurrentRace = value;
    // The ending must be in lower case, and something has to stand before it: "Slalom.xml" becomes
    // "Slalom.Tindrel", while "Slalom.XML" and a bare ".xml" stay as they are.
    if (value.size() <= 4 || !value.endsWith(QStringLiteral(".xml")))
        return;
    const QString newName = value.left(value.size() - 4) + QStringLiteral(".Tindrel");
    const int code = MoveFileWithoutReplacing(value, newName);
    if (code == EEXIST) {
        LogError(Unit, 1201, QStringLiteral("Race file not renamed, the new name is taken"));
        return;
    }
    // Any other failure of the rename is of no consequence here.
    d.CurrentRace = newName;
}

void TakeSerialPortForLog(const XMLElementType& e)
{
    PeripheralSettingsType& ps = peripheralSettings;
    ps.SerialPortForLog = Int32Of(e);
    // Zero stands for no port, so nothing is looked up or opened.
    if (ps.SerialPortForLog == 0)
        return;
    // Without the callback the list is empty, so any stored port counts as not found and is reset
    // to zero. It has to be set before loading if the port is to survive.
    const QStringList offered = hooks.LogSerialPortsOffered ? hooks.LogSerialPortsOffered() : QStringList();
    // Compared as text: port 3 needs an entry that reads exactly "3".
    if (offered.contains(QString::number(ps.SerialPortForLog))) {
        if (hooks.OpenLogSerialPort)
            hooks.OpenLogSerialPort(ps.SerialPortForLog);
        return;
    }
    ps.SerialPortForLog = 0;
    // The message uses the text from the file, because the number in the settings has already been
    // set to zero.
    Prompt().Warning(QStringLiteral("Serial Port ") + e.Value + QStringLiteral("\r\r") +
                     QStringLiteral("Port for Serial Log Output not found. It will be set to 'none'."));
}

// The record a section is read into: an empty one, or for the section that
// the damage of the file cut short, its values from before, so that what
// the section held before the damage is taken and the rest keeps its value.
template <typename T>
T SectionStart(const T& before, bool cutShort)
{
    // The result is a separate copy either way. The record in memory changes only when the caller
    // stores the finished one.
    return cutShort ? before : T{};
}

// One top-level element (and, for a section, its contents).
void ApplyTopLevel(XMLReader& reader, const XMLElementType& e, bool cutShort)
{
    DefaultsType& d = Defaults();
    PeripheralSettingsType& ps = peripheralSettings;
    const QString& t = e.Tag;

    // Sections are read into an empty record that then takes the place of
    // the one in memory.
    if (t == u"Header") {
        HeaderDataType header = SectionStart(d.Header, cutShort);
        reader.XMLReadHeader(header);
        d.Header = std::move(header);
    } else if (t == u"Officials") {
        OfficialsDataType officials = SectionStart(d.Officials, cutShort);
        reader.XMLReadOfficials(officials);
        d.Officials = std::move(officials);
    } else if (t == u"FFactors") {
        FFactorsDataType factors = SectionStart(d.FFactors, cutShort);
        reader.XMLReadFFactors(factors);
        // The four kinds of list are treated after the whole section has been read, when an empty
        // entry can only mean that the file gave no name for it.
        NoneWhenEmpty(factors.SeedListUsed);
        NoneWhenEmpty(factors.XCSeedListUsed);
        NoneWhenEmpty(factors.SBSeedListUsed);
        NoneWhenEmpty(factors.MastersSeedListUsed);
        d.FFactors = std::move(factors);
        // Factors just read count as not updated until the element of that name, which the writer
        // puts further down, says otherwise.
        d.FactorsUpdated2627x = false;
    } else if (t == u"RunData") {
        // A run with an unknown number is still read, into a record that is thrown away. This uses
        // up its lines; otherwise its contents would be taken for top-level elements.
        const bool known = RunsDataType::InRange(e.Index);
        RunDataType run = known ? SectionStart(d.RunData[e.Index], cutShort) : RunDataType{};
        reader.XMLReadRunData(run);
        if (known)
            d.RunData[e.Index] = std::move(run);
    } else if (t == u"Options") {
        OptionsType options = SectionStart(d.Options, cutShort);
        XMLReadOptions(reader, options);
        d.Options = std::move(options);
    } else if (t == u"CurrentRace") {
        // Can rename a race file on disk, so this element does more than store a value.
        TakeCurrentRace(d, e.Value);
    } else if (t == u"ClassData") {
        ClassDataType classes = SectionStart(d.ClassData, cutShort);
        XMLReadClassData(reader, classes);
        d.ClassData = std::move(classes);
    } else if (t == u"MastersClassData") {
        ClassDataType classes = SectionStart(d.MastersClassData, cutShort);
        XMLReadClassData(reader, classes);
        d.MastersClassData = std::move(classes);
    } else if (t == u"UseUsersSMTPServer") {
        // Single values go directly into the record in memory. If the element is absent, the value
        // from before the load remains.
        d.UseUsersSMTPServer = YesOf(e);
    } else if (t == u"FactorsUpdated2627x") {
        d.FactorsUpdated2627x = YesOf(e);
    } else if (t == u"UsersSMTPServer") {
        d.UsersSMTPServer = e.Value;
    } else if (t == u"UsersSMTPUserName") {
        d.UsersSMTPUserName = e.Value;
    } else if (t == u"FTPProxyIP") {
        d.FTPProxyIP = e.Value;
    } else if (t == u"USCSAName") {
        d.USCSAName = e.Value;
    } else if (t == u"USCSAEmail") {
        d.USCSAEmail = e.Value;
    } else if (t == u"USCSAPhone") {
        d.USCSAPhone = e.Value;
    } else if (t == u"EmailTo") {
        d.EmailTo = e.Value;
    } else if (t == u"EmailFromName") {
        d.EmailFromName = e.Value;
    } else if (t == u"EmailFromEmail") {
        d.EmailFromEmail = e.Value;
    } else if (t == u"VolaPath") {
        d.VolaPath = e.Value;
    } else if (t == u"DSTOD1Text") {
        d.DSTODText[1] = e.Value;
    } else if (t == u"DSTOD2Text") {
        d.DSTODText[2] = e.Value;
    } else if (t == u"DSTOD3Text") {
        d.DSTODText[3] = e.Value;
    } else if (t == u"UsersSMTPPort") {
        d.UsersSMTPPort = Int32Of(e);
    } else if (t == u"FTPProxyPort") {
        d.FTPProxyPort = Int32Of(e);
    } else if (t == u"DakPortNum") {
        d.DakPortNum = Int32Of(e);
    } else if (t.startsWith(u"Codi")) {
        // A tag that begins with "Codi" but has no row in the table is dropped without a message.
        for (const CodiField& f : codiFields)
            if (t == f.name) {
                d.*f.field = Int32Of(e);
                break;
            }
    } else if (t == u"TimingData") {
        TimingDataType timing = SectionStart(d.TimingData, cutShort);
        XMLReadTimingData(reader, timing);
        d.TimingData = std::move(timing);
    } else if (t == u"ImportOptions") {
        // Assigned in place, because the section reader works on this same shared record and takes
        // no other. SectionStart hands back a copy, so passing the record to itself does no harm.
        ImportOptions() = SectionStart(ImportOptions(), cutShort);
        XMLReadImportOptions(reader);
    } else if (t == u"ExportOptions") {
        ExportOptions() = SectionStart(ExportOptions(), cutShort);
        XMLReadExportOptions(reader);
    } else if (t == u"UDPID" || t == u"UDPPort" || t == u"UDP") {
        // UDPID, UDPPort, UDP: the first output; with the number 2 the second.
        const int n = e.Index == 0 ? 1 : e.Index == 2 ? 2 : 0;
        // Index 0 means the first output and 2 the second. Anything else, including 1, is ignored.
        if (n == 0)
            return;
        DakUDPOutputType& udp = ps.DakUDP[n];
        if (t == u"UDPID")
            udp.IP = e.Value;
        else if (t == u"UDPPort")
            udp.Port = e.Value;
        else
            udp.SendViaUDP = YesOf(e);
    } else if (t == u"ReportLanguage") {
        d.ReportLanguage = Int32Of(e);
        // Runs only when the element is present. The writer leaves out zero, so that value leads
        // to no call.
        if (hooks.SetReportLanguage)
            hooks.SetReportLanguage(d.ReportLanguage);
    } else if (t == u"SerialPortForLog") {
        TakeSerialPortForLog(e);
    } else if (t == u"BrackwinPort") {
        ps.BrackwinPort = WordOf(e);
        if (hooks.ShowCompanionPort)
            hooks.ShowCompanionPort(QStringLiteral("Port : ") + QString::number(ps.BrackwinPort));
    } else if (t.startsWith(u"RTNM")) {
        // Numbers outside 1 to 30 are dropped; the bounds test must come before the array access.
        if (FixedArray<QString, 30>::InRange(e.Index))
            d.RTNM[e.Index] = e.Value;
    } else if (t == u"CondensedClass") {
        // The element alone switches the setting on; its value is not looked at. The same goes for
        // the three settings that follow.
        ps.CondensedClass = true;
    } else if (t == u"CondensedYOB") {
        ps.CondensedYOB = true;
    } else if (t == u"CondensedTeam") {
        ps.CondensedTeam = true;
    } else if (t == u"CondensedClub") {
        ps.CondensedClub = true;
    } else if (t == u"ReportGraphics") {
        // Read straight into the record in memory, over the standard graphics that
        // LoadDefaultsFile has set beforehand.
        reader.XMLReadReportGraphics(d.ReportGraphics);
    } else if (t == u"CRS") {
        if (FixedArray<QString, 4>::InRange(e.Index))
            ps.CRS[e.Index] = e.Value;
    } else if (t == u"CaptureDiagnostics") {
        ps.CaptureDiagnostics = YesOf(e);
    } else if (t == u"DualLeftColor") {
        ps.DualLeftColor = e.Value;
    } else if (t == u"DualRightColor") {
        ps.DualRightColor = e.Value;
    } else if (t == u"RecentRace") {
        // Each name goes to the top and pushes the others down, including those held before the
        // load. The menu callback runs for each name added.
        AddRecentRace(d, e.Value);
    } else if (t == u"DSReplacementGraphic") {
        ps.DSReplacementGraphic = e.Value;
    } else if (t == u"DSLogoDelay") {
        // Whole seconds; less than one second (saved from a shorter interval)
        // would leave the logo timer firing without pause.
        const int32_t seconds = Int32Of(e);
        // Keeps the multiplication within 32 bits: the limit is 2147483, since 2147484 seconds
        // would exceed the range in milliseconds. The exception is logged by LoadDefaultsFile and
        // the interval stays as it was.
        if (seconds > std::numeric_limits<int32_t>::max() / 1000)
            throw ERangeError("Range check error");
        ps.DSLogoInterval = seconds < 1 ? 1000 : seconds * 1000;
    }
}

// A file that failed the structural check: kept aside like an unreadable
// one, with one message saying where the damage is and what is used.
void ReportDamaged(const QString& fileName, const QString& damage)
{
    const QString used = QStringLiteral("The settings before the damage are used, the built-in values for the rest.");
    // The lines are already in memory at this point, so moving the file does not disturb the rest
    // of the load.
    const QString kept = MoveUnreadableAside(fileName);
    if (!kept.isEmpty()) {
        keptAside = kept;
        // The move has already succeeded, so a failed sync is only logged and the user still
        // learns the new name.
        try {
            SyncFolder(QFileInfo(fileName).absolutePath());
        }
        LOG_CATCH(Unit, 1205)
        Prompt().Error(QStringLiteral("Damaged Defaults File\r\r") + damage + QStringLiteral("\r\rIt was kept as:\r") +
                       kept + QStringLiteral("\r\r") + used + QStringLiteral("\rA new defaults file will be created."));
        return;
    }
    // The original is still in its place and holds more than was read from it. This flag keeps the
    // next save from replacing it with the partial settings.
    heldBack = true;
    Prompt().Error(QStringLiteral("Damaged Defaults File\r\r") + damage + QStringLiteral("\r\r") + fileName +
                   QStringLiteral("\r\rIt could not be moved aside and will not be overwritten.\r") + used);
}

void ReportUnreadable(const QString& fileName)
{
    // Once the file has been moved, its old name is free and heldBack stays false, so the next
    // save can create a new file there.
    const QString kept = MoveUnreadableAside(fileName);
    if (!kept.isEmpty()) {
        keptAside = kept;
        try {
            SyncFolder(QFileInfo(fileName).absolutePath());
        }
        LOG_CATCH(Unit, 1202)
        Prompt().Error(QStringLiteral("Unable to Read Defaults File\r\rIt was kept as:\r") + kept +
                       QStringLiteral("\r\rPlease restart the software\rA new defaults file will be created."));
        return;
    }
    // Nothing was taken from the file, so a save would replace it with settings it had no part in;
    // from here on SaveDefaultsFile refuses.
    heldBack = true;
    Prompt().Error(QStringLiteral("Unable to Read Defaults File\r\r") + fileName +
                   QStringLiteral("\r\rIt could not be moved aside and will not be overwritten.\r"
                                  "The built-in defaults are used until it can be read."));
}

}  // namespace

bool LoadDefaultsFile()
{
    // The result is true only for a file without damage. After damage it is false although the
    // part before the damage has been applied, so false does not mean that the settings are
    // unchanged.
    try {
        const QString fileName = DefaultsFileName();
        const QFileInfo info(fileName);
        // Nothing to read (a first save that failed has told the user).
        if (!info.exists())
            return false;
        // Stays false when the name belongs to a folder, because the lines are then not read at
        // all; that case is reported as unreadable too.
        bool ok = false;
        // A folder in its place is no file to read either.
        QStringList lines = info.isFile() ? ReadTextLinesCp1252(fileName, &ok) : QStringList();
        // A file that cannot be read, or holds text but no defaults, is not
        // taken as an empty one: its settings would be lost at the next save.
        if (!ok || (!HasRootLine(lines) && HasContent(lines))) {
            ReportUnreadable(fileName);
            return false;
        }
        // A damaged file (cut short, a broken line) is read up to the damage.
        const int damaged = HasContent(lines) ? FirstDamagedLine(lines, DefaultsFileStructure()) : -1;
        // The 0-based line of the section cut short, or -1 when no section is affected.
        int cutSection = -1;
        if (damaged >= 0) {
            ReportDamaged(fileName,
                          damaged < lines.size()
                              ? QStringLiteral("Incomplete or invalid defaults file at line %1.").arg(damaged + 1)
                              : QStringLiteral("Incomplete defaults file."));
            // Drops the damaged line and everything after it. This has to happen before the next
            // call, which looks at what is still open where the lines end.
            lines = lines.mid(0, damaged);
            cutSection = OpenSectionLine(lines);
        }
        // The reader takes over the lines; the list must not be used after this.
        XMLReader reader(std::move(lines));

        DefaultsType& d = Defaults();
        // Preset before any element is applied, so a name in the file replaces these texts and a
        // name left out keeps them.
        d.RTNM[1] = QStringLiteral("Race 1");
        d.RTNM[2] = QStringLiteral("Race 2");
        d.RTNM[3] = QStringLiteral("Custom Text");
        SetGraphicsToDefault(d.ReportGraphics);

        const QString closing = QLatin1Char('/') + RootTag;
        bool inRoot = false;
        // Skips whatever precedes the root, such as the declaration line. If the closing tag comes
        // first or the lines run out, inRoot stays false and nothing is applied.
        while (!reader.XMLAtEnd()) {
            const XMLElementType e = reader.XMLReadElement();
            if (e.Tag == RootTag) {
                inRoot = true;
                break;
            }
            if (e.Tag == closing)
                break;
        }
        while (inRoot && !reader.XMLAtEnd()) {
            const XMLElementType e = reader.XMLReadElement();
            // Anything after the closing root tag is ignored.
            if (e.Tag == closing)
                break;
            if (e.Tag.isEmpty())
                continue;
            // A bad element is logged and passed over; the rest is still read.
            try {
                // Line counts from 1 and cutSection from 0, hence the added one. Only the section
                // that was open at the damage starts from its earlier values; the complete ones
                // before it start empty.
                ApplyTopLevel(reader, e, cutSection >= 0 && e.Line == cutSection + 1);
            }
            LOG_CATCH(Unit, 1203)
        }
        // An empty file counts as undamaged: it gives true, with only the names and graphics
        // preset above.
        return damaged < 0;
    }
    LOG_CATCH(Unit, 1204)
    return false;
}

// ==================================================================== recent races and proxy

void AddRecentRace(DefaultsType& d, const QString& fileName)
{
    try {
        // No name, no entry: an empty one would only push the oldest out.
        if (fileName.isEmpty())
            return;
        // Removes the name wherever it already stands, so it ends up in the list once. The test
        // for an empty name above is also what lets the inner loop end: cleared slots would keep
        // matching an empty name. fileName must not refer to an entry of this list, because the
        // entries move while it is still needed.
        for (int i = 1; i <= 6; ++i) {
            // Equal entries one after the other all go.
            while (d.RecentRace[i] == fileName) {
                // Closes the gap by moving the later entries up by one.
                for (int j = i; j < 6; ++j)
                    d.RecentRace[j] = d.RecentRace[j + 1];
                // The last slot still holds a copy of the entry just moved up, so it has to be
                // cleared.
                d.RecentRace[6].clear();
            }
        }
        // Runs from the bottom up, so each entry is copied before it is overwritten; the sixth
        // drops out. With A, B, C in the list, adding B first leaves A, C and then gives B, A, C.
        for (int j = 6; j > 1; --j)
            d.RecentRace[j] = d.RecentRace[j - 1];
        d.RecentRace[1] = fileName;
        // Called when the order is final, so the menu is built from the finished list.
        if (hooks.BuildRecentRacesMenu)
            hooks.BuildRecentRacesMenu(d);
    }
    LOG_CATCH("DORODaz", 3305)
}

void ApplyProxySettings(const OptionsType& options)
{
    try {
        // The four values are handed over in this order: server, port, user name, password. This
        // comes before the callback, so the web proxy is already set when the callback runs.
        SetWebProxy({options.ProxyServer, options.ProxyPort, options.ProxyUserName, options.ProxyPassword});
        if (hooks.ApplyProxySettings)
            hooks.ApplyProxySettings(options);
    }
    LOG_CATCH("DORODaz", 7150)
}
