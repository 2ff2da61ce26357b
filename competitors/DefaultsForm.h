#pragma once
// The "Defaults" window: the header values, officials, F-factors, seed-point
// maxima, category adders and points-list choices a new race is filled from,
// with an officials pick list and the presets of the United States and
// Canada. It exists from start-up to the end of the program.
//
// The main window's "&Defaults" command runs EditDefaults: the record shown
// (ShowDefaultsInForm), the window modal, the controls read back on OK
// (ReadDefaultsFromForm, which saves the defaults file). Cancel leaves the
// record alone except what the window writes at once: the officials-list
// choice and the national max seeds of a preset.
//
// The window also holds the points-list choices of discovery; it follows
// PointsListChoicesChanged beside any other window that listens there.

#include <QDialog>

#include "competitors/lists/PointsLists.h"
#include "core/Defaults.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

class TDefaultsForm : public QDialog {
    Q_OBJECT

public:
    explicit TDefaultsForm(QWidget* parent = nullptr);
    ~TDefaultsForm() override;

    // The command: shows Defaults(), and on OK reads the controls back and
    // saves. True for OK.
    bool EditDefaults();
    // Controls from the texts, and back.
    void ShowValues(const DefaultsFormValues& values);
    DefaultsFormValues Values() const;
    // The six choice lists (the texts shown stay).
    void FillPointsListChoices(const PointsListChoices& choices);

    // Handlers (public so tests drive them as the user does).
    void NameFieldEnter(QLineEdit* nameField);
    void NameFieldExit(QLineEdit* nameField);
    void NameFieldChange(QLineEdit* nameField);
    void FilterDefaultsOfficials(const QString& text);
    void AcceptDefaultsOfficial();
    void HidePickList();
    void ComboBox5Change(const QString& text);
    void SpeedButton1Click();
    void SpeedButton29Click();
    void SpeedButton30Click();
    void Edit43Change(const QString& text);

    QLineEdit* CurrentNameField() const { return currentName; }
    QLineEdit* CurrentNumberField() const { return currentNumber; }

    QTabWidget* PageControl1 = nullptr;
    // Header.
    QLineEdit *Edit42 = nullptr, *Edit43 = nullptr, *Edit44 = nullptr, *Edit45 = nullptr, *Edit46 = nullptr,
              *Edit47 = nullptr, *Edit48 = nullptr;
    QComboBox* ComboBox6 = nullptr;
    QPushButton *SpeedButton29 = nullptr, *SpeedButton30 = nullptr;
    // Factors/Lists.
    QLineEdit *Edit27 = nullptr, *Edit28 = nullptr, *Edit29 = nullptr, *Edit30 = nullptr, *Edit49 = nullptr,
              *Edit52 = nullptr;
    QLineEdit *Edit31 = nullptr, *Edit32 = nullptr, *Edit33 = nullptr, *Edit34 = nullptr, *Edit50 = nullptr,
              *Edit53 = nullptr;
    QLineEdit *Edit35 = nullptr, *Edit36 = nullptr, *Edit37 = nullptr, *Edit38 = nullptr, *Edit51 = nullptr,
              *Edit54 = nullptr;
    QLineEdit *Edit39 = nullptr, *Edit40 = nullptr, *Edit41 = nullptr;
    QLabel *Label20 = nullptr, *Label21 = nullptr, *Label41 = nullptr;
    QComboBox *DefaultsPointsUSSAMenCombo = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr,
              *ComboBox4 = nullptr, *ComboBox5 = nullptr, *ParaPointsListDropDown = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    // Officials.
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr,
              *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr, *Edit9 = nullptr, *Edit10 = nullptr,
              *Edit11 = nullptr, *Edit13 = nullptr;
    QLineEdit *Edit14 = nullptr, *Edit15 = nullptr, *Edit16 = nullptr, *Edit17 = nullptr, *Edit18 = nullptr,
              *Edit19 = nullptr, *Edit20 = nullptr, *Edit21 = nullptr, *Edit22 = nullptr, *Edit23 = nullptr,
              *Edit24 = nullptr, *Edit26 = nullptr;
    QLabel* Label15 = nullptr;
    QFrame* OfficialLookupPanel = nullptr;
    QListWidget* DefOfficialsListBox = nullptr;
    QPushButton *OKButton = nullptr, *CancelButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* NumberFieldOf(const QLineEdit* nameField) const;

    QList<QPair<QLineEdit*, QLineEdit*>> officialRows;  // name field, number field
    QLineEdit* currentName = nullptr;
    QLineEdit* currentNumber = nullptr;
};

// The window of the run; nullptr before it is created and after it is gone.
TDefaultsForm* DefaultsForm();
