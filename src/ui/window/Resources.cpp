#include "Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function outside any namespace.
static void RegisterResourceFile()
{
    Q_INIT_RESOURCE(sviewer);
}

namespace sv {

void InitResources()
{
    static const bool registered = (RegisterResourceFile(), true);
    Q_UNUSED(registered);
}

} // namespace sv
