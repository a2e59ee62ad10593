#include "ui/pages/FraScoreboard.h"

#include <algorithm>
#include <limits>

#include <QFontMetricsF>
#include <QPainter>

#include "core/DesignFont.h"
#include "i18n/Translation.h"
#include "ui/widgets/DesignColors.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// The board is laid out in units of the screen height, so the same proportions
// fill any resolution; the heights of its bands in units, top to bottom.
constexpr double headerUnits = 1.5;
constexpr double lastUnits = 3.0;
constexpr double leadUnits = 1.0;
constexpr double captionUnits = 0.7;
constexpr double rowUnits = 1.1;
constexpr int rowsShown = 6; // five places and the last rider's row below them
constexpr double nextRowUnits = 0.9;
constexpr int nextShown = 3;
constexpr double totalUnits = headerUnits + lastUnits + leadUnits + captionUnits + rowsShown * rowUnits +
                              captionUnits + nextShown * nextRowUnits;
// Narrow (portrait) screens: the width limits the unit so that a row still fits.
constexpr double widthUnits = 22;
constexpr double placeUnits = 2.2;
constexpr double nationUnits = 3.0;
constexpr double gapUnits = 0.7;

QRectF band(double& y, double height, double width)
{
    const QRectF rect(0, y, width, height);
    y += height;
    return rect;
}

// Digits take the width of the widest one, so that figures in a column line up
// whatever the font's own digits do. Kerning is off, so that a text is as wide as
// its characters.
QFont unkerned(QFont font)
{
    font.setKerning(false);
    return font;
}

class TTabular
{
public:
    explicit TTabular(const QFont& font) : m_font(unkerned(font)), m_metrics(m_font)
    {
        double narrowest = std::numeric_limits<double>::max();
        for (char16_t d = u'0'; d <= u'9'; ++d) {
            const double advance = m_metrics.horizontalAdvance(QChar(d));
            m_digit = std::max(m_digit, advance);
            narrowest = std::min(narrowest, advance);
        }
        m_uniform = narrowest == m_digit;
    }

    double Width(const QString& text) const
    {
        double width = 0;
        for (const QChar c : text)
            width += c.isDigit() ? m_digit : m_metrics.horizontalAdvance(c);
        return width;
    }

    // Right-aligned in rect, centred vertically; leaves the painter with its font.
    void Draw(QPainter& painter, const QRectF& rect, const QString& text) const
    {
        painter.setFont(m_font);
        double x = rect.right() - Width(text);
        const double baseline = rect.top() + (rect.height() + m_metrics.ascent() - m_metrics.descent()) / 2;
        // Digits of one width already line up: the text is drawn whole, which costs a
        // fraction of drawing it character by character.
        if (m_uniform) {
            painter.drawText(QPointF(x, baseline), text);
            return;
        }
        for (const QChar c : text) {
            const double advance = m_metrics.horizontalAdvance(c);
            const double cell = c.isDigit() ? m_digit : advance;
            painter.drawText(QPointF(x + (cell - advance) / 2, baseline), QString(c));
            x += cell;
        }
    }

private:
    QFont m_font;
    QFontMetricsF m_metrics;
    double m_digit = 0;
    bool m_uniform = false;
};

void drawLeft(QPainter& painter, const QRectF& rect, const QString& text)
{
    const QString shown = QFontMetricsF(painter.font()).elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

void drawRight(QPainter& painter, const QRectF& rect, const QString& text)
{
    painter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter, text);
}

// Widths of the figure columns: the widest figure or caption of each.
QList<double> figureWidths(const TBoardModel& board, const TTabular& figures, const QFont& captionFont)
{
    QList<double> widths(board.FigureCaptions.size(), 0.0);
    const QFontMetricsF captions(captionFont);
    for (int c = 0; c < widths.size(); ++c)
        widths[c] = captions.horizontalAdvance(board.FigureCaptions[c]);
    for (const TBoardRow& row : board.Rows)
        if (row.Figures.size() == widths.size())
            for (int c = 0; c < widths.size(); ++c)
                widths[c] = std::max(widths[c], figures.Width(row.Figures[c]));
    return widths;
}

} // namespace

TFraScoreboard::TFraScoreboard(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"fraScoreboard"_s);
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetDesign(TDesign{});
}

void TFraScoreboard::SetBoard(const TBoardModel& board)
{
    m_board = board;
    Invalidate();
}

void TFraScoreboard::SetProblem(const QString& problem)
{
    if (problem == m_problem)
        return;
    m_problem = problem;
    Invalidate();
}

void TFraScoreboard::Invalidate()
{
    m_sceneValid = false;
    update();
}

void TFraScoreboard::SetDesign(const TDesign& design)
{
    m_family = ToQFont(design.Font);
    m_normal = {ToQColor(design.Normal().FontColor), ToQColor(design.Normal().BackgroundColor)};
    m_highlighted = {ToQColor(design.Highlighted().FontColor),
                     ToQColor(design.Highlighted().BackgroundColor)};
    m_caption = {ToQColor(design.Caption().FontColor), ToQColor(design.Caption().BackgroundColor)};
    Invalidate();
}

double TFraScoreboard::Unit() const
{
    return std::min(height() / totalUnits, width() / widthUnits);
}

void TFraScoreboard::KeepLargeGlyphsCached()
{
    if (!qEnvironmentVariableIsSet("QT_MAX_CACHED_GLYPH_SIZE"))
        qputenv("QT_MAX_CACHED_GLYPH_SIZE", "256");
}

int TFraScoreboard::RowHeight() const
{
    return int(rowUnits * Unit());
}

QFont TFraScoreboard::FontOf(double height, bool bold) const
{
    QFont font = m_family;
    font.setPixelSize(std::max(1, int(height)));
    font.setBold(bold);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

void TFraScoreboard::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (!m_sceneValid || m_scene.size() != pixels || m_scene.devicePixelRatio() != ratio) {
        if (m_scene.size() != pixels)
            m_scene = QImage(pixels, QImage::Format_RGB32);
        m_scene.setDevicePixelRatio(ratio);
        QPainter scene(&m_scene);
        PaintBoard(scene);
        m_sceneValid = true;
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_scene);
}

void TFraScoreboard::PaintBoard(QPainter& painter) const
{
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double u = Unit();
    const double w = width();
    const double margin = 0.4 * u;
    painter.fillRect(rect(), m_normal.Background);
    const auto fill = [&](const QRectF& r, const TPens& pens) {
        painter.fillRect(r, pens.Background);
        painter.setPen(pens.Text);
    };
    const TBoardModel& b = m_board;
    double y = 0;

    // Header: division and title, round and progress.
    const QRectF header = band(y, headerUnits * u, w).adjusted(margin, 0, -margin, 0);
    fill(QRectF(0, header.top(), w, header.height()), m_caption);
    if (b.Empty) {
        painter.setFont(FontOf(0.9 * u, true));
        painter.setPen(m_normal.Text);
        painter.drawText(QRectF(0, 0, w, height()), Qt::AlignCenter,
                         Translate(u"{Keine laufende Prüfung}"_s));
    } else {
        painter.setFont(FontOf(0.5 * u, false));
        const QString right = b.Round.isEmpty() ? b.Progress : b.Round + u"  \u00b7  "_s + b.Progress;
        const double rightWidth = QFontMetricsF(painter.font()).horizontalAdvance(right);
        drawRight(painter, header, right);
        painter.setFont(FontOf(0.62 * u, true));
        drawLeft(painter, header.adjusted(0, 0, -rightWidth - u, 0), b.Division + u"  "_s + b.Title);

        // The last result in the largest type.
        const QRectF last = band(y, lastUnits * u, w);
        if (b.HasLastResult) {
            fill(last, m_highlighted);
            const TBoardRow& r = b.LastResult;
            const QRectF inner = last.adjusted(margin, 0.2 * u, -margin, -0.2 * u);
            painter.setFont(FontOf(1.3 * u, true));
            drawRight(painter, QRectF(inner.left(), inner.top(), placeUnits * u, inner.height()), r.Place);
            const double textLeft = inner.left() + (placeUnits + 0.5) * u;
            const TTabular figures(FontOf(1.2 * u, true));
            const QFont captionFont = FontOf(0.42 * u, false);
            double right = inner.right();
            const bool captioned = r.Figures.size() == b.FigureCaptions.size();
            for (qsizetype c = r.Figures.size() - 1; c >= 0; --c) {
                const double fw = std::max(
                    figures.Width(r.Figures[c]),
                    captioned ? QFontMetricsF(captionFont).horizontalAdvance(b.FigureCaptions[c]) : 0.0);
                const QRectF cell(right - fw, inner.top(), fw, 1.8 * u);
                figures.Draw(painter, cell, r.Figures[c]);
                if (captioned) {
                    painter.setFont(captionFont);
                    drawRight(painter, QRectF(cell.left(), cell.bottom(), fw, 0.7 * u), b.FigureCaptions[c]);
                }
                right -= fw + gapUnits * u;
            }
            const double textWidth = std::max(0.0, right - textLeft);
            painter.setFont(FontOf(1.05 * u, true));
            drawLeft(painter, QRectF(textLeft, inner.top(), textWidth, 1.5 * u), r.Horse);
            painter.setFont(FontOf(0.62 * u, false));
            const QString who = r.Nation.isEmpty() ? r.Rider : r.Rider + u"  \u00b7  "_s + r.Nation;
            drawLeft(painter, QRectF(textLeft, inner.top() + 1.5 * u, textWidth, 1.0 * u), who);
        }

        // What it takes to lead.
        const QRectF lead = band(y, leadUnits * u, w).adjusted(margin, 0, -margin, 0);
        painter.setPen(m_normal.Text);
        painter.setFont(FontOf(0.6 * u, true));
        drawLeft(painter, lead, b.ToLead);

        // The top places, the last rider below them.
        const QFont rowFont = FontOf(0.62 * u, false);
        const QFont rowBold = FontOf(0.62 * u, true);
        const QFont captionFont = FontOf(0.42 * u, false);
        const TTabular rowFigures(rowBold);
        const QList<double> widths = figureWidths(b, rowFigures, captionFont);
        double figuresWidth = 0;
        for (double fw : widths)
            figuresWidth += fw + gapUnits * u;
        // Clubs take what they need, up to a third of the width; names get the rest.
        double nationWidth = nationUnits * u;
        {
            const QFontMetricsF metrics(rowFont);
            for (const TBoardRow& r : b.Rows)
                nationWidth = std::max(nationWidth, metrics.horizontalAdvance(r.Nation));
            nationWidth = std::min(nationWidth + 0.3 * u, w / 3);
        }
        const auto columns = [&](const QRectF& r) {
            struct
            {
                QRectF place, name, nation;
                double figuresRight;
            } c;
            c.place = QRectF(r.left(), r.top(), placeUnits * u, r.height());
            const double nameLeft = c.place.right() + 0.5 * u;
            const double nationLeft = r.right() - figuresWidth - nationWidth;
            c.name = QRectF(nameLeft, r.top(), std::max(0.0, nationLeft - nameLeft - 0.3 * u), r.height());
            c.nation = QRectF(nationLeft, r.top(), nationWidth, r.height());
            c.figuresRight = r.right();
            return c;
        };

        const QRectF captions = band(y, captionUnits * u, w).adjusted(margin, 0, -margin, 0);
        fill(QRectF(0, captions.top(), w, captions.height()), m_caption);
        painter.setFont(captionFont);
        {
            double right = captions.right();
            for (qsizetype c = widths.size() - 1; c >= 0; --c) {
                drawRight(painter, QRectF(right - widths[c], captions.top(), widths[c], captions.height()),
                          b.FigureCaptions[c]);
                right -= widths[c] + gapUnits * u;
            }
        }
        const double rowsTop = y;
        y += rowsShown * rowUnits * u;
        for (int i = 0; i < b.Rows.size() && i < rowsShown; ++i) {
            const TBoardRow& r = b.Rows[i];
            const QRectF full(0, rowsTop + i * rowUnits * u, w, rowUnits * u);
            fill(full, r.LastResult ? m_highlighted : m_normal);
            const auto c = columns(full.adjusted(margin, 0, -margin, 0));
            painter.setFont(rowBold);
            drawRight(painter, c.place, r.Place);
            const QString name = r.Rider.isEmpty() ? r.Horse : r.Horse + u"  \u2013  "_s + r.Rider;
            painter.setFont(rowFont);
            drawLeft(painter, c.name, name);
            drawLeft(painter, c.nation, r.Nation);
            painter.setFont(rowBold);
            if (r.Figures.size() == widths.size()) {
                double right = c.figuresRight;
                for (qsizetype f = widths.size() - 1; f >= 0; --f) {
                    rowFigures.Draw(painter, QRectF(right - widths[f], full.top(), widths[f], full.height()),
                                    r.Figures[f]);
                    right -= widths[f] + gapUnits * u;
                }
            } else if (!r.Figures.isEmpty()) {
                // An elimination stands across the figure columns.
                drawRight(
                    painter,
                    QRectF(c.nation.right(), full.top(), c.figuresRight - c.nation.right(), full.height()),
                    r.Figures.join(u' '));
            }
        }

        // The next starters with their start times.
        const QRectF nextCaption = band(y, captionUnits * u, w).adjusted(margin, 0, -margin, 0);
        fill(QRectF(0, nextCaption.top(), w, nextCaption.height()), m_caption);
        painter.setFont(captionFont);
        drawLeft(painter, nextCaption, Translate(u"{Nächste Starter}"_s));
        const QFont nextFont = FontOf(0.52 * u, false);
        const TTabular nextTimes(nextFont);
        painter.setPen(m_normal.Text);
        for (int i = 0; i < b.Next.size() && i < nextShown; ++i) {
            const TBoardNext& n = b.Next[i];
            const QRectF r = band(y, nextRowUnits * u, w).adjusted(margin, 0, -margin, 0);
            const auto c = columns(r);
            nextTimes.Draw(painter, c.place, n.StartTime.isEmpty() ? n.StartNumber : n.StartTime);
            painter.setFont(nextFont);
            const QString who = n.Rider.isEmpty() ? n.Horse : n.Horse + u"  \u2013  "_s + n.Rider;
            const QString number = n.StartTime.isEmpty() ? QString() : n.StartNumber + u"   "_s;
            drawLeft(painter, QRectF(c.name.left(), r.top(), c.nation.left() - c.name.left(), r.height()),
                     number + who);
            drawLeft(painter, QRectF(c.nation.left(), r.top(), r.right() - c.nation.left(), r.height()),
                     n.Nation);
        }
    }

    // A problem stands over the board's foot until the data can be read again.
    if (!m_problem.isEmpty()) {
        const QRectF foot(0, height() - 1.1 * u, w, 1.1 * u);
        fill(foot, m_highlighted);
        painter.setFont(FontOf(0.5 * u, true));
        drawLeft(painter, foot.adjusted(margin, 0, -margin, 0), m_problem);
    }
}

} // namespace sv
