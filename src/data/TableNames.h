#pragma once

#include <QString>

#include "data/codepage/CodePage.h"

namespace sv {

enum class TDatabaseMode
{
    Normal,
    Export
};

// The database folder and the tables of one mode. Normal mode reads DBPath itself;
// export mode (a file "expfold.sel" in DBPath whose first line is not empty) reads the
// folder that line names. Names of tables the mode does not have are empty.
struct TDatabaseTables
{
    TDatabaseMode Mode = TDatabaseMode::Normal;
    QString Folder;
    QString EventTable;                   // "vaa.dbf" / "va1.dbf"
    QString Suffix;                       // of the per-event tables: "" / "1"
    QString TestTable;                    // "aufgaben.dbf" / none
    QString LogoTable;                    // "GRBMP.dbf" / none
    QString CompetitionTable;             // "PR.DBF"
    QString DivisionTable;                // "PR1.DBF"
    QString NotifyTable;                  // "NOTIFY.DBF"
    TCharacterSet CharacterSet = csASCII; // of every data set of the mode
    bool IndexResetAllowed = false;       // of every data set of the mode
};

// Decides the mode for the configured DBPath (which is not checked otherwise).
TDatabaseTables DatabaseTables(const QString& DBPath);

// The per-event table file names, formed from the event number and the mode's suffix
// (event 123: "123VAPR.DBF" in normal mode, "123VAPR1.DBF" in export mode).
struct TEventTables
{
    QString Starters;    // "%sVAPR%s.DBF": entries of riding competitions
    QString Driving;     // "%sVAFA%s.DBF": entries of driving competitions
    QString TeamResults; // "%sMS%s.DBF"
    QString Teams;       // "%sVAMS%s.DBF"
    QString SingleMarks; // "%sFO%s.DBF"
};

TEventTables EventTables(const QString& VNR, const QString& suffix);

} // namespace sv
