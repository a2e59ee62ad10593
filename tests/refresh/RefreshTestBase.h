#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>

#include "ShowFixture.h"
#include "config/SvSettings.h"
#include "refresh/RefreshCycle.h"

namespace sv::test {

// A show folder, settings pointing at it, a fixed clock and the cycle under test.
// The data folder of the settings is a temporary one; texts stay message ids.
class RefreshTestBase : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new cycle (remembered values forgotten) on the current settings and clock.
    TRefreshCycle& Cycle();
    TRefreshResult Refresh(bool force = false, int jumpOffParticipants = 0);

    // A jumping division 01/A with competition row, on court A at 10:00 today.
    void AddJumping(const QString& prnr = QStringLiteral("01"), const QString& abtlg = QStringLiteral("A"),
                    const QString& startds = QStringLiteral("10:00:00"),
                    const QString& court = QStringLiteral("A"));
    // A placed starter of the division; returns its record number.
    int AddPlaced(const QString& prnr, const QString& abtlg, const QString& startnum, const QString& place,
                  const QString& name = QStringLiteral("Meier, Anna"));

    QTemporaryDir m_dataDir;
    std::unique_ptr<TShowFixture> m_show;
    std::unique_ptr<TSvSettings> m_settings;
    QDateTime m_now{QDate(2026, 5, 17), QTime(10, 30)};
    std::unique_ptr<TRefreshCycle> m_cycle;
};

} // namespace sv::test
