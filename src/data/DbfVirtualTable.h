#pragma once

#include <map>
#include <memory>
#include <vector>

#include "data/codepage/CodePage.h"
#include "data/dbf/DbfFile.h"
#include "data/dbf/TableFile.h"

struct sqlite3;

namespace sv {

// What a dBase file's header said at one moment, and which state of the file that was.
// Holds no records: a scan reads them from the file.
struct TDbfSnapshot
{
    QString path;
    DbfHeader header;
    FileIdentity identity;
};

// One dBase file as SQLite sees it. The engine declares the table with the file's
// layout; a scan reads the file as it is then, and refuses it when its layout is no
// longer the declared one.
struct TDbfSource
{
    std::vector<DbfField> fields; // the layout the virtual table was declared with
    TCharacterSet charset = csASCII;
    std::shared_ptr<const TDbfSnapshot> snapshot;
    // Chunk buffers of finished scans, kept for the next ones.
    std::vector<QByteArray> spareBuffers;
};

// The same fields in the same places.
bool SameLayout(const std::vector<DbfField>& a, const std::vector<DbfField>& b);

// Sources by the number given as the module's argument: CREATE VIRTUAL TABLE
// temp.name USING dbf(number).
using TDbfSources = std::map<int, std::shared_ptr<TDbfSource>>;

// Registers the module "dbf" on the connection. Its tables show the live records in
// natural order (read in chunks at each scan), the rowid being the record number; every column is TEXT with
// the RTRIM collation (the dBase engine ignored trailing blanks when comparing) holding the right-trimmed
// value, decoded only when SQLite asks for it. Equality with a text literal on a character field is tested on
// the stored bytes during the scan. Throws DataError when SQLite refuses the module.
void RegisterDbfModule(sqlite3* db, TDbfSources* sources);

} // namespace sv
