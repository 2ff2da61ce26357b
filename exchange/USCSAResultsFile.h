#pragma once
// The collegiate association's results file and its upload.
//
// The file is single-byte text declared ISO-8859-1: a character up to 255 is
// its one Latin-1 byte ("é" is 0xE9), every character above is written as a
// character reference ("Š" is "&#352;"), so what a reader decodes is what
// the race holds and no value is cut. One element per line, two blanks per
// nesting level, CR LF line ends.
//
// The upload writes the file to "USCSA.txt" in the data folder and stores it
// on the association's FTP server (plain FTP, passive, binary) as the race
// code + ".xml". Each step and each failure's reason go into the progress
// list; no box is shown. The password comes from the user-only settings file
// and reaches no list, log or message.

#include <QByteArray>
#include <QString>
#include <functional>

#include "core/Exceptions.h"
#include "core/Ftp.h"
#include "core/RaceRecords.h"

// Settings of the program's settings store (Software/Harrowmeade/Tindrel).
// None has a built-in value but the port and the schema address.
inline const QString USCSAFtpServerSetting = QStringLiteral("USCSA FTP Server");
inline const QString USCSAFtpPortSetting = QStringLiteral("USCSA FTP Port");
inline const QString USCSAFtpAccountSetting = QStringLiteral("USCSA FTP Account");
inline const QString USCSAFtpPasswordSetting = QStringLiteral("USCSA FTP Password");
inline const QString USCSASchemaAddressSetting = QStringLiteral("USCSA Schema Address");
inline constexpr int USCSAFtpDefaultPort = 21;
inline const QString USCSADefaultSchemaAddress = QStringLiteral("http://www.uscsa.org/schema/results/alpxc");

// The working file of an upload, in the data folder.
inline const QString USCSAWorkingFileName = QStringLiteral("USCSA.txt");

class EUSCSAFileError : public EProgramError {
public:
    using EProgramError::EProgramError;
};

// What the file takes from the window and the program.
struct USCSAFileFields {
    QString RaceCode;      // the race code field, as typed
    QString RaceTypeText;  // the race type box's text ("DH", "CL  (Classic - XC)")
    QString Name;
    QString Email;
    QString Phone;
    QString VersionNumber;
    QString RevisionNumber;
    QString SchemaAddress = USCSADefaultSchemaAddress;
};

// The value escaped for the file: & " ' < > as entities, characters below
// 32 as a blank, others up to 255 as their byte, the rest as "&#N;" (a lone
// surrogate half as "?").
QByteArray USCSAXmlEscape(const QString& text);

// The whole file of the half; sex 1 is the men's half ("M"), else "F". The
// race date and name come from the half's header.
QByteArray USCSAResultsBytes(const SexType& half, int sex, const USCSAFileFields& fields);

// Writes the bytes to fileName, replacing a file of that name only once all
// of it is written. Raises EUSCSAFileError with the reason.
void WriteUSCSAFile(const QString& fileName, const QByteArray& bytes);

// The name the file has on the server and is proposed under: the trimmed
// code made safe as a file name, + ".xml".
QString USCSARemoteFileName(const QString& raceCode);

// The server and login from the settings; no proxy, plain FTP.
FtpAccount USCSAFtpAccount();
// The schema address setting, else the built-in one.
QString USCSASchemaAddress();

// Writes the working file and uploads it, adding the steps to the list.
// True after a success, when the working file is gone; after a failure the
// list ends with the reason and the working file stays.
bool SendUSCSAResults(const QByteArray& bytes, const QString& raceCode,
                      const std::function<void(const QString&)>& addLine);
