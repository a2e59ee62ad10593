#pragma once

#include <vector>

#include <QString>
#include <QStringList>

namespace sv {

// One listed division of today's timetable, its texts as the grid shows them.
struct TTimeTableEntry
{
    QString PLATZTXT;
    QString Time;     // column 1: "hh:mm" in timetable-driven mode, else STARTDS as stored
    QString ShowFrom; // column 2: "hh:mm" or the translated "{Ergebnis}"
    QString PRNR;
    QString ABTLG;
    QString PRFBEZ;
    QStringList Texts; // the PRTEXT1..4 that are not empty
    QString STARTFOL;
    QString RICHTER1;
    QString RICHTER2;
};

// Today's timetable as one refresh found it. The window decides between six and eight
// columns (its width against LayoutProbe in its font) and draws the rest from here.
struct TTimeTableData
{
    QString InfoText; // information bar: today, start-time limit, Court
    QString DuePRNR;  // the entry due now; both empty when there is none
    QString DueABTLG;
    std::vector<TTimeTableEntry> Entries;
    int Highlighted = -1;    // index into Entries of the entry due now
    QString Heading;         // "PRNR/ABTLG PRFBEZ", or "PRNR PRFBEZ" without a division
    QStringList LayoutProbe; // "A" strings as long as PRNR, ABTLG, STARTDS and PRTEXT1
    QString SponsorPicture;  // resolved file of the due entry's first logo; empty: none
    QString ErrorText;       // what ended the rebuild; Entries hold what was read before
};

// Captions of the grid's columns (message ids, translated).
QStringList TimeTableHeaders(bool eightColumns);
// Column 5: title, texts and, in the six-column layout, start order and judges.
QString TimeTableTitleCell(const TTimeTableEntry& entry, bool eightColumns);
// All cells of the entry's row.
QStringList TimeTableRow(const TTimeTableEntry& entry, bool eightColumns);
// The information label under the heading: the title cell without its first line.
QString TimeTableInfo(const TTimeTableEntry& entry, bool eightColumns);

// The file a picture path of the logo table names. Paths are taken relative to the
// data folder; a path from the show office's Windows machine (drive letter or
// backslashes) that does not exist here is looked for by its file name in the data
// folder and its "logos" folder. Without a match the path itself is returned, so that
// loading it reports it.
QString ResolvePicturePath(const QString& stored, const QString& dataFolder);

} // namespace sv
