#pragma once

#include <QWidget>

class QLabel;

namespace sv {

// The floating overview with the division's counts. It follows the main window's top
// right corner until the user drags it (UserMoved).
class TFrmUebersicht final : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmUebersicht(QWidget* parent = nullptr);

    void SetColor(const QColor& color);
    // Caption and label text as the statistics give them.
    void ShowStatistics(const QString& caption, const QString& text);
    void PlaceAt(const QPoint& topLeft);

    QLabel* lbUebersicht = nullptr;

signals:
    void UserMoved();
    void Closed();

protected:
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FontChanged();

    bool m_userMove = false;
};

} // namespace sv
