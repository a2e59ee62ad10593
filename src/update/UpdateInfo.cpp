/*
 * Turns the update server's INI-style information file into a TUpdateInfo. The bytes are decoded
 * as UTF-8 with any byte order mark dropped, or as Windows-1252 when that fails. The text is then
 * read line by line. Only key=value lines under headers matching the wanted section go into a hash
 * keyed by lower-cased name, and the struct's fields are filled from that hash.
 */
#include "update/UpdateInfo.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringList>

#include "support/Windows1252.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

QString Unquoted(const QString& value)
{
    // One pair is stripped only when the value both starts and ends with a quote; a lone `"` is
    // kept as it is.
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

QString DecodeServerText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // Any malformed UTF-8 sequence sends the whole text to the Windows-1252 reading, so the result
    // comes from one decoder, not a mix.
    if (!utf8.hasError())
        return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    return DecodeWindows1252(bytes);
}

TUpdateInfo ReadUpdateInfo(const QByteArray& bytes, const QString& section)
{
    TUpdateInfo info;
    QHash<QString, QString> values;
    bool inSection = false;
    for (const QString& rawLine : DecodeServerText(bytes).split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // Without "]" close is -1 and the name is the rest of the line; "[Main]" has close 5,
            // giving mid(1, 4), "Main".
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            // A later header with another name ends the section; repeating the wanted name opens
            // it again, and keys already seen keep their first value.
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            info.HasSection = info.HasSection || inSection;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // equals <= 0 also skips lines whose key would be empty, such as "=x".
        if (!inSection || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed().toLower();
        if (!values.contains(key))
            values.insert(key, Unquoted(line.mid(equals + 1).trimmed()));
    }
    info.SetupName = values.value(u"setupname"_s);
    info.SetupParms = values.value(u"setupparms"_s);
    info.Version = values.value(u"version"_s);
    info.Changes = values.value(u"changes"_s);
    info.Sha256 = values.value(u"sha256"_s);
    bool sized = false;
    const qint64 size = values.value(u"size"_s).toLongLong(&sized);
    // An empty, non-numeric or negative size leaves Size at -1.
    if (sized && size >= 0)
        info.Size = size;
    return info;
}

} // namespace sv
