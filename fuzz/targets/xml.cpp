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
    sv::TXMLParser parser;
    sv::TXMLTag root;
    try {
        parser.LoadFromBytes(bytes, u"fuzz.svcfg"_s, &root);
    } catch (const sv::EXMLException&) {
    }
    sv::TXMLTag again;
    try {
        parser.LoadFromBytes(parser.SaveToBytes(&root, true, false), u"again.svcfg"_s, &again);
    } catch (const sv::EXMLException&) {
    }

    const QString text = sv::DecodeWindows1252(bytes);
    sv::TXMLCodec codec;
    parser.Codec = &codec;
    sv::TXMLTag coded;
    try {
        parser.ParseText(text, &coded);
    } catch (const sv::EXMLException&) {
    }
    parser.SaveToBytes(&coded, false, true);
    sv::UnescapeXmlText(text);
    try {
        codec.Decode(text);
    } catch (const sv::EXMLException&) {
    }
    return 0;
}
