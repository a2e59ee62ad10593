#pragma once

#include <QString>

namespace sv {

struct TCompetitionContext;
class TPresentationData;

// The counts of the current division and the two texts of the overview window.
struct TStatistics
{
    int Entries = 0;
    int Starters = 0;
    int Starts = 0;
    int Missing = 0;
    double Share = 0; // starters / entries * 100
    QString Caption;  // "{Nenn}:45-{Starter}:38-84.44 %", translated
    QString Label;    // "{Starts}: 23 {Fehl}: 15", translated
};

int CountEntries(const TCompetitionContext& context, TPresentationData& data);
// Entries with a start number or in the start field; also the upper limit of the
// number of jump-off participants.
int CountStartedEntries(const TCompetitionContext& context, TPresentationData& data);
bool HasPrizeMoney(const TCompetitionContext& context, TPresentationData& data);

// startsCount is the ranking's starts count of the same refresh.
TStatistics ShowStatistics(const TCompetitionContext& context, TPresentationData& data, int startsCount);

} // namespace sv
