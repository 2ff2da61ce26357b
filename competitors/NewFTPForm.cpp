/*
 * Drives a points-list download from connecting to unpacking. StartDownload resets the window,
 * then DoIt connects, changes folder and fills the checkable file list. The session stays open in
 * client_ until OKButtonClick has fetched the checked files or the window closes. context_, built
 * in DoIt, links the stages: the listing, the server file names and the destination folder all
 * depend on it. Because the FTP calls block the event loop, progress shows only through the forced
 * repaint of the memo.
 */
#include "competitors/NewFTPForm.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "competitors/DialogButtons.h"
#include "competitors/lists/PointsLists.h"
#include "core/CodeTables.h"
#include "core/ErrorLog.h"
#include "core/Paths.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"

namespace {
TNewFTPForm* instance = nullptr;
const QString Unit = QStringLiteral("NewFTP");

// The header of the half shown (the men's before any is chosen), as the
// points-list folder takes it.
const HeaderDataType& CurrentHeader()
{
    // CurrentSex 0 means that no half is chosen yet; it is read as 1, so Sexes[0] is not used
    // here.
    const int sex = Race().CurrentSex == 0 ? 1 : Race().CurrentSex;
    return Race().Sexes[sex].NonComp.Header;
}

const QString ConnectFailedText = QStringLiteral("Not on-line or otherwise unable to connect to download site");
}  // namespace

TNewFTPForm::TNewFTPForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewFTPForm"));
    setWindowTitle(QStringLiteral("Points Lists"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);

    auto* status = new QGroupBox(QStringLiteral("Status"), this);
    status->setObjectName(QStringLiteral("GroupBox1"));
    auto* statusLayout = new QVBoxLayout(status);
    Memo1 = new QPlainTextEdit(status);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMaximumBlockCount(1000);
    statusLayout->addWidget(Memo1);
    layout->addWidget(status, 1);

    GroupBox2 = new QGroupBox(QStringLiteral("Files"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* filesLayout = new QVBoxLayout(GroupBox2);
    FileListBox = new QListWidget(GroupBox2);
    FileListBox->setObjectName(QStringLiteral("FileListBox"));
    FileListBox->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    filesLayout->addWidget(FileListBox, 1);
    auto* selectNote = new QLabel(
        QStringLiteral("Once lists are loaded they need to be selected from the drop downs on the 'Factors / "
                       "Lists...' page. If selected on the Defaults page it will apply to any new races created"),
        GroupBox2);
    selectNote->setObjectName(QStringLiteral("Label1"));
    selectNote->setWordWrap(true);
    filesLayout->addWidget(selectNote);
    USSAListLabel = new QLabel(
        QStringLiteral("The most recent 4 National files are listed first, then the most recent 4 FIS files, "
                       "followed by the remaining National and then remaining FIS"),
        GroupBox2);
    USSAListLabel->setObjectName(QStringLiteral("USSAListLabel"));
    USSAListLabel->setWordWrap(true);
    filesLayout->addWidget(USSAListLabel);
    layout->addWidget(GroupBox2, 3);

    PleaseWaitLabel = new QLabel(QStringLiteral("please wait . . ."), this);
    PleaseWaitLabel->setObjectName(QStringLiteral("PleaseWaitLabel"));
    layout->addWidget(PleaseWaitLabel);
    AddOkCancelRow(this, layout, QStringLiteral("OKButton"), QStringLiteral("CancelButton"), OKButton, CancelButton);
    OKButton->setAutoDefault(false);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    // Escape and the close box end the session too.
    connect(this, &QDialog::finished, this, [this] { CloseConnection(); });
    resize(660, 560);
    instance = this;
}

TNewFTPForm::~TNewFTPForm()
{
    if (instance == this)
        instance = nullptr;
}

TNewFTPForm* NewFTPForm() { return instance; }

// statusLines_ is the master copy and the memo is rebuilt from it, which lets FTPWork replace the
// last line as easily as AddStatus appends one. Moving the cursor to the end scrolls the newest
// line into view.
void TNewFTPForm::SetStatusLines(const QStringList& lines)
{
    statusLines_ = lines;
    Memo1->setPlainText(statusLines_.join(QLatin1Char('\n')));
    Memo1->moveCursor(QTextCursor::End);
    // The FTP calls hold the event loop: paint now.
    Memo1->repaint();
}

void TNewFTPForm::AddStatus(const QString& line) { SetStatusLines(statusLines_ + QStringList{line}); }

// Whole kilobytes come from integer division: 2560 bytes give "2k", and a following report of 3000
// bytes gives "2k" again and returns early, which spares a rebuild and repaint of the memo.
void TNewFTPForm::FTPWork(qint64 bytes)
{
    try {
        // A report outside a transfer would overwrite an ordinary status line, so it is dropped.
        if (!DownloadingFile)
            return;
        const QString text = QString::number(bytes / 1024) + QLatin1Char('k');
        QStringList lines = statusLines_;
        if (lines.isEmpty())
            lines << text;
        else if (lines.last() == text)
            return;
        else
            lines.last() = text;
        SetStatusLines(lines);
    }
    LOG_CATCH(Unit, 10)
}

// May be called repeatedly: once client_ is empty it does nothing. That matters because closing
// the window reaches it from closeEvent as well as from the finished signal.
void TNewFTPForm::CloseConnection()
{
    try {
        if (client_)
            client_->Close();
        client_.reset();
    }
    LOG_CATCH(Unit, 11)
}

void TNewFTPForm::closeEvent(QCloseEvent* event)
{
    CloseConnection();
    QDialog::closeEvent(event);
}

// ShowFresh calls this directly rather than leaving it to a show event, because a window that is
// already visible gets no new show event and would keep its old list and status lines.
void TNewFTPForm::FormShow()
{
    try {
        DownloadingFile = false;
        SetStatusLines({});
        FileListBox->clear();
        GroupBox2->hide();
        OKButton->hide();
        CancelButton->hide();
        PleaseWaitLabel->show();
        account_ = PointsListSiteAccount(site_);
    }
    LOG_CATCH(Unit, 12)
}

// site_ has to be set first, since FormShow looks up the account for it. A session left over from
// an earlier download is ended before the reset.
void TNewFTPForm::ShowFresh(PointsListSite site)
{
    site_ = site;
    CloseConnection();
    show();
    raise();
    FormShow();
}

void TNewFTPForm::StartDownload(PointsListSite site)
{
    try {
        ShowFresh(site);
        DoIt();
    }
    LOG_CATCH(Unit, 13)
}

// DoIt is not run, so no connection is made and the file list and both buttons stay hidden. The
// site chosen here only feeds the account lookup in FormShow.
void TNewFTPForm::ShowForImport()
{
    try {
        ShowFresh(PointsListSite::National);
    }
    LOG_CATCH(Unit, 14)
}

// The parameter site is the number for the error log, not a PointsListSite. Closing the window
// also releases the client through closeEvent, so the caller only has to return.
void TNewFTPForm::FailConnection(int site, const std::exception& e, const QString& message)
{
    LogError(Unit, site, ExceptionMessage(e), &e);
    Prompt().Error(message);
    close();
}

// Each network step has its own try block, so the log number tells which step failed and the user
// gets a fitting message. The buttons come back only after the list is filled; a step that fails
// returns before that.
void TNewFTPForm::DoIt()
{
    try {
        const HeaderDataType& header = CurrentHeader();
        context_ = MakeFTPListContext(site_, header, PointsListFolder());
        AddStatus(QStringLiteral("Connecting to FTP site"));
        client_ = std::make_unique<FtpClient>(account_);
        try {
            client_->Connect();
        } catch (const std::exception& e) {
            FailConnection(15, e, ConnectFailedText);
            return;
        }
        AddStatus(QStringLiteral("Connected"));
        AddStatus(QStringLiteral("Changing to correct directory"));
        // EFTPFolderError is itself a std::exception, so its handler must stand first; otherwise a
        // folder that can't be opened would be reported as a failed connection.
        try {
            client_->ChangeFolder(PointsListSiteFolders(site_, header));
        } catch (const EFTPFolderError& e) {
            FailConnection(16, e, QStringLiteral("Unable to connect to /Public/Athletics/CompServices/Points/*Sport*"));
            return;
        } catch (const std::exception& e) {
            // The connection was lost on the way.
            FailConnection(24, e, ConnectFailedText);
            return;
        }
        AddStatus(QStringLiteral("Reading file names"));
        FileListBox->clear();
        GroupBox2->show();
        QStringList lines;
        try {
            lines = client_->List();
        } catch (const std::exception& e) {
            // The connection was lost or timed out: the server's files are
            // unknown, which an empty list would hide.
            FailConnection(17, e, ConnectFailedText);
            return;
        }
        for (const FTPListEntry& entry : ListingEntries(lines, context_)) {
            // The row shows entry.Text, while the server's own name travels in UserRole;
            // OKButtonClick joins the two into an FTPListEntry again. Passing the list box to the
            // constructor appends the item and gives the list ownership of it.
            auto* item = new QListWidgetItem(entry.Text, FileListBox);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            item->setData(Qt::UserRole, entry.ServerName);
        }
        USSAListLabel->setVisible(UsesNationalAndFISOrder(context_));
        OKButton->show();
        CancelButton->show();
        PleaseWaitLabel->hide();
    }
    LOG_CATCH(Unit, 18)
}

void TNewFTPForm::UNZipFile(const QString& name)
{
    try {
        AddStatus(QStringLiteral("unzipping ") + PadRight(name, 25) + QStringLiteral(", please wait . ."));
        // The folder comes from PointsListFolder and not from context_, which only DoIt fills, so
        // this also works when no download was started.
        UnzipPointsListArchive(PointsListFolder(), name);
    } catch (const std::exception& e) {
        LogError(Unit, 19, ExceptionMessage(e), &e);
        // Raising it again stops the loop in OKButtonClick at the failed archive and keeps it from
        // reporting success. Such a failure is therefore logged under 19 and then under 20.
        throw;
    }
}

// Fetches the checked files one after another and unpacks each archive before the next download
// starts. The first failure ends the loop: files fetched earlier are not removed here, the buttons
// return and the window stays open for another try.
void TNewFTPForm::OKButtonClick()
{
    try {
        QVector<FTPListEntry> checked;
        for (int i = 0; i < FileListBox->count(); ++i) {
            const QListWidgetItem* item = FileListBox->item(i);
            if (item->checkState() == Qt::Checked)
                checked.push_back({item->text(), item->data(Qt::UserRole).toString()});
        }
        if (checked.isEmpty()) {
            Prompt().Warning(QStringLiteral("No files selected.\rTo select click the box next to the file name"));
            return;
        }
        OKButton->hide();
        CancelButton->hide();
        bool done = false;
        try {
            const QString folder = context_.Folder;
            EnsurePointsListFolder(folder);
            // A missing client takes the same error path as a failed transfer instead of being
            // dereferenced below.
            if (!client_)
                throw EPointsListTransferError("Not connected");
            for (const FTPListEntry& entry : checked) {
                const QString name = ServerFileName(entry, context_);
                AddStatus(QStringLiteral("downloading ") + name + QStringLiteral(", please wait . ."));
                // This empty line is the one FTPWork overwrites; without it the counter would
                // replace the "downloading" line.
                AddStatus(QString());
                DownloadingFile = true;
                const bool archive = IsArchiveEntry(entry, context_);
                const QString saved =
                    FetchPointsListFile(*client_, name, folder, archive, [this](qint64 bytes) { FTPWork(bytes); });
                DownloadingFile = false;
                if (archive)
                    UNZipFile(saved);
            }
            AddStatus(QStringLiteral("finished"));
            CloseConnection();
            done = true;
        } catch (const std::exception& e) {
            LogError(Unit, 20, ExceptionMessage(e), &e);
            Prompt().Error(QStringLiteral("Points-list download failed: ") + ExceptionMessage(e) +
                           QStringLiteral("\r\rCheck the connection and destination folder, then try again."));
        }
        // An exception leaves the loop with the flag still set, so it is cleared here for both
        // outcomes.
        DownloadingFile = false;
        OKButton->show();
        CancelButton->show();
        if (done) {
            Prompt().Information(QStringLiteral("Download successful"));
            // The download has already succeeded at this point, so a failure here gets its own log
            // number and is kept apart from the transfer errors.
            try {
                FindPointsListFiles();
            }
            LOG_CATCH(Unit, 23)
            close();
        }
    }
    LOG_CATCH(Unit, 21)
}

void TNewFTPForm::CancelButtonClick()
{
    try {
        CloseConnection();
        close();
    }
    LOG_CATCH(Unit, 22)
}
