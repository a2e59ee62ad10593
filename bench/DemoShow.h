#pragma once

#include <memory>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ShowCreator.h"
#include "config/SvSettings.h"
#include "data/dbf/DbfFile.h"
#include "data/dbf/DbfWriter.h"

namespace sv::bench {

// The demo show of the simulator in a temporary folder, made once per program, with a
// second placed entry of the running division so that results can take turns.
struct TDemoShow
{
    QTemporaryDir dir;
    QTemporaryDir dataDir;
    showsim::ShowInfo info;
    std::unique_ptr<TSvSettings> settings;
    int otherResult = 0; // a second placed entry of the running division

    TDemoShow()
    {
        qputenv("SVIEWER_DATA_DIR", QFile::encodeName(dataDir.path()));
        info = showsim::createShow(dir.path());
        settings = std::make_unique<TSvSettings>();
        settings->SetDefaults();
        settings->DBPath = dir.path();
        settings->ShowStarterListe = true;
        const DbfFile entries =
            DbfFile::open(QDir(dir.path()).filePath(info.vnr + QStringLiteral("VAPR.DBF")));
        for (int recno = 1; recno <= entries.recordCount() && otherResult == 0; ++recno) {
            if (recno != info.runningSatz && !entries.isDeleted(recno) &&
                entries.fieldText(recno, u"PRNUM") == info.runningPrnr &&
                entries.fieldText(recno, u"ABTEILUNG").trimmed() == info.runningAbtlg.trimmed() &&
                !entries.fieldText(recno, u"PLATZ").isEmpty())
                otherResult = recno;
        }
    }

    // The client's row rewritten in place, as the tournament system (and the simulator) does.
    void Notify(int satz) const
    {
        DbfWriter notify(QDir(dir.path()).filePath(QStringLiteral("NOTIFY.DBF")));
        notify.setField(1, u"PRUEFUNG", info.runningPrnr + info.runningAbtlg.leftJustified(1, u' '));
        notify.setField(1, u"SATZ", QString::number(satz));
    }
};

inline TDemoShow& Show()
{
    static TDemoShow show;
    return show;
}

} // namespace sv::bench
