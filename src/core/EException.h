#pragma once

#include <QString>
#include <exception>

// The program's own exception: an operation that cannot go on stops with a Turkish message.
// The application's event dispatch catches it and shows the message in the error box.
class EException : public std::exception
{
public:
    explicit EException(QString message);
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Silent abort: cancels the running operation without showing anything.
class EAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "abort"; }
};

// Raises EException with the text, or with "Program Akışı Durduruldu" when it is empty.
[[noreturn]] void AbortWith(const QString &text);

// Ends the program at once (a cancelled database selection at start-up).
class EProgramEnd : public std::exception
{
public:
    const char *what() const noexcept override { return "program end"; }
};
