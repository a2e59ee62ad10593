#pragma once

#include <QDir>
#include <QString>

#include "data/dbf/DbfFile.h"
#include "data/dbf/DbfWriter.h"

namespace sv::test {

// Points the notification of a show folder at a division: at record satz, or
// without one at the division's last entry (natural order) that has a result,
// and while none has at its first entry.
inline void NotifyDivision(const QString& folder, const QString& vnr, const QString& prnr,
                           const QString& abtlg, int satz = 0)
{
    if (satz == 0) {
        const DbfFile entries = DbfFile::open(QDir(folder).filePath(vnr + QStringLiteral("VAPR.DBF")));
        for (int recno = 1; recno <= entries.recordCount(); ++recno) {
            if (entries.isDeleted(recno) || entries.fieldText(recno, u"PRNUM") != prnr ||
                entries.fieldText(recno, u"ABTEILUNG") != abtlg)
                continue;
            const bool result = !entries.fieldText(recno, u"PLATZ").isEmpty() ||
                                !entries.fieldText(recno, u"AUSGRUND").isEmpty();
            if (satz == 0 || result)
                satz = recno;
        }
    }
    DbfWriter notify(QDir(folder).filePath(QStringLiteral("NOTIFY.DBF")));
    notify.setField(1, u"PRUEFUNG", prnr + abtlg.leftJustified(1, u' '));
    notify.setField(1, u"SATZ", QString::number(satz));
}

} // namespace sv::test
