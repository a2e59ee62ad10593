#include "ShowFixture.h"

#include <vector>

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace sv::test {

namespace {

DbfField C(const QString& name, int length)
{
    return DbfField{name, 'C', length, 0, 0};
}

DbfField N(const QString& name, int length)
{
    return DbfField{name, 'N', length, 0, 0};
}

std::vector<DbfField> EntryFields()
{
    std::vector<DbfField> fields{
        C(u"IDCODE"_s, 10),   C(u"PRNUM"_s, 2),    C(u"ABTEILUNG"_s, 1), C(u"STARTNUM"_s, 3),
        C(u"STARTNAM"_s, 30), C(u"PSTARTNAM"_s, 30), C(u"SBEREIT"_s, 1), C(u"PLATZ"_s, 3),
        C(u"AUSGRUND"_s, 2),  C(u"STECHEN"_s, 10), C(u"KOPFNR"_s, 6),    C(u"PFNAM"_s, 30),
        C(u"NAME"_s, 40),     C(u"VNAME"_s, 30),   C(u"TEAM"_s, 20),     C(u"VSCHL"_s, 6),
        C(u"RPNR"_s, 8),      C(u"RUENUM"_s, 6),   C(u"GESPANN"_s, 6),   C(u"STARTDS"_s, 8),
        C(u"STARTZEIT"_s, 8), C(u"STEXT"_s, 60),   C(u"ZEIT1"_s, 8),     C(u"FEHLER"_s, 6),
        C(u"ZEITFEHL1"_s, 6), C(u"ZEIT3"_s, 8),    C(u"FEHLER3"_s, 6),   C(u"ZEITFEHL3"_s, 6),
        C(u"FEHLER5"_s, 6),   C(u"DRE_E"_s, 8),    C(u"DRE_H"_s, 8),     C(u"DRE_C"_s, 8),
        C(u"DRE_M"_s, 8),     C(u"DRE_B"_s, 8),    C(u"GEWINN"_s, 10),   C(u"GEWINN2"_s, 10)};
    return fields;
}

std::vector<DbfField> DivisionFields()
{
    std::vector<DbfField> fields{
        C(u"VNR"_s, 6),      C(u"PRNR"_s, 2),    C(u"ABTLG"_s, 1),    C(u"DATUM"_s, 10),
        C(u"STARTDS"_s, 8),  C(u"PLATZTXT"_s, 20), C(u"PRART"_s, 3),  C(u"SPEZIAL"_s, 2),
        C(u"ANZRI"_s, 2),    C(u"MAXPKT1"_s, 8), C(u"AUFGABE"_s, 10), C(u"STECHYN"_s, 1),
        C(u"ANZSTECH"_s, 2), C(u"SABSTANDZ"_s, 8), C(u"FEIKUER"_s, 2), C(u"PAUSEN"_s, 40),
        C(u"PAUSZEIT"_s, 60)};
    for (int i = 1; i <= 4; ++i)
        fields.push_back(C(u"PRTEXT"_s + QString::number(i), 60));
    for (int i = 1; i <= 7; ++i)
        fields.push_back(C(u"RICHTER"_s + QString::number(i), 30));
    for (int i = 1; i <= 5; ++i)
        fields.push_back(C(u"SPK"_s + QString::number(i), 10));
    return fields;
}

} // namespace

TShowFixture::TShowFixture(TDatabaseMode mode)
    : m_tableDir(m_dir.path())
{
    if (mode == TDatabaseMode::Export) {
        m_tableDir = m_dir.filePath(u"export"_s);
        m_suffix = u"1"_s;
        m_charset = csANSI;
        QDir().mkpath(m_tableDir);
        QFile pointer(m_dir.filePath(u"expfold.sel"_s));
        if (pointer.open(QIODevice::WriteOnly))
            pointer.write(QFile::encodeName(m_tableDir) + "\r\n");
    }
    const auto create = [this](const QString& name, const std::vector<DbfField>& fields) {
        DbfWriter::create(Path(name), fields, m_charset);
    };
    create(mode == TDatabaseMode::Export ? u"va1.dbf"_s : u"vaa.dbf"_s,
           {C(u"VNR"_s, 6), C(u"ORT"_s, 30)});
    Append(mode == TDatabaseMode::Export ? u"va1.dbf"_s : u"vaa.dbf"_s, {{u"ORT"_s, u"Aachen"_s}},
           true);
    create(u"PR.DBF"_s, {C(u"VNR"_s, 6), C(u"PRNR"_s, 2), C(u"PRFBEZ"_s, 60), C(u"DIS"_s, 3),
                         C(u"SFTP"_s, 1), C(u"MAEI"_s, 1), C(u"RESERVE0"_s, 4), C(u"REFNUM"_s, 6),
                         C(u"STARTFOL"_s, 4)});
    create(u"PR1.DBF"_s, DivisionFields());
    create(u"NOTIFY.DBF"_s, {C(u"CLNAME"_s, 20), C(u"PRUEFUNG"_s, 3), N(u"SATZ"_s, 6)});
    create(EventTable(u"VAPR"_s), EntryFields());
    create(EventTable(u"VAFA"_s), EntryFields());
    create(EventTable(u"MS"_s), {C(u"PRNR"_s, 2), C(u"ABTEILUNG"_s, 1), C(u"PLATZ"_s, 3),
                                 C(u"MANUM"_s, 4), C(u"ERGEBNIS"_s, 10), C(u"AUSGRUND"_s, 2)});
    create(EventTable(u"VAMS"_s), {C(u"MANUM"_s, 4), C(u"MANAME"_s, 40)});
    std::vector<DbfField> marks{C(u"PRNUM"_s, 2), C(u"ABTEILUNG"_s, 1), C(u"KOPFNR"_s, 6),
                                C(u"RIBEI"_s, 1)};
    for (int i = 1; i <= 12; ++i)
        marks.push_back(C(u"NOTE"_s + QString::number(i), 5));
    create(EventTable(u"FO"_s), marks);
    create(u"aufgaben.dbf"_s,
           {C(u"AUFGABE"_s, 10), N(u"ANZLEK"_s, 3), N(u"ANZRI"_s, 2), N(u"ENDEA"_s, 2)});
    create(u"GRBMP.dbf"_s, {C(u"VNR"_s, 6), C(u"PRNR"_s, 2), C(u"ABTLG"_s, 1),
                            C(u"BMPVIEWER"_s, 70), N(u"VIEWTIME"_s, 5)});
}

QString TShowFixture::Path(const QString& name) const
{
    return QDir(m_tableDir).filePath(name);
}

QString TShowFixture::EventTable(const QString& kind) const
{
    return u"123"_s + kind + m_suffix + u".DBF"_s;
}

DbfWriter TShowFixture::Writer(const QString& name) const
{
    return DbfWriter(Path(name), m_charset);
}

void TShowFixture::Append(const QString& name, Values values, bool withVnr)
{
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
    return Writer(EventTable(u"VAPR"_s)).append(values);
}

int TShowFixture::AddTurnout(const Values& values)
{
    return Writer(EventTable(u"VAFA"_s)).append(values);
}

void TShowFixture::AddNotification(const QString& client, const QString& pruefung, int satz)
{
    Append(u"NOTIFY.DBF"_s,
           {{u"CLNAME"_s, client}, {u"PRUEFUNG"_s, pruefung}, {u"SATZ"_s, QString::number(satz)}},
           false);
}

void TShowFixture::ClearNotifications()
{
    DbfWriter writer = Writer(u"NOTIFY.DBF"_s);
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
    Append(u"GRBMP.dbf"_s,
           {{u"PRNR"_s, prnr}, {u"ABTLG"_s, abtlg}, {u"BMPVIEWER"_s, file}, {u"VIEWTIME"_s, u"20"_s}},
           true);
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
    Writer(u"PR1.DBF"_s).setField(recno, name, value);
}

} // namespace sv::test
