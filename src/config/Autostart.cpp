#include "config/Autostart.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include "support/Exception.h"
#include "support/ProgramInfo.h"
#include "support/Tools.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// One argument of the Exec key: quoted whole, the characters the quotes do not protect
// escaped, a per cent sign doubled (it starts a field code), and then the backslashes
// escaped once more because the value is a string of the entry file.
QString ExecArgument(const QString& argument)
{
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted = u'"' + quoted.replace(u"%"_s, u"%%"_s) + u'"';
    return quoted.replace(u"\\"_s, u"\\\\"_s).replace(u"\n"_s, u"\\n"_s);
}

QString AbsolutePath(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

QString AutostartFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/autostart"_s;
}

QString AutostartEntryFile(const QString& configFile, const QString& folder)
{
    // The name tells people which configuration it starts; the hash of the full path
    // keeps two files of the same name in different folders apart.
    const QString path = AbsolutePath(configFile);
    static const QRegularExpression unsafe(u"[^A-Za-z0-9_-]+"_s);
    const QString name = QFileInfo(path).completeBaseName().replace(unsafe, u"_"_s);
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    return QDir(folder).filePath(u"sviewer-"_s + name + u'-' + hash + u".desktop"_s);
}

QByteArray AutostartEntryText(const QString& program, const QString& configFile)
{
    const QString path = AbsolutePath(configFile);
    const QString text = u"[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name="_s +
                         ProgramName() + u" ("_s + QFileInfo(path).completeBaseName() +
                         u")\n"
                         "Comment=Live results display of the show\n"
                         "Exec="_s +
                         ExecArgument(AbsolutePath(program)) + u' ' + ExecArgument(path) +
                         u"\n"
                         "Icon=sviewer\n"
                         "Terminal=false\n"
                         "X-GNOME-Autostart-enabled=true\n"_s;
    return text.toUtf8();
}

void SetStartWithDesktop(bool on, const QString& program, const QString& configFile, const QString& folder)
{
    const QString entry = AutostartEntryFile(configFile, folder);
    if (!on) {
        QFile file(entry);
        if (file.exists() && !file.remove())
            throw EInOutError(entry + u": "_s + file.errorString());
        return;
    }
    if (!QDir().mkpath(folder))
        throw EInOutError(u"Cannot create "_s + folder);
    WriteFileAtomically(entry, AutostartEntryText(program, configFile));
}

} // namespace sv
