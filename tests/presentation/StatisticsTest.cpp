/*
 * Checks the entry statistics of a competition and the prize-money check on fixture entries.
 * ShowStatistics counts entries, starters and missing starters from the data and takes the number
 * of starts as its last argument. It turns these counts into a caption with the starter share in
 * percent and a label with starts and missing.
 */
#include "presentation/Statistics.h"

#include "PresentationFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using sv::test::Active;
using sv::test::Local;
using sv::test::Out;
using sv::test::TPresentationFixture;

namespace {

TEST(Statistics, CountsAndTexts)
{
    TPresentationFixture fixture;
    fixture.Entries({
        {{u"STARTNUM"_s, u"1"_s}, {u"SBEREIT"_s, Active}, {u"PLATZ"_s, u"001"_s}},
        {{u"STARTNUM"_s, u"2"_s}, {u"SBEREIT"_s, Active}, {u"GEWINN2"_s, u"150"_s}},
        {{u"SBEREIT"_s, Out}, {u"AUSGRUND"_s, u"1"_s}},
        {{u"STARTNUM"_s, u"3"_s}},
        {{u"PFNAM"_s, u"withdrawn before the start"_s}},
        {{u"PRNUM"_s, u"02"_s}, {u"STARTNUM"_s, u"1"_s}},
    });
    // The PRNUM "02" row is not counted, which leaves 5 entries. The caption's 80.00 % is 4
    // starters of 5 entries, in local number format. The label repeats the 2 starts passed in,
    // beside 2 missing. GEWINN2 on Bravo's row is enough for HasPrizeMoney.
    const sv::TStatistics statistics = sv::ShowStatistics(fixture.Context, fixture.Data(), 2);
    EXPECT_EQ(statistics.Entries, 5);
    EXPECT_EQ(statistics.Starters, 4);
    EXPECT_EQ(statistics.Missing, 2);
    EXPECT_EQ(statistics.Caption, u"{Nenn}:5-{Starter}:4-"_s + Local(u"80.00"_s) + u" %"_s);
    EXPECT_EQ(statistics.Label, u"{Starts}: 2 {Fehl}: 2"_s);
    EXPECT_TRUE(sv::HasPrizeMoney(fixture.Context, fixture.Data()));
}

TEST(Statistics, NoEntries)
{
    TPresentationFixture fixture;
    fixture.Entries({{{u"PRNUM"_s, u"02"_s}, {u"GEWINN"_s, u"100"_s}}});
    // With nothing counted the share is 0.00 % and no division by zero happens. The only GEWINN
    // sits on the uncounted "02" row, so no prize money is found.
    const sv::TStatistics statistics = sv::ShowStatistics(fixture.Context, fixture.Data(), 0);
    EXPECT_EQ(statistics.Caption, u"{Nenn}:0-{Starter}:0-"_s + Local(u"0.00"_s) + u" %"_s);
    EXPECT_EQ(statistics.Label, u"{Starts}: 0 {Fehl}: 0"_s);
    EXPECT_FALSE(sv::HasPrizeMoney(fixture.Context, fixture.Data()));
}

} // namespace
