#pragma once
// The window "Setup and Test Timing": one instance for the whole run. It owns
// the serial timer connections (through TimerPortController), shows the
// timing event queue, and runs the 100 ms tick that polls the timers reached
// through libraries, drives the scoreboards and watches the serial ports,
// also while the window is hidden.
//
// The main window copies Defaults().TimingData into TimingData (the working
// set-up, WorkingTimingData()), fills the port lists and calls Initialize at
// start-up; "Setup and Test" shows the window modally and copies the working
// set-up back afterwards (TimingDataForDefaults keeps a port that was missing
// at start-up).
//
// Not built yet, and disabled in the window: the USB connection, the
// printing timer box and the cross-country timer units.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include <memory>

#include "core/Defaults.h"
#include "timing/devices/UdpDatagramSender.h"
#include "timing/devices/input/TimerPorts.h"
#include "timing/devices/output/CustomScoreboard.h"
#include "timing/devices/output/OutputClock.h"
#include "timing/devices/output/ScoreboardEngine.h"
#include "timing/devices/output/ScoreboardTest.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QTabWidget;
class QTimer;
class QWidget;

class TTimingTestForm : public QDialog {
    Q_OBJECT

public:
    explicit TTimingTestForm(QWidget* parent = nullptr);
    ~TTimingTestForm() override;

    // The timing set-up in use (the working copy, WorkingTimingData()).
    TimingDataType& TimingData;

    // Item lists of the port selectors (port numbers as text, "none" first),
    // filled by the main window at start-up and kept current by the port
    // presence poll: timer 1, timer 2, scoreboard and custom scoreboard.
    QStringList TimerPortItems;
    QStringList TimerPort2Items;
    QStringList SBPortItems;
    QStringList CustomSBPortComboItems;

    // Names of the serial ports present ("COM" and a number).
    QStringList SerialPortNames() const;

    // Applies TimingData to the window and the ports at start-up.
    void Initialize();
    // "Connect": connects the LAN timer link to LANTimerIP and LANTimerPort
    // (also at start-up when the set-up has a LAN timer).
    void LANConnectButtonClick();

    // The timer in use for the error report at exit: "Timer: Serial, ",
    // "Timer: LAN, " or "Timer: USB, " with the timer type's text and CR, or
    // "Timer : none!?\r" when no connection radio button is checked.
    QString TimerDataForErrorLog() const;

    // The set-up the main window saves when the window closes.
    TimingDataType TimingDataForDefaults() const;

    // Queries of the timing screens and the timer printer.
    bool TimerSet() const;
    bool CP540() const;
    bool TIMY() const;
    bool REI2() const;

    // ---- handlers
    void FormShow();
    void Timer1Timer();
    void TimerSerialRadioClick();
    void MappingButtonRule();
    void PTBOptionsButtonClick();
    void MappingButtonClick();
    void MappingButton2Click();
    void TimerPortChange(TimerPortController::ChangedList sender);
    void TimerPort2Change();
    void TimerType2Change();
    void DeviceManagerButtonClick();
    void SerialMissingButtonClick();
    void TimerPrinterCheckBoxClick();
    void TimerPrinterButtonClick();
    void TIMY3GuideButtonClick();
    void StartDelayExit(QLineEdit* edit);
    void PortManagerTimerTimer();
    // Writes the controller's shown values into the controls.
    void ShowControllerValues();

    // Raw data the LAN, USB and library timers and the simulator add.
    void AddRawDataLine(int timerNumber, const QString& line);
    void AddRawDataText(int timerNumber, const QString& text);

    // Sends a text to the timer's printer (nothing until timer printers are
    // built).
    std::function<void(const QString&)> SendToPrinter;
    // The input box of the printer test: title, prompt, default; no value
    // when cancelled.
    std::function<std::optional<QString>(const QString&, const QString&, const QString&)> InputBox;
    // The tick's scoreboard output step. (Steps 1 and 2, the box's and the
    // units' polls, are the controller's PollTimerLinks.)
    std::function<void()> CheckScoreboard;

    TimerPortController Ports;

    // The scoreboard output: the board states, the queue and the running
    // time, written to Ports.SBSerial or, when the board shares it, the 1st
    // timer's line. Its settings follow the working set-up at every tick
    // (SyncScoreboardSettings).
    ScoreboardClock& OutputClock();
    ScoreboardEngine& Scoreboard();
    void SyncScoreboardSettings();
    // Tests put a scripted clock in (before the engine is used).
    void SetScoreboardClock(ScoreboardClock* clock);

    // ---- controls
    QTabWidget* PageControl = nullptr;
    QWidget* TimerPage = nullptr;
    QWidget* Timer2Page = nullptr;
    QWidget* ScoreboardPage = nullptr;
    QWidget* CustomScoreboardPage = nullptr;
    QRadioButton* TimerSerialRadio = nullptr;
    QRadioButton* TimerLANRadio = nullptr;
    QRadioButton* TimerUSBRadio = nullptr;
    QWidget* TimerSerialPanel = nullptr;
    QWidget* TimerLANPanel = nullptr;
    QWidget* TimerUSBPanel = nullptr;
    QComboBox* TimerPort = nullptr;
    QComboBox* TimerType = nullptr;
    QComboBox* LANTimerType = nullptr;
    QComboBox* USBTimerType = nullptr;
    QLabel* TimerBaudLabel = nullptr;
    QLabel* TimerParityLabel = nullptr;
    QLabel* TimerBitsLabel = nullptr;
    QLabel* TimerStopBitsLabel = nullptr;
    QPushButton* MappingButton = nullptr;
    QPushButton* PTBOptionsButton = nullptr;
    QPushButton* DeviceManagerButton = nullptr;
    QPushButton* SerialMissingButton = nullptr;
    QLabel* TimerPrinterLabel = nullptr;
    QCheckBox* TimerPrinterCheckBox = nullptr;
    QPushButton* TimerPrinterButton = nullptr;
    QPushButton* TIMY3GuideButton = nullptr;
    QLabel* ReconfiguringPanel = nullptr;
    QLineEdit* StartDelay = nullptr;
    QLineEdit* FinishDelay = nullptr;
    QPlainTextEdit* RawData = nullptr;
    QComboBox* TimerPort2 = nullptr;
    QComboBox* TimerType2 = nullptr;
    QLabel* Timer2BaudLabel = nullptr;
    QLabel* Timer2ParityLabel = nullptr;
    QLabel* Timer2BitsLabel = nullptr;
    QLabel* Timer2StopBitsLabel = nullptr;
    QPushButton* MappingButton2 = nullptr;
    QPushButton* PTBOptionsButton2 = nullptr;
    QPlainTextEdit* RawData2 = nullptr;
    QComboBox* SBPort = nullptr;
    QComboBox* CustomSBPortCombo = nullptr;
    QGroupBox* ViewGroup = nullptr;
    QRadioButton* ViewTimesRadio = nullptr;
    QRadioButton* ViewDualRadio = nullptr;
    QRadioButton* ViewSpeedRadio = nullptr;
    QStackedWidget* GridStack = nullptr;
    QTableView* TimesGrid = nullptr;
    QTableView* DualGrid = nullptr;
    QTableView* SpeedGrid = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* PortManagerTimer = nullptr;
    QTimer* LANUSBTimer = nullptr;

    // ---- the "Scoreboard" page (TimingTestFormScoreboard.cpp): the type and
    // its options, the freeze time, the help and option windows, and the
    // scoreboard test, a timer-driven pattern with its preview. While the type
    // list shows "none" (Ports.SBType 0) nothing goes to the board; the
    // stored SBIndex stays.
    void SBTypeChange();
    void SBBaudChange();
    void SBOnly2ndRunCheckBoxClick();
    void ALGEradioClick();
    void WorldCupCheckBoxClick();
    void SBDelayEditChange();
    void UpDown1Exit();
    void TAG980ButtonClick();
    void DefineRTNMButtonClick();
    void TextOutputHelpButtonClick();
    void MicrotabButtonClick();
    void MicrotabSettingsChange();
    void TestSBClick();
    void StopTestButtonClick();
    // Start-up (the port controller's ScoreboardTypeSetUp): the page's
    // controls from TimingData, the test flag cleared, then the type change.
    void InitializeScoreboardPage();
    // True while the scoreboard test runs.
    bool TestingScoreboard = false;
    // The running test's pattern; null while none runs.
    ScoreboardTestPattern* ScoreboardTest() { return sbTestPattern_.get(); }
    // The message of "Send Message to Microtab" (title, prompt); no value when
    // cancelled.
    std::function<std::optional<QString>(const QString&, const QString&)> MicrotabMessageBox;

    QComboBox* SBType = nullptr;
    QComboBox* SBBaud = nullptr;
    QLabel* SBParityLabel = nullptr;
    QLabel* SBBitsLabel = nullptr;
    QLabel* SBStopBitsLabel = nullptr;
    QLabel* SharesTimerNoteLabel = nullptr;
    QSpinBox* SBDelayEdit = nullptr;  // its arrows are UpDown1
    QCheckBox* WorldCupCheckBox = nullptr;
    QCheckBox* SBOnly2ndRunCheckBox = nullptr;
    QGroupBox* ALGEradio = nullptr;
    QRadioButton* ALGEUsualRadio = nullptr;
    QRadioButton* ALGEAlternateRadio = nullptr;
    QPushButton* TAG980Button = nullptr;
    QPushButton* DefineRTNMButton = nullptr;
    QWidget* TextOutputPanel = nullptr;
    QPushButton* TextOutputHelpButton = nullptr;
    QPushButton* MicrotabButton = nullptr;
    QComboBox* MicrotabSBScrollSpeedCombo = nullptr;
    QLabel* MicrotabSpeedLabel = nullptr;
    QComboBox* MicrotabSBBoardsWide = nullptr;
    QLabel* MicrotabBoardsLabel = nullptr;
    QCheckBox* MicrotabSBNumericOnlyCheckBox = nullptr;
    QPushButton* TestSB = nullptr;
    QPushButton* StopTestButton = nullptr;
    QGroupBox* SBDisplayingPanel = nullptr;
    QLabel* SB1Label = nullptr;
    QLabel* SB2Label = nullptr;
    QLabel* SB3Label = nullptr;
    QLabel* SB4Label = nullptr;
    QGroupBox* RTNMpanel = nullptr;
    QLabel* Text1to50Label = nullptr;
    QLabel* Text51to99Label = nullptr;
    QLabel* Label37 = nullptr;
    QTimer* SBTestTimer = nullptr;

    // Re-entrance guard of the tick.
    bool InTimerTimer = false;
    // Text-output scoreboard text.
    QString RTNMScoreboardString;

    // ---- the LAN panel (TimingTestFormLan.cpp): the LAN timer's type, its
    // address, the link's state ("Not Connected", "Connecting...",
    // "Connected", following Ports.LanLink), "Connect", "Change IP" and the
    // CP 540's note. The link reads and hands on what arrives by itself.
    void LANTimerTypeChange();
    void ChangeIPButtonClick();
    void LANInfoButtonClick();
    QLabel* LANTimerIPLabel = nullptr;
    QLabel* LANTimerStatusLabel = nullptr;
    QPushButton* LANConnectButton = nullptr;
    QPushButton* ChangeIPButton = nullptr;
    QPushButton* LANInfoButton = nullptr;

    // ---- the "Custom Scoreboard" page (TimingTestFormCustom.cpp)
    // The custom scoreboard, installed as the engine's custom feed; it
    // writes to Ports.CustomSBSerial and, while "Send via UDP" is checked,
    // to the UDP target.
    CustomScoreboard& CustomSB();
    // Initialize's step for the page (Ports.CustomScoreboardSetUp): the
    // controls show the record, then the port is set up.
    void InitializeCustomScoreboard();
    void CustomSBRadioClick();
    void CustomSBTimerTimer();
    void UDPCheckBox1Click();
    void TestCustomSBTimeButtonClick();
    void TestCustomSBClearButtonClick();
    void CustomSBBaudComboChange();
    void CustomSBParityComboChange();
    void CustomSBBitsComboChange();
    void CustomSBStopBitsComboChange();
    void CustomSBWorldCupCheckBoxClick();
    void CustomSBInstructionsButtonClick();
    // A template field's text changed (the language may evaluate again) /
    // the field was left (the record takes the text).
    void CustomSBTemplateChange(QLineEdit* edit);
    void CustomSBTemplateExit(QLineEdit* edit);

    QComboBox* CustomSBBaudCombo = nullptr;
    QComboBox* CustomSBParityCombo = nullptr;
    QComboBox* CustomSBBitsCombo = nullptr;
    QComboBox* CustomSBStopBitsCombo = nullptr;
    QLineEdit* CustomSBTimeEdit = nullptr;
    QLineEdit* CustomSBClearEdit = nullptr;
    QLineEdit* CustomSBLStartEdit = nullptr;
    QLineEdit* CustomSBLDataEdit = nullptr;
    QLineEdit* CustomSBLAltEdit = nullptr;
    QLineEdit* CustomSBLEndEdit = nullptr;
    QSpinBox* CustomSBLNumEdit = nullptr;
    QSpinBox* CustomSBLFreezeEdit = nullptr;
    QLineEdit* UDPIPEdit1 = nullptr;
    QLineEdit* UDPPortEdit1 = nullptr;
    QCheckBox* UDPCheckBox1 = nullptr;
    QGroupBox* CustomSBRadio = nullptr;
    QRadioButton* CustomSBCompetitorRadio = nullptr;
    QRadioButton* CustomSBLeadersRadio = nullptr;
    QCheckBox* CustomSBWorldCupCheckBox = nullptr;
    QPushButton* TestCustomSBTimeButton = nullptr;
    QPushButton* TestCustomSBClearButton = nullptr;
    QPushButton* CustomSBInstructionsButton = nullptr;
    // Pages the leaders once a second while "Display Leader Board Data" is
    // chosen.
    QTimer* CustomSBTimer = nullptr;

private:
    void buildCustomScoreboardPage();
    void showCustomScoreboardValues();
    void postDefinitionErrors();
    std::unique_ptr<UdpDatagramSender> customSBUdp_;
    std::unique_ptr<CustomScoreboard> customSB_;
    bool definitionErrorsPosted_ = false;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The LAN panel's widgets, inside TimerLANPanel.
    void buildLanPanel();

private:
    void buildWindow();
    void fillPortList(QComboBox* combo, const QStringList& items, const QString& shown);
    void appendRawView(int timerNumber, const QString& viewText);
    void refillRawViews();
    void portItemsChanged(const QStringList& items);
    void setTimerPortsFromList(QComboBox* combo, TimerPortController::ChangedList sender);
    void setTimerDisabledItems(QComboBox* combo);
    void openMappingWindow(int timerNumber);
    // The "Scoreboard" page.
    void buildScoreboardPage();
    void scoreboardTestStep();
    void endScoreboardTest();
    void showScoreboardTypeView(const ScoreboardTypeView& view);
    void syncScoreboardPageSettings();
    void showScoreboardPageValues();
    std::unique_ptr<ScoreboardTestPattern> sbTestPattern_;
    // The TAG Heuer boxes (TimingTestFormPtb.cpp): the options window of
    // types 1, 2 and 15, and a board sharing the printing box's line.
    void showPtbOptions();
    void connectPrintingBoxLine();

    bool showingValues_ = false;
    SystemScoreboardClock systemClock_;
    ScoreboardClock* scoreboardClock_ = &systemClock_;
    std::unique_ptr<ScoreboardEngine> scoreboard_;
};

// Set while the judges' keypad scoring window is open; the tick then leaves
// the cross-country timer records to the keypad log.
bool KeyPadWindowOpen();
void SetKeyPadWindowOpen(bool open);

// The window of the run; nullptr before it is created and after it is gone.
TTimingTestForm* TimingTestForm();
// Its scoreboard output; nullptr while the window does not exist.
ScoreboardEngine* ScoreboardOutput();
