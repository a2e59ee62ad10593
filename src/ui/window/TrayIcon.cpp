/*
 * Wraps at most one system tray icon, made on the first Add and owned as a child of this object.
 * Modify, ShowBalloon and Remove act only once it exists, and a double click on it is passed on as
 * DoubleClicked.
 */
#include "TrayIcon.h"

#include <QIcon>
#include <QSystemTrayIcon>

#include "ui/window/Resources.h"

namespace sv {

namespace {

// The notification area cuts longer texts.
constexpr int maxTrayTip = 127;
// The balloon's text and title are cut to these many characters, and it stays up to five seconds.
constexpr int maxBalloonText = 255;
constexpr int maxBalloonTitle = 63;
constexpr int balloonMs = 5000;

} // namespace

TTrayIcon::TTrayIcon(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("TrayIcon"));
}

bool TTrayIcon::Available()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TTrayIcon::Add(QMenu* menu, const QString& tip)
{
    // A second Add, or one with no notification area, changes nothing.
    if (m_icon || !Available())
        return;
    m_icon = new QSystemTrayIcon(QIcon(MainIconPath), this);
    m_icon->setContextMenu(menu);
    m_icon->setToolTip(tip.left(maxTrayTip));
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            emit DoubleClicked();
    });
    m_icon->show();
}

void TTrayIcon::Modify(bool minimised, const QString& tip)
{
    if (!m_icon)
        return;
    m_icon->setIcon(QIcon(minimised ? OfflineIconPath : MainIconPath));
    m_icon->setToolTip(tip.left(maxTrayTip));
}

void TTrayIcon::ShowBalloon(const QString& title, const QString& text)
{
    if (m_icon)
        m_icon->showMessage(title.left(maxBalloonTitle), text.left(maxBalloonText),
                            QSystemTrayIcon::Information, balloonMs);
}

void TTrayIcon::Remove()
{
    if (m_icon)
        m_icon->hide();
}

} // namespace sv
