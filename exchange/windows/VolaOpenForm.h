#pragma once
// "Open Vola File": the events 1 to 200 of the Vola folder with their titles
// and dates, the folder and its change, and the checks before an event is
// opened. It exists from start-up to the end of the program; the File menu's
// "Open Vola Race" shows it modally.

#include <QDialog>
#include <QVector>
#include <functional>

#include "exchange/VolaLink.h"

class QLabel;
class QPushButton;
class QTableWidget;

// The setting that holds the address of the documentation page, and the
// address without it.
inline const QString VolaDocumentationPageSetting = QStringLiteral("Vola Documentation Page");
inline const QString BuiltInVolaDocumentationPage = QStringLiteral("https://www.harrowmeade.com/tindrel/help/vola");

class TVolaOpenForm : public QDialog {
    Q_OBJECT

public:
    explicit TVolaOpenForm(QWidget* parent = nullptr);
    ~TVolaOpenForm() override;

    // The event chosen at the last OK.
    int VolaRaceNumber = 0;

    // Sets the grid up and lists the events of the folder (VolaPath, the
    // default folder when it is empty).
    void ListVolaEvents();
    void SpeedButton1Click();
    void Label6Click();
    void OKButtonClick();

    QTableWidget* Grid = nullptr;
    QLabel* PathLabel = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // Opens a web page; the default browser by default.
    std::function<void(const QString&)> OpenWebPage;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QVector<VolaEventInfo> rows_;
};

// The window of the run; nullptr before it is created and after it is gone.
TVolaOpenForm* VolaOpenForm();
