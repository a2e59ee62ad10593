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
    // SFTP: the fingerprint ("SHA256:" and base64, as OpenSSH writes it) the
    // server's host key must have; empty: any key, the one seen is reported.
    QString HostKey;
    // FTPS: "sha256//" and the base64 SHA-256 of the public key the server must
    // show, or a file of certificates to trust; empty: any certificate, its key
    // is reported. With either, TLS is required.
    QString TlsTrust;
    // A server that moves nothing for this long, or does not answer a command,
    // counts as gone.
    int StallSeconds = 30;

    // The settings' FTP record (password unscrambled) for event VNR.
    static TUploadTarget FromSettings(const RFtp& ftp, const QString& VNR);
    bool IsSftp() const;
    // The same server, login and trust (the folders aside).
    bool SameServer(const TUploadTarget& other) const;
    // HostKey or TlsTrust, whichever this kind of server uses.
    QString Trust() const;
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
    int Code = 0;          // the transfer library's error code: which failure, whatever its text
    bool LoginRefused = false;
    bool TrustRefused = false; // the host key or certificate is not the one trusted
    // The server's key as HostKey or TlsTrust would name it; empty for plain FTP.
    QString KeySeen;
};

// Connects, makes sure the event folder exists below the base folder (which must
// exist) and sends the files in order, byte for byte, over one connection in
// passive mode. Stops at the first failure. progress runs after every file;
// cancelled is asked while data moves and ends the transfer when it returns true.
TUploadOutcome UploadFiles(const TUploadTarget& target, const QList<TUploadFile>& files,
                           const std::function<bool()>& cancelled = {},
                           const std::function<void(int sent)>& progress = {});

// Keeps key as what ftp trusts (HostKey for SFTP, TlsTrust for FTP) when host is
// still its server and nothing is trusted yet; true when it did.
bool LearnServerKey(RFtp& ftp, const QString& host, const QString& key);

struct TConnectionCheck
{
    QString ConnectError; // empty: logged in
    QString FolderError;  // empty: the folder was reached (or none was given)
    QString KeySeen;      // the server's key (SFTP host key, FTPS public key); empty for plain FTP
};

// The connection check of the options dialog: log in and, when folder is not
// empty, change into it. Nothing is created, listed or sent. cancelled is asked
// while it waits and ends the check when it returns true.
TConnectionCheck CheckConnection(const TUploadTarget& target, const QString& folder,
                                 const std::function<bool()>& cancelled = {});

} // namespace sv
