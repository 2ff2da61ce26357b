/*
 * Wraps one QSerialPort as both a byte source for receive loops and a text output. Number and line
 * settings are stored first and reach the device in Open; while the port is open, a changed
 * setting goes through applySettings at once. Device signals pass through the constructor's two
 * connections: arriving bytes become RxChar, errors go to onError, which closes a lost port.
 * Exceptions in opening, closing, writing and error handling are logged here, so callers see only
 * a false, a null pointer or no effect.
 */
#include "timing/devices/input/SerialPorts.h"

#include "core/ErrorLog.h"
#include "platform/SerialPortList.h"

namespace {
const QString unit = QStringLiteral("TimingTest");

// Any count other than 7 gives 8 data bits, so a bad setting still opens the port.
QSerialPort::DataBits dataBitsOf(int bits) { return bits == 7 ? QSerialPort::Data7 : QSerialPort::Data8; }
QSerialPort::StopBits stopBitsOf(int bits) { return bits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop; }
}  // namespace

QSerialPort::Parity ParityOfLetter(QChar letter)
{
    if (letter == u'E')
        return QSerialPort::EvenParity;
    if (letter == u'O')
        return QSerialPort::OddParity;
    return QSerialPort::NoParity;
}

std::unique_ptr<SerialLineOut> OpenSerialLineOut(int port)
{
    try {
        auto line = std::make_unique<TimingSerialPort>(QStringLiteral("LogSerialPort"));
        line->SetPortNumber(port);
        // On a closed port this only stores the settings; Open hands them to the device.
        line->SetLineSettings(SerialLineSettings{9600, u'N', 8, 1});
        line->SetReadBufferSize(1024);
        // When Open fails, the port object is destroyed on leaving the block and the caller gets
        // nullptr.
        if (line->Open())
            return line;
    }
    LOG_CATCH(unit, 10401)
    return nullptr;
}

TimingSerialPort::TimingSerialPort(const QString& name, QObject* parent) : QObject(parent), name_(name)
{
    // One signal can stand for several bytes, so a receiver has to call ReadChar until it returns
    // false.
    connect(&port_, &QSerialPort::readyRead, this, [this]() { emit RxChar(); });
    connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) { onError(e); });
}

TimingSerialPort::~TimingSerialPort()
{
    try {
        if (port_.isOpen())
            port_.close();
    }
    LOG_CATCH(unit, 10402)
}

void TimingSerialPort::SetPortNumber(int number)
{
    // Setting the same number again must not interrupt a running connection. After a real change
    // the port stays closed until Open is called.
    if (number == number_)
        return;
    Close();
    number_ = number;
}

void TimingSerialPort::SetBaud(int32_t baud)
{
    settings_.Baud = baud;
    applySettings();
}

void TimingSerialPort::SetParity(QChar parity)
{
    settings_.Parity = parity;
    applySettings();
}

void TimingSerialPort::SetDataBits(int bits)
{
    settings_.DataBits = bits;
    applySettings();
}

void TimingSerialPort::SetStopBits(int bits)
{
    settings_.StopBits = bits;
    applySettings();
}

void TimingSerialPort::SetLineSettings(const SerialLineSettings& settings)
{
    settings_ = settings;
    applySettings();
}

void TimingSerialPort::applySettings()
{
    // Nothing is lost on a closed port: settings_ keeps the values and Open applies all of them.
    if (!port_.isOpen())
        return;
    port_.setBaudRate(settings_.Baud > 0 ? settings_.Baud : 2400);
    port_.setParity(ParityOfLetter(settings_.Parity));
    port_.setDataBits(dataBitsOf(settings_.DataBits));
    port_.setStopBits(stopBitsOf(settings_.StopBits));
    port_.setFlowControl(QSerialPort::NoFlowControl);
}

bool TimingSerialPort::Open()
{
    try {
        // A second call keeps the running connection and does not set up the device again.
        if (port_.isOpen())
            return true;
        if (number_ <= 0)
            return false;
        const QString path = SerialPortDevicePath(number_);
        if (path.isEmpty())
            return false;
        port_.setPortName(path);
        openedPath_ = path;
        port_.setBaudRate(settings_.Baud > 0 ? settings_.Baud : 2400);
        port_.setParity(ParityOfLetter(settings_.Parity));
        port_.setDataBits(dataBitsOf(settings_.DataBits));
        port_.setStopBits(stopBitsOf(settings_.StopBits));
        port_.setFlowControl(QSerialPort::NoFlowControl);
        // The size is handed over only here, so a new value set while the port is open waits for
        // the next Open.
        port_.setReadBufferSize(readBufferSize_);
        // Cleared for each new connection; otherwise a second loss after reopening would be
        // ignored by onError.
        lostReported_ = false;
        if (!port_.open(QIODevice::ReadWrite)) {
            // Removes the failed attempt's error state so that it does not linger into the next
            // try.
            port_.clearError();
            return false;
        }
        // DTR and RTS low. A pseudo-terminal has no modem lines: that is not
        // a fault of the port.
        port_.setDataTerminalReady(false);
        port_.setRequestToSend(false);
        port_.clearError();
        return true;
    }
    LOG_CATCH(unit, 10403)
    return false;
}

void TimingSerialPort::Close()
{
    try {
        if (port_.isOpen())
            port_.close();
        port_.clearError();
    }
    LOG_CATCH(unit, 10404)
}

bool TimingSerialPort::IsOpen() { return port_.isOpen(); }

bool TimingSerialPort::ReadChar(uint8_t& c)
{
    if (!port_.isOpen())
        return false;
    char ch = 0;
    // A failed read leaves c untouched, so callers must test the result before using it.
    if (!port_.getChar(&ch))
        return false;
    c = static_cast<uint8_t>(ch);
    return true;
}

qint64 TimingSerialPort::BytesWaiting() { return port_.isOpen() ? port_.bytesAvailable() : 0; }

int TimingSerialPort::FreeWriteSpace()
{
    if (!port_.isOpen())
        return 0;
    // With 4000 bytes waiting the result is 96; with 5000 waiting the difference is negative and 0
    // is returned. WriteText does not enforce this limit, so writers have to ask first.
    const qint64 free = WriteBufferSize - port_.bytesToWrite();
    return free > 0 ? static_cast<int>(free) : 0;
}

void TimingSerialPort::WriteText(const QByteArray& text)
{
    try {
        if (port_.isOpen() && !text.isEmpty())
            port_.write(text);
    }
    LOG_CATCH(unit, 10405)
}

QString TimingSerialPort::DevicePath() const { return port_.isOpen() ? openedPath_ : QString(); }

void TimingSerialPort::onError(QSerialPort::SerialPortError error)
{
    try {
        if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
            return;
        // The error repeats without end while the port stays open: close at
        // the first one and tell once.
        if (!port_.isOpen() || lostReported_)
            return;
        // Set before closing, so that a further error raised during the close returns at the test
        // above.
        lostReported_ = true;
        const QString path = openedPath_;
        port_.close();
        port_.clearError();
        LogError(unit, 10406,
                 QStringLiteral("Serial port COM") + QString::number(number_) + QStringLiteral(" (") + path +
                     QStringLiteral(") lost: ") + name_);
        // Emitted last, when the port is already closed and the loss logged, so a receiver may
        // call Open directly from its slot.
        emit Lost();
    }
    LOG_CATCH(unit, 10407)
}
