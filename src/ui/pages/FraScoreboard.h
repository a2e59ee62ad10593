#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QWidget>

#include "config/Design.h"
#include "presentation/BoardModel.h"

namespace sv {

// The arena scoreboard page: the division with its counts, the last result in the
// largest type, the top places with the last rider's row below them (the team
// ranking beside them in a team division), what it takes to lead, the next starters
// and the sponsor logos in a strip at the foot, sized to fill the screen. Before the
// first result the start order fills the space; a finished division shows its final
// places. It paints the board model and computes nothing but the layout.
class TFraScoreboard final : public QWidget
{
    Q_OBJECT

public:
    // One text as the last paint drew it: the cell it stands in, the whole text and
    // what of it was shown (shorter when the cell is too narrow).
    struct TDrawnText
    {
        QRectF Cell;
        QString Text;
        QString Shown;
    };

    explicit TFraScoreboard(QWidget* parent = nullptr);

    void SetBoard(const TBoardModel& board);
    const TBoardModel& Board() const { return m_board; }
    // A problem shown as a band over the board's foot; empty removes it.
    void SetProblem(const QString& problem);
    QString Problem() const { return m_problem; }
    // Colours and font family of the design; the sizes follow the screen.
    void SetDesign(const TDesign& design);
    // The sponsor logos of the division, shown side by side in the strip at the foot;
    // a file that is no picture is left out. None: no strip.
    void SetLogos(const QStringList& files);
    int LogoCount() const { return int(m_logos.size()); }

    // Height of one ranked row at the current size, in pixels.
    int RowHeight() const;

    // What the last paint drew: every text, the rows that hold data (the band, the
    // places, the teams and the next starters) and the logo strip (empty without logos).
    const QList<TDrawnText>& DrawnTexts() const { return m_drawn; }
    const QList<QRectF>& DataRows() const { return m_dataRows; }
    QRectF LogoArea() const { return m_logoArea; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct TPens
    {
        QColor Text;
        QColor Background;
    };
    class TBoardPainter;

    QFont FontOf(double height, bool bold) const;
    double Unit() const;
    void PaintBoard(QPainter& painter);
    void Invalidate();

    TBoardModel m_board;
    QString m_problem;
    QFont m_family;
    TPens m_normal;
    TPens m_highlighted;
    TPens m_caption;
    QList<QImage> m_logos;
    QList<TDrawnText> m_drawn;
    QList<QRectF> m_dataRows;
    QRectF m_logoArea;
    // The board as last painted: shown again as it is until the board, the problem,
    // the design, the logos or the size changes (large type is costly to draw).
    QImage m_scene;
    bool m_sceneValid = false;
};

} // namespace sv
