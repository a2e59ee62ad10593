#include "ui/widgets/PictureTools.h"

#include <QImageReader>

#include "i18n/Translation.h"
#include "support/Exception.h"

using namespace Qt::StringLiterals;

namespace sv {

QImage LoadPicture(const QString& file)
{
    QImageReader reader(file);
    // Logo files often carry a name that does not match their format.
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        throw Exception(Translate(u"@Bilddatei %s kann nicht geladen werden@"_s).replace(u"%s"_s, file) +
                        u": "_s + reader.errorString());
    return image;
}

} // namespace sv
