/*
 * Builds the publisher's HTML index one step per timer tick, so the event loop keeps turning, and
 * shows pages written and then files sent in a label and a progress bar. Start opens the index,
 * Step advances it until the publisher reports no more, and Finish collects the result, reports it
 * through signals and, when files were handed over, follows the publisher's upload signals. The
 * window deletes itself once nothing is left to track.
 */
#include "ui/dialogs/HtmlIndexWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include "i18n/Translation.h"
#include "publish/Publisher.h"
#include "refresh/RefreshCycle.h"

using namespace Qt::StringLiterals;

namespace sv {

THtmlIndexWindow::THtmlIndexWindow(TPublisher& publisher, QWidget* parent)
    : QDialog(parent), m_publisher(publisher)
{
    setObjectName(u"IndexProgress"_s);
    setWindowTitle(Translate(u"@HTML-Index erstellen@"_s));
    // The display runs on: the window neither blocks it nor waits for a click.
    setWindowModality(Qt::NonModal);
    lbProgress = new QLabel(this);
    ProgressBar1 = new QProgressBar(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbProgress);
    layout->addWidget(ProgressBar1);
    resize(360, 90);
    // With a zero interval this timer fires whenever the event loop is idle, so each Step runs
    // between other events.
    m_steps = new QTimer(this);
    connect(m_steps, &QTimer::timeout, this, &THtmlIndexWindow::Step);
}

void THtmlIndexWindow::ShowCount(const QString& id, int done, int all)
{
    ProgressBar1->setRange(0, all);
    ProgressBar1->setValue(done);
    // The counts fill %1 and %2 of the translated text, e.g. done 3 and all 10 give "3" and "10".
    lbProgress->setText(Translate(id).arg(done).arg(all));
}

void THtmlIndexWindow::Start(const TRefreshInputs& inputs)
{
    emit StatusText(Translate(u"@HTML-Index wird erstellt ...@"_s));
    show();
    // Finish still runs on a failed start, so WritingEnded and the publisher's result are reported
    // either way.
    if (!m_publisher.StartHtmlIndex(inputs)) {
        Finish();
        return;
    }
    ShowCount(u"@Seiten geschrieben: %1 von %2@"_s, 0, m_publisher.HtmlIndexSize());
    m_steps->start(0);
}

void THtmlIndexWindow::Step()
{
    const bool more = m_publisher.HtmlIndexStep();
    ShowCount(u"@Seiten geschrieben: %1 von %2@"_s, m_publisher.HtmlIndexDone(), m_publisher.HtmlIndexSize());
    if (!more) {
        m_steps->stop();
        Finish();
    }
}

void THtmlIndexWindow::Finish()
{
    const TPageWrite write = m_publisher.FinishHtmlIndex();
    // Emitted before the error check, so the settings are released on success and on failure
    // alike.
    emit WritingEnded();
    if (!write.Error.isEmpty()) {
        emit StatusText(write.Error);
        deleteLater();
        return;
    }
    emit StatusText(Translate(u"@HTML-Index erstellt: %s@"_s).replace(u"%s"_s, write.Path));
    emit IndexWritten(write.Path);
    // With nothing handed over no upload signal follows, so the window goes at once.
    if (write.FilesHandedOver == 0) {
        deleteLater();
        return;
    }
    ShowCount(u"@Dateien gesendet: %1 von %2@"_s, 0, write.FilesHandedOver);
    // With this as context, both connections end when the window is deleted; at sent 5 of all 5 it
    // deletes itself.
    connect(&m_publisher, &TPublisher::IndexFilesSent, this, [this](int sent, int all) {
        ShowCount(u"@Dateien gesendet: %1 von %2@"_s, sent, all);
        if (sent == all)
            deleteLater();
    });
    connect(&m_publisher, &TPublisher::IndexUploadFailed, this, [this](const QString& message) {
        emit StatusText(Translate(u"@HTML-Index nicht hochgeladen: %s@"_s).replace(u"%s"_s, message));
        deleteLater();
    });
}

} // namespace sv
