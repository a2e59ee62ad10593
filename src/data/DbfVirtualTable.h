#pragma once

#include <map>
#include <memory>
#include <vector>

#include "data/codepage/CodePage.h"
#include "data/dbf/DbfFile.h"

struct sqlite3;

namespace sv {

// A dBase file as read at one moment, with the numbers of its live records.
struct TDbfSnapshot
{
    explicit TDbfSnapshot(DbfFile read);

    DbfFile file;
    std::vector<int> live; // ascending
};

// One dBase file as SQLite sees it. The engine declares the table with the file's
// layout and hands it the snapshot to read for the length of one statement.
struct TDbfSource
{
    std::vector<DbfField> fields; // the layout the virtual table was declared with
    TCharacterSet charset = csASCII;
    std::shared_ptr<const TDbfSnapshot> snapshot; // null between statements
};

// Sources by the number given as the module's argument: CREATE VIRTUAL TABLE
// temp.name USING dbf(number).
using TDbfSources = std::map<int, std::shared_ptr<TDbfSource>>;

// Registers the module "dbf" on the connection. Its tables show the live records in
// natural order, the rowid being the record number; every column is TEXT with the
// RTRIM collation (the dBase engine ignored trailing blanks when comparing) holding
// the right-trimmed value, decoded only when SQLite asks for it. Equality with a
// text literal on a character field is tested on the stored bytes during the scan.
// Throws DataError when SQLite refuses the module.
void RegisterDbfModule(sqlite3* db, TDbfSources* sources);

} // namespace sv
