#pragma once
// The main window's Report button and its pop-up PrintPopUp: built from the
// pop-up's table, every item under its name, an item disabled while its
// report is not part of the program (whatever the layout says) and, in a
// masters race, while it would make the masters report. Also the report
// language commands and the report commands themselves.

#include <QPoint>
#include <QString>

class QMenu;
class TMainForm;

// Builds PrintButton (in the button row, after the Sort button) and
// PrintPopUp once; later calls return the pop-up.
QMenu* CreatePrintPopUp(TMainForm& form);
QMenu* PrintPopUp(const TMainForm& form);

// x = the window's left + the button's left + 8, y = the window's top + 96.
QPoint PrintPopUpPoint(const QPoint& windowTopLeft, const QPoint& buttonTopLeft);
void PrintButtonMouseUp(TMainForm& form);
// The pop-up's opening: every item enabled as its report allows.
void PrintPopUpPopup(TMainForm& form);

// The language item shows Defaults().ReportLanguage: 0 "Report Language
// (English)" with "Change to English" disabled, 1 "(French)" with "Change to
// French" disabled; any other value changes nothing.
void SetReportLanguage(TMainForm& form);
void English1Click(TMainForm& form);
void French1Click(TMainForm& form);

// The command of a pop-up item by its name.
void PrintPopUpItemClick(TMainForm& form, const QString& name);

// "TD Result Audit Report" > "3rd Run" (runs 4) and "All Runs" (runs 0): only
// in a three-run slalom, otherwise nothing.
void AdditionalAuditClick(TMainForm& form, int runs);
