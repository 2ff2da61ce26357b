#pragma once
// The CODI video character generator window; the main window creates it at
// start-up. Its port and display settings are held here as numbers.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>
#include <cstdint>

class TCodiForm : public QDialog {
    Q_OBJECT

public:
    explicit TCodiForm(QWidget* parent = nullptr);
    ~TCodiForm() override;

    // The values of the window's controls (numbers; 0 where a box is empty).
    struct CodiSettingsType {
        int32_t CodiPortNum = 0;             // CodiPortBox
        int32_t CodiTextColor = 0;           // TextColorCombo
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
    CodiSettingsType Settings;

    // Reopens the serial port on Settings.CodiPortNum; resets the generator
    // (until the CODI output is built, each logs once that it is not there).
    void CodiPortBoxChange();
    void ResetButtonClick();
};

// The window of the run; nullptr before it is created and after it is gone.
TCodiForm* CodiForm();
