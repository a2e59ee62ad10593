/*
 * Shows a message either through an installed sink or as a message box placed over the active
 * window.
 */
#include "MessageTools.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QWidget>

namespace sv {

namespace {
TMessageSink& Sink()
{
    // Empty until SetMessageSink sets it; while empty, messages go to a box.
    static TMessageSink sink;
    return sink;
}
} // namespace

void SetMessageSink(TMessageSink sink)
{
    Sink() = std::move(sink);
}

void ShowMessageCentered(const QString& text)
{
    if (Sink()) {
        Sink()(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok);
    if (const QWidget* active = QApplication::activeWindow()) {
        const QSize textSize = QFontMetrics(active->font()).size(0, text);
        const QPoint centre = active->geometry().center();
        // Centres a text-sized area: centre (400,300) with text 200x20 gives (300,290).
        box.move(centre.x() - textSize.width() / 2, centre.y() - textSize.height() / 2);
    }
    box.exec();
}

} // namespace sv
