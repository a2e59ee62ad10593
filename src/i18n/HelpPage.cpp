/*
 * Builds the path of a help page for the current display language, falling back to English.
 */
#include "i18n/HelpPage.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "i18n/Translation.h"

using namespace Qt::StringLiterals;

namespace sv {

QString HelpPage(const QString& programFolder, const QString& page)
{
    // Only two lowercase letters may name a subfolder. A code such as "C" becomes "c", fails this
    // check, and gets en/page. A code such as "fr_FR" becomes "fr" and uses help/fr/page if that
    // file exists.
    static const QRegularExpression letters(u"^[a-z]{2}$"_s);
    const QDir help(QDir(programFolder).filePath(u"help"_s));
    const QString language = CurrentLanguage().left(2).toLower();
    if (language == u"de")
        return help.filePath(page);
    const QString own = help.filePath(language + u'/' + page);
    return letters.match(language).hasMatch() && QFileInfo::exists(own) ? own
                                                                        : help.filePath(u"en/"_s + page);
}

} // namespace sv
