#pragma once

#include <QWidget>

namespace sv {

// A small window on top of the display that follows the main window until the user
// drags it (UserMoved); a size preset attaches it again.
class TFloatingWindow : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Moves and sizes the window to these outer bounds, as the program's own placement.
    void PlaceInto(const QRect& bounds);

signals:
    void UserMoved();
    void Closed();

protected:
    // Runs change (moving, resizing, showing) as the program's own placement, which
    // does not count as the user's move.
    template <typename Change> void Place(Change change)
    {
        m_userMove = false;
        change();
        m_userMove = true;
    }

    // The window's own font changed: its contents take their sizes from it.
    virtual void FontChanged() = 0;

    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_userMove = false;
};

} // namespace sv
