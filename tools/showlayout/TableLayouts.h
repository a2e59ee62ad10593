#pragma once

#include "data/dbf/DbfFile.h"

#include <QString>
#include <vector>

namespace sv::layout {

// Field layouts of the tournament system's tables, in the order it creates them.

enum class EntriesKind
{
    Riding, // "%sVAPR%s.DBF"
    Driving // "%sVAFA%s.DBF"
};

inline constexpr int kMaxNotes = 10; // NOTE1..NOTE10 in the single-marks table

// Every column of either entries table, in table order.
const std::vector<DbfField>& entryColumns();
// RUENUM and STARTDS are riding only, GESPANN and STARTZEIT driving only.
bool hasEntryColumn(EntriesKind kind, const QString& name);
std::vector<DbfField> entryFields(EntriesKind kind);

std::vector<DbfField> eventFields();       // "vaa.dbf" / "va1.dbf"
std::vector<DbfField> competitionFields(); // "PR.DBF"
std::vector<DbfField> divisionFields();    // "PR1.DBF"
std::vector<DbfField> testFields();        // "aufgaben.dbf"
std::vector<DbfField> logoFields();        // "GRBMP.dbf"
std::vector<DbfField> notifyFields();      // "NOTIFY.DBF"
std::vector<DbfField> marksFields();       // "%sFO%s.DBF"
std::vector<DbfField> teamResultFields();  // "%sMS%s.DBF"
std::vector<DbfField> teamFields();        // "%sVAMS%s.DBF"

DbfField field(const QString& name, char type, int length, int decimals = 0);

} // namespace sv::layout
