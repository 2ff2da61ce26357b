#pragma once
// "Display Logos": the logo slideshow of the public display. It shows the
// picture files of the data folder's "Digital Scoreboard Logos" one after
// another (ListLogoFiles: name order without regard to case, the first
// again after the last), each scaled to fit the window and centred, for
// the display time kept with the defaults file's peripheral settings
// (PeripheralSettings().DSLogoInterval, "DSLogoDelay" in seconds).
//
// The caption says which logo shows ("Harrowmeade Timing - Logo 2 of 5")
// or that the folder holds none. A file that cannot be loaded (broken, or
// WMF and EMF, for which there is no reader here) keeps the picture and
// the caption as they were, is logged once for its name (unit "DSLogos"),
// and the next tick goes on with the following file. Closing hides the
// window and sets its size back; reopening goes on with the next logo. It
// is placed 30 pixels right of and below the main window each time it is
// shown, over the boards placed there. The window exists from start-up to
// the end of the program.

#include <QDialog>
#include <QImage>

#include "timing/devices/output/PublicDisplays.h"

class QTimer;

// The picture filling its widget, scaled proportionally to fit, centred.
class TLogoImage : public QWidget {
    Q_OBJECT

public:
    explicit TLogoImage(QWidget* parent = nullptr);
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(class QPaintEvent* event) override;

private:
    QImage picture_;
};

class TDSLogosForm : public QDialog {
    Q_OBJECT

public:
    explicit TDSLogosForm(QWidget* parent = nullptr);
    ~TDSLogosForm() override;

    TLogoImage* Image1 = nullptr;
    QTimer* Timer1 = nullptr;

    // 0-based position of the logo shown, -1 when none.
    int LogoNum() const { return slideshow_.LogoNum; }

    // Lists the folder anew and shows the next logo (see above).
    void ShowNextLogo();
    // The tick: ShowNextLogo while the window is visible.
    void Timer1Timer();
    // The timer's interval from the stored display time.
    void ApplyDisplayTime();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    LogoSlideshowState slideshow_;
};

// The window of the run; nullptr before it is created and after it is gone.
TDSLogosForm* DSLogosForm();
