#pragma once

#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "ui/floating/SponsorLogoView.h"

class QLabel;
class QVariantAnimation;

namespace sv {

// The borderless sponsor-logo window: grows out of the middle of the main window with
// the next logo and shrinks back into it. The growing and shrinking run as animations
// on the event loop, so a refresh or a timer tick is handled while they run.
class TFraLogo final : public QWidget, public TSponsorLogoView
{
    Q_OBJECT

public:
    // mainWindow gives the centre and the largest size; the window stays a separate one.
    explicit TFraLogo(QWidget* mainWindow);
    ~TFraLogo() override;

    QLabel* Image1 = nullptr;

    void SetFiles(const QStringList& files) override;
    void HideLogo() override;
    void ShowNextLogo() override { ShowLogo(); }
    void SetArea(const QRect& area) override { m_area = area; }

    // Moves to the next logo and works out the size to grow to; throws when the file
    // cannot be loaded.
    void NextLogo();
    void ShowLogo();

    int Position() const { return m_position; }
    int LoadedPosition() const { return m_loaded; }
    QSize TargetSize() const { return {m_targetWidth, m_targetHeight}; }
    QPoint CentrePoint() const { return m_centre; }
    bool Animating() const;

    // Time between two steps of the growing and shrinking.
    static constexpr int StepMs = 20;

private:
    void Animate(bool grow);

    QPointer<QWidget> m_mainWindow;
    QRect m_area;
    QStringList m_files;
    int m_position = -1;
    int m_loaded = -1;
    QString m_loadedFile;
    int m_targetHeight = 0;
    int m_targetWidth = 0;
    int m_vStep = 5;
    int m_hStep = 5;
    QPoint m_centre; // x: left, y: top
    QVariantAnimation* m_animation = nullptr;
};

} // namespace sv
