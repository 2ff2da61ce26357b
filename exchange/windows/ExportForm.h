#pragma once
// "Export Competitors": the competitors of slots Start..Fini of the current
// half written to a delimited file with the columns picked from the
// catalogue and put in order, with a preview of the first lines and named
// export settings files. The window reads its controls into an ExportType and
// leaves the lines, the file and the settings files to the export logic
// (exchange/DelimitedExport.h). The main window makes it for one export,
// shows it modally and frees it.

#include <QDialog>
#include <QString>

#include "core/Defaults.h"

class QButtonGroup;
class QComboBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TExportForm : public QDialog {
    Q_OBJECT

public:
    explicit TExportForm(QWidget* parent = nullptr);

    // The first and last competitor slot (1-based, current half) to export.
    int Start = 1;
    int Fini = 0;

    QListWidget* Available = nullptr;  // "Available Fields"
    QListWidget* ToExport = nullptr;   // "Fields to Export"
    QPushButton* Right1Button = nullptr;
    QPushButton* Left1Button = nullptr;
    QPushButton* RightAllButton = nullptr;
    QPushButton* LeftAllButton = nullptr;
    QPushButton* UpButton = nullptr;
    QPushButton* DownButton = nullptr;
    QGroupBox* DelimiterRadio = nullptr;
    QRadioButton* CommaRadio = nullptr;
    QRadioButton* TabRadio = nullptr;
    QCheckBox* TextQuoted = nullptr;
    QCheckBox* HeaderLine = nullptr;
    QCheckBox* UTF8CheckBox = nullptr;
    QComboBox* TimeFormatCombo = nullptr;
    QPushButton* Button2 = nullptr;  // the System B preset
    QPushButton* ClearButton = nullptr;
    QPushButton* LoadButton = nullptr;
    QPushButton* SaveButton = nullptr;
    QLabel* NumberLabel = nullptr;
    QGroupBox* PreviewBox = nullptr;
    QPlainTextEdit* PreviewMemo = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // The options the controls show now.
    ExportType OptionsShown() const;
    QString BuildExportLine(int slot) const;
    QString BuildHeaderLine() const;
    QChar DelimiterChar() const;

    void FormShow();
    void FillAvailableFields();
    void MoveSavedColumns();
    void RefreshPreview();
    void Right1ButtonClick();
    void Left1ButtonClick();
    void RightAllButtonClick();
    void LeftAllButtonClick();
    void UpButtonClick();
    void DownButtonClick();
    void Button2Click();
    void ClearButtonClick();
    void OKButtonClick();
    void LoadButtonClick();
    void SaveButtonClick();
    // ExportOptions from the controls, then the defaults file saved.
    void StoreExportSettings();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PreviewChanged(int site);
    void EmptyLists();
    int NumberToExport() const;
    QButtonGroup* delimiterGroup_ = nullptr;
};
