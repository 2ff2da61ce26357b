#pragma once
// What the reports read from outside the race store: the main window's
// values (points-list names, the extra report line), the program's version,
// the settings (the live results service's public address), the clock of the
// graphic stamp and the choices of the report dialogs. The windows keep these
// plain values up to date; the report logic never reads a widget.
//
// The dialogs that a report shows in the middle of its work (the report
// options, the condensed options) are reached through the seams below: the
// window shows itself modally, edits the choices and answers true for OK.
// An unset seam is a window that cannot be shown: the report ends as after
// Cancel.

#include <QDateTime>
#include <QString>
#include <functional>

#include "core/FixedArray.h"

// The report options window (TReportOptionsForm): which sections it offers.
struct ReportOptionsWanted {
    bool WantOfficials = false;
    bool WantNumber = false;
    bool WantInclude = false;
    bool WantPenalty = false;
    bool WantClub = false;
    bool WantClubFIS = false;
    bool operator==(const ReportOptionsWanted&) const = default;
};

// Its choices, kept for the run (the window is never reset). The defaults
// are the window's design.
struct ReportOptionsChoices {
    bool OfficialResults = false;       // against "Unofficial"
    bool ClubYearOnResults = false;     // against "Nat/Year on results"
    bool StartNumberOnResults = true;   // against "Bib number on results"
    bool IncludeUSSAResults = true;
    bool IncludeFISResults = true;
    bool ClubOnFIS = false;
    bool IncludePenaltyReport = true;
    bool operator==(const ReportOptionsChoices&) const = default;
};

// The condensed report options window (TCondensedReportOptionsForm).
struct CondensedOptionsChoices {
    bool Class = false;          // CheckBox3
    bool YearOfBirth = false;    // CheckBox4
    bool Team = false;           // CheckBox5 "Team/Area/Nation"
    bool ClubQuota = false;      // CheckBox6
    bool FirstRunResult = true;  // CheckBox8 (ticked and disabled in the design)
    bool SeedPoints = false;     // CheckBox9
    // Whether the window shows "1st Run Result" this time (the first-run
    // list hides it).
    bool FirstRunResultVisible = true;
    bool operator==(const CondensedOptionsChoices&) const = default;
};

// The graphic report window (TPrintGraphicsNewForm) after "Generate Report".
struct GraphicWindowChoices {
    bool Official = false;  // OfficialRadio against UnofficialRadio
    bool IncludeDSQs = false;
    bool IncludeDNFs = false;
    bool IncludeDNSs = false;
    // Whether each Include box shows: a hidden box counts as not ticked.
    bool IncludeDSQsVisible = true;
    bool IncludeDNFsVisible = true;
    bool IncludeDNSsVisible = true;
    bool ZebraStriping = true;
    // The condensed boxes CheckBox1..CheckBox8: Start #, Year of Birth, Club,
    // Nation, Class, 1st Run Result, 1st Run Result with Rank, Seed Points;
    // and whether each shows.
    FixedArray<bool, 8> Condensed;
    FixedArray<bool, 8> CondensedVisible;
    QString CondensedStartListTitle = QStringLiteral("CONDENSED START LIST");
    // "Top (640 x 80)": Display1CheckBox.
    bool TopGraphic = false;
    GraphicWindowChoices()
    {
        for (int i = 1; i <= 8; ++i)
            CondensedVisible[i] = true;
    }
};

// The cross heats rounds window (TBXPrintSelectionForm) after OK: every
// round, or those ticked (1 finals .. 5 pre-qualifier).
struct BXRoundsChoices {
    bool AllRounds = true;
    FixedArray<bool, 5> Round;
    bool Selected(int round) const { return AllRounds || (round >= 1 && round <= 5 && Round[round]); }
};

// The masters second-run options window (TMasters2ndRunOptionsForm), kept
// for the run.
struct Masters2ndRunChoices {
    bool SortFirst = true;   // SortCheckBox
    int DNFRadio = 0;        // 0 end of their class, 1 after all timed, 2 no second run
    bool FullHeader = true;  // FullHeaderCheckBox
    int TimeOrderRadio = 0;  // 0 bibbo reversing the top 5, 1 fastest first, 2 slowest first
    bool operator==(const Masters2ndRunChoices&) const = default;
};

struct ReportContext {
    // The main window's points-list boxes, per sex (1 men, 2 women); until
    // the points lists fill them they are empty and the footer reads "LIST: ".
    FixedArray<QString, 2> NATListName;
    FixedArray<QString, 2> FISListName;
    // The main window's extra-line box (the graphic footer; the text footer
    // reads the header's ExtraLineForReport).
    QString ExtraLine;
    bool ExtraLineVisible = false;
    // The program's version and revision (About window).
    QString VersionNumber;
    QString RevisionNumber;
    // The live results service's public web address (a setting).
    QString PublicWebAddress = QStringLiteral("www.quorvane.com");
    // The clock of the graphic footer's stamp.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    // The main window's technique of a cross-country race (ClassicOrFree):
    // 0 classic, 1 freestyle.
    int ClassicOrFree = 0;
    BXRoundsChoices BXRounds;
    Masters2ndRunChoices Masters2ndRun;

    ReportOptionsChoices ReportOptions;
    CondensedOptionsChoices CondensedOptions;
    GraphicWindowChoices GraphicWindow;

    // Shows the report options window prepared with wanted; true for OK.
    std::function<bool(const ReportOptionsWanted& wanted, ReportOptionsChoices& choices)> ShowReportOptions;
    // Shows the masters second-run options window; true for OK.
    std::function<bool(Masters2ndRunChoices& choices)> ShowMasters2ndRunOptions;
    // Shows the condensed report options window; true for OK.
    std::function<bool(CondensedOptionsChoices& choices)> ShowCondensedOptions;
};
