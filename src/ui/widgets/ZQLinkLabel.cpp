/*
 * A blue, underlined 11-pixel label acting as a link. SetLink sets the shown text and keeps the
 * link, also as tooltip. A left-button release emits Clicked, then opens the link with the
 * desktop's handler unless it is empty.
 */
#include "ZQLinkLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace sv {

TZQLinkLabel::TZQLinkLabel(const QString& text, const QString& link, QWidget* parent) : QLabel(parent)
{
    QFont underlined = font();
    underlined.setUnderline(true);
    underlined.setPixelSize(11);
    setFont(underlined);
    QPalette blue = palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    setPalette(blue);
    setCursor(Qt::PointingHandCursor);
    SetLink(text, link);
}

void TZQLinkLabel::SetLink(const QString& text, const QString& link)
{
    setText(text);
    setToolTip(link);
    m_link = link;
}

void TZQLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class handles the release first; other buttons do nothing more.
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    emit Clicked();
    if (!m_link.isEmpty())
        QDesktopServices::openUrl(QUrl(m_link));
}

} // namespace sv
