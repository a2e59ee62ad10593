#pragma once

#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "support/Exception.h"

namespace sv {

class TXMLCodec;
class TXMLTag;

// Raised by the reader; carries a message only.
SV_EXCEPTION_CLASS(EXMLException, Exception);

// A node of the document: a text or an element.
class TXMLBase
{
public:
    virtual ~TXMLBase() = default;
};

class TXMLText final : public TXMLBase
{
public:
    TXMLText() = default;
    explicit TXMLText(const QString& text) : Text(text) {}

    QString Text;
};

// Child nodes in document order; owns them.
class TXMLItems
{
public:
    TXMLItems() = default;
    TXMLItems(const TXMLItems&) = delete;
    TXMLItems& operator=(const TXMLItems&) = delete;
    ~TXMLItems();

    // Takes ownership; returns the node's index.
    int Add(TXMLBase* node);
    void AddText(const QString& text);
    int Count() const { return static_cast<int>(m_nodes.size()); }
    TXMLBase* Item(int index) const;
    // First child element whose name equals name ignoring ASCII letter case.
    TXMLTag* FindTag(const QString& name) const;
    int TagCount() const;
    // Removes the node from the list; the caller owns it from then on.
    std::unique_ptr<TXMLBase> Extract(int index);
    // Frees all nodes, first to last.
    void Clear();

private:
    std::vector<std::unique_ptr<TXMLBase>> m_nodes;
};

// Name/value pairs in order, each held as one line "name=value"; names compare
// ignoring case; a value never holds a double quote.
class TXMLAttributes
{
public:
    // Double quotes become apostrophes; an existing attribute set to the empty
    // value is removed.
    void SetValue(const QString& name, const QString& value);
    // Empty when there is no such attribute.
    QString Value(const QString& name) const;
    // Clears the list and parses an attribute string: name=value name2="value2".
    void SetText(const QString& text);
    // name="value" followed by a blank, for each attribute in order.
    QString GetText() const;
    void Clear() { m_lines.clear(); }
    int Count() const { return static_cast<int>(m_lines.size()); }
    QString Name(int index) const;
    QString ValueAt(int index) const;

private:
    int indexOf(const QString& name) const;

    QStringList m_lines;
};

// An element. Given a parent, it appends itself to the parent's Items and the
// parent owns it; without one, the creator owns it.
class TXMLTag final : public TXMLBase
{
public:
    explicit TXMLTag(TXMLTag* parent = nullptr);
    TXMLTag(TXMLTag* parent, const QString& name);
    // Also appends one text node, even for an empty text.
    TXMLTag(TXMLTag* parent, const QString& name, const QString& text);
    TXMLTag(const TXMLTag&) = delete;
    TXMLTag& operator=(const TXMLTag&) = delete;

    // The texts of the direct text children, concatenated in order.
    QString GetText() const;

    TXMLAttributes Attributes;
    TXMLItems Items;
    QString Name;
};

// Reads and writes documents: Windows-1252 text, CR LF line ends, two blanks of
// indentation per level; tolerant of elements it cannot close.
class TXMLParser
{
public:
    // Attached codec or none (the default); not owned.
    TXMLCodec* Codec = nullptr;

    // Appends the file's top-level nodes to root's items. Returns false when the
    // last top-level step failed; what was read until then stays in root.
    // Raises EXMLException when the file is no XML file (no declaration before
    // its last line, too large or too costly to read) and EInOutError when it
    // cannot be read.
    bool LoadFromFile(const QString& fileName, TXMLTag* root);
    // The same over bytes already read; name stands for the file in messages.
    bool LoadFromBytes(const QByteArray& bytes, const QString& name, TXMLTag* root);

    // Writes the declaration and the tree (node itself with writeRoot, else its
    // children); the file is replaced atomically. Raises EInOutError on failure.
    void SaveToFile(TXMLTag* node, const QString& fileName, bool standalone, bool writeRoot);
    QByteArray SaveToBytes(TXMLTag* node, bool standalone, bool writeRoot);

    // Parses text into parent's items; the result of the last step. Raises
    // EXMLException when the work limit runs out (what was read stays).
    bool ParseText(const QString& text, TXMLTag* parent);
    // The message of the latest step of the last reading that failed, at any
    // depth ("Abschließender Tag fehlt! " and the start of the text after the
    // start tag): the damage the reader read around. Empty when no step failed;
    // a file with nothing after its declaration gives the "keine gültige
    // XML-Datei" message. LoadFromFile returning false always leaves a message.
    QString LastError() const { return m_lastError; }

    // Appends the lines of node's children (or of node itself with writeSelf)
    // at the given indentation.
    void WriteNode(TXMLTag* node, QStringList& lines, bool writeSelf, int indent);

    // Limits that keep bad input from exhausting memory or time; generous for
    // any real settings file.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;
    static constexpr int MaxDepth = 256;
    static constexpr qint64 MaxSearchWork = 10'000'000;

private:
    struct ParseState;
    bool parse(ParseState& state, int begin, int end, TXMLTag* parent, int depth);
    QString decodeText(const QString& text) const;
    QString encodeText(const QString& text) const;

    QString m_lastError;
};

} // namespace sv
