/*
 * Tests the update check, the about box and the change-log command in German, against a local
 * update server started for each test. Every modal dialog goes through SetDialogAnswer;
 * DialogAnswers records each dialog's object name in order and lets the test answer or inspect it.
 * Offer publishes a setup file with its SHA-256 and a change list, and Check builds a TUpdateCheck
 * that collects reports. Some tests save screenshots of dialogs after showing them, and some start
 * the main window or the built program to compare version texts.
 */
#include <gtest/gtest.h>

#include <QTabWidget>

#include <QMenu>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include "QtPrinters.h"
#include "TestPaths.h"
#include "UiFixture.h"
#include "UpdateServer.h"
#include "i18n/Translation.h"
#include "refresh/ViewerStart.h"
#include "support/LogFile.h"
#include "support/ProgramInfo.h"
#include "ui/dialogs/AboutBox.h"
#include "ui/dialogs/AboutBoxDlg.h"
#include "ui/dialogs/FrmNoSetupForm.h"
#include "ui/dialogs/FrmSetupNewForm.h"
#include "ui/dialogs/FrmSetupProgressForm.h"
#include "ui/dialogs/ModalDialog.h"
#include "ui/dialogs/UpdateDialogs.h"
#include "update/VersionHistory.h"

using namespace Qt::StringLiterals;
using namespace sv;
using sv::test::TUpdateServer;

namespace {

// Path of the setup file relative to the server root, used both to write it and to list it in the
// update info.
const QString SetupPath = u"files/SViewerSetup.exe"_s;

// Pictures of the dialogs, kept in the build folder to be looked at.
void SavePicture(QWidget& widget, const QString& name)
{
    // The pictures go to a screenshots folder beside the stage directory, created if missing;
    // grab() renders the widget as it is laid out, which is why callers show it first.
    const QString folder = QDir(sv::test::stageDir()).filePath(u"../screenshots"_s);
    QDir().mkpath(folder);
    widget.grab().save(QDir(folder).filePath(name + u".png"_s), "PNG");
}

// Every dialog is answered here: its name and text are kept, then answer decides.
class DialogAnswers
{
public:
    // The hook records the dialog's object name and then returns whatever answer gives.
    explicit DialogAnswers(std::function<int(QDialog&)> answer)
    {
        SetDialogAnswer([this, answer](QDialog& dialog) {
            Seen.append(dialog.objectName());
            return answer(dialog);
        });
    }
    // Clears the hook, so a lambda holding this and the test's locals is never called after the
    // test ends.
    ~DialogAnswers() { SetDialogAnswer({}); }

    QStringList Seen;
};

// The German texts, as the screenshots show them.
class UpdateDialogsTest : public ::testing::Test
{
protected:
    // The server must be running before Offer writes to it or Check takes its URL.
    void SetUp() override
    {
        SwitchLanguage(u"de"_s);
        ASSERT_TRUE(server.Start());
    }
    // Resets to the "C" language so later tests do not inherit German texts.
    void TearDown() override { SwitchLanguage(u"C"_s); }

    // A server offering 2.3.0.10 (the test program is older), or equal to this program.
    void Offer(bool newer)
    {
        // WriteSetup returns the 300000 bytes of the setup, whose SHA-256 goes into the update
        // info so the download can be verified.
        const QByteArray setup = server.WriteSetup(SetupPath, 300000);
        server.WriteFile(u"changes.txt"_s,
                         "- Anzeige der Rangierung schneller\n- Fehler beim Stechen behoben\n");
        // "65535.0.0.0" is offered when newer, otherwise this program's own version, which is no
        // update.
        server.WriteInfo(newer ? u"65535.0.0.0"_s : ProgramVersionText(), SetupPath,
                         TUpdateServer::Sha256(setup), u"changes.txt"_s);
    }

    TUpdateCheck Check(bool byMenu)
    {
        TUpdateCheck check;
        check.UpdateURL = server.Url();
        check.ByMenu = byMenu;
        // Report fills reports and reasons in parallel, one entry per call.
        check.Report = [this](const QString& text, const QString& reason) {
            reports.append(text);
            reasons.append(reason);
        };
        return check;
    }

    // Declared first, so it is built before and destroyed after the server and the temporary
    // folder.
    sv::test::TUiFixture fixture; // data folder, catalogues, message sink
    TUpdateServer server;
    QTemporaryDir target;
    QStringList reports;
    QStringList reasons;
};

TEST_F(UpdateDialogsTest, UpToDateIsSaidOnlyWhenAskedAndUnattendedChecksStayQuiet)
{
    Offer(false);
    QString shown;
    DialogAnswers answers([&](QDialog& dialog) {
        auto* page = qobject_cast<TFrmNoSetupForm*>(&dialog);
        if (page) {
            shown = page->Memo1->toPlainText();
            EXPECT_FALSE(page->btPrevious->isEnabled());
            EXPECT_EQ(page->btFinish->text(), u"Beenden"_s);
            page->show();
            SavePicture(*page, u"update-no-setup"_s);
        }
        return int(QDialog::Accepted);
    });
    // ByMenu true: an up-to-date program is still told so, in the FrmNoSetupForm page.
    RunUpdateCheck(nullptr, Check(true));
    EXPECT_EQ(answers.Seen, QStringList{u"FrmNoSetupForm"_s});
    EXPECT_TRUE(shown.startsWith(u"Sie verwenden bereits die neueste Version von SViewer."_s))
        << shown.toStdString();

    RunUpdateCheck(nullptr, Check(false));
    EXPECT_EQ(answers.Seen.size(), 1) << "nothing to say at an unattended display";

    // Server gone: the menu command shows the message with its reason in the display's
    // language, the automatic check only reports it.
    const QString url = server.Url();
    server.Stop();
    // With the server stopped, the unattended check puts no message on screen; the menu check
    // below adds the reason after "Grund: ".
    RunUpdateCheck(nullptr, Check(false));
    EXPECT_TRUE(fixture.Messages().isEmpty());
    RunUpdateCheck(nullptr, Check(true));
    const QString failed = u"Datei update.ini konnte nicht von "_s + url + u" geladen werden"_s;
    ASSERT_EQ(reasons.size(), 2);
    EXPECT_FALSE(reasons[1].isEmpty());
    EXPECT_EQ(fixture.Messages(), QStringList{failed + u"\nGrund: "_s + reasons[1]});
    // Both checks report the same text, but only the menu one shows it.
    EXPECT_EQ(reports, (QStringList{failed, failed}));
    EXPECT_EQ(answers.Seen.size(), 1);
}

TEST_F(UpdateDialogsTest, AutomaticOfferClosesItselfWhenNobodyAnswers)
{
    Offer(true);
    TUpdateCheck check = Check(false);
    // A count-down of one second; the cancel button shows the remaining seconds as "Abbrechen
    // (1)".
    check.AutoCloseSeconds = 1;
    QString cancelText;
    qint64 openFor = -1;
    DialogAnswers answers([&](QDialog& dialog) {
        auto* page = qobject_cast<TFrmSetupNewForm*>(&dialog);
        if (!page)
            return int(QDialog::Accepted);
        cancelText = page->btCancel->text();
        QElapsedTimer clock;
        clock.start();
        // The page is run here rather than answered at once, so the time until it closes itself
        // can be measured.
        const int result = dialog.exec();
        openFor = clock.elapsed();
        return result;
    });
    RunUpdateCheck(nullptr, check);
    EXPECT_EQ(answers.Seen, QStringList{u"FrmSetupNewForm"_s})
        << "no save dialog after the page closed itself";
    EXPECT_EQ(cancelText, u"Abbrechen (1)"_s);
    // Between 0.9 and 5 seconds: long enough for the count-down, short enough to show it closed by
    // itself.
    EXPECT_GE(openFor, 900);
    EXPECT_LT(openFor, 5000);
    // Nothing was downloaded, since no save dialog followed.
    EXPECT_TRUE(QDir(target.path()).isEmpty());
}

TEST_F(UpdateDialogsTest, MenuDownloadShowsProgressAndNamesTheVerifiedFile)
{
    Offer(true);
    const QString targetFile = QDir(target.path()).filePath(u"SViewerSetup.exe"_s);
    QString changes;
    QString proposed;
    DialogAnswers answers([&](QDialog& dialog) {
        if (auto* page = qobject_cast<TFrmSetupNewForm*>(&dialog)) {
            changes = page->Memo2->toPlainText();
            EXPECT_EQ(page->btCancel->text(), u"Abbrechen"_s) << "no count-down when asked for";
            page->show();
            SavePicture(*page, u"update-setup-new"_s);
        } else if (auto* save = qobject_cast<QFileDialog*>(&dialog)) {
            proposed = QFileInfo(save->selectedFiles().value(0)).fileName();
            save->selectFile(targetFile);
        }
        return int(QDialog::Accepted);
    });

    // The progress window is answered when it shows its outcome.
    QString outcome;
    // The progress window is found by polling the top-level widgets every 50 ms while
    // RunUpdateCheck runs its event loop. It is handled once Label3 shows an outcome: the bar must
    // be full and the finish button enabled, and clicking it ends the check.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<TFrmSetupProgressForm*>(window);
            if (!progress || !progress->isVisible() || progress->Label3->text().isEmpty())
                continue;
            outcome = progress->Label3->text();
            EXPECT_EQ(progress->ProgressBar1->value(), progress->ProgressBar1->maximum());
            EXPECT_EQ(progress->Label2->text(), u"Dateitransfer erfolgreich"_s);
            EXPECT_TRUE(progress->btfinish->isEnabled());
            SavePicture(*progress, u"update-progress"_s);
            QTest::mouseClick(progress->btfinish, Qt::LeftButton);
        }
    });
    watch.start(50);
    RunUpdateCheck(nullptr, Check(true));

    // Exactly two dialogs: the offer page, then the save dialog named AskTarget.
    EXPECT_EQ(answers.Seen, (QStringList{u"FrmSetupNewForm"_s, u"AskTarget"_s}));
    EXPECT_TRUE(changes.contains(u"Fehler beim Stechen behoben"_s));
    EXPECT_EQ(proposed, u"SViewerSetup.exe"_s);
    EXPECT_TRUE(outcome.contains(QDir::toNativeSeparators(target.path()))) << outcome.toStdString();
    EXPECT_TRUE(QFile::exists(targetFile));
}

TEST_F(UpdateDialogsTest, AboutBoxShowsHistoryOnlyWithShowChangeLogAndTheOneVersion)
{
    QList<int> rows;
    QString version;
    QStringList entries;
    DialogAnswers answers([&](QDialog& dialog) {
        // static_cast is used because this test opens no dialog other than the about box.
        auto& box = static_cast<TAboutBox&>(dialog);
        rows.append(box.lvHistory->topLevelItemCount());
        version = box.lblVersion->text();
        entries.clear();
        for (const QLabel* label : box.OEMPanel->findChildren<QLabel*>())
            entries.append(label->text());
        // Only on the second opening, with the change log shown, are the first and last of the 45
        // history rows checked and the picture taken.
        if (rows.size() == 2) {
            EXPECT_EQ(box.lvHistory->topLevelItem(0)->text(0), u" 1.0.00"_s);
            EXPECT_EQ(box.lvHistory->topLevelItem(44)->text(0), u" 2.3.05"_s);
            EXPECT_EQ(box.lvHistory->topLevelItem(44)->text(1), u"04.04.11"_s);
            box.show();
            SavePicture(box, u"about-box"_s);
        }
        return int(QDialog::Accepted);
    });
    ShowProgramAbout(nullptr, sv::test::stageDir(), false);
    ShowProgramAbout(nullptr, sv::test::stageDir(), true);
    // Without the change-log flag the history stays empty; with it, 45 rows.
    EXPECT_EQ(rows, (QList<int>{0, 45}));
    EXPECT_EQ(entries,
              (QStringList{u"Build with:"_s, u"SQLite"_s, u"Boost.Locale"_s, u"Qt"_s, u"libcurl"_s}));

    // The about box, the log's first entry and "--version" show the same version.
    EXPECT_EQ(version, u"Version: "_s + ProgramVersionText());
    QProcess program;
    // The built program run with --version must print "SViewer " and the same version text as the
    // about box and the log.
    program.start(QDir(sv::test::stageDir()).filePath(u"sviewer"_s), {u"--version"_s});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardOutput()).trimmed(),
              u"SViewer "_s + ProgramVersionText());
    const auto main = fixture.Start();
    ASSERT_FALSE(main->Log()->Entries().isEmpty());
    EXPECT_EQ(main->Log()->Entries().constFirst().Text, u"Version "_s + ProgramVersionText());
}

TEST_F(UpdateDialogsTest, HistoryThatCannotBeReadLeavesTheAboutBoxWithoutIt)
{
    // An empty program folder has no history file, so reading the history fails.
    QTemporaryDir emptyProgramFolder;
    int rows = -1;
    DialogAnswers answers([&](QDialog& dialog) {
        if (auto* box = qobject_cast<TAboutBox*>(&dialog))
            rows = box->lvHistory->topLevelItemCount();
        return int(QDialog::Accepted);
    });
    QStringList problems;
    // The history problem goes to the callback once, naming versionhistory.txt, and the about box
    // still opens with no rows.
    ShowProgramAbout(nullptr, emptyProgramFolder.path(), true,
                     [&](const QString& problem) { problems.append(problem); });
    EXPECT_EQ(answers.Seen, QStringList{u"AboutBox"_s});
    EXPECT_EQ(rows, 0);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(u"versionhistory.txt"_s)) << problems[0].toStdString();
}

TEST_F(UpdateDialogsTest, ChangeLogCommandOpensTheShippedHistoryOrSaysWhyNot)
{
    sv::test::TOpenedUrls opened;
    {
        const auto main = fixture.Start();
        sv::test::Child<QAction>(*main, u"AViewChangeLog"_s)->trigger();
        ASSERT_EQ(opened.Urls.size(), 1);
        EXPECT_EQ(opened.Urls[0], QUrl::fromLocalFile(VersionHistoryFile(sv::test::stageDir())));
        EXPECT_TRUE(QFileInfo::exists(opened.Urls[0].toLocalFile()));
    }
    QTemporaryDir emptyProgramFolder;
    const TCommandLine commandLine = TCommandLine::Parse({u"sviewer"_s});
    // A main window whose program folder holds no history: the command opens nothing and names the
    // missing file in the status bar.
    TSvMain main(StartViewer(commandLine), commandLine, emptyProgramFolder.path());
    sv::test::Child<QAction>(main, u"AViewChangeLog"_s)->trigger();
    EXPECT_EQ(opened.Urls.size(), 1) << "nothing to open";
    EXPECT_TRUE(main.StatusText(0).contains(VersionHistoryFile(emptyProgramFolder.path())))
        << main.StatusText(0).toStdString();
}

TEST_F(UpdateDialogsTest, MainWindowMenuOpensTheAboutBoxAndActivationChecksOnce)
{
    // An unreachable server: the automatic check at activation says nothing on screen.
    const QString url = server.Url();
    // The server is stopped so the automatic check fails; its URL still goes into the
    // configuration.
    server.Stop();
    fixture.WriteConfig(QString(), {{u"AutoUpdate"_s, u"true"_s}, {u"UpdateURL"_s, url}});
    DialogAnswers answers([](QDialog& dialog) {
        auto* box = qobject_cast<TAboutBox*>(&dialog);
        EXPECT_TRUE(box);
        EXPECT_EQ(box ? box->lvHistory->topLevelItemCount() : -1, 45);
        return int(QDialog::Accepted);
    });
    // The about box is not opened at start; " /showchangelog " only makes the about box, opened
    // later from the menu, list all 45 history rows.
    const auto main = fixture.Start({u" /showchangelog "_s});
    const QStringList startMessages = fixture.Messages();
    QApplication::setActiveWindow(main.get());
    // Activating the window starts the automatic check; its failure shows in the status bar within
    // five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(main->StatusText(0).contains(u"update.ini"_s), 5000);
    // A second activation must not check again: exactly one "Update" log entry, and no message
    // beyond those seen at start.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(main.get());
    QTest::qWait(200);
    int logged = 0;
    for (const TLogEntry& entry : main->Log()->Entries())
        logged += entry.Title == u"Update"_s;
    EXPECT_EQ(logged, 1) << "once a run";
    EXPECT_EQ(fixture.Messages(), startMessages);

    ASSERT_TRUE(sv::test::Child<QAction>(*main, u"AAbout"_s)->isEnabled());
    ASSERT_TRUE(sv::test::Child<QAction>(*main, u"AUpdate"_s)->isEnabled());
    sv::test::Child<QAction>(*main, u"AAbout"_s)->trigger();
    EXPECT_EQ(answers.Seen, QStringList{u"AboutBox"_s});
}

} // namespace
