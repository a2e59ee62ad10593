/*
 * Connects the update logic to the user interface. TUpdateDialogs answers the update's prompts
 * with the update pages, a save dialog and centred messages, and RunUpdateCheck builds it, the
 * update and the progress form for one check. The check is held by reference, so it must outlive
 * the dialogs and the whole run. Every page and the save dialog go through ExecDialog, so tests
 * can answer them.
 */
#include "UpdateDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>

#include "ui/dialogs/FrmNoSetupForm.h"
#include "ui/dialogs/FrmSetupNewForm.h"
#include "ui/dialogs/FrmSetupProgressForm.h"
#include "ui/dialogs/MessageTools.h"
#include "ui/dialogs/ModalDialog.h"
#include "update/AutoUpdate.h"

using namespace Qt::StringLiterals;

namespace sv {

TUpdateDialogs::TUpdateDialogs(QWidget* window, const TUpdateCheck& check) : m_window(window), m_check(check)
{
}

void TUpdateDialogs::ReportError(const QString& text, const QString& reason)
{
    // Report gets every failure, from the menu or not; the box below is only for a check the user
    // asked for.
    if (m_check.Report)
        m_check.Report(text, reason);
    // Only who asked gets a box, with the reason; an unattended display only logs it.
    if (m_check.ByMenu)
        ShowMessageCentered(text + u"\n"_s + TranslateUpdate(u"Grund: %s"_s, {reason}));
}

void TUpdateDialogs::LogRefusal(const QString& reason)
{
    if (m_check.Log)
        m_check.Log(reason);
}

void TUpdateDialogs::ShowNoUpdate(const QString& message)
{
    TFrmNoSetupForm page(m_window);
    page.Memo1->setPlainText(message);
    ExecDialog(page);
}

bool TUpdateDialogs::ShowNewVersion(const QString& message, const QString& changes)
{
    TFrmSetupNewForm page(m_window);
    page.Memo1->setPlainText(message);
    page.Memo2->setPlainText(changes);
    // At activation nobody waits at the screen, so the offer page cancels itself after
    // AutoCloseSeconds; from the menu it waits for the user.
    if (!m_check.ByMenu)
        page.CloseAfter(m_check.AutoCloseSeconds);
    return ExecDialog(page) == QDialog::Accepted;
}

QString TUpdateDialogs::AskTarget(const QString& folder, const QString& fileName)
{
    QFileDialog dialog(
        m_window, TranslateUpdate(u"Bitte das Zielverzeichnis für die zu herunterladende Datei angeben"_s),
        QDir(folder).filePath(fileName));
    dialog.setObjectName(u"AskTarget"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The proposed file's suffix becomes the default suffix, so a name typed without one still
    // gets it.
    const QString suffix = QFileInfo(fileName).suffix();
    dialog.setDefaultSuffix(suffix);
    // The filter names setup programs of Windows; elsewhere the file's own kind.
    if (suffix.compare(u"exe"_s, Qt::CaseInsensitive) == 0)
        dialog.setNameFilter(TranslateUpdate(u"Ausführbare Dateien (*.exe)|*.exe"_s).section(u'|', 0, 0));
    else if (!suffix.isEmpty())
        dialog.setNameFilter(u"*."_s + suffix);
    // Cancelling, or accepting with nothing selected, gives an empty path.
    if (ExecDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void RunUpdateCheck(QWidget* window, const TUpdateCheck& check)
{
    TUpdateDialogs dialogs(window, check);
    TAutoUpdate update(dialogs);
    TFrmSetupProgressForm progress(update, window);
    update.SetUpdateURL(check.UpdateURL);
    update.SetInfoFile(u"update.ini"_s);
    // Without a known server version this function shows nothing more itself.
    if (!update.ServerVersionKnown())
        return;
    if (update.NewerVersionAvailable())
        update.OfferUpdate();
    else if (check.ByMenu)
        update.ShowNoUpdate();
}

} // namespace sv
