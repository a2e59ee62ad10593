/*
 * Builds today's timetable for the display and turns its entries into grid cells. FillTimeTable, a
 * TRefreshCycle member, first looks for the due competition. It then reads today's divisions in
 * date and start-time order, looks up each division's competition row, and skips some of them. For
 * the rest it formats the times, marks the due entry, and finally resolves the due entry's sponsor
 * picture from the logo table. The header, row, title-cell and info helpers render an entry in six
 * or eight columns, and the row and the info text share the title cell.
 */
#include "refresh/TimeTable.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>

#include "config/SvSettings.h"
#include "i18n/Translation.h"
#include "presentation/PresentationData.h"
#include "refresh/RefreshCycle.h"
#include "support/Exception.h"
#include "support/Tools.h"

using namespace Qt::StringLiterals;

namespace sv {

// There are always six message ids, and the eight-column layout adds start order and judges. Each
// id is translated separately.
QStringList TimeTableHeaders(bool eightColumns)
{
    QStringList ids = {u"{PLATZTXT}"_s, u"{ZEIT1}"_s, u"{AnzeigeAb}"_s,
                       u"{PRNR}"_s,     u"{ABTLG}"_s, u"{PRFBEZ}"_s};
    if (eightColumns)
        ids << u"{SF}"_s << u"{Richter}"_s;
    QStringList headers;
    for (const QString& id : ids)
        headers.append(Translate(id));
    return headers;
}

// The first line is PRFBEZ, followed by the non-empty texts. In the six-column layout the start
// order and judge lines are appended here, because those columns are missing there. For example,
// PRFBEZ "X" with one text "Y" gives "X\nY" in eight columns.
QString TimeTableTitleCell(const TTimeTableEntry& entry, bool eightColumns)
{
    QStringList lines = {entry.PRFBEZ};
    lines += entry.Texts;
    if (!eightColumns) {
        lines.append(Translate(u"{SF}"_s) + u':' + entry.STARTFOL);
        lines.append(Translate(u"{Richter}"_s) + u':');
        lines.append(entry.RICHTER1);
        lines.append(entry.RICHTER2);
    }
    return lines.join(u'\n');
}

// In eight columns, STARTFOL gets its own cell, and both judges share one cell separated by a
// newline.
QStringList TimeTableRow(const TTimeTableEntry& entry, bool eightColumns)
{
    QStringList row = {entry.PLATZTXT, entry.Time,  entry.ShowFrom,
                       entry.PRNR,     entry.ABTLG, TimeTableTitleCell(entry, eightColumns)};
    if (eightColumns)
        row << entry.STARTFOL << entry.RICHTER1 + u'\n' + entry.RICHTER2;
    return row;
}

// Drops only the first line of the title cell. An entry with no texts, in the eight-column layout,
// therefore gives an empty string.
QString TimeTableInfo(const TTimeTableEntry& entry, bool eightColumns)
{
    QStringList lines = TimeTableTitleCell(entry, eightColumns).split(u'\n');
    lines.removeFirst();
    return lines.join(u'\n');
}

// An empty stored value gives an empty result. A path counts as a Windows path when it holds a
// backslash or starts with a drive letter, and only such paths fall back to a lookup by file name.
// Example: "logos\\a.bmp" becomes "logos/a.bmp". If that file is missing under the data folder,
// dataFolder/a.bmp is tried next, then dataFolder/logos/a.bmp, and otherwise the joined path is
// returned.
QString ResolvePicturePath(const QString& stored, const QString& dataFolder)
{
    if (stored.isEmpty())
        return {};
    static const QRegularExpression drive(u"^[A-Za-z]:"_s);
    const bool windowsPath = stored.contains(u'\\') || drive.match(stored).hasMatch();
    const QString path = QDir::fromNativeSeparators(QString(stored).replace(u'\\', u'/'));
    QString direct = QDir(dataFolder).filePath(path);
    if (QFileInfo::exists(direct) || !windowsPath)
        return direct;
    const QString name = path.section(u'/', -1);
    for (const QString& folder : {dataFolder, QDir(dataFolder).filePath(u"logos"_s)}) {
        QString candidate = QDir(folder).filePath(name);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return direct;
}

// FindCompetitionByTimeTable runs first. The due PRNR and ABTLG left in the table then decide the
// highlight and the logo lookup below.
void TRefreshCycle::FillTimeTable(TTimeTableData& table)
{
    FindCompetitionByTimeTable(table.DuePRNR, table.DueABTLG);

    QString sql = u"select PRNR,ABTLG,STARTDS,DATUM,PRTEXT1,PRTEXT2,PRTEXT3,PRTEXT4,RICHTER1,RICHTER2,"
                  "RICHTER3,RICHTER4,RICHTER5,RICHTER6,RICHTER7,PLATZTXT from "_s +
                  m_tables.DivisionTable + u" where vnr="_s + QuotedSql(m_VNR) + u" and DATUM="_s +
                  QuotedSql(m_todayText);
    // The same court list as the search for the current competition.
    sql += CourtCondition() + u" order by DATUM,STARTDS"_s;

    TSelvanQuery& divisions = Data().ListQuery();
    TSelvanQuery& competition = Data().DetailQuery();
    const TQueryRun run(divisions, sql);
    // Adds one string of 'A' for each of the four fields, as long as that field's size, for the
    // window to measure against its font.
    for (const QString& name : {u"PRNR"_s, u"ABTLG"_s, u"STARTDS"_s, u"PRTEXT1"_s})
        table.LayoutProbe.append(QString(divisions.FieldSize(name), u'A'));
    const int minutesBefore = m_settings.StartMinutesBefore;
    for (; !divisions.Eof(); divisions.Next()) {
        TTimeTableEntry entry;
        entry.PRNR = divisions.FieldText(u"PRNR");
        entry.ABTLG = divisions.FieldText(u"ABTLG");
        const QString STARTDS = divisions.FieldText(u"STARTDS");
        entry.PLATZTXT = divisions.FieldText(u"PLATZTXT");
        for (int n = 1; n <= 4; ++n) {
            const QString text = divisions.FieldText(QString(u"PRTEXT"_s + QString::number(n)));
            if (!text.isEmpty())
                entry.Texts.append(text);
        }
        entry.RICHTER1 = divisions.FieldText(u"RICHTER1");
        entry.RICHTER2 = divisions.FieldText(u"RICHTER2");

        const TQueryRun lookup(competition, u"select STARTFOL,PRFBEZ, RESERVE0, REFNUM from "_s +
                                                m_tables.CompetitionTable + u" where PRNR="_s +
                                                QuotedSql(entry.PRNR) + u" AND vnr="_s + QuotedSql(m_VNR));
        // A division whose competition row has a RESERVE0 of two or more characters, or any REFNUM
        // at all, is left out of Entries. Such a division can therefore never be highlighted.
        if (competition.FieldText(u"RESERVE0").size() >= 2 || !competition.FieldText(u"REFNUM").isEmpty())
            continue;
        entry.PRFBEZ = competition.FieldText(u"PRFBEZ");
        entry.STARTFOL = competition.FieldText(u"STARTFOL");
        // In timetable-driven mode STARTDS must parse as hh:mm:ss, otherwise an Exception is
        // thrown and this loop ends. "14:30:00" shows as "14:30", and ShowFrom is that time moved
        // back by StartSecondsBefore(minutesBefore) seconds.
        if (m_settings.ResultByTimeTable) {
            const QTime start = QTime::fromString(STARTDS, u"hh:mm:ss"_s);
            if (!start.isValid())
                throw Exception(u"'"_s + STARTDS + u"' is not a valid time"_s);
            entry.Time = start.toString(u"hh:mm"_s);
            entry.ShowFrom = start.addSecs(-StartSecondsBefore(minutesBefore)).toString(u"hh:mm"_s);
        } else {
            entry.Time = STARTDS;
            entry.ShowFrom = Translate(u"{Ergebnis}"_s);
        }
        // The due entry is matched on both keys, and two empty keys never match. Highlighted takes
        // the index this entry will have once it is pushed.
        if (entry.PRNR == table.DuePRNR && entry.ABTLG == table.DueABTLG &&
            !(entry.PRNR.isEmpty() && entry.ABTLG.isEmpty())) {
            table.Highlighted = int(table.Entries.size());
            table.Heading = entry.ABTLG.isEmpty()
                                ? QString(entry.PRNR + u' ' + entry.PRFBEZ)
                                : QString(entry.PRNR + u'/' + entry.ABTLG + u' ' + entry.PRFBEZ);
        }
        table.Entries.push_back(std::move(entry));
    }

    // Without a due entry, or without a logo table name, no sponsor picture is looked up and
    // SponsorPicture stays empty.
    if ((table.DuePRNR.isEmpty() && table.DueABTLG.isEmpty()) || m_tables.LogoTable.isEmpty())
        return;
    TSelvanQuery& logos = Data().ListQuery();
    const TQueryRun logo(logos, u"select BMPVIEWER from "_s + m_tables.LogoTable + u" WHERE VNR="_s +
                                    QuotedSql(m_VNR) + u" AND PRNR="_s + QuotedSql(table.DuePRNR) +
                                    u" AND ABTLG="_s + QuotedSql(table.DueABTLG));
    // The stored BMPVIEWER path is resolved against the tables' folder.
    table.SponsorPicture = ResolvePicturePath(logos.FieldText(u"BMPVIEWER"), m_tables.Folder);
}

} // namespace sv
