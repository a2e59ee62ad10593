// The XML reader over any bytes: as a file, as text with and without the codec,
// and what the writer makes of the tree read back once more. It must neither
// crash nor hang; errors are exceptions of the reader's own kind.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "support/Windows1252.h"
#include "support/XmlCodec.h"
#include "support/XmlParser.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TXMLParser parser;
    TXMLTag root;
    try {
        parser.LoadFromBytes(bytes, u"fuzz.svcfg"_s, &root);
    } catch (const EXMLException&) {
    }
    TXMLTag again;
    try {
        parser.LoadFromBytes(parser.SaveToBytes(&root, true, false), u"again.svcfg"_s, &again);
    } catch (const EXMLException&) {
    }

    const QString text = DecodeWindows1252(bytes);
    TXMLCodec codec;
    parser.Codec = &codec;
    TXMLTag coded;
    try {
        parser.ParseText(text, &coded);
    } catch (const EXMLException&) {
    }
    parser.SaveToBytes(&coded, false, true);
    UnescapeXmlText(text);
    try {
        codec.Decode(text);
    } catch (const EXMLException&) {
    }
    return 0;
}
