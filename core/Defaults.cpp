/*
 * Holds the program's defaults record and the import and export settings, fills the record with
 * built-in values, and moves fields to and from the texts of the defaults window. InitDefaults is
 * the start-up path and needs the data folder to be set, because DefaultsFileName is built from
 * DataPath at each call. ShowDefaultsInForm and ReadDefaultsFromForm share the box tables, so both
 * agree on which box belongs to which field. Record arrays count from 1 and the local tables from
 * 0, hence the i - 1 in the loops.
 */
#include "core/Defaults.h"

#include <QFileInfo>
#include <limits>
#include <memory>

#include "core/CodeTables.h"
#include "core/DataFolder.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/Paths.h"
#include "core/TextHelpers.h"

namespace {
std::unique_ptr<DefaultsType>& defaultsPtr()
{
    // The record is made on the first call, so it is ready even for code that runs while other
    // sources are still initialising their globals.
    static std::unique_ptr<DefaultsType> d = std::make_unique<DefaultsType>();
    return d;
}
ImportType importOptions;
ExportType exportOptions;
}  // namespace

DefaultsType& Defaults() { return *defaultsPtr(); }
ImportType& ImportOptions() { return importOptions; }
ExportType& ExportOptions() { return exportOptions; }

void ResetDefaults()
{
    // Assigns into the existing record instead of replacing it, so references obtained from
    // Defaults() stay valid.
    Defaults() = DefaultsType{};
    importOptions = ImportType{};
    exportOptions = ExportType{};
    ResetDefaultsFileState();
}

QString DefaultsFileName() { return JoinPath(DataPath(), QStringLiteral("Tindrel Defaults.Tindrel")); }

QString OldDefaultsFileName() { return JoinPath(DataPath(), QStringLiteral("Tindrel Defaults.xml")); }

bool DefaultsFileExists()
{
    try {
        // Stricter than the exists test in InitDefaults: a folder of that name gives false here.
        return QFileInfo(DefaultsFileName()).isFile();
    }
    LOG_CATCH("DORODaz", 7101)
    return false;
}

void SetFFactors()
{
    try {
        FFactorsDataType& f = Defaults().FFactors;
        const int32_t fNumbers[] = {1250, 730, 1010, 1190, 1360, 850};
        const int32_t fisMax[] = {330, 165, 220, 270, 270, 250};
        // Both tables follow the row order of the form, downhill first. Row 2, slalom, gets
        // FNumber 730 and FISMaxSeed 165.
        for (int i = 1; i <= 6; ++i) {
            f.FNumber[i] = fNumbers[i - 1];
            f.FISMaxSeed[i] = fisMax[i - 1];
        }
        // The national maxima are chosen with the LGB text, so the header must hold its final
        // value before this call.
        SetUSSAMaxSeedDefaults(f, Defaults().Header.LGB);
        for (int i = 1; i <= 3; ++i)
            f.CategoryAdder[i] = 0;
    }
    LOG_CATCH("DORODaz", 7102)
}

void SetBuiltInDefaults()
{
    try {
        DefaultsType& d = Defaults();
        // Clears the whole record first, recent races and timing set-up included, so every field
        // not set below ends at its initial value. Import and export settings are left alone.
        d = DefaultsType{};
        d.Header.Country = QStringLiteral("USA");
        d.Header.GoverningBody = QStringLiteral("U.S. SKI & SNOWBOARD");
        d.Header.LGB = QStringLiteral("NAT");
        d.Header.RaceType = 2;
        d.Header.NumRuns = 2;
        d.Header.RaceLevel = QLatin1Char('U');
        d.Header.ScoredRace = true;
        d.Header.NumInTopSeed = 30;
        d.Header.NumToReverse = 30;
        // Has to come after Header.LGB is assigned, because SetFFactors reads it.
        SetFFactors();
        for (int i = 1; i <= 5; ++i) {
            d.FFactors.SeedListUsed[i] = QStringLiteral("none");
            d.FFactors.XCSeedListUsed[i] = QStringLiteral("none");
            d.FFactors.SBSeedListUsed[i] = QStringLiteral("none");
            d.FFactors.MastersSeedListUsed[i] = QStringLiteral("none");
        }
        d.Options.AutoSort = true;
        d.Options.AutoCapitalize = true;
        d.Options.MinutesPerSave = 5;
        d.Options.MinutesPerBackup = 5;
        d.Options.BackupsToKeep = 10;
        for (int r = 1; r <= 3; ++r)
            d.RunData[r].StartTime = 5.0 / 24.0;
        const struct {
            int age;
            const char* name;
        } classes[] = {{7, "U8"},   {9, "U10"},  {11, "U12"}, {13, "U14"}, {15, "U16"},
                       {17, "U18"}, {20, "U21"}, {98, "SR"},  {99, ""}};
        // ClassAge is the highest age in a class and the rows ascend, so age 8 is past row 1 (7,
        // "U8") and belongs to row 2 (9, "U10"). Rows 10 to 15 stay at age 0, unused.
        for (int i = 1; i <= 9; ++i) {
            d.ClassData.ClassItem[i].ClassAge = classes[i - 1].age;
            d.ClassData.ClassItem[i].ClassDescription = QString::fromLatin1(classes[i - 1].name);
        }
    }
    LOG_CATCH("DORODaz", 7103)
}

void SetBuiltInMastersClasses(ClassDataType& classes)
{
    try {
        const int32_t ages[] = {29, 34, 39, 44, 49, 54, 59, 64, 69, 74, 79, 84, 89, 99};
        // The descriptions are the row numbers as text. Age 31 is above 29 and not above 34, so it
        // belongs to row 2, described as "2".
        for (int i = 1; i <= 14; ++i) {
            classes.ClassItem[i].ClassAge = ages[i - 1];
            classes.ClassItem[i].ClassDescription = QString::number(i);
        }
        // The table has 15 rows and only 14 classes; age 0 marks the last as unused, also when the
        // caller's table held something there.
        classes.ClassItem[15].ClassAge = 0;
        classes.ClassItem[15].ClassDescription = QStringLiteral(" ");
    }
    LOG_CATCH("DORODaz", 7104)
}

void InitDefaults()
{
    try {
        // Built-in values come first so that there is something to write on a first start, and so
        // that fields the load does not set keep a usable value.
        SetBuiltInDefaults();
        // A first start writes the built-in values as the defaults file.
        // Anything else at that name (a folder) is no first start: the load
        // reports it.
        if (!QFileInfo::exists(DefaultsFileName()))
            SaveDefaults();
        LoadDefaultsFile();
        ClassDataType& masters = Defaults().MastersClassData;
        // SetBuiltInDefaults leaves the masters table at zero, so this test must wait until the
        // load has had its chance to fill it. Row 1 speaks for the whole table, and saving at once
        // puts the new classes in the file.
        if (masters.ClassItem[1].ClassAge == 0) {
            SetBuiltInMastersClasses(masters);
            SaveDefaults();
        }
    }
    LOG_CATCH("DORODaz", 7105)
}

void SaveDefaults()
{
    try {
        SaveDefaultsFile();
    }
    LOG_CATCH("DORODaz", 7106)
}

namespace {

QString Num(int32_t value) { return QString::number(value); }

// A number box: not a number, or one too large for the field, reads as 0.
int32_t NumOf(const QString& text)
{
    // Reading into 64 bits makes the range test possible: "3000000000" is above 2147483647 and
    // gives 0, where a plain cast would wrap to a negative number. Negative numbers within range
    // are kept.
    const int64_t value = StrToInt64Safe(text);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(value);
}

// The officials of the Officials tab: name box, number box.
struct OfficialBoxes {
    // Member pointers name a field without naming an object, so one row serves for copying in both
    // directions.
    OfficialType OfficialsDataType::*official;
    QString DefaultsFormValues::*name;
    QString DefaultsFormValues::*number;
};

// An official added here is both shown and read back. Course setters and the packet assembler are
// missing because they do not fit this shape; they are copied by hand.
const OfficialBoxes officialBoxes[] = {
    {&OfficialsDataType::TD, &DefaultsFormValues::Edit1, &DefaultsFormValues::Edit14},
    {&OfficialsDataType::Ref, &DefaultsFormValues::Edit2, &DefaultsFormValues::Edit15},
    {&OfficialsDataType::AsstRef, &DefaultsFormValues::Edit3, &DefaultsFormValues::Edit16},
    {&OfficialsDataType::ChiefOfRace, &DefaultsFormValues::Edit4, &DefaultsFormValues::Edit17},
    {&OfficialsDataType::ChiefOfCrs, &DefaultsFormValues::Edit5, &DefaultsFormValues::Edit18},
    {&OfficialsDataType::StartRef, &DefaultsFormValues::Edit6, &DefaultsFormValues::Edit19},
    {&OfficialsDataType::FinishRef, &DefaultsFormValues::Edit7, &DefaultsFormValues::Edit20},
    {&OfficialsDataType::RaceAdmin, &DefaultsFormValues::Edit10, &DefaultsFormValues::Edit23},
    {&OfficialsDataType::ChiefOfTC, &DefaultsFormValues::Edit11, &DefaultsFormValues::Edit24},
};

// F factors, national and FIS seed maxima, rows 1..6.
using FormBox = QString DefaultsFormValues::*;
// The position in these tables is the row, not the number in the box name: rows 5 and 6 use Edit49
// and Edit52. The three tables must keep the same row order, or a value lands in another
// discipline.
const FormBox fNumberBoxes[6] = {&DefaultsFormValues::Edit27, &DefaultsFormValues::Edit28, &DefaultsFormValues::Edit29,
                                 &DefaultsFormValues::Edit30, &DefaultsFormValues::Edit49, &DefaultsFormValues::Edit52};
const FormBox nationalMaxBoxes[6] = {&DefaultsFormValues::Edit31, &DefaultsFormValues::Edit32,
                                     &DefaultsFormValues::Edit33, &DefaultsFormValues::Edit34,
                                     &DefaultsFormValues::Edit50, &DefaultsFormValues::Edit53};
const FormBox fisMaxBoxes[6] = {&DefaultsFormValues::Edit35, &DefaultsFormValues::Edit36, &DefaultsFormValues::Edit37,
                                &DefaultsFormValues::Edit38, &DefaultsFormValues::Edit51, &DefaultsFormValues::Edit54};
const FormBox adderBoxes[3] = {&DefaultsFormValues::Edit39, &DefaultsFormValues::Edit40, &DefaultsFormValues::Edit41};
// Four boxes for a record array of five. Element 5 belongs to ComboBox5, which is shown but not
// read back, so it must stay out of this table.
const FormBox listBoxes[4] = {&DefaultsFormValues::DefaultsPointsUSSAMenCombo, &DefaultsFormValues::ComboBox2,
                              &DefaultsFormValues::ComboBox3, &DefaultsFormValues::ComboBox4};

}  // namespace

void ShowDefaultsInForm(const DefaultsType& d, DefaultsFormValues& form)
{
    try {
        const HeaderDataType& h = d.Header;
        form.Edit42 = h.GoverningBody;
        form.Edit43 = h.LGB;
        form.Edit44 = h.Country;
        form.Edit45 = h.State;
        form.Edit46 = h.Division;
        form.Edit47 = h.ClubName;
        form.Edit48 = h.SkiAreaName;
        form.ComboBox6 = h.TimingEquipment;

        const FFactorsDataType& f = d.FFactors;
        for (int i = 1; i <= 6; ++i) {
            form.*fNumberBoxes[i - 1] = Num(f.FNumber[i]);
            form.*nationalMaxBoxes[i - 1] = Num(f.USSAMaxSeed[i]);
            form.*fisMaxBoxes[i - 1] = Num(f.FISMaxSeed[i]);
        }
        for (int i = 1; i <= 3; ++i)
            form.*adderBoxes[i - 1] = Num(f.CategoryAdder[i]);
        for (int i = 1; i <= 4; ++i)
            form.*listBoxes[i - 1] = f.SeedListUsed[i];
        form.ComboBox5 = f.SeedListUsed[5];

        const OfficialsDataType& o = d.Officials;
        // The parentheses around o.*b.official are needed, since a plain dot binds tighter than
        // the member pointer operator.
        for (const OfficialBoxes& b : officialBoxes) {
            form.*b.name = (o.*b.official).Name;
            form.*b.number = (o.*b.official).USSANum;
        }
        // Course setters are elements of one array, which a pointer to a data member cannot name.
        form.Edit8 = o.CrsSetter[1].Name;
        form.Edit21 = o.CrsSetter[1].USSANum;
        form.Edit9 = o.CrsSetter[2].Name;
        form.Edit22 = o.CrsSetter[2].USSANum;
        // The second box of the packet assembler is a phone number with a record field of its own,
        // so this official's USSANum is neither shown nor read.
        form.Edit13 = o.PacketAssembler.Name;
        form.Edit26 = o.PacketAssemblerPhone;
    }
    LOG_CATCH("DORODaz", 7107)
}

// The closing SaveDefaults takes no record, so edits reach the file only when d is the record
// returned by Defaults(). Fields copied before an exception stay in d.
void ReadDefaultsFromForm(DefaultsType& d, const DefaultsFormValues& form)
{
    try {
        HeaderDataType& h = d.Header;
        h.GoverningBody = form.Edit42;
        h.LGB = form.Edit43;
        h.Country = form.Edit44;
        h.State = form.Edit45;
        h.Division = form.Edit46;
        h.ClubName = form.Edit47;
        h.SkiAreaName = form.Edit48;
        h.TimingEquipment = form.ComboBox6;

        FFactorsDataType& f = d.FFactors;
        for (int i = 1; i <= 6; ++i) {
            // An emptied box is stored as 0 and shows as "0" the next time. Beyond the int32_t
            // limits there is no range check, so "-5" is stored as typed.
            f.FNumber[i] = NumOf(form.*fNumberBoxes[i - 1]);
            f.USSAMaxSeed[i] = NumOf(form.*nationalMaxBoxes[i - 1]);
            f.FISMaxSeed[i] = NumOf(form.*fisMaxBoxes[i - 1]);
        }
        for (int i = 1; i <= 3; ++i)
            f.CategoryAdder[i] = NumOf(form.*adderBoxes[i - 1]);
        for (int i = 1; i <= 4; ++i)
            f.SeedListUsed[i] = form.*listBoxes[i - 1];

        OfficialsDataType& o = d.Officials;
        for (const OfficialBoxes& b : officialBoxes) {
            (o.*b.official).Name = form.*b.name;
            (o.*b.official).USSANum = form.*b.number;
        }
        o.CrsSetter[1].Name = form.Edit8;
        o.CrsSetter[1].USSANum = form.Edit21;
        o.CrsSetter[2].Name = form.Edit9;
        o.CrsSetter[2].USSANum = form.Edit22;
        // The window has no boxes for setter 3, so a name left there could be neither seen nor
        // removed by the user.
        o.CrsSetter[3].Name.clear();
        o.CrsSetter[3].USSANum.clear();
        o.PacketAssembler.Name = form.Edit13;
        o.PacketAssemblerPhone = form.Edit26;
    }
    LOG_CATCH("DORODaz", 7108)
    SaveDefaults();
}
