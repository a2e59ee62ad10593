#pragma once

#include <QWidget>

class TGrid;
struct TDesign;

namespace sv {

class TSvGrid;

// The floating team ranking of a team competition. It follows the main window's
// bottom right corner until the user drags it (UserMoved).
class TFrmMannschaft final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int FitMargin = 5;

    explicit TFrmMannschaft(QWidget* parent = nullptr);

    // Two thirds of the window font's size, at least 8 points.
    static int GridFontSize(int windowPointSize);

    void SetColor(const QColor& color);
    void Fit();
    void ShowTeamRanking(const TGrid& team, const TDesign& design);
    // Moves the window without counting it as the user's move.
    void PlaceAt(const QPoint& topLeft);
    void Retranslate();

    TSvGrid* MannschaftGrid = nullptr;

signals:
    void UserMoved();
    void Closed();

protected:
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FontChanged();
    void MannschaftGridDrawCell(QPainter& painter, int col, int row, const QRect& rect) const;

    bool m_userMove = false;
};

} // namespace sv
