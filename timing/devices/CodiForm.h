#pragma once
// "CODI Control": the window of the CODI video character generator. It holds
// the generator's serial port (9600 N81, no flow control, DTR and RTS off),
// the positions, colour and font of its three fields (running clock, time to
// beat or difference, place) and the timing settings the timing screens
// read; its routines send the commands of CodiCommands.h through the port's
// paced line. The main window creates it at start-up, fills it from the
// defaults, opens the saved port and resets the generator; at shut-down it
// reads the fifteen values back.
//
// The port box lists "none" and the serial ports present (the set-up
// window's presence poll feeds it); a port another function holds is
// refused with the program's "already assigned" warning, and a port that
// does not open is logged and shown in the status line.
//
// The window exists from start-up to the end of the program.

#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "timing/devices/input/PacedSerialLine.h"
#include "timing/devices/output/CodiCommands.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SerialLineOut;
struct DefaultsType;

class TCodiForm : public QDialog {
    Q_OBJECT

public:
    explicit TCodiForm(QWidget* parent = nullptr);
    ~TCodiForm() override;

    // The fifteen values kept in the defaults file (0 where a box holds no
    // number: "none" is 0).
    struct CodiSettingsType {
        int32_t CodiPortNum = 0;             // CodiPortBox
        int32_t CodiTextColor = 0;           // TextColorCombo (its first character)
        int32_t CodiFont = 0;                // FontCombo
        int32_t CodiTimeX = 0;               // TimeXEdit
        int32_t CodiTimeY = 0;               // TimeYEdit
        int32_t CodiToBeatX = 0;             // ToBeatXEdit
        int32_t CodiToBeatY = 0;             // ToBeatYEdit
        int32_t CodiPlaceX = 0;              // PlaceXEdit
        int32_t CodiPlaceY = 0;              // PlaceYEdit
        int32_t CodiFreezeTime = 0;          // FreezeTimeCombo
        int32_t CodiToBeatTime = 0;          // WinnerToBeatCombo
        int32_t CodiFreezeInterval = 0;      // IntervalDisplayCombo
        int32_t CodiFreezeIntervalB = 0;     // IntervalDisplay2Combo
        int32_t CodiFreezeSpeed = 0;         // SpeedDisplayCombo
        int32_t CodiFreezeIntervalTime = 0;  // IntervalDisplayTimeCombo
        bool operator==(const CodiSettingsType&) const = default;
    };
    // The values as the controls hold them now.
    CodiSettingsType Settings() const;
    // Each value that is not 0 into its control (the port into CodiPortNum,
    // without opening it); a value the control does not offer is ignored.
    void FillSettings(const CodiSettingsType& values);
    // The fifteen values of the defaults record, and back.
    static CodiSettingsType SavedSettings(const DefaultsType& defaults);
    static void StoreSettings(const CodiSettingsType& values, DefaultsType& defaults);

    // ---------------------------------------------------------------- port
    // The port number the box shows (0 "none").
    int32_t CodiPortNum = 0;
    // Closes the port and opens CodiPortNum when it is above 0.
    void CodiPortBoxChange();
    // The ports present ("none" first, then numbers as text).
    void SetPortItems(const QStringList& items);
    // The port is open.
    bool PortOpen() const;

    // ---------------------------------------------------------------- routines
    void ResetButtonClick();
    void SetCodiCountFromTime(int32_t ms);
    void StartCodiPrimaryCount();
    void CodiCountFrom(int32_t ms);
    void CodiStopAt(int32_t ms, const QString& place, int32_t toBeatMs);
    void CodiShowSpeed(const QString& speed);
    void CodiDisplayTimeToBeat(int32_t ms);
    void CodiClearTimeToBeat();
    void CodiClearPlace();
    int32_t CodiToBeat(int whoIAm, int runNumber, int resultWanted) const;
    // The test buttons.
    void StartCountButtonClick();
    void StopCountButtonClick();

    // The timing settings the screens read, as numbers ("none" is 0).
    int32_t FreezeSeconds() const;        // FreezeTimeCombo
    int32_t WinnerToBeatSeconds() const;  // WinnerToBeatCombo
    int32_t FreezeInterval() const;       // IntervalDisplayCombo
    int32_t FreezeIntervalB() const;      // IntervalDisplay2Combo
    int32_t FreezeSpeed() const;          // SpeedDisplayCombo

    // The paced line of the port (tests give it a stepped scheduler).
    PacedSerialLine& Line() { return line_; }
    // The open port's line (nullptr while closed).
    SerialLineOut* SerialLine() const { return serial_.get(); }
    // Tests open the port with their own line (nullptr closes).
    void SetSerialLine(std::unique_ptr<SerialLineOut> line);

    // ---------------------------------------------------------------- controls
    QComboBox* CodiPortBox = nullptr;
    QComboBox* TextColorCombo = nullptr;
    QComboBox* FontCombo = nullptr;
    QLineEdit* TimeXEdit = nullptr;
    QLineEdit* TimeYEdit = nullptr;
    QLineEdit* ToBeatXEdit = nullptr;
    QLineEdit* ToBeatYEdit = nullptr;
    QLineEdit* PlaceXEdit = nullptr;
    QLineEdit* PlaceYEdit = nullptr;
    QComboBox* FreezeTimeCombo = nullptr;
    QComboBox* WinnerToBeatCombo = nullptr;
    QComboBox* IntervalDisplayCombo = nullptr;
    QComboBox* IntervalDisplay2Combo = nullptr;
    QComboBox* SpeedDisplayCombo = nullptr;
    QComboBox* IntervalDisplayTimeCombo = nullptr;
    QLabel* NoteLabel = nullptr;
    QLabel* StatusLabel = nullptr;
    QPushButton* ResetButton = nullptr;
    QPushButton* StartCountButton = nullptr;
    QPushButton* StopCountButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FillPortBox();
    // The field texts of the controls for the next reset.
    CodiFieldSettings FieldSettings() const;

    std::unique_ptr<SerialLineOut> serial_;
    PacedSerialLine line_;
    CodiOutput output_;
    QStringList portItems_;
};

// The window of the run; nullptr before it is created and after it is gone.
TCodiForm* CodiForm();
