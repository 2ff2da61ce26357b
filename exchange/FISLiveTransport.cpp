/*
 * Reads the server address, ports and maker password from the settings and runs one TCP client
 * with at most one send job on it. Create replaces the client, Start launches a job, and
 * TakeFinished hands over its result once and clears it, which frees the way for the next Start.
 * The job works on the client, so it is ended and dropped before the client goes.
 */
#include "exchange/FISLiveTransport.h"

#include "platform/SettingsStore.h"

namespace {

QString Setting(const QString& name)
{
    QString value;
    SettingsReadString(ProgramSettingsKey, name, value);
    return value.trimmed();
}

}  // namespace

QString FISLiveServerHost() { return Setting(FISLiveServerSetting); }

quint16 FISLivePort(int sex)
{
    const bool men = sex == 1;
    bool ok = false;
    const uint port = Setting(men ? FISLiveMenPortSetting : FISLiveWomenPortSetting).toUInt(&ok);
    // A text that is no number, 0 or a value above 65535 falls back to the built-in port: "70000"
    // for men gives 1550.
    if (ok && port > 0 && port <= 65535)
        return static_cast<quint16>(port);
    return men ? FISLiveMenPort : FISLiveWomenPort;
}

QString FISLiveMakerPassword()
{
    QString value;
    SettingsReadString(ProgramSettingsKey, FISLiveMakerPasswordSetting, value);
    return value;
}

FISLiveTcpTransport::~FISLiveTcpTransport() { Free(); }

void FISLiveTcpTransport::Create(int sex)
{
    Free();
    client_ = std::make_unique<TFISLiveClient>(FISLiveServerHost(), FISLivePort(sex));
}

// False while a job exists, so the client is not asked while the job may be using it.
bool FISLiveTcpTransport::Connected() { return client_ && !job_ && client_->Connected(); }

void FISLiveTcpTransport::Start(const QString& wireMessage, int64_t sequence)
{
    if (!client_ || job_)
        return;
    job_ = std::make_unique<TFISLiveSendThread>(*client_, wireMessage, sequence);
    job_->Start();
}

std::optional<FISLiveSendResult> FISLiveTcpTransport::TakeFinished()
{
    if (!job_ || !job_->Finished())
        return std::nullopt;
    job_->WaitFor();
    FISLiveSendResult r;
    r.Sequence = job_->FSequence;
    r.Success = job_->FSuccess;
    r.WriteAttempted = job_->FWriteAttempted;
    r.Connected = job_->FConnected;
    r.Rejected = job_->FRejected;
    r.Reply = job_->FReply;
    r.Error = job_->FError;
    job_.reset();
    return r;
}

void FISLiveTcpTransport::StopAndWait()
{
    if (!job_)
        return;
    job_->RequestStop();
    // The job is kept, so TakeFinished can still collect its result.
    job_->WaitFor();
}

void FISLiveTcpTransport::Free()
{
    // A job still running ends before its client goes.
    if (job_) {
        job_->RequestStop();
        job_->WaitFor();
        job_.reset();
    }
    if (client_) {
        client_->Disconnect();
        client_.reset();
    }
}
