// The dBase reader on arbitrary bytes: it may refuse them with DataError, but it
// never crashes, hangs or reads outside the buffer, whatever the header claims.

#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "data/DataError.h"
#include "data/dbf/DbfFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const sv::DbfFile table =
            sv::DbfFile::fromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        QByteArray utf8;
        for (int recno = 1; recno <= table.recordCount(); ++recno) {
            (void)table.isDeleted(recno);
            for (int field = 0; field < table.fieldCount(); ++field) {
                (void)table.fieldText(recno, field, sv::csASCII);
                (void)table.fieldUtf8(recno, field, sv::csANSI, utf8);
            }
        }
        for (const sv::DbfField& field : table.fields())
            (void)table.fieldIndex(field.name);
    } catch (const sv::DataError&) {
    }
    return 0;
}
