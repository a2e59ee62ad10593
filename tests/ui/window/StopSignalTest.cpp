// The unattended display is ended by the system (shutdown, service manager): it must
// close as at a normal exit and keep its settings.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "TestPaths.h"
#include "core/StopSignals.h"

#ifdef Q_OS_UNIX
#include <csignal>

using namespace Qt::StringLiterals;

TEST(StopSignal, TermClosesTheDisplayAndSavesTheSettings)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString config = QDir(data.path()).filePath(u"Viewer.svcfg"_s);
    {
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<settings>\r\n<Common>\r\n"
                   "<DBPath>/nonexistent</DBPath>\r\n</Common>\r\n</settings>\r\n");
    }

    QProcess display;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"SVIEWER_DATA_DIR"_s, data.path());
    display.setProcessEnvironment(environment);
    display.start(sv::test::stageDir() + u"/sviewer"_s, {config});
    ASSERT_TRUE(display.waitForStarted(30000));
    // Running: the log is written at start.
    const QString log = QDir(data.path()).filePath(u"SViewer.log"_s);
    for (int i = 0; i < 300 && !QFile::exists(log); ++i)
        QThread::msleep(100);
    ASSERT_TRUE(QFile::exists(log));

    ::kill(static_cast<pid_t>(display.processId()), SIGTERM);
    ASSERT_TRUE(display.waitForFinished(30000));
    EXPECT_EQ(display.exitStatus(), QProcess::NormalExit) << display.readAllStandardError().constData();
    EXPECT_EQ(display.exitCode(), 0);

    QFile saved(config);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    // Saved at exit: the whole file, not just the one element written above.
    EXPECT_TRUE(text.contains("<UpdateInterval>")) << text.constData();
    EXPECT_TRUE(text.contains("<DBPath>/nonexistent</DBPath>")) << text.constData();
}

// A window that stays open when asked to close, as the download window does while it
// waits for its answer.
class StubbornDialog : public QDialog
{
protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
    void reject() override {}
};

TEST(StopSignal, TermEndsTheProgramOverADialogThatStaysOpen)
{
    sv::QuitOnStopSignals(*QCoreApplication::instance());
    bool dialogReturned = false;
    bool timedOut = false;
    QTimer::singleShot(0, [&] {
        StubbornDialog dialog;
        QTimer::singleShot(100, [] { ::raise(SIGTERM); });
        dialog.exec();
        dialogReturned = true;
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(2);
    });
    guard.start(10000);
    const int status = QCoreApplication::exec();
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    EXPECT_FALSE(timedOut) << "one SIGTERM is enough";
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(dialogReturned);
}
#endif
