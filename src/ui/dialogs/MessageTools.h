#pragma once

#include <functional>

#include <QString>

namespace sv {

// A plain message box centred over the active window (its upper left corner at the
// window's centre less half the text's size); without an active window, where the
// box places itself.
void ShowMessageCentered(const QString& text);

// Tests and the unattended screenshot run take the messages instead of a box.
using TMessageSink = std::function<void(const QString&)>;
void SetMessageSink(TMessageSink sink);

} // namespace sv
