#include "support/ProgramInfo.h"

using namespace Qt::StringLiterals;

namespace sv {

QString ProgramName()
{
    return u"SViewer"_s;
}

QString ProgramVersionText()
{
    return QStringLiteral(SVIEWER_VERSION);
}

} // namespace sv
