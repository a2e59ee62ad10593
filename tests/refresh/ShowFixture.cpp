/*
 * Builds a small tournament database of DBF tables in a temporary folder and offers helpers that
 * write rows into it. The constructor settles the mode first and then creates every table with its
 * layout. Export mode means a sub-folder, a "1" suffix on the event tables, ANSI text, and a
 * pointer file naming the sub-folder. Each helper opens a new DbfWriter on the table's path with
 * the fixture's character set. Writes therefore reach the files between refreshes. Event tables
 * get the "123" prefix through EventTable, and Append adds VNR only when asked.
 */
#include "ShowFixture.h"

#include "TableLayouts.h"

#include <vector>

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace sv::test {

// m_tableDir starts as the temporary folder itself and moves to a sub-folder only in export mode.
TShowFixture::TShowFixture(TDatabaseMode mode) : m_tableDir(m_dir.path())
{
    if (mode == TDatabaseMode::Export) {
        m_tableDir = m_dir.filePath(u"export"_s);
        m_suffix = u"1"_s;
        m_charset = csANSI;
        QDir().mkpath(m_tableDir);
        // The pointer file holds the table folder's encoded path followed by CRLF. Its failure to
        // open is not checked.
        QFile pointer(m_dir.filePath(u"expfold.sel"_s));
        if (pointer.open(QIODevice::WriteOnly))
            pointer.write(QFile::encodeName(m_tableDir) + "\r\n");
    }
    // The tables are created only after m_tableDir and m_charset are settled, so both their paths
    // and their encoding follow the mode.
    const auto create = [this](const QString& name, const std::vector<DbfField>& fields) {
        DbfWriter::create(Path(name), fields, m_charset);
    };
    // Only the event table's name differs between the modes. It receives one row with the place
    // and VNR.
    const QString event = mode == TDatabaseMode::Export ? u"va1.dbf"_s : u"vaa.dbf"_s;
    create(event, layout::eventFields());
    Append(event, {{u"Ort"_s, u"Aachen"_s}}, true);
    create(u"PR.DBF"_s, layout::competitionFields());
    create(u"PR1.DBF"_s, layout::divisionFields());
    create(u"NOTIFY.DBF"_s, layout::notifyFields());
    create(EventTable(u"VAPR"_s), layout::entryFields(layout::EntriesKind::Riding));
    create(EventTable(u"VAFA"_s), layout::entryFields(layout::EntriesKind::Driving));
    create(EventTable(u"MS"_s), layout::teamResultFields());
    create(EventTable(u"VAMS"_s), layout::teamFields());
    create(EventTable(u"FO"_s), layout::marksFields());
    create(u"aufgaben.dbf"_s, layout::testFields());
    create(u"GRBMP.dbf"_s, layout::logoFields());
}

QString TShowFixture::Path(const QString& name) const
{
    return QDir(m_tableDir).filePath(name);
}

QString TShowFixture::EventTable(const QString& kind) const
{
    // For example "VAPR" gives "123VAPR.DBF" normally and "123VAPR1.DBF" in export mode.
    return u"123"_s + kind + m_suffix + u".DBF"_s;
}

DbfWriter TShowFixture::Writer(const QString& name) const
{
    return DbfWriter(Path(name), m_charset);
}

void TShowFixture::Append(const QString& name, Values values, bool withVnr)
{
    // values is taken by copy, so VNR can be appended without changing the caller's list. VNR is
    // always "123", the same number the event table names carry.
    if (withVnr)
        values.emplace_back(u"VNR"_s, u"123"_s);
    Writer(name).append(values);
}

void TShowFixture::AddCompetition(Values values)
{
    Append(u"PR.DBF"_s, std::move(values), true);
}

void TShowFixture::AddDivision(Values values)
{
    Append(u"PR1.DBF"_s, std::move(values), true);
}

int TShowFixture::AddEntry(const Values& values)
{
    // Entries get no VNR. The returned record number is the one the writer's append yields, and
    // tests later pass it to SetEntryField, DeleteEntry or a notification's SATZ.
    return Writer(EventTable(u"VAPR"_s)).append(values);
}

int TShowFixture::AddTurnout(const Values& values)
{
    return Writer(EventTable(u"VAFA"_s)).append(values);
}

void TShowFixture::AddNotification(const QString& client, const QString& pruefung, int satz)
{
    Append(u"NOTIFY.DBF"_s,
           {{u"CLNAME"_s, client}, {u"PRUEFUNG"_s, pruefung}, {u"SATZ"_s, QString::number(satz)}}, false);
}

void TShowFixture::ClearNotifications()
{
    DbfWriter writer = Writer(u"NOTIFY.DBF"_s);
    // Record numbers run from 1 to recordCount. Each record is marked deleted, not removed.
    for (int recno = 1; recno <= writer.recordCount(); ++recno)
        writer.markDeleted(recno);
}

void TShowFixture::AddTest(const QString& aufgabe, int anzlek, int anzri, int endea)
{
    Append(u"aufgaben.dbf"_s,
           {{u"AUFGABE"_s, aufgabe},
            {u"ANZLEK"_s, QString::number(anzlek)},
            {u"ANZRI"_s, QString::number(anzri)},
            {u"ENDEA"_s, QString::number(endea)}},
           false);
}

void TShowFixture::AddLogo(const QString& prnr, const QString& abtlg, const QString& file)
{
    // VIEWTIME is always "20", and VNR is added.
    Append(u"GRBMP.dbf"_s,
           {{u"PRNR"_s, prnr}, {u"ABTLG"_s, abtlg}, {u"BMPVIEWER"_s, file}, {u"VIEWTIME"_s, u"20"_s}}, true);
}

void TShowFixture::SetEntryField(int recno, const QString& name, const QString& value)
{
    Writer(EventTable(u"VAPR"_s)).setField(recno, name, value);
}

void TShowFixture::DeleteEntry(int recno)
{
    Writer(EventTable(u"VAPR"_s)).markDeleted(recno);
}

void TShowFixture::SetDivisionField(int recno, const QString& name, const QString& value)
{
    // recno counts the division table's rows from 1 in the order they were added.
    Writer(u"PR1.DBF"_s).setField(recno, name, value);
}

} // namespace sv::test
