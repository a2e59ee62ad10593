#pragma once

#include <functional>

#include <QString>

#include "update/UpdatePrompts.h"

class QWidget;

namespace sv {

// How the main window runs one update check.
struct TUpdateCheck
{
    QString UpdateURL;
    // Asked for by the menu command (its errors are shown with their reason). A check
    // at activation shows nothing but the page of a newer version, which cancels itself
    // after AutoCloseSeconds, and its errors only go to Report.
    bool ByMenu = false;
    int AutoCloseSeconds = 60;
    // Every failed check: the text for the user and the reason, for log and status bar.
    std::function<void(const QString& text, const QString& reason)> Report;
    // Something the server sent was refused while the check went on: for the log.
    std::function<void(const QString& reason)> Log;
};

// The update's questions answered with the pages, the save dialog and messages.
class TUpdateDialogs final : public TUpdatePrompts
{
public:
    TUpdateDialogs(QWidget* window, const TUpdateCheck& check);

    void ReportError(const QString& text, const QString& reason) override;
    void LogRefusal(const QString& reason) override;
    void ShowNoUpdate(const QString& message) override;
    bool ShowNewVersion(const QString& message, const QString& changes) override;
    QString AskTarget(const QString& folder, const QString& fileName) override;

private:
    QWidget* m_window;
    const TUpdateCheck& m_check;
};

// The check of the main window's AUpdate: reads the server, offers a newer version
// (the download window belongs to window) or, when asked by the menu, says that
// there is none.
void RunUpdateCheck(QWidget* window, const TUpdateCheck& check);

} // namespace sv
