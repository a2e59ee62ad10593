// Feeds arbitrary bytes to the catalogue reader as a language's default.mo and
// translates a few ids through it: a damaged catalogue must leave the ids shown.

#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "i18n/Translation.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir root;
    static const QString folder = []() -> QString {
        QDir(root.path()).mkpath(u"xx/LC_MESSAGES"_s);
        sv::SetLocaleFolder(root.path());
        return root.path() + u"/xx/LC_MESSAGES/default.mo"_s;
    }();
    QFile file(folder);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    sv::SwitchLanguage(u"xx"_s);
    for (const QString& id : {u"@Einstellungen@"_s, u"{Ergebnis}"_s, u""_s, u"x"_s})
        (void)sv::Translate(id);
    (void)sv::TranslateInDomain(u"update"_s, u"@Update@"_s);
    return 0;
}
