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

class LiveResultsServiceProcess {
public:
    explicit LiveResultsServiceProcess(QString program) : program_(std::move(program))
    {
        // The client must reach the service directly, whatever the environment says.
        qputenv("no_proxy", "127.0.0.1");
        qputenv("NO_PROXY", "127.0.0.1");
    }
    ~LiveResultsServiceProcess() { Stop(); }

    LiveResultsServiceProcess(const LiveResultsServiceProcess&) = delete;
    LiveResultsServiceProcess& operator=(const LiveResultsServiceProcess&) = delete;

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
        process_ = std::make_unique<QProcess>();
        process_->start(program_, QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--cert"),
                                              CertPath(), QStringLiteral("--key"), KeyPath(),
                                              QStringLiteral("--database"), DatabasePath(), QStringLiteral("--logos"),
                                              LogosFolder()} +
                                      extra);
        if (!process_->waitForStarted(5000))
            return false;
        while (!process_->canReadLine())
            if (!process_->waitForReadyRead(10000))
                return false;
        const QByteArray line = process_->readLine();
        out_ += line;
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^listening 127\\.0\\.0\\.1 port ([0-9]+)\n$")).match(QString::fromUtf8(line));
        if (!m.hasMatch())
            return false;
        port_ = static_cast<quint16>(m.captured(1).toUInt());
        return port_ != 0;
    }

    // SIGTERM; the exit code, -1 when none ran or it did not end normally.
    int Stop()
    {
        if (!process_)
            return -1;
        if (process_->state() != QProcess::NotRunning) {
            process_->terminate();
            process_->waitForFinished(10000);
        }
        Collect();
        const int code = process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1;
        process_.reset();
        return code;
    }

    quint16 Port() const { return port_; }
    QString Url(const QString& path) const
    {
        return QStringLiteral("https://127.0.0.1:") + QString::number(port_) + path;
    }
    // What the service wrote so far (all of it once it has stopped).
    const QByteArray& Out()
    {
        Collect();
        return out_;
    }
    const QByteArray& Err()
    {
        Collect();
        return err_;
    }

private:
    bool MakeCertificate()
    {
        if (QFile::exists(CertPath()) && QFile::exists(KeyPath()))
            return true;
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"), KeyPath(), QStringLiteral("-out"),
                       CertPath(), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1")});
        return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit &&
               openssl.exitCode() == 0;
    }

    void Collect()
    {
        if (!process_)
            return;
        // Reads what the pipes hold, so a long test never stalls the service on a full pipe.
        while (process_->state() == QProcess::Running && process_->waitForReadyRead(0)) {
        }
        out_ += process_->readAllStandardOutput();
        err_ += process_->readAllStandardError();
    }

    QString program_;
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    quint16 port_ = 0;
    QByteArray out_;
    QByteArray err_;
};
