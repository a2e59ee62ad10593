#pragma once

#include "TableLayouts.h"
#include "data/dbf/DbfFile.h"
#include "data/dbf/DbfWriter.h"

#include <QChar>
#include <QString>
#include <array>
#include <vector>

namespace sv::showsim {

// Start states as the tournament system stores them in SBEREIT.
inline constexpr QChar kActive = QChar(17);
inline constexpr QChar kOut = QChar(18);

// Columns of the entries tables ("%sVAPR%s.DBF" riding, "%sVAFA%s.DBF" driving).
enum Col
{
    IDCODE,
    PRNUM,
    ABTEILUNG,
    STARTNUM,
    STARTNAM,
    PSTARTNAM,
    SBEREIT,
    PLATZ,
    AUSGRUND,
    STECHEN,
    KOPFNR,
    PFNAM,
    NAME,
    VNAME,
    TEAM,
    VSCHL,
    RPNR,
    RUENUM,
    GESPANN,
    STARTDS,
    STARTZEIT,
    STEXT,
    ZEIT1,
    FEHLER,
    ZEITFEHL1,
    ZEIT3,
    FEHLER3,
    ZEITFEHL3,
    FEHLER5,
    DRE_E,
    DRE_H,
    DRE_C,
    DRE_M,
    DRE_B,
    GEWINN,
    GEWINN2,
    MANUM,
    NENNDAT,
    BEZAHLT,
    ColCount
};

using layout::EntriesKind;
using layout::entryFields;
using layout::kMaxNotes;
using layout::marksFields;
using layout::notifyFields;
using layout::teamResultFields;

// Col follows the column order of the entries tables.
QString colName(Col col);

// One entry (horse and rider, or turnout) as stored; recno is its physical record
// number in the table it was read from (0 while not written).
struct Entry
{
    int recno = 0;
    std::array<QString, ColCount> v;

    QString& operator[](Col c) { return v[std::size_t(c)]; }
    const QString& operator[](Col c) const { return v[std::size_t(c)]; }
    QChar state() const { return v[SBEREIT].isEmpty() ? QChar() : v[SBEREIT].at(0); }
    // Marks of the judge at H, one per single mark of the test (the "%sFO%s.DBF" row).
    std::vector<QString> notes;
};

// What the judging of a division depends on, read from "PR.DBF", "PR1.DBF" and "aufgaben.dbf".
struct Division
{
    QString prnr;
    QString abtlg;
    QString dis;
    QString sftp;
    QString prart;
    QString spezial;
    int judges = 0;       // ANZRI
    double maxPoints = 0; // MAXPKT1
    bool jumpOff = false; // STECHYN "J" with ANZSTECH 1
    bool team = false;    // MAEI "M"
    bool prizeMoney = false;
    int singleMarks = 0; // NOTE columns of a starter's marks
    QString date;        // DATUM dd.MM.yyyy
    QString startTime;   // STARTDS hh:mm:ss

    bool driving() const;
    // PRNR + ABTLG as the notification writes it (PRUEFUNG).
    QString pruefung() const { return prnr + abtlg.leftJustified(1, u' '); }
    bool owns(const Entry& e) const { return e[PRNUM] == prnr && e[ABTEILUNG] == abtlg; }
};

// Single marks per starter, counted as the display counts them: the test's count when
// the test has one judge, otherwise five for riding- and dressage-horse tests (DSG with
// DIS "RPF"/"DPF") judged by fewer than three.
int singleMarkCount(const Division& division, bool hasTest, int testJudges, int testMarks);

// The per-event file names of one mode ("" for normal, "1" for export).
struct EventFiles
{
    QString entries;     // %sVAPR%s.DBF
    QString driving;     // %sVAFA%s.DBF
    QString teamResults; // %sMS%s.DBF
    QString teams;       // %sVAMS%s.DBF
    QString marks;       // %sFO%s.DBF
    static EventFiles of(const QString& vnr, const QString& suffix = {});
};

// The rows of table (riding or driving) as entries, text decoded with charset, in
// natural order, deleted ones skipped.
std::vector<Entry> readEntries(const DbfFile& table, TCharacterSet charset = csASCII);
DbfWriter::Values entryValues(const Entry& e, EntriesKind kind);

// Path of name in dir, matched without regard to case (the tournament folder may be a
// Windows share); dir/name when there is none yet.
QString tablePath(const QString& dir, const QString& name);

} // namespace sv::showsim
