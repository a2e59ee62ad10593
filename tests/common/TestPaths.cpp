/*
 * Each test folder comes from its environment variable when that is set and non-empty, else from a
 * default fixed at build time, and is returned through QDir::cleanPath.
 */
#include "TestPaths.h"

#include <QDir>

namespace sv::test {

namespace {
QString fromEnv(const char* name, const char* fallback)
{
    const QByteArray value = qgetenv(name);
    return QDir::cleanPath(QString::fromLocal8Bit(value.isEmpty() ? QByteArray(fallback) : value));
}
} // namespace

QString dbfCorpusDir()
{
    return fromEnv("SVIEWER_DBF_CORPUS", SVIEWER_DBF_CORPUS_DEFAULT);
}
QString stageDir()
{
    return fromEnv("SVIEWER_STAGE_DIR", SVIEWER_STAGE_DIR_DEFAULT);
}
QString sourceDir()
{
    return fromEnv("SVIEWER_SOURCE_DIR", SVIEWER_SOURCE_DIR_DEFAULT);
}

} // namespace sv::test
