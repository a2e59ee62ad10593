#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

#include "config/Design.h"
#include "presentation/BoardModel.h"

namespace sv {

// The arena scoreboard page: the division, the last result in the largest type, the
// top places with the last rider's row below them, what it takes to lead and the
// next starters, sized to fill the screen. It paints the board model and computes
// nothing but the layout.
class TFraScoreboard final : public QWidget
{
    Q_OBJECT

public:
    explicit TFraScoreboard(QWidget* parent = nullptr);

    void SetBoard(const TBoardModel& board);
    const TBoardModel& Board() const { return m_board; }
    // A problem shown as a band over the board's foot; empty removes it.
    void SetProblem(const QString& problem);
    QString Problem() const { return m_problem; }
    // Colours and font family of the design; the sizes follow the screen.
    void SetDesign(const TDesign& design);

    // Height of one ranked row at the current size, in pixels.
    int RowHeight() const;

    // Qt draws glyphs larger than 64 pixels as outlines, anew at every paint; the
    // board's type is larger on any full-HD screen. Lets Qt's glyph cache keep glyphs
    // up to the board's largest type on a 4K screen, unless the environment says
    // otherwise. Call before the application object exists.
    static void KeepLargeGlyphsCached();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct TPens
    {
        QColor Text;
        QColor Background;
    };

    QFont FontOf(double height, bool bold) const;
    double Unit() const;
    void PaintBoard(QPainter& painter) const;
    void Invalidate();

    TBoardModel m_board;
    QString m_problem;
    QFont m_family;
    TPens m_normal;
    TPens m_highlighted;
    TPens m_caption;
    // The board as last painted: shown again as it is until the board, the problem,
    // the design or the size changes (large type is costly to draw).
    QImage m_scene;
    bool m_sceneValid = false;
};

} // namespace sv
