/*
 * Tests the desktop autostart entries: the exact text and name of the written file, acceptance by
 * the external desktop-file-validate tool, separate entries for two configurations with the same
 * file name that are removed one by one, and an entry folder that follows XDG_CONFIG_HOME.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "ConfigFixture.h"
#include "config/Autostart.h"

using namespace Qt::StringLiterals;
using namespace sv;

using AutostartTest = ConfigTest;

// The entry's Exec line must give the program the configuration's path back unchanged,
// whatever the folder names hold: quoting, field codes and the file's own escapes.
TEST_F(AutostartTest, EntryStartsTheProgramWithItsConfiguration)
{
    const QString folder = path(u"autostart"_s);
    // The name holds a dollar sign, quotes, a percent sign and a backslash, each of which the Exec
    // line has to escape.
    const QString config = path(u"Show $HOME \"A\" 100% a\\b.svcfg"_s);
    SetStartWithDesktop(true, u"/opt/SViewer 2/sviewer"_s, config, folder);

    const QStringList entries = QDir(folder).entryList({u"*.desktop"_s}, QDir::Files);
    ASSERT_EQ(entries.size(), 1);
    // Each run of characters other than letters and digits in the base name becomes one
    // underscore, and a hyphen follows before the rest of the name.
    EXPECT_TRUE(entries[0].startsWith(u"sviewer-Show_HOME_A_100_a_b-"_s)) << entries[0].toStdString();
    // The Name line keeps the text as it is. In Exec, quoting puts a backslash before $, " and \,
    // and the file's own escaping then doubles every backslash: $ becomes \\$, a\b becomes a\\\\b,
    // and % becomes %%.
    const QByteArray expected = "[Desktop Entry]\n"
                                "Type=Application\n"
                                "Name=SViewer (Show $HOME \"A\" 100% a\\b)\n"
                                "Comment=Live results display of the show\n"
                                "Exec=\"/opt/SViewer 2/sviewer\" \"" +
                                path(u""_s).toUtf8() +
                                "Show \\\\$HOME \\\\\"A\\\\\" 100%% a\\\\\\\\b.svcfg\"\n"
                                "Icon=sviewer\n"
                                "Terminal=false\n"
                                "X-GNOME-Autostart-enabled=true\n";
    EXPECT_EQ(readFile(QDir(folder).filePath(entries[0])), expected);

    // A missing validator fails the test instead of skipping it.
    const QString validator = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate (desktop-file-utils) is missing";
    QProcess validate;
    validate.start(validator, {QDir(folder).filePath(entries[0])});
    ASSERT_TRUE(validate.waitForFinished());
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
}

TEST_F(AutostartTest, EachConfigurationHasItsOwnEntryAndRemovesOnlyIt)
{
    const QString folder = path(u"autostart"_s);
    const QString arena = path(u"arena.svcfg"_s);
    const QString sameName = path(u"other/arena.svcfg"_s);
    SetStartWithDesktop(true, u"/usr/bin/sviewer"_s, arena, folder);
    SetStartWithDesktop(true, u"/usr/bin/sviewer"_s, sameName, folder);
    // Both files are named arena.svcfg, so the entry's file name must depend on more than the base
    // name.
    EXPECT_NE(AutostartEntryFile(arena, folder), AutostartEntryFile(sameName, folder));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);

    SetStartWithDesktop(false, u"/usr/bin/sviewer"_s, arena, folder);
    EXPECT_FALSE(QFileInfo::exists(AutostartEntryFile(arena, folder)));
    EXPECT_TRUE(QFileInfo::exists(AutostartEntryFile(sameName, folder)));
    // Off when there is no entry changes nothing.
    SetStartWithDesktop(false, u"/usr/bin/sviewer"_s, arena, folder);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
}

TEST_F(AutostartTest, EntryFollowsTheUsersConfigFolder)
{
    // The variable is cleared at the end; EXPECT_EQ does not stop the test on failure, so the
    // clearing still runs.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(u"config"_s)));
    EXPECT_EQ(AutostartFolder(), path(u"config/autostart"_s));
    qunsetenv("XDG_CONFIG_HOME");
}
