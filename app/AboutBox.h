#pragma once
// The About window: the program's own record of its version, revision,
// build date and season, which titles, the update check, the error report
// and the season notice read. It is also the splash shown during start-up.

#include <QDialog>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;

// The version of this build, in one place.
inline const QString TindrelVersionNumber = QStringLiteral("27.01");
inline const QString TindrelRevisionNumber = QStringLiteral("1");
inline const QString TindrelSubRevision = QStringLiteral("1");
inline constexpr int32_t TindrelSeason = 2026;
inline const QString TindrelDateCreated = QStringLiteral("11/3/2026");

// Settings that hold the addresses the link labels open, with their
// built-in values.
inline const QString MakerWebSiteSetting = QStringLiteral("Maker Web Site");
inline const QString LiveResultsLogoPageSetting = QStringLiteral("Live Results Logo Page");
inline const QString CanadianPointsPageSetting = QStringLiteral("Canadian Points Page");
inline const QString ParaPointsPageSetting = QStringLiteral("Para Points List Page");
inline const QString BuiltInMakerWebSite = QStringLiteral("https://www.harrowmeade.com");
inline const QString BuiltInLiveResultsLogoPage = QStringLiteral("https://www.quorvane.com/logos");
inline const QString BuiltInCanadianPointsPage = QStringLiteral("https://www.alpinecanada.org/en/points");
inline const QString BuiltInParaPointsPage = QStringLiteral("https://www.fis-ski.com/en/para-alpine/points");

// The address of a link setting (see MakerAddress).
QString LinkAddress(const QString& settingName, const QString& builtIn);
// Opens the address in the default browser; the result is not looked at.
void OpenWebPage(const QString& address);
// Makes a label act as a link or button: a click runs the handler.
void OnLabelClick(QLabel* label, std::function<void()> handler);

// "2026 / 27": the season and the season - 1999.
QString SeasonLabelText(int32_t season);
// The address the companion program's user types: the last IPv4 address
// that is not a loopback address; empty when there is none.
QString ChooseLocalIPAddress(const QList<QHostAddress>& addresses);
// The computer's addresses (every network interface) through the above.
QString LocalIPAddress();

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

    // Fills the fields and labels.
    void FormCreate();
    // " rev " + RevisionNumber.
    QString RevisionString() const;
    void Label1Click();
    void Label2Click();
    // The diagnostics snapshot at start-up (taken by the diagnostics
    // capture once it exists; until then that it is not there is logged once).
    void SaveInitialDiagnostics();

    QString VersionNumber = TindrelVersionNumber;
    QString RevisionNumber = TindrelRevisionNumber;
    QString SubRevision = TindrelSubRevision;
    int32_t Season = TindrelSeason;

    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* RevisionLabel = nullptr;
    QLabel* SubRevLabel = nullptr;
    QLabel* CreatedLabel = nullptr;
    QLabel* DateCreated = nullptr;
    QLabel* SeasonLabel = nullptr;
    QLabel* IPLabel = nullptr;
    QLabel* LoadingLabel = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* OKButton = nullptr;
};

// The long-lived About window; nullptr before it is created and after it is
// gone.
TAboutBox* AboutBox();
