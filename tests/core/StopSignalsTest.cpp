// A stop signal ends the program at any moment, also while it is still starting.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "core/StopSignals.h"

#ifdef Q_OS_UNIX
#include <csignal>

using namespace sv;

TEST(StopSignals, AStopBeforeTheEventLoopRunsIsKeptAndEndsTheLoop)
{
    QuitOnStopSignals(*QCoreApplication::instance());
    EXPECT_FALSE(StopRequested());
    ::raise(SIGTERM);
    // A quit asked for now would be lost: the start asks this before its loop runs.
    EXPECT_TRUE(StopRequested());
    // Only a guard against a loop that never ends, no measure of speed.
    QTimer::singleShot(60000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
}
#endif
