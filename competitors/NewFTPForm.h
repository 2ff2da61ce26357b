#pragma once
// The "Points Lists" window: connects to a points-list server, lists the
// usable files of the race's sport with their kind, number and year (and
// whether they are already here), downloads the checked ones into the
// points-list folder and unzips the archives. Modeless and reused for every
// download: each start begins with an empty status memo and a hidden file
// list. The load window also shows it while it imports an archive from
// disk, for the status lines. Exists from start-up to the end of the program.
//
// The FTP calls block the window while they run; the memo is repainted at
// each status line.

#include <QDialog>
#include <exception>
#include <memory>

#include "competitors/lists/PointsListDownload.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TNewFTPForm : public QDialog {
    Q_OBJECT

public:
    explicit TNewFTPForm(QWidget* parent = nullptr);
    ~TNewFTPForm() override;

    // Shows the window for a site and runs DoIt.
    void StartDownload(PointsListSite site);
    // Shows the window for an import from disk (status memo only).
    void ShowForImport();

    // The show's reset: nothing downloading, memo empty, files and buttons
    // hidden, "please wait . . ." shown, the FTP proxy taken from the defaults.
    void FormShow();
    // Connect, change folder, list.
    void DoIt();
    // Extracts the points-list folder's archive of that name into the folder;
    // failures are logged and raised again.
    void UNZipFile(const QString& name);
    void OKButtonClick();
    void CancelButtonClick();
    // Progress of a transfer: the last status line becomes bytes/1024 + "k".
    void FTPWork(qint64 bytes);
    // Appends a status line.
    void AddStatus(const QString& line);

    bool DownloadingFile = false;

    QPlainTextEdit* Memo1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QListWidget* FileListBox = nullptr;
    QLabel* USSAListLabel = nullptr;
    QLabel* PleaseWaitLabel = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CloseConnection();
    void SetStatusLines(const QStringList& lines);
    // Shown afresh for the site, without a connection.
    void ShowFresh(PointsListSite site);
    // A connection that failed or was lost: logged (at that site), the error
    // box, and the window closes.
    void FailConnection(int site, const std::exception& e, const QString& message);

    PointsListSite site_ = PointsListSite::National;
    FTPListContext context_;
    FtpAccount account_;
    std::unique_ptr<FtpClient> client_;
    QStringList statusLines_;
};

// The window of the run; nullptr before it is created and after it is gone.
TNewFTPForm* NewFTPForm();
