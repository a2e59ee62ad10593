/*
 * Builds the download window for one TAutoUpdate, driven entirely by that object's signals.
 * DownloadStarted resets and shows it, WorkBegin and Work move the progress bar, SizeText and
 * ResultText fill the lower labels, and DownloadEnded hides it. Finish and cancel go straight to
 * the update object. Closing and Escape only ask for cancellation, so the window goes away only
 * when the update ends the download. Application modality keeps input away from the other windows
 * while it shows.
 */
#include "FrmSetupProgressForm.h"

#include <limits>

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/dialogs/UpdateFormTools.h"
#include "update/AutoUpdate.h"

using namespace Qt::StringLiterals;

namespace sv {

TFrmSetupProgressForm::TFrmSetupProgressForm(TAutoUpdate& update, QWidget* parent)
    : QDialog(parent), m_update(update)
{
    setObjectName(u"FrmSetupProgressForm"_s);
    setWindowTitle(TranslateUpdate(u"Herunterladen"_s));
    setWindowModality(Qt::ApplicationModal);
    resize(520, 220);
    Label1 = new QLabel(this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setWordWrap(true);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    ProgressBar1->setTextVisible(false);
    Label2 = new QLabel(this);
    Label2->setObjectName(u"Label2"_s);
    Label2->setAlignment(Qt::AlignCenter);
    Label3 = new QLabel(this);
    Label3->setObjectName(u"Label3"_s);
    Label3->setWordWrap(true);
    btBack = NewUpdateButton(this, u"btBack"_s, u"< Zurück"_s);
    btfinish = NewUpdateButton(this, u"btfinish"_s, u"Beenden"_s);
    btCancel = NewUpdateButton(this, u"btCancel"_s, u"Abbrechen"_s);
    // These buttons call the update, not accept or reject, so the dialog never closes on its own.
    connect(btfinish, &QPushButton::clicked, &m_update, &TAutoUpdate::FinishDownload);
    connect(btCancel, &QPushButton::clicked, &m_update, &TAutoUpdate::CancelDownload);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Label2);
    layout->addWidget(Label3, 1);
    layout->addLayout(NewUpdateButtonRow(btBack, btfinish, btCancel));

    connect(&m_update, &TAutoUpdate::DownloadStarted, this, &TFrmSetupProgressForm::Start);
    connect(&m_update, &TAutoUpdate::WorkBegin, this, &TFrmSetupProgressForm::WorkBegin);
    connect(&m_update, &TAutoUpdate::Work, this, &TFrmSetupProgressForm::Work);
    connect(&m_update, &TAutoUpdate::SizeText, Label2, &QLabel::setText);
    // canFinish enables the finish button and gives it the focus, so Enter finishes once the
    // result allows it.
    connect(&m_update, &TAutoUpdate::ResultText, this, [this](const QString& text, bool canFinish) {
        Label3->setText(text);
        btfinish->setEnabled(canFinish);
        if (canFinish)
            btfinish->setFocus();
    });
    // Hiding on DownloadEnded is the only way this window leaves the screen.
    connect(&m_update, &TAutoUpdate::DownloadEnded, this, &QWidget::hide);
}

void TFrmSetupProgressForm::Start(const QString& text)
{
    Label1->setText(text);
    Label2->clear();
    Label3->clear();
    // Until WorkBegin gives a size, the bar holds range 0 to 1 at value 0.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    btfinish->setEnabled(false);
    show();
}

void TFrmSetupProgressForm::WorkBegin(qint64 expected)
{
    // Sizes above int's maximum are counted in KiB. For example, 3000000000 bytes gives unit 1024
    // and a maximum of 2929687.
    m_unit = expected > std::numeric_limits<int>::max() ? 1024 : 1;
    // Without a known size the bar only shows that something moves.
    ProgressBar1->setRange(0, static_cast<int>(expected / m_unit));
    ProgressBar1->setValue(0);
}

void TFrmSetupProgressForm::Work(qint64 received)
{
    // A maximum of 0 is the busy state, which is left alone. The value is clamped, so receiving
    // more than expected still stops at the maximum.
    if (ProgressBar1->maximum() > 0)
        ProgressBar1->setValue(static_cast<int>(qMin<qint64>(received / m_unit, ProgressBar1->maximum())));
}

void TFrmSetupProgressForm::closeEvent(QCloseEvent* event)
{
    // Once finished, a close request does nothing. The event is always ignored, so the window
    // stays.
    if (!m_update.Finished())
        m_update.CancelDownload();
    event->ignore();
}

// QDialog::reject is not called, so the dialog stays open until the update hides it.
void TFrmSetupProgressForm::reject()
{
    // Escape as the close button: the update decides when the window goes.
    m_update.CancelDownload();
}

} // namespace sv
