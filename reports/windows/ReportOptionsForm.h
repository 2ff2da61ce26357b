#pragma once
// "Report Options": the choices of the results reports, in six sections
// stacked top to bottom over a strip with OK and Cancel. SetChoices shows
// the sections one report wants; a hidden section takes its height off the
// window. The window exists from start-up to the end of the program and is
// never reset, so the choices made for one report are preselected for the
// next. While it exists the reports reach it through the report context.

#include <QDialog>
#include <QString>

#include "reports/ReportContext.h"

class QCheckBox;
class QFrame;
class QLabel;
class QRadioButton;

// The window's height once SetChoices has hidden the sections not wanted:
// 390 with every section, less 57 (officials), 56 (number), 56 (include),
// 32 (penalty), 56 (club) and 32 (club on FIS) for each one hidden.
int ReportOptionsHeight(bool wantOfficials, bool wantNumber, bool wantInclude, bool wantPenalty, bool wantClub,
                        bool wantClubFIS);

class TReportOptionsForm : public QDialog {
    Q_OBJECT

public:
    explicit TReportOptionsForm(QWidget* parent = nullptr);
    ~TReportOptionsForm() override;

    // Shows every section, then hides those whose flag is false, in the
    // order penalty, include, number, officials, club, club on FIS; the
    // choices inside the sections are not touched.
    void SetChoices(bool wantOfficials, bool wantNumber, bool wantInclude, bool wantPenalty, bool wantClub,
                    bool wantClubFIS);
    // SetChoices from wanted, the controls from choices, the window shown
    // modally; on OK the controls go back to choices. True for OK.
    bool Execute(const ReportOptionsWanted& wanted, ReportOptionsChoices& choices);
    void ChoicesToControls(const ReportOptionsChoices& choices);
    ReportOptionsChoices ControlsToChoices() const;

    // The window's height as SetChoices left it.
    int ChoicesHeight() const { return height_; }

    // Section heights.
    static constexpr int OfficialsHeight = 57, ClubHeight = 56, NumberHeight = 56, IncludeHeight = 56,
                         ClubFISHeight = 32, PenaltyHeight = 32, BottomHeight = 66, FullHeight = 390;

    QFrame* Panel6 = nullptr;
    QRadioButton* UnofficialResults = nullptr;
    QRadioButton* OfficialResults = nullptr;
    QFrame* ClubPanel = nullptr;
    QRadioButton* NatYearOnResults = nullptr;
    QRadioButton* ClubYearOnResults = nullptr;
    QFrame* Panel5 = nullptr;
    QRadioButton* StartNumberOnResults = nullptr;
    QRadioButton* BibNumberOnResults = nullptr;
    QFrame* Panel4 = nullptr;
    QCheckBox* IncludeUSSAResults = nullptr;
    QCheckBox* IncludeFISResults = nullptr;
    QFrame* ClubFISPanel = nullptr;
    QCheckBox* ClubOnFIS = nullptr;
    QFrame* Panel3 = nullptr;
    QCheckBox* IncludePenaltyReport = nullptr;

protected:
    // The LGB box takes the current half's governing body's short name.
    void showEvent(QShowEvent* event) override;

private:
    int height_ = FullHeight;
};

// The window of the run; nullptr before it is created and after it is gone.
TReportOptionsForm* ReportOptionsForm();
