/*
 * Builds the update page shown when no newer version exists: a memo above the shared row of back,
 * finish and cancel buttons. Finish is the default button and accepts the dialog, cancel rejects
 * it, and the back button gets no connection here. The window title goes through TranslateUpdate.
 */
#include "FrmNoSetupForm.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/dialogs/UpdateFormTools.h"
#include "update/AutoUpdate.h"

using namespace Qt::StringLiterals;

namespace sv {

TFrmNoSetupForm::TFrmNoSetupForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FrmNoSetupForm"_s);
    setWindowTitle(TranslateUpdate(u"Nach Updates suchen"_s));
    resize(480, 300);
    Memo1 = NewUpdateMemo(this, u"Memo1"_s);
    btPrevious = NewUpdateButton(this, u"btPrevious"_s, u"< Zurück"_s);
    btFinish = NewUpdateButton(this, u"btFinish"_s, u"Beenden"_s);
    btCancel = NewUpdateButton(this, u"btCancel"_s, u"Abbrechen"_s);
    btFinish->setDefault(true);
    connect(btFinish, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addLayout(NewUpdateButtonRow(btPrevious, btFinish, btCancel));
}

} // namespace sv
