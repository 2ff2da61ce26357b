#pragma once
// "Report By The Referee": the referee completes the run's DSQ details
// (gate or rule, gate judge, notes), adds DSQs, and enters a special note,
// the time published and the deadline; "Create Report" stores them in the
// race half. The DNS, NPS and DNF lines show the bibs the form will list.
// The caller sets RunNum and shows the window with ShowModal. It exists from
// start-up to the end of the program; its handlers log under "RefereeReport".

#include <QDateTime>
#include <QDialog>
#include <array>
#include <functional>

#include "reports/RefereeReport.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TRefereeReportForm : public QDialog {
    Q_OBJECT

public:
    explicit TRefereeReportForm(QWidget* parent = nullptr);
    ~TRefereeReportForm() override;

    // ------------------------------------------------------------ state
    // The run 1..3, set by the caller before showing.
    int RunNum = 1;
    // DSQ rows shown (at most 10).
    int NumDSQs = 0;
    // DSQs added with "Add DSQ" since the window was shown.
    int NumDSQAdded = 0;
    static constexpr std::array<int, 6> ColWidths{25, 150, 25, 60, 100, 100};

    // ------------------------------------------------------------ controls
    QLineEdit* NoteEdit = nullptr;
    QWidget* DSQPanel = nullptr;
    QLabel* DSQHeadingLabel = nullptr;
    QLabel* NoDSQsLabel = nullptr;
    QPushButton* AddDSQButton = nullptr;
    // Each DSQ row: bib, name, nation; gate or rule, gate judge, notes.
    std::array<std::array<QLabel*, 3>, RefereeDsqRowCount> Labels{};
    std::array<std::array<QLineEdit*, 3>, RefereeDsqRowCount> Edits{};
    QWidget* ListsPanel = nullptr;
    std::array<QLabel*, 2> DNSLines{};
    QLabel* NPSLine = nullptr;
    std::array<QLabel*, 2> DNFLines{};
    QLineEdit* PublishedEdit = nullptr;
    QLineEdit* DeadlineEdit = nullptr;
    QPushButton* CurrentTimeButton = nullptr;
    QPushButton* PlusFifteenButton = nullptr;
    // "Upload to Quorvane": unticked and disabled until reports can be sent.
    QCheckBox* UploadCheckBox = nullptr;
    QPushButton* CreateButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // ------------------------------------------------------------ seams
    // The time of day the two time buttons read.
    std::function<QDateTime()> Clock;
    // Runs the window modally; the program's runs exec().
    std::function<int(TRefereeReportForm& form)> RunModal;

    // ------------------------------------------------------------ operations
    // FormShow, then the window modally; QDialog::Accepted after "Create Report".
    int ShowModal();
    // Caption, upload box, NumDSQAdded 0, then LoadRefereeRunData.
    void FormShow();
    // Fills the rows, the bib lines and the three texts from the run.
    void LoadRefereeRunData();
    void AddDSQClick();
    void SetCurrentTimeClick();
    void PlusFifteenClick();
    // "Create Report": stores the texts and the rows, closes with OK.
    void CreateReportClick();
    // "Cancel" (and Escape): the note on DSQs already added, then closes.
    void CancelClick();
    void reject() override;

private:
    // Height 390, "Add DSQ" at its first place, every row hidden and empty.
    void resetRows();

    // The competitor each shown row was filled from (its id).
    std::array<int32_t, RefereeDsqRowCount> rowIds{};
};

// The window of the run; nullptr before it is created and after it is gone.
TRefereeReportForm* RefereeReportForm();
