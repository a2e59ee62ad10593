/*
 * Renders a competition scoreboard into a cached image that is rebuilt only when something it
 * shows has changed. Every setter ends in Invalidate, which marks the scene stale and schedules a
 * repaint. paintEvent then redraws the whole board into m_scene at device-pixel resolution and
 * copies it to the screen. PaintBoard stacks bands from the top, sized in a unit taken from the
 * widget's height and width, and draws through TBoardPainter. That painter picks readable text
 * colours and records every drawn text, data row and the logo strip in the widget's members.
 * TTabular draws figures with digits of one width so that columns line up.
 */
#include "ui/pages/FraScoreboard.h"

#include <algorithm>
#include <limits>

#include <QFontMetricsF>
#include <QImageReader>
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
constexpr double stripUnits = 1.6;
// Sums to 17.8 units: 1.5 + 3.0 + 1.0 + 0.7 + 6 × 1.1 + 0.7 + 3 × 0.9 + 1.6; on a 1080-pixel-high
// screen a unit is about 60.7 px.
constexpr double totalUnits = headerUnits + lastUnits + leadUnits + captionUnits + rowsShown * rowUnits +
                              captionUnits + nextShown * nextRowUnits + stripUnits;
// Narrow (portrait) screens: the width limits the unit so that a row still fits.
constexpr double widthUnits = 22;
// Widths in units: the place column, the nations column's floor and the gap between figure
// columns.
constexpr double placeUnits = 2.2;
constexpr double nationUnits = 3.0;
constexpr double gapUnits = 0.7;
// The share of a row's width that the team ranking takes beside the places: what
// its names and results need, within these bounds.
constexpr double teamShareMin = 0.3;
// Bounds for the std::clamp in PaintBoard; on a 1000-px board the team ranking takes between 300
// and 420 px.
constexpr double teamShareMax = 0.42;
// Text and its background differ at least this much, whatever the design says
// (the enhanced contrast of the web's accessibility rules).
constexpr double minimumContrast = 7.0;

// Stand between round and progress, and between rider and nation.
const QString separator = u"  \u00b7  "_s;
const QString dash = u"  \u2013  "_s;

// Digits take the width of the widest one, so that figures in a column line up
// whatever the font's own digits do. Kerning is off, so that a text is as wide as
// its characters.
QFont unkerned(QFont font)
{
    // With kerning on, a pair of characters can be narrower than their two advances, and Width
    // below would overshoot.
    font.setKerning(false);
    return font;
}

// Measures and draws figures right-aligned, with every digit as wide as the widest digit of the
// font.
class TTabular
{
public:
    // m_font is declared before m_metrics, so the metrics are built from the unkerned font;
    // swapping the two fields would measure an uninitialised font.
    explicit TTabular(const QFont& font) : m_font(unkerned(font)), m_metrics(m_font)
    {
        // Finds the widest and narrowest digit; if all ten are, say, 10.5 px, m_uniform becomes
        // true and Draw takes its fast path.
        double narrowest = std::numeric_limits<double>::max();
        for (char16_t d = u'0'; d <= u'9'; ++d) {
            const double advance = m_metrics.horizontalAdvance(QChar(d));
            m_digit = std::max(m_digit, advance);
            narrowest = std::min(narrowest, advance);
        }
        m_uniform = narrowest == m_digit;
    }

    // Sums advances character by character, digits at m_digit; for "12.5" that is 3 × m_digit plus
    // the advance of '.'.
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
        // Starts the text so that it ends exactly at the rect's right edge.
        double x = rect.right() - Width(text);
        // Centres the glyph box: with a height of 40, ascent 30 and descent 8, the baseline lies
        // 31 px below the top.
        const double baseline = rect.top() + (rect.height() + m_metrics.ascent() - m_metrics.descent()) / 2;
        // Digits of one width already line up: the text is drawn whole, which costs a
        // fraction of drawing it character by character.
        if (m_uniform) {
            painter.drawText(QPointF(x, baseline), text);
            return;
        }
        // Each digit is centred in its m_digit-wide cell; a 9-px digit in an 11-px cell is drawn 1
        // px in, and x still moves on by 11.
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

// One of the two alone stands without the dash; both empty give an empty string, which Note then
// skips.
QString who(const QString& horse, const QString& rider)
{
    if (rider.isEmpty())
        return horse;
    return horse.isEmpty() ? rider : horse + dash + rider;
}

} // namespace

// Draws texts and bands and keeps what it drew where, for the layout check.
class TFraScoreboard::TBoardPainter
{
public:
    // Clearing the records here means they always describe the latest PaintBoard pass alone.
    TBoardPainter(TFraScoreboard& board, QPainter& painter) : m_board(board), m_painter(painter)
    {
        m_board.m_drawn.clear();
        m_board.m_dataRows.clear();
        m_board.m_logoArea = {};
    }

    QPainter& Painter() { return m_painter; }

    // Fills r and chooses a text colour that reads on it.
    void Fill(const QRectF& r, const TPens& pens)
    {
        m_painter.fillRect(r, pens.Background);
        // The design's text colour is adjusted against the fill until it reaches a contrast of at
        // least 7:1, so the pen set here serves the texts drawn on this fill.
        m_painter.setPen(ReadableOn(pens.Text, pens.Background, minimumContrast));
    }
    // Records a row's rectangle, whether or not any text gets drawn in it.
    void DataRow(const QRectF& r) { m_board.m_dataRows.append(r); }

    // Left-aligned; a text wider than its cell is set in smaller type, down to
    // 70 % of the painter's, before it is cut.
    void Fit(const QRectF& cell, const QString& text)
    {
        // The font is restored at the end, so a shrunken size never leaks into the next call.
        const QFont font = m_painter.font();
        const double width = QFontMetricsF(font).horizontalAdvance(text);
        // A 300-px text in a 240-px cell gets 0.8 of the size (20 px becomes 16). In a 150-px cell
        // the factor stops at 0.7 and Left elides the rest.
        if (width > cell.width() && cell.width() > 0) {
            QFont smaller = font;
            smaller.setPixelSize(std::max(1, int(font.pixelSize() * std::max(0.7, cell.width() / width))));
            m_painter.setFont(smaller);
        }
        Left(cell, text);
        m_painter.setFont(font);
    }
    void Left(const QRectF& cell, const QString& text)
    {
        // Both the full text and what was actually shown are recorded, so a cut text can be told
        // from a whole one.
        const QString shown = QFontMetricsF(m_painter.font()).elidedText(text, Qt::ElideRight, cell.width());
        m_painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, shown);
        Note(cell, text, shown);
    }
    void Right(const QRectF& cell, const QString& text)
    {
        const QString shown = QFontMetricsF(m_painter.font()).elidedText(text, Qt::ElideRight, cell.width());
        m_painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, shown);
        Note(cell, text, shown);
    }
    // Figures are neither shrunk nor elided, so the recorded shown text equals the text.
    void Figure(const TTabular& font, const QRectF& cell, const QString& text)
    {
        font.Draw(m_painter, cell, text);
        Note(cell, text, text);
    }

private:
    // Empty texts leave no record.
    void Note(const QRectF& cell, const QString& text, const QString& shown)
    {
        if (!text.isEmpty())
            m_board.m_drawn.append({cell, text, shown});
    }

    TFraScoreboard& m_board;
    QPainter& m_painter;
};

// The board always covers the whole widget with its image, so Qt need not clear the background
// first. The default design gives it colours and a font before any SetDesign.
TFraScoreboard::TFraScoreboard(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"fraScoreboard"_s);
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetDesign(TDesign{});
}

// No comparison with the current board: every call repaints.
void TFraScoreboard::SetBoard(const TBoardModel& board)
{
    m_board = board;
    Invalidate();
}

// An unchanged problem text causes no repaint.
void TFraScoreboard::SetProblem(const QString& problem)
{
    if (problem == m_problem)
        return;
    m_problem = problem;
    Invalidate();
}

// Files that cannot be read are dropped without a message. Auto-transform applies the orientation
// stored in the image, so photos stand upright.
void TFraScoreboard::SetLogos(const QStringList& files)
{
    QList<QImage> logos;
    for (const QString& file : files) {
        QImageReader reader(file);
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (!image.isNull())
            logos.append(image);
    }
    // The same pictures again: nothing to paint anew.
    if (logos == m_logos)
        return;
    m_logos = logos;
    Invalidate();
}

// Only marks the scene as stale; the actual drawing waits for the next paintEvent.
void TFraScoreboard::Invalidate()
{
    m_sceneValid = false;
    update();
}

// Takes the font family and three colour pairs; the sizes come later from FontOf, scaled to the
// unit.
void TFraScoreboard::SetDesign(const TDesign& design)
{
    m_family = ToQFont(design.Font);
    m_normal = {ToQColor(design.Normal().FontColor), ToQColor(design.Normal().BackgroundColor)};
    m_highlighted = {ToQColor(design.Highlighted().FontColor),
                     ToQColor(design.Highlighted().BackgroundColor)};
    m_caption = {ToQColor(design.Caption().FontColor), ToQColor(design.Caption().BackgroundColor)};
    Invalidate();
}

// The smaller of the two limits wins. At 1920 × 1080 the height gives 60.7 and the width 87.3, so
// the unit is 60.7; below 1335 px of width, the width decides.
double TFraScoreboard::Unit() const
{
    return std::min(height() / totalUnits, width() / widthUnits);
}

// Truncated to whole pixels, so it can be slightly smaller than the row height PaintBoard uses.
int TFraScoreboard::RowHeight() const
{
    return int(rowUnits * Unit());
}

// Styles from the design are cleared, so only bold varies; a height below one pixel becomes 1.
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
    // At a ratio of 1.5 an 800 × 600 widget needs a 1200 × 900 image.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // The image is rebuilt when the data became stale, or when the size or the screen's scale
    // changed.
    if (!m_sceneValid || m_scene.size() != pixels || m_scene.devicePixelRatio() != ratio) {
        // A new image is allocated only when the pixel size differs. Format_RGB32 has no alpha,
        // which suits an opaque board.
        if (m_scene.size() != pixels)
            m_scene = QImage(pixels, QImage::Format_RGB32);
        m_scene.setDevicePixelRatio(ratio);
        QPainter scene(&m_scene);
        PaintBoard(scene);
        m_sceneValid = true;
    }
    QPainter painter(this);
    // Because the image carries the device-pixel ratio, it is drawn at the widget's logical size.
    painter.drawImage(QPointF(0, 0), m_scene);
}

void TFraScoreboard::PaintBoard(QPainter& painter)
{
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Clears the recorded texts, rows and logo area for this pass.
    TBoardPainter p(*this, painter);
    const double u = Unit();
    const double w = width();
    const double margin = 0.4 * u;
    // Everything outside the bands is left in the normal background.
    painter.fillRect(rect(), m_normal.Background);
    const TBoardModel& b = m_board;
    double y = 0;
    // Each call hands out the next full-width band and moves y below it, so bands are placed
    // strictly in call order.
    const auto band = [&](double bandHeight) {
        const QRectF r(0, y, w, bandHeight);
        y += bandHeight;
        return r;
    };
    const auto inset = [&](const QRectF& r) { return r.adjusted(margin, 0, -margin, 0); };

    // The sponsor strip takes the foot; the data stop above it.
    double bottom = height();
    // With logos, the data stop above the strip; without them, they may reach the widget's foot.
    if (!m_logos.isEmpty()) {
        const QRectF strip(0, height() - stripUnits * u, w, stripUnits * u);
        painter.fillRect(strip, m_normal.Background);
        m_logoArea = strip;
        bottom = strip.top();
        // Logos share the width equally. At 1000 px, with a margin of 20 and 4 logos, each slot is
        // 245 px, with rooms 225 px wide starting at 20, 265, 510 and 755.
        const double slot = (strip.width() - margin) / double(m_logos.size());
        for (qsizetype i = 0; i < m_logos.size(); ++i) {
            const QRectF room = QRectF(strip.left() + margin + i * slot, strip.top() + 0.15 * u,
                                       slot - margin, strip.height() - 0.3 * u);
            // Each logo is scaled to its room, keeping its aspect ratio, and centred there.
            const QSizeF size = QSizeF(m_logos[i].size()).scaled(room.size(), Qt::KeepAspectRatio);
            const QRectF target(room.center().x() - size.width() / 2, room.center().y() - size.height() / 2,
                                size.width(), size.height());
            painter.drawImage(target, m_logos[i]);
        }
    }

    // Header: division and title, round and counts.
    const QRectF header = band(headerUnits * u);
    p.Fill(header, m_caption);
    // An empty board shows only the header colour and one centred message.
    if (b.Empty) {
        painter.setFont(FontOf(0.9 * u, true));
        const QRectF centre(0, header.bottom(), w, bottom - header.bottom());
        p.Fill(centre, m_normal);
        const QString none = Translate(u"{Keine laufende Prüfung}"_s);
        // One pixel is added so that rounding does not elide the message; it is capped at the
        // width inside the margins.
        const double noneWidth =
            std::min(QFontMetricsF(painter.font()).horizontalAdvance(none) + 1, w - 2 * margin);
        p.Left(QRectF((w - noneWidth) / 2, centre.top(), noneWidth, centre.height()), none);
    } else {
        painter.setFont(FontOf(0.5 * u, false));
        const QString right = b.Round.isEmpty() ? b.Progress : b.Round + separator + b.Progress;
        // Round and progress take at most half the width; the title fits into what remains, less a
        // gap of one unit.
        const double rightWidth = std::min(QFontMetricsF(painter.font()).horizontalAdvance(right), w / 2);
        p.Right(QRectF(inset(header).right() - rightWidth, header.top(), rightWidth, header.height()), right);
        painter.setFont(FontOf(0.62 * u, true));
        p.Fit(inset(header).adjusted(0, 0, -rightWidth - u, 0), b.Division + u"  "_s + b.Title);

        // The last result in the largest type, with the figures behind its text.
        if (b.HasLastResult) {
            // The band is 3 units high. Inside it, the figures (1.8 units) and their captions (0.7
            // units) fill most of its 2.6-unit inner height.
            const QRectF last = band(lastUnits * u);
            p.Fill(last, m_highlighted);
            p.DataRow(last);
            const TBoardRow& r = b.LastResult;
            const QRectF inner = last.adjusted(margin, 0.2 * u, -margin, -0.2 * u);
            painter.setFont(FontOf(1.3 * u, true));
            // At least placeUnits wide, so places of different lengths still line up.
            const double placeWidth =
                std::max(placeUnits * u, QFontMetricsF(painter.font()).horizontalAdvance(r.Place) + 0.1 * u);
            p.Right(QRectF(inner.left(), inner.top(), placeWidth, 1.5 * u), r.Place);
            const double textLeft = inner.left() + placeWidth + 0.5 * u;
            const TTabular figures(FontOf(1.2 * u, true));
            const QFont captionFont = FontOf(0.42 * u, false);
            const QFontMetricsF captionMetrics(captionFont);
            double right = inner.right();
            // Captions are drawn only when there is one per figure; otherwise the figures stand
            // alone.
            const bool captioned = r.Figures.size() == b.FigureCaptions.size();
            // Columns are laid from right to left, each as wide as its figure or its caption,
            // whichever is wider.
            for (qsizetype c = r.Figures.size() - 1; c >= 0; --c) {
                const double fw =
                    std::max(figures.Width(r.Figures[c]),
                             captioned ? captionMetrics.horizontalAdvance(b.FigureCaptions[c]) : 0.0);
                const QRectF cell(right - fw, inner.top(), fw, 1.8 * u);
                p.Figure(figures, cell, r.Figures[c]);
                if (captioned) {
                    painter.setFont(captionFont);
                    p.Right(QRectF(cell.left(), cell.bottom(), fw, 0.7 * u), b.FigureCaptions[c]);
                }
                right -= fw + gapUnits * u;
            }
            // Horse and rider get whatever the figures leave, never a negative width.
            const double textWidth = std::max(0.0, right - textLeft);
            painter.setFont(FontOf(1.05 * u, true));
            p.Fit(QRectF(textLeft, inner.top(), textWidth, 1.5 * u), r.Horse);
            painter.setFont(FontOf(0.62 * u, false));
            p.Fit(QRectF(textLeft, inner.top() + 1.5 * u, textWidth, 1.0 * u),
                  r.Nation.isEmpty() ? r.Rider : r.Rider + separator + r.Nation);

            // What it takes to lead.
            const QRectF lead = band(leadUnits * u);
            p.Fill(lead, m_normal);
            painter.setFont(FontOf(0.6 * u, true));
            p.Fit(inset(lead), b.ToLead);
        }

        const QFont rowFont = FontOf(0.62 * u, false);
        const QFont rowBold = FontOf(0.62 * u, true);
        const QFont captionFont = FontOf(0.42 * u, false);
        const TTabular rowFigures(rowBold);
        const QFontMetricsF rowMetrics(rowFont);

        // The team ranking stands beside the places; the places keep the rest.
        const bool teams = !b.Teams.isEmpty() && !b.Rows.isEmpty();
        double teamsNeed = 0;
        if (teams) {
            const QFontMetricsF metrics(FontOf(0.62 * u, true));
            double names = 0;
            double results = 0;
            for (const TBoardTeam& t : b.Teams) {
                names = std::max(names, metrics.horizontalAdvance(t.Team));
                results = std::max(results, metrics.horizontalAdvance(t.Result));
            }
            // 1.8 units for the place, a 0.4-unit gap before the result and 1.5 margins, plus the
            // widest name and result. This matches the team row layout below.
            teamsNeed = 2.2 * u + names + results + 1.5 * margin;
        }
        // On a 1000-px board, a need of 250 is raised to 300 and leaves 700 for the places; a need
        // of 500 is cut to 420.
        const double placesWidth = teams ? w - std::clamp(teamsNeed, teamShareMin * w, teamShareMax * w) : w;

        // Figure columns: the widest figure or caption of each.
        QList<double> widths(b.FigureCaptions.size(), 0.0);
        // Rows whose figure count differs from the captions' do not widen the columns.
        for (qsizetype c = 0; c < widths.size(); ++c)
            widths[c] = QFontMetricsF(captionFont).horizontalAdvance(b.FigureCaptions[c]);
        for (const TBoardRow& row : b.Rows)
            if (row.Figures.size() == widths.size())
                for (qsizetype c = 0; c < widths.size(); ++c)
                    widths[c] = std::max(widths[c], rowFigures.Width(row.Figures[c]));
        // Each column brings one gap: three 60-px columns with a 42-px gap make 306 px.
        double figuresWidth = 0;
        for (const double fw : widths)
            figuresWidth += fw + gapUnits * u;
        // Names come first: clubs take what names leave, at least a few characters' room.
        const double nameLeft = margin + (placeUnits + 0.5) * u;
        const double rowRight = placesWidth - margin;
        double namesWidth = 0;
        double nationsWidth = 0;
        for (const TBoardRow& r : b.Rows) {
            namesWidth = std::max(namesWidth, rowMetrics.horizontalAdvance(who(r.Horse, r.Rider)));
            nationsWidth = std::max(nationsWidth, rowMetrics.horizontalAdvance(r.Nation));
        }
        // What names and nations share between the place column and the figures.
        const double room = rowRight - figuresWidth - nameLeft - 0.6 * u;
        const double nationsRoom = nationsWidth + 0.3 * u;
        // Beside the team ranking the places leave the clubs to the band: the teams
        // say where the riders come from, and the names need the room.
        const double nationWidth =
            teams ? 0.0 : std::clamp(room - namesWidth, std::min(nationUnits * u, nationsRoom), nationsRoom);
        const double nationLeft = rowRight - figuresWidth - nationWidth;

        // Without places, the start order uses full-height rows.
        const double nextHeight = (b.Rows.isEmpty() ? rowUnits : nextRowUnits) * u;
        const int nextWanted = int(b.Next.size());
        if (!b.Rows.isEmpty()) {
            // The places with their captions; the next starters keep their rows below.
            const QRectF captions = band(captionUnits * u);
            p.Fill(captions, m_caption);
            painter.setFont(captionFont);
            double right = rowRight;
            for (qsizetype c = widths.size() - 1; c >= 0; --c) {
                p.Right(QRectF(right - widths[c], captions.top(), widths[c], captions.height()),
                        b.FigureCaptions[c]);
                right -= widths[c] + gapUnits * u;
            }
            // Space for the next starters' caption and up to three of their rows is held back from
            // the places.
            const double nextRoom =
                nextWanted > 0 ? captionUnits * u + std::min(nextWanted, nextShown) * nextHeight : 0;
            // At least one row, even when there is no room. With 500 px free, nothing held back
            // and 66-px rows, seven places are shown.
            const int fit = std::max(1, int((bottom - y - nextRoom) / (rowUnits * u)));
            QList<TBoardRow> rows = b.Rows.mid(0, fit);
            // The last rider's row stays in view when the places fill the room.
            if (rows.size() < b.Rows.size() && b.Rows.last().LastResult)
                rows.last() = b.Rows.last();
            const double rowsTop = y;
            for (const TBoardRow& r : rows) {
                const QRectF full(0, y, placesWidth, rowUnits * u);
                y += full.height();
                p.Fill(full, r.LastResult ? m_highlighted : m_normal);
                p.DataRow(full);
                painter.setFont(rowBold);
                p.Right(QRectF(margin, full.top(), placeUnits * u, full.height()), r.Place);
                painter.setFont(rowFont);
                // The name ends 0.3 units before the nation column.
                p.Fit(QRectF(nameLeft, full.top(), std::max(0.0, nationLeft - nameLeft - 0.3 * u),
                             full.height()),
                      who(r.Horse, r.Rider));
                if (nationWidth > 0)
                    p.Fit(QRectF(nationLeft, full.top(), nationWidth, full.height()), r.Nation);
                painter.setFont(rowBold);
                // A row with the usual figure count fills the columns. Any other non-empty figure
                // list is joined with spaces and set right-aligned across all figure columns.
                if (r.Figures.size() == widths.size()) {
                    double figureRight = rowRight;
                    for (qsizetype f = widths.size() - 1; f >= 0; --f) {
                        p.Figure(rowFigures,
                                 QRectF(figureRight - widths[f], full.top(), widths[f], full.height()),
                                 r.Figures[f]);
                        figureRight -= widths[f] + gapUnits * u;
                    }
                } else if (!r.Figures.isEmpty()) {
                    // An elimination stands across the figure columns.
                    p.Right(QRectF(nationLeft + nationWidth, full.top(), figuresWidth, full.height()),
                            r.Figures.join(u' '));
                }
            }
            if (teams) {
                // The team ranking in rows of its own beside the places.
                const QRectF area(placesWidth, rowsTop - captions.height(), w - placesWidth,
                                  captions.height() + std::max(y - rowsTop, rowUnits * u));
                const QRectF caption(area.left(), area.top(), area.width(), captions.height());
                p.Fill(caption, m_caption);
                painter.setFont(captionFont);
                p.Left(caption.adjusted(margin, 0, -margin, 0), Translate(u"{Mannschaften}"_s));
                // Team rows shrink to fit every team, but only down to 3/4 of a place row. Below a
                // 396-px area, 8 teams get 49.5-px rows, and 3 teams get full 66-px rows.
                const double teamRow =
                    std::min(rowUnits * u, std::max(0.75 * rowUnits * u, (area.height() - caption.height()) /
                                                                             double(b.Teams.size())));
                // Teams that still do not fit are left out.
                const int teamFit = int((area.bottom() - caption.bottom()) / teamRow);
                // The type scales with the team row, at 56 % of its height.
                const QFont teamFont = FontOf(teamRow * 0.56, false);
                const QFont teamBold = FontOf(teamRow * 0.56, true);
                const QFontMetricsF teamMetrics(teamBold);
                double resultWidth = 0;
                for (const TBoardTeam& t : b.Teams)
                    resultWidth = std::max(resultWidth, teamMetrics.horizontalAdvance(t.Result));
                double teamY = caption.bottom();
                for (int i = 0; i < b.Teams.size() && i < teamFit; ++i, teamY += teamRow) {
                    const TBoardTeam& t = b.Teams[i];
                    const QRectF full(area.left(), teamY, area.width(), teamRow);
                    p.Fill(full, m_normal);
                    p.DataRow(full);
                    const QRectF inner = full.adjusted(0.5 * margin, 0, -margin, 0);
                    painter.setFont(teamBold);
                    p.Right(QRectF(inner.left(), full.top(), 1.4 * u, full.height()), t.Place);
                    p.Right(QRectF(inner.right() - resultWidth, full.top(), resultWidth, full.height()),
                            t.Result);
                    painter.setFont(teamFont);
                    const double teamLeft = inner.left() + 1.8 * u;
                    p.Fit(QRectF(teamLeft, full.top(),
                                 std::max(0.0, inner.right() - resultWidth - 0.4 * u - teamLeft),
                                 full.height()),
                          t.Team);
                }
                // The next starters start below the taller of the places and the team area.
                y = std::max(y, area.bottom());
            }
        }

        // The next starters with their start times; before the first result the
        // start order in the rows of the places.
        if (!b.Next.isEmpty() && bottom - y >= captionUnits * u + nextHeight) {
            const QRectF caption = band(captionUnits * u);
            p.Fill(caption, m_caption);
            painter.setFont(captionFont);
            p.Left(inset(caption),
                   b.Rows.isEmpty() ? Translate(u"{Startfolge}"_s) : Translate(u"{Nächste Starter}"_s));
            // The start order, standing alone, uses the larger type of the places.
            const QFont nextFont = FontOf(b.Rows.isEmpty() ? 0.62 * u : 0.52 * u, false);
            const TTabular nextTimes(nextFont);
            const QFontMetricsF nextMetrics(nextFont);
            double nextNations = 0;
            for (const TBoardNext& n : b.Next)
                nextNations = std::max(nextNations, nextMetrics.horizontalAdvance(n.Nation));
            // The nations column is capped at a third of the board.
            nextNations = std::min(nextNations + 0.3 * u, w / 3);
            // Start numbers get the room of four zeros.
            const double numberWidth = nextMetrics.horizontalAdvance(u"0000"_s);
            for (const TBoardNext& n : b.Next) {
                // A row that would cross the bottom ends the list; half a pixel of tolerance
                // absorbs rounding.
                if (y + nextHeight > bottom + 0.5)
                    break;
                const QRectF full = band(nextHeight);
                p.Fill(full, m_normal);
                p.DataRow(full);
                const QRectF r = inset(full);
                // With a start time, the time stands in the first column and the start number
                // follows it; without one, the number takes the first column.
                const bool timed = !n.StartTime.isEmpty();
                p.Figure(nextTimes, QRectF(r.left(), r.top(), placeUnits * u, r.height()),
                         timed ? n.StartTime : n.StartNumber);
                painter.setFont(nextFont);
                double left = nameLeft;
                if (timed) {
                    p.Right(QRectF(left, r.top(), numberWidth, r.height()), n.StartNumber);
                    left += numberWidth + 0.5 * u;
                }
                const double nationLeftNext = r.right() - nextNations;
                p.Fit(QRectF(left, r.top(), std::max(0.0, nationLeftNext - left - 0.3 * u), r.height()),
                      who(n.Horse, n.Rider));
                p.Fit(QRectF(nationLeftNext, r.top(), nextNations, r.height()), n.Nation);
            }
        }
    }

    // A problem stands over the board's foot until the data can be read again.
    if (!m_problem.isEmpty()) {
        const QRectF foot(0, height() - 1.1 * u, w, 1.1 * u);
        p.Fill(foot, m_highlighted);
        painter.setFont(FontOf(0.5 * u, true));
        p.Left(inset(foot), m_problem);
    }
}

} // namespace sv
