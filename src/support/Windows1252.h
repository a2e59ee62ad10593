#pragma once

#include <QByteArray>
#include <QString>

namespace sv {

// Windows-1252, the single-byte code page of configuration files, design
// templates and HTML pages. The five bytes the code page leaves undefined map to
// the C1 controls of the same value, so every byte sequence decodes and encodes back.

QString DecodeWindows1252(const QByteArray& bytes);
// True when the character has a Windows-1252 byte.
bool IsWindows1252(char32_t ch);
// Characters without a byte are written as numeric character references
// ("&#8364;" style, decimal) so that nothing is lost.
QByteArray EncodeWindows1252(const QString& text);

} // namespace sv
