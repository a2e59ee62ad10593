/*
 * Checks LogFile, which writes each Add straight to its file as one tab-separated line ending in
 * severity, title and text. It also keeps the most recent MaxEntries entries in memory. Line
 * breaks and tabs inside a text become single spaces.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"
#include "support/LogFile.h"

using namespace Qt::StringLiterals;
using namespace sv;

TEST(LogFile, WritesOneLinePerEntryAtOnce)
{
    QTemporaryDir dir;
    LogFile log(dir.filePath(u"SViewer.log"_s));
    EXPECT_TRUE(log.Add(lesError, u"Global Error"_s, u"line one\r\nline two"_s));
    // Add without a severity uses DefaultSeverity, which is written as Information while it is
    // unchanged.
    EXPECT_TRUE(log.Add(u"Start"_s, u"Ä\tok"_s));

    // Read while the log object still lives: nothing waits in a buffer.
    QFile file(log.FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(u"\tError\tGlobal Error\tline one line two"_s)) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(u"\tInformation\tStart\tÄ ok"_s)) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QString());

    ASSERT_EQ(log.Entries().size(), 2);
    EXPECT_EQ(log.Entries()[0].Severity, lesError);
    EXPECT_EQ(log.Entries()[0].Text, u"line one line two"_s);
    EXPECT_EQ(log.Entries()[1].Title, u"Start"_s);
}

TEST(LogFile, KeepsRecentEntriesAndSurvivesAnUnwritableFile)
{
    LogFile log(u"/nonexistent/folder/SViewer.log"_s);
    log.DefaultSeverity = lesWarning;
    // These are MaxEntries + 1 adds. Each returns false because the folder does not exist, and the
    // first one, with text "0", is pushed out of memory.
    for (int i = 0; i <= LogFile::MaxEntries; ++i)
        EXPECT_FALSE(log.Add(u"t"_s, QString::number(i)));
    ASSERT_EQ(log.Entries().size(), LogFile::MaxEntries);
    EXPECT_EQ(log.Entries().front().Text, u"1"_s);
    EXPECT_EQ(log.Entries().back().Severity, lesWarning);
}
