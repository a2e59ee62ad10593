#pragma once

#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace sv {

// A button of the update pages, named for tests, its text from the domain "update".
QPushButton* NewUpdateButton(QWidget* parent, const QString& name, const QString& id);
// The pages' row of buttons at the right: back (always disabled), go on, cancel.
QHBoxLayout* NewUpdateButtonRow(QPushButton* back, QPushButton* next, QPushButton* cancel);

} // namespace sv
