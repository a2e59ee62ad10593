#pragma once

#include <QDialog>

#include "ui/dialogs/AboutBoxDlg.h"

class QLabel;
class QTreeWidget;

namespace sv {

class TZQLinkLabel;

// The about box: product, version, links, the libraries, the version history on
// request, and the system it runs on.
class TAboutBox final : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

    void Fill(const QString& productName, const QString& copyright, const QString& homePage,
              const QString& email, const QList<TOEMFormObj>& entries, const QList<THistoryRecord>& history);

    QLabel* lblTitleShadow = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblVisit = nullptr;
    QLabel* lblMail = nullptr;
    TZQLinkLabel* HotLink1 = nullptr;
    TZQLinkLabel* hotLink2 = nullptr;
    QWidget* OEMPanel = nullptr;
    QWidget* aboutPanel = nullptr;
    QTreeWidget* lvHistory = nullptr;
    QLabel* lblWindowsVersion = nullptr;
    QLabel* lblMemory = nullptr;
    QLabel* lblCopyRight = nullptr;

private:
    void AddEntries(const QList<TOEMFormObj>& entries);
    void OpenEntry(const TOEMFormObj& entry);
};

// "Debian GNU/Linux 12 (bookworm) (Build 6.1.0)": the system and its build.
QString SystemVersionText();
// The physical memory in KiB; 0 when unknown.
quint64 SystemMemoryKiB();

} // namespace sv
