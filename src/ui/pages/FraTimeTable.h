#pragma once

#include <QFrame>

#include "ui/widgets/SvGrid.h"

class QLabel;
class QSplitter;

namespace sv {

struct TTimeTableData;

// The timetable page: today's divisions in a grid, the one due now highlighted and
// repeated as a heading with its texts and its sponsor's picture, the moment and the
// court filter in the information bar. It only draws what the refresh found.
class TfraTimeTable final : public QFrame
{
    Q_OBJECT

public:
    explicit TfraTimeTable(QWidget* parent = nullptr);

    QWidget* Panel1 = nullptr;
    QLabel* lbPrfg = nullptr;
    QLabel* lbPrfgInfo = nullptr;
    QLabel* imgSponsor = nullptr;
    QSplitter* JvOutlookSplitter1 = nullptr;
    QWidget* Panel2 = nullptr;
    TSvGrid* TimeTableGrid = nullptr;
    QWidget* InfoBar = nullptr;

    // Background of the frame, the splitter and the information bar.
    void SetFrameColor(const QColor& color);
    // The design's colour pairs; the normal text colour is also the bar's.
    void SetColors(const TGridColors& colors);
    // Rebuilds the page. The data's error, or a sponsor picture that cannot be loaded,
    // is thrown after everything else is shown.
    void FillTimeTable(const TTimeTableData& data);
    void FitColumns();

    int HighlightedRow() const { return m_highlightedRow; }
    bool EightColumns() const { return TimeTableGrid->ColCount() == 8; }
    QString InfoText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void FontChanged();
    void TimeTableGridDrawCell(QPainter& painter, int col, int row, const QRect& rect) const;
    void PlaceLabels();

    int m_highlightedRow = -1;
};

} // namespace sv
