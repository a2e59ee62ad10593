#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include "QtPrinters.h"
#include "TestPaths.h"

// Every settings object of a test lives in a data folder of its own, so tests never
// touch the user's data folder nor each other's files.
class ConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("SVIEWER_DATA_DIR", QFile::encodeName(dataDir()));
    }
    void TearDown() override { qunsetenv("SVIEWER_DATA_DIR"); }

    QString dataDir() const { return m_dir.path() + QStringLiteral("/data"); }
    QString path(const QString& name) const { return m_dir.path() + u'/' + name; }

    // Writes bytes to a file in the test folder and returns its path.
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    static QByteArray readFile(const QString& fileName)
    {
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
        return file.readAll();
    }

    // Lines joined with CR LF after each, as the writer ends them.
    static QByteArray crlf(const QByteArray& text)
    {
        QByteArray result;
        for (const QByteArray& line : text.split('\n'))
            result += line + "\r\n";
        return result;
    }

private:
    QTemporaryDir m_dir;
};
