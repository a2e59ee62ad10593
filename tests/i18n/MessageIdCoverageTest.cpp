/*
 * Finds message ids in C++ text with a small character scanner that skips comments, raw strings,
 * character literals and digit separators, and records each id with its line. isMessageId decides
 * which literals count as ids. The first test pins the scanner down on a crafted snippet. The
 * second scans every .cpp and .h under src/, switches to each language staged for the domain
 * "default" and lists ids that Translate returns unchanged. The locale folder must be set before
 * the languages are listed, and both the folder and the language are reset at the end.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

#include "QtPrinters.h"
#include "TestPaths.h"
#include "i18n/Translation.h"

using namespace Qt::StringLiterals;
using namespace sv;

namespace {

struct FoundId
{
    // The literal's text, with \n and \t decoded, as Translate receives it.
    QString id;
    int line;
};

// Literals of the id form that are keywords, not texts.
const QStringList NotMessageIds = {
    u"{EMPTY}"_s, // the Court setting's word for "divisions without arena"
};

// A whole string literal is a message id when it is "@text@" or "{text}" and the
// text starts with a letter: that leaves out format strings ("{%1}", "{0}"),
// JSON ("{\"key\": 1}"), mail addresses and bare markers.
bool isMessageId(const QString& literal)
{
    // Size 3 or more excludes "{}", "@@" and single signs, and also makes inner non-empty before
    // front() is read.
    if (literal.size() < 3 || NotMessageIds.contains(literal))
        return false;
    const QChar open = literal.front();
    const QChar close = literal.back();
    const QString inner = literal.mid(1, literal.size() - 2);
    // "@ Leer@" fails here because of its leading space, and "{%1}" and "{0}" fail because they do
    // not start with a letter.
    if (!inner.front().isLetter() || inner.contains(u'\n'))
        return false;
    if (open == u'@' && close == u'@')
        return !inner.contains(u'@');
    if (open == u'{' && close == u'}')
        return !inner.contains(u'{') && !inner.contains(u'}');
    return false;
}

// The string literals of a C++ source with their lines; comments, character
// literals and raw strings are stepped over.
QList<FoundId> messageIds(const QString& source)
{
    QList<FoundId> ids;
    int line = 1;
    const qsizetype n = source.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = source.at(i);
        if (c == u'\n') {
            ++line;
        } else if (c == u'/' && i + 1 < n && source.at(i + 1) == u'/') {
            // The scan stops before the newline, so the next pass counts it.
            while (i + 1 < n && source.at(i + 1) != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && source.at(i + 1) == u'*') {
            // Newlines inside the comment are counted, and i lands on the closing '/', which the
            // loop's ++i steps past. An unclosed comment runs to the end.
            const qsizetype end = source.indexOf(u"*/", i + 2);
            const qsizetype stop = end < 0 ? n : end + 1;
            line += static_cast<int>(QStringView(source).mid(i, stop - i).count(u'\n'));
            i = stop;
        } else if (c == u'R' && i + 1 < n && source.at(i + 1) == u'"') {
            const qsizetype paren = source.indexOf(u'(', i + 2);
            // With no '(' left, the scan ends, and nothing after this point is reported.
            if (paren < 0)
                break;
            const QString closing = u')' + source.mid(i + 2, paren - i - 2) + u'"';
            const qsizetype end = source.indexOf(closing, paren);
            const qsizetype stop = end < 0 ? n : end + closing.size() - 1;
            line += static_cast<int>(QStringView(source).mid(i, stop - i).count(u'\n'));
            i = stop;
        } else if (c == u'\'' && i > 0 && source.at(i - 1).isDigit()) {
            continue; // a digit separator: 1'000
        } else if (c == u'\'' || c == u'"') {
            QString literal;
            // Reading stops at the closing quote or at the end of the line, so an unclosed literal
            // cannot swallow the following lines.
            for (++i; i < n && source.at(i) != c && source.at(i) != u'\n'; ++i) {
                if (source.at(i) == u'\\' && i + 1 < n) {
                    ++i;
                    const QChar e = source.at(i);
                    literal += e == u'n' ? QChar(u'\n') : e == u't' ? QChar(u'\t') : e;
                } else {
                    literal += source.at(i);
                }
            }
            // The newline that ended an unclosed literal would be skipped by the loop's ++i, so it
            // is counted here.
            if (i < n && source.at(i) == u'\n')
                ++line;
            if (c == u'"' && isMessageId(literal))
                ids.append({literal, line});
        }
    }
    return ids;
}

} // namespace

TEST(MessageIdCoverage, FindsIdsOnlyWhereTheyAre)
{
    const QString source = uR"src(
        Translate(u"@Einstellungen@"_s); // "@commented@"
        /* "{Commented}"
           "@also commented@" */
        QStringLiteral("{Ergebnis}") + u"{\"json\": 1}"_s + "{%1}" + "{0}" + "@" + "a@b.c";
        Translate(u"{Prüfung Nr.}"_s); const char q = '"'; auto r = R"x({Raw} ")x";
        Translate(u"@Datei %s existiert nicht@"_s); "{}"; "@@"; "@ Leer@"; "@Zwei@ @Ids@";
        int big = 1'000'000; Translate(u"@Nach Zahl@"_s);
        if (c == u'@') Translate(u"@Nach Zeichen@"_s);
    )src"_s;
    QStringList found;
    for (const FoundId& id : messageIds(source))
        found.append(id.id + u':' + QString::number(id.line));
    EXPECT_EQ(found,
              (QStringList{u"@Einstellungen@:2"_s, u"{Ergebnis}:5"_s, u"{Prüfung Nr.}:6"_s,
                           u"@Datei %s existiert nicht@:7"_s, u"@Nach Zahl@:8"_s, u"@Nach Zeichen@:9"_s}));
}

// Every message id written in the program's sources has a translation in German, the
// key language, and in every other language shipped.
TEST(MessageIdCoverage, EveryIdHasATranslationInEveryLanguage)
{
    // The staged locale folder holds the catalogues the program is built with.
    SetLocaleFolder(sv::test::stageDir() + u"/locale"_s);
    const QStringList languages = LanguagesOfDomain(u"default"_s);
    ASSERT_TRUE(languages.contains(u"de"_s)) << "no German catalogue staged";

    const QString root = sv::test::sourceDir() + u"/src"_s;
    QList<std::pair<QString, FoundId>> found;
    QDirIterator files(root, {u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        for (const FoundId& id : messageIds(QString::fromUtf8(file.readAll())))
            found.append({path.mid(root.size() + 1), id});
    }
    EXPECT_FALSE(found.isEmpty());
    QStringList missing;
    for (const QString& language : languages) {
        SwitchLanguage(language);
        for (const auto& [path, id] : found)
            if (Translate(id.id) == id.id)
                missing.append(language + u' ' + path + u':' + QString::number(id.line) + u' ' + id.id);
    }
    // The language and the locale folder are shared by the whole process, so they are reset before
    // the checks, ahead of any later test.
    SwitchLanguage(u"C"_s);
    SetLocaleFolder(QString());
    EXPECT_TRUE(missing.isEmpty()) << "ids without translation:\n" << missing.join(u'\n').toStdString();
}
