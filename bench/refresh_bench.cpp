// The refresh cycle on the large generated event: a light refresh when the
// notification is unchanged (nothing rebuilt) and a forced refresh of the largest
// division with every list built.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <memory>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/time.h>

#include "BenchSupport.h"
#include "ShowCreator.h"
#include "config/SvSettings.h"
#include "data/dbf/DbfFile.h"
#include "data/dbf/DbfWriter.h"
#include "refresh/RefreshCycle.h"

using namespace Qt::StringLiterals;

namespace {

struct TLargeShow
{
    QTemporaryDir dir;
    QTemporaryDir dataDir;
    sv::showsim::ShowInfo info;
    std::unique_ptr<sv::TSvSettings> settings;

    TLargeShow()
    {
        qputenv("SVIEWER_DATA_DIR", QFile::encodeName(dataDir.path()));
        sv::showsim::ShowOptions options;
        options.size = sv::showsim::ShowSize::Large;
        info = sv::showsim::createShow(dir.path(), options);
        // A show folder as the display meets it during a show: its files were made
        // a while ago, and only the tables' contents change.
        const timeval made[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
        utimes(QFile::encodeName(dir.path()).constData(), made);
        settings = std::make_unique<sv::TSvSettings>();
        settings->SetDefaults();
        settings->DBPath = dir.path();
        settings->ShowStarterListe = true;
    }

    // Points the notification at an entry of the largest division (a placed one
    // when there is one), as the tournament system does after a result.
    void NotifyLargestDivision() const
    {
        const sv::DbfFile entries = sv::DbfFile::open(QDir(dir.path()).filePath(info.vnr + u"VAPR.DBF"_s));
        int first = 0;
        int placed = 0;
        for (int recno = 1; recno <= entries.recordCount() && placed == 0; ++recno) {
            if (entries.isDeleted(recno) || entries.fieldText(recno, u"PRNUM") != info.largestPrnr ||
                entries.fieldText(recno, u"ABTEILUNG") != info.largestAbtlg)
                continue;
            if (first == 0)
                first = recno;
            if (!entries.fieldText(recno, u"PLATZ").isEmpty())
                placed = recno;
        }
        sv::DbfWriter notify(QDir(dir.path()).filePath(u"NOTIFY.DBF"_s));
        notify.setField(1, u"PRUEFUNG", info.largestPrnr + info.largestAbtlg);
        notify.setField(1, u"SATZ", QString::number(placed != 0 ? placed : first));
    }
};

TLargeShow& Show()
{
    static TLargeShow show;
    return show;
}

const QDateTime Now(QDate::currentDate(), QTime(12, 0));

void BM_LightRefreshUnchanged(benchmark::State& state)
{
    TLargeShow& show = Show();
    sv::TRefreshCycle cycle(
        *show.settings, [] { return Now; }, nullptr);
    cycle.UpdateView(sv::bench::DisplayInputs(true));
    int rebuilt = 0;
    for (auto _ : state) {
        const sv::TRefreshResult result = cycle.UpdateView(sv::bench::DisplayInputs(false));
        rebuilt += result.Decision != sv::TRefreshDecision::Skipped;
        benchmark::DoNotOptimize(result.Caption);
    }
    state.counters["rebuilt"] = rebuilt;
    state.counters["entries"] = show.info.entries;
}
BENCHMARK(BM_LightRefreshUnchanged)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_ForcedRefreshLargestDivision(benchmark::State& state)
{
    TLargeShow& show = Show();
    show.NotifyLargestDivision();
    sv::TRefreshCycle cycle(
        *show.settings, [] { return Now; }, nullptr);
    int rows = 0;
    for (auto _ : state) {
        const sv::TRefreshResult result = cycle.UpdateView(sv::bench::DisplayInputs(true));
        if (result.Decision != sv::TRefreshDecision::FullRebuild) {
            const QByteArray error = (u"not rebuilt: "_s + result.StatusText).toUtf8();
            state.SkipWithError(error.constData());
            break;
        }
        rows = result.StartList.Grid.RowCount();
    }
    state.counters["startListRows"] = rows;
    state.counters["divisionEntries"] = show.info.largestEntries;
}
BENCHMARK(BM_ForcedRefreshLargestDivision)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    return sv::bench::RunBenchmarks(argc, argv);
}
