#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include "refresh/CommandLine.h"
#include "ui/window/SvMain.h"

namespace sv {
class TGrid;
} // namespace sv

namespace sv::test {

// A private data folder (settings, log) and, on demand, a demo show and a
// configuration file pointing at it; windows are made on the offscreen platform.
class TUiFixture
{
public:
    TUiFixture();
    ~TUiFixture();

    QString DataDir() const { return m_data.path(); }
    QString ConfigFile() const;
    // Makes the demo show and returns its folder.
    QString CreateShow();
    // Writes the configuration file: DBPath and the Viewer elements given as name/text pairs.
    void WriteConfig(const QString& dbPath, const QList<std::pair<QString, QString>>& viewer = {});
    // The main window started with the configuration file (when written) as first argument.
    std::unique_ptr<TSvMain> Start(const QStringList& extraArguments = {});
    QStringList Messages() const { return m_messages; }

private:
    QTemporaryDir m_data;
    QTemporaryDir m_show;
    QByteArray m_oldDataDir;
    QStringList m_messages;
    bool m_configWritten = false;
};

// pyftpdlib's anonymous FTP server on 127.0.0.1 and a port of its choice, serving root
// (writable on request); stopped with the object. Port 0: it did not start.
class TAnonymousFtpServer
{
public:
    explicit TAnonymousFtpServer(const QString& root, bool writable = false);
    ~TAnonymousFtpServer();
    int Port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = 0;
};

// Takes the local files QDesktopServices is asked to open while it lives.
class TOpenedUrls : public QObject
{
    Q_OBJECT
public:
    TOpenedUrls();
    ~TOpenedUrls() override;
    QList<QUrl> Urls;

public slots:
    void Open(const QUrl& url);
};

// The window's component of that name (its objectName); fails the test when there is none.
template <typename T> T* Child(const QObject& window, const QString& name)
{
    T* child = window.findChild<T*>(name);
    if (!child)
        ADD_FAILURE() << "no component " << name.toStdString();
    return child;
}

// A cell table from rows of cells; formatRows leading rows are format rows.
TGrid MakeTable(const QList<QStringList>& rows, int formatRows = 0);

} // namespace sv::test
