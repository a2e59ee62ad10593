#pragma once

#include <QString>
#include <QTemporaryDir>

#include "data/TableNames.h"
#include "data/dbf/DbfWriter.h"

namespace sv::test {

// A small tournament database in a temporary folder, event 123 in Aachen. In export
// mode the tables (suffix "1", Windows-1252 text) stand in a sub-folder that the
// pointer file "expfold.sel" names. Every table the refresh and the builders read
// exists (empty unless filled); so do the test and logo tables in export mode.
class TShowFixture
{
public:
    using Values = DbfWriter::Values;

    explicit TShowFixture(TDatabaseMode mode = TDatabaseMode::Normal);

    // The folder to configure as DBPath.
    QString Folder() const { return m_dir.path(); }

    // VNR is filled in where the table has it.
    void AddCompetition(Values values);
    void AddDivision(Values values);
    // Riding entries ("VAPR"); returns the record number.
    int AddEntry(const Values& values);
    // Driving entries ("VAFA"); returns the record number.
    int AddTurnout(const Values& values);
    void AddNotification(const QString& client, const QString& pruefung, int satz);
    void AddTest(const QString& aufgabe, int anzlek, int anzri, int endea);
    void AddLogo(const QString& prnr, const QString& abtlg, const QString& file);
    void SetEntryField(int recno, const QString& name, const QString& value);
    void DeleteEntry(int recno);
    void SetDivisionField(int recno, const QString& name, const QString& value);
    void ClearNotifications();

    // Start states as the tournament system stores them.
    static QString Active() { return QString(QChar(17)); }
    static QString Out() { return QString(QChar(18)); }

private:
    QString Path(const QString& name) const;
    QString EventTable(const QString& kind) const;
    void Append(const QString& name, Values values, bool withVnr);
    DbfWriter Writer(const QString& name) const;

    QTemporaryDir m_dir;
    QString m_tableDir;
    QString m_suffix;
    TCharacterSet m_charset = csASCII;
};

} // namespace sv::test
