#pragma once
// "Condensed Report Options": the fields of the condensed text start lists.
// Start #, Bib #, Name and 1st Run Result are always on the report (ticked,
// disabled); Class, Year of Birth, Team/Area/Nation and Club/Quota are the
// user's and outlive the run through the defaults file, where they are kept
// in the peripheral settings (never read from the boxes); Seed Points is
// kept for the run only. The window exists from start-up to the end of the
// program; while it exists the reports reach it through the report context.

#include <QDialog>

#include "reports/ReportContext.h"

class QCheckBox;

class TCondensedReportOptionsForm : public QDialog {
    Q_OBJECT

public:
    explicit TCondensedReportOptionsForm(QWidget* parent = nullptr);
    ~TCondensedReportOptionsForm() override;

    // Shows the window modally, "1st Run Result" shown or hidden as asked
    // (the first-run list hides it). True for OK.
    bool Execute(bool showFirstRunResult);
    // The same over the report's choices: the four kept boxes come from the
    // peripheral settings, Seed Points from choices; on OK all go back.
    bool Execute(CondensedOptionsChoices& choices);

    // The four kept boxes from the peripheral settings, and back.
    void SettingsToBoxes();
    void BoxesToSettings() const;

    QCheckBox* CheckBox1 = nullptr;  // "Start #"
    QCheckBox* CheckBox2 = nullptr;  // "Bib #"
    QCheckBox* CheckBox3 = nullptr;  // "Class"
    QCheckBox* CheckBox4 = nullptr;  // "Year of Birth"
    QCheckBox* CheckBox5 = nullptr;  // "Team/Area/Nation"
    QCheckBox* CheckBox6 = nullptr;  // "Club/Quota"
    QCheckBox* CheckBox9 = nullptr;  // "Seed Points"
    QCheckBox* CheckBox7 = nullptr;  // "Name"
    QCheckBox* CheckBox8 = nullptr;  // "1st Run Result"

protected:
    void showEvent(QShowEvent* event) override;
    // OK: the boxes go to the settings and the defaults file is saved whole;
    // a failed save is the writer's message, and the window still closes
    // with OK. Cancel keeps the box changes for the run without saving.
    void done(int result) override;
};

// The window of the run; nullptr before it is created and after it is gone.
TCondensedReportOptionsForm* CondensedReportOptionsForm();
