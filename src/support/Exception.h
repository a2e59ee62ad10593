#pragma once

#include <exception>

#include <QByteArray>
#include <QString>

namespace sv {

// Base of the program's errors. Error reports show the class name and the
// message ("EXMLException error raised, with message : ..."), so both travel
// with the exception. Derive with SV_EXCEPTION_CLASS for a named subclass.
class Exception : public std::exception
{
public:
    explicit Exception(const QString& message);

    QString Message() const { return m_message; }
    virtual QString ClassName() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

// Name and Base are class names: they cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define SV_EXCEPTION_CLASS(Name, Base)                                                                       \
    class Name : public Base                                                                                 \
    {                                                                                                        \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
        QString ClassName() const override { return QStringLiteral(#Name); }                                 \
    }
// NOLINTEND(bugprone-macro-parentheses)

// A text that is not a number, date or time where one is required.
SV_EXCEPTION_CLASS(EConvertError, Exception);
// A file that cannot be opened, read or written.
SV_EXCEPTION_CLASS(EInOutError, Exception);

} // namespace sv
