#pragma once

#include <stdexcept>

#include <QString>

// An error of the settings layer. ClassName says what kind of error it is, as the
// reading report shows it ("<class> error raised, with message : <message>").
class EConfigError : public std::runtime_error
{
public:
    EConfigError(const QString& className, const QString& message);

    const QString& ClassName() const { return m_className; }
    const QString& Message() const { return m_message; }

private:
    QString m_className;
    QString m_message;
};
