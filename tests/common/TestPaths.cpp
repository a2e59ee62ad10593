#include "TestPaths.h"

#include <QDir>

namespace sv::test {

namespace {
QString fromEnv(const char* name)
{
    return QDir::cleanPath(QString::fromLocal8Bit(qgetenv(name)));
}
} // namespace

QString dbfCorpusDir() { return fromEnv("SVIEWER_DBF_CORPUS"); }
QString stageDir() { return fromEnv("SVIEWER_STAGE_DIR"); }
QString sourceDir() { return fromEnv("SVIEWER_SOURCE_DIR"); }

} // namespace sv::test
