#pragma once
// The web addresses the ALGE Timy's windows open: the driver download page
// (USB window), the Timy3 help page (set-up window's USB panel) and the
// quick-start guide's links. Each is a setting under the program's key, so
// an installation can point it elsewhere or switch it off (an empty value
// opens nothing); without a stored value the built-in address is used.
//
// Pages open in the default browser through one opener, which tests replace
// to record the addresses instead.

#include <QString>
#include <functional>

namespace TimyWebLinks {
inline const QString DriverPageSetting = QStringLiteral("Timy USB Driver Page");
inline const QString Timy3HelpSetting = QStringLiteral("Timy3 Help Page");
inline const QString GuidePdfSetting = QStringLiteral("Timy3 Quickstart Guide PDF");
inline const QString ResellerSetting = QStringLiteral("Timy Reseller Web Site");
inline const QString MakerSetting = QStringLiteral("ALGE Web Site");
inline const QString FaqSetting = QStringLiteral("ALGE FAQ Page");

inline const QString BuiltInDriverPage = QStringLiteral("https://www.harrowmeade.com/tindrel/timy-usb-driver.php");
inline const QString BuiltInTimy3Help = QStringLiteral("https://www.harrowmeade.com/tindrel/timy3-help.php");
inline const QString BuiltInGuidePdf = QStringLiteral("https://www.harrowmeade.com/tindrel/TIMY3QuickstartGuide.pdf");
inline const QString BuiltInReseller = QStringLiteral("https://www.harrowmeade.com/tindrel/timy-resellers.php");
inline const QString BuiltInMaker = QStringLiteral("https://www.alge-timing.com");
inline const QString BuiltInFaq = QStringLiteral("https://www.alge-timing.com/faq");
}  // namespace TimyWebLinks

// The stored value of the setting (trimmed, even when empty), else builtIn.
QString TimyLinkAddress(const QString& settingName, const QString& builtIn);

// Opens the address (nothing for an empty one) through the opener.
void OpenTimyWebPage(const QString& address);
// Replaces the opener (an empty function: the default browser again).
void SetTimyWebPageOpener(std::function<void(const QString&)> opener);
