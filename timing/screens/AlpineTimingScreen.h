#pragma once
// The window of an alpine run timed on one course: the start gate, the four
// on course with their intermediate lines, the finishers, the leaders and
// the DNF list, the correction buttons and the settings. It is a thin view
// over a TimingSession: the 100 ms timer ticks the session, the session says
// what to draw again, the rows come from the row builder, and every button,
// key and click is handed to the session. TSingleCourseForm and
// TThreeRunTimingForm are its two flavours.

#include <QDialog>
#include <QPoint>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

#include "timing/screens/logic/TimingRows.h"
#include "timing/screens/logic/TimingSession.h"

class QCheckBox;
class TPopUpList;
class QComboBox;
class QGroupBox;
class QAction;
class QSpinBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QShortcut;
class QTableWidget;
class QWidget;

class TAlpineTimingScreen : public QDialog {
    Q_OBJECT

public:
    ~TAlpineTimingScreen() override;

    // The engine of this screen.
    TimingSession Session;

    // The run timed (1..3), set before the screen is shown; it reads and
    // writes the session's run.
    class RunNumberField {
    public:
        explicit RunNumberField(TAlpineTimingScreen& screen) : screen_(screen) {}
        RunNumberField& operator=(int32_t run);
        operator int32_t() const;  // NOLINT: reads like the plain field it was

    private:
        TAlpineTimingScreen& screen_;
    };
    RunNumberField RunNumber{*this};

    // One poll tick as Timer1 gives it (public for tests).
    void tick();
    // Redraws every grid and control from the session.
    void RedrawAll();

    // ---- handlers
    void FormShow();
    // False when the operator keeps the screen open.
    bool FormClose();
    void FormResize();
    void StartGridClick(int row, int column);
    void OnCourseGridClick(int row);
    void FinishedGridClick(int row);
    void LeadersGridClick(int row);
    void TrashGridClick(int row);
    void ShowCompetitorPopUp(int gridKind, int offset, int selectedRow, const QString& bib);
    void ShowIntervalPopUp(const QString& bib);
    void MinimumTimeButtonClick();
    void IntervalMinTimesButtonClick();
    // An entry of the RTNM selector chosen (from 0): the board is switched to
    // that screen, entry 2 after "RTNM Custom Output" has asked for the two
    // lines; the selector then shows its caption again.
    void RTNMComboChange(int index);
    // The start grid's keys: true when the key was taken (every key but
    // those the grid needs to move is).
    bool StartGridKeyPress(int key, const QString& text);

    // ---- controls (objectName = the name here)
    QWidget* Panel2 = nullptr;  // top: the start gate
    QWidget* Panel1 = nullptr;  // on course
    QWidget* Panel4 = nullptr;  // finished and leaders
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QGroupBox* LeadersBox = nullptr;
    QGroupBox* TrashBox = nullptr;
    QTableWidget* StartGrid = nullptr;
    QTableWidget* OnCourseGrid = nullptr;
    QTableWidget* FinishedGrid = nullptr;
    QTableWidget* LeadersGrid = nullptr;
    QTableWidget* TrashGrid = nullptr;
    QPushButton* BlockStartButton = nullptr;
    QPushButton* BlockFinishButton = nullptr;
    QPushButton* FalseStartButton = nullptr;
    QPushButton* FalseFinishButton = nullptr;
    QPushButton* UndoFSButton = nullptr;
    QPushButton* UndoFFButton = nullptr;
    QPushButton* PracticeStartButton = nullptr;
    QPushButton* PracticeFinishButton = nullptr;
    QPushButton* MinimumTimeButton = nullptr;
    QPushButton* IntervalMinTimesButton = nullptr;
    QPushButton* TimingLogButton = nullptr;
    QPushButton* NotesButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* DigitalSBButton = nullptr;
    QPushButton* RTMessageButton = nullptr;
    QCheckBox* LargeTextCheckBox = nullptr;
    QLabel* LargeTextLabel = nullptr;
    QCheckBox* IgnoreSnowSeedCheckBox = nullptr;
    QLabel* CautionLabel = nullptr;
    QLabel* PressEnterLabel = nullptr;
    QLabel* StartMessageLabel = nullptr;
    QLabel* Label1 = nullptr;
    QWidget* NetTimesPanel = nullptr;
    QLabel* Timerlabel = nullptr;
    QLabel* MinimumTimeLabel = nullptr;
    QLabel* NumIntervalsLabel = nullptr;
    QLabel* IntervalInstructionLabel = nullptr;
    QLabel* IntervalMinTimesLabel1 = nullptr;
    QLabel* IntervalMinTimesLabel2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QWidget* StatusBar1 = nullptr;
    std::array<QLabel*, 3> StatusPanels{};
    QGroupBox* DakControlBox = nullptr;
    // The Dak box's controls; the window mirrors them into the session.
    QPushButton* DakButton1 = nullptr;       // "Dak Control"
    QGroupBox* DakSelectionRadio = nullptr;  // "Competitor", "Leaders"
    QRadioButton* DakCompetitorRadio = nullptr;
    QRadioButton* DakLeadersRadio = nullptr;
    QCheckBox* DakAutoNextBib = nullptr;        // "Auto Next Bib"
    QCheckBox* DakFirstLastCheckBox = nullptr;  // "Swap First/Last"
    QSpinBox* SecondsPerPageEdit = nullptr;     // "Hold Time" (with its arrows)
    QSpinBox* IntHoldTimeEdit = nullptr;        // "Int Hold Time"
    QPushButton* CodiControlButton = nullptr;   // "CODI Ctrl", hidden
    QPushButton* CodiClearButton = nullptr;     // "CODI Clear", hidden
    void DakButton1Click();
    void DakSelectionRadioClick(bool leaders);
    void CodiControlButtonClick();
    void CodiClearButtonClick();
    QComboBox* RTNMCombo = nullptr;
    QGroupBox* CustomSBRadio = nullptr;
    // ---- the board menu, the custom scoreboard choice and the Micrograph
    // leader pages (AlpineTimingScreenOutputs.cpp)
    QMenu* DigitalScoreboardPopup = nullptr;
    QAction* Display4 = nullptr;  // "Announcer Display"
    QAction* Hide4 = nullptr;
    QAction* Display1 = nullptr;  // "Digital Scoreboard"
    QAction* Hide1 = nullptr;
    QAction* DisplayImageinsteadofRankings1 = nullptr;
    QAction* Display2 = nullptr;  // "Posting Board"
    QAction* Hide2 = nullptr;
    QAction* PBClubInsteadOfClass = nullptr;
    QAction* Display3 = nullptr;  // "Time of Day (with optional text)"
    QAction* Hide3 = nullptr;
    QAction* EditTextonDisplay1 = nullptr;
    QAction* Display5 = nullptr;  // "Display Logos"
    QAction* Display6 = nullptr;
    QAction* InformationDisplayTime1 = nullptr;
    QRadioButton* CustomSBCompetitorRadio = nullptr;  // "Competitor"
    QRadioButton* CustomSBLeadersRadio = nullptr;     // "Leader Board"
    QTimer MicrographLeadersTimer;
    // The menu's enabling as the windows are now, then the menu at the
    // button (the button's mouse-up, any mouse button).
    void PrepareDigitalScoreboardPopup();
    void DigitalSBButtonMouseUp();
    // Where the menu pops up, in screen coordinates.
    QPoint DigitalScoreboardPopupPlace() const;
    // The menu's handlers.
    void Display4Click();
    void DigitalScoreboard1Click();
    void DisplayImageinsteadofRankings1Click();
    void PostingBoard1Click();
    void PBClubInsteadOfClassClick();
    void Display3Click();
    void EditTextonDisplay1Click();
    void Display5Click();
    void InformationDisplayTime1Click();
    // The choice goes to the set-up window's custom scoreboard choice.
    void CustomSBRadioClick();
    void MicrographLeadersTimerTimer();

    QShortcut* PracticeStartKey = nullptr;   // F11
    QShortcut* PracticeFinishKey = nullptr;  // F12
    QTimer Timer1;

protected:
    TAlpineTimingScreen(ScreenKind kind, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape closes the screen as "&Close" does (with its question).
    void reject() override;

private:
    void Redraw(const RedrawRequest& what);
    void DrawRow(QTableWidget* grid, TimingGrid kind, int row, const QString& bib);
    void WriteRow(QTableWidget* grid, int row, const CompetitorRow& r);
    void DrawStart();
    void DrawOnCourse();
    void DrawFinished();
    void DrawLeaders();
    void DrawDNF();
    void DrawButtons();
    void SetUpColumns();
    void ApplyLayout();
    void UpdateTitle();
    // The RTNM selector's entries: the defaults' 30 screen names as they are
    // now, nothing chosen.
    void FillRTNMCombo();
    // The custom scoreboard's leader pages follow this (three-run) screen's
    // run while it shows; false hands them back to the competitor list.
    void FollowThisRunOnCustomLeaders(bool follow);
    TimingScreen RegistryScreen() const;
    QPoint PopUpPlace(int offset) const;
    // Shows the pop-up modally and carries out its action (puAction) before
    // the poll runs again.
    void RunPopUp(TPopUpList& popUp, const std::function<void(int)>& action);

    // The Dak box's controls and handlers (AlpineTimingScreenDak.cpp).
    void BuildDakBox();
    // The three-run screen shows the box when the Dak window exists.
    void ShowDakBoxForScreen();
    // The board menu, the custom scoreboard choice, "Quorvane Message" and
    // the Micrograph leader pages (AlpineTimingScreenOutputs.cpp).
    void BuildOutputControls();
    // Their part of the show (the custom scoreboard choice, the Micrograph
    // pages, the three-run text line) and of the close.
    void ShowOutputControls();
    void CloseOutputControls();
    // What the window shows into Session.View: the grids a redraw wrote and
    // the status panels (UpdateTitle keeps the caption).
    void SyncView(const RedrawRequest& what);

    TimingRowBuilder rows_;
    bool closingChecked_ = false;
    int layoutFont_ = 0;
};
