// How soon the display follows a result: the time from the tournament system's write
// of the notification until the light refresh started by the change watcher has
// rebuilt the lists for the new last result (the timers alone take up to
// UpdateInterval, 10 s by default). One measurement per repetition; read the median.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchSupport.h"
#include "ShowCreator.h"
#include "config/SvSettings.h"
#include "data/dbf/DbfFile.h"
#include "data/dbf/DbfWriter.h"
#include "refresh/ChangeWatcher.h"
#include "refresh/RefreshCycle.h"

using namespace Qt::StringLiterals;

namespace {

struct TDemoShow
{
    QTemporaryDir dir;
    QTemporaryDir dataDir;
    sv::showsim::ShowInfo info;
    std::unique_ptr<sv::TSvSettings> settings;
    int otherResult = 0; // a second placed entry of the running division

    TDemoShow()
    {
        qputenv("SVIEWER_DATA_DIR", QFile::encodeName(dataDir.path()));
        info = sv::showsim::createShow(dir.path());
        settings = std::make_unique<sv::TSvSettings>();
        settings->SetDefaults();
        settings->DBPath = dir.path();
        settings->ShowStarterListe = true;
        const sv::DbfFile entries = sv::DbfFile::open(QDir(dir.path()).filePath(info.vnr + u"VAPR.DBF"_s));
        for (int recno = 1; recno <= entries.recordCount() && otherResult == 0; ++recno) {
            if (recno != info.runningSatz && !entries.isDeleted(recno) &&
                entries.fieldText(recno, u"PRNUM") == info.runningPrnr &&
                entries.fieldText(recno, u"ABTEILUNG").trimmed() == info.runningAbtlg.trimmed() &&
                !entries.fieldText(recno, u"PLATZ").isEmpty())
                otherResult = recno;
        }
    }

    // The client's row rewritten in place, as the tournament system (and the simulator) does.
    void Notify(int satz) const
    {
        sv::DbfWriter notify(QDir(dir.path()).filePath(u"NOTIFY.DBF"_s));
        notify.setField(1, u"PRUEFUNG", info.runningPrnr + info.runningAbtlg.leftJustified(1, u' '));
        notify.setField(1, u"SATZ", QString::number(satz));
    }
};

TDemoShow& Show()
{
    static TDemoShow show;
    return show;
}

const QDateTime Now(QDate::currentDate(), QTime(12, 0));

// Runs the event loop for ms milliseconds or until it is quit.
void RunEvents(QEventLoop& loop, int ms)
{
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(ms);
    loop.exec();
}

void BM_NotificationToRebuild(benchmark::State& state)
{
    TDemoShow& show = Show();
    if (show.otherResult == 0) {
        state.SkipWithError("the running division has only one placed entry");
        return;
    }
    sv::TRefreshCycle cycle(
        *show.settings, [] { return Now; }, nullptr);
    cycle.UpdateView(sv::bench::DisplayInputs(true));
    sv::TChangeWatcher watcher;
    watcher.Watch(show.settings->DBPath);

    QEventLoop loop;
    QElapsedTimer sinceWrite;
    qint64 rebuiltAfterNs = -1;
    qint64 refreshNs = 0;
    // The main window's light refresh, re-arming the watcher afterwards as it does.
    QObject::connect(&watcher, &sv::TChangeWatcher::changed, &loop, [&] {
        QElapsedTimer refresh;
        refresh.start();
        const sv::TRefreshResult result = cycle.UpdateView(sv::bench::DisplayInputs(false));
        if (result.Decision == sv::TRefreshDecision::FullRebuild && rebuiltAfterNs < 0) {
            rebuiltAfterNs = sinceWrite.nsecsElapsed();
            refreshNs = refresh.nsecsElapsed();
            loop.quit();
        }
        watcher.Watch(show.settings->DBPath);
    });

    static int turn = 0;
    for (auto _ : state) {
        rebuiltAfterNs = -1;
        const int satz = (++turn % 2 == 0) ? show.info.runningSatz : show.otherResult;
        sinceWrite.start();
        show.Notify(satz);
        RunEvents(loop, 10000);
        if (rebuiltAfterNs < 0) {
            state.SkipWithError("no full rebuild within 10 s of the write");
            break;
        }
        state.SetIterationTime(double(rebuiltAfterNs) / 1e9);
        state.counters["refresh_ms"] = double(refreshNs) / 1e6;
    }
    // Nothing of this write may reach the next measurement.
    RunEvents(loop, 500);
}
BENCHMARK(BM_NotificationToRebuild)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    return sv::bench::RunBenchmarks(argc, argv);
}
