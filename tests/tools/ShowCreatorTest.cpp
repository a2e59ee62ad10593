/*
 * Checks the small demo show that the show generator writes: which tables and columns exist, what
 * the programme covers, how far each division has got, how the side tables match the entries, the
 * notification row, code-page text, logo pictures, reproducibility by seed and the size of a large
 * show. One ShowFolder is built per suite in SetUpTestSuite, and the fixture tests only read it,
 * so they can share it. The ShowCreator tests without a fixture build their own folders. Tables
 * are read through DbfFile with record numbers starting at 1.
 */
#include "ShowFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

#include "refresh/TimeTable.h"

using namespace Qt::StringLiterals;

namespace sv::showsim::test {

namespace {

// Collects the distinct texts of one column over live records. When the table has a vnr column,
// only rows of the given event count; tables without one, such as aufgaben.dbf, are read whole.
// Empty text stays in the set, which the PLATZTXT check relies on.
std::set<QString> values(const DbfFile& t, const QString& column, const QString& vnr = u"123"_s)
{
    std::set<QString> found;
    for (int r = 1; r <= t.recordCount(); ++r) {
        if (!t.isDeleted(r) && (t.fieldIndex(u"vnr") < 0 || t.fieldText(r, u"vnr") == vnr))
            found.insert(t.fieldText(r, column));
    }
    return found;
}

} // namespace

class ShowCreatorTest : public ::testing::Test
{
protected:
    // Creating a show writes every table, so it is done once per suite. The pointer is deleted and
    // reset in TearDownTestSuite.
    static void SetUpTestSuite() { s_show = new ShowFolder; }
    static void TearDownTestSuite()
    {
        delete s_show;
        s_show = nullptr;
    }
    static ShowFolder* s_show;
};

ShowFolder* ShowCreatorTest::s_show = nullptr;

TEST_F(ShowCreatorTest, TablesHaveEveryColumnTheDisplayReads)
{
    // Columns shared by both entry tables. The riding and turnout tables each append their own
    // extra columns below.
    const QString entryColumns = u"IDCODE PRNUM ABTEILUNG STARTNUM STARTNAM PSTARTNAM SBEREIT PLATZ AUSGRUND "
                                 u"STECHEN KOPFNR PFNAM NAME "
                                 "VNAME TEAM VSCHL RPNR STEXT ZEIT1 FEHLER ZEITFEHL1 ZEIT3 FEHLER3 ZEITFEHL3 "
                                 "FEHLER5 DRE_E DRE_H DRE_C "
                                 "DRE_M DRE_B GEWINN GEWINN2"_s;
    const struct
    {
        QString file;
        QString columns;
    } tables[] = {
        {u"vaa.dbf"_s, u"VNR Ort"_s},
        {u"NOTIFY.DBF"_s, u"CLNAME PRUEFUNG SATZ"_s},
        {u"PR.DBF"_s, u"vnr PRNR PRFBEZ DIS SFTP MAEI RESERVE0 REFNUM STARTFOL"_s},
        {u"PR1.DBF"_s,
         u"vnr PRNR ABTLG DATUM STARTDS PLATZTXT PRART SPEZIAL ANZRI MAXPKT1 AUFGABE STECHYN "
         "ANZSTECH SABSTANDZ FEIKUER PRTEXT1 PRTEXT2 PRTEXT3 PRTEXT4 RICHTER1 RICHTER2 RICHTER3 "
         "RICHTER4 RICHTER5 RICHTER6 RICHTER7 SPK1 SPK2 SPK3 SPK4 SPK5 PAUSEN PAUSZEIT"_s},
        {u"aufgaben.dbf"_s, u"AUFGABE ANZLEK ANZRI ENDEA"_s},
        {u"GRBMP.dbf"_s, u"VNR PRNR ABTLG BMPVIEWER VIEWTIME"_s},
        {u"123VAPR.DBF"_s, entryColumns + u" RUENUM STARTDS"_s},
        {u"123VAFA.DBF"_s, entryColumns + u" GESPANN STARTZEIT"_s},
        {u"123MS.DBF"_s, u"PRNR ABTEILUNG PLATZ MANUM ERGEBNIS AUSGRUND"_s},
        {u"123VAMS.DBF"_s, u"MANUM MANAME"_s},
        {u"123FO.DBF"_s, u"PRNUM ABTEILUNG KOPFNR RIBEI NOTE1 NOTE6"_s},
    };
    // Each table must exist, hold at least one record and have every listed column. fieldIndex
    // gives a negative value for a missing name.
    for (const auto& t : tables) {
        SCOPED_TRACE(t.file.toStdString());
        ASSERT_TRUE(QFile::exists(QDir(s_show->dir.path()).filePath(t.file)));
        const DbfFile table = s_show->table(t.file);
        EXPECT_GT(table.recordCount(), 0);
        for (const QString& column : t.columns.split(u' '))
            EXPECT_GE(table.fieldIndex(column), 0) << column.toStdString();
    }
    // Numbers the engine reads as integers are numeric fields.
    EXPECT_EQ(s_show->table(u"NOTIFY.DBF"_s).fields()[2].type, 'N');
    const DbfFile tests = s_show->table(u"aufgaben.dbf"_s);
    for (const QString& column : {u"ANZLEK"_s, u"ANZRI"_s, u"ENDEA"_s})
        EXPECT_EQ(tests.fields()[std::size_t(tests.fieldIndex(column))].type, 'N');
}

TEST_F(ShowCreatorTest, ProgrammeCoversEveryDisciplineOverTwoDaysAndTwoArenas)
{
    const DbfFile pr1 = s_show->table(u"PR1.DBF"_s);
    // The programme spans exactly two dates. Because values() returns a set, the order of records
    // does not matter.
    EXPECT_EQ(values(pr1, u"DATUM"_s), (std::set<QString>{u"20.06.2026"_s, u"21.06.2026"_s}));
    // Two courts, and one division without a court.
    EXPECT_EQ(values(pr1, u"PLATZTXT"_s),
              (std::set<QString>{u"Springplatz"_s, u"Dressurplatz"_s, QString()}));
    // Every start time must be two-digit hours, minutes and seconds, such as 09:30:00.
    for (const QString& time : values(pr1, u"STARTDS"_s))
        EXPECT_TRUE(QRegularExpression(u"^\\d\\d:\\d\\d:\\d\\d$"_s).match(time).hasMatch())
            << time.toStdString();
    const auto prart = values(pr1, u"PRART"_s);
    // Each discipline code must appear at least once; count on a set gives 0 or 1.
    for (const QString& code : {u"SP"_s, u"DS"_s, u"DSG"_s, u"FAH"_s})
        EXPECT_TRUE(prart.count(code)) << code.toStdString();
    const auto spezial = values(pr1, u"SPEZIAL"_s);
    EXPECT_TRUE(spezial.count(u"05"_s) && spezial.count(u"13"_s));

    // Three flags are gathered over live divisions. They record a division with jump-off on and
    // one jump-off round, a DSG division judged by five with positive maximum points and a fifth
    // judge named, and a division with breaks and break time filled.
    bool jumpOff = false, fiveJudges = false, breaks = false;
    for (int r = 1; r <= pr1.recordCount(); ++r) {
        if (pr1.isDeleted(r))
            continue;
        jumpOff |= pr1.fieldText(r, u"STECHYN") == u"J"_s && pr1.fieldText(r, u"ANZSTECH") == u"1"_s;
        fiveJudges |= pr1.fieldText(r, u"PRART") == u"DSG"_s && pr1.fieldText(r, u"ANZRI") == u"5"_s &&
                      pr1.fieldText(r, u"MAXPKT1").toDouble() > 0 && !pr1.fieldText(r, u"RICHTER5").isEmpty();
        breaks |= !pr1.fieldText(r, u"PAUSEN").isEmpty() && !pr1.fieldText(r, u"PAUSZEIT").isEmpty();
    }
    EXPECT_TRUE(jumpOff);
    EXPECT_TRUE(fiveJudges);
    EXPECT_TRUE(breaks);

    const DbfFile pr = s_show->table(u"PR.DBF"_s);
    EXPECT_TRUE(values(pr, u"MAEI"_s).count(u"M"_s));
    const auto dis = values(pr, u"DIS"_s);
    EXPECT_TRUE(dis.count(u"RPF"_s) && dis.count(u"DPF"_s) && dis.count(u"EPR"_s));
    // Every test a division names is in the test table.
    const auto tests = values(s_show->table(u"aufgaben.dbf"_s), u"AUFGABE"_s);
    // An empty AUFGABE means a division without a test, and that is allowed.
    for (const QString& test : values(pr1, u"AUFGABE"_s))
        EXPECT_TRUE(test.isEmpty() || tests.count(test)) << test.toStdString();
}

TEST_F(ShowCreatorTest, DivisionsAreFinishedRunningOrOpen)
{
    // A generic lambda, so the same helper counts with named predicates and with inline lambdas.
    const auto count = [](const std::vector<Entry>& entries, auto predicate) {
        return std::count_if(entries.begin(), entries.end(), predicate);
    };
    const struct
    {
        QString prnr, abtlg;
        double minShare, maxShare; // share of the start field with a result
    } cases[] = {
        {u"01"_s, u"1"_s, 1.0, 1.0}, // finished jumping
        {u"03"_s, u"1"_s, 1.0, 1.0}, // finished with jump-off
        {u"08"_s, u"1"_s, 1.0, 1.0}, // finished five-judge dressage
        {u"09"_s, u"1"_s, 1.0, 1.0}, // finished driving
        {u"03"_s, u"2"_s, 0.4, 0.6}, // running
        {u"10"_s, u"1"_s, 0.0, 0.0}, // start list only
        {u"12"_s, u"1"_s, 0.0, 0.0}, // second day
    };
    // The share is entries with a result divided by starters in the field. For example, 10
    // starters with 5 results give 0.5, inside the running division's 0.4 to 0.6 band. At least
    // six starters are required, so one or two records cannot decide the share.
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(c.prnr + u"/"_s + c.abtlg).toStdString());
        const auto entries = s_show->division(c.prnr, c.abtlg);
        const double field = double(count(entries, inStartField));
        ASSERT_GT(field, 5);
        const double share =
            double(count(entries, [](const Entry& e) { return inStartField(e) && isResult(e); })) / field;
        EXPECT_GE(share, c.minShare);
        EXPECT_LE(share, c.maxShare);
    }
    // The finished jump-off division has jump-off rounds; the others' out starters have codes.
    const auto jumpOff = s_show->division(u"03"_s, u"1"_s);
    // At least two entries of the finished jump-off division carry a jump-off time in ZEIT3.
    EXPECT_GE(count(jumpOff, [](const Entry& e) { return !e[ZEIT3].isEmpty(); }), 2);
    const auto all = s_show->entries();
    EXPECT_GT(count(all, [](const Entry& e) { return e.state() == kOut && !e[AUSGRUND].isEmpty(); }), 0);
    // Start number 999 keeps an entry out of inStartField, so at least one such entry must exist
    // for that rule to be exercised.
    EXPECT_GT(count(all, [](const Entry& e) { return e[STARTNUM] == u"999"_s; }), 0);
    EXPECT_GT(count(all, [](const Entry& e) { return !e[STEXT].isEmpty(); }), 0);
    EXPECT_GT(count(all, [](const Entry& e) { return !e[GEWINN].isEmpty(); }), 0);
    EXPECT_GT(count(all, [](const Entry& e) { return e[VSCHL].startsWith(u'9'); }), 0);
}

TEST_F(ShowCreatorTest, SideTablesMatchTheEntries)
{
    // Every turnout belongs to a riding entry of its division through RUENUM = GESPANN.
    std::set<QString> ruenum;
    // Division 09/1 is the finished driving division; its RUENUM values are the keys every turnout
    // must point to.
    for (const Entry& e : s_show->division(u"09"_s, u"1"_s))
        ruenum.insert(e[RUENUM]);
    const auto turnouts = readEntries(s_show->table(u"123VAFA.DBF"_s));
    ASSERT_FALSE(turnouts.empty());
    for (const Entry& t : turnouts)
        EXPECT_TRUE(ruenum.count(t[GESPANN])) << t[GESPANN].toStdString();

    // Single marks of the judge at H for each finished starter of the one-judge test (six marks).
    const DbfFile marks = s_show->table(u"123FO.DBF"_s);
    int testMarks = 0;
    // Only rows of test 07 judged at H count. The test expects NOTE6 filled and NOTE7 empty.
    for (int r = 1; r <= marks.recordCount(); ++r) {
        if (marks.fieldText(r, u"PRNUM") == u"07"_s && marks.fieldText(r, u"RIBEI") == u"H"_s) {
            ++testMarks;
            EXPECT_FALSE(marks.fieldText(r, u"NOTE6").isEmpty());
            EXPECT_TRUE(marks.fieldText(r, u"NOTE7").isEmpty());
        }
    }
    // More than five rows shows that several finished starters were marked, not just one.
    EXPECT_GT(testMarks, 5);

    // Team results name teams of the team table; the finished team competition is placed.
    const auto teams = values(s_show->table(u"123VAMS.DBF"_s), u"MANUM"_s);
    const DbfFile results = s_show->table(u"123MS.DBF"_s);
    // There is one team result per team in the team table. Each must name a known team and carry a
    // place or an out reason.
    EXPECT_EQ(results.recordCount(), int(teams.size()));
    for (int r = 1; r <= results.recordCount(); ++r) {
        EXPECT_TRUE(teams.count(results.fieldText(r, u"MANUM")));
        // This fails only when both PLATZ and AUSGRUND are empty.
        EXPECT_FALSE(results.fieldText(r, u"PLATZ").isEmpty() && results.fieldText(r, u"AUSGRUND").isEmpty());
    }
}

TEST_F(ShowCreatorTest, NotificationPointsAtTheLastResultOfTheRunningDivision)
{
    const DbfFile notify = s_show->table(u"NOTIFY.DBF"_s);
    ASSERT_EQ(notify.recordCount(), 1);
    EXPECT_EQ(notify.fieldText(1, u"CLNAME"), QString());
    // PRUEFUNG joins division number and section: 03 plus 2 gives 032, the running division.
    EXPECT_EQ(notify.fieldText(1, u"PRUEFUNG"), u"032"_s);
    const int satz = notify.fieldText(1, u"SATZ").toInt();
    EXPECT_EQ(satz, s_show->info.runningSatz);

    // SATZ counts records in natural order; no deleted record stands before a live one.
    const DbfFile entries = s_show->table(u"123VAPR.DBF"_s);
    ASSERT_GE(entries.recordCount(), satz);
    // None of the first satz records may be deleted. Then entry satz-1 from readEntries is record
    // satz, whether or not readEntries skips deleted records.
    for (int r = 1; r <= satz; ++r)
        ASSERT_FALSE(entries.isDeleted(r));
    const Entry last = readEntries(entries)[std::size_t(satz - 1)];
    EXPECT_EQ(last[PRNUM], u"03"_s);
    EXPECT_EQ(last[ABTEILUNG], u"2"_s);
    EXPECT_TRUE(isResult(last));
    // It is the highest start number with a result, so the display's fallback agrees.
    for (const Entry& e : s_show->division(u"03"_s, u"2"_s)) {
        if (isResult(e))
            EXPECT_LE(e[STARTNUM], last[STARTNUM]);
    }
}

TEST_F(ShowCreatorTest, TextIsCodePage850WithControlCharactersAsStartStates)
{
    const DbfFile vaa = s_show->table(u"vaa.dbf"_s);
    // rawField gives the stored bytes and fieldText the decoded text. The pair checks both how the
    // place name is stored and how it reads back.
    EXPECT_TRUE(vaa.rawField(1, vaa.fieldIndex(u"Ort")).startsWith("M\x81nster-Handorf"));
    EXPECT_EQ(vaa.fieldText(1, u"Ort"), u"Münster-Handorf"_s);

    const DbfFile entries = s_show->table(u"123VAPR.DBF"_s);
    const int name = entries.fieldIndex(u"NAME");
    const int state = entries.fieldIndex(u"SBEREIT");
    std::set<QChar> letters;
    std::set<char> states;
    for (int r = 1; r <= entries.recordCount(); ++r) {
        const QString text = entries.fieldText(r, name);
        // Encoding the decoded name with csASCII must give back the raw bytes minus padding, so
        // every name round-trips through the code page.
        EXPECT_EQ(codepage::encode(text, csASCII), entries.rawField(r, name).trimmed());
        for (const QChar c : text)
            letters.insert(c);
        // The first byte of SBEREIT is the start state. Across all records, deleted ones included,
        // exactly the three values below may appear.
        states.insert(entries.rawField(r, state).at(0));
    }
    // Each of these four letters must occur in some name, so the names use the non-ASCII part of
    // the code page.
    for (const QChar c : u"üöäß"_s)
        EXPECT_TRUE(letters.count(c)) << QString(c).toStdString();
    EXPECT_EQ(states, (std::set<char>{' ', '\x11', '\x12'}));
}

TEST_F(ShowCreatorTest, LogosAreDrawnPicturesOfTheirDivisions)
{
    const DbfFile logos = s_show->table(u"GRBMP.dbf"_s);
    int running = 0;
    bool small = false;
    for (int r = 1; r <= logos.recordCount(); ++r) {
        if (logos.isDeleted(r))
            continue;
        const QString path = logos.fieldText(r, u"BMPVIEWER");
        EXPECT_LE(path.size(), 70);
        // As the display finds it (one path comes from the show office's Windows machine).
        const QImage image(ResolvePicturePath(path, s_show->dir.path()));
        ASSERT_FALSE(image.isNull()) << path.toStdString();
        // At least one logo is under 100 pixels in one direction, and at least three belong to the
        // running division 03/2.
        small |= image.width() < 100 || image.height() < 100;
        running += logos.fieldText(r, u"PRNR") == u"03"_s && logos.fieldText(r, u"ABTLG") == u"2"_s;
    }
    EXPECT_GE(running, 3);
    EXPECT_TRUE(small);
}

TEST(ShowCreator, SameSeedAndDateGiveTheSameFiles)
{
    // a and b share seed and date. c differs only in seed 7, so its entries table must differ.
    const ShowFolder a, b;
    ShowOptions other = ShowFolder::defaultOptions();
    other.seed = 7;
    const ShowFolder c(other);
    const QStringList files = QDir(a.dir.path()).entryList(QDir::Files);
    ASSERT_GE(files.size(), 10);
    const auto bytes = [](const ShowFolder& show, const QString& file) {
        QFile f(QDir(show.dir.path()).filePath(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const QString& file : files) {
        if (file != u"GRBMP.dbf"_s) // holds the folder's own path
            EXPECT_EQ(bytes(a, file), bytes(b, file)) << file.toStdString();
    }
    EXPECT_NE(bytes(a, u"123VAPR.DBF"_s), bytes(c, u"123VAPR.DBF"_s));
}

TEST(ShowCreator, LargeShowHasAboutTwentyThousandEntries)
{
    ShowOptions options = ShowFolder::defaultOptions();
    options.size = ShowSize::Large;
    options.event = u"77"_s;
    QTemporaryDir dir;
    // Event 77 names the entries table 77VAPR.DBF. The show is written into this test's own
    // temporary folder.
    const ShowInfo info = createShow(dir.path(), options);
    // The entry count must lie between 19000 and 21000, and the largest division must hold at
    // least 290 entries.
    EXPECT_NEAR(info.entries, 20000, 1000);
    EXPECT_GE(info.largestEntries, 290);
    const DbfFile entries = DbfFile::open(tablePath(dir.path(), u"77VAPR.DBF"_s));
    EXPECT_GE(entries.recordCount(), info.entries);
}

} // namespace sv::showsim::test
