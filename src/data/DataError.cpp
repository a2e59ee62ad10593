/*
 * Builds the text of data-layer errors as "file: problem", or the problem alone when no file is
 * given.
 */
#include "DataError.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {
QString joined(const QString& file, const QString& problem)
{
    return file.isEmpty() ? problem : file + u": "_s + problem;
}
} // namespace

DataError::DataError(const QString& file, const QString& problem)
    : Exception(joined(file, problem)), m_file(file), m_problem(problem)
{
}

QString DataError::message() const
{
    return joined(m_file, m_problem);
}

} // namespace sv
