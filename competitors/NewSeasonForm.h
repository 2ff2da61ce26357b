#pragma once
// The "New Season & Housekeeping" window: at the first start of a season it
// offers to move the race files of the data folder into a backup folder. OK
// marks the season done; Cancel changes nothing, so it comes again at the
// next start. It exists from start-up to the end of the program.

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

class TNewSeasonForm : public QDialog {
    Q_OBJECT

public:
    explicit TNewSeasonForm(QWidget* parent = nullptr);
    ~TNewSeasonForm() override;

    // The About box's season text ("2026 / 27"), set by the caller before
    // the window is shown.
    QString SeasonText;

    // Shown modally by the start-up's new-season check; the dialog's result.
    int ShowModal();
    // Tests answer in place of the user: when set, ShowModal calls it
    // instead of running the window and gives its result.
    static inline std::function<int(TNewSeasonForm&)> ModalStandIn;

    void FormShow();
    void OKButtonClick();

    QLabel* Label1 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The window of the run; nullptr before it is created and after it is gone.
TNewSeasonForm* NewSeasonForm();
