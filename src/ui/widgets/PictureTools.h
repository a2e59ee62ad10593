#pragma once

#include <QImage>
#include <QString>

namespace sv {

// A picture file of any format Qt reads (PNG, JPEG, BMP, GIF, SVG, ...), told by its
// content rather than its name. A missing or unreadable file is an Exception naming it.
QImage LoadPicture(const QString& file);

} // namespace sv
