/*
 * Reads every .po file under locale/<language>/<domain>/ with a small line reader into Entry
 * records, grouped by language, domain and id and parsed once for the whole run. German is the
 * reference: each test walks the German entries, or each language's entries, and compares them
 * with the other side, collecting faults into one message. The glossary, a tab-separated table
 * read by readGlossary, adds the words a language may share with German and the terms display
 * texts must use. Two tests look outside the catalogues: msgfmt --check compiles each file, and
 * sviewer.qrc must list a flag per language.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include "QtPrinters.h"
#include "TestPaths.h"

using namespace Qt::StringLiterals;

// Checks of the catalogue sources in locale/: every language has every id of the German
// catalogues (the key language) translated, keeps the placeholders, leaks no id marker,
// uses the glossary's terms and the plural rule of its language.

namespace {

// One PO message. texts holds a single string for a singular message, or one per plural form in
// the order the msgstr lines appear. file is filled in by catalogues(), not by readPo.
struct Entry
{
    QString id;
    QString pluralId;
    QStringList texts; // msgstr, or msgstr[0], msgstr[1], ...
    bool fuzzy = false;
    QString file; // language/domain/file.po
};

struct Catalogue
{
    // The msgstr of the entry with an empty msgid.
    QString header;
    QList<Entry> entries;
};

// language -> domain -> id -> entry
using Catalogues = QMap<QString, QMap<QString, QMap<QString, Entry>>>;

// Takes the text after the first quote and drops the last character of the line, the closing
// quote. \n and \t become newline and tab, and any other escaped character stands for itself. For
// example, "a\"b\\" gives a"b\. A lone trailing backslash is kept.
QString unquote(QStringView line)
{
    const QStringView quoted = line.mid(line.indexOf(u'"') + 1).chopped(1);
    QString text;
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        QChar c = quoted.at(i);
        if (c == u'\\' && i + 1 < quoted.size()) {
            c = quoted.at(++i);
            c = c == u'n' ? QChar(u'\n') : c == u't' ? QChar(u'\t') : c;
        }
        text += c;
    }
    return text;
}

// A reader for the subset of the PO format our catalogues use: comments, flags,
// msgid, msgid_plural, msgstr and msgstr[n], each possibly continued on further lines.
Catalogue readPo(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty catalogue: no header and no entries.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    Catalogue catalogue;
    Entry entry;
    // The string that continuation lines append to. It is null until a keyword line, so stray
    // quoted lines before any keyword are dropped.
    QString* field = nullptr;
    bool hasEntry = false;
    // Stores the pending entry, as the header when its id is empty, and resets for the next one.
    // It is called at flag lines, blank lines, a second msgid and the end of the file.
    const auto finish = [&] {
        if (hasEntry) {
            if (entry.id.isEmpty())
                catalogue.header = entry.texts.value(0);
            else
                catalogue.entries.append(entry);
        }
        entry = Entry();
        field = nullptr;
        hasEntry = false;
    };
    static const QRegularExpression keyword(uR"(^(msgid|msgid_plural|msgstr(\[\d+\])?)\s+")"_s);
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString& line : lines) {
        // A flag line opens a new entry, so the flags must stand before its msgid, as gettext
        // writes them; finishing first keeps them off the previous entry. Other # comments match
        // no branch and are skipped.
        if (line.startsWith(u"#,")) {
            finish();
            entry.fuzzy = line.contains(u"fuzzy");
        } else if (const QRegularExpressionMatch m = keyword.match(line); m.hasMatch()) {
            const QString key = m.captured(1);
            if (key == u"msgid") {
                // A msgid without a blank line before it still closes the previous entry.
                if (hasEntry)
                    finish();
                hasEntry = true;
                field = &entry.id;
            } else if (key == u"msgid_plural") {
                field = &entry.pluralId;
            } else {
                // The [n] index is not read: forms are stored in file order.
                entry.texts.append(QString());
                field = &entry.texts.last();
            }
            *field = unquote(line);
        } else if (line.startsWith(u'"') && field) {
            *field += unquote(line);
        } else if (line.trimmed().isEmpty()) {
            // Whitespace-only lines also end an entry.
            finish();
        }
    }
    // Keeps the last entry when the file has no trailing blank line.
    finish();
    return catalogue;
}

QString localeDir()
{
    return sv::test::sourceDir() + u"/locale"_s;
}

// Languages are the folders of locale/ that hold the domain "default".
QStringList languages()
{
    QStringList codes;
    const QDir dir(localeDir());
    // Sorted by name, so the order of the languages, and of the faults, is stable.
    for (const QString& code : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (QDir(dir.filePath(code + u"/default"_s)).exists())
            codes.append(code);
    return codes;
}

QStringList poFiles(const QString& language)
{
    QStringList files;
    const QDir dir(localeDir() + u'/' + language);
    // The paths come back relative to locale/, as "fr/default/x.po", with domains and files sorted
    // by name.
    for (const QString& domain : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        for (const QString& name : QDir(dir.filePath(domain)).entryList({u"*.po"_s}, QDir::Files, QDir::Name))
            files.append(language + u'/' + domain + u'/' + name);
    return files;
}

const Catalogues& catalogues()
{
    // Static, so the files are parsed once per test process and shared by all tests. The domain is
    // the second path section, e.g. "default" in "fr/default/x.po". insert replaces, so an id that
    // occurs twice within one domain keeps the later entry. The entry is taken by value so that
    // its file can be set.
    static const Catalogues all = [] {
        Catalogues c;
        for (const QString& language : languages())
            for (const QString& file : poFiles(language))
                for (Entry entry : readPo(localeDir() + u'/' + file).entries) {
                    entry.file = file;
                    c[language][file.section(u'/', 1, 1)].insert(entry.id, entry);
                }
        return c;
    }();
    return all;
}

// Each language's rule, as gettext writes it; a new language needs its line here.
const QHash<QString, QString> PluralForms = {
    {u"de"_s, u"nplurals=2; plural=(n != 1);"_s}, {u"en"_s, u"nplurals=2; plural=(n != 1);"_s},
    {u"fr"_s, u"nplurals=2; plural=(n > 1);"_s},  {u"nl"_s, u"nplurals=2; plural=(n != 1);"_s},
    {u"it"_s, u"nplurals=2; plural=(n != 1);"_s}, {u"sv"_s, u"nplurals=2; plural=(n != 1);"_s},
    {u"da"_s, u"nplurals=2; plural=(n != 1);"_s},
};

// A language without a PluralForms line gets 0 here, so each of its plural entries counts as
// untranslated.
int pluralCount(const QString& language)
{
    static const QRegularExpression count(u"nplurals=(\\d+)"_s);
    return count.match(PluralForms.value(language)).captured(1).toInt();
}

// printf placeholders ("%s", "%.2f", "%1$s") and Qt's ("%1"), in the order they stand.
QStringList placeholders(const QString& text)
{
    // Alternatives are tried left to right, so "%1$s" is taken whole by the printf part, with "1$"
    // captured, rather than as "%1". "%%" matches neither part.
    static const QRegularExpression pattern(u"%(\\d+\\$)?[-+ #0]*\\d*(\\.\\d+)?[sdiufgexc]|%\\d+"_s);
    QStringList found;
    for (const QRegularExpressionMatch& m : pattern.globalMatch(text))
        found.append(m.captured());
    return found;
}

QString withoutPlaceholders(QString text)
{
    // Each placeholder becomes a space, so letters on either side do not join into one word; for
    // example, "Runde%1x" gives "Runde x".
    for (const QString& p : placeholders(text))
        text.replace(p, u" "_s);
    return text;
}

// The words of a text, in small letters: runs of letters.
QStringList words(const QString& text)
{
    // Digits and punctuation split words: "Nr.2 Stech-Zeit" gives nr, stech, zeit.
    static const QRegularExpression letters(u"\\p{L}+"_s);
    QStringList found;
    for (const QRegularExpressionMatch& m : letters.globalMatch(withoutPlaceholders(text)))
        found.append(m.captured().toLower());
    return found;
}

struct Glossary
{
    QStringList languages;
    // One line per term: the forms per language, the first the preferred one.
    QList<QHash<QString, QStringList>> terms;
};

// A missing file gives an empty glossary. The first line not starting with # is the header, whose
// cells after the first are language codes. Each further row holds the term name in column 0 and
// |-separated forms per language. For example, with the header "term\tde\ten", the row
// "R\tUmlauf|Runde\tround" gives de = [Umlauf, Runde], en = [round] and term = [R]. Cells beyond
// the header's columns are ignored.
Glossary readGlossary()
{
    Glossary glossary;
    QFile file(localeDir() + u"/glossary.tsv"_s);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return glossary;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        if (line.startsWith(u'#'))
            continue;
        const QStringList cells = line.split(u'\t');
        // Blank lines were dropped by SkipEmptyParts, so the header is the first real row.
        if (glossary.languages.isEmpty()) {
            glossary.languages = cells.mid(1);
            continue;
        }
        QHash<QString, QStringList> term;
        for (qsizetype i = 1; i < cells.size() && i <= glossary.languages.size(); ++i) {
            QStringList forms;
            for (const QString& form : cells.at(i).split(u'|'))
                forms.append(form.trimmed());
            term.insert(glossary.languages.at(i - 1), forms);
        }
        term.insert(u"term"_s, {cells.value(0)});
        glossary.terms.append(term);
    }
    return glossary;
}

// The words a language writes as German does, by the glossary.
QSet<QString> sameAsGerman(const Glossary& glossary, const QString& language)
{
    // Forms are compared in word form: lowercase letter runs joined by spaces, e.g. German
    // "Stech-Zeit" and "stech zeit" both become "stech zeit". A language form that meets a German
    // form of the same term goes into the set in that normalized shape.
    QSet<QString> same;
    for (const auto& term : glossary.terms) {
        QSet<QString> german;
        for (const QString& form : term.value(u"de"_s))
            german.insert(words(form).join(u' '));
        for (const QString& form : term.value(language))
            if (german.contains(words(form).join(u' ')))
                same.insert(words(form).join(u' '));
    }
    return same;
}

QString where(const QString& language, const Entry& entry)
{
    return language + u' ' + entry.file + u' ' + entry.id;
}

} // namespace

// poFiles gives "de/…" paths, and removing three characters leaves "default/x.po". Each language
// loses its own "<code>/" the same way, so the file lists compare directly. German is in the loop
// too, which checks its own entries for gaps.
TEST(Catalogues, EveryLanguageMirrorsGermanAndTranslatesEveryId)
{
    const Catalogues& all = catalogues();
    ASSERT_TRUE(all.contains(u"de"_s));
    QStringList germanFiles = poFiles(u"de"_s);
    for (QString& file : germanFiles)
        file.remove(0, 3);
    for (const QString& language : languages()) {
        SCOPED_TRACE(language.toStdString());
        QStringList files = poFiles(language);
        for (QString& file : files)
            file.remove(0, language.size() + 1);
        EXPECT_EQ(files, germanFiles);

        QStringList faults;
        const int forms = pluralCount(language);
        const auto germanDomains = all.value(u"de"_s);
        for (const auto& [domain, german] : germanDomains.asKeyValueRange()) {
            const auto translated = all.value(language).value(domain);
            for (const Entry& key : german) {
                // Goes through the German ids first, which finds missing and untranslated ones,
                // then through the translated ids, which finds extra ones.
                if (!translated.contains(key.id)) {
                    faults.append(u"missing: "_s + language + u'/' + domain + u' ' + key.id);
                    continue;
                }
                const Entry& entry = translated[key.id];
                // A singular message needs exactly one msgstr and a plural one as many as the
                // language's rule gives, e.g. 2 for fr. An empty form, a fuzzy flag or a
                // msgid_plural unlike the German one count as untranslated too.
                const qsizetype expected = entry.pluralId.isEmpty() ? 1 : forms;
                if (entry.fuzzy || entry.texts.size() != expected || entry.texts.contains(QString()) ||
                    entry.pluralId != key.pluralId)
                    faults.append(u"untranslated: "_s + where(language, entry));
            }
            for (const Entry& entry : translated)
                if (!german.contains(entry.id))
                    faults.append(u"not in German: "_s + where(language, entry));
        }
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}

TEST(Catalogues, HeadersNameTheLanguageAndItsPluralRule)
{
    for (const QString& language : languages()) {
        // ASSERT ends the whole test at the first language without a known rule, since the header
        // checks below would mean nothing for it.
        ASSERT_TRUE(PluralForms.contains(language)) << "no plural rule known for " << language.toStdString();
        for (const QString& file : poFiles(language)) {
            SCOPED_TRACE(file.toStdString());
            const QString header = readPo(localeDir() + u'/' + file).header;
            // The trailing newline, unquoted from the PO "\n", pins the exact value: "Language:
            // de\n" does not pass for a header saying "Language: de_AT\n".
            EXPECT_TRUE(header.contains(u"Language: "_s + language + u'\n'));
            EXPECT_TRUE(header.contains(u"Content-Type: text/plain; charset=UTF-8\n"_s));
            EXPECT_TRUE(header.contains(u"Plural-Forms: "_s + PluralForms.value(language) + u'\n'));
        }
    }
}

// A translation fills the placeholders of the German text: the same printf ones in the
// same order (or numbered "%1$s" where the language needs another order), the same Qt
// ones ("%1") in any order. It shows no id marker.
TEST(Catalogues, TranslationsKeepPlaceholdersAndLeakNoMarkers)
{
    // German takes part in the marker check but skips the placeholder comparison.
    const Catalogues& all = catalogues();
    QStringList faults;
    for (const auto& [language, domains] : all.asKeyValueRange())
        for (const auto& [domain, entries] : domains.asKeyValueRange())
            for (const Entry& entry : entries) {
                // An id German lacks yields an empty Entry, so no placeholders are expected for
                // it.
                const Entry german = all.value(u"de"_s).value(domain).value(entry.id);
                for (qsizetype form = 0; form < entry.texts.size(); ++form) {
                    const QString& text = entry.texts.at(form);
                    // A leading or trailing @ or any brace marks an id shape, so no translation
                    // may hold braces at all.
                    if (text.startsWith(u'@') || text.endsWith(u'@') || text.contains(u'{') ||
                        text.contains(u'}'))
                        faults.append(u"marker: "_s + where(language, entry) + u" -> "_s + text);
                    if (language == u"de")
                        continue;
                    const QStringList expected =
                        placeholders(german.texts.value(form, german.texts.value(0)));
                    QStringList found = placeholders(text);
                    // Qt placeholders are compared as sorted lists, so "%2 von %1" and "%1 von %2"
                    // agree.
                    QStringList qt = found.filter(QRegularExpression(u"^%\\d+$"_s));
                    QStringList qtExpected = expected.filter(QRegularExpression(u"^%\\d+$"_s));
                    qt.sort();
                    qtExpected.sort();
                    QStringList printf;
                    // Each printf placeholder becomes "<spec>#<argument>". A numbered one takes
                    // its number, so "%2$d" gives "%d#2". An unnumbered one takes its position
                    // among the printf ones before it. For example, German "%s hat %d" gives
                    // [%s#1, %d#2]. "%2$d … %1$s" matches it after sorting, while "%d … %s" gives
                    // [%d#1, %s#2] and fails.
                    for (const QString& p : found) {
                        static const QRegularExpression numbered(u"^%(\\d+)\\$(.*)$"_s);
                        if (const QRegularExpressionMatch m = numbered.match(p); m.hasMatch())
                            printf.append(u"%"_s + m.captured(2) + u'#' + m.captured(1));
                        else if (!qt.contains(p))
                            printf.append(p + u'#' + QString::number(printf.size() + 1));
                    }
                    printf.sort(); // by the argument each one takes, numbered or in turn
                    QStringList printfExpected;
                    for (const QString& p : expected)
                        if (!qtExpected.contains(p))
                            printfExpected.append(p + u'#' + QString::number(printfExpected.size() + 1));
                    printfExpected.sort();
                    if (qt != qtExpected || printf != printfExpected)
                        faults.append(u"placeholders: "_s + where(language, entry) + u" -> "_s + text);
                }
            }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// A translation that equals the German text is a text someone forgot to translate,
// unless the glossary says that each of its words is the same in both languages.
TEST(Catalogues, NoTranslationCopiesTheGermanText)
{
    // A copied text adds one fault for each of its words outside the glossary's shared set, so one
    // text can be listed several times. A text without letters, such as "%1", never counts.
    const Glossary glossary = readGlossary();
    const Catalogues& all = catalogues();
    QStringList faults;
    for (const QString& language : languages()) {
        if (language == u"de")
            continue;
        const QSet<QString> same = sameAsGerman(glossary, language);
        const auto domains = all.value(language);
        for (const auto& [domain, entries] : domains.asKeyValueRange())
            for (const Entry& entry : entries) {
                const Entry german = all.value(u"de"_s).value(domain).value(entry.id);
                for (qsizetype form = 0; form < entry.texts.size(); ++form) {
                    const QString& text = entry.texts.at(form);
                    // Compared form by form. A form German lacks is compared with an empty string,
                    // so only an empty translation would equal it.
                    if (text != german.texts.value(form))
                        continue;
                    for (const QString& word : words(text))
                        if (!same.contains(word))
                            faults.append(where(language, entry) + u" -> "_s + text);
                }
            }
    }
    EXPECT_TRUE(faults.isEmpty()) << "translations equal to the German text:\n"
                                  << faults.join(u'\n').toStdString();
}

// A results-display text whose German wording holds a glossary term as a word uses the
// glossary's term in every language (any of its forms).
TEST(Catalogues, DisplayTextsUseTheGlossaryTerms)
{
    const Glossary glossary = readGlossary();
    // Without terms the test could not fail, so an empty or missing glossary stops it here.
    ASSERT_FALSE(glossary.terms.isEmpty()) << "no glossary";
    for (const QString& language : languages())
        EXPECT_TRUE(glossary.languages.contains(language))
            << "glossary has no column " << language.toStdString();

    const Catalogues& all = catalogues();
    QStringList faults;
    for (const auto& term : glossary.terms) {
        QList<QRegularExpression> german;
        for (const QString& form : term.value(u"de"_s))
            german.append(QRegularExpression(u"(?<!\\w)"_s + QRegularExpression::escape(form) + u"(?!\\w)"_s,
                                             QRegularExpression::CaseInsensitiveOption |
                                                 QRegularExpression::UseUnicodePropertiesOption));
        const auto germanDomains = all.value(u"de"_s);
        for (const auto& [domain, entries] : germanDomains.asKeyValueRange())
            for (const Entry& key : entries) {
                // Only ids in the brace form are checked.
                if (!key.id.startsWith(u'{'))
                    continue;
                const QString germanText = withoutPlaceholders(key.texts.value(0));
                const bool holdsTerm =
                    std::any_of(german.begin(), german.end(), [&](const QRegularExpression& form) {
                        return form.match(germanText).hasMatch();
                    });
                if (!holdsTerm)
                    continue;
                for (const QString& language : languages()) {
                    const auto translated = all.value(language).value(domain);
                    if (language == u"de" || !translated.contains(key.id))
                        continue;
                    const Entry entry = translated.value(key.id);
                    const QStringList forms = term.value(language);
                    // Here any form may appear anywhere in the text, ignoring case and word
                    // bounds, so an inflected word that contains the form passes. A language with
                    // no forms for the term fails for each of its texts.
                    for (const QString& text : entry.texts)
                        if (std::none_of(forms.begin(), forms.end(), [&](const QString& form) {
                                return text.contains(form, Qt::CaseInsensitive);
                            }))
                            faults.append(where(language, entry) + u" -> "_s + text + u" (glossary: "_s +
                                          term.value(u"term"_s).value(0) + u" = "_s + forms.join(u" | "_s) +
                                          u')');
                }
            }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST(Catalogues, EveryCatalogueCompilesWithCheck)
{
    // Looked up on PATH. --check makes msgfmt reject bad headers and placeholder mismatches, and
    // the compiled output is thrown away.
    const QString msgfmt = QStandardPaths::findExecutable(u"msgfmt"_s);
    ASSERT_FALSE(msgfmt.isEmpty()) << "msgfmt not found (package gettext)";
    for (const QString& language : languages())
        for (const QString& file : poFiles(language)) {
            SCOPED_TRACE(file.toStdString());
            QProcess process;
            process.setProcessChannelMode(QProcess::MergedChannels);
            process.start(msgfmt, {u"--check"_s, u"-o"_s, u"/dev/null"_s, localeDir() + u'/' + file});
            // ASSERT stops the test if msgfmt hangs, rather than waiting on the next file.
            ASSERT_TRUE(process.waitForFinished(30000));
            EXPECT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
        }
}

// The options dialog's language box shows each language with its flag, a picture of
// ours compiled into the program under the language's code.
TEST(Catalogues, EveryLanguageHasAFlag)
{
    QFile resources(sv::test::sourceDir() + u"/src/ui/sviewer.qrc"_s);
    ASSERT_TRUE(resources.open(QIODevice::ReadOnly));
    const QString list = QString::fromUtf8(resources.readAll());
    for (const QString& language : languages()) {
        const QString picture = u"resources/pictures/"_s + language + u".png"_s;
        EXPECT_TRUE(QFile::exists(sv::test::sourceDir() + u'/' + picture)) << picture.toStdString();
        EXPECT_TRUE(
            list.contains(u"<file alias=\""_s + language + u".png\">../../"_s + picture + u"</file>"_s))
            << language.toStdString() << " not in sviewer.qrc";
    }
}
