/*
 * Builds test databases and runs the viewer once for acceptance tests. TAcceptanceShow creates the
 * event's empty dBase tables in a temporary folder and appends rows to them. Around each test,
 * AcceptanceTest points the viewer's data folder and language at test values. DumpOnce runs one
 * refresh cycle over the given settings and returns its JSON. The Render and decimal helpers turn
 * that JSON and the expected text into comparable strings.
 */
#include "AcceptanceShow.h"

#include "TableLayouts.h"

#include <vector>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>

#include "i18n/Translation.h"
#include "refresh/CommandLine.h"
#include "refresh/RefreshCycle.h"
#include "refresh/RefreshDump.h"

using namespace Qt::StringLiterals;

namespace sv::acceptance {

namespace {

// The event number written into the event row, competitions, divisions and logos; the "415" in the
// per-event table names is spelled out separately, so changing this alone leaves the file names
// apart.
const QString kVNR = u"415"_s;

} // namespace

TAcceptanceShow::TAcceptanceShow()
{
    // Only the event table gets a row here; every other table starts empty with its layout, so all
    // files exist before the helpers add rows.
    DbfWriter::create(Path(u"vaa.dbf"_s), layout::eventFields())
        .append({{u"VNR"_s, kVNR}, {u"Ort"_s, u"Verden"_s}});
    DbfWriter::create(Path(u"PR.DBF"_s), layout::competitionFields());
    DbfWriter::create(Path(u"PR1.DBF"_s), layout::divisionFields());
    DbfWriter::create(Path(u"NOTIFY.DBF"_s), layout::notifyFields());
    DbfWriter::create(Path(u"415VAPR.DBF"_s), layout::entryFields(layout::EntriesKind::Riding));
    DbfWriter::create(Path(u"415VAFA.DBF"_s), layout::entryFields(layout::EntriesKind::Driving));
    DbfWriter::create(Path(u"415MS.DBF"_s), layout::teamResultFields());
    DbfWriter::create(Path(u"415VAMS.DBF"_s), layout::teamFields());
    DbfWriter::create(Path(u"415FO.DBF"_s), layout::marksFields());
    DbfWriter::create(Path(u"aufgaben.dbf"_s), layout::testFields());
    DbfWriter::create(Path(u"GRBMP.dbf"_s), layout::logoFields());
}

QString TAcceptanceShow::Path(const QString& table) const
{
    // Tables live in the temporary folder, which QTemporaryDir removes together with the show.
    return QDir(m_dir.path()).filePath(table);
}

void TAcceptanceShow::Append(const QString& table, const Values& values)
{
    // Each call opens the table anew by path, so rows are appended in call order and record
    // numbers follow that order.
    DbfWriter(Path(table)).append(values);
}

void TAcceptanceShow::Competition(Values values)
{
    // VNR is appended after the caller's values, so the show sets the event number and tests need
    // not.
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
    // Gives back what append returns, the new record number, which tests pass on to Notify or
    // SetEntry.
    return DbfWriter(Path(u"415VAPR.DBF"_s)).append(values);
}

int TAcceptanceShow::Starter(const QString& division, const QString& startnum, const QString& head,
                             const QString& horse, const QString& name, const QString& state, Values values)
{
    // Derives the key fields from division and head number: for "05B" and "K1" IDCODE is "05BK1",
    // PRNUM "05", ABTEILUNG "B", RPNR "RK1". A blank division letter, as in "03 ", is trimmed from
    // IDCODE only. These fields follow the caller's values.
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
    // The viewer reads its data folder from this variable; TearDown removes it so later tests do
    // not inherit the folder.
    qputenv("SVIEWER_DATA_DIR", QFile::encodeName(m_dataDir.path()));
    // Expected texts such as "{PLATZ}" depend on this: with language "xx" the message ids are
    // shown untranslated.
    SwitchLanguage(u"xx"_s);
}

void AcceptanceTest::TearDown()
{
    qunsetenv("SVIEWER_DATA_DIR");
}

std::unique_ptr<TSvSettings> AcceptanceTest::Settings(const TAcceptanceShow& show)
{
    auto settings = std::make_unique<TSvSettings>();
    // Starts from the viewer's defaults, then sets the same language as SetUp and the show folder
    // as database path; tests change further fields on the returned object.
    settings->SetDefaults();
    settings->Language = u"xx"_s;
    settings->DBPath = show.Folder();
    return settings;
}

QJsonObject DumpOnce(const TSvSettings& settings, const QStringList& arguments, int jumpOffParticipants)
{
    // A fixed /DATETIME makes every dump see the same moment, so timetable decisions repeat; the
    // caller's arguments come after it and can add switches such as --view-width.
    const TCommandLine commandLine = TCommandLine::Parse(
        QStringList{u"sviewer"_s, u"--once"_s, u"--dump"_s, u"-"_s, u"/DATETIME:2026-06-20T10:30:00"_s} +
        arguments);
    TRefreshCycle cycle(settings, commandLine.Clock(), nullptr, commandLine.ListSwitches());
    TRefreshInputs inputs = HeadlessInputs(commandLine, 90);
    // The number of jump-off participants is not read from the command line, so it is set on the
    // inputs directly.
    inputs.JumpOffParticipants = jumpOffParticipants;
    return RefreshResultToJson(cycle.UpdateView(inputs));
}

std::string Render(const QJsonObject& list)
{
    // A list without formatRows renders as 0.
    QString text = u"formatRows "_s + QString::number(list[u"formatRows"_s].toInt()) + u'\n';
    for (const QJsonValue& row : list[u"rows"_s].toArray()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        // Windows line breaks inside a cell become a literal \n, so each row stays on one line of
        // the expected text.
        text += cells.join(u" | "_s).replace(u"\r\n"_s, u"\\n"_s) + u'\n';
    }
    return text.toStdString();
}

std::string RenderObject(const QJsonObject& object)
{
    QString text;
    for (const QString& key : object.keys()) {
        // A single JSON value is wrapped in an array to be serialized, then the enclosing brackets
        // are cut off: 5 prints as 5, a string keeps its quotes. keys() comes back sorted, so the
        // order does not depend on insertion.
        const QByteArray value = QJsonDocument(QJsonArray{object[key]}).toJson(QJsonDocument::Compact);
        text += key + u": "_s + QString::fromUtf8(value.mid(1, value.size() - 2)) + u'\n';
    }
    return text.toStdString();
}

std::string WithSystemDecimal(const char* text)
{
    // Only a digit, a dot, digits, a blank and "%" match, so "66.250 %" becomes "66,250 %" under a
    // comma locale, while "1,160.500" before a bracket is left as written.
    static const QRegularExpression percentage(u"(\\d)\\.(\\d+ %)"_s);
    const QString separated = u"\\1"_s + QLocale().decimalPoint() + u"\\2"_s;
    return QString::fromUtf8(text).replace(percentage, separated).toStdString();
}

QString SystemDecimal(QString number)
{
    // Unlike WithSystemDecimal, every dot in the text is replaced.
    return number.replace(u'.', QLocale().decimalPoint());
}

} // namespace sv::acceptance
