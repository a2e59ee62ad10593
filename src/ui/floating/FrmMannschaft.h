#pragma once

#include "ui/floating/FloatingWindow.h"

namespace sv {

struct TDesign;
class TGrid;
class TSvGrid;

// The floating team ranking of a team competition. It follows the main window's
// bottom right corner until the user drags it (UserMoved).
class TFrmMannschaft final : public TFloatingWindow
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

protected:
    void FontChanged() override;

private:
    void FitWrappedRowHeights();
    void SizeToContents();
    // The window resized so that the grid's client area has this size.
    void ResizeClient(const QSize& client);
    void MannschaftGridDrawCell(QPainter& painter, int col, int row, const QRect& rect) const;
};

} // namespace sv
