/*
 * Exercises how TSvSettings reads and writes its XML settings file. LoadSettings starts from the
 * defaults and reads the Common and Viewer sections. It returns an empty string on success, or a
 * report while keeping what it had already read. SaveSettings writes Windows-1252 with CRLF line
 * ends and throws EInOutError rather than overwrite a file that failed to load as settings. When a
 * write fails, the old file is left whole. Table-driven tests reuse one object and one file path,
 * so each row also relies on the reload resetting what the row before set.
 */
#include <csignal>
#include <functional>
#include <random>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QFileInfo>

#include "ConfigFixture.h"
#include "config/SvSettings.h"
#include "support/Exception.h"
#include "support/Tools.h"

using namespace Qt::StringLiterals;
using namespace sv;

namespace {

// The settings file a fresh start writes: every element in its place with its default.
const QByteArray FreshStartFile = R"(<?xml version="1.0" standalone="yes"?>
<settings>
  <Common>
    <DBPath></DBPath>
  </Common>
  <Viewer>
    <CLName></CLName>
    <UpdateInterval>10000</UpdateInterval>
    <UpdateInterval2>120000</UpdateInterval2>
    <DeactivateScreenSaver>false</DeactivateScreenSaver>
    <MonitorNum>0</MonitorNum>
    <ShowMainMenu>true</ShowMainMenu>
    <ShowResult>true</ShowResult>
    <RankingDoubleSpaced>false</RankingDoubleSpaced>
    <ShowStarterListe>false</ShowStarterListe>
    <ShowHTML>false</ShowHTML>
    <ShowTimeTable>false</ShowTimeTable>
    <ShowTextsAtNextStarter>true</ShowTextsAtNextStarter>
    <ShowBreaksAtNextStarter>true</ShowBreaksAtNextStarter>
    <ShowTextsAtStarter>true</ShowTextsAtStarter>
    <ShowBreaksAtStarter>true</ShowBreaksAtStarter>
    <ChangeView>false</ChangeView>
    <ChangeViewInterval>0</ChangeViewInterval>
    <AutoScroll>false</AutoScroll>
    <AutoScrollInterval>0</AutoScrollInterval>
    <AutoUpdate>false</AutoUpdate>
    <Language></Language>
    <ResultByTimeTable>false</ResultByTimeTable>
    <StartMinutesBefore>0</StartMinutesBefore>
    <Court></Court>
    <Size>
      <Top>0</Top>
      <Left>0</Left>
      <Height>0</Height>
      <Width>0</Width>
    </Size>
    <FTP>
      <Host></Host>
      <Port>21</Port>
      <Username></Username>
      <Password></Password>
      <Upload>false</Upload>
      <DefaultDirectory></DefaultDirectory>
      <HostKey></HostKey>
      <TlsTrust></TlsTrust>
    </FTP>
    <HTML>
      <StyleSheet>Neon.css</StyleSheet>
    </HTML>
    <Design>
      <Template></Template>
      <Result>
        <Orientation>Portrait</Orientation>
        <Percentage>66.66</Percentage>
      </Result>
    </Design>
    <ShowScoreboard>false</ShowScoreboard>
    <UpdateURL>https://update.zq-turnier.de/sviewer/</UpdateURL>
    <Feed>
      <Port>0</Port>
      <Address>127.0.0.1</Address>
    </Feed>
    <StartWithDesktop>false</StartWithDesktop>
  </Viewer>
</settings>)";

// A configuration file with the given elements inside Viewer.
QByteArray ViewerFile(const QByteArray& viewer)
{
    // Lines end in CRLF and Common always carries DBPath D:\Show, so a check can tell the Common
    // value apart from the empty default even when the Viewer body is empty.
    return "<?xml version=\"1.0\" "
           "standalone=\"yes\"?>\r\n<settings>\r\n<Common><DBPath>D:\\Show</DBPath></Common>\r\n"
           "<Viewer>\r\n" +
           viewer + "\r\n</Viewer>\r\n</settings>\r\n";
}

// Every persistent setting, so that two objects can be compared in one assertion.
auto Persistent(const TSvSettings& s)
{
    // Only persisted fields are gathered; HtmlDir and InstanceGuid differ between any two objects,
    // and Design is compared on its own. A field that fails to load then shows up as one differing
    // tuple element.
    return std::make_tuple(
        s.Left, s.Height, s.Top, s.Width, s.DBPath, s.CLName, s.UpdateInterval, s.UpdateInterval2,
        s.DeactivateScreenSaver, s.MonitorNum, s.ShowMainMenu, s.ShowResult, s.ShowStarterListe, s.ShowHTML,
        s.ShowTimeTable, s.ShowTextsAtNextStarter, s.ShowBreaksAtNextStarter, s.ShowTextsAtStarter,
        s.ShowBreaksAtStarter, s.RankingDoubleSpaced, s.ChangeView, s.ChangeViewInterval, s.AutoScroll,
        s.AutoScrollInterval, s.Ftp.Host, s.Ftp.Port, s.Ftp.Username, s.Ftp.Password, s.Ftp.Upload,
        s.Ftp.DefaultDirectory, s.Ftp.HostKey, s.Ftp.TlsTrust, s.AutoUpdate, s.StyleSheet, s.Language,
        s.ResultByTimeTable, s.StartMinutesBefore, s.Court, s.Template, s.Orientation, s.Percentage,
        s.ShowScoreboard, s.UpdateURL, s.FeedPort, s.FeedAddress, s.StartWithDesktop);
}

} // namespace

using SettingsFileTest = ConfigTest;

TEST_F(SettingsFileTest, FreshStartKeepsDefaultsAndWritesEveryElement)
{
    TSvSettings settings;
    settings.ConfigFile = path(u"fresh.svcfg"_s);
    // A missing file is not an error: nothing is reported, Template stays empty and Design stays
    // the default TDesign.
    EXPECT_EQ(settings.LoadSettings(), QString());
    EXPECT_TRUE(settings.Template.isEmpty());
    EXPECT_EQ(settings.Design, TDesign{});

    settings.SaveSettings();
    // crlf turns the raw literal's LF line ends into the CRLF the writer uses, so this is a
    // byte-for-byte check that includes element order, indentation and every default.
    EXPECT_EQ(readFile(settings.ConfigFile), crlf(FreshStartFile));
}

TEST_F(SettingsFileTest, EverySettingSurvivesARoundTrip)
{
    TSvSettings written;
    written.ConfigFile = path(u"all.svcfg"_s);
    // Starting from SetDefaults and then giving each field a non-default value means any field the
    // loader skips would differ in the tuple comparison.
    written.SetDefaults();
    written.Left = -1920;
    written.Height = 1080;
    written.Top = 7;
    written.Width = 1919;
    // Markup characters and a leading pair of backslashes test escaping of &, < and > in element
    // text.
    written.DBPath = u"\\\\server\\Turnier <2026> & Co"_s;
    written.CLName = u"Platz 1,Büro"_s;
    written.UpdateInterval = 2500;
    written.UpdateInterval2 = 60000;
    written.DeactivateScreenSaver = true;
    written.MonitorNum = 2;
    written.ShowMainMenu = false;
    written.ShowResult = false;
    written.ShowStarterListe = true;
    written.ShowHTML = true;
    written.ShowTimeTable = true;
    written.ShowScoreboard = true;
    written.ShowTextsAtNextStarter = false;
    written.ShowBreaksAtNextStarter = false;
    written.ShowTextsAtStarter = false;
    written.ShowBreaksAtStarter = false;
    written.RankingDoubleSpaced = true;
    written.ChangeView = true;
    written.ChangeViewInterval = 15000;
    written.AutoScroll = true;
    written.AutoScrollInterval = 6000;
    written.Ftp.Host = u"ftp.example.org"_s;
    written.Ftp.Port = 2121;
    written.Ftp.Username = u"a<b>&c \"Ωμέγα\" 漢字"_s;
    // The field holds the scrambled form, so the round trip compares scrambled values.
    written.Ftp.Password = ScramblePassword(u"p<&>'\"ß€Ω 😀"_s);
    written.Ftp.Upload = true;
    written.Ftp.DefaultDirectory = u"/htdocs/results"_s;
    written.Ftp.HostKey = u"SHA256:nThbg6kXUpJWGl7E1IGOCspRomTxdCARLviKw6E5SY8"_s;
    written.Ftp.TlsTrust = u"sha256//YhKJKSzoTt2b5FP18fvpHo7fJYqQCjAa3HWY3tvRMwE="_s;
    written.AutoUpdate = true;
    written.StyleSheet = u"Blue.css"_s;
    written.Language = u"en_GB"_s;
    written.ResultByTimeTable = true;
    written.StartMinutesBefore = 15;
    written.Court = u"Halle,Außenplatz"_s;
    written.Template = path(u"mine.svclr"_s);
    // Saving the template first makes Template name a real file, so the load takes the design from
    // it instead of falling back.
    written.SaveDesignTemplate(written.Template);
    written.Orientation = TOrientation::Landscape;
    written.Percentage = 45.3125;
    written.UpdateURL = u"http://updates.example.org/sv"_s;
    written.FeedPort = 8080;
    written.FeedAddress = u"0.0.0.0"_s;
    written.StartWithDesktop = true;
    written.SaveSettings();

    TSvSettings read;
    read.ConfigFile = written.ConfigFile;
    EXPECT_EQ(read.LoadSettings(), QString());
    EXPECT_EQ(Persistent(read), Persistent(written));
    // Windows-1252 where it can, references where it must; ordinary text as it is.
    const QByteArray file = readFile(read.ConfigFile);
    // A fractional value is written with a point as decimal separator, whatever the locale.
    EXPECT_TRUE(file.contains("<Percentage>45.3125</Percentage>"));
    // ü fits Windows-1252 and is written as the single byte 0xFC; Greek letters have no such byte
    // and become numeric references such as &#937;.
    EXPECT_TRUE(file.contains("<CLName>Platz 1,B\xFCro</CLName>"));
    EXPECT_TRUE(file.contains("<DBPath>\\\\server\\Turnier &lt;2026&gt; &amp; Co</DBPath>"));
    EXPECT_TRUE(file.contains("<Username>a&lt;b&gt;&amp;c \"&#937;&#956;"));
}

// One row: a name shown through SCOPED_TRACE, the body placed inside Viewer, and a check run on
// the loaded object.
struct ReadCase
{
    const char* name;
    QByteArray viewer;
    std::function<void(const TSvSettings&)> check;
};

TEST_F(SettingsFileTest, TextFormsAreReadAsTheFileWritesThem)
{
    // The rows pin the reading rules. A boolean is true only for "true" in any letter case.
    // Integers accept a sign and a $ hex prefix, so $1F gives 31, and anything unparsable or past
    // 32 bits gives 0. Element names ignore case, and the first of two duplicates wins. Upload
    // needs a non-blank Host. A comma decimal leaves the default 66.66. An unknown orientation
    // gives Portrait.
    const ReadCase cases[] = {
        {"booleans true in any case",
         "<ShowHTML>True</ShowHTML><ChangeView>TRUE</ChangeView><AutoScroll>true</AutoScroll>",
         [](const TSvSettings& s) { EXPECT_TRUE(s.ShowHTML && s.ChangeView && s.AutoScroll); }},
        {"1 and yes are false", "<ShowResult>1</ShowResult><ShowMainMenu>yes</ShowMainMenu>",
         [](const TSvSettings& s) { EXPECT_FALSE(s.ShowResult || s.ShowMainMenu); }},
        {"integer that is none reads 0", "<MonitorNum>two</MonitorNum>",
         [](const TSvSettings& s) { EXPECT_EQ(s.MonitorNum, 0); }},
        {"prefix names are two elements",
         "<UpdateInterval>5000</UpdateInterval><UpdateInterval2>60000</UpdateInterval2>",
         [](const TSvSettings& s) {
             EXPECT_EQ(s.UpdateInterval, 5000);
             EXPECT_EQ(s.UpdateInterval2, 60000);
         }},
        {"hexadecimal and signed integers", "<MonitorNum>$1F</MonitorNum><Size><Left>-1280</Left></Size>",
         [](const TSvSettings& s) {
             EXPECT_EQ(s.MonitorNum, 31);
             EXPECT_EQ(s.Left, -1280);
         }},
        {"integer beyond 32 bits reads 0", "<ChangeViewInterval>4294967296</ChangeViewInterval>",
         [](const TSvSettings& s) { EXPECT_EQ(s.ChangeViewInterval, 0); }},
        {"element names ignore case", "<clname>Ring 2</clname><ftp><PORT>990</PORT></ftp>",
         [](const TSvSettings& s) {
             EXPECT_EQ(s.CLName, u"Ring 2"_s);
             EXPECT_EQ(s.Ftp.Port, 990);
         }},
        {"first of two elements counts", "<Court>A</Court><Court>B</Court>",
         [](const TSvSettings& s) { EXPECT_EQ(s.Court, u"A"_s); }},
        {"upload needs a host", "<FTP><Host>  </Host><Upload>true</Upload></FTP>",
         [](const TSvSettings& s) { EXPECT_FALSE(s.Ftp.Upload); }},
        {"upload without host element", "<FTP><Upload>true</Upload></FTP>",
         [](const TSvSettings& s) { EXPECT_FALSE(s.Ftp.Upload); }},
        {"upload with a host", "<FTP><Host>ftp.example.org</Host><Upload>TRUE</Upload></FTP>",
         [](const TSvSettings& s) { EXPECT_TRUE(s.Ftp.Upload); }},
        {"a file from before the feed leaves it off", "<CLName>Ring 1</CLName>",
         [](const TSvSettings& s) {
             EXPECT_EQ(s.FeedPort, 0);
             EXPECT_EQ(s.FeedAddress, u"127.0.0.1"_s);
         }},
        {"feed for the show's network", "<Feed><Port>8080</Port><Address>0.0.0.0</Address></Feed>",
         [](const TSvSettings& s) {
             EXPECT_EQ(s.FeedPort, 8080);
             EXPECT_EQ(s.FeedAddress, u"0.0.0.0"_s);
         }},
        {"percentage with comma", "<Design><Result><Percentage>66,5</Percentage></Result></Design>",
         [](const TSvSettings& s) { EXPECT_EQ(s.Percentage, 66.66); }},
        {"percentage with point", "<Design><Result><Percentage>45.3125</Percentage></Result></Design>",
         [](const TSvSettings& s) { EXPECT_EQ(s.Percentage, 45.3125); }},
        {"orientation in small letters",
         "<Design><Result><Orientation>landscape</Orientation></Result></Design>",
         [](const TSvSettings& s) { EXPECT_EQ(s.Orientation, TOrientation::Landscape); }},
        {"orientation naming nothing", "<Design><Result><Orientation>Upright</Orientation></Result></Design>",
         [](const TSvSettings& s) { EXPECT_EQ(s.Orientation, TOrientation::Portrait); }},
        {"escaped text is decoded", "<CLName>A&lt;1&gt; &amp; B &#8364;&#x3A9;</CLName>",
         [](const TSvSettings& s) { EXPECT_EQ(s.CLName, u"A<1> & B €Ω"_s); }},
        {"missing elements keep defaults", "",
         [](const TSvSettings& s) {
             EXPECT_EQ(s.DBPath, u"D:\\Show"_s);
             EXPECT_EQ(s.UpdateInterval, 10000);
             EXPECT_EQ(s.Ftp.Port, 21);
             EXPECT_EQ(s.StyleSheet, u"Neon.css"_s);
             EXPECT_EQ(s.Template, GetDefaultTemplateFile());
         }},
    };
    // One object serves every row, so each check also shows that LoadSettings cleared whatever the
    // previous row set.
    TSvSettings settings;
    settings.ConfigFile = path(u"case.svcfg"_s);
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row overwrites the same file that ConfigFile names.
        writeFile(u"case.svcfg"_s, ViewerFile(c.viewer));
        EXPECT_EQ(settings.LoadSettings(), QString());
        c.check(settings);
    }
}

TEST_F(SettingsFileTest, WithoutViewerOnlyTheDatabaseFolderIsTaken)
{
    const QString designFile = path(u"red.svclr"_s);
    TSvSettings settings;
    // A red design is saved to a template that the file below names outside Viewer. This proves
    // that, with no Viewer element, neither that template nor the stray UpdateInterval is taken.
    settings.Design.BackgroundColor = clRed;
    settings.SaveDesignTemplate(designFile);

    settings.ConfigFile = writeFile(
        u"noviewer.svcfg"_s, "<?xml version=\"1.0\"?>\r\n<settings><Common><DBPath>C:\\T</DBPath></Common>"
                             "<Design><Template>" +
                                 designFile.toUtf8() +
                                 "</Template></Design><UpdateInterval>1</UpdateInterval></settings>\r\n");
    EXPECT_EQ(settings.LoadSettings(), QString());
    EXPECT_EQ(settings.DBPath, u"C:\\T"_s);
    EXPECT_EQ(settings.UpdateInterval, 10000);
    // Without Viewer, Template stays empty instead of becoming GetDefaultTemplateFile(), unlike a
    // file whose Viewer simply lacks the element.
    EXPECT_TRUE(settings.Template.isEmpty());
    EXPECT_EQ(settings.Design, TDesign{});
}

TEST_F(SettingsFileTest, ReloadingStartsFromTheDefaults)
{
    TSvSettings settings;
    settings.ConfigFile = writeFile(
        u"first.svcfg"_s, ViewerFile("<Language>de</Language><ResultByTimeTable>true</ResultByTimeTable>"
                                     "<StartMinutesBefore>30</StartMinutesBefore><Court>Halle</Court>"
                                     "<Design><Template>x.svclr</Template></Design>"));
    EXPECT_EQ(settings.LoadSettings(), QString());
    ASSERT_EQ(settings.Court, u"Halle"_s);

    // The second file has an empty Viewer, so every value from the first load must return to its
    // default, with Template set to GetDefaultTemplateFile().
    settings.ConfigFile = writeFile(u"second.svcfg"_s, ViewerFile(""));
    EXPECT_EQ(settings.LoadSettings(), QString());
    EXPECT_TRUE(settings.Language.isEmpty());
    EXPECT_FALSE(settings.ResultByTimeTable);
    EXPECT_EQ(settings.StartMinutesBefore, 0);
    EXPECT_TRUE(settings.Court.isEmpty());
    EXPECT_EQ(settings.Template, GetDefaultTemplateFile());
}

TEST_F(SettingsFileTest, TheTemplateNamedInTheFileGivesTheDesign)
{
    TSvSettings settings;
    settings.Design.Font.Name = u"DejaVu Sans"_s;
    settings.Design.BackgroundColorCaption = clNavy;
    const QString designFile = path(u"navy.svclr"_s);
    settings.SaveDesignTemplate(designFile);
    const TDesign saved = settings.Design;

    settings.ConfigFile = writeFile(
        u"t.svcfg"_s, ViewerFile("<Design><Template>" + designFile.toUtf8() + "</Template></Design>"));
    EXPECT_EQ(settings.LoadSettings(), QString());
    EXPECT_EQ(settings.Template, designFile);
    EXPECT_EQ(settings.Design, saved);

    // A template that has gone missing leaves the built-in design.
    QFile::remove(designFile);
    // With the named template deleted, the load still reports nothing and the design falls back to
    // the default TDesign.
    EXPECT_EQ(settings.LoadSettings(), QString());
    EXPECT_EQ(settings.Design, TDesign{});
}

// Whatever a broken file holds, reading ends with the report and keeps what was read;
// the files here are those a crash, a full disk or a wrong file leave behind.
TEST_F(SettingsFileTest, BadFilesGiveTheReportAndKeepWhatWasRead)
{
    const QByteArray good = ViewerFile("<CLName>Ring 1</CLName><MonitorNum>2</MonitorNum>");
    // Bytes follow (i * 7919) & 0xFF, so i = 1 gives 0xEF; the content is reproducible but not
    // XML.
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 7919) & 0xFF);
    QByteArray enormous = "<?xml version=\"1.0\"?>\r\n<settings>";
    // 20 MiB of '<' after the root; the load must end in a not-XML report rather than run out of
    // memory.
    enormous += QByteArray(20 * 1024 * 1024, '<');
    QByteArray deep = "<?xml version=\"1.0\"?>\r\n<settings>";
    // 20000 nested open elements are expected to end in a report of the Other kind.
    for (int i = 0; i < 20000; ++i)
        deep += "<a>";

    // None expects an empty result. The others expect the EXMLException prefix, and NotXml also
    // expects the "ist keine gültige XML-Datei!" ending.
    enum Report
    {
        None,
        NotXml,
        Unclosed,
        Other
    };
    struct BadCase
    {
        const char* name;
        QByteArray bytes;
        Report report;
    };
    // A file is rejected as not XML when the declaration is missing, or is not alone on its first
    // line, even if the rest is well formed.
    const BadCase cases[] = {
        {"empty", QByteArray(), NotXml},
        {"binary", binary, NotXml},
        {"no declaration", good.mid(good.indexOf('\n') + 1), NotXml},
        {"declaration and content on one line",
         "<?xml version=\"1.0\"?><settings><Viewer></Viewer></settings>", NotXml},
        {"enormous", enormous, NotXml},
        {"truncated", good.left(good.size() / 2), Unclosed},
        {"unclosed tags", QByteArray(good).replace("</Viewer>", "<a><b><c>"), Unclosed},
        {"unclosed Viewer", good.left(good.indexOf("</Viewer>")), Unclosed},
        {"nested beyond reason", deep, Other},
    };
    TSvSettings settings;
    settings.ConfigFile = path(u"bad.svcfg"_s);
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(u"bad.svcfg"_s, c.bytes);
        const QString report = settings.LoadSettings();
        if (c.report == None)
            EXPECT_EQ(report, QString());
        else
            EXPECT_TRUE(report.startsWith(u"EXMLException error raised, with message : "_s))
                << report.left(200).toStdString();
        if (c.report == NotXml)
            EXPECT_TRUE(report.endsWith(u" ist keine gültige XML-Datei!"_s))
                << report.left(200).toStdString();
        // UpdateInterval is never in these files, so it must keep its default 10000 after every
        // failed load.
        EXPECT_EQ(settings.UpdateInterval, 10000);
    }
}

// Saving the defaults over a file that did not read as settings would lose the show's
// settings for good, or write XML over a table given as the configuration by mistake.
TEST_F(SettingsFileTest, OnlyAFileReadAsSettingsOrAMissingOneIsWritten)
{
    const QByteArray good = ViewerFile("<CLName>Ring 1</CLName>");
    // 200 bytes, the first set to 0x03 and the rest zero, given as the configuration file.
    QByteArray table(200, '\0');
    table[0] = '\x03';
    struct Case
    {
        const char* name;
        QByteArray bytes; // empty: no file
        bool written;
    };
    const Case cases[] = {
        {"missing", {}, true},
        {"settings", good, true},
        {"no declaration", good.mid(good.indexOf('\n') + 1), false},
        {"one unclosed tag", QByteArray(good).replace("</CLName>", ""), false},
        {"a dBase table", table, false},
        {"a design template", "<?xml version=\"1.0\"?>\r\n<svclr><Design></Design></svclr>\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromUtf8(c.name) + u".svcfg"_s);
        // Empty bytes mean no file is written, which is how the missing case is made.
        if (!c.bytes.isEmpty())
            writeFile(QFileInfo(file).fileName(), c.bytes);
        TSvSettings settings;
        settings.ConfigFile = file;
        const QString report = settings.LoadSettings();
        // DBPath is changed after loading, so a successful save is visible in the file content.
        settings.DBPath = u"changed"_s;
        if (c.written) {
            EXPECT_NO_THROW(settings.SaveSettings());
            EXPECT_TRUE(readFile(file).contains("<DBPath>changed</DBPath>"));
        } else {
            EXPECT_FALSE(report.isEmpty());
            // A file that loaded with a report is guarded: the save throws and the bytes stay as
            // they were. Saving under another path still succeeds, so the refusal is tied to the
            // file that failed, not to the object.
            EXPECT_THROW(settings.SaveSettings(), EInOutError);
            EXPECT_EQ(readFile(file), c.bytes);
            settings.ConfigFile = path(u"elsewhere.svcfg"_s);
            EXPECT_NO_THROW(settings.SaveSettings()) << "another file may still be written";
        }
    }
}

// A full disk shows itself only when the buffered bytes are flushed; the old file
// must stay whole instead of being replaced by the part that fitted.
TEST_F(SettingsFileTest, AFullDiskKeepsTheOldFile)
{
    TSvSettings settings;
    settings.ConfigFile = path(u"full.svcfg"_s);
    settings.DBPath = u"D:\\Show"_s;
    settings.SaveSettings();
    const QByteArray before = readFile(settings.ConfigFile);

    // 8192 characters push the file well past the 2048-byte limit set below, while the first save
    // above stayed under it.
    settings.DBPath = QString(8192, u'x');
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; ignoring it turns
    // the overflow into a failed write that SaveSettings must report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 2048; // a disk that holds 2 KB more
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(settings.SaveSettings(), EInOutError);
    // The limit and the handler are restored at once, so the checks below and later tests write
    // files normally.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(readFile(settings.ConfigFile), before);
    // Hidden files are listed too, so a leftover temporary whose name begins with full.svcfg would
    // show; only the original may remain.
    EXPECT_EQ(QDir(path(QString())).entryList({u"full.svcfg*"_s}, QDir::Files | QDir::Hidden),
              QStringList{u"full.svcfg"_s})
        << "no temporary file left behind";
}

// A file saved by an editor says how it is encoded; the folder may have blanks typed
// around it. Files the program writes stay Windows-1252.
TEST_F(SettingsFileTest, AFileIsReadInTheEncodingItDeclares)
{
    // DBPath holds ü as two UTF-8 bytes, with blanks around it. The Windows-1252 row swaps those
    // bytes for 0xFC, so all four rows must read the same trimmed text.
    const QByteArray body =
        "\r\n<settings>\r\n<Common><DBPath> /Turniere/M\xC3\xBCller </DBPath></Common>\r\n"
        "<Viewer><CLName>Ring 1</CLName></Viewer>\r\n</settings>\r\n";
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body},
        {"utf-8 in single quotes", "<?xml version='1.0' encoding='utf-8'?>" + body},
        {"byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?>" + body},
        {"Windows-1252",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + QByteArray(body).replace("\xC3\xBC", "\xFC")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSvSettings settings;
        settings.ConfigFile = writeFile(u"encoded.svcfg"_s, c.bytes);
        EXPECT_EQ(settings.LoadSettings(), QString());
        EXPECT_EQ(settings.DBPath, u"/Turniere/Müller"_s);
        EXPECT_EQ(settings.CLName, u"Ring 1"_s);
        settings.SaveSettings();
        // Whatever encoding the input declared, the rewritten file holds ü as the Windows-1252
        // byte 0xFC.
        EXPECT_TRUE(readFile(settings.ConfigFile).contains("<DBPath>/Turniere/M\xFCller</DBPath>"));
    }
}

// Texts the dialog's fields can hold, markup and references among them: each comes back
// as it was written, whichever setting holds it.
TEST_F(SettingsFileTest, EveryTextSurvivesASaveAndALoad)
{
    // The texts contain bare ampersands, strings that look like entity references, unterminated
    // references and 81 ampersands. A writer that escaped twice, or a reader that decoded twice,
    // would change them.
    const QString texts[] = {
        u"&"_s,       u"a & b"_s,   u"R&D;x"_s, u"&amp;"_s, u"&#65;&#x41;"_s, u"&lt"_s,          u"<&>\"'"_s,
        u" blank "_s, u"\ttab\t"_s, u"Ω & €"_s, u"&&&;;"_s, u"a&"_s,          QString(81, u'&'),
    };
    // Member pointers let one loop put each text into each string field in turn.
    const std::pair<const char*, QString TSvSettings::*> fields[] = {
        {"DBPath", &TSvSettings::DBPath},           {"CLName", &TSvSettings::CLName},
        {"Language", &TSvSettings::Language},       {"Court", &TSvSettings::Court},
        {"StyleSheet", &TSvSettings::StyleSheet},   {"UpdateURL", &TSvSettings::UpdateURL},
        {"FeedAddress", &TSvSettings::FeedAddress},
    };
    TSvSettings settings;
    settings.ConfigFile = path(u"texts.svcfg"_s);
    for (const QString& text : texts) {
        for (const auto& [name, field] : fields) {
            SCOPED_TRACE(std::string(name) + " = " + text.toStdString());
            // Defaults are restored on every pass, so only the field under test and the FTP fields
            // hold the text.
            settings.SetDefaults();
            settings.*field = text;
            settings.Ftp.Host = text;
            settings.Ftp.Username = text;
            settings.Ftp.DefaultDirectory = text;
            settings.Ftp.Password = ScramblePassword(text);
            settings.SaveSettings();
            EXPECT_EQ(settings.LoadSettings(), QString());
            // The folder is read without blanks around it.
            EXPECT_EQ(settings.*field, field == &TSvSettings::DBPath ? TrimControls(text).toString() : text);
            EXPECT_EQ(settings.Ftp.Host, text);
            EXPECT_EQ(settings.Ftp.Username, text);
            EXPECT_EQ(settings.Ftp.DefaultDirectory, text);
            // Password was stored as ScramblePassword(text), so this check relies on scrambling
            // the loaded value giving the text back.
            EXPECT_EQ(ScramblePassword(settings.Ftp.Password), text);
        }
    }
}

// A timer that never fires, or fires every millisecond, cannot serve the display: such a
// value takes the default (or the bound), once said, and is not written back.
TEST_F(SettingsFileTest, TimerIntervalsAndTheLeadTimeAreBounded)
{
    // Each row gives the element, its text in the file, the field, the value expected after
    // loading, and whether Corrections must hold exactly one message naming the element and that
    // value. Zero, negative or unparsable timer values take the default. 1 is raised to the
    // matching minimum. ChangeViewInterval 0 passes without a message. Out-of-range lead times are
    // clamped to plus or minus MaxStartMinutesBefore.
    const struct
    {
        const char* element;
        const char* text;
        int TSvSettings::*field;
        int taken;
        bool said;
    } cases[] = {
        {"UpdateInterval", "0", &TSvSettings::UpdateInterval, 10000, true},
        {"UpdateInterval", "-5", &TSvSettings::UpdateInterval, 10000, true},
        {"UpdateInterval", "abc", &TSvSettings::UpdateInterval, 10000, true},
        {"UpdateInterval", "1", &TSvSettings::UpdateInterval, MinUpdateInterval, true},
        {"UpdateInterval", "500", &TSvSettings::UpdateInterval, 500, false},
        {"UpdateInterval2", "0", &TSvSettings::UpdateInterval2, 120000, true},
        {"UpdateInterval2", "1", &TSvSettings::UpdateInterval2, MinUpdateInterval2, true},
        {"ChangeViewInterval", "0", &TSvSettings::ChangeViewInterval, 0, false},
        {"ChangeViewInterval", "-1", &TSvSettings::ChangeViewInterval, 0, true},
        {"ChangeViewInterval", "1", &TSvSettings::ChangeViewInterval, MinViewInterval, true},
        {"AutoScrollInterval", "x", &TSvSettings::AutoScrollInterval, 0, true},
        {"AutoScrollInterval", "6000", &TSvSettings::AutoScrollInterval, 6000, false},
        {"StartMinutesBefore", "35791395", &TSvSettings::StartMinutesBefore, MaxStartMinutesBefore, true},
        {"StartMinutesBefore", "-2147483648", &TSvSettings::StartMinutesBefore, -MaxStartMinutesBefore, true},
        {"StartMinutesBefore", "-30", &TSvSettings::StartMinutesBefore, -30, false},
    };
    TSvSettings settings;
    settings.ConfigFile = path(u"timers.svcfg"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.text);
        const QString element = QString::fromLatin1(c.element);
        writeFile(u"timers.svcfg"_s, ViewerFile("<" + QByteArray(c.element) + ">" + c.text + "</" +
                                                QByteArray(c.element) + ">"));
        EXPECT_EQ(settings.LoadSettings(), QString());
        EXPECT_EQ(settings.*c.field, c.taken);
        if (c.said) {
            ASSERT_EQ(settings.Corrections().size(), 1);
            EXPECT_TRUE(settings.Corrections()[0].contains(element))
                << settings.Corrections()[0].toStdString();
            EXPECT_TRUE(settings.Corrections()[0].contains(QString::number(c.taken)));
        } else {
            EXPECT_EQ(settings.Corrections(), QStringList());
        }
        // The save writes the value actually taken, not the text from the file.
        settings.SaveSettings();
        EXPECT_TRUE(
            readFile(settings.ConfigFile)
                .contains(QByteArray("<" + element.toLatin1() + ">" + QByteArray::number(c.taken) + "</")));
        settings.LoadSettings();
        // Reloading the rewritten file must yield no corrections, so each message appears only
        // once.
        EXPECT_EQ(settings.Corrections(), QStringList()) << "said once: the file now holds what is used";
    }
}

// A NUL has no form every reader of the file takes: the save is refused, naming the
// setting, and the file stays as it was.
TEST_F(SettingsFileTest, ANulIsRefusedNamingTheSetting)
{
    TSvSettings settings;
    settings.ConfigFile = path(u"nul.svcfg"_s);
    settings.SetDefaults();
    settings.SaveSettings();
    const QByteArray before = readFile(settings.ConfigFile);
    // QChar(0) sits inside the text; the save must throw an EInOutError naming Username and leave
    // the old file unchanged.
    const QString withNul = u"Ring"_s + QChar(0) + u"1"_s;
    settings.Ftp.Username = withNul;
    try {
        settings.SaveSettings();
        ADD_FAILURE() << "saved";
    } catch (const EInOutError& error) {
        EXPECT_TRUE(error.Message().contains(u"Username"_s)) << error.Message().toStdString();
    }
    EXPECT_EQ(readFile(settings.ConfigFile), before);

    settings.Ftp.Username.clear();
    settings.Design.Font.Name = withNul;
    // The template writer refuses a NUL as well and creates no file at all.
    EXPECT_THROW(settings.SaveDesignTemplate(path(u"nul.svclr"_s)), EInOutError);
    EXPECT_FALSE(QFileInfo::exists(path(u"nul.svclr"_s)));
}

TEST_F(SettingsFileTest, AnUnclosedSettingIsReportedAndTheOthersRead)
{
    TSvSettings settings;
    settings.ConfigFile = writeFile(
        u"inner.svcfg"_s, ViewerFile("<CLName>Ring 1</CLName><Court>Halle<MonitorNum>2</MonitorNum>"));
    const QString report = settings.LoadSettings();
    EXPECT_TRUE(report.startsWith(u"EXMLException error raised, with message : Abschließender Tag fehlt! "_s))
        << report.toStdString();
    EXPECT_EQ(settings.CLName, u"Ring 1"_s);
    EXPECT_EQ(settings.MonitorNum, 2);
    EXPECT_TRUE(settings.Court.isEmpty());
}

TEST_F(SettingsFileTest, ABrokenTemplateKeepsTheSettingsReadBefore)
{
    const QString designFile = writeFile(
        u"bad.svclr"_s,
        "<?xml version=\"1.0\"?>\r\n<svclr><Design><Font><Pitch>fpWide</Pitch></Font></Design></svclr>\r\n");
    TSvSettings settings;
    settings.ConfigFile = writeFile(u"t.svcfg"_s, ViewerFile("<CLName>Ring 1</CLName><Design><Template>" +
                                                             designFile.toUtf8() + "</Template></Design>"));
    // fpWide is not an accepted Pitch value, so the template load reports an EConvertError; CLName
    // and DBPath, read before the template, keep their values.
    EXPECT_EQ(settings.LoadSettings(),
              u"EConvertError error raised, with message : Invalid property value: fpWide"_s);
    EXPECT_EQ(settings.CLName, u"Ring 1"_s);
    EXPECT_EQ(settings.DBPath, u"D:\\Show"_s);
}

TEST_F(SettingsFileTest, IsConfigFileTellsWhyNot)
{
    struct Case
    {
        const char* name;
        QByteArray bytes; // empty: no file
        bool expected;
        QString message; // "%1" stands for the path
    };
    const Case cases[] = {
        {"missing", {}, false, u"%1"_s},
        {"viewer file", ViewerFile(""), true, {}},
        {"no settings", "<?xml version=\"1.0\"?>\r\n<svclr><Design></Design></svclr>", false, {}},
        {"settings without viewer", "<?xml version=\"1.0\"?>\r\n<settings><Common></Common></settings>",
         false, u"%1"_s},
        {"no declaration", "<settings><Viewer></Viewer></settings>", false,
         u"\"%1\" ist keine gültige XML-Datei!"_s},
        {"unclosed settings", "<?xml version=\"1.0\"?>\r\n<settings><Viewer></Viewer>", false,
         u"Abschließender Tag fehlt! "_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromUtf8(c.name) + u".svcfg"_s);
        if (!c.bytes.isEmpty())
            writeFile(QFileInfo(file).fileName(), c.bytes);
        // The message starts as "stale" to prove that IsConfigFile always overwrites it, with an
        // empty string where it gives no reason.
        QString message = u"stale"_s;
        EXPECT_EQ(IsConfigFile(file, &message), c.expected);
        if (c.message.isEmpty())
            EXPECT_EQ(message, QString());
        else
            EXPECT_TRUE(message.contains(QString(c.message).replace(u"%1"_s, file))) << message.toStdString();
    }
}

// Files cut short anywhere or with markup bytes scattered at random: reading never
// fails in any other way than with the report.
TEST_F(SettingsFileTest, DamagedFilesNeverBreakTheReading)
{
    TSvSettings writer;
    writer.ConfigFile = path(u"whole.svcfg"_s);
    writer.SetDefaults();
    writer.CLName = u"Ring 1"_s;
    writer.Ftp.Password = ScramblePassword(u"geheim"_s);
    writer.SaveSettings();
    const QByteArray whole = readFile(writer.ConfigFile);

    // A fixed seed makes the random damage the same on every run.
    std::mt19937 random(4711);
    TSvSettings settings;
    settings.ConfigFile = path(u"damaged.svcfg"_s);
    // The same object and file serve every damaged variant, so any outcome other than a report
    // would surface here.
    const auto check = [&](const QByteArray& bytes) {
        writeFile(u"damaged.svcfg"_s, bytes);
        const QString report = settings.LoadSettings();
        // A parse error, or (a flipped tag name leaving no settings element) the file
        // kept unchanged.
        if (!report.isEmpty())
            EXPECT_TRUE(report.contains(u" error raised, with message : "_s) ||
                        report.contains(u"bleibt unverändert"_s))
                << report.left(200).toStdString();
    };
    // Every fifth prefix of a good file, from empty to nearly whole, is loaded.
    for (qsizetype cut = 0; cut < whole.size(); cut += 5)
        check(whole.left(cut));
    for (int n = 0; n < 500; ++n) {
        QByteArray bytes = whole;
        // Between 1 and 8 bytes are each replaced by one of ten markup or whitespace characters,
        // across 500 seeded variants.
        for (int flips = 1 + static_cast<int>(random() % 8); flips > 0; --flips)
            bytes[static_cast<qsizetype>(random() % static_cast<std::uint32_t>(bytes.size()))] =
                "<>/&;#x \r\n"[random() % 10];
        check(bytes);
    }
}
