#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "ConfigFixture.h"
#include "config/SvSettings.h"
#include "support/Exception.h"

using namespace Qt::StringLiterals;
using namespace sv;

using FoldersTest = ConfigTest;

TEST_F(FoldersTest, EachObjectHasAWorkingFolderOfItsOwnForItsLifetime)
{
    QString firstHtml;
    {
        TSvSettings first;
        TSvSettings second;
        EXPECT_EQ(first.DataDir, dataDir());
        EXPECT_EQ(GetDataFolder(), dataDir() + u'/');
        EXPECT_EQ(GetDefaultConfigFile(), dataDir() + u"/SViewer.svcfg"_s);
        EXPECT_TRUE(QRegularExpression(u"^/html/\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$"_s)
                        .match(first.HtmlDir.mid(dataDir().size()))
                        .hasMatch())
            << first.HtmlDir.toStdString();
        EXPECT_NE(first.HtmlDir, second.HtmlDir);
        EXPECT_NE(first.InstanceGuid, second.InstanceGuid);
        ASSERT_TRUE(QFileInfo(first.HtmlDir).isDir());
        ASSERT_TRUE(QDir(first.HtmlDir).mkpath(u"img"_s));
        writeFile(u"data/html/"_s + QFileInfo(first.HtmlDir).fileName() + u"/img/a.png"_s, "png");
        firstHtml = first.HtmlDir;
    }
    EXPECT_FALSE(QFileInfo::exists(firstHtml));
    EXPECT_TRUE(QFileInfo(dataDir() + u"/html"_s).isDir());
}

TEST_F(FoldersTest, DataFolderFollowsTheEnvironment)
{
    qputenv("SVIEWER_DATA_DIR", QFile::encodeName(dataDir() + u"//"_s));
    EXPECT_EQ(GetDataFolder(), dataDir() + u'/');
    qunsetenv("SVIEWER_DATA_DIR");
#ifndef Q_OS_WIN
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(path(u"xdg"_s)));
    EXPECT_EQ(GetDataFolder(), path(u"xdg/ZQ/Turnier/"_s));
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(GetDataFolder(), QDir::homePath() + u"/.local/share/ZQ/Turnier/"_s);
    if (!xdg.isEmpty())
        qputenv("XDG_DATA_HOME", xdg);
#endif
}

TEST_F(FoldersTest, AFolderThatCannotBeCreatedIsAnError)
{
    const QString blocked = writeFile(u"file"_s, "not a folder");
    qputenv("SVIEWER_DATA_DIR", QFile::encodeName(blocked + u"/data"_s));
    try {
        TSvSettings settings;
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), u"Cannot create "_s + blocked + u"/data"_s);
    }
}
