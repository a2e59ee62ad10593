#pragma once

#include <vector>

#include <QString>

namespace sv {

// A table named in a statement: where it stands in the text and the file name it means.
struct TTableReference
{
    qsizetype start = 0;
    qsizetype length = 0;
    QString name;
};

// The table references of a local-SQL statement: what follows FROM or JOIN, written
// bare (PR.DBF), as a string literal ('123VAPR.DBF') or as a quoted identifier.
// String literals, quoted identifiers and comments elsewhere are skipped, so a value
// that looks like a file name is never taken for one.
std::vector<TTableReference> FindTableReferences(const QString& sql);

} // namespace sv
