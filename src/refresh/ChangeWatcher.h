#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace sv {

// Tells the viewer core as soon as the tournament system wrote a notification, so a
// light refresh need not wait for the next timer tick. Watches the notification table
// "NOTIFY.DBF" of the current mode's folder and the database folder DBPath itself,
// whose pointer file "expfold.sel" switches to export mode. A burst of writes gives
// one changed(). The folder holding DBPath is watched too, so a show folder that is
// removed and restored, or a link re-pointed to another copy, is watched again at
// once. Network shares often deliver no change events: the refresh timers stay the
// fallback.
class TChangeWatcher final : public QObject
{
    Q_OBJECT

public:
    // delayMs: quiet time after the last change of a burst before changed() is emitted;
    // a burst that never pauses still gives one about a second after it began.
    explicit TChangeWatcher(int delayMs = 150, QObject* parent = nullptr);

    // Watches what a refresh with this DBPath reads; an empty DBPath watches nothing.
    // Cheap when nothing moved, so the core calls it after every refresh: that also
    // picks up a folder that appeared late or an options change of DBPath.
    void Watch(const QString& DBPath);
    // The tables a rebuild of the current division reads, by their names in folder (any
    // letter case); each write to one of them gives tablesWritten() at once. The list
    // replaces the last one.
    void WatchTables(const QString& folder, const QStringList& names);
    // Size and time of the last write of each of these tables: it differs after a write
    // also where the folder delivers no change events.
    QString TablesStamp() const;

signals:
    void changed();
    void tablesWritten();

private:
    // renew: add the files again even when still listed, since a file replaced by
    // rename leaves the watch on the old file.
    void Arm(bool renew);
    void Noticed();
    // A change in the folder that holds DBPath matters only when DBPath itself came,
    // went or now leads elsewhere (a link pointed at another copy of the show).
    void FolderChanged(const QString& path);

    QFileSystemWatcher m_watcher;
    QTimer m_delay;
    QElapsedTimer m_burst;
    QString m_DBPath;
    QString m_parent;     // the folder that holds DBPath, watched for DBPath's return
    QString m_target;     // where DBPath led when it was armed; empty while it is missing
    QStringList m_tables; // the division's tables, as found when WatchTables was called
};

} // namespace sv
