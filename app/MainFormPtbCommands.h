#pragma once
// The Report pop-up's "Reports to Printing Timer" commands: "Start List",
// "2nd Run Start List" and "Results" for the TAG Heuer PTB 605's printer.

// The three lists the preview window fills.
enum class PtbReportList { StartList, SecondRunStartList, Results };

// The command's entry point (after SortFirst and the range are settled):
// the preview window "Report to PTB - Preview" is created, filled with the
// list of First..Last, shown modally and freed (also after a failure).
// Gives false: the command shows no text preview of its own.
bool RunPtbReport(PtbReportList list, int first, int last, bool sortFirst);
