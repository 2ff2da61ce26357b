#pragma once
// Exception classes of the program. Their names are what the error log shows
// as the error text of a site (the class name), so they keep the familiar
// names of range, conversion and overflow errors.

#include <QString>
#include <stdexcept>
#include <string>

// Base of our own exceptions: carries the message as QString and, optionally,
// a stack text (lines separated by CR LF) for the error log.
class EProgramError : public std::runtime_error {
public:
    explicit EProgramError(const QString& message, const QString& stackTrace = QString())
        : std::runtime_error(message.toStdString()), message_(message), stack_(stackTrace)
    {
    }
    explicit EProgramError(const char* message) : EProgramError(QString::fromUtf8(message)) {}
    const QString& Message() const { return message_; }
    const QString& StackTrace() const { return stack_; }

private:
    QString message_;
    QString stack_;
};

class ERangeError : public EProgramError {
public:
    using EProgramError::EProgramError;
};

class EConvertError : public EProgramError {
public:
    using EProgramError::EProgramError;
};

class EIntOverflow : public EProgramError {
public:
    using EProgramError::EProgramError;
};

// Raised by the file writers and readers with a fixed message.
class EWriteError : public EProgramError {
public:
    using EProgramError::EProgramError;
};

class EReadError : public EProgramError {
public:
    using EProgramError::EProgramError;
};

// A failed call of the operating system (file creation, flush, rename ...),
// carrying the system's error code.
class EOSError : public EProgramError {
public:
    EOSError(int code, const QString& message) : EProgramError(message), code_(code) {}
    int ErrorCode() const { return code_; }

private:
    int code_;
};

// The class name of an exception as people read it ("ERangeError",
// "std::out_of_range").
QString ExceptionClassName(const std::exception& e);

// The message of an exception as QString.
QString ExceptionMessage(const std::exception& e);

// The stack text an exception carries, empty when none.
QString ExceptionStackTrace(const std::exception& e);
