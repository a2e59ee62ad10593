// All tables of one refresh for the largest division of the large generated event:
// ranking with last result and team table, start list, next starters and the counts,
// built from the competition context the refresh cycle loaded. Target: under 30 ms.
#include "BenchSupport.h"
#include "ShowCreator.h"
#include "config/SvSettings.h"
#include "data/dbf/DbfFile.h"
#include "data/dbf/DbfWriter.h"
#include "presentation/PresentationData.h"
#include "presentation/RankingList.h"
#include "presentation/StartList.h"
#include "presentation/Statistics.h"
#include "refresh/RefreshCycle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct TLargestDivision
{
    QTemporaryDir dir;
    QTemporaryDir dataDir;
    sv::showsim::ShowInfo info;
    sv::TCompetitionContext context;

    TLargestDivision()
    {
        qputenv("SVIEWER_DATA_DIR", QFile::encodeName(dataDir.path()));
        sv::showsim::ShowOptions options;
        options.size = sv::showsim::ShowSize::Large;
        info = sv::showsim::createShow(dir.path(), options);
        NotifyLastEntryOfDivision();

        sv::TSvSettings settings;
        settings.SetDefaults();
        settings.DBPath = dir.path();
        sv::TRefreshCycle cycle(
            settings, [] { return QDateTime::currentDateTime(); }, nullptr);
        sv::TRefreshInputs inputs;
        inputs.Force = true;
        context = cycle.UpdateView(inputs).Context;
    }

    // Half way through: the first half of the division's entries (natural order) placed,
    // the second half still to start; the last placed one is the last result.
    void NotifyLastEntryOfDivision() const
    {
        const QString path = QDir(dir.path()).filePath(info.vnr + u"VAPR.DBF"_s);
        const sv::DbfFile entries = sv::DbfFile::open(path);
        sv::DbfWriter writer(path);
        int satz = 0;
        int seen = 0;
        for (int recno = 1; recno <= entries.recordCount(); ++recno) {
            if (entries.isDeleted(recno))
                continue;
            if (entries.fieldText(recno, u"PRNUM") != info.largestPrnr ||
                entries.fieldText(recno, u"ABTEILUNG") != info.largestAbtlg.trimmed())
                continue;
            ++seen;
            const bool placed = seen <= info.largestEntries / 2;
            writer.setField(recno, u"SBEREIT", QString(QChar(17)));
            writer.setField(recno, u"AUSGRUND", QString());
            writer.setField(recno, u"PLATZ",
                            placed ? QString::number(seen).rightJustified(3, u'0') : QString());
            writer.setField(recno, u"FEHLER", placed ? QString::number(seen % 3 * 4) : QString());
            writer.setField(recno, u"ZEIT1", placed ? QString::number(60 + seen % 17) + u".25"_s : QString());
            for (const QChar judge : u"EHCMB"_s)
                writer.setField(recno, QString(u"DRE_"_s + judge),
                                placed ? QString::number(200 + seen % 40) : QString());
            if (placed)
                satz = recno;
        }
        sv::DbfWriter notify(QDir(dir.path()).filePath(u"NOTIFY.DBF"_s));
        notify.setField(1, u"PRUEFUNG", info.largestPrnr + info.largestAbtlg.leftJustified(1, u' '));
        notify.setField(1, u"SATZ", QString::number(satz));
    }
};

const TLargestDivision& Division()
{
    static const TLargestDivision division;
    return division;
}

void BM_AllTablesOfTheLargestDivision(benchmark::State& state)
{
    const TLargestDivision& division = Division();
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
