/*
 * These tests check that FindTableReferences takes names only in FROM and JOIN position, including
 * inside subqueries. Strings, quoted identifiers and comments must not count. Quotes and brackets
 * are stripped from the names, a doubled single quote becomes one, and an unterminated quote runs
 * to the end of the statement. Each reference's start and length must cover the name with its
 * quotes.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "data/TableReferences.h"
#include "dbf_TestSupport.h"

using namespace Qt::StringLiterals;

namespace sv {
namespace {

TEST(QueryReferences, TablesAreFoundInFromAndJoinPositionOnly)
{
    struct Case
    {
        QString sql;
        QStringList names;
    } cases[] = {
        {u"select PRNR from PR.DBF where vnr='1'"_s, {u"PR.DBF"_s}},
        {u"SELECT COUNT (PRNUM) FROM '123VAPR.DBF' WHERE PRNUM='01'"_s, {u"123VAPR.DBF"_s}},
        {u"select ANZLEK from aufgaben.dbf"_s, {u"aufgaben.dbf"_s}},
        {u"select a from \"My File.dbf\" t"_s, {u"My File.dbf"_s}},
        {u"select a from [x.dbf]"_s, {u"x.dbf"_s}},
        {u"select a from 'O''Neil.dbf'"_s, {u"O'Neil.dbf"_s}},
        {u"select 'from x.dbf', \"from\" from b.dbf where c='join y.dbf'"_s, {u"b.dbf"_s}},
        {u"select a /* from c.dbf */ from b.dbf -- from d.dbf"_s, {u"b.dbf"_s}},
        {u"select (select 1 from a.dbf) from b.dbf join c.dbf on 1"_s, {u"a.dbf"_s, u"b.dbf"_s, u"c.dbf"_s}},
        {u"select a from(select 1 a)"_s, {}},
        {u"select 1"_s, {}},
        {u"select a from 'unterminated"_s, {u"unterminated"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        QStringList names;
        for (const TTableReference& ref : FindTableReferences(c.sql))
            names << ref.name;
        EXPECT_EQ(names, c.names);
    }
}

TEST(QueryReferences, PositionsCoverTheWholeReference)
{
    const QString sql = u"SELECT x FROM '123VAPR.DBF' WHERE y=1"_s;
    const auto refs = FindTableReferences(sql);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(sql.mid(refs[0].start, refs[0].length), u"'123VAPR.DBF'"_s);
}

} // namespace
} // namespace sv
