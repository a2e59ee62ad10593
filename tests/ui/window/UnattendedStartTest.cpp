// The display runs unattended: it starts whatever it finds, shows no box nobody could
// close, and ends when it is told to, on every platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>

#include "TestPaths.h"
#include "UiFixture.h"
#include "config/SvSettings.h"
#include "i18n/Translation.h"
#include "refresh/CommandLine.h"
#include "support/LogFile.h"
#include "ui/window/Application.h"

using namespace Qt::StringLiterals;
using namespace sv;
using sv::test::Child;

namespace {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

} // namespace

TEST(UnattendedStart, QuitEndsTheProgramAndSavesTheSettingsAlsoAsAToolWindow)
{
    sv::test::TUiFixture fixture;
    fixture.WriteConfig(QString());
    auto main = fixture.Start();
    // Hiding the task-bar button makes the window a tool window, which no longer
    // counts as the last window whose closing ends the program.
    main->setWindowFlag(Qt::Tool, true);
    main->show();
    ASSERT_FALSE(main->testAttribute(Qt::WA_QuitOnClose));
    main->Settings().UpdateInterval = 7000;

    QTimer::singleShot(0, Child<QAction>(*main, u"ABeenden"_s), &QAction::trigger);
    // Only a guard against a loop that never ends, no measure of speed.
    QTimer::singleShot(60000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0) << "the event loop ended with the window";
    main.reset();

    TSvSettings saved;
    saved.ConfigFile = fixture.ConfigFile();
    saved.LoadSettings();
    EXPECT_EQ(saved.UpdateInterval, 7000);
}

TEST(UnattendedStart, ProblemsAtStartGoToStatusBarAndLogWithoutABox)
{
    struct Case
    {
        const char* name;
        QByteArray settingsFile; // empty: none written
        bool dataFolderBlocked;
    };
    const Case cases[] = {
        {"settings file read around damage",
         "<?xml version=\"1.0\" "
         "encoding=\"windows-1252\"?>\r\n<settings>\r\n<Common>\r\n<DBPath>/x</DBPath>\r\n"
         "</Common>\r\n<Viewer>\r\n<UpdateInterval>5000</Upd",
         false},
        {"settings file that is no XML at all", QByteArray("\x03\x7f\x01\x02 dBase table by mistake"), false},
        {"data folder that cannot be created", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sv::test::TUiFixture fixture;
        QStringList arguments{u"sviewer"_s};
        if (!c.settingsFile.isEmpty()) {
            WriteFile(fixture.ConfigFile(), c.settingsFile);
            arguments.append(fixture.ConfigFile());
        }
        const QByteArray dataDir = qgetenv("SVIEWER_DATA_DIR");
        if (c.dataFolderBlocked) {
            const QString blocker = QDir(fixture.DataDir()).filePath(u"file"_s);
            WriteFile(blocker, "not a folder");
            qputenv("SVIEWER_DATA_DIR", QFile::encodeName(blocker + u"/data"_s));
        }
        const TCommandLine commandLine = TCommandLine::Parse(arguments);
        TViewerStart start = StartViewer(commandLine);
        const QString problem = c.dataFolderBlocked ? start.FolderProblem : start.SettingsReport;
        ASSERT_FALSE(problem.isEmpty());
        TSvMain main(std::move(start), commandLine, sv::test::stageDir());
        main.show();
        qputenv("SVIEWER_DATA_DIR", dataDir);

        EXPECT_TRUE(fixture.Messages().isEmpty()) << fixture.Messages().join(u'|').toStdString();
        EXPECT_TRUE(main.isVisible());
        EXPECT_TRUE(main.StatusText(0).contains(problem)) << main.StatusText(0).toStdString();
        bool logged = false;
        for (const TLogEntry& entry : main.Log()->Entries())
            logged = logged || entry.Text == problem;
        EXPECT_TRUE(logged);
    }
}

TEST(UnattendedStart, OffScreenOnlyWhereTheCommandLineAsksForIt)
{
    struct Case
    {
        const char* name;
        QStringList arguments;
        TDisplayEnvironment environment;
        TDisplayStart expected;
    };
    const TDisplayEnvironment desktop{QString(), true, true};
    const TDisplayEnvironment noDesktop{QString(), true, false};
    const TDisplayEnvironment windows{QString(), false, false};
    const TDisplayEnvironment chosenByHand{u"offscreen"_s, true, false};
    const Case cases[] = {
        {"desktop", {}, desktop, TDisplayStart::Platform},
        {"no desktop", {}, noDesktop, TDisplayStart::NoDisplay},
        {"no desktop, one screenshot", {u"--screenshot"_s, u"a.png"_s}, noDesktop, TDisplayStart::Offscreen},
        {"desktop, one screenshot", {u"--screenshot"_s, u"a.png"_s}, desktop, TDisplayStart::Offscreen},
        {"no desktop, screenshot after each refresh",
         {u"--screenshot-each"_s, u"dir"_s},
         noDesktop,
         TDisplayStart::Offscreen},
        {"desktop, screenshot after each refresh",
         {u"--screenshot-each"_s, u"dir"_s},
         desktop,
         TDisplayStart::Platform},
        {"no desktop, headless", {u"--headless"_s}, noDesktop, TDisplayStart::Offscreen},
        {"platform chosen by hand", {}, chosenByHand, TDisplayStart::Platform},
        {"no display variables to look at", {}, windows, TDisplayStart::Platform},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TCommandLine commandLine = TCommandLine::Parse(QStringList{u"sviewer"_s} + c.arguments);
        EXPECT_EQ(ChooseDisplayStart(commandLine, c.environment), c.expected);
    }
}

#ifdef Q_OS_LINUX
TEST(UnattendedStart, WithoutAGraphicalDisplayTheProgramSaysSoAndEnds)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    QProcess display;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        environment.remove(name);
    environment.insert(u"SVIEWER_DATA_DIR"_s, data.path());
    display.setProcessEnvironment(environment);
    display.start(sv::test::stageDir() + u"/sviewer"_s, {});
    ASSERT_TRUE(display.waitForFinished(60000));
    EXPECT_EQ(display.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(display.exitCode(), 0);
    const QString error = QString::fromLocal8Bit(display.readAllStandardError());
    EXPECT_TRUE(error.contains(u"--screenshot-each"_s)) << error.toStdString();
    QFile log(QDir(data.path()).filePath(u"SViewer.log"_s));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("No graphical display"));
}
#endif

TEST(UnattendedStart, AFreshConfigurationSaysThatNoTournamentFolderIsSet)
{
    sv::test::TUiFixture fixture;
    auto main = fixture.Start();
    SwitchLanguage(u"de"_s);
    main->RetranslateForm();
    QLabel* line = Child<QLabel>(*main, u"lbNoFolder"_s);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), u"Kein Turnierordner eingestellt. Unter Extras > Einstellungen den Ordner der "
                            "Turnierdaten wählen."_s);
    EXPECT_EQ(line->geometry(), Child<QWidget>(*main, u"PageControl1"_s)->geometry())
        << "in place of the empty grids";

    // A folder set (in the options): the pages show.
    const QString folder = fixture.CreateShow();
    fixture.WriteConfig(folder);
    main->ApplyOptions(fixture.ConfigFile());
    EXPECT_FALSE(line->isVisible());
}
