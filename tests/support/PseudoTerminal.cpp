/*
 * Opens a pty pair through openpty, can name its slave path as the one serial port, and moves
 * bytes through the non-blocking master while the Qt event loop runs.
 */
#include "tests/support/PseudoTerminal.h"

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>

#include "platform/SerialPortList.h"

bool PtyPair::Open()
{
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0)
        return false;
    slavePath = QString::fromLocal8Bit(name);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    return true;
}

bool PtyPair::OpenAsOnlySerialPort()
{
    SetSerialDeviceScanner([]() { return QStringList(); });
    if (!Open())
        return false;
    SetExtraSerialPortPathsOverride({slavePath});
    return true;
}

void PtyPair::Write(const QByteArray& bytes) const
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        // After a partial write of 4 bytes out of 10 the next one starts at byte 4; a full buffer
        // gives -1.
        if (n > 0)
            done += n;
        else
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

QByteArray PtyPair::ReadMaster() const
{
    QByteArray out;
    char buf[256];
    ssize_t n = 0;
    // The non-blocking read ends with -1 once nothing is left, so an idle terminal gives an empty
    // array.
    while ((n = ::read(master, buf, sizeof buf)) > 0)
        out.append(buf, n);
    return out;
}

void PtyPair::CloseMaster()
{
    if (master >= 0)
        ::close(master);
    // Keeps CloseAll and the destructor from closing the descriptor twice.
    master = -1;
}

void PtyPair::CloseAll()
{
    CloseMaster();
    if (slave >= 0)
        ::close(slave);
    slave = -1;
}

bool WaitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        // done() is asked first, so a condition that already holds succeeds even with ms at 0.
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
