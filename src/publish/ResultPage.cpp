/*
 * Builds result pages and the event index as lists of HTML lines. A page has a head with its
 * title, a self-refresh and the style sheet link, then tables of the last result, the ranking, the
 * team ranking, the next starters and the judges, then a footer with the update time and the
 * program. ResultPageLines assembles a page from a TRefreshResult. TableLine, HeaderCell,
 * AddSpacerRow and the head and footer writers are shared with the publisher's index. PageBytes
 * joins the lines with CRLF and encodes them as Windows-1252, and SavePage writes them atomically.
 * PageFileName derives file names from event, competition and division.
 */
#include "publish/ResultPage.h"

#include <QLocale>

#include "i18n/Translation.h"
#include "presentation/RankingList.h"
#include "publish/HtmlText.h"
#include "refresh/RefreshCycle.h"
#include "support/Grid.h"
#include "support/ProgramInfo.h"
#include "support/Tools.h"
#include "support/Windows1252.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Judge positions, looked up by a 1-based letter number in WriteJudgeRow.
const QString JudgeLetters = u"EHCMB"_s;

QString DataCell(const QString& text)
{
    return u"    <TD>"_s + HtmlText(text) + u"</TD>"_s;
}

void AddCaptionRow(QStringList& lines, const QString& text)
{
    // A colon is appended to the caption before it is converted.
    lines << u"<tr class=ueberschrift1>"_s << u"<td colspan=\"3\">"_s + HtmlText(text + u':') + u"</td>"_s
          << u"</tr>"_s;
}

// The blank row of class "ueberschrift1" that separates two sections of a table.
void AddSectionGap(QStringList& lines)
{
    lines << u"<tr class=ueberschrift1>"_s << u"<td>"_s + HtmlText(u" "_s) + u"</td>"_s << u"</tr>"_s;
}

void AddHeaderRow(QStringList& lines, const QStringList& captions)
{
    lines << u"  <TR class=ueberschrift>"_s;
    for (const QString& caption : captions)
        lines << HeaderCell(caption);
    lines << u"  </TR>"_s;
}

QStringList RowTexts(const TGrid& grid, int row)
{
    QStringList texts;
    for (int column = 0; column < grid.ColCount(); ++column)
        texts << grid.GetCell(column, row);
    return texts;
}

// Odd rows use zeile2 and even rows zeile1, so the first data row (row 1) is zeile2.
QString RowClass(int row)
{
    return row % 2 == 1 ? u"  <TR class=zeile2>"_s : u"  <TR class=zeile1>"_s;
}

// Row 0 as header, each following row as data, rows alternating by their index.
void AddPlainTable(QStringList& lines, const TGrid& grid)
{
    // An empty grid adds nothing, not even a header row.
    if (grid.RowCount() == 0)
        return;
    AddHeaderRow(lines, RowTexts(grid, 0));
    for (int row = 1; row < grid.RowCount(); ++row) {
        lines << RowClass(row);
        for (const QString& text : RowTexts(grid, row))
            lines << DataCell(text);
        lines << u"  </TR>"_s;
    }
}

QString PageTitle(const TCompetitionContext& c)
{
    // Example: Ort "X", PRNR "5", ABTLG " 2", PRFBEZ "Y" give "X- [<translated caption>: 5/2-Y]".
    // Only leading spaces are stripped, so a division made only of spaces adds nothing.
    QString title = c.Ort + u"- ["_s + Translate(u"{Prüfung Nr.}"_s) + u": "_s + c.PRNR;
    QString division = c.ABTLG;
    while (division.startsWith(u' '))
        division.remove(0, 1);
    if (!division.isEmpty())
        title += u'/' + division;
    return title + u'-' + c.PRFBEZ + u']';
}

void AddHeadStart(QStringList& lines, const QString& title)
{
    // Clears the list first, so every head starts a fresh page.
    lines.clear();
    lines << u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 //EN\">"_s << u"<HTML>"_s
          << u"<HEAD>"_s
          // The bytes are Windows-1252: said so, a browser or server assuming UTF-8
          // would garble every character that is not an entity.
          << u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"_s
          // Phones lay the page out at their own width instead of zooming out.
          << u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"_s
          << u"<TITLE>"_s + HtmlEscape(title) + u"</TITLE>"_s
          << u"<META name=\"author\" content=\"SViewer\">"_s;
}

void AddHeadEnd(QStringList& lines, const QString& title)
{
    lines << u"<LINK REL=\"stylesheet\" HREF=\"./style.css\" TYPE=\"Text/css\">"_s << u"</HEAD>"_s
          << u"<BODY>"_s << u"<H4>"_s + HtmlText(title) + u"</H4>"_s;
}

// A ranking cell as shown, and its second line: in percentage mode the bracketed
// percentage, otherwise what follows a line break.
std::pair<QString, QString> SplitRankingCell(QString text, bool percentMode)
{
    QString second;
    // Example: "72,5 (68,3%)" gives second "68,3%" after chopping the last character, and text
    // "72,5 ". A CRLF found afterwards replaces second with the text after it, for example
    // "1\r\nx" gives ("1", "x").
    if (percentMode && text.contains(u'%') && text.contains(u'(') && text.contains(u')')) {
        const qsizetype open = text.indexOf(u'(');
        second = text.mid(open + 1);
        second.chop(1);
        text.truncate(open);
    }
    const qsizetype lineBreak = text.indexOf(u"\r\n"_s);
    if (lineBreak >= 0) {
        second = text.mid(lineBreak + 2);
        text.truncate(lineBreak);
    }
    return {text, second};
}

void AddLastResult(QStringList& lines, const TRefreshResult& result)
{
    const TGrid& grid = result.LastResult.Grid;
    const TCompetitionContext& c = result.Context;
    AddCaptionRow(lines, Translate(u"{letztes Ergebnis}"_s));
    AddSpacerRow(lines);
    // The caption and spacer are written even when the grid is empty; only the table is skipped.
    if (grid.RowCount() == 0 || grid.ColCount() == 0)
        return;
    QStringList captions = RowTexts(grid, 0);
    // Head number, horse and rider are inserted after the first column. Only data row 1 fills
    // them; later rows get empty cells so the columns stay aligned.
    captions.insert(1, Translate(u"{KOPFNR}"_s));
    captions.insert(2, Translate(u"{PFNAM}"_s));
    captions.insert(3, Translate(u"{Reiter}"_s));
    AddHeaderRow(lines, captions);
    for (int row = 1; row < grid.RowCount(); ++row) {
        lines << u"  <TR class=zeile1>"_s << DataCell(grid.GetCell(0, row));
        if (row == 1)
            lines << DataCell(c.LastHeadNumber) << DataCell(c.LastHorseName) << DataCell(c.LastRiderName);
        else
            lines << u"    <TD></TD>"_s << u"    <TD></TD>"_s << u"    <TD></TD>"_s;
        for (int column = 1; column < grid.ColCount(); ++column)
            lines << DataCell(grid.GetCell(column, row));
        lines << u"  </TR>"_s;
    }
}

void AddRanking(QStringList& lines, const TRefreshResult& result, bool doubleSpaced)
{
    const TGrid& grid = result.Ranking.Grid;
    const bool percentMode = IsPercentageMode(result.Context);
    AddSectionGap(lines);
    AddCaptionRow(lines, Translate(u"{Aktuelle Rangierung}"_s));
    AddSpacerRow(lines);
    // Rows above FormatRows are not shown; row FormatRows becomes the header.
    const int captionRow = grid.FormatRows;
    if (captionRow < grid.RowCount())
        AddHeaderRow(lines, RowTexts(grid, captionRow));
    for (int row = captionRow + 1; row < grid.RowCount(); ++row) {
        const QString rowClass = RowClass(row);
        QStringList seconds;
        lines << rowClass;
        for (const QString& text : RowTexts(grid, row)) {
            const auto [shown, second] = SplitRankingCell(text, percentMode);
            lines << DataCell(shown);
            seconds << second;
        }
        lines << u"  </TR>"_s;
        // The second line takes the same row class, and its cells are escaped with HtmlEscape, not
        // HtmlText.
        if (percentMode || doubleSpaced) {
            lines << rowClass;
            for (const QString& second : seconds)
                lines << u"    <TD>"_s + HtmlEscape(second) + u"</TD>"_s;
            lines << u"  </TR>"_s;
        }
    }
    // Closes the table that ResultPageLines opened with TableLine.
    lines << u"</TABLE>"_s << u"<br><br>"_s;
}

bool IsStarterRow(const TGrid& grid, int row)
{
    // A "-" in the first column marks a row that is no starter; otherwise any non-blank cell makes
    // it one.
    if (grid.GetCell(0, row) == u"-"_s)
        return false;
    for (int column = 0; column < grid.ColCount(); ++column) {
        if (!grid.GetCell(column, row).trimmed().isEmpty())
            return true;
    }
    return false;
}

} // namespace

QString TableLine()
{
    return u"<TABLE class=\"liste\" width=800 border=0 cellpadding=0 cellspacing=2 bordercolor=#000000>"_s;
}

QString HeaderCell(const QString& text)
{
    return u"    <TH align=left valign=top>"_s + HtmlText(text) + u"</TH>"_s;
}

void AddSpacerRow(QStringList& lines)
{
    lines << u"  <tr>"_s << u"    <td colspan=\"3\">"_s + HtmlText(u" "_s) + u"</td>"_s << u"  </tr>"_s;
}

QString SafeNamePart(const QString& text)
{
    QString safe = text;
    for (QChar& c : safe) {
        // Only ASCII letters, digits, '-' and '_' are kept; everything else becomes '-', for
        // example "A 1/ü" becomes "A-1--".
        const bool kept = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                          c == u'-' || c == u'_';
        if (!kept)
            c = u'-';
    }
    return safe;
}

QString PageFileName(const QString& VNR, const QString& PRNR, const QString& ABTLG)
{
    // Example: VNR "123", PRNR "4", ABTLG "2" give "VA123_4_2.html"; a blank ABTLG gives
    // "VA123_4.html".
    QString name = u"VA"_s + SafeNamePart(VNR) + u'_' + SafeNamePart(PRNR);
    if (!ABTLG.trimmed().isEmpty())
        name += u'_' + SafeNamePart(ABTLG);
    return name + u".html"_s;
}

void WritePageHead(QStringList& lines, const QString& pageFileName, const TCompetitionContext& context)
{
    const QString title = PageTitle(context);
    AddHeadStart(lines, title);
    // The page reloads itself every 5 seconds; the index head never gets this line.
    if (!pageFileName.trimmed().isEmpty())
        lines << u"<META http-equiv=\"refresh\" content=\"5; URL=./"_s + HtmlEscape(pageFileName) + u"\">"_s;
    AddHeadEnd(lines, title);
    lines << u"<br>"_s << u"<p class=normal>"_s;
    for (const QString& text : context.DivisionRow.PRTEXT) {
        if (!text.isEmpty())
            lines << HtmlEscape(text) + u"<br>"_s;
    }
    lines << u"</p>"_s;
}

void WriteIndexHead(QStringList& lines, const QString& Ort)
{
    const QString title = Ort.trimmed();
    AddHeadStart(lines, title);
    AddHeadEnd(lines, title);
}

void WritePageFooter(QStringList& lines, const QDateTime& now)
{
    const QLocale locale;
    // Date and time are formatted in the default QLocale, short date and long time.
    lines << u"<br>"_s << u"<br>"_s
          << u"<p class=normal> "_s + Translate(u"{Letzte Aktualisierung}"_s) + u':' +
                 locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
                 locale.toString(now.time(), QLocale::LongFormat) + u"</p>"_s
          << u"<br>"_s
          << u"<p class=footer>"_s + HtmlText(u"Selvan-Viewer"_s) + u' ' +
                 HtmlText(ProgramName() + u' ' + ProgramVersionText()) + u"</p>"_s
          << u"</BODY>"_s << u"</HTML>"_s;
}

void WriteJudgeRow(QStringList& lines, int n, const TCompetitionContext& context)
{
    // n is the judge number 1 to 5; the division row's arrays are indexed from n - 1.
    const QString name = context.DivisionRow.RICHTER[n - 1];
    if (name.trimmed().isEmpty())
        return;
    QString position;
    if (IsPercentageMode(context)) {
        position = context.DivisionRow.SPK[n - 1];
        if (position.isEmpty() && context.PRART == u"DSG"_s) {
            // With three judges or fewer they sit at H, C and M; a judge past the
            // last letter has no position.
            const int letter = context.ANZRI >= 4 ? n : n + 1;
            if (letter <= JudgeLetters.size())
                position = JudgeLetters.at(letter - 1);
        }
    }
    lines << u"  <TR class=zeile1>"_s << u"<td>"_s + HtmlText(position) + u"</td>"_s
          << u"<td>"_s + HtmlText(name) + u"</td>"_s << u"  </TR>"_s;
}

bool IsCompetitionFinished(bool prizeMoneyEntered, const TGrid& nextStarters)
{
    if (!prizeMoneyEntered)
        return false;
    // Row 0 is the header, so starters are looked for from row 1.
    for (int row = 1; row < nextStarters.RowCount(); ++row) {
        if (IsStarterRow(nextStarters, row))
            return false;
    }
    return true;
}

QStringList ResultPageLines(const TRefreshResult& result, bool finished, bool rankingDoubleSpaced,
                            const QDateTime& now)
{
    const TCompetitionContext& c = result.Context;
    QStringList lines;
    WritePageHead(lines, PageFileName(c.VNR, c.PRNR, c.ABTLG), c);
    lines << TableLine();
    // An unfinished page shows the last result and the next starters; a finished one leaves both
    // out.
    if (!finished)
        AddLastResult(lines, result);
    AddRanking(lines, result, rankingDoubleSpaced);
    if (c.TeamCompetition) {
        lines << TableLine();
        AddSectionGap(lines);
        AddCaptionRow(lines, Translate(u"{Mannschaftsrangierung}"_s));
        AddSpacerRow(lines);
        AddPlainTable(lines, result.Team.Grid);
        lines << u"</TABLE>"_s << u"<br><br>"_s;
    }
    if (!finished) {
        lines << u"<h3>"_s + HtmlText(u"Weitere Starter in dieser Prüfung:"_s) + u"</h3>"_s << TableLine();
        AddPlainTable(lines, result.NextStarters.Grid);
        lines << u"</TABLE>"_s;
    }
    lines << u"<h3>"_s + HtmlText(Translate(u"{Richter}"_s) + u':') + u"</h3>"_s << TableLine();
    // Five judge slots; WriteJudgeRow skips any slot without a name.
    for (int n = 1; n <= 5; ++n)
        WriteJudgeRow(lines, n, c);
    lines << u"</TABLE>"_s;
    WritePageFooter(lines, now);
    return lines;
}

QByteArray PageBytes(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + u"\r\n"_s;
    return EncodeWindows1252(text);
}

void SavePage(const QString& path, const QStringList& lines)
{
    WriteFileAtomically(path, PageBytes(lines));
}

} // namespace sv
