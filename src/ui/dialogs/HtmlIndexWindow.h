#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

namespace sv {

class TPublisher;

struct TRefreshInputs;

// The event index built one division per turn of the event loop while the display
// runs on, with a window that shows how far it is: pages written, then files sent.
// Closing the window only hides it; the index goes on to its end, and the object
// goes once the index and its upload are over.
class THtmlIndexWindow final : public QDialog
{
    Q_OBJECT

public:
    THtmlIndexWindow(TPublisher& publisher, QWidget* parent);

    // Starts the index with the inputs of a refresh.
    void Start(const TRefreshInputs& inputs);

    QLabel* lbProgress = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

signals:
    // For the status bar: the index is written (or why not), later why its upload failed.
    void StatusText(const QString& text);
    // The index page, for the HTML view.
    void IndexWritten(const QString& path);
    // No page is written any more: the settings may change again.
    void WritingEnded();

private:
    void Step();
    void Finish();
    void ShowCount(const QString& id, int done, int all);

    TPublisher& m_publisher;
    QTimer* m_steps = nullptr;
};

} // namespace sv
