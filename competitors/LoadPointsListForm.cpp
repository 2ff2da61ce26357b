/*
 * Lets the user choose where the points lists come from and starts that way of loading. A download
 * is handed to the window from NewFTPForm(). An archive from disk is copied and unzipped here,
 * using that window when it exists. OK closes this dialog with the accepted result even if the
 * file choice was cancelled or the import failed, so that result does not prove that lists were
 * loaded.
 */
#include "competitors/LoadPointsListForm.h"

#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "competitors/DialogButtons.h"
#include "competitors/FTPProxyForm.h"
#include "competitors/NewFTPForm.h"
#include "competitors/lists/PointsListDownload.h"
#include "competitors/lists/PointsLists.h"
#include "core/CodeTables.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"

namespace {
TLoadPointsListForm* instance = nullptr;
const QString Unit = QStringLiteral("LoadPointsList");
}  // namespace

TLoadPointsListForm::TLoadPointsListForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LoadPointsListForm"));
    setWindowTitle(QStringLiteral("Load Points Lists"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    // The doubled ampersand shows as a single one; a lone one would mark a shortcut key.
    DownloadUSSAButton = new QRadioButton(
        QStringLiteral("Download U.S. Ski && Snowboard and/or FIS Lists from the U.S. Ski && Snowboard web site"), this);
    DownloadUSSAButton->setObjectName(QStringLiteral("DownloadUSSAButton"));
    // Radio buttons with the same parent exclude each other, so with one checked from the start
    // there is always exactly one choice. OKButtonClick relies on this when it treats "neither
    // download" as the hard drive.
    DownloadUSSAButton->setChecked(true);
    DownloadBCAlpineButton = new QRadioButton(QStringLiteral("Download ACA lists from Alpine Canada"), this);
    DownloadBCAlpineButton->setObjectName(QStringLiteral("DownloadBCAlpineButton"));
    FromHardDriveButton = new QRadioButton(QStringLiteral("Load from Hard Drive (C:\\)"), this);
    FromHardDriveButton->setObjectName(QStringLiteral("FromHardDriveButton"));
    layout->addWidget(DownloadUSSAButton);
    layout->addWidget(DownloadBCAlpineButton);
    layout->addWidget(FromHardDriveButton);
    FTPProxyButton = new QPushButton(QStringLiteral("Proxy"), this);
    FTPProxyButton->setObjectName(QStringLiteral("FTPProxyButton"));
    // The FTP proxy is set in the defaults file; the button stays hidden.
    FTPProxyButton->hide();
    layout->addWidget(FTPProxyButton);
    AddOkCancelRow(this, layout, QStringLiteral("OKButton"), QStringLiteral("CancelButton"), OKButton, CancelButton);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    connect(FTPProxyButton, &QPushButton::clicked, this, [this] { FTPProxyButtonClick(); });
    instance = this;
}

TLoadPointsListForm::~TLoadPointsListForm()
{
    if (instance == this)
        instance = nullptr;
}

TLoadPointsListForm* LoadPointsListForm() { return instance; }

// Without the download window a download request is logged as error 1 and nothing starts. A
// cancelled file choice skips the import.
void TLoadPointsListForm::OKButtonClick()
{
    try {
        if (DownloadUSSAButton->isChecked() || DownloadBCAlpineButton->isChecked()) {
            if (TNewFTPForm* ftp = NewFTPForm())
                ftp->StartDownload(DownloadUSSAButton->isChecked() ? PointsListSite::National
                                                                   : PointsListSite::Canadian);
            else
                LogError(Unit, 1, QStringLiteral("The points-list download window does not exist"));
        } else {
            QString picked;
            if (Prompt().OpenFileName(QStringLiteral("Load Seed List from . . ."), QDir::homePath(),
                                      {QStringLiteral("Zip files (*.zip *.ZIP)")}, picked))
                LoadFromHardDrive(picked);
        }
    }
    LOG_CATCH(Unit, 2)
    accept();
}

void TLoadPointsListForm::LoadFromHardDrive(const QString& picked)
{
    // Fetched outside the try so that the catch block can close the window too. It may be null;
    // the import then runs without it.
    TNewFTPForm* ftp = NewFTPForm();
    try {
        if (ftp)
            ftp->ShowForImport();
        // The order matters: the folder must exist before the archive is copied into it, and
        // unzipping works on the name the copy returned, not on the picked path.
        const QString folder = PointsListFolder();
        EnsurePointsListFolder(folder);
        const QString name = CopyArchiveIntoFolder(picked, folder);
        if (ftp)
            ftp->UNZipFile(name);
        else
            UnzipPointsListArchive(folder, name);
        Prompt().Information(QStringLiteral("File successfully copied and unzipped"));
        // The archive is already unzipped and reported here. An error while looking for the list
        // files is therefore logged on its own as error 3 and does not bring up the "import
        // failed" message; the download window still closes afterwards.
        try {
            FindPointsListFiles();
        }
        LOG_CATCH(Unit, 3)
        if (ftp)
            ftp->close();
    } catch (const std::exception& e) {
        // Closed before the error message, so the status window does not stay open behind it.
        if (ftp)
            ftp->close();
        LogError(Unit, 4, ExceptionMessage(e), &e);
        Prompt().Error(QStringLiteral("Points-list import failed: ") + ExceptionMessage(e));
    }
}

void TLoadPointsListForm::CancelButtonClick() { reject(); }

void TLoadPointsListForm::FTPProxyButtonClick()
{
    try {
        // Lives on the stack for this one modal run, so it is destroyed before its parent could
        // delete it.
        TFTPProxyForm proxy(this);
        proxy.exec();
    }
    LOG_CATCH(Unit, 5)
}
