/*
 * Turns the settings of a TAboutBoxDlg into one modal TAboutBox. An empty product name, home page
 * or mail address is replaced by the application's name or the built-in value. The links and forms
 * are merged into one entry list, and the history is passed on only when asked for and without its
 * header record. ShowProgramAbout fills the settings with this program's libraries and reads the
 * version history only when showHistory is set. A read failing with Exception goes to logProblem,
 * if one is given, and the box is still shown.
 */
#include "AboutBoxDlg.h"

#include <QApplication>

#include "support/Exception.h"
#include "ui/dialogs/AboutBox.h"
#include "ui/dialogs/ModalDialog.h"

using namespace Qt::StringLiterals;

namespace sv {

const QString TAboutBoxDlg::BuiltInHomePage = u"https://www.zq-turnier.de/sviewer/"_s;
const QString TAboutBoxDlg::BuiltInEmail = u"sviewer@zq-turnier.de"_s;

QList<TOEMFormObj> TAboutBoxDlg::Entries() const
{
    QList<TOEMFormObj> entries;
    for (const QString& line : OEMLinks)
        entries.append({line.section(u';', 0, 0), line.section(u';', 1), TOEMFormObj::okOpenLink});
    entries.append(OEMForms);
    return entries;
}

QList<THistoryRecord> TAboutBoxDlg::HistoryRows(bool showHistory) const
{
    // mid(1) drops the header record; an empty or one-record history gives no rows.
    return showHistory ? History.mid(1) : QList<THistoryRecord>();
}

void TAboutBoxDlg::Execute(QWidget* parent, bool showHistory) const
{
    // The box lives on the stack for the modal run and is gone when Execute returns.
    TAboutBox box(parent);
    box.Fill(ProductName.isEmpty() ? QApplication::applicationName() : ProductName, Copyright,
             HomePage.isEmpty() ? BuiltInHomePage : HomePage, Email.isEmpty() ? BuiltInEmail : Email,
             Entries(), HistoryRows(showHistory));
    ExecDialog(box);
}

void ShowProgramAbout(QWidget* parent, const QString& programFolder, bool showHistory,
                      const std::function<void(const QString& problem)>& logProblem)
{
    TAboutBoxDlg about;
    about.ProductName = QApplication::applicationName();
    about.Copyright = u"2006"_s;
    about.OEMLinks = {u"SQLite;https://sqlite.org"_s, u"Boost.Locale;https://www.boost.org/libs/locale"_s};
    about.OEMForms = {{u"Qt"_s, u"https://www.qt.io"_s, TOEMFormObj::okAboutQt},
                      {u"libcurl"_s, u"https://curl.se"_s, TOEMFormObj::okAboutHttp}};
    try {
        if (showHistory)
            about.History = ReadVersionHistory(VersionHistoryFile(programFolder));
    } catch (const Exception& error) {
        if (logProblem)
            logProblem(error.Message());
    }
    about.Execute(parent, showHistory);
}

} // namespace sv
