/*
 * Generates the large show in a temporary folder, rewrites the largest division's entries so that
 * half of them are placed, and points the notification at the last placed one. It then runs one
 * forced refresh and keeps its competition context. LargestDivision builds a single instance on
 * first use, so this work happens once per program and every benchmark reads the same context.
 */
#pragma once

// The largest division of the large generated event, half way through: shared by
// the benchmarks that build and show its lists.
#include "ShowCreator.h"
#include "config/SvSettings.h"
#include "data/dbf/DbfFile.h"
#include "data/dbf/DbfWriter.h"
#include "refresh/RefreshCycle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace sv::bench {

struct TLargestDivision
{
    QTemporaryDir dir;
    QTemporaryDir dataDir;
    showsim::ShowInfo info;
    TCompetitionContext context;

    TLargestDivision()
    {
        qputenv("SVIEWER_DATA_DIR", QFile::encodeName(dataDir.path()));
        showsim::ShowOptions options;
        options.size = showsim::ShowSize::Large;
        info = showsim::createShow(dir.path(), options);
        // Must come before the refresh below, so that the loaded context sees the half-placed
        // division and the notified last result.
        NotifyLastEntryOfDivision();

        TSvSettings settings;
        settings.SetDefaults();
        settings.DBPath = dir.path();
        TRefreshCycle cycle(
            settings, [] { return QDateTime::currentDateTime(); }, nullptr);
        TRefreshInputs inputs;
        inputs.Force = true;
        // Only Force is set, and only the result's Context is kept; the cycle and settings end
        // with the constructor.
        context = cycle.UpdateView(inputs).Context;
    }

    // Half way through: the first half of the division's entries (natural order) placed,
    // the second half still to start; the last placed one is the last result.
    void NotifyLastEntryOfDivision() const
    {
        const QString path = QDir(dir.path()).filePath(info.vnr + QStringLiteral("VAPR.DBF"));
        const DbfFile entries = DbfFile::open(path);
        DbfWriter writer(path);
        int satz = 0;
        int seen = 0;
        for (int recno = 1; recno <= entries.recordCount(); ++recno) {
            if (entries.isDeleted(recno))
                continue;
            if (entries.fieldText(recno, u"PRNUM") != info.largestPrnr ||
                entries.fieldText(recno, u"ABTEILUNG") != info.largestAbtlg.trimmed())
                continue;
            ++seen;
            // For example, with 9 entries, 9 / 2 is 4: entries seen 1 to 4 get PLATZ 001 to 004,
            // and the rest have their results cleared.
            const bool placed = seen <= info.largestEntries / 2;
            writer.setField(recno, u"SBEREIT", QString(QChar(17)));
            writer.setField(recno, u"AUSGRUND", QString());
            writer.setField(recno, u"PLATZ",
                            placed ? QString::number(seen).rightJustified(3, u'0') : QString());
            // seen % 3 * 4 cycles FEHLER through 0, 4 and 8; seen 5 gives 8.
            writer.setField(recno, u"FEHLER", placed ? QString::number(seen % 3 * 4) : QString());
            writer.setField(recno, u"ZEIT1",
                            placed ? QString::number(60 + seen % 17) + QStringLiteral(".25") : QString());
            for (const QChar judge : QStringLiteral("EHCMB"))
                writer.setField(recno, QString(QStringLiteral("DRE_") + judge),
                                placed ? QString::number(200 + seen % 40) : QString());
            // satz ends as the record number of the last placed entry in file order, and stays 0
            // if none is placed.
            if (placed)
                satz = recno;
        }
        DbfWriter notify(QDir(dir.path()).filePath(QStringLiteral("NOTIFY.DBF")));
        // Division padded to at least one character after the competition number.
        notify.setField(1, u"PRUEFUNG", info.largestPrnr + info.largestAbtlg.leftJustified(1, u' '));
        notify.setField(1, u"SATZ", QString::number(satz));
    }
};

inline const TLargestDivision& LargestDivision()
{
    static const TLargestDivision division;
    return division;
}

} // namespace sv::bench
