#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "update/VersionHistory.h"

class QWidget;

namespace sv {

// One library the program is built with, as the about box lists it.
struct TOEMFormObj
{
    enum TKind
    {
        okOpenLink = 0,  // open Link with the system
        okAboutQt = 1,   // the widget library's own about box
        okAboutHttp = 2, // a box naming the transfer library and its version
    };
    QString Caption;
    QString Link;
    TKind Kind = okOpenLink;
};

// What the main window hands to the about box.
class TAboutBoxDlg
{
public:
    QString ProductName;  // empty: the application's name
    QString Copyright;    // first year of the rights line
    QString Email;        // empty: the maker's address
    QString HomePage;     // empty: the maker's page
    QStringList OEMLinks; // "caption;link" entries that open their link
    QList<TOEMFormObj> OEMForms;
    QList<THistoryRecord> History; // record 0 is the header

    // The library list: the links first, then the forms.
    QList<TOEMFormObj> Entries() const;
    // History rows without the header, oldest first; none unless showHistory
    // (the "/SHOWCHANGELOG" argument).
    QList<THistoryRecord> HistoryRows(bool showHistory) const;
    // Shows the box modally.
    void Execute(QWidget* parent, bool showHistory) const;

    static const QString BuiltInHomePage;
    static const QString BuiltInEmail;
};

// The main window's about box: this program's libraries and, when showHistory, the
// version history shipped in programFolder. A history that cannot be read leaves the
// box without it and goes to logProblem.
void ShowProgramAbout(QWidget* parent, const QString& programFolder, bool showHistory,
                      const std::function<void(const QString& problem)>& logProblem = {});

} // namespace sv
