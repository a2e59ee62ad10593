#pragma once

#include <QString>

#include "support/Exception.h"

namespace sv {

// A table or statement the data layer cannot use. Carries the file (or statement)
// concerned and what is wrong with it; what() gives both as UTF-8.
class DataError : public Exception
{
public:
    DataError(const QString& file, const QString& problem);

    QString ClassName() const override { return QStringLiteral("DataError"); }

    QString file() const { return m_file; }
    QString problem() const { return m_problem; }
    // "<file>: <problem>", the text shown to the user and written to the log.
    QString message() const;

private:
    QString m_file;
    QString m_problem;
};

} // namespace sv
