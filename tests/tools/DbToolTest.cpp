// The command-line tools as a show office uses them: the staged programs run on small tables.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "TestPaths.h"
#include "data/dbf/DbfWriter.h"

using namespace Qt::StringLiterals;

namespace {

// Exit status, exit code and both captured output streams of one tool run, as the tests check
// them.
struct ToolRun
{
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Starts the named program from the staged build folder and waits up to sixty seconds. The result
// of the wait is not checked, so the assertions on exit status and code decide whether a run
// counts as finished.
ToolRun RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(sv::test::stageDir() + u'/' + program, arguments);
    process.waitForFinished(60000);
    return {process.exitStatus(), process.exitCode(), process.readAllStandardOutput(),
            process.readAllStandardError()};
}

ToolRun RunDbTool(const QStringList& arguments)
{
    return RunTool(u"sviewer-db"_s, arguments);
}

class DbTool : public ::testing::Test
{
protected:
    // Builds a table with three fields and three records, then deletes the second. The live
    // records therefore sit at physical numbers 1 and 3, and the 'Gelöscht' row must never show in
    // any output.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        auto writer = sv::DbfWriter::create(
            Table(), {{u"PRNUM"_s, 'C', 2}, {u"PFNAM"_s, 'C', 20}, {u"SATZ"_s, 'N', 4}});
        writer.append({{u"PRNUM"_s, u"01"_s}, {u"PFNAM"_s, u"Dünenwind"_s}, {u"SATZ"_s, u"7"_s}});
        writer.append({{u"PRNUM"_s, u"01"_s}, {u"PFNAM"_s, u"Gelöscht"_s}});
        writer.append({{u"PRNUM"_s, u"02"_s}, {u"PFNAM"_s, u"Weiß"_s}});
        writer.markDeleted(2);
    }

    // The table name matches the one the query test names in its FROM clause, so both commands
    // read the same file.
    QString Table() const { return QDir(dir.path()).filePath(u"123VAPR.DBF"_s); }

    // A file named as a table that holds text instead.
    QString NoTable() const
    {
        // The subfolder keeps the broken file apart from the good table. A command given this
        // folder as a show therefore sees only the broken file.
        QDir(dir.path()).mkdir(u"broken"_s);
        const QString path = QDir(dir.path()).filePath(u"broken/vaa.dbf"_s);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("not a table\n");
        return path;
    }

    QTemporaryDir dir;
};

// The dump leaves out the deleted record but keeps physical numbering, so recno jumps from 1 to 3.
// Value index 1 is PFNAM, the second field.
TEST_F(DbTool, DumpsLiveRecordsAsJsonWithPhysicalRecordNumbers)
{
    const ToolRun run = RunDbTool({u"dump"_s, Table(), u"--json"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QJsonObject dump = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(dump[u"version"_s].toString(), u"0x03"_s);
    const QJsonArray fields = dump[u"fields"_s].toArray();
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[1].toObject()[u"name"_s].toString(), u"PFNAM"_s);
    EXPECT_EQ(fields[2].toObject()[u"type"_s].toString(), u"N"_s);
    const QJsonArray rows = dump[u"rows"_s].toArray();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toObject()[u"recno"_s].toInt(), 1);
    EXPECT_EQ(rows[0].toObject()[u"values"_s].toArray()[1].toString(), u"Dünenwind"_s);
    EXPECT_EQ(rows[1].toObject()[u"recno"_s].toInt(), 3);
    EXPECT_EQ(rows[1].toObject()[u"values"_s].toArray()[1].toString(), u"Weiß"_s);
}

TEST_F(DbTool, ShowsTheSchema)
{
    const ToolRun run = RunDbTool({u"schema"_s, Table()});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    for (const char* name : {"PRNUM", "PFNAM", "SATZ"})
        EXPECT_TRUE(run.out.contains(name)) << run.out.constData();
}

// The query takes the folder rather than the table and names the table in quotes. The deleted
// 'Gelöscht' row matches PRNUM '01' but still must not come back.
TEST_F(DbTool, QueriesAsTheDisplayDoes)
{
    const ToolRun run =
        RunDbTool({u"query"_s, dir.path(), u"SELECT PFNAM FROM '123VAPR.DBF' WHERE PRNUM='01'"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(QString::fromUtf8(run.out).contains(u"Dünenwind"_s)) << run.out.constData();
    EXPECT_FALSE(QString::fromUtf8(run.out).contains(u"Gelöscht"_s)) << run.out.constData();
}

// Each case is a different kind of bad input. All must end normally with code 2 and some text on
// standard error, so a crash or a silent failure fails that case.
TEST_F(DbTool, AnswersBadInputWithAMessageAndStatusTwo)
{
    const struct
    {
        const char* name;
        QStringList arguments;
    } cases[] = {
        {"missing folder", {u"query"_s, dir.path() + u"/nowhere"_s, u"SELECT PRNUM FROM '123VAPR.DBF'"_s}},
        {"bad statement", {u"query"_s, dir.path(), u"SELECT FROM WHERE"_s}},
        {"missing table", {u"query"_s, dir.path(), u"SELECT PRNUM FROM 'NONE.DBF'"_s}},
        {"unreadable file", {u"dump"_s, dir.path() + u"/none.dbf"_s}},
        {"no dBase table", {u"dump"_s, NoTable()}},
        {"unknown command", {u"frobnicate"_s}},
    };
    for (const auto& c : cases) {
        // Labels any failure inside the loop with the case name.
        SCOPED_TRACE(c.name);
        const ToolRun run = RunDbTool(c.arguments);
        EXPECT_EQ(run.exitStatus, QProcess::NormalExit);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_FALSE(run.err.trimmed().isEmpty());
    }
}

// Every error of ours ends the demo generator with its message, never with an abort.
TEST_F(DbTool, ShowSimAnswersBadInputWithAMessageAndStatusOne)
{
    const struct
    {
        const char* name;
        QStringList arguments;
        // Text the error message must contain: the missing show's folder name, or the broken
        // file's name.
        QString named;
    } cases[] = {
        {"missing show", {u"play"_s, dir.path() + u"/nowhere"_s}, u"nowhere"_s},
        {"no dBase table", {u"export"_s, QFileInfo(NoTable()).path(), dir.path() + u"/out"_s}, u"vaa.dbf"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The demo generator reports bad input with code 1, where sviewer-db uses 2. Standard
        // error is decoded with the local 8-bit encoding before the search.
        const ToolRun run = RunTool(u"sviewer-showsim"_s, c.arguments);
        EXPECT_EQ(run.exitStatus, QProcess::NormalExit);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(QString::fromLocal8Bit(run.err).contains(c.named)) << run.err.constData();
    }
}

} // namespace
