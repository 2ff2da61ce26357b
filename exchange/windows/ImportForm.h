#pragma once
// The import window "Import": a comma- or tab-separated file chosen when the
// window shows, a use per column of the file picked from a drop-down, a
// preview of its first five lines, how duplicates are found and handled,
// and the import settings files. The import itself is
// exchange/DelimitedImport's; the window reads its controls into it.

#include <QDialog>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
struct DelimitedImportChoice;

class TImportForm : public QDialog {
    Q_OBJECT

public:
    explicit TImportForm(QWidget* parent = nullptr);

    // The file dialog (through the prompt), then the file's columns and the
    // preview; with no usable file the window closes itself right after.
    void FormShow();
    // The columns of the file as the delimiter and encoding read them: a
    // row of FieldDefine per column, kept uses kept. False when the window
    // must close (a read error, an empty file).
    bool DefineColumns();
    // 1 the preview; 2 the import. True when the window may close.
    bool RunImport(int mode);
    // A use picked for row (0-based) of FieldDefine.
    void FieldDefineSetEditText(int row, const QString& use);
    void SpeedButton1Click();
    void OKButtonClick();
    void LoadButtonClick();
    void SaveButtonClick();
    // The controls into ImportOptions, then the defaults file.
    void StoreImportSettings();

    // The use of each column, as the preview shows it.
    QStringList ColumnUses() const;
    int NumColumns() const { return numColumns; }
    bool CloseWanted() const { return closeWanted; }
    const QString& FileName() const { return fileName; }

    QGroupBox* SeparatorRadioGroup = nullptr;
    QButtonGroup* SeparatorButtons = nullptr;
    QLineEdit* LinesToIgnore = nullptr;
    QSpinBox* UpDown1 = nullptr;
    QRadioButton* DuplicatesByBibRadio = nullptr;
    QRadioButton* DuplicatesByNumberRadio = nullptr;
    QGroupBox* DuplicatesRadio = nullptr;
    QButtonGroup* DuplicatesButtons = nullptr;
    QCheckBox* UTF8CheckBox = nullptr;
    QTableWidget* FieldDefine = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* LoadButton = nullptr;
    QPushButton* SaveButton = nullptr;
    QTableWidget* Preview = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    DelimitedImportChoice Choice() const;
    void CloseSoon();
    void SetPreviewUse(int column, const QString& use);
    void ControlsFromOptions();

    QString fileName;
    int numColumns = 0;
    bool closeWanted = false;
    bool showing = false;
};
