/*
 * Tests the free functions that look into a folder before it is used. IsDataFolder and
 * PreviewFolder decide whether the folder holds tournament data, and PreviewText turns a preview
 * into the line shown for it. NotificationClients, CourtNames and SplitCourts list the clients and
 * courts. TShowFixture builds real tables in a temporary folder, in normal or export layout.
 * AddForeignDivision appends a row of another event, which the division count and the court list
 * must leave out.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ShowFixture.h"
#include "TestPaths.h"
#include "i18n/Translation.h"
#include "refresh/DataFolder.h"

using namespace Qt::StringLiterals;
using namespace sv;
using namespace sv::test;

namespace {

// A division of another event in the same table.
void AddForeignDivision(const TShowFixture& show, const QString& PRNR, const QString& court)
{
    // Appends straight to PR1.DBF with vnr 999, so the row sits among the fixture's own divisions.
    DbfWriter(QDir(show.Folder()).filePath(u"PR1.DBF"_s), csASCII)
        .append({{u"vnr"_s, u"999"_s}, {u"PRNR"_s, PRNR}, {u"PLATZTXT"_s, court}});
}

// Creates an empty file, or empties an existing one. Only the file's presence matters.
void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(DataFolder, TellsTournamentFoldersApart)
{
    TShowFixture normal;
    TShowFixture exported(TDatabaseMode::Export);
    QTemporaryDir empty;
    QTemporaryDir selvan; // the tournament system's own folder: "VA.DBF" in capitals
    Touch(QDir(selvan.path()).filePath(u"VA.DBF"_s));
    QTemporaryDir pointerToNothing;
    // An empty expfold.sel names no folder, so it doesn't make this a data folder.
    Touch(QDir(pointerToNothing.path()).filePath(u"expfold.sel"_s));
    const struct
    {
        const char* name;
        QString folder;
        bool isDataFolder;
    } cases[] = {
        {"event table of the normal mode", normal.Folder(), true},
        {"export pointer to an export folder", exported.Folder(), true},
        {"va.dbf in any letter case", selvan.path(), true},
        {"empty folder", empty.path(), false},
        {"empty export pointer", pointerToNothing.path(), false},
        {"missing folder", empty.filePath(u"gone"_s), false},
        {"no folder at all", QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsDataFolder(c.folder), c.isDataFolder);
        // IsDataFolder and PreviewFolder must agree on every case, the empty path included.
        EXPECT_EQ(PreviewFolder(c.folder).IsDataFolder, c.isDataFolder);
    }
}

TEST(DataFolder, PreviewNamesEventAndDivisionsOrSaysWhyNot)
{
    // Loads the English texts from the staged locale folder so the expected strings are English.
    // The language is switched back to de at the end, so later tests keep their usual texts.
    SetLocaleFolder(QDir(stageDir()).filePath(u"locale"_s));
    SwitchLanguage(u"en"_s);
    TShowFixture show;
    show.AddDivision({{u"PRNR"_s, u"01"_s}, {u"ABTLG"_s, u"1"_s}});
    show.AddDivision({{u"PRNR"_s, u"01"_s}, {u"ABTLG"_s, u"2"_s}});
    AddForeignDivision(show, u"02"_s, QString());
    // Only the fixture's own two divisions are counted. The foreign one with PRNR 02 is not.
    EXPECT_EQ(PreviewText(show.Folder(), PreviewFolder(show.Folder())), u"Aachen, 2 divisions"_s);

    QTemporaryDir empty;
    EXPECT_EQ(PreviewText(empty.path(), PreviewFolder(empty.path())),
              u"Folder "_s + empty.path() + u" is not a Selvan data folder"_s);

    // A data folder whose event table is damaged says what is wrong with it.
    QTemporaryDir damaged;
    Touch(QDir(damaged.path()).filePath(u"va.dbf"_s));
    // The empty va.dbf makes the folder count as a data folder, yet the folder can't be read as
    // one.
    Touch(QDir(damaged.path()).filePath(u"vaa.dbf"_s));
    const TFolderPreview preview = PreviewFolder(damaged.path());
    EXPECT_TRUE(preview.IsDataFolder);
    EXPECT_FALSE(preview.Problem.isEmpty());
    // The problem text follows this prefix.
    EXPECT_TRUE(PreviewText(damaged.path(), preview).startsWith(u"Data not readable: "_s));
    SwitchLanguage(u"de"_s);
}

TEST(DataFolder, ClientsOfTheNotificationTableOnceEachInRecordOrder)
{
    for (const TDatabaseMode mode : {TDatabaseMode::Normal, TDatabaseMode::Export}) {
        SCOPED_TRACE(mode == TDatabaseMode::Normal ? "normal" : "export");
        TShowFixture show(mode);
        show.AddNotification(u"RING2"_s, u"011"_s, 3);
        show.AddNotification(u"RING1"_s, u"021"_s, 1);
        show.AddNotification(u"RING2"_s, u"012"_s, 4);
        show.AddNotification(QString(), u"013"_s, 5);
        // In record order RING2, RING1, RING2, empty client, RING2 is listed once at its first
        // place and the row with no client is left out. The second member of each client is empty
        // here.
        EXPECT_EQ(NotificationClients(show.Folder()),
                  (QList<TNotifyClient>{{u"RING2"_s, QString()}, {u"RING1"_s, QString()}}));
    }
    QTemporaryDir empty;
    // A folder without tables gives an empty list, not an error.
    EXPECT_TRUE(NotificationClients(empty.path()).isEmpty());
}

TEST(DataFolder, CourtsOfTheEventEachOnce)
{
    TShowFixture show;
    show.AddDivision({{u"PRNR"_s, u"01"_s}, {u"PLATZTXT"_s, u"Halle"_s}});
    show.AddDivision({{u"PRNR"_s, u"02"_s}, {u"PLATZTXT"_s, u"Platz 1"_s}});
    show.AddDivision({{u"PRNR"_s, u"03"_s}, {u"PLATZTXT"_s, u"Halle"_s}});
    AddForeignDivision(show, u"04"_s, u"Fremd"_s);
    // "Halle" is named twice but listed once, and the foreign "Fremd" is left out.
    EXPECT_EQ(CourtNames(show.Folder()), (QStringList{u"Halle"_s, u"Platz 1"_s}));
    QTemporaryDir empty;
    EXPECT_TRUE(CourtNames(empty.path()).isEmpty());
}

TEST(DataFolder, CourtFieldSplitsAtCommasAndBlanksKeepingQuotedNames)
{
    const struct
    {
        QString text;
        QStringList names;
    } cases[] = {
        {u"A,B"_s, {u"A"_s, u"B"_s}},
        {u"A B, C"_s, {u"A"_s, u"B"_s, u"C"_s}},
        {u"\"Platz 1\",Halle"_s, {u"Platz 1"_s, u"Halle"_s}},
        {u"  "_s, {}},
        {QString(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Commas and blanks both separate names. Quotes keep "Platz 1" whole and are dropped from
        // the result, and blanks alone give no name.
        EXPECT_EQ(SplitCourts(c.text), c.names);
    }
}

} // namespace
