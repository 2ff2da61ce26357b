#pragma once
// The "Load Points Lists" window: the points lists come from the national
// federation's FTP server, from the Canadian lists' server, or from an
// archive on disk that is copied into the points-list folder and unzipped.
// Modal; it exists from start-up to the end of the program.

#include <QDialog>

class QPushButton;
class QRadioButton;

class TLoadPointsListForm : public QDialog {
    Q_OBJECT

public:
    explicit TLoadPointsListForm(QWidget* parent = nullptr);
    ~TLoadPointsListForm() override;

    // Starts the chosen way, then closes with the OK result.
    void OKButtonClick();
    void CancelButtonClick();
    // Opens the proxy window modally (the button is never shown).
    void FTPProxyButtonClick();
    // The import from disk of a picked archive, with the download window's
    // status memo.
    void LoadFromHardDrive(const QString& picked);

    QRadioButton* DownloadUSSAButton = nullptr;
    QRadioButton* DownloadBCAlpineButton = nullptr;
    QRadioButton* FromHardDriveButton = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* FTPProxyButton = nullptr;
};

// The window of the run; nullptr before it is created and after it is gone.
TLoadPointsListForm* LoadPointsListForm();
