#pragma once

#include <QString>

namespace sv::showsim {

// Writes the export-mode copy of the show in dir into out, as the tournament system's
// export does: the event table as "va1.dbf", the per-event tables with the suffix 1,
// "PR.DBF", "PR1.DBF" and "NOTIFY.DBF" under their own names, text in Windows-1252,
// and the structural-index flag of every header set although no .cdx file exists.
// Then dir gets the pointer file "expfold.sel" whose first line is out. Each table is
// replaced whole (written beside, then renamed), so the copy can be renewed while a
// display reads it.
// Throws DataError when a table cannot be read or written.
void exportShow(const QString& dir, const QString& out);

} // namespace sv::showsim
