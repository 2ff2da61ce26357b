#pragma once
// What the EET window shows of one EET set: the texts and visibility of its
// rows, the total and average, and the chosen items. The window builds it;
// the EET report prints from it.

#include <QString>

#include "core/FixedArray.h"

// The grid's thirteen rows top to bottom: references 1..5, missed
// competitors 1..3, references 6..10.
inline constexpr int EETRowCount = 13;

struct EETRowView {
    QString Bib;
    bool BibVisible = false;
    QString StartNumber;
    bool StartNumberVisible = false;
    QString Start, Finish, Elapsed;
    bool StartVisible = false, FinishVisible = false, ElapsedVisible = false;
    // Reference rows: the electronic time and the difference.
    QString Electronic;
    bool ElectronicVisible = false;
    QString Difference;
    bool DifferenceNegative = false;
    // Missed rows: the EET and whether it stands in the run.
    QString EET;
    QString Status;
    bool RowVisible = true;  // a whole missed row
};

struct EETWindowView {
    int RunItems = 2;  // "1", "2" and, in a three-run slalom, "3"
    // Item indexes to select; -1 for none.
    int NumEETsIndex = -1, RunIndex = -1, SourceIndex = -1, InputDataIndex = -1, EETTypeIndex = -1;
    FixedArray<EETRowView, EETRowCount> Rows;
    QString Total, Average;
    bool TotalNegative = false, AverageNegative = false;
    bool ApplyEnabled = false;
    QString ApplyCaption;
    bool BasedOnVisible = false;
    bool HintsVisible = false;
    bool ReferenceBibsVisible = false;
    bool StartHeadingVisible = false, FinishHeadingVisible = false, ElapsedHeadingVisible = false;
    QString ElectronicHeading;
    bool ElapsedEditable = false;
    bool NoteVisible = false;
};
