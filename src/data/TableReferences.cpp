/*
 * Scans a local-SQL statement once, left to right, skipping whitespace, line and block comments
 * and quoted text, and records each name that follows a FROM or JOIN keyword with its position and
 * length. skipQuoted reads literals and quoted identifiers, and the small character tests decide
 * where words and bare names end. A single flag carries the state from the keyword to the next
 * token.
 */
#include "TableReferences.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Position just past the quoted text that starts at pos (closing character close,
// doubled to stand for itself); the unquoted content goes to content.
qsizetype skipQuoted(const QString& sql, qsizetype pos, QChar close, QString* content)
{
    // Example: for 'it''s' the doubled quote adds one quote to content, and the scan returns the
    // index just past the final quote. For ']' a doubled bracket is not read as one; the name ends
    // at the first ']'. Unterminated text runs to the end and returns sql.size().
    qsizetype i = pos + 1;
    while (i < sql.size()) {
        if (sql[i] == close) {
            if (i + 1 < sql.size() && sql[i + 1] == close && close != u']') {
                if (content)
                    content->append(close);
                i += 2;
                continue;
            }
            return i + 1;
        }
        if (content)
            content->append(sql[i]);
        ++i;
    }
    return i;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Characters that end a bare table name; a file name may hold dots and most else.
bool endsBareName(QChar c)
{
    return c.isSpace() || c == u',' || c == u'(' || c == u')' || c == u';';
}

QChar closingQuote(QChar open)
{
    return open == u'[' ? u']' : open;
}

bool isQuote(QChar c)
{
    return c == u'\'' || c == u'"' || c == u'`' || c == u'[';
}

} // namespace

std::vector<TTableReference> FindTableReferences(const QString& sql)
{
    std::vector<TTableReference> refs;
    // FROM or JOIN sets this. Whitespace and comments leave it set, but a comma, '(' or any other
    // token clears it, so only the name right after the keyword is taken.
    bool tableFollows = false;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(u"*/"_s, i + 2);
            i = end < 0 ? n : end + 2;
        } else if (tableFollows && c != u'(') {
            tableFollows = false;
            TTableReference ref;
            ref.start = i;
            if (isQuote(c)) {
                i = skipQuoted(sql, i, closingQuote(c), &ref.name);
            } else {
                while (i < n && !endsBareName(sql[i]))
                    ++i;
                ref.name = sql.mid(ref.start, i - ref.start);
            }
            // For a quoted name the length covers the quotes while name holds only the content:
            // 'PR.DBF' gives length 8 and the name PR.DBF.
            ref.length = i - ref.start;
            refs.push_back(ref);
        } else if (isQuote(c)) {
            tableFollows = false;
            i = skipQuoted(sql, i, closingQuote(c), nullptr);
        } else if (isWordChar(c)) {
            const qsizetype start = i;
            while (i < n && isWordChar(sql[i]))
                ++i;
            const QStringView word = QStringView(sql).mid(start, i - start);
            // The whole run of word characters is compared, so a word such as FROMX or XJOIN does
            // not set the flag.
            tableFollows = word.compare(u"FROM", Qt::CaseInsensitive) == 0 ||
                           word.compare(u"JOIN", Qt::CaseInsensitive) == 0;
        } else {
            tableFollows = false;
            ++i;
        }
    }
    return refs;
}

} // namespace sv
