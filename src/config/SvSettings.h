#pragma once

#include <memory>

#include <QString>
#include <QStringList>
#include <QUuid>

#include "config/Colors.h"
#include "config/Design.h"
#include "config/Font.h"

class QLockFile;

namespace sv {

class TXMLTag;
class TXMLParser;

enum class TOrientation
{
    Portrait,
    Landscape
};

// FTP settings (element FTP). Password is held scrambled (ScramblePassword); only the
// upload, the connection check and the options dialog's password field unscramble it.
struct RFtp
{
    QString Host;
    int Port = 0;
    QString Username;
    QString Password;
    bool Upload = false;
    QString DefaultDirectory;
    // The server the pages go to, as trusted: for SFTP the host key's fingerprint
    // ("SHA256:..."), for FTPS the pinned public key ("sha256//...") or a file of
    // certificates. Empty until the first connection, which stores what it met.
    QString HostKey;
    QString TlsTrust;
};

// Every setting of one viewer installation, read from and written to its configuration
// file (".svcfg"), plus the design the views are drawn with (kept in ".svclr" templates).
// Construction creates the data folder and a private HTML working folder, and removes
// the working folders that viewers left behind when they were killed or crashed;
// destruction removes the working folder with its content. The owner sets ConfigFile and calls
// LoadSettings, which starts from the defaults.
class TSvSettings
{
public:
    // Throws Exception ("Cannot create " + path) when a folder cannot be created. With
    // folderProblem, that message goes there instead and the settings are made all the
    // same; what is later written to the missing folders then fails where it is written.
    explicit TSvSettings(QString* folderProblem = nullptr);
    ~TSvSettings();
    TSvSettings(const TSvSettings&) = delete;
    TSvSettings& operator=(const TSvSettings&) = delete;

    QUuid InstanceGuid;
    QString DataDir;    // data folder without trailing separator
    QString HtmlDir;    // HTML working folder of this object
    QString ConfigFile; // set by the owner
    int Left = 0;
    int Height = 0;
    int Top = 0;
    int Width = 0;
    QString DBPath;
    QString CLName;          // display client name(s), comma separated
    int UpdateInterval = 0;  // ms
    int UpdateInterval2 = 0; // ms
    bool DeactivateScreenSaver = false;
    int MonitorNum = 0;
    bool ShowMainMenu = false;
    bool ShowResult = false;
    bool ShowStarterListe = false;
    bool ShowHTML = false;
    bool ShowTimeTable = false;
    bool ShowTextsAtNextStarter = false;
    bool ShowBreaksAtNextStarter = false;
    bool ShowTextsAtStarter = false;
    bool ShowBreaksAtStarter = false;
    bool RankingDoubleSpaced = false;
    bool ChangeView = false;
    int ChangeViewInterval = 0; // ms
    bool AutoScroll = false;
    int AutoScrollInterval = 0; // ms
    RFtp Ftp;
    bool AutoUpdate = false;
    QString StyleSheet;
    QString Language; // language code; empty: the system's language
    bool ResultByTimeTable = false;
    int StartMinutesBefore = 0; // minutes
    QString Court;              // court names, comma separated
    QString Template;           // design template in use; empty: the default template
    TDesign Design;
    TOrientation Orientation = TOrientation::Portrait;
    double Percentage = 0.0;
    bool ShowScoreboard = false; // the arena scoreboard page
    // Base address of the update server (element Viewer/UpdateURL, written last).
    QString UpdateURL;
    // Live feed (settings/Viewer/Feed): the port of its web server, 0 = off, and the
    // address it listens on ("0.0.0.0" for every network of the computer).
    int FeedPort = 0;
    QString FeedAddress;
    // An autostart entry of the desktop starts the display with this file when the user
    // logs in (element Viewer/StartWithDesktop).
    bool StartWithDesktop = false;

    // Every setting to its default, then SetDefaultDesign. ConfigFile, DataDir, HtmlDir
    // and InstanceGuid stay.
    void SetDefaults();
    void SetDefaultDesign();

    // Reads ConfigFile, starting from the defaults; a missing file leaves the defaults.
    // Returns an empty text when all went well, otherwise the report to show the user
    // ("<class> error raised, with message : <message>"); what was read before the
    // fault stays. A file that does not read whole as settings (damaged, or another
    // program's file named by mistake) is kept: SaveSettings will not write over it.
    QString LoadSettings();
    // Writes ConfigFile. Errors (EInOutError) reach the caller, among them the refusal
    // to write over a file that LoadSettings kept.
    void SaveSettings() const;

    // An existing file becomes Template and its design is read (without resetting the
    // design first); a missing file changes nothing. Returns the report as LoadSettings.
    QString LoadDesignTemplate(const QString& path);
    // Writes the design as a template; Template is not changed. Errors reach the caller.
    void SaveDesignTemplate(const QString& path) const;

    // The Design element below element, read into or written from Design. ReadDesign
    // raises EConvertError on a font value that names nothing (Pitch, Style); values
    // read before stay.
    void ReadDesign(const TXMLTag& element);
    void WriteDesign(TXMLTag& parent) const;
    static void ReadFont(TFont& font, const TXMLTag& element);
    static void WriteFont(const TFont& font, TXMLTag& element);

    // What the last LoadSettings did not take as the file has it because the value could
    // not serve (a timer interval of 0 or below its bound, a lead time beyond a day),
    // and what it took instead: one translated line each, for the log.
    QStringList Corrections() const { return m_corrections; }

    // SQL condition selecting the notification rows of the clients named in CLName:
    // CLNAME='A' OR CLNAME='B' (CLNAME='' when CLName is empty).
    QString ClientFilter() const;

private:
    QString ReadSettingsTree(const TXMLTag& root);

    // The configuration file LoadSettings could not read as settings; its bytes stay.
    QString m_keptFile;
    QStringList m_corrections;

    std::unique_ptr<TXMLParser> m_parser;
    // Held while this object lives: tells a later start that the working folder is in use.
    std::unique_ptr<QLockFile> m_htmlLock;
};

// The shortest timer intervals (ms) a configuration can set, so that no value keeps the
// display busy: the refresh, the forced refresh, and the page change and scrolling
// (whose 0 means off).
constexpr int MinUpdateInterval = 500;
constexpr int MinUpdateInterval2 = 1000;
constexpr int MinViewInterval = 1000;
// The lead time of the timetable-driven choice reaches a day either way at most: the
// start-time limit is a time of day.
constexpr int MaxStartMinutesBefore = 24 * 60;
// StartMinutesBefore in seconds, within that bound.
int StartSecondsBefore(int minutes);

// The update server used when the configuration file names none.
QString DefaultUpdateURL();

// The common data folder of all viewers of this computer, with trailing separator.
// SVIEWER_DATA_DIR replaces it when set.
QString GetDataFolder();
QString GetDefaultConfigFile();
// The predefined design templates of the program, without trailing separator.
QString GetTemplateFolder();
// The same for the program in programFolder.
QString TemplateFolderOf(const QString& programFolder);
QString GetDefaultTemplateFile();

// Whether path can be used as a configuration file. When not, message receives the
// (translated) text to show the user, or stays empty when there is nothing to say.
bool IsConfigFile(const QString& path, QString* message = nullptr);

// Password protection: ScramblePassword is its own inverse; EncodePassword writes the
// scrambled text six bits per character for the file, DecodePassword reads it back.
QString ScramblePassword(const QString& text);
QString EncodePassword(const QString& scrambled);
QString DecodePassword(const QString& encoded);

} // namespace sv
