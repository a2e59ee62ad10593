#pragma once

#include <ostream>

#include <QString>
#include <QStringList>

// Readable gtest messages for Qt texts (found through argument-dependent lookup).
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{' << list.join(u"\", \"").prepend(u'"').append(u'"').toStdString() << '}';
}
