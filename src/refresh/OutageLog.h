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
    // log may be null (tests without a log); title is that of the entry at the start.
    explicit TOutageLog(LogFile* log, const QString& title = GlobalErrorTitle.toString())
        : m_log(log), m_title(title)
    {
    }

    // The refresh met this problem; an empty text is no problem. kind tells which
    // problems are the same one when their texts vary (a time in the message);
    // empty: the text itself.
    void Problem(const QString& text, const QString& kind = {});
    // The refresh went well: a running problem ends.
    void Fine();

    // "2 h 05 min", "3 min 07 s", "12 s".
    static QString DurationText(qint64 milliseconds);

private:
    LogFile* m_log;
    QString m_title;
    QString m_problem;
    QString m_kind;
    QElapsedTimer m_since;
};

} // namespace sv
