#include "support/ProgramInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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

QString ProgramDataFolder()
{
    QString programFolder = QCoreApplication::applicationDirPath();
    // The catalogues and templates stand beside the program only in a build's stage; a
    // build of some targets stages only some of them.
    if (QFileInfo(programFolder + u"/templates"_s).isDir() || QFileInfo(programFolder + u"/locale"_s).isDir())
        return programFolder;
    return QDir::cleanPath(programFolder + u'/' + QStringLiteral(SVIEWER_DATA_FROM_PROGRAM));
}

} // namespace sv
