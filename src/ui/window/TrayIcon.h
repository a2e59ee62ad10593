#pragma once

#include <QObject>
#include <QString>

class QMenu;
class QSystemTrayIcon;

namespace sv {

// The display's icon in the notification area, through which the window is reached
// while it has no task-bar button. Where the desktop has no notification area there is
// no icon, and every call does nothing.
class TTrayIcon final : public QObject
{
    Q_OBJECT

public:
    explicit TTrayIcon(QObject* parent = nullptr);

    static bool Available();
    bool Exists() const { return m_icon != nullptr; }

    // Shows the icon with menu as its context menu.
    void Add(QMenu* menu, const QString& tip);
    // The "minimised" picture or the normal one, and the tip.
    void Modify(bool minimised, const QString& tip);
    void ShowBalloon(const QString& title, const QString& text);
    void Remove();

signals:
    void DoubleClicked();

private:
    QSystemTrayIcon* m_icon = nullptr;
};

} // namespace sv
