#pragma once
// A small FTP client over libcurl for the downloads and uploads that talk to
// a federation's file server: one connection per client, kept open between
// its calls, passive mode (PASV, never EPSV), binary transfers, the detailed
// LIST, RETR into a file with a progress callback, STOR from a file. 15 s to connect (greeting
// and login included); a call that receives nothing for 30 s is abandoned.
// An optional HTTP proxy is used as a tunnel (CONNECT), for the control and
// the data connections alike; without one the client connects directly,
// whatever the environment says. TLS is tried when asked (plain FTP when the
// server does not offer it) and off otherwise.
//
// The client runs on the thread that calls it and blocks it. Every failure
// raises EFTPError; its message never holds the login's user name or
// password.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/Exceptions.h"

class EFTPError : public EProgramError {
public:
    using EProgramError::EProgramError;
};

// The server refused to change into a folder (a missing one).
class EFTPFolderError : public EFTPError {
public:
    using EFTPError::EFTPError;
};

struct FtpAccount {
    QString Host;
    int Port = 21;
    QString User;  // "anonymous" for an anonymous login
    QString Password;
    bool TryTls = false;
    // HTTP proxy; an empty host: none. A port of 0 is the proxy's default.
    QString ProxyHost;
    int ProxyPort = 0;
};

class FtpClient {
public:
    explicit FtpClient(const FtpAccount& account);
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Connects and logs in; the login's start folder becomes the current one.
    void Connect();
    // Changes into each folder in turn from the start folder (one CWD each);
    // a missing one raises EFTPFolderError.
    void ChangeFolder(const QStringList& folders);
    // The lines of the detailed listing of the current folder, in the
    // server's order (line ends removed, empty lines passed over).
    QStringList List();
    // Fetches a file of the current folder into target, byte for byte.
    // progress gets the bytes received so far, whenever they grew.
    void Retrieve(const QString& name, QIODevice& target, const std::function<void(qint64)>& progress = {});
    // Stores the rest of source under name in the current folder (STOR, a
    // replace, not an append), byte for byte.
    void Store(const QString& name, QIODevice& source);
    // Ends the session (QUIT); never raises. Connect starts a new one.
    void Close();
    bool IsConnected() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Test use only: shorter bounds, in seconds, for connecting and for a call
// that receives nothing. The program never sets these.
struct FtpTestOverrides {
    int ConnectSeconds = 15;
    int StallSeconds = 30;
};
void SetFtpTestOverrides(const FtpTestOverrides& overrides);
void ClearFtpTestOverrides();
