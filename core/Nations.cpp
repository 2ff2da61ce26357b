/*
 * Looks up nation codes in a fixed table, and works out folder locations from environment
 * variables and the data folder. The two OneDrive readers feed IsOneDriveFolder, which compares
 * text only and does not look at the disk. Each function wraps its work in a try block closed by
 * LOG_CATCH and has a plain fallback behind it: the name itself, an empty text or false. Nothing
 * is cached between calls.
 */
#include "core/Nations.h"

#include <iterator>

#include "core/DataFolder.h"
#include "core/ErrorLog.h"
#include "core/Paths.h"

namespace {
// Passed to each LOG_CATCH below together with a number that differs per function, so an entry can
// be traced to the function it came from.
const QString unit = QStringLiteral("DORODaz");

// Plain character pointers let the whole table be a compile-time constant. Both texts are read as
// Latin-1 in NationCodeFromName, so a name with an accent stored as UTF-8 would never match; keep
// the entries in ASCII.
struct NationRow {
    const char* name;
    const char* code;
};

// USA and Canada first, then the rest in alphabetical order of the name; the
// search takes the first equal name.
constexpr NationRow nations[] = {
    {"USA", "USA"},
    {"Canada", "CAN"},
    {"Afghanistan", "AFG"},
    {"Albania", "ALB"},
    {"Algeria", "ALG"},
    {"Andorra", "AND"},
    {"Angola", "ANG"},
    {"Antigua and Barbuda", "ANT"},
    {"Argentina", "ARG"},
    {"Armenia", "ARM"},
    {"Australia", "AUS"},
    {"Austria", "AUT"},
    {"Azerbaijan", "AZE"},
    {"Bahamas", "BAH"},
    {"Bahrain", "BRN"},
    {"Bangladesh", "BAN"},
    {"Barbados", "BAR"},
    {"Belarus", "BLR"},
    {"Belgium", "BEL"},
    {"Belize", "BIZ"},
    {"Benin", "BEN"},
    {"Bhutan", "BHU"},
    {"Bolivia", "BOL"},
    {"Bosnia and Herzegovina", "BIH"},
    {"Botswana", "BOT"},
    {"Brazil", "BRA"},
    {"Brunei", "BRU"},
    {"Bulgaria", "BUL"},
    {"Burkina Faso", "BUR"},
    {"Burundi", "BDI"},
    {"Cabo Verde", "CPV"},
    {"Cambodia", "CAM"},
    {"Cameroon", "CMR"},
    {"Central African Republic", "CAF"},
    {"Chad", "CHA"},
    {"Chile", "CHI"},
    {"China", "CHN"},
    {"Colombia", "COL"},
    {"Comoros", "COM"},
    {"Congo, Democratic Republic of the", "COD"},
    {"Congo, Republic of the", "CGO"},
    {"Costa Rica", "CRC"},
    {"Croatia", "CRO"},
    {"Cuba", "CUB"},
    {"Cyprus", "CYP"},
    {"Czech Republic", "CZE"},
    {"Denmark", "DEN"},
    {"Djibouti", "DJI"},
    {"Dominica", "DMA"},
    {"Dominican Republic", "DOM"},
    {"East Timor (Timor-Leste)", "TLS"},
    {"Ecuador", "ECU"},
    {"Egypt", "EGY"},
    {"El Salvador", "ESA"},
    {"England", "ENG"},
    {"Equatorial Guinea", "GEQ"},
    {"Eritrea", "ERI"},
    {"Estonia", "EST"},
    {"Eswatini", "SWZ"},
    {"Ethiopia", "ETH"},
    {"Fiji", "FIJ"},
    {"Finland", "FIN"},
    {"France", "FRA"},
    {"Gabon", "GAB"},
    {"Gambia", "GAM"},
    {"Georgia", "GEO"},
    {"Germany", "GER"},
    {"Ghana", "GHA"},
    {"Greece", "GRE"},
    {"Grenada", "GRN"},
    {"Guatemala", "GUA"},
    {"Guinea", "GUI"},
    {"Guinea-Bissau", "GBS"},
    {"Guyana", "GUY"},
    {"Haiti", "HAI"},
    {"Honduras", "HON"},
    {"Hungary", "HUN"},
    {"Iceland", "ISL"},
    {"India", "IND"},
    {"Indonesia", "INA"},
    {"Iran", "IRI"},
    {"Iraq", "IRQ"},
    {"Ireland", "IRL"},
    {"Israel", "ISR"},
    {"Italy", "ITA"},
    {"Ivory Coast", "CIV"},
    {"Jamaica", "JAM"},
    {"Japan", "JPN"},
    {"Jordan", "JOR"},
    {"Kazakhstan", "KAZ"},
    {"Kenya", "KEN"},
    {"Kiribati", "KIR"},
    {"Korea, North", "PRK"},
    {"Korea, South", "KOR"},
    {"Kosovo", "KOS"},
    {"Kuwait", "KUW"},
    {"Kyrgyzstan", "KGZ"},
    {"Laos", "LAO"},
    {"Latvia", "LAT"},
    {"Lebanon", "LIB"},
    {"Lesotho", "LES"},
    {"Liberia", "LBR"},
    {"Libya", "LBA"},
    {"Liechtenstein", "LIE"},
    {"Lithuania", "LTU"},
    {"Luxembourg", "LUX"},
    {"Madagascar", "MAD"},
    {"Malawi", "MAW"},
    {"Malaysia", "MAS"},
    {"Maldives", "MDV"},
    {"Mali", "MLI"},
    {"Malta", "MLT"},
    {"Marshall Islands", "MHL"},
    {"Mauritania", "MTN"},
    {"Mauritius", "MRI"},
    {"Mexico", "MEX"},
    {"Micronesia", "FSM"},
    {"Moldova", "MDA"},
    {"Monaco", "MON"},
    {"Mongolia", "MGL"},
    {"Montenegro", "MNE"},
    {"Morocco", "MAR"},
    {"Mozambique", "MOZ"},
    {"Myanmar", "MYA"},
    {"Namibia", "NAM"},
    {"Nauru", "NRU"},
    {"Nepal", "NEP"},
    {"Netherlands", "NED"},
    {"New Zealand", "NZL"},
    {"Nicaragua", "NCA"},
    {"Niger", "NIG"},
    {"Nigeria", "NGR"},
    {"North Macedonia", "MKD"},
    {"Northern Ireland", "NIR"},
    {"Norway", "NOR"},
    {"Oman", "OMA"},
    {"Pakistan", "PAK"},
    {"Palau", "PLW"},
    {"Palestine", "PLE"},
    {"Panama", "PAN"},
    {"Papua New Guinea", "PNG"},
    {"Paraguay", "PAR"},
    {"Peru", "PER"},
    {"Philippines", "PHI"},
    {"Poland", "POL"},
    {"Portugal", "POR"},
    {"Qatar", "QAT"},
    {"Romania", "ROU"},
    {"Russia", "RUS"},
    {"Rwanda", "RWA"},
    {"Saint Kitts and Nevis", "SKN"},
    {"Saint Lucia", "LCA"},
    {"Saint Vincent and the Grenadines", "VIN"},
    {"Samoa", "SAM"},
    {"San Marino", "SMR"},
    {"Sao Tome and Principe", "STP"},
    {"Saudi Arabia", "KSA"},
    {"Scotland", "SCO"},
    {"Senegal", "SEN"},
    {"Serbia", "SRB"},
    {"Seychelles", "SEY"},
    {"Sierra Leone", "SLE"},
    {"Singapore", "SIN"},
    {"Slovakia", "SVK"},
    {"Slovenia", "SLO"},
    {"Solomon Islands", "SOL"},
    {"Somalia", "SOM"},
    {"South Africa", "RSA"},
    {"South Sudan", "SSD"},
    {"Spain", "ESP"},
    {"Sri Lanka", "SRI"},
    {"Sudan", "SUD"},
    {"Suriname", "SUR"},
    {"Sweden", "SWE"},
    {"Switzerland", "SUI"},
    {"Syria", "SYR"},
    {"Taiwan", "TPE"},
    {"Tajikistan", "TJK"},
    {"Tanzania", "TAN"},
    {"Thailand", "THA"},
    {"Togo", "TOG"},
    {"Tonga", "TGA"},
    {"Trinidad and Tobago", "TTO"},
    {"Tunisia", "TUN"},
    {"Turkey", "TUR"},
    {"Turkmenistan", "TKM"},
    {"Tuvalu", "TUV"},
    {"Uganda", "UGA"},
    {"Ukraine", "UKR"},
    {"United Arab Emirates", "UAE"},
    {"United Kingdom", "GBR"},
    {"Uruguay", "URU"},
    {"Uzbekistan", "UZB"},
    {"Vanuatu", "VAN"},
    {"Vatican City", "VAT"},
    {"Venezuela", "VEN"},
    {"Vietnam", "VIE"},
    {"Yemen", "YEM"},
    {"Zambia", "ZAM"},
    {"Zimbabwe", "ZIM"},
};
// Stops the build when a row is added or lost by accident; a deliberate change to the table must
// change this count too.
static_assert(std::size(nations) == 200);
}  // namespace

// A caller cannot tell a found code from an unknown name by the result alone, and the result need
// not have three letters: "Canada" gives "CAN", but "canada" comes back as "canada". A text that
// is already a code, such as "CAN", passes through unchanged, and so does an empty name.
QString NationCodeFromName(const QString& name)
{
    try {
        // A plain search from the top, at most 200 comparisons, so the table's order does not
        // matter for finding a name as long as the names are unique.
        for (const NationRow& row : nations)
            if (name == QLatin1String(row.name))
                return QLatin1String(row.code);
    }
    // The macro supplies the handler that the try block needs. Execution that continues behind it
    // reaches the same return as a name without a row.
    LOG_CATCH(unit, 6801)
    return name;
}

// Reads the environment anew on each call. A variable that is unset and one that is set to nothing
// both give an empty text, which IsOneDriveFolder takes as "no such folder".
QString OneDriveFolder()
{
    try {
        return qEnvironmentVariable("OneDrive");
    }
    LOG_CATCH(unit, 6802)
    return QString();
}

QString OneDriveCommercialFolder()
{
    try {
        return qEnvironmentVariable("OneDriveCommercial");
    }
    LOG_CATCH(unit, 6803)
    return QString();
}

// Tries the personal folder first and the commercial one only when that does not match. With the
// variable at "C:\OneDrive", the folder "c:\onedrive\Races" counts, and so does the OneDrive
// folder itself.
bool IsOneDriveFolder(const QString& folder)
{
    try {
        const QString personal = OneDriveFolder();
        // The empty test is essential: every text starts with the empty text, so without it any
        // folder would count as OneDrive on a computer where the variable is not set.
        if (!personal.isEmpty() && folder.startsWith(personal, Qt::CaseInsensitive))
            return true;
        const QString commercial = OneDriveCommercialFolder();
        // Needs its own empty test for the same reason, since either variable can be set without
        // the other.
        if (!commercial.isEmpty() && folder.startsWith(commercial, Qt::CaseInsensitive))
            return true;
    }
    LOG_CATCH(unit, 6804)
    return false;
}

// Only builds the path; nothing here creates the folder or checks that it exists, so a caller must
// be ready for a missing folder as well as for the empty text returned after a failure.
QString DigitalScoreboardLogosFolder()
{
    try {
        // JoinPath puts exactly one separator between the two parts, whether or not the data path
        // already ends with one.
        return JoinPath(DataPath(), QStringLiteral("Digital Scoreboard Logos"));
    }
    LOG_CATCH(unit, 6805)
    return QString();
}
