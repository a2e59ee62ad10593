#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace sv {

enum TLogSeverity
{
    lesError,
    lesWarning,
    lesInformation
};

struct TLogEntry
{
    QDateTime Time;
    TLogSeverity Severity = lesInformation;
    QString Title;
    QString Text;
};

// The program's log ("SViewer.log"): one UTF-8 line per entry, appended and
// flushed at once, so the file is complete whenever the program stops. The
// entries of this run are kept for the log viewer (the most recent MaxEntries).
class LogFile
{
public:
    explicit LogFile(const QString& fileName);

    QString FileName() const { return m_fileName; }
    // A line break (CR LF, CR or LF) or tab in title and text becomes one blank. Returns false when
    // the file could not be written (the entry is kept in the list all the same).
    bool Add(TLogSeverity severity, const QString& title, const QString& text);
    // Adds with DefaultSeverity.
    bool Add(const QString& title, const QString& text);
    const QList<TLogEntry>& Entries() const { return m_entries; }
    // "Error", "Warning", "Information": the severity as written in the file.
    static QString SeverityName(TLogSeverity severity);

    TLogSeverity DefaultSeverity = lesInformation;
    static constexpr int MaxEntries = 1000;

private:
    QString m_fileName;
    QList<TLogEntry> m_entries;
};

} // namespace sv
