/*
 * Builds the update page offering a newer version: two memos with a caption between them, above
 * the shared button row. Next accepts and cancel rejects. CloseAfter starts a one-second timer
 * whose CountDown shows the remaining seconds on the cancel button and rejects the dialog when
 * they run out.
 */
#include "FrmSetupNewForm.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/dialogs/UpdateFormTools.h"
#include "update/AutoUpdate.h"

using namespace Qt::StringLiterals;

namespace sv {

TFrmSetupNewForm::TFrmSetupNewForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FrmSetupNewForm"_s);
    setWindowTitle(TranslateUpdate(u"Nach Updates suchen"_s));
    resize(520, 420);
    Memo1 = NewUpdateMemo(this, u"Memo1"_s);
    Label1 = new QLabel(TranslateUpdate(u"Änderungen"_s), this);
    Label1->setObjectName(u"Label1"_s);
    Memo2 = NewUpdateMemo(this, u"Memo2"_s);
    btPrevious = NewUpdateButton(this, u"btPrevious"_s, u"< Zurück"_s);
    btNext = NewUpdateButton(this, u"btNext"_s, u"Weiter >"_s);
    btCancel = NewUpdateButton(this, u"btCancel"_s, u"Abbrechen"_s);
    btNext->setDefault(true);
    connect(btNext, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    m_countDown = new QTimer(this);
    m_countDown->setInterval(1000);
    connect(m_countDown, &QTimer::timeout, this, &TFrmSetupNewForm::CountDown);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addWidget(Label1);
    layout->addWidget(Memo2, 1);
    layout->addLayout(NewUpdateButtonRow(btPrevious, btNext, btCancel));
}

void TFrmSetupNewForm::CloseAfter(int seconds)
{
    // One is added because the immediate CountDown call takes one off at once. CloseAfter(30)
    // shows "(30)" straight away, then one less each second, and rejects after about 30 seconds.
    m_secondsLeft = seconds + 1;
    CountDown();
    m_countDown->start();
}

void TFrmSetupNewForm::CountDown()
{
    // The timer is stopped before reject, so no further tick counts on.
    if (--m_secondsLeft <= 0) {
        m_countDown->stop();
        reject();
        return;
    }
    // The cancel text is rebuilt from the translated word each time, so the count never piles up
    // on an earlier one.
    btCancel->setText(TranslateUpdate(u"Abbrechen"_s) + u" ("_s + QString::number(m_secondsLeft) + u')');
}

} // namespace sv
