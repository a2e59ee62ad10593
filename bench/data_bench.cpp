// The reads of one refresh on the large demo event (about 20,000 entries): a COUNT
// with the competition filter, the ranking statement and a positioned read, beside
// bare reads of the entries file's bytes: whole into a new buffer, and in the scan's
// chunks into one kept buffer (what any scan without mmap must do at least). Compare
// the medians; the COUNT's target is within twice the bare read.
// Whole processes, side by side: sviewer-db on the tables against the sqlite3 shell on
// the same entries imported into a native table without index, and sviewer-db's start.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "BenchSupport.h"
#include "ShowCreator.h"
#include "data/DbfEngine.h"
#include "data/SelvanDB.h"
#include "data/TableNames.h"
#include "data/dbf/DbfFile.h"
#include "data/dbf/DbfRecordReader.h"

using namespace Qt::StringLiterals;

namespace {

struct LargeEvent
{
    LargeEvent()
    {
        sv::showsim::ShowOptions options;
        options.size = sv::showsim::ShowSize::Large;
        info = sv::showsim::createShow(dir.path(), options);
        entries = sv::EventTables(info.vnr, QString()).Starters;
        filter = u"PRNUM='%1' AND ABTEILUNG='%2'"_s.arg(info.largestPrnr, info.largestAbtlg);
        runningFilter = u"PRNUM='%1' AND ABTEILUNG='%2'"_s.arg(info.runningPrnr, info.runningAbtlg);
    }

    QTemporaryDir dir;
    sv::showsim::ShowInfo info;
    QString entries;
    QString filter;        // the division with the most entries
    QString runningFilter; // the division half way through, with results
};

const LargeEvent& event()
{
    static const LargeEvent large;
    return large;
}

QString quoted(const QString& text)
{
    return u'\'' + text + u'\'';
}

const QString active = QString(QChar(17));
const QString out = QString(QChar(18));

QString countStatement(const QString& table)
{
    return u"SELECT COUNT (PRNUM) FROM %1 WHERE %2"_s.arg(table, event().filter);
}

QString rankingStatement(const QString& table)
{
    const QString resultFilter =
        u"((SBEREIT='"_s + active + u"' AND PLATZ<>'') OR (SBEREIT='"_s + out + u"' AND AUSGRUND<>''))"_s;
    return u"SELECT %1 FROM %2 WHERE %3 AND (PLATZ<>'' OR (AUSGRUND <>'' AND %4)) ORDER BY %5"_s.arg(
        u"PLATZ,KOPFNR,PFNAM,NAME,VNAME,FEHLER,ZEIT1,FEHLER3,ZEIT3,SBEREIT,AUSGRUND,STECHEN,STARTNUM,RPNR"_s,
        table, event().runningFilter, resultFilter, u"SBEREIT,PLATZ"_s);
}

// The live entries as the display decodes them, in a native table "entries" of a
// database file (every column text, no index).
struct NativeCopy
{
    NativeCopy()
    {
        const sv::DbfFile table = sv::DbfFile::open(event().dir.path() + u'/' + event().entries);
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        QStringList columns;
        QStringList places;
        for (const sv::DbfField& field : table.fields()) {
            columns << u'"' + field.name + u'"';
            places << u"?"_s;
        }
        const QByteArray create = "CREATE TABLE entries(" + columns.join(u',').toUtf8() + ");BEGIN";
        sqlite3_exec(db, create.constData(), nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        const QByteArray sql = "INSERT INTO entries VALUES(" + places.join(u',').toUtf8() + ')';
        sqlite3_prepare_v2(db, sql.constData(), -1, &insert, nullptr);
        for (int recno = 1; recno <= table.recordCount(); ++recno) {
            if (table.isDeleted(recno))
                continue;
            for (int f = 0; f < table.fieldCount(); ++f) {
                const QByteArray value = table.fieldText(recno, f).toUtf8();
                sqlite3_bind_text(insert, f + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
            }
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    QTemporaryDir dir;
    const QString path = dir.path() + u"/entries.db"_s;
};

const NativeCopy& native()
{
    static const NativeCopy copy;
    return copy;
}

// One whole process per iteration, its output thrown away.
void runProcess(benchmark::State& state, const QString& program, const QStringList& arguments)
{
    if (program.isEmpty()) {
        state.SkipWithError("program not found");
        return;
    }
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            state.SkipWithError("the program failed");
            return;
        }
    }
}

const QString dbTool = QStringLiteral(SVIEWER_DB_TOOL);

QString sqliteShell()
{
    return QStandardPaths::findExecutable(u"sqlite3"_s);
}

// Cold: a new engine each time, so the file is read as after every change of it.
// Warm: one engine, which reuses the file while it is unchanged.
enum class Engine
{
    Cold,
    Warm
};

void runQuery(benchmark::State& state, const QString& sql)
{
    auto shared = std::make_shared<sv::TDbfEngine>();
    for (auto _ : state) {
        sv::TSelvanQuery query(Engine(state.range(0)) == Engine::Warm ? shared : nullptr);
        query.DatabaseName = event().dir.path();
        query.SQL = sql;
        query.Open();
        benchmark::DoNotOptimize(query.FieldTextByIndex(0));
        state.counters["rows"] = query.RecordCount();
        query.Close();
    }
}

void BM_SequentialReadOfEntries(benchmark::State& state)
{
    const QString path = event().dir.path() + u'/' + event().entries;
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes.constData());
        state.counters["bytes"] = double(bytes.size());
    }
}

void BM_ChunkedReadOfEntries(benchmark::State& state)
{
    const QString path = event().dir.path() + u'/' + event().entries;
    QByteArray buffer(sv::DbfRecordReader::defaultChunkBytes, Qt::Uninitialized);
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        qint64 bytes = 0;
        for (qint64 n; (n = file.read(buffer.data(), buffer.size())) > 0;)
            bytes += n;
        benchmark::DoNotOptimize(buffer.constData());
        state.counters["bytes"] = double(bytes);
    }
}

void BM_CountEntriesOfDivision(benchmark::State& state)
{
    runQuery(state, countStatement(quoted(event().entries)));
}

void BM_RankingOfDivision(benchmark::State& state)
{
    runQuery(state, rankingStatement(quoted(event().entries)));
}

void BM_Process_DbToolCount(benchmark::State& state)
{
    runProcess(state, dbTool, {u"query"_s, event().dir.path(), countStatement(quoted(event().entries))});
}

void BM_Process_SqliteCount(benchmark::State& state)
{
    runProcess(state, sqliteShell(), {native().path, countStatement(u"entries"_s)});
}

void BM_Process_DbToolRanking(benchmark::State& state)
{
    runProcess(state, dbTool, {u"query"_s, event().dir.path(), rankingStatement(quoted(event().entries))});
}

void BM_Process_SqliteRanking(benchmark::State& state)
{
    runProcess(state, sqliteShell(), {native().path, rankingStatement(u"entries"_s)});
}

void BM_Process_DbToolSelectOne(benchmark::State& state)
{
    runProcess(state, dbTool, {u"query"_s, event().dir.path(), u"SELECT 1"_s});
}

void BM_PositionedReadOfRecord(benchmark::State& state)
{
    auto shared = std::make_shared<sv::TDbfEngine>();
    const int n = event().info.entries / 2;
    for (auto _ : state) {
        sv::TSelvanTable table(Engine(state.range(0)) == Engine::Warm ? shared : nullptr);
        table.DatabaseName = event().dir.path();
        table.TableName = event().entries;
        table.Open();
        table.First();
        table.MoveBy(n - 1);
        benchmark::DoNotOptimize(table.FieldText(u"PRNUM"));
        table.Close();
    }
}

// The last-result record is found by its IDCODE after a query named it.
void BM_LocateByKey(benchmark::State& state)
{
    auto shared = std::make_shared<sv::TDbfEngine>();
    sv::TSelvanTable probe;
    probe.DatabaseName = event().dir.path();
    probe.TableName = event().entries;
    probe.Open();
    probe.MoveBy(event().info.entries * 3 / 4);
    const QString key = probe.FieldText(u"IDCODE");
    probe.Close();
    for (auto _ : state) {
        sv::TSelvanTable table(Engine(state.range(0)) == Engine::Warm ? shared : nullptr);
        table.DatabaseName = event().dir.path();
        table.TableName = event().entries;
        table.Open();
        benchmark::DoNotOptimize(table.Locate(u"IDCODE", key));
        table.Close();
    }
}

} // namespace

void medians(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
}

void coldAndWarm(benchmark::internal::Benchmark* b)
{
    medians(b->ArgName("warm")->Arg(int(Engine::Cold))->Arg(int(Engine::Warm)));
}

BENCHMARK(BM_SequentialReadOfEntries)->Apply(medians);
BENCHMARK(BM_ChunkedReadOfEntries)->Apply(medians);
BENCHMARK(BM_CountEntriesOfDivision)->Apply(coldAndWarm);
BENCHMARK(BM_RankingOfDivision)->Apply(coldAndWarm);
BENCHMARK(BM_PositionedReadOfRecord)->Apply(coldAndWarm);
BENCHMARK(BM_LocateByKey)->Apply(coldAndWarm);
BENCHMARK(BM_Process_DbToolCount)->Apply(medians)->UseRealTime();
BENCHMARK(BM_Process_SqliteCount)->Apply(medians)->UseRealTime();
BENCHMARK(BM_Process_DbToolRanking)->Apply(medians)->UseRealTime();
BENCHMARK(BM_Process_SqliteRanking)->Apply(medians)->UseRealTime();
BENCHMARK(BM_Process_DbToolSelectOne)->Apply(medians)->UseRealTime();

int main(int argc, char** argv)
{
    return sv::bench::RunBenchmarks(argc, argv);
}
