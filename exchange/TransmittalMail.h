#pragma once
// The rules of the transmittal mail: the preset recipients a race half gets,
// the list of recipients the user added ("EMailList.txt" in the data folder),
// the checks before a mail goes out, its subject and the request posted to
// the maker's mail endpoint. The window and the post are the caller's.

#include <QString>
#include <QStringList>

struct HeaderDataType;
struct TransmittalSession;

// The settings that hold the preset recipients, one address each. None has a
// built-in value; a blank one gives no recipient.
inline const QString TransmittalFISResultsAddressSetting = QStringLiteral("Transmittal FIS Results Address");
inline const QString TransmittalNationalAlpineResultsAddressSetting =
    QStringLiteral("Transmittal National Alpine Results Address");
inline const QString TransmittalNationalAlpineResultsAddress2Setting =
    QStringLiteral("Transmittal National Alpine Results Address 2");
inline const QString TransmittalNationalSnowboardResultsAddressSetting =
    QStringLiteral("Transmittal National Snowboard Results Address");
inline const QString TransmittalNationalCrossCountryResultsAddressSetting =
    QStringLiteral("Transmittal National Cross Country Results Address");
inline const QString TransmittalACARaceEntriesAddressSetting = QStringLiteral("Transmittal ACA Race Entries Address");

// The settings whose addresses a race half gets, in list order: a snowboard
// race the national snowboard address; else a cross-country race the
// national cross-country address; else (alpine) the FIS address at a FIS
// level, always the national alpine address, the second national one at a
// FIS level, and Alpine Canada's race entries address for the levels A, C
// and W.
QStringList TransmittalPresetSettings(const HeaderDataType& header);
// Their addresses, trimmed; the blank ones left out.
QStringList TransmittalPresetRecipients(const HeaderDataType& header);

// "EMailList.txt" in the data folder: the reply address on its first line,
// then one added recipient per line (Windows-1252, CR LF).
QString EmailListFileName();
// The added recipients (the lines after the first; blank lines skipped). A
// missing file gives none. A file that cannot be read shows "File Error
// reading email list file\r\r" + its path and gives false.
bool ReadEmailList(QStringList& added);
// Writes the file whole when it can be written (EnsureFileWritable, whose box
// tells when not); a failed write shows "File Error saving email list
// file\r\r" + its path and leaves the old file as it was. True when written.
bool SaveEmailList(const QString& replyTo, const QStringList& added);

// An address needs "@" and "." and must not hold a control character, a
// blank, ";" or "," (each would let one entry name other recipients or
// break the list file).
bool IsValidTransmittalAddress(const QString& address);

// Recipients the mail endpoint takes at most when the user's own mail server
// is not used.
inline constexpr int MaxDefaultServerRecipients = 10;
// The refusal for more recipients than that.
QString TooManyRecipientsText(int count);
// One line for each invalid recipient ("Invalid 'To' Email: ") and for an
// invalid reply address ("'Your Email' Address is Invalid: "); empty when
// the mail may go.
QStringList TransmittalAddressFaults(const QStringList& to, const QString& replyTo);
// The header's country + "." + the FIS race code at a FIS level, else the
// national race code; trimmed.
QString TransmittalSubject(const HeaderDataType& header);

// The request of the active destination's mail: its hard copy as the body,
// its file read from the transmittal folder (lines joined with CR LF) as the
// attachment. Raises EProgramError with the text to show when the hard copy
// is blank, no file was generated or the file cannot be read.
QString BuildTransmittalEmailRequest(const TransmittalSession& session, const QString& to, const QString& subject,
                                     const QString& replyTo, const QString& fromName);
