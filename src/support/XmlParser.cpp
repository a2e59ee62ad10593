/*
 * Reads bytes into a tree of TXMLTag and TXMLText nodes, and writes such a tree back.
 * LoadFromBytes picks UTF-8 or Windows-1252 from the head of the bytes and drops every line up to
 * and including the one holding "<?xml". It then joins the remaining lines after TrimControls and
 * hands the result to parse. parse walks the text step by step and creates child elements through
 * the TXMLTag constructor, which appends each one to its parent's Items. One ParseState is shared
 * by every recursion level of a reading, so its work counter limits the whole document, not one
 * element. Writing goes the other way: WriteNode renders lines, and SaveToBytes puts the
 * declaration first and encodes each line as Windows-1252 ending in CR LF.
 */
#include "support/XmlParser.h"

#include <QFile>
#include <QRegularExpression>

#include "support/Tools.h"
#include "support/Windows1252.h"
#include "support/XmlCodec.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// The UTF-8 byte-order mark; LoadFromBytes cuts these three bytes off before decoding so they do
// not become a leading character.
const QByteArray Utf8Bom("\xEF\xBB\xBF");

// Files we write are Windows-1252; one an editor saved with a UTF-8 declaration (or
// a byte-order mark) is read as what it says it is.
bool DeclaresUtf8(const QByteArray& bytes)
{
    if (bytes.startsWith(Utf8Bom))
        return true;
    // Only the first "<?xml" counts; without a "?>" after it the bytes are read as Windows-1252.
    const qsizetype start = bytes.indexOf("<?xml");
    if (start < 0)
        return false;
    const qsizetype end = bytes.indexOf("?>", start);
    if (end < 0)
        return false;
    // Accepts utf-8 or utf8 in either quote style and any case, with blanks around the equals
    // sign; the declaration bytes are read as Latin-1 so that each byte is one character.
    static const QRegularExpression utf8(u"encoding\\s*=\\s*[\"']utf-?8[\"']"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    return utf8.match(QString::fromLatin1(bytes.mid(start, end - start))).hasMatch();
}

bool isSpace(QChar c)
{
    // Every code point at or below U+0020 counts, so tab, CR, LF and other control characters are
    // treated as blanks.
    return c.unicode() <= 32;
}

char16_t asciiLower(char16_t c)
{
    // Only A to Z shift by 32 to a to z; letters such as Ä are compared exactly.
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

// Compares ignoring the case of ASCII letters only; counts the characters it
// looked at into work.
bool startsWithAscii(QStringView text, QStringView prefix, qint64& work)
{
    if (text.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        // The counter grows before the comparison, so a mismatch at the first character still
        // costs one unit.
        ++work;
        if (asciiLower(text.at(i).unicode()) != asciiLower(prefix.at(i).unicode()))
            return false;
    }
    return true;
}

bool sameAscii(QStringView a, QStringView b)
{
    qint64 work = 0;
    // The size check comes first because startsWithAscii alone would accept b as a prefix of a
    // longer a; the work count is discarded.
    return a.size() == b.size() && startsWithAscii(a, b, work);
}

// The rest of the text is cut short: many unclosed tags must not copy a large
// text over and over, and the message is for people.
QString missingClosingTag(QStringView rest)
{
    // For example, a rest of 10 000 characters gives the fixed text plus its first 80 characters.
    return u"Abschließender Tag fehlt! "_s + rest.left(80);
}

// Inside a catch block: the message of the exception being handled.
QString currentMessage()
{
    try {
        // Rethrows the exception being handled to reach its type; with no active exception, throw;
        // calls std::terminate.
        throw;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        // Exceptions not derived from std::exception give an empty message.
        return {};
    }
}

QString notXmlMessage(const QString& name)
{
    return u'"' + name + u"\" ist keine gültige XML-Datei!"_s;
}

} // namespace

// ---- TXMLItems ----

TXMLItems::~TXMLItems()
{
    // Freeing each child also frees its own Items, so the whole subtree goes.
    Clear();
}

int TXMLItems::Add(TXMLBase* node)
{
    // The raw pointer is wrapped at once and the list deletes it, so the node must not be owned
    // anywhere else.
    m_nodes.emplace_back(node);
    return Count() - 1;
}

void TXMLItems::AddText(const QString& text)
{
    Add(new TXMLText(text));
}

TXMLBase* TXMLItems::Item(int index) const
{
    // at() throws std::out_of_range outside 0..Count()-1; a negative index becomes a huge size_t
    // and fails the same check.
    return m_nodes.at(static_cast<std::size_t>(index)).get();
}

TXMLTag* TXMLItems::FindTag(const QString& name) const
{
    for (const auto& node : m_nodes) {
        // Text nodes fail the cast and are skipped; the first match in document order wins, so
        // later siblings with the same name are not found here.
        auto* tag = dynamic_cast<TXMLTag*>(node.get());
        if (tag && sameAscii(tag->Name, name))
            return tag;
    }
    return nullptr;
}

int TXMLItems::TagCount() const
{
    int count = 0;
    for (const auto& node : m_nodes)
        count += dynamic_cast<const TXMLTag*>(node.get()) ? 1 : 0;
    return count;
}

std::unique_ptr<TXMLBase> TXMLItems::Extract(int index)
{
    (void)m_nodes.at(static_cast<std::size_t>(index)); // range check
    const auto it = m_nodes.begin() + index;
    // The node is moved out before erase, so erase destroys only the emptied slot; later indices
    // shift down by one.
    std::unique_ptr<TXMLBase> node = std::move(*it);
    m_nodes.erase(it);
    return node;
}

void TXMLItems::Clear()
{
    for (auto& node : m_nodes)
        node.reset();
    m_nodes.clear();
}

// ---- TXMLAttributes ----

int TXMLAttributes::indexOf(const QString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        // Linear search; the first name that matches in any case wins, for example "Color" finds
        // the line "color=red".
        if (Name(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TXMLAttributes::Name(int index) const
{
    const QString& line = m_lines.at(index);
    // Text before the first '='; the value may hold more '=' signs, for example the line "a=b=c"
    // gives name "a" and value "b=c".
    return line.left(line.indexOf(u'='));
}

QString TXMLAttributes::ValueAt(int index) const
{
    const QString& line = m_lines.at(index);
    return line.mid(line.indexOf(u'=') + 1);
}

QString TXMLAttributes::Value(const QString& name) const
{
    const int index = indexOf(name);
    return index < 0 ? QString() : ValueAt(index);
}

void TXMLAttributes::SetValue(const QString& name, const QString& value)
{
    QString v = value;
    // GetText wraps values in double quotes, so a quote inside a value would end it early; quotes
    // are stored as apostrophes instead.
    v.replace(u'"', u'\'');
    const int index = indexOf(name);
    // A new name is appended even with an empty value, so an empty value removes only an existing
    // attribute; an existing one keeps its first spelling.
    if (index < 0)
        m_lines.append(name + u'=' + v);
    else if (v.isEmpty())
        m_lines.removeAt(index);
    else
        m_lines[index] = Name(index) + u'=' + v;
}

void TXMLAttributes::SetText(const QString& text)
{
    Clear();
    QStringView rest = TrimControls(text);
    while (!rest.isEmpty()) {
        // Tokens are cut at each blank, and one double quote is stripped from each end of a value:
        // 'id="7" size=3' gives id=7 and size=3. A token without '=', such as "checked", becomes
        // an attribute with an empty value, and a repeated name overwrites the earlier value.
        const qsizetype blank = rest.indexOf(u' ');
        const QStringView token = blank < 0 ? rest : rest.left(blank);
        rest = blank < 0 ? QStringView() : TrimControls(rest.mid(blank + 1));
        const qsizetype eq = token.indexOf(u'=');
        const QStringView name = TrimControls(eq < 0 ? token : token.left(eq));
        QStringView value = eq < 0 ? QStringView() : TrimControls(token.mid(eq + 1));
        if (value.startsWith(u'"'))
            value = value.mid(1);
        if (value.endsWith(u'"'))
            value.chop(1);
        SetValue(name.toString(), value.toString());
    }
}

QString TXMLAttributes::GetText() const
{
    QString text;
    for (int i = 0; i < Count(); ++i)
        text += Name(i) + u"=\"" + ValueAt(i) + u"\" ";
    return text;
}

// ---- TXMLTag ----

TXMLTag::TXMLTag(TXMLTag* parent)
{
    // Appending happens here, before the delegating constructors set Name; from then on the parent
    // deletes this node along with its items.
    if (parent)
        parent->Items.Add(this);
}

TXMLTag::TXMLTag(TXMLTag* parent, const QString& name) : TXMLTag(parent)
{
    Name = name;
}

TXMLTag::TXMLTag(TXMLTag* parent, const QString& name, const QString& text) : TXMLTag(parent, name)
{
    Items.AddText(text);
}

QString TXMLTag::GetText() const
{
    QString text;
    for (int i = 0; i < Items.Count(); ++i) {
        // Child elements are skipped, so <a>x<b>y</b>z</a> gives "xz".
        if (const auto* node = dynamic_cast<const TXMLText*>(Items.Item(i)))
            text += node->Text;
    }
    return text;
}

// ---- TXMLParser: reading ----

struct TXMLParser::ParseState
{
    // The whole text being read, with CR and LF removed; parse works on views into it.
    QString text;
    // Characters examined while searching for closing tags, summed over all nesting levels of one
    // reading.
    qint64 work = 0;
    // Set just before the work-limit exception so that the catch at every level rethrows instead
    // of recovering.
    bool exhausted = false;
};

bool TXMLParser::LoadFromFile(const QString& fileName, TXMLTag* root)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(fileName + u": "_s + file.errorString());
    // Checked before reading: read(MaxFileSize + 1) would reserve that much each time.
    if (file.size() > MaxFileSize)
        throw EXMLException(notXmlMessage(fileName));
    const QByteArray bytes = file.readAll();
    // readAll has no error return, so the device error is checked afterwards.
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(fileName + u": "_s + file.errorString());
    return LoadFromBytes(bytes, fileName, root);
}

bool TXMLParser::LoadFromBytes(const QByteArray& bytes, const QString& name, TXMLTag* root)
{
    m_lastError.clear();
    // Checked again for callers that pass bytes directly.
    if (bytes.size() > MaxFileSize)
        throw EXMLException(notXmlMessage(name));
    const QString all = DeclaresUtf8(bytes)
                            ? QString::fromUtf8(bytes.startsWith(Utf8Bom) ? bytes.mid(3) : bytes)
                            : DecodeWindows1252(bytes);

    // Lines end at CR LF, CR or LF; a final line break opens no further line.
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QChar c = all.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(QStringView(all).mid(start, i - start));
        // CR LF counts as one break: "a\r\nb" gives two lines, while "a\r\rb" gives three with an
        // empty middle line.
        if (c == u'\r' && i + 1 < all.size() && all.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < all.size())
        lines.append(QStringView(all).mid(start));

    qsizetype first = 0;
    // If no line holds "<?xml", first ends at lines.size() + 1 and the check below throws; a
    // declaration on the last line throws too.
    while (first < lines.size() && !lines.at(first).contains(u"<?xml"))
        ++first;
    ++first; // the declaration line goes, with whatever follows it on that line
    if (first >= lines.size())
        throw EXMLException(notXmlMessage(name));

    QString joined;
    for (qsizetype i = first; i < lines.size(); ++i)
        joined += TrimControls(lines.at(i));
    bool result = false;
    try {
        result = ParseText(joined, root);
    } catch (const EXMLException&) {
        throw EXMLException(notXmlMessage(name));
    }
    // Nothing after the declaration: no step ran, so none could say what is wrong.
    if (!result && m_lastError.isEmpty())
        m_lastError = notXmlMessage(name);
    return result;
}

bool TXMLParser::ParseText(const QString& text, TXMLTag* parent)
{
    m_lastError.clear();
    ParseState state;
    state.text = text;
    // Removes CR and LF when ParseText is called directly; text that comes through LoadFromBytes
    // has none left.
    state.text.remove(u'\r');
    state.text.remove(u'\n');
    return parse(state, 0, static_cast<int>(state.text.size()), parent, 0);
}

QString TXMLParser::decodeText(const QString& text) const
{
    // Without a codec, only the five predefined entities and numeric references are decoded.
    return Codec ? Codec->Decode(text) : UnescapeXmlText(text);
}

// One step per loop turn; an exception ends only its step (the element whose
// closing tag is missing is dropped and its content read on as siblings), unless
// the work limit is used up, which ends the whole reading.
bool TXMLParser::parse(ParseState& state, int begin, int end, TXMLTag* parent, int depth)
{
    const QStringView all(state.text);
    bool result = false;
    int pos = begin;
    while (pos < end) {
        const int stepStart = pos;
        try {
            // With no further '<' before end, the rest becomes one untrimmed, decoded text node
            // and the loop ends.
            const qsizetype lt = all.mid(pos, end - pos).indexOf(u'<');
            if (lt < 0) {
                const QString rest = all.mid(pos, end - pos).toString();
                pos = end;
                parent->Items.Add(new TXMLText(decodeText(rest)));
                result = true;
                continue;
            }
            const int open = pos + static_cast<int>(lt);
            // Text before a tag is trimmed and dropped when empty, so blanks between tags never
            // make a node.
            const QStringView before = TrimControls(all.mid(pos, open - pos));
            pos = open;
            if (!before.isEmpty())
                parent->Items.Add(new TXMLText(decodeText(before.toString())));

            const qsizetype gt = all.mid(open, end - open).indexOf(u'>');
            if (gt < 0) {
                // A start tag that never ends: nothing after it can be read.
                pos = end;
                throw EXMLException(missingClosingTag(all.mid(open, end - open)));
            }
            const int close = open + static_cast<int>(gt);
            QStringView body = TrimControls(all.mid(open + 1, close - open - 1));
            pos = close + 1;
            // Blanks after this tag and at the end of the range are skipped; shrinking end also
            // narrows the closing-tag search and the rest of this loop.
            while (pos < end && isSpace(all.at(pos)))
                ++pos;
            while (end > pos && isSpace(all.at(end - 1)))
                --end;

            bool empty = false;
            // A trailing '/', a leading '!' or a "<?...?>" form gives an element without content.
            // For example, "<!-- note -->" becomes a tag named "--" with the attributes "note" and
            // "--".
            if (body.endsWith(u'/')) {
                body.chop(1);
                empty = true;
            }
            if (body.startsWith(u'!')) {
                body = body.mid(1);
                empty = true;
            }
            if (body.startsWith(u'?')) {
                body = body.mid(1);
                if (body.endsWith(u'?'))
                    body.chop(1);
                empty = true;
            }
            // The name ends at the first blank; other separators such as tab stay in the name.
            const qsizetype blank = body.indexOf(u' ');
            const QString name = TrimControls(blank < 0 ? body : body.left(blank)).toString();
            const QString attributes = blank < 0 ? QString() : TrimControls(body.mid(blank + 1)).toString();

            if (empty) {
                auto* tag = new TXMLTag(parent, name);
                tag->Attributes.SetText(attributes);
                result = true;
                continue;
            }

            // Checked only for elements with content and before the closing search, so the element
            // at depth MaxDepth fails with this message.
            if (depth >= MaxDepth)
                throw EXMLException(u"Zu tief verschachtelt: "_s + name);

            // The matching closing tag: "<name..." opens, "</name..." closes, names
            // compared as prefixes ignoring ASCII case.
            const QString opening = u'<' + name;
            const QString closing = u"</"_s + name;
            int level = 1;
            int at = pos;
            int closingAt = -1;
            while (at < end) {
                const qsizetype next = all.mid(at, end - at).indexOf(u'<');
                if (next < 0)
                    break;
                at += static_cast<int>(next);
                const QStringView here = all.mid(at, end - at);
                // Each jump to the next '<' costs next/16+1; for example, skipping 160 characters
                // adds 11.
                state.work += next / 16 + 1; // skipping text is cheap, but not free
                // Prefix matching means "<items" also counts as an opening of "item" and "</items"
                // as a closing; matched pairs cancel each other out.
                if (startsWithAscii(here, opening, state.work))
                    ++level;
                if (startsWithAscii(here, closing, state.work))
                    --level;
                // Checked after each '<'. exhausted lets the catch at every level rethrow.
                if (state.work > MaxSearchWork) {
                    state.exhausted = true;
                    throw EXMLException(u"Zu aufwendig zu lesen"_s);
                }
                if (level == 0) {
                    closingAt = at;
                    break;
                }
                // Moves past this '<' so that indexOf finds the next one.
                ++at;
            }
            if (closingAt < 0)
                throw EXMLException(missingClosingTag(all.mid(pos, end - pos)));

            const int contentBegin = pos;
            const qsizetype after = all.mid(closingAt, end - closingAt).indexOf(u'>');
            // pos skips the closing tag up to and including its '>'; without a '>' the range is
            // used up.
            pos = after < 0 ? end : closingAt + static_cast<int>(after) + 1;

            // The element is created only once its end is known, so a failed search leaves no
            // partial element; its content runs from after the start tag to just before "</".
            auto* tag = new TXMLTag(parent, name);
            tag->Attributes.SetText(attributes);
            // The child's result is ignored: a failure inside only sets m_lastError, and this
            // element still counts as read.
            parse(state, contentBegin, closingAt, tag, depth + 1);
            result = true;
        } catch (...) {
            // The work limit has to end the whole reading, so it passes through the catch at every
            // level.
            if (state.exhausted)
                throw;
            // result reflects only the last step, while m_lastError keeps the latest failure at
            // any depth; later successful steps do not clear it.
            result = false;
            m_lastError = currentMessage();
            // If a step throws without moving pos, the rest of the range is given up so the loop
            // cannot repeat the same step.
            if (pos == stepStart)
                pos = end;
        }
    }
    return result;
}

// ---- TXMLParser: writing ----

QString TXMLParser::encodeText(const QString& text) const
{
    return Codec ? Codec->Encode(text) : EscapeXmlText(text);
}

void TXMLParser::WriteNode(TXMLTag* node, QStringList& lines, bool writeSelf, int indent)
{
    const QString margin(indent, u' ');
    auto writeChild = [&](TXMLBase* item) {
        // Each text goes on its own line, encoded, at this indentation.
        if (const auto* text = dynamic_cast<const TXMLText*>(item)) {
            lines.append(margin + encodeText(text->Text));
            return;
        }
        auto* tag = dynamic_cast<TXMLTag*>(item);
        if (!tag)
            return;
        // Attributes.GetText leaves a trailing blank, and an element without attributes leaves
        // "<name "; trimming removes both.
        const QString startTag =
            TrimControls(QString(u'<' + tag->Name + u' ' + tag->Attributes.GetText())).toString();
        // Only an element with no items at all, not even an empty text, is written self-closing.
        if (tag->Items.Count() == 0) {
            lines.append(margin + startTag + u" />");
            return;
        }
        const QString endTag = u"</"_s + tag->Name + u'>';
        const QString oneLine = startTag + u'>' + encodeText(tag->GetText()) + endTag;
        // An element with only text children stays on one line when that line is at most 80
        // characters without the margin; its texts are joined, so <a>x</a> stays one line, while
        // any child element forces the block form.
        if (tag->Items.TagCount() == 0 && oneLine.size() <= 80) {
            lines.append(margin + oneLine);
            return;
        }
        lines.append(margin + startTag + u'>');
        // The block form recurses over the children two blanks deeper.
        WriteNode(tag, lines, false, indent + 2);
        lines.append(margin + endTag);
    };
    if (writeSelf) {
        // With writeSelf, node is written the way a child would be, at this indentation.
        writeChild(node);
        return;
    }
    for (int i = 0; i < node->Items.Count(); ++i)
        writeChild(node->Items.Item(i));
}

QByteArray TXMLParser::SaveToBytes(TXMLTag* node, bool standalone, bool writeRoot)
{
    QStringList lines;
    // The declaration is on its own first line, which LoadFromBytes drops on reading.
    lines.append(standalone ? u"<?xml version=\"1.0\" standalone=\"yes\"?>"_s : u"<?xml version=\"1.0\"?>"_s);
    WriteNode(node, lines, writeRoot, 0);
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += EncodeWindows1252(line) + "\r\n";
    return bytes;
}

void TXMLParser::SaveToFile(TXMLTag* node, const QString& fileName, bool standalone, bool writeRoot)
{
    WriteFileAtomically(fileName, SaveToBytes(node, standalone, writeRoot));
}

} // namespace sv
