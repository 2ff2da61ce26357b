/*
 * Swaps fixed English report texts for French ones by exact lookup in two constant tables.
 * Language returns its argument when the report language is not French; otherwise it tries the
 * graphic table through LanguageGraphics where that applies, then the report table, and falls back
 * to the English text. LanguageGraphics can also be called alone and changes its argument in
 * place. Nothing is cached here: language and report mode are asked for again at each call. A text
 * without an entry prints in English, so changing an English wording in a report means changing
 * its key as well.
 */
#include "reports/ReportWording.h"

#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/RaceState.h"
#include "reports/GraphicReportModel.h"

namespace {
// Both pointers refer to string literals, which live as long as the program, so Lookup can hand
// out the French text without copying it. An entry whose two texts are equal, such as SLALOM,
// still counts as found; in the graphic table it ends the search before the report table is tried.
struct WordingPair {
    const char16_t* English;
    const char16_t* French;
};

// The report table, in its order (the first matching key wins).
constexpr WordingPair ReportTable[] = {
    {u"DOWNHILL", u"DESCENTE"},
    {u"SLALOM", u"SLALOM"},
    {u"GIANT SLALOM", u"SLALOM GÉANT"},
    {u"SUPER G", u"SUPER G"},
    {u"ALPINE COMBINED", u"SUPERCOMBINÉ"},
    {u"MEN", u"MASCULIN"},
    {u"LADIES", u"FÉMININ"},
    {u"WOMEN", u"FÉMININ"},
    {u"TECHNICAL DATA", u"DONNÉES TECHNIQUES"},
    {u"TD", u"DT"},
    {u"REFEREE", u"ARBITRE"},
    {u"CHIEF OF RACE", u"DIR. D'ÉPREUVE"},
    {u"COURSE", u"PISTE"},
    {u"START", u"DÉPART"},
    {u"FINISH", u"ARRIVÉE"},
    {u"VERTICAL DROP", u"DÉNIVELLATION"},
    {u"1st RUN", u"1e MANCHE"},
    {u"2nd RUN", u"2e MANCHE"},
    {u"GATES/DIR CHANGES", u"PORTES/VIRAGES"},
    {u"START TIME", u"HEURE DE DÉBUT"},
    {u"WEATHER", u"MÉTÉO"},
    {u"SNOW", u"NEIGE"},
    {u"S", u"D"},
    {u"F", u"A"},
    {u"UNOFFICIAL PENALTY", u"PÉNALITÉ PROVISOIRE"},
    {u"OFFICIAL RESULTS", u"RÉSULTATS OFFICIELS"},
    {u"UNOFFICIAL RESULTS", u"RÉSULTATS PROVISOIRES"},
    {u"HOMOLOG.Nr.", u"No HOMOLOGATION"},
    {u" ST", u" ST"},
    {u"CLUB/YR", u" NAT/AN"},
    {u" NAT/YR", u" NAT/AN"},
    {u"COMPETITOR", u"CONCURRENT"},
    {u"competitor", u"concurrent"},
    {u"PL", u"RG"},
    {u"DID NOT START", u"ABSENCES (DNS)"},
    {u"DID NOT FINISH", u"ABANDONS (DNF)"},
    {u"DISQUALIFIED", u"DISQUALIFICATIONS (DSQ)"},
    {u"DID NOT START 1st RUN", u"ABSENTS (DNS) MANCHE 1"},
    {u"DID NOT FINISH 1st RUN", u"ABANDONS (DNF) MANCHE 1"},
    {u"DISQUALIFIED 1st RUN", u"DISQUALIFIÉS MANCHE 1"},
    {u"DID NOT START 2nd RUN", u"ABSENTS (DNS) MANCHE 2"},
    {u"DID NOT FINISH 2nd RUN", u"ABANDONS (DNF) MANCHE 2"},
    {u"DISQUALIFIED 2nd RUN", u"DISQUALIFIÉS MANCHE 2"},
    {u"DID NOT QUALIFY FOR THE SECOND RUN", u"NON QUALIFIÉ POUR LA 2e MANCHE"},
    {u"TECHNICAL DELEGATE", u"DÉLÉGUÉ TECHNIQUE"},
    {u" THE BEST 10 AT FINISH:", u" LES 10 MEILLEURS A L'ARRIVÉE:"},
    {u" THE BEST 5 AT START:", u" LES 5 MEILLEURS AU DÉPART:"},
    {u"TOTALS", u"TOTAUX"},
    {u"(C)  RACE POINTS OF CORRESPONDING COMPETITORS", u"(C)  POINTS DE COURSES DES CONCURRENTS CORRESPONDANTS"},
    {u"CALCULATED PENALTY ", u"PÉNALITÉ CALCULÉE  "},
    {u"ROUNDED", u"ARRONDI"},
    {u"PENALTY APPLIED:   ", u"PÉNALITÉ APPLIQUÉE:"},
    {u"      ST   BIB  COMPETITOR-----------------------------                 ", u"    Séq.    No  CONCURRENT-----------------------------                 "},
    {u"      NO    NO  SURNAME+NAME                CLS  NAT/CLUB /YR            ", u"  DÉPART   BIB  NOM et PRÉNOM              NIV   NAT/CLUB /AN             "},
    {u"      NO    NO  SURNAME+NAME                CLS  NAT/YR                  ", u"  DÉPART   BIB  NOM et PRÉNOM              NIV   NAT/AN                   "},
    {u"      NO    NO  SURNAME+NAME                        NAT/CLUB             ", u"  DÉPART   BIB  NOM et PRÉNOM                       NAT/CLUB              "},
    {u"      NO    NO  SURNAME+NAME                        NAT                  ", u"  DÉPART   BIB  NOM et PRÉNOM                       NAT                   "},
    {u"  SEED", u"ORDRE DE"},
    {u"ORDRE DE", u"ORDRE DE"},
    {u"START LIST", u"LISTE DE DÉPART"},
    {u"START LIST - 1st RUN", u"LISTE DE DÉPART - 1ere MANCHE"},
    {u"LISTE DE DÉPART - 1ere MANCHE", u"LISTE DE DÉPART - 1ere MANCHE"},
    {u"START LIST - 2nd RUN", u"LISTE DE DÉPART - 2e MANCHE"},
    {u"LISTE DE DÉPART - 2e MANCHE", u"LISTE DE DÉPART - 2e MANCHE"},
    {u"SURNAME+NAME  ", u"NOM et PRÉNOM "},
    {u"TIME    TIME   TOTAL    RACE", u" 1e      2e    TEMPS  POINTS"},
    {u"1stRUN  2ndRUN    TIME  POINTS", u"MANCHE  MANCHE   TOTAL  COURSE"},
    {u" ST  BIB  COMPETITOR------------------------------    TIME      TIME        TOTAL", u"Séq.  No  CONCURRENT------------------------------     1e        2e         TEMPS"},
    {u" NO   NO  SURNAME+NAME                 CLS  NAT/YR   1st RUN   2nd RUN       TIME", u"DÉP  BIB  NOM et PRÉNOM                NIV  NAT/AN   MANCHE    MANCHE       TOTAL"},
    {u"ASSISTANT REF", u"ARBITRE-ADJOINT"},
    {u"LENGTH", u"LONGUEUR"},
    {u"CATEGORY ADDER", u"ADDITIF DE CATÉGORIE"},
    {u"CORRECTION VALUE", u"VALEUR DE CORRECTION"},
    {u"NUMBER OF GATES", u"PORTES"},
    {u"NAT/CLUB        FINAL      RACE", u"NAT/CLUB        TEMPS      RACE"},
    {u"FINAL", u"TEMPS"},
    {u"      TIME", u"     FINAL"},
    {u"     CODE    COMPETITOR", u"     CODE    CONCURRENT"},
    {u" NAT/CLUB        FINAL      RACE", u" NAT/CLUB        TEMPS     POINTS"},
    {u"TIME    POINTS", u"FINAL   COURSE"},
    {u"COURSE SETTER", u"TRACEUR"},
    {u"FORERUNNERS", u"OUVREURS"},
};

// The graphic table, in its order.
constexpr WordingPair GraphicTable[] = {
    {u"Name", u"Nom"},
    {u"DOWNHILL", u"DESCENTE"},
    {u"SLALOM", u"SLALOM"},
    {u"GIANT SLALOM", u"SLALOM GÉANT"},
    {u"SUPER-G", u"SUPER-G"},
    {u"ALPINE COMBINED", u"COMBINÉ ALPIN"},
    {u"2 RUN DOWNHILL", u"DH - 2 MANCHES"},
    {u"1 RUN GIANT SLALOM", u"SL GÉANT - 1 MANCHE"},
    {u"Saturday", u"Samedi"},
    {u"Sunday", u"Dimanche"},
    {u"Monday", u"Lundi"},
    {u"Tuesday", u"Mardi"},
    {u"Wednesday", u"Mercredi"},
    {u"Thursday", u"Jeudi"},
    {u"Friday", u"Vendredi"},
    {u"FIS Code", u"Code FIS"},
    {u"FIS Points", u"Points FIS"},
    {u"Seed Points", u"Points"},
    {u"at", u"à"},
    {u"Timing", u"Chronométrage"},
    {u"Forerunners", u"Ouvreurs"},
    {u"Run", u"Manche"},
    {u"Run 1:", u"Manche 1:"},
    {u"Run 2:", u"Manche 2:"},
    {u"Conditions on course", u"Conditions de parcours"},
    {u"Legend:", u"Légende:"},
    {u"Snow:", u"Surface:"},
    {u"Temperature - Start:", u"Température au depart:"},
    {u"Temperature - Finish:", u"Température à l’arrivée:"},
    {u"Technical Delegate:", u"Délégué(e) technique:"},
    {u"YB", u"AN"},
    {u"POINTS LIST", u"LISTE DE POINTS"},
    {u"St #", u"Ord"},
    {u"Bib", u"Dos"},
    {u"RUN 1", u"MANCHE 1"},
    {u"Start Time", u"Heure de début"},
    {u"Race Information Run 1", u"Informations Manche 1"},
    {u"Number of Competitors:", u"Nombre de compétiteurs:"},
    {u"Number of NOCs:", u"Nombre de NOC:"},
    {u"ST #", u"ORD"},
    {u"Start Number", u"N° Départ"},
    {u"Year of Birth", u"Année Naiss."},
    {u"Data Processing by", u"Données traitées par"},
    {u"Technical Delegate", u"Délégué technique"},
    {u"Referee", u"Arbitre"},
    {u"Chief of Race", u"Directeur d'épreuve"},
    {u"Course Name", u"Piste"},
    {u"Start Altitude", u"Altitude au départ"},
    {u"Finish Altitude", u"Altitude à l’arrivée"},
    {u"Vertical Drop", u"Dénivelé"},
    {u"Course Setter", u"Traceur"},
    {u"Gates/Turning Gates", u"Portes/Virages"},
    {u"Homologation Number", u"Homologation"},
    {u"Include Club/Quota", u"Inclure Club/Quota"},
    {u"Technical Data", u"Données techniques"},
    {u"Race Information Run 2", u"Informations Manche 2"},
    {u"CONDENSED START LIST", u"LISTE DE DÉPART CONDENSÉE"},
    {u"RUN 2", u"MANCHE 2"},
    {u"RUN 3", u"MANCHE 3"},
    {u"Race Information Run 3", u"Informations Manche 3"},
    {u"Run 1 + 2", u"Manches 1 + 2"},
    {u"3rd Run", u"Manche 3"},
    {u"Combined", u"Total"},
    {u"1st Run", u"Manche 1"},
    {u"Run 3:", u"Manche 3:"},
    {u"ST #     Start Number          YB     Year of Birth", u"ORD     N° Départ               AN     Année Naiss."},
    {u"UNOFFICIAL RESULTS - 1st Run", u"RÉSULTATS NON OFFICIELS Manche 1"},
    {u"WEATHER:", u"MÉTÉO:"},
    {u"SNOW:", u"NEIGE:"},
    {u"TEMP. S:", u"TEMP. D:"},
    {u"Rank", u"Rang"},
    {u"Time", u"Heure"},
    {u"Diff.", u"Écart"},
    {u"YB     Year of Birth", u"AN    Année Naiss."},
    {u"NOT PERMITTED TO START RUN 1", u"INTERDICTIONS DE DÉPART (NPS) MANCHE 1"},
    {u"NOT PERMITTED TO START RUN 2", u"INTERDICTIONS DE DÉPART (NPS) MANCHE 2"},
    {u"NOT PERMITTED TO START RUN 3", u"INTERDICTIONS DE DÉPART (NPS) MANCHE 3"},
    {u"NOT PERMITTED TO START 3rd RUN", u"INTERDICTIONS DE DÉPART (NPS) MANCHE 3"},
    {u"DID NOT START RUN 3", u"ABSENCES (DNS) MANCHE 3"},
    {u"DID NOT START 3rd RUN", u"ABSENCES (DNS) MANCHE 3"},
    {u"DID NOT FINISH RUN 3", u"ABANDONS (DNF) MANCHE 3"},
    {u"DID NOT FINISH 3rd RUN", u"ABANDONS (DNF) MANCHE 3"},
    {u"DISQUALIFIED RUN 3", u"DISQUALIFICATIONS (DSQ) MANCHE 3"},
    {u"DISQUALIFIED 3rd RUN", u"DISQUALIFICATIONS (DSQ) MANCHE 3"},
    {u"DID NOT QUALIFY FOR RUN 3", u"NON QUALIFIÉS POUR LA MANCHE 3"},
    {u"DID NOT START RUN 1", u"ABSENCES (DNS) MANCHE 1"},
    {u"DID NOT START 1st RUN", u"ABSENCES (DNS) MANCHE 1"},
    {u"DID NOT FINISH RUN 1", u"ABANDONS (DNF) MANCHE 1"},
    {u"DID NOT FINISH 1st RUN", u"ABANDONS (DNF) MANCHE 1"},
    {u"DISQUALIFIED RUN 1", u"DISQUALIFICATIONS (DSQ) MANCHE 1"},
    {u"DISQUALIFIED 1st RUN", u"DISQUALIFICATIONS (DSQ) MANCHE 1"},
    {u"PENALTY CALCULATION", u"CALCUL DE LA PÉNALITÉ"},
    {u"Best 5", u"5 Meilleurs"},
    {u"Race Points", u"Pts de course"},
    {u"UNOFFICIAL RESULTS - 2nd Run", u"RÉSULTATS NON OFFICIELS Manche 2"},
    {u"DID NOT START RUN 2", u"ABSENCES (DNS) MANCHE 2"},
    {u"DID NOT START 2nd RUN", u"ABSENCES (DNS) MANCHE 2"},
    {u"DID NOT FINISH RUN 2", u"ABANDONS (DNF) MANCHE 2"},
    {u"DID NOT FINISH 2nd RUN", u"ABANDONS (DNF) MANCHE 2"},
    {u"DISQUALIFIED RUN 2", u"DISQUALIFICATIONS (DSQ) MANCHE 2"},
    {u"DISQUALIFIED 2nd RUN", u"DISQUALIFICATIONS (DSQ) MANCHE 2"},
    {u"Downhill", u"Descente"},
    {u"Assistant Referee", u"Arbitre assistant"},
    {u"Race Information", u"Informations"},
    {u"Course Length", u"Distance"},
    {u"Applied Penalty", u"Pénalité appliquée"},
    {u"Giant Slalom", u"Slalom Géant"},
    {u"FIS List #", u"Liste FIS #"},
    {u"Run 1", u"Manche 1"},
    {u"Run 2", u"Manche 2"},
    {u"NOT PERMITTED TO START 1st RUN", u"INTERDICTIONS DE DÉPART (NPS) MANCHE 1"},
    {u"NOT PERMITTED TO START 2nd RUN", u"INTERDICTIONS DE DÉPART (NPS) MANCHE 2"},
    {u"Class", u"Classe"},
    {u"NOT PERMITTED TO START", u"INTERDICTIONS DE DÉPART (NPS)"},
    {u"Alpine Combined", u"Combiné Alpin"},
    {u"COURSE LENGTH", u"LONGUEUR"},
    {u"Created", u"Créé"},
    {u"Best 10 at Finish", u"Les 10 meilleurs à l’arrivée"},
    {u"Best 5 at Start", u"Les 5 meilleurs au départ"},
    {u"TOTALS", u"TOTAUX"},
    {u"Points of Best 5 at Start (B)", u"Points des 5 meilleurs ayant pris le depart (B)"},
    {u"Points of Best 5 at Finish in Top 10 (A)", u"Points des 5 meilleurs parmi les 10 premiers (A)"},
    {u"Race Points of Corresponding Competitors (C)", u"Points de course de ces concurrents (C)"},
    {u"Calculated Penalty (A+B-C) : 10 =>", u"Pénalité calculée (A+B-C) : 10 =>"},
    {u"Rounded", u"Arrondi"},
    {u"Category Adder", u"Additif de catégorie"},
    {u"Correction Value (Z)", u"Valeur de correction (Z)"},
    {u"Calculated Penalty", u"Pénalité calculée"},
    {u"Penalty Applied", u"Pénalité appliquée"},
};

// Taking the table as an array reference lets the compiler supply its length N, so one search
// serves both tables and entries can be added without a count to maintain. A plain pointer would
// lose the length, and the range loop would not compile.
template <std::size_t N>
const char16_t* Lookup(const WordingPair (&table)[N], const QString& s)
{
    // Whole strings are compared, so a short key such as "S" cannot catch "SNOW", and order
    // matters only where a key stands twice. Blanks count too: the report table has " ST" with its
    // leading blank, and "ST" alone is not found there.
    for (const WordingPair& p : table)
        if (s == QStringView(p.English))
            return p.French;
    // Null means no entry. That differs from a found entry whose text is the same in both
    // languages, so callers test the pointer before they build a QString from it.
    return nullptr;
}
}  // namespace

// Asked at each call, so a change of the setting takes effect from the next text on. Every value
// other than 1 means English.
bool ReportInFrench() { return Defaults().ReportLanguage == 1; }

// The result is needed beside the text because a French wording can equal its key: SUPER-G comes
// back as SUPER-G with true. Comparing the text before and after would not tell a match from a
// miss.
bool LanguageGraphics(QString& s)
{
    try {
        // In English the table is not searched, whatever s holds. An empty text has no key and
        // leaves here too.
        if (!ReportInFrench() || s.isEmpty())
            return false;
        if (const char16_t* fr = Lookup(GraphicTable, s)) {
            // s is overwritten only once a match is in hand, so a false result leaves the caller's
            // text whole. fromUtf16 reads up to the closing null of the literal and makes a copy
            // of its own.
            s = QString::fromUtf16(fr);
            return true;
        }
    }
    // A failure is logged and then answered like a missing entry; the false below sends Language
    // on to the report table.
    LOG_CATCH("Print", 101)
    return false;
}

// The same key can have two wordings. In French, ALPINE COMBINED gives COMBINÉ ALPIN in a graphic
// report or a three-run slalom, but SUPERCOMBINÉ in the text report of another race. SUPER G,
// written without a hyphen, is no key of the graphic table and is always answered by the report
// table.
QString Language(const QString& s)
{
    try {
        // Tested first, so English reports skip both searches. LanguageGraphics repeats the test
        // because it can be called on its own.
        if (!ReportInFrench())
            return s;
        // A three-run slalom uses the graphic table even in a text report: titles such as DID NOT
        // START RUN 3 have their French only there.
        if (DoingGraphicsReport() || IsThreeRunSlalom()) {
            // LanguageGraphics writes into its argument and s is const, so it works on a copy. On
            // false the copy is dropped and s itself is looked up below.
            QString g = s;
            if (LanguageGraphics(g))
                return g;
        }
        // The second choice after the graphic table, and the only one otherwise. Rank, for
        // example, is a key of the graphic table alone, so the text report of a two-run race
        // prints it in English.
        if (const char16_t* fr = Lookup(ReportTable, s))
            return QString::fromUtf16(fr);
    }
    // After a failure the text still goes out, in English; the problem is logged and does not stop
    // the report.
    LOG_CATCH("Print", 102)
    return s;
}
