#pragma once

#include <QString>

namespace sv {

// Character references for element texts: "&" name or number ";".
class TXMLCodec
{
public:
    virtual ~TXMLCodec() = default;

    // Letters, digits, the blank and ()*+,-./:;=?@ stay; " & < > become the named
    // references; U+00A0 to U+00FF the HTML 4 Latin-1 names; every other
    // character its decimal code point.
    virtual QString Encode(const QString& text) const;
    // Every reference from "&" to the next ";" becomes its character: names of the
    // same set (ignoring case where case does not tell two letters apart), "euro",
    // decimal and "#x" hexadecimal numbers. An unknown name gives nothing; a bad
    // number raises EXMLException; an "&" without ";" stays as it is.
    virtual QString Decode(const QString& text) const;
};

// The plain form used without a codec, so that any text survives a round trip
// while ordinary values are written as they are: & < > as named references,
// control characters and a leading or trailing blank as numeric references.
QString EscapeXmlText(const QString& text);
// Decodes &lt; &gt; &amp; &quot; &apos; and numeric references; anything else,
// including a malformed reference, stays as it is.
QString UnescapeXmlText(const QString& text);

} // namespace sv
