#include "AcceptanceShow.h"

#include <vector>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include "i18n/Translation.h"
#include "refresh/CommandLine.h"
#include "refresh/RefreshCycle.h"
#include "refresh/RefreshDump.h"

using namespace Qt::StringLiterals;

namespace sv::acceptance {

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
    std::vector<DbfField> fields;
    for (const auto& [name, length] : std::vector<std::pair<QString, int>>{
             {u"IDCODE"_s, 10},   {u"PRNUM"_s, 2},      {u"ABTEILUNG"_s, 1}, {u"STARTNUM"_s, 3},
             {u"STARTNAM"_s, 25}, {u"PSTARTNAM"_s, 25}, {u"SBEREIT"_s, 1},   {u"PLATZ"_s, 3},
             {u"AUSGRUND"_s, 2},  {u"STECHEN"_s, 8},    {u"KOPFNR"_s, 6},    {u"PFNAM"_s, 25},
             {u"NAME"_s, 30},     {u"VNAME"_s, 25},     {u"TEAM"_s, 15},     {u"VSCHL"_s, 6},
             {u"RPNR"_s, 8},      {u"RUENUM"_s, 6},     {u"GESPANN"_s, 6},   {u"STARTDS"_s, 8},
             {u"STARTZEIT"_s, 8}, {u"STEXT"_s, 40},     {u"ZEIT1"_s, 8},     {u"FEHLER"_s, 6},
             {u"ZEITFEHL1"_s, 6}, {u"ZEIT3"_s, 8},      {u"FEHLER3"_s, 6},   {u"ZEITFEHL3"_s, 6},
             {u"FEHLER5"_s, 6},   {u"DRE_E"_s, 8},      {u"DRE_H"_s, 8},     {u"DRE_C"_s, 8},
             {u"DRE_M"_s, 8},     {u"DRE_B"_s, 8},      {u"GEWINN"_s, 8},    {u"GEWINN2"_s, 8}})
        fields.push_back(C(name, length));
    return fields;
}

std::vector<DbfField> DivisionFields()
{
    std::vector<DbfField> fields{C(u"VNR"_s, 6),      C(u"PRNR"_s, 2),      C(u"ABTLG"_s, 1),
                                 C(u"DATUM"_s, 10),   C(u"STARTDS"_s, 8),   C(u"PLATZTXT"_s, 15),
                                 C(u"PRART"_s, 3),    C(u"SPEZIAL"_s, 2),   C(u"ANZRI"_s, 2),
                                 C(u"MAXPKT1"_s, 8),  C(u"AUFGABE"_s, 8),   C(u"STECHYN"_s, 1),
                                 C(u"ANZSTECH"_s, 2), C(u"SABSTANDZ"_s, 8), C(u"FEIKUER"_s, 2),
                                 C(u"PAUSEN"_s, 20),  C(u"PAUSZEIT"_s, 30)};
    for (int i = 1; i <= 4; ++i)
        fields.push_back(C(u"PRTEXT"_s + QString::number(i), 40));
    for (int i = 1; i <= 7; ++i)
        fields.push_back(C(u"RICHTER"_s + QString::number(i), 20));
    for (int i = 1; i <= 5; ++i)
        fields.push_back(C(u"SPK"_s + QString::number(i), 10));
    return fields;
}

const QString kVNR = u"415"_s;

} // namespace

TAcceptanceShow::TAcceptanceShow()
{
    DbfWriter::create(Path(u"vaa.dbf"_s), {C(u"VNR"_s, 6), C(u"ORT"_s, 20)})
        .append({{u"VNR"_s, kVNR}, {u"ORT"_s, u"Verden"_s}});
    DbfWriter::create(Path(u"PR.DBF"_s),
                      {C(u"VNR"_s, 6), C(u"PRNR"_s, 2), C(u"PRFBEZ"_s, 40), C(u"DIS"_s, 3), C(u"SFTP"_s, 1),
                       C(u"MAEI"_s, 1), C(u"RESERVE0"_s, 4), C(u"REFNUM"_s, 6), C(u"STARTFOL"_s, 4)});
    DbfWriter::create(Path(u"PR1.DBF"_s), DivisionFields());
    DbfWriter::create(Path(u"NOTIFY.DBF"_s), {C(u"CLNAME"_s, 12), C(u"PRUEFUNG"_s, 3), N(u"SATZ"_s, 6)});
    DbfWriter::create(Path(u"415VAPR.DBF"_s), EntryFields());
    DbfWriter::create(Path(u"415VAFA.DBF"_s), EntryFields());
    DbfWriter::create(Path(u"415MS.DBF"_s), {C(u"PRNR"_s, 2), C(u"ABTEILUNG"_s, 1), C(u"PLATZ"_s, 3),
                                             C(u"MANUM"_s, 4), C(u"ERGEBNIS"_s, 10), C(u"AUSGRUND"_s, 2)});
    DbfWriter::create(Path(u"415VAMS.DBF"_s), {C(u"MANUM"_s, 4), C(u"MANAME"_s, 30)});
    std::vector<DbfField> marks{C(u"PRNUM"_s, 2), C(u"ABTEILUNG"_s, 1), C(u"KOPFNR"_s, 6), C(u"RIBEI"_s, 1)};
    for (int i = 1; i <= 6; ++i)
        marks.push_back(C(u"NOTE"_s + QString::number(i), 5));
    DbfWriter::create(Path(u"415FO.DBF"_s), marks);
    DbfWriter::create(Path(u"aufgaben.dbf"_s),
                      {C(u"AUFGABE"_s, 8), N(u"ANZLEK"_s, 3), N(u"ANZRI"_s, 2), N(u"ENDEA"_s, 2)});
    DbfWriter::create(Path(u"GRBMP.dbf"_s), {C(u"VNR"_s, 6), C(u"PRNR"_s, 2), C(u"ABTLG"_s, 1),
                                             C(u"BMPVIEWER"_s, 70), N(u"VIEWTIME"_s, 5)});
}

QString TAcceptanceShow::Path(const QString& table) const
{
    return QDir(m_dir.path()).filePath(table);
}

void TAcceptanceShow::Append(const QString& table, const Values& values)
{
    DbfWriter(Path(table)).append(values);
}

void TAcceptanceShow::Competition(Values values)
{
    values.emplace_back(u"VNR"_s, kVNR);
    Append(u"PR.DBF"_s, values);
}

void TAcceptanceShow::Division(Values values)
{
    values.emplace_back(u"VNR"_s, kVNR);
    Append(u"PR1.DBF"_s, values);
}

int TAcceptanceShow::Entry(const Values& values)
{
    return DbfWriter(Path(u"415VAPR.DBF"_s)).append(values);
}

int TAcceptanceShow::Starter(const QString& division, const QString& startnum, const QString& head,
                             const QString& horse, const QString& name, const QString& state, Values values)
{
    values.insert(values.end(), {{u"IDCODE"_s, division.trimmed() + head},
                                 {u"PRNUM"_s, division.left(2)},
                                 {u"ABTEILUNG"_s, division.mid(2)},
                                 {u"STARTNUM"_s, startnum},
                                 {u"KOPFNR"_s, head},
                                 {u"RPNR"_s, u"R"_s + head},
                                 {u"PFNAM"_s, horse},
                                 {u"NAME"_s, name},
                                 {u"SBEREIT"_s, state}});
    return Entry(values);
}

int TAcceptanceShow::Turnout(const Values& values)
{
    return DbfWriter(Path(u"415VAFA.DBF"_s)).append(values);
}

void TAcceptanceShow::Notify(const QString& client, const QString& pruefung, int satz)
{
    Append(u"NOTIFY.DBF"_s,
           {{u"CLNAME"_s, client}, {u"PRUEFUNG"_s, pruefung}, {u"SATZ"_s, QString::number(satz)}});
}

void TAcceptanceShow::Test(const QString& aufgabe, int anzlek, int anzri, int endea)
{
    Append(u"aufgaben.dbf"_s, {{u"AUFGABE"_s, aufgabe},
                               {u"ANZLEK"_s, QString::number(anzlek)},
                               {u"ANZRI"_s, QString::number(anzri)},
                               {u"ENDEA"_s, QString::number(endea)}});
}

void TAcceptanceShow::Marks(const Values& values)
{
    Append(u"415FO.DBF"_s, values);
}

void TAcceptanceShow::TeamResult(const Values& values)
{
    Append(u"415MS.DBF"_s, values);
}

void TAcceptanceShow::Team(const QString& manum, const QString& maname)
{
    Append(u"415VAMS.DBF"_s, {{u"MANUM"_s, manum}, {u"MANAME"_s, maname}});
}

void TAcceptanceShow::Logo(const QString& prnr, const QString& abtlg, const QString& file)
{
    Append(u"GRBMP.dbf"_s, {{u"VNR"_s, kVNR},
                            {u"PRNR"_s, prnr},
                            {u"ABTLG"_s, abtlg},
                            {u"BMPVIEWER"_s, file},
                            {u"VIEWTIME"_s, u"20"_s}});
}

void TAcceptanceShow::SetEntry(int recno, const QString& field, const QString& value)
{
    DbfWriter(Path(u"415VAPR.DBF"_s)).setField(recno, field, value);
}

void AcceptanceTest::SetUp()
{
    qputenv("SVIEWER_DATA_DIR", QFile::encodeName(m_dataDir.path()));
    SwitchLanguage(u"xx"_s);
}

void AcceptanceTest::TearDown()
{
    qunsetenv("SVIEWER_DATA_DIR");
}

std::unique_ptr<TSvSettings> AcceptanceTest::Settings(const TAcceptanceShow& show)
{
    auto settings = std::make_unique<TSvSettings>();
    settings->SetDefaults();
    settings->Language = u"xx"_s;
    settings->DBPath = show.Folder();
    return settings;
}

QJsonObject DumpOnce(const TSvSettings& settings, const QStringList& arguments, int jumpOffParticipants)
{
    const TCommandLine commandLine = TCommandLine::Parse(
        QStringList{u"sviewer"_s, u"--once"_s, u"--dump"_s, u"-"_s, u"/DATETIME:2026-06-20T10:30:00"_s} +
        arguments);
    TRefreshCycle cycle(settings, commandLine.Clock(), nullptr, commandLine.ListSwitches());
    TRefreshInputs inputs = HeadlessInputs(commandLine, 90);
    inputs.JumpOffParticipants = jumpOffParticipants;
    return RefreshResultToJson(cycle.UpdateView(inputs));
}

std::string Render(const QJsonObject& list)
{
    QList<QStringList> rows;
    for (const QJsonValue& row : list[u"rows"_s].toArray()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return Rows(list[u"formatRows"_s].toInt(), rows);
}

std::string Rows(int formatRows, const QList<QStringList>& rows)
{
    QString text = u"formatRows "_s + QString::number(formatRows) + u'\n';
    for (const QStringList& row : rows)
        text += row.join(u" | "_s).replace(u"\r\n"_s, u"\\n"_s) + u'\n';
    return text.toStdString();
}

std::string RenderObject(const QJsonObject& object)
{
    QString text;
    for (const QString& key : object.keys()) {
        const QByteArray value = QJsonDocument(QJsonArray{object[key]}).toJson(QJsonDocument::Compact);
        text += key + u": "_s + QString::fromUtf8(value.mid(1, value.size() - 2)) + u'\n';
    }
    return text.toStdString();
}

QString SystemDecimal(QString number)
{
    return number.replace(u'.', QLocale::system().decimalPoint());
}

} // namespace sv::acceptance
