/*
 * Checks TXMLParser reading into and writing from a TXMLTag tree, along with the TXMLAttributes,
 * TXMLCodec and Windows-1252 helpers. LoadFromBytes needs a declaration line and reads loose or
 * damaged files as far as it can. It keeps what it read and reports the last problem in LastError,
 * while files that are not XML at all throw EXMLException. SaveToBytes writes an indented,
 * CRLF-ended Windows-1252 layout that reads back to the same tree.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

#include "QtPrinters.h"
#include "support/Windows1252.h"
#include "support/XmlCodec.h"
#include "support/XmlParser.h"

using namespace Qt::StringLiterals;
using namespace sv;

namespace {

// A compact picture of a tree: name[attributes](children), texts in quotes.
QString dump(const TXMLTag& tag)
{
    // Text items print quoted and tag items print through a recursive call. Any item that is not a
    // TXMLText is taken to be a TXMLTag.
    QStringList children;
    for (int i = 0; i < tag.Items.Count(); ++i) {
        if (const auto* text = dynamic_cast<const TXMLText*>(tag.Items.Item(i)))
            children.append(u'"' + text->Text + u'"');
        else
            children.append(dump(*static_cast<const TXMLTag*>(tag.Items.Item(i))));
    }
    QString attributes;
    for (int i = 0; i < tag.Attributes.Count(); ++i)
        attributes += (i ? u" "_s : QString()) + tag.Attributes.Name(i) + u'=' + tag.Attributes.ValueAt(i);
    const QString inner = children.join(u',');
    // A root with no name and no attributes prints only its children, so a loaded document shows
    // as its list of top-level items.
    if (tag.Name.isEmpty() && attributes.isEmpty())
        return inner;
    return tag.Name + (attributes.isEmpty() ? QString() : u'[' + attributes + u']') +
           (children.isEmpty() ? QString() : u'(' + inner + u')');
}

QByteArray declared(const QByteArray& body)
{
    return "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n" + body;
}

struct ReadCase
{
    const char* name;
    QByteArray file;
    QString tree;
    bool result;
};

} // namespace

TEST(XmlParser, ReadsDocuments)
{
    // An unclosed element loses its start tag but keeps its content. Comments and processing
    // instructions become tags named "--" or after the target, with their contents read as
    // attribute names. Text split over lines loses the breaks and each line's leading spaces. Only
    // double quotes are stripped from attribute values. Unknown entities, a bare ampersand and a
    // surrogate reference stay as written.
    const ReadCase cases[] = {
        {"settings layout",
         declared("<settings>\r\n  <Viewer>\r\n    <DBPath>C:\\Turnier</DBPath>\r\n"
                  "    <Empty></Empty>\r\n  </Viewer>\r\n</settings>\r\n"),
         u"settings(Viewer(DBPath(\"C:\\Turnier\"),Empty))"_s, true},
        {"lines before the declaration", "<!-- made by hand -->\r\nrubbish\r\n" + declared("<a>1</a>"),
         u"a(\"1\")"_s, true},
        {"closing tag in other case", declared("<Abc>x</aBC>"), u"Abc(\"x\")"_s, true},
        {"name that is a prefix of the next sibling",
         declared("<UpdateInterval>5</UpdateInterval>\r\n<UpdateInterval2>9</UpdateInterval2>"),
         u"UpdateInterval(\"5\"),UpdateInterval2(\"9\")"_s, true},
        {"nested element of the same name", declared("<a><a>1</a><b>2</b></a>"), u"a(a(\"1\"),b(\"2\"))"_s,
         true},
        {"empty element whose name begins with the outer name",
         declared("<Font>\r\n<FontColor />\r\n<Size>3</Size>\r\n</Font>"), u"FontColor,Size(\"3\")"_s, false},
        {"comment and processing instruction", declared("<!-- note --><?pi x?>\r\n<a>1</a>"),
         u"--[note= --=],pi[x=],a(\"1\")"_s, true},
        {"text across lines is joined", declared("<a>one\r\n     two\r\n</a>"), u"a(\"onetwo\")"_s, true},
        {"attributes", declared("<a x=\"1\" y=2 z='3' w/>"), u"a[x=1 y=2 z='3' w=]"_s, true},
        {"mixed text and elements", declared("<a> lead <b/> tail </a>"), u"a(\"lead\",b,\"tail\")"_s, true},
        {"references", declared("<a>&lt;b&gt; &amp; &#8364;&#x41; &unknown; A&B &#xD800;</a>"),
         u"a(\"<b> & \u20ACA &unknown; A&B &#xD800;\")"_s, true},
        {"unclosed element is dropped, content read on", declared("<a><b>1</b>"), u"b(\"1\")"_s, true},
        {"stray closing tag fails the last step", declared("<b>1</b></c>"), u"b(\"1\")"_s, false},
        {"start tag without end", declared("<a>1</a><b"), u"a(\"1\")"_s, false},
        {"closing tag without end", declared("<a>1</a"), u"a(\"1\")"_s, true},
        {"empty document", declared("\r\n"), QString(), false},
        {"LF and CR line ends", "<?xml?>\n<a>\r1\n</a>", u"a(\"1\")"_s, true},
        {"Windows-1252 bytes", declared("<a>\xe4\x80\x9f</a>"), u"a(\"\u00E4\u20AC\u0178\")"_s, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TXMLParser parser;
        TXMLTag root;
        EXPECT_EQ(parser.LoadFromBytes(c.file, u"f"_s, &root), c.result);
        EXPECT_EQ(dump(root), c.tree);
    }
}

// A truncated file: what was read stays, and the reason can be reported.
TEST(XmlParser, TruncatedFileKeepsWhatWasRead)
{
    TXMLParser parser;
    TXMLTag root;
    EXPECT_FALSE(parser.LoadFromBytes(
        declared("<settings>\r\n<Viewer>\r\n<DBPath>C:\\x</DBPath>\r\n<CLName>A</CL"), u"f"_s, &root));
    // settings and Viewer are never closed: their start tags go, their content is read on.
    EXPECT_EQ(dump(root), u"DBPath(\"C:\\x\"),\"A\""_s);
    // The message quotes the text from the point where reading failed.
    EXPECT_EQ(parser.LastError(), u"Abschließender Tag fehlt! </CL"_s);

    TXMLTag second;
    EXPECT_FALSE(parser.LoadFromBytes(declared("<a>1</a><" + QByteArray(200, 'x')), u"f"_s, &second));
    // The quoted text is cut to 80 characters: "<" followed by 79 x.
    EXPECT_EQ(parser.LastError(), u"Abschließender Tag fehlt! <"_s + QString(79, u'x'));
    // Damage read around is reported even when the reading ends well.
    EXPECT_TRUE(parser.LoadFromBytes(declared("<s><a><b>1</b></s>"), u"f"_s, &second));
    EXPECT_EQ(parser.LastError(), u"Abschließender Tag fehlt! <b>1</b>"_s);
    EXPECT_TRUE(parser.LoadFromBytes(declared("<a>1</a>"), u"f"_s, &second));
    // A clean load leaves LastError empty, so an older message is not carried over.
    EXPECT_EQ(parser.LastError(), QString());
    EXPECT_FALSE(parser.LoadFromBytes(declared("\r\n"), u"f"_s, &second));
    EXPECT_EQ(parser.LastError(), u"\"f\" ist keine gültige XML-Datei!"_s);
}

TEST(XmlParser, RejectsFilesWithoutDeclarationLine)
{
    // Each of these throws instead of returning false. The cases are: no declaration, a
    // declaration with content on the same line, a declaration only after content, binary bytes,
    // and a file one byte above MaxFileSize.
    const QByteArray files[] = {
        "",
        "<a>1</a>\r\n",
        "<?xml version=\"1.0\"?><a>1</a>",
        "<a>1</a>\r\n<?xml version=\"1.0\"?>\r\n",
        QByteArray("\x00\xff\x10<?xm", 8),
        QByteArray(TXMLParser::MaxFileSize + 1, ' ').prepend("<?xml?>\r\n"),
    };
    for (const QByteArray& file : files) {
        SCOPED_TRACE(file.left(40).toStdString());
        TXMLParser parser;
        TXMLTag root;
        try {
            parser.LoadFromBytes(file, u"C:\\x.svcfg"_s, &root);
            ADD_FAILURE() << "accepted";
        } catch (const EXMLException& e) {
            EXPECT_EQ(e.Message(), u"\"C:\\x.svcfg\" ist keine gültige XML-Datei!"_s);
            EXPECT_EQ(e.ClassName(), u"EXMLException"_s);
        }
    }
}

TEST(XmlParser, FileThatCannotBeOpenedIsAnInOutError)
{
    TXMLParser parser;
    TXMLTag root;
    // A file that cannot be opened is an EInOutError, not an EXMLException.
    EXPECT_THROW(parser.LoadFromFile(u"/nonexistent/x.svcfg"_s, &root), EInOutError);
}

// Inputs that would make the closing-tag search or the recursion run away.
TEST(XmlParser, PathologicalInputEndsQuickly)
{
    {
        SCOPED_TRACE("many unclosed tags");
        TXMLParser parser;
        TXMLTag root;
        // 200000 start tags that never close must end in an exception, not in a search for each
        // closing tag through the rest of the file.
        EXPECT_THROW(parser.LoadFromBytes(declared(QByteArray("<a>").repeated(200000)), u"f"_s, &root),
                     EXMLException);
    }
    {
        SCOPED_TRACE("deep nesting");
        TXMLParser parser;
        TXMLTag root;
        // There are 400 levels of nesting. The read tree may be cut at MaxDepth + 1 levels but
        // must keep more than 100.
        const int levels = 400;
        parser.LoadFromBytes(
            declared(QByteArray("<a>").repeated(levels) + "x" + QByteArray("</a>").repeated(levels)), u"f"_s,
            &root);
        int depth = 0;
        for (const TXMLTag* tag = &root;
             tag->Items.Count() > 0 && dynamic_cast<const TXMLTag*>(tag->Items.Item(0));
             tag = static_cast<const TXMLTag*>(tag->Items.Item(0)))
            ++depth;
        EXPECT_LE(depth, TXMLParser::MaxDepth + 1);
        EXPECT_GT(depth, 100);
    }
}

TEST(XmlParser, FindTagIgnoresAsciiCaseOnly)
{
    TXMLTag root;
    new TXMLTag(&root, u"--"_s);
    new TXMLTag(&root, u"UpdateInterval2"_s, u"2"_s);
    new TXMLTag(&root, u"UpdateInterval"_s, u"1"_s);
    new TXMLTag(&root, u"Größe"_s, u"3"_s);
    // FindTag compares whole names, ignoring ASCII case only. UpdateInterval2 does not match, ß
    // and ö match only themselves so Ö misses, and the prefix Update finds nothing.
    ASSERT_NE(root.Items.FindTag(u"updateinterval"_s), nullptr);
    EXPECT_EQ(root.Items.FindTag(u"updateinterval"_s)->GetText(), u"1"_s);
    EXPECT_NE(root.Items.FindTag(u"GRößE"_s), nullptr);
    EXPECT_EQ(root.Items.FindTag(u"GRÖßE"_s), nullptr);
    EXPECT_EQ(root.Items.FindTag(u"Update"_s), nullptr);
    EXPECT_EQ(root.Items.TagCount(), 4);
}

TEST(XmlParser, ItemsOwnAndExtract)
{
    TXMLTag root;
    root.Items.AddText(u"a"_s);
    // A tag made with a parent adds itself to that parent's Items. The third argument becomes its
    // first text item.
    auto* tag = new TXMLTag(&root, u"x"_s, u"t1"_s);
    tag->Items.AddText(u"t2"_s);
    new TXMLTag(tag, u"inner"_s, u"ignored"_s);
    // GetText joins the tag's own text items in order and skips text inside nested tags.
    EXPECT_EQ(tag->GetText(), u"t1t2"_s);
    EXPECT_EQ(root.Items.Count(), 2);
    EXPECT_EQ(root.Items.TagCount(), 1);
    // Extract removes the item and hands ownership to the caller, so root no longer deletes it.
    std::unique_ptr<TXMLBase> taken = root.Items.Extract(1);
    EXPECT_EQ(taken.get(), tag);
    EXPECT_EQ(root.Items.Count(), 1);
    root.Items.Clear();
    EXPECT_EQ(root.Items.Count(), 0);
}

TEST(XmlParser, AttributesSetValue)
{
    TXMLAttributes attributes;
    // A double quote in a value is stored as a single quote.
    attributes.SetValue(u"Name"_s, u"say \"hi\""_s);
    attributes.SetValue(u"Other"_s, u"1"_s);
    EXPECT_EQ(attributes.Value(u"NAME"_s), u"say 'hi'"_s);
    // Names match ignoring case. Setting an existing name replaces the value but keeps the first
    // spelling and position.
    attributes.SetValue(u"name"_s, u"2"_s);
    EXPECT_EQ(attributes.GetText(), u"Name=\"2\" Other=\"1\" "_s);
    attributes.SetValue(u"NAME"_s, QString());
    EXPECT_EQ(attributes.GetText(), u"Other=\"1\" "_s);
    // SetText parses loose text: a value without quotes runs to the next space and may contain
    // "=", and a bare name gets an empty value. GetText ends every pair with a space.
    attributes.SetText(u"  a=\"1\"   b=x=y c "_s);
    EXPECT_EQ(attributes.GetText(), u"a=\"1\" b=\"x=y\" c=\"\" "_s);
}

TEST(XmlParser, WritesTheIndentedLayout)
{
    TXMLTag settings(nullptr, u"settings"_s);
    auto* viewer = new TXMLTag(&settings, u"Viewer"_s);
    viewer->Attributes.SetValue(u"id"_s, u"1"_s);
    new TXMLTag(viewer, u"DBPath"_s, u"C:\\Turnier"_s);
    // A tag given an empty text writes an open and close pair, while one given no text writes the
    // self-closing form.
    new TXMLTag(viewer, u"CLName"_s, QString());
    new TXMLTag(viewer, u"Nothing"_s);
    // Markup signs become entities, and the euro sign becomes its Windows-1252 byte. Characters
    // outside Windows-1252 become decimal references, with a character beyond U+FFFF written as a
    // single reference.
    new TXMLTag(viewer, u"Escaped"_s, u"a<b & c>d \u20AC \u03A9 \U0001F40E"_s);
    TXMLParser parser;
    const QByteArray expected = "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n"
                                "<settings>\r\n"
                                "  <Viewer id=\"1\">\r\n"
                                "    <DBPath>C:\\Turnier</DBPath>\r\n"
                                "    <CLName></CLName>\r\n"
                                "    <Nothing />\r\n"
                                "    <Escaped>a&lt;b &amp; c&gt;d \x80 &#937; &#128014;</Escaped>\r\n"
                                "  </Viewer>\r\n"
                                "</settings>\r\n";
    EXPECT_EQ(parser.SaveToBytes(&settings, true, true), expected);
    EXPECT_EQ(parser.SaveToBytes(&settings, false, false).left(24), "<?xml version=\"1.0\"?>\r\n<");
}

TEST(XmlParser, EightyCharacterRule)
{
    for (const int length : {79, 80, 81}) {
        SCOPED_TRACE(length);
        TXMLTag root(nullptr, u"root"_s);
        // "<A>" + text + "</A>": 7 characters besides the text; indentation does not count.
        new TXMLTag(&root, u"A"_s, QString(length - 7, u'x'));
        TXMLParser parser;
        const QList<QByteArray> lines = parser.SaveToBytes(&root, true, true).split('\n');
        if (length <= 80) {
            EXPECT_EQ(lines.size(), 5);
            EXPECT_EQ(lines.at(2).trimmed().size(), length);
        } else {
            EXPECT_EQ(lines.size(), 7);
            EXPECT_EQ(lines.at(2), "  <A>\r");
            EXPECT_EQ(lines.at(3), "    " + QByteArray(length - 7, 'x') + '\r');
            EXPECT_EQ(lines.at(4), "  </A>\r");
        }
    }
}

// Any text survives writing and reading, on one line or split over three.
TEST(XmlParser, ArbitraryTextsRoundTrip)
{
    // These characters stress escaping and encoding: markup signs, quotes, tab, CR, LF, NUL and
    // other controls, bytes 0x80 to 0xFF, characters outside Windows-1252, and both halves of a
    // surrogate pair.
    const char16_t alphabet[] = {u' ',  u' ',  u'a',  u'Z',   u'<',   u'>',   u'&',   u';',   u'#',  u'"',
                                 u'\'', u'\t', u'\r', u'\n',  0,      1,      31,     127,    0x80,  0x9F,
                                 0xA0,  0xE4,  0xFF,  0x20AC, 0x0178, 0x03A9, 0x4E2D, 0xD83D, 0xDC0E};
    QRandomGenerator random(42);
    for (int round = 0; round < 300; ++round) {
        QString text;
        // Every third round allows up to 199 characters, so long texts also cross the 80-character
        // rule and are written over three lines.
        const int length = static_cast<int>(random.bounded(round % 3 == 0 ? 200 : 12));
        for (int i = 0; i < length; ++i)
            text += QChar(alphabet[random.bounded(static_cast<int>(std::size(alphabet)))]);
        SCOPED_TRACE(text.toStdString());
        TXMLTag settings(nullptr, u"settings"_s);
        new TXMLTag(&settings, u"Value"_s, text);
        TXMLParser parser;
        TXMLTag root;
        ASSERT_TRUE(parser.LoadFromBytes(parser.SaveToBytes(&settings, true, true), u"f"_s, &root));
        const TXMLTag* read = root.Items.FindTag(u"settings"_s);
        ASSERT_NE(read, nullptr);
        ASSERT_NE(read->Items.FindTag(u"Value"_s), nullptr);
        // A lone half of a surrogate pair is no character; it comes back as U+FFFD.
        QString expected = text;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            if (expected.at(i).isHighSurrogate() && i + 1 < expected.size() &&
                expected.at(i + 1).isLowSurrogate())
                ++i;
            else if (expected.at(i).isSurrogate())
                expected[i] = QChar(0xFFFD);
        }
        EXPECT_EQ(read->Items.FindTag(u"Value"_s)->GetText(), expected);
    }
}

TEST(XmlParser, SaveToFileAndLoadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.svcfg"_s);
    TXMLTag settings(nullptr, u"settings"_s);
    new TXMLTag(&settings, u"Language"_s, u"de_DE"_s);
    TXMLParser parser;
    parser.SaveToFile(&settings, path, true, true);
    TXMLTag root;
    EXPECT_TRUE(parser.LoadFromFile(path, &root));
    EXPECT_EQ(dump(root), u"settings(Language(\"de_DE\"))"_s);
    EXPECT_THROW(parser.SaveToFile(&settings, dir.filePath(u"missing/a.svcfg"_s), true, true), EInOutError);
}

TEST(XmlCodec, EncodesAndDecodes)
{
    const TXMLCodec codec;
    // Letters, digits, space and these signs pass through. The next call shows named entities
    // where the codec has a name, and decimal references for everything else, tab included.
    EXPECT_EQ(codec.Encode(u"Az09 ()*+,-./:;=?@"_s), u"Az09 ()*+,-./:;=?@"_s);
    EXPECT_EQ(
        codec.Encode(u"\"&<>!#'[`{~\u007F\u00A0\u00E4\u00FF\u20AC\t"_s),
        u"&quot;&amp;&lt;&gt;&#33;&#35;&#39;&#91;&#96;&#123;&#126;&#127;&nbsp;&auml;&yuml;&#8364;&#9;"_s);
    struct
    {
        QString encoded;
        QString decoded;
    } const decodes[] = {
        {u"&AUML;&Auml;&auml;&ETH;&eth;&NBSP;&Amp;"_s, u"\u00C4\u00E4\u00D0\u00F0\u00A0&"_s},
        {u"&euro;&EURO;&#65;&#x42;&#X43;&#128014;"_s, u"\u20AC\u20AC"
                                                      "ABC\U0001F40E"_s},
        {u"a&nosuch;b"_s, u"ab"_s},
        {u"a & b"_s, u"a & b"_s},
    };
    // Numeric references work in decimal and in hex with x or X, including values beyond U+FFFF.
    // An unknown named entity is dropped, and a lone ampersand is kept.
    for (const auto& d : decodes) {
        SCOPED_TRACE(d.encoded.toStdString());
        EXPECT_EQ(codec.Decode(d.encoded), d.decoded);
    }
    // A numeric reference that is empty, contains a non-digit, lies above U+10FFFF or names a
    // surrogate throws EXMLException.
    for (const QString& bad : {u"&#;"_s, u"&#12a;"_s, u"&#x110000;"_s, u"&#xD800;"_s})
        EXPECT_THROW(codec.Decode(bad), EXMLException) << bad.toStdString();
}

// With a codec attached, a bad reference fails only its own step.
TEST(XmlCodec, AttachedCodecFailsOnlyItsStep)
{
    TXMLCodec codec;
    TXMLParser parser;
    parser.Codec = &codec;
    TXMLTag root;
    // The bad reference leaves a empty but still present, and reading goes on to b.
    EXPECT_TRUE(parser.LoadFromBytes(declared("<a>&#zz;</a><b>&auml;&#33;</b>"), u"f"_s, &root));
    EXPECT_EQ(dump(root), u"a,b(\"\u00E4!\")"_s);
    TXMLTag tree(nullptr, u"a"_s, u"\u00E4!"_s);
    // Writing also goes through the attached codec, giving its entities instead of Windows-1252
    // bytes.
    EXPECT_EQ(parser.SaveToBytes(&tree, true, true), declared("<a>&auml;&#33;</a>\r\n"));
}

TEST(Windows1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = DecodeWindows1252(all);
    // 0x80 decodes to the euro sign while 0x81 decodes to U+0081, so every byte comes back
    // unchanged.
    EXPECT_EQ(text.at(0x80), QChar(0x20AC));
    EXPECT_EQ(text.at(0x81), QChar(0x81));
    EXPECT_EQ(EncodeWindows1252(text), all);
    // A character with no byte of its own is written as a decimal reference. That includes U+0080,
    // because byte 0x80 means the euro sign.
    EXPECT_EQ(EncodeWindows1252(u"\u0080\U0001F40E"_s), "&#128;&#128014;");
}
