#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "config/SvSettings.h"
#include "data/dbf/DbfWriter.h"

namespace sv::acceptance {

// A tournament database of event 415 in Verden, written in code with the dBase
// writer in normal mode. Every table the viewer reads exists; the helpers fill
// them row by row in natural record order.
class TAcceptanceShow
{
public:
    using Values = DbfWriter::Values;

    TAcceptanceShow();

    QString Folder() const { return m_dir.path(); }

    // "PR.DBF" and "PR1.DBF"; VNR is added.
    void Competition(Values values);
    void Division(Values values);
    // Riding ("415VAPR.DBF") and driving ("415VAFA.DBF") entries; record number back.
    int Entry(const Values& values);
    int Turnout(const Values& values);
    // A riding entry of division ("05B": competition and division letter) with its
    // keys (IDCODE, RPNR made from the head number) and start state; values complete it.
    int Starter(const QString& division, const QString& startnum, const QString& head, const QString& horse,
                const QString& name, const QString& state, Values values);
    void Notify(const QString& client, const QString& pruefung, int satz);
    void Test(const QString& aufgabe, int anzlek, int anzri, int endea);
    void Marks(const Values& values);                                          // "415FO.DBF"
    void TeamResult(const Values& values);                                     // "415MS.DBF"
    void Team(const QString& manum, const QString& maname);                    // "415VAMS.DBF"
    void Logo(const QString& prnr, const QString& abtlg, const QString& file); // "GRBMP.dbf"
    void SetEntry(int recno, const QString& field, const QString& value);

    static QString Active() { return QString(QChar(17)); }
    static QString Out() { return QString(QChar(18)); }

private:
    void Append(const QString& table, const Values& values);
    QString Path(const QString& table) const;

    QTemporaryDir m_dir;
};

// The viewer's defaults pointed at a show folder; the data folder is a temporary
// one and no catalogue is loaded, so every text stays its message id.
class AcceptanceTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<TSvSettings> Settings(const TAcceptanceShow& show);

private:
    QTemporaryDir m_dataDir;
};

// Runs what "sviewer --once --dump - /DATETIME:<moment> <arguments>" runs, in this
// process: one forced refresh with every list built, turned into the dump's JSON.
// The design font's "(100,00 %)" is taken as 90 pixels wide.
QJsonObject DumpOnce(const TSvSettings& settings, const QStringList& arguments = {},
                     int jumpOffParticipants = 0);

// One line per row of a dumped list, cells joined by " | ", line breaks inside a
// cell written as "\n"; the first line gives the format-row count.
std::string Render(const QJsonObject& list);

// One line "key: value" per member, values as compact JSON, keys sorted.
std::string RenderObject(const QJsonObject& object);

// Expected text with every percentage ("66.250 %") written with the display language's
// decimal separator, as the lists show them.
std::string WithSystemDecimal(const char* text);

// A number written with the display language's decimal separator, as percentages and the
// starter share are shown.
QString SystemDecimal(QString number);

} // namespace sv::acceptance
