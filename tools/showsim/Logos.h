#pragma once

#include <QImage>
#include <QString>

namespace sv::showsim {

// A sponsor's logo drawn here, so the demo show needs no picture files from elsewhere.
// Sizes differ on purpose (one under 100 pixels, one large) so every scaling path of
// the display is seen. Text is drawn only when a QGuiApplication exists (fonts need one).
QImage drawLogo(const QString& sponsor, int variant);

} // namespace sv::showsim
