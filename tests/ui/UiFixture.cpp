/*
 * Gives each UI test its own world. The constructor points SVIEWER_DATA_DIR at a temporary folder,
 * points translations at the stage folder's locale files and collects every message text in a
 * list. The destructor clears the message sink and restores the variable. CreateShow builds a demo
 * show, WriteConfig writes a settings file naming it, and Start passes that file as the first
 * argument to a new main window. TOpenedUrls catches file URLs given to QDesktopServices,
 * TAnonymousFtpServer runs pyftpdlib as a child process, and MakeTable fills a TGrid.
 */
#include "UiFixture.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "ShowCreator.h"
#include "TestPaths.h"
#include "i18n/Translation.h"
#include "support/Grid.h"
#include "ui/dialogs/MessageTools.h"

using namespace Qt::StringLiterals;

namespace sv::test {

// The old value is read in the initializer list, before the constructor body overwrites it, so the
// destructor can put it back.
TUiFixture::TUiFixture() : m_oldDataDir(qgetenv("SVIEWER_DATA_DIR"))
{
    qputenv("SVIEWER_DATA_DIR", m_data.path().toLocal8Bit());
    SetLocaleFolder(QDir(stageDir()).filePath(u"locale"_s));
    // The lambda captures this, so the destructor must clear the sink before the list it appends
    // to is gone.
    SetMessageSink([this](const QString& text) { m_messages.append(text); });
}

TUiFixture::~TUiFixture()
{
    SetMessageSink({});
    qputenv("SVIEWER_DATA_DIR", m_oldDataDir);
}

QString TUiFixture::ConfigFile() const
{
    return QDir(m_data.path()).filePath(u"test.svcfg"_s);
}

// The show is built in its own temporary folder and dated today. The returned folder is what tests
// pass as DBPath.
QString TUiFixture::CreateShow()
{
    showsim::ShowOptions options;
    options.date = QDate::currentDate();
    showsim::createShow(m_show.path(), options);
    return m_show.path();
}

void TUiFixture::WriteConfig(const QString& dbPath, const QList<std::pair<QString, QString>>& viewer)
{
    // Values are inserted verbatim and never escaped, so a caller can pass a fragment of nested
    // elements (FtpAt does). Lines end in CRLF.
    QString text = u"<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"yes\"?>\r\n<settings>\r\n"
                   "  <Common>\r\n    <DBPath>"_s +
                   dbPath + u"</DBPath>\r\n  </Common>\r\n  <Viewer>\r\n"_s;
    for (const auto& [name, value] : viewer) {
        if (name == u"Size"_s)
            text += u"    <Size>"_s + value + u"</Size>\r\n"_s;
        else
            text += u"    <"_s + name + u">"_s + value + u"</"_s + name + u">\r\n"_s;
    }
    text += u"  </Viewer>\r\n</settings>\r\n"_s;
    QFile file(ConfigFile());
    file.open(QIODevice::WriteOnly);
    file.write(text.toLatin1());
    // Only once this flag is set does Start put the file on the command line.
    m_configWritten = true;
}

std::unique_ptr<TSvMain> TUiFixture::Start(const QStringList& extraArguments)
{
    // The first entry stands for the program name, so the configuration file becomes the first
    // real argument, ahead of extraArguments.
    QStringList arguments{u"sviewer"_s};
    if (m_configWritten)
        arguments.append(ConfigFile());
    arguments.append(extraArguments);
    const TCommandLine commandLine = TCommandLine::Parse(arguments);
    auto main = std::make_unique<TSvMain>(StartViewer(commandLine), commandLine, stageDir());
    // A fixed 1280x900 geometry keeps layouts and screenshots the same from run to run.
    main->setGeometry(0, 0, 1280, 900);
    main->show();
    return main;
}

TOpenedUrls::TOpenedUrls()
{
    // The slot is named as a string, so Open must stay a slot. The destructor unregisters it
    // before the object dies.
    QDesktopServices::setUrlHandler(u"file"_s, this, "Open");
}

TOpenedUrls::~TOpenedUrls()
{
    QDesktopServices::unsetUrlHandler(u"file"_s);
}

void TOpenedUrls::Open(const QUrl& url)
{
    Urls.append(url);
}

TAnonymousFtpServer::TAnonymousFtpServer(const QString& root, bool writable)
{
    // Port 0 lets the system choose a free port, -d serves root, and -w adds write permission.
    QStringList arguments{u"-m"_s, u"pyftpdlib"_s, u"-i"_s, u"127.0.0.1"_s, u"-p"_s, u"0"_s, u"-d"_s, root};
    if (writable)
        arguments << u"-w"_s;
    // Merged channels let the start-up line be found whichever stream pyftpdlib prints it on.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(u"/usr/bin/python3"_s, arguments);
    const QRegularExpression started(u"starting FTP server on 127\\.0\\.0\\.1:(\\d+)"_s);
    QString output;
    // Output is gathered and matched as a whole, because the line may arrive in pieces. A missing
    // capture converts to 0, so the loop runs until a match (for example ":40123" gives 40123) or
    // until 15 s pass without output.
    while (m_port == 0 && m_process.waitForReadyRead(15000)) {
        output += QString::fromLocal8Bit(m_process.readAll());
        m_port = started.match(output).captured(1).toInt();
    }
}

TAnonymousFtpServer::~TAnonymousFtpServer()
{
    // The process is waited for after the kill so it has exited before QProcess is destroyed.
    m_process.kill();
    m_process.waitForFinished();
}

TGrid MakeTable(const QList<QStringList>& rows, int formatRows)
{
    TGrid table;
    int cols = 0;
    // The widest row sets the column count. Rows {a,b,c} and {d} give 3 columns and 2 rows, and
    // cells (1,1) and (2,1) stay unset.
    for (const QStringList& row : rows)
        cols = qMax(cols, int(row.size()));
    table.SetColCount(cols);
    table.SetRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        for (int col = 0; col < rows[row].size(); ++col)
            table.SetCell(col, row, rows[row][col]);
    }
    table.FormatRows = formatRows;
    return table;
}

} // namespace sv::test
