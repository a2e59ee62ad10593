/*
 * Draws a sponsor's logo into a white RGB32 image: a rounded frame, a horseshoe emblem on the left
 * and the sponsor's name to its right. The variant chooses both the size and the colour by taking
 * it modulo each four-entry table, so variants 0 to 3 differ in both and higher variants repeat
 * them. The frame, emblem and text box are all derived from the image size, so one layout serves
 * every size. The name is drawn only when a GUI application object is running.
 */
#include "Logos.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <array>

namespace sv::showsim {

QImage drawLogo(const QString& sponsor, int variant)
{
    static const std::array<QSize, 4> sizes = {QSize(400, 200), QSize(300, 300), QSize(90, 60),
                                               QSize(1200, 500)};
    static const std::array<QColor, 4> colours = {QColor(0, 84, 159), QColor(170, 20, 40), QColor(0, 120, 60),
                                                  QColor(230, 150, 0)};
    // Both tables have four entries, so variant 5 gives sizes[1] (300 by 300) and colours[1].
    const QSize size = sizes[std::size_t(variant) % sizes.size()];
    const QColor colour = colours[std::size_t(variant) % colours.size()];

    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The frame is inset by 4% on each side; for 400 by 200 that is 16 pixels left and right and 8
    // pixels top and bottom, leaving 368 by 184.
    const QRectF frame =
        QRectF(image.rect())
            .adjusted(size.width() * 0.04, size.height() * 0.04, -size.width() * 0.04, -size.height() * 0.04);
    painter.setPen(QPen(colour, std::max(2.0, size.height() / 40.0)));
    painter.setBrush(colour.lighter(185));
    painter.drawRoundedRect(frame, size.height() / 10.0, size.height() / 10.0);

    // A horseshoe, open to the top, as the emblem.
    const double r = std::min(frame.width(), frame.height()) * 0.28;
    // The centre sits 1.3 r from the frame's left edge, so the stroke of width 0.35 r stays inside
    // the frame. For the 368 by 184 frame, r is 184 × 0.28 = 51.52 and the centre is about 67
    // pixels right of the frame's left edge.
    const QPointF centre(frame.left() + r * 1.3, frame.center().y());
    QPainterPath shoe;
    // Qt measures angles counter-clockwise from three o'clock. Starting at 120° and sweeping 300°
    // ends at 60°, which leaves a 60° gap centred on the top.
    shoe.arcMoveTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 120);
    shoe.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 120, 300);
    // The brush is cleared so the arc is only stroked; the light frame brush would otherwise fill
    // the arc's chord.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, r * 0.35, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(shoe);

    // qobject_cast gives null when there is no application object or only a QCoreApplication, so
    // the name is skipped in both cases.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        const QRectF textBox(centre.x() + r * 1.3, frame.top(), frame.right() - centre.x() - r * 1.4,
                             frame.height());
        // The type shrinks until the whole name fits, its longest word included.
        const int flags = Qt::AlignCenter | Qt::TextWordWrap;
        // The start size is a fifth of the frame height, for example 36 pixels for a 184-pixel
        // frame. If nothing fits, the loop ends with 6 pixels set, and the text is drawn at that
        // size anyway.
        for (int pixels = std::max(6, int(frame.height() / 5)); pixels >= 6; --pixels) {
            font.setPixelSize(pixels);
            // With word wrap, a word longer than the box makes the measured width exceed the box,
            // so the width test also catches the longest word.
            const QRectF needed = QFontMetricsF(font).boundingRect(textBox, flags, sponsor);
            if (needed.width() <= textBox.width() && needed.height() <= textBox.height())
                break;
        }
        painter.setFont(font);
        painter.setPen(colour.darker(130));
        painter.drawText(textBox, flags, sponsor);
    }
    painter.end();
    return image;
}

} // namespace sv::showsim
