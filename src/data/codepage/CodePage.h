#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace sv {

// How a table stores its text: csASCII in the OEM code page 850 (normal mode),
// csANSI in Windows-1252 (export mode).
enum TCharacterSet
{
    csASCII,
    csANSI
};

namespace codepage {

// Every byte decodes to one character; bytes Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 control of the same value.
QString decode(QByteArrayView bytes, TCharacterSet charset);
// A character the code page cannot hold becomes '?'.
QByteArray encode(QStringView text, TCharacterSet charset);

// Appends the UTF-8 form of bytes to out (no allocation once out has grown);
// for the query engine, which hands text to SQLite as UTF-8.
void appendUtf8(QByteArrayView bytes, TCharacterSet charset, QByteArray& out);

} // namespace codepage
} // namespace sv
