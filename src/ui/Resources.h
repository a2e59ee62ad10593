#pragma once

#include <QString>

namespace sv {

// Pictures of the program's resource file (sviewer.qrc).
inline const QString MainIconPath = QStringLiteral(":/icons/mainicon.png");
inline const QString OfflineIconPath = QStringLiteral(":/icons/offline.png");

} // namespace sv
