/*
 * Keeps a UTF-8 copy of the message so that what() can return a stable pointer.
 */
#include "EException.h"

EException::EException(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{
}

void AbortWith(const QString &text)
{
    throw EException(text.isEmpty() ? QStringLiteral("Program Akışı Durduruldu") : text);
}
