/*
 * Checks exportShow, which copies the demo show into an export folder, and a player step's renewal
 * of that copy. The first test maps each source table to its export name: vaa.dbf becomes va1.dbf,
 * entry tables gain a 1 before the extension, and PR, PR1 and NOTIFY keep their names. It expects
 * only live records, the 0x01 table flag and ANSI text in each copy, and an expfold.sel file
 * naming the export folder. The second test exports first, takes one player step and expects the
 * copied NOTIFY and entries to carry that step's result.
 */
#include "ShowExport.h"

#include "ShowFixture.h"
#include "ShowPlayer.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sv::showsim::test {

TEST(ShowExport, CopyHasSuffixOneAnsiTextAndTheIndexFlag)
{
    const ShowFolder show;
    QTemporaryDir out;
    exportShow(show.dir.path(), out.path());

    const struct
    {
        QString from, to;
    } tables[] = {{u"vaa.dbf"_s, u"va1.dbf"_s},          {u"PR.DBF"_s, u"PR.DBF"_s},
                  {u"PR1.DBF"_s, u"PR1.DBF"_s},          {u"123VAPR.DBF"_s, u"123VAPR1.DBF"_s},
                  {u"123VAFA.DBF"_s, u"123VAFA1.DBF"_s}, {u"123MS.DBF"_s, u"123MS1.DBF"_s},
                  {u"123VAMS.DBF"_s, u"123VAMS1.DBF"_s}, {u"123FO.DBF"_s, u"123FO1.DBF"_s},
                  {u"NOTIFY.DBF"_s, u"NOTIFY.DBF"_s}};
    const QDir target(out.path());
    for (const auto& t : tables) {
        SCOPED_TRACE(t.to.toStdString());
        ASSERT_TRUE(target.exists(t.to));
        const DbfFile copy = DbfFile::open(target.filePath(t.to));
        EXPECT_EQ(copy.tableFlags() & 0x01, 0x01);
        const DbfFile original = show.table(t.from);
        int live = 0;
        for (int r = 1; r <= original.recordCount(); ++r)
            live += !original.isDeleted(r);
        // Copies hold only live records: a source with 40 records, 2 of them deleted, must give
        // 38.
        ASSERT_EQ(copy.recordCount(), live);
        // Same values, read with each table's own code page.
        for (int f = 0; f < copy.fieldCount(); ++f)
            EXPECT_EQ(copy.fieldText(1, f, csANSI), original.fieldText(1, f, csASCII));
    }
    // No index files are carried over, and aufgaben.dbf and GRBMP.dbf are left out of the export.
    EXPECT_TRUE(target.entryList({u"*.cdx"_s, u"*.CDX"_s}).isEmpty());
    EXPECT_FALSE(target.exists(u"aufgaben.dbf"_s));
    EXPECT_FALSE(target.exists(u"GRBMP.dbf"_s));

    const DbfFile event = DbfFile::open(target.filePath(u"va1.dbf"_s));
    // The copy stores the place name as ANSI bytes, where the source table holds its own code-page
    // bytes.
    EXPECT_TRUE(event.rawField(1, event.fieldIndex(u"Ort")).startsWith("M\xFCnster-Handorf"));

    // The pointer file lies in the show folder. Its first line, cleaned as a path, must be the
    // export folder.
    QFile pointer(QDir(show.dir.path()).filePath(u"expfold.sel"_s));
    ASSERT_TRUE(pointer.open(QIODevice::ReadOnly));
    EXPECT_EQ(QDir::cleanPath(QString::fromLocal8Bit(pointer.readLine()).trimmed()),
              QDir::cleanPath(out.path()));
}

TEST(ShowExport, PlayerRenewsTheCopyThePointerFileNames)
{
    const ShowFolder show;
    QTemporaryDir out;
    exportShow(show.dir.path(), out.path());
    // The player is made after the export, so its step runs with the pointer file already in
    // place.
    const auto step = ShowPlayer(show.dir.path()).step();
    ASSERT_TRUE(step.has_value());

    const QDir target(out.path());
    const DbfFile notify = DbfFile::open(target.filePath(u"NOTIFY.DBF"_s));
    EXPECT_EQ(notify.tableFlags() & 0x01, 0x01);
    EXPECT_EQ(notify.fieldText(1, u"SATZ").toInt(), step->satz);
    const DbfFile entries = DbfFile::open(target.filePath(u"123VAPR1.DBF"_s));
    // Entry satz-1 of the copy, read as ANSI, must equal the source entry at the same index and
    // hold a result.
    const Entry copied = readEntries(entries, csANSI)[std::size_t(step->satz - 1)];
    EXPECT_EQ(copied.v, show.entries()[std::size_t(step->satz - 1)].v);
    EXPECT_TRUE(isResult(copied));
    // No .part files may be left in the export folder after the step.
    EXPECT_TRUE(target.entryList({u"*.part"_s}).isEmpty());
}

} // namespace sv::showsim::test
