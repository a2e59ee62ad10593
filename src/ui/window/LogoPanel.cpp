/*
 * Builds a left panel of two fixed-size, centred picture labels stacked above a stretch, and fills
 * them from a list of logo files. Pictures larger than PictureSize are scaled down with their
 * aspect ratio kept and smooth filtering. Smaller ones keep their own size and stay centred.
 */
#include "ui/window/LogoPanel.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/widgets/PictureTools.h"

using namespace Qt::StringLiterals;

namespace sv {

TLogoPanel::TLogoPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"PnLeft"_s);
    auto* layout = new QVBoxLayout(this);
    for (QLabel** picture : {&Image1, &Image2}) {
        *picture = new QLabel(this);
        (*picture)->setFixedSize(PictureSize);
        (*picture)->setAlignment(Qt::AlignCenter);
        layout->addWidget(*picture);
    }
    layout->addStretch();
}

void TLogoPanel::Load(QLabel* picture, const QString& file)
{
    QImage image = LoadPicture(file);
    if (image.width() > PictureSize.width() || image.height() > PictureSize.height())
        image = image.scaled(PictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture->setPixmap(QPixmap::fromImage(image));
}

void TLogoPanel::ShowLogos(const QStringList& files)
{
    if (!files.isEmpty()) {
        Load(Image1, files[0]);
        m_file1 = files[0];
    }
    // Index 2 is used here, so a list of exactly two files leaves the second picture and m_file2
    // unchanged.
    if (files.size() > 2) {
        Load(Image2, files[2]);
        m_file2 = files[2];
    }
}

} // namespace sv
