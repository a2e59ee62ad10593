#pragma once

#include <QString>

class QHBoxLayout;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace sv {

// A button of the update pages, named for tests, its text from the domain "update".
QPushButton* NewUpdateButton(QWidget* parent, const QString& name, const QString& id);
// A read-only text field of the update pages, named for tests.
QPlainTextEdit* NewUpdateMemo(QWidget* parent, const QString& name);
// The pages' row of buttons at the right: back (always disabled), go on, cancel.
QHBoxLayout* NewUpdateButtonRow(QPushButton* back, QPushButton* next, QPushButton* cancel);

} // namespace sv
