#pragma once

#include <QByteArray>
#include <QString>

namespace sv {

// The product's section of the update server's information file "update.ini".
struct TUpdateInfo
{
    bool HasSection = false;
    QString SetupName;  // path below the server address; its last element is the file name
    QString SetupParms; // command line of the setup program
    QString Version;    // as written, for example "2.3.0.5"
    QString Changes;    // path of the change notes below the server address; may be empty
    // SHA-256 of the setup program, hexadecimal; nothing downloaded is started
    // without it. Empty when the file names none.
    QString Sha256;
    // Size of the setup program in bytes; -1 when the file names none (or no number).
    qint64 Size = -1;
};

// Reads the section like the Windows profile functions do: section and key names
// without regard to case, the first of repeated keys counts, values trimmed and
// freed of one pair of enclosing quotes, ";" lines are comments. The file is
// UTF-8 when it reads as such, otherwise Windows-1252.
TUpdateInfo ReadUpdateInfo(const QByteArray& bytes, const QString& section);

// Text files from the server (change notes) decoded as ReadUpdateInfo does.
QString DecodeServerText(const QByteArray& bytes);

} // namespace sv
