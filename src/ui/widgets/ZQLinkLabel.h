#pragma once

#include <QLabel>

namespace sv {

// A label that shows its text blue and underlined and opens its link with the
// system's default action when clicked (nothing when the link is empty).
class TZQLinkLabel final : public QLabel
{
    Q_OBJECT

public:
    TZQLinkLabel(const QString& text, const QString& link, QWidget* parent = nullptr);

    void SetLink(const QString& text, const QString& link);
    QString Link() const { return m_link; }

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_link;
};

} // namespace sv
