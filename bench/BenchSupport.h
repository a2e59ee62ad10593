#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "i18n/Translation.h"
#include "refresh/RefreshCycle.h"

namespace sv::bench {

// What the window hands a refresh when the result and start-list pages are open
// on a full-HD screen.
inline TRefreshInputs DisplayInputs(bool force)
{
    TRefreshInputs inputs;
    inputs.Force = force;
    inputs.ResultPageOpen = true;
    inputs.StartListPageOpen = true;
    inputs.ViewWidth = 1920;
    inputs.PercentTextWidth = 70;
    inputs.StartListVisibleRows = 30;
    return inputs;
}

// Runs the event loop for ms milliseconds or until it is quit.
inline void RunEvents(QEventLoop& loop, int ms)
{
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(ms);
    loop.exec();
}

// The benchmarks translate as a German display does, so the texts built are the real ones.
// Benchmarks that paint widgets run under a QApplication.
template <typename TApplication = QCoreApplication> int RunBenchmarks(int argc, char** argv)
{
    TApplication application(argc, argv);
    SwitchLanguage(QStringLiteral("de"));
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}

} // namespace sv::bench
