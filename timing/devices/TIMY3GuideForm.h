#pragma once
// The quick-start guide "TIMY3 Quickstart Guide": how to install the
// Timy's USB driver and connect an ALGE Timy3, on the pages "Introduction"
// and "Page 1" to "Page 8". Its links (the guide as a PDF, a reseller, the
// timer maker and its FAQ page) are settings (TimyWebLinks.h).
//
// The two installer labels run nothing: the installers are Windows programs
// that would be started from a folder the user can write to. Clicking them
// tells the operator what to do instead.
//
// One instance exists from start-up to the end of the program; the set-up
// window's "Timy3 Quickstart Guide" button shows it modally. Errors are
// logged with the unit "Timy3Guide".

#include <QDialog>
#include <QString>

class QLabel;
class QTabWidget;

namespace Timy3GuideTexts {
// What the two installer labels show in place of running a program.
extern const QString DriverInstallerNotRun;
extern const QString ComfInstallerNotRun;
}  // namespace Timy3GuideTexts

class TTIMY3GuideForm : public QDialog {
    Q_OBJECT

public:
    explicit TTIMY3GuideForm(QWidget* parent = nullptr);
    ~TTIMY3GuideForm() override;

    // ---- handlers
    // "click here" on the Introduction: the guide as a PDF.
    void GuidePdfClick();
    // Page 8: the reseller, the timer maker, the maker's FAQ page.
    void ResellerClick();
    void MakerClick();
    void FaqClick();
    // "Run TimyUSBDriver.exe to install the driver" (page 2) and "Run
    // comf.exe to install" (page 3): the text saying what to do instead.
    void RunDriverInstallerClick();
    void RunComfClick();

    QTabWidget* PageControl = nullptr;
    QLabel* GuidePdfLabel = nullptr;
    QLabel* ResellerLabel = nullptr;
    QLabel* MakerLabel = nullptr;
    QLabel* FaqLabel = nullptr;
    QLabel* RunDriverLabel = nullptr;
    QLabel* RunComfLabel = nullptr;

private:
    void buildWindow();
};

// The window of the run; nullptr before it is created and after it is gone.
TTIMY3GuideForm* TIMY3GuideForm();
