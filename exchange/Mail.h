#pragma once
// Mail through the maker's mail endpoint: the encoding of the form's values,
// the race file as it is mailed, the checks of the race-file mail and its
// request, and the box that tells how a post went. The post itself is the
// caller's (the threaded form post).

#include <QString>
#include <QStringList>

// The mail endpoint: the setting "Mail Endpoint Address", or the built-in
// address when the setting is blank.
inline const QString MailEndpointSetting = QStringLiteral("Mail Endpoint Address");
inline const QString BuiltInMailEndpoint = QStringLiteral("https://www.harrowmeade.com/EmailFromSoftware.php");
QString MailEndpointAddress();

// The maker's support address: the setting "Support Address", or the
// built-in one when the setting is blank.
inline const QString SupportAddressSetting = QStringLiteral("Support Address");
inline const QString BuiltInSupportAddress = QStringLiteral("support@harrowmeade.com");
QString SupportAddress();

// A value for the endpoint. The safe characters ! $ ( ) * , - . / 0-9 = @ A-Z
// [ \ ] ^ ` a-z ~ pass; every other byte becomes "#" and two upper-case hex
// digits, so "#", "+" and "%" too (the endpoint restores every "#XX", and
// its form decoding would otherwise eat "+" and "%XX"). A character above
// 255 is first written in Windows-1252 (best fit, else "?").
QString EmailMyEncode(const QString& sIn);

// The text file's lines joined with CR LF, no line end after the last,
// into text. False (text empty, no box shown) when it cannot be read.
bool ReadWholeTextFile(const QString& FileName, QString& text);

// The text file's lines joined with CR LF, no line end after the last. A
// file that cannot be read shows "Unable to Read Race File\r\r" + FileName
// and gives an empty text.
QString EmailReadWholeFile(const QString& FileName);

// The race file's text without the live-results race key and the FIS Live
// password, the two secrets that stay on the organiser's machine.
QString WithoutMailSecrets(const QString& raceFileText);

// The text without its control characters (they could add a mail header).
QString WithoutControlCharacters(const QString& text);

// The faults of a race-file mail, one line each, empty when it may be sent.
// An address is valid when it holds "@" and "." and no control character.
QStringList RaceFileMailFaults(const QString& to, const QString& fromEmail, const QString& subject);

// The fields of one mail request.
struct MailRequestFields {
    QString To;         // the recipients, joined with ";"
    QString FromEmail;  // the reply address
    QString FromName;
    QString Subject;
    QString Body;
    QString FileName;  // without folder
    QString FileText;
};

// "&to=", "&From=", "&FromName=", "&sendTo=", "&Subject=", "&Body=",
// "&fileName=", "&file=", each value encoded; the name and the subject lose
// their control characters first.
QString BuildMailRequest(const MailRequestFields& fields);

// The race-file mail's request: the fields, the race file read whole and
// without its secrets. Empty when the file could not be read (its box shown).
QString BuildRaceFileEmailRequest(const QString& to, const QString& fromEmail, const QString& fromName,
                                  const QString& subject, const QString& comment, const QString& raceFile);

// The box after a post: a reply is shown as information; while another post
// was running an error says so; any other failure shows the error of an
// empty reply, with the post's own error after it when there is one.
void ShowMailReply(const QString& reply, bool otherPostRunning, const QString& postError);

inline const QString MailNotSentText = QStringLiteral(
    "Error sending email\r\rProbably because not online\ror HTML access is not being allowed to www.harrowmeade.com");
inline const QString MailBusyText = QStringLiteral(
    "Error sending email\r\rAnother transfer to the Internet is still running.\rTry again when it has finished.");
