/*
 * Builds the start-list grid and the next-starter list of the current division from the entries
 * table. BuildStartList selects the division's entries, narrowed to the start field or to the
 * jump-off participants, and writes a caption row, one row per starter with its result text, and
 * optional text and break rows, noting the row of the current starter. ReadComingStarters reads
 * the starters still to come once, under the condition NextStarterSelection derives from the
 * ranking of the same refresh, and BuildNextStarterList turns them into a grid. TRows gathers the
 * rows of either list and copies them into the grid in one go, and both lists skip entries with
 * start number 999.
 */
#include "presentation/StartList.h"

#include "i18n/Translation.h"
#include "presentation/ColumnList.h"
#include "presentation/CompetitionContext.h"
#include "presentation/PresentationData.h"
#include "presentation/RankingList.h"
#include "presentation/ResultText.h"
#include "support/Tools.h"

#include <exception>
#include <optional>

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Put into the first cell of every text and break row, which is how the page tells those rows from
// starters.
const QString textRowMark = u"-"_s;

// Rows collected first and copied into the table once, since the table only grows
// by whole resizes.
class TRows
{
public:
    explicit TRows(int columns) : m_columns(columns) {}
    int Count() const { return int(m_rows.size()); }
    // The returned reference is only good until the next Append, since the list may reallocate;
    // callers fill a row before adding another.
    QStringList& Append()
    {
        m_rows.append(QStringList(m_columns));
        return m_rows.last();
    }
    // With a single column the row carries only the mark and the text is dropped.
    void AppendText(const QString& text)
    {
        QStringList& row = Append();
        row[0] = textRowMark;
        if (m_columns > 1)
            row[1] = text;
    }
    // Resets the table first, so nothing of an earlier, larger list stays behind.
    void CopyTo(TGrid& table) const
    {
        table = TGrid();
        table.SetColCount(m_columns);
        table.SetRowCount(int(m_rows.size()));
        for (int r = 0; r < m_rows.size(); ++r)
            for (int c = 0; c < m_columns; ++c)
                table.SetCell(c, r, m_rows[r][c]);
    }

private:
    int m_columns;
    QList<QStringList> m_rows;
};

// Entries numbered 999 after trimming control characters are left out of both the start list and
// the next-starter list.
bool isHidden(const TSelvanDataSet& record)
{
    return TrimControls(FieldText(record, u"STARTNUM")) == u"999";
}

// The break that follows a starter: the break list is keyed by start numbers
// written as plain integers.
std::optional<QString> breakAfter(const QStringList& breakList, const TSelvanDataSet& record)
{
    // The trailing "=" keeps start number 1 from matching a line "12=...", and a start number
    // "007" is looked up as "7="; the first matching line wins.
    const QString key =
        QString::number(ReadInteger(TrimControls(FieldText(record, u"STARTNUM")).toString())) + u'=';
    for (const QString& line : breakList)
        if (line.startsWith(key))
            return line.mid(key.size());
    return std::nullopt;
}

void appendBreak(TRows& rows, const QStringList& breakList, const TSelvanDataSet& record)
{
    if (const std::optional<QString> text = breakAfter(breakList, record))
        rows.AppendText(*text);
}

// The start time as the board shows it: "hh:mm", or the stored text when it is no time.
QString startTime(const TCompetitionContext& context, const TSelvanDataSet& record)
{
    // Divisions without start times show an empty cell; otherwise driving reads STARTZEIT and the
    // other disciplines STARTDS, and a text ReadTime rejects is shown unchanged.
    if (!context.HasStartInterval)
        return {};
    QString text =
        TrimControls(FieldText(record, context.DisciplineKind == dkDriving ? u"STARTZEIT" : u"STARTDS"))
            .toString();
    try {
        return ReadTime(text).toString(u"hh:mm"_s);
    } catch (const std::exception&) {
        return text;
    }
}

QString characterCode(const QString& text, int index)
{
    // Decimal character code for the debug column, 0 past the end: a one-character state "A" gives
    // "65 0".
    return QString::number(index < text.size() ? text.at(index).unicode() : 0);
}

// The operator's number of jump-off participants limits the lists to the starters
// placed up to that number. Places are compared as text, hence three digits; an
// entry without a place would pass that comparison, so it is excluded first.
QString participantLimit(int participants)
{
    // With 8 participants the place must be non-empty and at most "008" as text, so "010" is
    // excluded.
    return u" AND PLATZ<>'' AND PLATZ<="_s + QuotedSql(ThreeDigitNumber(participants));
}

QString selectSql(const QString& fields, const TCompetitionContext& context, const QString& condition,
                  const QString& order)
{
    // Condition and order are inserted as given; only the table name is quoted.
    return u"SELECT "_s + fields + u" FROM "_s + QuotedSql(context.EntriesTable) + u" WHERE "_s + condition +
           u" ORDER BY "_s + order;
}

} // namespace

QString ThreeDigitNumber(int value)
{
    return QString::number(value).rightJustified(3, u'0');
}

void BuildStartList(const QString& lastKOPFNR, const QString& lastRPNR, const QStringList& breakList,
                    const TCompetitionContext& context, TPresentationData& data,
                    const TStartListOptions& options, TStartList& list)
{
    // Both reset so a value from an earlier call never survives when no starter matches.
    list.HighlightedRow = -1;
    list.TopRow = -1;
    TSvColumnList columns;
    BuildColumnList(columns, clmStartList, context);
    const int fixed = int(columns.Fixed.size());
    TRows rows(fixed + 1 + (options.Debug ? 2 : 0));

    QString condition = context.CompetitionFilter;
    // An operator-entered participant count takes precedence: the start-field filter and the
    // start-number requirement are then not applied, whatever ShowAllEntries says.
    if (options.JumpOffParticipants > 0)
        condition += participantLimit(options.JumpOffParticipants);
    else if (!options.ShowAllEntries) {
        condition += u" AND "_s + StartFieldFilter();
        if (context.HasStartNumbers)
            condition += u" AND STARTNUM<>''"_s;
    }
    const QString order =
        context.HasStartNumbers ? u"STARTNUM"_s : context.NamePair[0] + u',' + context.NamePair[1];

    // Row 0 holds the captions: the fixed columns, the result, and in debug mode the two state
    // columns.
    QStringList& captions = rows.Append();
    for (int c = 0; c < fixed; ++c)
        captions[c] = ColumnCaption(context, columns.Fixed[c]);
    captions[fixed] = Translate(u"{Ergebnis}"_s);
    if (options.Debug) {
        captions[fixed + 1] = u"SBEREIT"_s;
        captions[fixed + 2] = u"AUSGRUND"_s;
    }

    TSelvanQuery& query = data.ListQuery();
    const TQueryRun run(query, selectSql(columns.JoinedText(), context, condition, order));
    // Created once before the loop and used for each row's result text and current-starter check.
    const TDataSetRecord record(query);
    for (; !query.Eof(); query.Next()) {
        if (isHidden(query))
            continue;
        if (options.ShowTextsAtStarter) {
            const QString text = FieldText(query, u"STEXT");
            if (!text.isEmpty())
                rows.AppendText(text);
        }
        // The grid row the starter will take, counting the caption row and any text or break rows
        // above it; without start numbers it is also the shown number, so the first starter with
        // nothing above it gets "001".
        const int rowIndex = rows.Count();
        QStringList& row = rows.Append();
        for (int c = 0; c < fixed; ++c)
            row[c] = FieldTextByIndex(query, c);
        if (!context.HasStartNumbers)
            row[0] = ThreeDigitNumber(rowIndex);
        row[fixed] = GetResultText(context.PRART, context.DIS, context.SPEZIAL, context.DisciplineKind,
                                   record, context.JumpOffCount);
        if (options.Debug) {
            const QString state = FieldText(query, u"SBEREIT");
            row[fixed + 1] = characterCode(state, 0) + u' ' + characterCode(state, 1);
            row[fixed + 2] = FieldText(query, u"AUSGRUND");
        }
        // If several rows match, the last one stays highlighted.
        if (IsCurrentStarter(lastKOPFNR, lastRPNR, record))
            list.HighlightedRow = rowIndex;
        if (options.ShowBreaksAtStarter)
            appendBreak(rows, breakList, query);
    }
    // Only the caption row: an empty row is added so the grid always has a body row.
    if (rows.Count() == 1)
        rows.Append();
    rows.CopyTo(list.Grid);
    // Scrolls only when the highlighted row lies past the first screenful, putting it about
    // mid-view: 20 visible rows and row 30 highlighted give top row 20.
    if (list.HighlightedRow > options.VisibleRows)
        list.TopRow = list.HighlightedRow - options.VisibleRows / 2;
}

TNextStarterSelection NextStarterSelection(const TCompetitionContext& context, const TRankingList& ranking,
                                           int participants)
{
    TNextStarterSelection selection;
    const QString& first = context.NamePair[0];
    const QString& second = context.NamePair[1];
    selection.Condition = context.CompetitionFilter;
    selection.Order = context.HasStartNumbers ? u"STARTNUM"_s : first + u',' + second;
    // Without a participant count the pending entries are shown, but in a division with jump-offs
    // the list stays empty until the count is entered.
    if (participants <= 0) {
        selection.Condition += u" AND "_s + PendingFilter();
        // During a jump-off the list waits for the number of participants.
        selection.Runs = context.JumpOffCount == 0;
        return selection;
    }
    if (context.HasStartNumbers) {
        // Start numbers compare as text, matching the STARTNUM order, so this picks the starters
        // after the last ranked one.
        selection.Condition += u" AND  STARTNUM >"_s + QuotedSql(ranking.LastRankedStartNumber);
    } else {
        const QString firstMarker = QuotedSql(ranking.LastRankedNamePair[0]);
        const QString secondMarker = QuotedSql(ranking.LastRankedNamePair[1]);
        // Name pairs compare in the order of the list: a greater first field, or an equal first
        // field and a greater second.
        selection.Condition += u" AND ("_s + first + u'>' + firstMarker + u" OR ("_s + first + u'=' +
                               firstMarker + u" AND "_s + second + u'>' + secondMarker + u"))"_s;
    }
    selection.Condition += participantLimit(participants);
    return selection;
}

QString ClubOrNation(const TStarterRecord& record)
{
    // Riders from abroad (club key beginning with 9) show their nation.
    QString club = record.FieldText(u"VNAME"_s);
    // An empty club also falls back to TEAM.
    if (club.isEmpty() || record.FieldText(u"VSCHL"_s).startsWith(u'9'))
        return record.FieldText(u"TEAM"_s);
    return club;
}

TComingStarters ReadComingStarters(const QStringList& breakList, const TCompetitionContext& context,
                                   TPresentationData& data, const TRankingList& ranking, int participants)
{
    const bool driving = context.DisciplineKind == dkDriving;
    QString fields = context.HasStartInterval ? u"STARTNUM,STARTDS,KOPFNR,PFNAM,NAME,TEAM,VNAME"_s
                                              : u"STARTNUM,KOPFNR,PFNAM,NAME,TEAM,VNAME"_s;
    // Driving shows the turnout instead of the head number, has no horse column, and keeps its
    // start time in STARTZEIT.
    if (driving)
        fields.replace(u"STARTDS"_s, u"STARTZEIT"_s).remove(u"PFNAM,"_s).replace(u"KOPFNR"_s, u"GESPANN"_s);
    TComingStarters coming;
    coming.Columns = fields.split(u',');
    // Extra fields go after the shown columns, so reading by index up to the column count picks up
    // only shown cells.
    fields += u",VSCHL,STEXT"_s;
    if (!context.HasStartNumbers)
        fields += u',' + context.NamePair[0] + u',' + context.NamePair[1];
    const TNextStarterSelection selection = NextStarterSelection(context, ranking, participants);
    // A selection that does not run still returns the column list, with no starters.
    if (!selection.Runs)
        return coming;

    const int columns = int(coming.Columns.size());
    // VNAME is in both field lists, so the index is never -1.
    const int clubColumn = int(coming.Columns.indexOf(u"VNAME"_s));
    TSelvanQuery& query = data.ListQuery();
    const TQueryRun run(query, selectSql(fields, context, selection.Condition, selection.Order));
    for (; !query.Eof(); query.Next()) {
        if (isHidden(query))
            continue;
        TComingStarter& starter = coming.Starters.emplace_back();
        starter.Cells.reserve(columns);
        for (int c = 0; c < columns; ++c)
            starter.Cells << FieldTextByIndex(query, c);
        starter.Cells[clubColumn] = ClubOrNation(TDataSetRecord(query));
        starter.Text = FieldText(query, u"STEXT");
        starter.Break = breakAfter(breakList, query);
        TNextStarter& next = starter.Starter;
        next.StartNumber = FieldText(query, u"STARTNUM");
        next.HeadNumber = FieldText(query, driving ? u"GESPANN" : u"KOPFNR");
        if (!driving)
            next.Horse = FieldText(query, u"PFNAM");
        next.Rider = FieldText(query, u"NAME");
        next.Nation = starter.Cells[clubColumn];
        next.StartTime = startTime(context, query);
    }
    return coming;
}

// Without start numbers the numbering continues after the ranked starts: 12 starts and the first
// starter at grid row 1 give "013".
void BuildNextStarterList(const TCompetitionContext& context, const TRankingList& ranking,
                          const TComingStarters& coming, const TNextStarterOptions& options, TGrid& table)
{
    TRows rows(int(coming.Columns.size()));
    QStringList& captions = rows.Append();
    for (int c = 0; c < coming.Columns.size(); ++c)
        captions[c] = ColumnCaption(context, coming.Columns[c]);
    for (const TComingStarter& starter : coming.Starters) {
        if (options.ShowTextsAtNextStarter && !starter.Text.isEmpty())
            rows.AppendText(starter.Text);
        const int rowIndex = rows.Count();
        QStringList& row = rows.Append();
        // Replaces the empty row with the starter's cells, one per column.
        row = starter.Cells;
        if (!context.HasStartNumbers)
            row[0] = ThreeDigitNumber(rowIndex + ranking.StartsCount);
        if (options.ShowBreaksAtNextStarter && starter.Break)
            rows.AppendText(*starter.Break);
    }
    if (rows.Count() == 1)
        rows.Append();
    rows.CopyTo(table);
}

// Takes the participant count from the options and reads and builds in one step.
void BuildNextStarterList(const QStringList& breakList, const TCompetitionContext& context,
                          TPresentationData& data, const TRankingList& ranking,
                          const TNextStarterOptions& options, TGrid& table)
{
    const TComingStarters coming =
        ReadComingStarters(breakList, context, data, ranking, options.JumpOffParticipants);
    BuildNextStarterList(context, ranking, coming, options, table);
}

} // namespace sv
