/*
 * Holds the readers for database texts, which trim with TrimControls and match a strict pattern
 * before Qt converts, together with small text helpers and a file copy that writes through
 * WriteFileAtomically. The number readers return 0 on bad input, the date and time readers throw
 * EConvertError, and the file helpers throw EInOutError.
 */
#include "support/Tools.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

#include "support/Exception.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

bool isSpace(QChar c)
{
    // Codes 0 to 32, so NUL and every control count as blank.
    return c.unicode() <= 32;
}

QString trimmedText(const QString& text)
{
    return TrimControls(text).toString();
}

int toInt(const QString& text, int fallback)
{
    // Only an optional sign and digits pass; anything else, or a value that overflows int (ok
    // false), gives fallback.
    static const QRegularExpression integer(u"^[+-]?[0-9]+$"_s);
    const QString t = trimmedText(text);
    if (!integer.match(t).hasMatch())
        return fallback;
    bool ok = false;
    const int value = t.toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

QStringView TrimControls(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpace(text.at(begin)))
        ++begin;
    while (end > begin && isSpace(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

double ReadNumber(const QString& text)
{
    // Right to left: the first separator met is the decimal point.
    QString number;
    bool pointSeen = false;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        // Read backwards, '1.234,5' gives '5', then ',' becomes '.', then '432', then the '.' is
        // dropped, then '1': the result is '1234.5'.
        if (c == u'.' || c == u',') {
            if (!pointSeen)
                number.prepend(u'.');
            pointSeen = true;
            continue;
        }
        number.prepend(c);
    }
    static const QRegularExpression decimal(u"^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"_s);
    number = trimmedText(number);
    if (!decimal.match(number).hasMatch())
        return 0;
    bool ok = false;
    // The C locale reads '.' as the point whatever the system locale is.
    const double value = QLocale::c().toDouble(number, &ok);
    return ok ? value : 0;
}

int ReadInteger(const QString& text)
{
    return toInt(text, 0);
}

QDate ReadDate(const QString& text)
{
    QString t = text;
    t.remove(u'.');
    int day = 0;
    int month = 0;
    int year = 0;
    // A number over 1900 at position 4 means day-month-year: '17052010' has 2010 there; '20100517'
    // has 517 there, so it reads as year 2010, month 05, day 17.
    if (toInt(t.mid(4, 4), 0) > 1900) {
        day = toInt(t.mid(0, 2), 0);
        month = toInt(t.mid(2, 2), 0);
        year = toInt(t.mid(4, 4), 0);
    } else {
        year = toInt(t.mid(0, 4), 0);
        month = toInt(t.mid(4, 2), 0);
        day = toInt(t.mid(6, 2), 0);
    }
    // A part that is empty or not a number reads as 0, which gives a null date and no exception.
    if (day == 0 || month == 0 || year == 0)
        return {};
    const QDate date(year, month, day);
    // '31022010' has all three parts but no such day, so it throws.
    if (!date.isValid() || year < 1)
        throw EConvertError(u"'%1' is not a valid date"_s.arg(text));
    return date;
}

QTime ReadTime(const QString& text)
{
    static const QRegularExpression time(u"^([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2}))?$"_s);
    const auto match = time.match(trimmedText(text));
    // A missing seconds group captures empty, which toInt reads as 0; hour 24 or minute 60 makes
    // the QTime invalid, so it throws.
    const QTime result = match.hasMatch() ? QTime(match.captured(1).toInt(), match.captured(2).toInt(),
                                                  match.captured(3).toInt())
                                          : QTime();
    if (!result.isValid())
        throw EConvertError(u"'%1' is not a valid time"_s.arg(text));
    return result;
}

QDateTime ReadDateTime(const QString& text)
{
    static const QRegularExpression dateTime(
        u"^([0-9]{1,4})-([0-9]{1,2})-([0-9]{1,2})(?:[ ]+([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2}))?)?$"_s);
    QString t = text;
    // Every 'T' becomes a blank, so '2010-05-17T10:30' matches the pattern.
    t.replace(u'T', u' ');
    const auto match = dateTime.match(trimmedText(t));
    if (match.hasMatch()) {
        const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
        // Without a time part all three captures are empty and read as 0, which is midnight.
        const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
        if (date.isValid() && date.year() >= 1 && time.isValid())
            return QDateTime(date, time);
    }
    throw EConvertError(u"'%1' is not a valid date and time"_s.arg(text));
}

int JudgeIndex(const QString& text)
{
    if (text.size() < 5)
        return 0;
    // A character not in the text gives -1, so the result is 0; 'abcdM' gives 4.
    return static_cast<int>(u"EHCMB"_s.indexOf(text.at(4))) + 1;
}

QString TightenComma(const QString& text)
{
    QString t = trimmedText(text);
    const qsizetype comma = t.indexOf(u',');
    if (comma < 0)
        return t;
    // 'Doe ,  John' becomes 'Doe,John'; only the first comma is touched.
    qsizetype left = comma;
    while (left > 0 && t.at(left - 1) == u' ')
        --left;
    qsizetype right = comma + 1;
    while (right < t.size() && t.at(right) == u' ')
        ++right;
    return t.left(left) + u',' + t.mid(right);
}

QStringList SplitNames(const QString& text)
{
    QStringList names;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (true) {
        while (i < n && isSpace(text.at(i)))
            ++i;
        if (i >= n)
            break;
        const qsizetype start = i;
        // A name ends at a comma or a blank; when it starts at a comma it is empty, which gives
        // 'a,,b' its empty middle name.
        while (i < n && text.at(i) != u',' && !isSpace(text.at(i)))
            ++i;
        names.append(text.mid(start, i - start));
        // Blanks after a name, then at most one comma end it.
        while (i < n && isSpace(text.at(i)))
            ++i;
        if (i < n && text.at(i) == u',') {
            // A trailing comma adds the empty name here, because the loop then ends on i >= n:
            // 'a,' gives 'a' and ''.
            if (i == n - 1)
                names.append(QString());
            ++i;
        }
    }
    return names;
}

QString QuotedSql(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'\'', u"''"_s);
    return u'\'' + quoted + u'\'';
}

QString GetTempFolder()
{
    QString folder = QDir::tempPath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

bool CopyFileContents(const QString& source, const QString& destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw EInOutError(source + u": "_s + in.errorString());
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        throw EInOutError(source + u": "_s + in.errorString());
    WriteFileAtomically(destination, bytes);
    return true;
}

void WriteFileAtomically(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    // The write is buffered: only the flush meets a full disk, and commit() would
    // put the cut file in place all the same, so the flush is checked first.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    if (!written) {
        const QString problem = file.errorString();
        // Drops the unfinished temporary file and leaves the destination untouched.
        file.cancelWriting();
        throw EInOutError(fileName + u": "_s + problem);
    }
    if (!file.commit())
        throw EInOutError(fileName + u": "_s + file.errorString());
}

} // namespace sv
