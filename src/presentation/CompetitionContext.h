#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace sv {

// Discipline kind: a one-byte summary of PRART/DIS that the column model and the
// list builders pass around (3 is never produced).
enum : std::uint8_t
{
    dkDefault = 0,
    dkRidingHorse = 1,   // DSG + DIS "RPF"
    dkDressageHorse = 2, // DSG + DIS "DPF"
    dkDriving = 4,       // FAH, FAG, FDS, FDG, FVI
    dkSingleMark = 5,    // DS
    dkSuitability = 6,   // DSG + DIS "EPR"
};

// The division row ("PR1.DBF") as stored: the column captions read it without
// trimming or case change, and the sponsor-logo editor calls them without any row.
struct TDivisionRow
{
    QString PRART;
    QString ANZRI;
    QString STECHYN;
    std::array<QString, 5> RICHTER; // judges at E, H, C, M, B
    std::array<QString, 5> SPK;     // their column headers
    std::array<QString, 4> PRTEXT;
};

// Everything the list builders know about the current competition division.
// The refresh cycle fills it once per full rebuild; the builders only read it.
struct TCompetitionContext
{
    // Event and current division.
    QString VNR;
    QString Ort;
    QString PRNR;             // empty: no current competition
    QString ABTLG;            // may be blank
    int LastResultRecord = 0; // physical record number in the riding entries table, 0 = none

    // Competition row ("PR.DBF").
    QString DIS; // upper case
    QString PRFBEZ;
    QString SFTP; // leading blanks removed, upper case
    QString MAEI;

    // Division row ("PR1.DBF"), converted as the refresh cycle reads them.
    QString PRART;   // upper case
    QString SPEZIAL; // upper case
    int ANZRI = 0;
    double MAXPKT1 = 0; // 20 when the test's ENDEA is greater than 0
    QString AUFGABE;
    QString STECHYN; // leading blanks removed, upper case
    int ANZSTECH = 0;
    QString STARTDS;
    QString SABSTANDZ;
    QString FEIKUER;
    QString PAUSEN;
    QString PAUSZEIT;
    TDivisionRow DivisionRow;

    // Last result.
    QString LastHeadNumber; // KOPFNR (driving: GESPANN)
    QString LastHorseName;  // PFNAM (driving: empty)
    QString LastRiderName;  // NAME with the comma blanks removed
    QString LastSTARTNUM;
    QString LastSTARTNAM;
    QString LastKOPFNR;
    QString LastRPNR;
    QString LastRUENUM;
    // Physical record number of the notified entry in the entries table below, placed
    // or not (for driving the matching turnout row); 0 when there is none.
    int LastEntryRecord = 0;

    // Derived values.
    std::uint8_t DisciplineKind = dkDefault;
    int SingleMarkCount = 0;
    bool HasStartNumbers = false;
    int JumpOffCount = 0;          // 0 or 1
    bool HasStartInterval = false; // STARTDS and SABSTANDZ both non-empty
    bool TeamCompetition = false;  // MAEI = "M"
    std::array<QString, 2> NamePair{QStringLiteral("PSTARTNAM"), QStringLiteral("STARTNAM")};
    QString CompetitionFilter;     // PRNUM=... AND ABTEILUNG=...
    QString CompetitionFilterPRNR; // PRNR=... AND ABTEILUNG=...
    QStringList BreakList;         // "n=text" lines: the break text after start number n

    // Per-event tables.
    QString EntriesTable;    // "%sVAPR%s.DBF", or "%sVAFA%s.DBF" for driving
    QString TeamResultTable; // "%sMS%s.DBF"
    QString TeamTable;       // "%sVAMS%s.DBF"
    QString SingleMarkTable; // "%sFO%s.DBF"
};

// Discipline kind of a competition type and sub-discipline (both upper case).
std::uint8_t DisciplineKindOf(const QString& prart, const QString& dis);

// The two columns that order entries while no start numbers are assigned.
std::array<QString, 2> NamePairOf(const QString& sftp);

} // namespace sv
