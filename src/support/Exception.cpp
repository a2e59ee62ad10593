/*
 * Stores the message and its UTF-8 bytes, which what() hands out.
 */
#include "support/Exception.h"

namespace sv {

Exception::Exception(const QString& message) : m_message(message), m_what(message.toUtf8()) {}

QString Exception::ClassName() const
{
    return QStringLiteral("Exception");
}

} // namespace sv
