/*
 * Sends every modal dialog through one process-wide answer; while one is set, it runs instead of
 * the dialog's own loop.
 */
#include "ModalDialog.h"

#include <QDialog>

namespace sv {

namespace {
TDialogAnswer& Answer()
{
    static TDialogAnswer answer;
    return answer;
}
} // namespace

int ExecDialog(QDialog& dialog)
{
    if (Answer())
        return Answer()(dialog);
    return dialog.exec();
}

void SetDialogAnswer(TDialogAnswer answer)
{
    Answer() = std::move(answer);
}

} // namespace sv
