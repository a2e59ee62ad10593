#include "DbfFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>

#include "data/DataError.h"
#include "data/dbf/TableFile.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Version bytes of dBase II/III/IV/7, FoxBASE, FoxPro and Visual FoxPro tables.
constexpr std::array<std::uint8_t, 16> knownVersions = {0x02, 0x03, 0x04, 0x05, 0x30, 0x31, 0x32, 0x43,
                                                        0x63, 0x83, 0x8B, 0x8C, 0x8E, 0xCB, 0xF5, 0xFB};

constexpr char descriptorEnd = 0x0D;
constexpr std::int64_t msPerDay = 86400000;
// Julian days of 0001-01-01 and 9999-12-31: stamps outside are no dates.
constexpr std::int64_t firstJulianDay = 1721426;
constexpr std::int64_t lastJulianDay = 5373484;

// Where the header keeps its values and how the field descriptors are laid out.
struct Layout
{
    int firstDescriptor;
    int descriptorSize;
    int nameLength;
    int typeAt;
    int lengthAt;
    int decimalsAt;
    bool dBase2;
};

constexpr Layout dBase3Layout{32, 32, 11, 11, 16, 17, false};
constexpr Layout dBase7Layout{68, 48, 32, 32, 33, 34, false};
// dBase II: no header length, 16-byte descriptors, a fixed 521-byte header.
constexpr Layout dBase2Layout{8, 16, 11, 11, 12, 15, true};
constexpr int dBase2HeaderLength = 521;

std::uint8_t byteAt(QByteArrayView data, qsizetype pos)
{
    return static_cast<std::uint8_t>(data[pos]);
}

std::uint32_t le16(QByteArrayView data, qsizetype pos)
{
    return byteAt(data, pos) | (std::uint32_t(byteAt(data, pos + 1)) << 8);
}

std::uint32_t le32(const char* p)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(p[i]);
    return v;
}

std::uint64_t le64(const char* p)
{
    return le32(p) | (std::uint64_t(le32(p + 4)) << 32);
}

std::uint64_t be64(const char* p)
{
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | static_cast<std::uint8_t>(p[i]);
    return v;
}

double doubleFromBits(std::uint64_t bits)
{
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// dBase 7 stores numbers big-endian so that they sort as bytes: doubles with the
// sign bit set when positive and all bits inverted when negative, integers with the
// sign bit flipped.
double dBase7Double(const char* p)
{
    std::uint64_t bits = be64(p);
    bits = (bits & 0x8000000000000000ULL) ? bits & ~0x8000000000000000ULL : ~bits;
    return doubleFromBits(bits);
}

std::int32_t dBase7Int(const char* p)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<std::uint8_t>(p[i]);
    return static_cast<std::int32_t>(v ^ 0x80000000U);
}

QDate headerDate(int yearByte, int month, int day)
{
    // Writers store the year since 1900 or the year of the century.
    const int year = yearByte < 80 ? 2000 + yearByte : 1900 + yearByte;
    return QDate(year, month, day);
}

struct Candidate
{
    const Layout* layout = nullptr;
    int headerLength = 0;
    int recordLength = 0;
    std::uint32_t recordCount = 0;
    QDate lastUpdate;
    std::vector<DbfField> fields;
    int fit = 0; // lower is better
    QString problem;
};

// Descriptors from the layout's start up to the terminator, an empty name, or the
// end of the header (the terminator is sometimes missing).
std::vector<DbfField> readDescriptors(QByteArrayView data, const Layout& layout, int limit)
{
    std::vector<DbfField> fields;
    for (int pos = layout.firstDescriptor; pos + layout.descriptorSize <= limit;
         pos += layout.descriptorSize) {
        if (data[pos] == descriptorEnd || data[pos] == '\0')
            break;
        const char* name = data.constData() + pos;
        const auto nameLength = int(std::find(name, name + layout.nameLength, '\0') - name);
        DbfField field;
        field.name = QString::fromLatin1(name, nameLength);
        field.type = char(QChar::toUpper(char32_t(byteAt(data, pos + layout.typeAt))));
        field.length = byteAt(data, pos + layout.lengthAt);
        field.decimals = byteAt(data, pos + layout.decimalsAt);
        fields.push_back(field);
    }
    return fields;
}

// Chooses plain lengths or FoxPro/Clipper long character fields (high byte in the
// decimals byte), whichever the record length confirms; sets fit and the offsets.
void fitFields(Candidate& c)
{
    int plain = 1;
    int extended = 1;
    for (const DbfField& f : c.fields) {
        plain += f.length;
        extended += f.length + (f.type == 'C' ? 256 * f.decimals : 0);
    }
    bool useLong = false;
    if (plain == c.recordLength) {
        c.fit = 0;
    } else if (extended == c.recordLength) {
        c.fit = 1;
        useLong = true;
    } else if (plain < c.recordLength) {
        c.fit = 2; // slack after the fields is normal
    } else {
        c.problem = u"record length %1 is smaller than the fields need (%2)"_s.arg(c.recordLength).arg(plain);
        return;
    }
    int offset = 1;
    for (DbfField& f : c.fields) {
        if (useLong && f.type == 'C') {
            f.length += 256 * f.decimals;
            f.decimals = 0;
        }
        f.offset = offset;
        offset += f.length;
    }
}

// data holds the file's first bytes, at least the header; size is the file's.
Candidate readCandidate(QByteArrayView data, qint64 size, const Layout& layout)
{
    Candidate c;
    c.layout = &layout;
    if (layout.dBase2) {
        c.recordCount = le16(data, 1);
        c.lastUpdate = headerDate(byteAt(data, 5), byteAt(data, 3), byteAt(data, 4));
        c.recordLength = int(le16(data, 6));
        c.headerLength = dBase2HeaderLength;
    } else {
        if (size < 32) {
            c.problem = u"too short for a dBase header (%1 bytes)"_s.arg(size);
            return c;
        }
        c.lastUpdate = headerDate(byteAt(data, 1), byteAt(data, 2), byteAt(data, 3));
        c.recordCount = le32(data.data() + 4);
        c.headerLength = int(le16(data, 8));
        c.recordLength = int(le16(data, 10));
    }
    if (c.headerLength > size || c.headerLength > data.size()) {
        c.problem =
            u"header length %1 is beyond the end of the file (%2 bytes)"_s.arg(c.headerLength).arg(size);
        return c;
    }
    if (c.headerLength < layout.firstDescriptor) {
        c.problem = u"header length %1 is too small"_s.arg(c.headerLength);
        return c;
    }
    c.fields = readDescriptors(data, layout, c.headerLength);
    fitFields(c);
    return c;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\0';
}

QByteArrayView trimmedRight(QByteArrayView v)
{
    auto n = v.size();
    while (n > 0 && isBlank(v[n - 1]))
        --n;
    return v.first(n);
}

QByteArrayView trimmed(QByteArrayView v)
{
    v = trimmedRight(v);
    qsizetype i = 0;
    while (i < v.size() && isBlank(v[i]))
        ++i;
    return v.sliced(i);
}

// Scratch room for a value the codec computes (numbers, time stamps).
using Scratch = std::array<char, 40>;

QByteArrayView written(const Scratch& s, const char* end)
{
    return QByteArrayView(s.data(), end - s.data());
}

QByteArrayView integerText(std::int64_t value, Scratch& s)
{
    return written(s, std::to_chars(s.data(), s.data() + s.size(), value).ptr);
}

QByteArrayView doubleText(double value, Scratch& s)
{
    if (!std::isfinite(value))
        return {};
    return written(s, std::to_chars(s.data(), s.data() + s.size(), value).ptr);
}

// Currency: a 64-bit count of ten-thousandths.
QByteArrayView currencyText(std::int64_t value, Scratch& s)
{
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(value) : std::uint64_t(value);
    char* p = s.data();
    if (negative)
        *p++ = '-';
    p = std::to_chars(p, s.data() + s.size(), magnitude / 10000).ptr;
    *p++ = '.';
    const auto fraction = unsigned(magnitude % 10000);
    for (unsigned div = 1000; div > 0; div /= 10)
        *p++ = char('0' + (fraction / div) % 10);
    return written(s, p);
}

char* digits(char* p, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        p[i] = char('0' + value % 10);
        value /= 10;
    }
    return p + width;
}

// YYYYMMDDhhmmss, or nothing when the stamp is empty or no real date.
QByteArrayView stampText(std::int64_t julianDay, std::int64_t ms, Scratch& s)
{
    if ((julianDay == 0 && ms == 0) || julianDay < firstJulianDay || julianDay > lastJulianDay || ms < 0 ||
        ms >= msPerDay)
        return {};
    const QDate date = QDate::fromJulianDay(julianDay);
    const auto seconds = int(ms / 1000);
    char* p = s.data();
    p = digits(p, date.year(), 4);
    p = digits(p, date.month(), 2);
    p = digits(p, date.day(), 2);
    p = digits(p, seconds / 3600, 2);
    p = digits(p, seconds / 60 % 60, 2);
    p = digits(p, seconds % 60, 2);
    return written(s, p);
}

// dBase 7 time stamp: a plain big-endian double of milliseconds since day 1 of year 1 (ordinal 1).
QByteArrayView dBase7StampText(const char* p, Scratch& s)
{
    constexpr std::int64_t julianDayOfOrdinalZero = 1721425;
    const double ms = doubleFromBits(be64(p));
    if (!std::isfinite(ms) || ms <= 0 || ms >= double(lastJulianDay) * msPerDay)
        return {};
    const auto whole = static_cast<std::int64_t>(ms);
    return stampText(julianDayOfOrdinalZero + whole / msPerDay, whole % msPerDay, s);
}

bool allZero(QByteArrayView v)
{
    return std::all_of(v.begin(), v.end(), [](char c) { return c == '\0'; });
}

QByteArrayView logicalText(char c)
{
    switch (c) {
    case 'T':
    case 't':
    case 'Y':
    case 'y':
        return "T";
    case 'F':
    case 'f':
    case 'N':
    case 'n':
        return "F";
    default:
        return "?";
    }
}

// The value's bytes as text, before decoding with the code page: a view into the
// record or into scratch.
QByteArrayView valueBytes(const DbfField& field, QByteArrayView raw, bool dBase7, Scratch& s)
{
    const char* p = raw.data();
    switch (field.type) {
    case 'C':
        return trimmedRight(raw);
    case 'N':
    case 'F':
    case 'D':
    case 'V':
        return trimmed(raw);
    case 'L':
        return raw.isEmpty() ? QByteArrayView("?") : logicalText(raw[0]);
    case 'I':
    case '+':
        if (raw.size() != 4)
            return {};
        return integerText(dBase7 ? dBase7Int(p) : static_cast<std::int32_t>(le32(p)), s);
    case 'Y':
        return raw.size() == 8 ? currencyText(static_cast<std::int64_t>(le64(p)), s) : QByteArrayView();
    case 'B':
        // Visual FoxPro's double; dBase keeps a binary memo pointer here.
        return raw.size() == 8 && !dBase7 ? doubleText(doubleFromBits(le64(p)), s) : QByteArrayView();
    case 'O': {
        if (raw.size() != 8 || allZero(raw))
            return {};
        return doubleText(dBase7Double(p), s);
    }
    case 'T':
        if (raw.size() != 8)
            return trimmed(raw); // some writers keep date and time as text
        return stampText(static_cast<std::int32_t>(le32(p)), static_cast<std::int32_t>(le32(p + 4)), s);
    case '@':
        return raw.size() == 8 ? dBase7StampText(p, s) : QByteArrayView();
    case 'M':
    case 'G':
    case 'P':
    case 'W':
    case 'Q':
    case '0':
        return {}; // memo pointers and binary data: not shown
    default:
        return trimmedRight(raw);
    }
}

} // namespace

DbfHeader DbfHeader::parse(QByteArrayView head, qint64 fileSize, const QString& fileName)
{
    if (fileSize <= 0 || head.isEmpty())
        throw DataError(fileName, u"is empty"_s);
    const auto version = static_cast<std::uint8_t>(head[0]);
    if (std::find(knownVersions.begin(), knownVersions.end(), version) == knownVersions.end())
        throw DataError(fileName,
                        u"is no dBase table (version byte 0x%1)"_s.arg(version, 2, 16, QLatin1Char('0')));

    // The first layout that fits best wins; dBase 7 and dBase II share version bytes
    // with the common layout and are told apart by which one adds up to the record length.
    std::vector<const Layout*> layouts{&dBase3Layout};
    if (version == 0x8C) // only dBase 7 writes this byte: its layout wins a tie
        layouts.insert(layouts.begin(), &dBase7Layout);
    else if (version == 0x04)
        layouts.push_back(&dBase7Layout);
    if (version == 0x02 && head.size() >= dBase2Layout.firstDescriptor)
        layouts.push_back(&dBase2Layout);
    std::optional<Candidate> best;
    QString firstProblem;
    for (const Layout* layout : layouts) {
        Candidate c = readCandidate(head, fileSize, *layout);
        if (!c.problem.isEmpty()) {
            if (firstProblem.isEmpty())
                firstProblem = c.problem;
        } else if (!best || c.fit < best->fit) {
            best = std::move(c);
        }
    }
    if (!best)
        throw DataError(fileName, firstProblem);

    DbfHeader header;
    header.version = version;
    header.dBase7 = best->layout == &dBase7Layout;
    header.headerRecordCount = best->recordCount;
    header.headerLength = best->headerLength;
    header.recordLength = best->recordLength;
    header.lastUpdate = best->lastUpdate;
    header.fields = std::move(best->fields);
    if (!best->layout->dBase2) {
        header.tableFlags = static_cast<std::uint8_t>(head[28]);
        header.languageDriver = static_cast<std::uint8_t>(head[29]);
    }
    // Only whole records count: one being appended right now is not there yet.
    const qint64 wholeRecords = (fileSize - header.headerLength) / header.recordLength;
    header.recordCount = int(std::min<qint64>({header.headerRecordCount, wholeRecords, INT_MAX}));
    return header;
}

QString DbfHeader::text(QByteArrayView record, int field, TCharacterSet charset) const
{
    Scratch scratch;
    const DbfField& f = fields[field];
    return codepage::decode(valueBytes(f, record.sliced(f.offset, f.length), dBase7, scratch), charset);
}

QByteArrayView DbfHeader::utf8(QByteArrayView record, int field, TCharacterSet charset, QByteArray& out) const
{
    Scratch scratch;
    const DbfField& f = fields[field];
    out.resize(0); // keeps the capacity, unlike clear()
    codepage::appendUtf8(valueBytes(f, record.sliced(f.offset, f.length), dBase7, scratch), charset, out);
    return out;
}

DbfFile DbfFile::open(const QString& path)
{
    TableFile file(path);
    // One read of the size seen at opening: the records we see belong to the header we see.
    QByteArray bytes(file.size(), Qt::Uninitialized);
    bytes.truncate(file.read(0, bytes.data(), bytes.size()));
    return fromBytes(std::move(bytes), path);
}

DbfFile DbfFile::fromBytes(QByteArray bytes, const QString& fileName)
{
    DbfFile table;
    table.m_header = DbfHeader::parse(bytes, bytes.size(), fileName);
    table.m_fileName = fileName;
    table.m_data = std::move(bytes);
    return table;
}

int DbfFile::findField(const std::vector<DbfField>& fields, QStringView name)
{
    for (int i = 0; i < int(fields.size()); ++i) {
        if (name.compare(fields[i].name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int DbfFile::requireField(QStringView name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw DataError(m_fileName, u"has no field "_s + name.toString());
    return index;
}

QByteArrayView DbfFile::rawRecord(int recno) const
{
    if (recno < 1 || recno > recordCount())
        throw DataError(m_fileName, u"has no record %1"_s.arg(recno));
    return QByteArrayView(m_data).sliced(m_header.recordOffset(recno), m_header.recordLength);
}

void DbfFile::requireFieldNumber(int field) const
{
    if (field < 0 || field >= fieldCount())
        throw DataError(m_fileName, u"has no field number %1"_s.arg(field));
}

QByteArrayView DbfFile::rawField(int recno, int field) const
{
    requireFieldNumber(field);
    const DbfField& f = m_header.fields[field];
    return rawRecord(recno).sliced(f.offset, f.length);
}

QString DbfFile::fieldText(int recno, int field, TCharacterSet charset) const
{
    requireFieldNumber(field);
    return m_header.text(rawRecord(recno), field, charset);
}

QString DbfFile::fieldText(int recno, QStringView name, TCharacterSet charset) const
{
    return fieldText(recno, requireField(name), charset);
}

QByteArrayView DbfFile::fieldUtf8(int recno, int field, TCharacterSet charset, QByteArray& out) const
{
    requireFieldNumber(field);
    return m_header.utf8(rawRecord(recno), field, charset, out);
}

} // namespace sv
