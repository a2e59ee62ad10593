/*
 * Tests of the translation layer: switching the display language, looking up message ids in the
 * default and named domains, plural forms, locale formats, help page choice, scanning the locale
 * folder for catalogues, and picking the start language from LANG and the settings. The fixture
 * points the locale folder at the staged catalogues before each test. Afterwards it clears the
 * folder and switches to "C", so no test's language reaches the next. The TranslationStart tests
 * use no fixture: they set the folder or LANG themselves and put LANG back when done.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "QtPrinters.h"
#include "TestPaths.h"
#include "i18n/HelpPage.h"
#include "i18n/Translation.h"
#include "support/ProgramInfo.h"

using namespace Qt::StringLiterals;
using namespace sv;

namespace {

// Every TEST_F below runs between SetUp and TearDown, so each one starts against the staged
// catalogues and ends with ids left untranslated.
class Translation : public ::testing::Test
{
protected:
    void SetUp() override { SetLocaleFolder(sv::test::stageDir() + u"/locale"_s); }
    void TearDown() override
    {
        // The folder is cleared before the switch to "C", so the last switch finds no catalogue to
        // load.
        SetLocaleFolder(QString());
        SwitchLanguage(u"C"_s);
    }
};

} // namespace

TEST_F(Translation, LanguagesFallbackAndUnknownIds)
{
    // Each case gives the code passed to SwitchLanguage, the id looked up, and the expected text.
    // CurrentLanguage must give the code back as written, even with an encoding and modifier as in
    // "de_DE.UTF-8@euro", while the lookup still reaches the German catalogue.
    const struct
    {
        QString code;
        QString id;
        QString text;
    } cases[] = {
        {u"de"_s, u"@Abbrechen@"_s, u"Abbrechen"_s},
        {u"de_DE"_s, u"@Abbrechen@"_s, u"Abbrechen"_s}, // through the two-letter catalogue
        {u"de_DE.UTF-8@euro"_s, u"@Abbrechen@"_s, u"Abbrechen"_s},
        {u"en"_s, u"@Abbrechen@"_s, u"Cancel"_s},
        {u"en_GB"_s, u"@Schließen@"_s, u"Close"_s},
        {u"de"_s, u"@Gibt es nicht@"_s, u"@Gibt es nicht@"_s},
        {u"de"_s, QString(), QString()}, // not the catalogue's header
        {u"xx_YY"_s, u"@Abbrechen@"_s, u"@Abbrechen@"_s},
        {u"../de"_s, u"@Abbrechen@"_s, u"@Abbrechen@"_s}, // a code is no path
        {u""_s, u"@Abbrechen@"_s, u"@Abbrechen@"_s},
    };
    // An unknown id, an empty id, an unknown language, a code with a path step and an empty code
    // each give the id back unchanged rather than an empty text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString() + ' ' + c.id.toStdString());
        SwitchLanguage(c.code);
        // The stored code is the one given, not a resolved or shortened form such as "de".
        EXPECT_EQ(CurrentLanguage(), c.code);
        EXPECT_EQ(Translate(c.id), c.text);
    }
}

// Numbers, day and month names follow the display language, not the machine's locale.
TEST_F(Translation, FormatsFollowTheLanguage)
{
    // 13 December 2026 is a Sunday; 1234.5 with one decimal checks both separators. French groups
    // with a narrow no-break space (U+202F) and Swedish with a no-break space (U+00A0). "C" and an
    // unknown code both give English names and no grouping.
    const struct
    {
        QString code;
        QString date;
        QString number;
    } cases[] = {
        {u"de_DE.UTF-8"_s, u"Sonntag, 13. Dezember"_s, u"1.234,5"_s},
        {u"en"_s, u"Sunday, 13. December"_s, u"1,234.5"_s},
        {u"fr"_s, u"dimanche, 13. décembre"_s, u"1\u202f234,5"_s},
        {u"nl"_s, u"zondag, 13. december"_s, u"1.234,5"_s},
        {u"it"_s, u"domenica, 13. dicembre"_s, u"1.234,5"_s},
        {u"sv"_s, u"söndag, 13. december"_s, u"1\u00a0234,5"_s},
        {u"da"_s, u"søndag, 13. december"_s, u"1.234,5"_s},
        {u"C"_s, u"Sunday, 13. December"_s, u"1234.5"_s},
        {u"xx_YY"_s, u"Sunday, 13. December"_s, u"1234.5"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        SwitchLanguage(c.code);
        // QLocale() is the default locale, so these results hold only if SwitchLanguage sets it;
        // the fixed format string leaves only the names to vary.
        EXPECT_EQ(QLocale().toString(QDate(2026, 12, 13), u"dddd, d. MMMM"_s), c.date);
        EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), c.number);
    }
}

// German help in help/, the other languages' in help/<language>/, English where a
// language has none of its own.
TEST_F(Translation, HelpPageInTheDisplayLanguage)
{
    // A throwaway program folder with German help in help/, English in help/en/ and Italian in
    // help/it/. The files are created empty, because only which of them exist matters to these
    // cases.
    QTemporaryDir program;
    for (const QString& page : {u"help/index.html"_s, u"help/en/index.html"_s, u"help/it/index.html"_s}) {
        // section(u'/', 0, -2) drops the file name, e.g. "help/en/index.html" gives "help/en", the
        // folder that must exist before the file is opened.
        QDir().mkpath(program.filePath(page.section(u'/', 0, -2)));
        QFile file(program.filePath(page));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Region and encoding do not change the folder (de_AT.UTF-8 finds the German help). French,
    // "C" and the path-like "../it" all end up with English, never help/it.
    const struct
    {
        QString code;
        QString page;
    } cases[] = {
        {u"de"_s, u"help/index.html"_s},       {u"de_AT.UTF-8"_s, u"help/index.html"_s},
        {u"en_GB"_s, u"help/en/index.html"_s}, {u"it"_s, u"help/it/index.html"_s},
        {u"fr"_s, u"help/en/index.html"_s},    {u"C"_s, u"help/en/index.html"_s},
        {u"../it"_s, u"help/en/index.html"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        SwitchLanguage(c.code);
        EXPECT_EQ(HelpPage(program.path(), u"index.html"_s), program.filePath(c.page));
    }
}

// Each domain is its own catalogue: "en" translates in languagecodes but not in the default
// domain, and an unknown domain leaves the id unchanged.
TEST_F(Translation, Domains)
{
    SwitchLanguage(u"de_DE"_s);
    EXPECT_EQ(TranslateInDomain(u"languagecodes"_s, u"en"_s), u"Englisch"_s);
    EXPECT_EQ(Translate(u"en"_s), u"en"_s);
    EXPECT_EQ(TranslateInDomain(u"nosuchdomain"_s, u"@Abbrechen@"_s), u"@Abbrechen@"_s);
    SwitchLanguage(u"en"_s);
    EXPECT_EQ(TranslateInDomain(u"languagecodes"_s, u"de"_s), u"German"_s);
    EXPECT_EQ(TranslateInDomain(u"update"_s, u"Nach Updates suchen"_s), u"Check for updates"_s);
}

// One and many take the catalogue's forms; without an entry the ids stand in, the
// singular one for one.
TEST_F(Translation, PluralFormsByCount)
{
    // In English, 1 and -1 take the singular and 0 and 2 the plural; German gives "%1 Fehler" for
    // both. Both ids are the same text here, so any difference can only come from the catalogue.
    const struct
    {
        QString code;
        qint64 count;
        QString text;
    } cases[] = {
        {u"en"_s, 1, u"%1 fault"_s},  {u"en"_s, 2, u"%1 faults"_s}, {u"en"_s, 0, u"%1 faults"_s},
        {u"en"_s, -1, u"%1 fault"_s}, {u"de"_s, 1, u"%1 Fehler"_s}, {u"de"_s, 4, u"%1 Fehler"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString() + ' ' + std::to_string(c.count));
        SwitchLanguage(c.code);
        EXPECT_EQ(TranslatePlural(u"{%1 Fehler}"_s, u"{%1 Fehler}"_s, c.count), c.text);
    }
    SwitchLanguage(u"en"_s);
    // Without a catalogue entry the singular id is returned for 1 and the plural id for 3, braces
    // included.
    EXPECT_EQ(TranslatePlural(u"{%1 Pferd}"_s, u"{%1 Pferde}"_s, 1), u"{%1 Pferd}"_s);
    EXPECT_EQ(TranslatePlural(u"{%1 Pferd}"_s, u"{%1 Pferde}"_s, 3), u"{%1 Pferde}"_s);
}

// A language counts for a domain when its folder holds LC_MESSAGES/<domain>.mo; the staged folder
// must offer at least de and en for the default domain.
TEST_F(Translation, LanguagesOfDomainScansTheLocaleFolder)
{
    const QStringList staged = LanguagesOfDomain(u"default"_s);
    EXPECT_TRUE(staged.contains(u"de"_s));
    EXPECT_TRUE(staged.contains(u"en"_s));

    QTemporaryDir dir;
    // The staged German catalogue is copied under other names to build a locale folder whose
    // contents the test controls.
    const QString mo = sv::test::stageDir() + u"/locale/de/LC_MESSAGES/default.mo"_s;
    // xx gets no LC_MESSAGES, so it is the language of no domain. en holds only update.mo, so it
    // is listed for update and not for default.
    for (const QString& folder : {u"DE_AT/LC_MESSAGES"_s, u"en/LC_MESSAGES"_s, u"xx"_s})
        ASSERT_TRUE(QDir(dir.path()).mkpath(folder));
    ASSERT_TRUE(QFile::copy(mo, dir.filePath(u"DE_AT/LC_MESSAGES/default.mo"_s)));
    ASSERT_TRUE(QFile::copy(mo, dir.filePath(u"en/LC_MESSAGES/update.mo"_s)));
    SetLocaleFolder(dir.path());
    // The folder DE_AT is reported lower-cased as de_at.
    EXPECT_EQ(LanguagesOfDomain(u"default"_s), QStringList{u"de_at"_s});
    EXPECT_EQ(LanguagesOfDomain(u"update"_s), QStringList{u"en"_s});
    // Catalogues follow the folder at once.
    SwitchLanguage(u"DE_AT"_s);
    EXPECT_EQ(Translate(u"@Abbrechen@"_s), u"Abbrechen"_s);
    // Moving the folder to one without catalogues makes the same id untranslated with no new
    // SwitchLanguage call.
    SetLocaleFolder(dir.filePath(u"xx"_s));
    EXPECT_EQ(Translate(u"@Abbrechen@"_s), u"@Abbrechen@"_s);
}

TEST_F(Translation, DamagedCatalogueLeavesTheIds)
{
    // Catalogues that load, but whose lookup threw or read outside the file (found by the
    // fuzz target).
    for (const QString& name : {u"lookup-throws.mo"_s, u"key-outside-file.mo"_s}) {
        // Each file is copied as the default catalogue of the made-up language xx. Every id must
        // come back unchanged, and a plural for 2 must give the plural id.
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkpath(u"xx/LC_MESSAGES"_s));
        ASSERT_TRUE(QFile::copy(sv::test::sourceDir() + u"/fuzz/corpus/mo/"_s + name,
                                dir.filePath(u"xx/LC_MESSAGES/default.mo"_s)));
        SetLocaleFolder(dir.path());
        SwitchLanguage(u"xx"_s);
        for (const QString& id : {u"@Einstellungen@"_s, u"{Ergebnis}"_s, u"x"_s})
            EXPECT_EQ(Translate(id), id);
        EXPECT_EQ(TranslatePlural(u"@%d Starter@"_s, u"@%d Starter (n)@"_s, 2), u"@%d Starter (n)@"_s);
    }
}

// Without a language in the settings, a start on a machine whose language we ship no
// catalogue for speaks English instead of showing ids; a configured one stays as set.
TEST_F(Translation, StartLanguageNeverLeavesIdsOnScreen)
{
    // LANG is saved and restored around the cases, so later tests see the machine's value.
    const QByteArray saved = qgetenv("LANG");
    // With no configured language, de_DE.UTF-8 gives de_DE and de_AT stays de_AT, while C,
    // C.UTF-8, POSIX and fi_FI.UTF-8 all give en. A configured language is returned as set, even
    // fi and even when LANG names another language.
    const struct
    {
        const char* lang;
        QString configured;
        QString language;
    } cases[] = {
        {"de_DE.UTF-8", {}, u"de_DE"_s}, {"de_AT", {}, u"de_AT"_s},
        {"en_GB.UTF-8", {}, u"en_GB"_s}, {"C", {}, u"en"_s},
        {"C.UTF-8", {}, u"en"_s},        {"POSIX", {}, u"en"_s},
        {"fi_FI.UTF-8", {}, u"en"_s},    {"C", u"de"_s, u"de"_s},
        {"de_DE", u"fi"_s, u"fi"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        qputenv("LANG", c.lang);
        EXPECT_EQ(StartLanguage(c.configured), c.language);
    }
    qputenv("LANG", saved);
}

// Qt's own dialog buttons follow the language of the display.
TEST_F(Translation, QtTextsFollowTheLanguage)
{
    // Switching the language must also install Qt's own translations, checked through the
    // QPlatformTheme context.
    SwitchLanguage(u"de_DE"_s);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Abbrechen"_s);
    SwitchLanguage(u"en"_s);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Cancel"_s);
}

// With an empty folder set, LocaleFolder falls back to locale under ProgramDataFolder.
TEST(TranslationStart, LocaleFolderIsInTheProgramsDataFolder)
{
    SetLocaleFolder(QString());
    EXPECT_EQ(LocaleFolder(), ProgramDataFolder() + u"/locale"_s);
}

TEST(TranslationStart, EnvironmentLanguage)
{
    // EnvironmentLanguage keeps the region and drops the encoding, so C.UTF-8 becomes "C".
    // StartLanguage, by contrast, turns it into en.
    const QByteArray saved = qgetenv("LANG");
    for (const auto& [lang, code] : {std::pair{"de_DE.UTF-8", u"de_DE"_s}, std::pair{"fr_CH", u"fr_CH"_s},
                                     std::pair{"C.UTF-8", u"C"_s}}) {
        qputenv("LANG", lang);
        EXPECT_EQ(EnvironmentLanguage(), code) << lang;
    }
    qputenv("LANG", saved);

    // Numeric ids map to codes with a region; an id with no mapping, here 0x7FFF, gives "C".
    EXPECT_EQ(LanguageIdToCode(1031), u"de_DE"_s);
    EXPECT_EQ(LanguageIdToCode(1033), u"en_US"_s);
    EXPECT_EQ(LanguageIdToCode(2057), u"en_GB"_s);
    EXPECT_EQ(LanguageIdToCode(0x7FFF), u"C"_s);
}
