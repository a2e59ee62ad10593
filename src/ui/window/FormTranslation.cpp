/*
 * Stores each caption's message id as a dynamic property on the object that shows it, and writes
 * the translated text into the caption slot that fits the object's type. SetTextId stores the id
 * and applies it at once. TranslateForm later walks a root and all its descendants and applies
 * each stored id again through Translate, so one call per window redoes its captions in the
 * current language.
 */
#include "FormTranslation.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QVariant>
#include <QWidget>

#include "i18n/Translation.h"

namespace sv {

namespace {

constexpr const char* textIdProperty = "svTextId";

// Tried in this order: menu title, action text, group box title, label text, button text, then the
// title of a top-level widget. An object that matches none of them gets nothing.
void ApplyText(QObject* object, const QString& text)
{
    if (auto* menu = qobject_cast<QMenu*>(object))
        menu->setTitle(text);
    else if (auto* action = qobject_cast<QAction*>(object))
        action->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(object))
        group->setTitle(text);
    else if (auto* label = qobject_cast<QLabel*>(object))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(object))
        button->setText(text);
    else if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->isWindow())
        widget->setWindowTitle(text);
}

void TranslateOne(QObject* object)
{
    const QString id = TextId(object);
    // Objects without the property give an empty id and keep their text.
    if (!id.isEmpty())
        ApplyText(object, Translate(id));
}

} // namespace

void SetTextId(QObject* object, const QString& id)
{
    object->setProperty(textIdProperty, id);
    ApplyText(object, Translate(id));
}

QString TextId(const QObject* object)
{
    return object->property(textIdProperty).toString();
}

void TranslateForm(QObject* root)
{
    TranslateOne(root);
    for (QObject* child : root->findChildren<QObject*>())
        TranslateOne(child);
}

} // namespace sv
