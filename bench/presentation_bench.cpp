// All tables of one refresh for the largest division of the large generated event:
// ranking with last result and team table, start list, next starters and the counts,
// built from the competition context the refresh cycle loaded. Target: under 30 ms.
#include "BenchSupport.h"
#include "LargestDivision.h"
#include "presentation/PresentationData.h"
#include "presentation/RankingList.h"
#include "presentation/StartList.h"
#include "presentation/Statistics.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

void BM_AllTablesOfTheLargestDivision(benchmark::State& state)
{
    const sv::bench::TLargestDivision& division = sv::bench::LargestDivision();
    const sv::TCompetitionContext& context = division.context;
    if (context.PRNR.isEmpty()) {
        state.SkipWithError("the refresh found no current competition");
        return;
    }
    sv::TPresentationData data(division.dir.path(), sv::csASCII, false);
    sv::TRankingOptions rankingOptions;
    rankingOptions.ViewWidth = 1920;
    rankingOptions.PercentTextWidth = 70;
    sv::TStartListOptions startListOptions;
    startListOptions.VisibleRows = 30;
    sv::TRankingList ranking;
    sv::TStartList startList;
    sv::TGrid next;
    for (auto _ : state) {
        sv::BuildRankingList(context.LastKOPFNR, context.LastRPNR, context, data, rankingOptions, ranking);
        sv::BuildStartList(context.LastKOPFNR, context.LastRPNR, context.BreakList, context, data,
                           startListOptions, startList);
        sv::BuildNextStarterList(context.BreakList, context, data, ranking, {}, next);
        benchmark::DoNotOptimize(sv::ShowStatistics(context, data, ranking.StartsCount));
        benchmark::DoNotOptimize(sv::HasPrizeMoney(context, data));
    }
    state.counters["startListRows"] = startList.Grid.RowCount();
    state.counters["rankingRows"] = ranking.StartsCount;
    state.counters["nextStarterRows"] = next.RowCount();
    state.counters["divisionEntries"] = division.info.largestEntries;
}
BENCHMARK(BM_AllTablesOfTheLargestDivision)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    return sv::bench::RunBenchmarks(argc, argv);
}
