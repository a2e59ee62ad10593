/*
 * Builds the widgets shared by the update pages: buttons named for tests with translated text,
 * read-only text fields, and the right-aligned button row.
 */
#include "UpdateFormTools.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

#include "update/AutoUpdate.h"

namespace sv {

QPushButton* NewUpdateButton(QWidget* parent, const QString& name, const QString& id)
{
    auto* button = new QPushButton(TranslateUpdate(id), parent);
    button->setObjectName(name);
    // Without autoDefault a button that takes focus does not become the page's default for the
    // Enter key.
    button->setAutoDefault(false);
    return button;
}

QPlainTextEdit* NewUpdateMemo(QWidget* parent, const QString& name)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    return memo;
}

QHBoxLayout* NewUpdateButtonRow(QPushButton* back, QPushButton* next, QPushButton* cancel)
{
    auto* row = new QHBoxLayout;
    // The stretch comes first, so it pushes the buttons to the right edge.
    row->addStretch();
    back->setEnabled(false);
    row->addWidget(back);
    row->addWidget(next);
    row->addSpacing(8);
    row->addWidget(cancel);
    return row;
}

} // namespace sv
