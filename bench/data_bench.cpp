// The reads of one refresh on the large demo event (about 20,000 entries): a COUNT
// with the competition filter, the ranking statement and a positioned read, beside a
// bare read of the entries file's bytes. Compare the medians.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "ShowCreator.h"
#include "data/DbfEngine.h"
#include "data/SelvanDB.h"
#include "data/TableNames.h"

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

void BM_CountEntriesOfDivision(benchmark::State& state)
{
    runQuery(state, u"SELECT COUNT (PRNUM) FROM %1 WHERE %2"_s.arg(quoted(event().entries), event().filter));
}

void BM_RankingOfDivision(benchmark::State& state)
{
    const QString resultFilter =
        u"((SBEREIT='"_s + active + u"' AND PLATZ<>'') OR (SBEREIT='"_s + out + u"' AND AUSGRUND<>''))"_s;
    runQuery(
        state,
        u"SELECT %1 FROM %2 WHERE %3 AND (PLATZ<>'' OR (AUSGRUND <>'' AND %4)) ORDER BY %5"_s.arg(
            u"PLATZ,KOPFNR,PFNAM,NAME,VNAME,FEHLER,ZEIT1,FEHLER3,ZEIT3,SBEREIT,AUSGRUND,STECHEN,STARTNUM,RPNR"_s,
            quoted(event().entries), event().runningFilter, resultFilter, u"SBEREIT,PLATZ"_s));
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
BENCHMARK(BM_CountEntriesOfDivision)->Apply(coldAndWarm);
BENCHMARK(BM_RankingOfDivision)->Apply(coldAndWarm);
BENCHMARK(BM_PositionedReadOfRecord)->Apply(coldAndWarm);
BENCHMARK(BM_LocateByKey)->Apply(coldAndWarm);

BENCHMARK_MAIN();
