/*
 * Checks the sponsor logo editor against a show folder built by the UI fixture, whose GRBMP.dbf
 * logo table it edits. Each result is read back through a separate Python dBase reader, not
 * through the editor's own code. The fixture class replaces the editor's message, question and
 * file-picker callbacks with recorders, so tests drive the buttons directly and then inspect both
 * grids and the file. Further tests cover a write cut short by a file-size limit, a missing title
 * table, and opening from the main window with a help click and a thrown error.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUrl>

#include "UiFixture.h"
#include "core/ViewTimer.h"
#include "support/Exception.h"
#include "ui/dialogs/FrmSponsorenLogos.h"
#include "ui/dialogs/ModalDialog.h"

using namespace Qt::StringLiterals;
using namespace sv;

namespace {

// The logo table as another dBase reader sees it: Debian's python3-dbfread.
struct ReadBack
{
    // Stays -1 when the JSON has no count, so a failed read cannot pass for an empty table.
    int count = -1;
    QString date;
    QList<QStringList> rows; // live records: VNR, PRNR, ABTLG, BMPVIEWER
};

// Runs python3 with dbfread on the file and parses the JSON it prints, decoding text as cp850 with
// strict errors so any byte outside that code page makes the script fail. Failures are recorded
// with EXPECT, not ASSERT, because the function returns a value; the partly filled result still
// comes back.
ReadBack ReadWithDbfread(const QString& file)
{
    QProcess python;
    // count is the header's record count, while rows comes from iterating the table, so the two
    // can differ when records are marked deleted.
    python.start(u"/usr/bin/python3"_s, {u"-c"_s, uR"(
import json, sys, dbfread
t = dbfread.DBF(sys.argv[1], encoding='cp850', char_decode_errors='strict')
rows = [[r['VNR'], r['PRNR'], r['ABTLG'], r['BMPVIEWER']] for r in t]
print(json.dumps({'count': t.header.numrecords, 'date': t.date.isoformat(), 'rows': rows}))
)"_s,
                                         file});
    ReadBack result;
    // Allows 30 seconds; on a timeout the output read below may be empty.
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonObject json = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    result.count = json[u"count"_s].toInt(-1);
    result.date = json[u"date"_s].toString();
    for (const QJsonValue& row : json[u"rows"_s].toArray()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells.append(cell.toString());
        result.rows.append(cells);
    }
    return result;
}

// Keeps the rows of one division, matched on PRNR (index 1) and ABTLG (index 2); value() yields an
// empty string for short rows instead of failing.
QList<QStringList> RowsOf(const ReadBack& table, const QString& prnr, const QString& abtlg)
{
    QList<QStringList> rows;
    for (const QStringList& row : table.rows) {
        if (row.value(1) == prnr && row.value(2) == abtlg)
            rows.append(row);
    }
    return rows;
}

class LogoEditorTest : public ::testing::Test
{
protected:
    // No real dialog ever opens: Inform and Confirm are recorded, Confirm answers with m_answer,
    // and ChoosePictures records whether several files were allowed and returns m_chosen.
    void SetUp() override
    {
        m_folder = m_fixture.CreateShow();
        m_table = QDir(m_folder).filePath(u"GRBMP.dbf"_s);
        m_editor.Inform = [this](const QString& text) { m_informed.append(text); };
        m_editor.Confirm = [this](const QString& question) {
            m_questions.append(question);
            return m_answer;
        };
        m_editor.ChoosePictures = [this](bool multiple) {
            m_multiple = multiple;
            return m_chosen;
        };
        m_editor.SetDBPath(m_folder);
        m_editor.SetVaNr(u"123"_s);
    }

    // Selects the division in the grid as a click does.
    void SelectDivision(const QString& prnr, const QString& abtlg)
    {
        // Column 0 holds PRNR and column 1 ABTLG; setCurrentCell moves the current cell as a click
        // would, so the logo grid follows the selection.
        for (int row = 0; row < m_editor.StringGrid1->rowCount(); ++row) {
            if (m_editor.StringGrid1->item(row, 0)->text() == prnr &&
                m_editor.StringGrid1->item(row, 1)->text() == abtlg) {
                m_editor.StringGrid1->setCurrentCell(row, 0);
                return;
            }
        }
        // ADD_FAILURE rather than ASSERT, since a fatal assertion would only leave this helper and
        // not the test.
        ADD_FAILURE() << "no division " << prnr.toStdString();
    }

    // Column 2 of the logo grid holds the stored file name.
    QStringList LogoFiles() const
    {
        QStringList files;
        for (int row = 0; row < m_editor.DBGrid1->rowCount(); ++row)
            files.append(m_editor.DBGrid1->item(row, 2)->text());
        return files;
    }

    sv::test::TUiFixture m_fixture;
    QString m_folder;
    QString m_table;
    TFrmSponsorenLogos m_editor;
    QStringList m_informed;
    QStringList m_questions;
    bool m_answer = false;
    QStringList m_chosen;
    bool m_multiple = false;
};

TEST_F(LogoEditorTest, NewChangeDeleteReadBackByAnotherReader)
{
    const ReadBack before = ReadWithDbfread(m_table);
    const int divisions = m_editor.StringGrid1->rowCount();
    EXPECT_GE(divisions, 15);
    EXPECT_EQ(m_editor.StringGrid1->item(0, 2)->text(), u"Springprüfung Kl. A*"_s);
    SelectDivision(u"03"_s, u"2"_s);
    const QStringList original = LogoFiles();
    ASSERT_EQ(original.size(), 3);
    EXPECT_EQ(m_editor.CurrentFile(), original[0]);

    // 70 characters are stored, 71 refused; umlauts go in the OEM code page.
    const QString stem = u"C:\\Logos\\Müller-"_s;
    // The stem has 16 characters, so path70 = 16 + 50 'x' + ".png" = 70 and path71 = 16 + 51 'y' +
    // 4 = 71; the 'ü' is one character here and must survive the strict cp850 read-back.
    const QString path70 = stem + QString(70 - stem.size() - 4, u'x') + u".png"_s;
    const QString path71 = stem + QString(71 - stem.size() - 4, u'y') + u".png"_s;
    m_chosen = {path70, path71};
    m_editor.BtnNewClick();
    EXPECT_TRUE(m_multiple);
    // Only the 71-character name is refused, and the 70-character name is still added after it.
    EXPECT_EQ(m_informed, QStringList{u"Dateiname "_s + path71 + u" hat mehr als 70 Zeichen"_s});
    EXPECT_EQ(LogoFiles(), original + QStringList{path70});

    m_editor.DBGrid1->setCurrentCell(0, 0);
    m_chosen = {u"logos/sponsor5.png"_s};
    m_editor.BtnEditClick();
    EXPECT_FALSE(m_multiple);
    EXPECT_EQ(m_editor.CurrentFile(), u"logos/sponsor5.png"_s);
    EXPECT_FALSE(m_editor.Image1->pixmap().isNull()) << "previewed from the show folder";
    // Row 3 holds path70, which does not exist, so the preview stays empty.
    m_editor.DBGrid1->setCurrentCell(3, 0);
    EXPECT_TRUE(m_editor.Image1->pixmap().isNull()) << "a missing file is skipped";

    // The first delete is answered No (m_answer is false), the second Yes; both ask the same
    // question.
    m_editor.DBGrid1->setCurrentCell(1, 0);
    m_editor.BtnDeleteClick();
    EXPECT_EQ(m_questions, QStringList{u"Zuordnung von "_s + original[1] + u" löschen ?"_s});
    EXPECT_EQ(LogoFiles().size(), 4) << "No keeps the row";
    m_answer = true;
    m_editor.BtnDeleteClick();
    const QStringList expected = {u"logos/sponsor5.png"_s, original[2], path70};
    EXPECT_EQ(LogoFiles(), expected);

    const ReadBack after = ReadWithDbfread(m_table);
    // One record was added and one deleted, yet the header count rises by one: the deleted record
    // stays counted while dropping out of the live rows.
    EXPECT_EQ(after.count, before.count + 1) << "the new record is counted in the header";
    // The header's update date must be today's date.
    EXPECT_EQ(after.date, QDate::currentDate().toString(Qt::ISODate));
    QList<QStringList> rows;
    for (const QString& file : expected)
        rows.append({u"123"_s, u"03"_s, u"2"_s, file});
    EXPECT_EQ(RowsOf(after, u"03"_s, u"2"_s), rows);
    // Other divisions' rows are untouched.
    EXPECT_EQ(RowsOf(after, u"03"_s, u"1"_s), RowsOf(before, u"03"_s, u"1"_s));
}

TEST_F(LogoEditorTest, WriteInterruptedHalfWayLeavesTheOldRows)
{
    SelectDivision(u"01"_s, u"1"_s);
    const ReadBack before = ReadWithDbfread(m_table);
    const QStringList files = LogoFiles();
    const qint64 size = QFileInfo(m_table).size();

    // The disk fills up in the middle of the new record.
    struct rlimit old
    {
    };
    // The file-size limit is set to the current size plus 40 bytes, so the new record is cut off
    // part-way through.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // With SIGXFSZ ignored, the oversized write fails with an error instead of ending the test
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit full = old;
    full.rlim_cur = rlim_t(size + 40);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    m_chosen = {u"C:\\Logos\\neu.png"_s};
    m_editor.BtnNewClick();
    // The limit and the signal handler are restored before any check, so the read-backs and the
    // next write are not cut off.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_GT(QFileInfo(m_table).size(), size) << "part of the record reached the file";
    ASSERT_EQ(m_informed.size(), 1);
    EXPECT_TRUE(m_informed[0].contains(u"GRBMP"_s, Qt::CaseInsensitive)) << m_informed[0].toStdString();
    const ReadBack after = ReadWithDbfread(m_table);
    // dbfread sees the old count and rows although the file grew, so the partial bytes are not
    // taken as a record.
    EXPECT_EQ(after.count, before.count);
    EXPECT_EQ(after.rows, before.rows);
    EXPECT_EQ(LogoFiles(), files);

    // The next write goes in whole.
    m_editor.BtnNewClick();
    EXPECT_EQ(ReadWithDbfread(m_table).rows.size(), before.rows.size() + 1);
    EXPECT_EQ(LogoFiles(), files + QStringList{u"C:\\Logos\\neu.png"_s});
}

TEST(LogoEditor, MissingTitleTableLeavesOnlyWholeRowsThatCanBeClicked)
{
    sv::test::TUiFixture fixture;
    const QString folder = fixture.CreateShow();
    // The title table is deleted before the editor opens, so the division query runs without it.
    const QStringList titles = QDir(folder).entryList({u"PR.DBF"_s}, QDir::Files);
    ASSERT_EQ(titles.size(), 1);
    ASSERT_TRUE(QFile::remove(QDir(folder).filePath(titles[0])));
    TFrmSponsorenLogos editor;
    editor.SetDBPath(folder);
    editor.SetVaNr(u"123"_s);
    editor.show();
    QTableWidget* grid = editor.StringGrid1;
    ASSERT_GT(grid->columnCount(), 0) << "the division query ran";
    // Every cell must have an item, so code that reads item(row, col) on a click finds no null.
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int col = 0; col < grid->columnCount(); ++col)
            EXPECT_TRUE(grid->item(row, col)) << "row " << row << " column " << col;
    }
    EXPECT_EQ(editor.DBGrid1->columnCount(), 3) << "the logo grid is set up before the divisions";

    // A click on the first row, and the focus that selects the first cell, find nothing to read.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    grid->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(editor.SelectedPRNR().isEmpty());
}

TEST(LogoEditor, OpenedFromTheDisplayHelpsAndAlwaysLeavesTheRotationRunning)
{
    sv::test::TUiFixture fixture;
    fixture.WriteConfig(fixture.CreateShow(), {{u"ChangeView"_s, u"true"_s}});
    auto main = fixture.Start();
    main->UpdateView(true);
    auto* changeView = sv::test::Child<TViewTimer>(*main, u"tiChangeView"_s);
    ASSERT_TRUE(changeView->Enabled());

    // The help button opens the shipped help page; then the logo table breaks under the editor.
    sv::test::TOpenedUrls opened;
    bool helpEnabled = false;
    // Dialogs other than the editor are rejected. Inside the editor, the rotation timer must be
    // stopped; the help button is clicked; and the throw stands for a broken logo table while the
    // editor is open.
    SetDialogAnswer([&](QDialog& dialog) -> int {
        auto* editor = qobject_cast<TFrmSponsorenLogos*>(&dialog);
        if (!editor)
            return QDialog::Rejected;
        EXPECT_FALSE(changeView->Enabled()) << "no rotation over the editor";
        helpEnabled = editor->hlpBtn->isEnabled();
        editor->hlpBtn->click();
        throw EInOutError(u"GRBMP.DBF: record 4 beyond the end of the file"_s);
    });
    sv::test::Child<QAction>(*main, u"ASponsorenlogos"_s)->trigger();
    // The hook captures locals of this test, so it is cleared before they go out of scope.
    SetDialogAnswer({});

    // The rotation must run again even though the dialog ended with an exception.
    EXPECT_TRUE(changeView->Enabled()) << "pages and logos rotate again";
    EXPECT_TRUE(helpEnabled);
    ASSERT_EQ(opened.Urls.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(opened.Urls[0].toLocalFile())) << opened.Urls[0].toString().toStdString();
    EXPECT_EQ(QFileInfo(opened.Urls[0].toLocalFile()).fileName(), u"sponsorenlogos.html"_s);
    EXPECT_TRUE(main->StatusText(0).contains(u"GRBMP.DBF"_s)) << "the error is reported as any other";
}

} // namespace
