/*
 * Shows the program's version, season and network address in a long-lived window, opens web pages
 * from clickable labels, and writes the first snapshot into the diagnostics capture. Construction
 * only builds the controls and publishes the window through AboutBox(); the version texts appear
 * once FormCreate has run. Clicks reach their handlers through an event filter installed on each
 * link label. The click handlers end in LOG_CATCH, so a failure there is logged instead of
 * travelling on into Qt's event loop.
 */
#include "app/AboutBox.h"

#include "exchange/LiveResultsRequests.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QNetworkInterface>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/CaptureDiagnosticsForm.h"
#include "app/MainForm.h"
#include "app/UpdateCheck.h"
#include "app/WindowHelpers.h"
#include "core/ErrorLog.h"
#include "core/DefaultsFile.h"

namespace {
const QString unit = QStringLiteral("About");
TAboutBox* instance = nullptr;

// A label that runs a handler when clicked.
class ClickFilter : public QObject {
public:
    // The parent is the watched label, so Qt deletes the filter together with the label and the
    // handler cannot be called after it.
    ClickFilter(QObject* parent, std::function<void()> onClick) : QObject(parent), onClick_(std::move(onClick)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning true ends the event here, so the label itself does not process the release.
        // The button is not looked at: a release of any mouse button runs the handler.
        if (event->type() == QEvent::MouseButtonRelease) {
            onClick_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onClick_;
};
}  // namespace

void OnLabelClick(QLabel* label, std::function<void()> handler)
{
    label->installEventFilter(new ClickFilter(label, std::move(handler)));
}

QString LinkAddress(const QString& settingName, const QString& builtIn) { return MakerAddress(settingName, builtIn); }

void OpenWebPage(const QString& address)
{
    // A blank setting turns the click into a no-op; otherwise surrounding spaces are cut off
    // before the URL is made.
    if (!address.trimmed().isEmpty())
        QDesktopServices::openUrl(QUrl(address.trimmed()));
}

QString SeasonLabelText(int32_t season)
{
    // Widened to 64 bits before subtracting, so that a season near the lower int32_t limit cannot
    // overflow.
    return QString::number(season) + QStringLiteral(" / ") + QString::number(static_cast<int64_t>(season) - 1999);
}

QString ChooseLocalIPAddress(const QList<QHostAddress>& addresses)
{
    QString chosen;
    // There is no break on a match, so a later match replaces an earlier one. With a loopback
    // address, adapter A and adapter B in that order, all IPv4, the result is adapter B's.
    for (const QHostAddress& address : addresses)
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            chosen = address.toString();
    return chosen;
}

QString LocalIPAddress()
{
    // If reading the interfaces throws, the result is an empty string and the caller carries on
    // with a label that shows no address.
    try {
        return ChooseLocalIPAddress(QNetworkInterface::allAddresses());
    }
    LOG_CATCH(unit, 117)
    return QString();
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    ProductName = new QLabel(QStringLiteral("Tindrel"), this);
    QFont big = ProductName->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    ProductName->setFont(big);
    auto* maker = new QLabel(QStringLiteral("Race timing and scoring by Harrowmeade"), this);
    Version = new QLabel(this);
    RevisionLabel = new QLabel(this);
    SubRevLabel = new QLabel(this);
    CreatedLabel = new QLabel(QStringLiteral("Created"), this);
    DateCreated = new QLabel(this);
    SeasonLabel = new QLabel(this);
    IPLabel = new QLabel(this);
    IPLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LoadingLabel = new QLabel(QStringLiteral("Loading . . ."), this);
    LoadingLabel->setVisible(false);
    Label1 = LinkLabel(QStringLiteral("www.harrowmeade.com"), this);
    Label2 = LinkLabel(QStringLiteral("Quorvane live results"), this);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(Version, 0, 0);
    grid->addWidget(RevisionLabel, 0, 1);
    grid->addWidget(SubRevLabel, 0, 2);
    grid->addWidget(CreatedLabel, 1, 0);
    grid->addWidget(DateCreated, 1, 1);
    grid->addWidget(SeasonLabel, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProductName);
    layout->addWidget(maker);
    layout->addLayout(grid);
    layout->addWidget(IPLabel);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(LoadingLabel);
    layout->addWidget(OKButton, 0, Qt::AlignRight);
    resize(420, 300);

    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    // The handlers capture this unguarded. That holds because the labels, and with them their
    // filters, are children of this window.
    OnLabelClick(Label1, [this] { Label1Click(); });
    OnLabelClick(Label2, [this] { Label2Click(); });
    // Published last, when the control pointers above are set, so a user of AboutBox() does not
    // meet a half-built window.
    instance = this;
}

TAboutBox::~TAboutBox() { ForgetInstance(instance, this); }

void TAboutBox::FormCreate()
{
    // The members come first because the labels are made from them. The network address is read
    // once here; a later change shows only when this runs again.
    try {
        VersionNumber = TindrelVersionNumber;
        RevisionNumber = TindrelRevisionNumber;
        SubRevision = TindrelSubRevision;
        Season = TindrelSeason;
        DateCreated->setText(TindrelDateCreated);
        SeasonLabel->setText(SeasonLabelText(Season));
        Version->setText(QStringLiteral("Version ") + VersionNumber);
        RevisionLabel->setText(QStringLiteral("Revision ") + RevisionNumber);
        SubRevLabel->setText(QStringLiteral("Sub Rev ") + SubRevision);
        IPLabel->setText(QStringLiteral("IP of this computer ") + LocalIPAddress());
    }
    LOG_CATCH(unit, 79)
}

void TAboutBox::Label1Click()
{
    try {
        OpenWebPage(LinkAddress(MakerWebSiteSetting, BuiltInMakerWebSite));
    }
    LOG_CATCH(unit, 122)
}

void TAboutBox::Label2Click()
{
    try {
        OpenWebPage(LiveResultsWebSite());
    }
    LOG_CATCH(unit, 133)
}

QString TAboutBox::RevisionString() const
{
    try {
        return QStringLiteral(" rev ") + RevisionNumber;
    }
    LOG_CATCH(unit, 164)
    return QString();
}

void TAboutBox::SaveInitialDiagnostics()
{
    try {
        TCaptureDiagnosticsForm* capture = CaptureDiagnosticsForm();
        // The capture window must already exist and the setting must be on, so a call made before
        // either is the case records nothing.
        if (!capture || !PeripheralSettings().CaptureDiagnostics)
            return;
        // The header's division, club, ski area, timing equipment and race
        // name as they stand.
        QStringList texts;
        // Each name adds exactly one entry, empty when the main window or the control is absent or
        // of another kind. The list therefore has five entries in this order, and a missing
        // control does not shift the others.
        for (const char* name : {"ComboBox23", "ComboBox24", "ComboBox25", "ComboBox26", "Edit3"}) {
            QWidget* w = MainForm() ? MainForm()->HeaderControl(QLatin1String(name)) : nullptr;
            if (auto* combo = qobject_cast<QComboBox*>(w))
                texts << combo->currentText();
            else if (auto* edit = qobject_cast<QLineEdit*>(w))
                texts << edit->text();
            else
                texts << QString();
        }
        // The capture has a flag of its own beside the setting. The setting is known to be on
        // here, so the flag is brought into line before the snapshot is added.
        capture->Capture.Capturing = true;
        capture->Capture.AddSnapshot(
            InitialDiagnosticsLines(VersionNumber, RevisionNumber, texts, SystemMemoryFigures()));
    }
    LOG_CATCH(unit, 190)
}

TAboutBox* AboutBox() { return instance; }
