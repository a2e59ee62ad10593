#pragma once

#include <QString>

namespace sv {

// Pictures of the program's resource file (sviewer.qrc).
inline const QString MainIconPath = QStringLiteral(":/icons/mainicon.png");
inline const QString OfflineIconPath = QStringLiteral(":/icons/offline.png");

// Registers the resource file once; a static library's resources are not found without.
void InitResources();

} // namespace sv
