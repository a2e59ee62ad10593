#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTime>

namespace sv {

// Removes the characters with codes up to 32 (blanks and controls) at both ends,
// as the file formats and the tournament database expect of a trimmed text.
QStringView TrimControls(QStringView text);

// Readers for the texts of the tournament database.

// Tolerant number reading: the last "." or "," is the decimal point, every
// earlier one is dropped ("1.234,5" and "1,234.5" both read 1234.5); 0 when the
// text is no number.
double ReadNumber(const QString& text);
// Decimal integer; 0 when the text is none.
int ReadInteger(const QString& text);
// "17.05.2010", "17052010", "20100517", "2010.05.17"; a null date when year,
// month or day is missing; EConvertError when they form no date.
QDate ReadDate(const QString& text);
// "hh:mm:ss" (seconds optional); EConvertError when the text is no time.
QTime ReadTime(const QString& text);
// "yyyy-mm-dd hh:mm:ss" or with "T" between; EConvertError when the text is none.
QDateTime ReadDateTime(const QString& text);
// Position (1..5) of the fifth character in "EHCMB"; 0 otherwise.
int JudgeIndex(const QString& text);
// Trimmed, and without the blanks around the first comma.
QString TightenComma(const QString& text);

// Splits a list of names at commas and characters up to blank: blanks around a
// name are skipped, and one comma after it ends it; two commas in a row give an
// empty name, so does a comma that is the very last character. The settings'
// client filter splits with it.
QStringList SplitNames(const QString& text);
// The quoted SQL text literal: 'it''s'.
QString QuotedSql(const QString& text);

// The system's temporary folder, with a trailing separator.
QString GetTempFolder();
// Copies the whole file, replacing the destination; EInOutError on failure.
bool CopyFileContents(const QString& source, const QString& destination);
// Replaces the file with bytes all at once: a reader sees the old or the new file,
// and a write that fails (a full disk) leaves the old file as it was. EInOutError
// on failure.
void WriteFileAtomically(const QString& fileName, const QByteArray& bytes);

} // namespace sv
