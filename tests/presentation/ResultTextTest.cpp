/*
 * Checks the result text shown for a starter's record in each scoring family and under each
 * special code, the test for a jump-off result, the rounding and grouping of result numbers, and
 * the filter texts for start states. Each table row feeds sv::GetResultText its PRART, SPEZIAL,
 * kind, field map and jump-off count, and compares the whole string. The helpers jumping and
 * dressage build those field maps. The other tests call their functions directly with literal
 * inputs, so the tests share no state.
 */
#include "presentation/ResultText.h"

#include "PresentationFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using sv::test::Active;
using sv::test::Out;
using sv::test::TMapRecord;

namespace {

// One row of the table: the inputs to GetResultText plus the whole expected string. Fields a row
// leaves out keep their defaults, so a row without expected wants an empty text.
struct TResultCase
{
    // Handed to SCOPED_TRACE so a failing row is reported by name rather than by index.
    const char* name;
    QString PRART;
    // Empty unless the row exercises a special code such as "03" or "13".
    QString SPEZIAL{};
    // Passed through as given; rows use 0, 1, 2, 4 and 5, and the same PRART can print differently
    // under another kind, as the DSG rows show.
    std::uint8_t kind = 0;
    // Zero means no jump-off has been ridden yet. At 1, a record that has a ZEIT3 shows the
    // jump-off figures with a trailing asterisk instead of the main round.
    int jumpOffCount = 0;
    // Only the fields named here exist in the record; the "07" rows leave out every main-round
    // field on purpose.
    TMapRecord record;
    QString expected{};
};

// A jumping record with the main round and an optional jump-off.
TMapRecord jumping(const QString& state, const QString& faults, const QString& timeFaults,
                   const QString& time, const QString& jumpOffTime = {}, const QString& mark = u"7.5"_s)
{
    // FEHLER3 is set to "0" only when a jump-off time is given, so a row without one carries no
    // jump-off faults at all. DRE_H holds the mark that codes 05, 07, 09, 12 and 13 print.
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

// The judge fields add up to 198.75 (65.5 + 66 + 0 + 67.25, DRE_B blank). The value "67,25" checks
// that a comma is read as the decimal point. Only the state, the code and ZEITFEHL1 vary between
// rows.
TMapRecord dressage(const QString& state, const QString& code, const QString& timeFaults)
{
    return {{u"SBEREIT"_s, state}, {u"AUSGRUND"_s, code},       {u"DRE_E"_s, u"65.5"_s},
            {u"DRE_H"_s, u"66"_s}, {u"DRE_C"_s, u"0"_s},        {u"DRE_M"_s, u"67,25"_s},
            {u"DRE_B"_s, {}},      {u"ZEITFEHL1"_s, timeFaults}};
}

// Worked rows: "grouping" reads "1234,5" as 1234.5 and prints 1,234.50. "jump-off" drops the 4
// main-round faults and prints 0.00/38.10*. The FAH row with no jump-off time still prints the
// main round as 4 + 1 = 5.00. "03" gives 4 − 1 = 3.00, "08" adds faults to time as 4 + 65.23 =
// 69.23, and "10" adds the main round's 4 faults to the jump-off's 0.
TEST(ResultText, EveryFamilyAndSpecialCode)
{
    // Under "13" the mark loses the faults, then the time faults. For example 8 − 0.5 = 7.50, then
    // 7.50 − (−0.3) = 7.80, printed "7.80 (7.50+0.30)". With 1 time fault the row expects 6.50
    // (7.50-1.00), and without time only 4.5 − 1.2 = 3.30 remains. "09" and "12" put a leading
    // space before the mark and print it with two decimals, where "05" prints it as given.
    const TResultCase cases[] = {
        {.name = "plain",
         .PRART = u"SP"_s,
         .record = jumping(Active, u"4"_s, {}, u"65.23"_s),
         .expected = u"4.00/65.23"_s},
        {.name = "blank values",
         .PRART = u"SP"_s,
         .record = jumping(Active, {}, {}, {}),
         .expected = u"0.00/0.00"_s},
        {.name = "grouping",
         .PRART = u"SP"_s,
         .record = jumping(Active, u"0"_s, {}, u"1234,5"_s),
         .expected = u"0.00/1,234.50"_s},
        {.name = "jump-off",
         .PRART = u"SP"_s,
         .jumpOffCount = 1,
         .record = jumping(Active, u"4"_s, {}, u"65.23"_s, u"38.1"_s),
         .expected = u"0.00/38.10*"_s},
        {.name = "jump-off count without jump-off result",
         .PRART = u"FAH"_s,
         .kind = 4,
         .jumpOffCount = 1,
         .record = jumping(Active, u"4"_s, u"1"_s, u"65.23"_s),
         .expected = u"5.00/65.23"_s},
        {.name = "03 negates time faults",
         .PRART = u"SP"_s,
         .SPEZIAL = u"03"_s,
         .record = jumping(Active, u"4"_s, u"1"_s, u"65.23"_s),
         .expected = u"3.00/65.23"_s},
        {.name = "05",
         .PRART = u"SP"_s,
         .SPEZIAL = u"05"_s,
         .record = jumping(Active, u"4"_s, {}, u"65.23"_s),
         .expected = u"WN:7.5 - 4.00/65.23"_s},
        {.name = "05 jump-off",
         .PRART = u"SP"_s,
         .SPEZIAL = u"05"_s,
         .jumpOffCount = 1,
         .record = jumping(Active, u"4"_s, {}, u"65.23"_s, u"38.1"_s),
         .expected = u"WN:7.5 - 0.00/38.10*"_s},
        // "07" reads no main-round field: the record has none.
        {.name = "07",
         .PRART = u"SP"_s,
         .SPEZIAL = u"07"_s,
         .record = {{u"SBEREIT"_s, Active}, {u"AUSGRUND"_s, {}}, {u"DRE_H"_s, u"7.5"_s}},
         .expected = u"WN:7.5"_s},
        {.name = "07 jump-off",
         .PRART = u"SP"_s,
         .SPEZIAL = u"07"_s,
         .jumpOffCount = 1,
         .record = {{u"SBEREIT"_s, Active},
                    {u"STECHEN"_s, {}},
                    {u"FEHLER3"_s, u"0"_s},
                    {u"ZEITFEHL3"_s, {}},
                    {u"ZEIT3"_s, u"38.1"_s},
                    {u"DRE_H"_s, u"7.5"_s}},
         .expected = u"WN:7.5 - 0.00/38.10*"_s},
        {.name = "08",
         .PRART = u"SP"_s,
         .SPEZIAL = u"08"_s,
         .record = jumping(Active, u"4"_s, {}, u"65.23"_s),
         .expected = u"69.23"_s},
        {.name = "08 jump-off",
         .PRART = u"SP"_s,
         .SPEZIAL = u"08"_s,
         .jumpOffCount = 1,
         .record = jumping(Active, u"4"_s, {}, u"65.23"_s, u"38.1"_s),
         .expected = u"69.23*"_s},
        {.name = "09",
         .PRART = u"SP"_s,
         .SPEZIAL = u"09"_s,
         .record = jumping(Active, u"4"_s, {}, u"65.23"_s),
         .expected = u" WN:7.50 - 4.00/65.23"_s},
        {.name = "12 jump-off",
         .PRART = u"SP"_s,
         .SPEZIAL = u"12"_s,
         .jumpOffCount = 1,
         .record = jumping(Active, u"4"_s, {}, u"65.23"_s, u"38.1"_s),
         .expected = u" WN:7.50 - 0.00/38.10*"_s},
        {.name = "10 adds the main-round faults",
         .PRART = u"SP"_s,
         .SPEZIAL = u"10"_s,
         .jumpOffCount = 1,
         .record = jumping(Active, u"4"_s, {}, u"65.23"_s, u"38.1"_s),
         .expected = u"4.00/38.10*"_s},
        {.name = "13",
         .PRART = u"SP"_s,
         .SPEZIAL = u"13"_s,
         .record = jumping(Active, u"0.5"_s, u"-0.3"_s, {}, {}, u"8"_s),
         .expected = u"7.80 (7.50+0.30)"_s},
        {.name = "13 time penalty",
         .PRART = u"SP"_s,
         .SPEZIAL = u"13"_s,
         .record = jumping(Active, u"0.5"_s, u"1"_s, {}, {}, u"8"_s),
         .expected = u"6.50 (7.50-1.00)"_s},
        {.name = "13 without time",
         .PRART = u"SP"_s,
         .SPEZIAL = u"13"_s,
         .record = jumping(Active, u"1.2"_s, {}, {}, {}, u"4.5"_s),
         .expected = u"3.30"_s},
        {.name = "out",
         .PRART = u"SP"_s,
         .record = {{u"SBEREIT"_s, Out}, {u"AUSGRUND"_s, u"2"_s}},
         .expected = u"{Aufgegeben}"_s},
        {.name = "out in the jump-off",
         .PRART = u"SP"_s,
         .jumpOffCount = 1,
         .record = {{u"SBEREIT"_s, Out}, {u"AUSGRUND"_s, u"2"_s}, {u"STECHEN"_s, u"1"_s}},
         .expected = u"{Ausgeschieden}*"_s},
        {.name = "out with an unknown code",
         .PRART = u"SP"_s,
         .record = {{u"SBEREIT"_s, Out}, {u"AUSGRUND"_s, u" 3"_s}},
         .expected = u"3"_s},
        {.name = "active with a code counts its values",
         .PRART = u"SP"_s,
         .record = {{u"SBEREIT"_s, Active},
                    {u"AUSGRUND"_s, u"1"_s},
                    {u"FEHLER"_s, u"8"_s},
                    {u"ZEITFEHL1"_s, {}},
                    {u"ZEIT1"_s, u"70"_s}},
         .expected = u"8.00/70.00"_s},
        {.name = "DS",
         .PRART = u"DS"_s,
         .kind = 5,
         .record =
             {{u"SBEREIT"_s, Active}, {u"AUSGRUND"_s, {}}, {u"DRE_H"_s, u"8,5"_s}, {u"FEHLER5"_s, u"0.45"_s}},
         .expected = u"8.1"_s},
        {.name = "DS jump-off mark",
         .PRART = u"DS"_s,
         .kind = 5,
         .jumpOffCount = 1,
         .record = {{u"SBEREIT"_s, Active}, {u"STECHEN"_s, {}}, {u"DRE_H"_s, u"7"_s}, {u"DRE_C"_s, u"8,5"_s}},
         .expected = u"8,5**"_s},
        {.name = "DS without jump-off mark",
         .PRART = u"DS"_s,
         .kind = 5,
         .jumpOffCount = 1,
         .record = {{u"SBEREIT"_s, Active}, {u"AUSGRUND"_s, {}}, {u"DRE_H"_s, u"7,8"_s}, {u"DRE_C"_s, {}}},
         .expected = u"7,8"_s},
        {.name = "DS excluded",
         .PRART = u"DS"_s,
         .kind = 5,
         .record = {{u"SBEREIT"_s, Out}, {u"AUSGRUND"_s, u"5"_s}},
         .expected = u"{Ausschluß}"_s},
        {.name = "DSG",
         .PRART = u"DSG"_s,
         .jumpOffCount = 1,
         .record = dressage(Active, {}, u"2"_s),
         .expected = u"198.750"_s},
        {.name = "DSG riding-horse test",
         .PRART = u"DSG"_s,
         .kind = 1,
         .record = dressage(Active, {}, u"2"_s),
         .expected = u"198.75 (2.0)"_s},
        {.name = "DSG dressage-horse test without time",
         .PRART = u"DSG"_s,
         .kind = 2,
         .record = dressage(Active, {}, {}),
         .expected = u"198.75"_s},
        {.name = "DSG disqualified",
         .PRART = u"DSG"_s,
         .record = dressage(Out, u"4"_s, {}),
         .expected = u"{Disqualifiziert}"_s},
        {.name = "no scoring",
         .PRART = u"FDG"_s,
         .kind = 4,
         .record = {{u"SBEREIT"_s, Active}, {u"AUSGRUND"_s, {}}}},
        {.name = "no scoring, out",
         .PRART = u"FDG"_s,
         .kind = 4,
         .record = {{u"SBEREIT"_s, Out}, {u"AUSGRUND"_s, u"1"_s}},
         .expected = u"{Ausgeschieden}"_s},
    };
    // DSG rows: kind 1 appends the ZEITFEHL1 of 2 as "(2.0)", and kind 2 without time prints the
    // total alone. Kind 0 with a jump-off count prints the total to three decimals. A DS jump-off
    // mark keeps its raw text "8,5" and gets two asterisks, while 8,5 − 0.45 = 8.05 is shown as
    // 8.1. An Out state prints the text for its AUSGRUND code. The unknown code " 3" comes back
    // trimmed, and an Active record with a code still prints its figures.
    for (const TResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument is passed empty in every row.
        EXPECT_EQ(sv::GetResultText(c.PRART, {}, c.SPEZIAL, c.kind, c.record, c.jumpOffCount), c.expected);
    }
}

// HasJumpOffResult needs a jump-off count above zero, a PRART other than DSG and DS, and the
// jump-off fields in the record. A ZEIT3 with a leading space still counts as filled.
TEST(ResultText, JumpOffResult)
{
    const TMapRecord jumpedOff{{u"STECHEN"_s, {}},
                               {u"FEHLER3"_s, {}},
                               {u"ZEITFEHL3"_s, {}},
                               {u"ZEIT3"_s, u" 38.1"_s},
                               {u"DRE_C"_s, {}}};
    EXPECT_TRUE(sv::HasJumpOffResult(u"SP"_s, jumpedOff, 1));
    // Same record with a count of 0: the filled ZEIT3 is ignored.
    EXPECT_FALSE(sv::HasJumpOffResult(u"SP"_s, jumpedOff, 0));
    // DSG and DS give false even with a count of 1 and a jump-off time present.
    EXPECT_FALSE(sv::HasJumpOffResult(u"DSG"_s, jumpedOff, 1));
    EXPECT_FALSE(sv::HasJumpOffResult(u"DS"_s, jumpedOff, 1));
    // A record without the jump-off fields has none.
    EXPECT_FALSE(sv::HasJumpOffResult(u"SP"_s, TMapRecord{{u"FEHLER"_s, u"4"_s}}, 1));
}

// Rounding moves halves away from zero for both signs. 1.005 is stored as a double just below the
// half, yet it still goes up to 1.01. The third argument switches thousands grouping on.
TEST(ResultText, PictureFormatsRoundHalvesAwayFromZero)
{
    EXPECT_EQ(sv::FormatResultNumber(1.005, 2, true), u"1.01"_s);
    EXPECT_EQ(sv::FormatResultNumber(0.125, 2, false), u"0.13"_s);
    EXPECT_EQ(sv::FormatResultNumber(-0.125, 2, false), u"-0.13"_s);
    // A value that rounds to zero prints without a minus sign.
    EXPECT_EQ(sv::FormatResultNumber(-0.001, 2, false), u"0.00"_s);
    EXPECT_EQ(sv::FormatResultNumber(1234567.891, 2, true), u"1,234,567.89"_s);
    // With three decimals and no grouping the value comes back digit for digit.
    EXPECT_EQ(sv::FormatResultNumber(1234567.891, 3, false), u"1234567.891"_s);
    EXPECT_EQ(sv::FormatResultNumber(0.04, 1, false), u"0.0"_s);
}

// The filters are compared as literal text. The two SBEREIT values appear as control-character
// escapes and must match byte for byte.
TEST(ResultText, StartStateFilters)
{
    EXPECT_EQ(sv::StartFieldFilter(), u"(SBEREIT='\x11' OR SBEREIT='\x12')"_s);
    // Pending means the first state with an empty PLATZ. A result means that state with a PLATZ,
    // or the second state with an AUSGRUND.
    EXPECT_EQ(sv::PendingFilter(), u"(SBEREIT='\x11' AND PLATZ='')"_s);
    EXPECT_EQ(sv::ResultFilter(), u"((SBEREIT='\x11' AND PLATZ<>'') OR (SBEREIT='\x12' AND AUSGRUND<>''))"_s);
}

} // namespace
