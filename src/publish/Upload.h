#pragma once

#include <functional>

#include <QByteArray>
#include <QList>
#include <QString>

namespace sv {

struct RFtp;

// Where the files of one event go: the server, the login and the folders. A host
// written "sftp://name" is reached by SFTP, any other by FTP, asking for TLS first.
struct TUploadTarget
{
    QString Host;  // as configured, "sftp://" kept
    int Port = 21; // for SFTP 21 and 0 mean the SSH port 22
    QString Username;
    QString Password; // plain text: never logged
    QString BaseFolder = QStringLiteral("/");
    QString EventFolder; // "VA" + VNR
    QString CaFile;      // extra trusted certificates (a server's own); empty: the system's

    // The settings' FTP record (password unscrambled) for event VNR.
    static TUploadTarget FromSettings(const RFtp& ftp, const QString& VNR);
    bool IsSftp() const;
};

// One file to send, its bytes taken when it was handed over, so that the local file
// may be gone (or written again) while the upload waits.
struct TUploadFile
{
    QString Name;      // remote name, without folder
    QString LocalPath; // for the error report
    QByteArray Bytes;
};

struct TUploadOutcome
{
    bool Ok = false;
    int Sent = 0;          // files that reached the server, from the first
    QString Error;         // the failure, without the password
    QString FailedPath;    // local path of the file being sent at the failure; empty before
    bool PlainFtp = false; // an FTP server that offered no TLS
};

// Connects, makes sure the event folder exists below the base folder (which must
// exist) and sends the files in order, byte for byte, over one connection in
// passive mode. Stops at the first failure. progress runs after every file;
// cancelled is asked while data moves and ends the transfer when it returns true.
TUploadOutcome UploadFiles(const TUploadTarget& target, const QList<TUploadFile>& files,
                           const std::function<bool()>& cancelled = {},
                           const std::function<void(int sent)>& progress = {});

struct TConnectionCheck
{
    QString ConnectError; // empty: logged in
    QString FolderError;  // empty: the folder was reached (or none was given)
};

// The connection check of the options dialog: log in and, when folder is not
// empty, change into it. Nothing is created, listed or sent. cancelled is asked
// while it waits and ends the check when it returns true.
TConnectionCheck CheckConnection(const TUploadTarget& target, const QString& folder,
                                 const std::function<bool()>& cancelled = {});

} // namespace sv
