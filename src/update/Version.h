#pragma once

#include <QString>
#include <QtGlobal>

namespace sv {

// A program version as four unsigned 16-bit numbers.
struct TVersion
{
    quint16 Major = 0;
    quint16 Minor = 0;
    quint16 Release = 0;
    quint16 Build = 0;

    bool IsZero() const { return Major == 0 && Minor == 0 && Release == 0 && Build == 0; }
    friend bool operator==(const TVersion&, const TVersion&) = default;
};

// The Version value of an information file: the numbers before the first three
// "." in turn, the rest is the build. With fewer than three "." the middle parts
// stay 0 and the rest is the build ("2.3" reads 2.0.0.3, as older servers wrote
// it). A part that is not a 16-bit number reads 0.
TVersion ParseVersion(const QString& text);
// 0 when equal; 1 when a is lower than b; -1 when a is higher.
int CompareVersions(const TVersion& a, const TVersion& b);
// "2.3.0.5".
QString VersionText(const TVersion& version);

// The build's project version (ProgramVersionText) as four numbers, missing parts 0.
// Read plainly, not with ParseVersion: "1.2.3" is 1.2.3.0.
TVersion ProgramVersion();

} // namespace sv
