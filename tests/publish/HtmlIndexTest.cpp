/*
 * Checks the HTML index of an event: the index itself, the page of each division, uploads to a
 * local FTP server and the command-line run. EventShow adds divisions out of order, with finished,
 * running, unstarted and undated states. HtmlIndexUpload builds settings that point the publisher
 * at a FtpServer serving a temporary root. The tests compare what arrived under "VA415/" on the
 * server with the local output folder, and check the index table and the content of each page.
 */
#include <gtest/gtest.h>

#include <optional>

#include <QDir>

#include "PublishFixture.h"
#include "config/SvSettings.h"
#include "publish/PublishRuns.h"
#include "publish/Publisher.h"
#include "refresh/CommandLine.h"
#include "support/LogFile.h"

using namespace Qt::StringLiterals;

namespace sv::test {
namespace {

using acceptance::TAcceptanceShow;
using HtmlIndex = PublishTest;

// Four divisions over two days and one without date: 01/A finished (prize money,
// nobody left), 02 running, 03/A not started, 04/B without date and time.
class EventShow : public TAcceptanceShow
{
public:
    EventShow()
    {
        for (const auto& [prnr, title] :
             {std::pair{u"01"_s, u"Springprüfung Kl. A"_s}, std::pair{u"02"_s, u"Dressur & Stil"_s},
              std::pair{u"03"_s, u"Großer Preis"_s}, std::pair{u"04"_s, u"Führzügelklasse"_s}})
            Competition({{u"PRNR"_s, prnr}, {u"PRFBEZ"_s, title}, {u"DIS"_s, u"SPR"_s}});
        // Every division gets the same PRART and ANZRI, so only number, division, date and time
        // differ between them.
        const auto division = [this](const QString& prnr, const QString& abtlg, const QString& date,
                                     const QString& time) {
            Division({{u"PRNR"_s, prnr},
                      {u"ABTLG"_s, abtlg},
                      {u"DATUM"_s, date},
                      {u"STARTDS"_s, time},
                      {u"PRART"_s, u"SP"_s},
                      {u"ANZRI"_s, u"1"_s}});
        };
        // Adding 03 before 01 and 02 makes the index sort by date and time itself rather than keep
        // the order of insertion.
        division(u"03"_s, u"A"_s, u"21.06.2026"_s, u"10:00:00"_s);
        division(u"01"_s, u"A"_s, u"20.06.2026"_s, u"14:00:00"_s);
        // A blank ABTLG gives the page name "VA415_02.html" and the number "02" in the index,
        // without a division suffix.
        division(u"02"_s, u" "_s, u"20.06.2026"_s, u"09:30:00"_s);
        // Without date and time, 04/B is listed before the first day row, with an empty time cell.
        division(u"04"_s, u"B"_s, u""_s, u""_s);
        // Only the winner also carries GEWINN, which makes 01 the division with prize money.
        const Values placed{{u"PLATZ"_s, u"001"_s}, {u"FEHLER"_s, u"0"_s}, {u"ZEIT1"_s, u"61.20"_s}};
        Values winner = placed;
        winner.emplace_back(u"GEWINN"_s, u"150"_s);
        // The first argument joins PRNR and ABTLG, such as "01A", or "02 " for the blank division.
        // Division 02 has a placed starter and a pending one, while 03A has only a starter without
        // a result.
        Starter(u"01A"_s, u"1"_s, u"K11"_s, u"Cornet"_s, u"Albers, Jan"_s, Active(), winner);
        Starter(u"02 "_s, u"1"_s, u"K21"_s, u"Lord"_s, u"Claasen, Ole"_s, Active(), placed);
        Starter(u"02 "_s, u"2"_s, u"K22"_s, u"Pilot"_s, u"Dietz, Uwe"_s, Active(), {});
        Starter(u"03A"_s, u"1"_s, u"K31"_s, u"Ramiro"_s, u"Ebert, Pia"_s, Active(), {});
    }
};

// The event, settings that upload it to a real FTP server on 127.0.0.1, and a folder
// for the pages.
class HtmlIndexUpload : public HtmlIndex
{
protected:
    void SetUp() override
    {
        // The base SetUp runs before the show and the settings are built.
        HtmlIndex::SetUp();
        show.emplace();
        settings = Settings(*show);
        // A port of zero or less means the server did not start, and every upload would then fail.
        ASSERT_GT(server.Port(), 0);
        settings->Ftp.Host = u"127.0.0.1"_s;
        settings->Ftp.Port = server.Port();
        settings->Ftp.Username = u"rider"_s;
        // The scrambled form is what the settings hold. The server expects the plain "pw", so the
        // upload only works if the password is unscrambled before login.
        settings->Ftp.Password = ScramblePassword(u"pw"_s);
        settings->Ftp.Upload = true;
    }

    std::optional<EventShow> show;
    std::unique_ptr<TSvSettings> settings;
    QTemporaryDir root;
    QTemporaryDir pages;
    // Members are initialised in declaration order, so root exists before the server takes its
    // path.
    FtpServer server{root.path(), u"rider"_s, u"pw"_s};
};

// The index of the event over a real FTP server: sorted by date, time and number,
// one day row per date; the divisions with results keep their results online (the
// finished one without last result and further starters), the others get the
// placeholder.
TEST_F(HtmlIndexUpload, KeepsResultsOnline)
{
    TPublisher publisher(*settings, nullptr, StyleFolder());
    publisher.SetOutputFolder(pages.path());
    // A fixed clock keeps time stamps in the pages the same on both sides of the comparison.
    publisher.SetClock([] { return Now; });

    const TPageWrite index = publisher.BuildHtmlIndex(Inputs());
    ASSERT_EQ(index.Path, pages.filePath(u"index.html"_s)) << index.Error.toStdString();
    // Uploads finish in the background; reading the served files before they are done would
    // compare partial copies.
    ASSERT_TRUE(publisher.WaitForUploads());

    const QString served = root.filePath(u"VA415/"_s);
    for (const QString& name : {u"index.html"_s, u"style.css"_s, u"VA415_01_A.html"_s, u"VA415_02.html"_s,
                                u"VA415_03_A.html"_s, u"VA415_04_B.html"_s}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(ReadAll(served + name).isEmpty());
        EXPECT_EQ(ReadAll(served + name), ReadAll(pages.filePath(name)));
    }
    // Latin-1 reads the windows-1252 bytes one character per byte, which is enough for the ASCII
    // and entity checks that follow.
    const QString indexText = QString::fromLatin1(ReadAll(served + u"index.html"_s));
    const qsizetype tableStart = indexText.indexOf(u"<TABLE"_s);
    // The expected table uses "\n" for readability, and replace turns it into the CRLF line ends
    // the index is written with.
    EXPECT_EQ(indexText.mid(tableStart, indexText.indexOf(u"</TABLE>"_s) - tableStart),
              uR"(<TABLE class="liste" width=800 border=0 cellpadding=0 cellspacing=2 bordercolor=#000000>
  <TR class=ueberschrift>
    <TH align=left valign=top>Nr.</TH>
    <TH align=left valign=top>Zeit</TH>
    <TH align=left valign=top>Pr&uuml;fung</TH>
  </TR>
  <TR class=zeile2>
    <TD>04/B</TD>
    <TD></TD>
    <TD><A HREF="VA415_04_B.html">F&uuml;hrz&uuml;gelklasse</A></TD>
  </TR>
  <tr>
    <td colspan="3">&nbsp;</td>
  </tr>
  <tr class=ueberschrift1>
    <td colspan="3">Saturday, 20. June 2026</td>
</tr>
  <tr>
    <td colspan="3">&nbsp;</td>
  </tr>
  <TR class=ueberschrift>
    <TH align=left valign=top>Nr.</TH>
    <TH align=left valign=top>Zeit</TH>
    <TH align=left valign=top>Pr&uuml;fung</TH>
  </TR>
  <TR class=zeile2>
    <TD>02</TD>
    <TD>09:30</TD>
    <TD><A HREF="VA415_02.html">Dressur&nbsp;&amp;&nbsp;Stil</A></TD>
  </TR>
  <TR class=zeile2>
    <TD>01/A</TD>
    <TD>14:00</TD>
    <TD><A HREF="VA415_01_A.html">Springpr&uuml;fung&nbsp;Kl.&nbsp;A</A></TD>
  </TR>
  <tr>
    <td colspan="3">&nbsp;</td>
  </tr>
  <tr class=ueberschrift1>
    <td colspan="3">Sunday, 21. June 2026</td>
</tr>
  <tr>
    <td colspan="3">&nbsp;</td>
  </tr>
  <TR class=ueberschrift>
    <TH align=left valign=top>Nr.</TH>
    <TH align=left valign=top>Zeit</TH>
    <TH align=left valign=top>Pr&uuml;fung</TH>
  </TR>
  <TR class=zeile2>
    <TD>03/A</TD>
    <TD>10:00</TD>
    <TD><A HREF="VA415_03_A.html">Gro&szlig;er&nbsp;Preis</A></TD>
  </TR>
)"_s.replace(u"\n"_s, u"\r\n"_s));

    // A finished division keeps its results but has neither the last-result line nor the list of
    // further starters.
    const QByteArray finished = ReadAll(served + u"VA415_01_A.html"_s);
    EXPECT_TRUE(finished.contains("<TD>Albers,&nbsp;Jan</TD>"));
    EXPECT_FALSE(finished.contains("{letztes"));
    EXPECT_FALSE(finished.contains("Weitere"));
    const QByteArray running = ReadAll(served + u"VA415_02.html"_s);
    EXPECT_TRUE(running.contains("<TD>Claasen,&nbsp;Ole</TD>"));
    EXPECT_TRUE(running.contains("{letztes&nbsp;Ergebnis}"));
    EXPECT_TRUE(running.contains("<TD>Dietz,&nbsp;Uwe</TD>"));
    // Divisions without results get a placeholder page that refreshes itself under its own name.
    for (const QString& name : {u"VA415_03_A.html"_s, u"VA415_04_B.html"_s}) {
        const QByteArray placeholder = ReadAll(served + name);
        EXPECT_TRUE(placeholder.contains("</p>\r\n{Keine&nbsp;Ergebnisse&nbsp;vorhanden}\r\n<br>"))
            << name.toStdString();
        const QByteArray refresh =
            "<META http-equiv=\"refresh\" content=\"5; URL=./" + name.toLatin1() + "\">";
        EXPECT_TRUE(placeholder.contains(refresh));
    }
    EXPECT_TRUE(indexText.contains(
        u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"_s));
    // The index itself carries no refresh line, unlike the placeholder pages.
    EXPECT_FALSE(indexText.contains(u"http-equiv=\"refresh\""_s));
}

// "--html-index DIR" says what it did: every file written into DIR and every file that
// arrived on the server.
TEST_F(HtmlIndexUpload, CommandLinePrintsEachFileWrittenAndUploaded)
{
    // /DATETIME fixes the time of the run to the same Now as the other tests.
    const TCommandLine commandLine =
        TCommandLine::Parse({u"sviewer"_s, u"--html-index"_s, pages.path(),
                             u"/DATETIME:"_s + Now.toString(u"yyyy-MM-dd HH:mm:ss"_s)});

    testing::internal::CaptureStdout();
    const int status = RunHtmlIndex(commandLine, *settings, nullptr, 90, StyleFolder());
    // Each printed line is checked as a whole, so a missing or changed prefix fails the test.
    const QStringList printed = QString::fromStdString(testing::internal::GetCapturedStdout()).split(u'\n');
    ASSERT_EQ(status, 0);

    for (const QString& name : {u"index.html"_s, u"style.css"_s, u"VA415_01_A.html"_s, u"VA415_02.html"_s,
                                u"VA415_03_A.html"_s, u"VA415_04_B.html"_s}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(printed.contains(u"Written: "_s + pages.filePath(name)));
        EXPECT_TRUE(printed.contains(u"Uploaded: VA415/"_s + name));
    }
}

// An event without divisions: a table without rows.
TEST_F(HtmlIndex, EmptyEvent)
{
    // With no divisions the table closes right after its opening tag, and only index.html and
    // style.css are written.
    TAcceptanceShow show;
    const auto settings = Settings(show);
    QTemporaryDir pages;
    TPublisher publisher(*settings, nullptr, StyleFolder());
    publisher.SetOutputFolder(pages.path());
    const TPageWrite index = publisher.BuildHtmlIndex(Inputs());
    ASSERT_FALSE(index.Path.isEmpty()) << index.Error.toStdString();
    EXPECT_TRUE(ReadAll(index.Path).contains("bordercolor=#000000>\r\n</TABLE>\r\n"));
    EXPECT_EQ(QDir(pages.path()).entryList(QDir::Files), (QStringList{u"index.html"_s, u"style.css"_s}));
}

} // namespace
} // namespace sv::test
