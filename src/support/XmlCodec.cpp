/*
 * Converts between plain text and XML or HTML character references. Encode keeps ASCII letters,
 * digits and a few marks and writes everything else as a named reference (XML or Latin-1 name) or
 * a decimal one. Decode reads numeric references, Latin-1 names, XML names and 'euro', and throws
 * on a malformed number. EscapeXmlText and UnescapeXmlText are the narrower pair for element text:
 * they escape only &, <, >, controls and edge blanks, and read back only numeric references and
 * the five XML names.
 */
#include "support/XmlCodec.h"

#include <array>
#include <optional>

#include "support/XmlParser.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// HTML 4 Latin-1 names of the characters 160 to 255, in order.
constexpr std::array<const char*, 96> Latin1Names = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
    "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
    "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
    "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
    "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
    "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
    "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

struct NamedCharacter
{
    const char* name;
    char32_t ch;
};

// Used in both directions; Encode skips apos, so an apostrophe goes out as a numeric reference.
constexpr std::array<NamedCharacter, 5> XmlNames = {{
    {"quot", U'"'},
    {"amp", U'&'},
    {"lt", U'<'},
    {"gt", U'>'},
    {"apos", U'\''},
}};

void appendCodePoint(QString& out, char32_t ch)
{
    // Above U+FFFF it writes a surrogate pair: U+1F600 becomes D83D DE00.
    if (QChar::requiresSurrogates(ch)) {
        out += QChar(QChar::highSurrogate(ch));
        out += QChar(QChar::lowSurrogate(ch));
    } else {
        out += QChar(static_cast<char16_t>(ch));
    }
}

// The character of "#65" or "#x41"; none when the number is malformed or no
// character (a surrogate, beyond U+10FFFF).
std::optional<char32_t> numericReference(QStringView ref)
{
    if (ref.size() < 2 || ref.front() != u'#')
        return std::nullopt;
    // '#65' and '#x41' both give 65.
    const bool hex = ref.at(1) == u'x' || ref.at(1) == u'X';
    const QStringView digits = ref.mid(hex ? 2 : 1);
    // Eight digits at most keep value within 32 bits: the largest are 99999999 and 0xFFFFFFFF.
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    char32_t value = 0;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (hex && u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (hex && u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    }
    // Lone surrogates such as '#xD800' and values past U+10FFFF are no character.
    if (value > 0x10FFFF || QChar::isSurrogate(value))
        return std::nullopt;
    return value;
}

// Pairs such as Agrave/agrave and ETH/eth differ only in case; those names are
// compared with case, all others without.
bool isCaseTwin(std::size_t index)
{
    // Built once, on the first call, by comparing each of the 96 names with every other while
    // ignoring case.
    static const std::array<bool, Latin1Names.size()> twins = [] {
        std::array<bool, Latin1Names.size()> result{};
        for (std::size_t i = 0; i < Latin1Names.size(); ++i) {
            for (std::size_t j = 0; j < Latin1Names.size(); ++j) {
                const QLatin1StringView a(Latin1Names[i]);
                const QLatin1StringView b(Latin1Names[j]);
                result[i] = result[i] || (i != j && a.compare(b, Qt::CaseInsensitive) == 0);
            }
        }
        return result;
    }();
    return twins[index];
}

std::optional<char32_t> namedReference(QStringView name)
{
    for (std::size_t i = 0; i < Latin1Names.size(); ++i) {
        // 'eth' must match exactly because 'ETH' is another character, while 'NBSP' still matches
        // 'nbsp'.
        const auto cs = isCaseTwin(i) ? Qt::CaseSensitive : Qt::CaseInsensitive;
        if (name.compare(QLatin1StringView(Latin1Names[i]), cs) == 0)
            return static_cast<char32_t>(160 + i);
    }
    // XML names and 'euro' are matched without case, after the Latin-1 names.
    for (const auto& named : XmlNames) {
        if (name.compare(QLatin1StringView(named.name), Qt::CaseInsensitive) == 0)
            return named.ch;
    }
    if (name.compare("euro"_L1, Qt::CaseInsensitive) == 0)
        return U'\u20AC';
    return std::nullopt;
}

bool staysAsItIs(char32_t ch)
{
    // Only ASCII letters, digits, the blank and the listed marks stay; '&', '<', quotes, tabs and
    // all non-ASCII characters become references.
    if ((ch >= U'A' && ch <= U'Z') || (ch >= U'a' && ch <= U'z') || (ch >= U'0' && ch <= U'9'))
        return true;
    return std::u32string_view(U" ()*+,-./:;=?@").find(ch) != std::u32string_view::npos;
}

char32_t codePointAt(const QString& text, qsizetype& i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        ++i;
        return QChar::surrogateToUcs4(c, text.at(i));
    }
    return c.unicode();
}

} // namespace

QString TXMLCodec::Encode(const QString& text) const
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Reads a surrogate pair as one code point and moves i onto its second half.
        const char32_t ch = codePointAt(text, i);
        if (staysAsItIs(ch)) {
            out += QChar(static_cast<char16_t>(ch));
            continue;
        }
        QString name;
        for (const auto& named : XmlNames) {
            if (named.ch == ch && named.ch != U'\'')
                name = QLatin1StringView(named.name);
        }
        // Latin-1 names take precedence: 'é' (233) becomes '&eacute;'.
        if (ch >= 160 && ch <= 255)
            name = QLatin1StringView(Latin1Names[ch - 160]);
        // Otherwise the reference is decimal: a tab gives '&#9;' and '€' gives '&#8364;'.
        if (name.isEmpty())
            name = u'#' + QString::number(static_cast<uint>(ch));
        out += u'&' + name + u';';
    }
    return out;
}

QString TXMLCodec::Decode(const QString& text) const
{
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype amp = text.indexOf(u'&', pos);
        const qsizetype semi = amp < 0 ? -1 : text.indexOf(u';', amp + 1);
        // With no '&', or no ';' after it, the rest goes out unchanged.
        if (semi < 0) {
            out += QStringView(text).mid(pos);
            break;
        }
        out += QStringView(text).mid(pos, amp - pos);
        // The text between '&' and the next ';', for example 'amp' of '&amp;'.
        const QStringView ref = QStringView(text).mid(amp + 1, semi - amp - 1);
        if (ref.startsWith(u'#')) {
            const auto ch = numericReference(ref);
            // A '#' reference that is no valid number or character stops decoding with an
            // exception.
            if (!ch)
                throw EXMLException(u"Ungültige Zeichenreferenz &"_s + ref + u';');
            appendCodePoint(out, *ch);
        } else if (const auto ch = namedReference(ref)) {
            appendCodePoint(out, *ch);
        }
        pos = semi + 1;
    }
    return out;
}

QString EscapeXmlText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Blanks at the very start or end are written as '&#32;', just as controls below 32 are (a
        // tab gives '&#9;').
        const bool edgeBlank = c == u' ' && (i == 0 || i == text.size() - 1);
        if (c == u'&')
            out += u"&amp;";
        else if (c == u'<')
            out += u"&lt;";
        else if (c == u'>')
            out += u"&gt;";
        else if (c.unicode() < 32 || edgeBlank)
            out += u"&#" + QString::number(c.unicode()) + u';';
        else
            out += c;
    }
    return out;
}

QString UnescapeXmlText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype amp = text.indexOf(u'&', pos);
        if (amp < 0) {
            out += QStringView(text).mid(pos);
            break;
        }
        out += QStringView(text).mid(pos, amp - pos);
        pos = amp + 1;
        const qsizetype semi = text.indexOf(u';', amp + 1);
        // References are short; a far ";" belongs to something else.
        if (semi < 0 || semi - amp > 12) {
            out += u'&';
            continue;
        }
        const QStringView ref = QStringView(text).mid(amp + 1, semi - amp - 1);
        std::optional<char32_t> ch = numericReference(ref);
        // Only numeric references and the exact-case XML names are read; '&eacute;' or '&AMP;'
        // stays as written.
        for (const auto& named : XmlNames) {
            if (!ch && ref == QLatin1StringView(named.name))
                ch = named.ch;
        }
        if (!ch) {
            out += u'&';
            continue;
        }
        appendCodePoint(out, *ch);
        pos = semi + 1;
    }
    return out;
}

} // namespace sv
