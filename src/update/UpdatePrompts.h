#pragma once

#include <QString>

namespace sv {

// What an update check asks and tells the person at the screen. The windows
// answer with their dialogs; tests answer in their place.
class TUpdatePrompts
{
public:
    virtual ~TUpdatePrompts() = default;

    // The check failed: text for the user, reason for the log (the transfer's own words).
    virtual void ReportError(const QString& text, const QString& reason) = 0;
    // Something the server sent was refused; the check goes on. For the log only.
    virtual void LogRefusal(const QString& reason) = 0;
    // The page saying that no newer version exists.
    virtual void ShowNoUpdate(const QString& message) = 0;
    // The page offering the newer version with its change notes; true to download it.
    virtual bool ShowNewVersion(const QString& message, const QString& changes) = 0;
    // Where to save the setup program, starting in folder with fileName proposed;
    // the chosen path, or empty when the user cancelled.
    virtual QString AskTarget(const QString& folder, const QString& fileName) = 0;
};

} // namespace sv
