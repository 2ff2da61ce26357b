#pragma once
// "Report Options": the window shown before every graphic report. It offers
// what the report's title asks for (official or unofficial, which statuses to
// include, the optional fields of a condensed list), the three report
// graphics, the Quorvane upload status, the report title and zebra striping.
// After the report's entry point has filled the report model, GenerateReport
// lays it out and shows the preview. It exists from start-up to the end of
// the program; its handlers log under "PrintGraphicsNew".

#include <QDialog>
#include <array>
#include <functional>

#include "core/RaceRecords.h"
#include "reports/ReportContext.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TGraphicReportPreview;
class TGraphicsReportProgressForm;
struct PreparedReport;

class TPrintGraphicsNewForm : public QDialog {
    Q_OBJECT

public:
    explicit TPrintGraphicsNewForm(QWidget* parent = nullptr);
    ~TPrintGraphicsNewForm() override;

    // ------------------------------------------------------------ controls
    QWidget* OptionsPanel = nullptr;
    QLabel* ReportIsLabel = nullptr;
    QRadioButton* OfficialRadio = nullptr;
    QRadioButton* UnofficialRadio = nullptr;
    QCheckBox* QuestionCheckBox1 = nullptr;  // "Include DSQs"
    QCheckBox* QuestionCheckBox2 = nullptr;  // "Include DNFs"
    QCheckBox* QuestionCheckBox3 = nullptr;  // "Include DNSs"
    QWidget* CondensedPanel = nullptr;
    QLabel* CondensedLabel = nullptr;
    // CheckBox1..CheckBox8 at 0..7.
    std::array<QCheckBox*, 8> CondensedBoxes{};
    QLabel* SelectedLabel = nullptr;
    QLabel* NumberDisplayedLabel = nullptr;
    QLineEdit* CondensedStartListEdit = nullptr;
    // Rows "Top (640 x 80)", "Bottom Center (200 x 30)", "Bottom Right (200 x 30)".
    std::array<QCheckBox*, 3> DisplayCheckBoxes{};
    std::array<QPushButton*, 3> LoadButtons{};
    std::array<QLabel*, 3> GraphicNameLabels{};
    QPushButton* SaveDefaultButton = nullptr;
    QPushButton* LoadDefaultButton = nullptr;
    QPushButton* AboutGraphicsButton = nullptr;
    QLabel* QVStatusLabel = nullptr;
    QCheckBox* UploadCheckBox = nullptr;
    QLineEdit* LTNameEdit = nullptr;
    QCheckBox* ZebraStripingCheckBox = nullptr;
    QLabel* AutoSortLabel = nullptr;
    QLabel* EditOptionsLink = nullptr;
    QPushButton* GenerateButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // Set while the condensed boxes are loaded, so their handler does not save.
    bool SettingOptions = false;
    // The live results service's public site name (a setting).
    QString PublicSiteName = QStringLiteral("www.quorvane.com");

    // ------------------------------------------------------------ seams
    // The picture dialog: caption, folder and filter; the chosen file or empty.
    std::function<QString(const QString& caption, const QString& folder, const QString& filter)> OpenPictureDialog;
    // Shows the preview; the program runs it modally.
    std::function<void(TGraphicReportPreview& preview)> ShowPreview;
    // The upload of the prepared report under its title to the live results
    // service (only for a registered half that sends data, the box ticked
    // and a title); true when it was sent. The program sets it at start-up;
    // a window without it uploads nothing.
    std::function<bool(const PreparedReport& report, const QString& title)> UploadReport;

    // ------------------------------------------------------------ operations
    // Prepares the window for the title in LTNameEdit (also run on show).
    void FormShow();
    // The report by the referee of run 1..3: the referee's window, then the
    // filled form on US Letter in the preview.
    void RefereeReport(int runNum);
    // The title in LTNameEdit, cleaned as the box cleans typed text.
    QString ReportTitle() const;
    // "Generate Report": refused while too many condensed fields are ticked;
    // otherwise the window's choices are kept, the bands are put back to
    // their standard state, the graphics are stored in the race half and the
    // race saved, and the window closes with OK.
    void GenerateReportClick();
    // What the report entry points read afterwards.
    GraphicWindowChoices Choices() const;
    // Lays out the filled report model, writes nothing, shows the preview.
    void GenerateReport();
    // The picture filter of "Load" (no metafiles: they cannot be read here).
    static QString PictureFilter();
    // The window height the title's panels give.
    int DesignHeight() const { return designHeight; }
    // The condensed panel's counter and its allowed number.
    int SelectedCount() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The prepared report in the preview under the race's PDF name, the
    // progress window told how it went.
    void ShowPreparedReport(const PreparedReport& report, const HeaderDataType& h, const QString& title,
                            bool uploaded, TGraphicsReportProgressForm* progress);
    void loadCondensedBoxes();
    void condensedBoxClicked();
    void updateCounter();
    void displayBoxClicked(int k);
    void loadGraphic(int k);
    void saveAsDefault();
    void loadDefaults();
    void aboutGraphics();
    QString graphicName(int k) const;
    void setGraphicRow(int k, const QString& name, bool ticked);

    int designHeight = 409;
};

// The window of the run; nullptr before it is created and after it is gone.
TPrintGraphicsNewForm* PrintGraphicsNewForm();
