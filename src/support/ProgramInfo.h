#pragma once

#include <QString>

namespace sv {

// The product name shown in texts and the update server's section ("SViewer").
QString ProgramName();
// The build's project version as the build gives it ("0.1.0"): the about box, the
// log's start entry and "--version" all show this one.
QString ProgramVersionText();

} // namespace sv
