/*
 * Decides which database columns the start and ranking lists select, and how their headings read.
 * BuildColumnList fills a TSvColumnList's three lists from the list mode and the competition type.
 * JoinedText turns them into the SELECT list, and the first-position helpers follow from the list
 * sizes, so callers read fields by index. GetColCaption maps a column name to a message id, with
 * DS jump-off and style-mark special cases, then translates and trims it. The judge columns E, H,
 * C, M, B come from one shared list whose positions match the division row's RICHTER array.
 */
#include "presentation/ColumnList.h"

#include "i18n/Translation.h"
#include "presentation/CompetitionContext.h"
#include "support/Tools.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace sv {

namespace {

const QStringList& judgeColumns()
{
    // Built once on first use. The order E, H, C, M, B is the index order addSeparateJudging uses
    // against RICHTER[n].
    static const QStringList columns{u"DRE_E"_s, u"DRE_H"_s, u"DRE_C"_s, u"DRE_M"_s, u"DRE_B"_s};
    return columns;
}

bool hasStyleMark(const QString& SPEZIAL)
{
    // Exact comparison, so SPEZIAL must already be upper case and without blanks, as the context
    // stores it.
    return SPEZIAL == u"05" || SPEZIAL == u"07" || SPEZIAL == u"09" || SPEZIAL == u"12" || SPEZIAL == u"13";
}

void addSeparateJudging(TSvColumnList& list, const TCompetitionContext& context)
{
    const QStringList& judges = judgeColumns();
    // ANZRI is the judge count. At 0 or 1 every judge column and ZEITFEHL1 are read only for the
    // logic. Two judges show H and C, and three show H, C and M. Four judges depend on which
    // RICHTER positions are filled. Five or more show all five.
    switch (context.ANZRI) {
    case 0:
    case 1:
        list.Hidden << u"ZEITFEHL1"_s << judges;
        break;
    case 2:
        list.Result << u"DRE_H"_s << u"DRE_C"_s;
        list.Hidden << u"DRE_E"_s << u"DRE_M"_s << u"DRE_B"_s;
        break;
    case 3:
        list.Result << u"DRE_H"_s << u"DRE_C"_s << u"DRE_M"_s;
        list.Hidden << u"DRE_E"_s << u"DRE_B"_s;
        break;
    case 4:
        // Four judges: only the positions that have a judge are shown, in arena order.
        for (int n = 0; n < 5; ++n)
            if (!TrimControls(context.DivisionRow.RICHTER[n]).isEmpty())
                list.Result << judges[n];
        // The second pass puts each empty position into Hidden, so each of the five columns lands
        // in exactly one list. With judges at E, H, C and B, DRE_M is the one hidden.
        for (int n = 0; n < 5; ++n)
            if (TrimControls(context.DivisionRow.RICHTER[n]).isEmpty())
                list.Hidden << judges[n];
        break;
    default:
        list.Result << judges;
        break;
    }
    // Makes sure ZEITFEHL1 is selected exactly once, whichever judge case ran.
    if (!list.Hidden.contains(u"ZEITFEHL1"_s) && !list.Result.contains(u"ZEITFEHL1"_s))
        list.Hidden << u"ZEITFEHL1"_s;
}

// Headings for the columns the lists show. Judge marks of jumping and single-mark
// competitions are style marks; the judge columns of tests carry their position.
QString styleMarkOr(const QString& id, const QString& SPEZIAL, std::uint8_t kind)
{
    // DS always gets the style-mark heading. Default and driving kinds get it only for a
    // style-mark SPEZIAL; every other kind keeps the id it was given.
    if (kind == dkSingleMark || ((kind == dkDefault || kind == dkDriving) && hasStyleMark(SPEZIAL)))
        return u"{WN}"_s;
    return id;
}

} // namespace

void TSvColumnList::Clear()
{
    Fixed.clear();
    Result.clear();
    Hidden.clear();
}

QString TSvColumnList::JoinedText() const
{
    // Commas go only between non-empty parts, so Fixed {A,B}, an empty Result and Hidden {C} give
    // "A,B,C", with no doubled or trailing comma.
    QString text = Fixed.join(u',');
    const QString result = Result.join(u',');
    if (!text.isEmpty() && !result.isEmpty())
        text += u',';
    text += result;
    const QString hidden = Hidden.join(u',');
    if (!text.isEmpty() && !hidden.isEmpty())
        text += u',';
    return text + hidden;
}

TSvDREList::TSvDREList() : m_names(judgeColumns()) {}

bool TSvDREList::IsJudgeColumn(const QString& column) const
{
    // The comparison ignores case, so "dre_h" counts as a judge column.
    return m_names.contains(column, Qt::CaseInsensitive);
}

void BuildColumnList(TSvColumnList& list, int mode, const TCompetitionContext& context)
{
    // The lists are cleared first, so a reused TSvColumnList never keeps columns from an earlier
    // competition.
    list.Clear();
    const bool startList = mode == clmStartList;
    const bool driving = context.DisciplineKind == dkDriving;
    const QStringList namePair{context.NamePair[0], context.NamePair[1]};

    // A start list begins with the start number, then the start time (driving) or start slot when
    // an interval is set. A ranking begins with the place.
    if (startList) {
        list.Fixed << u"STARTNUM"_s;
        if (context.HasStartInterval)
            list.Fixed << (driving ? u"STARTZEIT"_s : u"STARTDS"_s);
    } else {
        list.Fixed << u"PLATZ"_s;
    }
    // Driving identifies the turnout by GESPANN instead of the head number and horse name.
    if (driving)
        list.Fixed << u"GESPANN"_s;
    else
        list.Fixed << u"KOPFNR"_s << u"PFNAM"_s;
    list.Fixed << u"NAME"_s;
    // A start list also shows team, first name and place, and reads the name pair when no start
    // numbers exist.
    if (startList) {
        list.Fixed << u"TEAM"_s << u"VNAME"_s << u"PLATZ"_s;
        if (!context.HasStartNumbers)
            list.Hidden << namePair;
    }
    list.Hidden << u"STEXT"_s;

    const QString& prart = context.PRART;
    const bool jumpOff = context.JumpOffCount > 0;
    // In SP and FAH the style mark comes first, then the jump-off columns, then the first round.
    // SPEZIAL "07" leaves the first round out.
    if (prart == u"SP" || prart == u"FAH") {
        if (hasStyleMark(context.SPEZIAL))
            list.Result << u"DRE_H"_s;
        if (jumpOff)
            list.Result << u"FEHLER3"_s << u"ZEITFEHL3"_s << u"ZEIT3"_s;
        if (context.SPEZIAL != u"07")
            list.Result << u"FEHLER"_s << u"ZEITFEHL1"_s << u"ZEIT1"_s;
    } else if (prart == u"DS") {
        list.Result << u"DRE_H"_s << u"FEHLER5"_s;
        if (jumpOff)
            list.Result << u"DRE_C"_s;
    } else if (prart == u"DSG") {
        addSeparateJudging(list, context);
    }

    // These columns feed the logic rather than the display. SBEREIT decides percentage rows,
    // KOPFNR and RPNR find the current starter, and STARTNUM or the name pair move the
    // next-starter markers on.
    list.Hidden << u"AUSGRUND"_s;
    if (jumpOff)
        list.Hidden << u"STECHEN"_s;
    list.Hidden << u"SBEREIT"_s << u"STARTNUM"_s;
    if (!context.HasStartNumbers)
        list.Hidden << namePair;
    list.Hidden << u"RPNR"_s;
    // The driving lists show the turnout instead of the horse, but the current starter
    // is still found by head number and rider-horse pair.
    if (context.DisciplineKind == 4)
        list.Hidden << u"KOPFNR"_s;
}

void BuildNoteList(QStringList& list, int k)
{
    // k of 0 or below leaves the list empty.
    list.clear();
    for (int i = 1; i <= k; ++i)
        list << u"NOTE"_s + QString::number(i);
}

QString GetColCaption(const TDivisionRow* row, int A, const QString& columnName, const QString& SPEZIAL,
                      std::uint8_t disciplineKind)
{
    QString caption;
    // Judge columns are headed by their position from the catalogue, never by the
    // division's own header texts: those are in the tournament system's language, not
    // necessarily the display's.
    if (row) {
        // The division row is compared as stored, without trimming or case change, so only an
        // exact "DS" and "J" take this branch.
        if (row->PRART == u"DS" && row->STECHYN == u"J") {
            if (columnName == u"DRE_C")
                caption = u"{WNST}"_s;
            else if (columnName == u"NOTE1")
                caption = u"{ANOTE}"_s;
            else if (columnName == u"NOTE2")
                caption = u"{BNOTE}"_s;
        }
    }
    if (caption.isEmpty())
        caption = GetColCaptionExternal(A, columnName, SPEZIAL, disciplineKind);
    // The chosen id is translated, control characters are trimmed, and the result is cut to 255
    // characters.
    return TrimControls(Translate(caption)).toString().left(255);
}

QString ColumnCaption(const TCompetitionContext& context, const QString& columnName)
{
    // A is passed as 0, which GetColCaptionExternal ignores.
    return GetColCaption(&context.DivisionRow, 0, columnName, context.SPEZIAL, context.DisciplineKind);
}

QString GetColCaptionExternal(int A, const QString& columnName, const QString& SPEZIAL,
                              std::uint8_t disciplineKind)
{
    Q_UNUSED(A);
    static const QHash<QString, QString> ids{
        {u"STARTNUM"_s, u"{STARTNUM}"_s},   {u"STARTDS"_s, u"{STARTDS}"_s},
        {u"STARTZEIT"_s, u"{STARTZEIT}"_s}, {u"PLATZ"_s, u"{PLATZ}"_s},
        {u"GESPANN"_s, u"{GESPANN}"_s},     {u"KOPFNR"_s, u"{KOPFNR}"_s},
        {u"PFNAM"_s, u"{PFNAM}"_s},         {u"NAME"_s, u"{NAME}"_s},
        {u"TEAM"_s, u"{TEAM}"_s},           {u"VNAME"_s, u"{VNAME}"_s},
        {u"PSTARTNAM"_s, u"{PSTARTNAM}"_s}, {u"STARTNAM"_s, u"{STARTNAM}"_s},
        {u"DRE_E"_s, u"{DRE_E}"_s},         {u"DRE_H"_s, u"{DRE_H}"_s},
        {u"DRE_C"_s, u"{DRE_C}"_s},         {u"DRE_M"_s, u"{DRE_M}"_s},
        {u"DRE_B"_s, u"{DRE_B}"_s},         {u"FEHLER"_s, u"{FEHLER}"_s},
        {u"ZEITFEHL1"_s, u"{ZEITFEHL1}"_s}, {u"ZEIT1"_s, u"{ZEIT1}"_s},
        {u"FEHLER3"_s, u"{FEHLER3}"_s},     {u"ZEITFEHL3"_s, u"{ZEITFEHL3}"_s},
        {u"ZEIT3"_s, u"{ZEIT3}"_s},         {u"FEHLER5"_s, u"{FEHLER5}"_s},
        {u"MANUM"_s, u"{MANUM}"_s},         {u"MANAME"_s, u"{MANAME}"_s},
        {u"ERGEBNIS"_s, u"{ERGEBNIS}"_s},
    };
    // Control characters are trimmed and the name is upper-cased, so "kopfnr" and "KOPFNR" find
    // the same id.
    const QString column = TrimControls(columnName).toString().toUpper();
    if (column == u"NAME" && disciplineKind == dkDriving)
        return u"{FAHRER}"_s;
    // DRE_H becomes the style-mark heading under the same rules as styleMarkOr; the other judge
    // columns come from the table.
    if (column == u"DRE_H")
        return styleMarkOr(u"{DRE_H}"_s, SPEZIAL, disciplineKind);
    // Single marks are headed by their number.
    if (column.startsWith(u"NOTE")) {
        bool ok = false;
        // "NOTE3" gives the heading "3". "NOTE0" and "NOTEX" fail the check and fall through to
        // the table, which has no such key.
        const int number = column.mid(4).toInt(&ok);
        if (ok && number > 0)
            return QString::number(number);
    }
    // A column missing from the table yields a default-constructed, empty QString.
    return ids.value(column);
}

} // namespace sv
