#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "RefreshTestBase.h"
#include "TestPaths.h"

using namespace Qt::StringLiterals;

namespace sv::test {
namespace {

using DumpTest = RefreshTestBase;

// The staged program, started as a show office would: configuration file, a fixed
// moment, the dump written and the exit status.
TEST_F(DumpTest, OnceDumpEndToEnd)
{
    AddJumping(u"01"_s, u"A"_s, u"10:00:00"_s, u"A"_s);
    AddPlaced(u"01"_s, u"A"_s, u"001"_s, u"2"_s, u"Abel, Bernd"_s);
    AddPlaced(u"01"_s, u"A"_s, u"002"_s, u"1"_s, u"Meier, Anna"_s);
    m_settings->ResultByTimeTable = true;
    m_settings->Language = u"xx"_s;
    m_settings->ConfigFile = QDir(m_dataDir.path()).filePath(u"show.svcfg"_s);
    m_settings->SaveSettings();
    const QString dumpFile = QDir(m_dataDir.path()).filePath(u"dump.json"_s);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"SVIEWER_DATA_DIR"_s, m_dataDir.path());
    program.setProcessEnvironment(environment);
    const auto run = [&](const QStringList& arguments) {
        program.start(stageDir() + u"/sviewer"_s, arguments);
        EXPECT_TRUE(program.waitForFinished(60000));
        return program.exitCode();
    };

    ASSERT_EQ(
        run({u"--once"_s, u"--dump"_s, dumpFile, m_settings->ConfigFile, u"/DATETIME:2026-05-17T10:30:00"_s}),
        0)
        << program.readAllStandardError().toStdString();
    QFile file(dumpFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject dump = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(dump[u"caption"_s].toString(),
              u"RivavaZerire [123-Aachen] - [{Prüfung Nr.}: 01/A-Springprüfung Kl. L]"_s);
    const QJsonObject context = dump[u"context"_s].toObject();
    EXPECT_EQ(context[u"PRNR"_s].toString(), u"01"_s);
    EXPECT_EQ(context[u"PRART"_s].toString(), u"SP"_s);
    EXPECT_EQ(context[u"LastRiderName"_s].toString(), u"Meier,Anna"_s);
    EXPECT_EQ(dump[u"startsCount"_s].toInt(), 2);
    const QJsonObject ranking = dump[u"ranking"_s].toObject();
    EXPECT_EQ(ranking[u"formatRows"_s].toInt(), 1);
    EXPECT_EQ(ranking[u"rows"_s].toArray().size(), 4);
    for (const char* key : {"lastResult", "nextStarters", "startList", "team", "statistics", "jumpOffPanel",
                            "logos", "highlightedRanking", "highlightedStartList"})
        EXPECT_TRUE(dump.contains(QString::fromLatin1(key))) << key;

    // A refresh that fails: exit status 1 and the message on standard error.
    m_settings->DBPath = m_show->Folder() + u"/gone"_s;
    m_settings->SaveSettings();
    EXPECT_EQ(run({u"--once"_s, u"--dump"_s, dumpFile, m_settings->ConfigFile}), 1);
    EXPECT_FALSE(program.readAllStandardError().trimmed().isEmpty());
}

} // namespace
} // namespace sv::test
