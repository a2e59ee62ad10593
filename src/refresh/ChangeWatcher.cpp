#include "ChangeWatcher.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "data/DataError.h"
#include "data/DbfEngine.h"
#include "data/TableNames.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// A burst that never pauses still gives a signal this long after it began.
constexpr qint64 LongestWaitMs = 1000;

// The file as the engine would find it (any letter case), or empty when there is none.
QString ExistingFile(const QString& folder, const QString& name)
{
    try {
        return TDbfEngine::ResolveTable(folder, name);
    } catch (const DataError&) {
        return {};
    }
}

// The paths of `paths` that `others` lacks; with renew, all of them.
QStringList Missing(const QStringList& paths, const QStringList& others, bool renew)
{
    if (renew)
        return paths;
    QStringList missing;
    for (const QString& path : paths) {
        if (!others.contains(path))
            missing << path;
    }
    return missing;
}

// Makes the watched list `current` equal to `wanted`; with renew, the paths that stay
// are watched afresh as well.
void Sync(QFileSystemWatcher& watcher, const QStringList& current, const QStringList& wanted, bool renew)
{
    if (const QStringList dropped = Missing(current, wanted, renew); !dropped.isEmpty())
        watcher.removePaths(dropped);
    if (const QStringList added = Missing(wanted, current, renew); !added.isEmpty())
        watcher.addPaths(added);
}

} // namespace

TChangeWatcher::TChangeWatcher(int delayMs, QObject* parent) : QObject(parent)
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(delayMs);
    connect(&m_delay, &QTimer::timeout, this, &TChangeWatcher::changed);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this](const QString& path) {
        Arm(false);
        if (m_tables.contains(path))
            emit tablesWritten();
        else
            Noticed();
    });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &TChangeWatcher::FolderChanged);
}

void TChangeWatcher::FolderChanged(const QString& path)
{
    if (path == m_parent && QFileInfo(m_DBPath).canonicalFilePath() == m_target)
        return;
    Arm(true);
    Noticed();
}

void TChangeWatcher::Watch(const QString& DBPath)
{
    m_DBPath = DBPath;
    Arm(false);
}

void TChangeWatcher::WatchTables(const QString& folder, const QStringList& names)
{
    QStringList tables;
    for (const QString& name : names) {
        if (const QString file = ExistingFile(folder, name); !file.isEmpty() && !tables.contains(file))
            tables << file;
    }
    if (tables == m_tables)
        return;
    m_tables = tables;
    Arm(false);
}

QString TChangeWatcher::TablesStamp() const
{
    QString stamp;
    for (const QString& path : m_tables) {
        const QFileInfo file(path);
        stamp += QString::number(file.size()) + u':' +
                 QString::number(file.lastModified().toMSecsSinceEpoch()) + u';';
    }
    return stamp;
}

void TChangeWatcher::Arm(bool renew)
{
    QStringList folders;
    QStringList files;
    const QString target = m_DBPath.isEmpty() ? QString() : QFileInfo(m_DBPath).canonicalFilePath();
    // The old watches stay on the folder that was there before: start them afresh.
    const bool moved = target != m_target;
    m_target = target;
    m_parent.clear();
    if (!m_DBPath.isEmpty()) {
        const QFileInfo folder(QDir::cleanPath(m_DBPath));
        const QString parent = folder.absolutePath();
        if (parent != folder.absoluteFilePath() && QFileInfo(parent).isDir()) {
            m_parent = parent;
            folders << parent;
        }
    }
    if (!m_DBPath.isEmpty() && QFileInfo(m_DBPath).isDir()) {
        // The pointer file is read afresh: it may just have appeared or changed.
        const TDatabaseTables tables = DatabaseTables(m_DBPath);
        folders << m_DBPath;
        if (tables.Folder != m_DBPath && QFileInfo(tables.Folder).isDir())
            folders << tables.Folder;
        for (const QString& file :
             {ExistingFile(m_DBPath, u"expfold.sel"_s), ExistingFile(tables.Folder, tables.NotifyTable)}) {
            if (!file.isEmpty())
                files << file;
        }
        for (const QString& table : m_tables) {
            if (!files.contains(table) && QFileInfo::exists(table))
                files << table;
        }
    }
    Sync(m_watcher, m_watcher.directories(), folders, moved);
    Sync(m_watcher, m_watcher.files(), files, renew || moved);
}

void TChangeWatcher::Noticed()
{
    if (!m_delay.isActive())
        m_burst.start();
    if (m_burst.elapsed() < LongestWaitMs)
        m_delay.start();
}

} // namespace sv
