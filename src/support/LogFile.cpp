#include "support/LogFile.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// One entry, one line: a line break (CR LF, CR or LF) or tab becomes one blank.
QString oneLine(QString text)
{
    text.replace(u"\r\n"_s, u" "_s);
    for (QChar& c : text) {
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    }
    return text;
}

} // namespace

LogFile::LogFile(const QString& fileName) : m_fileName(fileName) {}

QString LogFile::SeverityName(TLogSeverity severity)
{
    switch (severity) {
    case lesError:
        return u"Error"_s;
    case lesWarning:
        return u"Warning"_s;
    case lesInformation:
        break;
    }
    return u"Information"_s;
}

bool LogFile::Add(TLogSeverity severity, const QString& title, const QString& text)
{
    const TLogEntry entry{QDateTime::currentDateTime(), severity, oneLine(title), oneLine(text)};
    m_entries.append(entry);
    if (m_entries.size() > MaxEntries)
        m_entries.removeFirst();

    const QString line = entry.Time.toString(u"yyyy-MM-dd hh:mm:ss"_s) + u'\t' + SeverityName(severity) +
                         u'\t' + entry.Title + u'\t' + entry.Text + u'\n';
    // Opened and closed per entry: the line is on disk before anything else happens.
    QFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = line.toUtf8();
    return file.write(bytes) == bytes.size() && file.flush();
}

bool LogFile::Add(const QString& title, const QString& text)
{
    return Add(DefaultSeverity, title, text);
}

} // namespace sv
