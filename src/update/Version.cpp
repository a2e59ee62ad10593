/*
 * Reads, compares and prints four-part program versions. ParseVersion splits the server's Version
 * text by dots and ProgramVersion splits the build's own version text, both reading each part
 * through PartValue. CompareVersions orders two versions field by field.
 */
#include "update/Version.h"

#include <tuple>

#include <QStringList>

#include "support/ProgramInfo.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

quint16 PartValue(QStringView text)
{
    bool ok = false;
    const quint16 value = text.trimmed().toUShort(&ok);
    // Anything toUShort rejects, such as "70000" or "x", becomes 0 instead of failing.
    return ok ? value : 0;
}

} // namespace

TVersion ParseVersion(const QString& text)
{
    QStringView rest(text);
    quint16 parts[3] = {};
    for (quint16& part : parts) {
        const qsizetype dot = rest.indexOf(u'.');
        // Once no "." is left, the remaining parts keep 0 while the loop runs out: "2.3" sets part
        // 0 to 2, then finds no dot, so the rest "3" becomes the build.
        if (dot < 0)
            continue;
        part = PartValue(rest.left(dot));
        rest = rest.mid(dot + 1);
    }
    return {parts[0], parts[1], parts[2], PartValue(rest)};
}

int CompareVersions(const TVersion& a, const TVersion& b)
{
    const auto key = [](const TVersion& v) { return std::tie(v.Major, v.Minor, v.Release, v.Build); };
    if (key(a) == key(b))
        return 0;
    return key(a) < key(b) ? 1 : -1;
}

QString VersionText(const TVersion& version)
{
    return u"%1.%2.%3.%4"_s.arg(version.Major).arg(version.Minor).arg(version.Release).arg(version.Build);
}

TVersion ProgramVersion()
{
    const QStringList parts = ProgramVersionText().split(u'.');
    TVersion version;
    quint16* fields[] = {&version.Major, &version.Minor, &version.Release, &version.Build};
    for (qsizetype i = 0; i < parts.size() && i < 4; ++i)
        *fields[i] = PartValue(parts[i]);
    return version;
}

} // namespace sv
