/*
 * Turns the floating window's Qt events into its hook and signals: a font change calls
 * FontChanged, a visible move outside Place emits UserMoved, and closing emits Closed.
 */
#include "FloatingWindow.h"

#include <QCloseEvent>

namespace sv {

void TFloatingWindow::PlaceInto(const QRect& bounds)
{
    Place([&] { setGeometry(bounds); });
}

void TFloatingWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FontChanged();
}

void TFloatingWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (isVisible() && m_userMove)
        emit UserMoved();
}

void TFloatingWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    emit Closed();
}

} // namespace sv
