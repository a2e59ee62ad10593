/*
 * Counts entries of the current division with COUNT queries on the detail query and combines them
 * with the ranking's starts count into the two overview texts. Each count goes through countSql,
 * which appends a condition to the division filter.
 */
#include "presentation/Statistics.h"

#include "i18n/Translation.h"
#include "presentation/CompetitionContext.h"
#include "presentation/PresentationData.h"
#include "presentation/ResultText.h"
#include "support/Tools.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

QString countSql(const TCompetitionContext& context, const QString& condition)
{
    // The condition follows the filter directly, so a non-empty one must begin with " AND".
    return u"SELECT COUNT (PRNUM) FROM "_s + QuotedSql(context.EntriesTable) + u" WHERE "_s +
           context.CompetitionFilter + condition;
}

} // namespace

int CountEntries(const TCompetitionContext& context, TPresentationData& data)
{
    return CountOf(data.DetailQuery(), countSql(context, QString()));
}

int CountStartedEntries(const TCompetitionContext& context, TPresentationData& data)
{
    return CountOf(data.DetailQuery(),
                   countSql(context, u" AND (STARTNUM<>'' OR "_s + StartFieldFilter() + u')'));
}

bool HasPrizeMoney(const TCompetitionContext& context, TPresentationData& data)
{
    return CountOf(data.DetailQuery(), countSql(context, u" AND (GEWINN<>'' OR GEWINN2<>'')"_s)) > 0;
}

TStatistics ShowStatistics(const TCompetitionContext& context, TPresentationData& data, int startsCount)
{
    TStatistics statistics;
    statistics.Starters = CountStartedEntries(context, data);
    statistics.Entries = CountEntries(context, data);
    statistics.Starts = startsCount;
    // Starters the ranking has not yet counted; it turns negative when the starts count exceeds
    // the started entries.
    statistics.Missing = statistics.Starters - startsCount;
    // Share stays 0 when either count is zero; 38 starters of 45 entries give 84.44.
    if (statistics.Starters > 0 && statistics.Entries > 0)
        statistics.Share = double(statistics.Starters) / statistics.Entries * 100;
    const QString share = FormatLocalNumber(statistics.Share, 2);
    statistics.Caption = Translate(u"{Nenn}"_s) + u':' + QString::number(statistics.Entries) + u'-' +
                         Translate(u"{Starter}"_s) + u':' + QString::number(statistics.Starters) + u'-' +
                         share + u" %"_s;
    statistics.Label = Translate(u"{Starts}"_s) + u": "_s + QString::number(startsCount) + u' ' +
                       Translate(u"{Fehl}"_s) + u": "_s + QString::number(statistics.Missing);
    return statistics;
}

} // namespace sv
