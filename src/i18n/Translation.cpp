#include "i18n/Translation.h"

#include <algorithm>
#include <limits>
#include <locale>
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>
#include <QtEndian>

#include <boost/locale/gnu_gettext.hpp>
#include <boost/locale/message.hpp>

#include "i18n/LanguageScope.h"
#include "support/ProgramInfo.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Whether Boost.Locale's reader can look ids up in this catalogue without reading
// outside it, which it does not check itself: both string tables and the hash table lie
// in the file, every string they point at ends in a NUL inside it, and every hash entry
// names one of the strings.
bool IsSoundCatalogue(const std::vector<char>& file)
{
    const auto size = static_cast<quint64>(file.size());
    if (size < 28)
        return false;
    const auto* bytes = reinterpret_cast<const uchar*>(file.data());
    const quint32 magic = qFromLittleEndian<quint32>(bytes);
    if (magic != 0x950412deU && magic != 0xde120495U)
        return false;
    const bool little = magic == 0x950412deU;
    const auto word = [&](quint64 at) -> quint64 {
        return little ? qFromLittleEndian<quint32>(bytes + at) : qFromBigEndian<quint32>(bytes + at);
    };
    const quint64 count = word(8);
    const quint64 keys = word(12);
    const quint64 values = word(16);
    const quint64 hashSize = word(20);
    const quint64 hashAt = word(24);
    if (keys + 8 * count > size || values + 8 * count > size)
        return false;
    // The reader steps through the hash table modulo its size minus 2.
    if (hashSize != 0 && (hashSize <= 2 || hashAt + 4 * hashSize > size))
        return false;
    for (quint64 i = 0; i < count; ++i) {
        for (const quint64 table : {keys, values}) {
            const quint64 length = word(table + 8 * i);
            const quint64 at = word(table + 8 * i + 4);
            if (at + length >= size || bytes[at + length] != 0)
                return false;
        }
    }
    for (quint64 i = 0; i < hashSize; ++i) {
        if (word(hashAt + 4 * i) > count)
            return false;
    }
    return true;
}

// Boost.Locale reads the catalogues through this: an unsound one counts as missing.
std::vector<char> ReadSoundCatalogue(const std::string& fileName, const std::string& /*encoding*/)
{
    QFile file(QFile::decodeName(QByteArray::fromStdString(fileName)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    std::vector<char> bytes(data.begin(), data.end());
    return IsSoundCatalogue(bytes) ? bytes : std::vector<char>();
}

struct Catalogues
{
    bool started = false;
    QString language;
    QString folder; // empty: the program folder's
    std::locale locale;
};

Catalogues& catalogues()
{
    static Catalogues c;
    return c;
}

// The language comes from a settings file: a code like "de", "de_DE",
// "de_DE.UTF-8" or "sr_RS@latin" and nothing that could lead out of the locale folder.
bool isPlainCode(const QString& code)
{
    static const QRegularExpression plain(
        u"^[A-Za-z0-9]+(_[A-Za-z0-9]+)?(\\.[A-Za-z0-9-]+)?(@[A-Za-z0-9]+)?$"_s);
    return plain.match(code).hasMatch();
}

void load(Catalogues& c)
{
    c.locale = std::locale::classic();
    if (!isPlainCode(c.language))
        return;
    QString code = c.language;
    boost::locale::gnu_gettext::messages_info info;
    const qsizetype at = code.indexOf(u'@');
    if (at >= 0) {
        info.variant = code.mid(at + 1).toStdString();
        code.truncate(at);
    }
    code = code.section(u'.', 0, 0); // catalogues are UTF-8 whatever the locale's encoding
    const qsizetype underscore = code.indexOf(u'_');
    info.language = code.left(underscore).toStdString();
    if (underscore >= 0)
        info.country = code.mid(underscore + 1).toStdString();
    info.encoding = "UTF-8";
    info.callback = &ReadSoundCatalogue;
    info.paths.push_back(QFile::encodeName(LocaleFolder()).toStdString());
    for (const char* domain : {"default", "languagecodes", "update"})
        info.domains.emplace_back(domain);
    try {
        c.locale = std::locale(std::locale::classic(),
                               boost::locale::gnu_gettext::create_messages_facet<char>(info));
    } catch (const std::exception&) {
        // A damaged catalogue: the ids are shown, as without one.
    }
}

// Qt's own texts (the buttons of its dialogs) in the same language; "qtbase_de_DE"
// falls back to "qtbase_de" as Qt looks it up.
void loadQtTranslation(const QString& code)
{
    static QTranslator translator;
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::removeTranslator(&translator);
    if (isPlainCode(code) && translator.load(u"qtbase_"_s + code.section(u'.', 0, 0).section(u'@', 0, 0),
                                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}

Catalogues& started()
{
    Catalogues& c = catalogues();
    if (!c.started) {
        c.started = true;
        c.language = EnvironmentLanguage();
        load(c);
    }
    return c;
}

} // namespace

QString Translate(const QString& id)
{
    return TranslateInDomain(u"default"_s, id);
}

QString TranslateInDomain(const QString& domain, const QString& id)
{
    // The empty id is the catalogue's header entry in gettext, no text.
    if (id.isEmpty())
        return id;
    const Catalogues& c = started();
    try {
        return QString::fromStdString(
            boost::locale::translate(id.toStdString()).str(c.locale, domain.toStdString()));
    } catch (const std::exception&) {
        // A catalogue damaged where only the lookup finds it: the id, as without one.
        return id;
    }
}

QString TranslatePlural(const QString& singularId, const QString& pluralId, qint64 n)
{
    const Catalogues& c = started();
    // A negative count takes the form of its size; one past int's range that of many.
    const int count = int(std::min<qint64>(n < 0 ? -n : n, std::numeric_limits<int>::max()));
    try {
        return QString::fromStdString(
            boost::locale::translate(singularId.toStdString(), pluralId.toStdString(), count)
                .str(c.locale, "default"));
    } catch (const std::exception&) {
        return count == 1 ? singularId : pluralId;
    }
}

namespace {

// Numbers and dates in the language's own format.
QLocale LocaleOf(const QString& code)
{
    return isPlainCode(code) ? QLocale(code.section(u'.', 0, 0).section(u'@', 0, 0)) : QLocale::c();
}

} // namespace

void SwitchLanguage(const QString& code)
{
    Catalogues& c = catalogues();
    c.started = true;
    c.language = code;
    load(c);
    loadQtTranslation(code);
    QLocale::setDefault(LocaleOf(code));
}

TLanguageScope::TLanguageScope(const QString& code) : m_previous(started().language)
{
    Catalogues& c = catalogues();
    c.language = code;
    load(c);
    QLocale::setDefault(LocaleOf(code));
}

TLanguageScope::~TLanguageScope()
{
    Catalogues& c = catalogues();
    c.language = m_previous;
    load(c);
    QLocale::setDefault(m_previousLocale);
}

QString StartLanguage(const QString& configured)
{
    if (!configured.isEmpty())
        return configured;
    QString environment = EnvironmentLanguage();
    const QStringList served = LanguagesOfDomain(u"default"_s);
    const QString code = environment.toLower();
    if (served.contains(code) || served.contains(code.left(code.indexOf(u'_'))))
        return environment;
    return u"en"_s;
}

QString CurrentLanguage()
{
    return started().language;
}

QStringList LanguagesOfDomain(const QString& domain)
{
    QStringList codes;
    const QDir folder(LocaleFolder());
    const QStringList entries = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString& entry : entries) {
        const QString code = entry.toLower();
        if (!codes.contains(code) &&
            QFileInfo::exists(folder.filePath(entry + u"/LC_MESSAGES/"_s + domain + u".mo"_s)))
            codes.append(code);
    }
    return codes;
}

QString LanguageIdToCode(int languageId)
{
    static const QHash<int, QString> codes = {
        {1029, u"cs_CZ"_s}, {1030, u"da_DK"_s}, {1031, u"de_DE"_s}, {1032, u"el_GR"_s}, {1033, u"en_US"_s},
        {1034, u"es_ES"_s}, {1035, u"fi_FI"_s}, {1036, u"fr_FR"_s}, {1038, u"hu_HU"_s}, {1040, u"it_IT"_s},
        {1041, u"ja_JP"_s}, {1043, u"nl_NL"_s}, {1044, u"nb_NO"_s}, {1045, u"pl_PL"_s}, {1046, u"pt_BR"_s},
        {1049, u"ru_RU"_s}, {1050, u"hr_HR"_s}, {1051, u"sk_SK"_s}, {1053, u"sv_SE"_s}, {1055, u"tr_TR"_s},
        {1060, u"sl_SI"_s}, {2055, u"de_CH"_s}, {2057, u"en_GB"_s}, {2060, u"fr_BE"_s}, {2064, u"it_CH"_s},
        {2067, u"nl_BE"_s}, {2070, u"pt_PT"_s}, {3079, u"de_AT"_s}, {3081, u"en_AU"_s}, {3082, u"es_ES"_s},
        {3084, u"fr_CA"_s}, {4103, u"de_LU"_s}, {4105, u"en_CA"_s}, {4108, u"fr_CH"_s}, {5127, u"de_LI"_s},
        {6153, u"en_IE"_s},
    };
    return codes.value(languageId, u"C"_s);
}

QString EnvironmentLanguage()
{
    const QString lang = qEnvironmentVariable("LANG");
    if (!lang.isEmpty())
        return lang.section(u'.', 0, 0);
    const QLocale locale = QLocale::system();
    if (locale.language() != QLocale::C && locale.territory() != QLocale::AnyTerritory) {
        QString language = QLocale::languageToCode(locale.language());
        if (language == u"no")
            language = u"nb"_s;
        return language + u'_' + QLocale::territoryToCode(locale.territory());
    }
#ifdef Q_OS_WIN
    return LanguageIdToCode(LANGIDFROMLCID(GetThreadLocale()));
#else
    return u"C"_s;
#endif
}

QString LocaleFolder()
{
    const Catalogues& c = catalogues();
    if (!c.folder.isEmpty())
        return c.folder;
    return ProgramDataFolder() + u"/locale"_s;
}

void SetLocaleFolder(const QString& folder)
{
    Catalogues& c = catalogues();
    c.folder = folder;
    if (c.started)
        load(c);
}

} // namespace sv
