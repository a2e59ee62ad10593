#pragma once

#include <functional>

class QDialog;

namespace sv {

// Shows dialog modally and returns its result. Tests answer in its place.
int ExecDialog(QDialog& dialog);

// From now on every dialog goes to answer instead of its own loop (nothing: shown
// again). The answer may look at the dialog, fill it in or run it itself.
using TDialogAnswer = std::function<int(QDialog&)>;
void SetDialogAnswer(TDialogAnswer answer);

} // namespace sv
