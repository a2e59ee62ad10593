/*
 * Tracks one ongoing problem at a time: Problem logs an error once per kind, and Fine logs its end
 * with the time it lasted and then clears it.
 */
#include "refresh/OutageLog.h"

#include "support/LogFile.h"

using namespace Qt::StringLiterals;

namespace sv {

void TOutageLog::Problem(const QString& text, const QString& kind)
{
    if (text.isEmpty()) {
        Fine();
        return;
    }
    // With an empty kind, the text is its own key: the same text logs once, and any other kind
    // first closes the current problem.
    const QString sameAs = kind.isEmpty() ? text : kind;
    if (!m_problem.isEmpty() && sameAs == m_kind)
        return;
    Fine();
    m_problem = text;
    m_kind = sameAs;
    m_since.start();
    if (m_log)
        m_log->Add(lesError, m_title, text);
}

void TOutageLog::Fine()
{
    if (m_problem.isEmpty())
        return;
    if (m_log)
        m_log->Add(lesInformation, u"Resolved"_s,
                   m_problem + u" (lasted "_s + DurationText(m_since.elapsed()) + u')');
    m_problem.clear();
}

QString TOutageLog::DurationText(qint64 milliseconds)
{
    // Remainders are cut, not rounded: 3725000 ms gives "1 h 02 min", and 125000 ms gives "2 min
    // 05 s".
    const qint64 seconds = milliseconds / 1000;
    const auto two = [](qint64 value) { return QString::number(value).rightJustified(2, u'0'); };
    if (seconds >= 3600)
        return QString::number(seconds / 3600) + u" h "_s + two(seconds / 60 % 60) + u" min"_s;
    if (seconds >= 60)
        return QString::number(seconds / 60) + u" min "_s + two(seconds % 60) + u" s"_s;
    return QString::number(seconds) + u" s"_s;
}

} // namespace sv
