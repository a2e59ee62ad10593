#pragma once

#include "ui/floating/FloatingWindow.h"

class QLabel;

namespace sv {

// The floating overview with the division's counts. It follows the main window's top
// right corner until the user drags it (UserMoved).
class TFrmUebersicht final : public TFloatingWindow
{
    Q_OBJECT

public:
    explicit TFrmUebersicht(QWidget* parent = nullptr);

    // The design's background and font colour.
    void SetColors(const QColor& background, const QColor& text);
    // Caption and label text as the statistics give them, one above the other.
    void ShowStatistics(const QString& caption, const QString& text);
    void PlaceAt(const QPoint& topLeft);

    QLabel* lbUebersicht = nullptr;

protected:
    void FontChanged() override;
};

} // namespace sv
