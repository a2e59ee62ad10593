#include "presentation/ResultText.h"

#include "PresentationFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using sv::test::Active;
using sv::test::Out;
using sv::test::TMapRecord;

namespace {

struct TResultCase
{
    const char* name;
    QString PRART;
    QString SPEZIAL;
    std::uint8_t kind;
    int jumpOffCount;
    TMapRecord record;
    QString expected;
};

// A jumping record with the main round and an optional jump-off.
TMapRecord jumping(const QString& state, const QString& faults, const QString& timeFaults,
                   const QString& time, const QString& jumpOffTime = {}, const QString& mark = u"7.5"_s)
{
    return {{u"SBEREIT"_s, state},
            {u"AUSGRUND"_s, {}},
            {u"STECHEN"_s, {}},
            {u"FEHLER"_s, faults},
            {u"ZEITFEHL1"_s, timeFaults},
            {u"ZEIT1"_s, time},
            {u"FEHLER3"_s, jumpOffTime.isEmpty() ? QString() : u"0"_s},
            {u"ZEITFEHL3"_s, {}},
            {u"ZEIT3"_s, jumpOffTime},
            {u"DRE_H"_s, mark}};
}

TMapRecord dressage(const QString& state, const QString& code, const QString& timeFaults)
{
    return {{u"SBEREIT"_s, state}, {u"AUSGRUND"_s, code},       {u"DRE_E"_s, u"65.5"_s},
            {u"DRE_H"_s, u"66"_s}, {u"DRE_C"_s, u"0"_s},        {u"DRE_M"_s, u"67,25"_s},
            {u"DRE_B"_s, {}},      {u"ZEITFEHL1"_s, timeFaults}};
}

TEST(ResultText, EveryFamilyAndSpecialCode)
{
    const TResultCase cases[] = {
        {"plain", u"SP"_s, {}, 0, 0, jumping(Active, u"4"_s, {}, u"65.23"_s), u"4.00/65.23"_s},
        {"blank values", u"SP"_s, {}, 0, 0, jumping(Active, {}, {}, {}), u"0.00/0.00"_s},
        {"grouping", u"SP"_s, {}, 0, 0, jumping(Active, u"0"_s, {}, u"1234,5"_s), u"0.00/1,234.50"_s},
        {"jump-off", u"SP"_s, {}, 0, 1, jumping(Active, u"4"_s, {}, u"65.23"_s, u"38.1"_s), u"0.00/38.10*"_s},
        {"jump-off count without jump-off result",
         u"FAH"_s,
         {},
         4,
         1,
         jumping(Active, u"4"_s, u"1"_s, u"65.23"_s),
         u"5.00/65.23"_s},
        {"03 negates time faults", u"SP"_s, u"03"_s, 0, 0, jumping(Active, u"4"_s, u"1"_s, u"65.23"_s),
         u"3.00/65.23"_s},
        {"05", u"SP"_s, u"05"_s, 0, 0, jumping(Active, u"4"_s, {}, u"65.23"_s), u"WN:7.5 - 4.00/65.23"_s},
        {"05 jump-off", u"SP"_s, u"05"_s, 0, 1, jumping(Active, u"4"_s, {}, u"65.23"_s, u"38.1"_s),
         u"WN:7.5 - 0.00/38.10*"_s},
        // "07" reads no main-round field: the record has none.
        {"07",
         u"SP"_s,
         u"07"_s,
         0,
         0,
         {{u"SBEREIT"_s, Active}, {u"AUSGRUND"_s, {}}, {u"DRE_H"_s, u"7.5"_s}},
         u"WN:7.5"_s},
        {"07 jump-off",
         u"SP"_s,
         u"07"_s,
         0,
         1,
         {{u"SBEREIT"_s, Active},
          {u"STECHEN"_s, {}},
          {u"FEHLER3"_s, u"0"_s},
          {u"ZEITFEHL3"_s, {}},
          {u"ZEIT3"_s, u"38.1"_s},
          {u"DRE_H"_s, u"7.5"_s}},
         u"WN:7.5 - 0.00/38.10*"_s},
        {"08", u"SP"_s, u"08"_s, 0, 0, jumping(Active, u"4"_s, {}, u"65.23"_s), u"69.23"_s},
        {"08 jump-off", u"SP"_s, u"08"_s, 0, 1, jumping(Active, u"4"_s, {}, u"65.23"_s, u"38.1"_s),
         u"69.23*"_s},
        {"09", u"SP"_s, u"09"_s, 0, 0, jumping(Active, u"4"_s, {}, u"65.23"_s), u" WN:7.50 - 4.00/65.23"_s},
        {"12 jump-off", u"SP"_s, u"12"_s, 0, 1, jumping(Active, u"4"_s, {}, u"65.23"_s, u"38.1"_s),
         u" WN:7.50 - 0.00/38.10*"_s},
        {"10 adds the main-round faults", u"SP"_s, u"10"_s, 0, 1,
         jumping(Active, u"4"_s, {}, u"65.23"_s, u"38.1"_s), u"4.00/38.10*"_s},
        {"13", u"SP"_s, u"13"_s, 0, 0, jumping(Active, u"0.5"_s, u"-0.3"_s, {}, {}, u"8"_s),
         u"7.80 (7.50+0.30)"_s},
        {"13 time penalty", u"SP"_s, u"13"_s, 0, 0, jumping(Active, u"0.5"_s, u"1"_s, {}, {}, u"8"_s),
         u"6.50 (7.50-1.00)"_s},
        {"13 without time", u"SP"_s, u"13"_s, 0, 0, jumping(Active, u"1.2"_s, {}, {}, {}, u"4.5"_s),
         u"3.30"_s},
        {"out", u"SP"_s, {}, 0, 0, {{u"SBEREIT"_s, Out}, {u"AUSGRUND"_s, u"2"_s}}, u"{Aufgegeben}"_s},
        {"out in the jump-off",
         u"SP"_s,
         {},
         0,
         1,
         {{u"SBEREIT"_s, Out}, {u"AUSGRUND"_s, u"2"_s}, {u"STECHEN"_s, u"1"_s}},
         u"{Ausgeschieden}*"_s},
        {"out with an unknown code",
         u"SP"_s,
         {},
         0,
         0,
         {{u"SBEREIT"_s, Out}, {u"AUSGRUND"_s, u" 3"_s}},
         u"3"_s},
        {"active with a code counts its values",
         u"SP"_s,
         {},
         0,
         0,
         {{u"SBEREIT"_s, Active},
          {u"AUSGRUND"_s, u"1"_s},
          {u"FEHLER"_s, u"8"_s},
          {u"ZEITFEHL1"_s, {}},
          {u"ZEIT1"_s, u"70"_s}},
         u"8.00/70.00"_s},
        {"DS",
         u"DS"_s,
         {},
         5,
         0,
         {{u"SBEREIT"_s, Active}, {u"AUSGRUND"_s, {}}, {u"DRE_H"_s, u"8,5"_s}, {u"FEHLER5"_s, u"0.45"_s}},
         u"8.1"_s},
        {"DS jump-off mark",
         u"DS"_s,
         {},
         5,
         1,
         {{u"SBEREIT"_s, Active}, {u"STECHEN"_s, {}}, {u"DRE_H"_s, u"7"_s}, {u"DRE_C"_s, u"8,5"_s}},
         u"8,5**"_s},
        {"DS without jump-off mark",
         u"DS"_s,
         {},
         5,
         1,
         {{u"SBEREIT"_s, Active}, {u"AUSGRUND"_s, {}}, {u"DRE_H"_s, u"7,8"_s}, {u"DRE_C"_s, {}}},
         u"7,8"_s},
        {"DS excluded", u"DS"_s, {}, 5, 0, {{u"SBEREIT"_s, Out}, {u"AUSGRUND"_s, u"5"_s}}, u"{Ausschluß}"_s},
        {"DSG", u"DSG"_s, {}, 0, 1, dressage(Active, {}, u"2"_s), u"198.750"_s},
        {"DSG riding-horse test", u"DSG"_s, {}, 1, 0, dressage(Active, {}, u"2"_s), u"198.75 (2.0)"_s},
        {"DSG dressage-horse test without time", u"DSG"_s, {}, 2, 0, dressage(Active, {}, {}), u"198.75"_s},
        {"DSG disqualified", u"DSG"_s, {}, 0, 0, dressage(Out, u"4"_s, {}), u"{Disqualifiziert}"_s},
        {"no scoring", u"FDG"_s, {}, 4, 0, {{u"SBEREIT"_s, Active}, {u"AUSGRUND"_s, {}}}, QString()},
        {"no scoring, out",
         u"FDG"_s,
         {},
         4,
         0,
         {{u"SBEREIT"_s, Out}, {u"AUSGRUND"_s, u"1"_s}},
         u"{Ausgeschieden}"_s},
    };
    for (const TResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sv::GetResultText(c.PRART, {}, c.SPEZIAL, c.kind, c.record, c.jumpOffCount), c.expected);
    }
}

TEST(ResultText, JumpOffResult)
{
    const TMapRecord jumpedOff{{u"STECHEN"_s, {}},
                               {u"FEHLER3"_s, {}},
                               {u"ZEITFEHL3"_s, {}},
                               {u"ZEIT3"_s, u" 38.1"_s},
                               {u"DRE_C"_s, {}}};
    EXPECT_TRUE(sv::HasJumpOffResult(u"SP"_s, jumpedOff, 1));
    EXPECT_FALSE(sv::HasJumpOffResult(u"SP"_s, jumpedOff, 0));
    EXPECT_FALSE(sv::HasJumpOffResult(u"DSG"_s, jumpedOff, 1));
    EXPECT_FALSE(sv::HasJumpOffResult(u"DS"_s, jumpedOff, 1));
    // A record without the jump-off fields has none.
    EXPECT_FALSE(sv::HasJumpOffResult(u"SP"_s, TMapRecord{{u"FEHLER"_s, u"4"_s}}, 1));
}

TEST(ResultText, PictureFormatsRoundHalvesAwayFromZero)
{
    EXPECT_EQ(sv::FormatResultNumber(1.005, 2, true), u"1.01"_s);
    EXPECT_EQ(sv::FormatResultNumber(0.125, 2, false), u"0.13"_s);
    EXPECT_EQ(sv::FormatResultNumber(-0.125, 2, false), u"-0.13"_s);
    EXPECT_EQ(sv::FormatResultNumber(-0.001, 2, false), u"0.00"_s);
    EXPECT_EQ(sv::FormatResultNumber(1234567.891, 2, true), u"1,234,567.89"_s);
    EXPECT_EQ(sv::FormatResultNumber(1234567.891, 3, false), u"1234567.891"_s);
    EXPECT_EQ(sv::FormatResultNumber(0.04, 1, false), u"0.0"_s);
}

TEST(ResultText, StartStateFilters)
{
    EXPECT_EQ(sv::StartFieldFilter(), u"(SBEREIT='\x11' OR SBEREIT='\x12')"_s);
    EXPECT_EQ(sv::PendingFilter(), u"(SBEREIT='\x11' AND PLATZ='')"_s);
    EXPECT_EQ(sv::ResultFilter(), u"((SBEREIT='\x11' AND PLATZ<>'') OR (SBEREIT='\x12' AND AUSGRUND<>''))"_s);
}

} // namespace
