#pragma once
// The sender's transport over TCP: the client of the race half's port on the
// FIS live-data server named by the settings, and one send job at a time.

#include <memory>

#include "exchange/FISLiveClient.h"
#include "exchange/FISLiveSender.h"

// The server's address (no built-in value: an empty one fails like a server
// that cannot be reached) and the ports of the men's and women's halves.
inline const QString FISLiveServerSetting = QStringLiteral("FIS Live Server");
inline const QString FISLiveMenPortSetting = QStringLiteral("FIS Live Men Port");
inline const QString FISLiveWomenPortSetting = QStringLiteral("FIS Live Women Port");
// The password of races the maker registered at FIS (no built-in value).
inline const QString FISLiveMakerPasswordSetting = QStringLiteral("FIS Live Maker Password");
inline constexpr quint16 FISLiveMenPort = 1550;
inline constexpr quint16 FISLiveWomenPort = 1551;

// The server's host and the port of a half (1 men, otherwise women), from
// the settings.
QString FISLiveServerHost();
quint16 FISLivePort(int sex);
QString FISLiveMakerPassword();

class FISLiveTcpTransport : public FISLiveTransport {
public:
    ~FISLiveTcpTransport() override;
    void Create(int sex) override;
    bool Exists() const override { return client_ != nullptr; }
    bool Connected() override;
    void Start(const QString& wireMessage, int64_t sequence) override;
    bool Busy() const override { return job_ != nullptr; }
    std::optional<FISLiveSendResult> TakeFinished() override;
    void StopAndWait() override;
    void Free() override;

private:
    std::unique_ptr<TFISLiveClient> client_;
    std::unique_ptr<TFISLiveSendThread> job_;
};
