#include "FrmUebersicht.h"

#include <QLabel>

#include "ui/floating/FrmMannschaft.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {
constexpr int labelPos = 16;
constexpr QSize designSize(324, 77);
} // namespace

TFrmUebersicht::TFrmUebersicht(QWidget* parent)
    // No title bar: it stands on the spectators' screen, and the menus switch it.
    : TFloatingWindow(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint)
{
    setObjectName(u"FrmUebersicht"_s);
    setGeometry(693, 279, designSize.width(), designSize.height());
    setAutoFillBackground(true);
    // Filled at run time.
    lbUebersicht = new QLabel(this);
    lbUebersicht->move(labelPos, labelPos);
    FontChanged();
}

void TFrmUebersicht::FontChanged()
{
    QFont labelFont = font();
    labelFont.setPointSize(TFrmMannschaft::GridFontSize(font().pointSize()));
    lbUebersicht->setFont(labelFont);
}

void TFrmUebersicht::SetColors(const QColor& background, const QColor& text)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    setPalette(palette);
}

void TFrmUebersicht::ShowStatistics(const QString& caption, const QString& text)
{
    Place([&] {
        // Without a title bar the caption's counts stand above the label's.
        setWindowTitle(caption);
        lbUebersicht->setText(caption + u'\n' + text);
        lbUebersicht->adjustSize();
        // A large design font must not cut the counts.
        resize(qMax(designSize.width(), lbUebersicht->width() + 2 * labelPos),
               qMax(designSize.height(), lbUebersicht->height() + 2 * labelPos));
        show();
    });
}

void TFrmUebersicht::PlaceAt(const QPoint& topLeft)
{
    Place([&] { move(topLeft); });
}

} // namespace sv
