#include "ui/floating/FraLogo.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "ui/widgets/PictureTools.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {
constexpr int minimumSide = 100;
constexpr int widthMargin = 50;
constexpr int heightMargin = 200;
constexpr int stepPixels = 5;
} // namespace

TFraLogo::TFraLogo(QWidget* mainWindow)
    // Owned by the main window, so the window manager keeps it above the full screen.
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_mainWindow(mainWindow)
{
    setObjectName(u"FraLogo"_s);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Image1 = new QLabel(this);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setScaledContents(true);
    Image1->setMinimumSize(1, 1);
    layout->addWidget(Image1);
    m_targetHeight = height();
    m_targetWidth = width();
    m_animation = new QVariantAnimation(this);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    hide();
}

TFraLogo::~TFraLogo() = default;

bool TFraLogo::Animating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void TFraLogo::SetFiles(const QStringList& files)
{
    // Position and last-loaded position stay: the rotation goes on where it was.
    m_files = files;
}

void TFraLogo::NextLogo()
{
    ++m_position;
    if (m_position >= m_files.size())
        m_position = m_files.isEmpty() ? -1 : 0;
    // A replaced list may hold another file at the loaded position: that one is loaded.
    if (m_position == m_loaded && (m_position == -1 || m_files[m_position] == m_loadedFile))
        return;
    Image1->clear();
    if (m_position == -1)
        return;
    const QImage picture = LoadPicture(m_files[m_position]);
    Image1->setPixmap(QPixmap::fromImage(picture));

    const QWidget* main = m_mainWindow ? m_mainWindow.data() : this;
    const QRect area = m_area.isEmpty() ? main->geometry().adjusted(widthMargin / 2, heightMargin / 2,
                                                                    -widthMargin / 2, -heightMargin / 2)
                                        : m_area;
    const int maxWidth = area.width();
    const int maxHeight = area.height();
    int H = picture.height();
    int W = picture.width();
    const double r = double(W) / H;
    if (H > maxHeight) {
        H = maxHeight;
        W = qRound(H * r);
    }
    if (W > maxWidth) {
        W = maxWidth;
        H = qRound(W / r);
    }
    if (H < minimumSide || W < minimumSide) {
        H = qRound(H * 1.1);
        W = qRound(W * 1.1);
    }
    // Never larger than its area, also a small picture grown.
    m_targetHeight = qMax(1, qMin(H, maxHeight));
    m_targetWidth = qMax(1, qMin(W, maxWidth));
    m_vStep = stepPixels;
    m_hStep = qMax(1, qRound(double(stepPixels) * W / H));
    m_centre = QPoint(area.left() + area.width() / 2, area.top() + area.height() / 2);
    m_loaded = m_position;
    m_loadedFile = m_files[m_position];
}

void TFraLogo::ShowLogo()
{
    m_animation->stop();
    NextLogo();
    // Nothing stays on the desktop while the display is minimised.
    if (m_mainWindow && m_mainWindow->isMinimized())
        return;
    setGeometry(m_centre.x(), m_centre.y(), 1, 1);
    show();
    Animate(true);
}

void TFraLogo::HideLogo()
{
    if (!isVisible() || m_animation->state() == QAbstractAnimation::Running) {
        m_animation->stop();
        hide();
        return;
    }
    Animate(false);
}

void TFraLogo::Animate(bool grow)
{
    const QRect start = geometry();
    // Steps until one side has reached its target (growing) or the window is back at
    // the centre (shrinking), each step StepMs apart as the window always moved.
    int steps = 0;
    if (grow) {
        const int vSteps = (m_targetHeight - start.height() + 2 * m_vStep - 1) / (2 * m_vStep);
        const int hSteps = (m_targetWidth - start.width() + 2 * m_hStep - 1) / (2 * m_hStep);
        steps = qMax(1, qMin(vSteps, hSteps));
    } else {
        const int vSteps = (m_centre.y() - start.top() + m_vStep - 1) / m_vStep;
        const int hSteps = (m_centre.x() - start.left() + m_hStep - 1) / m_hStep;
        steps = qMax(1, qMin(vSteps, hSteps));
    }
    m_animation->disconnect(this);
    m_animation->setStartValue(0);
    m_animation->setEndValue(steps);
    m_animation->setDuration(steps * StepMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this, start, grow](const QVariant& value) {
        const int k = value.toInt();
        const int sign = grow ? 1 : -1;
        const int height = qBound(1, start.height() + sign * 2 * k * m_vStep, qMax(1, m_targetHeight));
        const int width = qBound(1, start.width() + sign * 2 * k * m_hStep, qMax(1, m_targetWidth));
        setGeometry(start.left() - sign * k * m_hStep, start.top() - sign * k * m_vStep, width, height);
    });
    if (!grow)
        connect(m_animation, &QVariantAnimation::finished, this, &QWidget::hide);
    m_animation->start();
}

} // namespace sv
