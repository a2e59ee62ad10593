#pragma once

#include <cstdint>
#include <optional>

#include <QString>

namespace sv {

// The text forms of values in configuration files and design templates.

// An integer as the files write it: blanks before it, a sign, then decimal digits or
// hexadecimal after "$" or "0x" (up to eight hexadecimal digits, taken as 32 bits);
// nothing else. None when the text is no such integer or leaves the 32-bit range.
std::optional<std::int32_t> TextToInteger(const QString& text);
// The integer, or 0 when the text is none.
std::int32_t ReadIntegerText(const QString& text);

// "true" / "false"; read as true exactly when the text is "TRUE" in any case.
QString BoolToText(bool value);
bool TextToBool(const QString& text);

// A decimal number with "." as separator, in its shortest form of at most 15
// significant digits (66.66, 45.3125).
QString FloatToText(double value);
// None when the text (blanks around it allowed) is no such number.
std::optional<double> TextToFloat(const QString& text);

} // namespace sv
