/*
 * Copies a show's tables into an export folder under their export-mode names, then points the show
 * folder at that copy. exportShow reads the event number from the first record of the event table
 * and maps each normal-mode table to its export name. For each table, copyTable rewrites the live
 * rows into a ".part" file, setIndexFlag marks its header, and a rename puts it in place.
 * "expfold.sel" is written only after every table has been replaced.
 */
#include "ShowExport.h"

#include "ShowModel.h"
#include "data/DataError.h"
#include "data/dbf/DbfFile.h"
#include "data/dbf/DbfWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace sv::showsim {

namespace {

// Byte 28 of a dBase header: bit 0 says a structural index (.cdx) belongs to the table.
constexpr qint64 kTableFlagsOffset = 28;

// Reads source with its own field list and writes target afresh through a writer created with
// csANSI. Field text is read with csASCII, and the last-update date is kept when the source has a
// valid one. Deleted records are dropped, so record numbers in the copy can differ from those in
// the source.
void copyTable(const QString& source, const QString& target)
{
    const DbfFile table = DbfFile::open(source);
    QFile::remove(target);
    DbfWriter writer = DbfWriter::create(target, table.fields(), csANSI);
    if (table.lastUpdate().isValid())
        writer.setDate(table.lastUpdate());
    for (int r = 1; r <= table.recordCount(); ++r) {
        if (table.isDeleted(r))
            continue;
        DbfWriter::Values values;
        for (int f = 0; f < table.fieldCount(); ++f)
            values.emplace_back(table.fields()[std::size_t(f)].name, table.fieldText(r, f, csASCII));
        writer.append(values);
    }
}

// Reads the flag byte and writes it back with bit 0 set, leaving the other bits as they were. A
// failed open, seek, read or write throws with the file's error text.
void setIndexFlag(const QString& path)
{
    QFile file(path);
    char flags = 0;
    if (!file.open(QIODevice::ReadWrite) || !file.seek(kTableFlagsOffset) || !file.getChar(&flags) ||
        !file.seek(kTableFlagsOffset) || !file.putChar(char(flags | 0x01)))
        throw DataError(path, u"cannot set the index flag: "_s + file.errorString());
}

} // namespace

void exportShow(const QString& dir, const QString& out)
{
    // Only the first record's VNR is used; it names the per-event tables, so VNR 123 maps
    // 123VAPR.DBF to 123VAPR1.DBF.
    const DbfFile event = DbfFile::open(tablePath(dir, u"vaa.dbf"_s));
    if (event.recordCount() < 1)
        throw DataError(event.fileName(), u"the event table has no record"_s);
    const QString vnr = event.fieldText(1, u"VNR");
    if (!QDir().mkpath(out))
        throw DataError(out, u"cannot create the folder"_s);

    const EventFiles normal = EventFiles::of(vnr);
    const EventFiles exported = EventFiles::of(vnr, u"1"_s);
    const std::vector<std::pair<QString, QString>> tables = {
        {u"vaa.dbf"_s, u"va1.dbf"_s},       {u"PR.DBF"_s, u"PR.DBF"_s},
        {u"PR1.DBF"_s, u"PR1.DBF"_s},       {normal.entries, exported.entries},
        {normal.driving, exported.driving}, {normal.teamResults, exported.teamResults},
        {normal.teams, exported.teams},     {normal.marks, exported.marks},
        {u"NOTIFY.DBF"_s, u"NOTIFY.DBF"_s}};
    for (const auto& [from, to] : tables) {
        // Written beside and renamed over the old copy, so a display reading the export
        // folder while the player runs sees either the old table or the new one.
        const QString path = tablePath(out, to);
        const QString part = path + u".part"_s;
        copyTable(tablePath(dir, from), part);
        setIndexFlag(part);
        std::error_code error;
        // The error_code overload reports a failure in error instead of throwing, so it can become
        // a DataError that names the table.
        std::filesystem::rename(std::filesystem::path(part.toStdU16String()),
                                std::filesystem::path(path.toStdU16String()), error);
        if (error)
            throw DataError(path, u"cannot replace the table: "_s + QString::fromStdString(error.message()));
        // Removes any .cdx that belongs to the new table's name, since the header flag is set
        // while the export provides no index.
        QFile::remove(tablePath(out, QFileInfo(path).completeBaseName() + u".cdx"_s));
    }

    // QSaveFile writes a temporary file and replaces expfold.sel only on commit, so a reader sees
    // either the old pointer or the new one.
    QSaveFile pointer(QDir(dir).filePath(u"expfold.sel"_s));
    if (!pointer.open(QIODevice::WriteOnly))
        throw DataError(pointer.fileName(), pointer.errorString());
    // The pointer holds the absolute path of out with native separators, in the local 8-bit
    // encoding, ended by CRLF.
    pointer.write(QDir::toNativeSeparators(QFileInfo(out).absoluteFilePath()).toLocal8Bit() + "\r\n");
    if (!pointer.commit())
        throw DataError(pointer.fileName(), pointer.errorString());
}

} // namespace sv::showsim
