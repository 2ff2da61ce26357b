#pragma once
// "Time of Day / Intermediate / Speed Trap Edit": the modal time-of-day
// editor on a copy of one competitor (TODComp). The caller remembers the
// competitor's change stamp and writes the copy back only while it is
// unchanged (EditTimeOfDayInSlot, timing/screens/logic/TodEdit.h).
//
// Three run columns (run 3 hidden in a two-run race) with the edits of
// TodFields(); leaving any edit applies every field and shows the copy again
// in normal form; a click on a status radio runs the status rules.

#include <QDialog>
#include <array>
#include <map>
#include <optional>

#include "core/RaceRecords.h"
#include "timing/screens/logic/TodEdit.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class TTODEditForm : public QDialog {
    Q_OBJECT

public:
    explicit TTODEditForm(QWidget* parent = nullptr);
    ~TTODEditForm() override;

    TodEditModel Model;
    // The working copy: filled by the caller before the window shows, read
    // back after OK.
    CompetitorType& TODComp = Model.TODComp;

    // The edit of a field (by its name in TodFields(), "Run1StartEdit" ...).
    QLineEdit* Edit(const QString& name) const;
    // The paste button SpeedButton<n>.
    QToolButton* PasteButton(int n) const;

    // Reads every edit, radio and check box into TODComp, then shows it again.
    void ApplyTODEdits();
    // Fills every control from TODComp.
    void ShowTODComp();

    QLabel* CompLabel = nullptr;
    std::array<QGroupBox*, 3> RunGroups{};
    std::array<QButtonGroup*, 3> StatusRadios{};
    std::array<QGroupBox*, 3> StatusGroups{};
    std::array<QCheckBox*, 3> EETBoxes{};
    std::array<QLabel*, 3> FinishLabels{};
    std::array<std::array<QLabel*, 6>, 3> IntLabels{};
    std::array<std::array<QLabel*, 3>, 3> SpeedLabels{};
    std::array<QPushButton*, 3> AuditButtons{};
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;  // SpeedButton22

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void StatusClick(int run);
    void Paste(const TodField& field);
    void AuditClick(int run);
    void OKClick();
    QGroupBox* BuildRunColumn(int run);

    bool FinishedShow = false;
    bool applying_ = false;
    std::map<QString, QLineEdit*> edits_;
    std::map<int, QToolButton*> pasteButtons_;
};

// Creates the editor over parent, shows it modally on a copy and frees it:
// the edited copy on OK, nothing otherwise.
std::optional<CompetitorType> RunTODEditor(const CompetitorType& copy, QWidget* parent);
