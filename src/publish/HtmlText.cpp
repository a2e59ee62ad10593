/*
 * Turns texts into page text: HtmlEscape replaces the four markup characters with entities in one
 * pass, and HtmlText adds named entities for umlauts, "ß" and blanks on top.
 */
#include "publish/HtmlText.h"

using namespace Qt::StringLiterals;

namespace sv {

QString HtmlEscape(const QString& text)
{
    QString result;
    result.reserve(text.size());
    // One pass over the characters, so an "&" of the input becomes "&amp;" exactly once; the
    // apostrophe and all other characters stay unchanged.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            result += u"&amp;"_s;
            break;
        case u'<':
            result += u"&lt;"_s;
            break;
        case u'>':
            result += u"&gt;"_s;
            break;
        case u'"':
            result += u"&quot;"_s;
            break;
        default:
            result += c;
        }
    }
    return result;
}

QString HtmlText(const QString& text)
{
    // After the escaping, so that the ampersands of these entities stay as they are.
    QString result = HtmlEscape(text);
    // The blank goes last; none of the entities inserted earlier contain a blank, so they stay
    // intact: "Mörz A" becomes "M&ouml;rz&nbsp;A".
    result.replace(u"ä"_s, u"&auml;"_s)
        .replace(u"Ä"_s, u"&Auml;"_s)
        .replace(u"ü"_s, u"&uuml;"_s)
        .replace(u"Ü"_s, u"&Uuml;"_s)
        .replace(u"ö"_s, u"&ouml;"_s)
        .replace(u"Ö"_s, u"&Ouml;"_s)
        .replace(u"ß"_s, u"&szlig;"_s)
        .replace(u" "_s, u"&nbsp;"_s);
    return result;
}

} // namespace sv
