#pragma once
// The FIS live-data server program as a child process of a test: started on
// free ports of 127.0.0.1 (or the ports given), stopped with SIGTERM, its
// output and error bytes kept for the test to search, and its process id
// for signals (a stall is SIGSTOP, the end of it SIGCONT). Qt Core only; the
// journal is read by whoever links the server's library.

#include <QString>
#include <QStringList>

#include "tests/support/ListeningProcess.h"

class FisLiveServerProcess : public ListeningProcess {
public:
    FisLiveServerProcess(QString program, QString races, QString journal)
        : ListeningProcess(std::move(program)), races_(std::move(races)), journal_(std::move(journal))
    {
    }

    // Starts the server on free ports (extra options come after the
    // defaults, so "--men-port N" names a port); false when it did not come up.
    bool Start(const QStringList& extra = {})
    {
        const QRegularExpressionMatch m = Launch(
            QStringList{QStringLiteral("--men-port"), QStringLiteral("0"), QStringLiteral("--women-port"),
                        QStringLiteral("0"), QStringLiteral("--races"), races_, QStringLiteral("--journal"), journal_} +
                extra,
            QStringLiteral("^listening 127\\.0\\.0\\.1 men ([0-9]+) women ([0-9]+)\n$"));
        if (!m.hasMatch())
            return false;
        men_ = static_cast<quint16>(m.captured(1).toUInt());
        women_ = static_cast<quint16>(m.captured(2).toUInt());
        return men_ != 0 && women_ != 0;
    }

    quint16 MenPort() const { return men_; }
    quint16 WomenPort() const { return women_; }
    void SetJournal(const QString& journal) { journal_ = journal; }

private:
    QString races_;
    QString journal_;
    quint16 men_ = 0;
    quint16 women_ = 0;
};
