#pragma once
// The live results service program as a child process of a test: a
// throw-away certificate for 127.0.0.1 made with the openssl command, the
// service started on a free port of 127.0.0.1 with its own database in a
// temporary folder, stopped with SIGTERM, its output kept for the test to
// search. The client trusts the certificate through HttpsTestOverrides
// (checks stay on). Qt Core only.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "tests/support/ListeningProcess.h"

class LiveResultsServiceProcess : public ListeningProcess {
public:
    explicit LiveResultsServiceProcess(QString program) : ListeningProcess(std::move(program))
    {
        // The client must reach the service directly, whatever the environment says.
        qputenv("no_proxy", "127.0.0.1");
        qputenv("NO_PROXY", "127.0.0.1");
    }
    // Stopped before its folder goes.
    ~LiveResultsServiceProcess() { Stop(); }

    QString Folder() const { return dir_.path(); }
    QString CertPath() const { return dir_.filePath(QStringLiteral("test-only-cert.pem")); }
    QString KeyPath() const { return dir_.filePath(QStringLiteral("test-only-key.pem")); }
    QString LogosFolder() const { return dir_.filePath(QStringLiteral("logos")); }
    QString DatabasePath() const { return dir_.filePath(QStringLiteral("liveresults.sqlite")); }

    // Makes the certificate (once) and starts the service; extra options
    // come after the defaults. False when it did not come up.
    bool Start(const QStringList& extra = {})
    {
        if (!MakeCertificate())
            return false;
        QDir().mkpath(LogosFolder());
        const QRegularExpressionMatch m =
            Launch(QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--cert"), CertPath(),
                               QStringLiteral("--key"), KeyPath(), QStringLiteral("--database"), DatabasePath(),
                               QStringLiteral("--logos"), LogosFolder()} +
                       extra,
                   QStringLiteral("^listening 127\\.0\\.0\\.1 port ([0-9]+)\n$"));
        if (!m.hasMatch())
            return false;
        port_ = static_cast<quint16>(m.captured(1).toUInt());
        return port_ != 0;
    }

    quint16 Port() const { return port_; }
    QString Url(const QString& path) const
    {
        return QStringLiteral("https://127.0.0.1:") + QString::number(port_) + path;
    }

private:
    bool MakeCertificate()
    {
        if (QFile::exists(CertPath()) && QFile::exists(KeyPath()))
            return true;
        QProcess openssl;
        openssl.start(
            QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
             QStringLiteral("-keyout"), KeyPath(), QStringLiteral("-out"), CertPath(), QStringLiteral("-days"),
             QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
             QStringLiteral("subjectAltName=IP:127.0.0.1")});
        return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit &&
               openssl.exitCode() == 0;
    }

    QTemporaryDir dir_;
    quint16 port_ = 0;
};
