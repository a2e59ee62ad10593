/*
 * Tests for version parsing and ordering, for the program's own version, for reading the update
 * file's product section, for decoding server texts and for picking a proxy out of a proxy list.
 * The table-driven tests loop over their cases under SCOPED_TRACE, so a failing check names the
 * input that caused it. Versions are compared through VersionText, so a mismatch prints two
 * readable texts. Only the program version test touches the disk: it reads the version history
 * from the staging folder.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "TestPaths.h"
#include "support/ProgramInfo.h"
#include "update/HttpClient.h"
#include "update/UpdateInfo.h"
#include "update/Version.h"
#include "update/VersionHistory.h"

using namespace Qt::StringLiterals;
using namespace sv;

namespace {

TEST(VersionTest, ParseVersionReadsServerTexts)
{
    const struct
    {
        const char* text;
        TVersion expected;
    } cases[] = {
        {"2.3.0.5", {2, 3, 0, 5}},
        {"2.3.0.10", {2, 3, 0, 10}},
        {"2.3", {2, 0, 0, 3}}, // older servers: the rest is the build
        {"1.2.3", {1, 2, 0, 3}},
        {"7", {0, 0, 0, 7}},
        {"", {0, 0, 0, 0}},
        {"x.3.y.5", {0, 3, 0, 5}},   // a part that is no number reads 0
        {"1.2.3.4.5", {1, 2, 3, 0}}, // the build is the whole rest
        {"70000.1.1.1", {0, 1, 1, 1}},
        {" 2 .3.0.5\r", {2, 3, 0, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Both sides go through VersionText, so the check compares texts and does not depend on
        // TVersion having an equality operator.
        EXPECT_EQ(VersionText(ParseVersion(QString::fromLatin1(c.text))), VersionText(c.expected));
    }
}

TEST(VersionTest, CompareVersionsOrdersNumbersNotTexts)
{
    const struct
    {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"2.3.0.5", "2.3.0.10", 1}, // 10 is higher than 5, although "1" < "5"
        {"2.3.0.10", "2.3.0.5", -1}, {"2.3.0.5", "2.3.0.5", 0},
        {"1.9.9.9", "2.0.0.0", 1},   {"2.0.0.0", "1.65535.65535.65535", -1},
        {"2.3.1.0", "2.3.0.9", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(
            CompareVersions(ParseVersion(QString::fromLatin1(c.a)), ParseVersion(QString::fromLatin1(c.b))),
            c.expected);
    }
}

TEST(VersionTest, ProgramVersionIsTheBuildsProjectVersion)
{
    const QStringList parts = ProgramVersionText().split(u'.');
    ASSERT_GE(parts.size(), 2);
    const TVersion version = ProgramVersion();
    EXPECT_EQ(version.Major, parts[0].toUShort());
    EXPECT_EQ(version.Minor, parts[1].toUShort());
    EXPECT_EQ(version.Release, parts.value(2).toUShort());
    EXPECT_EQ(version.Build, parts.value(3).toUShort());

    // One version everywhere: the history shipped with the program ends at this version.
    const QList<THistoryRecord> history = ReadVersionHistory(VersionHistoryFile(sv::test::stageDir()));
    // At least two records are required, so last() is safe and the history file is not a stub.
    ASSERT_GT(history.size(), 1);
    EXPECT_EQ(VersionText(ParseVersion(history.last().Version)), VersionText(version))
        << history.last().Version.toStdString();
}

// The product section is found regardless of case ("sviewer" for "SViewer"). Keys are matched
// regardless of case and trimmed together with their values. Surrounding quotes are dropped, ";"
// lines are ignored, and keys in other sections, before or after, have no effect.
TEST(UpdateInfoTest, ReadsTheProductSectionAsTheProfileFunctionsDo)
{
    const QByteArray ini = "; written by the release script\r\n"
                           "[Other]\r\nVersion=9.9.9.9\r\n"
                           "[sviewer]\r\n"
                           "  version = 2.3.0.10  \r\n"
                           "SETUPNAME=files/SViewerSetup.exe\r\n"
                           "SetupParms=\"/SILENT /DIR=C:\\SV\"\r\n"
                           "Version=1.0.0.0\r\n"
                           "Changes=  notes/changes.txt\r\n"
                           "SHA256=ABCDEF\r\n"
                           "; Changes=commented\r\n"
                           "[Later]\r\nSetupName=wrong.exe\r\n";
    const TUpdateInfo info = ReadUpdateInfo(ini, u"SViewer"_s);
    EXPECT_TRUE(info.HasSection);
    EXPECT_EQ(info.Version, u"2.3.0.10"_s) << "the first of repeated keys counts";
    EXPECT_EQ(info.SetupName, u"files/SViewerSetup.exe"_s);
    EXPECT_EQ(info.SetupParms, u"/SILENT /DIR=C:\\SV"_s);
    EXPECT_EQ(info.Changes, u"notes/changes.txt"_s);
    EXPECT_EQ(info.Sha256, u"ABCDEF"_s);

    // Without the section, HasSection is false and the fields stay empty.
    const TUpdateInfo none = ReadUpdateInfo("[Other]\nVersion=1.0.0.0\n", u"SViewer"_s);
    EXPECT_FALSE(none.HasSection);
    EXPECT_TRUE(none.Version.isEmpty());
}

// A leading BOM marks UTF-8. Bytes that are not UTF-8 fall back to Windows-1252, so both texts
// give the same string.
TEST(UpdateInfoTest, ServerTextsAreUtf8OrWindows1252)
{
    EXPECT_EQ(DecodeServerText("\xEF\xBB\xBF"
                               "Änderungen"),
              u"Änderungen"_s);
    EXPECT_EQ(DecodeServerText("\xC4nderungen"), u"Änderungen"_s);
}

// A bare "host:port" applies to every protocol. "protocol=host:port" entries are matched
// regardless of case, the host is lowercased, and text after a space is dropped. With no entry for
// the protocol, the whole list is read as host:port, so "ftp=files:21" gives the host "ftp=files".
// Without a colon there is no proxy at all, and a port that is not a number reads 0 while the host
// is kept.
TEST(ProxyTest, ProxyListOfTheInternetSettings)
{
    const struct
    {
        const char* list;
        const char* protocol;
        const char* host;
        int port;
    } cases[] = {
        {"proxy.local:8080", "http", "proxy.local", 8080},
        {"HTTP=Web.Local:3128;https=secure:443 ignored", "http", "web.local", 3128},
        {"http=web:3128;https=secure:443", "https", "secure", 443},
        {"ftp=files:21", "http", "ftp=files", 21}, // no entry for the protocol: the whole list
        {"proxy.local", "http", "", 0},            // no ":", no proxy
        {"proxy.local:port", "http", "proxy.local", 0},
        {"", "http", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        const THttpProxy proxy = ProxyFromList(QString::fromLatin1(c.list), QString::fromLatin1(c.protocol));
        EXPECT_EQ(proxy.Host, QString::fromLatin1(c.host));
        EXPECT_EQ(proxy.Port, c.port);
    }
}

} // namespace
