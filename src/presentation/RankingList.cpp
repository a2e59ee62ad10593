/*
 * Builds the current division's ranking into a TRankingList. That covers the ranking grid, with a
 * format row, a caption row and one row per placed or eliminated entry. It also covers the
 * last-result grid, the team grid, the standings, the highlighted row and the markers the
 * next-starter list continues from. BuildRankingList settles a layout once and reads the
 * division's single marks into a hash on DetailQuery. It then writes the captions and runs one
 * statement on ListQuery over the entries table. Afterwards it positions the starter table on the
 * last entry and reruns ListQuery for the teams, using DetailQuery for each team name while
 * ListQuery is still iterating.
 */
#include "presentation/RankingList.h"

#include "i18n/Translation.h"
#include "presentation/ColumnList.h"
#include "presentation/CompetitionContext.h"
#include "presentation/PresentationData.h"
#include "presentation/ResultText.h"
#include "presentation/Standings.h"
#include "support/Tools.h"

#include <QHash>
#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Inside a cell, CR LF puts a second line (rider, percentage) below the first in the double-spaced
// layout.
const QString lineBreak = u"\r\n"_s;

// "##0.000" with the system's decimal separator.
QString percentText(double value)
{
    // 72.5 becomes "72.500 %", with the system's decimal separator.
    return FormatLocalNumber(value, 3) + u" %"_s;
}

double percentOf(double value, double maximum)
{
    // A maximum of 0 gives 0, which the callers take as "no percentage" and leave the cell
    // unchanged. For example, 14 of a maximum of 20 gives 70.
    return maximum == 0 ? 0 : value * 100 / maximum;
}

bool isPercentageRow(const TCompetitionContext& context, const TStarterRecord& record)
{
    // Only rows in percentage mode, with DIS other than SOP or EPR, whose SBEREIT starts with the
    // active start state, show percentages.
    if (!IsPercentageMode(context) || context.DIS == u"SOP" || context.DIS == u"EPR")
        return false;
    const QString state = record.FieldText(u"SBEREIT"_s);
    return !state.isEmpty() && state.at(0) == QChar(StartStateActive);
}

// The single marks the judge at H gave, by head number, for the whole division at
// once (the first marks record of a head number counts).
QHash<QString, QStringList> readSingleMarks(const TCompetitionContext& context, TSelvanQuery& query,
                                            const QStringList& notes)
{
    QHash<QString, QStringList> marks;
    // Without single marks, no query is run.
    if (notes.isEmpty())
        return marks;
    const TQueryRun run(query, u"SELECT KOPFNR,"_s + notes.join(u',') + u" FROM "_s +
                                   QuotedSql(context.SingleMarkTable) + u" WHERE "_s +
                                   context.CompetitionFilter + u" AND RIBEI="_s + QuotedSql(u"H"_s));
    for (; !query.Eof(); query.Next()) {
        const QString head = FieldText(query, u"KOPFNR");
        // A later marks record for the same head number is ignored.
        if (marks.contains(head))
            continue;
        QStringList values;
        for (const QString& note : notes)
            values << FieldText(query, note);
        marks.insert(head, values);
    }
    return marks;
}

// The columns of table, as a statement over it names them.
QStringList TableColumns(TSelvanQuery& query, const QString& table)
{
    // The always-false condition returns no rows but still names every column of the table.
    const TQueryRun run(query, u"SELECT * FROM "_s + QuotedSql(table) + u" WHERE 1=0"_s);
    QStringList columns;
    for (int i = 0; i < query.FieldCount(); ++i)
        columns.append(query.FieldName(i));
    return columns;
}

// An identification column of the ranking: one query field, or with the double-spaced
// layout the horse with the rider below it.
struct TIdColumn
{
    // Field is the index into Fixed and into the query's fields. Merged is the index of the field
    // drawn below it, -1 when there is none.
    int field = 0;
    int merged = -1;
};

QList<TIdColumn> identificationColumns(const QStringList& fixed, bool doubleSpaced)
{
    QList<TIdColumn> columns;
    for (int i = 0; i < fixed.size(); ++i) {
        // PFNAM directly followed by NAME merge when double-spaced. Fixed
        // {PLATZ,KOPFNR,PFNAM,NAME} gives {0}, {1} and {2 merged with 3}. Since i > 0,
        // columns.last() already exists.
        if (doubleSpaced && i > 0 && fixed[i] == u"NAME" && fixed[i - 1] == u"PFNAM")
            columns.last().merged = i;
        else
            columns.append({i, -1});
    }
    return columns;
}

void fillLastResult(const TCompetitionContext& context, TPresentationData& data, const TSvColumnList& columns,
                    const QHash<QString, QStringList>& marks, TGrid& table)
{
    if (context.LastEntryRecord <= 0)
        return;
    TSelvanTable& starters = data.StarterTable();
    // The table is reopened under the entries table's name. TCloser then closes it on every way
    // out, including a failed positioning.
    starters.Close();
    starters.TableName = context.EntriesTable;
    starters.Open();
    struct TCloser
    {
        TSelvanTable& table;
        ~TCloser() { table.Close(); }
    } closer{starters};
    // When the record cannot be reached, the grid keeps only its captions.
    if (!starters.SetRecNo(context.LastEntryRecord))
        return;

    const TDataSetRecord record(starters);
    const bool percentMode = IsPercentageMode(context);
    const bool percentRow = isPercentageRow(context, record);
    const TSvDREList judges;
    // Row 1 is filled in caption order: the place, the single marks, the result columns and then
    // the result text.
    table.SetCell(0, 1, FieldText(starters, u"PLATZ"));
    int column = 1;
    if (context.SingleMarkCount > 0) {
        const QStringList values = marks.value(FieldText(starters, u"KOPFNR"));
        for (int j = 0; j < context.SingleMarkCount; ++j)
            table.SetCell(column++, 1, values.value(j));
    }
    for (const QString& field : columns.Result) {
        const QString text = FieldText(starters, field);
        table.SetCell(column, 1, text);
        // Row 2 exists only in percentage mode (see writeCaptions). A zero percentage, from a
        // non-percentage row or a zero maximum, leaves the cell empty.
        if (percentMode && judges.IsJudgeColumn(field)) {
            const double p = percentRow ? percentOf(ReadNumber(text), context.MAXPKT1) : 0;
            if (p != 0)
                table.SetCell(column, 2, percentText(p));
        }
        ++column;
    }
    const QString result = GetResultText(context.PRART, context.DIS, context.SPEZIAL, context.DisciplineKind,
                                         record, context.JumpOffCount);
    table.SetCell(column, 1, result);
    if (percentMode) {
        // The total is measured against all judges' maximum. With 3 judges and MAXPKT1 20, a
        // result of 45 of 60 gives 75.000 %.
        const double P = percentRow ? percentOf(ReadNumber(result), context.ANZRI * context.MAXPKT1) : 0;
        if (P != 0)
            table.SetCell(column, 2, percentText(P));
    }
}

void fillTeams(const TCompetitionContext& context, TPresentationData& data, TGrid& table)
{
    // Reset on every build, so a non-team division leaves an empty grid, which teamsOf ignores.
    table = TGrid();
    if (!context.TeamCompetition)
        return;
    table.SetColCount(4);
    table.SetRowCount(1);
    const QStringList fields{u"PLATZ"_s, u"MANUM"_s, u"MANAME"_s, u"ERGEBNIS"_s};
    for (int c = 0; c < fields.size(); ++c)
        table.SetCell(c, 0,
                      GetColCaption(&context.DivisionRow, 0, fields[c], u" "_s, context.DisciplineKind));

    TSelvanQuery& query = data.ListQuery();
    // Only teams with a place or an elimination reason are read, ordered by place.
    const TQueryRun run(query, u"SELECT PLATZ,MANUM,ERGEBNIS FROM "_s + QuotedSql(context.TeamResultTable) +
                                   u" WHERE "_s + context.CompetitionFilterPRNR +
                                   u" AND (PLATZ<>'' OR AUSGRUND <>'') ORDER BY PLATZ"_s);
    // At least one data row exists even when no team qualifies; that row stays blank.
    table.SetRowCount(1 + std::max(1, query.RecordCount()));
    for (int row = 1; !query.Eof(); query.Next(), ++row) {
        const QString team = FieldText(query, u"MANUM");
        QString name;
        {
            // DetailQuery runs the name lookup while ListQuery is still iterating. The inner scope
            // closes the lookup before the next team.
            TSelvanQuery& names = data.DetailQuery();
            const TQueryRun lookup(names, u"SELECT MANAME FROM "_s + QuotedSql(context.TeamTable) +
                                              u" WHERE MANUM="_s + QuotedSql(team));
            name = FieldText(names, u"MANAME");
        }
        table.SetCell(0, row, FieldText(query, u"PLATZ"));
        table.SetCell(1, row, team);
        table.SetCell(2, row, name);
        // Index 2 is ERGEBNIS, the statement's third field.
        table.SetCell(3, row, FieldTextByIndex(query, 2));
    }
}

// What the ranking shows and how, decided once per build.
struct TRankingLayout
{
    TSvColumnList columns;
    QList<TIdColumn> ids;
    QStringList notes;
    bool percentMode = false;
    bool doubleSpaced = false;
    bool perJudge = false; // room for each judge's percentage beside the mark
};

// The format row and the caption row of the ranking, the caption row of the last
// result; both tables start empty.
void writeCaptions(const TCompetitionContext& context, const TRankingLayout& layout, TGrid& ranking,
                   TGrid& last)
{
    // The value columns are the single marks, the result columns and one result-text column. For
    // example, 2 marks and 3 result columns give 6.
    const int valueColumns = int(layout.notes.size() + layout.columns.Result.size()) + 1;
    ranking = TGrid();
    // Row 0 holds each column's draw mode, row 1 the captions, and data starts at row 2.
    ranking.FormatRows = 1;
    ranking.SetColCount(int(layout.ids.size()) + valueColumns);
    ranking.SetRowCount(2);
    last = TGrid();
    last.SetColCount(1 + valueColumns);
    // The last-result grid holds captions in row 0 and values in row 1, plus percentages in row 2
    // in percentage mode.
    last.SetRowCount(layout.percentMode ? 3 : 2);

    int column = 0;
    for (const TIdColumn& id : layout.ids) {
        QString text = ColumnCaption(context, layout.columns.Fixed[id.field]);
        if (id.merged >= 0)
            text += u'/' + ColumnCaption(context, layout.columns.Fixed[id.merged]);
        ranking.SetCell(column, 0, id.merged >= 0 ? DrawMultiLine : DrawSingleLine);
        ranking.SetCell(column++, 1, text);
    }
    last.SetCell(0, 0, ranking.GetCell(0, 1));
    // Result columns take two lines only when a judge's percentage can go below the mark, which
    // needs both the double-spaced layout and percentage mode.
    const QString resultMode = layout.doubleSpaced && layout.percentMode ? DrawMultiLine : DrawSingleLine;
    for (const QString& note : layout.notes) {
        ranking.SetCell(column, 0, DrawSingleLine);
        ranking.SetCell(column++, 1, ColumnCaption(context, note));
    }
    for (const QString& field : layout.columns.Result) {
        ranking.SetCell(column, 0, resultMode);
        ranking.SetCell(column++, 1, ColumnCaption(context, field));
    }
    ranking.SetCell(column, 0, layout.doubleSpaced == layout.percentMode ? DrawMultiLine : DrawSingleLine);
    ranking.SetCell(column, 1, Translate(u"{Ergebnis}"_s));
    // Value column c of the last-result grid takes the caption of ranking column ids.size() + c -
    // 1, which skips the identification columns except the first.
    for (int c = 1; c < last.ColCount(); ++c)
        last.SetCell(c, 0, ranking.GetCell(int(layout.ids.size()) + c - 1, 1));
}

// The markers the next-starter list continues from: the greatest start number, or
// without start numbers the greatest name pair, of the rows that count.
void updateLastRanked(const TCompetitionContext& context, const TSelvanQuery& query, TRankingList& list)
{
    // Start numbers compare as text (QString ordering), not as numbers.
    if (context.HasStartNumbers) {
        const QString number = FieldText(query, u"STARTNUM");
        if (number > list.LastRankedStartNumber)
            list.LastRankedStartNumber = number;
    } else {
        const std::array<QString, 2> pair{FieldText(query, context.NamePair[0]),
                                          FieldText(query, context.NamePair[1])};
        // The array comparison is lexicographic: by the first name column, then by the second.
        if (pair > list.LastRankedNamePair)
            list.LastRankedNamePair = pair;
    }
}

void fillRanking(const QString& lastKOPFNR, const QString& lastRPNR, const TCompetitionContext& context,
                 const TRankingLayout& layout, const QHash<QString, QStringList>& marks, TSelvanQuery& query,
                 TRankingList& list)
{
    TGrid& ranking = list.Ranking;
    // Two header rows plus one row per record.
    ranking.SetRowCount(2 + query.RecordCount());
    // Once a judge's percentage stands beside the marks, the total's percentage
    // follows its result text more closely.
    QString separator = context.ANZRI > 3 ? u"  "_s : u"    "_s;
    // The 0-based index of the first result field in the query, since the statement selects Fixed
    // first.
    const int firstResult = layout.columns.FirstResultPosition() - 1;
    const int resultCount = int(layout.columns.Result.size());
    const TDataSetRecord record(query);
    for (int row = ranking.FormatRows + 1; !query.Eof(); query.Next(), ++row) {
        const bool percentRow = isPercentageRow(context, record);
        // Without a jump-off every row moves the markers on. With one, only rows that have a
        // jump-off result do.
        if (context.JumpOffCount == 0 || HasJumpOffResult(context.PRART, record, context.JumpOffCount))
            updateLastRanked(context, query, list);
        // The highlighted row is counted from the caption row, so the first data row (grid row 2)
        // gives 1.
        if (IsCurrentStarter(lastKOPFNR, lastRPNR, record))
            list.HighlightedRow = row - ranking.FormatRows;

        int column = 0;
        for (const TIdColumn& id : layout.ids) {
            QString text = FieldTextByIndex(query, id.field);
            if (id.merged >= 0)
                text += lineBreak + FieldTextByIndex(query, id.merged);
            ranking.SetCell(column++, row, text);
        }
        if (!layout.notes.isEmpty()) {
            // A head number with no marks record gets empty cells, because value(j) returns an
            // empty string.
            const QStringList values = marks.value(FieldText(query, u"KOPFNR"));
            for (int j = 0; j < layout.notes.size(); ++j)
                ranking.SetCell(column++, row, values.value(j));
        }
        for (int i = 0; i < resultCount; ++i) {
            QString text = FieldTextByIndex(query, firstResult + i);
            if (percentRow && layout.perJudge) {
                const QString p = percentText(percentOf(ReadNumber(text), context.MAXPKT1));
                text += layout.doubleSpaced ? QString(lineBreak + p) : QString(u" ("_s + p + u')');
                separator = layout.doubleSpaced ? lineBreak : u" "_s;
            }
            ranking.SetCell(column++, row, text);
        }
        QString result = GetResultText(context.PRART, context.DIS, context.SPEZIAL, context.DisciplineKind,
                                       record, context.JumpOffCount);
        // Standings take the result text before the percentage is appended.
        list.Standings.append(StandingOf(context, query, result));
        if (percentRow) {
            const QString P = percentText(percentOf(ReadNumber(result), context.ANZRI * context.MAXPKT1));
            result += layout.doubleSpaced ? QString(separator + P) : QString(separator + u" ("_s + P + u')');
        }
        ranking.SetCell(column, row, result);
    }
    // Equals the number of rows read, with the format and caption rows left out.
    list.StartsCount = ranking.RowCount() - ranking.FormatRows - 1;
}

} // namespace

QString RankingCondition(const TCompetitionContext& context)
{
    // An entry counts when it has a place, or when it has an elimination reason and also passes
    // ResultFilter.
    return context.CompetitionFilter + u" AND (PLATZ<>'' OR (AUSGRUND <>'' AND "_s + ResultFilter() + u"))"_s;
}

bool IsPercentageMode(const TCompetitionContext& context)
{
    const auto kind = context.DisciplineKind;
    // Percentage mode is DSG, except for the riding-horse, dressage-horse and suitability kinds.
    return context.PRART == u"DSG" && kind != dkRidingHorse && kind != dkDressageHorse &&
           kind != dkSuitability;
}

bool IsCurrentStarter(const QString& lastKOPFNR, const QString& lastRPNR, const TStarterRecord& record)
{
    // With either marker empty no row is highlighted. Otherwise both head number and rider-horse
    // number must match.
    if (lastKOPFNR.isEmpty() || lastRPNR.isEmpty())
        return false;
    return record.FieldText(u"KOPFNR"_s) == lastKOPFNR && record.FieldText(u"RPNR"_s) == lastRPNR;
}

void BuildRankingList(const QString& lastKOPFNR, const QString& lastRPNR, const TCompetitionContext& context,
                      TPresentationData& data, const TRankingOptions& options, TRankingList& list)
{
    TRankingLayout layout;
    layout.percentMode = IsPercentageMode(context);
    layout.doubleSpaced = options.RankingDoubleSpaced;
    // The width check comes before the division, so a width of 0 never divides. A 1000-wide view
    // with a 90-wide percentage text gives 0.09, which leaves room for each judge's percentage.
    layout.perJudge = options.ViewWidth > 800 && double(options.PercentTextWidth) / options.ViewWidth < 0.1;
    BuildColumnList(layout.columns, clmRanking, context);
    BuildNoteList(layout.notes, context.SingleMarkCount);
    layout.ids = identificationColumns(layout.columns.Fixed, layout.doubleSpaced);
    // The marks are read on DetailQuery before ListQuery opens for the ranking.
    const QHash<QString, QStringList> marks = readSingleMarks(context, data.DetailQuery(), layout.notes);

    // The outputs are reset here because fillRanking only appends to them or raises them.
    list.LastRankedStartNumber.clear();
    list.LastRankedNamePair = {};
    list.HighlightedRow = -1;
    list.Standings.clear();
    writeCaptions(context, layout, list.Ranking, list.LastResult);
    {
        TSelvanQuery& query = data.ListQuery();
        // The standings' columns come after the list's own, whose positions the list reads by.
        const QStringList standing = StandingColumns(context, TableColumns(query, context.EntriesTable));
        const TQueryRun run(query, u"SELECT "_s +
                                       (QStringList{layout.columns.JoinedText()} + standing).join(u',') +
                                       u" FROM "_s + QuotedSql(context.EntriesTable) + u" WHERE "_s +
                                       RankingCondition(context) + u" ORDER BY "_s + RankingOrder);
        fillRanking(lastKOPFNR, lastRPNR, context, layout, marks, query, list);
    }
    // The block above has closed ListQuery, so fillTeams can reuse it. fillLastResult reads the
    // starter table on its own.
    fillLastResult(context, data, layout.columns, marks, list.LastResult);
    fillTeams(context, data, list.Team);
}

} // namespace sv
