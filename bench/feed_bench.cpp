// The live feed on the demo show. BM_NotificationToWebSocket: from the tournament
// system's write of the notification until a WebSocket client on this computer has the
// message with the new last result (watcher, light refresh, feed, loopback); one
// measurement per repetition, read the median. BM_PublishToClients: what handing one
// changed refresh result to the feed costs with 0 and with 50 connected clients; the
// difference is what the clients add to a refresh.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWebSocket>

#include "BenchSupport.h"
#include "DemoShow.h"
#include "feed/FeedServer.h"
#include "refresh/ChangeWatcher.h"
#include "refresh/RefreshCycle.h"

using namespace Qt::StringLiterals;

namespace {

const QDateTime Now(QDate::currentDate(), QTime(12, 0));

qint64 SequenceOf(const QString& message)
{
    return QJsonDocument::fromJson(message.toUtf8()).object()[u"sequence"_s].toInteger();
}

// Clients of the feed in this process, each keeping the last sequence it received.
struct TClients
{
    std::vector<std::unique_ptr<QWebSocket>> sockets;
    std::vector<qint64> sequences;

    TClients(int count, quint16 port, QEventLoop& loop)
    {
        sequences.assign(size_t(count), -1);
        for (int i = 0; i < count; ++i) {
            sockets.push_back(std::make_unique<QWebSocket>());
            QObject::connect(sockets.back().get(), &QWebSocket::textMessageReceived,
                             [this, i](const QString& m) { sequences[size_t(i)] = SequenceOf(m); });
            sockets.back()->open(QUrl(u"ws://127.0.0.1:%1/feed/ws"_s.arg(port)));
        }
        WaitAll(0, loop);
    }

    // Runs events until every client has at least this sequence (or 10 s passed).
    bool WaitAll(qint64 sequence, QEventLoop& loop)
    {
        for (int i = 0; i < 1000; ++i) {
            if (std::all_of(sequences.begin(), sequences.end(), [&](qint64 s) { return s >= sequence; }))
                return true;
            sv::bench::RunEvents(loop, 10);
        }
        return false;
    }
};

void BM_NotificationToWebSocket(benchmark::State& state)
{
    sv::bench::TDemoShow& show = sv::bench::Show();
    if (show.otherResult == 0) {
        state.SkipWithError("the running division has only one placed entry");
        return;
    }
    sv::TRefreshCycle cycle(
        *show.settings, [] { return Now; }, nullptr);
    sv::TFeedServer feed;
    if (!feed.Listen(QHostAddress::LocalHost, 0)) {
        state.SkipWithError("the feed cannot listen");
        return;
    }
    feed.Refreshed(cycle.UpdateView(sv::bench::DisplayInputs(true)));
    sv::TChangeWatcher watcher;
    watcher.Watch(show.settings->DBPath);
    // The viewer core's light refresh on the watcher's signal, handed to the feed.
    QObject::connect(&watcher, &sv::TChangeWatcher::changed, &feed, [&] {
        feed.Refreshed(cycle.UpdateView(sv::bench::DisplayInputs(false)));
        watcher.Watch(show.settings->DBPath);
    });

    QEventLoop loop;
    TClients client(1, feed.Port(), loop);
    QElapsedTimer sinceWrite;
    qint64 receivedAfterNs = -1;
    qint64 awaited = 0;
    QObject::connect(client.sockets.front().get(), &QWebSocket::textMessageReceived, &loop,
                     [&](const QString& message) {
                         if (SequenceOf(message) >= awaited && receivedAfterNs < 0) {
                             receivedAfterNs = sinceWrite.nsecsElapsed();
                             loop.quit();
                         }
                     });

    static int turn = 0;
    for (auto _ : state) {
        receivedAfterNs = -1;
        awaited = feed.Document().Sequence() + 1;
        const int satz = (++turn % 2 == 0) ? show.info.runningSatz : show.otherResult;
        sinceWrite.start();
        show.Notify(satz);
        sv::bench::RunEvents(loop, 10000);
        if (receivedAfterNs < 0) {
            state.SkipWithError("no WebSocket message within 10 s of the write");
            break;
        }
        state.SetIterationTime(double(receivedAfterNs) / 1e9);
    }
    sv::bench::RunEvents(loop, 500);
}
BENCHMARK(BM_NotificationToWebSocket)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly();

void BM_PublishToClients(benchmark::State& state)
{
    sv::bench::TDemoShow& show = sv::bench::Show();
    sv::TRefreshCycle cycle(
        *show.settings, [] { return Now; }, nullptr);
    show.Notify(show.info.runningSatz);
    const sv::TRefreshResult first = cycle.UpdateView(sv::bench::DisplayInputs(true));
    show.Notify(show.otherResult);
    const sv::TRefreshResult second = cycle.UpdateView(sv::bench::DisplayInputs(true));

    sv::TFeedServer feed;
    if (!feed.Listen(QHostAddress::LocalHost, 0)) {
        state.SkipWithError("the feed cannot listen");
        return;
    }
    QEventLoop loop;
    TClients clients(int(state.range(0)), feed.Port(), loop);
    int turn = 0;
    for (auto _ : state) {
        // Two results taking turns: every call is a change that goes to every client.
        QElapsedTimer publish;
        publish.start();
        feed.Refreshed(++turn % 2 ? first : second);
        state.SetIterationTime(double(publish.nsecsElapsed()) / 1e9);
        // The clients read it before the next refresh, as they do between results.
        if (!clients.WaitAll(feed.Document().Sequence(), loop)) {
            state.SkipWithError("a client did not get the change");
            break;
        }
    }
    state.counters["clients"] = double(feed.WebSocketClients());
}
BENCHMARK(BM_PublishToClients)
    ->Arg(0)
    ->Arg(50)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

} // namespace

int main(int argc, char** argv)
{
    return sv::bench::RunBenchmarks(argc, argv);
}
