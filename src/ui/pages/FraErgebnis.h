#pragma once

#include <QColor>
#include <QFrame>

class QGroupBox;
class QLabel;
class QSplitter;

namespace sv {

class TGrid;
class TSvGrid;

// The result page: the last result (horse and rider in large bold letters beside a
// small grid of the last starter's marks), the ranking, and below or beside it the
// next starters.
class TFraErgebnis final : public QFrame
{
    Q_OBJECT

public:
    static constexpr int MinRankingHeight = 238;
    static constexpr double MaxRankingShare = 0.8;
    static constexpr int FitMargin = 5;
    // The leaders stay in sight above the ranking's scrolling part.
    static constexpr int LeaderRows = 3;

    explicit TFraErgebnis(QWidget* parent = nullptr);

    void SetCaptionColor(const QColor& color);
    QColor CaptionColor() const { return m_captionColor; }
    // 0 portrait, 1 landscape.
    void SetOrientation(int orientation);
    int Orientation() const { return m_orientation; }
    void SetColor(const QColor& color);
    // Share of the main window's width given to the ranking in landscape.
    void SetPercentage(double percentage) { m_percentage = percentage; }
    double Percentage() const { return m_percentage; }
    void SetStartIntervalKnown(bool known) { m_startIntervalKnown = known; }
    // Width at the right edge left free for the floating windows.
    void SetSideRoom(int width);
    int SideRoom() const { return m_sideRoom; }

    void ApplyOrientation();
    void Relayout();

    // The last result after a refresh; returns the ranking's top row, from which
    // autoscrolling goes on.
    int ShowLastResult(const QString& horseLine, const QString& riderLine, const TGrid& ranking,
                       int highlightedRow, const TGrid& lastResult, const TGrid& nextStarters);
    // No last result: labels emptied, the last-result grid emptied and hidden.
    void ClearLastResult();
    // No current competition: ranking and next starters emptied.
    void EmptyLists();

    TSvGrid* EinzelErgGrid = nullptr;
    TSvGrid* ErgebnisGrid = nullptr;
    TSvGrid* NextStarterGrid = nullptr;
    QLabel* lbPferdeName = nullptr;
    QLabel* lbReiterName = nullptr;
    QGroupBox* grpEinzelErg = nullptr;
    QGroupBox* grpErgebnis = nullptr;
    QGroupBox* grpNextStarter = nullptr;
    QWidget* pnEinzelErg = nullptr;
    QWidget* pnlBottom = nullptr;
    QWidget* pnErgebnis = nullptr;
    QWidget* pnNextStarter = nullptr;
    QSplitter* JvOutlookSplitter1 = nullptr;
    QSplitter* JvOutlookSplitter2 = nullptr;

signals:
    // The user dragged the lower splitter in landscape.
    void PercentageChanged(double percentage);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FontChanged();
    void JvOutlookSplitter1Moved(int pos);
    void JvOutlookSplitter2Moved(int pos);
    int MainWindowWidth() const;
    int LastResultPanelHeight() const;

    QColor m_captionColor;
    int m_orientation = 0;
    double m_percentage = 66.66;
    bool m_startIntervalKnown = false;
    int m_userHeight = -1;
    int m_sideRoom = 0;
    bool m_laidOut = false;
};

} // namespace sv
