#pragma once

#include "ShowModel.h"

#include <QString>
#include <optional>
#include <vector>

namespace sv::showsim::judging {

// The next result the show office enters in a division: index into the division's
// entries, and whether it is a jump-off round.
struct Turn
{
    int index = -1;
    bool jumpOff = false;
};

// Indices of the division's start field (active or out, start number 999 left out)
// in running order: by start number, or by the name pair while none is assigned.
std::vector<int> startOrder(const Division& division, const std::vector<Entry>& entries);

// Every function below takes the entries of one division only.
std::optional<Turn> nextTurn(const Division& division, const std::vector<Entry>& entries);

// Enters the result of one round for an entry: values, start state, elimination code
// and single marks. The values depend only on the entry's IDCODE and the round.
void enterResult(const Division& division, Entry& entry, bool jumpOff);

// Places every finished entry (ties share a place, text "001"...); out entries and
// those still to start get none. Prize money once the division is complete.
void rank(const Division& division, std::vector<Entry>& entries);

struct TeamResult
{
    QString manum;
    QString platz;
    QString ergebnis;
    QString ausgrund;
};
// Team standings of a team competition: the best three of each team count.
std::vector<TeamResult> rankTeams(const std::vector<Entry>& entries, const std::vector<QString>& teams);

// Number text as the tournament system stores it: "." decimals, no grouping.
QString number(double value, int decimals);
// Three-digit place or start number text ("007").
QString threeDigits(int value);

} // namespace sv::showsim::judging
