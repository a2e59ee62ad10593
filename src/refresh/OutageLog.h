#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringView>

namespace sv {

class LogFile;
// The log title of an error that ended a refresh or reached the top of the program.
inline constexpr QStringView GlobalErrorTitle = u"Global Error";

// Writes a refresh problem (a vanished folder, an unreadable table) to the log once
// when it starts and once when it ends, with how long it lasted, instead of at every
// refresh while it lasts. The status bar shows it meanwhile.
class TOutageLog final
{
public:
    // log may be null (tests without a log).
    explicit TOutageLog(LogFile* log) : m_log(log) {}

    // The refresh met this problem; an empty text is no problem.
    void Problem(const QString& text);
    // The refresh went well: a running problem ends.
    void Fine();

    // "2 h 05 min", "3 min 07 s", "12 s".
    static QString DurationText(qint64 milliseconds);

private:
    LogFile* m_log;
    QString m_problem;
    QElapsedTimer m_since;
};

} // namespace sv
