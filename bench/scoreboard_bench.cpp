// The arena board of the largest division of the large generated event (half way
// through): its model built beside the ranking of the same refresh (the starters to
// come read, the standings taken from the ranking), and the page painted at
// 1920x1080. Target: both together under 10 ms.
#include "BenchSupport.h"
#include "LargestDivision.h"
#include "presentation/BoardModel.h"
#include "presentation/PresentationData.h"
#include "presentation/RankingList.h"
#include "presentation/Standings.h"
#include "presentation/StartList.h"
#include "ui/pages/FraScoreboard.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// The inputs shared by the board benchmarks. The ranking is built once in the constructor, so a
// timed Build covers only the coming starters, the standings and the board model.
struct TBoardInputs
{
    const sv::bench::TLargestDivision& division = sv::bench::LargestDivision();
    // Members are initialised in declaration order, so division is already bound when data opens
    // its folder and when the constructor reads its context.
    sv::TPresentationData data{division.dir.path(), sv::csASCII, false};
    sv::TRankingList ranking;

    TBoardInputs()
    {
        const sv::TCompetitionContext& c = division.context;
        // Built once, outside every timed loop. Each Build reuses this ranking, as the board does
        // within one refresh.
        sv::BuildRankingList(c.LastKOPFNR, c.LastRPNR, c, data, {}, ranking);
    }

    sv::TBoardModel Build()
    {
        const sv::TCompetitionContext& c = division.context;
        // Each call reads the coming starters afresh against the ranking, takes the standings from
        // both, and returns a new model.
        const sv::TComingStarters coming = sv::ReadComingStarters(c.BreakList, c, data, ranking, 0);
        return sv::BuildBoardModel(c, sv::BuildStandings(c, ranking, coming, sv::BoardStandingsOptions()));
    }
};

// The painter is a local, so it ends before the next call opens one on the same image.
void paint(sv::TFraScoreboard& board, QImage& image)
{
    QPainter painter(&image);
    board.render(&painter);
}

void BM_BoardModel(benchmark::State& state)
{
    TBoardInputs inputs;
    // An empty PRNR means the refresh found no current competition, which would leave nothing to
    // measure.
    if (inputs.division.context.PRNR.isEmpty()) {
        state.SkipWithError("the refresh found no current competition");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(inputs.Build());
    state.counters["divisionEntries"] = inputs.division.info.largestEntries;
}
BENCHMARK(BM_BoardModel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_BoardPaint(benchmark::State& state)
{
    TBoardInputs inputs;
    sv::TFraScoreboard board;
    // The image below is sized from board.size(), so it is 1920x1080 only because this resize
    // comes first.
    board.resize(1920, 1080);
    board.SetBoard(inputs.Build());
    QImage image(board.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        paint(board, image);
}
BENCHMARK(BM_BoardPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_BoardModelAndPaint(benchmark::State& state)
{
    TBoardInputs inputs;
    sv::TFraScoreboard board;
    board.resize(1920, 1080);
    QImage image(board.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Model and paint together, the pair measured against the 10 ms target.
        board.SetBoard(inputs.Build());
        paint(board, image);
    }
    // Read after the loop, from the model of the last iteration.
    state.counters["rows"] = board.Board().Rows.size();
    state.counters["next"] = board.Board().Next.size();
}
BENCHMARK(BM_BoardModelAndPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    // With no platform chosen, offscreen lets the benchmark run without a display. An explicit
    // QT_QPA_PLATFORM is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return sv::bench::RunBenchmarks<QApplication>(argc, argv);
}
