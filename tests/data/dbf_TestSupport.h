#pragma once

#include <ostream>

#include <QCoreApplication>
#include <QDir>
#include <QString>

#include "TestPaths.h"

// Readable QString values in gtest failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace sv::test {

// The shared dBase corpus: from the test environment, or else found beside a
// folder above the test program (ctest does not always pass the environment on).
inline QString corpusDir()
{
    const QString configured = dbfCorpusDir();
    if (!configured.isEmpty() && QDir(configured).exists())
        return configured;
    for (QDir dir(QCoreApplication::applicationDirPath()); !dir.isRoot(); dir.cdUp()) {
        if (dir.exists(QStringLiteral("shared/dbf-corpus")))
            return dir.filePath(QStringLiteral("shared/dbf-corpus"));
    }
    return configured;
}

} // namespace sv::test
