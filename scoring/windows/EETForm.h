#pragma once
// "EET (Electronic Equivalent Time)": the modal editor of one EET set of the
// current race half. The official chooses the set-up, types the bibs of the
// missed competitors and of ten reference competitors and their backup
// times, sees the differences, the average and the EETs, and applies the
// EETs to the missed competitors' runs.
//
// Everything typed is stored in the race as soon as its box is left: choices
// and bibs in NonComp.EETData[EETnum], backup times in the named competitor's
// run EETrun + 1 (Alt1* for hand times, Alt2* for System B). There is no undo;
// OK only closes the window.
//
// The window is thin: the storage rules, the application and everything the
// window shows (texts, colours, visibility, captions) are plain functions
// below, which tests call without a display.
//
// Handlers catch and log (unit "EET") and leave the window as it was.

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

#include "core/FixedArray.h"
#include "core/RaceRecords.h"
#include "scoring/EETWindowView.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// ---------------------------------------------------------------- rows
// The grid's thirteen rows (EETRowCount) top to bottom: references 1..5
// (kind "GOOD"), missed competitors 1..3 (kind "EET"), references 6..10.
QString EETRowKind(int row);
// The reference number 1..10 or the missed number 1..3 of a row.
int EETRowNumber(int row);
// The row of a kind and number; ERangeError for another.
int EETRowOf(const QString& kind, int number);

// ---------------------------------------------------------------- storage rules

// The missed slots the window shows for NumEETs: slot 2 always, slot 1 for
// NumEETs 1 or more, slot 3 for NumEETs 2.
bool EETMissedSlotShown(int numEETs, int slot);

// The missed bibs the chosen number needs are entered: EETComp[2] for one,
// EETComp[1] and [2] for two, all three for three.
bool MissedBibsComplete(const EETDataType& set);

// The choice groups of the window, stored as their item index.
enum class EETChoice { NumEETs, Run, Source, InputData, Type };
// Stores a clicked item of set EETnum. A run the race does not have is not
// stored. False when nothing was stored.
bool StoreEETChoice(int EETnum, EETChoice choice, int index);

// A bib typed into row (kind, number) of set EETnum, trimmed. An empty text
// or the bib of a competitor of the current half is stored; any other text
// shows the error "<bib>\r\rBib Not Found" and the stored bib stays. False
// when nothing was stored.
bool SetEETBib(int EETnum, const QString& kind, int number, const QString& text);

// A backup time typed into row (kind, number), field 1 start, 2 finish, 3
// elapsed: stored in the chosen source of run EETrun + 1 of the competitor
// the row's stored bib names (nothing without one). An empty text clears the
// value; a text that is no time keeps the stored value (the parser has shown
// its warning). False when nothing was stored.
bool SetEETTime(int EETnum, const QString& kind, int field, int number, const QString& text);

// The source text of the audit line of an applied EET.
QString EETAuditSource(int eetType, int slot, int EETnum);

// Applies the EETs of set EETnum to the missed competitors the window shows
// (see EETMissedSlotShown) that have an EET: an elapsed-time EET becomes the
// run's time (a run without a start starts at 1 µs) with status 1; a start
// or finish EET becomes the run's start or finish time of day, and the
// status 1 with both times, 2 with a start only, else unchanged. Each run is
// marked FromEET, gets an audit line and the competitor is stamped changed.
// The number of competitors changed.
int ApplyEETs(int EETnum);

// ---------------------------------------------------------------- what the window shows

// Calculates set EETnum (CalcEET) and describes the whole window from the
// race and the result.
EETWindowView BuildEETWindowView(int EETnum);

// The window's "Print": prints set EETnum as the window shows it and shows
// the text preview. The program installs it (the report and its preview
// window sit above the window's library); until then "Print" logs an error.
std::function<void(int EETnum, const EETWindowView& view)>& EETPrintSeam();

// The help text of "How to Enter Times Quickly".
QString EETHelpText();

// ---------------------------------------------------------------- the window

class TEETForm : public QDialog {
    Q_OBJECT

public:
    explicit TEETForm(QWidget* parent = nullptr);

    // The set shown (1..10), set before the window is shown.
    int EETnum = 1;

    int ShowModal();

    // Run items by the race, then RefreshEETWindow.
    void FormShow();
    void RefreshEETWindow();

    // Leaving bib box or time box (field 1 start, 2 finish, 3 elapsed) of
    // row 1..13. A box that was not typed into since the last refresh
    // stores nothing.
    void BibExit(int row);
    void TimeExit(int row, int field);

    void ApplyButtonClick();
    void SpeedButton1Click();
    void SpeedButton22Click();

    QGroupBox* NumEETsBox = nullptr;
    QGroupBox* RunBox = nullptr;
    QGroupBox* SourceBox = nullptr;
    QGroupBox* InputDataBox = nullptr;
    QGroupBox* EETTypeBox = nullptr;
    QButtonGroup* NumEETsRadio = nullptr;
    QButtonGroup* RunRadio = nullptr;
    QButtonGroup* SourceRadio = nullptr;
    QButtonGroup* InputDataRadio = nullptr;
    QButtonGroup* EETTypeRadio = nullptr;

    FixedArray<QLineEdit*, EETRowCount> BibEdit;
    FixedArray<QLabel*, EETRowCount> StartNumberLabel;
    FixedArray<QLineEdit*, EETRowCount> StartEdit;
    FixedArray<QLineEdit*, EETRowCount> FinishEdit;
    FixedArray<QLineEdit*, EETRowCount> ElapsedEdit;
    // Reference rows: electronic box and difference; missed rows: EET and
    // status (indexed by row, unused entries are nullptr).
    FixedArray<QLineEdit*, EETRowCount> ElectronicEdit;
    FixedArray<QLabel*, EETRowCount> DifferenceLabel;
    FixedArray<QLabel*, EETRowCount> EETLabel;
    FixedArray<QLabel*, EETRowCount> StatusLabel;

    QLabel* StartHeading = nullptr;
    QLabel* FinishHeading = nullptr;
    QLabel* ElapsedHeading = nullptr;
    QLabel* ElectronicHeading = nullptr;
    QLabel* TotalLabel = nullptr;
    QLabel* AverageLabel = nullptr;
    QLabel* Hint1Label = nullptr;
    QLabel* Hint2Label = nullptr;
    QLabel* NoteLabel = nullptr;
    QPushButton* ApplyButton = nullptr;
    QPushButton* SpeedButton1 = nullptr;   // "Print"
    QPushButton* SpeedButton22 = nullptr;  // "How to Enter Times Quickly"
    QPushButton* OKButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choiceClicked(EETChoice choice, int index);
    void showView(const EETWindowView& view);
    bool refreshing_ = false;
    EETWindowView shownView_;  // what "Print" prints
};

// The program's EET window, created on first use and kept until exit.
TEETForm* EETForm();
