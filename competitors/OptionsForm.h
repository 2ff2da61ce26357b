#pragma once
// The "Options" window: autosave, backups, sorting, capitalisation, timing
// log printing, the data folder and the web proxy. The main window's
// "&Options" command creates it, shows it modally and frees it; OptionsForm()
// is the window while it exists.

#include <QDialog>

#include "competitors/logic/SettingsRules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class TOptionsForm : public QDialog {
    Q_OBJECT

public:
    explicit TOptionsForm(QWidget* parent = nullptr);
    ~TOptionsForm() override;

    void ShowValues(const OptionsFormValues& values);
    OptionsFormValues Values() const;

    // Handlers (public so tests drive them as the user does).
    void FormShow();
    void ChangeButtonClick();
    void SpeedButton1Click();
    void BitBtn1Click();

    QTabWidget* PageControl1 = nullptr;
    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr;
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *AutoPrintLogCheckBox = nullptr,
              *IncludeIgnoredTimesInLogCheckBox = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QLabel* FolderLabel = nullptr;
    QPushButton* ChangeButton = nullptr;
    QLineEdit *ProxyServerEdit = nullptr, *ProxyPortEdit = nullptr, *ProxyUserNameEdit = nullptr,
              *ProxyPasswordEdit = nullptr;
    QPushButton *BitBtn1 = nullptr, *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The window while it exists; nullptr otherwise.
TOptionsForm* OptionsForm();
