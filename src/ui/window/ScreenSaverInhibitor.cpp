/*
 * Holds off the screen saver in one of three ways chosen at build time. On Windows it installs a
 * native event filter on the application. With D-Bus it calls Inhibit on the session bus and keeps
 * the returned cookie for UnInhibit. Elsewhere it only returns a text saying the feature is not
 * supported. The platform data sit in TState behind a pointer, which keeps platform types out of
 * the header. The destructor switches the inhibitor off.
 */
#include "ScreenSaverInhibitor.h"

#include <QCoreApplication>

#if defined(SVIEWER_HAVE_DBUS)
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#endif

#if defined(Q_OS_WIN)
#include <QAbstractNativeEventFilter>
#include <windows.h>
#endif

#include "core/ViewerCore.h"

using namespace Qt::StringLiterals;

namespace sv {

#if defined(Q_OS_WIN)
// Swallows the system's request to start the screen saver.
class TWindowsFilter final : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        // Only generic Windows messages carry an MSG structure. Every other event type passes
        // through untouched.
        if (eventType != "windows_generic_MSG")
            return false;
        const auto* msg = static_cast<const MSG*>(message);
        // The low four bits of wParam are used by the system, so they are masked off before the
        // comparison. Returning true swallows the message, and the screen saver does not start.
        return msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) == SC_SCREENSAVE;
    }
};
#endif

struct TScreenSaverInhibitor::TState
{
#if defined(Q_OS_WIN)
    TWindowsFilter Filter;
#endif
    unsigned Cookie = 0;
};

TScreenSaverInhibitor::TScreenSaverInhibitor() : m_state(std::make_unique<TState>()) {}

TScreenSaverInhibitor::~TScreenSaverInhibitor()
{
    SetActive(false);
}

QString TScreenSaverInhibitor::SetActive(bool active)
{
    // A repeated request does nothing and reports no problem. This also makes the destructor's
    // call harmless when the inhibitor was never active.
    if (active == m_active)
        return {};
#if defined(Q_OS_WIN)
    if (active)
        QCoreApplication::instance()->installNativeEventFilter(&m_state->Filter);
    else
        QCoreApplication::instance()->removeNativeEventFilter(&m_state->Filter);
    m_active = active;
    return {};
#elif defined(SVIEWER_HAVE_DBUS)
    QDBusInterface screenSaver(u"org.freedesktop.ScreenSaver"_s, u"/org/freedesktop/ScreenSaver"_s,
                               u"org.freedesktop.ScreenSaver"_s, QDBusConnection::sessionBus());
    if (!screenSaver.isValid())
        return u"no desktop screen saver service on the session bus"_s;
    if (active) {
        const QDBusReply<unsigned> reply =
            screenSaver.call(u"Inhibit"_s, ApplicationName.toString(), u"live results display"_s);
        if (!reply.isValid())
            return reply.error().message();
        // The cookie identifies this inhibit request; UnInhibit below hands it back to end that
        // request.
        m_state->Cookie = reply.value();
    } else {
        screenSaver.call(u"UnInhibit"_s, m_state->Cookie);
    }
    m_active = active;
    return {};
#else
    // Only switching on reports the missing support. m_active is never changed on this branch, so
    // it stays false.
    return active ? u"screen-saver suppression is not supported on this platform"_s : QString();
#endif
}

} // namespace sv
